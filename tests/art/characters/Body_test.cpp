// Every body the game can make is a valid skinned mesh within its triangle budget, dressed as its look says and
// the same every time; bending a joint moves what lies past it and leaves the rest.

#include "art/characters/Body.h"
#include "art/characters/Crowd.h"
#include "art/characters/Posing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Art;
using namespace Art::Characters;

// Streamed after the upper triangle limit, where gtest builds it only on failure, to show which
// slot grew.
std::string SlotReport(const Body& body) {
    std::string report;
    for (int s = 0; s < SlotCount; ++s)
        report += std::string(SlotName(Slot(s))) + " " + std::to_string(body.SlotTriangles[size_t(s)]) + ", ";
    return report;
}

std::vector<Look> EveryKindOfLook() {
    std::vector<Look> looks;
    for (int f = 0; f < FactionCount; ++f) {
        std::vector<Look> crowd = Crowd(Faction(f), 99, 12);
        looks.insert(looks.end(), crowd.begin(), crowd.end());
    }
    // Every garment kind and build, whatever the factions pick.
    for (int k = 0; k < 8; ++k) {
        // The remainders cycle each list at its own length: k = 5 gives Top 5, Bottom 1, Footwear
        // 2 and Back 3. Back starts at 1, so value 0 is left to the crowds. Bottom, Build and Hair
        // share k % 4 and change together. A kind added to one of these enums needs its count
        // raised here.
        Look look = LookFor(Faction::Civilian, uint64_t(k));
        look.Top = Top(k);
        look.Bottom = Bottom(k % 4);
        look.Footwear = Footwear(k % 3);
        look.Build = Build(k % 4);
        look.Hair = HairStyle(k % 4);
        look.Headwear = Headwear(k % 3);
        look.Scarf = look.Sunglasses = look.Tattoo = true;
        look.Back = BackItem(1 + k % 3);
        looks.push_back(look);
    }
    return looks;
}

TEST(Body, EveryLookGivesAValidFigureOfFifteenHundredOrSoTrianglesWithSoundWeights) {
    for (const Look& look : EveryKindOfLook()) {
        Body body = BuildBody(look);
        const MeshData& mesh = body.Mesh;
        // ASSERT, not EXPECT, because the loops below index this body's arrays and an invalid mesh
        // could send them out of bounds.
        ASSERT_EQ(mesh.Validate(), "");
        ASSERT_TRUE(mesh.Skinned());
        EXPECT_GE(mesh.TriangleCount(), 1300u);
        EXPECT_LE(mesh.TriangleCount(), 1800u) << SlotReport(body);
        EXPECT_LE(mesh.SubMeshes.size(), 1u) << "one draw per body";
        for (size_t v = 0; v < mesh.VertexCount(); ++v) {
            Vec4 w = mesh.Weights[v];
            // Weights that don't sum to 1 would pull a posed vertex towards the origin or push it
            // away.
            ASSERT_NEAR(w.x + w.y + w.z + w.w, 1, 1e-4f);
            for (int k = 0; k < 4; ++k)
                if (w[k] > 0) {
                    // Only influences with weight are checked, since an unused one has no effect
                    // whatever its index. This has to be an ASSERT, as the next line looks the
                    // bone up.
                    ASSERT_LT(mesh.Bones[v][k], body.Skeleton.Count());
                    ASSERT_NE(body.Skeleton[mesh.Bones[v][k]].Name, "metarig") << "the root never deforms";
                }
        }
    }
}

TEST(Body, FeetRestOnTheGroundAndTheCrownIsAtTheLooksHeight) {
    for (float height : {1.65f, 1.8f, 1.95f}) {
        Look look = LookFor(Faction::Civilian, 3);
        look.Height = height;
        // With no hat or hair, the top of the bounds is the crown itself. The 3% allowance is
        // 0.054 m at 1.8, so 1.746 to 1.854 passes.
        look.Headwear = Headwear::None;
        look.Hair = HairStyle::Bald;
        Engine::Bounds bounds = BuildBody(look).Mesh.ComputeBounds();
        EXPECT_NEAR(bounds.Min.y, 0, 1e-4f) << height;
        EXPECT_NEAR(bounds.Max.y, height, 0.03f * height) << height;
    }
}

// Compares exactly, with no tolerance: random state or uninitialised memory leaking into LookFor
// or BuildBody could show here.
TEST(Body, TheSameLookGivesTheSameBytes) {
    for (Faction faction : {Faction::Player, Faction::Civilian, Faction::Transformer}) {
        Body a = BuildBody(LookFor(faction, 5)), b = BuildBody(LookFor(faction, 5));
        EXPECT_EQ(a.Mesh.Positions, b.Mesh.Positions);
        EXPECT_EQ(a.Mesh.Indices, b.Mesh.Indices);
        EXPECT_EQ(a.Mesh.Weights, b.Mesh.Weights);
        EXPECT_EQ(a.Mesh.Bones, b.Mesh.Bones);
        EXPECT_EQ(a.Mesh.Colors, b.Mesh.Colors);
        EXPECT_EQ(a.Mesh.Normals, b.Mesh.Normals);
    }
}

bool Near(Color a, Color b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}
size_t CountColour(const MeshData& mesh, Color color, float tolerance = 0.02f) {
    size_t count = 0;
    for (Color c : mesh.Colors) count += Near(c, color, tolerance);
    return count;
}

