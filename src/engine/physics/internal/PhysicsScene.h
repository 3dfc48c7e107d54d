#pragma once
// The Bullet world of one run and what each live component keeps in it. Bodies are compounds of their
// colliders with their frame at the centre of mass; static colliders, triggers and meshes are collision
// objects of their own. Triggers never enter Bullet's pair search: the scene tests them itself, so that they
// see static and sleeping colliders too. Private to the physics layer; main thread only.

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ContactEvents.h"
#include "engine/physics/internal/PoseTable.h"
#include "engine/scene/DrawnPoses.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

class World;
class Joint;
class PhysicsWheel;
struct BodyState;
struct JointState;
struct MeshShape;

/// Tags kept in each collision object's user index.
enum class ObjectKind { Collider = 1, Body = 2 };

struct ColliderState {
    Collider* Owner = nullptr;
    SceneObject* Object = nullptr; ///< the owner's, kept at hand for the look at every layer in each step
    const Transform* Pose = nullptr;
    ColliderState* NextOnPose = nullptr;     ///< the one added before it that follows the same transform
    size_t Slot = 0;                         ///< place in the scene's list
    std::unique_ptr<btCollisionShape> Shape; ///< built at the object's scale
    std::shared_ptr<MeshShape> Mesh;         ///< the shared search tree of a mesh
    std::unique_ptr<btCollisionObject> Own;  ///< for static colliders, triggers and meshes
    BodyState* Body = nullptr;               ///< the attached body, also for triggers and meshes under one
    btTransform InBody;                      ///< compound members: pose in the body's object frame (unscaled)
    Vec3 Scale{1};
    uint64_t Version = 0;
    uint64_t Lineage = 0; ///< the transforms above it when its body was last found, summed up
    int Layer = 0;
    bool Trigger = false;
    /// The round of contact tests in which its pairs are tested even at rest: it was placed, added or had its pairs
    /// made afresh since the round before.
    uint64_t RetestRound = 0;
    float Volume = 0;    ///< m³, for the body's mass distribution
    Vec3 UnitInertia{0}; ///< kg·m² per kg about its own centre, along its own axes
    // A trigger without a body: the colliders without one that it overlapped when last tested, each with its box
    // then, good while the scene's still epoch is the one kept here. A change near the trigger drops only those
    // whose boxes the change meets, and only what lies in the changed boxes is tested again. Neither party moves
    // or has a body, so the pair is kept as it is reported, and a step lists it again without looking at either.
    struct KeptOverlap {
        ContactEvents::Pair Made;
        btVector3 Min, Max;
    };
    std::vector<KeptOverlap> StillOverlaps;
    uint64_t StillEpoch = 0;
    // A trigger that rides a body: the colliders without one whose boxes meet a box grown around its own when
    // last searched, good while it stays inside that box, the still epoch is the one kept and nothing still
    // has changed there. Only these are tested again, shape against shape, in each step; of a mesh among them,
    // the triangle that the trigger touched when last tested is tried first.
    struct NearCollider {
        ColliderState* Other;
        int TouchedTriangle = -1;
    };
    std::vector<NearCollider> StillNear;
    btVector3 NearMin{0, 0, 0}, NearMax{0, 0, 0};
    uint64_t NearEpoch = 0;

    bool InCompound() const { return Body && !Own; }
    btTransform WorldTransform() const;
};

