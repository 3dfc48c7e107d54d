/*
 * Fills and switches the mission windows in answer to the mission flow, and hands the player's
 * choice back to it. The controller's handlers read the chosen mission and the boss from one
 * shared variables object, so both have to be set there before an event arrives; without them the
 * filling is skipped. Confirm and Reject go the other way, through the manager instance held by
 * the same object. The pause is shared too: opening a window takes the hold, the buttons release
 * it, and OnFrame renews it while a window is visible. The health bar follows the boss's damage
 * event by itself once set up.
 */
#include "game/quests/missions/MissionViews.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/bosses/BossManager.h"
#include "game/framework/GameplayUtils.h"
#include "game/quests/missions/MissionConfig.h"
#include "game/quests/missions/MissionManager.h"

#include <algorithm>
#include <cctype>

namespace Game {

// Runs during static initialisation, for its side effect. The chain goes left to right and stops
// at the first registration that returns false, leaving the later types unregistered.
static const bool missionViewsRegistered = Engine::Register<StartMissionView>() &&
                                           Engine::Register<DefeatMissionView>() && Engine::Register<RewardView>() &&
                                           Engine::Register<BossView>() && Engine::Register<MissionViewController>();

// Labels and images are optional on a view: one that was not assigned is skipped, so the setters
// below need no checks of their own.
static void SetLabel(const Engine::Ref<Engine::Ui::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

static void SetImageIcon(const Engine::Ref<Engine::Ui::Image>& image, Engine::IconCode icon) {
    if (image) image->Icon = icon;
}

// Views.

void StartMissionView::Describe(Engine::Fields& fields) {
    fields.Add("m_Icon", &StartMissionView::m_Icon)
        .Add("m_TitleLabel", &StartMissionView::m_TitleLabel)
        .Add("m_DefinitionLabel", &StartMissionView::m_DefinitionLabel)
        .Add("m_ObjectiveLabel", &StartMissionView::m_ObjectiveLabel)
        .Add("m_RewardHolder", &StartMissionView::m_RewardHolder);
}

void StartMissionView::SetIcon(Engine::IconCode icon) { SetImageIcon(m_Icon, icon); }
void StartMissionView::SetTitle(const std::string& text) { SetLabel(m_TitleLabel, text); }
void StartMissionView::SetDefinition(const std::string& text) { SetLabel(m_DefinitionLabel, text); }
void StartMissionView::SetObjective(const std::string& text) { SetLabel(m_ObjectiveLabel, text); }

void DefeatMissionView::Describe(Engine::Fields& fields) {
    fields.Add("m_Icon", &DefeatMissionView::m_Icon)
        .Add("m_TitleLabel", &DefeatMissionView::m_TitleLabel)
        .Add("m_DefinitionLabel", &DefeatMissionView::m_DefinitionLabel)
        .Add("m_ObjectiveLabel", &DefeatMissionView::m_ObjectiveLabel);
}

void DefeatMissionView::SetIcon(Engine::IconCode icon) { SetImageIcon(m_Icon, icon); }
void DefeatMissionView::SetTitle(const std::string& text) { SetLabel(m_TitleLabel, text); }
void DefeatMissionView::SetDefinition(const std::string& text) { SetLabel(m_DefinitionLabel, text); }
void DefeatMissionView::SetObjective(const std::string& text) { SetLabel(m_ObjectiveLabel, text); }

void RewardView::Describe(Engine::Fields& fields) {
    fields.Add("m_Icon", &RewardView::m_Icon).Add("m_Label", &RewardView::m_Label);
}

void RewardView::SetIcon(Engine::IconCode icon) { SetImageIcon(m_Icon, icon); }

// The tint stays on the image: the overload without a colour changes the icon alone and keeps
// whatever colour was set last.
void RewardView::SetIcon(Engine::IconCode icon, Engine::Color color) {
    SetImageIcon(m_Icon, icon);
    if (m_Icon) m_Icon->Colour = color;
}

// The qualification is needed. Inside the class the plain name finds this one-argument member,
// which hides the free function.
void RewardView::SetLabel(const std::string& text) { Game::SetLabel(m_Label, text); }

// The boss's bar.

void BossView::Describe(Engine::Fields& fields) {
    fields.Add("m_Icon", &BossView::m_Icon)
        .Add("m_Label", &BossView::m_Label)
        .Add("m_Slider", &BossView::m_Slider)
        .Add("m_Holder", &BossView::m_Holder)
        .Add("m_ShakePower", &BossView::m_ShakePower)
        .Add("m_ShakeSpeed", &BossView::m_ShakeSpeed)
        .Add("m_OffsetX", &BossView::m_OffsetX)
        .Add("m_OffsetY", &BossView::m_OffsetY);
}

// Can be called again for another boss or the same one: the old subscription is dropped before the
// new one is made, so one hit never updates the bar twice.
void BossView::SetupHpBar(const MissionConfigBase& mission, BossManager& boss) {
    if (m_Icon) m_Icon->Icon = mission.icon;
    std::string name = mission.title;
    // The character goes through unsigned char because toupper is undefined for negative values,
    // which plain char can give for bytes outside ASCII. Conversion is byte by byte.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    SetLabel(m_Label, name);
    // A value of exactly 1 fills the bar without starting a shake.
    SetSliderValue(1);
    // Has to come before boss_ is overwritten, while the former boss can still be reached;
    // otherwise its hits would go on driving this bar.
    if (boss_ && boss_->m_HitEntity) boss_->m_HitEntity->DamageEvent.RemoveAll(*this);
    boss_ = &boss;
    if (boss.m_HitEntity)
        boss.m_HitEntity->DamageEvent.Add(*this, [this](float, HitEntity*) {
            // The bar reads the boss's current health status instead of adding up the damage
            // passed in, so it cannot drift from the real value.
            if (boss_) SetSliderValue(boss_->GetHpStatus());
        });
}

void BossView::SetSliderValue(float value) {
    if (m_Slider) m_Slider->SetFillAmount(value);
    // Setting the timer to 0 restarts the shake, even in the middle of one. It happens at each
    // call below full, whether or not the value changed.
    if (value < 1) m_TimerShake = 0;
}

float BossView::SliderValue() const { return m_Slider ? m_Slider->FillAmount : 0; }

// Puts the timer at rest, so a shake cut off when the bar was hidden does not resume when it is
// shown again.
void BossView::OnEnable() { m_TimerShake = 1; }

// Samples the curves first and advances the timer after, so a shake begins at the curves' 0. With
// m_ShakeSpeed 2 and frames of 0.25 s the samples are at 0 and 0.5; the timer is then 1 and the
// third frame puts the holder back at its origin. Unscaled time keeps the shake independent of the
// game's time scale.
void BossView::OnFrame() {
    if (!m_Holder) return;
    if (m_TimerShake < 1) {
        const float t = m_TimerShake;
        m_Holder->Position = Engine::Vec2(m_OffsetX.Evaluate(t), m_OffsetY.Evaluate(t)) * m_ShakePower;
        m_TimerShake += Engine::Time::UnscaledDelta() * m_ShakeSpeed;
    } else {
        m_Holder->Position = Engine::Vec2(0);
    }
}

// The controller.

void MissionViewController::Describe(Engine::Fields& fields) {
    fields.Add("m_Manager", &MissionViewController::m_Manager)
        .Add("m_MissionList", &MissionViewController::m_MissionList)
        .Add("m_StartMissionView", &MissionViewController::m_StartMissionView)
        .Add("m_DefeatMissionView", &MissionViewController::m_DefeatMissionView)
        .Add("m_WaitPanel", &MissionViewController::m_WaitPanel)
        .Add("m_CompletePanel", &MissionViewController::m_CompletePanel)
        .Add("m_BossHpBar", &MissionViewController::m_BossHpBar)
        .Add("m_RewardViewObject", &MissionViewController::m_RewardViewObject)
        .Add("m_EnabledOnStart", &MissionViewController::m_EnabledOnStart)
        .Add("m_DisabledOnStart", &MissionViewController::m_DisabledOnStart);
    // The published name is a string apart from the member pointer, so renaming a method in C++
    // does not change the name it is bound by.
    fields.Operation("MissionSelectedHandler", &MissionViewController::MissionSelectedHandler)
        .Operation("MissionStartHandler", &MissionViewController::MissionStartHandler)
        .Operation("MissionCompleteHandler", &MissionViewController::MissionCompleteHandler)
        .Operation("MissionDefeatHandler", &MissionViewController::MissionDefeatHandler)
        .Operation("MissionEndHandler", &MissionViewController::MissionEndHandler)
        .Operation("Confirm", &MissionViewController::Confirm)
        .Operation("Reject", &MissionViewController::Reject)
        .Operation("ConfirmRestartMission", &MissionViewController::ConfirmRestartMission)
        .Operation("RejectRestartMission", &MissionViewController::RejectRestartMission)
        .Operation("CloseCompletePanel", &MissionViewController::CloseCompletePanel);
}

void MissionViewController::SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Switches the object that owns the view, and with it the whole window, not just the component.
void MissionViewController::SetActive(const Engine::Component* view, bool active) {
    if (view) view->Owner().SetActive(active);
}

MissionConfigBase* MissionViewController::Current() const {
    return m_Manager ? m_Manager->m_CurrentMission.Get() : nullptr;
}

// Also the way back in after a defeat, through ConfirmRestartMission; that is why it hides the
// defeat window. With no mission or no start window it returns before touching any panel or the
// pause.
void MissionViewController::MissionSelectedHandler() {
    MissionConfigBase* mission = Current();
    if (!mission || !m_StartMissionView) return;
    StartMissionView& view = *m_StartMissionView;
    view.SetIcon(mission->icon);
    view.SetTitle(mission->title);
    view.SetDefinition(mission->definition);
    view.SetObjective(mission->objective);
    if (Engine::Transform* holder = view.GetRewardHolder()) {
        // The rows of the window's last opening go first.
        for (size_t i = 0; i < holder->ChildCount(); ++i) {
            // Hiding the row takes it out of the window straight away, whenever its destruction
            // takes effect.
            holder->Child(i).Owner().SetActive(false);
            Engine::Destroy(holder->Child(i).Owner());
        }
        if (m_RewardViewObject)
            for (const Engine::Ref<MissionReward>& reward : mission->m_RewardList) {
                if (!reward) continue;
                // The one row object serves as the template: it is filled with a reward's values
                // and then copied under the holder, so each copy carries the values written just
                // before. The copy is activated explicitly, as the template may be kept inactive.
                m_RewardViewObject->SetIcon(reward->icon, reward->iconColor);
                m_RewardViewObject->SetLabel(reward->title);
                Engine::Instantiate(m_RewardViewObject->Owner(), holder).SetActive(true);
            }
    }
    SetActive(m_StartMissionView.Get(), true);
    SetActive(m_WaitPanel, false);
    SetActive(m_DefeatMissionView.Get(), false);
    Pause(true);
}

void MissionViewController::MissionStartHandler() {
    SetActive(m_StartMissionView.Get(), false);
    SetActive(m_WaitPanel, false);
    SetActive(m_DefeatMissionView.Get(), false);
    MissionConfigBase* mission = Current();
    BossManager* boss = m_Manager ? m_Manager->m_CurrentBoss.Get() : nullptr;
    // The bar needs both the mission and the boss. If either is missing it is not shown, but the
    // object lists below are still switched.
    if (m_BossHpBar && mission && boss) {
        m_BossHpBar->SetupHpBar(*mission, *boss);
        SetActive(m_BossHpBar.Get(), true);
    }
    for (auto& object : m_DisabledOnStart) SetActive(object, false);
    // Runs after the other list, here and in MissionEndHandler, so an object in both lists is on
    // during the fight and off after it.
    for (auto& object : m_EnabledOnStart) SetActive(object, true);
}

// Takes no pause, and leaves the boss's bar to MissionEndHandler. The complete panel stays up
// until CloseCompletePanel.
void MissionViewController::MissionCompleteHandler() {
    SetActive(m_StartMissionView.Get(), false);
    SetActive(m_WaitPanel, false);
    SetActive(m_DefeatMissionView.Get(), false);
    SetActive(m_CompletePanel, true);
}

void MissionViewController::MissionDefeatHandler() {
    MissionConfigBase* mission = Current();
    // The mission must still be set when the defeat is announced; otherwise the window opens with
    // the texts it had before.
    if (mission && m_DefeatMissionView) {
        DefeatMissionView& view = *m_DefeatMissionView;
        view.SetIcon(mission->icon);
        view.SetTitle(mission->title);
        view.SetDefinition(mission->definition);
        view.SetObjective(mission->objective);
    }
    SetActive(m_StartMissionView.Get(), false);
    SetActive(m_WaitPanel, false);
    SetActive(m_DefeatMissionView.Get(), true);
    Pause(true);
}

void MissionViewController::MissionEndHandler() {
    SetActive(m_WaitPanel, false);
    SetActive(m_BossHpBar.Get(), false);
    for (auto& object : m_DisabledOnStart) SetActive(object, true);
    for (auto& object : m_EnabledOnStart) SetActive(object, false);
}

void MissionViewController::Confirm() {
    Pause(false);
    SetActive(m_StartMissionView.Get(), false);
    SetActive(m_WaitPanel, true);
    if (MissionManager* manager = m_Manager ? m_Manager->Instance.Get() : nullptr) {
        // The start is re-armed before the state changes to StartUp, which sets the manager's flow
        // going. Reject makes the same call but leaves the state alone.
        manager->RestartMissionTrigger();
        manager->SetState(MissionState::StartUp);
    }
}

void MissionViewController::Reject() {
    Pause(false);
    SetActive(m_StartMissionView.Get(), false);
    SetActive(m_WaitPanel, false);
    if (MissionManager* manager = m_Manager ? m_Manager->Instance.Get() : nullptr) manager->RestartMissionTrigger();
}

void MissionViewController::ConfirmRestartMission() { MissionSelectedHandler(); }

// Both windows have to be hidden along with the release: OnFrame would take the hold again if
// either were still visible.
void MissionViewController::RejectRestartMission() {
    SetActive(m_StartMissionView.Get(), false);
    SetActive(m_DefeatMissionView.Get(), false);
    SetActive(m_WaitPanel, false);
    Pause(false);
}

void MissionViewController::CloseCompletePanel() { SetActive(m_CompletePanel, false); }

void MissionViewController::Pause(bool pause) {
    if (pause)
        timeWasFreezed.Hold();
    else
        timeWasFreezed.Release();
}

void MissionViewController::OnFrame() {
    // A pause of the screens' own, and the start and defeat windows while open, hold the game.
    auto shown = [](const Engine::Component* view) { return view && view->Owner().ActiveInHierarchy(); };
    // Visibility is tested through the hierarchy, so a window under an inactive parent does not
    // stop the game.
    if (timeWasFreezed.Holding() || shown(m_StartMissionView.Get()) || shown(m_DefeatMissionView.Get()))
        timeWasFreezed.Hold();
}

// Gives up the hold with the controller, since nobody else would release it.
void MissionViewController::OnDestroy() { Pause(false); }

} // namespace Game
