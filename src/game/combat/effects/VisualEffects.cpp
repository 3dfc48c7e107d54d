/*
 * Draws and times the visuals of weapons, burning targets, effect areas and flight. The laser
 * tracers react to a weapon's attack event, take a line from the pool and empty it once the shot
 * is older than its life time, while the flame view fills itself from the same pool and goes back
 * when the trigger it tracks finishes. The timed effects share one clock in BaseFX, whose fixed
 * step calls the virtual StopEffect, so each subclass shuts off its own particles or objects. The
 * remaining components are small helpers driven by enabling, by frames or by the player's flight
 * events. Pool and player can both be absent, so they are checked before use.
 */
#include "game/combat/effects/VisualEffects.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/scheduling/TimedTrigger.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"

#include <cmath>

namespace Game {

// Registration runs during static initialisation. The chain short-circuits, so a false from one
// Register call leaves the types after it unregistered.
static const bool visualEffectsRegistered =
    Engine::Register<LaserTracer>() && Engine::Register<FireEyesTracer>() && Engine::Register<FireViewController>() &&
    Engine::Register<BaseParticlesVFX>() && Engine::Register<BaseGameObjectsVFX>() && Engine::Register<AreaVFX>() &&
    Engine::Register<TriggerableVFX>() && Engine::Register<VFXTriggerableOnFly>() &&
    Engine::Register<DelayedDisableObject>() && Engine::Register<EmitOnEnable>() &&
    Engine::Register<FadeOutParticles>() && Engine::Register<sprite_sheet>();

void LaserTracer::Describe(Engine::Fields& fields) {
    fields.Add("LaserPrefab", &LaserTracer::LaserPrefab)
        .Add("SegmentLength", &LaserTracer::SegmentLength)
        .Add("LaserScatter", &LaserTracer::LaserScatter)
        .Add("LifeTime", &LaserTracer::LifeTime);
}

// Shots arrive through the weapon's event, and OnShot drops them while this component is inactive.
// The subscription lasts from waking to destruction, so disabling the tracer doesn't remove it.
void LaserTracer::OnWake() {
    currentRangedWeapon = Get<RangedWeapon>();
    if (RangedWeapon* weapon = currentRangedWeapon.Get()) weapon->AfterAttackEvent.Add(this, &LaserTracer::OnShot);
}

void LaserTracer::OnDestroy() {
    if (RangedWeapon* weapon = currentRangedWeapon.Get()) weapon->AfterAttackEvent.RemoveAll(*this);
}

// Both ends are exact and just the points between them are jittered sideways and upwards. With
// length 12 and segment 5, k runs while it is below 2.4, giving points at 0, 5, 10 and 12. With
// length 10 it stops before k = 2, so the end point isn't doubled.
std::vector<Engine::Vec3> LaserTracer::BeamPoints(Engine::Vec3 from, Engine::Vec3 right, Engine::Vec3 up,
                                                  Engine::Vec3 direction, float length, float segmentLength,
                                                  float scatter) {
    std::vector<Engine::Vec3> points{from};
    Engine::Random& random = Engine::Random::Shared(Engine::RandomStream::Effects);
    // Without a segment length the loop would never end; such a beam is one straight line.
    if (segmentLength > 0)
        for (int k = 1; float(k) < length / segmentLength; ++k)
            points.push_back(from + direction * (float(k) * segmentLength) + right * random.Range(-scatter, scatter) +
                             up * random.Range(-scatter, scatter));
    points.push_back(from + direction * length);
    return points;
}

// The line is fetched from the pool on first use and kept in the caller's reference, so later
// shots redraw the same one until Release gives it back. Without a weapon, or without a line and a
// way to get one, nothing is drawn.
void LaserTracer::LineFromMuzzle(Engine::Transform& muzzle, Engine::Ref<Engine::LineRenderer>& line) {
    RangedWeapon* weapon = currentRangedWeapon.Get();
    if (!weapon) return;
    Engine::Vec3 direction = Engine::Math::Normalize(weapon->LastHitDirectionVector);
    if (!line && LaserPrefab && PoolManager::Exists())
        line = PoolManager::Instance().GetFromPool(*LaserPrefab).Get<Engine::LineRenderer>();
    if (!line) return;
    Engine::Vec3 from = muzzle.Position();
    // A hit position of exactly zero stands for a shot that hit nothing, and the beam then runs
    // 100 units along the shot's direction. Otherwise its length is the distance from this muzzle
    // to the hit.
    float length =
        weapon->LastHitPosition == Engine::Vec3(0) ? 100 : Engine::Math::Length(weapon->LastHitPosition - from);
    line->SetPositions(BeamPoints(from, muzzle.Right(), muzzle.Up(), direction, length, SegmentLength, LaserScatter));
}

void LaserTracer::ShootLaser() {
    RangedWeapon* weapon = currentRangedWeapon.Get();
    if (weapon && weapon->Muzzle) LineFromMuzzle(*weapon->Muzzle, currentLaser);
    // The time is taken even when no beam could be drawn. FireEyesTracer measures its second beam
    // against this same value, so both vanish together.
    lastLaserTime = Engine::Time::Now();
}

// The points are emptied before the line goes back, so its next user doesn't start with an old
// beam. The reference is reset in every case, which makes a second call harmless and makes the
// next shot fetch a new line.
void LaserTracer::Release(Engine::Ref<Engine::LineRenderer>& line) {
    if (Engine::LineRenderer* renderer = line.Get()) {
        renderer->SetPositions({});
        if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&renderer->Owner());
    }
    line.Reset();
}

