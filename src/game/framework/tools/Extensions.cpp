/*
 * Turns points, rotations and transforms into directions, rays, hits and matching children. Most
 * helpers are a single expression on their arguments, but RaycastFromScreen asks the physics and
 * RandomChild draws from a shared random stream. FastMath finds where a segment crosses a
 * rectangle by handing its edges to Intersects one at a time. DestroyChildrens and CopyTransforms
 * are the ones that change the transforms they are given, the latter by calling itself for each
 * matched pair of children.
 */
#include "game/framework/tools/Extensions.h"

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <deque>

namespace Game::Tools::Extensions {

using Engine::Quat;
using Engine::Vec3;
using Engine::Math::Normalize;

Vec3 DirectionTo(Vec3 origin, Vec3 destination) { return Normalize(destination - origin); }
Vec3 DirectionFrom(Vec3 origin, Vec3 destination) { return Normalize(origin - destination); }
Vec3 Horizontal(Vec3 v) { return {v.x, 0, v.z}; }
Vec3 Vertical(Vec3 v) { return {0, v.y, 0}; }
// The second argument is added to the height and does not replace it: a height of 2 with y = 3
// gives 5.
Vec3 Vertical(Vec3 v, float y) { return {0, v.y + y, 0}; }
// The difference is passed on without being normalized, so it carries the distance between the
// points as well as the direction.
Engine::Ray ToRay(Vec3 origin, Vec3 destination) { return {origin, destination - origin}; }

Vec3 ToScreen(Vec3 world, const Engine::Camera& camera) { return camera.WorldToScreenPoint(world); }
Vec3 ToWorld(Vec3 screen, const Engine::Camera& camera) { return camera.ScreenToWorldPoint(screen); }
Engine::Ray ToRay(Engine::Vec2 screen, const Engine::Camera& camera) { return camera.ScreenPointToRay(screen); }

bool RaycastFromScreen(Engine::Vec2 screen, const Engine::Camera& camera, Engine::RaycastHit& hit, float maxDistance,
                       Engine::LayerMask mask, const std::function<bool(const Engine::RaycastHit&)>& accept) {
    Engine::Ray ray = camera.ScreenPointToRay(screen);
    if (!Engine::Physics::Raycast(ray.Origin, ray.Direction, hit, maxDistance, mask)) return false;
    // An empty function must not be called, so a missing filter counts as a yes. The filter sees
    // this one hit only: a refusal ends the search and does not look for anything behind it.
    return !accept || accept(hit);
}

Vec3 DirectionTo(const Engine::Transform& t, const Engine::Transform& other) {
    return Normalize(other.Position() - t.Position());
}
Vec3 DirectionTo(const Engine::Transform& t, Vec3 position) { return Normalize(position - t.Position()); }
Vec3 DirectionFrom(const Engine::Transform& t, const Engine::Transform& other) {
    return Normalize(t.Position() - other.Position());
}
Vec3 DirectionFrom(const Engine::Transform& t, Vec3 position) { return Normalize(t.Position() - position); }
// The result points from the position to the transform: with t at x = 5 and the position at x = 2
// it is +3.
Vec3 PositionRelativeTo(const Engine::Transform& t, Vec3 position) { return t.Position() - position; }
Vec3 PositionRelativeTo(const Engine::Transform& t, const Engine::Transform& other) {
    return t.Position() - other.Position();
}

// Direct children only. The list is a snapshot, so a caller may reparent children while going
// through it; the pointers own nothing.
std::vector<Engine::Transform*> ChildsEnumerable(const Engine::Transform& t) {
    std::vector<Engine::Transform*> children;
    for (size_t i = 0; i < t.ChildCount(); ++i) children.push_back(&t.Child(i));
    return children;
}

Engine::Transform* FindRecurse(Engine::Transform& root, std::string_view name) {
    // Names are compared when a parent leaves the queue, so the root's own name is never tested.
    std::deque<Engine::Transform*> queue{&root};
    while (!queue.empty()) {
        Engine::Transform* at = queue.front();
        queue.pop_front();
        for (size_t i = 0; i < at->ChildCount(); ++i)
            if (at->Child(i).Owner().Name() == name) return &at->Child(i);
        for (size_t i = 0; i < at->ChildCount(); ++i) queue.push_back(&at->Child(i));
    }
    return nullptr;
}

Engine::Transform* RandomChild(const Engine::Transform& t) {
    // With no children there is no index to draw, and leaving here also keeps the shared random
    // stream where it was.
    if (t.ChildCount() == 0) return nullptr;
    int index = Engine::Random::Shared(Engine::RandomStream::Tools).Range(0, int(t.ChildCount()));
    return &t.Child(size_t(index));
}

void DestroyChildrens(Engine::Transform& t) {
    while (t.ChildCount() > 0) {
        Engine::Transform& child = t.Child(0);
        // Detaching is what lowers ChildCount. The object itself lives until the end of the frame,
        // so without this line the loop would meet the same child forever.
        child.SetParent(nullptr);
        Engine::Destroy(child.Owner());
    }
}

Quat RotationToLocalSpace(Quat space, Quat rotation) {
    // Equal to inverse(rotation) · space, so two equal rotations give the identity. About one
    // shared axis, a space of 90 degrees and a rotation of 30 give 60.
    return Engine::Math::Inverse(Engine::Math::Inverse(space) * rotation);
}

Quat Twist(Quat q, Vec3 axis) {
    axis = Normalize(axis);
    // p is the share of the vector part that lies along the axis. Keeping only w and p, then
    // dividing by their joint length m, gives a unit rotation about that axis.
    float p = q.x * axis.x + q.y * axis.y + q.z * axis.z;
    float m = std::sqrt(q.w * q.w + p * p);
    // Near a half turn about an axis at right angles to `axis` the twist is undefined: no twist then.
    if (m < 0.05f) return Engine::Math::Identity;
    return Quat(q.w / m, axis.x * p / m, axis.y * p / m, axis.z * p / m);
}

// For a unit quaternion this is the squared sine of half the angle: 0 for no turn, 0.5 for 90
// degrees.
float ImaginarySqrMagnitude(Quat q) { return q.x * q.x + q.y * q.y + q.z * q.z; }

// The remainder keeps the shift between 0 and 31; layer 33 therefore reads bit 1.
bool LayerInMask(Engine::LayerMask mask, int layer) { return (mask.Bits >> (unsigned(layer) % 32u)) & 1u; }

} // namespace Game::Tools::Extensions

