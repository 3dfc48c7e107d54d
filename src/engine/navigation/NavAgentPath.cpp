#include "engine/navigation/NavAgent.h"

#include "engine/navigation/NavAgentLive.h"
#include "engine/navigation/NavDetour.h"
#include "engine/scene/Transform.h"

#include <DetourCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// Planning an agent's way, and reading it back.

namespace Engine {

using namespace NavAgentDetail;

namespace {

constexpr int CornerLookAhead = 32; // corners of the way it reads ahead for its speed
// It reads a few corners first, and more only while those past them could still ask it to slow.
constexpr std::array<int, 3> CornerReadings{3, 8, CornerLookAhead};
constexpr float CornerReach = 150; // metres: past this the sharpest corner asks nothing of a car's speed
// Metres between corners that a car takes as one turn: about two of its lengths, too short to straighten up in.
constexpr float OneTurnSpan = 8;
// Cuts by sight a way read again may take at once: each takes off one bend, and a street's way seldom has more.
constexpr int MaxSightCuts = 4;
// Polygons a cut by sight crosses at most; one that leaves the way's length as it was changes no more than these.
constexpr int SightCutPolys = 32;
constexpr float SearchAgainTime = 0.5f; // seconds between searches of a way's first stretch, as the crowd's
constexpr float TurnSlack = 0.1f;       // cosine by which a way searched again may turn an agent harder than its own
// Slower than this (m/s) an agent takes the way searched again whatever it turns it by: a car nosed up to
// something on its way, or edging at it, is not running past a street, and kept to the way it had it went
// back into what held it for half a minute.
constexpr float KeepWayPace = 3.0f;

/// The speed the corners read ask for, and the least that corners past them could still ask.
struct CornersRead {
    float Fastest;
    float Unread;
};

CornersRead SpeedOfCorners(const NavAgent& nav, const dtCrowdAgent& agent, const CornerBuffer& buffer, int count,
                           Vec3 heading) {
    // Turning through an angle a on a circle of radius r puts it r (1 - cos a) wide of the way out of the
    // corner, and it turns on a circle of v^2 / CornerAcceleration at speed v. Each corner asks that speed of
    // it when it gets there, and the stretch before lets it brake down to it.
    float fastest = Math::Infinity;
    auto corner = [&](Vec2 in, Vec2 out, float along) {
        fastest = std::min(fastest, nav.SpeedBeforeCorner(Vec3(in.x, 0, in.y), Vec3(out.x, 0, out.y), along));
    };
    // What the corners past the last one read may still ask: at least the speed it can brake from over the way
    // to the first turn they would have lengthened, since no corner asks less than a standstill there.
    float unread = Math::Infinity;
    auto cutShort = [&](float along) {
        if (unread == Math::Infinity) unread = std::sqrt(2 * nav.Acceleration * std::max(along, 0.0f));
    };
    auto cornerAt = [&](int i) { return Vec2(buffer.Points[size_t(i) * 3], buffer.Points[size_t(i) * 3 + 2]); };
    const Vec2 at(agent.npos[0], agent.npos[2]);
    // A corner it runs beside, within what it may run wide, it has as good as taken: a car a metre off the way's
    // line at the kerb had the kerb's next corner at its door, took that for a turn where it stood and braked to
    // a crawl at every one along the street.
    int ahead = 0;
    while (ahead + 1 < count && glm::length(cornerAt(ahead) - at) < nav.CornerDrift) ++ahead;
    if (count == 0 || glm::length(cornerAt(ahead) - at) < nav.CornerDrift) cutShort(0);
    // The object turns from its heading onto the way the crowd steers it. Near a corner that way already bends
    // round it, so measured to the corner itself a car running straight where it was steered slowed for nothing.
    const Vec2 steered(agent.dvel[0], agent.dvel[2]);
    if (count > 0) {
        const Vec2 toward = ahead == 0 && glm::length(steered) > Math::Epsilon ? steered : cornerAt(ahead) - at;
        corner(Vec2(heading.x, heading.z), toward, 0);
    }
    float along = 0;
    Vec2 from = at;
    for (int i = ahead; i + 1 < count && along < CornerReach; ++i) {
        const Vec2 in = cornerAt(i) - from;
        along += glm::length(in);
        float turned = 0;
        int j = i;
        for (; j + 1 < count && turned <= OneTurnSpan; ++j) {
            corner(in, cornerAt(j + 1) - cornerAt(j), along);
            turned += glm::length(cornerAt(j + 1) - cornerAt(j));
        }
        if (j + 1 == count && turned <= OneTurnSpan) cutShort(along);
        from = cornerAt(i);
    }
    if (along < CornerReach) cutShort(along);
    return {fastest, unread};
}

} // namespace

bool NavAgent::SetDestination(Vec3 destination) {
    bool near = hasDestination_ && Math::Distance(destination, destination_) < Radius;
    destination_ = destination;
    hasDestination_ = true;
    auto live = LiveOf(mesh_, crowdIndex_);
    if (!live) return false;
    const dtCrowdAgent& agent = *live->Agent;
    bool sameAreas = agent.params.queryFilterType == live->Mesh->FilterSlot(AreaMask, AreaCosts);
    if (near && sameAreas && agent.targetState == DT_CROWDAGENT_TARGET_VALID &&
        agent.corridor.getLastPoly() == agent.targetRef) {
        // Following a target that creeps along: slide the end of the path instead of searching again.
        auto end = live->Mesh->Nearest(destination, Navigation::SnapExtents, *live->Filter);
        if (end && end->Poly == agent.targetRef) {
            live->Agent->corridor.moveTargetPosition(NavDetour::Ptr(end->Point), &live->Mesh->Query(), live->Filter);
            dtVcopy(live->Agent->targetPos, NavDetour::Ptr(end->Point));
            return true;
        }
    }
    return Plan(destination);
}

bool NavAgent::Plan(Vec3 destination) {
    auto live = LiveOf(mesh_, crowdIndex_);
    if (!live) return false;
    dtCrowdAgent& agent = *live->Agent;
    dtNavMeshQuery& query = live->Mesh->Query();
    // The mask may have changed since the last step.
    agent.params.queryFilterType = static_cast<unsigned char>(live->Mesh->FilterSlot(AreaMask, AreaCosts));
    const dtQueryFilter* filter = live->Mesh->Crowd().getFilter(agent.params.queryFilterType);
    auto end = live->Mesh->Nearest(destination, Navigation::SnapExtents, *filter);
    // The search's polygons go into one buffer kept for every plan: a chasing car plans afresh each second, and
    // a new buffer for each plan was a heap allocation in those frames.
    static thread_local std::vector<dtPolyRef> polys(MaxSearchPolys);
    int count = 0;
    dtStatus status = DT_FAILURE;
    if (end)
        status = live->Mesh->FindCorridor({agent.corridor.getFirstPoly(), NavDetour::ToVec3(agent.npos)}, *end, *filter,
                                          polys.data(), &count, MaxSearchPolys);
    if (dtStatusFailed(status) || count == 0) {
        live->Mesh->Crowd().resetMoveTarget(crowdIndex_);
        agent.targetState = DT_CROWDAGENT_TARGET_FAILED;
        return false;
    }
    // The crowd plans in steps over several frames; the path is put straight into its corridor instead,
    // so that the agent knows its way in the step that asked. A corridor holds only the first stretch of
    // a long path; the crowd plans the rest as the agent nears its end.
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[size_t(count - 1)] != end->Poly;
    int kept = std::min(count, MaxCorridorPolys);
    Vec3 corridorEnd = end->Point;
    if (partial || kept < count)
        query.closestPointOnPoly(polys[size_t(kept - 1)], NavDetour::Ptr(end->Point), NavDetour::Ptr(corridorEnd),
                                 nullptr);
    agent.corridor.setCorridor(NavDetour::Ptr(corridorEnd), polys.data(), kept);
    agent.targetRef = end->Poly;
    dtVcopy(agent.targetPos, NavDetour::Ptr(end->Point));
    agent.targetState = DT_CROWDAGENT_TARGET_VALID;
    agent.targetReplan = false;
    agent.targetReplanTime = 0;
    agent.partial = partial;
    agent.ncorners = agent.corridor.findCorners(agent.cornerVerts, agent.cornerFlags, agent.cornerPolys,
                                                DT_CROWDAGENT_MAX_CORNERS, &query, filter);
    // The crowd steers an agent only in its next step, and forgets its wish when its way is reset. Planned
    // afresh, the agent wished for nothing in the step that asked, and a car steering by that wish took the
    // straight line to where it was going, through the houses and often behind it, for that step: it backed
    // off from the kerb it had just turned along, every time it asked again. Until the crowd steers it, it
    // wishes what the crowd will.
    if (dtVlenSqr(agent.dvel) < 1e-8f) {
        ApplyParameters();
        WishAsTheCrowdWill();
    }
    return true;
}

void NavAgent::WishAsTheCrowdWill() {
    auto live = LiveOf(mesh_, crowdIndex_);
    if (!live) return;
    dtCrowdAgent& agent = *live->Agent;
    // Toward its next corner, bent toward the one after, slowing near the end.
    if (agent.ncorners == 0) return;
    float toFirst[3], toSecond[3], direction[3];
    dtVsub(toFirst, agent.cornerVerts, agent.npos);
    dtVsub(toSecond, &agent.cornerVerts[std::min(1, agent.ncorners - 1) * 3], agent.npos);
    toFirst[1] = toSecond[1] = 0;
    const float first = dtVlen(toFirst), second = dtVlen(toSecond);
    if (second > 1e-3f) dtVscale(toSecond, toSecond, 1 / second);
    dtVmad(direction, toFirst, toSecond, -first * 0.5f);
    if (dtVlen(direction) <= 1e-4f) return;
    dtVnormalize(direction);
    float speed = agent.params.maxSpeed;
    const int last = agent.ncorners - 1;
    const float slowDown = agent.params.radius * 2;
    if ((agent.cornerFlags[last] & DT_STRAIGHTPATH_END) && slowDown > 0)
        speed *= std::min(dtVdist2D(agent.npos, &agent.cornerVerts[last * 3]) / slowDown, 1.0f);
    dtVscale(agent.dvel, direction, speed);
}

void NavAgent::SearchWayStartAgain(Vec3 velocity) {
    // The search weighs the ground and not the way the agent is going. A car's way cut by sight across a square it
    // pays three times for was searched again from where its agent at the nose then stood, and sent back to the
    // street it had already run past: that corner lay behind the car, which turned round on full lock for it. A
    // moving agent keeps the way it has where the new one would turn it harder from the way it is going.
    auto live = LiveOf(mesh_, crowdIndex_);
    if (!live || !HasPath()) return;
    dtPathCorridor& corridor = live->Agent->corridor;
    dtNavMeshQuery& query = live->Mesh->Query();
    const Vec2 going(velocity.x, velocity.z);
    if (glm::length(going) < KeepWayPace) {
        corridor.optimizePathTopology(&query, live->Filter);
        return;
    }
    auto straightOn = [&] {
        CornerBuffer buffer;
        // The way's own start comes first and is pruned, so two are read for the first corner.
        const int count = corridor.findCorners(buffer.Points.data(), buffer.Flags.data(), buffer.Polys.data(), 2,
                                               &query, live->Filter);
        if (count == 0) return 1.0f;
        const Vec2 toFirst(buffer.Points[0] - corridor.getPos()[0], buffer.Points[2] - corridor.getPos()[2]);
        if (glm::length(toFirst) < Math::Epsilon) return 1.0f;
        return glm::dot(glm::normalize(toFirst), glm::normalize(going));
    };
    const float before = straightOn();
    static thread_local std::vector<dtPolyRef> kept(MaxCorridorPolys);
    const int count = corridor.getPathCount();
    std::copy_n(corridor.getPath(), count, kept.begin());
    float target[3];
    dtVcopy(target, corridor.getTarget());
    const bool searched = corridor.optimizePathTopology(&query, live->Filter);
    if (searched && straightOn() < before - TurnSlack) corridor.setCorridor(target, kept.data(), count);
}

void NavAgent::ReadCornersAgain(float deltaTime, Vec3 travel) {
    // The crowd reads an agent's corners at the start of its step, and only then cuts its way short by sight
    // and, every half second, plans the way's first stretch again over the polygons. Each new stretch bent round
    // a corner that the next step's cut took off again, so a car that steers by what the crowd read had its
    // next corner jump to that bend and back twice a second, and turned toward each in turn. It reads them
    // again from where it stands once the crowd is done, cut as the crowd's next step would cut them.
    auto live = LiveOf(mesh_, crowdIndex_);
    if (!live || !HasPath()) return;
    dtCrowdAgent& agent = *live->Agent;
    dtNavMeshQuery& query = live->Mesh->Query();
    const dtQueryFilter* filter = live->Filter;
    sinceSearch_ += deltaTime;
    if (sinceSearch_ >= SearchAgainTime) {
        sinceSearch_ = 0;
        SearchWayStartAgain(deltaTime > 0 ? travel / deltaTime : Vec3(0));
    }
    agent.ncorners = agent.corridor.findCorners(agent.cornerVerts, agent.cornerFlags, agent.cornerPolys,
                                                DT_CROWDAGENT_MAX_CORNERS, &query, filter);
    if (agent.params.updateFlags & DT_CROWD_OPTIMIZE_VIS)
        for (int cut = 0; cut < MaxSightCuts && agent.ncorners > 0; ++cut) {
            // A cut changes the way's first polygons only; where it left them as they were, so are the corners.
            std::array<dtPolyRef, SightCutPolys> polys{};
            const int count = agent.corridor.getPathCount(), kept = std::min(count, SightCutPolys);
            std::copy_n(agent.corridor.getPath(), kept, polys.begin());
            float first[3];
            dtVcopy(first, agent.cornerVerts);
            const int before = agent.ncorners;
            agent.corridor.optimizePathVisibility(&agent.cornerVerts[std::min(1, agent.ncorners - 1) * 3],
                                                  agent.params.pathOptimizationRange, &query, filter);
            if (agent.corridor.getPathCount() == count &&
                std::equal(polys.begin(), polys.begin() + kept, agent.corridor.getPath()))
                break;
            agent.ncorners = agent.corridor.findCorners(agent.cornerVerts, agent.cornerFlags, agent.cornerPolys,
                                                        DT_CROWDAGENT_MAX_CORNERS, &query, filter);
            if (agent.ncorners == before && dtVequal(first, agent.cornerVerts)) break;
        }
    // Its speed stays as set before the crowd's step, as the crowd itself steered by it.
    WishAsTheCrowdWill();
    // Giving way to nobody, it is steered by its wish as it stands, as the crowd would have steered it.
    dtVcopy(agent.nvel, agent.dvel);
}

bool NavAgent::SetPath(const NavPath& path) {
    if (!path.Found() || path.Corners.empty()) return false;
    return SetDestination(path.Corners.back());
}

NavPath NavAgent::CalculatePath(Vec3 target) const {
    Vec3 from = IsOnNavMesh() ? NextPosition() : GetTransform().Position();
    return Navigation::FindPath(from, target, AreaMask, AreaCosts);
}

void NavAgent::ResetPath() {
    hasDestination_ = false;
    if (LoadedNavMesh* loaded = mesh_ ? NavSystem::Find(mesh_) : nullptr) loaded->Crowd().resetMoveTarget(crowdIndex_);
}

// Reading the plan

bool NavAgent::HasPath() const {
    auto live = LiveOf(mesh_, crowdIndex_);
    return hasDestination_ && live && live->Agent->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavAgent::PathPending() const {
    if (!hasDestination_) return false;
    auto live = LiveOf(mesh_, crowdIndex_);
    if (!live) return true;
    unsigned char s = live->Agent->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

NavPathStatus NavAgent::PathStatus() const {
    auto live = LiveOf(mesh_, crowdIndex_);
    if (!HasPath() || !live) return NavPathStatus::Invalid;
    return live->Agent->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

Vec3 NavAgent::SteeringTarget() const {
    auto live = LiveOf(mesh_, crowdIndex_);
    if (!live) return GetTransform().Position();
    if (!HasPath() || live->Agent->ncorners == 0) return NavDetour::ToVec3(live->Agent->npos);
    return NavDetour::ToVec3(live->Agent->cornerVerts);
}

Vec3 NavAgent::DesiredVelocity() const {
    auto live = LiveOf(mesh_, crowdIndex_);
    if (!live || !HasPath()) return Vec3(0);
    // Giving way samples a few directions only, so with nobody near the straight wish is the better answer.
    const dtCrowdAgent& agent = *live->Agent;
    return NavDetour::ToVec3(agent.nneis > 0 ? agent.nvel : agent.dvel);
}

Vec3 NavAgent::Velocity() const {
    auto live = LiveOf(mesh_, crowdIndex_);
    return live ? NavDetour::ToVec3(live->Agent->vel) : Vec3(0);
}

float NavAgent::CornerSpeed(Vec3 heading, float enough) const {
    auto live = LiveOf(mesh_, crowdIndex_);
    if (CornerAcceleration <= 0 || !live || !HasPath()) return Math::Infinity;
    // The crowd keeps only its next few corners, and a way that keeps to a carriageway bends by a few degrees at
    // each polygon it passes: the turn into a side street lay beyond them until the car was on it, and it came in
    // at three times the speed the turn allows. The corners are read from the whole way, as far as the fastest
    // it could go still has to brake, and corners close together count as one turn through all their angles.
    // Reading them is dear, and a chasing car asks twice a step. Mostly a turn among the first few corners, or the
    // speed it goes at most anyway, already lies below anything the corners past them could ask, and then the rest
    // of the way is not read.
    CornerBuffer buffer;
    dtPathCorridor& corridor = live->Agent->corridor;
    float fastest = Math::Infinity;
    for (int reading : CornerReadings) {
        const int count = corridor.findCorners(buffer.Points.data(), buffer.Flags.data(), buffer.Polys.data(), reading,
                                               &live->Mesh->Query(), live->Filter);
        const bool whole = count > 0 && (buffer.Flags[size_t(count - 1)] &
                                         (DT_STRAIGHTPATH_END | DT_STRAIGHTPATH_OFFMESH_CONNECTION)) != 0;
        const CornersRead read = SpeedOfCorners(*this, *live->Agent, buffer, count, heading);
        fastest = read.Fastest;
        if (whole || std::min(fastest, enough) <= read.Unread) break;
    }
    return fastest;
}

float NavAgent::SpeedBeforeCorner(Vec3 in, Vec3 out, float along) const {
    const Vec2 flatIn(in.x, in.z), flatOut(out.x, out.z);
    if (CornerAcceleration <= 0 || glm::length(flatIn) < Math::Epsilon || glm::length(flatOut) < Math::Epsilon)
        return Math::Infinity;
    const float wide = 1 - glm::dot(glm::normalize(flatIn), glm::normalize(flatOut));
    if (wide < 1e-4f) return Math::Infinity;
    const float atCorner = std::sqrt(CornerAcceleration * CornerDrift / wide);
    return std::sqrt(atCorner * atCorner + 2 * Acceleration * std::max(along, 0.0f));
}

Vec3 NavAgent::NextPosition() const {
    auto live = LiveOf(mesh_, crowdIndex_);
    return live ? NavDetour::ToVec3(live->Agent->npos) : GetTransform().Position();
}

float NavAgent::DistanceToEnd(int maxCorners) const {
    auto live = LiveOf(mesh_, crowdIndex_);
    if (!live) return Math::Infinity;
    maxCorners = std::min(maxCorners, MaxCorners);
    CornerBuffer buffer;
    int count = live->Agent->corridor.findCorners(buffer.Points.data(), buffer.Flags.data(), buffer.Polys.data(),
                                                  maxCorners, &live->Mesh->Query(), live->Filter);
    Vec3 at = NavDetour::ToVec3(live->Agent->npos);
    float distance = 0;
    for (int i = 0; i < count; ++i) {
        Vec3 corner = NavDetour::ToVec3(&buffer.Points[size_t(i) * 3]);
        distance += Math::Distance(at, corner);
        at = corner;
    }
    // Past the corners asked for, and past the corridor's stretch of a long path, the rest of the way
    // counts as a straight line.
    const dtPathCorridor& corridor = live->Agent->corridor;
    if (count == maxCorners && !(buffer.Flags[size_t(count - 1)] & DT_STRAIGHTPATH_END)) {
        distance += Math::Distance(at, NavDetour::ToVec3(corridor.getTarget()));
    }
    if (corridor.getLastPoly() != live->Agent->targetRef && !live->Agent->partial)
        distance += Math::Distance(NavDetour::ToVec3(corridor.getTarget()), NavDetour::ToVec3(live->Agent->targetPos));
    return distance;
}

float NavAgent::RemainingDistance() const { return HasPath() ? DistanceToEnd(MaxCorners) : Math::Infinity; }

NavPath NavAgent::Path() const {
    NavPath path;
    auto live = LiveOf(mesh_, crowdIndex_);
    if (!live || !HasPath()) return path;
    path.Status = PathStatus();
    path.Corners.push_back(NavDetour::ToVec3(live->Agent->npos));
    CornerBuffer buffer;
    int count = live->Agent->corridor.findCorners(buffer.Points.data(), buffer.Flags.data(), buffer.Polys.data(),
                                                  MaxCorners, &live->Mesh->Query(), live->Filter);
    for (int i = 0; i < count; ++i) path.Corners.push_back(NavDetour::ToVec3(&buffer.Points[size_t(i) * 3]));
    return path;
}

bool NavAgent::SamplePathPosition(NavAreaMask areas, float maxDistance, NavHit& hit) const {
    hit = NavHit{};
    auto live = LiveOf(mesh_, crowdIndex_);
    if (!live || !HasPath()) return false;
    const dtPathCorridor& corridor = live->Agent->corridor;
    dtNavMeshQuery& query = live->Mesh->Query();
    // Every crossing from one polygon to the next becomes a point, so each leg lies in one polygon.
    CornerBuffer buffer;
    auto& points = buffer.Points;
    auto& legPolys = buffer.Polys;
    int count = 0;
    query.findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                           points.data(), nullptr, legPolys.data(), &count, MaxCorners, DT_STRAIGHTPATH_ALL_CROSSINGS);
    auto areaOf = [&](dtPolyRef poly) {
        unsigned char id = 0;
        live->Mesh->Mesh().getPolyArea(poly, &id);
        return NavDetour::AreaIndex(id);
    };
    float travelled = 0;
    for (int i = 0; i < count; ++i) {
        Vec3 point = NavDetour::ToVec3(&points[size_t(i) * 3]);
        // The end point carries no polygon of its own; it lies in the last leg's.
        dtPolyRef poly = legPolys[size_t(i)] ? legPolys[size_t(i)] : legPolys[size_t(std::max(0, i - 1))];
        int area = areaOf(poly);
        hit.Position = point;
        hit.Distance = travelled;
        hit.Area = area;
        if (!(areas & NavAreas::Bit(area))) {
            hit.Hit = true;
            return true;
        }
        if (i + 1 == count) break;
        Vec3 next = NavDetour::ToVec3(&points[size_t(i + 1) * 3]);
        float leg = Math::Distance(point, next);
        if (travelled + leg >= maxDistance) {
            hit.Position = Math::Lerp(point, next, (maxDistance - travelled) / std::max(leg, Math::Epsilon));
            hit.Distance = maxDistance;
            return false;
        }
        travelled += leg;
    }
    return false;
}

} // namespace Engine
