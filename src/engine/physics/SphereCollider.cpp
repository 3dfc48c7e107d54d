/*
 * Registers the sphere collider and describes its centre and radius, unscaled, to the physics
 * layer. A setter that really changes a value reports it through ShapeChanged().
 */
#include "engine/physics/SphereCollider.h"

namespace Engine {

static const bool sphereColliderRegistered = Engine::Register<SphereCollider>();

void SphereCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields.Add("Center", &SphereCollider::center_).Add("Radius", &SphereCollider::radius_);
}

void SphereCollider::SetCenter(Vec3 center) {
    // Refused and equal values both stop here, so they cause no rebuilding of the shape.
    if (!Accepts(Math::IsFinite(center), "center") || center == center_) return;
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (!Accepts(Math::IsFinite(radius), "radius") || radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape shape;
    shape.Type = ColliderShape::Kind::Sphere;
    shape.Center = center_;
    shape.Radius = radius_;
    return shape;
}

} // namespace Engine
