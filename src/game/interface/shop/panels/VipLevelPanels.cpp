/*
 * Fills and runs two upgrade panels, one for the VIP level and one for the player level. Enabling
 * a panel runs Init and then SetupViews, which reads the current and the highest level from
 * PlayerInfoManager, fills the columns and prices the button. Upgrade tests level and wallet
 * again, pays, and calls SetupViews once more so that the columns move on with the new level. The
 * VIP panel buys a shop item through ShopManager, while the level panel takes the price itself and
 * hands experience to LevelManager.
 */
#include "game/interface/shop/panels/VipLevelPanels.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/tools/Extensions.h"
#include "game/framework/tools/StringsUtility.h"
#include "game/interface/OptionalWidgets.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/values/LevelManager.h"
#include "game/player/values/PlayerInfoManager.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Game {

// The chain stops at the first registration that returns false, and those after it are then not
// made.
static const bool vipLevelPanelsRegistered = Engine::Register<VipLevelView>() &&
                                             Engine::Register<VipViewController>() &&
                                             Engine::Register<LevelViewController>();

using Character::PlayerInfoManager;
using Character::PlayerInfoType;
using Character::Stats::LevelManager;

namespace {

/// The shop's entries that `wanted` picks, in the shop's order.
std::vector<GameItem*> EntriesWhere(const std::function<bool(const GameItem&)>& wanted) {
    std::vector<GameItem*> found;
    ShopManager* shop = ShopManager::Instance();
    // Without a shop the list is empty, and FillUnlocks then hides the unlock holder.
    if (!shop) return found;
    for (const auto& division : shop->Divisions())
        if (division)
            for (GameItem* item : shop->ItemsOf(*division))
                if (wanted(*item)) found.push_back(item);
    return found;
}

// Gives a whole number when the value lies within 0.01 of one, otherwise one decimal, cut and not
// rounded: 9.995 gives "10", and 12.57 becomes "12.570000" and then "12.5".
std::string Percent(float value) {
    float rounded = std::round(value);
    if (std::abs(value - rounded) < 0.01f) return std::to_string(int(rounded));
    std::string text = std::to_string(value);
    return text.substr(0, text.find('.') + 2);
}

} // namespace

void VipLevelView::Describe(Engine::Fields& fields) {
    fields.Add("m_VipLevelLabel", &VipLevelView::m_VipLevelLabel)
        .Add("m_MoneyBonusLabel", &VipLevelView::m_MoneyBonusLabel)
        .Add("m_ExpBonusLabel", &VipLevelView::m_ExpBonusLabel)
        .Add("m_UnlockedItemsHolder", &VipLevelView::m_UnlockedItemsHolder)
        .Add("m_UnlockedItemsContent", &VipLevelView::m_UnlockedItemsContent);
}

void VipLevelView::SetVipLevel(const std::string& text) { SetText(m_VipLevelLabel, text); }
void VipLevelView::SetMoneyBonus(const std::string& text) { SetText(m_MoneyBonusLabel, text); }
void VipLevelView::SetExpBonus(const std::string& text) { SetText(m_ExpBonusLabel, text); }
void VipLevelView::ActivateUnlockItem(bool on) { Show(m_UnlockedItemsHolder, on); }

// UpgradePanelBase is not registered itself, so a panel derived from it has to call this from its
// own Describe, or the shared fields are left out.
void UpgradePanelBase::DescribeShared(Engine::Fields& fields) {
    fields.Add("m_VipRaisePanel", &UpgradePanelBase::m_VipRaisePanel)
        .Add("m_VipMaxPanel", &UpgradePanelBase::m_VipMaxPanel)
        .Add("m_UpgradeButtonHolder", &UpgradePanelBase::m_UpgradeButtonHolder)
        .Add("m_UpgradeButton", &UpgradePanelBase::m_UpgradeButton)
        .Add("m_UpgradeCostLabel", &UpgradePanelBase::m_UpgradeCostLabel)
        .Add("m_GemIconId", &UpgradePanelBase::m_GemIconId)
        .Add("m_MoneyIconId", &UpgradePanelBase::m_MoneyIconId)
        .Add("m_CurrentVipView", &UpgradePanelBase::m_CurrentVipView)
        .Add("m_NextVipView", &UpgradePanelBase::m_NextVipView)
        .Add("m_AfterNextVipView", &UpgradePanelBase::m_AfterNextVipView)
        .Add("m_GameItemViewObject", &UpgradePanelBase::m_GameItemViewObject);
}

void UpgradePanelBase::OnEnable() {
    Init();
    SetupViews();
}

// Records whether both managers exist. SetupViews and Upgrade return early while this is false,
// because they go on to use PlayerInfoManager by reference. OnEnable repeats the test, so a panel
// enabled too early recovers the next time it is enabled.
void UpgradePanelBase::Init() { initialized = ShopManager::Instance() && PlayerInfoManager::Exists(); }

