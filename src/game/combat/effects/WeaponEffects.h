#pragma once
// The seen and heard side of combat: muzzle flashes, bullet traces, blood and sparks where hits land,
// explosion visuals and sounds, and the red edge of the screen when the player is hurt. Each is one set of
// particle emitters moved to the point and burst, or a pooled template where the effect must outlive the call.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Engine {
class AudioClip;
class ParticleSystem;
namespace Ui {
class Image;
}
} // namespace Engine

namespace Game {

class HitEntity;

/// A set of emitters under one object, collected when it wakes.
class ParticleBurst : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::ParticleSystem>> emmiters;

protected:
    void OnWake() override;
    void BurstAt(Engine::Vec3 position, int count);
};

/// A muzzle flash; the weapon manager holds one per kind of shot.
class GunSFX : public ParticleBurst {
public:
    static void Describe(Engine::Fields&) {}
    void Emit(Engine::Vec3 position, Engine::Vec3 direction);
};

/// The shared bullet trace.
class TraceSFX : public ParticleBurst {
public:
    static void Describe(Engine::Fields&) {}
    static TraceSFX* Instance();
    void Emit(Engine::Vec3 position, Engine::Vec3 direction);

private:
    void OnWake() override;
    void OnDestroy() override;
};

class BaseHitEffect : public ParticleBurst {
public:
    static void Describe(Engine::Fields& fields);

    std::vector<Engine::Ref<Engine::ParticleSystem>> m_Particles;
    int countEmit = 1;

    virtual void Emit(Engine::Vec3 position);

protected:
    void OnWake() override;
};

/// Where living things are hit.
class BloodHitEffect : public BaseHitEffect {
public:
    static BloodHitEffect* Instance();

private:
    void OnWake() override;
    void OnDestroy() override;
};

/// Where vehicles and metal are hit.
class SparksHitEffect : public BaseHitEffect {
public:
    static SparksHitEffect* Instance();

private:
    void OnWake() override;
    void OnDestroy() override;
};

class BloodSFX : public ParticleBurst {
public:
    static constexpr float TemplateLifetime = 5; ///< seconds a placed template stays
    static void Describe(Engine::Fields& fields);
    static BloodSFX* Instance();

    std::vector<Engine::Ref<Engine::SceneObject>> BloodSFXPrefabs;
    void Emit(Engine::Vec3 position);

private:
    void OnWake() override;
    void OnDestroy() override;
};

class SparksSFX : public ParticleBurst {
public:
    static void Describe(Engine::Fields&) {}
    static SparksSFX* Instance();
    void Emit(Engine::Vec3 position) { BurstAt(position, 1); }

private:
    void OnWake() override;
    void OnDestroy() override;
};

class WaterSpraySFX : public ParticleBurst {
public:
    static void Describe(Engine::Fields&) {}
    static WaterSpraySFX* Instance();
    void Emit(Engine::Vec3 position) { BurstAt(position, 1); }

private:
    void OnWake() override;
    void OnDestroy() override;
};

/// The fireball and bang of every detonation.
class ExplosionSFX : public ParticleBurst {
public:
    static void Describe(Engine::Fields& fields);
    static ExplosionSFX* Instance();

    float PrefabDestructTime = 3; ///< seconds a placed template stays
    Engine::Ref<Engine::SceneObject> ExplosionPrefab;

    void Emit(Engine::Vec3 position, Engine::SceneObject* explosionTemplate, Engine::AudioClip* clip, float volume);
    void Emit(Engine::Vec3 position, Engine::SceneObject* explosionTemplate) {
        Emit(position, explosionTemplate, nullptr, 1);
    }

private:
    void OnWake() override;
    void OnDestroy() override;
};

/// The red edge of the screen after the player is hurt; its alpha falls to nothing over FadeoutTimer.
class BloodScreenSplash : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    static BloodScreenSplash* Instance();

    float FadeoutTimer = 1; ///< seconds
    float MaxAlpha = 0.5f;
    float timeout = 0;
    Engine::Ref<Engine::Ui::Image> Splash; ///< tinted by the alpha

    void Hit() { timeout = FadeoutTimer; }
    float Alpha() const { return FadeoutTimer > 0 ? MaxAlpha * std::max(0.0f, timeout) / FadeoutTimer : 0; }

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnPlayerDamage(float damage, HitEntity* attacker);
    /// Listens to the body the player plays now: the hero, or the form a power-up or a new game put in his place.
    void FollowPlayer();

    Engine::Ref<HitEntity> watched_;
};

} // namespace Game
