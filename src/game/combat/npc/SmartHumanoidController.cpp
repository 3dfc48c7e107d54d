/*
 * Picks whom a character fights, flees from or follows, and steers him accordingly. The sensors
 * and personal grudges fill three target lists; SlowUpdate, driven from the fixed step, takes the
 * nearest enemy from them and sets attackEnemy, moveToDestination, moveSpeed and the path. OnFrame
 * acts on those decisions until the next pass: it refreshes the attack state, attacks, then hands
 * the animation controller an Input. The collision triggers raise the blocked flags that bend his
 * way round obstacles. Init must run first, since these steps do nothing while IsInited is false,
 * and DeInit clears the state before the pool gives the controller to another character.
 */
#include "game/combat/npc/SmartHumanoidController.h"
#include "art/city/CityBake.h"

#include "engine/core/Random.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/DriverStatus.h"
#include "game/combat/npc/SmartHumanoidWeaponController.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/npc/TalkingObject.h"
#include "game/combat/pickups/PickUp.h"
#include "game/combat/ragdoll/RagdollStatus.h"
#include "game/combat/ragdoll/RagdollWakeUper.h"
#include "game/combat/weapons/WeaponTypes.h"
#include "game/framework/GameManager.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Game {

// The calls are chained, so a registration that returned false would keep the ones after it from
// running.
static const bool smartHumanoidControllerRegistered = Engine::Register<SmartHumanoidController>() &&
                                                      Engine::Register<NPCSensor>() &&
                                                      Engine::Register<SmartHumanoidCollisionTrigger>();

namespace {
constexpr float SearchRadius = 1;                  ///< metres round the character that a search tries
constexpr float ArrivedDistance = 1;               ///< metres between the steering point and the destination
constexpr float StandingVehicleCornerSlack = 0.3f; ///< metres more round a way's corner in which a car's body is sought
constexpr float TurnInPlaceSpeed = 0.01f;
constexpr float PavementReach = 8;    ///< metres round a character in a carriageway in which a pavement is looked for
constexpr float PavementRise = 1.5f;  ///< metres up or down to it: a roof or a quay below is no pavement
constexpr float KerbClearance = 1.0f; ///< metres beyond the kerb that he steps

using Targets = std::vector<Engine::Ref<HitEntity>>;

bool Has(const Targets& list, const HitEntity* target) {
    return std::any_of(list.begin(), list.end(), [&](const Engine::Ref<HitEntity>& e) { return e.Get() == target; });
}
// Takes out expired references along with the target, so calling it also tidies the list.
void Remove(Targets& list, const HitEntity* target) {
    std::erase_if(list, [&](const Engine::Ref<HitEntity>& e) { return !e || e.Get() == target; });
}
// Without a FactionsManager everyone is neutral: then a sensed target is fought by a maniac alone,
// while personal targets still count.
Relations RelationOf(Faction own, Faction other) {
    return FactionsManager::Exists() ? FactionsManager::Instance().GetRelations(own, other) : Relations::Neutral;
}
Engine::Vec3 FlatNormal(Engine::Vec3 v) {
    v.y = 0;
    return Engine::Math::Normalize(v);
}
} // namespace

void SmartHumanoidController::Describe(Engine::Fields& fields) {
    BaseControllerNPC::Describe(fields);
    fields.Add("DebugLog", &SmartHumanoidController::DebugLog)
        .Add("WalkSpeed", &SmartHumanoidController::WalkSpeed)
        .Add("RunSpeed", &SmartHumanoidController::RunSpeed)
        .Add("SprintDurationTime", &SmartHumanoidController::SprintDurationTime)
        .Add("RangeAttackDistance", &SmartHumanoidController::RangeAttackDistance)
        .Add("MeleeWeaponDistance", &SmartHumanoidController::MeleeWeaponDistance)
        .Add("MeleeAttackDistance", &SmartHumanoidController::MeleeAttackDistance)
        .Add("IsFCKingManiac", &SmartHumanoidController::IsFCKingManiac)
        .Add("VehiclesAsTargets", &SmartHumanoidController::VehiclesAsTargets)
        .Add("AnimationController", &SmartHumanoidController::AnimationController)
        .Add("WeaponController", &SmartHumanoidController::WeaponController)
        .Add("AutoAimTrigger", &SmartHumanoidController::AutoAimTrigger)
        .Add("Agent", &SmartHumanoidController::Agent);
}

void SmartHumanoidController::OnWake() {
    // RunAwayFromTarget can clear the flag, so the authored value is kept here for DeInit to
    // restore.
    templateManiac_ = IsFCKingManiac;
    slowUpdateProc = SlowUpdateProc([this] { SlowUpdate(); }, SlowUpdatePeriod);
    // Sensing and navigation stay off until Init gives the controller a character.
    if (AutoAimTrigger) AutoAimTrigger->SetEnabled(false);
    if (Agent) Agent->SetEnabled(false);
}

