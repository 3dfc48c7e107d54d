/*
 * Stops and restarts game time together with the world's sound, and writes screenshots. PauseGame
 * stores the running time scale and ResumeGame puts it back. ScreenPause builds on the two and
 * remembers whether the pause is its own, so Release ends no other.
 */
#include "game/framework/GameplayUtils.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Time.h"
#include "game/framework/sound/SoundManager.h"

#include <algorithm>
#include <ctime>

namespace Game {

namespace {
float& KeptTimeScale() {
    static Engine::RunStatic<float> scale(1.0f);
    return *scale;
}
bool& Paused() {
    static Engine::RunStatic<bool> paused(false);
    return *paused;
}
} // namespace

// Reads the clock itself, so time stopped by anything counts here, while PausedByGame knows only
// of PauseGame.
bool GameplayUtils::OnPause() { return Engine::Time::Scale() == 0; }

void GameplayUtils::PauseGame() {
    // A second pause finds the scale at 0 and must not store it, or ResumeGame would leave time
    // stopped. Paused twice from 0.5, the game still resumes at 0.5.
    if (Engine::Time::Scale() > 0) KeptTimeScale() = Engine::Time::Scale();
    Engine::Time::SetScale(0);
    SoundManager::instance().SetGameSoundMuted(true);
    Paused() = true;
}

void GameplayUtils::ResumeGame() {
    SoundManager::instance().SetGameSoundMuted(false);
    Engine::Time::SetScale(KeptTimeScale());
    Paused() = false;
}

bool GameplayUtils::PausedByGame() { return Paused(); }

void GameplayUtils::KeepTimeScale(float scale) {
    if (scale > 0) KeptTimeScale() = scale;
}

void ScreenPause::Hold() {
    // Makes the call harmless on each frame: made_ stays true for this screen's own pause and
    // false for another's.
    if (GameplayUtils::OnPause()) return;
    GameplayUtils::PauseGame();
    made_ = true;
}

void ScreenPause::Release() {
    if (made_) GameplayUtils::ResumeGame();
    // Cleared so that a repeated Release cannot end a pause made later by something else.
    made_ = false;
}

std::string GameplayUtils::PerformScreenshot(int superSize) {
    int size = std::max(1, superSize);
    Engine::Runtime& runtime = Engine::Runtime::Current();
    Engine::Graphics* graphics = runtime.GetGraphics();
    if (!graphics) {
        Engine::Log::Warning("a screenshot needs a window");
        return {};
    }
    std::time_t now = std::time_t(Engine::Time::WallClock());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%y%m%d-%I%M%S", &local);
    // The name carries the enlarged size: a 1280 by 720 screen at size 2 gives screen-2560x1440.
    std::string path = runtime.Folder().Path().string() + "/screen-" + std::to_string(Engine::Screen::Width() * size) +
                       "x" + std::to_string(Engine::Screen::Height() * size) + "-" + stamp + ".png";
    if (!graphics->CaptureToPng(path, size)) {
        Engine::Log::Error("the screenshot could not be written to {}", path);
        return {};
    }
    Engine::Log::Info("Screenshot saved to location: {}", path);
    return path;
}

} // namespace Game
