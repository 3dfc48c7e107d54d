#include "engine/physics/internal/PhysicsScene.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/internal/JointState.h"
#include "engine/physics/internal/Overlaps.h"
#include "engine/scene/World.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <new>

namespace Engine {

namespace {

// Physics runs after the other fixed-step systems (animators on the fixed step use lower orders).
constexpr int StepOrder = 100;

struct Holder {
    std::unique_ptr<PhysicsScene> Scene;
};
RunStatic<Holder>& TheHolder() {
    static RunStatic<Holder> holder;
    return holder;
}

// Bullet makes and drops small blocks all through a step: the pair algorithms of bodies that come into and out of
// touch with their hash tables, a broadphase tree's nodes as a box moves between its sets, contact manifolds. The
// blocks it lets go are kept by size and handed out again, so that a busy step asks the heap for little. New
// blocks come from the global allocator, so that the engine's allocation counts see them.
class BulletBlocks {
public:
    void* Allocate(size_t size) {
        size_t kind = std::max<size_t>(1, (size + Grain - 1) / Grain);
        if (kind > Kinds) return Mark(::operator new(Header + size), 0);
        {
            std::lock_guard guard(lock_);
            if (FreeBlock* block = kept_[kind]) {
                kept_[kind] = block->Next;
                --count_[kind];
                return block;
            }
        }
        return Mark(::operator new(Header + kind * Grain), kind);
    }

    void Release(void* memory) {
        char* block = static_cast<char*>(memory) - Header;
        size_t kind = *reinterpret_cast<size_t*>(block);
        if (kind > 0) {
            std::lock_guard guard(lock_);
            // A burst (a sector let go at once) is not kept beyond a bound for each size.
            if (count_[kind] * kind * Grain < KeptBytes) {
                kept_[kind] = new (memory) FreeBlock{kept_[kind]};
                ++count_[kind];
                return;
            }
        }
        ::operator delete(block);
    }

private:
    static constexpr size_t Grain = 16;            ///< bytes between sizes kept apart
    static constexpr size_t Kinds = 64;            ///< sizes kept: up to 1 KiB
    static constexpr size_t Header = 16;           ///< before each block: its size's number; keeps the heap's alignment
    static constexpr size_t KeptBytes = 64 * 1024; ///< at most this much kept of each size
    struct FreeBlock {
        FreeBlock* Next;
    };
    static void* Mark(void* block, size_t kind) {
        *static_cast<size_t*>(block) = kind;
        return static_cast<char*>(block) + Header;
    }
    std::mutex lock_; // meshes' shapes are also built on loading threads
    std::array<FreeBlock*, Kinds + 1> kept_{};
    std::array<size_t, Kinds + 1> count_{};
};

BulletBlocks& TheBulletBlocks() {
    static BulletBlocks* blocks = new BulletBlocks; // never let go: Bullet frees blocks until the very end
    return *blocks;
}
void* AllocateForBullet(size_t size) { return TheBulletBlocks().Allocate(size); }
void FreeForBullet(void* memory) { TheBulletBlocks().Release(memory); }
// Set before anything of Bullet's is made, so that every block it frees is one of these.
const bool bulletBlocksInstalled = [] {
    btAlignedAllocSetCustom(&AllocateForBullet, &FreeForBullet);
    return true;
}();

bool LayersCollide(const LayerCollisionMatrix& matrix, uint32_t a, uint32_t b) {
    for (int layer = 0; a; ++layer, a >>= 1)
        if ((a & 1u) && (matrix.Collides[size_t(layer)] & b)) return true;
    return false;
}

uint32_t LayerBitsOf(const btCollisionObject* object) {
    if (BodyState* body = PhysicsScene::BodyOf(object)) return body->LayerBits;
    auto* state = static_cast<ColliderState*>(object->getUserPointer());
    return 1u << state->Layer;
}

/// Decides which pairs Bullet's own collision search looks at: never triggers (the scene tests those), never
/// two unmoving objects, never a body and a mesh that follows it, never two bodies that pass through each
/// other, and only layers that collide.
struct PairFilter : btOverlapFilterCallback {
    PhysicsScene* Scene;
    explicit PairFilter(PhysicsScene& scene) : Scene(&scene) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
        BodyState* bodyA = PhysicsScene::BodyOf(a);
        BodyState* bodyB = PhysicsScene::BodyOf(b);
        auto* colliderA = bodyA ? nullptr : static_cast<ColliderState*>(a->getUserPointer());
        auto* colliderB = bodyB ? nullptr : static_cast<ColliderState*>(b->getUserPointer());
        if ((colliderA && colliderA->Trigger) || (colliderB && colliderB->Trigger)) return false;
        bool movesA = bodyA && !bodyA->Owner->IsKinematic();
        bool movesB = bodyB && !bodyB->Owner->IsKinematic();
        if (!movesA && !movesB) return false;
        if (colliderA && colliderA->Body == bodyB) return false;
        if (colliderB && colliderB->Body == bodyA) return false;
        if (PhysicsScene::Passing(bodyA ? bodyA : colliderA->Body, bodyB ? bodyB : colliderB->Body)) return false;
        return LayersCollide(Scene->Matrix, LayerBitsOf(a), LayerBitsOf(b));
    }
};

/// Bullet skips the contact tests of two sleeping bodies, and would skip a sleeping body against one of its
/// static bodies, which it puts to sleep. The scene's still colliders are plain collision objects that stay
/// awake, so a body at rest on the street (a knocked lamp, a parked car) would have its contacts with the city's
/// meshes worked out again in every step, though neither has moved.
struct Dispatcher final : btCollisionDispatcher {
    const PhysicsScene* Scene;
    Dispatcher(btCollisionConfiguration& configuration, const PhysicsScene& scene)
        : btCollisionDispatcher(&configuration), Scene(&scene) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && (Scene->InMotion(*a) || Scene->InMotion(*b));
    }
};