void SmartHumanoidController::Init(BaseNPC& npc) {
    BaseControllerNPC::Init(npc);
    // The character's own links, where it has them, replace the controller's action type and
    // sprint time.
    if (SpecificNPCLinks* links = npc.SpecificNpcLinks.Get()) {
        NPCActionType = links->SmartActionType;
        SprintDurationTime = links->SmartSprintTime;
    }
    currentStatus = npc.StatusNpc;
    if (BaseStatusNPC* status = currentStatus.Get()) {
        // DeInit must remove the same handlers, or a character that is gone would go on calling a
        // controller now in use by another.
        status->OnHitEvent.Add(this, &SmartHumanoidController::OnStatusHit);
        status->DiedEvent.Add(*this, [this] { DropGunOnDeath(); });
    }
    rootTransform = &npc.GetTransform();
    if (AnimationController) AnimationController->Init(npc);
    if (WeaponController) WeaponController->Init(npc);
    // Melee reach is the starting value; it grows when a ranged weapon is successfully taken in
    // hand.
    attackDistance = MeleeAttackDistance;
    SwitchOnComfortWeapon(RangeAttackDistance);
    if (AutoAimTrigger) AutoAimTrigger->SetEnabled(true);
    if (Agent) {
        // The agent plans the way and gives the steering point, while the animation controller
        // moves the body. Two movers would pull against each other.
        Agent->MovesObject = false;
        // Round the cars parked along the kerbs, not up to one and then aside at the last step.
        Agent->AreaMask &= Art::City::WalkingAreas();
        Agent->SetEnabled(true);
    }
    // From here on the range depends on the weapons carried, with the authored distance passed in
    // as the starting value.
    if (WeaponController) RangeAttackDistance = WeaponController->RangedFireDistanceNPC(RangeAttackDistance);
    bigDynamicMask = Engine::Layers::Mask({"BigDynamic"});
    smallDynamicMask = Engine::Layers::Mask({"SmallDynamic"});
    currentActionState = ActionState::None;
    enemyTarget.Reset();
    smoothedSpeed = 0;
    moveSpeed = RunSpeed;
}

void SmartHumanoidController::DeInit() {
    // Done while currentStatus is still held, as it is needed to unsubscribe.
    if (BaseStatusNPC* status = currentStatus.Get()) {
        status->OnHitEvent.Remove(this, &SmartHumanoidController::OnStatusHit);
        // This handler comes from InitBackToDummyLogic. It goes together with changeOnDummy, so
        // the next character can ask for that logic again.
        status->OnHitEvent.Remove(this, &SmartHumanoidController::ResetSearchTimer);
        status->DiedEvent.RemoveAll(*this);
    }
    BackToTargetSearching = 0;
    changeOnDummy = false;
    SearchingStartTime = -1;
    currentStatus.Reset();
    rootTransform.Reset();
    previousAim = smoothAim = false;
    stashedMoveVector = Engine::Vec3(0);
    hasStash_ = false;
    evadeTimer = 0;
    targetInSightSensor.clear();
    secondaryTargetInSightSensor.clear();
    // A pooled controller's next character starts without this one's grudges.
    personalTargets.clear();
    // LetsGoOfHero uses this as an ordinary time: -1 reads as a hit one second before the level's
    // clock began.
    heroHurtAt_ = -1;
    IsFCKingManiac = templateManiac_;
    enemyTarget.Reset();
    attackEnemy = moveToDestination = false;
    currentActionState = ActionState::None;
    if (AnimationController) AnimationController->DeInit();
    if (WeaponController) {
        // The attack under way is dropped while the weapon controller still has its character.
        WeaponController->ForgetAttack();
        WeaponController->DeInit();
    }
    if (AutoAimTrigger) AutoAimTrigger->SetEnabled(false);
    if (Agent) {
        // The path is reset before the agent is switched off, and just when it stands on the mesh.
        if (Agent->IsOnNavMesh()) Agent->ResetPath();
        Agent->SetEnabled(false);
    }
    path.Corners.clear();
    hasPath_ = false;
    BaseControllerNPC::DeInit();
}

void SmartHumanoidController::OnNpcAnimatorMove() {
    if (AnimationController) AnimationController->ApplyRootMotion();
}

void SmartHumanoidController::OnStatusHit(HitEntity* attacker) {
    // Other attackers leave this time alone: it serves LetsGoOfHero, which is about the hero.
    if (dynamic_cast<Character::Player*>(attacker)) heroHurtAt_ = Engine::Time::LevelTime();
}

// An officer's grudge against the hero is the law's, not his own: it lasts while the police want the hero, and
// for a while after the hero last hurt this officer. Once the stars have faded he lets him go, even one who got
// out of his car a moment before they did: the hero who got away is not shot at with no star on his map.
bool SmartHumanoidController::LetsGoOfHero(const HitEntity& target) const {
    // Characters outside the police keep their grudges, and an officer keeps those against others
    // than the hero's side.
    if (!currentStatus || currentStatus->Faction != Faction::Police || target.Faction != Faction::Player) return false;
    if (!FactionsManager::Exists()) return false;
    // A negative value means that the police still want the hero, however long ago he last hurt
    // this officer.
    if (FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police) < 0) return false;
    return Engine::Time::LevelTime() - heroHurtAt_ > FactionsManager::PolliceAttentionTime;
}

// A personal target needs no hostile relation: neutral ones pass too, and just friends and the
// character himself are left out.
bool SmartHumanoidController::PersonalFilter(const HitEntity* target) const {
    return target && target != currentStatus.Get() &&
           RelationOf(currentStatus ? currentStatus->Faction : Faction::NoneFaction, target->Faction) !=
               Relations::Friendly;
}

