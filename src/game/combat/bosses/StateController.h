#pragma once
// A boss thinks in a small graph of states. Each state runs its actions every frame and then tries its
// transitions in order: a decision picks the state on its "true" or its "false" side, and the first side
// that leads somewhere is taken. Decisions and actions are shared configuration assets, so one graph is
// put together from reusable pieces with their own numbers; the graph itself is an asset of nodes whose
// named output ports connect to other nodes.

#include "engine/assets/Assets.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "game/quests/MissionPoint.h"

#include <string>
#include <vector>

namespace Engine {
class Transform;
}

namespace Game {

class BossHitEntity;
class BossMovment;
class BossShooting;
class StateController;

/// How far and how long a boss looks for the hero.
class EnemyStats : public Engine::Asset {
public:
    static void Describe(Engine::Fields& fields);

    float lookRange = 40;
    float lookSphereCastRadius = 1;
    float searchDuration = 4;
    float searchingTurnSpeed = 120;
};

class Decision : public Engine::Asset {
public:
    virtual bool Decide(StateController& controller) = 0;
};

class Action : public Engine::Asset {
public:
    virtual void Act(StateController& controller) = 0;
};

struct State;

/// A named output port of a node and the nodes it is wired to, first one first.
struct StatePort {
    std::string name;
    std::vector<std::string> connections;

    static void Describe(Engine::Fields& fields);
};

/// A node of the graph.
struct State {
    struct Connection {};
    struct Transition {
        Engine::Ref<Game::Decision> decision;
        State* trueState = nullptr;
        std::string truePortName = "True";
        State* falseState = nullptr;
        std::string falsePortName = "False";

        static void Describe(Engine::Fields& fields);
    };

    std::string name;
    Connection enter;
    std::vector<Engine::Ref<Game::Action>> actions;
    std::vector<Transition> transitions;
    std::vector<StatePort> ports;
    Engine::Color sceneGizmoColor{0.5f, 0.5f, 0.5f, 1};

    static void Describe(Engine::Fields& fields);

    /// Points every transition at the nodes wired to its ports; a port the node lacks leaves the transition be.
    void SetupStates(const class AIGraph& graph);
    /// The node at the other end of the port's first connection, or null.
    State* GetOutputValue(const AIGraph& graph, const std::string& portName) const;
    void UpdateState(StateController& controller);

private:
    void DoActions(StateController& controller);
    void CheckTransitions(StateController& controller);
};

class AIGraph : public Engine::Asset {
public:
    static void Describe(Engine::Fields& fields);

    std::string m_StartState;
    std::vector<State> nodes;

    State* FindState(const std::string& name);
    const State* FindState(const std::string& name) const;
    State* StartState() { return FindState(m_StartState); }
    /// Wires a node's output port to another node, or cuts that wire; the node's transitions follow.
    void Connect(const std::string& from, const std::string& port, const std::string& to);
    void Disconnect(const std::string& from, const std::string& port, const std::string& to);

protected:
    void OnLoaded(Engine::LoadContext& context) override;
};

class StateController : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<AIGraph> m_AiGragh;
    Engine::Ref<Engine::Transform> eyes;
    Engine::Ref<EnemyStats> m_EnemyStats;
    Engine::Ref<BossHitEntity> m_HitEntity;
    Engine::Ref<BossMovment> m_Movment;
    Engine::Ref<BossShooting> m_Shooting;
    std::vector<MissionPoint> m_WayPoints;
    int nextWayPoint = 0;
    Engine::Ref<Engine::Transform> chaseTarget;
    float stateTimeElapsed = 0;
    bool aiActive = false;

    State* CurrentState() const { return currentState; }

    void SetupAI(bool aiActivationFromManager, std::vector<MissionPoint> wayPointsFromManager);
    bool TransitionToState(State* nextState);
    bool CheckIfCountDownElapsed(float duration) const { return duration <= stateTimeElapsed; }
    void OnExitState() { stateTimeElapsed = 0; }
    /// A way point by index; an index outside the list is an error.
    const MissionPoint& WayPoint(int index) const;
    /// One step of thinking: the frame time is added, the actions run, the transitions are tried.
    void Step(float deltaTime);

private:
    void OnFrame() override;

    State* currentState = nullptr;
};

// Decisions.

class ActiveStateDecision : public Decision {
public:
    bool Decide(StateController& controller) override;
};

/// True once the boss has lost any health.
class FullHealthDecision : public Decision {
public:
    bool Decide(StateController& controller) override;
};

class HealthLowerThanDecision : public Decision {
public:
    static void Describe(Engine::Fields& fields);
    float value = 0.5f;
    bool Decide(StateController& controller) override;
};

/// Sees the hero down the eyes' line; the one seen becomes the chase target.
class LookDecision : public Decision {
public:
    static void Describe(Engine::Fields& fields);
    Engine::LayerMask LookMask = Engine::LayerMask::All();
    bool Decide(StateController& controller) override;
};

class OnHitDecision : public Decision {
public:
    static constexpr float RecentHit = 0.3f; ///< seconds
    bool Decide(StateController& controller) override;
};

class RangeDecision : public Decision {
public:
    static void Describe(Engine::Fields& fields);
    float range = 5;
    bool Decide(StateController& controller) override;
};

/// Stands and turns toward whoever hit it last, until the search time is up.
class ScanDecision : public Decision {
public:
    bool Decide(StateController& controller) override;
};

/// Knows the hero once the hero's tracker has told it; every boss that asks then chases the hero.
class SelectPlayerTransformDecision : public Decision {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::Transform> m_PlayerTransform;
    void SetPlayerTransform(Engine::Transform& transform);
    bool PlayerTransfromIsNull() const { return !m_PlayerTransform; }
    bool Decide(StateController& controller) override;
};

class TimeOverStateDesition : public Decision {
public:
    static void Describe(Engine::Fields& fields);
    float time = 4;
    bool Decide(StateController& controller) override;
};

// Actions.

class AttackAction : public Action {
public:
    static void Describe(Engine::Fields& fields);
    int indexWeapon = 0;
    bool stopMove = true;
    bool rotateToTarget = true;
    void Act(StateController& controller) override;
};

class ChaseAction : public Action {
public:
    void Act(StateController& controller) override;
};

class PatrolAction : public Action {
public:
    void Act(StateController& controller) override;
};

class RotateToChaserAction : public Action {
public:
    static void Describe(Engine::Fields& fields);
    float turnSpeed = 120;
    void Act(StateController& controller) override;
};

class WalkToPoint : public Action {
public:
    static void Describe(Engine::Fields& fields);
    int indexLevelPoint = 0;
    void Act(StateController& controller) override;
};

/// On the hero: hands the hero's transform to the bosses' player decision when switched on.
class PlayerTransformTracker : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<SelectPlayerTransformDecision> m_PlayerTransformDecision;

private:
    void OnEnable() override;
};

} // namespace Game
