/*
 * Carries a hit from its source to the entity's health and, if that runs out, to its death.
 * Explosions and both forms of Die end in OnHit, which applies the defence, records the blow,
 * lowers the health that HealthStat returns and calls OnDie once it is used up. OnDie marks the
 * entity dead, then tells the entity manager, the listeners and the game events. While Dead is
 * set, further hits and deaths are ignored, until Initialization or Resurrect clears it.
 * HitEntityOf stands apart and finds the entity that a ray has struck.
 */
#include "game/damage/HitEntity.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/EntityManager.h"
#include "game/combat/Explosions.h"
#include "game/combat/HitEffects.h"
#include "game/damage/CharacterSource.h"
#include "game/quests/GameEventManager.h"

#include <algorithm>

namespace Game {

namespace {
// Room reserved on waking, not a limit: the list still grows past it.
constexpr int DefenceCapacity = 10;
}

static const bool hitEntityRegistered = Engine::Register<HitEntity>() && Engine::Register<CharacterSource>();

void HitEntity::Describe(Engine::Fields& fields) {
    fields.Add("Faction", &HitEntity::Faction)
        .Add("MainCollider", &HitEntity::MainCollider)
        .Add("HitEffect", &HitEntity::HitEffect)
        .Add("Immortal", &HitEntity::Immortal)
        .Add("Health", &HitEntity::Health)
        .Add("Defence", &HitEntity::Defence)
        .Add("ExperienceForAKill", &HitEntity::ExperienceForAKill)
        .Add("NpcShootVectorOffset", &HitEntity::NpcShootVectorOffset)
        .Add("IsDebug", &HitEntity::IsDebug);
}

HitEntity::HitEntity() : Health("Health", 100, 0) {}

void HitEntity::OnWake() { Defence.Init(DefenceCapacity); }

void HitEntity::Initialization(bool setUpHealth, bool registerIManager) {
    // Listeners of the previous life are dropped here, so those interested in the coming death
    // must subscribe after this call.
    DiedEvent.Clear();
    Dead = false;
    if (setUpHealth) HealthStat().Setup();
    if (registerIManager) EntityManager::Instance().Register(*this);
    // A pooled entity starts a new life: no blow, killer or kick of the last one is left to be counted.
    LastDamageType = DamageType::Instant;
    LastDamage = 0;
    LastHitVector = Engine::Vec3(0);
    LastHitOwner = {};
    KilledByAbillity = WeaponNameList::None;
}

void HitEntity::Drowning(float, float) {}

void HitEntity::Resurrect(bool registerInManager) {
    // Unlike Initialization, this leaves the DiedEvent listeners and the record of the last hit in
    // place.
    if (!Dead) return;
    HealthStat().Setup();
    Dead = false;
    if (registerInManager) EntityManager::Instance().Register(*this);
    ResurrectedEvent();
}

void HitEntity::Die() { Die(nullptr); }

void HitEntity::Die(HitEntity* lastHitOwner) {
    // Death goes through an ordinary hit of twice the current health: with 80 left the damage is
    // 160, and a defence of 0.5 against Instant still lets 80 through. An immortal entity lives
    // on.
    OnHit(DamageType::Instant, lastHitOwner, 2 * HealthStat().Current, Engine::Vec3(0), Engine::Vec3(0), 0);
}

void HitEntity::OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos,
                      Engine::Vec3 hitVector, float defenceReduction) {
    // Leaving before anything is written keeps the record of the killing blow.
    if (Dead) return;
    float defence = Defence.GetValue(damageType);
    LastHitOwner = owner;
    LastHitVector = hitVector;
    // Summed defences may exceed 1; a hit removes at most all of its damage and never heals.
    float removed = defence > defenceReduction ? std::min(defence - defenceReduction, 1.0f) : 0.0f;
    // With damage 50, defence 0.6 and a reduction of 0.2, the share removed is 0.4 and 30 remains.
    // A reduction of 0.6 or more lets the full 50 through, never more.
    damage -= damage * removed;
    LastDamage = damage;
    LastDamageType = damageType;
    if (!Immortal) {
        // With shared health this is the owner's stat, yet the events and the OnDie below are this
        // entity's own.
        CharacterStat& health = HealthStat();
        health.Change(-damage);
        OnHitEvent(owner);
        // DamageEvent follows the death check, so its listeners may find the entity already dead.
        if (health.Current <= 0) OnDie();
        DamageEvent(damage, owner);
    }
    SpecifficEffect(hitPos);
}

void HitEntity::SpecifficEffect(Engine::Vec3 hitPos) { HitEffects::Play(HitEffect, hitPos); }

bool HitEntity::OnHealthPickUp(float hp) {
    if (CharacterStat& health = HealthStat(); !Dead && health.Current < health.Max) health.Change(hp);
    return false;
}

void HitEntity::OnDieEventCaller() { OnDie(); }

void HitEntity::OnDie() {
    if (Dead) return;
    // Set before anyone is told, so a listener that hits or kills this entity again gets nowhere
    // and the death is announced once.
    Dead = true;
    EntityManager::Instance().OnDeath(*this);
    DiedEvent();
    if (GameEventManager* events = GameEventManager::Instance())
        events->Event.NpcKilledEvent(GetTransform().Position(), Faction, this, LastHitOwner.Get());
}

IExplodable<ExplosionSimple>* HitEntity::Explode(ExplosionSimple& explosion) {
    if (explosion.TryRegisterEntity(*this)) {
        const ExplosionSimple::Message& message = explosion.currentMessage;
        OnHit(explosion.DamageType, explosion.Initiator(), message.Damage, message.TargetPos, message.Direction, 0);
    }
    return this;
}

IExplodable<FrostExplosion>* HitEntity::Explode(FrostExplosion& explosion) {
    // The blow lands at the entity's own position and has no direction, unlike that of the simple
    // explosion.
    if (explosion.TryRegisterEntity(*this))
        OnHit(explosion.DamageType, explosion.Initiator(), explosion.currentMessage.Damage, GetTransform().Position(),
              Engine::Vec3(0), 0);
    return this;
}

Engine::Vec3 HitEntity::NPCShootVectorOffset() const {
    const Engine::Transform& t = GetTransform();
    return t.Right() * NpcShootVectorOffset.x + t.Up() * NpcShootVectorOffset.y + t.Forward() * NpcShootVectorOffset.z;
}

HitEntity* HitEntityOf(const Engine::RaycastHit& hit) {
    Engine::SceneObject* object = hit.Object();
    if (!object) return hit.Body ? hit.Body->Owner().Get<HitEntity>() : nullptr;
    if (HitEntity* entity = object->Get<HitEntity>()) return entity;
    if (!hit.Body) return nullptr;
    // A hull of several boxes (a car's cabin above its body) hangs the further boxes below the one that carries
    // the hull's health: the nearest entity up from the struck box, within its own body, is the one struck.
    const Engine::Transform& top = hit.Body->GetTransform();
    for (Engine::Transform* at = object->GetTransform().Parent(); at; at = at->Parent()) {
        if (HitEntity* entity = at->Owner().Get<HitEntity>()) return entity;
        // Tested after the lookup, so that the body's own object still counts; climbing further
        // could credit the hit to whatever the body hangs under.
        if (at == &top) break;
    }
    return nullptr;
}

} // namespace Game
