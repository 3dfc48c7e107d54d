/*
 * Arms a humanoid character with a pooled weapon kit, keeps at most one weapon current and turns
 * that weapon's events into sound, muzzle effects and damage. Setting up takes the kit from the
 * pool, hangs its placeholders on the character's hands and picks a weapon; putting away undoes
 * this in reverse and hands the kit back. Attacking is split in two: the attack state is computed
 * and a victim stored first, while the animator's state behaviours later find the weapon component
 * through the animated character and set off the shot or the melee hit during the clip.
 */
#include "game/combat/npc/SmartHumanoidWeaponController.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/npc/SpecificNPCLinks.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/pickups/PickUp.h"
#include "game/combat/weapons/MeleeWeapon.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/framework/pools/PoolManager.h"

namespace Game {

// Runs during static initialisation, so the types are registered as a side effect of loading the
// program. The && chain stops at the first registration that returns false, leaving the later ones
// undone.
static const bool smartHumanoidWeaponControllerRegistered =
    Engine::Register<SmartHumanoidWeaponController>() && Engine::Register<WeaponForSmartHumanoidNPC>() &&
    Engine::RegisterStateBehaviour<NPCShootingAssistant>() && Engine::RegisterStateBehaviour<NPCMeleeHitAssistant>() &&
    Engine::RegisterStateBehaviour<ForceGetOutReset>();

namespace {
constexpr float LoopEnd = 0.9f; ///< normalised time after which a looping shot may fire again

/// The weapon component of the armed controller that runs the animator's character.
SmartHumanoidWeaponController* WeaponsOf(Engine::Animator& animator) {
    auto* npc = animator.Owner().Get<BaseNPC>();
    // The cast gives null when the character is currently run by another kind of controller, so
    // callers must be ready for a null result.
    auto* smart = npc ? dynamic_cast<SmartHumanoidController*>(npc->CurrentController()) : nullptr;
    return smart ? smart->WeaponController.Get() : nullptr;
}

// Does nothing if either side is missing. Otherwise the zero offset and identity rotation make the
// object sit exactly on its new parent, whatever pose it had under the old one.
void Reparent(Engine::SceneObject* object, Engine::SceneObject* under) {
    if (!object || !under) return;
    object->GetTransform().SetParent(&under->GetTransform(), false);
    object->GetTransform().SetLocalPose(Engine::Vec3(0), Engine::Math::Identity);
}
} // namespace

// Kit

void WeaponForSmartHumanoidNPC::Describe(Engine::Fields& fields) {
    fields.Add("RightHandWeaponPlaceholder", &WeaponForSmartHumanoidNPC::RightHandWeaponPlaceholder)
        .Add("LeftHandWeaponPlaceholder", &WeaponForSmartHumanoidNPC::LeftHandWeaponPlaceholder);
}

void WeaponForSmartHumanoidNPC::Init(BaseNPC& npc, SmartHumanoidWeaponController& controller) {
    // Must come first: on a fresh kit this call fills weaponsInCase, which the loop below hands to
    // the controller.
    WeaponsInitialize();
    currentWeaponController = &controller;
    if (SpecificNPCLinks* links = npc.SpecificNpcLinks.Get()) {
        Reparent(RightHandWeaponPlaceholder.Get(), links->RightHand.Get());
        Reparent(LeftHandWeaponPlaceholder.Get(), links->LeftHand.Get());
    }
    for (const Engine::Ref<Weapon>& weapon : weaponsInCase)
        if (weapon) controller.Weapons.push_back(weapon);
}

// The first call collects the weapons and notes their spare ammunition; each later call only puts
// that ammunition back, because the kit is reused through the pool. A gun collected with 30 spare
// rounds and returned with 12 starts its next use with 30 again.
void WeaponForSmartHumanoidNPC::WeaponsInitialize() {
    if (!collected_) {
        collected_ = true;
        for (Weapon* weapon : Owner().GetAllInChildren<Weapon>(true)) {
            weaponsInCase.emplace_back(weapon);
            auto* ranged = dynamic_cast<RangedWeapon*>(weapon);
            // Weapons that are not guns store a 0, which keeps both lists the same length so that
            // one index fits both.
            weaponsStartAmmo.push_back(ranged ? ranged->AmmoOutOfCartridgeCount : 0);
            // All weapons start switched off; InitWeapon switches on the one that is chosen.
            weapon->Owner().SetActive(false);
        }
        return;
    }
    for (size_t i = 0; i < weaponsInCase.size(); ++i)
        if (auto* ranged = dynamic_cast<RangedWeapon*>(weaponsInCase[i].Get()))
            ranged->AmmoOutOfCartridgeCount = weaponsStartAmmo[i];
}

// The placeholders hang on the character's hands while the kit is in use, so they must return
// under the kit before it is pooled, or they would stay behind on the character.
void WeaponForSmartHumanoidNPC::DeInit() {
    if (SmartHumanoidWeaponController* controller = currentWeaponController.Get()) controller->Weapons.clear();
    currentWeaponController.Reset();
    Reparent(RightHandWeaponPlaceholder.Get(), &Owner());
    Reparent(LeftHandWeaponPlaceholder.Get(), &Owner());
}

// Controller

void SmartHumanoidWeaponController::Describe(Engine::Fields& fields) {
    fields.Add("DebugLog", &SmartHumanoidWeaponController::DebugLog)
        .Add("WeaponAudio", &SmartHumanoidWeaponController::WeaponAudio);
}

void SmartHumanoidWeaponController::Init(BaseNPC& npc) {
    controllerOwner = npc.StatusNpc.Get();
    SpecificNPCLinks* links = npc.SpecificNpcLinks.Get();
    usingWeapons = links ? links->UsingWeapons : Engine::Ref<Engine::SceneObject>{};
    Weapons.clear();
    if (usingWeapons && PoolManager::Exists()) {
        Engine::SceneObject& kit = PoolManager::Instance().GetFromPool(*usingWeapons);
        Reparent(&kit, &Engine::Component::Owner());
        kit.SetActive(true);
        if (auto* weapons = kit.Get<WeaponForSmartHumanoidNPC>()) {
            currentInitedWeapons = weapons;
            weapons->Init(npc, *this);
        }
    }
    // A single weapon is taken directly, because ActivateWeaponByType refuses lists shorter than
    // two. With several, the first gun that has ammunition wins, then the first melee weapon; if
    // neither exists, no weapon is current.
    if (Weapons.size() == 1)
        ChangeWeapon(Weapons.front().Get());
    else if (!ActivateWeaponByType(WeaponArchetype::Ranged))
        ActivateWeaponByType(WeaponArchetype::Melee);
}

void SmartHumanoidWeaponController::DeInit() {
    controllerOwner.Reset();
    // The weapon belongs to the kit, so its events, which point at this controller, are unhooked
    // before the kit goes back to the pool.
    DeInitWeapon();
    if (WeaponForSmartHumanoidNPC* kit = currentInitedWeapons.Get()) {
        kit->DeInit();
        if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(kit);
    }
    currentInitedWeapons.Reset();
    Weapons.clear();
}

void SmartHumanoidWeaponController::ForgetAttack() {
    attackVictim_.Reset();
    attackState = AttackState{};
}

// An empty hand counts as melee.
WeaponArchetype SmartHumanoidWeaponController::CurrentArchetype() const {
    return currentWeapon ? currentWeapon->Archetype : WeaponArchetype::Melee;
}

// Each gun overwrites the value, so the last one in the list decides: guns with 10 and then 20
// give 20. Without a gun the caller's fallback comes back unchanged.
float SmartHumanoidWeaponController::RangedFireDistanceNPC(float fallback) const {
    for (const Engine::Ref<Weapon>& weapon : Weapons)
        if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon.Get())) fallback = ranged->RangedFireDistanceNPC;
    return fallback;
}

