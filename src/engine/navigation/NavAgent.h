#pragma once
// Walks its object over the navigation mesh to a destination, or only plans while something else (root
// motion, a car's wheels, a physics body) moves the object. A moving agent follows its path with speed,
// acceleration, turning speed and stopping distance, giving way to other agents. A planning agent
// stands where its object is, each step, and tells where to head: steering target, desired velocity,
// remaining distance. Either kind may be switched to the other, or moved by hand, at any step. Paths are planned
// at once when a destination is set. The agent uses the mesh under it. Main thread only.

#include "engine/navigation/NavAreas.h"
#include "engine/navigation/NavPath.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class NavAvoidance { None, Low, Medium, High };

class NavAgent : public Component {
public:
    static void Describe(Fields& fields);

    float Radius = 0.4f;         ///< metres, for giving way; the mesh was baked for its own radius
    float Height = 1.8f;         ///< metres
    float Speed = 3.5f;          ///< metres per second
    float Acceleration = 8.0f;   ///< metres per second squared
    float AngularSpeed = 360.0f; ///< degrees per second of turning toward the way it moves
    float StoppingDistance = 0;  ///< metres short of the destination where it stops
    /// Metres across: how far off its mesh the agent still finds its place, at the nearest mesh point. A car
    /// that ran wide onto a kerb or a bank it may not plan over keeps its way back from there.
    float OffMeshReach = Navigation::SnapExtents.x;
    /// Sideways metres per second squared it can turn with; 0: it takes every corner at Speed. Otherwise it
    /// slows before a corner, braking at Acceleration, to a speed that keeps it within CornerDrift of its
    /// path as it comes round: a car that turns only so hard runs wide at speed.
    float CornerAcceleration = 0;
    float CornerDrift = 1.0f; ///< metres it may run wide of its path round a corner
    bool MovesObject = true;  ///< false: only plans, and follows the object's own position
    bool TurnsObject = true;  ///< a moving agent turns its object to face the way it moves
    NavAvoidance Avoidance = NavAvoidance::Medium;
    NavAreaMask AreaMask = NavAreas::All;
    NavAreaCosts AreaCosts{}; ///< its own costs of areas, where they differ from the table's

    /// Plans a path there now; false when the agent stands on no mesh (it plans once it does) or
    /// there is no way. A destination near the current one only moves the path's end.
    bool SetDestination(Vec3 destination);
    Vec3 Destination() const { return destination_; }
    /// Takes over a path found by a query: heads for its end.
    bool SetPath(const NavPath& path);
    /// A path from the agent to `target` with its area mask and costs, without taking it.
    NavPath CalculatePath(Vec3 target) const;
    /// Forgets the destination; the agent comes to rest.
    void ResetPath();
    /// A stopped agent keeps its path but its desired velocity is zero.
    void SetStopped(bool stopped) { stopped_ = stopped; }
    bool IsStopped() const { return stopped_; }
    /// Puts the agent (and a moving agent's object) at the mesh point nearest `position`, keeping its
    /// destination; false when no mesh is near.
    bool Warp(Vec3 position);

    bool IsOnNavMesh() const { return mesh_ != 0; }
    bool HasPath() const;
    /// A destination is set but not yet planned (the agent stands on no mesh, or it is planning again).
    bool PathPending() const;
    NavPathStatus PathStatus() const;
    /// The next corner of the path; the agent's own position when it has none.
    Vec3 SteeringTarget() const;
    /// Where it wants to go this step, metres per second: toward the next corner at Speed (slowing near
    /// the end), and turned aside to give way when other agents are near.
    Vec3 DesiredVelocity() const;
    Vec3 Velocity() const;
    /// The fastest it may go now and still take the corners ahead (CornerAcceleration); infinity when none
    /// asks it to slow. Desired velocity never exceeds it. An object that goes `heading` (zero: no way yet)
    /// turns onto its path where it stands, which is a corner too. An answer at or above `enough`, the speed
    /// the caller goes at most anyway, means only that: the corners that could ask no less are not read.
    float CornerSpeed(Vec3 heading = Vec3(0), float enough = Math::Infinity) const;
    /// The fastest it may go `along` metres before a corner where its way turns from `in` to `out` (flat
    /// directions) and still brake in time to take it; infinity for a straight way or without CornerAcceleration.
    float SpeedBeforeCorner(Vec3 in, Vec3 out, float along) const;
    /// The agent's position on the mesh: where it moves its object next, or below a planning agent's object.
    Vec3 NextPosition() const;
    /// Metres along the path to its end; infinity while there is no path.
    float RemainingDistance() const;
    /// The current path from the agent, as corners.
    NavPath Path() const;
    /// Walks the current path for up to maxDistance metres and stops where it enters an area outside
    /// `areas`: true then, with `hit` there. Reaching maxDistance, or the end of the path, is no stop
    /// (false, with `hit` at that point).
    bool SamplePathPosition(NavAreaMask areas, float maxDistance, NavHit& hit) const;

private:
    void OnEnable() override;
    void OnDisable() override;

    bool Attach(Vec3 position);
    void Detach();
    bool Plan(Vec3 destination);
    void BeforeCrowd();
    void AfterCrowd(float deltaTime);
    /// Sets the wish the crowd's next step will steer it by, from the corners it has now.
    void WishAsTheCrowdWill();
    /// Reads its corners again from where it stands, its way cut short by sight as the crowd cuts it, and steers
    /// by them; for one that gives way to nobody.
    void ReadCornersAgain(float deltaTime, Vec3 travel);
    /// Searches the first stretch of its way again by what the ground costs, as the crowd does twice a second;
    /// for one that gives way to nobody, moving at `velocity`.
    void SearchWayStartAgain(Vec3 velocity);
    void Follow(Vec3 position);
    void ApplyParameters();
    float DistanceToEnd(int maxCorners) const;
    Vec3 PlaceExtents() const;

    NavMeshId mesh_ = 0;
    int crowdIndex_ = -1;
    Vec3 destination_{0, 0, 0};
    bool hasDestination_ = false;
    bool stopped_ = false;
    Vec3 written_{Math::Infinity};  ///< where this agent last put its object
    Vec3 followed_{Math::Infinity}; ///< where a planning agent's object stood at its last step
    float sinceSearch_ = 0;         ///< seconds since it last searched its way's first stretch again

    friend struct NavAgentAccess;
};

} // namespace Engine
