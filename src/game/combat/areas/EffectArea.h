#pragma once
// Trigger volumes that stay in the world for a while after a shell has landed: the area keeps the list of
// colliders inside and runs a timed visual; a growing area widens its sphere between two radii; a
// damage-over-time area hurts every entity inside at a fixed period. Taken from the pool an area starts;
// returned, it stops.

#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "game/damage/DamageType.h"

#include <vector>

namespace Engine {
class Collider;
class SphereCollider;
} // namespace Engine

namespace Game {

class BaseFX;
class HitEntity;

class EffectArea : public Engine::Component {
public:
    static constexpr int MaxOverlaps = 64;

    static void Describe(Engine::Fields& fields);

    bool DebugLog = false;
    Engine::Ref<Engine::Collider> TriggerCollider;
    float EffectDuration = 0; ///< seconds; 0 runs until returned
    Engine::LayerMask AffectedLayers = Engine::LayerMask::All();
    Engine::Ref<BaseFX> VisualEffects;
    std::vector<Engine::Ref<Engine::Collider>> affectedColliders;
    bool effectIsActive = false;
    std::vector<Engine::Ref<Engine::Collider>> ignoreColliders;
    double activationTime = 0;
    Engine::Ref<HitEntity> areaInitiator;

    virtual void Activate();
    virtual void Activate(HitEntity* initiator);
    virtual void Deactivate();
    virtual void StartEffect();
    virtual void StopEffect() {}
    virtual std::vector<Engine::Collider*> CheckTrigger(Engine::Collider& sensor) const;
    void SetIgnorable(std::vector<Engine::Ref<Engine::Collider>> colliders) { ignoreColliders = std::move(colliders); }
    bool IsActive() const { return effectIsActive; }

protected:
    void OnWake() override;
    void OnEnable() override { Activate(); }
    void OnDisable() override { Deactivate(); }
    void OnFixedStep() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    bool Ignored(const Engine::Collider& collider) const;
    void AddCollider(Engine::Collider& collider);
};

class EffectGrowingArea : public EffectArea {
public:
    static void Describe(Engine::Fields& fields);

    bool DebugLog_EGArea = false;
    float MinRadius = 1, MaxRadius = 1;
    float GrowPerSecond = 0; ///< metres a second
    bool StartFromMin = true;
    float defaultRadius = 1, currRadius = 1;
    Engine::Ref<Engine::SphereCollider> sphereTriggerCollider;

    void SetAreaRadius(float radius);
    void Activate() override;

protected:
    void OnWake() override;
    void OnFixedStep() override;
};

class DamageOverTimeArea : public EffectGrowingArea {
public:
    static void Describe(Engine::Fields& fields);

    bool DebugLog_DoTArea = false;
    float TicPeriod = 1; ///< seconds
    float DamagePerTic = 100;
    Game::DamageType DamageType = Game::DamageType::Explosion;
    std::vector<Engine::Ref<HitEntity>> affectedHitEntities;
    std::vector<Engine::Ref<HitEntity>> ignoreHitEntities;
    double lastTicTime = -1000;

    void Activate() override;
    void Deactivate() override;
    void StartEffect() override {}
    void SetIgnorable(std::vector<Engine::Ref<HitEntity>> entities) { ignoreHitEntities = std::move(entities); }

private:
    void OnFixedStep() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void AddEntity(HitEntity& entity);
    void OnEntityReturned(Engine::SceneObject& object);
};

} // namespace Game
