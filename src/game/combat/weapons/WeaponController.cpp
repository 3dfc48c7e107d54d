/*
 * Keeps one weapon in a body's hand, moves pooled copies into and out of its slots, and turns what
 * the held weapon reports into hits, sounds, muzzle effects and ammunition text. A change of hand
 * runs DeInitWeapon on the old weapon, then MakeCurrent on the next. An attack takes two steps: an
 * Attack overload records the target, and InvokedAttack hands it to the weapon, whose events come
 * back to the handlers here. Slots and the Weapons list are separate stores that share
 * currentWeapon.
 */
#include "game/combat/weapons/WeaponController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/camera/effects/EffectManager.h"
#include "game/combat/weapons/MeleeWeapon.h"
#include "game/combat/weapons/PersonalWeapon.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/controls/Controls.h"
#include "game/damage/HitEntity.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sound/SoundControllers.h"
#include "game/interface/menus/UIGame.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/PlayerStoreProfile.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"

#include <algorithm>
#include <utility>

namespace Game {

static const bool weaponControllerRegistered = Engine::Register<WeaponController>();

// A slot without a BuyToUnlock item is open from the start.
bool WeaponSlot::Available() const { return !BuyToUnlock || ShopManager::BoughtAlredy(*BuyToUnlock); }

void WeaponSlot::Describe(Engine::Fields& fields) {
    fields.Add("WeaponSlotType", &WeaponSlot::WeaponSlotType)
        .Add("WeaponPrefab", &WeaponSlot::WeaponPrefab)
        .Add("WeaponInstance", &WeaponSlot::WeaponInstance)
        .Add("Placeholder", &WeaponSlot::Placeholder)
        .Add("BuyToUnlock", &WeaponSlot::BuyToUnlock);
}

void WeaponSet::Describe(Engine::Fields& fields) {
    fields.Add("Slots", &WeaponSet::Slots).Add("Locked", &WeaponSet::Locked);
}

// Returns the slot's prefab, not the copy that is held and fired, which is WeaponInstance. An
// index out of range gives null.
Weapon* WeaponSet::WeaponInSlot(int index) const {
    return ValidIndex(index) ? Slots[size_t(index)].WeaponPrefab.Get() : nullptr;
}

int WeaponSet::FirstSlotOfType(WeaponSlotTypes type) const {
    for (size_t i = 0; i < Slots.size(); ++i)
        if (Slots[i].WeaponSlotType == type) return int(i);
    return -1;
}

// The pointer leads into the Slots vector, so it must not be kept across a change in the number of
// slots.
WeaponSlot* WeaponSet::GetFirstSlotOfType(WeaponSlotTypes type) {
    int index = FirstSlotOfType(type);
    return index >= 0 ? &Slots[size_t(index)] : nullptr;
}

// Matches the exact type and ignores BuyToUnlock, whereas GetEmptySlotOfTypeInt also takes
// universal slots and passes over those still to be bought.
WeaponSlot* WeaponSet::GetEmptySlotOfType(WeaponSlotTypes type) {
    for (WeaponSlot& slot : Slots)
        if (slot.WeaponSlotType == type && !slot.WeaponPrefab) return &slot;
    return nullptr;
}

// The first fitting slot wins, whether exact or universal: an empty universal slot at index 2 is
// chosen before an empty slot of the right type at index 4. The result is -1 when nothing fits.
int WeaponSet::GetEmptySlotOfTypeInt(WeaponSlotTypes type) const {
    for (size_t i = 0; i < Slots.size(); ++i) {
        const WeaponSlot& slot = Slots[i];
        if ((slot.WeaponSlotType == type || slot.WeaponSlotType == WeaponSlotTypes::Universal) && slot.Available() &&
            !slot.WeaponPrefab)
            return int(i);
    }
    return -1;
}

void WeaponController::Describe(Engine::Fields& fields) {
    fields.Add("DebugLog", &WeaponController::DebugLog)
        .Add("AudioSource", &WeaponController::AudioSource)
        .Add("Owner", &WeaponController::OwnerEntity)
        .Add("AmmoText", &WeaponController::AmmoText)
        .Add("WeaponImage", &WeaponController::WeaponImage)
        .Add("Weapons", &WeaponController::Weapons)
        .Add("PersonalWeapon", &WeaponController::PersonalWeapon)
        .Add("PersonalWeaponShootButtonName", &WeaponController::PersonalWeaponShootButtonName)
        .Add("StartWeapon", &WeaponController::StartWeapon)
        .Add("WeaponSet", &WeaponController::WeaponSet)
        .Add("currentWeapon", &WeaponController::currentWeapon);
}

// Null when there is no player manager, no current player or no controller on that player, so
// callers have to check.
WeaponController* WeaponController::OfPlayer() {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    Character::Player* current = players ? players->Player.Get() : nullptr;
    return current ? current->Get<WeaponController>() : nullptr;
}

void WeaponController::OnStart() {
    // A body without the player's initialiser (a test dummy, a person) sets itself up.
    if (!initialized_ && !Get<Character::Player>()) Initialization();
    SubscribeExitToMenu();
}

void WeaponController::SubscribeExitToMenu() {
    // The hero is set up while the world wakes, possibly before the game screen: it is joined on the first
    // chance after both exist.
    if (exitSubscribed_ || !initialized_) return;
    if (UI::UIGame* game = UI::UIGame::Instance()) {
        game->OnExitInMenu.Add(this, &WeaponController::OnExitToMenu);
        exitSubscribed_ = true;
    }
}

// Runs once; later calls return at the flag. The order matters: the subscription checks
// initialized_, and both the stats and the fists work on weapon copies that FillSlots has to
// create first.
void WeaponController::Initialization() {
    if (initialized_) return;
    initialized_ = true;
    playerProfile = Get<PlayerStoreProfile>();
    player = Get<Character::Player>();
    OwnerEntity = Get<HitEntity>();
    if (!OwnerEntity)
        Engine::Log::Error("Can't find owner!");
    else if (player && !AmmoText)
        Engine::Log::Error("AmmoText is not set");
    if (!AudioSource) AudioSource = Get<Engine::AudioSource>();
    if (auto* sound = Get<BaseSoundController>()) sound->IsInGameSound = true;
    attackTargetParameters.AttackMethod = AttackMethod::None;
    SubscribeExitToMenu();
    FillSlots();
    UpdatePlayerStats();
    ActivateFists();
}

// A slot that already has its copy keeps it. Copies end up inactive here, and MakeCurrent later
// wakes the one that goes into the hand.
void WeaponController::FillSlots() {
    for (size_t i = 0; i < WeaponSet.Slots.size(); ++i) {
        WeaponSlot& slot = WeaponSet.Slots[i];
        if (slot.WeaponPrefab && !slot.WeaponInstance) UpdateWeaponSlotPlaceholder(int(i));
        if (Weapon* instance = slot.WeaponInstance.Get()) instance->Owner().SetActive(false);
    }
}

// Acts only on the default player's controller; a controller on another body ignores the event.
void WeaponController::OnExitToMenu() {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    if (players && players->DefaulPlayer() && players->DefaulPlayer()->Get<WeaponController>() == this)
        Deinitialization();
}

// Ends the weapon's own state but leaves it in hand, active and with its events still hooked,
// unlike DeInitWeapon.
void WeaponController::Deinitialization() {
    if (Weapon* weapon = currentWeapon.Get()) weapon->DeInit();
}

// More than a getter: while the player holds the personal weapon's button, it puts the fists in
// hand and returns the personal weapon, which does not become currentWeapon. Otherwise it puts out
// the personal weapon's flame and returns the held weapon, which may be null.
Weapon* WeaponController::CurrentWeapon() {
    Game::PersonalWeapon* special = PersonalWeapon.Get();
    if (special && player && UI::Controls::GetButton(PersonalWeaponShootButtonName)) {
        ActivateFists();
        return special;
    }
    if (special) special->ForceNoFlame();
    return currentWeapon.Get();
}

// Expects the previous weapon to have been put away by DeInitWeapon. Null just empties the hand.
// The object is activated before Init, and the callbacks capture this controller, so they must not
// outlive it.
void WeaponController::MakeCurrent(Weapon* weapon) {
    currentWeapon = weapon;
    if (!weapon) return;
    if (WeaponImage) WeaponImage->Icon = weapon->image;
    weapon->Owner().SetActive(true);
    weapon->Init();
    weapon->PerformAttackEvent = [this](Weapon& w) { OnPerformAttack(w); };
    weapon->InflictDamageEvent = [this](Weapon& w, HitEntity* owner, HitEntity& victim, Engine::Vec3 at,
                                        Engine::Vec3 vector,
                                        float reduction) { OnInflictDamage(w, owner, victim, at, vector, reduction); };
    auto* ranged = dynamic_cast<RangedWeapon*>(weapon);
    // A gun with an EnergyCost, like a weapon that is not ranged, gets no ammunition hooks and has
    // the text hidden.
    if (ranged && ranged->EnergyCost == 0) {
        ranged->AmmoChangedEvent = [this](Weapon& w) { OnAmmoChanged(w); };
        ranged->RechargeStartedEvent = [this](Weapon& w) { OnRechargeStarted(w); };
        if (AmmoText) AmmoText->Owner().SetActive(true);
        UpdateAmmoText(*ranged);
    } else if (AmmoText)
        AmmoText->Owner().SetActive(false);
}

// The attack and damage events are cut before DeInit runs, so nothing the weapon does while
// shutting down can reach this controller through them. Null is accepted, which lets callers pass
// an empty hand.
void WeaponController::DeInitWeapon(Weapon* weapon) {
    if (!weapon) return;
    weapon->PerformAttackEvent = nullptr;
    weapon->InflictDamageEvent = nullptr;
    weapon->DeInit();
    if (AmmoText) AmmoText->Owner().SetActive(false);
    weapon->Owner().SetActive(false);
}

void WeaponController::ActivateFists() {
    // A locked set keeps its weapon. It is set up again only if the hud shows another icon or
    // there is no hud image to compare with.
    if (WeaponSet.Locked) {
        Weapon* held = currentWeapon.Get();
        if (held && (!WeaponImage || WeaponImage->Icon != held->image)) MakeCurrent(held);
        return;
    }
    WeaponSlot* fists = WeaponSet.GetFirstSlotOfType(WeaponSlotTypes::None);
    Weapon* target = fists ? fists->WeaponInstance.Get() : nullptr;
    if (!target) return; // a body without fists keeps what it holds
    // Fists already in hand and active are left alone, so repeated calls, such as those from
    // CurrentWeapon on a held button, do not restart them.
    if (target && target == currentWeapon.Get() && target->Owner().ActiveSelf()) return;
    DeInitWeapon(currentWeapon.Get());
    MakeCurrent(target);
}

// Remembers the slot for TakeBackAfterFreeHands. With slot 2 in hand, the first call stores 2; a
// second finds the fists in hand and a slot already stored, so 2 stays. Nothing is stored if the
// weapon did not leave the hand, as with a locked set.
void WeaponController::FreeHands() {
    Weapon* held = currentWeapon.Get();
    ActivateFists();
    // Only a weapon of the slot last chosen is remembered: that is the one the player picked.
    const bool fromSlot = held && WeaponSet.ValidIndex(currentSlotIndex) &&
                          WeaponSet.Slots[size_t(currentSlotIndex)].WeaponInstance.Get() == held;
    if (handsFreedFrom_ < 0 && fromSlot && currentWeapon.Get() != held) handsFreedFrom_ = currentSlotIndex;
}

void WeaponController::TakeBackAfterFreeHands() {
    if (handsFreedFrom_ < 0) return;
    // The memory is cleared before the checks, so an attempt that fails is not repeated later.
    const int slot = std::exchange(handsFreedFrom_, -1);
    WeaponSlot* fists = WeaponSet.GetFirstSlotOfType(WeaponSlotTypes::None);
    // If something other than the fists is in hand by now, it stays there.
    if (!fists || !fists->WeaponInstance || currentWeapon.Get() != fists->WeaponInstance.Get()) return;
    if (!WeaponSet.ValidIndex(slot) || !WeaponSet.Slots[size_t(slot)].WeaponInstance) return; // emptied meanwhile
    ChooseSlot(slot);
}

// A locked set or a bad index changes nothing. A valid but empty slot leaves no weapon in hand,
// and the Attack overloads then return early.
void WeaponController::ChooseSlot(int slotIndex) {
    if (WeaponSet.Locked || !WeaponSet.ValidIndex(slotIndex)) return;
    handsFreedFrom_ = -1; // the player's own choice stands
    DeInitWeapon(currentWeapon.Get());
    MakeCurrent(WeaponSet.Slots[size_t(slotIndex)].WeaponInstance.Get());
    currentSlotIndex = slotIndex;
}

// Steps through the Weapons list and wraps at both ends. With three weapons, going left from 0
// gives -1, then 2; going right from 2 gives 3, which InitWeapon reduces to 0 by its modulo.
void WeaponController::SwitchWeapon(bool right) {
    if (Weapons.size() < 2) return;
    currentWeaponIndex += right ? 1 : -1;
    if (currentWeaponIndex < 0) currentWeaponIndex += int(Weapons.size());
    InitWeapon(currentWeaponIndex);
}

void WeaponController::InitWeapon(int index) {
    if (Weapons.empty() || index < 0) return;
    DeInitWeapon(currentWeapon.Get());
    MakeCurrent(Weapons[size_t(index) % Weapons.size()].Get());
}

// Looks for the name of the scene object, not the weapon's Name field. An unknown name falls back
// to the first entry.
void WeaponController::GetWeapon(const std::string& name) {
    if (Weapons.empty()) return;
    int found = 0;
    for (size_t i = 0; i < Weapons.size(); ++i)
        if (Weapons[i] && Weapons[i]->Owner().Name() == name) {
            found = int(i);
            break;
        }
    InitWeapon(found);
}

// Takes the first weapon of the archetype in list order, and a ranged one only if it has
// ammunition. False means the hand is unchanged, which is also the answer for a list of fewer than
// two.
bool WeaponController::ActivateWeaponByType(WeaponArchetype archetype) {
    if (Weapons.size() < 2) return false;
    for (auto& ref : Weapons) {
        Weapon* weapon = ref.Get();
        if (!weapon || weapon->Archetype != archetype) continue;
        auto* ranged = dynamic_cast<RangedWeapon*>(weapon);
        if (archetype == WeaponArchetype::Ranged && (!ranged || ranged->AmmoCount() <= 0)) continue;
        DeInitWeapon(currentWeapon.Get());
        MakeCurrent(weapon);
        return true;
    }
    return false;
}

// A weapon already listed is not added twice, so stepping through the list meets it once.
void WeaponController::AddWeaponInList(Weapon& weapon) {
    for (auto& ref : Weapons)
        if (ref.Get() == &weapon) return;
    Weapons.emplace_back(&weapon);
}

void WeaponController::RemoveWeaponFromList(Weapon& weapon) {
    auto it = std::find_if(Weapons.begin(), Weapons.end(), [&](auto& ref) { return ref.Get() == &weapon; });
    if (it == Weapons.end()) return;
    ActivateWeaponByType(WeaponArchetype::Melee);
    Weapons.erase(std::find_if(Weapons.begin(), Weapons.end(), [&](auto& ref) { return ref.Get() == &weapon; }));
}

// Toggles only the object: the weapon stays current with its events hooked, and ShowWeapon brings
// it back without a new Init.
void WeaponController::HideWeapon() {
    if (Weapon* weapon = currentWeapon.Get()) weapon->Owner().SetActive(false);
}

void WeaponController::ShowWeapon() {
    if (Weapon* weapon = currentWeapon.Get()) weapon->Owner().SetActive(true);
}

void WeaponController::InitPersonalWeapon(PersonalWeaponType type) {
    if (Game::PersonalWeapon* special = PersonalWeapon.Get()) {
        special->Init();
        special->SelectMode(int(type));
    }
}

// Completes the reload of an empty held gun at once instead of waiting for the timed one. The
// personal weapon is left out.
void WeaponController::CheckReloadOnWakeUp() {
    auto* ranged = dynamic_cast<RangedWeapon*>(currentWeapon.Get());
    if (ranged && !dynamic_cast<Game::PersonalWeapon*>(ranged) && ranged->AmmoInCartridgeCount() <= 0)
        ranged->RechargeFinish();
}

// The three overloads strike nothing yet; they store the method and target for InvokedAttack. The
// CurrentWeapon call also matters for its effect, since it may switch to the fists for the
// personal weapon.
void WeaponController::Attack() {
    if (!CurrentWeapon()) return;
    attackTargetParameters.AttackMethod = AttackMethod::Attack;
}

void WeaponController::Attack(HitEntity& victim) {
    if (!CurrentWeapon()) return;
    attackTargetParameters.AttackMethod = AttackMethod::AttackEntity;
    attackTargetParameters.Victim = &victim;
}

void WeaponController::Attack(Engine::Vec3 direction) {
    if (!CurrentWeapon()) return;
    attackTargetParameters.AttackMethod = AttackMethod::AttackByDirection;
    attackTargetParameters.Direction = direction;
}

// The weapon is looked up again, so a change of hand since the Attack call counts. The stored
// method is not cleared, and a further call without a new Attack repeats the same kind of attack.
void WeaponController::InvokedAttack() {
    Weapon* weapon = CurrentWeapon();
    if (!weapon) return;
    switch (attackTargetParameters.AttackMethod) {
    case AttackMethod::AttackEntity:
        weapon->Attack(OwnerEntity.Get(), attackTargetParameters.Victim.Get());
        break;
    case AttackMethod::AttackByDirection:
        weapon->Attack(OwnerEntity.Get(), attackTargetParameters.Direction);
        break;
    // Covers a plain attack as well as None, the value before any target was recorded.
    default:
        weapon->Attack(OwnerEntity.Get());
    }
}

// Does nothing unless the weapon in hand is a MeleeWeapon; attackState is passed on as it is.
void WeaponController::MeleeWeaponAttack(int attackState) {
    if (auto* melee = dynamic_cast<MeleeWeapon*>(currentWeapon.Get())) melee->MeleeAttack(attackState);
}

void WeaponController::OnPerformAttack(Weapon& weapon) {
    weapon.PlayAttackSound(AudioSource.Get());
    auto* ranged = dynamic_cast<RangedWeapon*>(&weapon);
    if (!ranged) return;
    Engine::Ref<Engine::Transform> muzzle = ranged->Muzzle;
    ShotSFXType type = ranged->ShotSfx;
    // The muzzle and type go in as parameters because a coroutine keeps copies of those, while
    // captures would die with the temporary lambda. The weapon may be gone by the end of the
    // frame, so the muzzle reference is tested after the wait.
    StartRoutine([](Engine::Ref<Engine::Transform> at, ShotSFXType kind) -> Engine::Routine {
        co_await Engine::EndOfFrame();
        WeaponManager* manager = WeaponManager::Instance();
        if (manager && at) manager->StartShootSFX(at.Get(), kind);
    }(muzzle, type));
    MakeShotFireKick(ranged->FireKickPower);
}

void WeaponController::OnInflictDamage(Weapon& weapon, HitEntity* owner, HitEntity& victim, Engine::Vec3 at,
                                       Engine::Vec3 vector, float reduction) {
    // The multiplier from UpdatePlayerStats counts for the player's melee weapons only. At 1.5, a
    // blade with a Damage of 20 hits for 30, while a gun with the same Damage stays at 20.
    float multiplier = player && weapon.Archetype == WeaponArchetype::Melee ? meleeWeaponDamageMultipler : 1;
    victim.OnHit(weapon.WeaponDamageType, owner, multiplier * weapon.Damage, at, vector, reduction);
}

void WeaponController::OnAmmoChanged(Weapon& weapon) {
    if (auto* ranged = dynamic_cast<RangedWeapon*>(&weapon)) UpdateAmmoText(*ranged);
}

void WeaponController::OnRechargeStarted(Weapon& weapon) {
    if (auto* ranged = dynamic_cast<RangedWeapon*>(&weapon)) ranged->PlayRechargeSound(AudioSource.Get());
}

// Pistols and SMGs share one slot type, as rifles and shotguns do. A type without a case of its
// own ends as Universal.
WeaponSlotTypes WeaponController::GetTargetSlot(const Weapon& weapon) {
    switch (weapon.Type) {
    case WeaponTypes::None:
        return WeaponSlotTypes::None;
    case WeaponTypes::Melee:
        return WeaponSlotTypes::Melee;
    case WeaponTypes::Pistol:
    case WeaponTypes::SMG:
        return WeaponSlotTypes::Additional;
    case WeaponTypes::Rifle:
    case WeaponTypes::Shotgun:
        return WeaponSlotTypes::Main;
    case WeaponTypes::Heavy:
        return WeaponSlotTypes::Heavy;
    }
    return WeaponSlotTypes::Universal;
}

bool WeaponController::WeaponSlotIsEmpty(int slotIndex) const {
    return !WeaponSet.ValidIndex(slotIndex) || !WeaponSet.Slots[size_t(slotIndex)].WeaponPrefab;
}

// Returns the item ID that the loadout held for this slot, 0 if there was none or no profile, and
// -1 if the set is locked or the index is bad.
int WeaponController::EquipWeapon(const GameItemWeapon& item, int slotIndex, bool temporary) {
    if (WeaponSet.Locked || !WeaponSet.ValidIndex(slotIndex)) return -1;
    // The fists come first, so the old copy is normally out of the hand before it goes back to the
    // pool.
    if (slotIndex == currentSlotIndex) ActivateFists();
    int previous = 0;
    std::string key = Loadout::KeyFromWeaponSlot(slotIndex);
    if (PlayerStoreProfile* profile = playerProfile.Get()) {
        auto& weapons = profile->CurrentLoadout().Weapons;
        if (auto it = weapons.find(key); it != weapons.end()) previous = it->second;
        weapons[key] = item.ID;
    }
    WeaponSet.Slots[size_t(slotIndex)].WeaponPrefab = item.Weapon;
    UpdateWeaponSlotPlaceholder(slotIndex);
    Weapon* copy = WeaponSet.Slots[size_t(slotIndex)].WeaponInstance.Get();
    // A temporary gun gets unlimited ammunition. The flag is written on each equip, as a pooled
    // copy may still carry the value from its last use.
    if (auto* ranged = dynamic_cast<RangedWeapon*>(copy)) ranged->IsFiniteAmmo = !temporary;
    if (dynamic_cast<MeleeWeapon*>(copy)) UpdatePlayerStats();
    if (!temporary && playerProfile) playerProfile->SaveLoadout();
    return previous;
}

// The slot's copy goes back to the pool and both references are dropped, so the slot counts as
// empty. In the loadout, 0 stands for no item.
void WeaponController::UnEquipWeapon(int slotIndex) {
    if (WeaponSet.Locked || !WeaponSet.ValidIndex(slotIndex)) return;
    if (slotIndex == currentSlotIndex) ActivateFists();
    WeaponSlot& slot = WeaponSet.Slots[size_t(slotIndex)];
    if (PlayerStoreProfile* profile = playerProfile.Get())
        profile->CurrentLoadout().Weapons[Loadout::KeyFromWeaponSlot(slotIndex)] = 0;
    slot.WeaponPrefab.Reset();
    if (Weapon* instance = slot.WeaponInstance.Get()) {
        if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&instance->Owner());
    }
    slot.WeaponInstance.Reset();
    if (playerProfile) playerProfile->SaveLoadout();
}

