#include "game/combat/bosses/StateController.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/combat/bosses/BossManager.h"

#include <algorithm>
#include <stdexcept>

namespace Game {

static const bool stateControllerRegistered =
    Engine::RegisterAsset<EnemyStats>() && Engine::RegisterAsset<AIGraph>() && Engine::Register<StateController>() &&
    Engine::Register<PlayerTransformTracker>() && Engine::RegisterAsset<ActiveStateDecision>() &&
    Engine::RegisterAsset<FullHealthDecision>() && Engine::RegisterAsset<HealthLowerThanDecision>() &&
    Engine::RegisterAsset<LookDecision>() && Engine::RegisterAsset<OnHitDecision>() &&
    Engine::RegisterAsset<RangeDecision>() && Engine::RegisterAsset<ScanDecision>() &&
    Engine::RegisterAsset<SelectPlayerTransformDecision>() && Engine::RegisterAsset<TimeOverStateDesition>() &&
    Engine::RegisterAsset<AttackAction>() && Engine::RegisterAsset<ChaseAction>() &&
    Engine::RegisterAsset<PatrolAction>() && Engine::RegisterAsset<RotateToChaserAction>() &&
    Engine::RegisterAsset<WalkToPoint>();

void EnemyStats::Describe(Engine::Fields& fields) {
    fields.Add("lookRange", &EnemyStats::lookRange)
        .Add("lookSphereCastRadius", &EnemyStats::lookSphereCastRadius)
        .Add("searchDuration", &EnemyStats::searchDuration)
        .Add("searchingTurnSpeed", &EnemyStats::searchingTurnSpeed);
}

// The graph.

void StatePort::Describe(Engine::Fields& fields) {
    fields.Add("name", &StatePort::name).Add("connections", &StatePort::connections);
}

void State::Transition::Describe(Engine::Fields& fields) {
    fields.Add("decision", &Transition::decision)
        .Add("truePortName", &Transition::truePortName)
        .Add("falsePortName", &Transition::falsePortName);
}

void State::Describe(Engine::Fields& fields) {
    fields.Add("name", &State::name)
        .Add("actions", &State::actions)
        .Add("transitions", &State::transitions)
        .Add("ports", &State::ports)
        .Add("sceneGizmoColor", &State::sceneGizmoColor);
}

State* State::GetOutputValue(const AIGraph& graph, const std::string& portName) const {
    for (const StatePort& port : ports)
        if (port.name == portName)
            return port.connections.empty() ? nullptr : const_cast<State*>(graph.FindState(port.connections.front()));
    return nullptr;
}

void State::SetupStates(const AIGraph& graph) {
    auto hasPort = [&](const std::string& name) {
        return std::any_of(ports.begin(), ports.end(), [&](const StatePort& p) { return p.name == name; });
    };
    for (Transition& transition : transitions) {
        if (!hasPort(transition.truePortName)) continue;
        transition.trueState = GetOutputValue(graph, transition.truePortName);
        if (!hasPort(transition.falsePortName)) continue;
        transition.falseState = GetOutputValue(graph, transition.falsePortName);
    }
}

void State::UpdateState(StateController& controller) {
    DoActions(controller);
    CheckTransitions(controller);
}

void State::DoActions(StateController& controller) {
    for (const Engine::Ref<Game::Action>& action : actions)
        if (action) action->Act(controller);
}

void State::CheckTransitions(StateController& controller) {
    for (const Transition& transition : transitions) {
        if (!transition.decision) continue;
        State* next = transition.decision->Decide(controller) ? transition.trueState : transition.falseState;
        if (next && controller.TransitionToState(next)) return;
    }
}

void AIGraph::Describe(Engine::Fields& fields) {
    fields.Add("m_StartState", &AIGraph::m_StartState).Add("nodes", &AIGraph::nodes);
}

State* AIGraph::FindState(const std::string& name) {
    for (State& state : nodes)
        if (state.name == name) return &state;
    return nullptr;
}

const State* AIGraph::FindState(const std::string& name) const { return const_cast<AIGraph*>(this)->FindState(name); }

void AIGraph::OnLoaded(Engine::LoadContext& context) {
    if (!m_StartState.empty() && !FindState(m_StartState)) context.Error("no node is named " + m_StartState);
    for (const State& state : nodes)
        for (const StatePort& port : state.ports)
            for (const std::string& to : port.connections)
                if (!FindState(to))
                    context.Error("node " + state.name + ": port " + port.name + " leads to no node " + to);
    for (State& state : nodes) state.SetupStates(*this);
}

void AIGraph::Connect(const std::string& from, const std::string& port, const std::string& to) {
    State* node = FindState(from);
    if (!node) throw std::invalid_argument("no node " + from);
    auto found =
        std::find_if(node->ports.begin(), node->ports.end(), [&](const StatePort& p) { return p.name == port; });
    if (found == node->ports.end()) found = node->ports.insert(node->ports.end(), StatePort{port, {}});
    found->connections.push_back(to);
    node->SetupStates(*this);
}

void AIGraph::Disconnect(const std::string& from, const std::string& port, const std::string& to) {
    State* node = FindState(from);
    if (!node) throw std::invalid_argument("no node " + from);
    for (StatePort& p : node->ports)
        if (p.name == port) std::erase(p.connections, to);
    node->SetupStates(*this);
}

// The machine.

void StateController::Describe(Engine::Fields& fields) {
    fields.Add("m_AiGragh", &StateController::m_AiGragh)
        .Add("eyes", &StateController::eyes)
        .Add("m_EnemyStats", &StateController::m_EnemyStats)
        .Add("m_HitEntity", &StateController::m_HitEntity)
        .Add("m_Movment", &StateController::m_Movment)
        .Add("m_Shooting", &StateController::m_Shooting)
        .Add("m_WayPoints", &StateController::m_WayPoints)
        .Add("nextWayPoint", &StateController::nextWayPoint);
}

void StateController::SetupAI(bool aiActivationFromManager, std::vector<MissionPoint> wayPointsFromManager) {
    m_WayPoints = std::move(wayPointsFromManager);
    aiActive = aiActivationFromManager;
    if (aiActive && m_AiGragh) currentState = m_AiGragh->StartState();
    if (m_Movment) m_Movment->SetActiveAgent(aiActive);
}

bool StateController::TransitionToState(State* nextState) {
    if (!nextState) return false;
    currentState = nextState;
    OnExitState();
    return true;
}

const MissionPoint& StateController::WayPoint(int index) const {
    if (index < 0 || size_t(index) >= m_WayPoints.size())
        throw std::out_of_range(DebugName() + ": way point " + std::to_string(index) + " of " +
                                std::to_string(m_WayPoints.size()));
    return m_WayPoints[size_t(index)];
}

void StateController::Step(float deltaTime) {
    if (!aiActive || !currentState) return;
    stateTimeElapsed += deltaTime;
    currentState->UpdateState(*this);
}

void StateController::OnFrame() { Step(Engine::Time::Delta()); }

// Decisions.

bool ActiveStateDecision::Decide(StateController& controller) {
    return controller.chaseTarget && controller.chaseTarget->Owner().ActiveInHierarchy();
}

bool FullHealthDecision::Decide(StateController& controller) {
    return controller.m_HitEntity && !Engine::Math::Approximately(controller.m_HitEntity->GetHpStatus(), 1.0f);
}

void HealthLowerThanDecision::Describe(Engine::Fields& fields) { fields.Add("value", &HealthLowerThanDecision::value); }

bool HealthLowerThanDecision::Decide(StateController& controller) {
    return controller.m_HitEntity && controller.m_HitEntity->GetHpStatus() < value;
}

void LookDecision::Describe(Engine::Fields& fields) { fields.Add("LookMask", &LookDecision::LookMask); }

bool LookDecision::Decide(StateController& controller) {
    if (!controller.eyes || !controller.m_EnemyStats) return false;
    const EnemyStats& stats = *controller.m_EnemyStats;
    Engine::RaycastHit hit;
    if (!Engine::Physics::SphereCast(controller.eyes->Position(), stats.lookSphereCastRadius,
                                     controller.eyes->Forward(), hit, stats.lookRange, LookMask,
                                     Engine::TriggerInteraction::Ignore))
        return false;
    Engine::SceneObject* seen = hit.Object();
    if (!seen || !seen->CompareTag("Player")) return false;
    controller.chaseTarget = &seen->GetTransform();
    return true;
}

bool OnHitDecision::Decide(StateController& controller) {
    return controller.m_HitEntity && Engine::Time::LevelTime() - controller.m_HitEntity->m_LastHitTime < RecentHit;
}

void RangeDecision::Describe(Engine::Fields& fields) { fields.Add("range", &RangeDecision::range); }

bool RangeDecision::Decide(StateController& controller) {
    if (!controller.chaseTarget) return false;
    return Engine::Math::Distance(controller.GetTransform().Position(), controller.chaseTarget->Position()) < range;
}

bool ScanDecision::Decide(StateController& controller) {
    BossMovment* movement = controller.m_Movment.Get();
    if (movement && controller.m_HitEntity && movement->m_BossAnimationController &&
        movement->m_BossAnimationController->CanPlayAction()) {
        float turn = controller.m_EnemyStats ? controller.m_EnemyStats->searchingTurnSpeed : 0;
        movement->Stoping(true);
        movement->RotateToTarget(controller.m_HitEntity->m_ChaserPosition, turn * Engine::Time::Delta(), false);
    }
    return controller.CheckIfCountDownElapsed(controller.m_EnemyStats ? controller.m_EnemyStats->searchDuration : 0);
}

void SelectPlayerTransformDecision::Describe(Engine::Fields& fields) {
    fields.Add("m_PlayerTransform", &SelectPlayerTransformDecision::m_PlayerTransform);
}

void SelectPlayerTransformDecision::SetPlayerTransform(Engine::Transform& transform) { m_PlayerTransform = &transform; }

bool SelectPlayerTransformDecision::Decide(StateController& controller) {
    // A hero of an unloaded scene reads as absent, so the next hero's tracker can fill it again.
    if (!m_PlayerTransform) return false;
    controller.chaseTarget = m_PlayerTransform;
    return true;
}

void TimeOverStateDesition::Describe(Engine::Fields& fields) { fields.Add("time", &TimeOverStateDesition::time); }

bool TimeOverStateDesition::Decide(StateController& controller) { return controller.stateTimeElapsed > time; }

// Actions.

void AttackAction::Describe(Engine::Fields& fields) {
    fields.Add("indexWeapon", &AttackAction::indexWeapon)
        .Add("stopMove", &AttackAction::stopMove)
        .Add("rotateToTarget", &AttackAction::rotateToTarget);
}

void AttackAction::Act(StateController& controller) {
    if (controller.m_Movment) {
        controller.m_Movment->Stoping(stopMove);
        if (rotateToTarget && controller.chaseTarget && controller.m_EnemyStats)
            controller.m_Movment->RotateToTarget(
                controller.chaseTarget->Position(),
                controller.m_EnemyStats->searchingTurnSpeed * 2 * Engine::Time::Delta(), false);
    }
    if (controller.m_Shooting) controller.m_Shooting->Atack(indexWeapon);
}

void ChaseAction::Act(StateController& controller) {
    if (!controller.m_Movment || !controller.chaseTarget) return;
    controller.m_Movment->SetDestination(controller.chaseTarget->Position());
    controller.m_Movment->Stoping(false);
}

void PatrolAction::Act(StateController& controller) {
    const MissionPoint& point = controller.WayPoint(controller.nextWayPoint);
    if (!controller.m_Movment) return;
    controller.m_Movment->SetDestination(point.position);
    controller.m_Movment->Stoping(false);
    if (controller.m_Movment->remainingDistance() < controller.m_Movment->stoppingDistance() &&
        !controller.m_Movment->pathPending())
        controller.nextWayPoint = (controller.nextWayPoint + 1) % int(controller.m_WayPoints.size());
}

void RotateToChaserAction::Describe(Engine::Fields& fields) {
    fields.Add("turnSpeed", &RotateToChaserAction::turnSpeed);
}

void RotateToChaserAction::Act(StateController& controller) {
    if (!controller.m_Movment) return;
    controller.m_Movment->Stoping(true);
    if (controller.chaseTarget)
        controller.m_Movment->RotateToTarget(controller.chaseTarget->Position(), turnSpeed * Engine::Time::Delta(),
                                             true);
}

void WalkToPoint::Describe(Engine::Fields& fields) { fields.Add("indexLevelPoint", &WalkToPoint::indexLevelPoint); }

void WalkToPoint::Act(StateController& controller) {
    const MissionPoint& point = controller.WayPoint(indexLevelPoint);
    controller.nextWayPoint = indexLevelPoint;
    if (!controller.m_Movment) return;
    controller.m_Movment->SetDestination(point.position);
    controller.m_Movment->Stoping(false);
}

void PlayerTransformTracker::Describe(Engine::Fields& fields) {
    fields.Add("m_PlayerTransformDecision", &PlayerTransformTracker::m_PlayerTransformDecision);
}

void PlayerTransformTracker::OnEnable() {
    if (m_PlayerTransformDecision && m_PlayerTransformDecision->PlayerTransfromIsNull())
        m_PlayerTransformDecision->SetPlayerTransform(GetTransform());
}

} // namespace Game