bool SmartHumanoidController::SensedFilter(const HitEntity* target) const {
    if (!target) return false;
    Relations relation = RelationOf(currentStatus ? currentStatus->Faction : Faction::NoneFaction, target->Faction);
    // An ordinary character takes hostile targets from his sensors; a maniac takes neutral ones as
    // well.
    return IsFCKingManiac ? relation != Relations::Friendly : relation == Relations::Hostile;
}

// Puts the target in the personal list and in the primary sensor list too, so it can still be
// found there, under the stricter SensedFilter, once the grudge is gone.
void SmartHumanoidController::AddPersonalTarget(HitEntity* target) {
    if (!IsInited || !target || !currentStatus) return;
    if (RelationOf(currentStatus->Faction, target->Faction) == Relations::Friendly) return;
    if (!Has(personalTargets, target)) personalTargets.emplace_back(target);
    AddTarget(target, false);
}

void SmartHumanoidController::AddTarget(HitEntity* target, bool toSecondary) {
    if (!IsInited || !target || !currentStatus || target == currentStatus.Get()) return;
    if (RelationOf(currentStatus->Faction, target->Faction) == Relations::Friendly) return;
    // The character's own parts carry hit entities as well, and his sensor must not make him his
    // own enemy.
    if (rootTransform && target->GetTransform().IsChildOf(*rootTransform)) return;
    Targets& list = toSecondary ? secondaryTargetInSightSensor : targetInSightSensor;
    if (!Has(list, target)) list.emplace_back(target);
}

void SmartHumanoidController::RemoveTarget(HitEntity* target, bool fromSighnLine) {
    if (!IsInited || !target) return;
    // The hero is not forgotten for stepping out of the sensor. Scan drops him when he is dead or
    // has taken another form.
    if (fromSighnLine && dynamic_cast<Character::Player*>(target)) return;
    // A character who runs away keeps the pursuer in the primary list even after it leaves the
    // sensor, so that he goes on running from it.
    if (currentActionState != ActionState::RunOut) Remove(targetInSightSensor, target);
    Remove(secondaryTargetInSightSensor, target);
}

bool SmartHumanoidController::HasPersonalTarget(const HitEntity& target) const { return Has(personalTargets, &target); }

size_t SmartHumanoidController::PersonalTargetCount() const {
    // Expired references may stay in the list until the next cleaning, so its size would count too
    // many.
    return size_t(std::count_if(personalTargets.begin(), personalTargets.end(), [](const auto& e) { return bool(e); }));
}

// Lets this controller give way to the quiet one after a while without targets. The changeOnDummy
// test keeps a second call from adding the handler twice.
void SmartHumanoidController::InitBackToDummyLogic() {
    if (!IsInited || changeOnDummy || !currentStatus) return;
    currentStatus->OnHitEvent.Add(this, &SmartHumanoidController::ResetSearchTimer);
    changeOnDummy = true;
    BackToTargetSearching = BackToTargetSearchingTime;
}

// Each report raises one flag and lowers none. ProceedMove reads them on the next frame and calls
// DropSensorStatus at its end.
void SmartHumanoidController::UpdateSensorInfo(HumanoidSensorType sensorType) {
    switch (sensorType) {
    case HumanoidSensorType::Front:
        frontBlocked = true;
        break;
    case HumanoidSensorType::Right:
        rightBlocked = true;
        break;
    case HumanoidSensorType::Left:
        leftBlocked = true;
        break;
    }
}

void SmartHumanoidController::OnFixedStep() {
    if (IsInited) slowUpdateProc.ProceedOnFixedUpdate();
}

// Frame step

void SmartHumanoidController::OnFrame() {
    // Someone being pulled out of a vehicle neither attacks nor moves until the animator drops its
    // flag.
    if (!IsInited || !rootTransform || (AnimationController && AnimationController->CantMove())) return;
    // Keeps the controller's object exactly on its parent, whatever moved it since the last frame.
    GetTransform().SetLocalPose(Engine::Vec3(0), Engine::Math::Identity);
    // Comes first because UpdateAttack and ProceedMove both read the state of this frame. The
    // decision in attackEnemy may be as old as the last slow pass.
    if (WeaponController) currentAttackState = WeaponController->UpdateAttackState(attackEnemy);
    UpdateAttack();
    ProceedMove();
}

void SmartHumanoidController::UpdateAttack() {
    const double now = Engine::Time::Now();
    if (currentAttackState.Aim) {
        // Remembers aiming, so that the frame in which it ends can be told apart: smoothAim is
        // raised there and falls once AimDelay seconds have passed.
        previousAim = true;
    } else if (previousAim) {
        previousAim = false;
        lastAimTime = now;
        smoothAim = true;
    }
    if (smoothAim && now - lastAimTime > AimDelay) smoothAim = false;
    // A friend is in the line of fire, so ProceedMove handles the next StrafeTime seconds through
    // its strafe branch.
    if (currentAttackState.RangedAttackState == RangedAttackState::ShootInFriendly) strafeTimer = StrafeTime;
    // An empty weapon is given up before the attack below, so that the attack goes out with
    // whatever is then in hand.
    if (WeaponController && !WeaponController->CheckCurrentWeaponAmmoExist()) ChangeWeaponType(WeaponArchetype::Melee);
    if (currentAttackState.CanAttack && WeaponController) WeaponController->Attack(enemyTarget.Get());
}

