/*
 * Plays combat effects either by moving an object to the point and emitting from the particle
 * systems collected under it at wake, or by taking a template copy from the pool and returning it
 * after a delay. The classes with an Instance() claim a per-class registration in OnWake and give
 * it up in OnDestroy. The blood and sparks hit effects also hand HitEffects a callback for their
 * effect type. The screen splash has no particles: each frame it keeps its damage subscription on
 * the current player, runs its timer down and writes the resulting alpha to an image.
 */
#include "game/combat/effects/WeaponEffects.h"

#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/combat/HitEffects.h"
#include "game/damage/HitEntity.h"
#include "game/framework/Registered.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sound/PointSoundManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"

namespace Game {

// Runs during static initialisation. The && chain stops at the first Register that returns false,
// so the types after it would stay unregistered.
static const bool weaponEffectsRegistered =
    Engine::Register<GunSFX>() && Engine::Register<TraceSFX>() &&
    Engine::Register<BaseHitEffect>({.PlacedBy = Engine::Placement::Base}) && Engine::Register<BloodHitEffect>() &&
    Engine::Register<SparksHitEffect>() && Engine::Register<BloodSFX>() && Engine::Register<SparksSFX>() &&
    Engine::Register<WaterSpraySFX>() && Engine::Register<ExplosionSFX>() && Engine::Register<BloodScreenSplash>();

namespace {
/// Registers the component as its class's one instance while it lives.
template <class T>
void Claim(T* self) {
    // The first to wake keeps the place; a later copy does not displace it.
    if (!Registered<T>()) Registered<T>() = self;
}
template <class T>
void Release(T* self) {
    // A copy that never got the place must not clear it for the one that holds it.
    if (Registered<T>().Get() == self) Registered<T>().Reset();
}
} // namespace

void ParticleBurst::OnWake() {
    // Cleared first so that a second wake does not list the same emitters twice, which would
    // double each burst.
    emmiters.clear();
    for (Engine::ParticleSystem* system : Owner().GetAllInChildren<Engine::ParticleSystem>(true))
        emmiters.emplace_back(system);
}

void ParticleBurst::BurstAt(Engine::Vec3 position, int count) {
    GetTransform().SetPosition(position);
    for (auto& emitter : emmiters)
        if (emitter) emitter->Emit(count);
}

void GunSFX::Emit(Engine::Vec3 position, Engine::Vec3 direction) {
    // A zero direction has no heading to look along, so the object keeps the rotation of its last
    // shot.
    if (Engine::Math::Length(direction) > 0) GetTransform().SetRotation(Engine::Math::LookRotation(direction));
    BurstAt(position, 1);
}

TraceSFX* TraceSFX::Instance() { return Registered<TraceSFX>().Get(); }
void TraceSFX::OnWake() {
    // This override replaces the one that gathers the emitters; without the base call BurstAt
    // would loop over an empty list.
    ParticleBurst::OnWake();
    Claim(this);
}
void TraceSFX::OnDestroy() { Release(this); }

void TraceSFX::Emit(Engine::Vec3 position, Engine::Vec3 direction) {
    if (Engine::Math::Length(direction) > 0) GetTransform().SetRotation(Engine::Math::LookRotation(direction));
    BurstAt(position, 1);
}

void BaseHitEffect::Describe(Engine::Fields& fields) {
    fields.Add("m_Particles", &BaseHitEffect::m_Particles).Add("countEmit", &BaseHitEffect::countEmit);
}

void BaseHitEffect::OnWake() {
    ParticleBurst::OnWake();
    // Emitters set through the fields win; otherwise the whole collected set is used, which is why
    // the base wake has to run first.
    if (m_Particles.empty()) m_Particles = emmiters;
}

void BaseHitEffect::Emit(Engine::Vec3 position) {
    // Does not go through BurstAt, because that would fire all collected emitters rather than the
    // chosen m_Particles.
    GetTransform().SetPosition(position);
    for (auto& system : m_Particles)
        if (system) system->Emit(countEmit);
}

BloodHitEffect* BloodHitEffect::Instance() { return Registered<BloodHitEffect>().Get(); }
void BloodHitEffect::OnWake() {
    BaseHitEffect::OnWake();
    Claim(this);
    // The callback keeps a Ref and resolves it on every call, so it does nothing once the Ref
    // yields null.
    Engine::Ref<BloodHitEffect> self = this;
    HitEffects::SetEmitter(HitEffectType::Blood, [self](Engine::Vec3 at) {
        if (BloodHitEffect* effect = self.Get()) effect->Emit(at);
    });
}
void BloodHitEffect::OnDestroy() {
    // Compared before Release, which empties the registration this test reads.
    if (Registered<BloodHitEffect>().Get() == this) HitEffects::SetEmitter(HitEffectType::Blood, nullptr);
    Release(this);
}

SparksHitEffect* SparksHitEffect::Instance() { return Registered<SparksHitEffect>().Get(); }
void SparksHitEffect::OnWake() {
    BaseHitEffect::OnWake();
    Claim(this);
    Engine::Ref<SparksHitEffect> self = this;
    HitEffects::SetEmitter(HitEffectType::Sparks, [self](Engine::Vec3 at) {
        if (SparksHitEffect* effect = self.Get()) effect->Emit(at);
    });
}
void SparksHitEffect::OnDestroy() {
    // As with blood, the test has to come before Release.
    if (Registered<SparksHitEffect>().Get() == this) HitEffects::SetEmitter(HitEffectType::Sparks, nullptr);
    Release(this);
}

void BloodSFX::Describe(Engine::Fields& fields) { fields.Add("BloodSFXPrefabs", &BloodSFX::BloodSFXPrefabs); }
BloodSFX* BloodSFX::Instance() { return Registered<BloodSFX>().Get(); }
void BloodSFX::OnWake() {
    ParticleBurst::OnWake();
    Claim(this);
}
void BloodSFX::OnDestroy() { Release(this); }

void BloodSFX::Emit(Engine::Vec3 position) {
    GetTransform().SetPosition(position);
    // Without templates or a pool the effect falls back to its own emitters.
    if (BloodSFXPrefabs.empty() || !PoolManager::Exists()) {
        BurstAt(position, 1);
        return;
    }
    // Relies on Range leaving out its upper bound: with three templates it is asked for 0 to 3 and
    // must give 0, 1 or 2.
    auto& chosen = BloodSFXPrefabs[size_t(
        Engine::Random::Shared(Engine::RandomStream::Effects).Range(0, int(BloodSFXPrefabs.size())))];
    // An empty slot in the list shows nothing for this hit; the burst above is not used in its
    // place.
    if (!chosen) return;
    PoolManager& pools = PoolManager::Instance();
    Engine::SceneObject& copy = pools.GetFromPool(*chosen, position, Engine::Math::Identity);
    pools.ReturnToPoolWithDelay(&copy, TemplateLifetime);
}

SparksSFX* SparksSFX::Instance() { return Registered<SparksSFX>().Get(); }
void SparksSFX::OnWake() {
    ParticleBurst::OnWake();
    Claim(this);
}
void SparksSFX::OnDestroy() { Release(this); }

WaterSpraySFX* WaterSpraySFX::Instance() { return Registered<WaterSpraySFX>().Get(); }
void WaterSpraySFX::OnWake() {
    ParticleBurst::OnWake();
    Claim(this);
}
void WaterSpraySFX::OnDestroy() { Release(this); }

void ExplosionSFX::Describe(Engine::Fields& fields) {
    fields.Add("PrefabDestructTime", &ExplosionSFX::PrefabDestructTime);
}
ExplosionSFX* ExplosionSFX::Instance() { return Registered<ExplosionSFX>().Get(); }
void ExplosionSFX::OnWake() {
    ParticleBurst::OnWake();
    Claim(this);
}
void ExplosionSFX::OnDestroy() { Release(this); }

void ExplosionSFX::Emit(Engine::Vec3 position, Engine::SceneObject* explosionTemplate, Engine::AudioClip* clip,
                        float volume) {
    ExplosionPrefab = explosionTemplate;
    if (PointSoundManager* sounds = PointSoundManager::Instance()) {
        // The volume applies only to a given clip; the stock explosion sound is played without it.
        if (clip)
            sounds->PlaySoundAtPoint(position, clip, volume);
        else
            sounds->PlaySoundAtPoint(position, TypeOfSound::Explosion);
    }
    // The sound has already been started, so a detonation without a template is still heard.
    if (!explosionTemplate || !PoolManager::Exists()) {
        BurstAt(position, 1);
        return;
    }
    PoolManager& pools = PoolManager::Instance();
    Engine::SceneObject& copy = pools.GetFromPool(*explosionTemplate, position, Engine::Math::Identity);
    pools.ReturnToPoolWithDelay(&copy, PrefabDestructTime);
}

void BloodScreenSplash::Describe(Engine::Fields& fields) {
    fields.Add("FadeoutTimer", &BloodScreenSplash::FadeoutTimer)
        .Add("MaxAlpha", &BloodScreenSplash::MaxAlpha)
        .Add("Splash", &BloodScreenSplash::Splash);
}
BloodScreenSplash* BloodScreenSplash::Instance() { return Registered<BloodScreenSplash>().Get(); }
void BloodScreenSplash::OnWake() { Claim(this); }
void BloodScreenSplash::OnDestroy() {
    // Unsubscribes from the watched body so that its event does not keep a handler on a destroyed
    // component.
    if (HitEntity* old = watched_.Get()) old->DamageEvent.RemoveAll(*this);
    Release(this);
}

void BloodScreenSplash::FollowPlayer() {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    HitEntity* current = players ? players->Player.Get() : nullptr;
    // Stops here while the body is unchanged, so the handler is added once per body and not once
    // per frame.
    if (current == watched_.Get()) return;
    if (HitEntity* old = watched_.Get()) old->DamageEvent.RemoveAll(*this);
    watched_ = current;
    if (current) current->DamageEvent.Add(this, &BloodScreenSplash::OnPlayerDamage);
}

void BloodScreenSplash::OnPlayerDamage(float damage, HitEntity*) {
    // Zero or negative damage leaves the fade alone. A hit during a fade restarts the timer at its
    // full length instead of adding to it.
    if (damage > 0) Hit();
}

void BloodScreenSplash::OnFrame() {
    FollowPlayer();
    // The timer runs on below zero, and Alpha() clamps it. With the defaults, 0.4 seconds left
    // gives 0.5 * 0.4 / 1 = 0.2.
    timeout -= Engine::Time::Delta();
    if (Engine::Ui::Image* image = Splash.Get()) {
        // Only the alpha is driven here: a colour already on the image keeps its tint, and the red
        // is used when none is set.
        Engine::Color colour = image->Colour.value_or(Engine::Color{0.9f, 0.1f, 0.1f, 1});
        colour.a = Alpha();
        image->Colour = colour;
    }
}

} // namespace Game
