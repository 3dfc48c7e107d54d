#pragma once
// The one skeleton that every person of the game shares: bone names as the game looks them up ("metarig/hips",
// "upper_arm.L"), their parents, rest positions and humanoid roles. The rest pose is an A-pose: standing straight,
// facing +z, feet on y = 0, arms hanging 40 degrees below the horizontal; every rest rotation is the identity, so
// a bone's local rotation in a clip is its turn away from this pose. A person's left is -x.

#include "art/kit/Types.h"

#include <optional>
#include <span>
#include <string_view>

namespace Art::Characters {

inline constexpr float ReferenceHeight = 1.8f; ///< metres; the bone table is written for this height
inline constexpr float ArmDropDegrees = 40;    ///< how far the rest pose's arms hang below the horizontal

struct Bone {
    std::string_view Name;
    int Parent = -1;       ///< index into the skeleton's bones; -1 for the root
    Vec3 Head;             ///< the joint, in model space (metres)
    Vec3 Tail;             ///< where the bone points to: its child's joint, or the end of a leaf
    std::string_view Role; ///< humanoid role ("LeftUpperArm"), empty for bones without one
};

/// One (name, parent, local position, local rotation) per bone, parents first, for the scene layer to turn into
/// a tree of transforms.
struct BoneNode {
    std::string_view Name;
    int Parent = -1;
    Vec3 LocalPosition;
    Quat LocalRotation = Math::Identity;
};

/// A point where an accessory is hung: a hat on the head, a bracelet on the wrist.
struct AttachmentPoint {
    std::string_view Name; ///< "Hat", "LeftPalm", ...
    int Bone = 0;
    Vec3 LocalPosition; ///< metres from the bone's joint
};

class Skeleton {
public:
    /// `height` in metres from the soles to the crown; `shoulderWidth` scales the shoulders' and hips' spread
    /// (1 = average), so a heavy body stands wider on the same bones.
    explicit Skeleton(float height = ReferenceHeight, float shoulderWidth = 1);

    std::span<const Bone> Bones() const { return bones_; }
    const Bone& operator[](int index) const { return bones_[size_t(index)]; }
    int Count() const { return int(bones_.size()); }
    float Height() const { return height_; }
    std::optional<int> Find(std::string_view name) const;
    /// The bone that plays a humanoid role ("Hips", "LeftLowerLeg"), as the animation layer names them.
    std::optional<int> FindRole(std::string_view role) const;
    /// "metarig/hips/spine" for the spine: the path from the model's root object.
    std::string Path(int index) const;

    std::vector<BoneNode> Nodes() const;
    std::span<const AttachmentPoint> AttachmentPoints() const { return attachments_; }

private:
    friend Skeleton RestSkeleton(const Skeleton& skeleton);
    float height_;
    std::vector<Bone> bones_;
    std::vector<AttachmentPoint> attachments_;
};

/// Every humanoid role that the skeleton fills, in the animation layer's order.
std::span<const std::string_view> HumanoidRoles();

} // namespace Art::Characters
