#pragma once
// The scene's traffic of the city. For now it answers the route questions of the sidewalk map: which point
// is nearest a position, where a trip from a point leads, which link and lane a walker takes at the end of
// a link, and where the centre line of a lane of a link starts and ends. Traffic keeps to the right: lane 1
// is the lane nearest the graph line on the right of the direction of travel.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/traffic/RoadMap.h"

#include <map>
#include <vector>

namespace Game {

class TrafficManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    float SideWalkLineSize = 0.3f; ///< metres, one sidewalk lane
    Engine::Ref<RoadMap> m_RoadMapPedestrian;

    /// The registered manager; null when the world has none.
    static TrafficManager* Instance();

    /// Nearest sidewalk point in the position's own sector; -1 when the sector has none.
    int FindClosestPedestrianPoint(Engine::Vec3 position) const;
    int FindClosestPedestrianPointFullSearch(Engine::Vec3 position) const;
    /// The target of a link of the point chosen at random; the point needs a link.
    static int BestDestinationPoint(const RoadMap& map, int point);
    /// At the end of a link: the next link and lane, turning back only at a dead end.
    static void GetNextRoute(const RoadMap& map, int& from, int& to, int& line);
    /// Start and end of the centre line of sidewalk lane `line` (from 1) from `from` to `to`.
    void CalcTargetSidewalkPoint(const RoadMap& map, int from, int to, int line, Engine::Vec3& start,
                                 Engine::Vec3& end) const;
    static Engine::Vec3 CrossRoadShift(const RoadMapPoint& point, Engine::Vec3 direction, float shift);
    /// Unit normal at `normalPoint` looking from `oppositePoint`, and how much a bend widens the lanes.
    static Engine::Vec3 LineNormal(const RoadMap& map, int normalPoint, int oppositePoint, float& turnFactor);
    static float CalculateSpacerLineWidth(const RoadMap& map, int first, int second);

private:
    void OnWake() override;
    void OnDestroy() override;
    void AddPoints(std::map<int, std::vector<int>>& buckets, const RoadMap& map);

    std::map<int, std::vector<int>> sectorToSidewalkPoints;
};

} // namespace Game
