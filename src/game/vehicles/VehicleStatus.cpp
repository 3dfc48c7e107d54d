/*
 * Keeps a vehicle's health and turns it into smoke, fire and finally a wreck. OnHit lets the base
 * class take the damage, then picks the smoke from the health left; the Critical state starts the
 * Burn routine, which hurts the vehicle through OnHit again until it is dead or repaired.
 * OnDieAction kills the driver, places wreck and blast, and DeInitOnExplosion empties the vehicle
 * and hands it back. BeforeVehicleReturns then clears the state for the next use, so any new state
 * kept here has to be reset there as well.
 */
#include "game/vehicles/VehicleStatus.h"

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "game/camera/collision/CollisionMarkers.h"
#include "game/combat/EntityManager.h"
#include "game/combat/Explosions.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/HitEffects.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/Player.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/vehicles/DestroyedCar.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleSpecific.h"

#include <cmath>

namespace Game::Vehicle {

namespace {

const bool vehicleStatusRegistered = Engine::Register<VehicleStatus>();

using Character::PlayerInteractionsManager;

// An effect may consist of several particle systems, so all those below the object are switched
// together.
void PlayAll(Engine::SceneObject& effect, bool play) {
    for (Engine::ParticleSystem* system : effect.GetAllInChildren<Engine::ParticleSystem>(true))
        play ? system->Play() : system->Stop();
}

/// The hero's own hits, and those of the seat he drives from.
bool ByThePlayer(const HitEntity* owner) { return owner && owner->Faction == Faction::Player; }

} // namespace

void Smoke::Describe(Engine::Fields& fields) {
    fields.Add("SmokeState", &Smoke::SmokeState).Add("SmokeParticle", &Smoke::SmokeParticle);
}

void VehicleStatus::Describe(Engine::Fields& fields) {
    HitEntity::Describe(fields);
    fields.Add("IsArmored", &VehicleStatus::IsArmored)
        .Add("AdditionalColliders", &VehicleStatus::AdditionalColliders)
        .Add("DestroyReplace", &VehicleStatus::DestroyReplace)
        .Add("DestroyOffset", &VehicleStatus::DestroyOffset)
        .Add("SmokePoint", &VehicleStatus::SmokePoint)
        .Add("CarSmokes", &VehicleStatus::CarSmokes)
        .Add("Explosion", &VehicleStatus::Explosion)
        .Add("ReplacementDestroyTime", &VehicleStatus::ReplacementDestroyTime);
}

DrivableVehicle* VehicleStatus::RootVehicle() {
    if (!rootDrivableVehicle) rootDrivableVehicle = GetInParent<DrivableVehicle>(true);
    return rootDrivableVehicle.Get();
}

float VehicleStatus::HealthProcent() const {
    const CharacterStat& health = HealthStat();
    // The result is a fraction rounded to tenths, not a percentage: 37 of 100 gives 0.37, then
    // 3.7, rounded to 4, so 0.4. Health of 4 in 100 already reads as 0. A maximum of zero or less
    // also gives 0 and avoids the division.
    if (health.Max <= 0) return 0;
    return std::round(health.Current / health.Max * 10) / 10;
}

void VehicleStatus::Initialization(bool setUpHealth, bool) {
    // A robot's car form drives on the robot's own health: getting in never heals the robot.
    setUpHealth = setUpHealth && !SharesHealth();
    HitEntity::Initialization(setUpHealth, true); // the registry lists every vehicle
    // Without setUpHealth the current health and the smoke that goes with it are left untouched.
    // With it, health is filled first, because UpdateSmokeState derives the smoke from it.
    if (setUpHealth) {
        HealthStat().Current = HealthStat().Max;
        UpdateSmokeState();
    }
    Dead = false;
    // Has to be found before the aim offset below, which is read from this collider when it is a
    // box. An offset that is already set is kept.
    if (!MainCollider) MainCollider = Get<Engine::Collider>();
    // Whoever aims at a car (the crosshair drawn onto it, a gunman's line) aims at the middle of its body:
    // the hull's own origin lies on the road between the wheels, where a round meets the tarmac.
    if (NpcShootVectorOffset == Engine::Vec3(0))
        if (auto* box = dynamic_cast<Engine::BoxCollider*>(MainCollider.Get())) NpcShootVectorOffset = box->Center();
}

void VehicleStatus::OnEnable() {
    DrivableVehicle* vehicle = RootVehicle();
    // The flag keeps a vehicle that is switched off and on again from hooking the same event
    // twice. BeforeVehicleReturns clears it, so the next enabling hooks anew.
    if (!vehicle || returnHooked || !PoolManager::Exists()) return;
    returnHooked =
        PoolManager::Instance().AddBeforeReturnEvent(&vehicle->Owner(), this, &VehicleStatus::BeforeVehicleReturns);
}

void VehicleStatus::BeforeVehicleReturns(Engine::SceneObject&) {
    returnHooked = false;
    // Stopped here as well as on death, because a vehicle can go back to the pool while still
    // burning.
    burning.Stop();
    Dead = burned = blowingUp = false;
    ShareHealth(nullptr); // a pooled car never keeps a robot's health
    Health.Setup();
    EntityManager::Instance().Register(*this);
    RemoveCameraIgnoreCollision();
    // Comes after sharing has ended and the car's own health is set up, since the smoke is chosen
    // from the health read at this moment.
    UpdateSmokeState();
}

SmokeState VehicleStatus::CalculateSmokeState(float fraction) const {
    // The first entry whose bound lies strictly below the fraction wins, so the order of
    // SmokeRates matters. A bound of 0.5 matches 0.6 but not 0.5 itself. If nothing matches, the
    // current state is kept and UpdateSmokeState sees no change.
    for (const auto& [above, state] : SmokeRates)
        if (above < fraction) return state;
    return currentSmokeState;
}

Engine::SceneObject* VehicleStatus::GetCurrentSmoke(SmokeState state) const {
    // The first entry for the state is used; a state without one has no effect to show.
    for (const Smoke& smoke : CarSmokes)
        if (smoke.SmokeState == state) return smoke.SmokeParticle.Get();
    return nullptr;
}

void VehicleStatus::ReturnSmoke() {
    Engine::SceneObject* smoke = currentSmoke.Get();
    currentSmoke.Reset();
    if (!smoke) return;
    // Stopped before it goes back, so that the pooled effect is not handed on still playing.
    PlayAll(*smoke, false);
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(smoke);
}

void VehicleStatus::UpdateSmokeState() {
    // Without a SmokePoint currentSmokeState is not updated either, so the ignition in OnHit,
    // which waits for Critical, depends on this point too.
    if (!SmokePoint) return;
    SmokeState state = CalculateSmokeState(HealthProcent());
    // Hits that leave the state unchanged end here, so running smoke is not restarted by every
    // round.
    if (state == currentSmokeState) return;
    // Recorded before the new effect is looked up: a state without a prefab still removes the old
    // smoke and is not tried again on the next hit.
    currentSmokeState = state;
    ReturnSmoke();
    Engine::SceneObject* prefab = GetCurrentSmoke(state);
    if (!prefab || !PoolManager::Exists()) return;
    Engine::SceneObject& smoke = PoolManager::Instance().GetFromPool(*prefab);
    smoke.GetTransform().SetParent(&SmokePoint->GetTransform(), false);
    // The effect keeps its own turn: smoke and fire are made to rise, their emitters turned up from the point's
    // forward. Squared to the point, they blew out of the nose, and a fire seen from the driver's seat behind the
    // car was hidden by its body.
    smoke.GetTransform().SetLocalPose(Engine::Vec3(0), prefab->GetTransform().LocalRotation());
    smoke.SetActive(true);
    PlayAll(smoke, true);
    currentSmoke = &smoke;
}

void VehicleStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos,
                          Engine::Vec3 hitVector, float defenceReduction) {
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    // Asked before the base class handles the damage: the death path through DeInitOnExplosion
    // takes the player out of the vehicle, and asking later could give another answer.
    bool ownVehicle = hub && hub->IsInVehicle() && hub->LastDrivableVehicle.Get() == RootVehicle();
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    if (ownVehicle) {
        Character::Player* player = hub->Player();
        // While the player drives as a transformer, his vehicle gets no smoke, no fire and no
        // change in relations from a hit.
        if (player && player->IsTransformer) return;
    }
    UpdateSmokeState();
    // Burn comes through here as well, so this line is reached again while the car is on fire;
    // IgniteCar then returns at once.
    if (currentSmokeState == SmokeState::Critical) IgniteCar();
    // Burn passes no owner, so fire damage is never counted as the player's attack, whoever caused
    // the fire.
    if (!ownVehicle && ByThePlayer(owner)) WorsenRelations();
}

