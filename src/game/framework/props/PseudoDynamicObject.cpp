#include "game/framework/props/PseudoDynamicObject.h"

#include "game/combat/Explosions.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/framework/props/PdoConfiguration.h"

#include <algorithm>

namespace Game {

static const bool pseudoDynamicObjectRegistered = Engine::Register<PseudoDynamicObject>() &&
                                                  Engine::Register<PDOManager>() &&
                                                  Engine::RegisterAsset<PdoConfiguration>();

void PdoConfiguration::Describe(Engine::Fields& fields) {
    fields.Add("BodyMass", &PdoConfiguration::BodyMass)
        .Add("StayImpulse", &PdoConfiguration::StayImpulse)
        .Add("MaxVelocity", &PdoConfiguration::MaxVelocity)
        .Add("isAnimated", &PdoConfiguration::isAnimated)
        .Add("IsDebug", &PdoConfiguration::IsDebug);
}

void PdoConfiguration::Add(PseudoDynamicObject& prop) {
    for (auto& listed : m_UpdateList)
        if (listed.Get() == &prop) return;
    m_UpdateList.emplace_back(&prop);
}

void PdoConfiguration::Remove(PseudoDynamicObject& prop) {
    std::erase_if(m_UpdateList, [&](const Engine::Ref<PseudoDynamicObject>& p) { return p.Get() == &prop || !p; });
}

void PdoConfiguration::CallOnFixedUpdate() {
    for (auto& ref : m_UpdateList) {
        PseudoDynamicObject* prop = ref.Get();
        Engine::RigidBody* body = prop ? prop->OwnRigidbody() : nullptr;
        if (!body) continue;
        Engine::Vec3 velocity = body->Velocity();
        if (Engine::Math::LengthSquared(velocity) > maxSqrVelocity_)
            body->SetVelocity(Engine::Math::Normalize(velocity) * MaxVelocity);
    }
}

void PseudoDynamicObject::Describe(Engine::Fields& fields) { fields.Add("m_Config", &PseudoDynamicObject::m_Config); }

Engine::RigidBody* PseudoDynamicObject::OwnRigidbody() const { return ownRigidbody_.Get(); }

void PseudoDynamicObject::OnWake() {
    ownRigidbody_.Reset();
    initialPosition_ = GetTransform().Position();
    initialRotation_ = GetTransform().Rotation();
    m_Animation = Get<Engine::Animator>();
}

void PseudoDynamicObject::SetAnimation(bool enabled) {
    if (Engine::Animator* animation = m_Animation.Get()) animation->SetEnabled(enabled);
}

void PseudoDynamicObject::OnEnable() {
    SetAnimation(true);
    if (PdoConfiguration* config = m_Config.Get()) config->Add(*this);
}

void PseudoDynamicObject::OnDisable() {
    if (PdoConfiguration* config = m_Config.Get()) config->Remove(*this);
    if (Owner().ActiveInHierarchy() || !ownRigidbody_) return; // only the component was switched off
    Engine::Destroy(*ownRigidbody_);
    ownRigidbody_.Reset();
    alreadyDynamic_ = false;
    GetTransform().SetPose(initialPosition_, initialRotation_);
    SetAnimation(true);
}

void PseudoDynamicObject::ReplaceOnDynamic(Engine::Vec3 force, Engine::Vec3 direction) {
    SetAnimation(false);
    if (!alreadyDynamic_) {
        alreadyDynamic_ = true;
        Engine::RigidBody& body = Owner().Add<Engine::RigidBody>();
        ownRigidbody_ = &body;
        if (PdoConfiguration* config = m_Config.Get()) body.SetMass(float(config->BodyMass));
    }
    Engine::RigidBody* body = ownRigidbody_.Get();
    if (!body) return;
    body->AddForce(force, Engine::ForceMode::Impulse);
    body->AddTorque(direction, Engine::ForceMode::Impulse);
}

void PseudoDynamicObject::OnCollisionEnter(const Engine::Collision& collision) {
    if (alreadyDynamic_) return;
    Engine::RigidBody* other = collision.Body.Get();
    if (!other) return;
    PdoConfiguration* config = m_Config.Get();
    // A prop built of several colliders (a bench's seat and its round ends) is told of each part the body met: a
    // blow is the sum of what one body dealt its parts in one step, or a bench would stand a car that fells a lamp.
    const double step = Engine::Time::FixedNow();
    if (step != blowStep_ || other != blowBy_.Get()) blow_ = Engine::Vec3(0);
    blowStep_ = step;
    blowBy_ = other;
    blow_ += collision.Impulse;
    if (!config || Engine::Math::Length(blow_) < config->StayImpulse) return;
    SetAnimation(false);
    // The hitting body carries on as if the prop had not stopped it: its spin too, or a car that clips a post
    // with a corner at town speed is swung round by a prop that gave way.
    other->SetVelocity(collision.RelativeVelocity);
    other->SetAngularVelocity(collision.OtherAngularVelocity);
    ReplaceOnDynamic(Engine::Vec3(0), Engine::Vec3(0));
}

void PseudoDynamicObject::OnCollisionStay(const Engine::Collision& collision) {
    Engine::RigidBody* own = ownRigidbody_.Get();
    Engine::RigidBody* other = collision.Body.Get();
    if (!own || !other || other->Mass() < own->Mass() * HeavierBy) return;
    // The normal points from the other party toward this prop: down when the other lies on top of it, up when
    // the prop lies on the other.
    const float upward = collision.Normal().y;
    const bool under = upward <= -LyingOnTop, riding = upward >= RidingOn;
    if (!under && !riding) return;
    // A knocked prop that has come to lie under a heavier body (a bench on its back under a car that drove onto
    // it) is pushed out from under it to the nearer side. A bench on its back stands higher than a car's
    // underside: the car would sit on it with its front wheels off the ground, and go nowhere.
    // A lamp or a sign knocked over onto a car's bonnet lay there across it, held by its friction, and rode on
    // with the car for twenty metres and more. It slides off to the side its weight lies on: a post's origin is
    // its foot, which may lie on the far side of the car from the rest of it.
    const Engine::Transform& above = other->GetTransform();
    Engine::Vec3 side = above.Right();
    side = Engine::Math::Normalize(Engine::Vec3(side.x, 0, side.z));
    const Engine::Vec3 from = riding ? own->WorldCenterOfMass() : GetTransform().Position();
    if (Engine::Math::Dot(from - above.Position(), side) < 0) side = -side;
    // Faster than the body it lies under or on, which its friction drags along.
    const float speed = riding ? ShedSpeed : SqueezeSpeed;
    const Engine::Vec3 velocity = own->Velocity();
    const float out = Engine::Math::Dot(velocity - other->Velocity(), side);
    if (out < speed) own->SetVelocity(velocity + side * (speed - out));
}

void PDOManager::OnFixedStep() {
    for (auto& config : m_PdoConfigs)
        if (PdoConfiguration* c = config.Get()) c->CallOnFixedUpdate();
}

IExplodable<ExplosionSimple>* PseudoDynamicObject::Explode(ExplosionSimple& explosion) {
    const ExplosionSimple::Message& message = explosion.currentMessage;
    ReplaceOnDynamic(message.Direction * message.Force * explosion.ForceMultipliers.PDO, Engine::Vec3(0));
    return this;
}

} // namespace Game
