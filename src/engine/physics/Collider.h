#pragma once
// The shape of an object for physics. A collider joins the compound of the nearest rigid body on its object or
// above it; without one it is static. A trigger detects overlaps instead of colliding, and never collides with
// its own body. Its layer is its object's. Size, trigger flag, material and layer may change at any time.

#include "engine/core/Bounds.h"
#include "engine/core/MeshData.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine {

class RigidBody;
struct ColliderState;

/// A collider's shape in its own object's space, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind Type = Kind::Box;
    Vec3 Center{0};
    Vec3 Size{1};        ///< box: full edge lengths, metres
    float Radius = 0.5f; ///< sphere and capsule, metres
    float Height = 2;    ///< capsule: end to end, caps included, metres
    int Axis = 1;        ///< capsule: 0 x, 1 y, 2 z
    std::shared_ptr<const MeshData> Mesh;
};

class Collider : public Component {
public:
    ~Collider() override;
    static void Describe(Fields& fields);

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// The material, or null for the default one.
    PhysicsMaterial* Material() const { return material_.Get(); }
    void SetMaterial(PhysicsMaterial* material);
    const PhysicsMaterial& EffectiveMaterial() const;

    /// The body whose compound this collider is part of (or which carries this trigger); null when static.
    RigidBody* AttachedBody() const;
    /// The world box around the shape; empty while the collider is not in the simulation.
    Bounds WorldBounds() const;
    /// True when the world point lies inside the shape (a mesh has no inside).
    bool Contains(Vec3 worldPoint) const;

    virtual ColliderShape Shape() const = 0;

protected:
    /// Subclasses call this when their shape's numbers change.
    void ShapeChanged();
    /// False, with a logged error naming the object, for a value that is not finite.
    bool Accepts(bool finite, const char* what) const;

private:
    void OnEnable() override;
    void OnDisable() override;

    bool isTrigger_ = false;
    Ref<PhysicsMaterial> material_;
    ColliderState* state_ = nullptr;

    friend class PhysicsScene;
};

} // namespace Engine