TEST(Body, TheHeroWearsTealAndOrangeAndNoCivilianDoes) {
    MeshData hero = BuildBody(LookFor(Faction::Player, 1)).Mesh;
    EXPECT_GT(CountColour(hero, HeroTeal), 50u);
    EXPECT_GT(CountColour(hero, HeroOrange), 20u);
    for (const Look& look : Crowd(Faction::Civilian, 1, 40)) {
        MeshData civilian = BuildBody(look).Mesh;
        // The wider tolerance makes this stricter, as near shades count too: a channel 0.1 off
        // matches at 0.15 but not at 0.02. The counts are unsigned, so a zero sum means both are
        // zero.
        EXPECT_EQ(CountColour(civilian, HeroTeal, 0.15f) + CountColour(civilian, HeroOrange, 0.15f), 0u);
    }
}

TEST(Body, SlotsSwapWithoutTouchingTheOthers) {
    Look look = LookFor(Faction::Civilian, 8);
    // One skeleton serves both looks, so a difference in a slot can only come from the look.
    Skeleton skeleton = SkeletonFor(look);
    Look changed = look;
    changed.Top = Top::Hoodie;
    changed.TopColours.Main = Color::Hex(0x334455);
    EXPECT_NE(BuildSlot(Slot::Torso, look, skeleton).Colors, BuildSlot(Slot::Torso, changed, skeleton).Colors);
    for (Slot unchanged : {Slot::Head, Slot::Legs, Slot::Feet, Slot::Hands})
        EXPECT_EQ(BuildSlot(unchanged, look, skeleton).Positions, BuildSlot(unchanged, changed, skeleton).Positions)
            << SlotName(unchanged);
    // Comes last, because it alters the look that the comparisons above use.
    look.Scarf = false;
    EXPECT_EQ(BuildSlot(Slot::Neckwear, look, skeleton).TriangleCount(), 0u);
}

TEST(Body, ABentKneeMovesTheShinAndLeavesTheTopOfTheThigh) {
    Look look = LookFor(Faction::Civilian, 4);
    Skeleton skeleton = SkeletonFor(look);
    MeshData legs = BuildSlot(Slot::Legs, look, skeleton);
    Pose pose = RestPose(skeleton);
    Turn(pose, skeleton, "shin.L", BendAxis(skeleton, "shin.L"), -90);
    MeshData bent = Posed(legs, skeleton, pose);
    const Bone& knee = skeleton[*skeleton.Find("shin.L")];
    const Bone& hip = skeleton[*skeleton.Find("thigh.L")];
    float movedShin = 0, movedThighTop = 0;
    size_t shinVertices = 0;
    for (size_t v = 0; v < legs.VertexCount(); ++v) {
        Vec3 p = legs.Positions[v];
        // A negative product means the vertex is across the midline from the left knee.
        if (p.x * knee.Head.x < 0) {
            // The right leg did not bend at all.
            EXPECT_LT(Math::Distance(p, bent.Positions[v]), 1e-5f);
            continue;
        }
        float moved = Math::Distance(p, bent.Positions[v]);
        // The 0.12 m margin keeps clear of the skin that bends at the joint. A point r below the
        // knee moves about 1.41 r in a 90 degree turn: 0.17 m at the margin, above the 0.1
        // demanded of each vertex, and 0.42 m at r = 0.3.
        if (p.y < knee.Head.y - 0.12f) movedShin = std::max(movedShin, moved), ++shinVertices;
        if (p.y > hip.Head.y - 0.15f) movedThighTop = std::max(movedThighTop, moved);
        if (p.y < knee.Head.y - 0.12f) {
            EXPECT_GT(moved, 0.1f) << "shin vertex at " << p.y;
        }
    }
    // With no vertices that low, the check on each shin vertex would never run.
    EXPECT_GT(shinVertices, 10u);
    EXPECT_GT(movedShin, 0.3f);
    EXPECT_LT(movedThighTop, 1e-4f);
}

// A joint that collapses pulls its surface into the bone; a smooth one keeps the tube's girth round the bend.
TEST(Body, BentElbowsAndKneesKeepTheirGirth) {
    Look look = LookFor(Faction::Civilian, 6);
    look.Top = Top::Vest;
    Body body = BuildBody(look);
    struct Joint {
        const char* Bone;
        float Degrees;
        float MinRadius; ///< metres from the joint that no vertex of the limb may come within
    } joints[] = {{"forearm.L", 110, 0.02f}, {"shin.R", -110, 0.03f}};
    for (const Joint& joint : joints) {
        // A fresh rest pose for each joint, so the knee is tested without the elbow's bend.
        Pose pose = RestPose(body.Skeleton);
        Turn(pose, body.Skeleton, joint.Bone, BendAxis(body.Skeleton, joint.Bone), joint.Degrees);
        MeshData bent = Posed(body.Mesh, body.Skeleton, pose);
        const Bone& bone = body.Skeleton[*body.Skeleton.Find(joint.Bone)];
        int index = *body.Skeleton.Find(joint.Bone);
        for (size_t v = 0; v < bent.VertexCount(); ++v) {
            bool onLimb = body.Mesh.Bones[v][0] == index || body.Mesh.Bones[v][0] == bone.Parent;
            // Vertices are picked by their rest distance, before bending can move them in or out
            // of range. The joint turns about bone.Head, so that point still marks it afterwards.
            // With the knee's 0.03 limit, a vertex going from 0.06 to 0.025 fails.
            if (onLimb && Math::Distance(body.Mesh.Positions[v], bone.Head) < 0.1f) {
                EXPECT_GT(Math::Distance(bent.Positions[v], bone.Head), joint.MinRadius) << joint.Bone;
            }
        }
    }
}

} // namespace
