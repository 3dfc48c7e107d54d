/*
 * Drives a weapon with two modes, a flame and a cold projectile, that share one store of charges.
 * Init builds the modes, and until then an attack does nothing. The Attack overloads pass through
 * ModeAttack, which checks the charges and the flame flag and hands over to the current strategy.
 * Fire starts the Flame routine, which spends charges itself and queues timed damage on the
 * entities it finds; cold throws a projectile and marks the shot so that ModeAttack takes a
 * charge. The fixed step refills the store and puts out a flame whose weapon is no longer the
 * player's current one.
 */
#include "game/combat/weapons/PersonalWeapon.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Slider.h"
#include "game/combat/effects/VisualEffects.h"
#include "game/combat/projectiles/Projectile.h"
#include "game/combat/weapons/RangeWeaponProjectile.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/damage/HitEntity.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/scheduling/Scheduler.h"
#include "game/framework/tools/Extensions.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>

namespace Game {

static const bool personalWeaponRegistered =
    Engine::Register<PersonalWeapon>() && Engine::Register<ConeCollisionChecker>();

namespace {
constexpr float FlameBurstPeriod = 1;        ///< seconds between two bursts of the flame
constexpr float FlameBoxAhead = 7.5f;        ///< metres from the checker to the centre of the search box
constexpr Engine::Vec3 FlameBox{10, 10, 20}; ///< half-extents of the search box, metres
constexpr int MaxFlameColliders = 128;
} // namespace

// Slot 0 is the fire strategy and the starting mode. ModeAttack compares GetMode with
// PersonalWeaponType::Fire cast to int, so the slots must follow that enum's numbering.
WeaponModeContext::WeaponModeContext(PersonalWeapon& owner, std::unique_ptr<IAttackStategy> fire,
                                     std::unique_ptr<IAttackStategy> cold)
    : weapon(&owner), modes{std::move(fire), std::move(cold)}, currentStategy(modes[0].get()) {}

void WeaponModeContext::SetMode(int index) {
    if (index < 0 || index >= int(modes.size())) return;
    currentStategy = modes[size_t(index)].get();
    OnModeChanged(index);
}

int WeaponModeContext::GetMode() const {
    for (size_t i = 0; i < modes.size(); ++i)
        if (modes[i].get() == currentStategy) return int(i);
    return -1;
}

void ConeCollisionChecker::Describe(Engine::Fields& fields) {
    fields.Add("angle", &ConeCollisionChecker::angle)
        .Add("maxDistance", &ConeCollisionChecker::maxDistance)
        .Add("minDistance", &ConeCollisionChecker::minDistance);
}

bool ConeCollisionChecker::CheckFrustum(Engine::Vec3 worldPoint) const {
    Engine::Vec3 p = GetTransform().InverseTransformPoint(worldPoint);
    glm::mat4 projection = glm::perspective(glm::radians(angle), 1.0f, minDistance, maxDistance);
    Engine::Vec4 v = -(glm::inverse(projection) * Engine::Vec4(p, 1));
    return v.w > 0 && std::abs(v.x) <= 1 && std::abs(v.y) <= 1 && v.w < maxDistance;
}

void PersonalWeapon::Describe(Engine::Fields& fields) {
    RangedWeapon::Describe(fields);
    fields.Add("VfxContainer", &PersonalWeapon::VfxContainer)
        .Add("WeaponModel", &PersonalWeapon::WeaponModel)
        .Add("EnergyCapacitor", &PersonalWeapon::EnergyCapacitor)
        .Add("energyCurrent", &PersonalWeapon::energyCurrent)
        .Add("rechargeTime", &PersonalWeapon::rechargeTime)
        .Add("ChargesVisuals", &PersonalWeapon::ChargesVisuals)
        .Add("ColdDamage", &PersonalWeapon::ColdDamage)
        .Add("Projectile", &PersonalWeapon::Projectile)
        .Add("ProjectileSpeedRate", &PersonalWeapon::ProjectileSpeedRate)
        .Add("CurveRate", &PersonalWeapon::CurveRate)
        .Add("WeaponEffectVisualPrefab", &PersonalWeapon::WeaponEffectVisualPrefab)
        .Add("AttackFlameDelay", &PersonalWeapon::AttackFlameDelay)
        .Add("AttackLength", &PersonalWeapon::AttackLength)
        .Add("coneCollider", &PersonalWeapon::coneCollider)
        .Add("WeaponVisual", &PersonalWeapon::WeaponVisual);
}

void PersonalWeapon::OnStart() {
    RangedWeapon::OnStart();
    energyRecharger = SlowUpdateProc([this] { EnergyRechargeAction(); }, rechargeTime);
    Init();
    if (!Muzzle) Muzzle = Tools::Extensions::FindRecurse(GetTransform(), MuzzleName);
    if (!Muzzle) Engine::Log::Error("Can't find Muzzle");
    if (ChargesVisuals) {
        ChargesVisuals->Max = float(EnergyCapacitor);
        ChargesVisuals->Set(float(energyCurrent));
    }
}

void PersonalWeapon::Init() {
    CharacterLayer();
    WeaponOwner = GetInParent<Character::Player>(true);
    player = dynamic_cast<Character::Player*>(WeaponOwner.Get());
    // Made once: the hud's mode buttons stay subscribed and the chosen mode stays chosen.
    if (!mode)
        mode = std::make_unique<WeaponModeContext>(*this, std::make_unique<PersonalWeaponFire>(*this, 20, 0.3f),
                                                   std::make_unique<PersonalWeaponCold>(*this));
}

// Applies no limits of its own: the recharge caps the count at the capacity, and the spenders
// check for a charge above zero first.
void PersonalWeapon::SetEnergyCurrent(int charges) {
    energyCurrent = charges;
    if (ChargesVisuals) ChargesVisuals->Set(float(charges));
}

void PersonalWeapon::SelectMode(int index) {
    if (mode) mode->SetMode(index);
}

// One charge per period; a full store of 5 computes 6 and is held at 5.
void PersonalWeapon::EnergyRechargeAction() { SetEnergyCurrent(std::min(energyCurrent + 1, EnergyCapacitor)); }

// Checks the conditions shared by the Attack overloads in one place, then judges payment by
// shotFired_, which the cold strategy sets. With 3 charges, a shot refused during the cooldown
// leaves 3 and a launched one leaves 2. While a flame burns, attacks in either mode are turned
// away.
template <class F>
void PersonalWeapon::ModeAttack(F&& attack) {
    if (energyCurrent <= 0 || flameBurning_ || !mode || !mode->CurrentStrategy()) return;
    shotFired_ = false;
    attack(*mode->CurrentStrategy());
    // The flame pays per second of burning; a cold shot pays only when it really left the muzzle.
    if (mode->GetMode() != int(PersonalWeaponType::Fire) && shotFired_) SetEnergyCurrent(energyCurrent - 1);
}

void PersonalWeapon::Attack(HitEntity* owner) {
    ModeAttack([&](IAttackStategy& s) { s.Attack(owner, coneCollider.Get(), Damage); });
}

void PersonalWeapon::Attack(HitEntity* owner, Engine::Vec3 direction) {
    ModeAttack([&](IAttackStategy& s) { s.Attack(owner, direction, coneCollider.Get(), Damage); });
}

void PersonalWeapon::Attack(HitEntity* owner, HitEntity* victim) {
    ModeAttack([&](IAttackStategy& s) { s.Attack(owner, victim, coneCollider.Get(), Damage); });
}

// Asking has effects: the time of the query is stored, and during the cooldown the effect
// container is hidden. Once the cooldown is over, the answer depends on whether a charge is left.
RangedAttackState PersonalWeapon::GetRangedAttackState() {
    LastGetStateTime = Engine::Time::Now();
    if (!IsOnCooldown()) return energyCurrent > 0 ? RangedAttackState::Shoot : RangedAttackState::Idle;
    if (VfxContainer) VfxContainer->SetActive(false);
    return RangedAttackState::Idle;
}

// A stopped routine does not reach its own closing lines, so the handle, the flag and the effect
// are reset here. Left set, the flag would block later attacks in ModeAttack.
void PersonalWeapon::ForceNoFlame() {
    if (flameBurning_) StopRoutine(FlameAttackCoroutine);
    FlameAttackCoroutine = {};
    flameBurning_ = false;
    if (VfxContainer) VfxContainer->SetActive(false);
}

bool PersonalWeapon::IsPlayersCurrentWeapon() const {
    WeaponController* controller = WeaponController::OfPlayer();
    return controller && controller->CurrentWeapon() == this;
}

void PersonalWeapon::OnFixedStep() {
    energyRecharger.ProceedOnFixedUpdate();
    // Flame looks at the current weapon only once per burst; this check ends it on the next fixed
    // step after a swap, even during the opening delay.
    if (flameBurning_ && !IsPlayersCurrentWeapon()) ForceNoFlame();
}

std::vector<HitEntity*> PersonalWeapon::GetAreaRecivers(HitEntity* owner) const {
    std::vector<HitEntity*> targets;
    const ConeCollisionChecker* cone = coneCollider.Get();
    if (!cone) return targets;
    const Engine::Transform& t = cone->GetTransform();
    std::array<Engine::Ref<Engine::Collider>, MaxFlameColliders> found;
    // A coarse box search that keeps the world axes, narrowed afterwards by CheckFrustum. From a
    // checker at the origin facing +z the centre lies at z 7.5, and the box spans z from -12.5 to
    // 27.5.
    int count = Engine::Physics::OverlapBox(t.Position() + t.Forward() * FlameBoxAhead, FlameBox,
                                            Engine::Math::Identity, found);
    for (int i = 0; i < count; ++i) {
        Engine::Collider* collider = found[size_t(i)].Get();
        HitEntity* entity = collider ? collider->Owner().Get<HitEntity>() : nullptr;
        if (entity && entity != owner && cone->CheckFrustum(entity->GetTransform().Position()))
            targets.push_back(entity);
    }
    return targets;
}

void PersonalWeapon::StartFlame(HitEntity* owner, float damage, int ticks, float tickPeriod) {
    // Set before the routine starts, so ModeAttack refuses further attacks during AttackFlameDelay
    // too.
    flameBurning_ = true;
    FlameAttackCoroutine = StartRoutine(Flame(owner, damage, ticks, tickPeriod));
}

// Burns one charge per burst, paid before the search, so a flame that reaches nobody costs the
// same. With 3 charges and no recharge in between, bursts come at 0, 1 and 2 seconds after the
// delay, and the check at 3 ends the flame.
Engine::Routine PersonalWeapon::Flame(Engine::Ref<HitEntity> owner, float damage, int ticks, float tickPeriod) {
    co_await Engine::Wait(AttackFlameDelay);
    if (VfxContainer) VfxContainer->SetActive(true);
    while (IsPlayersCurrentWeapon() && energyCurrent > 0) {
        SetEnergyCurrent(energyCurrent - 1);
        auto* scheduler = EventScheduling::Scheduler::Instance();
        std::vector<HitEntity*> targets = GetAreaRecivers(owner.Get());
        if (scheduler && !targets.empty()) {
            EventScheduling::TriggerContext<HitEntity> context;
            context.Targets = targets;
            // The scheduler may call this after the burst is over, so the owner and damage are
            // captured by value. The damage grows with the tick number: a damage of 2 deals 6 at
            // tick 3.
            context.Strategy = [owner, damage](HitEntity& target, int tick) {
                target.OnHit(DamageType::Explosion, owner.Get(), damage * float(tick), target.GetTransform().Position(),
                             Engine::Vec3(0), 0);
            };
            // Enqueue is called before the prefab and the pool are checked, so the damage is
            // queued even when no visual can be shown.
            for (EventScheduling::TimedTrigger* trigger : scheduler->Enqueue(context, ticks, tickPeriod))
                if (WeaponEffectVisualPrefab && PoolManager::Exists())
                    if (auto* view = PoolManager::Instance().GetFromPool(*WeaponEffectVisualPrefab))
                        view->Track(*trigger);
        }
        co_await Engine::Wait(FlameBurstPeriod);
    }
    if (VfxContainer) VfxContainer->SetActive(false);
    flameBurning_ = false;
    FlameAttackCoroutine = {};
}

void PersonalWeaponFire::Attack(HitEntity* owner, ConeCollisionChecker*, float damage) {
    weapon->StartFlame(owner, damage, flameTicks, period);
}

// A refusal leaves shotFired_ false, so ModeAttack takes no charge. On success the attack time is
// stamped first, so it is already current when the attack is raised.
bool PersonalWeaponCold::Prepare() {
    if (weapon->GetRangedAttackState() != RangedAttackState::Shoot) return false;
    weapon->lastAttackTime = Engine::Time::Now();
    weapon->RaiseAttack();
    return true;
}

void PersonalWeaponCold::Attack(HitEntity* owner, ConeCollisionChecker*, float) {
    if (!Prepare() || !weapon->Projectile) return;
    weapon->shotFired_ = true;
    RangeWeaponProjectile::LaunchThroughCrosshair(*weapon, *weapon->Projectile, owner, Engine::Vec3(0),
                                                  weapon->ProjectileSpeedRate, weapon->CurveRate, weapon->Damage, type);
    weapon->OnShootAlarm(owner, nullptr);
}

void PersonalWeaponCold::Attack(HitEntity* owner, Engine::Vec3 direction, ConeCollisionChecker*, float) {
    if (!weapon->Projectile) return;
    weapon->shotFired_ = true;
    // The direction is normalised before the lift is added, so its length does not matter: (0, 0,
    // 5) with a speed rate of 20 and a curve rate of 0.1 gives (0, 2, 20).
    Engine::Vec3 velocity =
        weapon->ProjectileSpeedRate * (Engine::Math::Normalize(direction) + Engine::Math::Up * weapon->CurveRate);
    if (Game::Projectile* copy = RangeWeaponProjectile::Throw(*weapon, *weapon->Projectile, direction, velocity))
        copy->Init(owner, -1, weapon->ColdDamage, type, weapon->DefenceIgnorence);
    weapon->OnShootAlarm(owner, nullptr);
}

} // namespace Game