Engine::Vec3 SmartHumanoidController::Smoothed(Engine::Vec3 direction) {
    // The filter works on two numbers, so z travels as y and is put back below. The result is
    // normalized again, as averaged directions come out shorter than one.
    velocityFilter.AddSample({direction.x, direction.z});
    Engine::Vec2 v = velocityFilter.GetValue();
    return Engine::Math::Normalize(Engine::Vec3{v.x, 0, v.y});
}

void SmartHumanoidController::ProceedMove() {
    Engine::Transform& self = *rootTransform;
    const Engine::Vec3 at = self.Position();
    const Engine::Vec3 lift{0, TargetHeightOffset, 0};
    Engine::Vec3 direction{0};
    Engine::Vec3 lookPos = at + self.Forward() + lift;
    float speed = 0;
    if (moveToDestination && hasPath_ && Agent) {
        direction = Smoothed(FlatNormal(Agent->SteeringTarget() - at));
        // The blocked flags are heeded on the way somewhere, but not during an attack, when the
        // target itself may be what stands in front.
        if (!attackEnemy) direction = CalculateMoveVectorWithObstaclesAvoid(direction, true, EvadeTime);
        lookPos = at + direction + lift;
        speed = moveSpeed;
    } else if (!moveToDestination) {
        if (Agent && Agent->Enabled() && Agent->IsOnNavMesh()) Agent->SetStopped(true);
        lookPos = enemyTargetPosition + lift;
        if (enemyTarget) {
            direction = FlatNormal(enemyTargetPosition - at);
            // The animation controller takes its turn from the direction of the move and not its
            // length, so 0.01 makes him face the enemy at full turning speed while he hardly
            // travels.
            moveSpeed = TurnInPlaceSpeed;
        }
        speed = moveSpeed;
    }
    // Flight overrides the direction chosen above: straight away from the enemy's present
    // position, worked out anew on each frame without a path.
    if (currentActionState == ActionState::RunOut && enemyTarget) {
        direction = Smoothed(FlatNormal(at - enemyTarget->GetTransform().Position()));
        direction = CalculateMoveVectorWithObstaclesAvoid(direction, true, RunOutEvadeTime);
        lookPos = at + direction + lift;
        speed = moveSpeed;
    }
    input.InputMove = Engine::Vec2(0, smoothedSpeed);
    if (strafeTimer > 0) {
        strafeTimer -= Engine::Time::Delta();
        Engine::Vec3 side = Engine::Math::Normalize(at + self.Right());
        input.InputMove = Engine::Vec2(side.x, side.y);
        // During the strafe time he is turned toward the enemy's ground point, whichever direction
        // was picked above.
        direction = FlatNormal(enemyTargetPosition - at);
    }
    smoothedSpeed = Engine::Math::Lerp(smoothedSpeed, speed, Engine::Time::Delta() * LerpMult);
    // Written again because smoothedSpeed has just changed. The animation controller uses
    // InputMove while aiming and goes by CamMove otherwise.
    if (strafeTimer <= 0) input.InputMove = Engine::Vec2(0, smoothedSpeed);
    input.CamMove = direction * moveSpeed;
    input.LookPos = lookPos;
    input.SmoothAimRotation = true;
    input.AimTurn = true;
    input.AttackState = currentAttackState;
    if (AnimationController) AnimationController->Move(input);
    DropSensorStatus();
}

Engine::Vec3 SmartHumanoidController::CalculateMoveVectorWithObstaclesAvoid(Engine::Vec3 move, bool countDown,
                                                                            float evadeTime) {
    // Within the evade time the stashed direction replaces the wanted one. Otherwise he would turn
    // back into the obstacle as soon as the front sensor came free.
    if (evadeTimer > 0) {
        if (!hasStash_) {
            stashedMoveVector = move;
            hasStash_ = true;
        }
        move = stashedMoveVector;
        if (countDown) {
            evadeTimer -= Engine::Time::Delta();
            if (evadeTimer <= 0) hasStash_ = false;
        }
    }
    if (frontBlocked) {
        const Engine::Vec3 right = rootTransform ? rootTransform->Right() : Engine::Math::Right;
        // He goes right unless the right alone is blocked: front only, front with left, and all
        // three give right; front with right gives left.
        if (leftBlocked || !rightBlocked)
            move = Engine::Math::Normalize(move + right);
        else
            move = Engine::Math::Normalize(move - right);
        // Each blocked frame restarts the timer and stashes the bent direction, so the bend grows
        // while the front stays blocked. Straight ahead (0, 0, 1) plus right (1, 0, 0) gives 45
        // degrees, and the same again gives about 67.
        evadeTimer = evadeTime;
        stashedMoveVector = move;
        hasStash_ = true;
    }
    return move;
}

// Decisions, twice a second

