#pragma once
// The physical body that takes a person's place when they are knocked down: which bones carry a collider, how
// big and heavy each is, and how far each joint may turn, as data for the physics layer. Sizes follow the
// skeleton, so a tall or heavy person falls as one.

#include "art/characters/Skeleton.h"

namespace Art::Characters {

enum class ColliderShape : uint8_t { Capsule, Box, Sphere };

struct RagdollBody {
    std::string_view Bone;
    ColliderShape Shape;
    Vec3 Centre;  ///< model space at rest, metres
    Vec3 Axis;    ///< a capsule's long axis, or a box's height axis
    float Radius; ///< metres; capsule and sphere
    float Length; ///< metres between a capsule's end centres
    Vec3 Size;    ///< metres; a box's width, height along Axis and depth
    float Mass;   ///< kilograms
};

enum class JointKind : uint8_t { Hinge, Cone };

/// A hinge turns about Axis from Low to High degrees. A cone twists about Axis (along the child bone) from
/// Low to High and swings it up to Swing degrees one way and Swing2 the other.
struct RagdollJoint {
    std::string_view Bone;   ///< the child body
    std::string_view Parent; ///< the body it hangs from
    JointKind Kind;
    Vec3 Anchor; ///< model space at rest
    Vec3 Axis;
    float Low, High;
    float Swing, Swing2;
};

struct RagdollDescription {
    std::vector<RagdollBody> Bodies;
    std::vector<RagdollJoint> Joints;
    float Mass() const;
};

/// `mass` in kilograms, shared out by body; `thickness` widens the limbs' colliders with the build.
RagdollDescription RagdollFor(const Skeleton& skeleton, float mass = 75, float thickness = 1);

} // namespace Art::Characters
