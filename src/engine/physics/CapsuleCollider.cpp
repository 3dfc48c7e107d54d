/*
 * Holds a capsule's centre, radius, height and axis, and builds a ColliderShape from them on
 * request. A setter stores an accepted new value first and calls ShapeChanged last, so that
 * anything reading Shape from there sees the new number.
 */
#include "engine/physics/CapsuleCollider.h"

namespace Engine {

static const bool capsuleColliderRegistered = Engine::Register<CapsuleCollider>();

void CapsuleCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields.Add("Center", &CapsuleCollider::center_)
        .Add("Radius", &CapsuleCollider::radius_)
        .Add("Height", &CapsuleCollider::height_)
        .Add("Direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetCenter(Vec3 center) {
    if (!Accepts(Math::IsFinite(center), "center") || center == center_) return;
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (!Accepts(Math::IsFinite(radius), "radius") || radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!Accepts(Math::IsFinite(height), "height") || height == height_) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleAxis direction) {
    if (direction == direction_) return;
    direction_ = direction;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape shape;
    shape.Type = ColliderShape::Kind::Capsule;
    shape.Center = center_;
    shape.Radius = radius_;
    // Raised here and not in the setters, so radius and height can be set in either order: radius
    // 0.5 with height 0.6 gives 1, a sphere.
    shape.Height = std::max(height_, 2 * radius_);
    shape.Axis = int(direction_);
    return shape;
}

} // namespace Engine
