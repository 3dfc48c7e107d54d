#pragma once
// Keeps the world scene "Game" beside its own scene: while the world is missing it shows a temporary camera
// and a loading panel, measures the device first when it never was, loads "Game" additively and makes it the
// active scene. It also restarts the world for a new game behind the same panel.

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <memory>

namespace Engine {
class Scene;
class SceneOperation;
} // namespace Engine

namespace Game {

class WaitingPanelController;
namespace UI {
class MenuPanelManager;
}

class SceneController : public Engine::Component {
public:
    static constexpr float StartDelay = 0.5f; ///< seconds of real time before the first load

    Engine::Ref<Engine::SceneObject> LoadingCanvasPrefab; ///< a template holding a WaitingPanelController
    Engine::Ref<Engine::SceneObject> TemporaryCamera;
    Engine::Ref<Engine::SceneObject> LoadingCanvasInstance;

    static void Describe(Engine::Fields& fields);

    static SceneController* Instance();
    static WaitingPanelController* WaitPanel();
    /// The world is the player's: "Game" is loaded and active, the temporary camera and the loading panel put away.
    static bool WorldOpen();
    /// The last load or unload this controller started; null before the first.
    static std::shared_ptr<Engine::SceneOperation> SceneLoadingOperation();

    /// The new game: progress is wiped (system settings stay) and the world loads afresh behind the panel.
    /// Without a controller the world is loaded the way the menu's own switch loads it.
    static void RestartGame(UI::MenuPanelManager* menuPanelManager);
    /// Unloads "Game" when it is loaded, then starts loading the benchmark beside this scene.
    static std::shared_ptr<Engine::SceneOperation> RunPerfomanceTestScene();
    static std::shared_ptr<Engine::SceneOperation> RunGameScene();
    /// One frame, then until the operation is done; a missing operation passes after that frame.
    static Engine::Routine WaitForLoading(std::shared_ptr<Engine::SceneOperation> operation);
    /// Shows the loading panel while the routine runs.
    Engine::Routine ShowPanelWhile(Engine::Routine routine);
    /// Loads this controller's own scene beside the open ones when it is not loaded. Nothing calls it: the
    /// world scene brings it along.
    static void OnAfterFirstSceneLoad();

private:
    void OnWake() override;
    void OnStart() override;
    void OnDestroy() override;
    Engine::Routine StartFlow();
    static Engine::Routine ReloadWorld(std::shared_ptr<Engine::SceneOperation> shopUnload,
                                       std::shared_ptr<Engine::SceneOperation> gameUnload);
    static void SetLoadingPanel(bool shown);
    static void SetTemporaryCamera(bool shown);
};

} // namespace Game
