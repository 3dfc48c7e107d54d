// Bullet shapes for colliders, at their object's scale, with the volume and inertia that give a body its mass
// distribution.

#include "engine/physics/internal/MeshShape.h"
#include "engine/physics/internal/PhysicsScene.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <map>

namespace Engine {

namespace {

// Bullet rounds convex shapes by a margin; small shapes get a smaller one so that their size stays true.
constexpr float LargestMargin = 0.04f; // metres
constexpr float SmallestSize = 1e-4f;  // metres; thinner shapes are widened to this

// A quarter of the smallest half size, up to the limit: 0.1 m gives 0.025 m, and from 0.16 m on it
// stays at 0.04 m.
float MarginFor(float smallestHalfSize) { return std::min(LargestMargin, smallestHalfSize * 0.25f); }

float MaxOf(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// Absolute values let a mirrored scale through, and the lower bound keeps a flat box from having
// no thickness.
Vec3 BoxHalfSize(const ColliderShape& form, Vec3 scale) {
    return glm::max(glm::abs(form.Size * scale) * 0.5f, Vec3(SmallestSize));
}

/// Sizes a box shape to `half` with the margin that suits it, and gives the collider the box's volume and inertia.
void SizeBox(ColliderState& state, btBoxShape& box, Vec3 half) {
    float margin = MarginFor(std::min({half.x, half.y, half.z}));
    box.setMargin(margin);
    // Bullet adds the margin around the implicit dimensions, so it is taken off here: a half size
    // of 0.1 is stored as 0.075 plus a margin of 0.025.
    box.setImplicitShapeDimensions(ToBt(half) - btVector3(margin, margin, margin));
    Vec3 size = half * 2.0f;
    state.Volume = size.x * size.y * size.z;
    // Moments of a solid box for one kilogram, to be scaled by mass. A box of 2 x 1 x 1 m gives
    // 2/12 about x and 5/12 about y and z.
    state.UnitInertia =
        Vec3(size.y * size.y + size.z * size.z, size.x * size.x + size.z * size.z, size.x * size.x + size.y * size.y) /
        12.0f;
}

} // namespace

// Returns the one shape that all colliders with this mesh share, built on first use, or null for a
// missing or empty mesh.
std::shared_ptr<MeshShape> MeshShape::For(const std::shared_ptr<const MeshData>& mesh) {
    // Keyed by the mesh itself: a mesh that is gone leaves an expired entry, dropped on the next look-up.
    static RunStatic<std::map<const MeshData*, std::weak_ptr<MeshShape>>> meshes;
    auto& shared = *meshes;
    std::erase_if(shared, [](const auto& entry) { return entry.second.expired(); });
    if (!mesh || mesh->TriangleCount() == 0) return nullptr;
    if (auto found = shared.find(mesh.get()); found != shared.end())
        if (auto shape = found->second.lock()) return shape;
    auto shape = std::make_shared<MeshShape>();
    // Kept with the shape because Bullet reads the index and vertex arrays in place and does not
    // copy them.
    shape->Data = mesh;
    btIndexedMesh part;
    part.m_numTriangles = int(mesh->TriangleCount());
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->Indices.data());
    part.m_triangleIndexStride = 3 * sizeof(uint32_t);
    part.m_numVertices = int(mesh->Positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->Positions.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    shape->Triangles.addIndexedMesh(part, PHY_INTEGER);
    shape->Tree = std::make_unique<btBvhTriangleMeshShape>(&shape->Triangles, true);
    // Marks which triangle edges lie inside the surface, so that contacts there can be corrected
    // and things do not catch on the seams. It walks the finished tree, so it comes after it.
    btGenerateInternalEdgeInfo(shape->Tree.get(), &shape->Edges);
    // The map holds only a weak pointer: the shape lives as long as some collider uses it.
    shared[mesh.get()] = shape;
    return shape;
}

// Builds the Bullet shape afresh from the collider's form and its present scale. The scale is
// remembered because Contains and ResizeTriggerBox rely on the one the shape was built with.
// Volume and inertia start at zero, and a mesh leaves them so.
void PhysicsScene::BuildShape(ColliderState& state) {
    ColliderShape form = state.Owner->Shape();
    Vec3 scale = state.Owner->GetTransform().LossyScale();
    state.Scale = scale;
    // The old shape goes before its mesh, since a mesh wrapper points into the tree that the mesh
    // owns.
    state.Shape.reset();
    state.Mesh.reset();
    state.Volume = 0;
    state.UnitInertia = Vec3(0);
    switch (form.Type) {
    case ColliderShape::Kind::Box: {
        Vec3 half = BoxHalfSize(form, scale);
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        SizeBox(state, *box, half);
        state.Shape = std::move(box);
        break;
    }
    case ColliderShape::Kind::Sphere: {
        float r = std::max(std::abs(form.Radius) * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}),
                           SmallestSize);
        state.Shape = std::make_unique<btSphereShape>(r);
        state.Volume = 4.0f / 3.0f * Math::Pi * r * r * r;
        // A solid ball's moment for one kilogram is two fifths of the radius squared.
        state.UnitInertia = Vec3(0.4f * r * r);
        break;
    }
    case ColliderShape::Kind::Capsule: {
        int axis = std::clamp(form.Axis, 0, 2);
        float along = std::abs(scale[axis]);
        // The radius follows the larger of the two scales across the axis, the length the one
        // along it.
        float across = axis == 0   ? MaxOf(scale.y, scale.z)
                       : axis == 1 ? MaxOf(scale.x, scale.z)
                                   : MaxOf(scale.x, scale.y);
        float r = std::max(std::abs(form.Radius) * across, SmallestSize);
        // Height counts the caps: a height of 2 with a radius of 0.5 leaves 1 between their
        // centres. A height below the diameter gives 0, which is a ball.
        float length = std::max(form.Height * along - 2 * r, 0.0f); // between the cap centres
        if (axis == 0)
            state.Shape = std::make_unique<btCapsuleShapeX>(r, length);
        else if (axis == 1)
            state.Shape = std::make_unique<btCapsuleShape>(r, length);
        else
            state.Shape = std::make_unique<btCapsuleShapeZ>(r, length);
        float cylinder = Math::Pi * r * r * length, caps = 4.0f / 3.0f * Math::Pi * r * r * r;
        state.Volume = cylinder + caps;
        // Cylinder and caps are weighted by their volumes and divided by the total, which gives
        // moments for one kilogram. About the axis the caps together count as a full ball.
        float axial = (cylinder * r * r / 2 + caps * 0.4f * r * r) / state.Volume;
        // Across the axis each half ball also counts for its distance from the middle. With a
        // length of 0 this falls back to the ball's 0.4 r².
        float transverse = (cylinder * (r * r / 4 + length * length / 12) +
                            caps * (0.4f * r * r + length * length / 4 + 3 * length * r / 8)) /
                           state.Volume;
        state.UnitInertia = Vec3(transverse);
        state.UnitInertia[axis] = axial;
        break;
    }
    case ColliderShape::Kind::Mesh: {
        state.Mesh = MeshShape::For(form.Mesh);
        // Without triangles the collider keeps a null shape, which later code has to expect.
        if (!state.Mesh) break;
        if (scale == Vec3(1)) {
            // The shared tree itself; a wrapper carries this collider's identity.
            state.Shape = std::make_unique<btScaledBvhTriangleMeshShape>(state.Mesh->Tree.get(), btVector3(1, 1, 1));
        } else {
            // The wrapper scales the shared tree as it is read, so colliders of different sizes
            // need no copy of it.
            state.Shape = std::make_unique<btScaledBvhTriangleMeshShape>(state.Mesh->Tree.get(), ToBt(scale));
        }
        break;
    }
    }
    // Leads from a Bullet shape back to its collider's state.
    if (state.Shape) state.Shape->setUserPointer(&state);
}

