#include "game/traffic/TrafficManager.h"

#include "art/city/CityDescription.h"
#include "art/city/CityLayout.h"
#include "engine/core/Random.h"
#include "engine/core/RunState.h"
#include "game/framework/Registered.h"
#include "game/framework/sectors/SectorManager.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace Game {

static const bool registered = Engine::Register<TrafficManager>({.WakeOrder = -40}) && Engine::RegisterAsset<RoadMap>();

namespace {
constexpr const char* IslandDescription = "city/Island";

Engine::Vec3 Unit(Engine::Vec3 v) { return Engine::Math::Normalize(v); }
/// A quarter turn to the left seen from above.
Engine::Vec3 LeftNormal(Engine::Vec3 v) { return {-v.z, 0, v.x}; }

std::unique_ptr<RoadMap> SidewalksOfTheIsland() {
    Art::City::CityDescription description;
    if (!Art::City::CityDescription::Load(IslandDescription, description)) return nullptr;
    const Art::City::NodeNetwork& walk = Art::City::BuildLayout(description).PedestrianNodes;
    auto map = std::make_unique<RoadMap>();
    for (const Art::City::NodeNetwork::Point& node : walk.Points) {
        RoadMapPoint point{node.Position, {}, node.LineCount, node.SpeedLimit};
        for (const Art::City::NodeNetwork::Link& link : node.Links)
            point.links.push_back({link.Target, link.SpacerLineWidth});
        map->Add(std::move(point));
    }
    return map;
}

// The sidewalk map is the layout's walking network, made once a run.
const bool provided = [] {
    Engine::Assets::AddProvider("roadmaps/", [](std::string_view name) -> Engine::Object* {
        static Engine::RunStatic<std::unique_ptr<RoadMap>> sidewalks;
        if (name != "Sidewalks") return nullptr;
        if (!*sidewalks) *sidewalks = SidewalksOfTheIsland();
        return sidewalks->get();
    });
    return true;
}();
} // namespace

void TrafficManager::Describe(Engine::Fields& fields) {
    fields.Add("SideWalkLineSize", &TrafficManager::SideWalkLineSize)
        .Add("m_RoadMapPedestrian", &TrafficManager::m_RoadMapPedestrian);
}

TrafficManager* TrafficManager::Instance() { return Registered<TrafficManager>().Get(); }

void TrafficManager::OnWake() {
    if (!Registered<TrafficManager>()) Registered<TrafficManager>() = this;
    if (m_RoadMapPedestrian) AddPoints(sectorToSidewalkPoints, *m_RoadMapPedestrian);
}

void TrafficManager::OnDestroy() {
    if (Registered<TrafficManager>().Get() == this) Registered<TrafficManager>().Reset();
}

void TrafficManager::AddPoints(std::map<int, std::vector<int>>& buckets, const RoadMap& map) {
    const SectorManager* sectors = SectorManager::Exists() ? &SectorManager::Instance() : nullptr;
    for (int i = 0; i < map.Count(); ++i) buckets[sectors ? sectors->GetSector(map[i].Point) : -1].push_back(i);
}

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

int TrafficManager::FindClosestPedestrianPointFullSearch(Engine::Vec3 position) const {
    if (!m_RoadMapPedestrian) return -1;
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < m_RoadMapPedestrian->Count(); ++i) {
        float distance = Engine::Math::LengthSquared((*m_RoadMapPedestrian)[i].Point - position);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int TrafficManager::BestDestinationPoint(const RoadMap& map, int point) {
    const std::vector<RoadMapLink>& links = map[point].links;
    return links[size_t(Engine::Random::Shared().Range(0, int(links.size())))].index;
}

void TrafficManager::GetNextRoute(const RoadMap& map, int& from, int& to, int& line) {
    const std::vector<RoadMapLink>& links = map[to].links;
    const int count = int(links.size());
    const int k = Engine::Random::Shared().Range(0, count);
    int candidate = links[size_t(k)].index;
    if (candidate == from) candidate = links[size_t((k + 1) % count)].index;
    from = to;
    to = candidate;
    const RoadMapPoint& next = map[to];
    const RoadMapPoint& start = map[from];
    if (next.LineCount > start.LineCount || start.links.size() != 2)
        line = Engine::Random::Shared().Range(1, next.LineCount + 1);
    else
        line = std::min(line, next.LineCount);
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

void TrafficManager::CalcTargetSidewalkPoint(const RoadMap& map, int from, int to, int line, Engine::Vec3& start,
                                             Engine::Vec3& end) const {
    const RoadMapPoint& f = map[from];
    const RoadMapPoint& t = map[to];
    const Engine::Vec3 dir = Unit(t.Point - f.Point);
    const float lane = SideWalkLineSize;
    const Engine::Vec3 a = CrossRoadShift(t, dir, lane);
    const Engine::Vec3 b = CrossRoadShift(f, dir, lane);
    float r1 = 1, r2 = 1;
    const Engine::Vec3 n1 = LineNormal(map, to, from, r1);
    const Engine::Vec3 n2 = LineNormal(map, from, to, r2);
    const float c = CalculateSpacerLineWidth(map, from, to);
    const float k = float(line) - 0.5f;
    start = f.Point + b + n2 * (c + lane * k * r2);
    end = t.Point - a - n1 * (c + lane * k * r1);
}

} // namespace Game