/// Compound children of different layers are filtered one by one.
bool ChildPairCollides(const btCollisionShape* a, const btCollisionShape* b) {
    ColliderState* stateA = PhysicsScene::ColliderOfShape(a);
    ColliderState* stateB = PhysicsScene::ColliderOfShape(b);
    PhysicsScene* scene = PhysicsScene::Existing();
    if (!stateA || !stateB || !scene) return true;
    return scene->Matrix.Collide(stateA->Layer, stateB->Layer);
}

/// A triangle of a floor (its front facing up) touched by a convex collider.
struct FloorTouch {
    const btCollisionObjectWrapper* Floor = nullptr;
    const btCollisionObjectWrapper* Other = nullptr;
    bool FloorIsB = false;
    btVector3 Up{0, 1, 0};
    int Part = 0, Index = 0;
};

bool FindFloorTouch(const btCollisionObjectWrapper* a, int partA, int indexA, const btCollisionObjectWrapper* b,
                    int partB, int indexB, FloorTouch& touch) {
    touch.FloorIsB = b->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE;
    if (!touch.FloorIsB && a->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) return false;
    touch.Floor = touch.FloorIsB ? b : a;
    touch.Other = touch.FloorIsB ? a : b;
    touch.Part = touch.FloorIsB ? partB : partA;
    touch.Index = touch.FloorIsB ? indexB : indexA;
    if (!touch.Other->getCollisionShape()->isConvex()) return false;
    const btVector3* corners = static_cast<const btTriangleShape*>(touch.Floor->getCollisionShape())->m_vertices1;
    touch.Up = touch.Floor->getWorldTransform().getBasis() * (corners[1] - corners[0]).cross(corners[2] - corners[0]);
    if (touch.Up.length2() < 1e-12f) return false;
    touch.Up.normalize();
    constexpr float FloorUp = 0.7f; // the least upward part of a floor's front
    return touch.Up.y() >= FloorUp;
}

/// A floor that a body has sunk into past its middle pushes it further down, out of its back face: a limb
/// pressed into the street by its joint went through and swung under it for good. The street has nothing under
/// it to stand on, so a floor's contact always pushes up, by as deep as the body has sunk below it.
void KeepAboveTheFloor(btManifoldPoint& point, const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                       const FloorTouch& touch) {
    const btVector3& up = touch.Up;
    const btVector3 wanted = touch.FloorIsB ? up : -up; // the normal points from B to A
    if (point.m_normalWorldOnB.dot(wanted) >= 0) return;
    point.m_normalWorldOnB = wanted;
    // The body's lowest point below the floor's plane, and the spot on the plane above it.
    const btTransform& pose = touch.Other->getWorldTransform();
    const auto& convex = *static_cast<const btConvexShape*>(touch.Other->getCollisionShape());
    const btVector3 lowest = pose * convex.localGetSupportingVertex(pose.getBasis().transpose() * -up);
    const btVector3& corner = static_cast<const btTriangleShape*>(touch.Floor->getCollisionShape())->m_vertices1[0];
    const float depth = (lowest - touch.Floor->getWorldTransform() * corner).dot(up);
    constexpr float DeepestKept = 0.5f; // m; deeper than this, the body is below the floor, not in it
    if (depth >= 0 || depth < -DeepestKept) return;
    const btVector3 onFloor = lowest - up * depth;
    const btVector3& onA = touch.FloorIsB ? lowest : onFloor;
    const btVector3& onB = touch.FloorIsB ? onFloor : lowest;
    point.m_positionWorldOnA = onA;
    point.m_positionWorldOnB = onB;
    point.m_localPointA = a->getCollisionObject()->getWorldTransform().invXform(onA);
    point.m_localPointB = b->getCollisionObject()->getWorldTransform().invXform(onB);
    point.m_distance1 = depth;
}

