/*
 * Carries out blasts: each one collects the colliders around it once, then damages, pushes or
 * freezes what it finds, with the effect fading over distance. Init is the entry for both families
 * and runs from start to finish in one call: store the arguments, show the effect, visit the
 * targets, go back to the pool. In ExplosionBase's family a visit fills currentMessage and hands
 * the explosion to the target. Explosion instead keeps the values for the collider at hand in its
 * current fields, which HitEntityRule, PushVehicle and PushBody read, so those make sense only
 * inside ExplosionProcess.
 */
#include "game/combat/Explosions.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/effects/WeaponEffects.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/BodyPartDamageReciever.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/ragdoll/RagdollStatus.h"
#include "game/damage/HitEntity.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/props/PdoConfiguration.h"
#include "game/framework/props/PseudoDynamicObject.h"
#include "game/player/Human.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"

#include <array>

namespace Game {

static const bool explosionsRegistered =
    Engine::Register<ExplosionSimple>() && Engine::Register<FrostExplosion>() && Engine::Register<Explosion>();

namespace {
// Index goes in the high half and Generation in the low half, so the same index with another
// generation gives a different key. Index 3 with Generation 7 gives 0x0000000300000007.
uint64_t Key(const Engine::Object& object) {
    Engine::Handle handle = object.GetHandle();
    return (uint64_t(handle.Index) << 32) | handle.Generation;
}

/// The falloff shared by both generations: never below nothing, never above the full effect.
float Share(float distance, float range) {
    // Guards the division below; a blast without range has no effect. With a range of 10, a
    // distance of 2.5 gives 0.75 and one of 12 gives -0.2, clamped to 0.
    if (range <= 0) return 0;
    return Engine::Math::Clamp01(1 - distance / range);
}

void EmitVisual(Engine::Vec3 at, Engine::SceneObject* fx, Engine::AudioClip* sound) {
    if (ExplosionSFX* effects = ExplosionSFX::Instance()) effects->Emit(at, fx, sound, 1);
}

void ReturnSelf(Engine::Component& self) {
    if (PoolManager::Exists() && PoolManager::Instance().IsInUse(self.Owner()))
        PoolManager::Instance().ReturnToPool(&self.Owner());
}

/// The colliders a blast reaches: active ones on the mask that no ignored object holds. Each blast keeps
/// its own list, so one set off during another's visits cannot disturb it.
int Gather(Engine::Vec3 centre, float range, Engine::LayerMask mask, const IgnoredObjects& ignored,
           std::array<Engine::Ref<Engine::Collider>, ExplosionBase::MaxColliders>& found) {
    if (range <= 0) return 0;
    int count = Engine::Physics::OverlapSphere(centre, range, found, mask);
    // Packs the accepted colliders to the front in place; kept never runs ahead of i, so no unread
    // entry is overwritten. If entries 1 and 3 of five are ignored, 0, 2 and 4 end up at 0, 1 and
    // 2 and the result is 3. Slots past the result hold leftovers and must not be read.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        Engine::Collider* collider = found[size_t(i)].Get();
        if (!collider || (!ignored.empty() && AreaEffect::OneOfThem(ignored, collider->Owner()))) continue;
        found[size_t(kept++)] = collider;
    }
    return kept;
}

// Asked right before each visit, because the visits before it may have destroyed or switched off
// this collider.
bool StillThere(const Engine::Ref<Engine::Collider>& ref) {
    Engine::Collider* collider = ref.Get();
    return collider && collider->IsActiveAndEnabled();
}
} // namespace

