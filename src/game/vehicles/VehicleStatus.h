#pragma once
// A vehicle's health. It smokes more as it is hurt, catches fire when its health is critical and burns down
// unless repaired; while the player drives it the camera looks through its colliders. On death it leaves a
// wreck with loose wheels, sets off an explosion, kills whoever sits inside and goes back to its pool.

#include "game/damage/HitEntity.h"

#include <vector>

namespace Engine {
class Collider;
class ParticleSystem;
} // namespace Engine

namespace Game::Vehicle {

class DrivableVehicle;

enum class SmokeState { None = 0, Low = 1, Medium = 2, Critical = 3 };

struct Smoke {
    Game::Vehicle::SmokeState SmokeState = SmokeState::None;
    Engine::Ref<Engine::SceneObject> SmokeParticle;
    static void Describe(Engine::Fields& fields);
};

class VehicleStatus : public HitEntity {
public:
    static constexpr float DeadVelocity = 250000;    ///< N of the wreck's upward push, and its torque range
    static constexpr float CorpseVelocityPower = 10; ///< push on a player thrown out of the blast
    static constexpr float BurnDamage = 10;          ///< health a second while burning
    /// Health share above which each smoke shows, in order.
    static constexpr std::pair<float, SmokeState> SmokeRates[] = {
        {0.75f, SmokeState::None}, {0.5f, SmokeState::Low}, {0.25f, SmokeState::Medium}, {0, SmokeState::Critical}};

    static void Describe(Engine::Fields& fields);

    bool IsArmored = false;
    std::vector<Engine::Ref<Engine::Collider>> AdditionalColliders;
    Engine::Ref<Engine::SceneObject> DestroyReplace;
    Engine::Vec3 DestroyOffset{0};
    Engine::Ref<Engine::SceneObject> SmokePoint;
    std::vector<Smoke> CarSmokes;
    Engine::Ref<Engine::SceneObject> Explosion;
    float ReplacementDestroyTime = 5; ///< seconds the wreck stays

    /// Health over its maximum, rounded to one decimal.
    float HealthProcent() const;
    void Initialization(bool setUpHealth, bool registerInManager) override;
    void OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos, Engine::Vec3 hitVector,
               float defenceReduction) override;
    HitEntity* GetVehicleDriver();
    /// Whoever drives the vehicle that `part` belongs to; null for anything else or an empty seat.
    static HitEntity* DriverOf(const Engine::SceneObject* part);
    void Repair(float amount);
    void SetCameraIgnoreCollision();
    void RemoveCameraIgnoreCollision();
    void IgniteCar();
    void WorsenRelations();
    void DeInitOnExplosion();
    SmokeState CalculateSmokeState(float currentHpProcent) const;
    Engine::SceneObject* GetCurrentSmoke(SmokeState state) const;
    void UpdateSmokeState();
    void SpecifficEffect(Engine::Vec3 hitPos) override;
    void OnDie() override { OnDieAction(false); }
    void OnDieAction(bool notDie);
    IExplodable<ExplosionSimple>* Explode(ExplosionSimple& explosion) override;

    SmokeState CurrentSmokeState() const { return currentSmokeState; }
    bool IsBurning() const { return burned; }
    /// True from the moment the vehicle's death begins until it is back in its pool, when that death leaves a
    /// wreck and a blast: whoever sits in it goes up with it.
    bool IsBlowingUp() const { return blowingUp; }
    DrivableVehicle* RootVehicle();

protected:
    void OnStart() override { Initialization(false, true); }
    void OnEnable() override;

private:
    void BeforeVehicleReturns(Engine::SceneObject& vehicle);
    void ReturnSmoke();
    Engine::Routine Burn();

    Engine::Ref<DrivableVehicle> rootDrivableVehicle;
    SmokeState currentSmokeState = SmokeState::None;
    Engine::Ref<Engine::SceneObject> currentSmoke;
    bool burned = false;
    bool blowingUp = false;
    Engine::RoutineHandle burning;
    std::vector<Engine::Ref<Engine::Component>> ignoreCollisionsInstance;
    bool returnHooked = false;
};

} // namespace Game::Vehicle
