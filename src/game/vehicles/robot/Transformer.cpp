/*
 * Changes a walking robot into a pooled car and back with two coroutines on the robot. Transform
 * checks the cooldown and the room, raises transformating and starts one of them; the flag refuses
 * a second change and gates the growing collider and root motion. Going to car, the car takes on
 * the robot's health and the robot becomes its child; going back, the robot is placed first and
 * the car is then returned to the pool. Init must fetch the components before either routine uses
 * them, and DeInit restores a body whose change was cut short.
 */
#include "game/vehicles/robot/Transformer.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraManager.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/DriverStatus.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/controls/InputManager.h"
#include "game/damage/HitEntity.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sound/PointSoundManager.h"
#include "game/player/DontGoThroughThings.h"
#include "game/player/Player.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/player/sensors/WaterSensor.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"

#include <array>

namespace Game::Vehicle {

namespace {
const bool transformerRegistered = Engine::Register<Transformer>() && Engine::Register<DrivableCarForTransformer>() &&
                                   Engine::Register<CarTransformer>();

const int TransformatingHash = Engine::NameHash("Transformating");
const int SpeedMultiplerHash = Engine::NameHash("SpeedMultipler");

float Now() { return float(Engine::Time::Now()); }
} // namespace

void Transformer::Describe(Engine::Fields& fields) {
    fields.Add("DebugLog", &Transformer::DebugLog)
        .Add("robotModel", &Transformer::robotModel)
        .Add("transformationModel", &Transformer::transformationModel)
        .Add("timeToTPose", &Transformer::timeToTPose)
        .Add("timeToTransformation", &Transformer::timeToTransformation)
        .Add("carPrefab", &Transformer::carPrefab)
        .Add("carOffset", &Transformer::carOffset)
        .Add("transformationCollider", &Transformer::transformationCollider)
        .Add("isPlayer", &Transformer::isPlayer)
        .Add("animationDirection", &Transformer::animationDirection)
        .Add("SpaceCheckMask", &Transformer::SpaceCheckMask)
        .Add("transformationTryCD", &Transformer::transformationTryCD);
}

void Transformer::OnStart() {
    int terrain = DrivableVehicle::TerrainLayer();
    // A negative layer index would make the shift undefined, so it becomes an empty mask: layer 8
    // gives 256, -1 gives 0.
    bigDynamicLayer = terrain >= 0 ? 1 << terrain : 0;
    // A traffic robot car may have set this robot up before its first step.
    if (!inited) Init(TransformerForm::Robot);
}

// Can run again after DeInit. TransformToRobot calls it with transformating already true, which
// skips ReleaseCar; with the flag down, the Robot form gives back a car still held.
void Transformer::Init(TransformerForm form) {
    if (DebugLog) Engine::Log::Info("Заинициэйтился");
    if (robotModel) robotModel->SetActive(true);
    // A robot that died as a car stands up without it: the car goes back with a health of its own.
    if (form == TransformerForm::Robot && !transformating) ReleaseCar();
    currentForm = form;
    mainAnimator = Get<Engine::Animator>();
    if (transformationModel) {
        transformAnimator = transformationModel->Get<Engine::Animator>();
        transformationModel->SetActive(false);
    }
    mainController = Get<Character::CharacterController::AnimationController>();
    baseNpc = Get<BaseNPC>();
    if (transformationCollider) {
        // Measured once: the collider is left at zero size between changes, also across a death.
        if (!roomMeasured) {
            trColSize = transformationCollider->Size();
            trColCenter = transformationCollider->Center();
            roomMeasured = true;
        }
        transformationCollider->SetSize(Engine::Vec3(0));
        transformationCollider->Owner().SetActive(false);
    }
    owner = Get<HitEntity>();
    dontGoThroughThings = Get<Character::DontGoThroughThings>();
    rb = Get<Engine::RigidBody>();
    inited = true;
}

// Leaves car untouched, so that a later Init for the Robot form can still return it to the pool.
void Transformer::DeInit() {
    StopRoutine(change);
    StopAllRoutines();
    // Cut short in the middle of a change: the body walks again and its own animator runs.
    if (transformating) {
        if (rb) rb->SetKinematic(false);
        if (mainAnimator) mainAnimator->SetEnabled(true);
        // TransformToRobot keeps currentForm at Car until its clip ends, though LeaveCar has
        // already reset car. Without this line a robot stopped mid-clip would count as a car, and
        // the next Transform would change it back from a car it doesn't have.
        if (!car) currentForm = TransformerForm::Robot; // out of the car already, or never in it
        if (robotModel && currentForm == TransformerForm::Robot) robotModel->SetActive(true);
    }
    transformating = false;
    if (transformationCollider) transformationCollider->Owner().SetActive(false);
    if (transformationModel) transformationModel->SetActive(false);
    inited = false;
}

void Transformer::OnDisable() {
    // A routine dies with its object's deactivation; the change it was running is over with it.
    if (transformating) DeInit();
}

void Transformer::OnFrame() {
    if (isPlayer)
        if (Character::InputManager* input = Character::InputManager::Instance();
            input && input->GetInput<bool>(Character::InputType::Action, false))
            Transform();
    // Root motion is off from the moment a change is accepted, so the walking animator can't carry
    // the body along during the T-pose wait, when it is still enabled.
    if (mainAnimator) mainAnimator->ApplyRootMotion = !transformating;
}

void Transformer::OnFixedStep() {
    // currentForm flips only after the clip, so Robot form here normally means robot to car. A
    // robot leaving an existing car can be in Robot form too, but TransformToRobot doesn't switch
    // the collider on, so the next check ends the step.
    if (!transformating || currentForm != TransformerForm::Robot || !transformationCollider) return;
    if (!transformationCollider->Owner().ActiveSelf()) return;
    // At 1.77 s of the default 3.54 s, share is 0.5. Size and centre scale alike: a box 1.5 high
    // centred at 0.75 is then 0.75 high centred at 0.375, so its underside stays at 0. A zero
    // duration gives the full box instead of dividing by zero.
    float share =
        timeToTransformation > 0 ? Engine::Math::Clamp01((Now() - transformationStartTime) / timeToTransformation) : 1;
    transformationCollider->SetSize(trColSize * share);
    transformationCollider->SetCenter(trColCenter * share);
}

void Transformer::Transform() { Transform(nullptr, nullptr); }

void Transformer::Transform(Engine::SceneObject* existingCar, HitEntity* target) {
    if (Now() - transformationTryTime < transformationTryCD || transformating) return;
    // Stamped before the room check, so a refused attempt costs the cooldown too and the fail
    // sound can't repeat faster than that. With 1 s, a refusal at 10.0 makes a press at 10.5 do
    // nothing, while one at 11.0 is tried.
    transformationTryTime = Now();
    bool started = false;
    // A car that already carries this robot always turns into the robot, whatever form the robot was left in.
    if (existingCar || currentForm == TransformerForm::Car) {
        if (existingCar || EnoughSpaceForRobot()) {
            transformating = true;
            change = StartRoutine(TransformToRobot(existingCar, target));
            started = true;
        }
    } else if (EnoughSpaceForCar()) {
        transformating = true;
        change = StartRoutine(TransformToCar());
        started = true;
    }
    PlaySound(started);
}

void Transformer::PlaySound(bool changed) {
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlaySoundAtPoint(GetTransform().Position(),
                                 changed ? TypeOfSound::TransformationMain : TypeOfSound::Fail);
}

bool Transformer::EnoughSpaceForCar() {
    if (currentForm == TransformerForm::Car) return true;
    if (!transformationCollider) return true;
    const Engine::Transform& box = transformationCollider->GetTransform();
    Engine::Vec3 scale = box.LocalScale();
    // The collider itself may be at zero size between changes, so the size measured in Init is
    // used. OverlapBox takes half extents: 2 x 1.5 x 4 at scale 1 becomes 1 x 0.75 x 2.
    Engine::Vec3 half = trColSize * scale * 0.5f;
    Engine::Vec3 center = box.Position() + trColCenter;
    Engine::LayerMask mask = SpaceCheckMask;
    // bigDynamicLayer holds the terrain bit from OnStart; left in the mask, the ground under the
    // robot could count as an obstacle and refuse the change.
    mask.Bits &= ~uint32_t(bigDynamicLayer);
    std::array<Engine::Ref<Engine::Collider>, 16> found;
    int count =
        Engine::Physics::OverlapBox(center, half, box.Rotation(), found, mask, Engine::TriggerInteraction::Ignore);
    // The robot's own capsule stands inside the room it needs.
    for (int i = 0; i < count; ++i)
        if (found[size_t(i)] && !found[size_t(i)]->Owner().GetTransform().IsChildOf(GetTransform())) return false;
    return true;
}

bool Transformer::EnoughSpaceForRobot() {
    if (currentForm == TransformerForm::Robot) return true;
    Engine::Transform* parent = GetTransform().Parent();
    if (!parent) return true;
    // Undoing the car's offset gives the spot where the robot will stand. The ray starts 0.2 m
    // above it and runs 4 m, so a ceiling 3 m up refuses the change and one 5 m up doesn't.
    Engine::Vec3 from = parent->Position() - CarOffsetWorld() + Engine::Math::Up * HeadroomRayStart;
    std::array<Engine::RaycastHit, 16> hits;
    int count = Engine::Physics::RaycastAll(from, Engine::Math::Up, hits, RobotHeadroom, SpaceCheckMask,
                                            Engine::TriggerInteraction::Ignore);
    // The car form's own body is over the robot's head, not a roof.
    for (int i = 0; i < count; ++i)
        if (const Engine::Collider* hit = hits[size_t(i)].Collider.Get();
            hit && !hit->GetTransform().IsChildOf(*parent))
            return false;
    return true;
}

// Lays carOffset along the robot's current axes, without its scale: (0, 0.5, 1) on an upright
// robot facing world x is (1, 0.5, 0). Added, it leads from robot to car; subtracted, from car to
// robot.
Engine::Vec3 Transformer::CarOffsetWorld() const {
    const Engine::Transform& t = GetTransform();
    return t.Right() * carOffset.x + t.Up() * carOffset.y + t.Forward() * carOffset.z;
}

void Transformer::SetNpcControllerEnabled(bool enabled) {
    if (baseNpc)
        if (BaseControllerNPC* controller = baseNpc->CurrentController()) controller->SetEnabled(enabled);
}

void Transformer::SetLookIK(bool enabled) {
    if (mainController) mainController->useIKLook = enabled;
}

void Transformer::ShowChangeModel(float speed) {
    if (robotModel) robotModel->SetActive(false);
    if (transformationModel) transformationModel->SetActive(true);
    if (transformAnimator) {
        // From its folded start every time: a model hidden mid-clip would otherwise resume there.
        transformAnimator->Rebind();
        transformAnimator->SetFloat(SpeedMultiplerHash, speed);
        transformAnimator->SetBool(TransformatingHash, true);
    }
}

// Two waits make three stages: by default 0.3 s with the walking model still shown, 3.54 s of clip
// with the body frozen, then the swap to the car. currentForm stays Robot until the second wait is
// over, so a change cut short before that leaves a robot.
Engine::Routine Transformer::TransformToCar() {
    transformating = true;
    if (isPlayer) {
        SetLookIK(false);
        if (auto* cameras = Character::CameraManager::Instance())
            if (auto* mode = cameras->GetCurrentCameraMode()) mode->SetCameraConfigMode("Default");
        if (auto* effects = Character::CameraEffects::EffectManager::Instance())
            for (const auto& effect : effects->Effects())
                if (auto* shake = dynamic_cast<Character::CameraEffects::SprintShake*>(effect.Get())) shake->Stop();
    }
    co_await Engine::Wait(timeToTPose);

    if (mainAnimator) mainAnimator->SetEnabled(false);
    transformationStartTime = Now();
    if (transformationCollider) {
        // The previous change switched the box off at the size it had reached. Zeroing it before
        // activation keeps it from appearing at that size and pushing things away at once.
        transformationCollider->SetSize(Engine::Vec3(0));
        transformationCollider->SetCenter(Engine::Vec3(0));
        transformationCollider->Owner().SetActive(true);
    }
    // Saved before the body is frozen; the car receives it after activation and so carries on at
    // the speed the robot had before the clip.
    Engine::Vec3 velocity = rb ? rb->Velocity() : Engine::Vec3(0);
    if (rb) {
        rb->SetVelocity(Engine::Vec3(0));
        rb->SetKinematic(true);
    }
    ShowChangeModel(-animationDirection);
    co_await Engine::Wait(timeToTransformation);

    if (transformAnimator) transformAnimator->SetBool(TransformatingHash, false);
    if (transformationModel) transformationModel->SetActive(false);
    currentForm = TransformerForm::Car;
    if (transformationCollider) transformationCollider->Owner().SetActive(false);
    if (isPlayer && mainController) mainController->ExitAnimEnd();

    if (!carPrefab || !PoolManager::Exists()) {
        transformating = false;
        co_return;
    }
    const Engine::Transform& t = GetTransform();
    Engine::SceneObject& form = PoolManager::Instance().GetFromPool(*carPrefab);
    // Inactive while it is placed and linked to the robot's health, so that code run on activation
    // finds both settled.
    form.SetActive(false);
    form.GetTransform().SetPosition(t.Position() + CarOffsetWorld());
    form.GetTransform().SetRotation(t.Rotation());
    car = &form;
    if (VehicleStatus* status = form.GetInChildren<VehicleStatus>(true); status && owner) {
        // Sharing, not copying, means damage taken as a car is still there when the robot stands
        // up.
        status->ShareHealth(owner.Get());
        status->Defence.Set(owner->Defence);
        status->Faction = owner->Faction;
    }
    form.SetActive(true);
    if (auto* body = form.Get<Engine::RigidBody>()) body->SetVelocity(velocity);
    // Makes the robot travel with the car; EnoughSpaceForRobot finds the car through this parent.
    GetTransform().SetParent(&form.GetTransform());
    if (isPlayer) {
        if (auto* hub = Character::PlayerInteractionsManager::Instance())
            if (auto* drivable = form.Get<DrivableVehicle>()) hub->InstantEnterVehicle(*drivable, true);
        transformating = false;
        if (mainController) mainController->ExitAnimStart();
    } else {
        transformating = false;
        SetNpcControllerEnabled(false);
    }
}

void Transformer::PlaceRobotAtCar() {
    if (!car) return;
    const Engine::Transform& carPose = car->GetTransform();
    Engine::Transform& t = GetTransform();
    Engine::Vec3 heading = Engine::Math::ProjectOnPlane(carPose.Forward(), Engine::Math::Up);
    // A car pointing straight up projects to zero length, which gives LookRotation no direction to
    // face, so the robot's own forward is used instead.
    if (Engine::Math::Length(heading) < 1e-4f) heading = Engine::Math::ProjectOnPlane(t.Forward(), Engine::Math::Up);
    // Worked out before the rotation below, because CarOffsetWorld reads the robot's present axes;
    // turning first could shift the spot when the car is tilted.
    Engine::Vec3 at = carPose.Position() - CarOffsetWorld();
    t.SetRotation(Engine::Math::LookRotation(heading, Engine::Math::Up));
    t.SetPosition(at);
}

void Transformer::ReleaseCar() {
    Engine::SceneObject* form = car.Get();
    // Cleared before the return, so a repeated call does nothing and code triggered by the return
    // already sees a robot without a car.
    car.Reset();
    if (!form) return;
    // The car goes back with a health of its own; the robot keeps the shared one.
    if (VehicleStatus* status = form->GetInChildren<VehicleStatus>(true)) status->ShareHealth(nullptr);
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(form);
}

Engine::Routine Transformer::TransformToRobot(Engine::Ref<Engine::SceneObject> existingCar,
                                              Engine::Ref<HitEntity> target) {
    transformating = true;
    if (existingCar) {
        // A robot just put into the world may not have had OnStart yet. Init comes before car is
        // assigned and while transformating is true, so it can't return the car being left.
        if (!inited) Init(TransformerForm::Robot);
        car = existingCar;
    }
    if (rb) rb->SetKinematic(true);
    if (isPlayer)
        SetLookIK(false);
    else
        SetNpcControllerEnabled(false);
    ShowChangeModel(animationDirection);
    // Done at the start of the clip, so the change model plays where the car was; the body stays
    // kinematic until StandAsRobot.
    LeaveCar(true);
    if (DebugLog) Engine::Log::Info("Начал проигрывать трансформацию");
    co_await Engine::Wait(timeToTransformation);
    if (DebugLog) Engine::Log::Info("Закончил проигрывать трансформацию");

    if (transformAnimator) transformAnimator->SetBool(TransformatingHash, false);
    StandAsRobot();
    if (!isPlayer) {
        if (target && baseNpc)
            if (auto* smart = dynamic_cast<SmartHumanoidController*>(
                    baseNpc->ChangeController(BaseNPC::NPCControllerType::Smart))) {
                smart->AddTarget(target.Get(), false);
                smart->InitBackToDummyLogic();
            }
    }
    transformating = false;
}

void Transformer::LeaveCar(bool changing) {
    if (isPlayer) {
        if (mainController) mainController->ExitAnimStart();
        if (dontGoThroughThings) dontGoThroughThings->SetPrevPostion(GetTransform().Position());
        if (auto* hub = Character::PlayerInteractionsManager::Instance()) hub->InstantExitVehicle(changing);
    } else {
        // Detached before ReleaseCar, or the robot would go to the pool as the car's child.
        GetTransform().SetParent(nullptr);
    }
    // Reads the pose through car, which ReleaseCar resets, so it has to come first.
    PlaceRobotAtCar();
    ReleaseCar();
}

void Transformer::StandAsRobot() {
    if (transformationModel) transformationModel->SetActive(false);
    if (robotModel) robotModel->SetActive(true);
    if (mainAnimator) mainAnimator->SetEnabled(true);
    if (rb) rb->SetKinematic(false);
    currentForm = TransformerForm::Robot;
    if (isPlayer) {
        SetLookIK(true);
        if (mainController) mainController->ExitAnimEnd();
    } else {
        SetNpcControllerEnabled(true);
    }
}

// Immediate, with neither clip nor room check. The routine is stopped first, since it would
// otherwise resume after its wait and go on changing a robot already reset. If no car is held,
// placing and releasing do nothing.
void Transformer::ResetToRobotForm() {
    StopRoutine(change);
    LeaveCar(false);
    StandAsRobot();
    transformating = false;
}

void Transformer::OnCollisionEnter(const Engine::Collision& collision) {
    if (collision.Contacts.empty() || !collision.Collider) return;
    int layer = collision.Collider->Owner().Layer();
    if (layer == DrivableVehicle::TerrainLayer()) return;
    // Only the speed along the contact normal counts: scraping a wall at 20 m/s while closing at 3
    // gives 3, which is silent, as is exactly 7.
    float impact = std::abs(Engine::Math::Dot(collision.RelativeVelocity, collision.Normal()));
    if (impact <= relativeSpeedForHitSmallDynamic) return;
    PointSoundManager* sounds = PointSoundManager::Instance();
    if (!sounds) return;
    Engine::Vec3 at = collision.Contacts.front().Point;
    if (layer == DrivableVehicle::CharacterLayer())
        sounds->PlaySoundAtPoint(at, TypeOfSound::CarHitHuman);
    else if (layer == DrivableVehicle::SmallDynamicLayer() && !collision.Body)
        sounds->PlaySoundAtPoint(at,
                                 impact < relativeSpeedForStrongHit ? TypeOfSound::CarHit : TypeOfSound::StrongCarHit);
}

// The player robot's car form.

void DrivableCarForTransformer::Describe(Engine::Fields& fields) { DrivableCar::Describe(fields); }

void DrivableCarForTransformer::Init() {
    if (!VehicleControllerPrefab)
        throw std::runtime_error(Owner().Name() + " DrivableVehicle is missing VehicleControllerPrefab");
    // The health stays as the robot left it: the car form shares it.
    if (VehicleStatus* status = GetVehicleStatus()) status->Initialization(false, true);
    ApplyCenterOfMass(VehiclePoints.CenterOfMass.Get());
    ChangeColor(m_Renderers);
    if (!WaterSensor) WaterSensor = GetInChildren<Character::WaterSensor>(true);
    if (WaterSensor) WaterSensor->Init();
}

void DrivableCarForTransformer::OnFixedStep() {
    auto* hub = Character::PlayerInteractionsManager::Instance();
    Character::Player* player = hub ? hub->Player() : nullptr;
    // Half of MaxHeight is added to the position to reach the car's top; without a specific prefab
    // the position itself is tested. At height 2, y = -15.5 puts the top at -14.5, below -14, so a
    // 0.02 s step hits the player for 0.2. At y = -14.5 the top is at -13.5 and nothing happens.
    float height = VehicleSpecificPrefab ? VehicleSpecificPrefab->MaxHeight : 0;
    if (player && DriverStatus::Behind(CurrentDriver.Get()) == player &&
        GetTransform().Position().y + height * 0.5f < waterDepth)
        player->OnHit(DamageType::Water, nullptr, DamagePerDrow * Engine::Time::Delta(), Engine::Vec3(0),
                      Engine::Vec3(0), 0);
    BaseFixedStep();
}

// The traffic robot car.

void CarTransformer::Describe(Engine::Fields& fields) { fields.Add("NPCRobotPrefab", &CarTransformer::NPCRobotPrefab); }

// Reads the prefab, not a spawned robot, so the car has the robot's health, defence and kill
// reward before it ever changes. If either status is missing, the car keeps what it had.
void CarTransformer::OnStart() {
    HumanoidStatusNPC* robot = NPCRobotPrefab ? NPCRobotPrefab->Get<HumanoidStatusNPC>() : nullptr;
    VehicleStatus* status = GetInChildren<VehicleStatus>(true);
    if (!robot || !status) return;
    // A copy for each car: sharing the template's own stat would join every robot car's health into one.
    status->ShareHealth(nullptr);
    status->Health = robot->Health;
    status->Health.Setup();
    status->Defence.Set(robot->Defence);
    status->ExperienceForAKill = robot->ExperienceForAKill;
}

} // namespace Game::Vehicle