/// Gives each new or refreshed contact point the materials of the two colliders that touch.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int partA, int indexA,
                      const btCollisionObjectWrapper* b, int partB, int indexB) {
    if (FloorTouch floor; FindFloorTouch(a, partA, indexA, b, partB, indexB, floor)) {
        KeepAboveTheFloor(point, a, b, floor);
        // A body lying across the seam of two floor triangles in one plane met the edge between them as a
        // ridge, its contact tilted off the plane, and its limbs went on being knocked about while it lay still.
        // A body kept upright (the hero, a walker) stands on its own contacts and is left as it was.
        const BodyState* body = PhysicsScene::BodyOf(floor.Other->getCollisionObject());
        if (body && body->Owner->Locks() == RotationLocks{})
            btAdjustInternalEdgeContacts(point, floor.Floor, floor.Other, floor.Part, floor.Index);
    }
    ColliderState* stateA = PhysicsScene::ColliderOfShape(a->getCollisionShape());
    ColliderState* stateB = PhysicsScene::ColliderOfShape(b->getCollisionShape());
    const PhysicsMaterial& ma = stateA ? stateA->Owner->EffectiveMaterial() : PhysicsMaterial::Default();
    const PhysicsMaterial& mb = stateB ? stateB->Owner->EffectiveMaterial() : PhysicsMaterial::Default();
    point.m_combinedFriction = PhysicsMaterial::CombinedFriction(ma, mb);
    point.m_combinedRestitution = PhysicsMaterial::CombinedBounciness(ma, mb);
    return true;
}

/// Bullet numbers the moving bodies for its islands by going through every collision object in the world twice a
/// step, the city's thousands of still colliders among them. Those never join an island and keep what Bullet gave
/// them when they were made (no island, no solver slot), so only the bodies are gone through here, in the world's
/// own order, which keeps the islands and the order they are solved in as they were.
struct BodyIslands final : btSimulationIslandManager {
    const std::vector<std::unique_ptr<BodyState>>* Bodies = nullptr;
    std::vector<btCollisionObject*> Moving; ///< in the world's order

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        Moving.clear();
        for (const auto& state : *Bodies) {
            btRigidBody& body = *state->Body;
            body.setCompanionId(-1);
            body.setHitFraction(1);
            if (!body.isStaticOrKinematicObject()) Moving.push_back(&body);
        }
        std::sort(Moving.begin(), Moving.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        for (size_t i = 0; i < Moving.size(); ++i) Moving[i]->setIslandTag(int(i));
        initUnionFind(int(Moving.size()));
        SortTouches(*dispatcher);
        // Bodies share an island only where they touch. Bullet joins any two whose boxes overlap, so a car
        // driving past a parked one, or a person walking by a body lying in the street, kept it awake for as
        // long as their boxes met.
        for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
            const btPersistentManifold& touch = *dispatcher->getManifoldByIndexInternal(i);
            const btCollisionObject& a = *touch.getBody0();
            const btCollisionObject& b = *touch.getBody1();
            if (touch.getNumContacts() > 0 && a.mergesSimulationIslands() && b.mergesSimulationIslands())
                getUnionFind().unite(a.getIslandTag(), b.getIslandTag());
        }
        (void)world;
    }
    /// The touches are solved in the dispatcher's order, which follows how the broadphase came upon each pair: it
    /// changes with every collider in the world, so how a body settled turned on streets a sector away. They are
    /// put in the order of the two objects' places in the world's list instead, which the broadphase leaves be.
    /// By insertion, which keeps the touches of the same two objects (a compound's parts on one mesh) in the
    /// order they came and allocates nothing; the list is in order from the last step but for new touches at
    /// its end and the last one moved into a released one's place, so a step moves few of them.
    static void SortTouches(btDispatcher& dispatcher) {
        const int count = dispatcher.getNumManifolds();
        btPersistentManifold** touches = dispatcher.getInternalManifoldPointer();
        auto objects = [](const btPersistentManifold* touch) {
            const int a = touch->getBody0()->getWorldArrayIndex(), b = touch->getBody1()->getWorldArrayIndex();
            return std::pair(std::min(a, b), std::max(a, b));
        };
        for (int i = 1; i < count; ++i) {
            btPersistentManifold* touch = touches[i];
            const auto key = objects(touch);
            int j = i;
            for (; j > 0 && key < objects(touches[j - 1]); --j) touches[j] = touches[j - 1];
            touches[j] = touch;
        }
        for (int i = 0; i < count; ++i) touches[i]->m_index1a = i; // where the dispatcher looks to release it
    }
    void storeIslandActivationState(btCollisionWorld*) override {
        for (const auto& state : *Bodies) {
            btRigidBody& body = *state->Body;
            if (!body.isStaticOrKinematicObject()) continue;
            body.setIslandTag(-1);
            body.setCompanionId(-2);
        }
        for (size_t i = 0; i < Moving.size(); ++i) {
            Moving[i]->setIslandTag(getUnionFind().find(int(i)));
            getUnionFind().getElement(int(i)).m_sz = Moving[i]->getWorldArrayIndex();
            Moving[i]->setCompanionId(-1);
        }
    }
};