void LaserTracer::OnDisable() { Release(currentLaser); }

void LaserTracer::OnFrame() {
    // An expired beam is just emptied, not returned to the pool; the tracer holds on to its line
    // for the next shot.
    if (currentLaser && Engine::Time::Now() - lastLaserTime > LifeTime) currentLaser->SetPositions({});
}

// The base call draws the first beam and stamps the time. The second needs a FireEyes weapon with
// a second muzzle; with another weapon the cast gives null and one beam remains.
void FireEyesTracer::ShootLaser() {
    LaserTracer::ShootLaser();
    auto* eyes = dynamic_cast<FireEyes*>(currentRangedWeapon.Get());
    if (eyes && eyes->SecondMuzzle) LineFromMuzzle(*eyes->SecondMuzzle, secondLaser);
}

void FireEyesTracer::OnDisable() {
    LaserTracer::OnDisable();
    if (secondLaser) Release(secondLaser);
}

void FireEyesTracer::OnFrame() {
    LaserTracer::OnFrame();
    if (secondLaser && Engine::Time::Now() - lastLaserTime > LifeTime) secondLaser->SetPositions({});
}

void FireViewController::Describe(Engine::Fields& fields) {
    fields.Add("PrefabFire", &FireViewController::PrefabFire)
        .Add("MaxEmitters", &FireViewController::MaxEmitters)
        .Add("Radius", &FireViewController::Radius)
        .Add("Heigth", &FireViewController::Heigth);
}

void FireViewController::Init() {
    if (!PrefabFire || !PoolManager::Exists()) return;
    // The upper bound is raised to at least 2, so a MaxEmitters of 0 or 1 still gives the random
    // range a valid span above its lower bound of 1.
    int count = Engine::Random::Shared(Engine::RandomStream::Effects).Range(1, std::max(2, MaxEmitters));
    for (int i = 0; i < count; ++i) {
        Engine::SceneObject& flame = PoolManager::Instance().GetFromPool(*PrefabFire);
        flame.GetTransform().SetParent(&GetTransform(), false);
        flame.GetTransform().SetLocalPosition(Engine::Vec3(0));
        // Each flame taken is remembered here, because DeInit returns exactly the ones in this
        // list.
        FieryInstances.emplace_back(&flame);
    }
}

// Flames go back to the pool one by one, skipping those that no longer exist. Clearing the list
// keeps a reused view from returning the same flames twice.
void FireViewController::DeInit() {
    for (auto& flame : FieryInstances)
        if (flame && PoolManager::Exists()) PoolManager::Instance().ReturnToPool(flame.Get());
    FieryInstances.clear();
    sourceEffect.Reset();
}

