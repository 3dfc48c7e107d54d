#include "engine/physics/internal/WheelSolver.h"

#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/internal/ExactRay.h"
#include "engine/physics/internal/PhysicsScene.h"

#include "engine/core/RunState.h"

#include <algorithm>

namespace Engine {

namespace {

// Passes over a body's tyres; each pass shares out what the earlier ones left to do.
constexpr int GripIterations = 6;

struct TyreContact {
    size_t Order; ///< the wheel's place in the scene's list, so that runs repeat
    PhysicsWheel* Wheel;
    BodyState* Body;
    btVector3 Arm; ///< contact point from the centre of mass
    btVector3 Forward, Side;
    float Inertia; ///< kg·m² of the wheel about its axle
    float Radius;
    float Spin;                ///< rad/s, written back to the wheel after solving
    bool Locked;               ///< held by its brake this step
    float MaxForward, MaxSide; ///< N·s the tyre can give this step
    float AppliedForward = 0, AppliedSide = 0;
};

/// The nearest solid, non-trigger ground that does not belong to the wheel's own body.
struct GroundCast : btCollisionWorld::ClosestRayResultCallback {
    BodyState* Own;
    LayerMask Mask;
    ColliderState* Hit = nullptr;
    GroundCast(const btVector3& from, const btVector3& to, BodyState* own, LayerMask mask)
        : ClosestRayResultCallback(from, to), Own(own), Mask(mask) {}
    bool Refused(const ColliderState& state) const {
        return state.Trigger || state.Body == Own || !Mask.Contains(state.Layer);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // A collider of its own (the street's sensors and stop boxes, the car's own triggers) is refused before its
        // shape is tested against the ray; a body's parts are looked at one by one as they are hit.
        if (const ColliderState* own = PhysicsScene::ColliderAt(object, -1)) return !Refused(*own);
        return PhysicsScene::BodyOf(object) != Own;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* state = PhysicsScene::ColliderAt(result.m_collisionObject, child);
        if (!state || Refused(*state)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        RefineRayHit(*state, m_rayFromWorld, m_rayToWorld, result.m_hitFraction, normal);
        if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        result.m_hitNormalLocal = normal;
        Hit = state;
        return ClosestRayResultCallback::addSingleResult(result, true);
    }
};

/// A wheel's ray down to the ground: from its hub to the lowest its tyre can reach.
struct WheelRay {
    btVector3 From, To;
    BodyState* Body = nullptr;
    size_t Group = 0;  ///< the wheels of one body share a group
    bool Kept = false; ///< its body rests and its last cast stands
};

/// Collects what lies in a box, to be tested against each of several short rays inside it.
struct BoxCandidates : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>* Found;
    explicit BoxCandidates(std::vector<btCollisionObject*>& found) : Found(&found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        Found->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

/// The boxes of the bodies, and of the colliders riding them that a wheel's ray would not refuse, gathered once a
/// step for the cars at rest to look through.
struct BodyBox {
    btVector3 Min, Max;
    const BodyState* Body;
};

void GatherBodyBoxes(const PhysicsScene& scene, std::vector<BodyBox>& boxes) {
    boxes.clear();
    for (const auto& body : scene.Bodies())
        if (const btBroadphaseProxy* proxy = body->Body->getBroadphaseHandle())
            boxes.push_back({proxy->m_aabbMin, proxy->m_aabbMax, body.get()});
    for (const ColliderState* rider : scene.Riders())
        if (const btBroadphaseProxy* proxy = rider->Own->getBroadphaseHandle(); proxy && !rider->Trigger)
            boxes.push_back({proxy->m_aabbMin, proxy->m_aabbMax, rider->Body});
}

/// Whether the box meets a body other than `own`, or a collider riding one.
bool MeetsOtherBody(const std::vector<BodyBox>& boxes, const BodyState* own, const btVector3& min,
                    const btVector3& max) {
    for (const BodyBox& box : boxes)
        if (box.Body != own && TestAabbAgainstAabb2(min, max, box.Min, box.Max)) return true;
    return false;
}

/// Whether a car at rest would find under its wheels just what their last casts found: the body sleeps and nothing
/// drives it, each ray is the one cast last, and nothing has come, gone, moved or changed layer near them since.
bool CastsStand(const PhysicsScene& scene, const std::vector<PhysicsWheel*>& wheels, const std::vector<WheelRay>& rays,
                const std::vector<size_t>& group, size_t first, size_t last, uint64_t epoch,
                const std::vector<PhysicsScene::StillChange>& changes, const btVector3& min, const btVector3& max,
                std::vector<BodyBox>& bodyBoxes, bool& bodyBoxesGathered) {
    const BodyState* body = rays[group[first]].Body;
    if (!body || body->Owner->IsKinematic() || body->Body->isActive()) return false;
    for (size_t k = first; k < last; ++k) {
        const PhysicsWheel& wheel = *wheels[group[k]];
        const WheelRay& ray = rays[group[k]];
        if (wheel.MotorTorque != 0 || !WheelSolver::CastKept(wheel, ToVec(ray.From), ToVec(ray.To), epoch))
            return false;
    }
    for (const PhysicsScene::StillChange& change : changes)
        if (TestAabbAgainstAabb2(min, max, change.Min, change.Max)) return false;
    if (!bodyBoxesGathered) GatherBodyBoxes(scene, bodyBoxes);
    bodyBoxesGathered = true;
    return !MeetsOtherBody(bodyBoxes, body, min, max);
}

/// Casts the ray against the candidates whose boxes it crosses, as the world's own ray test does against all.
void CastAmong(const std::vector<btCollisionObject*>& candidates, size_t first, size_t last, GroundCast& cast) {
    btTransform from(btMatrix3x3::getIdentity(), cast.m_rayFromWorld),
        to(btMatrix3x3::getIdentity(), cast.m_rayToWorld);
    for (size_t i = first; i < last && cast.m_closestHitFraction > 0; ++i) {
        btCollisionObject* object = candidates[i];
        btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        btScalar fraction = 1;
        btVector3 normal;
        if (!btRayAabb(cast.m_rayFromWorld, cast.m_rayToWorld, proxy->m_aabbMin, proxy->m_aabbMax, fraction, normal))
            continue;
        if (!cast.needsCollision(proxy)) continue;
        btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(), object->getWorldTransform(),
                                        cast);
    }
}

float WheelInertia(const PhysicsWheel& wheel) {
    return std::max(0.5f * wheel.Mass * wheel.Radius * wheel.Radius, 1e-3f);
}

float EffectiveMassInverse(const btRigidBody& body, const btVector3& arm, const btVector3& direction) {
    btVector3 turn = arm.cross(direction);
    return body.getInvMass() + turn.dot(body.getInvInertiaTensorWorld() * turn);
}

void SolveGrip(TyreContact& c, float dt) {
    btRigidBody& body = *c.Body->Body;
    btVector3 ahead = body.getGravity() * dt; // what gravity will add during the step
    btVector3 u = body.getVelocityInLocalPoint(c.Arm) + ahead;
    float slip = c.Spin * c.Radius - u.dot(c.Forward);
    float wheelTerm = c.Locked ? 0 : c.Radius * c.Radius / c.Inertia;
    float forward = c.AppliedForward + slip / (EffectiveMassInverse(body, c.Arm, c.Forward) + wheelTerm);
    float side = c.AppliedSide - u.dot(c.Side) / EffectiveMassInverse(body, c.Arm, c.Side);
    float nf = c.MaxForward > 0 ? forward / c.MaxForward : 0, ns = c.MaxSide > 0 ? side / c.MaxSide : 0;
    if (c.MaxForward <= 0) forward = 0;
    if (c.MaxSide <= 0) side = 0;
    if (float e = nf * nf + ns * ns; e > 1) {
        float scale = 1 / std::sqrt(e);
        forward *= scale;
        side *= scale;
    }
    float df = forward - c.AppliedForward, ds = side - c.AppliedSide;
    c.AppliedForward = forward;
    c.AppliedSide = side;
    body.applyImpulse(c.Forward * df + c.Side * ds, c.Arm);
    if (!c.Locked) c.Spin -= df * c.Radius / c.Inertia;
}

} // namespace

void WheelSolver::SetDown(PhysicsScene& scene, const std::vector<PhysicsWheel*>& wheels, BodyState& body) {
    // How far below its lowest reach a wheel looks for the ground it is to be set down on.
    constexpr float SetDownReach = 1.0f; // m
    // Each wheel's spring, and how far its hub stands above the ground along its down.
    struct Spring {
        float Above, Stiffness, Travel, Radius;
        float Load(float lowered) const {
            return Stiffness * (Travel - std::clamp(Above - lowered - Radius, 0.0f, Travel));
        }
    };
    static std::vector<Spring> springs; // scratch, reused
    springs.clear();
    for (PhysicsWheel* wheel : wheels) {
        if (wheel->Body() != body.Owner) continue;
        const Transform& t = wheel->GetTransform();
        const float reach = wheel->SuspensionDistance + wheel->Radius + SetDownReach;
        const btVector3 from = ToBt(t.Position()), to = ToBt(t.Position() - t.Up() * reach);
        GroundCast cast(from, to, &body, wheel->Ground);
        scene.Dynamics().rayTest(from, to, cast);
        if (cast.hasHit())
            springs.push_back(
                {cast.m_closestHitFraction * reach, wheel->Spring, wheel->SuspensionDistance, wheel->Radius});
    }
    if (springs.empty()) return;
    auto load = [&](float lowered) {
        float sum = 0;
        for (const Spring& spring : springs) sum += spring.Load(lowered);
        return sum;
    };
    // The springs carry more the lower the body stands: from the first tyre touching to every spring pressed
    // home, the height where they carry its weight is found by halving.
    const float weight = body.Owner->Mass() * Math::Length(scene.Gravity());
    float low = springs[0].Above - springs[0].Radius - springs[0].Travel, high = springs[0].Above - springs[0].Radius;
    for (const Spring& spring : springs) {
        low = std::min(low, spring.Above - spring.Radius - spring.Travel);
        high = std::max(high, spring.Above - spring.Radius);
    }
    if (load(high) > weight)
        for (int i = 0; i < 40; ++i) {
            const float middle = (low + high) * 0.5f;
            (load(middle) < weight ? low : high) = middle;
        }
    Transform& t = body.Owner->GetTransform();
    t.SetPosition(t.Position() - t.Up() * high);
    scene.Teleport(body, false);
    scene.RecordVersions(body);
    btRigidBody& rb = *body.Body;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setActivationState(ISLAND_SLEEPING);
}

bool WheelSolver::CastKept(const PhysicsWheel& wheel, Vec3 from, Vec3 to, uint64_t epoch) {
    return wheel.castEpoch_ == epoch && wheel.castFrom_ == from && wheel.castTo_ == to &&
           wheel.castGround_ == wheel.Ground;
}

void WheelSolver::Step(PhysicsScene& scene, const std::vector<PhysicsWheel*>& wheels, float dt) {
    static std::vector<TyreContact> contacts; // scratch, reused every step
    contacts.clear();
    // The wheels of one body search the world once, in a box around all their rays, and then cast each ray only
    // against what was found there: a car's four rays are short and side by side.
    static std::vector<WheelRay> rays;
    static std::vector<size_t> byBody;
    static std::vector<btCollisionObject*> candidates;
    static std::vector<size_t> groupStart; // each group's first candidate, and one past the last group's end
    rays.resize(wheels.size());
    byBody.resize(wheels.size());
    for (size_t i = 0; i < wheels.size(); ++i) {
        const Transform& t = wheels[i]->GetTransform();
        Vec3 origin = t.Position(), down = -t.Up();
        float reach = wheels[i]->SuspensionDistance + wheels[i]->Radius;
        rays[i].From = ToBt(origin);
        rays[i].To = ToBt(origin + down * reach);
        RigidBody* owner = wheels[i]->Body();
        rays[i].Body = owner ? owner->state_ : nullptr;
        byBody[i] = i;
    }
    auto bodyOf = [&](size_t i) { return rays[i].Body; };
    std::sort(byBody.begin(), byBody.end(), [&](size_t a, size_t b) {
        return bodyOf(a) != bodyOf(b) ? std::less<BodyState*>()(bodyOf(a), bodyOf(b)) : a < b;
    });
    candidates.clear();
    groupStart.clear();
    static std::vector<BodyBox> bodyBoxes;
    bool bodyBoxesGathered = false;
    for (size_t first = 0; first < byBody.size();) {
        size_t last = first + 1;
        // Wheels without a body search alone: they may lie anywhere.
        while (last < byBody.size() && bodyOf(byBody[first]) && bodyOf(byBody[last]) == bodyOf(byBody[first])) ++last;
        btVector3 min = rays[byBody[first]].From, max = min;
        for (size_t k = first; k < last; ++k) {
            const WheelRay& ray = rays[byBody[k]];
            min.setMin(ray.From);
            min.setMin(ray.To);
            max.setMax(ray.From);
            max.setMax(ray.To);
            rays[byBody[k]].Group = groupStart.size();
        }
        groupStart.push_back(candidates.size());
        bool kept = CastsStand(scene, wheels, rays, byBody, first, last, scene.wheelEpoch_, scene.wheelChanges_.Boxes(),
                               min, max, bodyBoxes, bodyBoxesGathered);
        for (size_t k = first; k < last; ++k) rays[byBody[k]].Kept = kept;
        if (!kept) {
            BoxCandidates found(candidates);
            scene.Broadphase().aabbTest(min, max, found);
        }
        first = last;
    }
    groupStart.push_back(candidates.size());
    scene.wheelChanges_.Clear();

    for (size_t order = 0; order < wheels.size(); ++order) {
        PhysicsWheel* wheel = wheels[order];
        BodyState* body = rays[order].Body;
        float inertia = WheelInertia(*wheel);
        wheel->spin_ += wheel->MotorTorque / inertia * dt;
        float held = std::max(0.0f, wheel->BrakeTorque);
        if ((held > 0 || wheel->Coasting) && wheel->MotorTorque == 0) held += std::max(0.0f, wheel->EngineBraking);
        float brake = held / inertia * dt;
        bool locked = false;
        if (std::abs(wheel->spin_) <= brake) {
            wheel->spin_ = 0;
            locked = wheel->BrakeTorque > 0;
        } else {
            wheel->spin_ -= std::copysign(brake, wheel->spin_);
        }

        const WheelRay& ray = rays[order];
        // A sleeping body's wheels only note what they stand on, and that is as it was.
        if (ray.Kept) continue;
        const Transform& t = wheel->GetTransform();
        Vec3 down = -t.Up();
        float reach = wheel->SuspensionDistance + wheel->Radius;
        GroundCast cast(ray.From, ray.To, body, wheel->Ground);
        CastAmong(candidates, groupStart[ray.Group], groupStart[ray.Group + 1], cast);
        wheel->castFrom_ = ToVec(ray.From);
        wheel->castTo_ = ToVec(ray.To);
        wheel->castGround_ = wheel->Ground;
        // What a body holds up may leave with it, unseen by the still world.
        wheel->castEpoch_ = cast.Hit && cast.Hit->Body ? 0 : scene.wheelEpoch_;
        wheel->grounded_ = cast.hasHit();
        wheel->travel_ = wheel->SuspensionDistance;
        if (!wheel->grounded_ || !body) {
            wheel->grounded_ = wheel->grounded_ && body;
            wheel->hit_ = {};
            wheel->slip_ = wheel->sideSlip_ = 0;
            continue;
        }
        float distance = cast.m_closestHitFraction * reach;
        wheel->travel_ = std::clamp(distance - wheel->Radius, 0.0f, wheel->SuspensionDistance);
        Vec3 normal = Math::Normalize(ToVec(cast.m_hitNormalWorld));
        wheel->hit_.Collider = cast.Hit->Owner;
        wheel->hit_.Point = ToVec(cast.m_hitPointWorld);
        wheel->hit_.Normal = normal;

        btRigidBody& rb = *body->Body;
        if (body->Owner->IsKinematic()) continue;
        if (!rb.isActive() && wheel->MotorTorque != 0) rb.activate();
        if (!rb.isActive()) continue;

        btVector3 arm = cast.m_hitPointWorld - rb.getCenterOfMassPosition();
        float compression = wheel->SuspensionDistance - wheel->travel_;
        float closing = rb.getVelocityInLocalPoint(arm).dot(ToBt(down));
        float load = std::max(0.0f, wheel->Spring * compression + wheel->Damper * closing);
        rb.applyImpulse(ToBt(-down * (load * dt)), arm);
        wheel->hit_.Force = load;

        Vec3 heading = t.Rotation() * (Math::AngleAxis(wheel->SteerAngle, Math::Up) * Math::Forward);
        Vec3 forward = Math::Normalize(Math::ProjectOnPlane(heading, normal));
        Vec3 side = Math::Normalize(Math::Cross(normal, forward));
        contacts.push_back({order, wheel, body, arm, ToBt(forward), ToBt(side), inertia, wheel->Radius, wheel->spin_,
                            locked, wheel->ForwardGrip.At(wheel->slip_) * load * dt,
                            wheel->SidewaysGrip.At(wheel->sideSlip_) * load * dt});
    }

    std::sort(contacts.begin(), contacts.end(), [](const TyreContact& a, const TyreContact& b) {
        return a.Body != b.Body ? a.Body < b.Body : a.Order < b.Order;
    });
    for (size_t first = 0; first < contacts.size();) {
        size_t last = first;
        while (last < contacts.size() && contacts[last].Body == contacts[first].Body) ++last;
        for (int pass = 0; pass < GripIterations; ++pass)
            for (size_t i = first; i < last; ++i) SolveGrip(contacts[i], dt);
        first = last;
    }

    for (TyreContact& c : contacts) {
        PhysicsWheel& wheel = *c.Wheel;
        btRigidBody& body = *c.Body->Body;
        wheel.spin_ = c.Spin;
        btVector3 u = body.getVelocityInLocalPoint(c.Arm) + body.getGravity() * dt;
        wheel.slip_ = wheel.spin_ * wheel.Radius - u.dot(c.Forward);
        wheel.sideSlip_ = u.dot(c.Side);
        wheel.hit_.ForwardSlip = wheel.slip_;
        wheel.hit_.SidewaysSlip = wheel.sideSlip_;
    }
    for (PhysicsWheel* wheel : wheels)
        wheel->spinAngle_ = Math::Repeat(wheel->spinAngle_ + wheel->spin_ * dt * Math::Rad2Deg, 360.0f);
}

} // namespace Engine
