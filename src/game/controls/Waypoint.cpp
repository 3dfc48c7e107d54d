/*
 * Turns a screen point into a place in the world by casting a ray from the view camera, with the
 * camera's own collision classes deciding which surfaces count.
 */
#include "game/controls/GameInput.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraManager.h"
#include "game/camera/collision/CameraCollision.h"

#include <array>

namespace Game::Character {

namespace {
constexpr size_t MostHits = 64;
} // namespace

bool GameInput::FindWaypointPosition(Engine::Vec2 screenPoint, Engine::Vec3& point) {
    // Cleared before the first return, so the caller's point is defined even when the answer is
    // false.
    point = Engine::Vec3(0);
    CameraManager* manager = CameraManager::Instance();
    Engine::Camera* camera = manager ? manager->ViewCamera.Get() : nullptr;
    if (!camera) return false;
    Engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    std::array<Engine::RaycastHit, MostHits> hits;
    int count = Engine::Physics::RaycastAll(ray.Origin, ray.Direction, hits);
    if (count == 0) return false;
    // Nearest first. A hit of the wrong kind only (triggers, ignored colliders) still counts as found, at
    // the origin.
    auto* collision = CollisionSystem::CameraCollision::Instance();
    // Only the first count entries of the array were filled by the cast. Without a collision
    // system no hit can match, and the point stays at the origin.
    for (int i = 0; i < count; ++i) {
        Engine::Collider* collider = hits[size_t(i)].Collider.Get();
        if (collider && collision &&
            collision->GetCollisionClass(*collider) == CollisionSystem::CollisionClass::Collision) {
            point = hits[size_t(i)].Point;
            break;
        }
    }
    return true;
}

} // namespace Game::Character
