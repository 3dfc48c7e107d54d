/*
 * Turns hits, blasts, collisions, speed and death of a humanoid body into one operation: switching
 * off the animated owner and showing a ragdoll in its pose. The shorter ReplaceOnRagdoll forms
 * feed the main one, which obtains currentRagdoll, copies the model's bones and, when the body may
 * wake, hands its health to a wake-up helper. ClearCurrentRagdoll takes off what was put on the
 * ragdoll, and runs on DeInit or once DestroyRagdollTime passes. The fixed step refreshes
 * IsInWater, which collisions and death read. Steps, swimming and attacks rely on the animation
 * controller's sensor and the weapon controller, and tolerate their absence.
 */
#include "game/player/Human.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraManager.h"
#include "game/combat/EntityManager.h"
#include "game/combat/Explosions.h"
#include "game/combat/pickups/PickUp.h"
#include "game/combat/ragdoll/RagdollPlacement.h"
#include "game/combat/ragdoll/RagdollStatus.h"
#include "game/combat/ragdoll/RagdollWakeUper.h"
#include "game/combat/weapons/MeleeWeapon.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/sensors/SurfaceSensor.h"
#include "game/vehicles/VehicleStatus.h"

namespace Game::Character {

namespace {
constexpr float SlowStepThreshold = 0.6f; ///< step rate below which steps slow to a quarter
constexpr float SilentStepRate = 0.1f;
constexpr float BehindDot = 0.2f; ///< forward · relative velocity above which a hit comes from behind
constexpr int WakeUperCopies = 2;
} // namespace

void Human::Describe(Engine::Fields& fields) {
    HitEntity::Describe(fields);
    fields.Add("AudioSource", &Human::AudioSource)
        .Add("footsteps", &Human::footsteps)
        .Add("SwimSplashes", &Human::SwimSplashes)
        .Add("SwimOffset", &Human::SwimOffset)
        .Add("SwimLerpMult", &Human::SwimLerpMult)
        .Add("DamagePerDrow", &Human::DamagePerDrow)
        .Add("WaterEffect", &Human::WaterEffect)
        .Add("Ragdoll", &Human::Ragdoll)
        .Add("RagdollWakeUper", &Human::RagdollWakeUper)
        .Add("DestroyTime", &Human::DestroyTime)
        .Add("LayerNumber", &Human::LayerNumber)
        .Add("rootModel", &Human::rootModel)
        .Add("IsTransformer", &Human::IsTransformer)
        .Add("OnCollisionKnockingTreshold", &Human::OnCollisionKnockingTreshold)
        .Add("Remote", &Human::Remote);
}

int& Human::chatacterLayerNumber() {
    static Engine::RunStatic<int> number{-1};
    return *number;
}

int& Human::bigDynamicLayerNumber() {
    static Engine::RunStatic<int> number{-1};
    return *number;
}

void Human::OnWake() {
    slowUpdateProc = SlowUpdateProc([this] { VelocityCheck(); }, 1);
    lastPosition = GetTransform().Position();
    if (chatacterLayerNumber() < 0) {
        chatacterLayerNumber() = Engine::Layers::FromName("Character");
        bigDynamicLayerNumber() = Engine::Layers::FromName("BigDynamic");
    }
    if (RagdollWakeUper && PoolManager::Exists())
        PoolManager::Instance().InitPoolingPrefab(*RagdollWakeUper, WakeUperCopies);
    if (!WaterEffect) WaterEffect = GetInChildren<Engine::ParticleSystem>(true);
}

void Human::Initialization(bool setUpHealth, bool) {
    // The caller's second argument is ignored; the base is given true in its place.
    HitEntity::Initialization(setUpHealth, true);
    // An Animator on the owner itself is passed over, so the model must sit on a child object.
    // With several candidates the last one listed becomes rootModel.
    if (!rootModel)
        for (Engine::Animator* animator : Owner().GetAllInChildren<Engine::Animator>(true))
            if (&animator->Owner() != &Owner()) rootModel = &animator->Owner();
    ScriptsInitialization();
    if (!AudioSource) AudioSource = Get<Engine::AudioSource>();
    if (!AudioSource) AudioSource = &Owner().Add<Engine::AudioSource>();
}

CharacterController::AnimationController* Human::AnimController() const { return animController.Get(); }

void Human::ScriptsInitialization() { animController = Get<CharacterController::AnimationController>(); }

void Human::Init() {
    Health.Setup();
    // Handlers from the body's earlier use are dropped, so whoever wants to hear of its death has
    // to subscribe again after Init.
    DiedEvent.Clear();
    Dead = false;
    EntityManager::Instance().Register(*this);
}

void Human::DeInit() { ClearCurrentRagdoll(); }

Engine::RigidBody* Human::MainRigidbody() {
    // The flag is separate from the pointer so that a body without a RigidBody is searched only
    // once; one added after that is not found.
    if (!mainRigidbodyLooked) {
        mainRigidbody = Get<Engine::RigidBody>();
        mainRigidbodyLooked = true;
    }
    return mainRigidbody.Get();
}

void Human::OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos, Engine::Vec3 hitVector,
                  float defenceReduction) {
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    if (owner) EntityManager::Instance().OverallAlarm(owner, this, GetTransform().Position(), AlarmShoutRange);
}