// Climbs from the object to the top of its hierarchy for each ignored root, so ignoring a vehicle
// covers its parts too. Ignored objects that no longer exist are skipped.
bool AreaEffect::OneOfThem(const IgnoredObjects& ignored, const Engine::SceneObject& object) {
    for (const auto& ref : ignored) {
        const Engine::SceneObject* root = ref.Get();
        if (!root) continue;
        for (const Engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
            if (&t->Owner() == root) return true;
    }
    return false;
}

void ExplosionBase::Describe(Engine::Fields& fields) {
    fields.Add("range", &ExplosionBase::range)
        .Add("maxDamage", &ExplosionBase::maxDamage)
        .Add("DamageType", &ExplosionBase::DamageType)
        .Add("ExplosionFxPrefab", &ExplosionBase::ExplosionFxPrefab)
        .Add("ExplosionSound", &ExplosionBase::ExplosionSound)
        .Add("AffectedLayerMask", &ExplosionBase::AffectedLayerMask)
        .Add("ExplosionBlockerLayerMask", &ExplosionBase::ExplosionBlockerLayerMask);
}

// The fields must be set before ExplosionProcess, as the falloff and the damage are worked out
// from them. Going back to the pool comes last, when nothing more is read from this object.
void ExplosionBase::Init(HitEntity* initiator, float maximumDamage, float explosionRange, IgnoredObjects ignored) {
    explosionInitiator = initiator;
    range = explosionRange;
    maxDamage = maximumDamage;
    EmitVisual(GetTransform().Position(), ExplosionFxPrefab.Get(), ExplosionSound.Get());
    ExplosionProcess(ignored);
    ReturnSelf(*this);
}

void ExplosionBase::Init(HitEntity* initiator, float maximumDamage, float explosionRange, std::optional<float> force,
                         IgnoredObjects ignored) {
    // Has to come before Init, which does the whole blast. Without a value the force set earlier
    // stays.
    if (force) EvaluateForce(*force);
    Init(initiator, maximumDamage, explosionRange, std::move(ignored));
}

void ExplosionBase::ExplosionProcess(const IgnoredObjects& ignored) {
    std::array<Engine::Ref<Engine::Collider>, MaxColliders> found;
    int count = Gather(GetTransform().Position(), range, AffectedLayerMask, ignored, found);
    for (int i = 0; i < count; ++i)
        if (StillThere(found[size_t(i)])) ApplyEffect(*found[size_t(i)]);
    // The object is reused, and keys left here would make TryRegisterEntity turn those entities
    // away in the next blast.
    processedEntities.clear();
}

bool ExplosionBase::TryRegisterEntity(const HitEntity& entity) { return processedEntities.insert(Key(entity)).second; }

bool ExplosionBase::TargetIsBlocked(Engine::Vec3 point) const {
    Engine::RaycastHit hit;
    return Engine::Physics::Linecast(GetTransform().Position(), point, hit, ExplosionBlockerLayerMask,
                                     Engine::TriggerInteraction::Ignore);
}

float ExplosionBase::Falloff(float distance) const { return Share(distance, range); }

void ExplosionSimple::Describe(Engine::Fields& fields) {
    ExplosionBase::Describe(fields);
    fields.Add("MinDamageToReplaceHumanOnRagdoll", &ExplosionSimple::MinDamageToReplaceHumanOnRagdoll)
        .Add("ChangeHumanOnRagdoll", &ExplosionSimple::ChangeHumanOnRagdoll)
        .Add("MaxForce", &ExplosionSimple::MaxForce)
        .Add("ForceMultipliers", &ExplosionSimple::ForceMultipliers);
}

void ExplosionSimple::FillMessage(Engine::Vec3 targetPos) {
    Engine::Vec3 offset = targetPos - GetTransform().Position();
    currentMessage.TargetPos = targetPos;
    currentMessage.Distance = Engine::Math::Length(offset);
    currentMessage.Direction = currentMessage.Distance > 0 ? offset / currentMessage.Distance : Engine::Math::Up;
    // At 4 metres of a 10 metre range the share is 0.6, so 1000 force and 100 damage become 600
    // and 60.
    float share = Falloff(currentMessage.Distance);
    currentMessage.Force = MaxForce * share;
    currentMessage.Damage = maxDamage * share;
}

void ExplosionSimple::ApplyEffect(Engine::Collider& collider) {
    IExplodable<ExplosionSimple>* target = nullptr;
    // Looks just at the components on the collider's own object, and the first one that accepts
    // this explosion type gets the visit.
    for (const auto& component : collider.Owner().Components())
        if ((target = dynamic_cast<IExplodable<ExplosionSimple>*>(component.get()))) break;
    if (!target) return;
    // Distance counts from the nearest point of the bounds, so a large target is hurt by its near
    // side rather than its middle.
    Engine::Vec3 point = collider.WorldBounds().ClosestPoint(GetTransform().Position());
    if (TargetIsBlocked(point)) return;
    FillMessage(point);
    target->Explode(*this);
}

void FrostExplosion::Describe(Engine::Fields& fields) {
    ExplosionBase::Describe(fields);
    fields.Add("freezeTimeSeconds", &FrostExplosion::freezeTimeSeconds)
        .Add("frozenMaterial", &FrostExplosion::frozenMaterial);
}

void FrostExplosion::FillMessage(Engine::Vec3 applyPos) {
    currentMessage.applyPos = applyPos;
    currentMessage.applyDirection = applyPos - GetTransform().Position();
    currentMessage.SqrDistance = Engine::Math::Dot(currentMessage.applyDirection, currentMessage.applyDirection);
    float distance = std::sqrt(currentMessage.SqrDistance);
    // Damage falls with the square of the distance: halfway out, at 5 of 10 metres, it is still 1
    // - 25/100 = 0.75 of the maximum, where the linear falloff would give 0.5.
    float share = range > 0 ? Engine::Math::Clamp01(1 - currentMessage.SqrDistance / (range * range)) : 0;
    currentMessage.Damage = maxDamage * share;
    // Freezing fades more slowly: 0.75 of the time is left at 5 of 10 metres and 0.5 at the edge,
    // where the damage is already 0.
    currentMessage.FreezeTime = range > 0 ? ActualFreezeTime * Engine::Math::Clamp01(1 - 0.5f * distance / range) : 0;
}

void FrostExplosion::ApplyEffect(Engine::Collider& collider) {
    IExplodable<FrostExplosion>* target = nullptr;
    for (const auto& component : collider.Owner().Components())
        if ((target = dynamic_cast<IExplodable<FrostExplosion>*>(component.get()))) break;
    if (!target) return;
    Engine::Vec3 point = collider.WorldBounds().ClosestPoint(GetTransform().Position());
    if (TargetIsBlocked(point)) return;
    FillMessage(point);
    target->Explode(*this);
}

void Explosion::Describe(Engine::Fields& fields) {
    fields.Add("AffectedLayerMask", &Explosion::AffectedLayerMask)
        .Add("ExplosionBlockerLayerMask", &Explosion::ExplosionBlockerLayerMask)
        .Add("ExplosionFxPrefab", &Explosion::ExplosionFxPrefab)
        .Add("ExplosionSound", &Explosion::ExplosionSound)
        .Add("ExplosionRange", &Explosion::ExplosionRange)
        .Add("MaxDamage", &Explosion::MaxDamage)
        .Add("DamageType", &Explosion::DamageType)
        .Add("MinDamageToReplaceHumanOnRagdoll", &Explosion::MinDamageToReplaceHumanOnRagdoll)
        .Add("ChangeHumanOnRagdoll", &Explosion::ChangeHumanOnRagdoll)
        .Add("MaxForce", &Explosion::MaxForce)
        .Add("ForceMultipliers", &Explosion::ForceMultipliers);
}

void Explosion::Init(HitEntity* initiator, float maximumDamage, float range, IgnoredObjects ignored) {
    explosionInitiator = initiator;
    currentMaxDamage = maximumDamage;
    ExplosionRange = range;
    MaxDamage = maximumDamage;
    EmitVisual(GetTransform().Position(), ExplosionFxPrefab.Get(), ExplosionSound.Get());
    ExplosionProcess(ignored);
    oldLayersList.clear();
    ReturnSelf(*this);
}

bool Explosion::TargetIsBlocked(Engine::Vec3 point) const {
    Engine::RaycastHit hit;
    return Engine::Physics::Linecast(GetTransform().Position(), point, hit, ExplosionBlockerLayerMask,
                                     Engine::TriggerInteraction::Ignore);
}

void Explosion::PushBody(Engine::RigidBody* body, Engine::Vec3 force, Engine::Vec3 torque) const {
    // A mass of 4 is left alone and one of exactly 4.5 is pushed. Callers may pass null when the
    // object has no body.
    if (TargetIsBlocked(currentTargetPos) || !body || body->Mass() < MinMassToBeExploded) return;
    body->AddForce(force, Engine::ForceMode::Impulse);
    if (Engine::Math::Length(torque) > 0) body->AddTorque(torque, Engine::ForceMode::Impulse);
}

void Explosion::HitEntityRule(HitEntity& entity) {
    // A shielded collider returns before the entity is recorded, so another limb of the same body
    // that is in the open can still take the hit.
    if (!entity.IsActiveAndEnabled() || TargetIsBlocked(currentTargetPos)) return;
    // A body with many colliders is hurt once, by the first open one in the list, which need not
    // be the nearest.
    for (auto& done : explodedEntities)
        if (done.Get() == &entity) return;
    entity.OnHit(DamageType, explosionInitiator.Get(), currentDamage, currentTargetPos, currentDirection, 0);
    explodedEntities.emplace_back(&entity);
    // The switch covers more than people: with it off, ragdoll parts and vehicles that are hit
    // entities get no push here either.
    if (!ChangeHumanOnRagdoll) return;
    Engine::Vec3 throwBody = ForceMultipliers.human * currentForce * currentDirection + Engine::Math::Up;
    if (auto* human = dynamic_cast<Character::Human*>(&entity)) {
        if (!human->Dead && !human->RDExpInvul()) human->ReplaceOnRagdoll(true, throwBody, false);
    } else if (auto* npc = dynamic_cast<HumanoidStatusNPC*>(&entity)) {
        if (!npc->Dead && npc->Ragdollable) npc->ReplaceOnRagdoll(true, throwBody);
    } else if (auto* part = dynamic_cast<Combat::RagdollStatus*>(&entity)) {
        PushBody(part->Get<Engine::RigidBody>(), ForceMultipliers.ragdoll * currentForce * currentDirection,
                 Engine::Vec3(0));
    } else if (auto* hull = dynamic_cast<Vehicle::VehicleStatus*>(&entity)) {
        PushVehicle(*hull);
    }
}

void Explosion::PushVehicle(Vehicle::VehicleStatus& hull) {
    Vehicle::DrivableVehicle* vehicle = hull.RootVehicle();
    Engine::RigidBody* body = vehicle ? vehicle->MainRigidbody() : nullptr;
    if (!body) return;
    float m =
        vehicle->GetVehicleType() == Vehicle::VehicleType::Tank ? ForceMultipliers.hevyVehicle : ForceMultipliers.car;
    float r = Engine::Random::Shared(Engine::RandomStream::Combat).Range(0.3f, 1.0f);
    // With a level blast along x, s is -1 and the cross product is (0, 0, 1), so the spin goes
    // about -z. Straight up or down the product is zero and PushBody leaves the torque out.
    float s = currentDirection.y < 0 ? 1.0f : -1.0f;
    Engine::Vec3 force = m * currentForce * (currentDirection + Engine::Math::Up * r);
    // The older blast weighs its spin by the body's mass, so heavy vehicles turn over as readily as light ones.
    Engine::Vec3 torque = m * currentForce * s * Engine::Math::Cross(currentDirection, Engine::Math::Up) * body->Mass();
    PushBody(body, force, torque);
}

void Explosion::ExplosionProcess(const IgnoredObjects& ignored) {
    explodedEntities.reserve(100);
    std::array<Engine::Ref<Engine::Collider>, MaxColliders> found;
    Engine::Vec3 centre = GetTransform().Position();
    int count = Gather(centre, ExplosionRange, AffectedLayerMask, ignored, found);
    for (int i = 0; i < count; ++i) {
        if (!StillThere(found[size_t(i)])) continue;
        Engine::Collider& collider = *found[size_t(i)];
        currentTargetPos = collider.WorldBounds().ClosestPoint(centre);
        Engine::Vec3 offset = currentTargetPos - centre;
        currentDistance = Engine::Math::Length(offset);
        currentDirection = currentDistance > 0 ? offset / currentDistance : Engine::Math::Up;
        float share = Share(currentDistance, ExplosionRange);
        currentForce = MaxForce * share;
        currentDamage = currentMaxDamage * share;
        Engine::SceneObject& object = collider.Owner();
        // The first match wins, so an object that carries several of these components is treated
        // as just one of them. A body part without a RerouteEntity ends here too, with no effect.
        if (auto* prop = object.Get<PseudoDynamicObject>()) {
            if (!TargetIsBlocked(currentTargetPos))
                prop->ReplaceOnDynamic(ForceMultipliers.PDO * currentForce * currentDirection, Engine::Vec3(0));
        } else if (auto* part = object.Get<BodyPartDamageReciever>()) {
            if (HitEntity* body = part->RerouteEntity.Get()) HitEntityRule(*body);
        } else if (auto* entity = object.Get<HitEntity>()) {
            HitEntityRule(*entity);
        } else if (object.Get<Combat::RagdollMark>()) {
            // Marked pieces without a HitEntity are not recorded in explodedEntities, so each such
            // collider gives its body a push of its own.
            PushBody(object.Get<Engine::RigidBody>(), ForceMultipliers.ragdoll * currentForce * currentDirection,
                     Engine::Vec3(0));
        }
    }
    explodedEntities.clear();
}

// Null when there was no initiator or it has since been destroyed, so callers must check.
HitEntity* ExplosionBase::ExplosionInitiator() const { return explosionInitiator.Get(); }

} // namespace Game
