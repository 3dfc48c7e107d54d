/*
 * Runs one knockdown of a character as a small state machine. Init starts a phase in Ragdolled,
 * with physics moving the bones; SetRagdollWakeUpStatus stores the limp pose and switches the
 * animator on, Blend mixes the two poses in late update, and after the mix a routine waits out the
 * animation and calls DeInitRagdoll. A blow during that wait leads back to Ragdolled. The bone
 * bodies follow the state: kinematic while the animator carries them, dynamic otherwise. Init has
 * to come first, since the later steps work on the root, character and status it finds.
 */
#include "game/combat/ragdoll/RagdollWakeUper.h"

#include "engine/animation/Animator.h"
#include "engine/core/RunState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/npc/SmartHumanoidWeaponController.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/ragdoll/RagdollStatus.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/Human.h"
#include "game/player/Player.h"
#include "game/player/controller/AnimationController.h"

#include <array>

namespace Game::Combat {

static const bool ragdollWakeUperRegistered = Engine::Register<RagdollWakeUper>();

namespace {
// Both names must match bool parameters of the get-up controller: one is set when the body starts
// to rise, and both are cleared when the blend ends.
constexpr const char* GetUpFromBack = "GetUpFromBack";
constexpr const char* GetUpFromChest = "GetUpFromChest";
// Hits on the body's own colliders take up places in this buffer too, though they are skipped
// afterwards.
constexpr int MaxGroundHits = 16;

// Looks the layer up by name once and keeps the number; a negative value means it is not known yet
// and is asked for again.
int BigDynamicLayerNumber() {
    static Engine::RunStatic<int> number{-1};
    if (*number < 0) *number = Engine::Layers::FromName("BigDynamic");
    return *number;
}

Engine::Vec3 Flat(Engine::Vec3 v) { return {v.x, 0, v.z}; }

// Bones the get-up animation carries are of infinite mass to the physics: a car that met one would stop dead on
// a person getting up in the road. They give way instead, and still report the blow that knocks him down again.
void SetBodiesKinematic(Engine::Transform* root, bool kinematic) {
    if (!root) return;
    for (Engine::RigidBody* body : root->Owner().GetAllInChildren<Engine::RigidBody>(true)) {
        body->SetKinematic(kinematic);
        body->SetGivesWay(kinematic);
    }
}
} // namespace

void RagdollWakeUper::Describe(Engine::Fields& fields) {
    fields.Add("BlendTime", &RagdollWakeUper::BlendTime)
        .Add("RayLayerMask", &RagdollWakeUper::RayLayerMask)
        .Add("WakeUpAnimController", &RagdollWakeUper::WakeUpAnimController)
        .Add("WakeUpFromChestAnimLength", &RagdollWakeUper::WakeUpFromChestAnimLength)
        .Add("WakeUpFromBackAnimationLength", &RagdollWakeUper::WakeUpFromBackAnimationLength);
}

// Fills the cached layer number early, so that TryWakeup need not look it up by name.
void RagdollWakeUper::OnWake() { BigDynamicLayerNumber(); }

bool RagdollWakeUper::IsPlayer() const { return bool(mainHuman); }
HitEntity* RagdollWakeUper::OriginHitEntity() const { return mainHitEntity.Get(); }
RagdollStatus* RagdollWakeUper::Status() const { return rdStatus.Get(); }

void RagdollWakeUper::Init(Engine::SceneObject& character, float maxHp, float currentHp, const Game::Defence& defence,
                           Game::Faction faction, float delay, std::function<void()> onBeforeWakeUp) {
    // Without an animator above this object there are no bones to ask for, and
    // SetRagdollWakeUpStatus(true) returns at once, so the body stays down.
    anim = GetInParent<Engine::Animator>(true);
    if (anim) {
        if (WakeUpAnimController && WakeUpAnimController->Controller)
            anim->SetController(WakeUpAnimController->Controller.Get());
        anim->Rebind();
        // The animator stays off while the body is limp, or it would write its own pose over the
        // one physics gives the bones.
        anim->SetEnabled(false);
        rootTransform = &anim->GetTransform();
    } else {
        rootTransform = GetTransform().Parent() ? &GetTransform().Root() : &GetTransform();
    }
    mainObject = &character;
    mainHitEntity = character.Get<HitEntity>();
    mainHuman = dynamic_cast<Character::Human*>(mainHitEntity.Get());
    humanoidNPC = dynamic_cast<HumanoidStatusNPC*>(mainHitEntity.Get());
    // Zero, for a character of neither kind, means that DeInitRagdoll does not send the corpse
    // back to the pool.
    ragDollDestroyTime = mainHuman ? mainHuman->DestroyTime : humanoidNPC ? humanoidNPC->RagdollDestroyTime : 0;
    rdStatus = Get<RagdollStatus>();
    if (rdStatus) {
        rdStatus->Init(maxHp, currentHp, defence, rootTransform->Owner(), faction, delay);
        rdStatus->CheckWakeUpAbility();
    }
    knockdownTime = Engine::Time::Now();
    state_ = RagdollState::Ragdolled;
    SetBodiesKinematic(rootTransform.Get(), false);
    bodyParts.clear();
    // Walks the tree depth first, so a parent enters the list before its children. Blend needs
    // that order: it sets world rotations, and turning a parent after its child would spoil the
    // child's.
    std::vector<Engine::Transform*> stack{rootTransform.Get()};
    while (!stack.empty()) {
        Engine::Transform* part = stack.back();
        stack.pop_back();
        // Skipping here, before the children are pushed, leaves out everything below the tagged
        // object as well.
        if (part->Owner().CompareTag("Untweakable")) continue;
        bodyParts.push_back({part, part->Position(), part->Rotation()});
        // Pushed last to first so that they are popped in order: of three children, 2, 1 and 0 go
        // in and 0 comes out first.
        for (size_t i = part->ChildCount(); i-- > 0;) stack.push_back(&part->Child(i));
    }
    // A callback still waiting from an earlier phase runs now; the next line would otherwise
    // overwrite it uncalled.
    RunPendingWakeUp();
    onWakeUp = std::move(onBeforeWakeUp);
}

// Empties the member before the call, so the callback runs once even if it leads back here. The
// explicit null is needed because a moved-from std::function may still hold something.
void RagdollWakeUper::RunPendingWakeUp() {
    if (!onWakeUp) return;
    std::function<void()> pending = std::move(onWakeUp);
    onWakeUp = nullptr;
    pending();
}

Engine::Transform* RagdollWakeUper::Bone(int role) const {
    return anim ? anim->Bone(static_cast<Engine::BoneRole>(role)) : nullptr;
}

// Each direction works from one state only: true from Ragdolled, false from Animated. During
// BlendToAnim both are ignored, so a blend once begun runs to its end.
void RagdollWakeUper::SetRagdollWakeUpStatus(bool wakeUp) {
    if (wakeUp) {
        if (state_ != RagdollState::Ragdolled || !anim) return;
        rdEndTime = Engine::Time::Now();
        anim->SetEnabled(true);
        state_ = RagdollState::BlendToAnim;
        // Init stored the pose of the moment of the knockdown; the body has moved since, so the
        // blend needs the pose it has now.
        for (BodyPart& part : bodyParts)
            if (part.Transform) {
                part.StoredPosition = part.Transform->Position();
                part.StoredRotation = part.Transform->Rotation();
            }
        Engine::Transform* leftToe = Bone(int(Engine::BoneRole::LeftToes));
        Engine::Transform* rightToe = Bone(int(Engine::BoneRole::RightToes));
        Engine::Transform* head = Bone(int(Engine::BoneRole::Head));
        Engine::Transform* hips = Bone(int(Engine::BoneRole::Hips));
        if (leftToe && rightToe) rdFeetPosition = (leftToe->Position() + rightToe->Position()) * 0.5f;
        if (head) rdHeadPosition = head->Position();
        if (hips) rdHipPosition = hips->Position();
        // The hips' forward axis points out of the belly: with y at 0.8 the body lies on its back,
        // with -0.8 on its chest. Missing hips count as the chest.
        const bool onBack = hips && hips->Forward().y > 0;
        currentReplaceTime = onBack ? WakeUpFromBackAnimationLength : WakeUpFromChestAnimLength;
        anim->SetBool(onBack ? GetUpFromBack : GetUpFromChest, true);
        // The animation carries the body now; the limbs no longer fall.
        SetBodiesKinematic(rootTransform.Get(), true);
        // Restarts the count for TryWakeup, so a body knocked down again gets the full waiting
        // time before it is forced.
        knockdownTime = Engine::Time::Now();
        return;
    }
    if (state_ != RagdollState::Animated) return;
    // Cancels the waiting HandBack, which would otherwise end the phase while the body is lying
    // down again.
    StopAllRoutines();
    if (rdStatus) rdStatus->CheckWakeUpAbility();
    if (anim) anim->SetEnabled(false);
    SetBodiesKinematic(rootTransform.Get(), false);
    state_ = RagdollState::Ragdolled;
}

// Acts only for a Human and only when more than ForceWakeupTime has passed: at 10 seconds nothing
// happens, at 10.1 it does. It shoves big objects away, costs the body some health and now and
// then straightens the limbs, so that whatever keeps it moving may let go.
void RagdollWakeUper::TryWakeup() {
    if (!mainHuman || Engine::Time::Now() - knockdownTime <= ForceWakeupTime) return;
    const Engine::Vec3 at = GetTransform().Position();
    std::array<Engine::Ref<Engine::Collider>, 32> nearby;
    int count = Engine::Physics::OverlapSphere(at, PushRigidbodiesRadius, nearby,
                                               Engine::LayerMask{0}.With(BigDynamicLayerNumber()));
    for (int i = 0; i < count; ++i)
        if (Engine::Collider* collider = nearby[size_t(i)].Get())
            if (auto* body = collider->GetInParent<Engine::RigidBody>())
                body->AddExplosionForce(PushForce, at, PushRigidbodiesRadius);
    if (rdStatus) rdStatus->OnHit(DamageType::Instant, nullptr, PeriodicDamage, at, Engine::Vec3(0), 0);
    // Each straightening halves the bend of a limb: 80 degrees become 40, and 40 become 20 next
    // time if nothing moves it in between. Bones without a rigid body are left alone.
    if (Engine::Time::Now() - resistTime > ResistTimeout) {
        for (BodyPart& part : bodyParts)
            if (part.Transform && part.Transform->Owner().Get<Engine::RigidBody>())
                part.Transform->SetLocalRotation(
                    Engine::Math::Slerp(part.Transform->LocalRotation(), Engine::Math::Identity, 0.5f));
        resistTime = Engine::Time::Now();
    }
}

// A positive damage lowers the player's health and leaves the state as it is; anyone else is
// knocked down again if the get-up animation is playing.
void RagdollWakeUper::OnHealthChange(float damage) {
    if (auto* player = dynamic_cast<Character::Player*>(mainHitEntity.Get())) {
        player->Health.Change(-damage);
        return;
    }
    SetRagdollWakeUpStatus(false);
}

IExplodable<ExplosionSimple>* RagdollWakeUper::Explode(ExplosionSimple&) {
    SetRagdollWakeUpStatus(false);
    return this;
}

// Makes a rising body limp first, since a kinematic one would not answer to the floating force.
// Repeated calls reuse the component on the hips and only pass it the new water height.
void RagdollWakeUper::Drowning(float waterHeight) {
    if (!humanoidNPC) return;
    SetRagdollWakeUpStatus(false);
    Engine::Transform* hips = Bone(int(Engine::BoneRole::Hips));
    if (!hips) return;
    auto* drowning = hips->Owner().Get<RagdollDrowning>();
    if (!drowning) {
        drowning = &hips->Owner().Add<RagdollDrowning>();
        Engine::Ref<RagdollDrowning> added = drowning;
        // The component is taken off before the object returns to the pool, so that a reused body
        // does not start out floating. The reference is tested because the component may be gone
        // by then.
        if (PoolManager::Exists())
            PoolManager::Instance().AddBeforeReturnEvent(&Owner(), Owner(), [added](Engine::SceneObject&) {
                if (added) Engine::Destroy(*added);
            });
    }
    drowning->Init(*hips, waterHeight);
}

// Blend takes the bones' current pose for the animated one, so it has to run after the animator
// has written it.
void RagdollWakeUper::OnLateUpdate() {
    if (state_ == RagdollState::BlendToAnim) Blend();
}

// Moves the root so that the animated hips meet the stored ones, sets it on the ground, then turns
// it until feet and head point the way the body lay. The callback given to Init runs on the first
// pass; later passes find it empty.
void RagdollWakeUper::SnapTopObjectOverBody() {
    RunPendingWakeUp();
    Engine::Transform& top = *rootTransform;
    Engine::Transform* hips = Bone(int(Engine::BoneRole::Hips));
    if (hips) top.SetPosition(top.Position() + (rdHipPosition - hips->Position()));
    Engine::Vec3 at = top.Position();
    std::array<Engine::RaycastHit, MaxGroundHits> hits;
    // The ray starts above the root so that ground level with it is not missed, and collects
    // several hits because the body's own colliders may lie in between.
    int count = Engine::Physics::RaycastAll(at + Engine::Math::Up, Engine::Math::Down, hits, Engine::Physics::NoLimit,
                                            RayLayerMask, Engine::TriggerInteraction::Ignore);
    bool found = false;
    float height = at.y;
    for (int i = 0; i < count; ++i) {
        const Engine::RaycastHit& hit = hits[size_t(i)];
        Engine::SceneObject* object = hit.Collider ? &hit.Collider->Owner() : nullptr;
        if (object && object->GetTransform().IsChildOf(top)) continue;
        // The first hit counts even below the root, later ones only if higher: with the root at 2
        // and hits at 0.3 and 1.1, the height becomes 1.1.
        if (!found || hit.Point.y > height) height = hit.Point.y;
        found = true;
    }
    // Nothing under the body: it stays at its height rather than dropping out of the world.
    top.SetPosition({at.x, found ? height : at.y, at.z});
    Engine::Transform* leftToe = Bone(int(Engine::BoneRole::LeftToes));
    Engine::Transform* rightToe = Bone(int(Engine::BoneRole::RightToes));
    Engine::Transform* head = Bone(int(Engine::BoneRole::Head));
    if (!leftToe || !rightToe || !head) return;
    Engine::Vec3 animated = Flat(head->Position() - (leftToe->Position() + rightToe->Position()) * 0.5f);
    Engine::Vec3 stored = Flat(rdHeadPosition - rdFeetPosition);
    // A line from feet to head that is nearly upright has no heading once flattened, so the root
    // keeps its rotation.
    if (Engine::Math::Length(animated) < 1e-4f || Engine::Math::Length(stored) < 1e-4f) return;
    top.SetRotation(Engine::Math::FromToRotation(animated, stored) * top.Rotation());
}

void RagdollWakeUper::Blend() {
    const double now = Engine::Time::Now();
    if (now <= rdEndTime + getUpTransTime) SnapTopObjectOverBody();
    // With the default times the weight of the limp pose is 1 up to 0.05 seconds, 0.5 at 0.3 and 0
    // from 0.55 on.
    const float blend = Engine::Math::Clamp01(1 - float(now - rdEndTime - getUpTransTime) / BlendTime);
    Engine::Transform* hips = Bone(int(Engine::BoneRole::Hips));
    for (BodyPart& part : bodyParts) {
        if (!part.Transform || part.Transform.Get() == rootTransform.Get()) continue;
        // Only the hips are moved as well as turned; the other bones hang below them and follow,
        // so the limbs keep their lengths.
        if (part.Transform.Get() == hips)
            part.Transform->SetPosition(Engine::Math::Lerp(part.Transform->Position(), part.StoredPosition, blend));
        part.Transform->SetRotation(Engine::Math::Slerp(part.Transform->Rotation(), part.StoredRotation, blend));
    }
    if (blend > 0) return;
    Engine::Vec3 euler = rootTransform->Euler();
    // Drops any tilt and keeps the heading: (12, 90, -5) becomes (0, 90, 0).
    rootTransform->SetEuler({0, euler.y, 0});
    if (anim) {
        anim->SetBool(GetUpFromBack, false);
        anim->SetBool(GetUpFromChest, false);
    }
    state_ = RagdollState::Animated;
    // The wait starts after the blend, so with the default values rising takes about 2.55 seconds
    // in all.
    StartRoutine(HandBack(currentReplaceTime));
}

Engine::Routine RagdollWakeUper::HandBack(float seconds) {
    co_await Engine::Wait(seconds);
    DeInitRagdoll(false, true, false);
}

void RagdollWakeUper::SetupRagdollMark(Engine::SceneObject& object) {
    if (!object.Get<RagdollMark>()) object.Add<RagdollMark>();
}

void RagdollWakeUper::PlaceEntityToRagdollPlace() {
    Engine::Transform* hips = Bone(int(Engine::BoneRole::Hips));
    if (mainHitEntity && hips) mainHitEntity->GetTransform().SetPosition(hips->Position());
}

// Works in a fixed order: the character is placed and its health restored before it is made
// active, and this object goes to the pool last. A second call does nothing until Init names a
// character again.
void RagdollWakeUper::DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent, bool instantly) {
    // The character's death, heard from inside, would end the phase a second time.
    if (deInitialising_ || !mainObject || !rootTransform) return;
    deInitialising_ = true;
    Engine::SceneObject& character = *mainObject;
    Engine::Transform& top = *rootTransform;
    Engine::Transform* hips = Bone(int(Engine::BoneRole::Hips));
    // The root is under the body only once the get-up has put it there. A limp body may have slid
    // away from its root, so for a death or an instant end the hips tell the place.
    Engine::Vec3 standAt = (!mainObjectDead && !instantly) || !hips ? top.Position() : hips->Position();
    character.GetTransform().SetPose(standAt, top.Rotation());
    if (anim) anim->SetEnabled(false);
    SetBodiesKinematic(&top, false);
    PoolManager* pools = PoolManager::Exists() ? &PoolManager::Instance() : nullptr;
    // The event runs later, when this component may already serve another body, so it holds the
    // animator itself and not this object.
    Engine::Ref<Engine::Animator> topAnimator = anim;
    if (pools)
        pools->AddBeforeReturnEvent(&top.Owner(), top.Owner(), [topAnimator](Engine::SceneObject&) {
            if (topAnimator) topAnimator->SetController(nullptr);
        });
    // Read before the status is shut down; a survivor takes it over below, so damage suffered
    // while lying counts.
    float health = rdStatus ? rdStatus->Health.Current : 0;
    if (rdStatus) rdStatus->DeInit();
    HitEntity* entity = mainHitEntity.Get();
    if (mainObjectDead) {
        if (callOnDieEvent && entity) entity->OnDieEventCaller();
        // The hero's corpse goes with his resurrection, which ends its phase at once.
        if (ragDollDestroyTime > 0 && !mainHuman) {
            // A body that died lying did not pass through SnapTopObjectOverBody, so its callback
            // is run here.
            RunPendingWakeUp();
            if (pools) pools->ReturnToPoolWithDelay(&top.Owner(), ragDollDestroyTime);
        }
    } else {
        if (entity) entity->Health.Current = health;
        if (Character::Human* human = mainHuman.Get()) {
            human->ClearCurrentRagdoll();
            if (auto* player = dynamic_cast<Character::Player*>(human)) {
                if (Character::CameraManager* camera = Character::CameraManager::Instance()) {
                    if (camera->GetCurrentCameraMode() != camera->ActivateModeOnStart.Get()) camera->ResetCameraMode();
                    camera->SetCameraTarget(&player->GetTransform());
                    if (Character::Modes::CameraMode* mode = camera->GetCurrentCameraMode())
                        mode->SetCameraConfigMode("Default");
                }
                player->ResetRotation();
                player->SetEnabled(true);
                if (auto* body = player->AnimController()) body->ResetCollisionNormal();
            }
            human->CheckReloadOnWakeUp();
        } else if (pools) {
            pools->ReturnToPool(&top.Owner());
        }
        character.SetActive(true);
        // A fighter knocked down while reloading finishes the reload as it stands.
        if (HumanoidStatusNPC* npc = humanoidNPC.Get())
            if (BaseNPC* root = npc->NPC())
                if (auto* smart = dynamic_cast<SmartHumanoidController*>(root->CurrentController()))
                    if (smart->WeaponController) smart->WeaponController->CheckReloadOnWakeUp();
    }
    // From here on the check at the top turns further calls away.
    mainObject.Reset();
    if (Engine::Transform* parent = GetTransform().Parent()) SetupRagdollMark(parent->Owner());
    if (pools) pools->ReturnToPool(&Owner());
    // The object is reused from the pool, and a flag left set would keep its next phase from
    // ending.
    deInitialising_ = false;
}

} // namespace Game::Combat
