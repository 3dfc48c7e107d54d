#include "engine/physics/internal/Overlaps.h"

#include "engine/physics/internal/MeshShape.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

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

/// Whether two convex shapes, rounded by their margins, touch. Only the distance between their cores is needed:
/// cores that meet overlap, and so do cores nearer than the two margins together. No penetration depth.
bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btGjkEpaSolver2::sResults result;
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, result))
        return result.distance <= a.getMarginNonVirtual() + b.getMarginNonVirtual();
    if (result.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    return ConvexOverlapByDepth(a, ta, b, tb);
}

bool ConvexTriangleOverlap(const btConvexShape& convex, const btTransform& inMesh, const btVector3* corners) {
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
