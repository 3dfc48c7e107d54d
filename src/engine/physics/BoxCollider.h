#pragma once
// A box, centred on a point of its object and aligned with it.

#include "engine/physics/Collider.h"

#include <array>

namespace Engine {

class BoxCollider final : public Collider {
public:
    static void Describe(Fields& fields);

    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size); ///< full edge lengths, metres, before the object's scale

    ColliderShape Shape() const override;
    /// The box's eight corners in the world, through its object's transform (and so its scale).
    std::array<Vec3, 8> WorldCorners() const;

private:
    Vec3 center_{0};
    Vec3 size_{1};
};

} // namespace Engine