// Call this after Init, since it places the flames that Init collected. The view becomes a child
// of the trigger, so it moves along with the target.
void FireViewController::Track(TimedTrigger& trigger) {
    sourceEffect = &trigger;
    Engine::Ref<FireViewController> self = this;
    // The callback holds a reference instead of a bare this, and checks it, because the view may
    // be gone by the time the trigger finishes. Returning the owner ends the view's use.
    trigger.SubscribeOnFinish([self] {
        if (FireViewController* view = self.Get(); view && PoolManager::Exists())
            PoolManager::Instance().ReturnToPool(&view->Owner());
    });
    GetTransform().SetParent(&trigger.GetTransform(), false);
    GetTransform().SetLocalPosition(Engine::Vec3(0));
    Engine::Collider* collider = trigger.Get<Engine::Collider>();
    // Without a collider there are no bounds to spread over, so the flames stay at the view's own
    // origin.
    if (!collider) return;
    Engine::Bounds bounds = collider->WorldBounds();
    Engine::Vec3 u{0};
    for (auto& flame : FieryInstances) {
        if (!flame) continue;
        u = Engine::Math::Normalize(u + Engine::Math::Right *
                                            (Engine::Random::Shared(Engine::RandomStream::Effects).Value() - 0.5f));
        Engine::Vec3 at = bounds.Center() + u * (0.3f * bounds.Extents().x);
        flame->GetTransform().SetPosition(at);
        u = at;
    }
}

void BaseFX::Describe(Engine::Fields& fields) {
    fields.Add("DebugLog", &BaseFX::DebugLog)
        .Add("EffectDuration", &BaseFX::EffectDuration)
        .Add("StackableDuration", &BaseFX::StackableDuration);
}

// For a duration of 5 with starts at times 10 and 12, the first sets the stop time to 15. The
// second moves it to 20 if durations stack, or to 17 if they don't. Each start adds a stack, but
// the stop ends them all at once.
void BaseFX::StartEffect() {
    double now = Engine::Time::Now();
    effectIsActive = true;
    activationTime = now;
    // Zero means that no stop time is set, so a first stackable start counts from now and not from
    // time zero.
    if (timeToStop == 0) timeToStop = now;
    timeToStop = (StackableDuration ? timeToStop : now) + EffectDuration;
    ++currStacks;
}

void BaseFX::StopEffect() {
    effectIsActive = false;
    timeToStop = 0;
    currStacks = 0;
}

// The call is virtual, so running out of time also runs the subclass's shutdown. A duration of 0
// is never timed out here and needs an explicit StopEffect.
void BaseFX::OnFixedStep() {
    if (effectIsActive && EffectDuration != 0 && timeToStop != 0 && Engine::Time::Now() >= timeToStop) StopEffect();
}

void BaseParticlesVFX::Describe(Engine::Fields& fields) {
    // The base fields are added first, so the duration settings are described for the derived type
    // as well.
    BaseFX::Describe(fields);
    fields.Add("ParticleEffects", &BaseParticlesVFX::ParticleEffects);
}
void BaseParticlesVFX::StartEffect() {
    BaseFX::StartEffect();
    ActivateFX();
}
// Reached both from callers and from the base class's time-out, so the particles stop either way.
void BaseParticlesVFX::StopEffect() {
    BaseFX::StopEffect();
    DeactivateFX();
}
void BaseParticlesVFX::ActivateFX() {
    for (auto& system : ParticleEffects)
        if (system) system->Play();
}
void BaseParticlesVFX::DeactivateFX() {
    for (auto& system : ParticleEffects)
        if (system) system->Stop();
}

void BaseGameObjectsVFX::Describe(Engine::Fields& fields) {
    BaseFX::Describe(fields);
    fields.Add("GameObjects", &BaseGameObjectsVFX::GameObjects);
}
void BaseGameObjectsVFX::StartEffect() {
    ActivateFX();
    BaseFX::StartEffect();
}
void BaseGameObjectsVFX::StopEffect() {
    DeactivateFX();
    BaseFX::StopEffect();
}
// Switching objects on is repeated at each start, including a stacked one; empty entries are
// skipped.
void BaseGameObjectsVFX::ActivateFX() {
    for (auto& object : GameObjects)
        if (object) object->SetActive(true);
}
void BaseGameObjectsVFX::DeactivateFX() {
    for (auto& object : GameObjects)
        if (object) object->SetActive(false);
}

void AreaVFX::Describe(Engine::Fields& fields) {
    BaseFX::Describe(fields);
    fields.Add("GameObjects", &AreaVFX::GameObjects)
        .Add("ScaleMultiplier", &AreaVFX::ScaleMultiplier)
        .Add("SampleCollider", &AreaVFX::SampleCollider)
        .Add("MinRadius", &AreaVFX::MinRadius)
        .Add("MaxRadius", &AreaVFX::MaxRadius)
        .Add("GrowPerSecond", &AreaVFX::GrowPerSecond)
        .Add("StartFromMin", &AreaVFX::StartFromMin);
}