/// Bullet brings the box of every collision object up to date in each step, though only bodies move on their
/// own: the scene updates a collider's box itself whenever it places, resizes or adds it.
/// Likewise it looks at every collision object for kinematic bodies to take their velocities from; only the
/// scene's bodies can be kinematic.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
    const std::vector<std::unique_ptr<BodyState>>* Bodies;
    BodyIslands Islands;
    btSimulationIslandManager* BulletIslands;

    DynamicsWorld(btCollisionDispatcher& dispatcher, btBroadphaseInterface& broadphase, btConstraintSolver& solver,
                  btCollisionConfiguration& configuration, const std::vector<std::unique_ptr<BodyState>>& bodies)
        : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration), Bodies(&bodies),
          BulletIslands(m_islandManager) {
        Islands.Bodies = &bodies;
        m_islandManager = &Islands;
    }
    ~DynamicsWorld() override { m_islandManager = BulletIslands; } // Bullet's own is let go with the world
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (m_nonStaticRigidBodies[i]->isActive()) updateSingleAabb(m_nonStaticRigidBodies[i]);
    }
    /// Bullet counts a body's time at rest only while both its speeds stay under their thresholds, and an island
    /// sleeps only once every body in it has rested long enough. The limbs of a body lying in the street shake in
    /// their joints, one limb or another above the turn at rest in any step, while none of them goes anywhere:
    /// the island never slept. Here a step in which a body moves fast still counts as rest while the body stays
    /// near where it was in its last slow step, however fast it shakes.
    void updateActivationState(btScalar timeStep) override {
        // How far a body's centre, or any point of it, may shake away from that pose.
        constexpr float RestDrift = 0.03f; // m
        for (const auto& state : *Bodies) {
            BodyState& body = *state;
            btRigidBody& rb = *body.Body;
            const int activation = rb.getActivationState();
            if (activation == DISABLE_DEACTIVATION) continue;
            if (activation == ISLAND_SLEEPING) {
                if (!rb.isStaticOrKinematicObject()) {
                    rb.setLinearVelocity(btVector3(0, 0, 0));
                    rb.setAngularVelocity(btVector3(0, 0, 0));
                }
                continue;
            }
            const btTransform& frame = rb.getWorldTransform();
            const btQuaternion rotation = frame.getRotation();
            // Woken, or set moving: its time at rest begins here.
            if (rb.getDeactivationTime() == 0) {
                body.RestOrigin = frame.getOrigin();
                body.RestRotation = rotation;
            }
            const float linear = rb.getLinearSleepingThreshold(), angular = rb.getAngularSleepingThreshold();
            const bool slow = rb.getLinearVelocity().length2() < linear * linear &&
                              rb.getAngularVelocity().length2() < angular * angular;
            const bool near = frame.getOrigin().distance2(body.RestOrigin) < RestDrift * RestDrift &&
                              rotation.angleShortestPath(body.RestRotation) * body.Reach < RestDrift;
            if (slow) {
                rb.setDeactivationTime(rb.getDeactivationTime() + timeStep);
                body.RestOrigin = frame.getOrigin();
                body.RestRotation = rotation;
            } else if (near) {
                rb.setDeactivationTime(rb.getDeactivationTime() + timeStep);
            } else {
                rb.setDeactivationTime(0);
                rb.setActivationState(ACTIVE_TAG);
                body.RestOrigin = frame.getOrigin();
                body.RestRotation = rotation;
            }
            const bool wantsSleep =
                !gDisableDeactivation && gDeactivationTime != 0 &&
                (rb.getActivationState() == WANTS_DEACTIVATION || rb.getDeactivationTime() > gDeactivationTime);
            if (!wantsSleep)
                rb.setActivationState(ACTIVE_TAG);
            else if (rb.isStaticOrKinematicObject())
                rb.setActivationState(ISLAND_SLEEPING);
            else if (rb.getActivationState() == ACTIVE_TAG)
                rb.setActivationState(WANTS_DEACTIVATION);
        }
    }
    void saveKinematicState(btScalar timeStep) override {
        for (const auto& state : *Bodies) {
            btRigidBody& body = *state->Body;
            if (body.getActivationState() != ISLAND_SLEEPING && body.isKinematicObject())
                body.saveKinematicState(timeStep);
        }
    }
};

} // namespace

