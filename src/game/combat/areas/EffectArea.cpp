/*
 * Runs timed trigger volumes: a plain list of the colliders inside, a sphere that changes size,
 * and an area that deals damage in ticks. Enabling calls Activate and disabling calls Deactivate,
 * both virtual, so a derived class can add its part around the base one. Activate collects what is
 * already inside, trigger events then keep the lists current, and the fixed step ends the effect,
 * changes the radius and deals damage, in that order. The effectIsActive flag makes the base part
 * ignore repeated calls.
 */
#include "game/combat/areas/EffectArea.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/combat/effects/VisualEffects.h"
#include "game/combat/npc/BodyPartDamageReciever.h"
#include "game/damage/HitEntity.h"
#include "game/framework/pools/PoolManager.h"

#include <algorithm>
#include <array>

namespace Game {

static const bool effectAreaRegistered = Engine::Register<EffectArea>({.PlacedBy = Engine::Placement::Base}) &&
                                         Engine::Register<EffectGrowingArea>({.PlacedBy = Engine::Placement::Base}) &&
                                         Engine::Register<DamageOverTimeArea>();

namespace {
template <class T>
bool Listed(const std::vector<Engine::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const Engine::Ref<T>& ref) { return ref.Get() == item; });
}
template <class T>
void Unlist(std::vector<Engine::Ref<T>>& list, const T* item) {
    std::erase_if(list, [item](const Engine::Ref<T>& ref) { return ref.Get() == item; });
}
} // namespace

void EffectArea::Describe(Engine::Fields& fields) {
    fields.Add("DebugLog", &EffectArea::DebugLog)
        .Add("TriggerCollider", &EffectArea::TriggerCollider)
        .Add("EffectDuration", &EffectArea::EffectDuration)
        .Add("AffectedLayers", &EffectArea::AffectedLayers)
        .Add("VisualEffects", &EffectArea::VisualEffects);
}

void EffectArea::OnWake() {
    if (!TriggerCollider) TriggerCollider = Get<Engine::Collider>();
    if (Engine::Collider* trigger = TriggerCollider.Get()) {
        trigger->SetTrigger(true);
        trigger->SetEnabled(false);
    }
    if (BaseFX* visual = VisualEffects.Get()) {
        visual->EffectDuration = EffectDuration;
        visual->StartEffect();
    }
}

// On an area that enabling has already started, the base start returns early, but later ticks
// still credit the new initiator, because they read the field each time.
void EffectArea::Activate(HitEntity* initiator) {
    areaInitiator = initiator;
    Activate();
}

void EffectArea::Activate() {
    if (effectIsActive) return;
    effectIsActive = true;
    activationTime = Engine::Time::Now();
    if (Engine::Collider* trigger = TriggerCollider.Get()) {
        trigger->SetEnabled(true);
        // Takes in what already stands in the volume. A later enter event for the same collider
        // changes nothing, since AddCollider refuses duplicates.
        for (Engine::Collider* inside : CheckTrigger(*trigger)) AddCollider(*inside);
    }
    StartEffect();
    if (BaseFX* visual = VisualEffects.Get()) visual->StartEffect();
}

void EffectArea::Deactivate() {
    if (!effectIsActive) return;
    if (Engine::Collider* trigger = TriggerCollider.Get()) trigger->SetEnabled(false);
    affectedColliders.clear();
    effectIsActive = false;
    StopEffect();
    if (BaseFX* visual = VisualEffects.Get()) visual->StopEffect();
}

void EffectArea::StartEffect() {
    if (DebugLog) Engine::Log::Info("{}: {} colliders inside", Owner().Name(), affectedColliders.size());
}

// With a duration of 5, an area started at 100 stops on the first step at or after 105. Deactivate
// is virtual, so a damage area drops its entities then too.
void EffectArea::OnFixedStep() {
    if (effectIsActive && EffectDuration != 0 && Engine::Time::Now() - activationTime >= EffectDuration) Deactivate();
}

bool EffectArea::Ignored(const Engine::Collider& collider) const { return Listed(ignoreColliders, &collider); }

