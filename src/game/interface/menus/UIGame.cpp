/*
 * Runs the frame around a level: pausing, the win or lose ending, the way back to the menu and the
 * small displays. Waking resumes the game, clears the completed flag and registers the component,
 * which Instance then returns. Win and Loose both go through Complete, which acts once per level
 * and writes the player's records only for a win. The display setters do nothing when their widget
 * is not set.
 */
#include "game/interface/menus/UIGame.h"

#include "engine/animation/Animator.h"
#include "engine/assets/SceneLoading.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/RunState.h"
#include "engine/core/TypeName.h"
#include "engine/input/InputRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/framework/Constants.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/Registered.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/MenuPanelManager.h"
#include "game/interface/menus/PanelComponents.h"
#include "game/interface/menus/UniversalYesNoPanel.h"

#include <fmt/format.h>
#include <thread>

namespace Game::UI {

static const bool uiGameRegistered = Engine::Register<UIGame>();

bool UIGame::DrawOnGUI = true;

namespace {
// Kept outside the component so that the static IsCompleted can answer without an instance. It
// stays true until the next UIGame wakes.
bool& Completed() {
    static Engine::RunStatic<bool> completed(false);
    return *completed;
}
} // namespace

void UIGame::Describe(Engine::Fields& fields) {
    fields.Add("ScreenshotKey", &UIGame::ScreenshotKey)
        .Add("PauseKey", &UIGame::PauseKey)
        .Add("HDScreenshots", &UIGame::HDScreenshots)
        .Add("PanelManager", &UIGame::PanelManager)
        .Add("PausePanel", &UIGame::PausePanel)
        .Add("LoosePanel", &UIGame::LoosePanel)
        .Add("WinPanel", &UIGame::WinPanel)
        .Add("Timer", &UIGame::Timer)
        .Add("Score", &UIGame::Score)
        .Add("ProgeressBar", &UIGame::ProgeressBar)
        .Add("HpBar", &UIGame::HpBar)
        .Add("WaitingPanel", &UIGame::WaitingPanel)
        .Add("achievmentUI", &UIGame::achievmentUI)
        .Add("questCompleteUI", &UIGame::questCompleteUI);
    fields.Operation("Pause", &UIGame::Pause)
        .Operation("Resume", &UIGame::Resume)
        .Operation("Win", &UIGame::Win)
        .Operation("Loose", &UIGame::Loose)
        .Operation("ExitInMenu", &UIGame::ExitInMenu);
}

UIGame* UIGame::Instance() { return Registered<UIGame>().Get(); }

bool UIGame::IsCompleted() { return Completed(); }

void UIGame::OnWake() {
    // Undoes a pause left over from before, so the new scene does not start frozen.
    GameplayUtils::ResumeGame();
    Completed() = false;
    Registered<UIGame>() = this;
}

void UIGame::OnDestroy() {
    // Clears the entry only while it still points here; a newer UIGame that has already registered
    // must not be dropped when the old one goes.
    if (Registered<UIGame>().Get() == this) Registered<UIGame>() = nullptr;
}

void UIGame::OnFrame() {
    auto& input = Engine::InputRegistry::Current();
    // An empty ScreenshotKey turns screenshots off.
    if (!ScreenshotKey.empty() && input.KeyDown(ScreenshotKey)) GameplayUtils::PerformScreenshot(HDScreenshots ? 2 : 1);
    // The pause key breaks into a developer's debugger; a player's build has none, so it does nothing here.
}

void UIGame::Pause() {
    // Listeners hear of the pause before the game is actually stopped.
    OnPausePanelOpen.Raise();
    GameplayUtils::PauseGame();
}

void UIGame::Resume() { GameplayUtils::ResumeGame(); }

void UIGame::Win() { Complete(true, 2); }
void UIGame::Loose() { Complete(false, 0); }

void UIGame::PlayPanelSound(Engine::Animator& panel) {
    if (auto* sound = panel.Owner().Get<Engine::AudioSource>()) sound->Play();
}

void UIGame::Complete(bool won, int starsCount) {
    // The first result stands: a Loose after a Win, or a second Win, changes neither the panel nor
    // the records.
    if (Completed()) return;
    Completed() = true;
    GameplayUtils::PauseGame();
    Engine::Animator* panel = won ? WinPanel.Get() : LoosePanel.Get();
    if (panel && PanelManager) PanelManager->OpenPanel(panel);
    if (panel) PlayPanelSound(*panel);
    if (!won) return;
    // Stars are set after the panel is opened, because WinnerStarsController hides them all when
    // it wakes and would wipe a count set earlier.
    if (panel)
        if (auto* stars = panel->Owner().GetInChildren<WinnerStarsController>(true)) stars->SetStarts(starsCount);
    const int level = MApplication::CurrentLevel();
    LevelInfo info = LevelsProfile::GetLevelInfo(level);
    // The stored count only rises: winning with 2 stars over a record of 3 leaves the 3, while a
    // record of 1 becomes 2.
    if (info.StarsCount < starsCount) {
        info.StarsCount = starsCount;
        LevelsProfile::SetLevelInfo(level, info);
    }
    // The next level is unlocked with no stars, but only if it is still locked; writing {0, true}
    // over an open level would erase the stars already won there.
    if (!LevelsProfile::GetLevelInfo(level + 1).IsAvailable) LevelsProfile::SetLevelInfo(level + 1, {0, true});
}

void UIGame::ExitInMenu() {
    UniversalYesNoPanel* panel = UniversalYesNoPanel::Instance();
    if (!panel) return;
    // The answer comes later, so the action holds a reference and checks it instead of relying on
    // `this`.
    Engine::Ref<UIGame> self = this;
    // DisplayOffer puts the authored button labels back, so NameAnswers has to come after it.
    panel->DisplayOffer("Exit game", "Are you sure?", [self] {
        if (UIGame* game = self.Get()) game->OnExitInMenu.Raise();
        // Holds the calling thread for half a second between the exit event and the loading of the
        // menu.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // The question is asked over the pause; the menu's own delays run in game time, so leave it behind.
        GameplayUtils::ResumeGame();
        Engine::SceneLoading::Load(Engine::EnumName(Constants::Scenes::Menu), Engine::LoadMode::Single);
    });
    // "Exit game" here leaves for the main menu, not the program, and the game is kept: the buttons say so.
    panel->NameAnswers("MAIN MENU", "KEEP PLAYING");
}

void UIGame::SetProgress(float value) {
    if (ProgeressBar) ProgeressBar->Set(value);
}

void UIGame::SetHP(float value) {
    if (HpBar) HpBar->Set(value);
}

// Each part is cut down, not rounded: 83456 ms gives 1 minute, 83 % 60 = 23 seconds and 834 % 10 =
// 4 tenths, so "01:23.4". Negative times read "00:00.0", and the minutes wrap to 00 after an hour.
std::string UIGame::FormatTime(std::chrono::milliseconds time) {
    const long long ms = std::max<long long>(0, time.count());
    return fmt::format("{:02}:{:02}.{}", (ms / 60000) % 60, (ms / 1000) % 60, (ms / 100) % 10);
}

void UIGame::SetTime(std::chrono::milliseconds dateTime) {
    if (Timer) Timer->SetText(FormatTime(dateTime));
}

void UIGame::SetScore(int score) {
    if (Score) Score->SetText(std::to_string(score));
}

} // namespace Game::UI
