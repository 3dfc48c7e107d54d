/*
 * Steers a body by navigation agent from waypoints or a movement stick, and has it attack an enemy
 * picked by waypoint. Each frame reads the input into targetPos and enemyTarget, then judges the
 * enemy's state and distance, and last fills one movement request for the animation controller.
 * That order matters, because the attack step relies on attackEnemy having been worked out in the
 * same frame. SetTarget is where the agent gets its destination, for both kinds of input.
 */
#include "game/player/controller/AIController.h"

#include "engine/navigation/NavAgent.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraManager.h"
#include "game/combat/EntityManager.h"
#include "game/controls/GameInput.h"
#include "game/controls/InputManager.h"
#include "game/player/Human.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/controller/RTSProjector.h"

namespace Game::Character::CharacterController {

namespace {
const bool aiControllerRegistered = Engine::Register<AIController>();

const Engine::Color WalkMarkColour{1, 1, 1, 1};
const Engine::Color EnemyMarkColour{1, 0, 0, 1};
} // namespace

void AIController::Describe(Engine::Fields& fields) {
    fields.Add("AttackDistance", &AIController::AttackDistance)
        .Add("TargetChangeTolerance", &AIController::TargetChangeTolerance)
        .Add("TargetLookOffset", &AIController::TargetLookOffset);
}

void AIController::OnWake() {
    agent = Get<Engine::NavAgent>();
    if (agent) agent->SetEnabled(true);
    animController = Get<AnimationController>();
    inputManager = InputManager::Instance();
    human = Get<Human>();
}

void AIController::Activate(bool status) {
    SetEnabled(status);
    if (agent) agent->SetEnabled(status);
    // The body's own place becomes the target, so that an old order is not walked to after a
    // switch.
    targetPos = GetTransform().Position();
}

void AIController::CameraAxes(Engine::Vec3& forward, Engine::Vec3& right) const {
    CameraManager* cameras = CameraManager::Instance();
    Engine::Camera* camera = cameras && cameras->ViewCamera ? cameras->ViewCamera.Get() : Engine::Camera::Main();
    // Without a camera the body's own axes serve, so a push still has a direction.
    const Engine::Transform& view = camera ? camera->GetTransform() : GetTransform();
    forward = view.Forward();
    // Flattened before it is normalised: a camera looking down would otherwise shorten the forward
    // push or aim it into the ground.
    forward.y = 0;
    forward = Engine::Math::Normalize(forward);
    right = view.Right();
}

void AIController::UpdateInput() {
    Human* body = human.Get();
    InputManager* input = inputManager.Get();
    // A remote or dead body takes no new orders; the target it already has is left unchanged.
    if (!body || !input || body->Remote || body->Dead) return;
    const Input& waypoint = input->GetInput(InputType::WaypointPos);
    if (const Engine::Vec3* point = waypoint.Valid ? std::get_if<Engine::Vec3>(&waypoint.Value) : nullptr) {
        // Looked up before SetTarget, which leaves out the walk mark when an enemy was picked. A
        // point with no enemy near it clears the old one.
        enemyTarget = EntityManager::Instance().Find(*point, EnemyPickRadius, "Player");
        SetTarget(*point);
        stickMove = false;
        return;
    }
    GameInput* preset = input->GetInputPresetCurrent();
    const Input& stick = input->GetInput(InputType::Move);
    const Engine::Vec2* push = stick.Valid ? std::get_if<Engine::Vec2>(&stick.Value) : nullptr;
    // The stick steers under the RPG preset only, and is not reached on a frame with a valid
    // waypoint.
    if (!push || !preset || preset->PresetType() != InputPreset::RPG) return;
    Engine::Vec3 forward, right;
    CameraAxes(forward, right);
    stickMove = true;
    // The target is set ahead of the body anew while the stick is pushed, so it moves along with
    // the body.
    SetTarget(GetTransform().Position() + (forward * push->y + right * push->x) * StickReach);
}

void AIController::SetTarget(Engine::Vec3 target) {
    // Small shifts are dropped, which spares the agent a new path for each of them. The distance
    // is measured from the last accepted target, so slow drift still adds up and gets through.
    if (Engine::Math::Length(target - targetPos) <= TargetChangeTolerance) return;
    targetPos = target;
    if (auto* walker = agent.Get()) {
        // A body that stopped to fight walks on when it is sent somewhere new.
        walker->SetStopped(false);
        walker->SetDestination(target);
    }
    if (!enemyTarget && !stickMove)
        if (RTSProjector* marker = RTSProjector::Instance()) marker->Project(target, WalkMarkColour);
}

void AIController::UpdateEnemyTarget() {
    // Starts from false each frame, so a lost or dead enemy cannot leave an attack standing.
    attackEnemy = false;
    HitEntity* enemy = enemyTarget.Get();
    if (!enemy) return;
    Engine::Vec3 at = enemy->GetTransform().Position();
    if (RTSProjector* marker = RTSProjector::Instance()) marker->Project(at, EnemyMarkColour);
    if (enemy->Dead) {
        enemyTarget.Reset();
        // The path led to the enemy, so it goes with the target and the body does not walk on to
        // the place of death.
        if (agent) agent->ResetPath();
        return;
    }
    // Squares are compared to save a root: with an AttackDistance of 2, an enemy 1.5 away gives
    // 2.25 < 4 and is attacked.
    attackEnemy = Engine::Math::LengthSquared(at - GetTransform().Position()) < AttackDistance * AttackDistance;
}

void AIController::OnFrame() {
    Human* body = human.Get();
    AnimationController* legs = animController.Get();
    if (!body || !legs) return;
    UpdateInput();
    UpdateEnemyTarget();

    const Engine::Transform& self = GetTransform();
    Engine::Vec3 position = self.Position();
    AnimationController::Input request;
    request.lookPos = position + self.Forward() + Engine::Math::Up * TargetLookOffset;
    bool aim = false;
    Engine::NavAgent* walker = agent.Get();
    if (walker && walker->HasPath()) {
        if (attackEnemy) {
            // attackEnemy is true only if UpdateEnemyTarget found a living enemy this frame, which
            // is why the reference is used without a test.
            body->Attack(*enemyTarget);
            // Stopped but with its path kept, since this branch runs only while there is one.
            // SetTarget lets the agent walk again.
            walker->SetStopped(true);
            // Taken from the forward lookPos set above, so it has to come before lookPos is turned
            // to the enemy.
            request.camMove = SmoothVelocityVector(request.lookPos - position);
            request.lookPos = enemyTarget->GetTransform().Position() + Engine::Math::Up * EnemyLookHeight;
            aim = true;
        } else if (Engine::Math::LengthSquared(targetPos - position) > 1) {
            // Heads for the agent's next steering point, not straight for the target, so that the
            // body follows the path round obstacles. Within 1 unit of the target this branch is
            // skipped and no movement is asked for.
            request.camMove = SmoothVelocityVector(walker->SteeringTarget() - position);
            request.lookPos = position + request.camMove + Engine::Math::Up * TargetLookOffset;
            request.inputMove = {0, 1, 0};
        }
    }
    // Called with false as well, so that the aim is lowered on the first frame without an attack.
    body->Aim(aim);
    InputManager* input = inputManager.Get();
    request.reset = input && input->GetInput<bool>(InputType::Reset, false);
    if (request.reset) {
        if (CameraManager* cameras = CameraManager::Instance()) cameras->ResetCameraMode();
        body->Resurrect(true);
    }
    // Read after the resurrection above, so that the request carries the state the body has after
    // it.
    request.die = body->Dead;
    request.smoothAimRotation = true;
    request.AttackState = &body->CurrentAttackState();
    legs->Move(request);
}

} // namespace Game::Character::CharacterController