PhysicsScene& PhysicsScene::Current() {
    Holder& holder = *TheHolder();
    if (!holder.Scene) holder.Scene = std::make_unique<PhysicsScene>(World::Current());
    return *holder.Scene;
}

PhysicsScene* PhysicsScene::Existing() { return TheHolder()->Scene.get(); }

bool PhysicsScene::Passing(const BodyState* a, const BodyState* b) {
    return a && b && (a->Owner->PassesThrough() == b->Owner || b->Owner->PassesThrough() == a->Owner);
}

PhysicsScene::PhysicsScene(World& world) {
    (void)bulletBlocksInstalled;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<Dispatcher>(*configuration_, *this);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<DynamicsWorld>(*dispatcher_, *broadphase_, *solver_, *configuration_, bodies_);
    world_->setGravity(ToBt(gravity_));
    // The scene updates the boxes of what it moves; Bullet itself only needs to update moving bodies.
    world_->setForceUpdateAllAabbs(false);
    world_->getSolverInfo().m_numIterations = 12;
    filter_ = std::make_unique<PairFilter>(*this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    emptyShape_ = std::make_unique<btEmptyShape>();
    gCompoundChildShapePairCallback = &ChildPairCollides;
    gContactAddedCallback = &CombineMaterials;
    world.AddPhaseHook(Phase::FixedStep, StepOrder, [this] { Step(); });
    DrawnPoses::SetKeeper(this);
}

PhysicsScene::~PhysicsScene() {
    if (DrawnPoses::Keeper() == this) DrawnPoses::SetKeeper(nullptr);
    for (auto& joint : joints_)
        if (joint->Constraint) world_->removeConstraint(joint->Constraint.get());
    for (auto& body : bodies_) {
        world_->removeRigidBody(body->Body.get());
        body->Owner->state_ = nullptr;
    }
    for (auto& collider : colliders_) {
        if (collider->Own) world_->removeCollisionObject(collider->Own.get());
        collider->Owner->state_ = nullptr;
    }
}

ColliderState* PhysicsScene::ColliderOfShape(const btCollisionShape* shape) {
    return shape ? static_cast<ColliderState*>(shape->getUserPointer()) : nullptr;
}

BodyState* PhysicsScene::BodyOf(const btCollisionObject* object) {
    if (!object || object->getUserIndex() != int(ObjectKind::Body)) return nullptr;
    return static_cast<BodyState*>(object->getUserPointer());
}

ColliderState* PhysicsScene::ColliderAt(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == int(ObjectKind::Collider))
        return static_cast<ColliderState*>(object->getUserPointer());
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        return ColliderOfShape(compound->getChildShape(childIndex));
    }
    return nullptr;
}

// Colliders

