#include "game/combat/ragdoll/RagdollWakeUper.h"

#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/Human.h"

namespace Game::Combat {

static const bool registered = Engine::Register<RagdollWakeUper>();

namespace {
constexpr float GroundProbeUp = 1.5f;  ///< metres above the hips that the ground probe starts
constexpr float GroundProbeLength = 4; ///< metres
} // namespace

void RagdollWakeUper::Describe(Engine::Fields& fields) {
    fields.Add("RestSpeed", &RagdollWakeUper::RestSpeed)
        .Add("RestTime", &RagdollWakeUper::RestTime)
        .Add("MaxLyingTime", &RagdollWakeUper::MaxLyingTime)
        .Add("MinLyingTime", &RagdollWakeUper::MinLyingTime)
        .Add("GroundMask", &RagdollWakeUper::GroundMask);
}

void RagdollWakeUper::InitRagdoll(Engine::SceneObject& mainObject, float, float, const Game::Defence&, Game::Faction,
                                  bool, HitEntity*) {
    mainObject_ = &mainObject;
    state_ = RagdollState::Ragdolled;
    canWakeUp_ = true;
    lying_ = still_ = 0;
}

void RagdollWakeUper::SetRagdollWakeUpStatus(bool wakeUp) {
    if (!wakeUp && state_ == RagdollState::Animated) state_ = RagdollState::Ragdolled;
    canWakeUp_ = wakeUp;
}

void RagdollWakeUper::DeInitRagdoll(bool, bool, bool instantly) {
    canWakeUp_ = false;
    if (instantly) Finish();
}

Engine::RigidBody* RagdollWakeUper::Hips() const {
    Engine::Transform* parent = GetTransform().Parent();
    return parent ? parent->Owner().Get<Engine::RigidBody>() : nullptr;
}

void RagdollWakeUper::OnFixedStep() {
    if (state_ != RagdollState::Ragdolled || !canWakeUp_ || !mainObject_) return;
    const float dt = Engine::Time::Delta();
    lying_ += dt;
    Engine::RigidBody* hips = Hips();
    bool resting = !hips || Engine::Math::Length(hips->Velocity()) < RestSpeed;
    still_ = resting ? still_ + dt : 0;
    if ((lying_ >= MinLyingTime && still_ >= RestTime) || lying_ >= MaxLyingTime) StandUp();
}

// The body stands where the hips lie, facing the way the hips face across the ground.
void RagdollWakeUper::StandUp() {
    Engine::SceneObject& body = *mainObject_;
    Engine::Transform& hips = *GetTransform().Parent();
    Engine::Vec3 at = hips.Position();
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(at + Engine::Math::Up * GroundProbeUp, Engine::Math::Down, hit, GroundProbeLength,
                                 GroundMask, Engine::TriggerInteraction::Ignore))
        at = hit.Point;
    Engine::Vec3 facing = hips.Up();
    facing.y = 0;
    if (Engine::Math::Length(facing) < 0.1f) facing = body.GetTransform().Forward();
    body.GetTransform().SetPose(at, Engine::Math::LookRotation(Engine::Math::Normalize(facing)));
    state_ = RagdollState::Animated;
    body.SetActive(true);
    Finish();
}

void RagdollWakeUper::Finish() {
    Engine::Ref<Engine::SceneObject> body = mainObject_;
    mainObject_ = {};
    state_ = RagdollState::Animated;
    GetTransform().SetParent(nullptr);
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&Owner());
    if (!body) return;
    if (auto* human = body->Get<Character::Human>(); human && !human->Dead) human->ClearCurrentRagdoll();
}

} // namespace Game::Combat