HitEntity* VehicleStatus::GetVehicleDriver() {
    DrivableVehicle* vehicle = RootVehicle();
    return vehicle ? vehicle->CurrentDriver.Get() : nullptr;
}

// Climbs from the part that was hit to its hull and on to the driver. Null means there is no part,
// no hull above it, or nobody at the wheel.
HitEntity* VehicleStatus::DriverOf(const Engine::SceneObject* part) {
    VehicleStatus* hull = part ? part->GetInParent<VehicleStatus>(true) : nullptr;
    return hull ? hull->GetVehicleDriver() : nullptr;
}

void VehicleStatus::Repair(float amount) {
    HealthStat().Change(amount);
    UpdateSmokeState();
    // Any repair puts the fire out, even one that leaves the state at Critical; the next hit would
    // then light it again.
    if (!burned) return;
    if (DrivableVehicle* vehicle = RootVehicle())
        if (VehicleController* controller = vehicle->Controller()) controller->EnableEngine();
    burning.Stop();
    burned = false;
}

void VehicleStatus::IgniteCar() {
    if (!Owner().ActiveInHierarchy() || burned) return;
    // Set before the routine starts, so the guard already holds for the first hit of Burn. Without
    // it, each burn hit at Critical would start one more routine.
    burned = true;
    if (DrivableVehicle* vehicle = RootVehicle())
        if (VehicleController* controller = vehicle->Controller()) controller->DisableEngine();
    burning = StartRoutine(Burn());
}