void PhysicsScene::Add(Collider& collider) {
    if (SwitchBackOn(collider)) return;
    auto state = std::make_unique<ColliderState>();
    state->Owner = &collider;
    state->Object = &collider.Owner();
    state->Pose = &collider.GetTransform();
    state->Trigger = collider.IsTrigger();
    state->Layer = collider.Owner().Layer();
    collider.state_ = state.get();
    collider.GetTransform().Watch();
    ColliderState& added = *state;
    added.Slot = colliders_.size();
    colliders_.push_back(std::move(state));
    posed_.Add(added.Pose, &added);
    BuildShape(added);
    // A collider switched on with its body in the same sweep (a ragdoll's limb, a car part) waits for the body,
    // instead of going into the world as a still collider and out of it again a moment later.
    if (BodyComing(collider))
        awaitingBody_.push_back(&added);
    else
        Bind(added);
    structureChanged_ = true;
}

void PhysicsScene::Remove(Collider& collider) {
    ColliderState* state = collider.state_;
    if (!state) return;
    // A trigger without a body whose overlaps are up to date is kept whole while off; its pairs are forgotten as
    // for any collider, so that switched on again it reports what lies in it as entering.
    bool keep =
        state->Trigger && state->Own && !state->Body && state->StillEpoch == stillEpoch_ && !collider.IsDestroying();
    if (keep) {
        StillChanged(*state->Own, state);
        world_->removeCollisionObject(state->Own.get());
        std::erase(triggers_, state);
    } else {
        Unbind(*state);
    }
    std::erase(awaitingBody_, state);
    contacts_.Forget(collider);
    collider.GetTransform().Unwatch();
    collider.state_ = nullptr;
    posed_.Remove(state->Pose, state);
    if (keep) {
        size_t slot = state->Slot;
        switchedOff_[&collider] = std::move(colliders_[slot]);
        colliders_[slot] = std::move(colliders_.back());
        colliders_.pop_back();
        if (slot < colliders_.size()) colliders_[slot]->Slot = slot;
    } else {
        TakeOut(colliders_, *state);
    }
    structureChanged_ = true;
}

bool PhysicsScene::SwitchBackOn(Collider& collider) {
    if (switchedOff_.empty()) return false;
    auto found = switchedOff_.find(&collider);
    if (found == switchedOff_.end()) return false;
    std::unique_ptr<ColliderState> state = std::move(found->second);
    switchedOff_.erase(found);
    Transform& t = collider.GetTransform();
    if (state->StillEpoch != stillEpoch_ || t.Version() != state->Version || LineageOf(t) != state->Lineage ||
        !collider.IsTrigger() || collider.Owner().Layer() != state->Layer || NearestBody(collider) ||
        BodyComing(collider))
        return false;
    ColliderState& back = *state;
    collider.state_ = &back;
    t.Watch();
    back.Slot = colliders_.size();
    colliders_.push_back(std::move(state));
    posed_.Add(back.Pose, &back);
    broadphase_->m_deferedcollide = true;
    world_->addCollisionObject(back.Own.get(), -1, -1);
    world_->updateSingleAabb(back.Own.get());
    broadphase_->m_deferedcollide = false;
    Retest(*back.Own);
    StillChanged(*back.Own, &back);
    triggers_.push_back(&back);
    structureChanged_ = true;
    return true;
}

void PhysicsScene::DropSwitchedOff(const Collider& collider) {
    if (!switchedOff_.empty()) switchedOff_.erase(&collider);
}

void PhysicsScene::ForgetStillChanges() {
    if (stillChanges_.Boxes().empty()) return;
    for (auto& [owner, state] : switchedOff_) {
        if (state->StillEpoch != stillEpoch_) continue;
        btVector3 min, max;
        state->Shape->getAabb(state->Own->getWorldTransform(), min, max);
        for (const StillChange& change : stillChanges_.Boxes())
            if (change.Switched != state.get() && TestAabbAgainstAabb2(min, max, change.Min, change.Max)) {
                state->StillEpoch = 0;
                break;
            }
    }
    stillChanges_.Clear();
}

void PhysicsScene::ShapeChanged(Collider& collider) {
    ColliderState* state = collider.state_;
    if (!state || ResizeTriggerBox(*state)) return;
    Unbind(*state);
    state->Trigger = collider.IsTrigger();
    BuildShape(*state);
    Bind(*state);
    structureChanged_ = true;
}

