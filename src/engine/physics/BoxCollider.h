#pragma once
// A box, centred on a point of its object and aligned with it.

#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider final : public Collider {
public:
    static void Describe(Fields& fields);

    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size); ///< full edge lengths, metres, before the object's scale

    ColliderShape Shape() const override;

private:
    Vec3 center_{0};
    Vec3 size_{1};
};

} // namespace Engine