Engine::Routine VehicleStatus::Burn() {
    // The first hit lands before the first wait, so catching fire costs BurnDamage at once. Death
    // is checked again after each wait.
    while (!Dead) {
        OnHit(DamageType::Instant, nullptr, BurnDamage, GetTransform().Position(), GetTransform().Up(), 0);
        co_await Engine::Wait(1);
    }
}

// Shooting at a car is shooting at whoever sits in it.
void VehicleStatus::WorsenRelations() {
    // An empty vehicle has no one to offend, so shooting it changes nothing here.
    if (HitEntity* driver = GetVehicleDriver(); driver && FactionsManager::Exists())
        FactionsManager::Instance().PlayerAttackHuman(*driver);
}

void VehicleStatus::SetCameraIgnoreCollision() {
    // Clears earlier markers first, so calling this twice does not leave two on each object.
    RemoveCameraIgnoreCollision();
    auto mark = [&](Engine::SceneObject& on) {
        ignoreCollisionsInstance.push_back(&on.Add<Character::CollisionSystem::IgnoreCollision>());
    };
    mark(Owner());
    for (const auto& collider : AdditionalColliders)
        if (collider) mark(collider->Owner());
}

void VehicleStatus::RemoveCameraIgnoreCollision() {
    // A marker may already be gone together with its object, so each one is tested before it is
    // destroyed.
    for (auto& marker : ignoreCollisionsInstance)
        if (marker) Engine::Destroy(*marker.Get());
    ignoreCollisionsInstance.clear();
}

void VehicleStatus::SpecifficEffect(Engine::Vec3 hitPos) { HitEffects::Play(HitEffectType::Sparks, hitPos); }

void VehicleStatus::OnDieAction(bool notDie) {
    if (notDie) return;
    // Set before the driver dies and before the base OnDie, so whatever those calls set off can
    // already read it.
    blowingUp = DestroyReplace && Explosion && PoolManager::Exists();
    if (HitEntity* driver = GetVehicleDriver()) {
        // The driver inherits the vehicle's last attacker before he dies, so his death is put down
        // to the same one.
        driver->LastHitOwner = LastHitOwner;
        if (ByThePlayer(LastHitOwner.Get()) && FactionsManager::Exists()) FactionsManager::Instance().CommitedACrime();
        if (!driver->Dead) driver->Die(LastHitOwner.Get());
    }
    HitEntity::OnDie();
    burning.Stop();
    // Without a wreck, a blast or a pool the vehicle stays where it is, dead, and
    // DeInitOnExplosion is not reached.
    if (!DestroyReplace || !Explosion || !PoolManager::Exists()) return;
    PoolManager& pools = PoolManager::Instance();
    const Engine::Transform& t = RootVehicle() ? RootVehicle()->GetTransform() : GetTransform();
    // The offset is added without being turned with the vehicle: (0, 1, 0) moves the wreck along
    // the world's y axis even when the car lies on its side.
    Engine::SceneObject& wreck = pools.GetFromPool(*DestroyReplace, t.Position() + DestroyOffset, t.Rotation());
    wreck.SetActive(true);
    if (auto* body = wreck.Get<Engine::RigidBody>()) {
        Engine::Random& random = Engine::Random::Shared(Engine::RandomStream::Combat);
        body->AddForce(Engine::Math::Up * DeadVelocity);
        // The harder the last hit, the further the wreck is thrown along its direction; the lift
        // above and the random spin below do not depend on the damage.
        body->AddForce(LastHitVector * LastDamage);
        body->AddTorque({random.Range(-DeadVelocity, DeadVelocity), random.Range(-DeadVelocity, DeadVelocity),
                         random.Range(-DeadVelocity, DeadVelocity)});
    }
    // A DestroyedCar sees to its own removal; any other wreck is returned by the pool after the
    // same time.
    if (auto* destroyed = wreck.Get<DestroyedCar>()) {
        destroyed->Init();
        destroyed->DeInitWithDelay(ReplacementDestroyTime);
    } else {
        pools.ReturnToPoolWithDelay(&wreck, ReplacementDestroyTime);
    }
    Engine::SceneObject& blast = pools.GetFromPool(*Explosion, t.Position(), Engine::Math::Identity);
    blast.SetActive(true);
    if (auto* explosion = blast.Get<ExplosionBase>()) explosion->Init(LastHitOwner.Get(), {&wreck, &Owner()});
    // Has to stay last: it gives the vehicle back, while t, used for both wreck and blast, still
    // refers to the vehicle's transform.
    DeInitOnExplosion();
}

