// Bone weights on a lofted limb: normalised, at most four, following the nearest bones and blending at joints.

#include "art/kit/Primitives.h"
#include "art/kit/Skinning.h"
#include "art/kit/Sweep.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Art;

// A leg along y with thigh, shin and foot, as the character generator lofts it.
struct Leg : testing::Test {
    void SetUp() override {
        Path path;
        for (int i = 0; i <= 16; ++i) path.push_back({0, 1.0f - float(i) * 0.06f, 0});
        mesh = Sweep(Circle(0.07f, 8), path);
    }
    const BoneSegment bones[3] = {
        {4, {0, 1, 0}, {0, 0.55f, 0}}, {5, {0, 0.55f, 0}, {0, 0.1f, 0}}, {6, {0, 0.1f, 0}, {0, 0.04f, 0.15f}}};
    MeshData mesh;
};

float WeightOf(const MeshData& mesh, size_t vertex, int bone) {
    for (int k = 0; k < 4; ++k)
        if (mesh.Bones[vertex][k] == bone && mesh.Weights[vertex][k] > 0) return mesh.Weights[vertex][k];
    return 0;
}

TEST_F(Leg, EveryVertexHasAtMostFourWeightsSummingToOneHeaviestFirst) {
    SkinToBones(mesh, bones);
    ASSERT_EQ(mesh.Validate(), "");
    ASSERT_EQ(mesh.Weights.size(), mesh.VertexCount());
    for (Vec4 w : mesh.Weights) {
        EXPECT_NEAR(w.x + w.y + w.z + w.w, 1, 1e-5f);
        EXPECT_GE(w.x, w.y);
        EXPECT_GE(w.y, w.z);
        EXPECT_GE(w.z, w.w);
        EXPECT_GE(w.w, 0);
    }
}

TEST_F(Leg, MidBoneVerticesFollowTheirBoneAndJointVerticesShare) {
    SkinToBones(mesh, bones);
    for (size_t i = 0; i < mesh.VertexCount(); ++i) {
        float y = mesh.Positions[i].y;
        if (std::abs(y - 0.82f) < 0.011f) {
            EXPECT_GT(WeightOf(mesh, i, 4), 0.95f) << "thigh at " << y;
        }
        if (std::abs(y - 0.34f) < 0.011f) {
            EXPECT_GT(WeightOf(mesh, i, 5), 0.95f) << "shin at " << y;
        }
        if (std::abs(y - 0.58f) < 0.011f) {
            // Just above the knee: mostly thigh, with some shin.
            EXPECT_GT(WeightOf(mesh, i, 4), 0.5f);
            EXPECT_GT(WeightOf(mesh, i, 5), 0.1f);
        }
    }
}

TEST_F(Leg, OneInfluenceGivesRigidParts) {
    SkinToBones(mesh, bones, {.MaxInfluences = 1});
    for (Vec4 w : mesh.Weights) EXPECT_EQ(w, Vec4(1, 0, 0, 0));
}

TEST_F(Leg, TheSameMeshAndBonesGiveTheSameWeights) {
    MeshData again = mesh;
    SkinToBones(mesh, bones);
    SkinToBones(again, bones);
    EXPECT_EQ(mesh.Bones, again.Bones);
    EXPECT_EQ(mesh.Weights, again.Weights);
}

} // namespace
