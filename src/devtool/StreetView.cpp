#include "devtool/StreetView.h"

#include "art/city/CityDescription.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/quests/DialogManager.h"
#include "game/traffic/RoadMap.h"

#include <cstdio>
#include <vector>

namespace DevTool {

namespace {
constexpr int ReadingSteps = 30;     ///< steps a walker takes to read a line of a dialogue before he taps on
constexpr float GroundSearch = 1.5f; ///< metres above and below his way that the ground under a walker is looked for
} // namespace

void PavementWalk::Step(Engine::Transform& hero) {
    if (to_ < 0) return;
    if (Game::DialogManager* dialogs = Game::DialogManager::Find(); dialogs && dialogs->Showing()) {
        if (++reading_ >= ReadingSteps) {
            reading_ = 0;
            dialogs->Continue();
        }
        return;
    }
    reading_ = 0;
    if (turned_) {
        turned_ = false;
        if (auto* cameras = Game::Character::CameraManager::Instance())
            if (auto* mode = cameras->GetCurrentCameraMode()) mode->Reset();
    }
    Engine::Vec3 at = hero.Position();
    Engine::Vec3 flat = map_[to_].Point - at;
    flat.y = 0;
    if (glm::length(flat) < 1) {
        const auto& links = map_[to_].links;
        std::vector<int> ways;
        for (const auto& link : links)
            if (link.index != from_ || links.size() == 1) ways.push_back(link.index);
        if (ways.empty()) return;
        from_ = to_;
        to_ = ways[std::uniform_int_distribution<size_t>(0, ways.size() - 1)(random_)];
        turned_ = true;
        return;
    }
    Engine::Vec3 way = glm::normalize(flat);
    Engine::Vec3 next = at + way * (speed_ * Engine::Time::FixedStep);
    next.y = map_[to_].Point.y + (at.y - map_[to_].Point.y) * 0.9f;
    // On the ground: where a hill swells between two points of the map, the straight line between them runs
    // under it, and a hero put there was pushed back out of the hill at every step and stood for good.
    Engine::RaycastHit ground;
    if (Engine::Physics::Raycast(next + Engine::Vec3(0, GroundSearch, 0), Engine::Math::Down, ground, 2 * GroundSearch,
                                 Engine::Layers::Mask({"Terrain"}), Engine::TriggerInteraction::Ignore))
        next.y = ground.Point.y;
    hero.SetPose(next, Engine::Math::LookRotation(way));
}

Sight SightOf(Engine::Vec3 at, float range) {
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return Sight::Far;
    const Engine::Vec3 eye = camera->GetTransform().Position();
    const Engine::LayerMask walls = Engine::Layers::Mask({"Terrain", "SimpleStaticObject", "ComplexStaticObject"});
    at.y += 1;
    Engine::Vec3 p = camera->WorldToViewportPoint(at);
    if (p.z <= 0 || p.z > range || p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1)
        return Engine::Math::Distance(eye, at) < range ? Sight::OutOfFrame : Sight::Far;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Linecast(eye, at, hit, walls, Engine::TriggerInteraction::Ignore)) return Sight::Seen;
    const Engine::SceneObject* wall = hit.Object();
    return wall && wall->Layer() == Engine::Layers::FromName("Terrain") ? Sight::BehindGround : Sight::Hidden;
}

std::optional<Art::City::CityLayout> IslandLayout(const char* bench) {
    Art::City::CityDescription description;
    if (!Art::City::CityDescription::Load("city/Island", description)) {
        std::fprintf(stderr, "%s: the island's description does not load\n", bench);
        return std::nullopt;
    }
    return Art::City::BuildLayout(description);
}

} // namespace DevTool
