/*
 * Stores a box's centre and full edge lengths, hands them to physics through Shape, and works out
 * its world corners. Each setter drops non-finite or unchanged values before it stores one and
 * calls ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

namespace Engine {

static const bool boxColliderRegistered = Engine::Register<BoxCollider>();

void BoxCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields.Add("Center", &BoxCollider::center_).Add("Size", &BoxCollider::size_);
}

void BoxCollider::SetCenter(Vec3 center) {
    if (!Accepts(Math::IsFinite(center), "center") || center == center_) return;
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vec3 size) {
    if (!Accepts(Math::IsFinite(size), "size") || size == size_) return;
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape shape;
    shape.Type = ColliderShape::Kind::Box;
    shape.Center = center_;
    shape.Size = size_;
    return shape;
}

std::array<Vec3, 8> BoxCollider::WorldCorners() const {
    const Vec3 half = size_ * 0.5f;
    std::array<Vec3, 8> corners;
    // The low three bits of k choose the signs of x, y and z: k = 5 (binary 101) gives +x, -y, +z.
    for (size_t k = 0; k < corners.size(); ++k)
        corners[k] = GetTransform().TransformPoint(
            center_ + Vec3(k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z));
    return corners;
}

} // namespace Engine
