/*
 * Builds and holds the registry through which items are looked up by ID. Init runs
 * AssembleGameitems once; that walks the active items below this object and passes each through
 * AddItem, which settles its ID before the item's own Init runs. The map and the ordered list are
 * filled together, so a lookup by ID and a walk in hierarchy order see the same items.
 */
#include "game/interface/shop/ItemsManager.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/weapons/Weapon.h"
#include "game/framework/Registered.h"
#include "game/interface/shop/GameItem.h"

namespace Game {

static const bool itemsManagerRegistered = Engine::Register<ItemsManager>();

void ItemsManager::Describe(Engine::Fields& fields) { fields.Add("ShowDebug", &ItemsManager::ShowDebug); }

ItemsManager* ItemsManager::Instance() { return RegisteredOrFound<ItemsManager>(); }

void ItemsManager::OnWake() {
    if (!Registered<ItemsManager>()) Registered<ItemsManager>() = this;
}

void ItemsManager::OnDestroy() {
    // Only the registered catalogue clears the entry, so destroying a second one leaves the first
    // in place.
    if (Registered<ItemsManager>().Get() == this) Registered<ItemsManager>().Reset();
}

void ItemsManager::Init() {
    if (inited) return;
    inited = true;
    Registered<ItemsManager>() = this;
    AssembleGameitems();
}

const std::map<int, Engine::Ref<GameItem>>& ItemsManager::AssembleGameitems() {
    items.clear();
    ordered.clear();
    for (GameItem* item : Owner().GetAllInChildren<GameItem>(false)) {
        if (!item->Owner().ActiveInHierarchy()) continue;
        AddItem(*item);
        item->Init();
    }
    return items;
}

bool ItemsManager::AddItem(GameItem& item) {
    if (items.count(item.ID)) {
        if (ShowDebug)
            Engine::Log::Warning("{} - предмет с таким ID уже сеществует. Пытаюсь переполучить ID.",
                                 item.ShopVariables.Name);
        GenerateID(item);
    }
    // GenerateID has changed the ID by now, so this second look tests the new one; nothing has
    // been stored yet when it fails.
    if (items.count(item.ID)) {
        if (ShowDebug)
            Engine::Log::Error("{} не добавлен. Предмет с таким ID уже сеществует.", item.ShopVariables.Name);
        return false;
    }
    items[item.ID] = &item;
    ordered.emplace_back(&item);
    if (ShowDebug) Engine::Log::Info("{0} Added item name : {1}", item.ID, item.Owner().Name());
    return true;
}

GameItemWeapon* ItemsManager::ItemOfWeapon(const Weapon& weapon) const {
    // Compares addresses, so a copy of the template finds nothing.
    for (const auto& ref : ordered)
        if (auto* item = dynamic_cast<GameItemWeapon*>(ref.Get()); item && item->Weapon.Get() == &weapon) return item;
    return nullptr;
}

GameItem* ItemsManager::GetItem(int id) const {
    auto it = items.find(id);
    if (ShowDebug)
        for (const auto& [key, item] : items)
            Engine::Log::Info("{} {} {}", key, item ? item->ShopVariables.Name : std::string(),
                              item ? "False" : "True");
    return it == items.end() ? nullptr : it->second.Get();
}

int ItemsManager::GenerateID(GameItem& item) {
    // A run-time identity, below zero so that it never meets an authored one; not kept between runs.
    item.ID = -int(item.Owner().GetHandle().Index) - 1;
    return item.ID;
}

} // namespace Game