// Brings the slot's copy in line with its prefab: the old copy goes back, then a new one is
// fetched. The slot stays without a copy if it has no prefab or the pool gives none.
void WeaponController::UpdateWeaponSlotPlaceholder(int slotIndex) {
    if (!WeaponSet.ValidIndex(slotIndex) || !PoolManager::Exists()) return;
    WeaponSlot& slot = WeaponSet.Slots[size_t(slotIndex)];
    PoolManager& pools = PoolManager::Instance();
    if (Weapon* old = slot.WeaponInstance.Get()) {
        // A copy still in hand must be unhooked and forgotten before it returns to the pool, or
        // this controller would go on using an object that the pool can lend out again.
        if (old == currentWeapon.Get()) DeInitWeapon(old), currentWeapon.Reset();
        pools.ReturnToPool(&old->Owner());
    }
    slot.WeaponInstance.Reset();
    if (!slot.WeaponPrefab) return;
    Weapon* copy = pools.GetFromPool(*slot.WeaponPrefab);
    if (!copy) return;
    Engine::Transform& t = copy->GetTransform();
    // The local transform is reset after the parenting, so a reused copy sits exactly on its
    // placeholder whatever its last place was. Without a placeholder it hangs on the controller's
    // own object.
    t.SetParent(slot.Placeholder ? &slot.Placeholder->GetTransform() : &GetTransform(), false);
    t.SetLocalPosition(Engine::Vec3(0));
    t.SetLocalRotation(Engine::Math::Identity);
    t.SetLocalScale(Engine::Vec3(1));
    slot.WeaponInstance = copy;
    copy->Owner().SetActive(false);
}