void SmartHumanoidController::SlowUpdate() {
    if (!IsInited || !rootTransform) return;
    HitEntity* target = FindNearesEnemyTarget();
    if (!IsInited) return;
    enemyTarget = target;
    // A squared distance, to be compared with squared limits: a target 5 m away gives 25.
    rangeToNearestTarget = target ? Engine::Math::LengthSquared(TargetPoint(*target) - rootTransform->Position()) : 0;
    // Both start as false on each pass, so a branch that wants to attack or walk has to say so
    // again.
    attackEnemy = moveToDestination = false;
    if (target) {
        // The wait before giving up starts afresh as long as there is anyone to fight.
        BackToTargetSearching = BackToTargetSearchingTime;
        switch (NPCActionType) {
        case ActionType::Agressive:
            UpdateEnemyState(rangeToNearestTarget);
            break;
        case ActionType::Neutral:
            // A neutral character fights while he has more than three tenths of his health: with a
            // Max of 100 he fights at 31 and runs at 30.
            if (currentStatus && currentStatus->Health.Current > 0.3f * currentStatus->Health.Max)
                UpdateEnemyState(rangeToNearestTarget);
            else
                RunAwayFromTarget();
            break;
        case ActionType::Coward:
            RunAwayFromTarget();
            break;
        }
        return;
    }
    if (changeOnDummy && BackToTargetSearching <= 0) {
        // Giving up puts this controller back in its pool: nothing of it may run on.
        if (SearchForTarget()) return;
    } else if (BackToTargetSearching > 0) {
        BackToTargetSearching -= Engine::Time::FixedDelta();
    }
    // Having just lost an enemy, he first goes to where that enemy was. A flight, by contrast,
    // ends here at once.
    if (currentActionState == ActionState::Enemy)
        UpdateEnemyLostState();
    else
        currentActionState = ActionState::None;
    // Comes last, so that a walk to the enemy's last position takes precedence.
    if (!moveToDestination) StepOffTheCarriageway();
}

// Measures to the nearest point of the target's box and not its centre: a car whose centre is 3 m
// away and whose box reaches 2 m toward him is 1 m away. Without a main collider the target's
// position has to do.
Engine::Vec3 SmartHumanoidController::TargetPoint(const HitEntity& target) const {
    const Engine::Vec3 from = rootTransform ? rootTransform->Position() : GetTransform().Position();
    if (Engine::Collider* collider = target.MainCollider.Get()) return collider->WorldBounds().ClosestPoint(from);
    return target.GetTransform().Position();
}

void SmartHumanoidController::RemoveEverywhere(HitEntity* target) {
    Remove(personalTargets, target);
    Remove(targetInSightSensor, target);
    Remove(secondaryTargetInSightSensor, target);
}

// list: 0 personal, 1 primary, 2 secondary.
void SmartHumanoidController::Scan(Targets& copy, int list, HitEntity*& best, float& bestDistance) {
    // Walks a filtered copy, because the live lists are changed on the way. A form added here is
    // therefore not in the copy and gets its turn on the next pass.
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    for (const Engine::Ref<HitEntity>& ref : copy) {
        HitEntity* entry = ref.Get();
        if (!entry) {
            std::erase_if(personalTargets, [](const auto& e) { return !e; });
            std::erase_if(targetInSightSensor, [](const auto& e) { return !e; });
            std::erase_if(secondaryTargetInSightSensor, [](const auto& e) { return !e; });
            continue;
        }
        if (!entry->Owner().ActiveInHierarchy()) {
            // The hero out of sight in another form: his seat in a vehicle or his fallen body.
            const bool isPlayer = dynamic_cast<Character::Player*>(entry) != nullptr;
            auto* seat = dynamic_cast<DriverStatus*>(entry);
            auto* ragdoll = dynamic_cast<Combat::RagdollStatus*>(entry);
            const bool playerSeat = seat && seat->IsPlayer;
            const bool playerRagdoll = list != 2 && ragdoll && ragdoll->WakeUper() && ragdoll->WakeUper()->IsPlayer();
            // The hero's present form takes the place of the inactive one: it goes to the personal
            // list if the old entry came from there, otherwise to the sensor list being scanned.
            if ((isPlayer || playerSeat || playerRagdoll) && players)
                if (HitEntity* form = players->PlayerAsTarget(); form && form != entry) {
                    if (list == 0)
                        AddPersonalTarget(form);
                    else
                        AddTarget(form, list == 2);
                }
            // While the hero is getting in or out he is inactive just for the moment, so his entry
            // stays.
            if (!(isPlayer && players && players->IsGettingInOrOut())) RemoveEverywhere(entry);
            continue;
        }
        if (entry->Dead) {
            RemoveEverywhere(entry);
            continue;
        }
        // Squared distances keep the same order, so no root is needed to find the nearest.
        float distance = Engine::Math::LengthSquared(TargetPoint(*entry) - rootTransform->Position());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = entry;
        }
    }
}

HitEntity* SmartHumanoidController::FindNearesEnemyTarget() {
    // Just the personal list is cleared of the hero here; the sensor lists go through
    // SensedFilter, which asks for the relation of the moment.
    std::erase_if(personalTargets, [&](const auto& e) { return e && LetsGoOfHero(*e); });
    if (personalTargets.empty() && targetInSightSensor.empty() && secondaryTargetInSightSensor.empty()) return nullptr;
    auto filtered = [&](const Targets& from, bool personal) {
        Targets copy;
        // Expired references fail both filters, so they do not enter the copies.
        for (const auto& e : from)
            if (personal ? PersonalFilter(e.Get()) : SensedFilter(e.Get())) copy.push_back(e);
        return copy;
    };
    personalTargetsToAttack = filtered(personalTargets, true);
    targetsToAttack = filtered(targetInSightSensor, false);
    secondaryTargetsToAttack = filtered(secondaryTargetInSightSensor, false);
    HitEntity* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    // The lists rank before distance: a personal target 30 m away is taken over a hostile one at 3
    // m. The next list is tried when the one before gave nobody.
    Scan(personalTargetsToAttack, 0, best, bestDistance);
    if (!best) Scan(targetsToAttack, 1, best, bestDistance);
    if (!best) Scan(secondaryTargetsToAttack, 2, best, bestDistance);
    // Bullets do not reach a driver behind armour: the vehicle itself is fought.
    if (auto* seat = dynamic_cast<DriverStatus*>(best); seat && seat->InArmoredVehicle)
        if (auto* vehicle = seat->GetInParent<Vehicle::DrivableVehicle>(true))
            if (HitEntity* hull = vehicle->GetVehicleStatus()) best = hull;
    return best;
}