struct BodyState {
    RigidBody* Owner = nullptr;
    size_t Slot = 0; ///< place in the scene's list
    std::unique_ptr<btRigidBody> Body;
    std::unique_ptr<btCompoundShape> Compound;
    std::vector<ColliderState*> Members; ///< compound children, in order
    Vec3 Center{0};                      ///< centre of mass in use, object axes, metres
    uint64_t Version = 0;
    bool Dirty = true;
    uint32_t LayerBits = 0; ///< every member's layer
    int Depth = 0;
    // Added since the last step.
    Vec3 Impulse{0}, VelocityChange{0}, AngularImpulse{0}, AngularVelocityChange{0};
    bool MovePending = false;
    Vec3 MovePosition{0};
    Quat MoveRotation{1, 0, 0, 0};
    Vec3 VelocityBefore{0};        ///< at the start of the last step, for contacts
    Vec3 AngularVelocityBefore{0}; ///< rad/s, likewise
    bool Struck = false; ///< stopped by its fast-motion sweep in the last step, which took its speed into the surface
    Vec3 StruckWith{0};  ///< the velocity it struck with, for the contacts of the next step
    btVector3 OriginBefore{0, 0, 0};
    /// A ball swept against the world when the body moves fast, one well inside each of its colliders, in order.
    struct SweptBall {
        btVector3 Center{0, 0, 0}; ///< in the body frame: the middle of its collider's own box
        float Radius = 0;          ///< m, inside the collider's thinnest extent
        float Above = 0;           ///< m moved in one step past which this ball is swept
        uint32_t LayerBit = 0;     ///< its collider's layer
    };
    std::vector<SweptBall> SweptBalls;
    // For drawing between steps: the body frame at the start of the last step, and that step's number when the
    // step moved the body.
    btTransform FrameBefore = btTransform::getIdentity();
    uint64_t MovedInStep = 0;
    uint64_t RetestRound = 0; ///< see ColliderState
    // Where the body was in its last slow step, or when it was woken: a body that shakes in place without leaving
    // this pose is at rest however fast it shakes.
    btVector3 RestOrigin{0, 0, 0};
    btQuaternion RestRotation = btQuaternion::getIdentity();
    float Reach = 0; ///< m, the farthest a point of the body lies from its centre of mass

    btTransform FrameOf(const Transform& t) const; ///< the body frame for an object pose
};

class PhysicsScene final : public PoseKeeper {
public:
    /// The scene of the current run, made on first use.
    static PhysicsScene& Current();
    /// The scene of the current run if physics has been used in it.
    static PhysicsScene* Existing();
    /// Whether either of two bodies passes through the other (RigidBody::SetPassesThrough).
    static bool Passing(const BodyState* a, const BodyState* b);
    /// The chain of transforms from one to the root, summed up: another parent anywhere above changes it.
    static uint64_t LineageOf(const Transform& t);

    explicit PhysicsScene(World& world);
    ~PhysicsScene() override;
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void ShapeChanged(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void MassChanged(RigidBody& body);
    void SetDownAsleep(BodyState& body) { settingDown_.push_back(&body); }
    void KinematicChanged(RigidBody& body);
    void PassingChanged(RigidBody& body);
    void GivingWayChanged(RigidBody& body);
    void Add(PhysicsWheel& wheel) { wheels_.push_back(&wheel); }
    void Remove(PhysicsWheel& wheel);
    void Add(Joint& joint);
    void Remove(Joint& joint);

    /// Brings Bullet up to date with moved transforms and changed shapes; every query and step starts with it.
    /// Layers are looked at by each step only (queries read them from the objects).
    void Sync();
    void Step();

    // Drawing between steps: the bodies that the last step moved stand at a blend of their poses before and
    // after it while drawing shows them (PhysicsScenePoses.cpp).
    void Show(float blend) override;
    void Hide() override;
    std::optional<PoseShift> ShiftOf(const Transform& t, float blend) const override;
    /// Drawing's part of a teleport to `placed`: a nudge (a body turned or pressed to the ground by code) carries
    /// the pose before the step along, so the blend goes on; a jump snaps until the next step.
    static void KeepDrawnPath(BodyState& body, const btTransform& placed);

    btDiscreteDynamicsWorld& Dynamics() { return *world_; }
    btDbvtBroadphase& Broadphase() { return *broadphase_; }
    /// The collider that a hit or contact names: the object, and the compound child when it is a body.
    static ColliderState* ColliderAt(const btCollisionObject* object, int childIndex);
    static ColliderState* ColliderOfShape(const btCollisionShape* shape);
    static BodyState* BodyOf(const btCollisionObject* object);

    LayerCollisionMatrix Matrix;
    void MatrixChanged();
    Vec3 Gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity);

