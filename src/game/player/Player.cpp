#include "game/player/Player.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunState.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/ads/HelpfulAds.h"
#include "game/camera/CameraManager.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/modes/FollowingCameraMode.h"
#include "game/combat/EntityManager.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/controls/Controls.h"
#include "game/controls/InputManager.h"
#include "game/controls/panels/ControlsPanelManager.h"
#include "game/framework/sound/SoundManager.h"
#include "game/interface/DangerIndicator.h"
#include "game/player/DontGoThroughThings.h"
#include "game/player/PlayerManager.h"
#include "game/player/aiming/TargetManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/sensors/SurfaceSensor.h"
#include "game/player/values/StatDisplays.h"

namespace Game::Character {

static const bool playerRegistered = Engine::Register<Player>();

namespace {
constexpr float LookDistance = 100;       ///< metres ahead of the look point
constexpr float FlyToggleCooldown = 0.3f; ///< seconds between two fly toggles
/// Longest that a click of a gun's trigger waits for the arm to come up and fire it: the arm's fade between
/// carrying and aiming and the shot's own fade in, with the weapon's rate, stay well within it.
constexpr double ClickWaitLimit = 0.6;
constexpr double AimViewHold = 1.0; ///< seconds the aiming view outlasts the last round from a gun
constexpr float WalkFactor = 0.5f;
constexpr float StaminaWarningShare = 0.15f; ///< of the maximum below which the warning sounds
constexpr float StaminaRunThreshold = 0.5f;  ///< forward amount above which stamina does not refill

/// Starts the camera's looping sprint shake, or stops it.
void ShakeForSprint(bool on) {
    auto* effects = CameraEffects::EffectManager::Instance();
    CameraEffects::CameraEffect* shake = effects ? effects->Create(CameraEffects::Type::SprintShake) : nullptr;
    if (!shake) return;
    if (on)
        shake->Play();
    else if (shake->Playing())
        shake->Stop();
}
} // namespace

void Player::Describe(Engine::Fields& fields) {
    Human::Describe(fields);
    fields.Add("DebugLog", &Player::DebugLog)
        .Add("BlockedLayerMask", &Player::BlockedLayerMask)
        .Add("stats", &Player::stats)
        .Add("StaminaAduioSource", &Player::StaminaAduioSource)
        .Add("WalkByDefault", &Player::WalkByDefault)
        .Add("collider", &Player::collider)
        .Add("rigidbody", &Player::rigidbody)
        .Add("CharacterSensor", &Player::CharacterSensor)
        .Add("agent", &Player::agent)
        .Add("StaminaPerSprint", &Player::StaminaPerSprint)
        .Add("StaminaPerFlySprint", &Player::StaminaPerFlySprint)
        .Add("StaminaPerSwim", &Player::StaminaPerSwim)
        .Add("StaminaPerJump", &Player::StaminaPerJump)
        .Add("UseSuperLandingExplosion", &Player::UseSuperLandingExplosion)
        .Add("LandingExplosionPrefab", &Player::LandingExplosionPrefab)
        .Add("LandingExplosionOffset", &Player::LandingExplosionOffset)
        .Add("TriggerSpeed", &Player::TriggerSpeed)
        .Add("TriggerSpeedMults", &Player::TriggerSpeedMults)
        .Add("DriverStatusPrefab", &Player::DriverStatusPrefab)
        .Add("FlySounds", &Player::FlySounds)
        .Add("WindAudioSource", &Player::WindAudioSource);
}

int& Player::smallDynamicLayerNumber() {
    static Engine::RunStatic<int> number{-1};
    return *number;
}

void Player::OnStart() {
    if (smallDynamicLayerNumber() < 0) smallDynamicLayerNumber() = Engine::Layers::FromName("SmallDynamic");
}

void Player::Initialization(bool setUpHealth, bool) {
    Human::Initialization(setUpHealth, true);
    stats.Init();
    UpdateStats(true);
    Health.Setup(stats.GetPlayerStat(Stats::StatsList::Health), stats.GetPlayerStat(Stats::StatsList::Health));
    Health.RegenPerSecond = stats.GetPlayerStat(Stats::StatsList::HealthRegeneration);
    EntityManager::Instance().RegisterPlayer(*this);
    if (!rigidbody) rigidbody = Get<Engine::RigidBody>();
    if (!collider) collider = Get<Engine::Collider>();
    if (!agent) agent = Get<Engine::NavAgent>();
    if (!agent)
        Engine::Log::Error("{}: Can't find agent", DebugName());
    else
        agent->SetEnabled(false);
    state = MoveState::Default;
    if (WaterEffect) {
        WaterEffect->Stop();
        WaterEffect->Clear();
    }
    // Set-up runs again when the body comes back; the jump's cost is charged once per jump all the same.
    if (animController) {
        animController->JumpEvent.Remove(this, &Player::ChangeStaminaForJump);
        animController->JumpEvent.Add(this, &Player::ChangeStaminaForJump);
    }
    UpdateOnFallImpact();
}

void Player::UpdateStats(bool resetCurrent) {
    using Stats::StatsList;
    using Stats::StatsManager;
    float health = stats.GetPlayerStat(StatsList::Health);
    Health.Setup(resetCurrent ? health : Health.Current, health);
    Health.RegenPerSecond = stats.GetPlayerStat(StatsList::HealthRegeneration);
    StaminaPerFlySprint = stats.GetPlayerStat(StatsList::SuperFlySprintStaminaCost);
    Defence.SetValue(DamageType::Bullet, stats.GetPlayerStat(StatsList::BulletsDefence));
    Defence.SetValue(DamageType::Energy, stats.GetPlayerStat(StatsList::EnergyDefence));
    Defence.SetValue(DamageType::Explosion, stats.GetPlayerStat(StatsList::ExplosionsDefence));
    stats.UpdateStats(resetCurrent);
    if (animController) animController->UpdatePlayerStats();
}

void Player::OnEnable() {
    Human::OnEnable();
    PlayerEnableEvent();
    if (animController) animController->SetCapsuleToVertical();
}

void Player::OnDisable() { PlayerDisableEvent(); }

bool Player::ToHighToFly() const {
    return IsFlying() && animController && GetTransform().Position().y > animController->MaxHigh;
}

Engine::Transform* Player::CameraTransform() const {
    Engine::Camera* camera = Engine::Camera::Main();
    return camera ? &camera->GetTransform() : nullptr;
}

Engine::Vec3 Player::LookVector() const {
    Engine::Vec3 forward = GetTransform().Forward();
    Engine::Transform* cam = CameraTransform();
    if (!cam) return forward;
    Engine::Vec3 look = cam->Forward();
    return Engine::Math::Dot(look, forward) < 0 ? Engine::Math::Reflect(look, forward) : look;
}

void Player::OnFixedStep() {
    Human::OnFixedStep();
    const bool tooHigh = ToHighToFly();
    if (tooHigh)
        OnHit(DamageType::Instant, nullptr, animController->OverHighDamagePerTic * Engine::Time::Delta(),
              Engine::Vec3(0), Engine::Vec3(0), 0);
    IsSwiming = CheckSwiming();
    IsDrowning = CheckDrowning();
    WaterEffectStep();
    // Above the ceiling, or out of strength in deep water, the screen's edges pulse red.
    if (UI::DangerIndicator* danger = UI::DangerIndicator::Instance()) {
        if (tooHigh || IsDrowning)
            danger->Activate(tooHigh ? UI::DangerIndicator::TooHighReason : UI::DangerIndicator::DrowningReason);
        else
            danger->Deactivate();
    }
    if (Remote || !animController) return;
    ReadInputs();
    ProceedStamina();
    Health.DoFixedUpdate();
    MoveToCarFunction(inputs.moveInput);
    Footsteps();
    InputManager* table = InputManager::Instance();
    if (Engine::Math::Length(move) > 1) move = Engine::Math::Normalize(move);
    bool walk = table && table->GetInput<bool>(InputType::Walk, false);
    if (WalkByDefault) walk = !walk;
    move *= walk ? WalkFactor : 1.0f;
    if (Dead)
        if (CameraManager* cameras = CameraManager::Instance()) cameras->SetMode(Modes::Type::Dead, false);
    if (inputs.reset) Resurrect(true);
    bool fire = TriggerPulled(table && table->GetInput<bool>(InputType::Fire, false));
    bool attack = fire && !Dead && animController->CanShootInCurrentState();
    // Auto-aim draws the crosshair onto a target while the trigger is free; once firing, the aim is the
    // player's own again and the crosshair eases back to its mark.
    if (CharacterController::TargetManager* aim = CharacterController::TargetManager::Instance();
        aim && aim->UseAutoAim) {
        aim->MoveCrosshair = !attack && aim->AutoAimTarget;
        aim->ColorCrosshair = aim->MoveCrosshair;
    }
    AttackState& snapshot = UpdateAttackState(attack);
    if (snapshot.CanAttack) Attack();
    const MoveState previous = state;
    ChooseMoveState(snapshot, WantsToAim());
    // The flight's buttons replace the ground's while the hero flies.
    if (state != previous && (state == MoveState::Fly || state == MoveState::Default) &&
        UI::ControlsPanelManager::Instance())
        UI::Controls::SetControlsSubPanel(UI::ControlsType::Character, state == MoveState::Fly ? 1 : 0);
    UpdateCameraSet(previous, snapshot);
    snapshot.Aim = state == MoveState::Aim || state == MoveState::FlyAim;
    const HitEntity* foe = SwingFoe(snapshot);
    lookPos = LookPoint(foe);
    // A blow at a man a step away steps in to him, unless the player steers the hero himself.
    Engine::Vec3 stepIn(0);
    if (foe && std::abs(inputs.moveInput.x) + std::abs(inputs.moveInput.y) < 0.1f && !MoveToCar &&
        CharacterController::TargetManager::Apart(*this, *foe) > ArmsLength) {
        Engine::Vec3 to = foe->GetTransform().Position() - GetTransform().Position();
        to.y = 0;
        if (Engine::Math::Length(to) > 1e-3f) stepIn = Engine::Math::Normalize(to) * StepInSpeed;
    }
    if (MoveToCar || IsSwiming) {
        snapshot.MeleeAttackState = MeleeAttackState::None;
        snapshot.RangedAttackState = RangedAttackState::None;
        snapshot.Aim = snapshot.CanAttack = false;
    }
    CharacterController::AnimationController::Input request;
    request.camMove = move;
    request.inputMove = {inputs.moveInput.x, inputs.moveInput.y, 0};
    request.lookPos = lookPos;
    request.crouch = state == MoveState::Crouch;
    request.jump = inputs.jump && !MoveToCar;
    request.die = Dead;
    request.reset = inputs.reset;
    request.sprint = inputs.sprint && !MoveToCar;
    request.shootRope = inputs.shootRope;
    request.fly = IsFlying();
    request.stepIn = stepIn;
    request.AttackState = &snapshot;
    animController->Move(request);
}

// The view looks over the hero's shoulder, so the one a punch is meant for stands beside its line, not on it:
// turned parallel to the view, a swing would go past him. He turns to face him instead.
HitEntity* Player::MeleeFoe(const AttackState& snapshot) const {
    if (!snapshot.Aim || snapshot.MeleeAttackState == MeleeAttackState::None) return nullptr;
    const WeaponController* weapons = Weapons();
    const Weapon* weapon = weapons ? weapons->currentWeapon.Get() : nullptr;
    CharacterController::TargetManager* aim = CharacterController::TargetManager::Instance();
    if (!weapon || !aim) return nullptr;
    return aim->MeleeTarget(*this, LookVector(), weapon->AttackDistance);
}

// A click is over long before the swing it started: the man it was aimed at stays the one the hero faces and
// steps in to until the swing is done.
const HitEntity* Player::SwingFoe(const AttackState& snapshot) {
    const double now = Engine::Time::Now();
    if (HitEntity* foe = MeleeFoe(snapshot)) {
        const WeaponController* weapons = Weapons();
        const Weapon* weapon = weapons ? weapons->currentWeapon.Get() : nullptr;
        swingFoe = foe;
        swingFoeUntil = now + (weapon ? weapon->AttackDelay : 0);
        return foe;
    }
    const HitEntity* held = swingFoe.Get();
    if (!held || held->IsDead() || now >= swingFoeUntil || Dead) {
        swingFoe.Reset();
        return nullptr;
    }
    return held;
}

Engine::Vec3 Player::LookPoint(const HitEntity* foe) const {
    return foe ? foe->GetTransform().Position() + foe->NPCShootVectorOffset()
               : GetTransform().Position() + LookVector() * LookDistance;
}

// A click can be over before the arm can shoot: the animator takes no new shot while the arm is still fading
// between carrying and aiming. A click of a gun's trigger therefore holds it until that click's round is out.
bool Player::TriggerPulled(bool fire) {
    const double now = Engine::Time::Now();
    const bool pressed = fire && !fireWasDown;
    fireWasDown = fire;
    WeaponController* weapons = Weapons();
    const Weapon* weapon = weapons ? weapons->currentWeapon.Get() : nullptr;
    if (!dynamic_cast<const RangedWeapon*>(weapon)) {
        clickAt = -1;
        return fire;
    }
    if (pressed) {
        clickAt = now;
        shotBeforeClick = weapon->lastAttackTime;
    }
    if (clickAt >= 0 && (weapon->lastAttackTime != shotBeforeClick || now - clickAt > ClickWaitLimit)) clickAt = -1;
    return fire || clickAt >= 0;
}

// The camera frames each move state with its own set; a flight along a wall pulls the view in closer. After a
// round from a gun the aiming view stays a moment: a steady fire of single clicks leaves the hero's aim between
// the clicks, and the view would zoom in and out on each one.
void Player::UpdateCameraSet(MoveState previous, const AttackState& snapshot) {
    if (state != previous && (state == MoveState::Sprint || previous == MoveState::Sprint))
        ShakeForSprint(state == MoveState::Sprint);
    CameraManager* cameras = CameraManager::Instance();
    Modes::CameraMode* mode = cameras ? cameras->GetCurrentCameraMode() : nullptr;
    if (!mode) return;
    if (auto* following = dynamic_cast<Modes::FollowingCameraMode*>(mode))
        following->KeepAim = snapshot.RangedWeaponType != RangedWeaponType::None;
    const bool nearWalls = animController->FlyNearWalls();
    if (nearWalls != flyNearWalls) {
        mode->SetCameraConfigMode(nearWalls                       ? "SuperFlyNearWalls"
                                  : state == MoveState::FlySprint ? "SuperFlySprint"
                                                                  : "SuperFly");
        flyNearWalls = nearWalls;
    }
    const double now = Engine::Time::Now();
    const bool aiming = state == MoveState::Aim || state == MoveState::FlyAim;
    if (aiming && snapshot.RangedAttackState != RangedAttackState::None) aimViewUntil = now + AimViewHold;
    if (state == previous && !(aimViewHeld && now >= aimViewUntil)) return;
    if (state == previous) { // the held view's time is up
        aimViewHeld = false;
        // Unless something since (a climb, a fall) has chosen a set of its own.
        const Config::Config* sets = mode->Configuration();
        if (!sets || sets->GetCurrentMode() != "Aim") return;
    }
    const bool leftAiming = previous == MoveState::Aim || previous == MoveState::FlyAim;
    if (leftAiming && (state == MoveState::Default || state == MoveState::Fly) && now < aimViewUntil) {
        aimViewHeld = true;
        return;
    }
    aimViewHeld = false;
    switch (state) {
    case MoveState::Default:
        mode->SetCameraConfigMode("Default");
        break;
    case MoveState::Aim:
    case MoveState::FlyAim:
        mode->SetCameraConfigMode(snapshot.RangedAttackState != RangedAttackState::None ? "Aim" : "MeleeAim");
        break;
    case MoveState::Crouch:
        mode->SetCameraConfigMode("Crouch");
        break;
    case MoveState::Sprint:
        mode->SetCameraConfigMode("Sprint");
        break;
    case MoveState::Fly:
        mode->SetCameraConfigMode("SuperFly");
        break;
    case MoveState::FlySprint:
        mode->SetCameraConfigMode("SuperFlySprint");
        break;
    }
}

bool Player::WantsToAim() const {
    InputManager* table = InputManager::Instance();
    bool held = table && table->GetInput<bool>(InputType::Aim, false);
    bool standing = animController->AnimOnGround() || defMoveState == MoveState::Fly;
    return held && !Dead && !inputs.shootRope && standing && GetWeaponType() == WeaponArchetype::Ranged;
}

void Player::ReadInputs() {
    InputManager* table = InputManager::Instance();
    inputs = Inputs{};
    if (!table) return;
    inputs.crouch = table->GetInput<bool>(InputType::Crouch, false);
    inputs.moveInput = table->GetInput<Engine::Vec2>(InputType::Move, Engine::Vec2(0));
    inputs.sprint = table->GetInput<bool>(InputType::Sprint, false);
    inputs.reset = table->GetInput<bool>(InputType::Reset, false);
    inputs.jump = table->GetInput<bool>(InputType::Jump, false);
    inputs.shootRope = table->GetInput<bool>(InputType::ShootRope, false);
    inputs.fly = table->GetInput<bool>(InputType::Fly, false);
}

void Player::ChooseMoveState(const AttackState& snapshot, bool aim) {
    if (inputs.sprint && !inputs.fly && !needToSwitchDefMoveState) {
        if (defMoveState == MoveState::Fly)
            state = MoveState::FlySprint;
        else
            state = animController->AnimOnGround() ? MoveState::Sprint : MoveState::Default;
    } else if ((aim || snapshot.Aim) && !needToSwitchDefMoveState) {
        state = defMoveState == MoveState::Fly ? MoveState::FlyAim : MoveState::Aim;
    } else if (inputs.crouch && !needToSwitchDefMoveState) {
        state = MoveState::Crouch;
    } else if (animController->UseSuperFly && inputs.fly && animController->CanStartSuperFly()) {
        if (Engine::Time::Now() - moveStateSwitchTime > FlyToggleCooldown) {
            if (defMoveState == MoveState::Fly) {
                ResetMoveState();
                needToSwitchDefMoveState = true;
            } else if (defMoveState == MoveState::Default) {
                defMoveState = MoveState::Fly;
                needToSwitchDefMoveState = true;
            }
            moveStateSwitchTime = Engine::Time::Now();
        }
    } else {
        state = defMoveState;
        needToSwitchDefMoveState = false;
    }
}

void Player::ProceedStamina() {
    CharacterStat& stamina = stats.stamina;
    const float dt = Engine::Time::Delta();
    const float cost = defMoveState == MoveState::Fly ? StaminaPerFlySprint : StaminaPerSprint;
    StaminaRefillDelay -= dt;
    if (StaminaRefillDelay <= 0 && !inputs.sprint && !inputs.jump &&
        animController->GetForwardAmount() < StaminaRunThreshold && !IsSwiming)
        stamina.DoFixedUpdate();
    if (IsSwiming) stamina.SetAmount(-StaminaPerSwim * dt);
    if (inputs.sprint && stamina.Current < cost) {
        inputs.sprint = false;
        if (auto* display = stamina.StatDisplay.Get()) display->OnChanged(cost); // too tired: the bar blinks
    }
    if (inputs.sprint && animController->GetForwardAmount() > 0) {
        stamina.SetAmount(-cost * dt);
        StaminaRefillDelay = StaminaRefillDelayTimeout;
    }
    if (inputs.sprint) inputs.moveInput.y = 1;
    // Out of breath: a watched promotion can give some back (the offer itself waits out its cooldown).
    if (stamina.Current < StaminaPerJump || (IsFlying() && stamina.Current <= StaminaPerFlySprint * 1.1f))
        if (HelpfullAdsManager* helps = HelpfullAdsManager::Instance())
            helps->OfferAssistance(HelpfullAdsType::Stamina, {});
    const bool exhausted = stamina.Current < StaminaWarningShare * stamina.Max;
    if (StaminaAduioSource) {
        if (exhausted) {
            if (!StaminaAduioSource->IsPlaying()) StaminaAduioSource->Play();
        } else if (StaminaAduioSource->IsPlaying()) {
            StaminaAduioSource->Stop();
        }
    }
    if (exhausted)
        if (auto* bar = dynamic_cast<Stats::BlinkingStatDisplay*>(stamina.StatDisplay.Get())) bar->Blink(bar->BarColor);
    // A gun that fires on stamina shows the stamina as its ammunition, which changes with every step.
    if (WeaponController* weapons = Weapons())
        if (auto* energy = dynamic_cast<EnergyAmmoRangedWeapon*>(weapons->CurrentWeapon()))
            weapons->UpdateAmmoText(*energy);
}

void Player::ChangeStaminaForJump() {
    stats.stamina.SetAmount(-StaminaPerJump);
    StaminaRefillDelay = StaminaRefillDelayTimeout;
}

bool Player::CheckSwiming() {
    if (IsFlying() || IsTransformer || !animController || !animController->SurfaceSensor) return false;
    SurfaceSensor& sensor = *animController->SurfaceSensor;
    if (!sensor.InWater() || sensor.CurrWaterSurfaceHeight() - GetTransform().Position().y <= std::abs(SwimOffset))
        return false;
    Human::Swim();
    return true;
}

bool Player::CheckDrowning() {
    if (!animController || !animController->SurfaceSensor || !animController->SurfaceSensor->InWater() || IsFlying())
        return false;
    bool drowns = IsTransformer || (IsSwiming && stats.stamina.Current <= 0);
    if (!drowns) return false;
    OnHit(DamageType::Water, nullptr, Health.Max / DamagePerDrow * Engine::Time::Delta(), Engine::Vec3(0),
          Engine::Vec3(0), 0);
    return true;
}

void Player::ResetMoveState() {
    defMoveState = MoveState::Default;
    if (animController && animController->Body()) animController->Body()->SetDrag(animController->DefaultDrag());
}

void Player::ResetRotation() {
    Engine::Vec3 euler = GetTransform().Euler();
    GetTransform().SetEuler({0, euler.y, 0});
}

// Spray at the water line around a swimmer, and under a hero flying low over water.
void Player::WaterEffectStep() {
    Engine::ParticleSystem* effect = WaterEffect.Get();
    SurfaceSensor* sensor = animController ? animController->SurfaceSensor.Get() : nullptr;
    if (!effect || !sensor) return;
    if (!IsInWater && !(IsFlying() && sensor->AboveWater())) {
        effect->Stop();
        return;
    }
    effect->Emit(1);
    Engine::Vec3 at = GetTransform().Position();
    effect->GetTransform().SetPosition({at.x, sensor->CurrWaterSurfaceHeight(), at.z});
}

void Player::ReplaceOnRagdoll(bool canWakeUp, Engine::SceneObject*& initRagdoll, bool isDrowning) {
    ShakeForSprint(false);
    if (animController && !animController->KeepFlyingAfterRagdoll) ResetMoveState();
    Human::ReplaceOnRagdoll(canWakeUp, initRagdoll, isDrowning);
}

void Player::Footsteps() {
    if (IsFlying()) return FlyWind();
    if (FlyingSound && WindAudioSource) {
        WindAudioSource->Stop();
        WindAudioSource->Pitch = 1;
        WindAudioSource->Volume = SoundManager::instance().GetSoundValue();
        FlyingSound = false;
    }
    Human::Footsteps();
}

// A flier hears the wind instead of his steps: louder and higher the faster he goes and the nearer he is to the
// flight ceiling, where the air is thin and cold. A hovering hero low over the streets hears almost nothing.
void Player::FlyWind() {
    if (!WindAudioSource || !animController) return;
    Engine::AudioSource& wind = *WindAudioSource;
    PlayerManager* players = PlayerManager::Instance();
    Player* original = players ? players->DefaulPlayer() : nullptr;
    const auto& clips = original ? original->FlySounds : FlySounds;
    const float m = std::max(std::abs(animController->GetForwardAmount()), std::abs(animController->GetStrafeAmount()));
    const float height = GetTransform().Position().y / animController->MaxHigh;
    const float k = height * height;
    if (!wind.IsPlaying() && !clips.empty()) {
        Engine::Random& random = Engine::Random::Shared(Engine::RandomStream::Sound);
        wind.Clip = clips[size_t(random.Range(0, int(clips.size())))];
        wind.Play();
        FlyingSound = true;
    }
    wind.Pitch = m + 0.75f * k;
    wind.Volume = (m + k) * SoundManager::instance().GetSoundValue();
}

void Player::OnCollisionEnter(const Engine::Collision& collision) {
    const Engine::SceneObject* other = collision.Object();
    if (!other || other->Layer() == smallDynamicLayerNumber() || IsSwiming) return;
    if (animController && animController->useSuperheroLandings && other->Layer() != bigDynamicLayerNumber()) return;
    CollisionKnockDown(collision);
}

void Player::OnCollisionSpecific(const Engine::Collision& collision) {
    if (IsTransformer || !animController || !animController->NeedCollisionCheckInCurrentState()) return;
    Human::OnCollisionSpecific(collision);
}

// Between checks the last position still follows the body, so that the first check after a long walk does
// not take the whole walk for one second's run.
void Player::VelocityCheck() {
    if (animController && animController->NeedSpeedCheckInCurrentState())
        Human::VelocityCheck();
    else
        lastPosition = GetTransform().Position();
}

} // namespace Game::Character
