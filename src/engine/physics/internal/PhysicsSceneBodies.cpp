// Bodies entering and leaving the world, and the compound, mass and inertia built from their colliders.

#include "engine/physics/internal/PhysicsScene.h"

#include "engine/physics/PhysicsWheel.h"

#include <algorithm>

namespace Engine {

namespace {

// A body without colliders still falls and turns; it gets the inertia of a unit cube of its mass.
constexpr float CubeInertiaPerKilogram = 1.0f / 6.0f;
// Continuous collision starts once a body moves more than this share of its thinnest size in one step.
constexpr float SweptShare = 0.4f;
// A body is at rest, and may fall asleep, while its centre moves slower than this and its turning moves no
// point of it faster than this either.
constexpr float RestSpeed = 0.1f; // m/s
// The turn at rest of anything reaching farther than RestSpeed / RestTurn (about 0.7 m) from its centre.
constexpr float RestTurn = 0.15f; // rad/s

Mat3 InertiaOf(const ColliderState& member, const btTransform& pose, float mass, Vec3 centerOfMass) {
    Mat3 rotation = glm::mat3_cast(ToQuat(pose.getRotation()));
    Mat3 own = rotation * Mat3(glm::scale(Mat4(1.0f), member.UnitInertia * mass)) * glm::transpose(rotation);
    Vec3 d = ToVec(pose.getOrigin()) - centerOfMass;
    Mat3 shift = (glm::dot(d, d) * Mat3(1.0f) - glm::outerProduct(d, d)) * mass;
    return own + shift;
}

/// The balls swept for a fast body: one at the middle of each collider's own box, well inside its thinnest
/// extent, so that a thin part away from the body's middle (a helicopter's skids) cannot cross a thin sheet in
/// one step either. Inside each collider, a ball meets nothing that its collider would not: not at the mass
/// centre, which a car puts low, near its axles, where a ball reaches under the body and catches on kerbs and
/// slopes that the body itself clears, holding the body where it is while it keeps its speed.
void PlaceSweptBalls(BodyState& body, const btCompoundShape& compound) {
    body.SweptBalls.clear();
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        btVector3 min, max;
        compound.getChildShape(i)->getAabb(btTransform::getIdentity(), min, max);
        btVector3 size = (max - min) * 0.5f;
        float thinnest = std::min({size.x(), size.y(), size.z()});
        BodyState::SweptBall& ball = body.SweptBalls.emplace_back();
        ball.Center = compound.getChildTransform(i) * ((min + max) * 0.5f);
        ball.Radius = thinnest * 0.8f;
        ball.Above = thinnest * SweptShare;
        ball.LayerBit = 1u << body.Members[size_t(i)]->Layer;
    }
}

/// A small body may turn faster than a big one and still be at rest. A ragdoll lying dead in the street had its
/// forearms, shins and head tremble in their joints at a few tenths of a radian a second, one limb or another at
/// any moment, while none of it moved by more than millimetres: held to a big body's turn, it never had every
/// limb still at once, so it never slept and its limbs were tested against the street in every step.
/// A body without colliders has no size to go by and keeps the big bodies' turn.
void SetRestThresholds(BodyState& body, const btCompoundShape* shape) {
    float turn = RestTurn;
    body.Reach = RestSpeed / RestTurn;
    if (shape) {
        btVector3 min, max;
        shape->getAabb(btTransform::getIdentity(), min, max);
        // The farthest a point of the body can lie from its centre of mass.
        btVector3 far(std::max(-min.x(), max.x()), std::max(-min.y(), max.y()), std::max(-min.z(), max.z()));
        if (far.length() > 0) {
            turn = std::max(RestTurn, RestSpeed / far.length());
            body.Reach = far.length();
        }
    }
    body.Body->setSleepingThresholds(RestSpeed, turn);
}

} // namespace

btTransform BodyState::FrameOf(const Transform& t) const {
    Quat rotation = t.Rotation();
    return ToBt(t.Position() + rotation * Center, rotation);
}

