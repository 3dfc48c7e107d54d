#pragma once
// The world's interface frame: pause and resume, the win and lose panels, the exit to the menu behind a
// question, and the small displays of a timed level (time, score, progress, health).

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <chrono>
#include <string>

namespace Engine {
class Animator;
}
namespace Engine::Ui {
class Slider;
class Text;
} // namespace Engine::Ui

namespace Game::UI {

class MenuPanelManager;

class UIGame : public Engine::Component {
public:
    std::string ScreenshotKey = "Keypad 0";
    std::string PauseKey = "Keypad .";
    bool HDScreenshots = false;
    Engine::Ref<MenuPanelManager> PanelManager;
    Engine::Ref<Engine::Animator> PausePanel, LoosePanel, WinPanel;
    Engine::Ref<Engine::Ui::Text> Timer, Score;
    Engine::Ref<Engine::Ui::Slider> ProgeressBar, HpBar;
    Engine::Ref<Engine::SceneObject> WaitingPanel;
    Engine::Ref<Engine::SceneObject> achievmentUI, questCompleteUI;

    Engine::Event<> OnPausePanelOpen;
    Engine::Event<> OnExitInMenu;

    static bool DrawOnGUI;

    static void Describe(Engine::Fields& fields);
    static UIGame* Instance();
    static bool IsCompleted();

    void Pause();
    void Resume();
    void Win();
    void Loose();
    /// Ends the level once: the lose panel, or the win panel with its stars and the stored level records.
    void Complete(bool won, int starsCount);
    /// Asks, then goes back to the menu.
    void ExitInMenu();
    void SetProgress(float value);
    void SetHP(float value);
    void SetTime(std::chrono::milliseconds dateTime);
    void SetScore(int score);

    /// "mm:ss.f"
    static std::string FormatTime(std::chrono::milliseconds time);

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnFrame() override;
    void PlayPanelSound(Engine::Animator& panel);
};

} // namespace Game::UI