namespace Game::Tools {

using Engine::Vec3;

bool FastMath::Intersects(Vec3 a1, Vec3 a2, Vec3 b1, Vec3 b2, Vec3& intersection) {
    intersection = Vec3(0);
    float rx = a2.x - a1.x, ry = a2.y - a1.y;
    float sx = b2.x - b1.x, sy = b2.y - b1.y;
    // d is the cross product of the two directions, zero when they are parallel or a segment has
    // no length. For (0,0)-(4,0) and (2,-1)-(2,1), d = 8 and u = v = 0.5, so they meet at (2,0).
    float d = rx * sy - ry * sx;
    if (d == 0) return false;
    float u = ((b1.x - a1.x) * sy - (b1.y - a1.y) * sx) / d;
    float v = ((b1.x - a1.x) * ry - (b1.y - a1.y) * rx) / d;
    // u and v are the fractions along each segment; exactly 0 or 1 counts, so touching ends
    // intersect.
    if (u < 0 || u > 1 || v < 0 || v > 1) return false;
    // The depth is taken from the first segment alone.
    intersection = {a1.x + rx * u, a1.y + ry * u, a1.z + (a2.z - a1.z) * u};
    return true;
}

Vec3 FastMath::LineIntersectionRect(Vec3 start, Vec3 end, const Rect& r) {
    Vec3 hit;
    if (Intersects(start, end, {r.XMax, r.YMin, 0}, {r.XMax, r.YMax, 0}, hit)) return hit;
    if (Intersects(start, end, {r.XMin, r.YMin, 0}, {r.XMin, r.YMax, 0}, hit)) return hit;
    if (Intersects(start, end, {r.XMin, r.YMax, 0}, {r.XMax, r.YMax, 0}, hit)) return hit;
    if (Intersects(start, end, {r.XMin, r.YMin, 0}, {r.XMax, r.YMin, 0}, hit)) return hit;
    return Vec3(0);
}

bool FastMath::PointInRect(Vec3 p, const Rect& r) {
    return r.XMin <= p.x && p.x <= r.XMax && r.YMin <= p.y && p.y <= r.YMax;
}

Vec3 FastMath::SetVectorLength(Vec3 vector, float size) { return Engine::Math::Normalize(vector) * size; }

} // namespace Game::Tools

namespace Game {

float ScreenUtils::ScaleRatio(Engine::IVec2 screen) { return float(screen.x + screen.y) / 3000.0f; }
// A dpi of 0 would scale everything to nothing, so it counts as ratio 1; 320 gives 2.
float ScreenUtils::DpxRatio(float dpi) { return dpi == 0 ? 1.0f : dpi / 160.0f; }

void Utils::CopyTransforms(const Engine::Transform& ethalon, Engine::Transform& subject) {
    subject.SetLocalPose(ethalon.LocalPosition(), ethalon.LocalRotation());
    subject.SetLocalScale(ethalon.LocalScale());
    for (size_t i = 0; i < ethalon.ChildCount(); ++i) {
        const Engine::Transform& model = ethalon.Child(i);
        Engine::Transform* counterpart = nullptr;
        // Same index and same name is the quick case. Otherwise the first subject child of that
        // name is taken, so a different child order still matches. A model child without a
        // namesake is skipped with all below it.
        if (i < subject.ChildCount() && subject.Child(i).Owner().Name() == model.Owner().Name())
            counterpart = &subject.Child(i);
        else
            for (size_t j = 0; j < subject.ChildCount() && !counterpart; ++j)
                if (subject.Child(j).Owner().Name() == model.Owner().Name()) counterpart = &subject.Child(j);
        if (counterpart) CopyTransforms(model, *counterpart);
    }
}

} // namespace Game
