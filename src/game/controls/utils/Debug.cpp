/*
 * Works on whole object hierarchies: it finds the renderers, colliders or children below an object
 * and reads their bounds or switches them on and off. The functions keep no state of their own.
 */
#include "game/controls/utils/Debug.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Game::Character::Utils {

void Debug::Assert(bool condition, std::string_view message) {
    if (!condition) Engine::Log::Error("Assert! {}", message);
}

Engine::Vec3 Debug::GetCentroid(const Engine::SceneObject& object) {
    std::vector<Engine::MeshRenderer*> meshes = object.GetAllInChildren<Engine::MeshRenderer>(true);
    if (!meshes.empty()) {
        // Each mesh counts the same whatever its size: centres at x = 0 and x = 4 give 2. The
        // division needs the check above, as an empty list would divide by zero.
        Engine::Vec3 sum(0);
        for (auto* mesh : meshes) sum += mesh->WorldBounds().Center();
        return sum / float(meshes.size());
    }
    if (auto* skinned = object.GetInChildren<Engine::SkinnedMeshRenderer>(true)) return skinned->WorldBounds().Center();
    return object.GetTransform().Position();
}

void Debug::SetVisible(const Engine::SceneObject& object, bool visible, bool includeInactive) {
    for (auto* mesh : object.GetAllInChildren<Engine::MeshRenderer>(includeInactive)) mesh->SetEnabled(visible);
    for (auto* skinned : object.GetAllInChildren<Engine::SkinnedMeshRenderer>(includeInactive))
        skinned->SetEnabled(visible);
}

void Debug::EnableCollider(const Engine::SceneObject& object, bool enable) {
    for (auto* collider : object.GetAllInChildren<Engine::Collider>(true)) collider->SetEnabled(enable);
}

// Writes the flag of every descendant, so an earlier mix of active and inactive children is lost:
// switching off and on again leaves all of them on.
void Debug::SetActiveRecursively(Engine::SceneObject* object, bool active) {
    if (!object) return;
    Engine::Transform& transform = object->GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) SetActiveRecursively(&transform.Child(i).Owner(), active);
    object->SetActive(active);
}

void Debug::Destroy(Engine::Object& object, bool) { Engine::Destroy(object); }

} // namespace Game::Character::Utils