bool SmartHumanoidController::TakePath(Engine::Vec3 destination) {
    if (!Agent || !Agent->Enabled() || !Agent->IsOnNavMesh()) {
        // Without this ProceedMove could go on steering by a path from before the agent left the
        // mesh.
        hasPath_ = false;
        return false;
    }
    path = Agent->CalculatePath(destination);
    // A way needs a second corner to lead anywhere; a single one is no more than a point.
    hasPath_ = path.Found() && path.Corners.size() > 1;
    if (hasPath_) {
        Agent->SetStopped(false);
        Agent->SetPath(path);
    }
    return hasPath_;
}

// Decides for one slow pass whether to walk to the enemy, attack him or both, and remembers the
// ground below him. The weapon switch in the middle may change attackDistance, so the test for the
// attack comes after it.
void SmartHumanoidController::UpdateEnemyState(float squaredRange) {
    HitEntity* target = enemyTarget.Get();
    if (!target) return;
    const Engine::Vec3 targetAt = target->GetTransform().Position();
    Engine::LayerMask ground = Engine::LayerMask::All();
    if (Character::PlayerManager* players = Character::PlayerManager::Instance())
        if (auto* animation = players->DefaulAnimationController())
            ground = animation->advancedSettings.GroundLayerMask;
    Engine::RaycastHit hit;
    // Nothing under the target: its own position counts as its ground.
    enemyTargetPosition = Engine::Physics::Raycast(targetAt + Engine::Vec3(0, 0.01f, 0), Engine::Math::Down, hit,
                                                   Engine::Physics::NoLimit, ground, Engine::TriggerInteraction::Ignore)
                              ? hit.Point
                              : targetAt;
    // The height over the ground tells a flying target from a walking one. It is squared for the
    // limits below, so its sign does not matter.
    const float h = targetAt.y - enemyTargetPosition.y;
    const float h2 = h * h;
    const bool flying = h2 >= FlyingCheckHigh * FlyingCheckHigh;
    if (WeaponController && WeaponController->CurrentWeapon() &&
        WeaponController->CurrentArchetype() == WeaponArchetype::Ranged)
        attackDistance = RangeAttackDistance * (flying ? AirAttackDistanceCounter : 1);
    // A target in the air is approached while its height is within attackDistance. One 25 m up
    // with a distance of 20 is not, since 625 is more than 400 and no place below it would bring
    // him near enough.
    moveToDestination = (!flying || h2 <= attackDistance * attackDistance) && TakePath(enemyTargetPosition);
    if (moveToDestination) moveSpeed = RunSpeed;
    // The weapon limits are plain metres, hence the root here.
    SwitchOnComfortWeapon(std::sqrt(Engine::Math::LengthSquared(TargetPoint(*target) - rootTransform->Position())));
    BaseNPC* npc = CurrentControlledNpc.Get();
    // The line of sight costs a cast through the scene, so it is tested after the distance.
    if (attackDistance * attackDistance > squaredRange && TargetInSightLine()) {
        // A target with no way to it on the mesh is fought from where the character stands.
        // A way that only bends round a standing car's hole is as good as straight for a target in plain sight:
        // the hole is the car's body widened by a walker's girth, and a pistol reaches past it.
        attackEnemy =
            flying ||
            (Agent && Engine::Math::Distance(Agent->SteeringTarget(), enemyTargetPosition) <= ArrivedDistance) ||
            !moveToDestination || NextCornerSkirtsAStandingVehicle();
        // He attacks from attackDistance on but stops 2 m nearer, so a target that backs off a
        // little stays in reach. With a distance of 10, at 9 m he shoots while walking and at 7 m
        // he stands.
        const float follow = attackDistance - 2;
        if (follow * follow > squaredRange && attackEnemy) moveToDestination = false;
        if (npc) npc->TryTalk(PhraseType::Attack);
    } else if (npc) {
        npc->TryTalk(PhraseType::Alarm);
    }
    if (!moveToDestination && !attackEnemy) StepOffTheCarriageway();
    // SlowUpdate reads this state once the target is gone and sends him to enemyTargetPosition.
    currentActionState = ActionState::Enemy;
}

