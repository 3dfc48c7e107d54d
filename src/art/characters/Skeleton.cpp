/*
 * Holds the human skeleton as tables and builds sized copies of it. The constructor scales the
 * bone rows to a height, moves the limbs out for the shoulder width, mirrors the sided rows, and
 * then hangs the attachment points on the finished bones. Parents are stored as indices into the
 * same list and come before their children, an order that the posing and model code relies on when
 * it walks the bones once. Bones carry no rotation of their own, so heads and tails are plain
 * model-space points.
 */
#include "art/characters/Skeleton.h"

#include <array>
#include <cmath>

namespace Art::Characters {
namespace {

// The bones at the reference height. Sided rows are written for the left side with x as the distance out from
// the middle; the right side is their mirror image.
struct BoneRow {
    std::string_view Left, Right;             ///< names; Right is empty for a bone on the middle line
    std::string_view ParentLeft, ParentRight; ///< the same side's parent
    Vec3 Head, Tail;
    std::string_view LeftRole, RightRole;
    bool Spreads; ///< moves out with the shoulder width
};

// The arm hangs along this direction from the shoulder joint (left arm, x outwards).
const Vec3 ArmDirection = {std::cos(ArmDropDegrees * Math::Deg2Rad), -std::sin(ArmDropDegrees* Math::Deg2Rad), 0};
constexpr Vec3 ShoulderJoint = {0.185f, 1.445f, -0.01f};
constexpr Vec3 HipJoint = {0.095f, 0.94f, 0};
// Measured along the arm from ShoulderJoint, these put the elbow at 0.285 m, the wrist at 0.54 m
// and the hand's tail at 0.72 m.
constexpr float UpperArmLength = 0.285f, ForearmLength = 0.255f, HandLength = 0.18f; // metres

// ArmDirection is computed at start-up, and objects in one source file are initialised in the
// order they are defined, so it has to stay above the tables that use it.
Vec3 AlongArm(float distance) { return ShoulderJoint + ArmDirection * distance; }

// clang-format off
const std::array<BoneRow, 14> BoneTable = {{
    // left           right          parent left    parent right   joint (head)             tail
    {"metarig",     {},            {},            {},            {0, 0, 0},               {0, 0.97f, 0},
     {}, {}, false},
    {"hips",        {},            "metarig",     {},            {0, 0.97f, 0},           {0, 1.09f, 0},
     "Hips", {}, false},
    {"spine",       {},            "hips",        {},            {0, 1.09f, 0},           {0, 1.24f, 0},
     "Spine", {}, false},
    {"chest",       {},            "spine",       {},            {0, 1.24f, 0},           {0, 1.47f, -0.01f},
     "Chest", {}, false},
    {"neck",        {},            "chest",       {},            {0, 1.47f, -0.01f},      {0, 1.58f, 0},
     "Neck", {}, false},
    {"head",        {},            "neck",        {},            {0, 1.58f, 0},           {0, 1.8f, 0},
     "Head", {}, false},
    {"shoulder.L",  "shoulder.R",  "chest",       "chest",       {0.03f, 1.43f, 0.01f},   ShoulderJoint,
     "LeftShoulder", "RightShoulder", true},
    {"upper_arm.L", "upper_arm.R", "shoulder.L",  "shoulder.R",  ShoulderJoint,           AlongArm(UpperArmLength),
     "LeftUpperArm", "RightUpperArm", true},
    {"forearm.L",   "forearm.R",   "upper_arm.L", "upper_arm.R", AlongArm(UpperArmLength),
     AlongArm(UpperArmLength + ForearmLength), "LeftLowerArm", "RightLowerArm", true},
    {"hand.L",      "hand.R",      "forearm.L",   "forearm.R",   AlongArm(UpperArmLength + ForearmLength),
     AlongArm(UpperArmLength + ForearmLength + HandLength), "LeftHand", "RightHand", true},
    {"thigh.L",     "thigh.R",     "hips",        "hips",        HipJoint,                {0.095f, 0.515f, 0.005f},
     "LeftUpperLeg", "RightUpperLeg", true},
    {"shin.L",      "shin.R",      "thigh.L",     "thigh.R",     {0.095f, 0.515f, 0.005f}, {0.095f, 0.085f, -0.01f},
     "LeftLowerLeg", "RightLowerLeg", true},
    {"foot.L",      "foot.R",      "shin.L",      "shin.R",      {0.095f, 0.085f, -0.01f}, {0.095f, 0.02f, 0.125f},
     "LeftFoot", "RightFoot", true},
    {"toe.L",       "toe.R",       "foot.L",      "foot.R",      {0.095f, 0.02f, 0.125f}, {0.095f, 0.02f, 0.2f},
     "LeftToes", "RightToes", true},
}};
// clang-format on

struct AttachmentRow {
    std::string_view Name, Bone;
    // Measured from the bone's head along the model's axes, in the A-pose; RestSkeleton turns the
    // arm points along with their bones.
    Vec3 Offset; ///< metres at the reference height
};

// Unlike the bones, these rows are not mirrored, so each side is written out with its own sign.
// ArmDirection points to +x, the right side, which is why LeftPalm negates its x.
const std::array<AttachmentRow, 11> AttachmentTable = {{
    {"Hat", "head", {0, 0.2f, 0}},
    {"Glass", "head", {0, 0.1f, 0.09f}},
    {"Mask", "head", {0, 0.05f, 0.1f}},
    {"LeftBracelet", "hand.L", {0, 0, 0}},
    {"RightBracelet", "hand.R", {0, 0, 0}},
    {"LeftHuckle", "thigh.L", {-0.07f, -0.04f, 0}},
    {"RightHuckle", "thigh.R", {0.07f, -0.04f, 0}},
    {"LeftPalm", "hand.L", Vec3(-ArmDirection.x, ArmDirection.y, 0) * 0.08f},
    {"RightPalm", "hand.R", ArmDirection * 0.08f},
    {"LeftToe", "toe.L", {0, 0, 0}},
    {"RightToe", "toe.R", {0, 0, 0}},
}};

// The spelling must match the roles in BoneTable, since FindRole compares strings. The order is
// separate from the bone indices, and metarig has no role.
const std::array<std::string_view, 21> RoleOrder = {
    "Hips",         "Spine",    "Chest",         "Neck",          "Head",          "LeftShoulder", "LeftUpperArm",
    "LeftLowerArm", "LeftHand", "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand",    "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot", "LeftToes",      "RightUpperLeg", "RightLowerLeg", "RightFoot",    "RightToes"};

} // namespace

// Gives 22 bones: the six middle ones at 0 to 5, then eight on the left and eight on the right.
// Height scales everything evenly, while shoulderWidth is a factor, with 1 leaving the table's
// positions as they are.
Skeleton::Skeleton(float height, float shoulderWidth) : height_(height) {
    float scale = height / ReferenceHeight;
    auto place = [&](Vec3 p, bool spreads, float side, Vec3 rootOfChain) {
        // A spreading chain moves out as a whole, so limbs keep their length at any width.
        Vec3 shifted = spreads ? p + Vec3(rootOfChain.x * (shoulderWidth - 1), 0, 0) : p;
        // The shift comes before the mirroring, so both sides move away from the middle. At a
        // shoulderWidth of 1.2 the shoulder joint goes from 0.185 to 0.222 m, and on the left to
        // -0.222 m, before scaling.
        return Vec3(shifted.x * side, shifted.y, shifted.z) * scale;
    };
    // Only bones already added are searched. The empty parent name of metarig gives -1, which
    // marks the root; a row placed before its parent would get -1 as well and come loose from the
    // body.
    auto parentIndex = [&](std::string_view name) {
        for (size_t i = 0; i < bones_.size(); ++i)
            if (bones_[i].Name == name) return int(i);
        return -1;
    };
    // Middle bones first, then the whole left side, then the right, so every parent comes before its children.
    for (float side : {0.0f, -1.0f, 1.0f})
        for (const BoneRow& row : BoneTable) {
            bool sided = !row.Right.empty();
            // The first pass takes the middle rows only, and the other two take the sided rows
            // only.
            if (sided != (side != 0)) continue;
            // The chain is told by the row's own head height: above 1.2 m it shifts with the
            // shoulder, otherwise with the hip. A new or moved row has to fall on the right side
            // of that limit.
            Vec3 chainRoot = row.Head.y > 1.2f ? ShoulderJoint : HipJoint;
            float mirror = sided ? side : 1.0f;
            bones_.push_back({side > 0 ? row.Right : row.Left, parentIndex(side > 0 ? row.ParentRight : row.ParentLeft),
                              place(row.Head, row.Spreads, mirror, chainRoot),
                              place(row.Tail, row.Spreads, mirror, chainRoot),
                              side > 0 ? row.RightRole : row.LeftRole});
        }
    // Runs after the bones are complete, because Find is used without a check and each row's bone
    // must be there. Offsets are scaled but not widened, as the bone has already moved.
    for (const AttachmentRow& row : AttachmentTable)
        attachments_.push_back({row.Name, *Find(row.Bone), row.Offset * scale});
}

std::optional<int> Skeleton::Find(std::string_view name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].Name == name) return int(i);
    return std::nullopt;
}