// Applies to a player who is not a transformer. Besides the damage multiplier, the copy in slot 1
// is refreshed if it is a MeleeWeapon, which is why EquipWeapon calls this after placing one.
void WeaponController::UpdatePlayerStats() {
    if (!player || player->IsTransformer) return;
    meleeWeaponDamageMultipler = player->stats.GetPlayerStat(Character::Stats::StatsList::MeleeWeaponDamage);
    if (WeaponSet.ValidIndex(1))
        if (auto* melee = dynamic_cast<MeleeWeapon*>(WeaponSet.Slots[1].WeaponInstance.Get()))
            melee->UpdateStats(*player);
}

void WeaponController::UpdateAmmoText() {
    if (auto* ranged = dynamic_cast<RangedWeapon*>(currentWeapon.Get())) UpdateAmmoText(*ranged);
}

// Bodies without a player never write the text, even if they hold a gun.
void WeaponController::UpdateAmmoText(RangedWeapon& weapon) {
    if (player && AmmoText) AmmoText->SetText(weapon.AmmoCountText());
}

// Creates and plays one kick per shot, with the gun's FireKickPower as its angle in degrees. Shots
// by bodies without a player leave the camera still.
void WeaponController::MakeShotFireKick(float kickPower) {
    if (!player) return;
    auto* effects = Character::CameraEffects::EffectManager::Instance();
    if (!effects) return;
    auto& kick = effects->Create<Character::CameraEffects::FireKick>();
    kick.KickAngle = kickPower;
    kick.Play();
}

// Null is never a match, even when the hand is empty.
bool WeaponController::CheckIsThisWeaponControllerWeapon(const Weapon* weapon) const {
    return weapon && weapon == currentWeapon.Get();
}

} // namespace Game