bool SmartHumanoidController::TargetInSightLine() const {
    HitEntity* target = enemyTarget.Get();
    if (!target || !currentStatus || !AnimationController) return false;
    // What the animation controller treats as ground is also what blocks the view, so without that
    // controller there is no sight at all.
    Engine::LayerMask mask = AnimationController->GroundLayerMask;
    // The target's own body must not hide it: a vehicle's hull or a ragdoll's bones.
    if (dynamic_cast<Vehicle::VehicleStatus*>(target) || dynamic_cast<DriverStatus*>(target))
        mask = Engine::LayerMask{mask.Bits & ~bigDynamicMask.Bits};
    if (dynamic_cast<Combat::RagdollDamageReciever*>(target) || dynamic_cast<Combat::RagdollStatus*>(target))
        mask = Engine::LayerMask{mask.Bits & ~smallDynamicMask.Bits};
    // From the shooter's aiming point to the target's, both lifted off their positions by their
    // own offsets. Whatever is hit in between means no sight.
    const Engine::Vec3 from = currentStatus->GetTransform().Position() + currentStatus->NPCShootVectorOffset();
    const Engine::Vec3 to = target->GetTransform().Position() + target->NPCShootVectorOffset();
    Engine::RaycastHit hit;
    return !Engine::Physics::Linecast(from, to, hit, mask, Engine::TriggerInteraction::Ignore);
}

bool SmartHumanoidController::NextCornerSkirtsAStandingVehicle() const {
    if (!Agent || !hasPath_) return false;
    // A car's hole is its body widened by a walker's girth and rounded out to whole cells, so the corners a way
    // turns at lie diagonally off the body's own corners.
    const float reach = Agent->Radius * 2 + StandingVehicleCornerSlack;
    // At most eight colliders are looked at.
    std::array<Engine::Ref<Engine::Collider>, 8> found;
    const int count = Engine::Physics::OverlapSphere(Agent->SteeringTarget(), reach, found, bigDynamicMask,
                                                     Engine::TriggerInteraction::Ignore);
    for (int i = 0; i < count; ++i)
        if (found[i])
            if (auto* vehicle = found[i]->GetInParent<Vehicle::DrivableVehicle>(true);
                vehicle && vehicle->CarvesWalkingGround())
                return true;
    return false;
}

// Changes weapons by distance and leaves the hand alone in between: with limits of 3 and 20, a
// range of 10 asks for a ranged weapon, 2 for a melee one, and 25 changes nothing.
void SmartHumanoidController::SwitchOnComfortWeapon(float range) {
    if (!WeaponController) return;
    const bool held = WeaponController->CurrentWeapon() != nullptr;
    const bool ranged = held && WeaponController->CurrentArchetype() == WeaponArchetype::Ranged;
    const bool melee = held && WeaponController->CurrentArchetype() == WeaponArchetype::Melee;
    if (MeleeWeaponDistance < range && range < RangeAttackDistance && !ranged) {
        // The reach follows a successful change alone; a character with no ranged weapon keeps the
        // one he had.
        if (WeaponController->ActivateWeaponByType(WeaponArchetype::Ranged)) attackDistance = RangeAttackDistance;
    } else if (range < MeleeWeaponDistance && !melee) {
        ChangeWeaponType(WeaponArchetype::Melee);
    }
}

void SmartHumanoidController::ChangeWeaponType(WeaponArchetype archetype) {
    if (!WeaponController || !WeaponController->ActivateWeaponByType(archetype)) return;
    if (archetype == WeaponArchetype::Melee) {
        attackDistance = MeleeAttackDistance;
        // Keeps UpdateAttack from taking the change of weapon for the end of an aim and raising
        // smoothAim.
        previousAim = false;
    }
}

void SmartHumanoidController::RunAwayFromTarget() {
    const double now = Engine::Time::Now();
    BaseNPC* npc = CurrentControlledNpc.Get();
    if (currentActionState != ActionState::RunOut) {
        // Set once as the flight starts, because the sprint time is counted from here and not from
        // the latest pass.
        startRunTime = now;
        if (npc) npc->TryTalk(PhraseType::RunOut);
    }
    // Without a SectorManager each place counts as active.
    if (!SectorManager::Exists() || SectorManager::Instance().IsInActiveSector(rootTransform->Position())) {
        previousAim = smoothAim = false;
        // No path is asked for, as ProceedMove works out the flight itself. The flag must be true
        // all the same: its branch for standing would cut moveSpeed to the turning speed.
        moveToDestination = true;
        moveSpeed = now - startRunTime < SprintDurationTime ? RunSpeed * RunOutSpeedCounter : RunSpeed;
        currentActionState = ActionState::RunOut;
        return;
    }
    RemoveTarget(enemyTarget.Get(), false);
    // From now on SensedFilter lets just hostile targets through, until DeInit restores the
    // authored value.
    IsFCKingManiac = false;
    moveSpeed = WalkSpeed;
}

void SmartHumanoidController::UpdateEnemyLostState() {
    // The limit is one metre, squared. Once there he gives up the chase, and the next pass finds
    // no state to follow.
    if (Engine::Math::LengthSquared(rootTransform->Position() - enemyTargetPosition) > 1) {
        moveToDestination = TakePath(enemyTargetPosition);
        moveSpeed = RunSpeed;
    } else {
        currentActionState = ActionState::None;
    }
}

bool SmartHumanoidController::SearchForTarget() {
    const double now = Engine::Time::Now();
    // A negative start means that no search is under way, so the first call sets the clock and
    // later ones measure against it.
    if (SearchingStartTime < 0) SearchingStartTime = now;
    if (now - SearchingStartTime >= BackToDummyTime) {
        SearchingStartTime = -1;
        if (BaseNPC* npc = CurrentControlledNpc.Get()) {
            // The quiet controller takes over here, and the result tells SlowUpdate to stop at
            // once.
            npc->ChangeController(npc->QuietControllerType);
            return true;
        }
    }
    Engine::Random& random = Engine::Random::Shared(Engine::RandomStream::Combat);
    Engine::Vec3 point = rootTransform->Position() + Engine::Vec3(random.Range(-SearchRadius, SearchRadius), 0,
                                                                  random.Range(-SearchRadius, SearchRadius));
    TakePath(point);
    return false;
}

