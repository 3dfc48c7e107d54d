#pragma once
// Turns ownership into effect: equips and takes off items by kind, writes the result into the loadout, dresses
// the hero in its clothes, hands weapons to the hero's weapon slots, ammunition to the shared reserves,
// powers to the ability slots and vehicles to the hero's kerb. Re-applies the saved loadout at world start.

#include "engine/scene/Component.h"
#include "game/interface/shop/GameItem.h"

#include <string>
#include <string_view>
#include <vector>

namespace Game {

struct Loadout;

class StuffManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    static inline const std::string MainVehicleKey = "MainVehicle";

    /// The registered manager, else the scene's.
    static StuffManager* Instance();
    /// Loads the loadout and puts everything in it on.
    void Init();
    void EquipAll();

    /// Equips the item, or takes it off when it is on and not `equipOnly`.
    void EquipItem(GameItem* item, bool equipOnly);
    static bool CanEquipInstantly(const GameItem& item, bool onBuy);

    void EquipSkin(GameItemSkin& skin, bool withoutUpdate);
    void UnequipSkin(GameItemSkin& skin, bool withAbility, bool withoutUpdate);
    void EquipWeapon(GameItemWeapon& weaponItem, int slotIndex, bool equipOnly);
    void UnequipWeapon(const std::string& slotKey);
    void EquipAbility(GameItemAbility& ability, int slotIndex);
    void UnequipAbility(GameItemAbility& ability, bool withSkin);
    /// Dresses a body (the hero when none is given) from a loadout (the current one when none is given).
    void UpdateClothes(Engine::SceneObject* body = nullptr, const Loadout* loadout = nullptr);
    void UpdateAllAccesories(Engine::SceneObject* body = nullptr, const Loadout* loadout = nullptr);
    /// The worn items' stat bonuses, each distinct item counted once, in place of the ones before.
    static void CalculateBonusStats(Character::Stats::UpgradeList& upgradeValues);

    /// The power-ups now running; they add and remove themselves.
    static std::vector<Engine::Ref<GameItemPowerUp>>& ActivePowerUps();

    static bool AlredyEquiped(const GameItem& item);
    static bool AlredyEquiped(const GameItem& item, std::string& key);
    static bool SkinSlotIsEmpty(SkinSlot slot);
    static bool WeaponSlotIsEmpty(int slotIndex);
    static int IDInSkinSlot(SkinSlot slot);
    static GameItem* ItemInSkinSlot(SkinSlot slot);
    /// What wearing the item would take off beyond its main slot: the skins in its further slots whose own
    /// main slot is another, each once. Empty for anything that is not worn.
    static std::vector<GameItem*> GetSkinConflicts(const GameItem& item);
    /// The wear slots a skin is drawn in: as authored, else those its garment covers.
    static std::vector<SkinSlot> OccupiedSlotsOf(const GameItemSkin& skin);
    /// The first object of that name anywhere below `root` (an accessory's point on a body), or null.
    static Engine::Transform* FindBelow(Engine::Transform& root, std::string_view name);

private:
    void OnWake() override;
    void OnDestroy() override;

    /// A new hero's weapons, held from the start, are his: owned and worn in their slots, so the shop offers
    /// to take them off rather than to sell them again.
    void OwnStartingWeapons();
    void ProceedWeapon(GameItem& item, bool equipOnly);
    void ProceedPatronContainer(GameItem& item);
    void ProceedSkin(GameItem& item, bool equipOnly);
    void ProceedAbility(GameItem& item);
    void ProceedPack(GameItem& item);
    void ProceedBonus(GameItem& item);
    void ProceedVehicle(GameItem& item);
    void ProceedPowerUp(GameItem& item, bool equipOnly);
    void RefreshBodies();
    /// Recounts the worn items' bonuses into the hero's stats.
    void UpdateHeroStats();
    void RefreshShop();
};

} // namespace Game
