#pragma once
// The base of every weapon: fists, blades, firearms, launchers, the super power and the guns on vehicles. A
// weapon never hurts anything itself: it raises its damage notification for each victim and its owner (a
// weapon controller or a vehicle gun) turns that into a hit. What all weapons share lives here.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/IconCode.h"
#include "game/combat/weapons/WeaponTypes.h"
#include "game/damage/DamageType.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine

namespace Game {

class HitEntity;

class Weapon : public Engine::Component {
public:
    using AttackEvent = std::function<void(Weapon&)>;
    /// (weapon, owner, victim, hit position, hit vector, defence reduction)
    using DamageEvent = std::function<void(Weapon&, HitEntity*, HitEntity&, Engine::Vec3, Engine::Vec3, float)>;

    static void Describe(Engine::Fields& fields);

    bool DebugLog = false;
    WeaponArchetype Archetype = WeaponArchetype::Ranged;
    WeaponTypes Type = WeaponTypes::None;
    AmmoTypes AmmoType = AmmoTypes::None;
    WeaponNameList WeaponNameInList = WeaponNameList::None;
    std::string Name;         ///< shown by the combo meter; the catalogue name when empty
    float AttackDistance = 0; ///< metres; 0 or less becomes the camera's reach, or 1 for melee
    float Damage = 0;         ///< of one hit; 0 or less becomes 1
    DamageType WeaponDamageType = DamageType::Bullet;
    float DefenceIgnorence = 0; ///< taken off the victim's defence multiplier
    float AttackDelay = 0;      ///< seconds between attacks; 0 or less becomes 1
    Engine::Ref<Engine::AudioClip> SoundAttack;
    Engine::Ref<Engine::AudioClip> SoundHit;
    Engine::IconCode image; ///< the weapon's icon on the hud and the slot buttons
    Engine::Ref<HitEntity> WeaponOwner;
    bool Unique = false;
    std::vector<Engine::Ref<Engine::SceneObject>> WeaponObjects; ///< the visible model
    Engine::Vec2 AimOffset{0};     ///< right and up, scaled by the distance to the look point
    double lastAttackTime = -1000; ///< game seconds

    /// One subscriber each: the owning controller sets them when the weapon comes into hand.
    AttackEvent PerformAttackEvent;
    DamageEvent InflictDamageEvent;

    /// Binds the weapon to the nearest entity above it; a body part hands over to its character.
    virtual void Init();
    virtual void DeInit() {}
    virtual void Attack(HitEntity* owner) = 0;
    virtual void Attack(HitEntity* owner, Engine::Vec3 direction) = 0;
    virtual void Attack(HitEntity* owner, HitEntity* victim) = 0;

    void SetWeaponOwner(HitEntity* newOwner);
    bool IsOnCooldown() const;
    static void PlaySound(Engine::AudioSource* source, Engine::AudioClip* clip);
    void PlayAttackSound(Engine::AudioSource* source);
    void PlayHitSound(Engine::Vec3 position) const;

protected:
    void OnStart() override;
    /// The nearest entity on this object or above, through a body part to its character.
    HitEntity* FindOwner() const;
    void RaiseAttack() {
        if (PerformAttackEvent) PerformAttackEvent(*this);
    }
    void RaiseDamage(HitEntity* owner, HitEntity& victim, Engine::Vec3 at, Engine::Vec3 vector, float reduction) {
        if (InflictDamageEvent) InflictDamageEvent(*this, owner, victim, at, vector, reduction);
    }
};

} // namespace Game