// Someone with nobody to fight, or whose enemy is beyond his reach, stands where he is until he calms down or
// the enemy comes back: in a carriageway that holds up the traffic the whole time, behind him and beside a
// police car he got out of. He walks onto the pavement beside it and waits there.
void SmartHumanoidController::StepOffTheCarriageway() {
    if (!rootTransform) return;
    const int road = Engine::NavAreas::FromName(Art::City::RoadArea);
    // The mesh may have no area of that name; then there is no carriageway to leave.
    if (road < 0) return;
    const Engine::Vec3 at = rootTransform->Position();
    if (Engine::Navigation::AreaAt(at) != road) return;
    // The search covers all areas but the road and finds the nearest point within 8 m.
    const auto kerb =
        Engine::Navigation::SamplePosition(at, PavementReach, Engine::NavAreas::All & ~Engine::NavAreas::Bit(road));
    if (!kerb || std::abs(kerb->Position.y - at.y) > PavementRise) return;
    // The nearest ground off the carriageway is its very edge: he goes a step beyond it, clear of the kerb.
    const Engine::Vec3 beyond = kerb->Position + FlatNormal(kerb->Position - at) * KerbClearance;
    // The point beyond the kerb may lie off the mesh or on another road, as with a narrow island.
    // Then the kerb point itself is the goal.
    const bool clear = Engine::Navigation::AreaAt(beyond) >= 0 && Engine::Navigation::AreaAt(beyond) != road;
    if (!TakePath(clear ? beyond : kerb->Position)) return;
    moveToDestination = true;
    // On the pavement the area test above ends the method, so the passes after that leave him
    // standing.
    moveSpeed = WalkSpeed;
}

void SmartHumanoidController::DropGunOnDeath() {
    PickUpManager* pickups = PickUpManager::Instance();
    if (!pickups || !rootTransform) return;
    // One metre to the left of the body.
    const Engine::Vec3 at = rootTransform->Position() - rootTransform->Right();
    if (GameManager* game = GameManager::Instance(); game && game->IsTransformersGame) {
        // In that game the drop is energy, and just from transformer bodies; ammunition is not
        // dropped there.
        if (currentStatus && currentStatus->IsTransformerBody()) pickups->GenerateEnergyOnPoint(at);
        return;
    }
    if (WeaponController) WeaponController->DropAmmunitionInHand(*pickups, at);
}

// Sensors

void NPCSensor::Describe(Engine::Fields& fields) {
    fields.Add("SmartNpcController", &NPCSensor::SmartNpcController).Add("DebugLog", &NPCSensor::DebugLog);
}

void NPCSensor::OnTriggerEnter(Engine::Collider& other) {
    SmartHumanoidController* controller = SmartNpcController.Get();
    if (!controller || !controller->IsInited) return;
    // A limb's collider belongs to an entity further up, so the parents are searched. AddTarget
    // sorts out null, friends and duplicates.
    if (auto* entity = other.GetInParent<HitEntity>(true)) controller->AddTarget(entity, false);
    // A driven vehicle: whoever drives an open one is the one to shoot, an armoured one is shot itself.
    auto* vehicle = other.GetInParent<Vehicle::DrivableVehicle>(true);
    if (!vehicle) return;
    HitEntity* hull = vehicle->GetVehicleStatus();
    // An empty vehicle adds nothing here. A driver who can be hit goes to the secondary list, so
    // he is fought once the primary one gives nobody; an armoured hull goes to the primary list.
    if (HitEntity* driver = vehicle->CurrentDriver.Get()) {
        if (vehicle->DriverIsVulnerable())
            controller->AddTarget(driver, true);
        else
            controller->AddTarget(hull, false);
    }
    // Controllers with this setting take vehicles on for their own sake, driven or not, after
    // their primary targets.
    if (controller->VehiclesAsTargets) controller->AddTarget(hull, true);
}

void NPCSensor::OnTriggerExit(Engine::Collider& other) {
    SmartHumanoidController* controller = SmartNpcController.Get();
    if (!controller || !controller->IsInited) return;
    // The true tells RemoveTarget that the entity merely left the sensor, which is not enough to
    // forget the hero.
    if (auto* entity = other.GetInParent<HitEntity>(true)) controller->RemoveTarget(entity, true);
}

void SmartHumanoidCollisionTrigger::Describe(Engine::Fields& fields) {
    fields.Add("SensorType", &SmartHumanoidCollisionTrigger::SensorType)
        .Add("HumanoidController", &SmartHumanoidCollisionTrigger::HumanoidController);
}

void SmartHumanoidCollisionTrigger::OnTriggerStay(Engine::Collider& other) {
    // Trigger volumes have no body to walk into, so they do not count as obstacles.
    if (other.IsTrigger() || !HumanoidController) return;
    // The controller sits below the character, so its parent is the whole body. Without this test
    // his own colliders would block his way.
    const Engine::Transform* root = HumanoidController->GetTransform().Parent();
    if (root && other.GetTransform().IsChildOf(*root)) return;
    HumanoidController->UpdateSensorInfo(SensorType);
}

} // namespace Game
