// The route questions of the road and pavement maps: the nearest point, the next link and lane, where a lane
// starts and ends, and the way a chasing car takes toward the hero.

#include "game/traffic/TrafficManager.h"

#include "engine/core/Random.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/traffic/DrivingMaths.h"

#include <algorithm>
#include <limits>
#include <queue>

namespace Game {

namespace {
using Driving::Unit;
/// A quarter turn to the left seen from above.
Engine::Vec3 LeftNormal(Engine::Vec3 v) { return {-v.z, 0, v.x}; }
} // namespace

int TrafficManager::FindClosestPedestrianPoint(Engine::Vec3 position) const {
    if (!m_RoadMapPedestrian || !SectorManager::Exists()) return -1;
    auto bucket = sectorToSidewalkPoints.find(SectorManager::Instance().GetSector(position));
    if (bucket == sectorToSidewalkPoints.end()) return -1;
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int index : bucket->second) {
        float distance = Engine::Math::LengthSquared((*m_RoadMapPedestrian)[index].Point - position);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return best;
}

namespace {
int ClosestOf(const RoadMap* map, Engine::Vec3 position) {
    if (!map) return -1;
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < map->Count(); ++i) {
        float distance = Engine::Math::LengthSquared((*map)[i].Point - position);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}
} // namespace

int TrafficManager::FindClosestPedestrianPointFullSearch(Engine::Vec3 position) const {
    return ClosestOf(m_RoadMapPedestrian.Get(), position);
}

int TrafficManager::FindClosestRoadPointFullSearch(Engine::Vec3 position) const {
    return ClosestOf(m_RoadMapCars.Get(), position);
}

int TrafficManager::BestDestinationPoint(const RoadMap& map, int point) {
    const std::vector<RoadMapLink>& links = map[point].links;
    return links[size_t(Engine::Random::Shared(Engine::RandomStream::Traffic).Range(0, int(links.size())))].index;
}

int TrafficManager::ChaseDestinationPoint(const RoadMap& map, int point, Engine::Vec3 toward) {
    // Put on a link drawn at random, a police car came out facing away from the hero, 350 m off, and lost its
    // first seconds braking and turning round in a narrow street. It takes the way out of the point that the
    // streets lead to him by, reckoned back from him over the map's links taken both ways, since it keeps to no
    // lane.
    const int goal = ClosestOf(&map, toward);
    const std::vector<RoadMapLink>& exits = map[point].links;
    if (goal < 0 || exits.empty()) return BestDestinationPoint(map, point);
    const int count = map.Count();
    // Each point's ways in one flat list, its own run starting at firstWay[point], each run in the order the
    // links are met: a list of its own for each of the map's points made the search's frame one of the chase's
    // heaviest, most of it in the heap.
    std::vector<int> firstWay(size_t(count) + 1, 0);
    for (int from = 0; from < count; ++from)
        for (const RoadMapLink& link : map[from].links) {
            if (link.index < 0 || link.index >= count) continue;
            ++firstWay[size_t(from) + 1];
            ++firstWay[size_t(link.index) + 1];
        }
    for (size_t i = 1; i < firstWay.size(); ++i) firstWay[i] += firstWay[i - 1];
    std::vector<std::pair<int, float>> ways(size_t(firstWay.back()));
    std::vector<int> filled(firstWay.begin(), firstWay.end() - 1);
    for (int from = 0; from < count; ++from)
        for (const RoadMapLink& link : map[from].links) {
            if (link.index < 0 || link.index >= count) continue;
            const float length = Engine::Math::Distance(map[from].Point, map[link.index].Point);
            ways[size_t(filled[size_t(from)]++)] = {link.index, length};
            ways[size_t(filled[size_t(link.index)]++)] = {from, length};
        }
    std::vector<float> left(size_t(count), Engine::Math::Infinity);
    using Reached = std::pair<float, int>;
    std::priority_queue<Reached, std::vector<Reached>, std::greater<>> open;
    left[size_t(goal)] = 0;
    open.emplace(0.0f, goal);
    while (!open.empty()) {
        const auto [far, at] = open.top();
        open.pop();
        if (far > left[size_t(at)]) continue;
        if (at == point) break; // and with it the way out that reached it
        for (int w = firstWay[size_t(at)]; w < firstWay[size_t(at) + 1]; ++w) {
            const auto [next, length] = ways[size_t(w)];
            if (far + length < left[size_t(next)]) open.emplace(left[size_t(next)] = far + length, next);
        }
    }
    int best = -1;
    float shortest = Engine::Math::Infinity;
    for (const RoadMapLink& link : exits) {
        if (link.index < 0 || link.index >= count) continue;
        const float way = Engine::Math::Distance(map[point].Point, map[link.index].Point) + left[size_t(link.index)];
        if (way < shortest) shortest = way, best = link.index;
    }
    return best >= 0 ? best : BestDestinationPoint(map, point);
}

void TrafficManager::GetNextRoute(const RoadMap& map, int& from, int& to, int& line, Engine::Random* random) {
    Engine::Random& draw = random ? *random : Engine::Random::Shared(Engine::RandomStream::Traffic);
    const std::vector<RoadMapLink>& links = map[to].links;
    const int count = int(links.size());
    const int k = draw.Range(0, count);
    int candidate = links[size_t(k)].index;
    if (candidate == from) candidate = links[size_t((k + 1) % count)].index;
    from = to;
    to = candidate;
    const RoadMapPoint& next = map[to];
    const RoadMapPoint& start = map[from];
    // Out of a street of one lane into a crossroad of the avenue the car keeps its one lane: the second ran
    // along the street's pavement.
    const int lanes = LinkLanes(map, from, to);
    if (next.LineCount > start.LineCount || start.links.size() != 2)
        line = draw.Range(1, lanes + 1);
    else
        line = std::min(line, lanes);
}

int TrafficManager::LinkLanes(const RoadMap& map, int from, int to) {
    return std::max(1, std::min(map[from].LineCount, map[to].LineCount));
}

Engine::Vec3 TrafficManager::CrossRoadShift(const RoadMapPoint& point, Engine::Vec3 direction, float shift) {
    return point.links.size() > 2 ? direction * shift * float(point.LineCount) : Engine::Vec3(0);
}

Engine::Vec3 TrafficManager::LineNormal(const RoadMap& map, int normalPoint, int oppositePoint, float& turnFactor) {
    const RoadMapPoint& n = map[normalPoint];
    const Engine::Vec3 d1 = Unit(n.Point - map[oppositePoint].Point);
    if (n.links.size() == 2) {
        const int other = n.links[0].index == oppositePoint ? n.links[1].index : n.links[0].index;
        const Engine::Vec3 d2 = Unit(map[other].Point - n.Point);
        turnFactor = std::max(1.0f, Engine::Math::Length(d1 - d2));
        return LeftNormal(Unit(d1 + d2));
    }
    turnFactor = 1;
    return LeftNormal(d1);
}

float TrafficManager::CalculateSpacerLineWidth(const RoadMap& map, int first, int second) {
    auto widthToward = [&](int from, int to) -> const RoadMapLink* {
        for (const RoadMapLink& link : map[from].links)
            if (link.index == to) return &link;
        return nullptr;
    };
    const RoadMapLink* there = widthToward(first, second);
    const RoadMapLink* back = widthToward(second, first);
    if (there && back) return (there->SpacerLineWidth + back->SpacerLineWidth) / 2;
    if (there) return there->SpacerLineWidth;
    return back ? back->SpacerLineWidth : 0;
}

void TrafficManager::LanePoints(const RoadMap& map, int from, int to, int line, float shift, float width,
                                Engine::Vec3& start, Engine::Vec3& end) {
    const RoadMapPoint& f = map[from];
    const RoadMapPoint& t = map[to];
    const Engine::Vec3 dir = Unit(t.Point - f.Point);
    const Engine::Vec3 a = CrossRoadShift(t, dir, shift);
    const Engine::Vec3 b = CrossRoadShift(f, dir, shift);
    float r1 = 1, r2 = 1;
    const Engine::Vec3 n1 = LineNormal(map, to, from, r1);
    const Engine::Vec3 n2 = LineNormal(map, from, to, r2);
    const float c = CalculateSpacerLineWidth(map, from, to);
    const float k = float(line) - 0.5f;
    start = f.Point + b + n2 * (c + width * k * r2);
    end = t.Point - a - n1 * (c + width * k * r1);
}

void TrafficManager::CalcTargetPoint(const RoadMap& map, int from, int to, int line, Engine::Vec3& start,
                                     Engine::Vec3& end) const {
    LanePoints(map, from, to, line, RoadLineSize + OffsetFromCrossRoadPoint, RoadLineSize, start, end);
    start.y += LinePointUpShift;
    end.y += LinePointUpShift;
}

void TrafficManager::CalcTargetSidewalkPoint(const RoadMap& map, int from, int to, int line, Engine::Vec3& start,
                                             Engine::Vec3& end) const {
    LanePoints(map, from, to, line, SideWalkLineSize, SideWalkLineSize, start, end);
}

} // namespace Game
