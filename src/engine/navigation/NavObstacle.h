#pragma once
// A box that cuts a hole in the navigation mesh where it stands, so that agents plan round it: a parked
// car, a dropped crate. By default it carves only once it has stood still for StationaryTime and stops
// carving as soon as it moves; otherwise it carves all the time and the hole follows it. Carving
// rebuilds the touched tiles in the next navigation step. Main thread only.

#include "engine/core/Math.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Engine {

class NavObstacle : public Component {
public:
    static void Describe(Fields& fields);

    Vec3 Center{0, 0, 0}; ///< of the box, in the object's space
    Vec3 Size{1, 1, 1};   ///< of the box, in the object's space (scaled with the object)
    bool Carve = true;
    bool CarveOnlyStationary = true;
    float MoveThreshold = 0.1f;  ///< metres that count as moving; a turn of 50 degrees per metre of it does too
    float StationaryTime = 0.5f; ///< seconds of standing still before carving starts

    /// True while the box is cut out of at least one mesh (or its cut is being built).
    bool IsCarving() const { return !holes_.empty(); }

private:
    void OnEnable() override;
    void OnDisable() override;

    void Step(float deltaTime);
    void CarveNow();
    void StopCarving();

    struct Hole {
        NavMeshId Mesh;
        uint32_t Obstacle; ///< the carving cache's reference
    };
    std::vector<Hole> holes_;
    Vec3 restPosition_{Math::Infinity};
    float restYaw_ = 0;
    float stillFor_ = 0;

    friend struct NavObstacleAccess;
};

} // namespace Engine
