#pragma once
// Small parts of the menu screens: hiding by transparency, fading out while something else is shown, the
// weapon-choice panel, the stars of a won level, the buttons of the level list, and the menu's first panel.

#include "engine/scene/Component.h"
#include "game/framework/profile/BaseProfile.h"

#include <functional>
#include <vector>

namespace Engine {
class Animator;
}
namespace Engine::Ui {
class Button;
class CanvasGroup;
class Text;
} // namespace Engine::Ui

namespace Game::UI {

class MenuPanelManager;

/// Shows or hides a panel by its transparency: a hidden one stays active and keeps running.
class UIHiderComponent : public Engine::Component {
public:
    Engine::Ref<Engine::Ui::CanvasGroup> m_CanvasGroup;
    static void Describe(Engine::Fields& fields);
    void SetVisible(bool value);
};

/// Fades its group out while any of the watched objects is shown, and back in afterwards.
class UIPanelHide : public Engine::Component {
public:
    static constexpr float HideSpeed = 5, ShowSpeed = 2; ///< alpha per second of real time

    Engine::Ref<Engine::Ui::CanvasGroup> m_AnimationTarget; ///< the group on this object when not set
    std::vector<Engine::Ref<Engine::SceneObject>> m_ObservObjects;
    bool hide = false;
    static void Describe(Engine::Fields& fields);

private:
    void OnWake() override;
    void OnEnable() override;
    void OnFrame() override;
    bool Watched() const;
    /// Moves the group's alpha by `step` and lets the pointer through to it exactly when not hidden.
    void Apply(float step);
};

/// The weapon-choice panel; it never opens over a vehicle or a knocked-down body.
class ChooseWeaponPanel : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    void OpenPanel();
    void ClosePanel();
};

class WinnerStarsController : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> Stars;
    static void Describe(Engine::Fields& fields);
    /// Shows the first `starsCount` stars.
    void SetStarts(int starsCount);

private:
    void OnWake() override;
};

class LevelButtonController : public Engine::Component {
public:
    using LevelSelected = std::function<void(int level)>;

    std::vector<Engine::Ref<Engine::SceneObject>> Stars;
    Engine::Ref<Engine::Ui::Text> LevelText;
    Engine::Ref<Engine::Ui::Button> Button;
    static void Describe(Engine::Fields& fields);

    void Init(LevelSelected levelSelected, LevelInfo levelInfo, int level);
    void SelectLevel();

private:
    LevelSelected levelSelected_;
    LevelInfo levelInfo_;
    int level_ = 0;
};

/// Sets the menu up before its panel switcher wakes: time runs, and a return from a level opens the list.
class MenuPreSetter : public Engine::Component {
public:
    Engine::Ref<Game::UI::MenuPanelManager> MenuPanelManager;
    Engine::Ref<Engine::Animator> LevelsPanel;
    static void Describe(Engine::Fields& fields);

private:
    void OnWake() override;
};

} // namespace Game::UI
