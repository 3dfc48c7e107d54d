#pragma once
// A ball around a point of its object. A non-uniform scale uses its largest axis.

#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider final : public Collider {
public:
    static void Describe(Fields& fields);

    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    float Radius() const { return radius_; }
    void SetRadius(float radius); ///< metres, before the object's scale

    ColliderShape Shape() const override;

private:
    Vec3 center_{0};
    float radius_ = 0.5f;
};

} // namespace Engine