bool UpgradePanelBase::IsInitialized() const { return initialized; }

// SetupViews starts from everything hidden, so its branches have only to show what applies and a
// panel from the previous level cannot stay up beside the new one.
void UpgradePanelBase::HideAll() {
    Show(m_VipRaisePanel, false);
    Show(m_VipMaxPanel, false);
    Show(m_UpgradeButtonHolder, false);
}

void UpgradePanelBase::FillUnlocks(VipLevelView& view, const std::vector<GameItem*>& items) {
    if (Engine::Transform* content = view.GetUnlockItemsContent()) {
        // SetupViews runs on enabling and again after a purchase, so the previous copies must go
        // first or the icons would pile up.
        Tools::Extensions::DestroyChildrens(*content);
        if (m_GameItemViewObject)
            for (GameItem* item : items) {
                Engine::SceneObject& copy = Engine::Instantiate(*m_GameItemViewObject, content);
                copy.SetName("Unlock" + item->Owner().Name());
                // A template that is kept switched off would otherwise give copies that stay
                // hidden.
                copy.SetActive(true);
                if (Engine::Transform* icon = copy.GetTransform().Find("Icon"))
                    if (auto* image = icon->Owner().Get<Engine::Ui::Image>()) image->Icon = item->Icon();
            }
    }
    view.ActivateUnlockItem(!items.empty());
}

void VipViewController::Describe(Engine::Fields& fields) {
    DescribeShared(fields);
    fields.Add("m_VipsGameItems", &VipViewController::m_VipsGameItems);
    fields.Operation("Upgrade", &VipViewController::Upgrade);
}

// The level is the index into m_VipsGameItems: with four elements, levels 0 to 3 can be found and
// level 4 gives null. Null also comes back without an ItemsManager, so callers must test the
// result.
GameItem* VipViewController::VipItem(int level) const {
    ItemsManager* items = ItemsManager::Instance();
    if (!items || level < 0 || level >= int(m_VipsGameItems.size())) return nullptr;
    return items->GetItem(m_VipsGameItems[size_t(level)]);
}

void VipViewController::SetupViews() {
    if (!IsInitialized()) return;
    HideAll();
    PlayerInfoManager& info = PlayerInfoManager::Instance();
    int v = info.GetInfoValue(PlayerInfoType::VipLvL), max = info.GetMaxValue(PlayerInfoType::VipLvL);
    if (v >= max) {
        Show(m_VipMaxPanel, true);
        return;
    }
    // With no item for the next level the price and the button stay hidden, but the columns are
    // still filled.
    GameItem* item = VipItem(v + 1);
    if (item) {
        // VIP levels are hidden from the list and so never on sale: the list price is the price charged.
        SetText(m_UpgradeCostLabel, StringsUtility::FormatNumber(item->ShopVariables.price) + " " +
                                        (item->ShopVariables.gemPrice ? m_GemIconId : m_MoneyIconId));
        if (auto* button = m_UpgradeButton.Get()) button->Interactable = ShopManager::EnoughMoneyToBuyItem(*item);
        Show(m_UpgradeButtonHolder, true);
    }
    if (auto* view = m_CurrentVipView.Get()) FillVipView(*view, v);
    if (auto* view = m_NextVipView.Get()) {
        FillVipView(*view, v + 1);
        // Picks the entries that ask for exactly the next level: at VIP 2 those with VipLvl 3, not
        // those with 4 or with 2.
        FillUnlocks(*view, EntriesWhere([&](const GameItem& entry) { return entry.ShopVariables.VipLvl == v + 1; }));
    }
    if (auto* view = m_AfterNextVipView.Get()) {
        // One level below the top there is no second step: with v = 4 and max = 5, v + 2 is 6 and
        // the column is switched off.
        view->Owner().SetActive(v + 2 <= max);
        if (v + 2 <= max) FillVipView(*view, v + 2);
    }
    Show(m_VipRaisePanel, true);
}

void VipViewController::FillVipView(VipLevelView& view, int level) const {
    PlayerInfoManager& info = PlayerInfoManager::Instance();
    view.SetVipLevel(std::to_string(level));
    // The multiplier is printed as it stands, without scaling: 10 reads as +10%.
    view.SetMoneyBonus("MONEY BONUS: <color=orange>+" + Percent(info.GetVipMult(PlayerInfoType::Money, level)) +
                       "%</color>");
    view.SetExpBonus("EXP BONUS: <color=orange>+" + Percent(info.GetVipMult(PlayerInfoType::Experience, level)) +
                     "%</color>");
}