void AreaVFX::OnStart() {
    // A sample collider decides the starting radius if there is one. Otherwise it is MinRadius or
    // MaxRadius, depending on StartFromMin.
    defaultRadius = SampleCollider ? SampleCollider->Radius() : StartFromMin ? MinRadius : MaxRadius;
    particleSystems.clear();
    for (auto& object : GameObjects)
        if (object)
            for (Engine::ParticleSystem* system : object->GetAllInChildren<Engine::ParticleSystem>(true))
                if (particleSystems.size() < MaxSystems) particleSystems.emplace_back(system);
    SetRadius(defaultRadius);
    // The area counts as active from here without a StartEffect. As long as timeToStop is still 0,
    // the base step has no deadline to act on and the area keeps running.
    effectIsActive = true;
}

void AreaVFX::SetRadius(float radius) {
    currRadius = radius;
    for (auto& system : particleSystems)
        if (system) system->GetTransform().SetLocalScale(ScaleMultiplier * radius);
}

void AreaVFX::StopEffect() {
    // The area's time is up and it hurts no more: its flames go out with it instead of burning on, harmless,
    // until the area goes back to its pool. Shown again from the pool, the systems play from the start.
    BaseFX::StopEffect();
    DeactivateFX();
}

void AreaVFX::DeactivateFX() {
    for (auto& system : particleSystems)
        if (system) system->Stop();
}

void AreaVFX::OnFixedStep() {
    if (!effectIsActive) return;
    BaseFX::OnFixedStep();
    // The collider's radius wins over self-driven growth. Growth is tested before the step is
    // added, so the last step can carry the radius slightly past its limit, after which it holds.
    // GrowPerSecond may be negative to shrink the area.
    if (SampleCollider)
        SetRadius(SampleCollider->Radius());
    else if (GrowPerSecond != 0 && currRadius >= MinRadius && currRadius <= MaxRadius)
        SetRadius(currRadius + GrowPerSecond * Engine::Time::Delta());
}

void TriggerableVFX::Describe(Engine::Fields& fields) {
    fields.Add("ShowDebug", &TriggerableVFX::ShowDebug).Add("ParticleSystems", &TriggerableVFX::ParticleSystems);
}
// Systems are silenced before the events are hooked up, so an effect begins stopped and waits for
// its trigger.
void TriggerableVFX::OnStart() {
    StopVFX();
    SetTriggerEvent();
}
void TriggerableVFX::OnDestroy() {
    StopVFX();
    UnsetTriggerEvent();
}
void TriggerableVFX::StartVFX() {
    for (auto& system : ParticleSystems)
        if (system) system->Play();
}
void TriggerableVFX::StopVFX() {
    for (auto& system : ParticleSystems)
        if (system) system->Stop();
}

namespace {
// Null when there is no player manager or it has no player at the moment; callers must check.
Character::Player* CurrentPlayer() {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    return players ? players->Player.Get() : nullptr;
}
} // namespace

void VFXTriggerableOnFly::OnStart() {
    TriggerableVFX::OnStart();
    // If the player is already in the air, the start event has passed and won't be heard, so the
    // effect is started by hand. This must follow the base call, which stops the systems.
    if (Character::Player* player = CurrentPlayer(); player && player->IsFlying()) StartVFX();
}

// Super flight starts the effect, while its end and the player being enabled or disabled all stop
// it. Without a player nothing is subscribed. The flight events need the animation controller, and
// are left out if it is null.
void VFXTriggerableOnFly::SetTriggerEvent() {
    Character::Player* player = CurrentPlayer();
    if (!player) return;
    Engine::Ref<VFXTriggerableOnFly> self = this;
    auto stop = [self] {
        if (VFXTriggerableOnFly* vfx = self.Get()) vfx->StopVFX();
    };
    player->PlayerEnableEvent.Add(*this, stop);
    player->PlayerDisableEvent.Add(*this, stop);
    if (Character::CharacterController::AnimationController* body = player->AnimController()) {
        body->StartSuperFlyEvent.Add(*this, [self] {
            if (VFXTriggerableOnFly* vfx = self.Get()) vfx->StartVFX();
        });
        body->StopSuperFlyEvent.Add(*this, stop);
    }
}

