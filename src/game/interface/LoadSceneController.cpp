/*
 * Turns a button's request into a delayed scene change, through the loader when one is set and
 * directly otherwise.
 */
#include "game/interface/LoadSceneController.h"

#include "engine/assets/SceneLoading.h"
#include "engine/core/TypeName.h"
#include "game/framework/scenes/AsyncSceneLoader.h"

namespace Game {

static const bool loadSceneControllerRegistered = Engine::Register<LoadSceneController>();

void LoadSceneController::Describe(Engine::Fields& fields) {
    fields.Add("SceneToLoad", &LoadSceneController::SceneToLoad)
        .Add("Loader", &LoadSceneController::Loader)
        .Add("Delay", &LoadSceneController::Delay)
        .Add("MenuState", &LoadSceneController::MenuState);
    fields.Operation("Load", &LoadSceneController::Load);
}

void LoadSceneController::Load() {
    // Delay is read when the switch is asked for, but SceneToLoad and Loader only when it runs, so
    // a change to those two in between still takes effect.
    Invoke([this] { Switch(); }, Delay);
}

void LoadSceneController::Switch() {
    std::string scene(Engine::EnumName(SceneToLoad));
    if (Loader)
        Loader->LoadScene(scene);
    else
        Engine::SceneLoading::Load(scene, Engine::LoadMode::Single);
}

} // namespace Game