// Tests against the form itself; a collider outside the simulation, without a shape, or with a
// mesh contains nothing.
bool Collider::Contains(Vec3 worldPoint) const {
    if (!state_ || !state_->Shape || !state_->Shape->isConvex()) return false;
    ColliderShape form = Shape();
    const Transform& t = GetTransform();
    Vec3 scale = state_->Scale;
    // Only position and rotation are undone, not scale, so `local` is in metres and is compared
    // with scaled sizes.
    Vec3 local = Math::Inverse(t.Rotation()) * (worldPoint - t.TransformPoint(form.Center));
    switch (form.Type) {
    case ColliderShape::Kind::Box: {
        Vec3 half = glm::abs(form.Size * scale) * 0.5f;
        return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
    }
    case ColliderShape::Kind::Sphere:
        return Math::Length(local) <= static_cast<const btSphereShape&>(*state_->Shape).getRadius();
    case ColliderShape::Kind::Capsule: {
        auto& capsule = static_cast<const btCapsuleShape&>(*state_->Shape);
        int axis = capsule.getUpAxis();
        float half = capsule.getHalfHeight();
        Vec3 onAxis(0);
        // The nearest point on the line between the cap centres. With a half height and radius of
        // 0.5, a point 0.9 up the axis is 0.4 from it and so inside.
        onAxis[axis] = std::clamp(local[axis], -half, half);
        return Math::Distance(local, onAxis) <= capsule.getRadius();
    }
    case ColliderShape::Kind::Mesh:
        return false;
    }
    return false;
}

bool PhysicsScene::ResizeTriggerBox(ColliderState& state) {
    // A box trigger that stays one is resized where it stands, with no new shape or collision object: sensors
    // that grow and shrink with a car's speed change in every step.
    ColliderShape form = state.Owner->Shape();
    // Any other change, a new scale included, returns false with nothing touched, and the caller
    // has to deal with it in another way.
    if (!state.Own || !state.Trigger || !state.Owner->IsTrigger() || form.Type != ColliderShape::Kind::Box ||
        !state.Shape || state.Shape->getShapeType() != BOX_SHAPE_PROXYTYPE ||
        state.Owner->GetTransform().LossyScale() != state.Scale)
        return false;
    // Reported both before and after the change, so that the old extent and the new one are each
    // covered. Colliders that belong to a body are left out.
    if (!state.Body) StillChanged(*state.Own);
    SizeBox(state, static_cast<btBoxShape&>(*state.Shape), BoxHalfSize(form, state.Scale));
    state.Own->setWorldTransform(state.WorldTransform());
    // The broadphase keeps its own bounds and would go on finding overlaps by the old size.
    world_->updateSingleAabb(state.Own.get());
    if (!state.Body) StillChanged(*state.Own);
    state.StillEpoch = 0; // tested afresh
    return true;
}

} // namespace Engine