void Human::Drowning(float, float drowningDamageMult) {
    if (Dead) return;
    // Scaling by the frame time makes this a rate: DamagePerDrow 10 with a multiplier of 2 passes
    // 20 per second to OnHit.
    OnHit(DamageType::Water, nullptr, DamagePerDrow * drowningDamageMult * Engine::Time::Delta(), Engine::Vec3(0),
          Engine::Vec3(0), 0);
}

bool Human::SensorAboveGroundOrInWater() const {
    SurfaceSensor* sensor = animController ? animController->SurfaceSensor.Get() : nullptr;
    return sensor && (sensor->AboveGround() || sensor->InWater());
}

void Human::Footsteps() {
    if (!animController || !AudioSource || !SensorAboveGroundOrInWater()) return;
    // The stronger input sets the rate, so full input gives 2. Slow steps are divided by 4 before
    // the silence test: input 0.25 gives 0.5, then 0.125, which still sounds, while 0.15 gives
    // 0.3, then 0.075, which does not.
    float s = 2 * std::max(std::abs(animController->GetForwardAmount()), std::abs(animController->GetStrafeAmount()));
    if (s <= SlowStepThreshold) s /= lowInputMultiplier;
    if (s <= SilentStepRate) return;
    const bool inWater = animController->SurfaceSensor->InWater();
    const auto& clips = inWater ? SwimSplashes : footsteps;
    if (clips.empty()) return; // a body without sounds walks silently
    if (!AudioSource->IsPlaying()) {
        PlayStep(clips, inWater ? SplashIndex : footstepIndex);
        return;
    }
    // The countdown runs at the step rate, not in real time: at s = 2, a remaining 0.6 seconds is
    // used up in 0.3.
    timeToClipEnd -= s * Engine::Time::Delta();
    if (timeToClipEnd > 0) return;
    // Both indices advance whichever surface is underfoot, and wrap to 0 after the last clip. The
    // empty test keeps the modulo from dividing by zero when one list has no clips.
    footstepIndex = footsteps.empty() ? 0 : (footstepIndex + 1) % footsteps.size();
    SplashIndex = SwimSplashes.empty() ? 0 : (SplashIndex + 1) % SwimSplashes.size();
    timeToClipEnd = AudioSource->Clip ? AudioSource->Clip->Length() : 0;
    size_t index = inWater ? SplashIndex : footstepIndex;
    if (index < clips.size() && clips[index]) AudioSource->PlayOneShot(clips[index]);
}

void Human::PlayStep(const std::vector<Engine::Ref<Engine::AudioClip>>& clips, size_t index) {
    if (index >= clips.size() || !clips[index]) return;
    AudioSource->Clip = clips[index];
    timeToClipEnd = clips[index]->Length();
    AudioSource->Play();
}

void Human::Swim() {
    SurfaceSensor* sensor = animController ? animController->SurfaceSensor.Get() : nullptr;
    if (!sensor) return;
    Engine::Transform& body = GetTransform();
    Engine::Vec3 at = body.Position();
    // Only the height changes. With the surface at 10 and SwimOffset -1.6 the origin is drawn to
    // 8.4; at SwimLerpMult 5 a frame of 0.02 seconds closes a tenth of the gap. Clamp01 stops a
    // frame longer than 0.2 seconds from overshooting.
    Engine::Vec3 target{at.x, sensor->CurrWaterSurfaceHeight() + SwimOffset, at.z};
    body.SetPosition(Engine::Math::Lerp(at, target, Engine::Math::Clamp01(SwimLerpMult * Engine::Time::Delta())));
    // Nobody swims holding a weapon; the one put away is drawn again once he stands on the shore.
    if (WeaponController* weapons = Weapons()) {
        Weapon* held = weapons->CurrentWeapon();
        if (!held || held->Name != "Fists") weapons->FreeHands();
    }
}