    const std::vector<ColliderState*>& Triggers() const { return triggers_; }
    /// Every body, in no order.
    const std::vector<std::unique_ptr<BodyState>>& Bodies() const { return bodies_; }
    /// Colliders of their own under a body (triggers and meshes), which move with it.
    const std::vector<ColliderState*>& Riders() const { return riders_; }
    /// Colliders without a body move only when written. Each that appears, goes, moves or changes layer leaves
    /// its box here until the triggers have been tested; overlaps among such colliders away from every box stand.
    /// The epoch grows when that is not enough to go by: a new layer matrix, or too many changes at once.
    struct StillChange : WorldBox {
        /// A trigger switched off or on: its own box says nothing new of what lies in that trigger.
        const ColliderState* Switched = nullptr;
    };
    /// The boxes of the changes. A block streamed in or out changes thousands of colliders in one step, all in a
    /// few squares of the ground: past a few hundred, each square's changes are kept as one box round them all, so
    /// that only what lies in those squares is looked at again. Only when even the squares are too many does the
    /// epoch have to grow.
    class StillChangeList {
    public:
        static constexpr size_t MostChanges = 256;
        static constexpr float Square = 32; ///< metres: a street's width and its pavements, about
        /// False when the change cannot be kept: everything has to be looked at again.
        bool Add(const StillChange& change);
        void Clear() {
            boxes_.clear();
            squares_.clear();
            bySquare_ = false;
        }
        const std::vector<StillChange>& Boxes() const { return boxes_; }

    private:
        bool JoinSquare(const StillChange& change);