void EffectArea::AddCollider(Engine::Collider& collider) {
    if (&collider == TriggerCollider.Get() || Ignored(collider) || Listed(affectedColliders, &collider)) return;
    affectedColliders.emplace_back(&collider);
}

void EffectArea::OnTriggerEnter(Engine::Collider& other) {
    if (AffectedLayers.Contains(other.Owner().Layer())) AddCollider(other);
}

void EffectArea::OnTriggerExit(Engine::Collider& other) {
    if (AffectedLayers.Contains(other.Owner().Layer())) Unlist(affectedColliders, &other);
}

// Queries the sensor's shape once, with room for 64 results. Collider types not handled below are
// tested as a sphere of radius 1 around the object's position.
std::vector<Engine::Collider*> EffectArea::CheckTrigger(Engine::Collider& sensor) const {
    std::array<Engine::Ref<Engine::Collider>, MaxOverlaps> found;
    const Engine::Transform& t = sensor.GetTransform();
    int count = 0;
    if (auto* sphere = dynamic_cast<Engine::SphereCollider*>(&sensor)) {
        // The largest axis scale counts: radius 2 under scale (1, 3, 2) is tested as 6.
        float scale = std::max({t.LossyScale().x, t.LossyScale().y, t.LossyScale().z});
        count = Engine::Physics::OverlapSphere(t.TransformPoint(sphere->Center()), sphere->Radius() * scale, found,
                                               AffectedLayers);
    } else if (dynamic_cast<Engine::BoxCollider*>(&sensor)) {
        Engine::Bounds bounds = sensor.WorldBounds();
        count = Engine::Physics::OverlapBox(bounds.Center(), bounds.Extents(), t.Rotation(), found, AffectedLayers);
    } else if (auto* capsule = dynamic_cast<Engine::CapsuleCollider*>(&sensor)) {
        Engine::Vec3 centre = t.TransformPoint(capsule->Center());
        // Distance from the centre to the centre of each cap: height 2 and radius 0.5 give 0.5. A
        // capsule no taller than its diameter gives 0 and is tested as a sphere.
        float half = std::max(0.0f, capsule->Height() / 2 - capsule->Radius());
        count = Engine::Physics::OverlapCapsule(centre - t.Up() * half, centre + t.Up() * half, capsule->Radius(),
                                                found, AffectedLayers);
    } else
        count = Engine::Physics::OverlapSphere(t.Position(), 1, found, AffectedLayers);
    std::vector<Engine::Collider*> inside;
    for (int i = 0; i < count; ++i)
        if (Engine::Collider* c = found[size_t(i)].Get(); c && c != &sensor) inside.push_back(c);
    return inside;
}

void EffectGrowingArea::Describe(Engine::Fields& fields) {
    EffectArea::Describe(fields);
    fields.Add("DebugLog_EGArea", &EffectGrowingArea::DebugLog_EGArea)
        .Add("MinRadius", &EffectGrowingArea::MinRadius)
        .Add("MaxRadius", &EffectGrowingArea::MaxRadius)
        .Add("GrowPerSecond", &EffectGrowingArea::GrowPerSecond)
        .Add("StartFromMin", &EffectGrowingArea::StartFromMin);
}

void EffectGrowingArea::OnWake() {
    EffectArea::OnWake();
    // Null when the trigger is not a sphere; currRadius still changes then, but no collider is
    // resized.
    sphereTriggerCollider = dynamic_cast<Engine::SphereCollider*>(TriggerCollider.Get());
    defaultRadius = StartFromMin ? MinRadius : MaxRadius;
    SetAreaRadius(defaultRadius);
}

void EffectGrowingArea::SetAreaRadius(float radius) {
    currRadius = radius;
    if (Engine::SphereCollider* sphere = sphereTriggerCollider.Get()) sphere->SetRadius(radius);
}

void EffectGrowingArea::Activate() {
    // The radius goes back to its start before the base runs, because the overlap query there
    // reads it. A reused area would otherwise begin at the size it ended with.
    SetAreaRadius(defaultRadius);
    EffectArea::Activate();
}

