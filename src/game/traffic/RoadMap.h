#pragma once
// A graph of the city's ways in the form the traffic reads it: an ordered list of points whose links name
// their targets by list position. The sidewalk map is made from the island's own layout, so pedestrians walk
// where the pavements are drawn.

#include "engine/core/Math.h"
#include "game/framework/BaseListScriptable.h"

#include <vector>

namespace Game {

struct RoadMapLink {
    int index = 0;             ///< of the target point
    float SpacerLineWidth = 0; ///< metres between the graph line and the innermost lane
    static void Describe(Engine::Fields& fields) {
        fields.Add("index", &RoadMapLink::index).Add("SpacerLineWidth", &RoadMapLink::SpacerLineWidth);
    }
};

struct RoadMapPoint {
    Engine::Vec3 Point{0};
    std::vector<RoadMapLink> links;
    int LineCount = 1;                ///< lanes each way
    float SpeedLimit = 3.4028235e38f; ///< the largest float means none
    static void Describe(Engine::Fields& fields) {
        fields.Add("Point", &RoadMapPoint::Point)
            .Add("links", &RoadMapPoint::links)
            .Add("LineCount", &RoadMapPoint::LineCount)
            .Add("SpeedLimit", &RoadMapPoint::SpeedLimit);
    }
};

/// {"asset": "roadmaps/Sidewalks"} is the island's sidewalk map.
class RoadMap : public BaseListScriptable<RoadMapPoint> {};

} // namespace Game
