#include "engine/physics/internal/Overlaps.h"

#include "engine/physics/internal/MeshShape.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

namespace Engine {

namespace {

struct Nearest : btDiscreteCollisionDetectorInterface::Result {
    float Distance = BT_LARGE_FLOAT;
    bool Found = false;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        Found = true;
        Distance = std::min(Distance, float(depth));
    }
};

/// The slow and sure way, with a penetration depth, for the rare pair on which the plain distance gives up.
bool ConvexOverlapByDepth(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                          const btTransform& tb) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector detector(&a, &b, &simplex, &depth);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    Nearest nearest;
    detector.getClosestPoints(input, nearest, nullptr);
    return nearest.Found && nearest.Distance <= 0;
}

/// The point of a triangle nearest to `p`, all in one space.
btVector3 NearestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    btVector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    btVector3 bp = p - b;
    float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    btVector3 cp = p - c;
    float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float whole = va + vb + vc;
    if (whole <= 0) return a; // a triangle with no area
    return a + ab * (vb / whole) + ac * (vc / whole);
}

/// Whether a ball at `centre`, `reach` round, touches a convex shape rounded by its margin; false in `known` for
/// a shape this does not answer for. Most of a street's trigger tests have a ball on one side, and the nearest
/// point of a box, a capsule's core or a triangle is found straight away, where the general search walks a
/// simplex. The cores and margins are the same that search measures.
bool BallOverlap(const btVector3& centre, float reach, const btConvexShape& shape, const btTransform& pose,
                 bool& known) {
    known = true;
    btVector3 p = pose.invXform(centre);
    btVector3 nearest(0, 0, 0);
    switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
        break;
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3& half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin();
        nearest = p;
        nearest.setMax(-half);
        nearest.setMin(half);
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        int up = capsule.getUpAxis();
        float half = capsule.getHalfHeight();
        nearest[up] = std::clamp(float(p[up]), -half, half);
        break;
    }
    case TRIANGLE_SHAPE_PROXYTYPE: {
        const auto& triangle = static_cast<const btTriangleShape&>(shape);
        nearest = NearestOnTriangle(p, triangle.m_vertices1[0], triangle.m_vertices1[1], triangle.m_vertices1[2]);
        break;
    }
    default:
        known = false;
        return false;
    }
    reach += shape.getMarginNonVirtual();
    return (p - nearest).length2() <= reach * reach;
}

/// Whether two convex shapes, rounded by their margins, touch. Only the distance between their cores is needed:
/// cores that meet overlap, and so do cores nearer than the two margins together. No penetration depth.
bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    // A ball's core is its centre and its margin its radius.
    bool known = false;
    if (a.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        bool hit = BallOverlap(ta.getOrigin(), a.getMarginNonVirtual(), b, tb, known);
        if (known) return hit;
    } else if (b.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        bool hit = BallOverlap(tb.getOrigin(), b.getMarginNonVirtual(), a, ta, known);
        if (known) return hit;
    }
    btGjkEpaSolver2::sResults result;
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, result))
        return result.distance <= a.getMarginNonVirtual() + b.getMarginNonVirtual();
    if (result.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    return ConvexOverlapByDepth(a, ta, b, tb);
}

bool ConvexTriangleOverlap(const btConvexShape& convex, const btTransform& inMesh, const btVector3* corners) {
    // Most triangles a trigger is tested against are the street's under it, and the trigger stands wholly above
    // their plane: a shape on one side of a triangle's plane is apart from it, found from its two farthest points
    // along the plane's normal, margin and all, before any simplex is walked.
    btVector3 normal = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
    if (const float area = normal.length(); area > 1e-12f) {
        constexpr float Apart = 1e-5f; // m, well clear of the search's own tolerance
        normal /= area;
        const btVector3 own = normal * inMesh.getBasis(); // the normal in the shape's own axes
        const float plane = normal.dot(corners[0]);
        if (normal.dot(inMesh(convex.localGetSupportingVertex(-own))) - plane > Apart) return false;
        if (normal.dot(inMesh(convex.localGetSupportingVertex(own))) - plane < -Apart) return false;
    }
    btTriangleShape shape(corners[0], corners[1], corners[2]);
    shape.setMargin(0);
    return ConvexOverlap(convex, inMesh, shape, btTransform::getIdentity());
}

/// Tests a convex shape, already placed in the mesh's own space, against the mesh's triangles near it.
struct TriangleTest : btTriangleCallback {
    const btConvexShape* Convex;
    btTransform InMesh;
    int Hit = -1;
    void processTriangle(btVector3* triangle, int, int index) override {
        if (Hit < 0 && ConvexTriangleOverlap(*Convex, InMesh, triangle)) Hit = index;
    }
};

/// The corners of a mesh collider's triangle in its own space, scaled as its tree gives them.
bool CornersOf(const btConcaveShape& mesh, int triangle, btVector3* corners) {
    const ColliderState* state = PhysicsScene::ColliderOfShape(&mesh);
    if (!state || !state->Mesh || triangle < 0 || size_t(triangle) >= state->Mesh->Data->TriangleCount()) return false;
    const MeshData& data = *state->Mesh->Data;
    for (int i = 0; i < 3; ++i)
        corners[i] = ToBt(data.Positions[data.Indices[size_t(triangle) * 3 + i]]) * ToBt(state->Scale);
    return true;
}

bool ConvexMeshOverlap(const btConvexShape& convex, const btTransform& tc, const btConcaveShape& mesh,
                       const btTransform& tm, int* touched) {
    TriangleTest test;
    test.Convex = &convex;
    test.InMesh = tm.inverse() * tc;
    // A trigger lying on a street mostly touches the triangle it touched a step before: the mesh's tree is
    // searched only when it no longer does.
    btVector3 corners[3];
    if (touched && CornersOf(mesh, *touched, corners) && ConvexTriangleOverlap(convex, test.InMesh, corners))
        return true;
    btVector3 min, max;
    convex.getAabb(test.InMesh, min, max);
    mesh.processAllTriangles(&test, min, max);
    if (touched) *touched = test.Hit;
    return test.Hit >= 0;
}

} // namespace

bool ShapesOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb,
                   int* touched) {
    if (a.isConvex() && b.isConvex())
        return ConvexOverlap(static_cast<const btConvexShape&>(a), ta, static_cast<const btConvexShape&>(b), tb);
    if (a.isConvex() && b.isConcave())
        return ConvexMeshOverlap(static_cast<const btConvexShape&>(a), ta, static_cast<const btConcaveShape&>(b), tb,
                                 touched);
    if (a.isConcave() && b.isConvex())
        return ConvexMeshOverlap(static_cast<const btConvexShape&>(b), tb, static_cast<const btConcaveShape&>(a), ta,
                                 touched);
    return false;
}

} // namespace Engine
