// The avatar's landings (fall damage and knock-down, or the superhero landing with its blast), the camera-
// relative move of each step, and small services that other parts ask of the avatar.

#include "engine/navigation/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/camera/effects/EffectManager.h"
#include "game/combat/Explosions.h"
#include "game/combat/npc/DriverStatus.h"
#include "game/combat/ragdoll/RagdollStatus.h"
#include "game/combat/ragdoll/RagdollWakeUper.h"
#include "game/combat/weapons/AmmoManager.h"
#include "game/combat/weapons/Weapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/Player.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/sensors/SurfaceSensor.h"

namespace Game::Character {

namespace {
/// The view dips with the landing, deeper the harder it was.
void DipViewOnLanding(float impactVelocity) {
    auto* effects = CameraEffects::EffectManager::Instance();
    if (!effects) return;
    auto& fall = effects->Create<CameraEffects::Fall>();
    fall.ImpactVelocity = impactVelocity;
    fall.Play();
}
} // namespace

// The choice is made here and bound into the callback, so a later change of useSuperheroLandings
// has no effect until this runs again.
void Player::UpdateOnFallImpact() {
    if (!animController) return;
    if (animController->useSuperheroLandings)
        animController->OnFallImpactCallback = [this](Engine::Vec3 v) { OnFallImpactSuperhero(v); };
    else
        animController->OnFallImpactCallback = [this](Engine::Vec3 v) { OnFallImpact(v); };
}

void Player::OnFallImpact(Engine::Vec3 velocity) {
    // Only the vertical speed counts, so running fast into a landing does not add damage.
    float v = std::abs(velocity.y);
    if (v > FallVelocityTreshhold && !IsInWater) {
        Engine::RigidBody* body = MainRigidbody();
        float mass = body ? body->Mass() : BodyMassReference;
        float over = v - FallVelocityTreshhold;
        // Damage grows with the square of the speed over the threshold: at reference mass 4 over
        // gives 16 and 8 over gives 64, and a body twice as heavy doubles both.
        OnHit(DamageType::Collision, nullptr, over * over * mass / BodyMassReference, GetTransform().Position(),
              GetTransform().Up(), 0);
        // A fall that killed has already laid the body down for good.
        if (!RDCollInvul() && !Dead) ReplaceOnRagdoll(true, false);
    }
    // Every landing is felt, the soft ones too, but not the drop onto the street as the level appears.
    if (Engine::Time::LevelTime() > FallEffectDelay) DipViewOnLanding(v);
}

void Player::OnFallImpactSuperhero(Engine::Vec3 velocity) {
    // The speed is measured after scaling, so TriggerSpeed and the depth of the dip refer to the
    // scaled value. A landing below the trigger does nothing here, not even the dip, and this path
    // deals no fall damage.
    Engine::Vec3 s = velocity * TriggerSpeedMults;
    float speed = Engine::Math::Length(s);
    if (Engine::Time::LevelTime() > SuperLandingEffectDelay && speed >= TriggerSpeed && !IsInWater) {
        DipViewOnLanding(speed);
        LandingExplosion();
    }
}

void Player::LandingExplosion() {
    if (!LandingExplosionPrefab || !UseSuperLandingExplosion || !PoolManager::Exists() || !animController ||
        !animController->SurfaceSensor)
        return;
    Engine::Vec3 at = GetTransform().Position();
    // The blast takes the sensor's ground height, so it starts from the ground even when the
    // body's own origin is higher.
    at.y = animController->SurfaceSensor->CurrGroundSurfaceHeight();
    Engine::SceneObject& blast = PoolManager::Instance().GetFromPool(
        *LandingExplosionPrefab, at + LandingExplosionOffset, Engine::Math::Identity);
    if (auto* explosion = blast.Get<ExplosionBase>()) explosion->Init(this, {&Owner()});
}

void Player::MoveToCarFunction(Engine::Vec2 moveInput) {
    Engine::Transform* cam = CameraTransform();
    if (!MoveToCar) {
        Engine::Vec3 forward = cam ? cam->Forward() : GetTransform().Forward();
        Engine::Vec3 right = cam ? cam->Right() : GetTransform().Right();
        // On foot the view's pitch is removed and the length restored: looking 60 degrees down
        // leaves a horizontal length of 0.5, which would halve the forward move. In flight the
        // pitch stays, so forward also climbs and dives.
        if (!IsFlying()) {
            forward.y = 0;
            forward = Engine::Math::Normalize(forward);
        }
        camForward = forward;
        move = camForward * moveInput.y + right * moveInput.x;
        MoveToCarTimer = 0;
        if (agent) agent->SetEnabled(false);
        return;
    }
    WalkToCar(moveInput);
}

void Player::AddHealth(float amount) {
    // The driver and the ragdoll have Health of their own and get the same amount, to stay in step
    // with the player's. The cap below holds only the player's: 90 of 100 plus 30 ends at 100.
    Health.Change(amount);
    Health.Current = std::min(Health.Current, Health.Max);
    if (InitiatedDriverStatus) InitiatedDriverStatus->Health.Change(amount);
    if (currentRagdoll)
        if (auto* ragdoll = currentRagdoll->GetInChildren<Combat::RagdollStatus>()) ragdoll->Health.Change(amount);
}

void Player::AddAmmoForCurrentWeapon() {
    WeaponController* weapons = Weapons();
    Weapon* weapon = weapons ? weapons->CurrentWeapon() : nullptr;
    AmmoManager* ammo = AmmoManager::Instance();
    if (weapon && ammo) ammo->AddAmmo(weapon->AmmoType);
}

bool Player::CheckIsPlayerWeapon(const Weapon* weapon) const {
    WeaponController* weapons = Weapons();
    return weapons && weapons->CheckIsThisWeaponControllerWeapon(weapon);
}

// The position is read after the wait, so whatever moved the body during the frame is kept and the
// offset is added to it. The reference is tested because the player may be gone by then.
void Player::ApplyOffset(Engine::Vec3 offset) {
    if (!Owner().ActiveInHierarchy()) return;
    struct Mover {
        static Engine::Routine Run(Engine::Ref<Player> player, Engine::Vec3 offset) {
            co_await Engine::EndOfFrame();
            if (player) player->GetTransform().SetPosition(player->GetTransform().Position() + offset);
        }
    };
    StartRoutine(Mover::Run(this, offset));
}

// Children are paired by name and the copy goes down recursively; a child with no namesake is
// skipped with everything under it, and model parts the pose lacks keep their place. Scale is not
// copied.
void Player::BakeRootModelOnPose(Engine::SceneObject& pose) {
    if (!rootModel) return;
    struct Baker {
        static void Copy(const Engine::Transform& from, Engine::Transform& to) {
            to.SetLocalPose(from.LocalPosition(), from.LocalRotation());
            for (size_t i = 0; i < from.ChildCount(); ++i)
                if (Engine::Transform* same = to.Find(from.Child(i).Owner().Name())) Copy(from.Child(i), *same);
        }
    };
    Baker::Copy(pose.GetTransform(), rootModel->GetTransform());
}

} // namespace Game::Character
