#pragma once
// Quiet characters walk. The simple walker turns toward a move point and walks there on the animator's walk
// flag, stops for obstacles, and hands the character to the armed controller as soon as anybody hurts it.
// The pedestrian walks the sidewalk map lane by lane and turns back when it has been stuck for a while.

#include "engine/core/Math.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/framework/SlowUpdateProc.h"

namespace Engine {
class Collider;
}

namespace Game {

class RoadMap;

/// The walker's obstacle trigger: it lets the walker go on a second after the way has cleared. It never
/// counts the ground, other triggers or its own character.
class DummyNPCSensor : public Engine::Component {
public:
    static constexpr float HoldTime = 1; ///< seconds the way must be clear

    bool CanMove() const { return counter <= 0; }
    /// Whether a collider in the trigger stands in the way.
    bool Blocks(const Engine::Collider& other) const;

private:
    void OnFrame() override;
    void OnDisable() override { counter = 0; }
    void OnTriggerStay(Engine::Collider& other) override;

    float counter = 0; ///< seconds
};

class SimpleHumanoidController : public BaseControllerNPC {
public:
    static void Describe(Engine::Fields& fields);

    bool DebugLog_SimpleHumanoidController = false;
    float StoppingDistance = 1; ///< metres from the point at which it counts as reached
    float RotateSpeed = 1;      ///< turning rate toward the point, per second
    Engine::Ref<DummyNPCSensor> ObstacleSensor;
    Engine::Vec3 MovePoint{0};

    void Init(BaseNPC& npc) override;
    void DeInit() override;
    void OnNpcAnimatorMove() override;
    void SetMovePoint(Engine::Vec3 point) { MovePoint = point; }
    bool IsMoving() const { return isMoving; }
    bool SensorAllowsMoving() const { return !ObstacleSensor || ObstacleSensor->CanMove(); }

protected:
    void OnFrame() override;
    void BecomeSmartOnHit(HitEntity* disturber);

    bool isMoving = false;
};

class PedestrianHumanoidController : public SimpleHumanoidController {
public:
    static constexpr float StayTimeout = 4; ///< seconds stuck before turning back

    /// The segment and lane to walk, given before the character is handed out.
    void InitPedestrianPath(RoadMap& map, int from, int to, int line);
    void Init(BaseNPC& npc) override;
    void DeInit() override;
    void RecalcMovePoint();

private:
    void OnWake() override;
    void OnFixedStep() override;
    void RouteStep();

    SlowUpdateProc slowUpdateProc;
    int currentFromPoint = -1, currentToPoint = -1; ///< points of the sidewalk map
    Engine::Ref<RoadMap> m_Map;
    int currentLine = 1;
    float stayingTime = 0;
};

} // namespace Game