void EffectGrowingArea::OnFixedStep() {
    EffectArea::OnFixedStep();
    // The range is tested before the step, so the last step may pass the limit: with MaxRadius 3
    // and 0.04 a step, 2.99 becomes 3.03 and growth ends. A negative rate can pass MinRadius in
    // the same way.
    if (effectIsActive && GrowPerSecond != 0 && currRadius >= MinRadius && currRadius <= MaxRadius)
        SetAreaRadius(currRadius + GrowPerSecond * Engine::Time::Delta());
}

void DamageOverTimeArea::Describe(Engine::Fields& fields) {
    EffectGrowingArea::Describe(fields);
    fields.Add("DebugLog_DoTArea", &DamageOverTimeArea::DebugLog_DoTArea)
        .Add("TicPeriod", &DamageOverTimeArea::TicPeriod)
        .Add("DamagePerTic", &DamageOverTimeArea::DamagePerTic)
        .Add("DamageType", &DamageOverTimeArea::DamageType);
}

// An entity is listed once, however many colliders lead to it, so it takes one hit per tick.
void DamageOverTimeArea::AddEntity(HitEntity& entity) {
    if (Listed(ignoreHitEntities, &entity) || Listed(affectedHitEntities, &entity)) return;
    affectedHitEntities.emplace_back(&entity);
    // An entity that goes back to its pool is gone from here too, wherever it turns up next.
    if (PoolManager::Exists())
        PoolManager::Instance().AddBeforeReturnEvent(&entity.Owner(), this, &DamageOverTimeArea::OnEntityReturned);
}

void DamageOverTimeArea::OnEntityReturned(Engine::SceneObject& object) {
    std::erase_if(affectedHitEntities,
                  [&](const Engine::Ref<HitEntity>& ref) { return !ref || &ref->Owner() == &object; });
}

void DamageOverTimeArea::Activate() {
    EffectGrowingArea::Activate();
    // The base has filled affectedColliders by now, so entities inside from the start need no
    // enter event to be hurt.
    for (auto& ref : affectedColliders)
        if (Engine::Collider* collider = ref.Get())
            if (HitEntity* entity = RerouteBodyPart(collider->Owner().Get<HitEntity>())) AddEntity(*entity);
}

void DamageOverTimeArea::Deactivate() {
    EffectGrowingArea::Deactivate();
    affectedHitEntities.clear();
}

void DamageOverTimeArea::OnTriggerEnter(Engine::Collider& other) {
    EffectArea::OnTriggerEnter(other);
    if (HitEntity* entity = RerouteBodyPart(other.Owner().Get<HitEntity>())) AddEntity(*entity);
}

void DamageOverTimeArea::OnTriggerExit(Engine::Collider& other) {
    EffectArea::OnTriggerExit(other);
    if (HitEntity* entity = RerouteBodyPart(other.Owner().Get<HitEntity>())) Unlist(affectedHitEntities, entity);
}

// The base step may end the area, so no tick falls on the step that stops it. As lastTicTime
// starts at -1000, a new area ticks on its first step: with period 1 and duration 5, ticks come at
// about 0, 1, 2, 3 and 4 seconds, five hits of DamagePerTic. Activate leaves lastTicTime alone, so
// an area restarted within a period waits out the rest of it.
void DamageOverTimeArea::OnFixedStep() {
    EffectGrowingArea::OnFixedStep();
    double now = Engine::Time::Now();
    if (!effectIsActive || now - lastTicTime < TicPeriod) return;
    // A hit can return an entity to its pool and so change the list; the tick walks a copy.
    std::vector<Engine::Ref<HitEntity>> targets = affectedHitEntities;
    for (auto& ref : targets)
        if (HitEntity* entity = ref.Get(); entity && entity->IsActiveAndEnabled())
            entity->OnHit(DamageType, areaInitiator.Get(), DamagePerTic, Engine::Vec3(0), Engine::Vec3(0), 0);
    std::erase_if(affectedHitEntities, [](const Engine::Ref<HitEntity>& ref) { return ref && ref->IsDead(); });
    // Counts from the actual time, so a late step delays the following ticks instead of causing
    // catch-up hits.
    lastTicTime = now;
}

} // namespace Game
