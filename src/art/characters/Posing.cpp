#include "art/characters/Posing.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Art::Characters {

Pose RestPose(const Skeleton& skeleton) { return Pose(size_t(skeleton.Count()), Math::Identity); }

void Turn(Pose& pose, const Skeleton& skeleton, std::string_view bone, Vec3 axis, float degrees) {
    std::optional<int> index = skeleton.Find(bone);
    if (!index) return;
    // Rest rotations are identities, so a model-space axis is a local one as long as the parents are at rest;
    // for posed parents the turn is taken in the bone's own frame, which is what a clip does.
    pose[size_t(*index)] = pose[size_t(*index)] * Math::AngleAxis(degrees, axis);
}

Vec3 BendAxis(const Skeleton& skeleton, std::string_view bone) {
    std::optional<int> index = skeleton.Find(bone);
    if (!index) return Math::Right;
    const Bone& b = skeleton[*index];
    return Math::Normalize(Math::Cross(b.Tail - b.Head, Math::Forward));
}

Pose StandingPose(const Skeleton& skeleton) {
    Pose pose = RestPose(skeleton);
    // The left arm hangs along -x; turning it about +z swings it down to the side. The right arm mirrors that.
    const float drop = 90 - ArmDropDegrees - 12;
    Turn(pose, skeleton, "upper_arm.L", Math::Forward, drop);
    Turn(pose, skeleton, "upper_arm.R", Math::Forward, -drop);
    for (std::string_view elbow : {"forearm.L", "forearm.R"})
        Turn(pose, skeleton, elbow, BendAxis(skeleton, elbow), 12);
    return pose;
}

std::vector<Mat4> SkinMatrices(const Skeleton& skeleton, std::span<const Quat> pose) {
    std::vector<Mat4> world(size_t(skeleton.Count()));
    std::vector<Mat4> skin(world.size());
    for (int b = 0; b < skeleton.Count(); ++b) {
        const Bone& bone = skeleton[b];
        Vec3 offset = bone.Parent < 0 ? bone.Head : bone.Head - skeleton[bone.Parent].Head;
        Mat4 local = glm::translate(Mat4(1), offset) * glm::mat4_cast(pose[size_t(b)]);
        world[size_t(b)] = bone.Parent < 0 ? local : world[size_t(bone.Parent)] * local;
        skin[size_t(b)] = world[size_t(b)] * glm::translate(Mat4(1), -bone.Head);
    }
    return skin;
}

MeshData Posed(const MeshData& mesh, const Skeleton& skeleton, std::span<const Quat> pose) {
    MeshData posed = mesh;
    if (!mesh.Skinned()) return posed;
    std::vector<Mat4> skin = SkinMatrices(skeleton, pose);
    for (size_t v = 0; v < mesh.Positions.size(); ++v) {
        Mat4 blended(0);
        for (int k = 0; k < 4; ++k)
            if (float w = mesh.Weights[v][k]; w > 0) blended += skin[mesh.Bones[v][k]] * w;
        posed.Positions[v] = Vec3(blended * Vec4(mesh.Positions[v], 1));
        if (!mesh.Normals.empty()) posed.Normals[v] = Math::Normalize(Engine::Mat3(blended) * mesh.Normals[v]);
    }
    return posed;
}

} // namespace Art::Characters