        std::vector<StillChange> boxes_;
        std::vector<IVec2> squares_;    ///< of each box, once kept by squares
        std::vector<StillChange> kept_; ///< the single boxes while they are joined into squares
        bool bySquare_ = false;
    };
    const std::vector<StillChange>& StillChanges() const { return stillChanges_.Boxes(); }
    uint64_t StillEpoch() const { return stillEpoch_; }
    /// Once the triggers have been tested: a switched-off trigger that a change meets will search afresh.
    void ForgetStillChanges();
    /// Lets go of what a switched-off trigger kept, as it is destroyed or reshaped.
    void DropSwitchedOff(const Collider& collider);
    std::vector<const btDbvtNode*>& QueryStack() { return queryStack_; }
    /// Whether the object moves in this step's contact tests, or has been placed or had its pairs made afresh since
    /// the last: Bullet's pair tests of a sleeping body against a collider without one are left out otherwise.
    bool InMotion(const btCollisionObject& object) const;
    /// The boxes of everything that moves with a body (bodies and their riders), by their lowest x.
    struct MovingBox {
        float MinX, MaxX;
        btCollisionObject* Object;
    };
    /// Sorts the moving boxes for a round of searches during which nothing moves.
    void IndexMoving();
    const std::vector<MovingBox>& MovingBoxes() const { return movingBoxes_; }
    float WidestMoving() const { return widestMoving_; } ///< m along x

private:
    /// Takes an entry out of a list by moving the last one into its place.
    template <class State>
    static void TakeOut(std::vector<std::unique_ptr<State>>& list, State& state) {
        size_t slot = state.Slot;
        list[slot] = std::move(list.back());
        list[slot]->Slot = slot;
        list.pop_back();
    }
    void Bind(ColliderState& state);
    void Unbind(ColliderState& state);
    BodyState* NearestBody(const Collider& collider) const;
    /// Whether a body above the collider, itself included, is switched on but not yet in the scene.
    static bool BodyComing(const Collider& collider);
    void BindAwaiting();
    /// Finds the collider's body again only if the transforms above it are not those it had.
    bool BodyMayHaveChanged(ColliderState& state) const;
    void BuildShape(ColliderState& state);
    bool ResizeTriggerBox(ColliderState& state);
    void PlaceOwn(ColliderState& state);
    void Rebuild(BodyState& body);
    /// Binds the colliders below a body that came or went (leaving: the state of the one going) to their nearest body.
    void RebindBelow(RigidBody& body, const BodyState* leaving = nullptr);
    /// A body came or went: the wheels below it look for theirs again.
    void WheelsLookAgainBelow(const RigidBody& body);
    void Teleport(BodyState& body, bool wake = true);
    void WakeAround(const btCollisionObject& object);
    void WakeAround(const btVector3& min, const btVector3& max);
    void StillChanged(const btCollisionObject& object, const ColliderState* switched = nullptr);
    void StillChanged(const btVector3& min, const btVector3& max, const ColliderState* switched = nullptr);
    /// Puts a switched-off trigger back where it was, with what it found, if nothing it depends on changed.
    bool SwitchBackOn(Collider& collider);
    void SyncCollider(ColliderState& state);
    void SyncLayer(ColliderState& state);
    void SyncLayers();
    void SyncBody(BodyState& body);
    void PrepareBodies(float dt);
    void FinishBodies();
    void ClampFastMotion(BodyState& body);
    /// The earliest touch of a ball swept from one pose to another, as the world's own sweep would report it.
    void SweepBall(const btSphereShape& ball, const btTransform& from, const btTransform& to,
                   btCollisionWorld::ConvexResultCallback& result);
    void RecordVersions(BodyState& body);
    void RefreshPairs(btCollisionObject& object);
    /// The broadphase's pairs of bodies made or unmade kinematic since the last sync, found again once there.
    void RefreshKinematicPairs();
    /// Has the object's pairs tested in the next round of contact tests, even at rest.
    void Retest(btCollisionObject& object);
    /// Takes the body's joints out of the solver; they are built again at the next step.
    void DetachJoints(BodyState& body);
    void SyncJoints();

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btEmptyShape> emptyShape_;
    Vec3 gravity_{0, -9.81f, 0};

    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<std::unique_ptr<BodyState>> bodies_;
    std::vector<std::unique_ptr<JointState>> joints_;
    std::vector<ColliderState*> triggers_;
    /// Triggers without a body switched off, kept out of the world with their shapes and what they last found:
    /// the stop boxes of the traffic lights come and go at every change of colour, and searching the street's
    /// meshes afresh for each was the heaviest part of that frame.
    std::unordered_map<const Collider*, std::unique_ptr<ColliderState>> switchedOff_;
    std::vector<ColliderState*> riders_;
    std::vector<PhysicsWheel*> wheels_;
    std::vector<BodyState*> settingDown_; ///< to be set down on their wheels as the next step begins
    std::vector<BodyState*> moving_;
    std::vector<const btDbvtNode*> queryStack_;
    std::vector<const btDbvtNode*> wakeStack_; ///< WakeAround's own, as it may come inside a query's search
    std::vector<MovingBox> movingBoxes_;
    float widestMoving_ = 0;
    uint64_t syncedChanges_ = ~0ull;
    uint64_t syncedLayers_ = ~0ull; ///< the objects' layer change count when the layers were last looked at
    /// Each collider under the transform it follows, to visit only those of the transforms that moved.
    PoseTable<Transform, ColliderState> posed_;
    std::vector<ColliderState*> awaitingBody_; ///< added while their body was on its way, bound at the next sync
    std::vector<BodyState*> kinematicChanged_; ///< bodies whose pairs wait for the next sync
    std::vector<ColliderState*> rebinding_;    ///< RebindBelow's colliders, kept for their memory
    std::vector<const Transform*> rebindWalk_; ///< and its walk through the subtree
    bool scanAll_ = true; ///< look at every collider at the next sync: the list of moves says nothing yet
    uint64_t stillEpoch_ = 1;
    StillChangeList stillChanges_;
    /// The same changes since the wheels last cast, and a count that grows when there were too many to keep: the
    /// wheels of a car at rest cast again only when something may have changed under them.
    StillChangeList wheelChanges_;
    uint64_t wheelEpoch_ = 1;
    bool structureChanged_ = true;
    ContactEvents contacts_;
    uint64_t steps_ = 0;
    uint64_t contactRound_ = 1; ///< the next round of Bullet's contact tests
    /// The bodies that Show moved, each with its true local pose, its drawn pose and its version once shown.
    struct Shown {
        BodyState* Body;
        Vec3 LocalPosition;
        Quat LocalRotation;
        bool Synced; ///< physics had seen its true pose: placed by code since, it must still see that
        Vec3 DrawnPosition;
        Quat DrawnRotation;
        uint64_t Version;
    };
    std::vector<Shown> shown_;

    friend struct WheelSolver;
};

} // namespace Engine
