#pragma once
// Authoring side of the road and sidewalk maps: nodes linked by hand (or made from the city's streets), the
// curing that makes every link two-way, and the prebuilding that numbers the points and splits long links
// into an ordered point list. Nothing here runs while the game runs; the maps are baked once and only read.

#include "engine/core/Math.h"
#include "game/traffic/RoadMap.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Game {

class Node;

struct NodeLink {
    Node* Link = nullptr;
    float SpacerLineWidth = 0;
};

/// One point of an authored network.
class Node {
public:
    std::string Name;
    Engine::Vec3 Position{0};
    int LineCount = 1;
    float SpeedLimit = Engine::Math::Infinity; ///< km/h; infinity means none
    float DebugSize = 10;
    Engine::Color DebugColor{1, 1, 0, 0.5f};
    std::vector<Node*> Links; ///< plain links of the older form, without widths
    std::vector<NodeLink> NodeLinks;

    std::vector<Node*> GetLinkedNodesList() const;
    float GetSpaceLineWidthToNode(const Node* toNode) const;
};

namespace NodeHelper {
/// The last entry whose target is `exampleNode`, or null.
const NodeLink* FindLink(const std::vector<NodeLink>& links, const Node* exampleNode);
} // namespace NodeHelper

struct RoadPoint;
struct RoadLink {
    RoadPoint* Link = nullptr;
    float SpacerLineWidth = 0;
};
struct RoadPoint {
    Engine::Vec3 Point{0};
    std::vector<RoadLink> RoadLinks;
    int LineCount = 1;
    float SpeedLimit = 3.4028235e38f;
    float GetSpaceLineWidthToNode(const RoadPoint* toNode) const;
};

class RoadMapPreprocessor {
public:
    /// Makes every link two-way and drops links to nothing or to the node itself.
    static void CureNodes(const std::vector<Node*>& nodes);
    /// The point list of cured nodes: node points in visiting order, then the points that split long links.
    std::vector<RoadMapPoint> PrebuildRoadPoints(const std::vector<Node*>* nodes);
    void Rebuild() {}

private:
    void Visit(Node* node);
    void Split(RoadPoint* point);

    std::vector<std::unique_ptr<RoadPoint>> points;
    std::set<const Node*> usedNodes;
    std::set<const RoadPoint*> usedRPs;
    std::vector<std::pair<Node*, RoadPoint*>> nodeToPoints;
};

/// The linking tool of the node editor.
class TrafficNodeClick {
public:
    bool isWork = false;
    Node* sourceNode = nullptr;
    Node* linkedNode = nullptr;
    bool sourceNodeIsSet = false, linkedNodeIsSet = false;
    NodeLink newLink;

    void CreateLink();
    void ClearSources();
    void DeleteLink();
};

} // namespace Game
