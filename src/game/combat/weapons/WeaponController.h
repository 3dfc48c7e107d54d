#pragma once
// The weapon owner of the player and of people built on the same body: it maps weapons onto loadout slots,
// keeps one in hand, records attack requests until the animation fires them, and turns the weapon's
// notifications into hits, sounds, muzzle flashes, the camera's kick and the hud's ammunition counter.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/combat/weapons/WeaponTypes.h"

#include <string>
#include <vector>

namespace Engine {
class AudioSource;
namespace Ui {
class Image;
class Text;
} // namespace Ui
} // namespace Engine

namespace Game {

class GameItem;
class GameItemWeapon;
class HitEntity;
class PersonalWeapon;
class PlayerStoreProfile;
class RangedWeapon;
class Weapon;
namespace Character {
class Player;
}

struct WeaponSlot {
    WeaponSlotTypes WeaponSlotType = WeaponSlotTypes::None;
    Engine::Ref<Weapon> WeaponPrefab;   ///< the template held; empty when nothing is equipped
    Engine::Ref<Weapon> WeaponInstance; ///< the copy under the placeholder
    Engine::Ref<Engine::SceneObject> Placeholder;
    Engine::Ref<GameItem> BuyToUnlock; ///< bought before the slot can be used; empty for a free slot
    bool Available() const;
    static void Describe(Engine::Fields& fields);
};

struct WeaponSet {
    std::vector<WeaponSlot> Slots;
    bool Locked = false; ///< a quest keeps the player on one weapon

    bool ValidIndex(int index) const { return index >= 0 && index < int(Slots.size()); }
    Weapon* WeaponInSlot(int index) const;
    bool SlotIsEmpty(int index) const { return WeaponInSlot(index) == nullptr; }
    int FirstSlotOfType(WeaponSlotTypes type) const;
    WeaponSlot* GetFirstSlotOfType(WeaponSlotTypes type);
    WeaponSlot* GetEmptySlotOfType(WeaponSlotTypes type);
    int GetEmptySlotOfTypeInt(WeaponSlotTypes type) const;
    static void Describe(Engine::Fields& fields);
};

struct AttackTargetParameters {
    Game::AttackMethod AttackMethod = Game::AttackMethod::None;
    Engine::Ref<HitEntity> Victim;
    Engine::Vec3 Direction{0};
};

class WeaponController : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    bool DebugLog = false;
    Engine::Ref<Engine::AudioSource> AudioSource;
    Engine::Ref<HitEntity> OwnerEntity; ///< authored as "Owner": the entity that attacks
    Engine::Ref<Engine::Ui::Text> AmmoText;
    Engine::Ref<Engine::Ui::Image> WeaponImage;
    std::vector<Engine::Ref<Weapon>> Weapons;
    Engine::Ref<Game::PersonalWeapon> PersonalWeapon;
    std::string PersonalWeaponShootButtonName = "Fire1";
    Engine::Ref<Weapon> StartWeapon;
    Game::WeaponSet WeaponSet;
    Engine::Ref<Weapon> currentWeapon;
    int currentSlotIndex = 0;
    int currentWeaponIndex = 0;
    AttackTargetParameters attackTargetParameters;
    Engine::Ref<PlayerStoreProfile> playerProfile;
    Engine::Ref<Character::Player> player;
    float meleeWeaponDamageMultipler = 0;

    /// The current player's controller; null without a player.
    static WeaponController* OfPlayer();

    void Initialization();
    bool Initialized() const { return initialized_; }
    void OnExitToMenu();
    void Deinitialization();

    /// While the super-power button is held: fists in hand and the super power as the weapon.
    Weapon* CurrentWeapon();
    void ActivateFists();
    /// Fists for a move that needs both hands (a climb, the rope's pull, a swim); the slot put away is taken back up by
    /// `TakeBackAfterFreeHands` once the move is over, unless another slot was chosen in between.
    void FreeHands();
    void TakeBackAfterFreeHands();
    void ChooseSlot(int slotIndex);
    void SwitchWeapon(bool right);
    void InitWeapon(int index);
    void GetWeapon(const std::string& name);
    bool ActivateWeaponByType(WeaponArchetype archetype);
    void AddWeaponInList(Weapon& weapon);
    void RemoveWeaponFromList(Weapon& weapon);
    void HideWeapon();
    void ShowWeapon();
    void InitPersonalWeapon(PersonalWeaponType type);
    bool CheckIsThisWeaponControllerWeapon(const Weapon* weapon) const;
    void CheckReloadOnWakeUp();
    void Aim(bool) {}
    void Hold() {}
    void LostCurrentWeapon() {}

    void Attack();
    void Attack(HitEntity& victim);
    void Attack(Engine::Vec3 direction);
    void AttackWithWeapon() { InvokedAttack(); }
    void InvokedAttack();
    void MeleeWeaponAttack(int attackState);

    static WeaponSlotTypes GetTargetSlot(const Weapon& weapon);
    bool WeaponSlotIsEmpty(int slotIndex) const;
    /// The item ID the slot held before, or −1 when refused.
    int EquipWeapon(const GameItemWeapon& item, int slotIndex, bool temporary);
    void UnEquipWeapon(int slotIndex);
    void UpdateWeaponSlotPlaceholder(int slotIndex);
    void LockWeponSet() { WeaponSet.Locked = true; }
    void UnlockWeponSet() { WeaponSet.Locked = false; }
    void UpdatePlayerStats();
    void UpdateAmmoText();
    void UpdateAmmoText(RangedWeapon& weapon);
    void MakeShotFireKick(float kickPower);

private:
    void OnStart() override;
    void OnApplicationQuit() override { Deinitialization(); }
    void SubscribeExitToMenu();
    void MakeCurrent(Weapon* weapon);
    void DeInitWeapon(Weapon* weapon);
    void OnPerformAttack(Weapon& weapon);
    void OnInflictDamage(Weapon& weapon, HitEntity* owner, HitEntity& victim, Engine::Vec3 at, Engine::Vec3 vector,
                         float reduction);
    void OnAmmoChanged(Weapon& weapon);
    void OnRechargeStarted(Weapon& weapon);
    void FillSlots();

    bool initialized_ = false;
    bool exitSubscribed_ = false;
    int handsFreedFrom_ = -1; ///< the slot `FreeHands` put away, or -1
};

} // namespace Game
