/*
 * Runs a repeating cycle of daily rewards: it decides whether one is due, shows a panel with a
 * button for each day and pays out the current day. On waking, the manager reads the stored day
 * index and the time of the last reward, and on start it launches a routine that opens the panel
 * at a moment of play. Opening builds the buttons, selects the current one and lists its contents;
 * a click on a button goes back through its manager reference and changes only the selection.
 * ProceedCurrentBonus pays the stored day whichever button is selected, then moves the index on
 * and saves it with the payment.
 */
#include "game/interface/shop/economy/DailyBonusesManager.h"

#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/Registered.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/tools/Extensions.h"
#include "game/framework/tools/StringsUtility.h"
#include "game/interface/BonusInfoPrimitive.h"
#include "game/interface/hud/ColorEffects.h"
#include "game/interface/menus/BackButton.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/interface/shop/economy/TimeManager.h"
#include "game/player/values/PlayerInfoManager.h"

namespace Game {

// Chained with &&, so a registration that returned false would leave the ones after it uncalled.
static const bool dailyBonusesManagerRegistered = Engine::Register<DailyBonusUIButton>() &&
                                                  Engine::Register<DailyBonusesManager>() &&
                                                  Engine::Register<BonusInfoPanelManager>();

using Character::PlayerInfoManager;

namespace {

// Returns null when the template or the holder is missing, or when the copy has no
// BonusInfoPrimitive, so callers test the result before filling it in. The copy is switched on
// explicitly, which lets the template itself stay inactive.
BonusInfoPrimitive* AddLine(const Engine::Ref<Engine::SceneObject>& line, Engine::Transform* holder) {
    if (!line || !holder) return nullptr;
    Engine::SceneObject& copy = Engine::Instantiate(*line, holder);
    copy.GetTransform().SetLocalScale(Engine::Vec3(1));
    copy.SetActive(true);
    return copy.Get<BonusInfoPrimitive>();
}

} // namespace

void DailyBonus::Describe(Engine::Fields& fields) {
    fields.Add("Icon", &DailyBonus::Icon)
        .Add("Money", &DailyBonus::Money)
        .Add("Gems", &DailyBonus::Gems)
        .Add("ItemID", &DailyBonus::ItemID);
}

// ItemID 0 means the day has no item, and then the catalogue is not asked at all.
GameItem* DailyBonus::Item() const {
    ItemsManager* items = ItemID ? ItemsManager::Instance() : nullptr;
    return items ? items->GetItem(ItemID) : nullptr;
}

void DailyBonusUIButton::Describe(Engine::Fields& fields) {
    fields.Add("BonusID", &DailyBonusUIButton::BonusID)
        .Add("m_Icon", &DailyBonusUIButton::m_Icon)
        .Add("m_BackGround", &DailyBonusUIButton::m_BackGround)
        .Add("m_Border", &DailyBonusUIButton::m_Border)
        .Add("m_Checkmark", &DailyBonusUIButton::m_Checkmark)
        .Add("m_Holder", &DailyBonusUIButton::m_Holder)
        .Add("m_GrayAnimation", &DailyBonusUIButton::m_GrayAnimation)
        .Add("m_DayLabel", &DailyBonusUIButton::m_DayLabel);
    fields.Operation("OnClick", &DailyBonusUIButton::OnClick);
}

void DailyBonusUIButton::OnWake() {
    if (auto* button = Owner().Get<Engine::Ui::Button>()) button->Clicked.Add(*this, [this] { OnClick(); });
}

// GenerateBonusList sets the manager on each button it makes; until then a click does nothing.
void DailyBonusUIButton::OnClick() {
    if (auto* manager = m_Manager.Get()) manager->SelectBonusUIButton(this);
}

// This and the setters below test their reference first, so a button authored without one of these
// parts still works.
void DailyBonusUIButton::ActivateCheckMark(bool on) {
    if (m_Checkmark) m_Checkmark->SetActive(on);
}

void DailyBonusUIButton::ActivateIcon(bool on) {
    if (m_Icon) m_Icon->Owner().SetActive(on);
}

void DailyBonusUIButton::ActivateHolder(bool on) {
    if (m_Holder) m_Holder->SetActive(on);
}

void DailyBonusUIButton::ActivateBorder(bool on) {
    if (m_Border) m_Border->Owner().SetActive(on);
}

void DailyBonusUIButton::SetIcon(Engine::IconCode icon) {
    if (m_Icon) m_Icon->Icon = icon;
}

// The argument is inverted on the way: normal true switches the grey effect off, false switches it
// on.
void DailyBonusUIButton::SetIconBehavior(bool normal) {
    if (auto* grey = m_GrayAnimation.Get()) grey->SetBlackWhite(!normal);
}

void DailyBonusUIButton::SetBgColor(Engine::Color colour) {
    if (m_BackGround) m_BackGround->Colour = colour;
}

void DailyBonusesManager::Describe(Engine::Fields& fields) {
    fields.Add("Bonuses", &DailyBonusesManager::Bonuses)
        .Add("m_ViewPanel", &DailyBonusesManager::m_ViewPanel)
        .Add("m_ButtonBonusContainer", &DailyBonusesManager::m_ButtonBonusContainer)
        .Add("m_BonusButtonObject", &DailyBonusesManager::m_BonusButtonObject)
        .Add("m_InfoPrimitiveMoneyObject", &DailyBonusesManager::m_InfoPrimitiveMoneyObject)
        .Add("m_InfoPrimitiveGemObject", &DailyBonusesManager::m_InfoPrimitiveGemObject)
        .Add("m_InfoPrimitiveItemObject", &DailyBonusesManager::m_InfoPrimitiveItemObject)
        .Add("m_InfoRewardContainer", &DailyBonusesManager::m_InfoRewardContainer)
        .Add("m_UnSelectColor", &DailyBonusesManager::m_UnSelectColor)
        .Add("m_SelectColor", &DailyBonusesManager::m_SelectColor);
    fields.Operation("ProceedCurrentBonus", &DailyBonusesManager::ProceedCurrentBonus)
        .Operation("HideBonusesPanel", &DailyBonusesManager::HideBonusesPanel);
}

void DailyBonusesManager::OnWake() { Init(); }

// Runs once; later calls return at once and keep the index and time already in memory.
void DailyBonusesManager::Init() {
    if (inited) return;
    currentBonusIndex = BaseProfile::ResolveValue(currentBonusIndexKey, 0);
    // The typed zero makes the default 64 bits wide, to match the time that is stored.
    bonusReceivingTime = BaseProfile::ResolveValue(bonusReceivingTimeKey, int64_t(0));
    // A stored day outside the cycle (the cycle was shortened) starts it again.
    if (currentBonusIndex < 0 || currentBonusIndex >= int(Bonuses.size())) currentBonusIndex = 0;
    inited = true;
}

void DailyBonusesManager::OnStart() {
    if (inited) StartRoutine(ShowWhenDue());
}

// Both waits come before the check, so whether a bonus is due is decided at the moment the panel
// would open and not when the scene starts.
Engine::Routine DailyBonusesManager::ShowWhenDue() {
    co_await Engine::WaitReal(ShowDelay);
    // A pause or a panel the player opened in the meantime stays on top: the bonus waits for play to resume.
    co_await Engine::WaitUntil(&DailyBonusesManager::InPlay);
    if (SomeBonusAvailable()) ShowBonusesPanel();
}

bool DailyBonusesManager::InPlay() { return !GameplayUtils::OnPause() && !UI::BackButton::PanelOpen(); }

bool DailyBonusesManager::SomeBonusAvailable() const { return TimeManager::AnotherDay(bonusReceivingTime); }

// Asks for the state in the hierarchy, so a panel that is switched on below a hidden parent does
// not count as shown.
bool DailyBonusesManager::PanelShown() const { return m_ViewPanel && m_ViewPanel->ActiveInHierarchy(); }

// The buttons are made before the panel is switched on, each with its holder hidden; Wave then
// reveals them one after another.
void DailyBonusesManager::ShowBonusesPanel() {
    GenerateBonusList();
    if (m_ViewPanel) m_ViewPanel->SetActive(true);
    StartRoutine(Wave());
}

void DailyBonusesManager::HideBonusesPanel() {
    if (m_ViewPanel) m_ViewPanel->SetActive(false);
    if (Engine::Transform* buttons = m_ButtonBonusContainer.Get()) Tools::Extensions::DestroyChildrens(*buttons);
    if (Engine::Transform* rewards = m_InfoRewardContainer.Get()) Tools::Extensions::DestroyChildrens(*rewards);
    // The selected button was among the children just destroyed, so the reference is dropped with
    // them.
    currentSelected.Reset();
}

// Rebuilds every button from the template and sets its look by its place against the current day.
// With index 2 in a cycle of five, Day 1 and Day 2 get a checkmark, Day 3 a border and a coloured
// icon, and Day 4 and Day 5 a grey icon.
void DailyBonusesManager::GenerateBonusList() {
    Engine::Transform* holder = m_ButtonBonusContainer.Get();
    if (holder) Tools::Extensions::DestroyChildrens(*holder);
    currentSelected.Reset();
    if (!holder || !m_BonusButtonObject) return;
    for (int i = 0; i < int(Bonuses.size()); ++i) {
        Engine::SceneObject& copy = Engine::Instantiate(*m_BonusButtonObject, holder);
        copy.SetName("Day" + std::to_string(i + 1));
        copy.GetTransform().SetLocalScale(Engine::Vec3(1));
        copy.SetActive(true);
        auto* button = copy.Get<DailyBonusUIButton>();
        if (!button) continue;
        // Set here because the button needs it to pass its clicks on; BonusID is the index into
        // Bonuses, one less than the day on the label.
        button->m_Manager = this;
        button->BonusID = i;
        if (auto* label = button->m_DayLabel.Get()) label->SetText("DAY " + std::to_string(i + 1));
        button->SetIcon(Bonuses[size_t(i)].Icon);
        button->SetBgColor(m_UnSelectColor);
        if (i == currentBonusIndex) {
            button->SetIconBehavior(true);
            button->ActivateCheckMark(false);
            button->ActivateIcon(true);
            button->ActivateBorder(true);
        } else if (i > currentBonusIndex) {
            button->SetIconBehavior(false);
            button->ActivateCheckMark(false);
            button->ActivateIcon(true);
            button->ActivateBorder(false);
        } else {
            // For a past day only the checkmark and border are set, so its icon keeps the
            // visibility and colouring of the template.
            button->ActivateCheckMark(true);
            button->ActivateBorder(false);
        }
        button->ActivateHolder(false);
    }
    // The button is found by its place among the holder's children, so child i must belong to
    // Bonuses[i].
    SelectBonusUIButton(BonusButtonByIndex(currentBonusIndex));
}

// Reveals the holders from the first day on, one every WaveStep. The container and its child count
// are read again on each pass because the panel can be closed during a wait, which destroys the
// buttons.
Engine::Routine DailyBonusesManager::Wave() {
    for (int i = 0; m_ButtonBonusContainer && i < int(m_ButtonBonusContainer->ChildCount()); ++i) {
        if (DailyBonusUIButton* button = BonusButtonByIndex(i)) button->ActivateHolder(true);
        co_await Engine::WaitReal(WaveStep);
    }
}

// Puts the previous button back to normal before marking the new one, so at most one stands out
// and selecting the same one twice still leaves it marked. Null clears the selection but leaves
// the listed rewards as they are.
void DailyBonusesManager::SelectBonusUIButton(DailyBonusUIButton* button) {
    if (DailyBonusUIButton* previous = currentSelected.Get()) {
        previous->GetTransform().SetLocalScale(Engine::Vec3(1));
        previous->SetBgColor(m_UnSelectColor);
    }
    currentSelected = button;
    if (!button) return;
    button->GetTransform().SetLocalScale(Engine::Vec3(1.1f, 1.1f, 1));
    button->SetBgColor(m_SelectColor);
    ShowBonusInfo(button->BonusID);
}

// The old lines are cleared before the range check, so an id outside the cycle leaves the list
// empty. A day gets a line only for what it holds: Money 500 with Gems 0 and ItemID 0 gives a
// single line.
void DailyBonusesManager::ShowBonusInfo(int id) {
    Engine::Transform* holder = m_InfoRewardContainer.Get();
    if (holder) Tools::Extensions::DestroyChildrens(*holder);
    if (id < 0 || id >= int(Bonuses.size())) return;
    const DailyBonus& bonus = Bonuses[size_t(id)];
    if (bonus.Money != 0)
        if (auto* line = AddLine(m_InfoPrimitiveMoneyObject, holder))
            line->SetLabel(StringsUtility::FormatNumber(bonus.Money));
    if (bonus.Gems != 0)
        if (auto* line = AddLine(m_InfoPrimitiveGemObject, holder))
            line->SetLabel(StringsUtility::FormatNumber(bonus.Gems));
    if (GameItem* item = bonus.Item())
        if (auto* line = AddLine(m_InfoPrimitiveItemObject, holder)) {
            line->SetIcon(item->Icon());
            line->SetLabel(item->ShopVariables.Name);
        }
}

// Checks the range itself and returns null outside it, which is how ProceedCurrentBonus notices an
// empty cycle.
const DailyBonus* DailyBonusesManager::GetTodayBonus() const {
    if (currentBonusIndex < 0 || currentBonusIndex >= int(Bonuses.size())) return nullptr;
    return &Bonuses[size_t(currentBonusIndex)];
}

void DailyBonusesManager::ProceedCurrentBonus() {
    // With no cycle there is nothing to pay, and the day is not spent either.
    const DailyBonus* today = GetTodayBonus();
    if (!today) {
        HideBonusesPanel();
        return;
    }
    {
        // The day is spent only together with what it paid: the player's values save themselves only once
        // they have changed enough, so they are saved here with the day, or neither is kept.
        BaseProfile::SaveTogether together;
        ProceedBonus(*today);
        // Wraps round after the last day: in a cycle of seven, index 5 goes to 6 and index 6 goes
        // back to 0.
        currentBonusIndex = currentBonusIndex + 1 >= int(Bonuses.size()) ? 0 : currentBonusIndex + 1;
        // This is the value SomeBonusAvailable passes to TimeManager::AnotherDay, so it has to be
        // updated and stored along with the index.
        bonusReceivingTime = TimeManager::TodayMidnight();
        BaseProfile::StoreValue(currentBonusIndex, currentBonusIndexKey);
        BaseProfile::StoreValue(bonusReceivingTime, bonusReceivingTimeKey);
        PlayerInfoManager::Instance().SaveAllInfoValues();
    }
    // Stands outside the block, so the joint save has ended before the panel is taken down.
    HideBonusesPanel();
}

void DailyBonusesManager::ProceedBonus(const DailyBonus& bonus) {
    // The present amount is widened to 64 bits before the bonus is added, so the sum itself cannot
    // overflow an int.
    PlayerInfoManager::SetMoney(int64_t(PlayerInfoManager::Money()) + bonus.Money);
    PlayerInfoManager::SetGems(int64_t(PlayerInfoManager::Gems()) + bonus.Gems);
    if (GameItem* item = bonus.Item()) ShopManager::Give(*item, false);
}

// Gives null for a missing holder, an index out of range or a child without the button component,
// so callers must test it. A null passed on to SelectBonusUIButton just leaves nothing selected.
DailyBonusUIButton* DailyBonusesManager::BonusButtonByIndex(int index) const {
    Engine::Transform* holder = m_ButtonBonusContainer.Get();
    if (!holder || index < 0 || index >= int(holder->ChildCount())) return nullptr;
    return holder->Child(size_t(index)).Owner().Get<DailyBonusUIButton>();
}

void BonusInfoPanelManager::Describe(Engine::Fields& fields) {
    fields.Add("InfoPrimitivePrefab", &BonusInfoPanelManager::InfoPrimitivePrefab)
        .Add("GetBonusButton", &BonusInfoPanelManager::GetBonusButton)
        .Add("ContentContainer", &BonusInfoPanelManager::ContentContainer);
}

BonusInfoPanelManager* BonusInfoPanelManager::Instance() { return RegisteredOrFound<BonusInfoPanelManager>(); }

void BonusInfoPanelManager::ShowInfo(const std::map<std::string, Engine::IconCode>&, bool) {
    if (Engine::Transform* content = ContentContainer.Get()) Tools::Extensions::DestroyChildrens(*content);
}

} // namespace Game
