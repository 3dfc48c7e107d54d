/*
 * Moves quiet characters toward a point and, for pedestrians, keeps supplying the next one. Each
 * frame the walker compares its position with MovePoint, turns the body and sets the walk flag;
 * the animator's stride is then turned into velocity. The obstacle sensor holds isMoving false
 * while something is in the way. RouteStep reads that flag together with the sensor to tell an
 * arrival from a blockage, so both must keep their present meaning. A hit ends all this by
 * switching the character to the smart controller.
 */
#include "game/combat/npc/Walkers.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/RunState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/traffic/TrafficManager.h"

#include <algorithm>

namespace Game {

static const bool walkersRegistered = Engine::Register<SimpleHumanoidController>() &&
                                      Engine::Register<PedestrianHumanoidController>() &&
                                      Engine::Register<DummyNPCSensor>();

namespace {
constexpr const char* WalkFlag = "Walk";

int TerrainLayer() {
    // Minus one means not looked up yet; a negative answer is asked for again on the next call.
    static Engine::RunStatic<int> number{-1};
    if (*number < 0) *number = Engine::Layers::FromName("Terrain");
    return *number;
}
} // namespace

bool DummyNPCSensor::Blocks(const Engine::Collider& other) const {
    if (other.IsTrigger() || other.Owner().Layer() == TerrainLayer()) return false;
    // Without a character above the sensor there is nothing to exclude, and whatever passed the
    // first test blocks.
    const BaseNPC* npc = GetInParent<BaseNPC>(true);
    return !npc || !other.GetTransform().IsChildOf(npc->GetTransform());
}

void DummyNPCSensor::OnTriggerStay(Engine::Collider& other) {
    // Each blocking contact refills the whole hold time, so the countdown in OnFrame reaches zero
    // only after the contacts have stopped.
    if (Blocks(other)) counter = HoldTime;
}

void DummyNPCSensor::OnFrame() {
    if (counter > 0) counter -= Engine::Time::Delta();
}

void SimpleHumanoidController::Describe(Engine::Fields& fields) {
    BaseControllerNPC::Describe(fields);
    fields.Add("DebugLog_SimpleHumanoidController", &SimpleHumanoidController::DebugLog_SimpleHumanoidController)
        .Add("StoppingDistance", &SimpleHumanoidController::StoppingDistance)
        .Add("RotateSpeed", &SimpleHumanoidController::RotateSpeed)
        .Add("ObstacleSensor", &SimpleHumanoidController::ObstacleSensor);
}

void SimpleHumanoidController::Init(BaseNPC& npc) {
    BaseControllerNPC::Init(npc);
    // Starting with its own position as the goal, the character stands still until somebody sets
    // another point.
    MovePoint = npc.GetTransform().Position();
    isMoving = false;
    if (BaseStatusNPC* status = npc.StatusNpc.Get())
        status->OnHitEvent.Add(this, &SimpleHumanoidController::BecomeSmartOnHit);
}

void SimpleHumanoidController::DeInit() {
    // The hit handler is taken off here, matching the Add in Init; otherwise a later hit would
    // still reach a controller that has been put away.
    if (BaseNPC* npc = CurrentControlledNpc.Get()) {
        if (BaseStatusNPC* status = npc->StatusNpc.Get())
            status->OnHitEvent.Remove(this, &SimpleHumanoidController::BecomeSmartOnHit);
        if (Engine::Animator* animator = npc->NPCAnimator.Get()) animator->SetBool(WalkFlag, false);
    }
    isMoving = false;
    BaseControllerNPC::DeInit();
}

void SimpleHumanoidController::BecomeSmartOnHit(HitEntity* disturber) {
    BaseNPC* npc = CurrentControlledNpc.Get();
    if (!npc) return;
    // The attacker becomes a target only if the switch yields a SmartHumanoidController; the cast
    // gives null for anything else.
    if (auto* smart =
            dynamic_cast<SmartHumanoidController*>(npc->ChangeController(BaseNPC::NPCControllerType::Smart))) {
        smart->InitBackToDummyLogic();
        smart->AddPersonalTarget(disturber);
    }
}

void SimpleHumanoidController::OnFrame() {
    BaseNPC* npc = CurrentControlledNpc.Get();
    if (!IsInited || !npc) return;
    Engine::Transform& body = npc->GetTransform();
    Engine::Vec3 toPoint = MovePoint - body.Position();
    // Height is left out, so a point above or below the body can still be reached.
    toPoint.y = 0;
    isMoving = Engine::Math::Length(toPoint) > StoppingDistance && SensorAllowsMoving();
    Engine::Vec3 direction = Engine::Math::Normalize(toPoint);
    Engine::Vec3 forward = body.Forward();
    // Runs from 0 when facing the point through 0.5 at a right angle to 1 when facing away.
    // Dividing by it evens out the turn: at RotateSpeed 1 and a 0.02 s frame, a right angle turns
    // 0.04 of 90 degrees and a near about-face 0.02 of 180, both 3.6 degrees. Close to the goal
    // the fraction grows past 1, and the min makes the body face the point exactly.
    float d = 0.5f - 0.5f * Engine::Math::Dot(direction, forward);
    if (d > 0 && Engine::Math::Length(direction) > 0) {
        Engine::Vec3 turned =
            Engine::Math::Slerp(forward, direction, std::min(1.0f, RotateSpeed * Engine::Time::Delta() / d));
        // Flattening keeps the body upright. A direction that was almost vertical leaves nearly no
        // length, and no heading can be taken from it.
        turned.y = 0;
        if (Engine::Math::Length(turned) > 1e-4f)
            body.SetRotation(Engine::Math::LookRotation(Engine::Math::Normalize(turned)));
    }
    if (Engine::Animator* animator = npc->NPCAnimator.Get()) animator->SetBool(WalkFlag, isMoving);
}

// The walk clip's stride carries the body; gravity keeps its own say.
void SimpleHumanoidController::OnNpcAnimatorMove() {
    BaseNPC* npc = CurrentControlledNpc.Get();
    Engine::Animator* animator = npc ? npc->NPCAnimator.Get() : nullptr;
    Engine::RigidBody* body = npc ? npc->NPCRigidbody.Get() : nullptr;
    const float dt = Engine::Time::Delta();
    // A frame of zero length would divide by zero below.
    if (!animator || dt <= 0) return;
    Engine::Vec3 step = animator->DeltaPosition();
    if (!body) {
        npc->GetTransform().SetPosition(npc->GetTransform().Position() + Engine::Vec3{step.x, 0, step.z});
        return;
    }
    // A stride of 0.03 m in a 0.02 s frame becomes 1.5 m/s.
    body->SetVelocity({step.x / dt, body->Velocity().y, step.z / dt});
}

// Pedestrian

void PedestrianHumanoidController::OnWake() {
    slowUpdateProc = SlowUpdateProc([this] { RouteStep(); }, 0.5f);
}

void PedestrianHumanoidController::InitPedestrianPath(RoadMap& map, int from, int to, int line) {
    m_Map = &map;
    currentFromPoint = from;
    currentToPoint = to;
    currentLine = line;
    RecalcMovePoint();
}

void PedestrianHumanoidController::Init(BaseNPC& npc) {
    SimpleHumanoidController::Init(npc);
    // A segment given through InitPedestrianPath wins over the search for the closest point.
    // DeInit sets the points back to -1, so a reused character does not walk its former route.
    if (currentFromPoint >= 0) {
        RecalcMovePoint();
        return;
    }
    TrafficManager* traffic = TrafficManager::Instance();
    if (!traffic || !traffic->m_RoadMapPedestrian) return;
    m_Map = traffic->m_RoadMapPedestrian;
    currentFromPoint = traffic->FindClosestPedestrianPoint(npc.GetTransform().Position());
    // A point without links leads nowhere. With -1 restored, OnFixedStep skips the route and the
    // pedestrian stands where it is.
    if (currentFromPoint < 0 || (*m_Map)[currentFromPoint].links.empty()) {
        currentFromPoint = -1;
        return;
    }
    // Lanes count from 1 and the upper bound is exclusive, so three lanes need Range(1, 4).
    currentLine =
        Engine::Random::Shared(Engine::RandomStream::Traffic).Range(1, (*m_Map)[currentFromPoint].LineCount + 1);
    currentToPoint = TrafficManager::BestDestinationPoint(*m_Map, currentFromPoint);
    RecalcMovePoint();
}

void PedestrianHumanoidController::DeInit() {
    currentFromPoint = currentToPoint = -1;
    m_Map.Reset();
    SimpleHumanoidController::DeInit();
}

void PedestrianHumanoidController::RecalcMovePoint() {
    TrafficManager* traffic = TrafficManager::Instance();
    if (!traffic || !m_Map || currentFromPoint < 0 || currentToPoint < 0) return;
    Engine::Vec3 start, end;
    traffic->CalcTargetSidewalkPoint(*m_Map, currentFromPoint, currentToPoint, currentLine, start, end);
    MovePoint = end;
    // A new goal gets the full waiting time before the walker counts as stuck.
    stayingTime = 0;
}

void PedestrianHumanoidController::OnFixedStep() {
    if (IsInited && currentFromPoint >= 0) slowUpdateProc.ProceedOnFixedUpdate();
}

void PedestrianHumanoidController::RouteStep() {
    if (!m_Map || currentFromPoint < 0 || currentToPoint < 0) return;
    // Standing with a clear way means the point was reached, so the route advances; standing with
    // a blocked way lets stayingTime grow instead.
    if (!isMoving && SensorAllowsMoving()) {
        TrafficManager::GetNextRoute(*m_Map, currentFromPoint, currentToPoint, currentLine);
        RecalcMovePoint();
    }
    if (stayingTime > StayTimeout) {
        // Swapping the ends sends the pedestrian back along the same segment in the same lane
        // number.
        std::swap(currentFromPoint, currentToPoint);
        RecalcMovePoint();
    }
    if (isMoving)
        stayingTime = 0;
    else
        stayingTime += slowUpdateProc.DeltaTime();
}

} // namespace Game
