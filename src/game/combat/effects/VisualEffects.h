#pragma once
// Weapon visuals with a life of their own: laser beams drawn from the muzzle to the hit, the burning flames
// that follow a target of the super power's fire, timed effects that effect areas and props start and stop,
// and small particle helpers placed on effect templates.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/framework/pools/IInitable.h"

#include <vector>

namespace Engine {
class LineRenderer;
class ParticleSystem;
class Renderer;
class SphereCollider;
} // namespace Engine

namespace Game {

class RangedWeapon;
namespace EventScheduling {
class TimedTrigger;
}
using EventScheduling::TimedTrigger;
class Weapon;

/// A beam from the gun's muzzle to where its last shot ended, jittered at each segment.
class LaserTracer : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> LaserPrefab; ///< a line template
    float SegmentLength = 5;                      ///< metres
    float LaserScatter = 0.2f;                    ///< metres of jitter
    float LifeTime = 0.5f;                        ///< seconds a beam stays
    Engine::Ref<RangedWeapon> currentRangedWeapon;
    Engine::Ref<Engine::LineRenderer> currentLaser;
    double lastLaserTime = -1000;

    virtual void ShootLaser();
    /// The beam's points; with no segment length only its two ends.
    static std::vector<Engine::Vec3> BeamPoints(Engine::Vec3 from, Engine::Vec3 right, Engine::Vec3 up,
                                                Engine::Vec3 direction, float length, float segmentLength,
                                                float scatter);

protected:
    void OnWake() override;
    void OnDestroy() override;
    void OnDisable() override;
    void OnFrame() override;
    void LineFromMuzzle(Engine::Transform& muzzle, Engine::Ref<Engine::LineRenderer>& line);
    static void Release(Engine::Ref<Engine::LineRenderer>& line);
    void OnShot(Weapon&) {
        if (IsActiveAndEnabled()) ShootLaser();
    }
};

/// The laser eyes' pair of beams.
class FireEyesTracer : public LaserTracer {
public:
    Engine::Ref<Engine::LineRenderer> secondLaser;
    void ShootLaser() override;

private:
    void OnDisable() override;
    void OnFrame() override;
};

/// Flames that follow a burning target for as long as its damage ticks last.
class FireViewController : public Engine::Component, public IInitable {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> PrefabFire;
    int MaxEmitters = 4;
    float Radius = 0, Heigth = 0;
    std::vector<Engine::Ref<Engine::SceneObject>> FieryInstances;
    Engine::Ref<TimedTrigger> sourceEffect;

    void Init() override;
    void DeInit() override;
    void Track(TimedTrigger& trigger);
};

/// A timed visual: started, it stops by itself after its duration; a stackable one extends by a duration per
/// start.
class BaseFX : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    bool DebugLog = false;
    float EffectDuration = 5; ///< seconds; 0 runs until stopped
    bool StackableDuration = false;
    double activationTime = 0;
    bool effectIsActive = false;
    double timeToStop = 0;
    int currStacks = 0;

    virtual void StartEffect();
    virtual void StopEffect();
    virtual void ActivateFX() {}
    virtual void DeactivateFX() {}
    bool IsActive() const { return effectIsActive; }

protected:
    void OnFixedStep() override;
};

class BaseParticlesVFX : public BaseFX {
public:
    static void Describe(Engine::Fields& fields);
    std::vector<Engine::Ref<Engine::ParticleSystem>> ParticleEffects;
    void StartEffect() override;
    void StopEffect() override;
    void ActivateFX() override;
    void DeactivateFX() override;
};

class BaseGameObjectsVFX : public BaseFX {
public:
    static void Describe(Engine::Fields& fields);
    std::vector<Engine::Ref<Engine::SceneObject>> GameObjects;
    void StartEffect() override;
    void StopEffect() override;
    void ActivateFX() override;
    void DeactivateFX() override;
};

/// Particles that scale with a growing radius, or with a sphere collider they follow.
class AreaVFX : public BaseFX {
public:
    static constexpr size_t MaxSystems = 10;
    static void Describe(Engine::Fields& fields);

    std::vector<Engine::Ref<Engine::SceneObject>> GameObjects;
    Engine::Vec3 ScaleMultiplier{1};
    Engine::Ref<Engine::SphereCollider> SampleCollider;
    float MinRadius = 1, MaxRadius = 1, GrowPerSecond = 0;
    bool StartFromMin = true;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particleSystems;
    float defaultRadius = 1, currRadius = 1;

    void SetRadius(float radius);
    void StopEffect() override;
    void ActivateFX() override { SetRadius(defaultRadius); }
    void DeactivateFX() override;

private:
    void OnStart() override;
    void OnFixedStep() override;
};

class TriggerableVFX : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    bool ShowDebug = false;
    std::vector<Engine::Ref<Engine::ParticleSystem>> ParticleSystems;
    virtual void SetTriggerEvent() {}
    virtual void UnsetTriggerEvent() {}
    void StartVFX();
    void StopVFX();

protected:
    void OnStart() override;
    void OnDestroy() override;
};

/// Plays while the player flies.
class VFXTriggerableOnFly : public TriggerableVFX {
public:
    void SetTriggerEvent() override;
    void UnsetTriggerEvent() override;

private:
    void OnStart() override;
};

class DelayedDisableObject : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    float Delay = 1; ///< seconds
    float delayTimer = 0;

private:
    void OnEnable() override { delayTimer = Delay; }
    void OnFrame() override;
};

class EmitOnEnable : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::ParticleSystem> emitter;

private:
    void OnEnable() override;
    void OnDisable() override;
};

class FadeOutParticles : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    float DelayBeforeFade = 1; ///< seconds
    float StartedFadeProgress = 1;
    Engine::Ref<Engine::ParticleSystem> emitter;
    float delayTimer = 0, fadeOutProgress = 0;

private:
    void OnEnable() override;
    void OnFrame() override;
};

/// Steps a renderer's texture through the tiles of a sheet.
class sprite_sheet : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    int _uvTieX = 1, _uvTieY = 1; ///< columns and rows; less than 1 counts as 1
    int _fps = 10;
    Engine::Vec2 _size{1};
    Engine::Ref<Engine::Renderer> _myRenderer;
    int _lastIndex = -1;

    /// The tile shown at a time, and its texture offset.
    int IndexAt(double time) const;
    Engine::Vec2 OffsetOf(int index) const;

private:
    void OnStart() override;
    void OnFrame() override;
    int Columns() const { return std::max(1, _uvTieX); }
    int Rows() const { return std::max(1, _uvTieY); }
};

} // namespace Game
