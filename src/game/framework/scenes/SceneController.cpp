/*
 * Brings the world scene in and out through coroutines that wait on engine scene operations.
 * OnWake registers the controller and covers the screen, then StartFlow runs the benchmark if
 * needed, loads the world and uncovers it. RestartGame takes a similar path after unloading the
 * old world. Both share one state object holding the controller, its panel, the latest operation
 * and the scene references. The static helpers reach the camera through the registered controller,
 * so they work only once it has woken.
 */
#include "game/framework/scenes/SceneController.h"

#include "engine/animation/Animator.h" // the menu's header needs it whole
#include "engine/assets/SceneLoading.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/World.h"
#include "game/framework/CoroutineSequence.h"
#include "game/framework/Registered.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/quality/WaitingPanelController.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/interface/MenuPanelManager.h"

namespace Game {

namespace {
constexpr const char* GameSceneName = "Game";
constexpr const char* StaticSceneName = "StaticScene";
constexpr const char* BenchmarkSceneName = "PerformanceDetecting";
constexpr const char* ShopSceneName = "ShopRoom";

struct State {
    Engine::Ref<SceneController> Instance;
    Engine::Ref<WaitingPanelController> WaitPanel;
    std::shared_ptr<Engine::SceneOperation> SceneLoadingOperation;
    Engine::Ref<Engine::Scene> StaticScene;
    Engine::Ref<Engine::Scene> GameScene;
};
State& ScenesState() {
    static Engine::RunStatic<State> state;
    return *state;
}

// A reference can be set while its scene is not loaded, so both conditions are tested.
bool IsLoaded(const Engine::Ref<Engine::Scene>& scene) { return scene && scene->IsLoaded(); }

Engine::Scene* FindScene(const char* name) { return Engine::World::Current().FindScene(name); }

bool PerformanceDetected() { return BaseProfile::PerformanceDetected(); }

void MakeActive(const char* name) {
    // When the scene cannot be found, the active scene stays as it was.
    if (Engine::Scene* scene = FindScene(name)) Engine::World::Current().SetActiveScene(*scene);
}

void RecentreSectors() {
    if (SectorManager::Exists()) SectorManager::Instance().ResetDynamicWorldCenter();
}

Engine::Routine NextFrameThen(std::function<void()> action) {
    co_await Engine::NextFrame();
    action();
}

// Keeps the RunGameScene call inside a routine body. Written directly as an argument to the chain
// in ReloadWorld, it would start the load while the chain was still being built, before the old
// world's unload had been waited for.
Engine::Routine LoadWorld() { co_await SceneController::WaitForLoading(SceneController::RunGameScene()); }
} // namespace

static const bool sceneControllerRegistered = Engine::Register<SceneController>({.WakeOrder = -90});

void SceneController::Describe(Engine::Fields& fields) {
    fields.Add("LoadingCanvasPrefab", &SceneController::LoadingCanvasPrefab)
        .Add("TemporaryCamera", &SceneController::TemporaryCamera);
}

SceneController* SceneController::Instance() { return ScenesState().Instance.Get(); }
WaitingPanelController* SceneController::WaitPanel() { return ScenesState().WaitPanel.Get(); }
bool SceneController::WorldOpen() {
    SceneController* controller = Instance();
    WaitingPanelController* panel = WaitPanel();
    // A controller without a temporary camera never reports the world as open, whereas a missing
    // loading panel counts as put away.
    return controller && controller->TemporaryCamera && !controller->TemporaryCamera->ActiveSelf() &&
           IsLoaded(ScenesState().GameScene) &&
           &Engine::World::Current().ActiveScene() == ScenesState().GameScene.Get() &&
           !(panel && panel->PanelWaiting && panel->PanelWaiting->ActiveSelf());
}

std::shared_ptr<Engine::SceneOperation> SceneController::SceneLoadingOperation() {
    return ScenesState().SceneLoadingOperation;
}

void SceneController::OnWake() {
    State& state = ScenesState();
    // A second controller removes itself before touching the shared state. OnStart and OnDestroy
    // repeat the identity check, so the duplicate neither starts a flow nor clears the
    // registration of the first.
    if (state.Instance && state.Instance.Get() != this) {
        Engine::Destroy(*this);
        return;
    }
    // Must come before SetTemporaryCamera, which finds the camera through the registered instance.
    state.Instance = this;
    // A finished operation left from earlier is dropped, while one still running stays visible to
    // callers.
    if (state.SceneLoadingOperation && state.SceneLoadingOperation->IsDone()) state.SceneLoadingOperation.reset();
    state.GameScene = FindScene(GameSceneName);
    state.StaticScene = FindScene(StaticSceneName);
    SetTemporaryCamera(true);
    if (LoadingCanvasPrefab) {
        // The canvas's panel is this controller's own loading panel; the world's "please wait" panel, which
        // woke with the world before it, stays the one that covers a quality switch.
        Engine::Ref<WaitingPanelController> world = Registered<WaitingPanelController>();
        LoadingCanvasInstance = &Engine::Instantiate(*LoadingCanvasPrefab, &GetTransform());
        // Has to be set before SetLoadingPanel below, which would otherwise find no panel to show.
        state.WaitPanel = LoadingCanvasInstance->GetInChildren<WaitingPanelController>(true);
        if (world) Registered<WaitingPanelController>() = world;
    }
    SetLoadingPanel(true);
}

void SceneController::OnStart() {
    if (ScenesState().Instance.Get() == this) StartRoutine(StartFlow());
}

void SceneController::OnDestroy() {
    if (ScenesState().Instance.Get() == this) ScenesState().Instance.Reset();
}

// The order keeps the screen covered: the temporary camera goes once the world is there, one frame
// passes, the sectors are recentred, and the loading panel is hidden last.
Engine::Routine SceneController::StartFlow() {
    co_await Engine::WaitReal(StartDelay);
    if (!PerformanceDetected()) {
        co_await WaitForLoading(RunPerfomanceTestScene());
        // The benchmark becomes the active scene, and the flow then checks the profile each frame
        // until a result is recorded there.
        MakeActive(BenchmarkSceneName);
        while (!PerformanceDetected()) co_await Engine::NextFrame();
        // The unload is recorded but not waited for, so the world may start loading while the
        // benchmark is still going away.
        ScenesState().SceneLoadingOperation = Engine::SceneLoading::Unload(BenchmarkSceneName);
    }
    if (IsLoaded(ScenesState().GameScene)) {
        SetTemporaryCamera(false);
        co_await Engine::NextFrame();
    } else {
        co_await WaitForLoading(RunGameScene());
        // Looked up again because the search in OnWake ran before this load and could not have
        // found the new scene.
        ScenesState().GameScene = FindScene(GameSceneName);
        MakeActive(GameSceneName);
        SetTemporaryCamera(false);
        co_await Engine::NextFrame();
    }
    RecentreSectors();
    SetLoadingPanel(false);
}

std::shared_ptr<Engine::SceneOperation> SceneController::RunPerfomanceTestScene() {
    // This unload is not recorded. SceneLoadingOperation reports the benchmark load that follows.
    if (IsLoaded(ScenesState().GameScene)) Engine::SceneLoading::Unload(GameSceneName);
    ScenesState().SceneLoadingOperation = Engine::SceneLoading::Load(BenchmarkSceneName, Engine::LoadMode::Additive);
    return ScenesState().SceneLoadingOperation;
}

std::shared_ptr<Engine::SceneOperation> SceneController::RunGameScene() {
    ScenesState().SceneLoadingOperation = Engine::SceneLoading::Load(GameSceneName, Engine::LoadMode::Additive);
    return ScenesState().SceneLoadingOperation;
}

// The operation is held by value, so it stays alive through the waits even if the shared
// SceneLoadingOperation is replaced meanwhile.
Engine::Routine SceneController::WaitForLoading(std::shared_ptr<Engine::SceneOperation> operation) {
    co_await Engine::NextFrame();
    if (operation) co_await Engine::WaitFor(operation);
}

Engine::Routine SceneController::ShowPanelWhile(Engine::Routine routine) {
    SetLoadingPanel(true);
    co_await std::move(routine);
    SetLoadingPanel(false);
}

// Progress is cleared before any scene operation starts, so the world that loads next begins from
// the wiped profile.
void SceneController::RestartGame(UI::MenuPanelManager* menuPanelManager) {
    if (menuPanelManager)
        menuPanelManager->ResetSaves();
    else
        BaseProfile::ClearBaseProfileWithoutSystemSettings();
    SceneController* controller = Instance();
    if (!controller) {
        Engine::SceneLoading::Load(GameSceneName, Engine::LoadMode::Single);
        return;
    }
    // Switched on before the unload, because the world's own camera disappears along with its
    // scene.
    SetTemporaryCamera(true);
    auto gameUnload = Engine::SceneLoading::Unload(GameSceneName);
    ScenesState().SceneLoadingOperation = gameUnload;
    auto shopUnload = Engine::SceneLoading::Unload(ShopSceneName);
    // Runs on the controller, which sits in its own scene and so outlasts the world being
    // unloaded.
    controller->StartRoutine(controller->ShowPanelWhile(ReloadWorld(shopUnload, gameUnload)));
}

Engine::Routine SceneController::ReloadWorld(std::shared_ptr<Engine::SceneOperation> shopUnload,
                                             std::shared_ptr<Engine::SceneOperation> gameUnload) {
    // Both unloads are waited for before the load, so the old and new "Game" scenes do not overlap
    // and the lookup by name below finds the new one.
    CoroutineSequence chain(WaitForLoading(shopUnload), WaitForLoading(gameUnload));
    chain.Then(LoadWorld());
    co_await chain.Run();
    ScenesState().GameScene = FindScene(GameSceneName);
    MakeActive(GameSceneName);
    SetTemporaryCamera(false);
    // The sectors follow the world's camera only once the temporary one is gone.
    co_await NextFrameThen(RecentreSectors);
}

void SceneController::OnAfterFirstSceneLoad() {
    // The reference is filled in OnWake, so a controller that woke with its scene loaded makes
    // this return early.
    if (IsLoaded(ScenesState().StaticScene)) return;
    Engine::Log::Info("PerformanceDetected = {}", PerformanceDetected());
    ScenesState().SceneLoadingOperation = Engine::SceneLoading::Load(StaticSceneName, Engine::LoadMode::Additive);
}

// Does nothing when there is no panel, for example when no loading canvas template was assigned.
void SceneController::SetLoadingPanel(bool shown) {
    if (WaitingPanelController* panel = WaitPanel())
        if (panel->PanelWaiting) panel->PanelWaiting->SetActive(shown);
}

void SceneController::SetTemporaryCamera(bool shown) {
    if (SceneController* controller = Instance())
        if (controller->TemporaryCamera) controller->TemporaryCamera->SetActive(shown);
}

} // namespace Game
