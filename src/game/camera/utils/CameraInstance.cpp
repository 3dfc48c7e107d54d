/*
 * Hands out the one scene object that camera-side helpers hang under, keeping a static reference
 * so that later calls skip the search by name.
 */
#include "game/camera/utils/CameraInstance.h"

#include "engine/core/RunState.h"
#include "engine/scene/World.h"

namespace Game::Character::Utils {

Engine::SceneObject& CameraInstance::GetCameraRoot() {
    static Engine::RunStatic<Engine::Ref<Engine::SceneObject>> cameraRoot;
    Engine::Ref<Engine::SceneObject>& root = *cameraRoot;
    // A root being destroyed counts as absent, so no helper is parented to it.
    if (root && !root->IsDestroying()) return *root;
    Engine::SceneObject* found = Engine::World::Current().FindObject(RootName);
    root = found && !found->IsDestroying() ? found : &Engine::SceneObject::Create(RootName);
    return *root;
}

} // namespace Game::Character::Utils
