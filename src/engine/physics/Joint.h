#pragma once
// Holds the object's rigid body to another body, or to the world. The joint's frame sits at Anchor with its
// main axis along Axis, both in the object's own space. Where that frame lies on the connected body is taken
// from the rest pose of the two objects, taken once when the joint first wakes (or first meets a new
// connected body), so a ragdoll posed while inactive keeps the limits it was built with.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class RigidBody;
struct JointState;

class Joint : public Component {
public:
    ~Joint() override;
    static void Describe(Fields& fields);

    Ref<RigidBody> ConnectedBody; ///< empty: held to the world
    Vec3 Anchor{0};               ///< own object's space
    Vec3 Axis{1, 0, 0};           ///< own object's space
    bool EnableCollision = false; ///< whether the two bodies still collide with each other

    /// Holds the joint to `body` (null: the world) and takes the rest pose from where both stand now, so that
    /// a joint made in code keeps the frames it was built in even when its body is posed before it first steps.
    void Connect(RigidBody* body);

    /// The joint's frame in the object's space: x along Axis, y along the secondary axis.
    Quat LocalFrame() const;

protected:
    Joint() = default;
    /// The frame's y axis in the object's space (made square to Axis).
    virtual Vec3 SecondaryAxis() const;
    JointState* state_ = nullptr;

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Capture();

    // The object's rest pose on the connected body's object (or in the world), unscaled metres.
    Vec3 restPosition_{0};
    Quat restRotation_{1, 0, 0, 0};
    Handle capturedFor_;
    bool captured_ = false;

    friend class PhysicsScene;
};

} // namespace Engine