void VehicleStatus::DeInitOnExplosion() {
    DrivableVehicle* vehicle = RootVehicle();
    if (!vehicle) return;
    Engine::Ref<DrivableVehicle> keep = vehicle;
    // Looked up while the player is still below the vehicle in the scene tree; the calls that
    // follow take him out of it.
    Character::Player* seated = vehicle->GetInChildren<Character::Player>(true);
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    if (seated && hub) hub->ThrownOutByExplosion(*vehicle);
    vehicle->GetOut();
    vehicle->DeInit();
    ReturnSmoke();
    // The smoke is gone, so the state must say so, or a later update arriving at the old state
    // would take it as unchanged and show nothing.
    currentSmokeState = SmokeState::None;
    if (seated && !seated->IsTransformer) {
        // Points to the vehicle's left. VelocityChange ignores mass, so every body of the ragdoll
        // gains the same speed and the corpse flies as a whole.
        Engine::Vec3 push = -vehicle->GetTransform().Right() * CorpseVelocityPower;
        if (Engine::SceneObject* ragdoll = seated->CurrentRagdoll())
            for (Engine::RigidBody* body : ragdoll->GetAllInChildren<Engine::RigidBody>())
                body->AddForce(push, Engine::ForceMode::VelocityChange);
    }
    if (!keep) return;
    // A vehicle placed by the scene rather than a pool simply stops being there.
    if (!PoolManager::Exists() || !PoolManager::Instance().ReturnToPool(&keep->Owner())) keep->Owner().SetActive(false);
}

IExplodable<ExplosionSimple>* VehicleStatus::Explode(ExplosionSimple& explosion) {
    HitEntity::Explode(explosion);
    DrivableVehicle* vehicle = RootVehicle();
    Engine::RigidBody* body = vehicle ? vehicle->MainRigidbody() : nullptr;
    // The base class has dealt with the explosion by now; without a rigid body only the push is
    // left out.
    if (!body) return this;
    float m = vehicle->GetVehicleType() == VehicleType::Tank ? explosion.ForceMultipliers.hevyVehicle
                                                             : explosion.ForceMultipliers.car;
    float r = Engine::Random::Shared(Engine::RandomStream::Combat).Range(0.3f, 1.0f);
    Engine::Vec3 d = explosion.currentMessage.Direction;
    float f = explosion.currentMessage.Force;
    // A random lift is added to the blast direction. With d (1, 0, 0), r 0.5, m 2 and f 100 the
    // impulse is (1, 0.5, 0) times 200, so (200, 100, 0).
    body->AddForce((Engine::Math::Up * r + d) * (m * f), Engine::ForceMode::Impulse);
    // The spin axis lies level, at right angles to the blast. For the same d the cross product is
    // (0, 0, 1), and as d.y is not negative the torque is (0, 0, -200). A blast straight up or
    // down gives no spin.
    body->AddTorque(Engine::Math::Cross(d, Engine::Math::Up) * (m * f) * (d.y < 0 ? 1.0f : -1.0f),
                    Engine::ForceMode::Impulse);
    return this;
}

} // namespace Game::Vehicle