// Returns true when a weapon of the wanted archetype is in hand afterwards. Ammunition is tested
// only for guns being switched to, not for the weapon already held.
bool SmartHumanoidWeaponController::ActivateWeaponByType(WeaponArchetype archetype) {
    if (currentWeapon && currentWeapon->Archetype == archetype) return true;
    if (Weapons.size() < 2) return false;
    for (const Engine::Ref<Weapon>& ref : Weapons) {
        Weapon* weapon = ref.Get();
        if (!weapon || weapon->Archetype != archetype) continue;
        if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon); ranged && ranged->AmmoCount() <= 0) continue;
        ChangeWeapon(weapon);
        return true;
    }
    return false;
}

void SmartHumanoidWeaponController::ChangeWeapon(Weapon* weapon) {
    if (!weapon || weapon == currentWeapon.Get()) return;
    DeInitWeapon();
    InitWeapon(*weapon);
}

void SmartHumanoidWeaponController::InitWeapon(Weapon& weapon) {
    currentWeapon = &weapon;
    weapon.Owner().SetActive(true);
    weapon.Init();
    // These handlers capture this controller by raw pointer, so DeInitWeapon has to clear them
    // before the weapon passes to another owner.
    weapon.PerformAttackEvent = [this](Weapon& w) { OnWeaponAttack(w); };
    weapon.InflictDamageEvent = [this](Weapon& w, HitEntity* owner, HitEntity& victim, Engine::Vec3 at, Engine::Vec3 v,
                                       float reduction) { OnWeaponDamage(w, owner, victim, at, v, reduction); };
    if (auto* ranged = dynamic_cast<RangedWeapon*>(&weapon))
        ranged->RechargeStartedEvent = [this](Weapon& w) { OnReloadStarted(w); };
}

