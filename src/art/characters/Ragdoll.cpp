/*
 * Turns two fixed tables into a ragdoll for a given skeleton. Each body row spans a collider
 * between two joints, and each joint row ties a body to the one it hangs from, with its limits.
 * RagdollFor reads positions straight from the skeleton it is given, so callers pass it in the
 * pose the physics starts from. Bones named in the tables are looked up without a check and must
 * exist in the skeleton.
 */
#include "art/characters/Ragdoll.h"

#include "art/characters/Posing.h"

#include <array>

namespace Art::Characters {
namespace {

struct BodyRow {
    std::string_view Bone;
    std::string_view Through; ///< the collider runs from Bone's joint to this bone's joint (or tail, for leaves)
    bool ToTail;
    ColliderShape Shape;
    float Radius;    ///< metres at 1.8 m; a box's half depth
    float HalfWidth; ///< metres; boxes only
    float MassShare;
};

// The mass shares add up to 1, so a changed share has to be balanced elsewhere; at 75 kg the chest
// weighs 23.25 kg. The forearm rows run to the hand's tail, so one capsule covers forearm and
// hand.
const std::array<BodyRow, 11> BodyTable = {{
    {"hips", "spine", false, ColliderShape::Box, 0.1f, 0.16f, 0.14f},
    {"chest", "neck", false, ColliderShape::Box, 0.1f, 0.17f, 0.31f},
    {"head", "head", true, ColliderShape::Sphere, 0.11f, 0, 0.08f},
    {"upper_arm.L", "forearm.L", false, ColliderShape::Capsule, 0.05f, 0, 0.03f},
    {"upper_arm.R", "forearm.R", false, ColliderShape::Capsule, 0.05f, 0, 0.03f},
    {"forearm.L", "hand.L", true, ColliderShape::Capsule, 0.04f, 0, 0.025f},
    {"forearm.R", "hand.R", true, ColliderShape::Capsule, 0.04f, 0, 0.025f},
    {"thigh.L", "shin.L", false, ColliderShape::Capsule, 0.075f, 0, 0.12f},
    {"thigh.R", "shin.R", false, ColliderShape::Capsule, 0.075f, 0, 0.12f},
    {"shin.L", "foot.L", false, ColliderShape::Capsule, 0.05f, 0, 0.06f},
    {"shin.R", "foot.R", false, ColliderShape::Capsule, 0.05f, 0, 0.06f},
}};

// Both names must have a row in BodyTable, and Parent is the nearest bone up the chain that has
// one: the chest hangs from the hips, past the spine. The hips have no row, being the root.
struct JointRow {
    std::string_view Bone, Parent;
    JointKind Kind;
    float Low, High, Swing, Swing2; ///< degrees
};

// Elbows bend forwards and knees backwards only; the rest are cones.
const std::array<JointRow, 10> JointTable = {{
    {"chest", "hips", JointKind::Cone, -25, 25, 30, 25},
    {"head", "chest", JointKind::Cone, -50, 50, 45, 35},
    {"upper_arm.L", "chest", JointKind::Cone, -60, 60, 75, 60},
    {"upper_arm.R", "chest", JointKind::Cone, -60, 60, 75, 60},
    {"forearm.L", "upper_arm.L", JointKind::Hinge, 0, 145, 0, 0},
    {"forearm.R", "upper_arm.R", JointKind::Hinge, 0, 145, 0, 0},
    {"thigh.L", "hips", JointKind::Cone, -30, 30, 80, 40},
    {"thigh.R", "hips", JointKind::Cone, -30, 30, 80, 40},
    {"shin.L", "thigh.L", JointKind::Hinge, -145, 0, 0, 0},
    {"shin.R", "thigh.R", JointKind::Hinge, -145, 0, 0, 0},
}};

} // namespace

float RagdollDescription::Mass() const {
    float total = 0;
    for (const RagdollBody& body : Bodies) total += body.Mass;
    return total;
}

RagdollDescription RagdollFor(const Skeleton& skeleton, float mass, float thickness) {
    float scale = skeleton.Height() / ReferenceHeight;
    RagdollDescription ragdoll;
    for (const BodyRow& row : BodyTable) {
        const Bone& bone = skeleton[*skeleton.Find(row.Bone)];
        const Bone& through = skeleton[*skeleton.Find(row.Through)];
        Vec3 start = bone.Head, end = row.ToTail ? through.Tail : through.Head;
        Vec3 axis = Math::Normalize(end - start);
        float length = Math::Distance(start, end);
        // Covers the head's sphere as well as the boxes. Boxes get their thickness below, so
        // applying it here too would square it for their depth; the head stays the same for every
        // build.
        bool trunk = row.Shape != ColliderShape::Capsule;
        float radius = row.Radius * scale * (trunk ? 1.0f : thickness);
        RagdollBody body{row.Bone, row.Shape, (start + end) * 0.5f, axis, radius, 0, {}, row.MassShare * mass};
        // Taking off one radius lets the caps reach half a radius past each end: an upper arm of
        // 0.285 m with radius 0.05 m gets 0.235 m between centres. The floor of zero covers a
        // radius larger than the span.
        if (row.Shape == ColliderShape::Capsule) body.Length = std::max(length - radius, 0.0f);
        if (row.Shape == ColliderShape::Box)
            body.Size = {2 * row.HalfWidth * scale * thickness, length, 2 * radius * thickness};
        ragdoll.Bodies.push_back(body);
    }
    for (const JointRow& row : JointTable) {
        const Bone& bone = skeleton[*skeleton.Find(row.Bone)];
        // BendAxis makes positive turns swing the limb forwards, which is why the elbow's limits
        // are 0 to 145 and the knee's -145 to 0.
        Vec3 axis =
            row.Kind == JointKind::Hinge ? BendAxis(skeleton, row.Bone) : Math::Normalize(bone.Tail - bone.Head);
        ragdoll.Joints.push_back(
            {row.Bone, row.Parent, row.Kind, bone.Head, axis, row.Low, row.High, row.Swing, row.Swing2});
    }
    return ragdoll;
}

} // namespace Art::Characters
