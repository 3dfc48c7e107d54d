#pragma once
// Everything that can be hurt: the player, people, ragdoll parts, drivers' hit boxes, vehicles, bosses. One
// hit goes through the entity's per-kind defence, lowers its health unless it is immortal, and may kill it
// once; death and resurrection are announced to listeners. Subclasses override the virtual operations.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/combat/Explodable.h"
#include "game/combat/Faction.h"
#include "game/combat/weapons/WeaponTypes.h"
#include "game/damage/CharacterStat.h"
#include "game/damage/DamageType.h"
#include "game/damage/Defence.h"

namespace Engine {
class Collider;
struct RaycastHit;
} // namespace Engine

namespace Game {

class ExplosionSimple;
class FrostExplosion;

class HitEntity : public Engine::Component, public IExplodable<ExplosionSimple>, public IExplodable<FrostExplosion> {
public:
    static void Describe(Engine::Fields& fields);

    HitEntity();

    Game::Faction Faction = Game::Faction::NoneFaction;
    Engine::Ref<Engine::Collider> MainCollider;
    HitEffectType HitEffect = HitEffectType::Blood;
    bool Immortal = false; ///< hits are recorded, health never changes
    Engine::Vec3 LastHitVector{0};
    float LastDamage = 0; ///< after defence
    Engine::Ref<HitEntity> LastHitOwner;
    DamageType LastDamageType = DamageType::Instant;
    bool IsInWater = false;
    CharacterStat Health;
    bool Dead = false;
    WeaponNameList KilledByAbillity = WeaponNameList::None;
    Game::Defence Defence;
    float ExperienceForAKill = 100;
    bool IsDebug = false;

    /// After health changed: (damage after defence, who dealt it or null).
    Engine::Event<float, HitEntity*> DamageEvent;
    /// After health changed, before the death check: who dealt the hit, or null.
    Engine::Event<HitEntity*> OnHitEvent;
    Engine::Event<> DiedEvent;
    Engine::Event<> ResurrectedEvent;

    virtual void Initialization(bool setUpHealth, bool registerIManager);
    /// Water damage; nothing here, humanoids drown.
    virtual void Drowning(float waterHeight, float drowningDamageCounter);
    virtual void Resurrect(bool registerInManager);
    virtual void Die();
    virtual void Die(HitEntity* lastHitOwner);
    /// `defenceReduction` lowers the defence against this hit, never below none.
    virtual void OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos,
                       Engine::Vec3 hitVector, float defenceReduction);
    virtual void SpecifficEffect(Engine::Vec3 hitPos);
    /// Heals a living, hurt entity; answers false whatever happened.
    virtual bool OnHealthPickUp(float hp);
    virtual void OnDieEventCaller();
    virtual void OnDie();
    IExplodable<ExplosionSimple>* Explode(ExplosionSimple& explosion) override;
    IExplodable<FrostExplosion>* Explode(FrostExplosion& explosion) override;

    bool IsDead() const { return Dead; }
    /// Whether `damage` would reach the current health, defence aside.
    bool DeadByDamage(float damage) const { return damage >= HealthStat().Current; }
    /// The health that hits change: the entity's own, or the one it shares with another entity.
    CharacterStat& HealthStat() { return healthOwner ? healthOwner->Health : Health; }
    const CharacterStat& HealthStat() const { return healthOwner ? healthOwner->Health : Health; }
    /// From now on hits take `owner`'s own health (its stat, not a copy); null goes back to the own health.
    void ShareHealth(HitEntity* owner) { healthOwner = owner == this ? nullptr : owner; }
    bool SharesHealth() const { return bool(healthOwner); }
    /// The aim offset in world axes; the stored one is in the entity's right, up and forward.
    Engine::Vec3 NPCShootVectorOffset() const;
    void SetNPCShootVectorOffset(Engine::Vec3 offset) { NpcShootVectorOffset = offset; }
    /// The stored offset, in the entity's own axes.
    Engine::Vec3 LocalShootVectorOffset() const { return NpcShootVectorOffset; }

protected:
    void OnWake() override;
    void OnStart() override {}

    Engine::Vec3 NpcShootVectorOffset{0};

private:
    Engine::Ref<HitEntity> healthOwner;
};

/// The entity that a ray's hit lands on: the one on the struck collider's own object, else the nearest one above
/// it within the body the collider belongs to, up to that body's own. A person's auto-aim sphere is such a
/// collider (a shot through it hits the person), and so is each further box of a car's hull.
HitEntity* HitEntityOf(const Engine::RaycastHit& hit);

} // namespace Game