void SmartHumanoidWeaponController::DeInitWeapon() {
    Weapon* weapon = currentWeapon.Get();
    // Cleared before the weapon is shut down, so code that runs during its DeInit already finds no
    // current weapon.
    currentWeapon.Reset();
    if (!weapon) return;
    weapon->PerformAttackEvent = nullptr;
    weapon->InflictDamageEvent = nullptr;
    if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon)) ranged->RechargeStartedEvent = nullptr;
    weapon->DeInit();
    weapon->Owner().SetActive(false);
}

// Builds the state afresh on each call, so nothing lingers from the previous one. A gun reports
// its type even when no attack is wanted, but aims only when one is. A gun can attack only in the
// Shoot state; a melee weapon on cooldown is reported as Idle and therefore cannot attack.
AttackState SmartHumanoidWeaponController::UpdateAttackState(bool attack) {
    attackState = AttackState{};
    Weapon* weapon = currentWeapon.Get();
    auto* ranged = dynamic_cast<RangedWeapon*>(weapon);
    auto* melee = dynamic_cast<MeleeWeapon*>(weapon);
    if (ranged) attackState.RangedWeaponType = ranged->RangedWeaponType;
    if (attack && ranged) {
        attackState.Aim = true;
        attackState.RangedAttackState = ranged->GetRangedAttackState();
        attackState.CanAttack = attackState.RangedAttackState == RangedAttackState::Shoot;
    } else if (attack && melee) {
        attackState.MeleeWeaponType = melee->MeleeType;
        attackState.MeleeAttackState = melee->IsOnCooldown() ? MeleeAttackState::Idle : melee->GetMeleeAttackState();
        attackState.CanAttack = attackState.MeleeAttackState != MeleeAttackState::None &&
                                attackState.MeleeAttackState != MeleeAttackState::Idle;
    }
    return attackState;
}

// Only remembers the victim; InvokedAttack strikes it later and does nothing if none is stored.
void SmartHumanoidWeaponController::Attack(HitEntity* target) { attackVictim_ = target; }

void SmartHumanoidWeaponController::InvokedAttack() {
    Weapon* weapon = currentWeapon.Get();
    if (!weapon || !attackVictim_) return;
    weapon->Attack(controllerOwner.Get(), attackVictim_.Get());
}

void SmartHumanoidWeaponController::MeleeWeaponAttack(int state) {
    if (auto* melee = dynamic_cast<MeleeWeapon*>(currentWeapon.Get())) melee->MeleeAttack(state);
}

// Anything that is not a gun, including an empty hand, counts as having ammunition.
bool SmartHumanoidWeaponController::CheckCurrentWeaponAmmoExist() const {
    auto* ranged = dynamic_cast<RangedWeapon*>(currentWeapon.Get());
    return !ranged || ranged->AmmoCount() > 0;
}

void SmartHumanoidWeaponController::DropAmmunitionInHand(PickUpManager& pickups, Engine::Vec3 at) const {
    if (auto* ranged = dynamic_cast<RangedWeapon*>(currentWeapon.Get()))
        pickups.GenerateBulletsOnPoint(at, ranged->AmmoType);
}