// An empty role matches nothing; without that test it would return metarig, whose role is empty.
std::optional<int> Skeleton::FindRole(std::string_view role) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (!role.empty() && bones_[i].Role == role) return int(i);
    return std::nullopt;
}

// Climbs from the bone to the root and puts each parent in front, so "thigh.L" gives
// "metarig/hips/thigh.L". The index must be valid, since it is not checked.
std::string Skeleton::Path(int index) const {
    std::string path(bones_[size_t(index)].Name);
    for (int p = bones_[size_t(index)].Parent; p >= 0; p = bones_[size_t(p)].Parent)
        path = std::string(bones_[size_t(p)].Name) + "/" + path;
    return path;
}

// Heads become offsets from the parent's head, and the root keeps its own. At the reference height
// the head bone gets (0, 0.11, 0.01), from (0, 1.58, 0) less the neck's (0, 1.47, -0.01).
std::vector<BoneNode> Skeleton::Nodes() const {
    std::vector<BoneNode> nodes;
    for (const Bone& bone : bones_)
        nodes.push_back({bone.Name, bone.Parent,
                         bone.Parent < 0 ? bone.Head : bone.Head - bones_[size_t(bone.Parent)].Head, Math::Identity});
    return nodes;
}

// The span views a constant table that lasts as long as the program, so callers may keep it.
std::span<const std::string_view> HumanoidRoles() { return RoleOrder; }

} // namespace Art::Characters
