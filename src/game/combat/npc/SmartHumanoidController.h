#pragma once
// The armed controller of a non-player character. It keeps lists of targets (fed by its sensors and by
// personal grudges), picks the nearest enemy every half second, chooses melee or a gun by distance, chases
// the target over the navigation mesh, attacks when close and in sight, side-steps obstacles, runs when it
// is a coward or badly hurt, searches the last known position and finally goes back to quiet walking.

#include "engine/core/Math.h"
#include "engine/navigation/NavPath.h"
#include "engine/scene/Layers.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/SmartHumanoidAnimationController.h"
#include "game/combat/npc/SpecificNPCLinks.h"
#include "game/controls/InputFilter.h"
#include "game/damage/AttackState.h"

#include <vector>

namespace Engine {
class Collider;
class NavAgent;
} // namespace Engine

namespace Game {

class SmartHumanoidWeaponController;
enum class WeaponArchetype;

class SmartHumanoidController : public BaseControllerNPC {
public:
    enum class ActionState { None = 0, Waypoints = 1, Enemy = 2, RunOut = 3 };
    enum class HumanoidSensorType { Front = 0, Right = 1, Left = 2 };

    static constexpr float TargetHeightOffset = 1.4f; ///< metres from the feet to the look height
    static constexpr float LerpMult = 2;
    static constexpr float RunOutSpeedCounter = 2.5f;
    static constexpr float AimDelay = 2;   ///< seconds of smooth aim after aiming stops
    static constexpr float StrafeTime = 1; ///< seconds of side-stepping a friend in the line of fire
    static constexpr float BackToTargetSearchingTime = 0.5f;
    static constexpr float BackToDummyTime = 3; ///< seconds of fruitless searching before walking on
    static constexpr float EvadeTime = 1, RunOutEvadeTime = 5;
    static constexpr float AirAttackDistanceCounter = 2;
    static constexpr float SlowUpdatePeriod = 0.5f;
    static constexpr float FlyingCheckHigh = 1; ///< metres above the ground at which a target flies

    static void Describe(Engine::Fields& fields);

    bool DebugLog = false;
    ActionType NPCActionType = ActionType::Coward;
    float WalkSpeed = 0.5f, RunSpeed = 1;
    float SprintDurationTime = 2;                                                        ///< seconds
    float RangeAttackDistance = 15, MeleeWeaponDistance = 2, MeleeAttackDistance = 3.4f; ///< metres
    bool IsFCKingManiac = false; ///< fights every unfriendly entity, not only hostile ones
    bool VehiclesAsTargets = false;
    Engine::Ref<SmartHumanoidAnimationController> AnimationController;
    Engine::Ref<SmartHumanoidWeaponController> WeaponController;
    Engine::Ref<Engine::Collider> AutoAimTrigger;
    Engine::Ref<Engine::NavAgent> Agent;

    void Init(BaseNPC& npc) override;
    void DeInit() override;
    void OnNpcAnimatorMove() override;
    void OnNpcAnimatorIK() override {
        if (AnimationController) AnimationController->ApplyLook();
    }

    void AddPersonalTarget(HitEntity* target);
    void AddTarget(HitEntity* target, bool toSecondary);
    void RemoveTarget(HitEntity* target, bool fromSighnLine);
    void InitBackToDummyLogic();
    void ResetSearchTimer(HitEntity* = nullptr) { BackToTargetSearching = BackToTargetSearchingTime; }
    void UpdateSensorInfo(HumanoidSensorType sensorType);
    void DropSensorStatus() { frontBlocked = rightBlocked = leftBlocked = false; }

    ActionState CurrentActionState() const { return currentActionState; }
    HitEntity* EnemyTarget() const { return enemyTarget.Get(); }
    bool GoesBackToDummyLogic() const { return changeOnDummy; }
    float MoveSpeed() const { return moveSpeed; }
    bool HasPersonalTarget(const HitEntity& target) const;
    size_t PersonalTargetCount() const;

private:
    void OnWake() override;
    void OnFrame() override;
    void OnFixedStep() override;
    void SlowUpdate();
    void UpdateAttack();
    void ProceedMove();
    Engine::Vec3 CalculateMoveVectorWithObstaclesAvoid(Engine::Vec3 move, bool countDown, float evadeTime);
    Engine::Vec3 Smoothed(Engine::Vec3 direction);
    HitEntity* FindNearesEnemyTarget();
    void Scan(std::vector<Engine::Ref<HitEntity>>& copy, int list, HitEntity*& best, float& bestDistance);
    void RemoveEverywhere(HitEntity* target);
    void UpdateEnemyState(float squaredRange);
    bool TargetInSightLine() const;
    bool NextCornerSkirtsAStandingVehicle() const;
    void SwitchOnComfortWeapon(float range);
    void ChangeWeaponType(WeaponArchetype archetype);
    void RunAwayFromTarget();
    void UpdateEnemyLostState();
    bool SearchForTarget();
    void StepOffTheCarriageway();
    void DropGunOnDeath();
    void OnStatusHit(HitEntity* attacker);
    bool LetsGoOfHero(const HitEntity& target) const;
    bool PersonalFilter(const HitEntity* target) const;
    bool SensedFilter(const HitEntity* target) const;
    Engine::Vec3 TargetPoint(const HitEntity& target) const;
    bool TakePath(Engine::Vec3 destination);

    std::vector<Engine::Ref<HitEntity>> personalTargets, targetInSightSensor, secondaryTargetInSightSensor;
    std::vector<Engine::Ref<HitEntity>> personalTargetsToAttack, targetsToAttack, secondaryTargetsToAttack;
    Engine::Ref<BaseStatusNPC> currentStatus;
    Engine::Ref<Engine::Transform> rootTransform;
    ActionState currentActionState = ActionState::None;
    bool attackEnemy = false, moveToDestination = false;
    Engine::Ref<HitEntity> enemyTarget;
    float rangeToNearestTarget = 0; ///< squared metres
    Character::InputFilter velocityFilter{10, 1.0f};
    float moveSpeed = 1, smoothedSpeed = 0;
    SmartHumanoidAnimationController::Input input;
    double startRunTime = 0;
    Engine::Vec3 enemyTargetPosition{0};
    float attackDistance = 3.4f;
    bool previousAim = false, smoothAim = false;
    double lastAimTime = 0;
    AttackState currentAttackState;
    float strafeTimer = 0;
    float BackToTargetSearching = 0;
    bool changeOnDummy = false;
    double SearchingStartTime = -1;
    bool frontBlocked = false, rightBlocked = false, leftBlocked = false;
    Engine::Vec3 stashedMoveVector{0};
    bool hasStash_ = false;
    float evadeTimer = 0;
    Engine::LayerMask bigDynamicMask{0}, smallDynamicMask{0};
    Engine::NavPath path;
    bool hasPath_ = false;
    bool templateManiac_ = false; ///< the authored flag, given back when the controller is put away
    double heroHurtAt_ = -1;      ///< level time the hero last hurt this character; -1 never
    SlowUpdateProc slowUpdateProc;
};

/// Feeds the armed controller with what comes into view.
class NPCSensor : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<SmartHumanoidController> SmartNpcController;
    bool DebugLog = false;

private:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
};

/// Front, right and left feelers of an armed character: they tell its controller the way is blocked.
class SmartHumanoidCollisionTrigger : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    SmartHumanoidController::HumanoidSensorType SensorType = SmartHumanoidController::HumanoidSensorType::Front;
    Engine::Ref<SmartHumanoidController> HumanoidController;

private:
    void OnTriggerStay(Engine::Collider& other) override;
};

} // namespace Game
