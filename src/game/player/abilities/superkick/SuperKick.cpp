/*
 * Runs the hero's kick from trigger contact to impact. Trigger callbacks choose a target, the
 * fixed step refreshes the ground, distance and cooldown values, and the frame step shows the
 * button, reads the press and refreshes the stamina flag. An accepted press starts the animation,
 * spends stamina and schedules Kick, which looks at the remembered target again, picks a reaction
 * by the components it carries and usually ends in Push. A flag shared by all instances is up from
 * the press until the hit is done, or until a reset, a disable or the target leaving the trigger
 * lowers it.
 */
#include "game/player/abilities/superkick/SuperKick.h"

#include "engine/animation/Animator.h"
#include "engine/core/RunState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/BodyPartDamageReciever.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/ragdoll/RagdollStatus.h"
#include "game/combat/ragdoll/RagdollWakeUper.h"
#include "game/combat/weapons/WeaponTypes.h"
#include "game/controls/Controls.h"
#include "game/framework/props/PdoConfiguration.h"
#include "game/framework/props/PseudoDynamicObject.h"
#include "game/framework/sound/PointSoundManager.h"
#include "game/player/Player.h"
#include "game/player/abilities/StruckBodies.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/vehicles/robot/Transformer.h"

namespace Game::Character {

static const bool superKickRegistered = Engine::Register<SuperKick>();

namespace {
constexpr int HipsSearchDepth = 20;

// Climbs from the given object towards the root and returns the first body on a transform named
// "hips", or null. The start counts as step 0, so a depth of 20 tests up to 21 transforms. A
// "hips" without a rigid body does not stop the climb.
Engine::RigidBody* FindHipsBody(Engine::SceneObject& from) {
    Engine::Transform* t = &from.GetTransform();
    for (int i = 0; t && i <= HipsSearchDepth; ++i, t = t->Parent())
        if (t->Owner().Name() == "hips")
            if (auto* body = t->Owner().Get<Engine::RigidBody>()) return body;
    return nullptr;
}
} // namespace

void SuperKick::Describe(Engine::Fields& fields) {
    fields.Add("SuperKickButton", &SuperKick::SuperKickButton)
        .Add("TimeOffsetForAnimation", &SuperKick::TimeOffsetForAnimation)
        .Add("kickDamage", &SuperKick::kickDamage)
        .Add("HorizontalPushForce", &SuperKick::HorizontalPushForce)
        .Add("VerticalPushForce", &SuperKick::VerticalPushForce)
        .Add("IgnoreMass", &SuperKick::IgnoreMass)
        .Add("staminaForKick", &SuperKick::staminaForKick)
        .Add("multipliers", &SuperKick::multipliers)
        .Add("TargetLayers", &SuperKick::TargetLayers);
    // Kick can be run by name as well. Called that way it passes by KickConditions, the cooldown
    // and the stamina cost, and depends on lastTarget and player alone.
    fields.Operation("Kick", &SuperKick::Kick);
}

bool& SuperKick::isInKickState() {
    static Engine::RunStatic<bool> state{false};
    return *state;
}

// The interactions manager is asked for the player first; the search through the parents is the
// fallback when there is no manager or it has no player yet.
void SuperKick::OnStart() {
    animationController = GetInParent<CharacterController::AnimationController>(true);
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
        player = interactions->Player();
    if (!player) player = GetInParent<Player>(true);
}

// A hero switched to another body, or a world unloaded, leaves no kick under way behind.
void SuperKick::OnDisable() {
    // Kick may still be waiting on its delay here. Cancelling it keeps the hit from landing after
    // the component is switched off.
    CancelAllInvokes();
    isAbleToKick = false;
    lastTarget = {};
    isInKickState() = false;
    if (SuperKickButton) SuperKickButton->SetActive(false);
}

void SuperKick::OnDestroy() { isInKickState() = false; }

// An object counts as the hero's own when it is the body or the current ragdoll, or hangs anywhere
// below either. Without a player nothing is recognised as his own.
bool SuperKick::IsOwnBody(const Engine::SceneObject& object) const {
    if (!player) return false;
    const Engine::SceneObject& body = player->Owner();
    if (&object == &body || object.GetTransform().IsChildOf(body.GetTransform())) return true;
    Engine::SceneObject* ragdoll = player->CurrentRagdoll();
    return ragdoll && (&object == ragdoll || object.GetTransform().IsChildOf(ragdoll->GetTransform()));
}

// The first accepted collider holds the target slot: while isAbleToKick is set, later contacts are
// turned away, so the target does not flip between two bodies in the trigger. Once the flag is
// lowered, the next stay callback can fill the slot again.
void SuperKick::OnTriggerStay(Engine::Collider& other) {
    // Sensors are no body to kick: an armed passer-by's aiming or path sensors reach well past him, and taking
    // one for the target kicked the air beside him, or a sensor too far off for a kick at all.
    if (isAbleToKick || other.IsTrigger() || !TargetLayers.Contains(other.Owner().Layer()) || IsOwnBody(other.Owner()))
        return;
    isAbleToKick = true;
    lastTarget = &other.Owner();
    hitPosition = other.Owner().GetTransform().Position();
}

// Other colliders leaving the trigger do not matter, just the chosen one. lastTarget stays set, so
// a Kick already scheduled can still find it.
void SuperKick::OnTriggerExit(Engine::Collider& other) {
    if (lastTarget.Get() != &other.Owner()) return;
    isAbleToKick = false;
    isInKickState() = false;
}

// Combines flags that GroundCheck, DistanceCheck and StaminaProcessing left behind, so the answer
// is as fresh as their last run. The timer must be below zero, not at it: it starts at 0, and the
// first kick becomes possible after the first fixed step has counted it down.
bool SuperKick::KickConditions() const {
    if (!isAbleToKick || !isGrounded || !isEnoughStamina || !isEnoughClose || kickTimer >= 0) return false;
    if (!player || player->MoveToCar || !player->IsActiveAndEnabled()) return false;
    // A robot in the middle of changing into a car or back has no leg to kick with.
    if (player->IsTransformer)
        if (auto* robot = player->Get<Vehicle::Transformer>(); robot && robot->transformating) return false;
    return true;
}

// Takes away the readiness and the button but leaves the cooldown, lastTarget and a scheduled Kick
// alone; OnDisable is what cancels the pending hit.
void SuperKick::Reset() {
    isAbleToKick = false;
    isInKickState() = false;
    if (SuperKickButton) SuperKickButton->SetActive(false);
}

// Stamina is read last, so the button and the press are judged by the value found on the previous
// frame. After a press this final call also corrects the flag for the stamina just spent.
void SuperKick::OnFrame() {
    EnableButton();
    KickProcessing();
    StaminaProcessing(false);
}

void SuperKick::EnableButton() {
    const bool show = KickConditions();
    if (SuperKickButton && SuperKickButton->ActiveSelf() != show) SuperKickButton->SetActive(show);
}

// The conditions are tested again here and not inferred from the visible button. Setting the timer
// makes KickConditions fail at once, so further presses are refused until the fixed steps have
// used up the 3 seconds.
void SuperKick::KickProcessing() {
    if (!UI::Controls::GetButtonDown(SuperKickAxisName) || !KickConditions()) return;
    kickTimer = KickCooldown;
    isInKickState() = true;
    StartAnim();
    Invoke([this] { Kick(); }, TimeOffsetForAnimation);
    StaminaProcessing(true);
}

void SuperKick::StartAnim() {
    if (animationController && animationController->MainAnimator)
        animationController->MainAnimator->SetTrigger("DoAbility");
}

// The flag is worked out before the cost is taken, so after spending it still describes the old
// amount until the next call. With a cost of 50, a stamina of exactly 50 is enough and 49 is not.
void SuperKick::StaminaProcessing(bool spendStamina) {
    if (!player) return;
    CharacterStat& stamina = player->stats.stamina;
    isEnoughStamina = stamina.Current >= float(staminaForKick);
    if (isEnoughStamina && spendStamina) stamina.SetAmount(-float(staminaForKick));
}

// The timer runs on below zero without a floor, since KickConditions looks at nothing but its
// sign.
void SuperKick::OnFixedStep() {
    GroundCheck();
    DistanceCheck();
    kickTimer -= Engine::Time::Delta();
}

void SuperKick::GroundCheck() {
    isGrounded = animationController && animationController->AnimOnGround() && player && !player->IsSwiming;
}

void SuperKick::DistanceCheck() {
    // A target switched off inside the trigger never leaves it; it is gone all the same.
    if (lastTarget && !lastTarget->ActiveInHierarchy()) {
        lastTarget = {};
        isAbleToKick = false;
    }
    if (!lastTarget || !player) return;
    // Measured between the two origins, not between surfaces. At 5 metres the target is kept; at
    // 5.1 it is forgotten, even if a large body still reaches into the trigger.
    distance = Engine::Math::Distance(lastTarget->GetTransform().Position(), player->GetTransform().Position());
    isEnoughClose = distance <= MaxKickDistance;
    if (!isEnoughClose) {
        lastTarget = {};
        isAbleToKick = false;
    }
}

// With IgnoreMass the force is multiplied by the mass, which cancels out in the acceleration. By
// default a body of mass 80 and multiplier 1 gets 700 x 80 = 56000 forward and 250 x 80 = 20000
// up. The force acts one unit above this component's own position, not at the body's centre, so it
// can spin the body as well.
void SuperKick::Push(Engine::RigidBody& body, float multiplier) {
    const Engine::Transform& self = GetTransform();
    Engine::Vec3 force = (self.Forward() * HorizontalPushForce + self.Up() * VerticalPushForce) *
                         (IgnoreMass ? body.Mass() : 1.0f) * multiplier;
    body.AddForceAtPosition(force, self.Position() + Engine::Math::Up);
    body.AddTorque(-self.Up());
    isInKickState() = false;
}

void SuperKick::PlayKickSound(int sound) const {
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlaySoundAtPoint(GetTransform().Position(), TypeOfSound(sound));
}

// Runs after the delay, so the target may have been lost or switched off since the press; then
// nothing is hit. The branches go from the most specific kind to the least, and the first match
// wins: a person or NPC also carrying a rigid body must not be handled as a loose object.
void SuperKick::Kick() {
    Engine::SceneObject* target = lastTarget.Get();
    // Whatever happens below, the kick is over when this step ends: a lingering flag would bar the car doors.
    struct KickEnds {
        ~KickEnds() { SuperKick::isInKickState() = false; }
    } ends;
    if (!target || !target->ActiveInHierarchy() || !player) return;
    // Taken again because the target can move between the trigger contact and the hit.
    hitPosition = target->GetTransform().Position();
    const Engine::Vec3 forward = player->GetTransform().Forward();
    auto* entity = target->Get<HitEntity>();
    if (entity && entity->DeadByDamage(kickDamage)) entity->KilledByAbillity = WeaponNameList::SuperKick;

    // The collider struck may be a single body part, which leads to its NPC through RerouteEntity.
    // The status component on the target itself is the fallback.
    HumanoidStatusNPC* npc = nullptr;
    if (auto* part = target->Get<BodyPartDamageReciever>())
        npc = dynamic_cast<HumanoidStatusNPC*>(part->RerouteEntity.Get());
    if (!npc) npc = target->Get<HumanoidStatusNPC>();

    if (auto* human = target->Get<Human>()) {
        currentMultipler = multipliers.human;
        Engine::SceneObject* ragdoll = nullptr;
        const bool dies = human->DeadByDamage(kickDamage);
        // The ragdoll is asked for before the damage is dealt. If none comes back the hit still
        // counts, but there is nothing to push.
        human->ReplaceOnRagdoll(!dies, ragdoll, false);
        human->OnHit(DamageType::MeleeHit, player.Get(), kickDamage, hitPosition, forward, 0);
        if (auto* body = ragdoll ? ragdoll->GetInChildren<Engine::RigidBody>() : nullptr) Push(*body, currentMultipler);
        PlayKickSound(int(TypeOfSound::KickHumen));
    } else if (npc) {
        TurnOnHero(*npc, *player);
        if (npc->DeadByDamage(kickDamage)) npc->KilledByAbillity = WeaponNameList::Ability;
        if (npc->Ragdollable) {
            Engine::SceneObject* ragdoll = nullptr;
            // The first argument says whether the NPC outlives the kick: 120 health against 100
            // damage leaves 20 and gives true, while exactly 100 leaves 0 and gives false.
            npc->ReplaceOnRagdoll(npc->Health.Current - kickDamage > 0, ragdoll);
            if (Engine::Transform* hips = npc->GetRagdollHips())
                if (auto* body = hips->Owner().Get<Engine::RigidBody>()) Push(*body, multipliers.human);
        }
        npc->OnHit(DamageType::MeleeHit, player.Get(), kickDamage, hitPosition, forward, 0);
        PlayKickSound(int(TypeOfSound::KickHumen));
    } else if (auto* own = target->Get<Engine::RigidBody>()) {
        if (auto* limb = target->Get<Combat::RagdollDamageReciever>()) {
            Engine::Transform& root = target->GetTransform().Root();
            auto* wakeUper = root.Owner().GetInChildren<Combat::RagdollWakeUper>();
            if (wakeUper && wakeUper->CurrentState() != Combat::RagdollState::Ragdolled)
                wakeUper->SetRagdollWakeUpStatus(false);
            // A ragdoll limb is struck for a fixed 1000 in place of kickDamage, and the return
            // that follows leaves before any Push.
            limb->OnHit(DamageType::MeleeHit, player.Get(), 1000, hitPosition, forward, 0);
            PlayKickSound(int(TypeOfSound::KickHumen));
            return;
        }
        Engine::RigidBody* pushed = own;
        // When the struck part belongs to a figure with hips, the push goes to the hips in place
        // of that part.
        if (Engine::RigidBody* hips = FindHipsBody(*target)) {
            if (auto* wakeUper = hips->Owner().GetInChildren<Combat::RagdollWakeUper>()) {
                wakeUper->DeInitRagdoll(true, true, false);
                PlayKickSound(int(TypeOfSound::KickHumen));
            }
            pushed = hips;
        }
        Push(*pushed, multipliers.ragdoll);
    } else if (auto* parentBody = target->GetInParent<Engine::RigidBody>()) {
        // Every kind of body gets a push of its own: left with the multiplier of whatever was kicked before, a
        // helicopter, a bicycle or a loose frame moved or stayed put depending on the last kick, and the first
        // kick of all at one of them pushed with nothing.
        switch (LoosenStruckVehicle(*parentBody, *player)) {
        case StruckVehicle::Car:
        case StruckVehicle::Other:
            PlayKickSound(int(TypeOfSound::KickCar));
            currentMultipler = multipliers.car;
            break;
        case StruckVehicle::Motorcycle:
            currentMultipler = multipliers.motorcycle;
            break;
        case StruckVehicle::None:
            currentMultipler = multipliers.none;
            break;
        }
        PlayKickSound(int(TypeOfSound::KickCar));
        Push(*parentBody, currentMultipler);
    } else if (auto* prop = target->Get<PseudoDynamicObject>()) {
        // The swap is made with zero vectors, so the launch comes from Push alone. The body is
        // asked for after the swap.
        prop->ReplaceOnDynamic(Engine::Vec3(0), Engine::Vec3(0));
        PlayKickSound(int(TypeOfSound::KickObj));
        if (Engine::RigidBody* body = prop->OwnRigidbody()) Push(*body, multipliers.PDO);
    }
}

} // namespace Game::Character