WeaponController* Human::Weapons() const { return Get<WeaponController>(); }

WeaponArchetype Human::GetWeaponType() const {
    WeaponController* weapons = Weapons();
    Weapon* weapon = weapons ? weapons->CurrentWeapon() : nullptr;
    return weapon ? weapon->Archetype : WeaponArchetype::Melee;
}

RangedWeaponType Human::GetRangedWeaponType() const {
    WeaponController* weapons = Weapons();
    auto* ranged = weapons ? dynamic_cast<RangedWeapon*>(weapons->CurrentWeapon()) : nullptr;
    return ranged ? ranged->RangedWeaponType : RangedWeaponType::None;
}

bool Human::ChangeTypeOfWeapon(WeaponArchetype archetype) {
    WeaponController* weapons = Weapons();
    return weapons && weapons->ActivateWeaponByType(archetype);
}

bool Human::CheckWeaponAmmoExist() const {
    WeaponController* weapons = Weapons();
    auto* ranged = weapons ? dynamic_cast<RangedWeapon*>(weapons->CurrentWeapon()) : nullptr;
    return !ranged || ranged->AmmoCount() > 0;
}

void Human::Aim(bool status) {
    WeaponController* weapons = Weapons();
    if (!weapons) return;
    if (status)
        weapons->Aim(true);
    else
        weapons->Hold();
}

void Human::Attack() {
    if (WeaponController* weapons = Weapons()) weapons->Attack();
}

void Human::Attack(HitEntity& victim) {
    if (WeaponController* weapons = Weapons()) weapons->Attack(victim);
}

void Human::Attack(Engine::Vec3 direction) {
    if (WeaponController* weapons = Weapons()) weapons->Attack(direction);
}

void Human::CheckReloadOnWakeUp() {
    if (WeaponController* weapons = Weapons()) weapons->CheckReloadOnWakeUp();
}

AttackState& Human::UpdateAttackState(bool attack) {
    // The state is rebuilt from defaults at each call, and the reference returned is to this one
    // member, so a caller that keeps it sees the next call's values.
    attackState = AttackState{};
    WeaponController* weapons = Weapons();
    Weapon* weapon = weapons ? weapons->CurrentWeapon() : nullptr;
    auto* ranged = dynamic_cast<RangedWeapon*>(weapon);
    if (ranged) attackState.RangedWeaponType = ranged->RangedWeaponType;
    if (!attack || !weapon) return attackState;
    if (ranged) {
        attackState.Aim = true;
        attackState.RangedAttackState = ranged->GetRangedAttackState();
        attackState.CanAttack = attackState.RangedAttackState == RangedAttackState::Shoot;
    } else if (auto* melee = dynamic_cast<MeleeWeapon*>(weapon)) {
        attackState.MeleeWeaponType = melee->MeleeType;
        // During the cooldown the stance is kept through Aim while CanAttack stays false. Past it,
        // a None or Idle answer leaves both false.
        if (melee->IsOnCooldown()) {
            attackState.MeleeAttackState = MeleeAttackState::Idle;
            attackState.Aim = true;
            return attackState;
        }
        attackState.MeleeAttackState = melee->GetMeleeAttackState();
        if (attackState.MeleeAttackState == MeleeAttackState::None ||
            attackState.MeleeAttackState == MeleeAttackState::Idle)
            return attackState;
        attackState.CanAttack = attackState.Aim = true;
    }
    return attackState;
}

void Human::OnDie() {
    HitEntity::OnDie();
    // An owner that sits under the PoolManager drops nothing and gets no ragdoll.
    if (Owner().GetInParent<PoolManager>(true)) return;
    // Comes first because it reads the body's place and weapon, before OnDieSpecific switches the
    // owner off and returns it to the pool.
    DropPickup();
    OnDieSpecific();
}

void Human::OnDieSpecific() {
    if (!currentRagdoll) ReplaceOnRagdoll(false, IsInWater);
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&Owner());
}

