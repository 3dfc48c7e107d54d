/*
 * Measures how much of the camera boom is free by casting rays or a sphere back from the look
 * point, and how far the look point may stand out from the head. The boom classes differ in how
 * they gather hits; each passes them to Walk, which sorts and classes them, reports see-through
 * objects to the fader and shortens the boom at the nearest solid one. TargetCollision does its
 * own, simpler pass. Tuning values and tags are read from the configuration on each call, so a
 * changed value counts from the next cast.
 */
#include "game/camera/collision/ViewCollision.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/camera/collision/CollisionMarkers.h"
#include "game/camera/collision/TransparencyManager.h"
#include "game/camera/config/Config.h"

#include <algorithm>

namespace Game::Character::CollisionSystem {

namespace EM = Engine::Math;

namespace {

/// Casts a ray through everything the camera sees and appends its hits.
void CastAll(Engine::Vec3 origin, Engine::Vec3 direction, float length, std::span<Engine::RaycastHit> buffer,
             std::vector<Engine::RaycastHit>& into) {
    if (EM::LengthSquared(direction) <= 0 || length <= 0) return;
    int count = Engine::Physics::RaycastAll(origin, direction, buffer, length, CameraCastLayers());
    // Only the first `count` places belong to this cast; the rest of a reused buffer may still
    // hold hits of an earlier one.
    into.insert(into.end(), buffer.begin(), buffer.begin() + count);
}

// A hit without a collider is classed Ignore, so Walk can use the collider of a hit of any other
// class without testing it.
CollisionClass ClassOf(const Engine::RaycastHit& hit, const Config::Config& config) {
    if (!hit.Collider) return CollisionClass::Ignore;
    return ViewCollision::GetCollisionClass(*hit.Collider, config.StringOrEmpty("IgnoreCollisionTag"),
                                            config.StringOrEmpty("TransparentCollisionTag"));
}

} // namespace

// When no layer has that name the index is negative, and the camera then sees every layer.
Engine::LayerMask CameraCastLayers() {
    int ignore = Engine::Layers::FromName("IgnoreRaycast");
    return ignore >= 0 ? Engine::LayerMask::All().Without(ignore) : Engine::LayerMask::All();
}

CollisionClass ViewCollision::GetCollisionClass(const Engine::Collider& collider, std::string_view ignoreTag,
                                                std::string_view transparentTag) {
    // The order of the tests settles objects that match more than one. A trigger never blocks the
    // boom, however it is marked. An object marked both ignored and see-through is not faded while
    // the ignoring applies; in a camera mode its marker does not list, it falls through to the
    // see-through test.
    if (collider.IsTrigger()) return CollisionClass::Trigger;
    Engine::SceneObject& object = collider.Owner();
    // A marked object takes its children with it: a vehicle's body carries its further boxes (a helicopter's
    // tail, a truck's load) as child objects, and a knocked-down person his limbs.
    auto* ignore = object.GetInParent<IgnoreCollision>(true);
    if ((ignore && ignore->IsWorkingForCurrentCamera()) || object.CompareTag(ignoreTag)) return CollisionClass::Ignore;
    if (object.GetInParent<TransparentCollision>(true) || object.CompareTag(transparentTag))
        return CollisionClass::IgnoreTransparent;
    return CollisionClass::Collision;
}

void ViewCollision::UpdateTransparency(const Engine::Collider& collider) {
    // It is the collider's own object that fades, even when the marker was found on a parent.
    TransparencyManager::Instance().UpdateObject(collider.Owner());
}

float ViewCollision::Walk(std::vector<Engine::RaycastHit>& hits, float distance, float tolerance, float extra) const {
    std::sort(hits.begin(), hits.end(), RayHitComparer{});
    float result = distance;
    bool solid = false;
    for (const Engine::RaycastHit& hit : hits) {
        CollisionClass kind = ClassOf(hit, *config_);
        // Only the nearest solid hit sets the length, but the loop runs on, so see-through objects
        // farther along are still reported and stay faded.
        if (kind == CollisionClass::Collision && !solid) {
            result = hit.Distance - tolerance + extra;
            solid = true;
        } else if (kind == CollisionClass::IgnoreTransparent) {
            UpdateTransparency(*hit.Collider);
        }
    }
    // With a boom of 4, a tolerance of 0.2, no extra and a MinDistance of 0.5, a wall at 2.5 gives
    // 2.3, while a wall at 0.4 gives 0.2, which is raised to 0.5.
    return EM::Clamp(result, config_->GetFloat("MinDistance"), distance);
}

float SimpleCollision::Process(Engine::Vec3 cameraTarget, Engine::Vec3 cameraDir, float distance) {
    float tolerance = config_->GetFloat("RaycastTolerance");
    std::array<Engine::RaycastHit, 32> buffer;
    hits_.clear();
    // The ray runs past the end of the boom by the tolerance, so a wall just behind the camera
    // counts too: with a boom of 4 and a tolerance of 0.2, a wall at 4.1 shortens it to 3.9.
    CastAll(cameraTarget, -cameraDir, tolerance + distance, buffer, hits_);
    return Walk(hits_, distance, tolerance, 0);
}

float SphericalCollision::Process(Engine::Vec3 cameraTarget, Engine::Vec3 cameraDir, float distance) {
    float tolerance = config_->GetFloat("SphereCastTolerance");
    float radius = config_->GetFloat("SphereCastRadius");
    // The sphere starts one radius ahead of the look point, so its rear just touches that point.
    // With a radius of 0.3, a sweep of 2 m brings the centre to 1.7 m behind the look point and
    // the rear to 2 m.
    Engine::Vec3 start = cameraTarget + cameraDir * radius;
    std::array<Engine::Ref<Engine::Collider>, 16> overlaps;
    int count = Engine::Physics::OverlapSphere(start, radius, overlaps, CameraCastLayers());
    bool inside = false;
    for (int i = 0; i < count && !inside; ++i)
        if (overlaps[size_t(i)]) {
            // The overlap test yields bare colliders; an otherwise empty hit lets ClassOf judge
            // them by the same rules as the casts. Standing in a trigger or a see-through object
            // therefore does not count as inside.
            Engine::RaycastHit probe;
            probe.Collider = overlaps[size_t(i)];
            inside = ClassOf(probe, *config_) == CollisionClass::Collision;
        }
    std::array<Engine::RaycastHit, 32> buffer;
    hits_.clear();
    if (inside) {
        CastAll(start + cameraDir * radius, -cameraDir, tolerance + (distance - radius), buffer, hits_);
    } else {
        int found =
            Engine::Physics::SphereCastAll(start, radius, -cameraDir, buffer, radius + distance, CameraCastLayers());
        hits_.insert(hits_.end(), buffer.begin(), buffer.begin() + found);
    }
    return Walk(hits_, distance, tolerance, 0);
}

float VolumetricCollision::Process(Engine::Vec3 cameraTarget, Engine::Vec3 cameraDir, float distance) {
    float tolerance = config_->GetFloat("RaycastTolerance");
    Engine::Vec2 cone = config_->GetVector2("ConeRadius");
    // At most the ten rays there are.
    float segments = std::min(config_->GetFloat("ConeSegments"), float(maxRays));
    Engine::Vec3 side = EM::Cross(cameraDir, EM::Up);
    Engine::Vec3 span{0};
    static const Engine::Vec3 nudges[4] = {EM::Left, EM::Forward, EM::Right, EM::Back};
    for (int a = 0; float(a) < segments; ++a) {
        Engine::Quat q = EM::AngleAxis(float(a) / segments * 360.0f, cameraDir);
        Engine::Vec3 nearPoint = q * (side * cone.x);
        Engine::Vec3 farPoint = q * (side * cone.y);
        Engine::Vec3 origin = cameraTarget + nearPoint;
        Engine::Vec3 end = cameraTarget - cameraDir * distance + farPoint;
        span = end - origin;
        rays_[size_t(a)].Origin = origin;
        if (a < 4) rays_[size_t(a)].Direction = EM::Normalize(span + nudges[a]);
    }
    // The last span serves for all rays, because each is the boom plus an equally long step at
    // right angles to it. For a level view, a boom of 4 and cone radii of 0.1 and 3.1, the step is
    // 3 and the length 5.
    float length = EM::Length(span);
    hits_.clear();
    for (const Ray& ray : rays_) CastAll(ray.Origin, ray.Direction, tolerance + length, currentHits_, hits_);
    // The negative offset keeps the camera a further half metre off: a wall at 3 with a tolerance
    // of 0.1 gives 2.4.
    return Walk(hits_, distance, tolerance, offset);
}

float TargetCollision::CalculateTarget(Engine::Vec3 targetHead, Engine::Vec3 cameraTarget) {
    float radius = config_->GetFloat(Targetsphereradius);
    float span = EM::Distance(targetHead, cameraTarget);
    if (span <= 0) return 1; // the look point is the head: nothing can lie between them
    Engine::Vec3 along = (cameraTarget - targetHead) / span;
    hits_.clear();
    CastAll(targetHead, along, radius + 1, currentHits_, hits_);
    std::sort(hits_.begin(), hits_.end(), RayHitComparer{});
    std::string_view ignoreTag = config_->StringOrEmpty(Ignorecollisiontag);
    std::string_view transparentTag = config_->StringOrEmpty(Transparentcollisiontag);
    // See-through hits are passed over here without being reported to the fader. With a span of
    // 0.8 and a radius of 0.2, a solid hit at 0.6 gives 0.5, one at 0.1 gives 0, and one at 1.1
    // lies beyond the look point's margin and gives 1.
    for (const Engine::RaycastHit& hit : hits_)
        if (hit.Collider &&
            ViewCollision::GetCollisionClass(*hit.Collider, ignoreTag, transparentTag) == CollisionClass::Collision)
            return EM::Clamp01((hit.Distance - radius) / span);
    return 1;
}

} // namespace Game::Character::CollisionSystem
