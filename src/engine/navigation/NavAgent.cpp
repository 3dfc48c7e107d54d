#include "engine/navigation/NavAgent.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavAgentLive.h"
#include "engine/navigation/NavDetour.h"
#include "engine/scene/Transform.h"

#include <DetourCommon.h>

#include <algorithm>
#include <optional>

namespace Engine {

using namespace NavAgentDetail;

static const bool navAgentRegistered = Engine::Register<NavAgent>();

namespace {

// An object moved by something else is followed along the surface; when the surface cannot follow it
// this closely (it jumped, or was set down elsewhere) the agent is placed again where it now is.
constexpr float FollowTolerance = 0.5f;   // metres, across
constexpr float UnmovedTolerance = 1e-4f; // metres; closer than this counts as where the agent left it
// Farther than this in one step is a jump rather than a move (120 m/s): the agent is placed and plans again,
// since sliding the start of its path that far would leave a detour in it.
constexpr float JumpDistance = 2.0f;
// Polygons at the start of a way that an agent's step off it puts before the one it stood on.
constexpr int SteppedOffReach = 4;

float FlatDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

} // namespace

void NavAgent::Describe(Fields& fields) {
    fields.Add("Radius", &NavAgent::Radius)
        .Add("Height", &NavAgent::Height)
        .Add("Speed", &NavAgent::Speed)
        .Add("Acceleration", &NavAgent::Acceleration)
        .Add("AngularSpeed", &NavAgent::AngularSpeed)
        .Add("StoppingDistance", &NavAgent::StoppingDistance)
        .Add("OffMeshReach", &NavAgent::OffMeshReach)
        .Add("CornerAcceleration", &NavAgent::CornerAcceleration)
        .Add("CornerDrift", &NavAgent::CornerDrift)
        .Add("MovesObject", &NavAgent::MovesObject)
        .Add("TurnsObject", &NavAgent::TurnsObject)
        .Add("Avoidance", &NavAgent::Avoidance)
        .Add("AreaMask", &NavAgent::AreaMask);
}

// Life on the mesh

void NavAgent::OnEnable() {
    NavSystem::Add(*this);
    Attach(GetTransform().Position());
}

void NavAgent::OnDisable() {
    Detach();
    NavSystem::Remove(*this);
}

Vec3 NavAgent::PlaceExtents() const {
    const float across = std::max(OffMeshReach, Navigation::SnapExtents.x);
    return {across, Navigation::SnapExtents.y, across};
}

bool NavAgent::Attach(Vec3 position) {
    auto placed = NavSystem::PlaceOn(position, PlaceExtents(), AreaMask);
    if (!placed) return false;
    dtCrowdAgentParams params{};
    params.radius = Radius;
    params.height = Height;
    params.maxSpeed = Speed;
    params.maxAcceleration = Acceleration;
    params.collisionQueryRange = Radius * 12.0f;
    params.pathOptimizationRange = Radius * 30.0f;
    params.queryFilterType = static_cast<unsigned char>(placed->Mesh->FilterSlot(AreaMask, AreaCosts));
    int index = placed->Mesh->Crowd().addAgent(NavDetour::Ptr(placed->Nearest.Point), &params);
    if (index < 0) {
        Log::Warning("Navigation: {} finds the crowd on its mesh full", DebugName());
        return false;
    }
    mesh_ = placed->Mesh->Id();
    crowdIndex_ = index;
    ApplyParameters();
    written_ = Vec3(Math::Infinity);
    if (hasDestination_) Plan(destination_);
    return true;
}

void NavAgent::Detach() {
    if (LoadedNavMesh* loaded = mesh_ ? NavSystem::Find(mesh_) : nullptr)
        if (crowdIndex_ >= 0) loaded->Crowd().removeAgent(crowdIndex_);
    mesh_ = 0;
    crowdIndex_ = -1;
}

void NavAgentAccess::MeshRemoved(NavAgent& agent, NavMeshId mesh) {
    if (agent.mesh_ == mesh) agent.Detach();
}

void NavAgent::ApplyParameters() {
    auto live = LiveOf(mesh_, crowdIndex_);
    if (!live) return;
    dtCrowdAgentParams params = live->Agent->params;
    params.radius = Radius;
    params.height = Height;
    params.maxAcceleration = Acceleration;
    bool arrived = StoppingDistance > 0 && HasPath() && DistanceToEnd(DT_CROWDAGENT_MAX_CORNERS) <= StoppingDistance;
    params.maxSpeed = stopped_ || arrived ? 0.0f : std::min(Speed, CornerSpeed(Vec3(0), Speed));
    // One that gives way to nobody searches its way's first stretch again itself, once the crowd is done
    // (ReadCornersAgain), and knows there which way it is going.
    const bool searchesItself = Avoidance == NavAvoidance::None && !MovesObject;
    params.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | (searchesItself ? 0 : DT_CROWD_OPTIMIZE_TOPO);
    if (Avoidance != NavAvoidance::None) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.separationWeight = 2.0f;
    params.obstacleAvoidanceType = static_cast<unsigned char>(Avoidance == NavAvoidance::None ? 0 : int(Avoidance));
    params.queryFilterType = static_cast<unsigned char>(live->Mesh->FilterSlot(AreaMask, AreaCosts));
    live->Mesh->Crowd().updateAgentParameters(crowdIndex_, &params);
}

bool NavAgent::Warp(Vec3 position) {
    auto placed = NavSystem::PlaceOn(position, PlaceExtents(), AreaMask);
    if (!placed) return false;
    // A short warp slides the path's start, so that warping every step costs no new search.
    if (IsOnNavMesh())
        Follow(placed->Nearest.Point);
    else
        Attach(placed->Nearest.Point);
    if (!IsOnNavMesh()) return false;
    if (MovesObject) {
        GetTransform().SetPosition(placed->Nearest.Point);
        written_ = placed->Nearest.Point;
    }
    return true;
}

// Stepping

void NavAgentAccess::BeforeCrowd(NavAgent& agent) { agent.BeforeCrowd(); }
void NavAgentAccess::AfterCrowd(NavAgent& agent, float deltaTime) { agent.AfterCrowd(deltaTime); }

void NavAgent::BeforeCrowd() {
    Vec3 position = GetTransform().Position();
    if (!IsOnNavMesh() && !Attach(position)) return;
    bool leftAlone = MovesObject && Math::Distance(position, written_) < UnmovedTolerance;
    if (!leftAlone) Follow(position);
    ApplyParameters();
}

void NavAgent::Follow(Vec3 position) {
    auto live = LiveOf(mesh_, crowdIndex_);
    if (!live) return;
    dtCrowdAgent& agent = *live->Agent;
    const Vec3 held = NavDetour::ToVec3(agent.npos);
    float step = FlatDistance(position, held);
    if (step < UnmovedTolerance && std::fabs(position.y - agent.npos[1]) < Navigation::SnapExtents.y) return;
    // An object standing off the edge (a car pressed against a wall, or run wide onto a bank it may not plan
    // over, whose middle is farther from the mesh than the agent keeps) has its nearest mesh point at or
    // beside the one the agent holds. Placing it again there would lose its way at every step, so it slides
    // along the edge with its path instead, however far off the object stands.
    std::optional<NavSystem::Placement> placed;
    bool offTheEdge = false;
    if (step >= JumpDistance) {
        placed = NavSystem::PlaceOn(position, PlaceExtents(), AreaMask);
        offTheEdge = placed && placed->Mesh == live->Mesh &&
                     FlatDistance(placed->Nearest.Point, position) > FollowTolerance &&
                     FlatDistance(placed->Nearest.Point, held) < JumpDistance;
    }
    if (step < JumpDistance || offTheEdge) {
        const Vec3 to = offTheEdge ? placed->Nearest.Point : position;
        agent.corridor.movePosition(NavDetour::Ptr(to), &live->Mesh->Query(), live->Filter);
        dtVcopy(agent.npos, agent.corridor.getPos());
        const Vec3 followed = NavDetour::ToVec3(agent.npos);
        if (FlatDistance(followed, to) <= FollowTolerance) return;
        if (!placed) placed = NavSystem::PlaceOn(position, PlaceExtents(), AreaMask);
        if (placed && placed->Mesh == live->Mesh && FlatDistance(placed->Nearest.Point, followed) <= FollowTolerance)
            return;
    }
    // A jump, or the surface cannot follow: start again where the object now is, perhaps on another mesh.
    Detach();
    Attach(position);
}

void NavAgent::AfterCrowd(float deltaTime) {
    // The crowd plans again over several steps when carving or a partial end spoils a path. Planning at
    // once instead means that game code never finds an agent without its way between two steps.
    if (hasDestination_ && PathPending()) Plan(destination_);
    auto live = LiveOf(mesh_, crowdIndex_);
    if (!live) return;
    if (!MovesObject) {
        // The crowd has moved its copy ahead; a planning agent stands where its object is.
        const Vec3 at = GetTransform().Position();
        const dtPolyRef wasOn = live->Agent->corridor.getFirstPoly();
        Follow(at);
        // Stepped off its way onto ground beside it, its way now leads back onto it, often behind it: the first
        // stretch is searched again at once rather than at the next half second's turn.
        if (auto now = LiveOf(mesh_, crowdIndex_); now && now->Agent->corridor.getFirstPoly() != wasOn) {
            const dtPathCorridor& corridor = now->Agent->corridor;
            const dtPolyRef* path = corridor.getPath();
            if (std::find(path + 1, path + std::min(corridor.getPathCount(), SteppedOffReach), wasOn) !=
                path + std::min(corridor.getPathCount(), SteppedOffReach))
                sinceSearch_ = Math::Infinity;
        }
        const Vec3 travel = followed_.x == Math::Infinity ? Vec3(0) : Vec3(at.x - followed_.x, 0, at.z - followed_.z);
        followed_ = at;
        // One that gives way to nobody is steered by its wish alone, read from its corners: those it reads
        // again. A walker's way is bent by those it gives way to in any case.
        if (Avoidance == NavAvoidance::None) ReadCornersAgain(deltaTime, travel);
        return;
    }
    Transform& transform = GetTransform();
    Vec3 position = NavDetour::ToVec3(live->Agent->npos);
    transform.SetPosition(position);
    written_ = position;
    Vec3 velocity = NavDetour::ToVec3(live->Agent->vel);
    velocity.y = 0;
    if (TurnsObject && Math::Length(velocity) > 0.01f) {
        Quat facing = Math::LookRotation(velocity);
        transform.SetRotation(Math::RotateTowards(transform.Rotation(), facing, AngularSpeed * deltaTime));
    }
}

} // namespace Engine