void PhysicsScene::Add(RigidBody& owner) {
    WheelsLookAgainBelow(owner);
    auto state = std::make_unique<BodyState>();
    BodyState& body = *state;
    body.Owner = &owner;
    btRigidBody::btRigidBodyConstructionInfo info(owner.Mass(), nullptr, emptyShape_.get(), btVector3(1, 1, 1));
    body.Body = std::make_unique<btRigidBody>(info);
    body.Body->setUserPointer(&body);
    body.Body->setUserIndex(int(ObjectKind::Body));
    body.Body->setFlags(body.Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.Body->setCollisionFlags(btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body.Body->setDamping(0, 0);
    owner.state_ = &body;
    owner.GetTransform().Watch();
    body.Slot = bodies_.size();
    bodies_.push_back(std::move(state));
    world_->addRigidBody(body.Body.get(), -1, -1);
    KinematicChanged(owner);
    RebindBelow(owner);
    Rebuild(body);
    body.Body->setLinearVelocity(ToBt(owner.velocity_));
    body.Body->setAngularVelocity(ToBt(owner.angularVelocity_));
    structureChanged_ = true;
}

void PhysicsScene::Remove(RigidBody& owner) {
    BodyState* body = owner.state_;
    if (!body) return;
    WheelsLookAgainBelow(owner);
    DetachJoints(*body);
    owner.GetTransform().Unwatch();
    owner.state_ = nullptr;
    std::erase(moving_, body);
    std::erase(settingDown_, body);
    std::erase(kinematicChanged_, body);
    std::erase_if(shown_, [body](const Shown& shown) { return shown.Body == body; });
    RebindBelow(owner, body);
    world_->removeRigidBody(body->Body.get());
    TakeOut(bodies_, *body);
    structureChanged_ = true;
}

void PhysicsScene::RebindBelow(RigidBody& owner, const BodyState* leaving) {
    // The colliders of the body's subtree, found through its transforms, in the scene's order of colliders.
    std::vector<ColliderState*>& below = rebinding_;
    below.clear();
    std::vector<const Transform*>& open = rebindWalk_;
    open.assign(1, &owner.GetTransform());
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        for (ColliderState* state = posed_.First(t); state; state = state->NextOnPose) below.push_back(state);
        for (size_t i = 0; i < t->ChildCount(); ++i) open.push_back(&t->Child(i));
    }
    std::sort(below.begin(), below.end(), [](ColliderState* a, ColliderState* b) { return a->Slot < b->Slot; });
    for (ColliderState* state : below) {
        // A collider whose object is being switched off with the body (a ragdoll handed back, a car put away) goes
        // later in the same sweep. It keeps whatever body it has unless that is the one leaving; then it waits
        // unbound instead of going into the world for that moment. What its short stay would have done is done
        // here: with no body left above it, it wakes what it touches and tells the triggers as it comes and goes.
        // Should the sweep be undone, it is bound at the next sync.
        if (!state->Object->ActiveInHierarchy()) {
            if (leaving && state->Body != leaving) continue;
            Unbind(*state);
            if (std::find(awaitingBody_.begin(), awaitingBody_.end(), state) == awaitingBody_.end())
                awaitingBody_.push_back(state);
            bool ownObject = state->Trigger || state->Owner->Shape().Type == ColliderShape::Kind::Mesh;
            BodyState* next = NearestBody(*state->Owner);
            if (!state->Shape || (next && !ownObject)) continue;
            btVector3 min, max;
            state->Shape->getAabb(state->WorldTransform(), min, max);
            for (int comeAndGo = 0; comeAndGo < 2; ++comeAndGo) {
                if (!state->Trigger) WakeAround(min, max);
                if (!next) StillChanged(min, max);
            }
            continue;
        }
        if (NearestBody(*state->Owner) == state->Body) continue;
        Unbind(*state);
        Bind(*state);
    }
}

void PhysicsScene::MassChanged(RigidBody& owner) {
    if (owner.state_) owner.state_->Dirty = true;
    structureChanged_ = true;
}

void PhysicsScene::KinematicChanged(RigidBody& owner) {
    btRigidBody& body = *owner.state_->Body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (owner.IsKinematic()) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(flags);
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    GivingWayChanged(owner);
    owner.state_->Dirty = true;
    // The pairs the filter now allows or refuses are found at the next sync: a ragdoll handed back turns its limbs
    // dynamic and puts them away at once, and a body that leaves meanwhile needs none.
    Retest(body);
    if (std::find(kinematicChanged_.begin(), kinematicChanged_.end(), owner.state_) == kinematicChanged_.end())
        kinematicChanged_.push_back(owner.state_);
    structureChanged_ = true;
}

void PhysicsScene::RefreshKinematicPairs() {
    for (BodyState* body : kinematicChanged_) RefreshPairs(*body->Body);
    kinematicChanged_.clear();
}

void PhysicsScene::PassingChanged(RigidBody& owner) { RefreshPairs(*owner.state_->Body); }

void PhysicsScene::GivingWayChanged(RigidBody& owner) {
    // The pairs stay and their manifolds are still filled, so contacts are reported; the solver leaves them be.
    btRigidBody& body = *owner.state_->Body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    const bool givesWay = owner.GivesWay() && owner.IsKinematic();
    body.setCollisionFlags(givesWay ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE : flags);
}

void PhysicsScene::Rebuild(BodyState& body) {
    RigidBody& owner = *body.Owner;
    const Transform& t = owner.GetTransform();
    Quat inverse = Math::Inverse(t.Rotation());
    Vec3 origin = t.Position();

    // Where each member lies in the body's object frame, and the centre of the volume.
    float volume = 0;
    Vec3 centroid{0};
    body.LayerBits = 0;
    for (ColliderState* member : body.Members) {
        const Transform& mt = member->Owner->GetTransform();
        Vec3 position = inverse * (mt.TransformPoint(member->Owner->Shape().Center) - origin);
        member->InBody = ToBt(position, inverse * mt.Rotation());
        member->Version = mt.Version();
        volume += member->Volume;
        centroid += position * member->Volume;
        body.LayerBits |= 1u << member->Layer;
    }
    Vec3 oldCenter = body.Center;
    body.Center = owner.customCenter_ ? owner.center_ : volume > 0 ? centroid / volume : Vec3(0);

    Mat3 inertia(0.0f);
    for (ColliderState* member : body.Members)
        if (volume > 0)
            inertia += InertiaOf(*member, member->InBody, owner.Mass() * member->Volume / volume, body.Center);
    Vec3 moments = owner.customInertia_ ? owner.inertia_
                   : volume > 0         ? Vec3(inertia[0][0], inertia[1][1], inertia[2][2])
                                        : Vec3(owner.Mass() * CubeInertiaPerKilogram);
    if (!owner.customInertia_) owner.inertia_ = moments;
    if (!owner.customCenter_) owner.center_ = body.Center;
    RotationLocks locks = owner.Locks();
    if (locks.X) moments.x = 0;
    if (locks.Y) moments.y = 0;
    if (locks.Z) moments.z = 0;

    btRigidBody& rb = *body.Body;
    // The gyroscopic term solves with the moments themselves. With one axis locked its moment is zero while
    // the other two turn, and the solve hands the locked axis a spin that no lock sees until after the step
    // has turned the body. With two locked, only one axis turns and the term is nothing anyway.
    const int gyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    const int lockedAxes = int(locks.X) + int(locks.Y) + int(locks.Z);
    rb.setFlags(lockedAxes == 1 ? rb.getFlags() & ~gyroscopic : rb.getFlags() | gyroscopic);
    if (body.Members.empty()) {
        rb.setCollisionShape(emptyShape_.get());
        body.Compound.reset();
        body.SweptBalls.clear();
    } else {
        // Without its own search tree a compound is searched child by child, which allocates nothing.
        auto compound = std::make_unique<btCompoundShape>(false, int(body.Members.size()));
        for (ColliderState* member : body.Members) {
            btTransform child = member->InBody;
            child.setOrigin(child.getOrigin() - ToBt(body.Center));
            compound->addChildShape(child, member->Shape.get());
        }
        rb.setCollisionShape(compound.get());
        body.Compound = std::move(compound);
        PlaceSweptBalls(body, *body.Compound);
    }
    SetRestThresholds(body, body.Compound.get());

    // Moving the centre of mass moves the point whose velocity Bullet keeps.
    btVector3 velocity =
        rb.getLinearVelocity() + rb.getAngularVelocity().cross(ToBt(t.Rotation() * (body.Center - oldCenter)));
    if (owner.IsKinematic())
        rb.setMassProps(0, btVector3(0, 0, 0));
    else
        rb.setMassProps(owner.Mass(), ToBt(moments));
    rb.setGravity(owner.UseGravity() && !owner.IsKinematic() ? ToBt(gravity_) : btVector3(0, 0, 0));
    rb.setLinearVelocity(velocity);
    body.Dirty = false;
    Teleport(body, false);
    RefreshPairs(rb);
    DetachJoints(body);
}

void PhysicsScene::Teleport(BodyState& body, bool wake) {
    btRigidBody& rb = *body.Body;
    const Transform& t = body.Owner->GetTransform();
    btTransform frame = body.FrameOf(t);
    KeepDrawnPath(body, frame);
    rb.setWorldTransform(frame);
    rb.setInterpolationWorldTransform(frame);
    rb.updateInertiaTensor();
    world_->updateSingleAabb(&rb);
    if (wake && !body.Owner->IsKinematic()) rb.activate();
    Retest(rb);
    body.Version = t.Version();
}

void PhysicsScene::RecordVersions(BodyState& body) {
    body.Version = body.Owner->GetTransform().Version();
    for (ColliderState* member : body.Members) member->Version = member->Owner->GetTransform().Version();
}

void PhysicsScene::WheelsLookAgainBelow(const RigidBody& body) {
    const Transform* top = &body.GetTransform();
    for (PhysicsWheel* wheel : wheels_)
        for (const Transform* t = &wheel->GetTransform(); t; t = t->Parent())
            if (t == top) {
                wheel->bodyFound_ = false;
                break;
            }
}

} // namespace Engine