// Only switches the object off: the weapon stays current and keeps its event handlers.
// NPCShootingAssistant holds its shot back while the weapon is inactive.
void SmartHumanoidWeaponController::HideWeapon() {
    if (currentWeapon) currentWeapon->Owner().SetActive(false);
}

void SmartHumanoidWeaponController::ShowWeapon() {
    if (currentWeapon) currentWeapon->Owner().SetActive(true);
}

void SmartHumanoidWeaponController::CheckReloadOnWakeUp() {
    if (auto* ranged = dynamic_cast<RangedWeapon*>(currentWeapon.Get()); ranged && ranged->IsRecharging)
        ranged->RechargeFinish();
}

void SmartHumanoidWeaponController::OnWeaponAttack(Weapon& weapon) {
    weapon.PlayAttackSound(WeaponAudio.Get());
    if (auto* ranged = dynamic_cast<RangedWeapon*>(&weapon))
        if (WeaponManager* manager = WeaponManager::Instance(); manager && ranged->Muzzle)
            manager->StartShootSFX(ranged->Muzzle.Get(), ranged->ShotSfx);
}

void SmartHumanoidWeaponController::OnReloadStarted(Weapon& weapon) {
    if (auto* ranged = dynamic_cast<RangedWeapon*>(&weapon)) ranged->PlayRechargeSound(WeaponAudio.Get());
}

void SmartHumanoidWeaponController::OnWeaponDamage(Weapon& weapon, HitEntity* owner, HitEntity& victim,
                                                   Engine::Vec3 hitPos, Engine::Vec3 hitVector,
                                                   float defenceReduction) {
    victim.OnHit(weapon.WeaponDamageType, owner, weapon.Damage, hitPos, hitVector, defenceReduction);
}

// State behaviours

// The armed controller is pooled apart from the character: asked afresh each time, never one that has
// since gone to somebody else.
void NPCShootingAssistant::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    weapons = WeaponsOf(animator);
    // Fits the clip's speed to the weapon's rate: a delay of 0.5 seconds gives a ShootSpeed of 2.
    // A zero delay is skipped to avoid dividing by it, leaving the parameter as it was.
    if (Weapon* weapon = weapons ? weapons->CurrentWeapon() : nullptr)
        if (weapon->AttackDelay > 0) animator.SetFloat("ShootSpeed", 1 / weapon->AttackDelay);
    shooted = false;
}

void NPCShootingAssistant::OnStateUpdate(Engine::Animator&, const Engine::AnimatorStateInfo& info, int) {
    Weapon* weapon = weapons ? weapons->CurrentWeapon() : nullptr;
    if (!shooted && weapon && weapon->Owner().ActiveInHierarchy()) {
        weapons->AttackWithWeapon();
        shooted = true;
    }
    // The whole part of the normalised time counts finished loops, so cutting it off leaves the
    // place in the current one: 2.95 gives 0.95, which is past LoopEnd.
    if (info.NormalizedTime - float(int(info.NormalizedTime)) > LoopEnd) shooted = false;
}

void NPCMeleeHitAssistant::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    weapons = WeaponsOf(animator);
    // Read once on entry, so the hit uses this value even if the parameter changes before the
    // first update.
    meleeAttackState = animator.GetInt("Melee");
    hitted = false;
}

void NPCMeleeHitAssistant::OnStateUpdate(Engine::Animator&, const Engine::AnimatorStateInfo&, int) {
    if (hitted) return;
    // Set before the weapon check, so each entry into the state gets a single try, made on its
    // first update.
    hitted = true;
    if (weapons) weapons->MeleeWeaponAttack(meleeAttackState);
}

void ForceGetOutReset::OnStateEnter(Engine::Animator&, const Engine::AnimatorStateInfo&, int) { reseted = false; }

void ForceGetOutReset::OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int) {
    // Waits until nine tenths of the clip have played, then clears the flag once per entry, so a
    // ForceGet set again later in the same state is left alone.
    if (reseted || info.NormalizedTime <= LoopEnd) return;
    animator.SetBool("ForceGet", false);
    reseted = true;
}

} // namespace Game
