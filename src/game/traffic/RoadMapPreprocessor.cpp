/*
 * Turns a network of hand-linked nodes into a flat list of points whose links are list positions.
 * CureNodes has to run first; PrebuildRoadPoints then copies the nodes depth first, cuts the long
 * links and numbers the result. Visit and Split share the member sets and `points`, which owns
 * every point made and keeps them until the next build. The linking tool at the end edits one
 * source node's links by hand.
 */
#include "game/traffic/RoadMapPreprocessor.h"

#include "engine/core/Log.h"
#include "game/traffic/TrafficManager.h"

#include <algorithm>
#include <cmath>

namespace Game {

std::vector<Node*> Node::GetLinkedNodesList() const {
    std::vector<Node*> list;
    for (const NodeLink& link : NodeLinks) list.push_back(link.Link);
    return list;
}

float Node::GetSpaceLineWidthToNode(const Node* toNode) const {
    for (const NodeLink& link : NodeLinks)
        if (link.Link == toNode) return link.SpacerLineWidth;
    return 0;
}

const NodeLink* NodeHelper::FindLink(const std::vector<NodeLink>& links, const Node* exampleNode) {
    const NodeLink* found = nullptr;
    for (const NodeLink& link : links)
        if (link.Link == exampleNode) found = &link;
    return found;
}

float RoadPoint::GetSpaceLineWidthToNode(const RoadPoint* toNode) const {
    for (const RoadLink& link : RoadLinks)
        if (link.Link == toNode) return link.SpacerLineWidth;
    return 0;
}

void RoadMapPreprocessor::CureNodes(const std::vector<Node*>& nodes) {
    for (Node* node : nodes) {
        std::vector<size_t> broken;
        for (size_t i = 0; i < node->NodeLinks.size(); ++i) {
            Node* target = node->NodeLinks[i].Link;
            if (!target || target == node) {
                broken.push_back(i);
                continue;
            }
            std::vector<Node*> back = target->GetLinkedNodesList();
            // The new return link takes this link's width; one that already exists keeps its own.
            if (std::find(back.begin(), back.end(), node) == back.end())
                target->NodeLinks.push_back({node, node->NodeLinks[i].SpacerLineWidth});
        }
        // Erasing from the highest index down keeps the remaining positions valid: of 1 and 3, 3
        // goes first.
        for (auto i = broken.rbegin(); i != broken.rend(); ++i)
            node->NodeLinks.erase(node->NodeLinks.begin() + std::ptrdiff_t(*i));
    }
}

void RoadMapPreprocessor::Visit(Node* node) {
    if (usedNodes.contains(node) || node->NodeLinks.empty()) return;
    // Marked before the recursion, since a cured target links back here and would otherwise visit
    // this node again without end.
    usedNodes.insert(node);
    auto point = std::make_unique<RoadPoint>();
    point->Point = node->Position;
    point->LineCount = node->LineCount;
    point->SpeedLimit = std::isinf(node->SpeedLimit) ? 3.4028235e38f : node->SpeedLimit;
    point->RoadLinks.resize(node->NodeLinks.size());
    // This pointer stays good while deeper visits grow `points`, because the vector moves only the
    // owning pointers, not the points.
    RoadPoint* self = point.get();
    points.push_back(std::move(point));
    nodeToPoints.push_back({node, self});
    size_t slot = 0;
    for (Node* target : node->GetLinkedNodesList()) {
        if (!usedNodes.contains(target)) Visit(target);
        RoadPoint* to = nullptr;
        // A target still being visited is found too, as each visit records its pair before it
        // follows any link.
        for (auto& [n, p] : nodeToPoints)
            if (n == target) to = p;
        self->RoadLinks[slot++] = {to, node->GetSpaceLineWidthToNode(target)};
    }
}

void RoadMapPreprocessor::Split(RoadPoint* p) {
    if (usedRPs.contains(p)) return;
    usedRPs.insert(p);
    const float longest = TrafficManager::NodesMaxDistance;
    for (size_t i = 0; i < p->RoadLinks.size(); ++i) {
        RoadPoint* t = p->RoadLinks[i].Link;
        // A used target has already dealt with this link from its own end, so each two-way link is
        // cut once.
        if (!t || usedRPs.contains(t)) continue;
        const float d = Engine::Math::Distance(p->Point, t->Point);
        if (d <= longest) continue;
        // Rounding down and then dividing by n + 1 keeps each piece shorter than the limit. If the
        // limit were 50, a link of 120 would get n = 2 and a step of 40, with new points at 40 and
        // 80.
        const int n = std::max(1, int(d / longest));
        const float step = d / float(n + 1);
        const Engine::Vec3 direction = Engine::Math::Normalize(t->Point - p->Point);
        // Both directions of the cut link get the mean width: 2 one way and 4 the other give 3.
        const float w = (t->GetSpaceLineWidthToNode(p) + p->GetSpaceLineWidthToNode(t)) / 2;
        RoadPoint* previous = p;
        for (int k = 1; k <= n; ++k) {
            auto made = std::make_unique<RoadPoint>();
            made->Point = p->Point + direction * step * float(k);
            made->LineCount = p->LineCount;
            made->RoadLinks.resize(2);
            RoadPoint* m = made.get();
            usedRPs.insert(m);
            points.push_back(std::move(made));
            m->RoadLinks[0] = {previous, w};
            // In a new point slot 0 leads back and slot 1 onward. The first one takes over the old
            // slot in `p`, so the order of that point's links does not change.
            if (k == 1)
                p->RoadLinks[i] = {m, w};
            else
                previous->RoadLinks[1] = {m, w};
            previous = m;
        }
        // The far end's return link must now lead to the last new point, or the way back would
        // skip the whole chain.
        for (RoadLink& back : t->RoadLinks)
            if (back.Link == p) {
                back = {previous, w};
                break;
            }
        previous->RoadLinks[1] = {t, w};
    }
}

std::vector<RoadMapPoint> RoadMapPreprocessor::PrebuildRoadPoints(const std::vector<Node*>* nodes) {
    usedNodes.clear();
    nodeToPoints.clear();
    points.clear();
    if (!nodes) return {};
    for (Node* node : *nodes) Visit(node);
    usedRPs.clear();
    // Goes through the node points only; Split appends to `points` meanwhile, and what it adds is
    // already short enough.
    for (size_t k = 0; k < nodeToPoints.size(); ++k) Split(nodeToPoints[k].second);
    // Numbers are given only after the splitting, when the list has its final length. The lookup
    // below throws for a link without a target, which is why the nodes must be cured.
    std::map<const RoadPoint*, int> number;
    for (size_t k = 0; k < points.size(); ++k) number[points[k].get()] = int(k);
    std::vector<RoadMapPoint> list;
    for (const auto& point : points) {
        RoadMapPoint out{point->Point, {}, point->LineCount, point->SpeedLimit};
        for (const RoadLink& link : point->RoadLinks) out.links.push_back({number.at(link.Link), link.SpacerLineWidth});
        list.push_back(std::move(out));
    }
    return list;
}

void TrafficNodeClick::CreateLink() {
    if (!sourceNodeIsSet || !linkedNodeIsSet) return;
    // A width set in `newLink` beforehand is kept. The link goes one way only; CureNodes adds the
    // return.
    newLink.Link = linkedNode;
    sourceNode->NodeLinks.push_back(newLink);
    Engine::Log::Info("New link added in: {} to: {}", sourceNode->Name, linkedNode->Name);
    ClearSources();
}

void TrafficNodeClick::ClearSources() {
    sourceNode = linkedNode = nullptr;
    sourceNodeIsSet = linkedNodeIsSet = false;
    newLink = NodeLink{};
}

void TrafficNodeClick::DeleteLink() {
    if (!sourceNodeIsSet) return;
    if (sourceNode->NodeLinks.empty()) {
        Engine::Log::Info("{} don't have links.", sourceNode->Name);
        return;
    }
    // The source stays selected, so repeated calls remove its links from the newest back.
    sourceNode->NodeLinks.pop_back();
    Engine::Log::Info("Last link in: {}was been deleted.", sourceNode->Name);
}

} // namespace Game
