/*
 * Keeps the holes that a box cuts in the loaded meshes in step with where the box stands. The
 * navigation step calls Step, which compares the box with its last rest pose and then starts,
 * repeats or ends carving through CarveNow and StopCarving. holes_ has one entry for each box a
 * mesh accepted and is the whole carving state: when it is empty, the obstacle is not carving.
 */
#include "engine/navigation/NavObstacle.h"

#include "engine/navigation/NavSystem.h"
#include "engine/scene/Transform.h"

namespace Engine {

static const bool navObstacleRegistered = Engine::Register<NavObstacle>();

namespace {

constexpr float DegreesPerMetreOfThreshold = 50.0f; // 0.1 m of threshold tolerates 5 degrees of turn

struct WorldBox {
    Vec3 Center;
    Vec3 HalfExtents;
    float Yaw; ///< degrees about y
};

WorldBox BoxOf(const NavObstacle& obstacle) {
    const Transform& transform = obstacle.GetTransform();
    Vec3 forward = transform.Forward();
    // Only the heading counts; pitch and roll are dropped. A forward of (0, 0, 1) gives 0 degrees
    // and (1, 0, 0) gives 90.
    float yaw = std::atan2(forward.x, forward.z) * Math::Rad2Deg;
    return {transform.TransformPoint(obstacle.Center), glm::abs(obstacle.Size * transform.LossyScale()) * 0.5f, yaw};
}

bool Overlaps(const WorldBox& box, const Bounds& area) {
    // The half diagonal covers the footprint at whatever yaw: half sizes 3 and 4 give a reach of
    // 5.
    float reach = glm::length(Vec2(box.HalfExtents.x, box.HalfExtents.z));
    Bounds footprint = Bounds::FromCenter(box.Center, Vec3(reach, box.HalfExtents.y, reach) * 2.0f);
    return footprint.Intersects(area);
}

} // namespace

void NavObstacle::Describe(Fields& fields) {
    fields.Add("Center", &NavObstacle::Center)
        .Add("Size", &NavObstacle::Size)
        .Add("Carve", &NavObstacle::Carve)
        .Add("CarveOnlyStationary", &NavObstacle::CarveOnlyStationary)
        .Add("MoveThreshold", &NavObstacle::MoveThreshold)
        .Add("StationaryTime", &NavObstacle::StationaryTime);
}

void NavObstacle::OnEnable() {
    // Any real position is infinitely far from this, so the first Step counts as a move and takes
    // the current pose as the rest pose.
    restPosition_ = Vec3(Math::Infinity);
    stillFor_ = 0;
    NavSystem::Add(*this);
}

void NavObstacle::OnDisable() {
    StopCarving();
    NavSystem::Remove(*this);
}

void NavObstacleAccess::Step(NavObstacle& obstacle, float deltaTime) { obstacle.Step(deltaTime); }

void NavObstacleAccess::MeshRemoved(NavObstacle& obstacle, NavMeshId mesh) {
    // The mesh takes its boxes with it, so the entries are dropped without RemoveBox.
    std::erase_if(obstacle.holes_, [mesh](const NavObstacle::Hole& hole) { return hole.Mesh == mesh; });
}

void NavObstacleAccess::MeshAdded(NavObstacle& obstacle) {
    if (!obstacle.IsCarving()) return;
    // Cutting all meshes afresh keeps the older ones from getting a second box.
    obstacle.StopCarving();
    obstacle.CarveNow();
}

void NavObstacle::Step(float deltaTime) {
    WorldBox box = BoxOf(*this);
    float turned = std::fabs(Math::DeltaAngle(restYaw_, box.Yaw));
    // Measured from the rest pose, not from the last step, so slow creep adds up: at 0.03 m a step
    // with a threshold of 0.1, the fourth step (0.12) counts as a move.
    bool moved = Math::Distance(box.Center, restPosition_) > MoveThreshold ||
                 turned > MoveThreshold * DegreesPerMetreOfThreshold;
    if (moved) {
        restPosition_ = box.Center;
        restYaw_ = box.Yaw;
        stillFor_ = 0;
        // A first sighting is no move; a carving box that follows its object cuts again where it is now.
        if (IsCarving()) {
            StopCarving();
            if (!CarveOnlyStationary) CarveNow();
        }
    } else {
        stillFor_ += deltaTime;
    }
    bool wanted = Carve && (!CarveOnlyStationary || stillFor_ >= StationaryTime);
    // Tried again on each step for as long as no mesh has taken the box.
    if (wanted && !IsCarving()) CarveNow();
    if (!wanted && IsCarving()) StopCarving();
}

void NavObstacle::CarveNow() {
    WorldBox box = BoxOf(*this);
    for (const auto& mesh : NavSystem::Meshes()) {
        if (!Overlaps(box, mesh->Data().Area)) continue;
        // Widened by the agents' radius, since the mesh keeps agents' centres that far from what it carves,
        // and reaching down by their height, since nobody walks under a car body that stands on wheels.
        const NavBakeSettings& agents = mesh->Data().Settings;
        Vec3 half = box.HalfExtents + Vec3(agents.AgentRadius, agents.AgentHeight * 0.5f, agents.AgentRadius);
        // The top stays and the bottom drops by the agents' height: a box from y 0.5 to 1.5 with
        // agents 2 m tall becomes -1.5 to 1.5.
        Vec3 center = box.Center - Vec3(0, agents.AgentHeight * 0.5f, 0);
        if (dtObstacleRef ref = mesh->AddBox(center, half, box.Yaw)) holes_.push_back({mesh->Id(), ref});
    }
}

void NavObstacle::StopCarving() {
    for (const Hole& hole : holes_)
        if (LoadedNavMesh* mesh = NavSystem::Find(hole.Mesh)) mesh->RemoveBox(hole.Obstacle);
    holes_.clear();
}

} // namespace Engine