void VFXTriggerableOnFly::UnsetTriggerEvent() {
    if (Character::Player* player = CurrentPlayer()) {
        player->PlayerEnableEvent.RemoveAll(*this);
        player->PlayerDisableEvent.RemoveAll(*this);
        if (Character::CharacterController::AnimationController* body = player->AnimController()) {
            body->StartSuperFlyEvent.RemoveAll(*this);
            body->StopSuperFlyEvent.RemoveAll(*this);
        }
    }
}

void DelayedDisableObject::Describe(Engine::Fields& fields) { fields.Add("Delay", &DelayedDisableObject::Delay); }
// The timer is rearmed by each enabling. The object is switched off on the first frame that finds
// the timer at zero or below, so a Delay of 0 lasts until the first frame.
void DelayedDisableObject::OnFrame() {
    if (delayTimer > 0)
        delayTimer -= Engine::Time::Delta();
    else
        Owner().SetActive(false);
}

void EmitOnEnable::Describe(Engine::Fields& fields) { fields.Add("emitter", &EmitOnEnable::emitter); }
void EmitOnEnable::OnEnable() {
    // An emitter set in the data is kept; otherwise one is looked up on this object and
    // remembered.
    if (!emitter) emitter = Get<Engine::ParticleSystem>();
    if (emitter) emitter->Emit(1);
}
void EmitOnEnable::OnDisable() {
    if (emitter) emitter->Stop();
}

void FadeOutParticles::Describe(Engine::Fields& fields) {
    fields.Add("DelayBeforeFade", &FadeOutParticles::DelayBeforeFade)
        .Add("StartedFadeProgress", &FadeOutParticles::StartedFadeProgress)
        .Add("emitter", &FadeOutParticles::emitter);
}
// Both countdowns restart at each enabling, so an object that is switched on again goes through
// the whole sequence anew.
void FadeOutParticles::OnEnable() {
    if (!emitter) emitter = Get<Engine::ParticleSystem>();
    delayTimer = DelayBeforeFade;
    fadeOutProgress = StartedFadeProgress;
    if (emitter) emitter->Emit(1);
}
// The delay runs out first, then the fade progress at one unit per second, and then the emitter
// stops. With the defaults of 1 and 1 that takes about two seconds. Neither countdown moves while
// the emitter isn't playing.
void FadeOutParticles::OnFrame() {
    if (!emitter || !emitter->IsPlaying()) return;
    float dt = Engine::Time::Delta();
    if (delayTimer > 0)
        delayTimer -= dt;
    else if (fadeOutProgress > 0)
        fadeOutProgress -= dt;
    else
        emitter->Stop();
}

void sprite_sheet::Describe(Engine::Fields& fields) {
    fields.Add("_uvTieX", &sprite_sheet::_uvTieX)
        .Add("_uvTieY", &sprite_sheet::_uvTieY)
        .Add("_fps", &sprite_sheet::_fps);
}

void sprite_sheet::OnStart() {
    _size = {1.0f / float(Columns()), 1.0f / float(Rows())};
    _myRenderer = Get<Engine::Renderer>();
}

int sprite_sheet::IndexAt(double time) const { return int(int64_t(time * _fps) % (Columns() * Rows())); }

// Tiles run left to right, with row 0 at the highest v offset. On a 4 by 2 sheet tile 5 is column
// 1 of row 1, so its offset is (0.25, 0), while tile 0 has (0, 0.5).
Engine::Vec2 sprite_sheet::OffsetOf(int index) const {
    Engine::Vec2 size{1.0f / float(Columns()), 1.0f / float(Rows())};
    return {float(index % Columns()) * size.x, 1 - size.y - float(index / Columns()) * size.y};
}

void sprite_sheet::OnFrame() {
    int index = IndexAt(Engine::Time::LevelTime());
    // The renderer is touched just when the tile changes. The initial -1 matches no tile, so the
    // first frame sets both offset and scale.
    if (index == _lastIndex) return;
    if (Engine::Renderer* renderer = _myRenderer.Get()) {
        renderer->SetTextureOffset(OffsetOf(index));
        renderer->SetTextureScale(_size);
    }
    _lastIndex = index;
}

} // namespace Game
