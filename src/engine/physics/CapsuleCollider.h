#pragma once
// A cylinder with round ends along one axis of its object: the shape of people and limbs.

#include "engine/physics/Collider.h"

namespace Engine {

enum class CapsuleAxis { X, Y, Z };

class CapsuleCollider final : public Collider {
public:
    static void Describe(Fields& fields);

    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    float Radius() const { return radius_; }
    void SetRadius(float radius); ///< metres
    float Height() const { return height_; }
    void SetHeight(float height); ///< end to end, caps included, metres; never less than twice the radius
    CapsuleAxis Direction() const { return direction_; }
    void SetDirection(CapsuleAxis direction);

    ColliderShape Shape() const override;

private:
    Vec3 center_{0};
    float radius_ = 0.5f;
    float height_ = 2;
    CapsuleAxis direction_ = CapsuleAxis::Y;
};

} // namespace Engine