void Human::DropPickup() {
    // A scene without pick-ups (a test yard, the menu) drops nothing.
    PickUpManager* pickups = PickUpManager::Existing();
    if (!pickups) return;
    const Engine::Transform& body = GetTransform();
    pickups->GenerateMoneyOnPoint(body.Position() - body.Forward());
    PlayerManager* players = PlayerManager::Instance();
    const HitEntity* player = players ? players->Player.Get() : nullptr;
    Engine::Vec3 ahead = body.Position() + body.Forward();
    // A health pack takes precedence over ammunition: with the player at 50 or less it is dropped
    // whatever weapon this body held. Above 50, or with no player, only the holder of a ranged
    // weapon leaves bullets.
    if (player && player->Health.Current <= 50) {
        pickups->GenerateHealthPackOnPoint(ahead, PickUpManager::HealthPackType::Random);
    } else if (GetWeaponType() == WeaponArchetype::Ranged) {
        WeaponController* weapons = Weapons();
        if (Weapon* weapon = weapons ? weapons->CurrentWeapon() : nullptr;
            weapon && weapon->AmmoType != AmmoTypes::None)
            pickups->GenerateBulletsOnPoint(ahead, weapon->AmmoType);
    }
}

void Human::ReplaceOnRagdoll(bool canWakeUp, bool isDrowning) {
    // Transformers are refused a knock-down they would get up from, but still get a ragdoll when
    // they cannot wake. The main form does not make this test itself.
    if (IsTransformer && canWakeUp) return;
    Engine::SceneObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll, isDrowning);
}

void Human::ReplaceOnRagdoll(bool canWakeUp, Engine::Vec3 forceVector, bool isDrowning) {
    if (IsTransformer && canWakeUp) return;
    Engine::SceneObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll, isDrowning);
    // The push comes after the main form because CopyTransformRecurse overwrites the velocity of
    // each part it matches. Without hips, or a RigidBody on them, the fall goes on unpushed.
    if (Engine::Transform* hips = GetRagdollHips())
        if (auto* body = hips->Owner().Get<Engine::RigidBody>())
            body->AddForce(forceVector, Engine::ForceMode::Impulse);
}

void Human::ReplaceOnRagdoll(bool canWakeUp, Engine::SceneObject*& initRagdoll, bool isDrowning) {
    initRagdoll = nullptr;
    // A dead body lies where it fell; only the blow that killed it throws it down.
    if (Dead && currentRagdoll && canWakeUp) {
        initRagdoll = currentRagdoll.Get();
        return;
    }
    // A special death (burnt, frozen) changes the body's look, not the body.
    Engine::SceneObject* look = nullptr;
    if (!canWakeUp && !IsTransformer)
        if (PlayerDieManager* deaths = PlayerDieManager::Instance()) look = deaths->GetSpecificRagdoll(LastDamageType);
    // A ragdoll still in use is taken again; otherwise PlayerManager supplies one. If that fails,
    // the owner stays active and initRagdoll stays null.
    if (!currentRagdoll)
        if (PlayerManager* players = PlayerManager::Instance()) currentRagdoll = players->PlayerRagdoll();
    if (!currentRagdoll) {
        Engine::Log::Warning("{}: no ragdoll to fall as", DebugName());
        return;
    }
    Engine::SceneObject& ragdoll = *currentRagdoll;
    Engine::Transform& body = GetTransform();
    ragdoll.GetTransform().SetPose(body.Position(), body.Rotation());
    // Damage counts up to 35 and is divided by 5: a blow of 20 gives a factor of 4, one of 80 is
    // cut to 35 and gives 7. LastDamage itself keeps the lowered value. velocityDamage has to be
    // ready before the copy below, which gives it to the parts.
    LastDamage = std::min(LastDamage, VelocityTreshold);
    velocityDamage = LastHitVector * (LastDamage / VelocityReduction);
    // The pose is copied and moved clear of walls while the ragdoll is inactive, so it does not
    // take part in the scene half posed.
    ragdoll.SetActive(false);
    if (rootModel) CopyTransformRecurse(rootModel->GetTransform(), ragdoll.GetTransform());
    if (const Engine::Collider* own = MainCollider ? MainCollider.Get() : Get<Engine::Collider>())
        Combat::LayRagdollClearOfWalls(ragdoll, *own);
    ragdoll.SetActive(true);
    ragdoll.GetTransform().SetParent(body.Parent());
    // One look is worn at a time: a pending undoDeathLook means a look is still on, and replacing
    // it would lose the way back.
    if (look && !undoDeathLook) undoDeathLook = PlayerDieManager::WearDeathLook(ragdoll, *look);
    initRagdoll = &ragdoll;
    Owner().SetActive(false);
    if (mainRigidbody) mainRigidbody->SetVelocity(Engine::Vec3(0));
    if (animController) animController->Reset();
    if (dynamic_cast<Player*>(this)) FollowFallenBody(canWakeUp);
    if (isDrowning) KeepAfloat(ragdoll);
    if (!canWakeUp) {
        // Arms the removal done in OnFixedStep; with DestroyTime 0 nothing is armed. A body that
        // cannot wake returns here and gets no helper.
        if (DestroyTime > 0) DestroyRagdollTime = Engine::Time::Now() + DestroyTime;
        return;
    }
    if (!RagdollWakeUper) return;
    // A helper already inside the ragdoll is reused. One from the pool is hung on the hips with no
    // offset, or on the ragdoll's root when no hips are found.
    auto* wakeUper = ragdoll.GetInChildren<Combat::RagdollWakeUper>(true);
    if (!wakeUper && PoolManager::Exists()) {
        wakeUper = PoolManager::Instance().GetFromPool(*RagdollWakeUper).Get<Combat::RagdollWakeUper>();
        if (wakeUper) {
            Engine::Transform* hips = GetRagdollHips();
            wakeUper->GetTransform().SetParent(hips ? hips : &ragdoll.GetTransform(), false);
            wakeUper->GetTransform().SetLocalPose(Engine::Vec3(0), Engine::Math::Identity);
        }
    }
    if (wakeUper) wakeUper->Init(Owner(), Health.Max, Health.Current, Defence, Faction, 0, {});
}

