#pragma once
// The catalogue: every active item below this object, registered by its ID in hierarchy order. Everything that
// refers to an item (the shop, the loadout, rewards, pick-ups, the garage) fetches it here by that ID.

#include "engine/scene/Component.h"

#include <map>
#include <vector>

namespace Game {

class GameItem;
class GameItemWeapon;
class Weapon;

class ItemsManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    bool ShowDebug = false;

    /// The registered catalogue, else the scene's.
    static ItemsManager* Instance();
    void Init();
    /// Rebuilds the registry from the active items below this object and runs each item's Init.
    const std::map<int, Engine::Ref<GameItem>>& AssembleGameitems();
    /// False when the ID is taken, even after a fresh ID was tried.
    bool AddItem(GameItem& item);
    GameItem* GetItem(int id) const;
    /// The item that sells this weapon template, if one does.
    GameItemWeapon* ItemOfWeapon(const Weapon& weapon) const;
    int GenerateID(GameItem& item);
    const std::map<int, Engine::Ref<GameItem>>& Items() const { return items; }
    /// The registered items in hierarchy order.
    const std::vector<Engine::Ref<GameItem>>& Ordered() const { return ordered; }

private:
    void OnWake() override;
    void OnDestroy() override;

    std::map<int, Engine::Ref<GameItem>> items;
    std::vector<Engine::Ref<GameItem>> ordered;
    bool inited = false;
};

} // namespace Game