BodyState* PhysicsScene::NearestBody(const Collider& collider) const {
    for (SceneObject* object = &collider.Owner(); object; object = object->ParentObject())
        for (auto& component : object->Components())
            if (auto* body = dynamic_cast<RigidBody*>(component.get()); body && body->state_) return body->state_;
    return nullptr;
}

bool PhysicsScene::BodyComing(const Collider& collider) {
    for (SceneObject* object = &collider.Owner(); object; object = object->ParentObject())
        for (auto& component : object->Components())
            if (auto* body = dynamic_cast<RigidBody*>(component.get())) {
                if (body->state_) return false;
                if (body->Enabled() && object->ActiveInHierarchy() && !body->IsDestroying()) return true;
            }
    return false;
}

void PhysicsScene::BindAwaiting() {
    // Those whose body has come were bound with it; the rest go in as they are.
    for (ColliderState* state : awaitingBody_)
        if (!state->Own && !state->Body) Bind(*state);
    awaitingBody_.clear();
}

uint64_t PhysicsScene::LineageOf(const Transform& t) {
    uint64_t sum = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        sum = (sum * 0x9E3779B97F4A7C15ull) ^ reinterpret_cast<uintptr_t>(p);
    return sum;
}

bool PhysicsScene::BodyMayHaveChanged(ColliderState& state) const {
    // Bodies that come or go rebind the colliders below them; a collider finds another body by itself only
    // when it is re-parented.
    uint64_t lineage = LineageOf(*state.Pose);
    if (lineage == state.Lineage) return false;
    state.Lineage = lineage;
    return NearestBody(*state.Owner) != state.Body;
}