// The view follows the hero's body as it falls: in the dead view when he will not get up, else with its set for
// a body down until the body stands again.
void Human::FollowFallenBody(bool canWakeUp) const {
    CameraManager* cameras = CameraManager::Instance();
    Engine::Transform* hips = GetRagdollHips();
    if (!cameras || !hips) return;
    cameras->SetCameraTarget(hips);
    if (!canWakeUp)
        cameras->SetMode(Modes::Type::Dead, false);
    else if (Modes::CameraMode* mode = cameras->GetCurrentCameraMode())
        mode->SetCameraConfigMode("Ragdoll");
}

void Human::CopyTransformRecurse(Engine::Transform& model, Engine::Transform& ragdoll) {
    // The parent is placed before its children, as moving it afterwards would carry them out of
    // the pose they were given.
    ragdoll.SetPose(model.Position(), model.Rotation());
    ragdoll.SetLocalScale(model.LocalScale());
    ragdoll.Owner().SetLayer(LayerNumber);
    if (auto* body = ragdoll.Owner().Get<Engine::RigidBody>()) body->SetVelocity(velocityDamage);
    // Children are paired by name and the first match wins, so their order and number may differ
    // between the two skeletons. A ragdoll child without a namesake is skipped with its whole
    // branch, which gets no pose, layer or velocity from here.
    for (size_t i = 0; i < ragdoll.ChildCount(); ++i) {
        Engine::Transform& child = ragdoll.Child(i);
        for (size_t j = 0; j < model.ChildCount(); ++j)
            if (model.Child(j).Owner().Name() == child.Owner().Name()) {
                CopyTransformRecurse(model.Child(j), child);
                break;
            }
    }
}

// A body that went down in deep water floats at the surface instead of sinking out of sight.
void Human::KeepAfloat(Engine::SceneObject& ragdoll) {
    Engine::Transform* hips = GetHipsTransform(ragdoll);
    SurfaceSensor* sensor = animController ? animController->SurfaceSensor.Get() : nullptr;
    if (!hips || !sensor) return;
    if (!ragdollDrowning) ragdollDrowning = &hips->Owner().Add<Combat::RagdollDrowning>();
    ragdollDrowning->Init(*hips, sensor->CurrWaterSurfaceHeight());
}

void Human::ClearCurrentRagdoll() {
    if (!currentRagdoll) return;
    // The ragdoll is switched off, not destroyed, so a special look or the floating component
    // would stay on it. Both are removed before the reference is dropped, and undoDeathLook is
    // emptied so that the next special death can set it.
    if (undoDeathLook) undoDeathLook();
    undoDeathLook = {};
    if (ragdollDrowning) Engine::Destroy(*ragdollDrowning);
    ragdollDrowning = {};
    currentRagdoll->SetActive(false);
    currentRagdoll = {};
}

Engine::Transform* Human::GetHipsTransform(Engine::SceneObject& model) {
    Engine::Transform& root = model.GetTransform();
    if (Engine::Transform* hips = root.Find("hips")) return hips;
    return root.Find("metarig/hips");
}

