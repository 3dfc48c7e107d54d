/*
 * Loads a scene additively from a coroutine while OnFrame copies the progress to the slider.
 * LoadScene resets the shared progress and flag and starts the routine, which polls the engine
 * operation once per frame. The unload routine writes the same progress value but leaves the panel
 * and the loading flag alone.
 */
#include "game/framework/scenes/AsyncSceneLoader.h"

#include "engine/assets/SceneLoading.h"
#include "engine/scene/Time.h"
#include "engine/ui/Slider.h"

namespace Game {

static const bool asyncSceneLoaderRegistered = Engine::Register<AsyncSceneLoader>();

void AsyncSceneLoader::Describe(Engine::Fields& fields) {
    fields.Add("m_Slider", &AsyncSceneLoader::m_Slider).Add("m_Panel", &AsyncSceneLoader::m_Panel);
}

void AsyncSceneLoader::LoadScene(const std::string& sceneName) {
    progress_ = 0;
    // Set before the routine's initial delay, so Loading() is already true while nothing has been
    // requested from the engine yet.
    loading_ = true;
    if (m_Panel) m_Panel->SetActive(true);
    StartRoutine(LoadNewSceneAdditive(sceneName));
}

namespace {
// Waits half a second of level time: the clock restarts with every completed scene load.
Engine::Routine WaitLevelTime(float seconds) {
    double until = Engine::Time::LevelTime() + seconds;
    co_await Engine::WaitUntil([until] { return Engine::Time::LevelTime() >= until; });
}
} // namespace

// The name is a copy because the coroutine uses it after the delay, when the string given to
// LoadScene may be gone.
Engine::Routine AsyncSceneLoader::LoadNewSceneAdditive(std::string sceneName) {
    co_await WaitLevelTime(StartDelay);
    auto operation = Engine::SceneLoading::Load(sceneName, Engine::LoadMode::Additive);
    while (true) {
        // Checked before the progress is read, so a finished load closes the panel without waiting
        // another frame.
        if (operation->IsDone()) {
            if (m_Panel) m_Panel->SetActive(false);
            loading_ = false;
            co_return;
        }
        progress_ = operation->Progress();
        co_await Engine::NextFrame();
    }
}

Engine::Routine AsyncSceneLoader::UnloadSceneAdditive(std::string sceneName) {
    co_await WaitLevelTime(StartDelay);
    auto operation = Engine::SceneLoading::Unload(sceneName);
    while (!operation->IsDone()) {
        progress_ = operation->Progress();
        co_await Engine::NextFrame();
    }
}

void AsyncSceneLoader::OnFrame() {
    // An operation at 0.5 shows as 0.6, and the bar stands at 0.1 during the start delay.
    if (m_Slider) m_Slider->Set(progress_ + ShownHeadStart);
}

} // namespace Game