void PhysicsScene::Bind(ColliderState& state) {
    Transform& t = state.Owner->GetTransform();
    state.Version = t.Version();
    state.Body = NearestBody(*state.Owner);
    state.Lineage = LineageOf(t);
    bool ownObject = !state.Body || state.Trigger || state.Owner->Shape().Type == ColliderShape::Kind::Mesh;
    if (!state.Shape) return;
    if (state.Body && !ownObject) {
        state.Body->Members.push_back(&state);
        state.Body->Dirty = true;
        return;
    }
    state.Own = std::make_unique<btCollisionObject>();
    state.Own->setCollisionShape(state.Shape.get());
    state.Own->setUserPointer(&state);
    state.Own->setUserIndex(int(ObjectKind::Collider));
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (state.Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    state.Own->setCollisionFlags(flags);
    state.Own->setWorldTransform(state.WorldTransform());
    // A trigger forms no pair (the pair filter refuses them all), so the broadphase is spared its search for pairs
    // through the city's boxes, as when a trigger moves: the stop boxes of every traffic light come and go at once.
    broadphase_->m_deferedcollide = state.Trigger;
    world_->addCollisionObject(state.Own.get(), -1, -1);
    world_->updateSingleAabb(state.Own.get()); // with the contact margin, as every later update gives it
    broadphase_->m_deferedcollide = false;
    Retest(*state.Own);
    state.StillEpoch = 0;
    state.NearEpoch = 0;
    if (!state.Body) StillChanged(*state.Own);
    if (state.Trigger) triggers_.push_back(&state);
    if (state.Body) riders_.push_back(&state);
    if (!state.Trigger) WakeAround(*state.Own);
}

void PhysicsScene::Unbind(ColliderState& state) {
    if (state.Own) {
        if (!state.Trigger) WakeAround(*state.Own);
        if (!state.Body) StillChanged(*state.Own);
        world_->removeCollisionObject(state.Own.get());
        state.Own.reset();
        std::erase(triggers_, &state);
        if (state.Body) std::erase(riders_, &state);
    } else if (state.Body) {
        std::erase(state.Body->Members, &state);
        state.Body->Dirty = true;
    }
    state.Body = nullptr;
}

void PhysicsScene::WakeAround(const btCollisionObject& object) {
    // Only the bodies whose boxes in the broadphase meet the object's are looked at: a ragdoll handed back takes a
    // score of colliders out, each among hundreds of bodies. A sleeping body's box there holds where it lies (it
    // was last set as the body stopped, with the contact margin round it); a moving one's is the step's before,
    // and a moving body needs no waking. Of those found, a body wakes only if its own box meets the object's.
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    WakeAround(min, max);
}

void PhysicsScene::WakeAround(const btVector3& min, const btVector3& max) {
    ForEachInBox(*broadphase_, wakeStack_, min, max, [&](btCollisionObject& found) {
        BodyState* body = BodyOf(&found);
        if (!body) return;
        btVector3 bmin, bmax;
        body->Body->getAabb(bmin, bmax);
        if (TestAabbAgainstAabb2(min, max, bmin, bmax)) body->Body->activate();
    });
}

void PhysicsScene::StillChanged(const btCollisionObject& object, const ColliderState* switched) {
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    StillChanged(min, max, switched);
}

void PhysicsScene::StillChanged(const btVector3& min, const btVector3& max, const ColliderState* switched) {
    StillChange change;
    change.Switched = switched;
    change.Min = min;
    change.Max = max;
    if (!wheelChanges_.Add(change)) ++wheelEpoch_;
    if (!stillChanges_.Add(change)) ++stillEpoch_;
}

bool PhysicsScene::StillChangeList::Add(const StillChange& change) {
    if (!bySquare_ && boxes_.size() < MostChanges) {
        boxes_.push_back(change);
        return true;
    }
    if (!bySquare_) {
        // Swapped, not moved: both lists keep what they hold room for, so a step past the limit allocates nothing.
        kept_.swap(boxes_);
        boxes_.clear();
        bySquare_ = true;
        for (const StillChange& kept : kept_) JoinSquare(kept);
        kept_.clear();
    }
    return JoinSquare(change);
}

bool PhysicsScene::StillChangeList::JoinSquare(const StillChange& change) {
    const btVector3 centre = (change.Min + change.Max) * 0.5f;
    const IVec2 square{Math::FloorToInt(centre.x() / Square), Math::FloorToInt(centre.z() / Square)};
    // A sector's colliders come in their order, so the square of the change before is the likeliest.
    for (size_t i = squares_.size(); i-- > 0;)
        if (squares_[i] == square) {
            boxes_[i].Min.setMin(change.Min);
            boxes_[i].Max.setMax(change.Max);
            boxes_[i].Switched = nullptr;
            return true;
        }
    if (boxes_.size() >= MostChanges) return false;
    boxes_.push_back(change);
    squares_.push_back(square);
    return true;
}

bool PhysicsScene::InMotion(const btCollisionObject& object) const {
    const BodyState* body = BodyOf(&object);
    if (!body) {
        const auto* state = static_cast<const ColliderState*>(object.getUserPointer());
        if (!state) return false;
        if (state->RetestRound == contactRound_) return true;
        body = state->Body; // a collider riding a body moves with it
    }
    return body && (body->Body->isActive() || body->RetestRound == contactRound_);
}

void PhysicsScene::Retest(btCollisionObject& object) {
    if (BodyState* body = BodyOf(&object))
        body->RetestRound = contactRound_;
    else if (auto* state = static_cast<ColliderState*>(object.getUserPointer()))
        state->RetestRound = contactRound_;
}

void PhysicsScene::RefreshPairs(btCollisionObject& object) {
    Retest(object);
    if (object.getBroadphaseHandle())
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(), dispatcher_.get());
    // Pairs that the filter now refuses must leave the cache, and newly allowed ones must be found.
    world_->refreshBroadphaseProxy(&object);
}

void PhysicsScene::MatrixChanged() {
    ++stillEpoch_;
    ++wheelEpoch_;
    for (auto& body : bodies_) RefreshPairs(*body->Body);
    for (auto& collider : colliders_)
        if (collider->Own) RefreshPairs(*collider->Own);
}

void PhysicsScene::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    for (auto& body : bodies_) {
        body->Body->setGravity(body->Owner->UseGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
        body->Body->activate();
    }
}

void PhysicsScene::IndexMoving() {
    movingBoxes_.clear();
    widestMoving_ = 0;
    auto add = [&](btCollisionObject& object) {
        const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        if (!proxy) return;
        movingBoxes_.push_back({proxy->m_aabbMin.x(), proxy->m_aabbMax.x(), &object});
        widestMoving_ = std::max(widestMoving_, proxy->m_aabbMax.x() - proxy->m_aabbMin.x());
    };
    for (const auto& body : bodies_) add(*body->Body);
    for (ColliderState* rider : riders_) add(*rider->Own);
    std::sort(movingBoxes_.begin(), movingBoxes_.end(),
              [](const MovingBox& a, const MovingBox& b) { return a.MinX < b.MinX; });
}

void PhysicsScene::Remove(PhysicsWheel& wheel) { std::erase(wheels_, &wheel); }

} // namespace Engine
