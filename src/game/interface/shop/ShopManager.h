#pragma once
// The shop: what the player owns and how many units of it (kept in the profile by item ID, apart for items
// priced in money and in gems), buying with money or gems, giving without payment (rewards, pick-ups, packs),
// equipping, and the shop's screen: categories, a scrolling list of entries, the selected entry's buttons,
// the slot dialog and the panels that say what money or gems are missing. Set up once when the world starts.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/IconCode.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class SceneOperation;
class SceneObject;
class Transform;
namespace Ui {
class Button;
class Image;
class Text;
} // namespace Ui
} // namespace Engine

namespace Game {

class GameItem;
class Weapon;
class ExtendedExchangeController;
class ShopInfoPanelManager;
class ShopInfoRequirementPanel;

/// One entry of the list, or one category tab: the item it shows and its parts.
class ShopElement : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Game::GameItem> GameItem;
    Engine::Ref<Engine::Ui::Image> Back;
    Engine::Ref<Engine::Ui::Image> Icon;
    Engine::Ref<Engine::Ui::Text> Name;
    Engine::Ref<Engine::Ui::Text> Price;
    Engine::Ref<Engine::Ui::Button> Button;
};

struct ShopLinks {
    Engine::Ref<Engine::SceneObject> Screen;     ///< the whole shop screen; shown while the shop is open
    Engine::Ref<Engine::SceneObject> OpenButton; ///< on the world's hud
    Engine::Ref<Engine::Ui::Button> CloseButton;
    Engine::Ref<Engine::Transform> Categories;
    Engine::Ref<Engine::Transform> Elements;
    Engine::Ref<Engine::SceneObject> BlankCategory;
    Engine::Ref<Engine::SceneObject> BlankElement;
    Engine::Ref<Engine::Ui::Text> MoneyLabel;
    Engine::Ref<Engine::Ui::Text> GemsLabel;
    Engine::Ref<ShopInfoPanelManager> InfoPanels;      ///< describes the selected entry
    Engine::Ref<ShopInfoRequirementPanel> Requirement; ///< the VIP or player level it still needs
    Engine::Ref<Engine::SceneObject> VipPanel, LevelPanel;
    Engine::Ref<Engine::Ui::Image> Background;    ///< covers the preview room while its camera moves
    Engine::Ref<Engine::Ui::Image> PreviewWindow; ///< shows the preview room's picture
    Engine::Ref<Engine::Ui::Button> BuySelectedItemButton;
    Engine::Ref<Engine::Ui::Button> BuySelectedItemAmmoButton;
    Engine::Ref<Engine::Ui::Button> EquipButton;
    Engine::Ref<Engine::SceneObject> ResetVehicleButton; ///< puts the chosen vehicle back into the garage
    Engine::Ref<Engine::SceneObject> DialogPanel;
    Engine::Ref<Engine::Ui::Text> DialogTitle;
    Engine::Ref<Engine::Transform> DialogSlots;
    Engine::Ref<Engine::SceneObject> BlankSlot;
    Engine::Ref<Engine::SceneObject> MoneyPanel;
    Engine::Ref<Engine::Ui::Text> MoneyPanelText;
    Engine::Ref<ExtendedExchangeController> MoneyExchange; ///< on the money panel: changes gems and buys
    Engine::Ref<Engine::SceneObject> GemsPanel;            ///< says how many gems a gem-priced entry lacks
    Engine::Ref<Engine::Ui::Text> GemsPanelText;
    static void Describe(Engine::Fields& fields);
};

struct ShopIcons {
    std::string Equip = "EQUIP";
    std::string Unequip = "UNEQUIP";
    Engine::Color ShopCategoryOn{1, 0.7f, 0.22f, 1}, ShopCategoryOff{0.17f, 0.19f, 0.23f, 1};
    Engine::Color ShopItemOn{0.18f, 0.77f, 0.71f, 1}, ShopItemOff{0.15f, 0.16f, 0.19f, 1};
    Engine::Color AvailablePriceColor{1, 0.7f, 0.22f, 1}, NotAvailablePriceColor{0.9f, 0.28f, 0.3f, 1};
    static void Describe(Engine::Fields& fields);
};

class ShopManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    static constexpr const char* KeysKey = "BoughtItemsKeys";
    static constexpr const char* ValuesKey = "BoughtItemsValues";
    static constexpr const char* GemsPrefix = "Gems";

    bool ShowDebug = false;
    ShopLinks Links;
    ShopIcons Icons;
    Engine::Event<> ShopOpeningEvent, ShopCloseningEvent;

    static ShopManager* Instance();
    /// Builds the catalogue, puts the saved loadout on, switches the saved powers on and reads what is owned.
    void Init();
    bool Inited() const { return inited; }
    bool IsOpen() const;
    /// Shows the shop (pausing the game) at its first category.
    void Open();
    void Close();
    void Enable();
    void Disable();

    // What is owned: the count held of each item, in the map of the item's price currency.
    static int GetBIValue(int id, bool inGems);
    static bool HasBIValue(int id);
    static void SetBIValue(int id, int value);
    static void DeleteFromBI(int id, bool fromGems);
    /// Forgets what was bought, saved and in memory alike (a new game).
    static void ClearBI(bool coinsOnly);
    static void LoadBI();
    static void SaveBI();
    /// Keeps what is owned, saying so in the shop's developer log.
    static void SavePlayerInfo();
    static bool BoughtAlredy(const GameItem& item);
    static bool BoughtAlredy(int gameItemID);
    /// The shop's name of a weapon template: that of its catalogue item, else the template's own.
    static std::string NameOfWeapon(const Weapon& weapon);

    /// The price after today's sale.
    static int SalePrice(const GameItem& item);
    static bool ItemAvailableForBuy(const GameItem& item);
    static bool EnoughMoneyToBuyItem(const GameItem& item);
    static bool ItemAvailableForEquip(const GameItem& item);
    /// Pays and gives; with too little money it charges nothing and shows what is missing.
    static bool Buy(GameItem& item);
    void BuySelectedItem();
    void BuyWeaponAmmoItem();
    /// Adds the item to what is owned without payment.
    static void Give(GameItem& item, bool onBuy);
    static void Equip(GameItem& item, bool equipOnly);
    void Equip();

    // The screen.
    void ChangeCategory(GameItem* division);
    void SelectItem(GameItem* item);
    GameItem* SelectedItem() const { return currentSelected.Get(); }
    GameItem* ActiveCategory() const { return activeCategory.Get(); }
    void UpdateInfo();
    /// The panels that sell the next VIP level and the next player level.
    void ActivateVipPanel(bool value);
    void ActivateLevelPanel(bool value);
    void OpenDialogPanel(GameItem* item);
    void CloseDialogPanel();
    /// Asks whether to buy the item that unlocks a weapon slot, for gems; after a yes, buys it and runs
    /// `additionalAction` when one is given.
    void BuyWeaponSlot(GameItem& weaponSlot, std::function<void()> additionalAction = {});
    bool DialogOpen() const;
    /// Offers the money still missing for the item whose purchase failed; closing it buys nothing.
    void ActivateMoneyPanel(bool value, GameItem* target = nullptr);
    void CloseMoneyPanel();
    /// Says how many gems the item whose purchase failed still lacks, and where gems come from.
    void ActivateGemsPanel(bool value, GameItem* target = nullptr);
    void CloseGemsPanel();
    /// The money the money panel's item still lacks at its sale price; 0 when nothing lacks or it is gem-priced.
    int MissingMoney() const;
    const std::vector<Engine::Ref<GameItem>>& Divisions() const { return divisions; }
    /// The tab of a division, and the list's entry of an item while its category is shown; null otherwise.
    ShopElement* CategoryView(const GameItem* division) const;
    ShopElement* EntryView(const GameItem* item) const;
    std::vector<GameItem*> ItemsOf(const GameItem& division) const;

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnFrame() override;
    void FillShopStuffDictionary();
    void ShowEntries();
    void PaintEntries();
    void UpdateWallet();
    GameItem* AmmoFor(const GameItem& item) const;
    void ShowPreviewRoom();

    bool inited = false;
    bool dressed = false; ///< the preview shows the selected entry on the model
    std::shared_ptr<Engine::SceneOperation> roomLoading;
    std::vector<Engine::Ref<GameItem>> divisions;
    std::map<int, std::vector<Engine::Ref<GameItem>>> shopStuff; ///< entries by division ID
    Engine::Ref<GameItem> activeCategory, currentSelected, dialogItem, moneyPanelTarget;
    std::vector<Engine::Ref<ShopElement>> categoryViews, entryViews;
};

} // namespace Game
