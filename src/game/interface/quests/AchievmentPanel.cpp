/*
 * Fills the achievement list and the card that announces a completed achievement. When the list is
 * enabled, Init clears the old rows and either shows the no-data message or lets CreateView copy
 * the row template for the non-null achievements of the hub. SetupView then pushes one
 * achievement's state into one row through the row's setters, which skip references left unset.
 * Nothing here refreshes rows in between, so newer progress appears only after another enable or a
 * call to Init. The completion card sets its picture and name, then hands over to the
 * quest-complete panel.
 */
#include "game/interface/quests/AchievmentPanel.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/framework/tools/StringsUtility.h"
#include "game/quests/Achievement.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/Qwest.h"

namespace Game::UI {

// The registrations run during static initialisation, and && stops at the first one that returns
// false, so the later types would then stay unregistered.
static const bool achievmentPanelRegistered = Engine::Register<AchievementPanelItem>() &&
                                              Engine::Register<AchievmentPanel>() &&
                                              Engine::Register<AchievmentCompleteViewController>();

void AchievementPanelItem::Describe(Engine::Fields& fields) {
    fields.Add("m_IconAchieve", &AchievementPanelItem::m_IconAchieve)
        .Add("m_IconReward", &AchievementPanelItem::m_IconReward)
        .Add("m_SliderProgress", &AchievementPanelItem::m_SliderProgress)
        .Add("m_Title", &AchievementPanelItem::m_Title)
        .Add("m_Info", &AchievementPanelItem::m_Info)
        .Add("m_LabelProgress", &AchievementPanelItem::m_LabelProgress)
        .Add("m_LabelReward", &AchievementPanelItem::m_LabelReward)
        .Add("m_CompliteIcon", &AchievementPanelItem::m_CompliteIcon)
        .Add("m_BackgroundReward", &AchievementPanelItem::m_BackgroundReward)
        .Add("m_SliderFill", &AchievementPanelItem::m_SliderFill);
}

void AchievementPanelItem::SetTitle(std::string_view title) {
    if (m_Title) m_Title->SetText(title);
}

void AchievementPanelItem::SetInfo(std::string_view info) {
    if (m_Info) m_Info->SetText(info);
}

void AchievementPanelItem::SetAchieveIcon(Engine::IconCode icon, Engine::Color color) {
    if (!m_IconAchieve) return;
    m_IconAchieve->Icon = icon;
    m_IconAchieve->Colour = color;
}

void AchievementPanelItem::SetActivateProgressBar(bool active) {
    if (m_SliderProgress) m_SliderProgress->Owner().SetActive(active);
    if (m_LabelProgress) m_LabelProgress->Owner().SetActive(active);
}

// Shows the same pair twice, as a bar and as text: current 3 of target 10 gives a slider from 0 to
// 10 standing at 3 and the label "3/10". SetupView calls this only for a target other than zero.
void AchievementPanelItem::SetProgress(int current, int target) {
    if (Engine::Ui::Slider* slider = m_SliderProgress.Get()) {
        // The bar only displays progress, so the player must not be able to drag it.
        slider->Interactable = false;
        slider->WholeNumbers = true;
        slider->Min = 0;
        // The range goes in before the value, so that Set works against this goal's range and not
        // the one copied from the template.
        slider->Max = float(target);
        slider->Set(float(current));
    }
    if (m_LabelProgress) m_LabelProgress->SetText(std::to_string(current) + "/" + std::to_string(target));
}

void AchievementPanelItem::SetReward(Engine::IconCode icon, Engine::Color background, int amount,
                                     Engine::Color textColor) {
    if (m_IconReward) m_IconReward->Icon = icon;
    if (m_BackgroundReward) m_BackgroundReward->Colour = background;
    if (Engine::Ui::Text* label = m_LabelReward.Get()) {
        label->SetText(StringsUtility::FormatNumber(amount));
        label->Colour = textColor;
    }
}

// Tints the Image on the row's own object, not one of the described references; a row without an
// Image there keeps its look.
void AchievementPanelItem::SetViewColor(Engine::Color color) {
    if (auto* background = Owner().Get<Engine::Ui::Image>()) background->Colour = color;
}

void AchievementPanelItem::SetActivateCompliteIcon(bool active) {
    if (m_CompliteIcon) m_CompliteIcon->SetActive(active);
}

void AchievmentPanel::Describe(Engine::Fields& fields) {
    fields.Add("m_IconGem", &AchievmentPanel::m_IconGem)
        .Add("m_ColorGem", &AchievmentPanel::m_ColorGem)
        .Add("m_IconMoney", &AchievmentPanel::m_IconMoney)
        .Add("m_ColorMoney", &AchievmentPanel::m_ColorMoney)
        .Add("m_ColorAchieveIconLock", &AchievmentPanel::m_ColorAchieveIconLock)
        .Add("m_ColorAchieveIconUnlock", &AchievmentPanel::m_ColorAchieveIconUnlock)
        .Add("m_ColorViewLock", &AchievmentPanel::m_ColorViewLock)
        .Add("m_ColorViewUnlock", &AchievmentPanel::m_ColorViewUnlock)
        .Add("m_NoDataMessage", &AchievmentPanel::m_NoDataMessage)
        .Add("m_ContentHolder", &AchievmentPanel::m_ContentHolder)
        .Add("m_AchievementViewObject", &AchievmentPanel::m_AchievementViewObject)
        .Add("m_GameEventManager", &AchievmentPanel::m_GameEventManager);
}

void AchievmentPanel::OnEnable() { Init(); }

// A reference that is already set wins over the global instance. The result can still be null when
// neither exists, so callers have to test it.
GameEventManager* AchievmentPanel::Hub() {
    if (!m_GameEventManager) m_GameEventManager = GameEventManager::Instance();
    return m_GameEventManager.Get();
}

void AchievmentPanel::Init() {
    if (Engine::Transform* content = m_ContentHolder.Get())
        for (size_t i = 0; i < content->Owner().ChildCount(); ++i) Engine::Destroy(content->Owner().ChildObject(i));
    GameEventManager* hub = Hub();
    // A missing hub is treated like an empty list: both show the message and skip CreateView.
    bool none = !hub || hub->allAchievements.empty();
    if (m_NoDataMessage) m_NoDataMessage->SetActive(none);
    if (!none) CreateView();
}

// Only adds rows and clears nothing, so calling it without Init before it would list the
// achievements twice.
void AchievmentPanel::CreateView() {
    GameEventManager* hub = Hub();
    AchievementPanelItem* prefab = m_AchievementViewObject.Get();
    if (!hub || !prefab || !m_ContentHolder) return;
    for (const auto& achievement : hub->allAchievements) {
        if (!achievement) continue;
        Engine::SceneObject& row = Engine::Instantiate(prefab->Owner(), m_ContentHolder.Get());
        // Switches the copy on whatever state the template was left in, so the template itself can
        // stay hidden.
        row.SetActive(true);
        if (AchievementPanelItem* view = row.Get<AchievementPanelItem>()) SetupView(*achievement, *view);
    }
}

// Sets both the done and the not-done parts explicitly in either branch, because a fresh row
// carries whatever the template had switched on.
void AchievmentPanel::SetupView(const Achievement& achievement, AchievementPanelItem& row) const {
    row.SetTitle(achievement.achievementName);
    row.SetInfo(achievement.achievementDiscription);
    const UniversalReward& reward = achievement.Rewards;
    // MoneyReward holds the amount for both currencies; this flag alone decides whether it reads
    // as gems or money. The row shows that base amount, while the completion card adds the VIP
    // share to money.
    bool gems = reward.RewardInGems;
    row.SetReward(gems ? m_IconGem : m_IconMoney, gems ? m_ColorGem : m_ColorMoney, reward.MoneyReward,
                  Engine::Color(1, 1, 1, 1));
    const auto& record = achievement.achiveParams;
    if (record.isDone) {
        row.SetAchieveIcon(achievement.achievementPicture, m_ColorAchieveIconUnlock);
        row.SetViewColor(m_ColorViewUnlock);
        row.SetActivateProgressBar(false);
        row.SetActivateCompliteIcon(true);
        // A finished goal leaves here with its bar hidden, so its counter and target are not
        // written to the row.
        return;
    }
    row.SetAchieveIcon(achievement.achievementPicture, m_ColorAchieveIconLock);
    row.SetViewColor(m_ColorViewLock);
    row.SetActivateCompliteIcon(false);
    // A goal with no target (a set not yet counted, an empty list) has no bar to show.
    row.SetActivateProgressBar(record.achiveTarget != 0);
    // With counter 2 and target 5 the row reads "2/5"; a zero target is skipped, which avoids an
    // "n/0" label and a slider with no range.
    if (record.achiveTarget != 0) row.SetProgress(record.achiveCounter, record.achiveTarget);
}

void AchievmentCompleteViewController::Describe(Engine::Fields& fields) {
    // Describe is static, so the base version does not run by itself. Without this call the
    // inherited panel, content and row templates, and the Confirm operation, would be missing from
    // this type's description.
    QwestCompleteViewController::Describe(fields);
    fields.Add("m_AchieveIcon", &AchievmentCompleteViewController::m_AchieveIcon)
        .Add("m_AchieveName", &AchievmentCompleteViewController::m_AchieveName);
}

void AchievmentCompleteViewController::Show(Engine::IconCode icon, const std::string& name,
                                            const UniversalReward& reward) {
    // The base Show makes the same test, but only after the picture and name would have been
    // replaced. Testing here first leaves a card that is already open untouched.
    if (!reward.IsHaveReward()) return;
    if (icon && m_AchieveIcon) m_AchieveIcon->Icon = icon;
    // An empty icon hides the picture object, so the image left from an earlier achievement does
    // not appear beside the new name.
    ActivateIcon(bool(icon));
    if (m_AchieveName) m_AchieveName->SetText(name);
    // The rows, the pause, the panel and the fanfare.
    QwestCompleteViewController::Show(reward);
}

void AchievmentCompleteViewController::ActivateIcon(bool active) {
    if (m_AchieveIcon) m_AchieveIcon->Owner().SetActive(active);
}

} // namespace Game::UI
