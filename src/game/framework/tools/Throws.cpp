/*
 * Works out throws under gravity and samples their arcs. Throw turns an offset and an energy into
 * speed, flat distance and launch angle, which CalcThrowDirection returns as a velocity. The
 * tracing functions cut the flat offset into equal steps and hand them to Walk, which gets each
 * point from ArcPoint and Height and tests the segment to it for a collider. They check for a tiny
 * speed or distance first, because the arc divides by both.
 */
#include "game/framework/tools/Throws.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"
#include "game/framework/tools/Extensions.h"

#include <cmath>

namespace Game::Tools::Extensions {

namespace EM = Engine::Math;
using Engine::Vec2;
using Engine::Vec3;

namespace {

constexpr float Least = 0.01f;

/// The throw toward an offset: speed, the flat part of the offset, its length and the launch angle.
struct Throw {
    // Keep this order: members are initialised as declared, and distance is computed from flat.
    float speed = 0;
    Vec3 flat{0};
    float distance = 0;
    float angle = 0;

    Throw(Vec3 offset, float energy)
        : speed(std::sqrt(2 * energy)), flat(Horizontal(offset)), distance(EM::Length(flat)) {
        float g = Engine::Physics::Gravity().y;
        // The range formula for level ground, so the target's height plays no part here; Height
        // brings it in. With gravity -10, energy 50 gives speed 10, and a distance of 5 gives half
        // of asin(0.5), 15 degrees. A distance of 10 gives 45 degrees, the farthest reach; beyond
        // it asin has no value.
        angle = 0.5f * std::asin(-g * distance / (speed * speed));
    }
    Vec2 Velocity() const { return {speed * std::cos(angle), speed * std::sin(angle)}; }
};

/// Height of the arc over the flat distance s: through zero and through the target whatever the launch angle.
float Height(float s, Vec2 velocity, Vec2 target) {
    float b = Engine::Physics::Gravity().y / (-2 * velocity.x * velocity.x);
    // a is chosen so that the height at s = target.x is exactly target.y. With gravity -10,
    // horizontal speed 5 and target (10, 0), b = 0.2 and a = 2: the arc is 5 high at s = 5 and
    // back to 0 at s = 10.
    float a = target.y / target.x + target.x * b;
    return a * s - b * s * s;
}

// The step must be flat, since its length is taken as the horizontal distance covered.
Vec3 ArcPoint(int i, Vec3 step, Vec2 velocity, Vec2 target) {
    return {float(i) * step.x, Height(float(i) * EM::Length(step), velocity, target), float(i) * step.z};
}

/// Walks the arc from `origin`, giving each local point until a segment meets a collider; true on a hit.
template <class Point>
bool Walk(Vec3 step, Vec2 velocity, Vec2 target, const Engine::Transform& origin, Engine::RaycastHit& hit, int count,
          Point&& point) {
    Vec3 start = origin.Position(), previous = start;
    for (int i = 1; i <= count; ++i) {
        Vec3 local = ArcPoint(i, step, velocity, target);
        // The offsets are laid from the start unturned by the origin's rotation.
        Vec3 world = start + local;
        // Each segment starts where the last one ended, so the whole polyline is tested without
        // gaps.
        if (Engine::Physics::Linecast(previous, world, hit)) {
            point(origin.InverseTransformPoint(hit.Point));
            return true;
        }
        point(local);
        previous = world;
    }
    return false;
}

} // namespace

Vec3 CalcThrowDirection(const Engine::Transform& begin, const Engine::Transform& end, float energy) {
    Throw t(begin.InverseTransformPoint(end.Position()), energy);
    if (t.speed < Least) return Vec3(0);
    Vec2 v = t.Velocity();
    // Dividing by the distance makes the flat offset a unit direction, which is then scaled by the
    // horizontal speed.
    return t.flat * (v.x / t.distance) + EM::Up * v.y;
}

Vec3 CalcThrowDirection(const Engine::Transform& begin, Vec3 end, float energy) {
    Throw t(end - begin.Position(), energy);
    if (t.speed < Least) return Vec3(0);
    Vec2 v = t.Velocity();
    return t.flat * (v.x / t.distance) + EM::Up * v.y;
}

void TraceBallisticTrajectory(const Engine::Transform& begin, const Engine::Transform& end, std::vector<Vec3>& points,
                              int count, float energy) {
    points.clear();
    // The start is stored before the checks, so a throw that is too weak or too short still leaves
    // one point.
    points.push_back(Vec3(0));
    Vec3 offset = begin.InverseTransformPoint(end.Position());
    Throw t(offset, energy);
    if (t.speed < Least || t.distance < Least) return;
    SolveUntilCollision(points, t.flat / float(count), t.Velocity(), {t.distance, offset.y}, begin, count);
}

bool BallisticLinecast(const Engine::Transform& begin, const Engine::Transform& end, Engine::RaycastHit& hit, int count,
                       float energy) {
    Vec3 offset = begin.InverseTransformPoint(end.Position());
    Throw t(offset, energy);
    if (t.speed < Least || t.distance < Least) return false;
    SolveUntilCollisionNonAlloc(t.flat / float(count), t.Velocity(), {t.distance, offset.y}, begin, hit, count);
    return true;
}

// Appends the arc with no collision test. The start is not added and old points are not cleared;
// both are left to the caller.
void SolveAsKinematic(std::vector<Vec3>& points, Vec3 step, Vec2 velocity, Vec2 target, int count) {
    for (int i = 1; i <= count; ++i) points.push_back(ArcPoint(i, step, velocity, target));
}

void SolveUntilCollision(std::vector<Vec3>& points, Vec3 step, Vec2 velocity, Vec2 target,
                         const Engine::Transform& origin, int count) {
    Engine::RaycastHit hit;
    Walk(step, velocity, target, origin, hit, count, [&](Vec3 p) { points.push_back(p); });
}

void SolveUntilCollisionNonAlloc(Vec3 step, Vec2 velocity, Vec2 target, const Engine::Transform& origin,
                                 Engine::RaycastHit& hit, int count) {
    Walk(step, velocity, target, origin, hit, count, [](Vec3) {});
}

bool IsClosing(const Engine::RigidBody& rb, const Engine::RigidBody& target) {
    // The sign is that of the change in distance; equal velocities or equal positions give 0 and
    // so false.
    return EM::Dot(target.Velocity() - rb.Velocity(), target.Position() - rb.Position()) > 0;
}

void Turn(Engine::RigidBody& rb, Engine::Quat q) {
    rb.SetVelocity(q * rb.Velocity());
    rb.SetRotation(rb.Rotation() * q);
}

} // namespace Game::Tools::Extensions
