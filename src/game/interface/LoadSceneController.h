#pragma once
// A scene switch of the menu: loads one of the game's scenes, by the member name of its constant, a set delay
// after it is asked. With a loader it loads additively behind that loader's progress panel; otherwise the new
// scene replaces every open one.

#include "engine/scene/Component.h"
#include "game/framework/Constants.h"

namespace Game {

class AsyncSceneLoader;

class LoadSceneController : public Engine::Component {
public:
    Constants::Scenes SceneToLoad = Constants::Scenes::Menu;
    Engine::Ref<AsyncSceneLoader> Loader;
    float Delay = 0; ///< seconds of game time between the request and the switch
    Constants::MenuState MenuState = Constants::MenuState::None; ///< kept with the scene; the switch ignores it

    static void Describe(Engine::Fields& fields);

    /// Schedules the switch; buttons call it by name.
    void Load();

private:
    void Switch();
};

} // namespace Game