void VipViewController::Upgrade() {
    if (!IsInitialized()) return;
    PlayerInfoManager& info = PlayerInfoManager::Instance();
    int v = info.GetInfoValue(PlayerInfoType::VipLvL), max = info.GetMaxValue(PlayerInfoType::VipLvL);
    GameItem* item = VipItem(v == max ? v : v + 1);
    // The button's state dates from the last SetupViews, so level and wallet are tested again
    // before the purchase.
    if (!item || v == max || !ShopManager::EnoughMoneyToBuyItem(*item)) return;
    ShopManager::Buy(*item);
    SetupViews();
}

void LevelViewController::Describe(Engine::Fields& fields) {
    DescribeShared(fields);
    fields.Add("m_InGemCost", &LevelViewController::m_InGemCost).Add("m_ExpCost", &LevelViewController::m_ExpCost);
    fields.Operation("Upgrade", &LevelViewController::Upgrade);
}

// Both factors are widened before they are multiplied: 2 times a threshold of 1,500,000,000 is
// 3,000,000,000, more than a 32-bit int holds. The zero returned without a LevelManager is not
// sold as a free level, since SetupViews and Upgrade both return before asking for the price.
int64_t LevelViewController::NextLevelCost() const {
    LevelManager* levels = LevelManager::Instance();
    return levels ? int64_t(m_ExpCost) * int64_t(levels->ExpForNextLevel) : 0;
}

bool LevelViewController::CanBuyUpgarde(int64_t cost) const {
    // The same flag picks the icon in SetupViews and the value charged in Upgrade; the three must
    // agree. A wallet equal to the cost is enough.
    int64_t wallet = m_InGemCost ? PlayerInfoManager::Gems() : PlayerInfoManager::Money();
    return wallet >= cost;
}

void LevelViewController::SetupViews() {
    if (!IsInitialized() || !LevelManager::Instance()) return;
    HideAll();
    PlayerInfoManager& info = PlayerInfoManager::Instance();
    int level = info.GetInfoValue(PlayerInfoType::LvL), max = info.GetMaxValue(PlayerInfoType::LvL);
    if (level >= max) {
        Show(m_VipMaxPanel, true);
        return;
    }
    // For a cost of 3,000,000,000 the label is given 2,147,483,647, while the button is still
    // judged by the full cost.
    int64_t cost = NextLevelCost();
    // Shown clamped; the comparison stays in 64 bits.
    SetText(m_UpgradeCostLabel, StringsUtility::FormatNumber(int(std::min<int64_t>(cost, INT32_MAX))) + " " +
                                    (m_InGemCost ? m_GemIconId : m_MoneyIconId));
    if (auto* button = m_UpgradeButton.Get()) button->Interactable = CanBuyUpgarde(cost);
    Show(m_UpgradeButtonHolder, true);
    if (auto* view = m_CurrentVipView.Get()) FillVipView(*view, level);
    if (auto* view = m_NextVipView.Get()) {
        FillVipView(*view, level + 1);
        // The SP line goes into the label that the VIP panel uses for its money bonus. FillVipView
        // of this class sets just the level text, so the bonus labels of the other two columns are
        // left as they are.
        view->SetMoneyBonus("SP: <color=orange>+1</color>");
        FillUnlocks(*view,
                    EntriesWhere([&](const GameItem& entry) { return entry.ShopVariables.playerLvl == level + 1; }));
    }
    if (auto* view = m_AfterNextVipView.Get()) {
        view->Owner().SetActive(level + 2 <= max);
        if (level + 2 <= max) FillVipView(*view, level + 2);
    }
    Show(m_VipRaisePanel, true);
}

void LevelViewController::FillVipView(VipLevelView& view, int level) const { view.SetVipLevel(std::to_string(level)); }

void LevelViewController::Upgrade() {
    LevelManager* levels = LevelManager::Instance();
    if (!IsInitialized() || !levels) return;
    PlayerInfoManager& info = PlayerInfoManager::Instance();
    if (info.GetInfoValue(PlayerInfoType::LvL) >= info.GetMaxValue(PlayerInfoType::LvL)) return;
    // The cost is taken before AddExperience runs, which may move the threshold it is worked out
    // from.
    int64_t cost = NextLevelCost();
    if (!CanBuyUpgarde(cost)) return;
    {
        // A fall in the player's values never saves itself: the price and the level it bought are saved here,
        // together, or neither is kept.
        BaseProfile::SaveTogether together;
        info.ChangeInfoValue(m_InGemCost ? PlayerInfoType::Gems : PlayerInfoType::Money, -cost, false);
        // Adds the whole threshold, the figure that was paid for, whatever experience the player
        // already has: at m_ExpCost 2 and a threshold of 500, 1000 is charged and 500 experience
        // given.
        levels->AddExperience(levels->ExpForNextLevel, false);
        // Has to stay inside this block, while `together` is still alive.
        info.SaveAllInfoValues();
    }
    // Drawn after the block, so the columns and the price are worked out from the new level and
    // wallet.
    SetupViews();
    if (ShopManager* shop = ShopManager::Instance()) shop->UpdateInfo();
}

} // namespace Game
