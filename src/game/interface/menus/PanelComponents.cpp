/*
 * Small components that switch menu and game panels on and off, fade them, fill in their stars and
 * pass on their clicks. The star displays share ShowFirst, and UIPanelHide polls its watched
 * objects each frame instead of being told about changes. ChooseWeaponPanel pauses and resumes
 * through UIGame when there is one. MenuPreSetter works once, on waking, and hands the menu's
 * panel manager its first panel.
 */
#include "game/interface/menus/PanelComponents.h"

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/framework/Constants.h"
#include "game/interface/MenuPanelManager.h"
#include "game/interface/menus/UIGame.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"

#include <algorithm>

namespace Game::UI {

// MenuPreSetter gets a wake order of its own because it has to set FirstOpen before the panel
// manager wakes. The chain stops at the first Register that returns false.
static const bool panelComponentsRegistered =
    Engine::Register<UIHiderComponent>() && Engine::Register<UIPanelHide>() && Engine::Register<ChooseWeaponPanel>() &&
    Engine::Register<WinnerStarsController>() && Engine::Register<LevelButtonController>() &&
    Engine::Register<MenuPreSetter>({.WakeOrder = -80});

namespace {
// Sets each star by its index: with three stars and a count of 2, indices 0 and 1 are shown and 2
// is hidden. A count of 0 hides them all, and one above the list's size shows them all. An empty
// slot is skipped but still uses up its place in the count.
void ShowFirst(const std::vector<Engine::Ref<Engine::SceneObject>>& stars, int count) {
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < count);
}
} // namespace

void UIHiderComponent::Describe(Engine::Fields& fields) {
    fields.Add("m_CanvasGroup", &UIHiderComponent::m_CanvasGroup);
    fields.Operation("SetVisible", &UIHiderComponent::SetVisible);
}

void UIHiderComponent::SetVisible(bool value) {
    if (!m_CanvasGroup) return;
    m_CanvasGroup->Alpha = value ? 1.0f : 0.0f;
    m_CanvasGroup->Interactable = value;
}

void UIPanelHide::Describe(Engine::Fields& fields) {
    fields.Add("m_AnimationTarget", &UIPanelHide::m_AnimationTarget)
        .Add("m_ObservObjects", &UIPanelHide::m_ObservObjects)
        .Add("hide", &UIPanelHide::hide);
}

void UIPanelHide::OnWake() {
    if (!m_AnimationTarget) m_AnimationTarget = Owner().Get<Engine::Ui::CanvasGroup>();
}

// An object counts only while its parents are active too. Empty references are passed over, and
// with nothing to watch the group stays shown.
bool UIPanelHide::Watched() const {
    return std::any_of(m_ObservObjects.begin(), m_ObservObjects.end(),
                       [](const auto& object) { return object && object->ActiveInHierarchy(); });
}

// Only the alpha moves gradually. The pointer flags follow `hide` at once, so a group that is
// fading out takes no more presses, and one fading in takes them from its first frame.
void UIPanelHide::Apply(float step) {
    if (Engine::Ui::CanvasGroup* group = m_AnimationTarget.Get()) {
        group->Alpha = Engine::Math::Clamp01(group->Alpha + step);
        group->BlocksPointer = !hide;
        group->Interactable = !hide;
    }
}

void UIPanelHide::OnEnable() {
    // Shown while a watched object is up, it starts out of sight and out of reach: a press already on its
    // way (a click fired as the hero falls) must not land on a button nobody can see yet.
    hide = Watched();
    // A step of -1 brings any alpha from 0 to 1 down to 0 in one go through the clamp. A step of 0
    // keeps the alpha and only sets the pointer flags.
    Apply(hide ? -1.0f : 0.0f);
}

void UIPanelHide::OnFrame() {
    // Worked out anew each frame, so a value given to `hide` from outside does not last.
    hide = Watched();
    // Unscaled time keeps the fade moving while the game is paused. From full alpha, hiding takes
    // 1/5 = 0.2 seconds and showing again 1/2 = 0.5 seconds.
    Apply(Engine::Time::UnscaledDelta() * (hide ? -HideSpeed : ShowSpeed));
}

void ChooseWeaponPanel::Describe(Engine::Fields& fields) {
    fields.Operation("OpenPanel", &ChooseWeaponPanel::OpenPanel)
        .Operation("ClosePanel", &ChooseWeaponPanel::ClosePanel);
}

// Both refusals come before the panel is activated or the game paused, so a refused call changes
// nothing. A missing manager or player does not prevent opening.
void ChooseWeaponPanel::OpenPanel() {
    auto* interactions = Engine::World::Current().Find<Character::PlayerInteractionsManager>();
    if (interactions && interactions->IsInVehicle()) return;
    if (Character::PlayerManager* players = Character::PlayerManager::Instance())
        if (Character::Player* player = players->DefaulPlayer(); player && player->CurrentRagdoll()) return;
    Owner().SetActive(true);
    if (UIGame* game = UIGame::Instance()) game->Pause();
}

void ChooseWeaponPanel::ClosePanel() {
    Owner().SetActive(false);
    if (UIGame* game = UIGame::Instance()) game->Resume();
}

void WinnerStarsController::Describe(Engine::Fields& fields) {
    fields.Add("Stars", &WinnerStarsController::Stars);
    fields.Operation("SetStarts", &WinnerStarsController::SetStarts);
}

void WinnerStarsController::OnWake() { ShowFirst(Stars, 0); }

void WinnerStarsController::SetStarts(int starsCount) { ShowFirst(Stars, starsCount); }

void LevelButtonController::Describe(Engine::Fields& fields) {
    fields.Add("Stars", &LevelButtonController::Stars)
        .Add("LevelText", &LevelButtonController::LevelText)
        .Add("Button", &LevelButtonController::Button);
    fields.Operation("SelectLevel", &LevelButtonController::SelectLevel);
}

// Must run before the button is of use, as it supplies both the callback and the level number. For
// a locked level the button is made uninteractable and the stars are left as they are.
void LevelButtonController::Init(LevelSelected levelSelected, LevelInfo levelInfo, int level) {
    levelSelected_ = std::move(levelSelected);
    levelInfo_ = levelInfo;
    level_ = level;
    if (levelInfo.IsAvailable)
        ShowFirst(Stars, levelInfo.StarsCount);
    else if (Button)
        Button->Interactable = false;
    if (LevelText) LevelText->SetText(std::to_string(level));
}

void LevelButtonController::SelectLevel() {
    // Calling an empty std::function throws, so a click before Init has to be caught here.
    if (levelSelected_) levelSelected_(level_);
}

void MenuPreSetter::Describe(Engine::Fields& fields) {
    fields.Add("MenuPanelManager", &MenuPreSetter::MenuPanelManager).Add("LevelsPanel", &MenuPreSetter::LevelsPanel);
}

void MenuPreSetter::OnWake() {
    Engine::Time::SetScale(1);
    if (MApplication::MenuState() != Constants::MenuState::Levels) return;
    if (MenuPanelManager) MenuPanelManager->FirstOpen = LevelsPanel;
    // Cleared once used, so that the next time the menu loads it does not open the level list
    // again.
    MApplication::MenuState() = Constants::MenuState::None;
}

} // namespace Game::UI
