#pragma once
// The panels that sell the next VIP level and the next player level, opened from the shop when an entry asks
// for more than the player has. Each shows three columns (now, next, the one after) with what the level gives,
// lists the entries the next level unlocks, and sells that level with one button.

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
namespace Ui {
class Button;
class Text;
} // namespace Ui
} // namespace Engine

namespace Game {

class GameItem;
class ShopManager;

/// One column of a panel.
class VipLevelView : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::Ui::Text> m_VipLevelLabel, m_MoneyBonusLabel, m_ExpBonusLabel;
    Engine::Ref<Engine::SceneObject> m_UnlockedItemsHolder;
    Engine::Ref<Engine::Transform> m_UnlockedItemsContent;

    void SetVipLevel(const std::string& text);
    void SetMoneyBonus(const std::string& text);
    void SetExpBonus(const std::string& text);
    void ActivateUnlockItem(bool on);
    Engine::Transform* GetUnlockItemsContent() const { return m_UnlockedItemsContent.Get(); }
};

/// What the VIP and the level panel share: the columns, the upgrade button and its price.
class UpgradePanelBase : public Engine::Component {
public:
    static void DescribeShared(Engine::Fields& fields);
    Engine::Ref<Engine::SceneObject> m_VipRaisePanel, m_VipMaxPanel, m_UpgradeButtonHolder;
    Engine::Ref<Engine::Ui::Button> m_UpgradeButton;
    Engine::Ref<Engine::Ui::Text> m_UpgradeCostLabel;
    std::string m_GemIconId = "<icon=F1C8>", m_MoneyIconId = "<icon=F116>";
    Engine::Ref<VipLevelView> m_CurrentVipView, m_NextVipView, m_AfterNextVipView;
    Engine::Ref<Engine::SceneObject> m_GameItemViewObject; ///< one unlocked entry: an icon

    void Init();
    bool IsInitialized() const;
    virtual void SetupViews() = 0;
    virtual void Upgrade() = 0;

protected:
    void OnEnable() override;
    /// The next column's unlocks; the holder shows only when there is one.
    void FillUnlocks(VipLevelView& view, const std::vector<GameItem*>& items);
    void HideAll();
    bool initialized = false;
};

class VipViewController : public UpgradePanelBase {
public:
    static void Describe(Engine::Fields& fields);
    /// Element i is the ID of the bonus item that raises the player to VIP level i.
    std::vector<int> m_VipsGameItems;

    void SetupViews() override;
    void FillVipView(VipLevelView& view, int level) const;
    void Upgrade() override;

private:
    GameItem* VipItem(int level) const;
};

class LevelViewController : public UpgradePanelBase {
public:
    static void Describe(Engine::Fields& fields);
    bool m_InGemCost = false;
    int m_ExpCost = 2; ///< price of one experience point

    void SetupViews() override;
    void FillVipView(VipLevelView& view, int level) const;
    void Upgrade() override;
    int GetUpgradeCost() const { return m_ExpCost; }
    /// The next level's whole price, in 64 bits: a high threshold times the price passes 32.
    int64_t NextLevelCost() const;
    bool CanBuyUpgarde(int64_t cost) const;
};

} // namespace Game
