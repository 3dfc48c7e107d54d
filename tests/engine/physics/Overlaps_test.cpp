#include "engine/physics/internal/Overlaps.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace Engine;

namespace {

/// The general answer: the distance between the two cores, measured by a simplex search, against both margins.
/// Nothing else is known for a pair that the search finds sunk into each other.
struct SimplexAnswer {
    bool Overlap = false;
    float Gap = 0; ///< cores' distance less both margins; 0 when sunk
};

SimplexAnswer BySimplex(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Distance(&a, ta, &b, tb, tb.getOrigin() - ta.getOrigin(), result)) return {true, 0};
    float gap = result.distance - a.getMarginNonVirtual() - b.getMarginNonVirtual();
    return {gap <= 0, gap};
}

btTransform RandomPose(std::mt19937& random, float spread) {
    std::uniform_real_distribution<float> place(-spread, spread), turn(-3.1f, 3.1f);
    btQuaternion rotation;
    rotation.setEulerZYX(turn(random), turn(random), turn(random));
    return btTransform(rotation, btVector3(place(random), place(random), place(random)));
}

TEST(OverlapsTest, ABallMeetsABoxACapsuleABallOrATriangleJustWhereTheGeneralSearchSaysIt) {
    // A capsule standing along each axis, a stretched box with the default margin, a triangle with none, and a
    // scaled ball: a wrong axis, margin, extent or side of the triangle shows in some of the placements.
    btSphereShape ball(0.4f);
    btCapsuleShape capsuleY(0.3f, 1.2f);
    btCapsuleShapeX capsuleX(0.25f, 0.8f);
    btCapsuleShapeZ capsuleZ(0.5f, 0.6f);
    btBoxShape box(btVector3(1.5f, 0.2f, 0.7f));
    btTriangleShape triangle(btVector3(-1, 0, -0.5f), btVector3(1.2f, 0.1f, -0.4f), btVector3(0.1f, 0.2f, 1.3f));
    triangle.setMargin(0);
    btSphereShape scaledBall(0.35f);
    scaledBall.setLocalScaling(btVector3(2, 2, 2));
    struct Case {
        const char* Name;
        const btConvexShape* Shape;
    } cases[] = {
        {"ball", &ball}, {"upright capsule", &capsuleY}, {"capsule along x", &capsuleX}, {"capsule along z", &capsuleZ},
        {"box", &box},   {"triangle", &triangle},        {"scaled ball", &scaledBall}};
    btSphereShape probe(0.3f);
    std::mt19937 random(5);
    for (const Case& c : cases) {
        int hits = 0, misses = 0;
        for (int i = 0; i < 3000; ++i) {
            btTransform ballPose = RandomPose(random, 1.2f), shapePose = RandomPose(random, 0.3f);
            SimplexAnswer expected = BySimplex(probe, ballPose, *c.Shape, shapePose);
            // The search stops within a small tolerance of the touching distance.
            if (std::abs(expected.Gap) < 1e-3f && expected.Gap != 0) continue;
            bool found = ShapesOverlap(probe, ballPose, *c.Shape, shapePose);
            ASSERT_EQ(found, expected.Overlap) << c.Name << " placement " << i << ", gap " << expected.Gap;
            ASSERT_EQ(ShapesOverlap(*c.Shape, shapePose, probe, ballPose), found) << c.Name << " either way round";
            (found ? hits : misses)++;
        }
        // Both answers must have been put to the test.
        EXPECT_GT(hits, 200) << c.Name;
        EXPECT_GT(misses, 200) << c.Name;
    }
}

// Against a mesh, a shape is first held against each triangle's plane, and only then searched: a wrong side, axis
// or margin there would part shapes that touch, or a tilted one whose corner dips below the plane.
TEST(OverlapsTest, ABoxOrACapsuleTouchingAMeshTriangleIsNeverPartedByItsPlane) {
    const btVector3 corners[] = {{-1, 0, -0.5f}, {1.2f, 0.1f, -0.4f}, {0.1f, 0.2f, 1.3f}};
    btTriangleMesh triangles;
    triangles.addTriangle(corners[0], corners[1], corners[2]);
    btBvhTriangleMeshShape mesh(&triangles, true);
    btTriangleShape triangle(corners[0], corners[1], corners[2]);
    triangle.setMargin(0);
    btBoxShape box(btVector3(0.6f, 0.15f, 0.4f));
    btCapsuleShape capsule(0.25f, 0.8f);
    btCapsuleShapeX lying(0.2f, 0.6f);
    struct Case {
        const char* Name;
        const btConvexShape* Shape;
    } cases[] = {{"box", &box}, {"upright capsule", &capsule}, {"capsule along x", &lying}};
    const btTransform meshPose(btQuaternion(btVector3(1, 0.3f, 0).normalized(), 0.7f), btVector3(0.2f, -0.1f, 0.3f));
    std::mt19937 random(11);
    for (const Case& c : cases) {
        int hits = 0, misses = 0;
        for (int i = 0; i < 3000; ++i) {
            const btTransform inMesh = RandomPose(random, 0.9f);
            SimplexAnswer gap = BySimplex(*c.Shape, inMesh, triangle, btTransform::getIdentity());
            if (std::abs(gap.Gap) < 1e-3f && gap.Gap != 0) continue;
            const bool expected = ShapesOverlap(*c.Shape, inMesh, triangle, btTransform::getIdentity());
            const bool found = ShapesOverlap(*c.Shape, meshPose * inMesh, mesh, meshPose);
            // The search itself may find a touch the plane would have parted (its answer wavers with the rounding
            // of the poses on some placements); what the plane must never do is part a pair that touches.
            if (expected) {
                ASSERT_TRUE(found) << c.Name << " placement " << i << ", gap " << gap.Gap;
            }
            (expected ? hits : misses)++;
        }
        EXPECT_GT(hits, 200) << c.Name;
        EXPECT_GT(misses, 200) << c.Name;
    }
}

} // namespace