Engine::Transform* Human::GetRagdollHips() const {
    return currentRagdoll ? GetHipsTransform(*currentRagdoll) : nullptr;
}

Engine::Transform* Human::GetHips() const {
    return rootModel ? rootModel->GetTransform().Find("metarig/hips") : nullptr;
}

Engine::Transform* Human::GetMetarig() const { return rootModel ? rootModel->GetTransform().Find("metarig") : nullptr; }

IExplodable<ExplosionSimple>* Human::Explode(ExplosionSimple& explosion) {
    HitEntity::Explode(explosion);
    if (explosion.ChangeHumanOnRagdoll && !RDExpInvul()) {
        const auto& message = explosion.currentMessage;
        ReplaceOnRagdoll(true, message.Direction * message.Force + Engine::Math::Up, false);
    }
    return this;
}

void Human::OnCollisionEnter(const Engine::Collision& collision) { CollisionKnockDown(collision); }

void Human::CollisionKnockDown(const Engine::Collision& collision) {
    // Without a wake-up template a collision does nothing here, not even damage.
    if (!RagdollWakeUper || IsInWater || collision.Contacts.empty()) return;
    // The speed along the contact normal is the base damage. At 6 it falls short of the default
    // threshold of 10; against a BigDynamic object it becomes 18, from behind 12, with both 36.
    // The player is spared the factor for BigDynamic.
    float b = Engine::Math::Dot(collision.RelativeVelocity, collision.Contacts.front().Normal);
    const Engine::SceneObject* other = collision.Object();
    if (other && other->Layer() == bigDynamicLayerNumber() && !EntityManager::Instance().IsPlayer(this))
        b *= OnBigDynamicCollisionForceCounter;
    float fromBehind = Engine::Math::Dot(GetTransform().Forward(), Engine::Math::Normalize(collision.RelativeVelocity));
    float damage = fromBehind > BehindDot ? OnBackCollisionRelativeForceCouter * b : b;
    // Only a contact that closes is a blow. One whose two sides already part along its normal (a flier lifting off
    // the kerb he skims, sliding up over a car's roof, pushed out of a corner he grazed) strikes nothing, however
    // fast the two move apart; counted by its size, it knocked a low flier out of the air at take-off. Whoever
    // drives what struck the body dealt it.
    if (damage < OnCollisionKnockingTreshold) return;
    OnHit(DamageType::Collision, Vehicle::VehicleStatus::DriverOf(other), damage, collision.Contacts.front().Point,
          Engine::Math::Normalize(collision.Contacts.front().Normal), 0);
    OnCollisionSpecific(collision);
}

void Human::OnCollisionSpecific(const Engine::Collision&) {
    // The blow in CollisionKnockDown may just have killed the body, so Dead is tested before a
    // knock-down it could wake from.
    if (!Dead && !RDCollInvul()) ReplaceOnRagdoll(true, false);
}

void Human::VelocityCheck() {
    Engine::Vec3 now = GetTransform().Position();
    Engine::Vec3 moved = now - lastPosition;
    // Height is left out, so a plain fall does not count as speed. Covering 25 metres over the
    // ground in 1 second exceeds 22 and knocks the body down.
    moved.y = 0;
    float elapsed = slowUpdateProc.DeltaTime();
    lastPosition = now;
    // lastPosition has been moved on already, so the first check after the grace period measures
    // only the latest interval and not the whole period.
    if (checkSpeedTimer > 0) {
        checkSpeedTimer -= elapsed;
        return;
    }
    if (elapsed > 0 && Engine::Math::Length(moved) / elapsed > MinVelocityToFall && !RDCollInvul())
        ReplaceOnRagdoll(true, false);
}

void Human::OnFixedStep() {
    slowUpdateProc.ProceedOnFixedUpdate();
    if (animController && animController->SurfaceSensor) IsInWater = animController->SurfaceSensor->InWater();
    if (DestroyRagdollTime > 0 && Engine::Time::Now() >= DestroyRagdollTime) {
        ClearCurrentRagdoll();
        DestroyRagdollTime = 0;
    }
}

void Human::OnEnable() {
    // A body may be placed elsewhere while disabled. Taking the position afresh keeps that jump
    // from reading as speed.
    lastPosition = GetTransform().Position();
    checkSpeedTimer = CheckSpeedTime;
    if (!animController) animController = Get<CharacterController::AnimationController>();
}

} // namespace Game::Character
