#pragma once
// Firearms: a cartridge that loses one shot per attack and refills from a reserve by a timed reload, a
// scatter cone, shotgun pellets, hits found by a ray through the crosshair (or from the muzzle for other
// shooters), a refusal to fire at a friend under the crosshair and the noise of the player's shots. The
// stamina-fed gun, the minigun that spins up and the gun with a second muzzle differ only in those rules.

#include "engine/scene/Routine.h"
#include "game/combat/weapons/Weapon.h"
#include "game/damage/AttackState.h"

namespace Engine {
class Transform;
}

namespace Game {

struct CastResult;
class JointAmmoContainer;
namespace Character {
class Player;
}

class RangedWeapon : public Weapon {
public:
    static constexpr float SaveAmmoTime = 5;
    static constexpr float TimeToDisableBigGunModel = 1; ///< seconds after the last use
    static constexpr const char* MuzzleName = "Muzzle";

    static void Describe(Engine::Fields& fields);

    Game::RangedWeaponType RangedWeaponType = Game::RangedWeaponType::Pistol;
    bool BigGun = false; ///< the model shows only while in use
    ShotSFXType ShotSfx = ShotSFXType::Gun;
    Engine::Ref<Engine::SceneObject> Tracer; ///< set for a gun that draws bullet traces
    Engine::Ref<Engine::AudioClip> RechargeSound;
    int ShotgunBulletsCount = 8;
    float RechargeDelay = 1; ///< seconds
    float ScatterAngle = 0;  ///< degrees, half the cone
    float FireKickPower = 0; ///< degrees of camera kick per shot
    bool IsFiniteAmmo = true;
    float ShootAlarmRange = 10; ///< metres
    Engine::Ref<Engine::Transform> Muzzle;
    bool IgnoreMuzzleDirection = false;
    Engine::Ref<Engine::Transform> Pole;
    bool IsRecharging = false;
    Engine::Ref<JointAmmoContainer> AmmoContainer;
    float RangedFireDistanceNPC = 15;
    int AmmoCartridgeCapacity = 1;
    int AmmoOutOfCartridgeCount = 0; ///< own reserve when there is no shared container
    int ammoInCartridgeCount = 0;
    float EnergyCost = 0; ///< stamina per shot; 0 for a gun fed with ammunition
    Engine::Vec3 LastHitDirectionVector{0};
    Engine::Vec3 LastHitPosition{0};
    double LastGetStateTime = 0;
    double rechargeStartTime = 0;
    float saveAmmoTimer = 5;
    bool scatterCalculateFromMuzzle = false;
    Engine::Ref<Character::Player> player;
    float maxScatterRadius = 0;

    AttackEvent AmmoChangedEvent, RechargeStartedEvent, RechargeSuccessfullEvent;
    Engine::Event<Weapon&> AfterAttackEvent; ///< several listeners: visuals and the controller

    virtual int AmmoInCartridgeCount() const;
    virtual void SetAmmoInCartridgeCount(int count) { ammoInCartridgeCount = count; }
    virtual int AmmoCount() const;
    virtual std::string AmmoCountText() const;
    virtual RangedAttackState GetRangedAttackState();
    virtual void ChangeAmmo(int amount);

    void Init() override;
    void DeInit() override;
    void Attack(HitEntity* owner) override;
    void Attack(HitEntity* owner, Engine::Vec3 direction) override;
    void Attack(HitEntity* owner, HitEntity* victim) override;

    int Reserve() const;
    bool IsCartridgeEmpty() const { return AmmoInCartridgeCount() <= 0; }
    float GetRechargeStatus() const;
    void RechargeCall();
    void RechargeFinish();
    void PlayRechargeSound(Engine::AudioSource* source) const;
    Engine::Vec3 ScatterVector() const { return GetScatterVector(); }
    void SetScatterCalculateFromMuzzle() { scatterCalculateFromMuzzle = true; }
    bool PrepareAttack();
    void OnShootAlarm(HitEntity* owner, HitEntity* victim);
    void MakeShootTrace(Engine::Vec3 direction, float length);

    static int CharacterLayer();

protected:
    void OnStart() override;
    void OnFrame() override;
    Engine::Vec3 GetScatterVector() const;
    /// What one pellet does where its cast ended: the hit, the trace, the visuals' record and the noise.
    void Landed(HitEntity* owner, const CastResult& result, Engine::Vec3 direction);
    /// Whether the holder's stamina, not a cartridge, pays for each shot.
    virtual bool IsPlayersStaminaGun() const;
    /// Whether a friend of the owner stands where the gun points; `needsHuman` looks for a person only.
    bool FriendUnderAim(bool needsHuman) const;
    void CheckRecharge();
    Engine::Routine Recharge();
    Engine::Vec3 MuzzlePosition() const;
    void ShowModel(bool visible);
    /// The holder's aiming arm goes back to its own hand from this gun's barrel.
    void LetGoOfAim();
    void RaiseAmmoChanged() {
        if (AmmoChangedEvent) AmmoChangedEvent(*this);
    }
};

/// A gun that spends the player's stamina instead of cartridges.
class EnergyAmmoRangedWeapon : public RangedWeapon {
public:
    static void Describe(Engine::Fields& fields);

    float EnergyPerShot = 10;

    int AmmoInCartridgeCount() const override;
    int AmmoCount() const override { return AmmoInCartridgeCount(); }
    std::string AmmoCountText() const override { return std::to_string(AmmoInCartridgeCount()); }
    RangedAttackState GetRangedAttackState() override;
    void ChangeAmmo(int amount) override;
    bool IsPlayersStaminaGun() const override;
    /// Nothing to discharge, the stamina stays the hero's; the arm still lets go of this gun's barrel.
    void DeInit() override { LetGoOfAim(); }
};

/// A gun whose barrel must spin up before it fires.
class MinigunRangedWeapon : public RangedWeapon {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> RotatedObject;
    Engine::Ref<Engine::Transform> RotationAxisY;
    float RotateToShooting = 10; ///< spin at which it fires
    float CrankingCounter = 1;   ///< spin gained per second of asking
    float currentRotateSpeed = 0;

    RangedAttackState GetRangedAttackState() override;
    void DeInit() override;

private:
    void OnFixedStep() override;
};

/// Laser eyes: a second muzzle for the beam visual.
class FireEyes : public RangedWeapon {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Transform> SecondMuzzle;
};

/// Unhooks a vehicle's pooled gun from its owner's events, ends it and sends it back to its pool.
void GiveBackToPool(RangedWeapon& weapon);
/// The same for a held gun, forgotten first, so that a later return never takes another owner's.
template <class HeldWeapon>
void GiveBackToPool(Engine::Ref<HeldWeapon>& held) {
    if (HeldWeapon* weapon = held.Get()) {
        held.Reset();
        GiveBackToPool(static_cast<RangedWeapon&>(*weapon));
    }
}

} // namespace Game
