// The shop's screen: its category tabs, the scrolling list, the selected entry's buttons, the slot dialog and the
// panels that say what is missing. The buying and owning they ask for is in ShopManager.cpp.

#include "game/interface/shop/ShopManager.h"

#include "engine/assets/SceneLoading.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/ads/AnalyticsManager.h"
#include "game/combat/weapons/Weapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/stash/ObjectRespawner.h"
#include "game/framework/tools/Extensions.h"
#include "game/framework/tools/StringsUtility.h"
#include "game/interface/OptionalWidgets.h"
#include "game/interface/menus/UniversalYesNoPanel.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/PlayerAbilityManager.h"
#include "game/interface/shop/SalesManager.h"
#include "game/interface/shop/StuffManager.h"
#include "game/interface/shop/economy/Exchange.h"
#include "game/interface/shop/panels/ShopInfoPanels.h"
#include "game/interface/shop/preview/PreviewManager.h"
#include "game/interface/shop/preview/ShopPictures.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/vehicles/Garage.h"

#include <algorithm>

namespace Game {

using Character::PlayerInfoManager;

void ShopElement::Describe(Engine::Fields& fields) {
    fields.Add("GameItem", &ShopElement::GameItem)
        .Add("Back", &ShopElement::Back)
        .Add("Icon", &ShopElement::Icon)
        .Add("Name", &ShopElement::Name)
        .Add("Price", &ShopElement::Price)
        .Add("Button", &ShopElement::Button);
}

void ShopLinks::Describe(Engine::Fields& fields) {
    fields.Add("Screen", &ShopLinks::Screen)
        .Add("OpenButton", &ShopLinks::OpenButton)
        .Add("CloseButton", &ShopLinks::CloseButton)
        .Add("Categories", &ShopLinks::Categories)
        .Add("Elements", &ShopLinks::Elements)
        .Add("BlankCategory", &ShopLinks::BlankCategory)
        .Add("BlankElement", &ShopLinks::BlankElement)
        .Add("MoneyLabel", &ShopLinks::MoneyLabel)
        .Add("GemsLabel", &ShopLinks::GemsLabel)
        .Add("InfoPanels", &ShopLinks::InfoPanels)
        .Add("Requirement", &ShopLinks::Requirement)
        .Add("VipPanel", &ShopLinks::VipPanel)
        .Add("LevelPanel", &ShopLinks::LevelPanel)
        .Add("Background", &ShopLinks::Background)
        .Add("PreviewWindow", &ShopLinks::PreviewWindow)
        .Add("BuySelectedItemButton", &ShopLinks::BuySelectedItemButton)
        .Add("BuySelectedItemAmmoButton", &ShopLinks::BuySelectedItemAmmoButton)
        .Add("EquipButton", &ShopLinks::EquipButton)
        .Add("ResetVehicleButton", &ShopLinks::ResetVehicleButton)
        .Add("DialogPanel", &ShopLinks::DialogPanel)
        .Add("DialogTitle", &ShopLinks::DialogTitle)
        .Add("DialogSlots", &ShopLinks::DialogSlots)
        .Add("BlankSlot", &ShopLinks::BlankSlot)
        .Add("MoneyPanel", &ShopLinks::MoneyPanel)
        .Add("MoneyPanelText", &ShopLinks::MoneyPanelText)
        .Add("MoneyExchange", &ShopLinks::MoneyExchange)
        .Add("GemsPanel", &ShopLinks::GemsPanel)
        .Add("GemsPanelText", &ShopLinks::GemsPanelText);
}

void ShopIcons::Describe(Engine::Fields& fields) {
    fields.Add("Equip", &ShopIcons::Equip)
        .Add("Unequip", &ShopIcons::Unequip)
        .Add("ShopCategoryOn", &ShopIcons::ShopCategoryOn)
        .Add("ShopCategoryOff", &ShopIcons::ShopCategoryOff)
        .Add("ShopItemOn", &ShopIcons::ShopItemOn)
        .Add("ShopItemOff", &ShopIcons::ShopItemOff)
        .Add("AvailablePriceColor", &ShopIcons::AvailablePriceColor)
        .Add("NotAvailablePriceColor", &ShopIcons::NotAvailablePriceColor);
}

namespace {
/// The usage event a shop tab sends when it opens, by the kind of things it sells.
EventsLabels ShopEventLabel(ItemsTypes kind) {
    switch (kind) {
    case ItemsTypes::Weapon:
        return EventsLabels::Weapon;
    case ItemsTypes::PatronContainer:
        return EventsLabels::Patrons;
    case ItemsTypes::Clothes:
        return EventsLabels::Skins;
    case ItemsTypes::Ability:
        return EventsLabels::Superpowers;
    case ItemsTypes::Bonus:
        return EventsLabels::Bonuses;
    case ItemsTypes::Vehicle:
        return EventsLabels::Vehicles;
    case ItemsTypes::Money:
        return EventsLabels::Money;
    default:
        return EventsLabels::Disabled;
    }
}

// Lets callers pass a link that may not be set: a null object is skipped, so a screen lacking an
// optional part still works.
void SetShown(Engine::SceneObject* object, bool on) {
    if (object) object->SetActive(on);
}

// Walks from the player manager to the default player to his weapon controller and gives null as
// soon as one step is absent, for instance before a hero exists. OpenDialogPanel relies on that
// null to refuse a weapon dialog.
WeaponController* HeroWeapons() {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    Character::Player* hero = players ? players->DefaulPlayer() : nullptr;
    return hero ? hero->Get<WeaponController>() : nullptr;
}

} // namespace

// Openness is read from the scene and not kept in a flag, so the screen also counts as closed
// while one of its parents is inactive.
bool ShopManager::IsOpen() const { return Links.Screen && Links.Screen->ActiveInHierarchy(); }

// An open shop returns before the pause, and Close returns early when the shop is shut, so each
// opening makes one PauseGame and each closing one ResumeGame. The screen goes active before
// Enable fills it and raises the opening event.
void ShopManager::Open() {
    Init();
    if (IsOpen() || !Links.Screen) return;
    Links.Screen->SetActive(true);
    SetShown(Links.OpenButton.Get(), false);
    GameplayUtils::PauseGame();
    ShowPreviewRoom();
    Enable();
}

void ShopManager::ShowPreviewRoom() {
    // The room loads beside the world at the first opening and stays; once set up it follows the shop's
    // opening and closing by itself.
    Engine::World& world = Engine::World::Current();
    Engine::Scene* room = world.FindScene(PreviewManager::SceneName);
    // FindScene may not find the room while it is still loading, so the stored operation is the
    // second guard: closing and reopening the shop during the load does not start another copy.
    // SelectItem talks to the room only once it reports itself set up.
    if (!room && !roomLoading) {
        roomLoading = Engine::SceneLoading::Load(PreviewManager::SceneName, Engine::LoadMode::Additive);
        return;
    }
}

// The panels are shut one by one before the screen goes, because each keeps its own active state:
// one left on would still be on at the next opening, with DialogOpen holding the close button
// disabled. Shutting the money panel also drops the item it was waiting to buy.
void ShopManager::Close() {
    if (!IsOpen()) return;
    CloseDialogPanel();
    ActivateMoneyPanel(false);
    ActivateGemsPanel(false);
    ActivateVipPanel(false);
    ActivateLevelPanel(false);
    Disable();
    Links.Screen->SetActive(false);
    SetShown(Links.OpenButton.Get(), true);
    GameplayUtils::ResumeGame();
}

void ShopManager::Enable() {
    ShopOpeningEvent.Raise();
    // The category shown last is taken up again; the first division serves only when none was
    // chosen yet, and with no divisions at all null clears the list. Since ChangeCategory keeps a
    // selection that belongs to the category, reopening also returns to the entry chosen before.
    ChangeCategory(activeCategory ? activeCategory.Get() : (divisions.empty() ? nullptr : divisions.front().Get()));
    UpdateWallet();
}

void ShopManager::Disable() { ShopCloseningEvent.Raise(); }

void ShopManager::BuySelectedItem() {
    if (GameItem* item = currentSelected.Get())
        Buy(*item);
    else
        Engine::Log::Error("ShopManager: Buy fail!");
}

// The selection stays on the weapon while its ammunition is bought, so pressing the button again
// buys another stack. No selection, a selection that is not a weapon and a weapon without matching
// ammunition all end in the logged error.
void ShopManager::BuyWeaponAmmoItem() {
    GameItem* weapon = currentSelected.Get();
    if (GameItem* ammo = weapon ? AmmoFor(*weapon) : nullptr)
        Buy(*ammo);
    else
        Engine::Log::Error("ShopManager: Buy fail!");
}

void ShopManager::Equip() {
    if (GameItem* item = currentSelected.Get()) Equip(*item, false);
}

// Sorts the catalogue into divisions and their entries, both in the order ItemsManager gives, then
// builds one tab for each division. Hidden items are dropped here, as are items that belong to no
// division. Calling it again starts from empty lists, so nothing is doubled.
void ShopManager::FillShopStuffDictionary() {
    divisions.clear();
    shopStuff.clear();
    ItemsManager* items = ItemsManager::Instance();
    if (!items) return;
    for (const auto& ref : items->Ordered()) {
        GameItem* item = ref.Get();
        if (!item || item->ShopVariables.HideInShop) continue;
        if (item->ShopVariables.isDivision) {
            divisions.emplace_back(item);
            // The bare index creates an empty list, so a division without entries is still a key
            // of the map. An item listed before its own division creates the same key itself, so
            // the order of the two does not matter.
            shopStuff[item->ID];
        } else if (GameItem* division = item->Division())
            shopStuff[division->ID].emplace_back(item);
    }
    if (Engine::Transform* holder = Links.Categories.Get(); holder && Links.BlankCategory) {
        Tools::Extensions::DestroyChildrens(*holder);
        // Cleared together with the old tabs, so that CategoryView cannot hand out a view whose
        // object is being destroyed.
        categoryViews.clear();
        for (const auto& division : divisions) {
            Engine::SceneObject& copy = Engine::Instantiate(*Links.BlankCategory, holder);
            copy.SetName("Tab" + division->Owner().Name());
            copy.SetActive(true);
            auto* view = copy.Get<ShopElement>();
            if (!view) continue;
            view->GameItem = division;
            if (auto* button = view->Button.Get()) {
                button->Label = division->ShopVariables.Name;
                button->Icon = division->Icon();
                GameItem* target = division.Get();
                button->Clicked.Add(*this, [this, target] { ChangeCategory(target); });
            }
            categoryViews.emplace_back(view);
        }
    }
}

// Returns a fresh list of plain pointers, leaving out items that no longer exist. An unknown
// division gives an empty list, and looking it up with find adds no key to the map.
std::vector<GameItem*> ShopManager::ItemsOf(const GameItem& division) const {
    std::vector<GameItem*> list;
    if (auto it = shopStuff.find(division.ID); it != shopStuff.end())
        for (const auto& item : it->second)
            if (item) list.push_back(item.Get());
    return list;
}

ShopElement* ShopManager::CategoryView(const GameItem* division) const {
    for (const auto& view : categoryViews)
        if (view && division && view->GameItem.Get() == division) return view.Get();
    return nullptr;
}

// Only the entries now on screen are searched, and ShowEntries replaces them at every change of
// category, so a view found here should not be kept beyond that.
ShopElement* ShopManager::EntryView(const GameItem* item) const {
    for (const auto& view : entryViews)
        if (view && item && view->GameItem.Get() == item) return view.Get();
    return nullptr;
}

// Makes a division the active one, rebuilds the list and makes sure the selection lies inside it.
// The list is rebuilt first, still painted for the old selection; the SelectItem or UpdateInfo
// that follows paints it again with the right one. Null is allowed and leaves an empty list with
// nothing selected. Enable calls this too, so the usage event is sent at each opening as well as
// at each tap on a tab.
void ShopManager::ChangeCategory(GameItem* division) {
    // Another tab's list starts at its top, where the entry it selects is.
    if (division != activeCategory.Get())
        if (Engine::Transform* holder = Links.Elements.Get())
            if (auto* list = holder->Owner().GetInParent<Engine::Ui::ScrollView>(true)) list->SetOffset({0, 0});
    activeCategory = division;
    if (division) AnalyticsEventHelper::SendAnalyticsEvent(AnalyticEventActionType::AS, ShopEventLabel(division->Type));
    for (const auto& ref : categoryViews)
        if (ShopElement* view = ref.Get(); view && view->Back)
            view->Back->Colour = view->GameItem.Get() == division ? Icons.ShopCategoryOn : Icons.ShopCategoryOff;
    ShowEntries();
    GameItem* selected = currentSelected.Get();
    // A selection already in this division is kept and only refreshed, so tapping the open tab
    // again does not jump back to the first entry. Otherwise the first entry is chosen, or none
    // when the division is empty.
    if (!selected || selected->Division() != division) {
        std::vector<GameItem*> list = division ? ItemsOf(*division) : std::vector<GameItem*>{};
        SelectItem(list.empty() ? nullptr : list.front());
        // Chosen for the player, not by a tap: the first tap on that entry is not a second one.
        dressed = false;
    } else
        UpdateInfo();
}

void ShopManager::ShowEntries() {
    Engine::Transform* holder = Links.Elements.Get();
    if (!holder || !Links.BlankElement) return;
    Tools::Extensions::DestroyChildrens(*holder);
    // Emptied at once, because destroyed children last until the frame ends and EntryView or
    // PaintEntries could otherwise still reach them.
    entryViews.clear();
    GameItem* division = activeCategory.Get();
    if (!division) return;
    for (GameItem* item : ItemsOf(*division)) {
        Engine::SceneObject& copy = Engine::Instantiate(*Links.BlankElement, holder);
        copy.SetName("Entry" + item->Owner().Name());
        copy.SetActive(true);
        auto* view = copy.Get<ShopElement>();
        if (!view) continue;
        view->GameItem = item;
        if (auto* icon = view->Icon.Get()) {
            ShopPictures* pictures = ShopPictures::Instance();
            // The painted picture is preferred; the plain icon is the fallback when there is no
            // picture store or it could not paint this item.
            if (!pictures || !pictures->Paint(*icon, *item)) icon->Icon = item->Icon();
        }
        SetText(view->Name, item->ShopVariables.Name);
        if (auto* button = view->Button.Get()) button->Clicked.Add(*this, [this, item] { SelectItem(item); });
        entryViews.emplace_back(view);
    }
    PaintEntries();
}

// Recolours the existing entries and rewrites their price text without rebuilding them, so it can
// run after every selection, purchase or panel change without moving the list.
void ShopManager::PaintEntries() {
    for (const auto& ref : entryViews) {
        ShopElement* view = ref.Get();
        GameItem* item = view ? view->GameItem.Get() : nullptr;
        if (!item) continue;
        bool selected = item == currentSelected.Get();
        if (view->Back) view->Back->Colour = selected ? Icons.ShopItemOn : Icons.ShopItemOff;
        if (auto* name = view->Name.Get()) name->Colour = selected ? Icons.ShopItemOn : Engine::Color{1, 1, 1, 1};
        std::string price;
        // The order of the cases matters. Equipped wins over owned, and OWNED is shown only when
        // the item can no longer be bought: ammunition the player holds but may buy more of goes
        // on to show its price. FREE is judged by the base price, before any sale.
        if (StuffManager::AlredyEquiped(*item))
            price = "<color=Main>EQUIPPED</color>";
        else if (BoughtAlredy(*item) && !ItemAvailableForBuy(*item))
            price = "OWNED";
        else if (item->ShopVariables.price == 0)
            price = "FREE";
        else {
            price = std::string(item->ShopVariables.gemPrice ? "<icon=F1C8> " : "$") +
                    StringsUtility::FormatNumber(SalePrice(*item));
            std::string label;
            if (SalesManager* sales = SalesManager::Instance(); sales && sales->GetSale(item->ID, label) >= 1)
                price = "<color=Danger>" + label + "</color>  " + price;
        }
        SetText(view->Price, price);
    }
}

// Makes an item the selection, shows it in the preview room and refreshes the buttons. Null clears
// the selection.
void ShopManager::SelectItem(GameItem* item) {
    // A second tap on the chosen garment or accessory shows the hero without it, a third dresses him again.
    bool undress = dressed && item && item == currentSelected.Get() && dynamic_cast<GameItemSkin*>(item);
    // The flag flips only on repeated taps of one garment: the first tap sets it, the second finds
    // it set and undresses, which clears it, and the third sets it again. Another item, or one
    // that is not a skin, leaves it set.
    dressed = !undress;
    currentSelected = item;
    if (item) {
        item->UpdateItem();
        if (PreviewManager* room = PreviewManager::Instance(); room && room->Inited()) room->ShowItem(item, undress);
        if (ShowDebug) Engine::Log::Info("item selected {0}", item->Owner().Name());
        // Selecting is enough to receive an item with a base price of 0 that may still be bought,
        // and this includes the entry ChangeCategory picks by itself. It goes through Give with
        // onBuy false, since nothing was paid.
        if (item->ShopVariables.price == 0 && ItemAvailableForBuy(*item)) {
            Give(*item, false);
            return;
        }
    }
    UpdateInfo();
}

// Finds the item that sells ammunition for a weapon: the first one in catalogue order with the
// same AmmoType. It searches the whole catalogue and not the tabs, so ammunition hidden from the
// lists is found too. Null means the item is not a weapon, the weapon uses no ammunition or none
// is sold.
GameItem* ShopManager::AmmoFor(const GameItem& item) const {
    auto* weapon = dynamic_cast<const GameItemWeapon*>(&item);
    if (!weapon || !weapon->Weapon || weapon->Weapon->AmmoType == AmmoTypes::None) return nullptr;
    ItemsManager* items = ItemsManager::Instance();
    if (!items) return nullptr;
    for (const auto& ref : items->Ordered())
        if (auto* ammo = dynamic_cast<GameItemAmmo*>(ref.Get()); ammo && ammo->AmmoType == weapon->Weapon->AmmoType)
            return ammo;
    return nullptr;
}

// Brings entries, wallet, info panels and buttons into line with the selection and with what is
// owned now. Whatever changes one of these should end here, since the buttons keep their last
// state until this runs.
void ShopManager::UpdateInfo() {
    PaintEntries();
    UpdateWallet();
    GameItem* item = currentSelected.Get();
    // Hides the button when there is no item or it cannot be bought. Too little money does not
    // hide it: the price only turns to the danger colour, and pressing it leads to the panel that
    // says what is missing. A stack of 30 priced at $90 reads "AMMO +30  $90", while a stack of 1
    // leaves the amount out.
    auto buyButton = [&](const Engine::Ref<Engine::Ui::Button>& ref, GameItem* of, const std::string& what) {
        Engine::Ui::Button* button = ref.Get();
        if (!button) return;
        bool show = of && ItemAvailableForBuy(*of);
        button->Owner().SetActive(show);
        if (!show) return;
        std::string stack = of->ShopVariables.PerStackAmount > 1
                                ? " +" + StringsUtility::FormatNumber(of->ShopVariables.PerStackAmount)
                                : "";
        std::string price =
            (of->ShopVariables.gemPrice ? "<icon=F1C8> " : "$") + StringsUtility::FormatNumber(SalePrice(*of));
        if (!EnoughMoneyToBuyItem(*of)) price = "<color=Danger>" + price + "</color>";
        button->Label = what + stack + "  " + price;
    };
    if (ShopInfoPanelManager* info = Links.InfoPanels.Get()) {
        info->Owner().SetActive(item != nullptr);
        if (item) info->ShowItemInfo(*item, ItemAvailableForBuy(*item));
    }
    SetShown(Links.ResetVehicleButton.Get(), false);
    // With nothing selected each part must be hidden by hand, because the code below reads the
    // item.
    if (!item) {
        if (ShopInfoRequirementPanel* requirement = Links.Requirement.Get()) requirement->Hide();
        buyButton(Links.BuySelectedItemButton, nullptr, "");
        buyButton(Links.BuySelectedItemAmmoButton, nullptr, "");
        SetShown(Links.EquipButton ? &Links.EquipButton->Owner() : nullptr, false);
        return;
    }
    bool owned = BoughtAlredy(*item);
    if (ShopInfoRequirementPanel* requirement = Links.Requirement.Get()) requirement->ShowItemRequirement(*item, owned);
    bool forSale = ItemAvailableForBuy(*item);
    buyButton(Links.BuySelectedItemButton, item, "BUY");
    GameItem* ammo = AmmoFor(*item);
    // Ammunition is offered only for a weapon the player already owns, and then only while that
    // ammunition can itself be bought.
    buyButton(Links.BuySelectedItemAmmoButton, ammo && owned ? ammo : nullptr, "AMMO");
    // An item that is still for sale gets no equip button, so it must first reach the state where
    // it can no longer be bought.
    bool canEquip = ItemAvailableForEquip(*item) && !forSale;
    bool equipped = StuffManager::AlredyEquiped(*item);
    if (item->Type == ItemsTypes::Vehicle) {
        // A vehicle in use loses the button altogether, so unlike other items it is never offered
        // for unequipping; the reset button may take its place.
        canEquip = canEquip && !equipped;
        // The chosen vehicle can be put back once the garage holds none (it was wrecked or left to the pools).
        Vehicle::GarageManager* garage = Vehicle::GarageManager::Instance();
        bool gone = garage && garage->MainRespawner && !garage->MainRespawner->GetControlledObject();
        SetShown(Links.ResetVehicleButton.Get(), equipped && gone);
    }
    if (Engine::Ui::Button* equip = Links.EquipButton.Get()) {
        equip->Owner().SetActive(canEquip);
        equip->Label = equipped ? Icons.Unequip : Icons.Equip;
    }
}

// Besides the two balances this sets the close button, which is disabled while a panel is open.
// Code that shows or hides a panel must therefore call this, or UpdateInfo, after the change and
// not before it.
void ShopManager::UpdateWallet() {
    SetText(Links.MoneyLabel, "$" + StringsUtility::FormatNumber(PlayerInfoManager::Money()));
    SetText(Links.GemsLabel, "<icon=F1C8> " + StringsUtility::FormatNumber(PlayerInfoManager::Gems()));
    if (Engine::Ui::Button* close = Links.CloseButton.Get()) close->Interactable = !DialogOpen();
}

// Covers the slot dialog and the four panels. A new panel that should block closing the shop has
// to be added here.
bool ShopManager::DialogOpen() const {
    auto open = [](const Engine::Ref<Engine::SceneObject>& panel) { return panel && panel->ActiveInHierarchy(); };
    return open(Links.DialogPanel) || open(Links.MoneyPanel) || open(Links.GemsPanel) || open(Links.VipPanel) ||
           open(Links.LevelPanel);
}

// The VIP and level panels exclude each other. Each shuts the other with false, and since only
// true makes that call, the two methods do not call each other endlessly.
void ShopManager::ActivateVipPanel(bool value) {
    if (value) ActivateLevelPanel(false);
    SetShown(Links.VipPanel.Get(), value);
    UpdateInfo();
}

void ShopManager::ActivateLevelPanel(bool value) {
    if (value) ActivateVipPanel(false);
    SetShown(Links.LevelPanel.Get(), value);
    UpdateInfo();
}

// Builds one button for each slot the item may go into and then shows the dialog. It accepts a
// weapon, provided the hero has a weapon controller, or an ability. Anything else returns before
// the old slots are touched.
void ShopManager::OpenDialogPanel(GameItem* item) {
    Engine::Transform* holder = Links.DialogSlots.Get();
    if (!item || !Links.DialogPanel || !holder || !Links.BlankSlot) return;
    auto* weapon = dynamic_cast<GameItemWeapon*>(item);
    auto* ability = dynamic_cast<GameItemAbility*>(item);
    WeaponController* controller = HeroWeapons();
    if (!(weapon && weapon->Weapon && controller) && !ability) return;
    Tools::Extensions::DestroyChildrens(*holder);
    dialogItem = item;
    // The slots of the last opening stay until the frame ends, so a slot is named by its own count.
    int made = 0;
    auto addSlot = [&](const std::string& label, Engine::IconCode icon, bool available, auto onClick) {
        Engine::SceneObject& copy = Engine::Instantiate(*Links.BlankSlot, holder);
        copy.SetName("Slot" + std::to_string(++made));
        copy.SetActive(true);
        if (auto* button = copy.Get<Engine::Ui::Button>()) {
            button->Label = label;
            button->Icon = icon;
            button->Interactable = available;
            // Only 1 to 9 are single number keys; from the tenth slot on a button must be clicked.
            if (made <= 9) button->Key = std::to_string(made); // the number before its name picks it
            button->Clicked.Add(*this, onClick);
        }
    };
    if (weapon) {
        SetText(Links.DialogTitle, "CHOOSE A SLOT FOR " + StringsUtility::ToUpper(item->ShopVariables.Name));
        WeaponSlotTypes wanted = WeaponController::GetTargetSlot(*weapon->Weapon);
        const auto& slots = controller->WeaponSet.Slots;
        const WeaponManager* manager = WeaponManager::Instance();
        int shown = 0;
        // Two numbers run side by side: index is the position in the weapon set, which EquipWeapon
        // needs, and shown is the number the player reads. With slots of another kind at 0, the
        // wanted kind at 1 and a universal one at 3, the labels say 1 and 2 while the indices are
        // 1 and 3.
        for (size_t i = 0; i < slots.size(); ++i) {
            const WeaponSlot& slot = slots[i];
            if (slot.WeaponSlotType != wanted && slot.WeaponSlotType != WeaponSlotTypes::Universal) continue;
            int index = int(i);
            ++shown;
            bool locked = !slot.Available();
            // Named as the weapon panel names it, so that the gun is found there in the slot chosen here.
            const std::string kind = manager ? manager->SlotKind(index) : std::string();
            std::string label = std::to_string(shown) + ". " + (kind.empty() ? "" : kind + ": ") +
                                (locked              ? std::string("LOCKED")
                                 : slot.WeaponPrefab ? ShopManager::NameOfWeapon(*slot.WeaponPrefab)
                                                     : "EMPTY");
            Engine::IconCode icon = locked              ? Engine::IconCode{0xF33E} // the padlock of the weapon panel
                                    : slot.WeaponPrefab ? slot.WeaponPrefab->image
                                                        : Engine::IconCode{};
            // A locked slot offers itself for sale; once bought, the question opens again with it free.
            GameItem* unlock = locked ? slot.BuyToUnlock.Get() : nullptr;
            addSlot(label, icon, true, [this, weapon, index, unlock] {
                if (unlock) {
                    // The dialog stays open behind the question. OpenDialogPanel then reads every
                    // slot afresh, which is how a bought slot loses its padlock.
                    BuyWeaponSlot(*unlock, [this, weapon] { OpenDialogPanel(weapon); });
                    return;
                }
                if (StuffManager* stuff = StuffManager::Instance()) stuff->EquipWeapon(*weapon, index, false);
                CloseDialogPanel();
            });
        }
    } else {
        SetText(Links.DialogTitle, std::string(ability->IsActive ? "ACTIVE" : "PASSIVE") + " POWER SLOT FOR " +
                                       StringsUtility::ToUpper(item->ShopVariables.Name));
        ItemsManager* items = ItemsManager::Instance();
        // Active and passive powers have separate slots, and the ability's own kind decides which
        // set is listed. The label counts from 1 but EquipAbility takes the index from 0, so the
        // slot named 1 is index 0.
        int count = ability->IsActive ? PlayerAbilityManager::ActiveCount : PlayerAbilityManager::PasiveCount;
        for (int i = 0; i < count; ++i) {
            GameItemAbility* held = ability->IsActive ? PlayerAbilityManager::ActiveAbilities()[size_t(i)].Get()
                                                      : PlayerAbilityManager::PasiveAbilities()[size_t(i)].Get();
            std::string label = std::to_string(i + 1) + ". " + (held ? held->ShopVariables.Name : std::string("EMPTY"));
            addSlot(label, held ? held->Icon() : Engine::IconCode{}, items != nullptr, [this, ability, i] {
                if (StuffManager* stuff = StuffManager::Instance()) stuff->EquipAbility(*ability, i);
                UpdateInfo();
                CloseDialogPanel();
            });
        }
    }
    Links.DialogPanel->SetActive(true);
    // Must follow the activation, as it disables the close button by asking whether a dialog is
    // open.
    UpdateWallet();
}

// Without the question panel nothing happens and nothing is charged. The answer comes later, so
// the item is held by a Ref and looked up again then. The follow-up runs after a yes whatever came
// of the purchase, so it should read the present state and not assume the slot is owned.
void ShopManager::BuyWeaponSlot(GameItem& weaponSlot, std::function<void()> additionalAction) {
    UI::UniversalYesNoPanel* question = UI::UniversalYesNoPanel::Instance();
    if (!question) return;
    bool can = ItemAvailableForBuy(weaponSlot) && EnoughMoneyToBuyItem(weaponSlot);
    Engine::Ref<GameItem> target = &weaponSlot;
    // The slots are listed among the bonuses and may be on the day's sale: the offer names what is charged.
    std::string price = StringsUtility::FormatNumber(SalePrice(weaponSlot));
    question->DisplayOffer(
        "Buy slot?",
        "Do you realy want to buy " + weaponSlot.ShopVariables.Name + " for " +
            (weaponSlot.ShopVariables.gemPrice ? price + " gems?" : "$" + price + "?"),
        [this, target, additionalAction] {
            if (GameItem* item = target.Get()) Buy(*item);
            UpdateWallet();
            if (additionalAction) additionalAction();
        },
        {}, !can);
}

void ShopManager::CloseDialogPanel() {
    if (Links.DialogPanel) Links.DialogPanel->SetActive(false);
    dialogItem.Reset();
    UpdateInfo();
}

void ShopManager::CloseMoneyPanel() { ActivateMoneyPanel(false); }

// Called with true but no target, it keeps the item and text set earlier; with false it forgets
// the item.
void ShopManager::ActivateMoneyPanel(bool value, GameItem* target) {
    if (value && target) {
        // Stored before the text is made, because MissingMoney works from this field. For a price
        // of $500 and $320 in hand the text asks for $180 more.
        moneyPanelTarget = target;
        SetText(Links.MoneyPanelText,
                target->ShopVariables.Name + " costs $" + StringsUtility::FormatNumber(SalePrice(*target)) +
                    ". You need <color=Danger>$" + StringsUtility::FormatNumber(MissingMoney()) + "</color> more.");
    }
    if (!value) moneyPanelTarget.Reset();
    // The exchange reads its target when it is shown, so it is set up first and shown afresh.
    if (Links.MoneyPanel) Links.MoneyPanel->SetActive(false);
    if (ExtendedExchangeController* exchange = Links.MoneyExchange.Get(); exchange && value) {
        exchange->SetTargetCost(MissingMoney());
        if (MissingMoney() > 0) {
            // A copy is needed: closing the panel in the handler resets moneyPanelTarget, yet the
            // purchase still has to know its item. The panel is closed before Buy, so that if Buy
            // has to open it again, it stays open.
            Engine::Ref<GameItem> failed = moneyPanelTarget;
            exchange->SetOnExchangeEvent([this, failed] {
                GameItem* item = failed.Get();
                ActivateMoneyPanel(false);
                // The item whose purchase failed, not whatever the list shows now.
                if (item) Buy(*item);
            });
        }
    }
    if (Links.MoneyPanel) Links.MoneyPanel->SetActive(value);
    UpdateInfo();
}

void ShopManager::CloseGemsPanel() { ActivateGemsPanel(false); }

void ShopManager::ActivateGemsPanel(bool value, GameItem* target) {
    if (value && target) {
        // The subtraction is done in 64 bits so that it cannot overflow, then held between 0 and
        // the largest int. A price of 50 with 20 gems gives 30; with 80 gems the result of -30
        // becomes 0. The target is not stored, since nothing is bought from this panel afterwards.
        int missing = int(std::clamp<int64_t>(int64_t(SalePrice(*target)) - PlayerInfoManager::Gems(), 0, INT32_MAX));
        SetText(Links.GemsPanelText,
                target->ShopVariables.Name + " costs <icon=F1C8> " + StringsUtility::FormatNumber(SalePrice(*target)) +
                    ". You need <color=Danger><icon=F1C8> " + StringsUtility::FormatNumber(missing) + "</color> more.");
    }
    SetShown(Links.GemsPanel.Get(), value);
    UpdateInfo();
}

// Worked out anew at each call, so it follows the wallet and the sale price while the panel is
// open. A price of 1500 with 900 in hand gives 600, and with 2000 in hand it gives 0.
int ShopManager::MissingMoney() const {
    GameItem* target = moneyPanelTarget.Get();
    if (!target || target->ShopVariables.gemPrice) return 0;
    int64_t missing = int64_t(SalePrice(*target)) - PlayerInfoManager::Money();
    return missing > 0 ? int(std::min<int64_t>(missing, INT32_MAX)) : 0;
}

} // namespace Game
