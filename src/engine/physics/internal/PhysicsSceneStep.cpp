// Keeping Bullet in step with the scene, and one simulation step: forces in, solve, poses out, callbacks.

#include "engine/physics/internal/PhysicsScene.h"

#include "engine/core/Log.h"
#include "engine/physics/internal/Overlaps.h"
#include "engine/physics/internal/WheelSolver.h"
#include "engine/scene/Time.h"
#include "engine/scene/WatchedMoves.h"

#include <algorithm>

namespace Engine {

namespace {

constexpr float PoseTolerance = 1e-6f; // metres and quaternion components

bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < PoseTolerance * PoseTolerance &&
           std::abs(a.getRotation().dot(b.getRotation())) > 1 - PoseTolerance;
}

btVector3 Lock(const btRigidBody& body, RotationLocks locks, const btVector3& angular) {
    if (!locks.X && !locks.Y && !locks.Z) return angular;
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    btVector3 local = basis.transpose() * angular;
    if (locks.X) local.setX(0);
    if (locks.Y) local.setY(0);
    if (locks.Z) local.setZ(0);
    return basis * local;
}

/// The first solid thing that a fast body's motion runs into, seen as a ball inside the body.
struct SweptMotion : btCollisionWorld::ClosestConvexResultCallback {
    BodyState* Own;
    const LayerCollisionMatrix* Matrix;
    uint32_t LayerBits;              ///< of the collider whose ball is swept
    btVector3 Whole;                 ///< the body's whole motion in the step
    float Reach;                     ///< the share of it that this sweep covers
    float Shallow;                   ///< m: how deep the rest of the step may take the ball into what it skims
    ColliderState* Struck = nullptr; ///< what the ball touches first
    SweptMotion(const btVector3& from, const btVector3& whole, float reach, float shallow, BodyState& own,
                uint32_t layerBits, const LayerCollisionMatrix& matrix)
        : ClosestConvexResultCallback(from, from + whole * reach), Own(&own), Matrix(&matrix), LayerBits(layerBits),
          Whole(whole), Reach(reach), Shallow(shallow) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // A part jointed to this body without collision (a ragdoll's neighbouring limb) never stops it, nor does
        // another part of its own rig, above or below it: the contacts and joints between them are the solver's.
        // Stopped at the hips it lay against, a ragdoll's forearm stood still for good, reporting the speed its
        // joints gave it, and the ragdoll never came to rest.
        BodyState* other = PhysicsScene::BodyOf(object);
        return other != Own && !(other && SameRig(*other)) && object->hasContactResponse() &&
               Own->Body->checkCollideWith(object);
    }
    bool SameRig(const BodyState& other) const {
        const Transform &own = Own->Owner->GetTransform(), &its = other.Owner->GetTransform();
        return own.IsChildOf(its) || its.IsChildOf(own);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* state = PhysicsScene::ColliderAt(r.m_hitCollisionObject, child);
        if (!state || state->Trigger || state->Body == Own || PhysicsScene::Passing(Own, state->Body))
            return m_closestHitFraction;
        bool collides = false;
        for (int layer = 0; layer < Layers::Count; ++layer)
            if (((LayerBits >> layer) & 1u) && Matrix->Collide(layer, state->Layer)) collides = true;
        if (!collides) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Moving away, or skimming along what it touches, within about 15 degrees of it and into it by less
        // than half the ball by the step's end: a body sliding fast along a wall or the road is the contacts' to
        // hold. Stopped where its ball first grazed the wall, a flier pressing along it stood still in the air
        // for good, keeping his speed.
        float into = -normal.dot(Whole);
        if (into <= 0) return m_closestHitFraction;
        if (into < Whole.length() * 0.25f && into * (1 - Reach * r.m_hitFraction) <= Shallow)
            return m_closestHitFraction;
        Struck = state;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

int DepthOf(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

} // namespace

btTransform ColliderState::WorldTransform() const {
    const Transform& t = Owner->GetTransform();
    return ToBt(t.TransformPoint(Owner->Shape().Center), t.Rotation());
}

void PhysicsScene::Sync() {
    if (!awaitingBody_.empty()) BindAwaiting();
    if (!kinematicChanged_.empty()) RefreshKinematicPairs();
    if (!structureChanged_ && syncedChanges_ == Transform::WatchedChangeCount()) return;
    structureChanged_ = false;
    if (scanAll_ || WatchedMoves::Overflowed()) {
        for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
        scanAll_ = false;
    } else {
        // Only colliders whose transform moved can have moved; a transform that is no longer ours finds none.
        const std::vector<const Transform*>& moved = WatchedMoves::List();
        for (size_t i = 0; i < moved.size(); ++i) {
            for (ColliderState* state = posed_.First(moved[i]); state; state = state->NextOnPose) SyncCollider(*state);
        }
    }
    WatchedMoves::Take();
    for (auto& body : bodies_) SyncBody(*body);
    syncedChanges_ = Transform::WatchedChangeCount();
}

void PhysicsScene::SyncLayers() {
    for (size_t i = 0; i < colliders_.size(); ++i) SyncLayer(*colliders_[i]);
}

void PhysicsScene::SyncLayer(ColliderState& state) {
    int layer = state.Object->Layer();
    if (layer == state.Layer) return;
    state.Layer = layer;
    if (state.Own && !state.Body) StillChanged(*state.Own);
    if (state.Own)
        RefreshPairs(*state.Own);
    else if (state.Body)
        state.Body->Dirty = true;
    structureChanged_ = true; // the body is built again at the sync
}

void PhysicsScene::SyncCollider(ColliderState& state) {
    SyncLayer(state);
    const Transform& t = *state.Pose;
    if (t.Version() == state.Version) return;
    state.Version = t.Version();
    if (BodyMayHaveChanged(state) || t.LossyScale() != state.Scale) {
        // Re-parented under another body, or rescaled: build it again.
        Unbind(state);
        BuildShape(state);
        Bind(state);
        return;
    }
    if (state.InCompound()) {
        const Transform& bt = state.Body->Owner->GetTransform();
        // A collider on its body's own object keeps its place in the body however the object moves (its shape and
        // scale are seen to above). Worked out again from world poses, that place would differ by their rounding
        // alone, which grows with the distance from the world's origin, and build the body again for nothing.
        // The body is only placed, without waking it, as building it again did.
        if (&bt == &t) {
            Teleport(*state.Body, false);
            return;
        }
        Quat inverse = Math::Inverse(bt.Rotation());
        btTransform inBody =
            ToBt(inverse * (t.TransformPoint(state.Owner->Shape().Center) - bt.Position()), inverse * t.Rotation());
        if (!SamePose(inBody, state.InBody)) state.Body->Dirty = true;
        return;
    }
    if (state.Own) PlaceOwn(state);
}

void PhysicsScene::PlaceOwn(ColliderState& state) {
    btTransform next = state.WorldTransform();
    if (SamePose(next, state.Own->getWorldTransform())) return;
    bool wakes = !state.Trigger && !state.Body;
    if (wakes) WakeAround(*state.Own);
    if (!state.Body) StillChanged(*state.Own);
    state.Own->setWorldTransform(next);
    // The pair filter refuses every pair with a trigger (the scene finds what triggers touch on its own), so the
    // broadphase's search for new pairs around a moved trigger, through the city's thousands of boxes, would keep
    // none of them.
    broadphase_->m_deferedcollide = state.Trigger;
    world_->updateSingleAabb(state.Own.get());
    broadphase_->m_deferedcollide = false;
    Retest(*state.Own);
    if (!state.Body) StillChanged(*state.Own);
    if (wakes) WakeAround(*state.Own);
}

void PhysicsScene::SyncBody(BodyState& body) {
    if (body.Dirty)
        Rebuild(body);
    else if (body.Owner->GetTransform().Version() != body.Version)
        Teleport(body);
}

void PhysicsScene::Step() {
    const float dt = Time::FixedStep;
    ++steps_;
    // Layers are only noticed by looking, and only looked at when some object's layer has changed.
    if (syncedLayers_ != SceneObject::LayerChangeCount()) {
        syncedLayers_ = SceneObject::LayerChangeCount();
        SyncLayers();
    }
    Sync();
    for (BodyState* body : settingDown_) WheelSolver::SetDown(*this, wheels_, *body);
    settingDown_.clear();
    SyncJoints();
    PrepareBodies(dt);
    WheelSolver::Step(*this, wheels_, dt);
    world_->stepSimulation(dt, 0, dt);
    ++contactRound_;
    FinishBodies();
    Sync(); // triggers and meshes follow bodies that just moved
    contacts_.GatherCollisions(*dispatcher_);
    contacts_.GatherTriggers(*this);
    contacts_.Dispatch();
}

void PhysicsScene::PrepareBodies(float dt) {
    for (auto& state : bodies_) {
        BodyState& body = *state;
        btRigidBody& rb = *body.Body;
        RigidBody& owner = *body.Owner;
        if (owner.IsKinematic()) {
            body.FrameBefore = rb.getWorldTransform(); // it travels from here to the pose it was moved to
            if (body.MovePending)
                rb.setWorldTransform(ToBt(body.MovePosition + body.MoveRotation * body.Center, body.MoveRotation));
            continue;
        }
        if (body.MovePending) {
            rb.setWorldTransform(ToBt(body.MovePosition + body.MoveRotation * body.Center, body.MoveRotation));
            rb.setInterpolationWorldTransform(rb.getWorldTransform());
            rb.updateInertiaTensor();
            rb.activate();
        }
        body.FrameBefore = rb.getWorldTransform();
        bool pushed = body.Impulse != Vec3(0) || body.VelocityChange != Vec3(0) || body.AngularImpulse != Vec3(0) ||
                      body.AngularVelocityChange != Vec3(0);
        if (pushed) rb.activate();
        if (rb.isActive()) {
            btVector3 v = rb.getLinearVelocity() + ToBt(body.Impulse) * rb.getInvMass() + ToBt(body.VelocityChange);
            btVector3 w = rb.getAngularVelocity() + rb.getInvInertiaTensorWorld() * ToBt(body.AngularImpulse) +
                          Lock(rb, owner.Locks(), ToBt(body.AngularVelocityChange));
            v *= std::max(0.0f, 1 - owner.Drag() * dt);
            w *= std::max(0.0f, 1 - owner.AngularDrag() * dt);
            rb.setLinearVelocity(v);
            rb.setAngularVelocity(Lock(rb, owner.Locks(), w));
        }
        body.Impulse = body.VelocityChange = body.AngularImpulse = body.AngularVelocityChange = Vec3(0);
        body.VelocityBefore = body.Struck ? body.StruckWith : ToVec(rb.getLinearVelocity());
        body.AngularVelocityBefore = ToVec(rb.getAngularVelocity());
        body.Struck = false;
        body.OriginBefore = rb.getWorldTransform().getOrigin();
    }
}

void PhysicsScene::ClampFastMotion(BodyState& body) {
    btRigidBody& rb = *body.Body;
    btTransform frame = rb.getWorldTransform();
    btVector3 motion = frame.getOrigin() - body.OriginBefore;
    float moved = motion.length();
    float first = 1; // the share of the motion after which the first ball touches
    btVector3 normal(0, 0, 0);
    float bounce = 0;
    bool fixed = false; // what it touches first is part of the world, with no body of its own
    for (size_t i = 0; i < body.SweptBalls.size() && first > 0; ++i) {
        const BodyState::SweptBall& swept = body.SweptBalls[i];
        if (swept.Radius <= 0 || moved <= swept.Above) continue;
        btSphereShape ball(swept.Radius);
        btVector3 center = frame.getBasis() * swept.Center;
        // Each ball is swept only as far as the earliest touch found so far: beyond it nothing can come first.
        btTransform from(frame.getRotation(), body.OriginBefore + center),
            to(frame.getRotation(), body.OriginBefore + motion * first + center);
        SweptMotion sweep(from.getOrigin(), motion, first, swept.Radius * 0.5f, body, swept.LayerBit, Matrix);
        SweepBall(ball, from, to, sweep);
        if (sweep.hasHit() && sweep.m_closestHitFraction < 1) {
            first *= sweep.m_closestHitFraction;
            normal = sweep.m_hitNormalWorld;
            const PhysicsMaterial& own =
                i < body.Members.size() ? body.Members[i]->Owner->EffectiveMaterial() : PhysicsMaterial::Default();
            bounce = PhysicsMaterial::CombinedBounciness(own, sweep.Struck->Owner->EffectiveMaterial());
            fixed = !sweep.Struck->Body;
        }
    }
    if (first >= 1) return;
    // Stop where a ball first touches. A body of several parts that struck the world also loses its speed into
    // the surface there, as the contact would take it: left for the next step's contact, the whole fall met the
    // point or two that contact starts with at one corner of a part away from the middle, and a helicopter's
    // skids threw it over onto its side on its pad. The contact still reports the speed it struck with. What
    // moves keeps the speed for the contact to share by mass: a car that ran over a fallen man stopped dead on
    // his shin and lost its turn. A body of one part keeps it too, which lets small jointed limbs settle as they
    // always have.
    frame.setOrigin(body.OriginBefore + motion * first);
    rb.setWorldTransform(frame);
    rb.setInterpolationWorldTransform(frame);
    btVector3 v = rb.getLinearVelocity();
    float into = v.dot(normal);
    if (into < 0 && fixed && body.SweptBalls.size() > 1) {
        body.StruckWith = ToVec(v);
        body.Struck = true;
        rb.setLinearVelocity(v - normal * (into * (1 + bounce)));
    }
    world_->updateSingleAabb(&rb);
}

void PhysicsScene::SweepBall(const btSphereShape& ball, const btTransform& from, const btTransform& to,
                             btCollisionWorld::ConvexResultCallback& result) {
    // What the world's own sweep does, but with the broadphase searched by the box round the whole sweep
    // instead of walked along the ball's path: the same leaves in the same order, and the few more that the box
    // takes in are turned away by their exact sweep. A short sweep's box is small, and testing a box against the
    // broadphase's nodes costs about half of clipping a path against each of them.
    btVector3 fromMin, fromMax, toMin, toMax;
    ball.getAabb(from, fromMin, fromMax);
    ball.getAabb(to, toMin, toMax);
    fromMin.setMin(toMin);
    fromMax.setMax(toMax);
    ForEachInBox(*this, fromMin, fromMax, [&](btCollisionObject& object) {
        // Touching at the very start, nothing can come sooner.
        if (result.m_closestHitFraction == 0 || !result.needsCollision(object.getBroadphaseHandle())) return;
        btCollisionWorld::objectQuerySingle(&ball, from, to, &object, object.getCollisionShape(),
                                            object.getWorldTransform(), result, 0);
    });
}

void PhysicsScene::FinishBodies() {
    moving_.clear();
    for (auto& state : bodies_) {
        BodyState& body = *state;
        btRigidBody& rb = *body.Body;
        RigidBody& owner = *body.Owner;
        if (owner.IsKinematic()) {
            body.VelocityBefore = ToVec(rb.getLinearVelocity());
            body.AngularVelocityBefore = ToVec(rb.getAngularVelocity());
            if (!body.MovePending) continue;
        } else {
            if (!rb.isActive()) continue;
            btVector3 w = Lock(rb, owner.Locks(), rb.getAngularVelocity());
            float cap = owner.MaxAngularVelocity();
            if (w.length2() > cap * cap) w *= cap / w.length();
            rb.setAngularVelocity(w);
            ClampFastMotion(body);
        }
        body.Depth = DepthOf(owner.GetTransform());
        moving_.push_back(&body);
    }
    // Parents first: writing a parent moves its children, which then get their own poses.
    std::sort(moving_.begin(), moving_.end(), [](BodyState* a, BodyState* b) { return a->Depth < b->Depth; });
    for (BodyState* body : moving_) {
        const btTransform& frame = body->Body->getWorldTransform();
        Quat rotation = ToQuat(frame.getRotation());
        Vec3 position = ToVec(frame.getOrigin()) - rotation * body->Center;
        Transform& t = body->Owner->GetTransform();
        if (!Math::IsFinite(position) || !Math::IsFinite(rotation)) {
            Log::Error("{}: the simulation lost this body; it stays where it was", body->Owner->DebugName());
            body->Body->setLinearVelocity(btVector3(0, 0, 0));
            body->Body->setAngularVelocity(btVector3(0, 0, 0));
            Teleport(*body);
            continue;
        }
        t.SetPose(position, rotation);
        body->MovePending = false;
        body->MovedInStep = steps_;
        RecordVersions(*body);
    }
}

} // namespace Engine
