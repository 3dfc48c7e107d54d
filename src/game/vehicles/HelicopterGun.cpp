// The helicopter's guns, hung below it while the player flies it: the minigun and the rocket launcher, fired
// at the point under the crosshair within the limits of their mounts.

#include "game/vehicles/Helicopter.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/combat/weapons/RangeWeaponProjectile.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/controls/Controls.h"
#include "game/controls/panels/VehiclePanels.h"
#include "game/damage/HitEntity.h"
#include "game/framework/Registered.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/aiming/TargetManager.h"
#include "game/vehicles/VehicleStatus.h"

#include <cmath>

namespace Game::Vehicle {

namespace {
// Registration happens while statics are initialised; the constant exists to make that call run,
// and its value is not read here.
const bool helicopterGunRegistered = Engine::Register<HelicopterGunController>();
} // namespace

void HelicopterGunController::Describe(Engine::Fields& fields) {
    fields.Add("MinigunPrefab", &HelicopterGunController::MinigunPrefab)
        .Add("LauncherPrefab", &HelicopterGunController::LauncherPrefab);
}

void HelicopterGunController::OnWake() { audioSource = Get<Engine::AudioSource>(); }

// Links the helicopter first and hangs the guns second, so without a pool manager the controller
// still knows its helicopter but stays unarmed. Both gun blocks are skipped when an instance is
// already held; that gun then keeps the owner and handlers it had.
void HelicopterGunController::Init(DrivableHelicopter& helicopter, HitEntity& driver) {
    currentHelicopter = &helicopter;
    vehStatus = helicopter.GetVehicleStatus();
    launcherPoints = helicopter.RocketsPoints;
    currentLauncherPointIndex = 0;
    if (!PoolManager::Exists()) return;
    PoolManager& pools = PoolManager::Instance();
    // A missing mount falls back to the helicopter's own origin. The object is switched on last,
    // once it has its parent and a zero local pose, so it does not wake at the place it had in the
    // pool.
    auto hang = [&](Engine::SceneObject& prefab, Engine::Transform* at) -> Engine::SceneObject& {
        Engine::SceneObject& made = pools.GetFromPool(prefab);
        made.GetTransform().SetParent(at ? at : &helicopter.GetTransform(), false);
        made.GetTransform().SetLocalPose(Engine::Vec3(0), Engine::Math::Identity);
        made.SetActive(true);
        return made;
    };
    if (MinigunPrefab && !minigunInstance) {
        minigunInstance = hang(MinigunPrefab->Owner(), helicopter.MinigunPoint.Get()).Get<RangedWeapon>();
        if (RangedWeapon* gun = minigunInstance.Get()) {
            gun->Init();
            gun->SetWeaponOwner(&driver);
            // The handlers capture this controller by plain pointer, so it has to outlive any
            // attack the gun makes through them.
            gun->InflictDamageEvent = [this](Weapon& w, HitEntity* owner, HitEntity& victim, Engine::Vec3 at,
                                             Engine::Vec3 direction, float reduction) {
                InflictDamageEvent(w, owner, victim, at, direction, reduction);
            };
            gun->PerformAttackEvent = [this](Weapon& w) { OverallWeaponAttackEvent(w); };
            gun->SetScatterCalculateFromMuzzle();
        }
    }
    if (LauncherPrefab && !launcherInstance) {
        Engine::Transform* first = launcherPoints.empty() ? nullptr : launcherPoints.front().Get();
        launcherInstance = hang(LauncherPrefab->Owner(), first).Get<RangeWeaponProjectile>();
        if (RangeWeaponProjectile* launcher = launcherInstance.Get()) {
            launcher->Init();
            launcher->SetWeaponOwner(&driver);
            // The launcher's attack handler only moves on to the next mount; its sound comes from
            // the recharge handler below.
            launcher->PerformAttackEvent = [this](Weapon& w) { LauncherAttackEvent(w); };
            launcher->RechargeStartedEvent = [this](Weapon& w) { RechargeStartedEvent(w); };
        }
    }
}

// Dropping the helicopter reference also silences the controller: OnFixedStep then finds no
// helicopter controller and Shoot returns early. The mount index is left alone because Init sets
// it back to 0.
void HelicopterGunController::DeInit() {
    GiveBackToPool(minigunInstance);
    GiveBackToPool(launcherInstance);
    currentHelicopter.Reset();
    vehStatus.Reset();
    launcherPoints.clear();
}

void HelicopterGunController::OnFixedStep() {
    HelicopterController* heli = currentHelicopter ? currentHelicopter->HeliController() : nullptr;
    if (!heli || !heli->IsInitialized || heli->IsGrounded()) return;
    // The panel may not be registered yet when the guns are hung, so the lookup is repeated until
    // it succeeds and the image is then kept.
    if (!shootIndicator && Registered<UI::HelicopterControlPanel>())
        shootIndicator = UI::HelicopterControlPanel::Instance().ReloadIndicator;
    // The dial shows what is left of the recharge: a status of 0.25 fills it to 0.75, and a status
    // of 1 empties it.
    if (shootIndicator && launcherInstance)
        shootIndicator->FillAmount = std::clamp(1 - launcherInstance->GetRechargeStatus(), 0.0f, 1.0f);
    if (minigunInstance && UI::Controls::GetButtonHeldOrPressed(MinigunShootStateName))
        Shoot(*minigunInstance, MinigunXMaxAngle, MinigunYMaxAngle);
    if (launcherInstance && UI::Controls::GetButtonHeldOrPressed(LauncherShootStateName)) {
        if (!launcherPoints.empty()) {
            currentLauncherPointIndex = std::clamp(currentLauncherPointIndex, 0, int(launcherPoints.size()) - 1);
            // Only the muzzle moves between mounts; the launcher object stays where it was hung.
            // It must be set before Shoot, because the attack handler advances the index for the
            // next rocket.
            launcherInstance->Muzzle = launcherPoints[size_t(currentLauncherPointIndex)];
        }
        Shoot(*launcherInstance, LauncherXMaxAngle, LauncherYMaxAngle);
    }
}

Engine::Vec3 HelicopterGunController::LimitShot(const Engine::Transform& helicopter, Engine::Vec3 direction,
                                                float xLimit, float yLimit) {
    // A backward component is mirrored, not cut to zero. With limits 45 and 70, a local direction
    // of (60, -80, -5) becomes (45, -70, 5); the result is not normalised again.
    Engine::Vec3 local = helicopter.InverseTransformDirection(direction);
    local.x = std::clamp(local.x, -xLimit, xLimit);
    local.y = std::clamp(local.y, -yLimit, yLimit);
    local.z = std::abs(local.z);
    return helicopter.TransformDirection(local);
}

void HelicopterGunController::Shoot(RangedWeapon& weapon, float xLimit, float yLimit) {
    auto* targets = Character::CharacterController::TargetManager::Instance();
    if (!targets || !currentHelicopter) return;
    // Filled in by ShootFromCamera, whose returned hit is not needed here.
    Engine::Vec3 direction(0);
    targets->ShootFromCamera(weapon.WeaponOwner.Get(), weapon.ScatterVector(), direction, weapon.AttackDistance,
                             &weapon, false);
    Engine::Vec3 shot = LimitShot(currentHelicopter->GetTransform(), direction, xLimit, yLimit);
    // The attacker is read from the vehicle status at each shot, while the aim above uses the
    // owner stored in Init.
    weapon.Attack(vehStatus ? vehStatus->GetVehicleDriver() : nullptr, shot);
}

void HelicopterGunController::InflictDamageEvent(Weapon& weapon, HitEntity* owner, HitEntity& victim, Engine::Vec3 at,
                                                 Engine::Vec3 direction, float reduction) {
    // A hit with no owner does no damage.
    if (!owner) return;
    victim.OnHit(DamageType::Bullet, owner, weapon.Damage, at, direction, reduction);
}

void HelicopterGunController::OverallWeaponAttackEvent(Weapon& weapon) { weapon.PlayAttackSound(audioSource.Get()); }

void HelicopterGunController::RechargeStartedEvent(Weapon& weapon) {
    if (auto* ranged = dynamic_cast<RangedWeapon*>(&weapon)) ranged->PlayRechargeSound(audioSource.Get());
}

void HelicopterGunController::LauncherAttackEvent(Weapon& /*weapon*/) {
    // Wraps round the mounts: with two of them the index runs 0, 1, 0. With none it returns to 0
    // at once.
    currentLauncherPointIndex += 1;
    if (currentLauncherPointIndex >= int(launcherPoints.size())) currentLauncherPointIndex = 0;
}

} // namespace Game::Vehicle
