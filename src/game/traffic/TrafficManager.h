#pragma once
// The scene's traffic of the city. Ten seconds after the world has loaded it starts keeping the streets round
// the camera populated: every half second at most one car and one pedestrian appear, each on a random point
// of the road or sidewalk map in an active sector more than a sector away from the camera, up to the caps of
// the density setting. It also answers the route questions of both maps: which point is nearest a position,
// where a trip from a point leads, which link and lane a traveller takes at the end of a link, and where the
// centre line of a lane of a link starts and ends. Traffic keeps to the right: lane 1 is the lane nearest
// the graph line on the right of the direction of travel.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "game/framework/SlowUpdateProc.h"
#include "game/traffic/RoadMap.h"
#include "game/traffic/SpawnLists.h"

#include <functional>
#include <map>
#include <vector>

namespace Engine {
class Random;
}

namespace Game {

class Autopilot;
class BaseNPC;
class Node;
class TrafficDriver;
namespace Vehicle {
class DrivableVehicle;
}

class TrafficManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    static inline float NodesMaxDistance = 50; ///< metres: the longest link a baked map keeps whole
    static constexpr float LinePointUpShift = 0.5f;
    static constexpr float StartDelay = 10;   ///< seconds after loading before traffic starts
    static constexpr float TickPeriod = 0.5f; ///< seconds between spawn tries
    static constexpr int TransformersCap = 3;
    static constexpr float SpawnLegReach = 10;   ///< metres to the first corner of a chasing car's way counted
    static constexpr float SpawnTurnBack = 0.1f; ///< cosine: a first leg further back than about 95° from the lane
    static constexpr float SpawnLegAhead = 0.2f; ///< cosine: a first leg more than about 80° off the lane leaves it
    static constexpr float SpawnLegAlong = 0.7f; ///< cosine: a first leg within about 45° of a street runs along it
    static constexpr float GiveWayReach = 50;    ///< metres from the camera within which no car leaves for the police

    Engine::LayerMask CollisionDetectionLayes;
    float RoadLineSize = 3;                                      ///< metres, one vehicle lane
    float OffsetFromCrossRoadPoint = 0;                          ///< metres per lane kept clear before a crossroad
    Engine::Ref<Engine::SceneObject> TransformerAutopilotPrefab; ///< the driver of robot cars
    SpawnVehicleList m_CitizenSpawnVehicles;
    CopsSpawnLists m_CopsSpawnList;
    std::vector<Engine::Ref<Vehicle::DrivableVehicle>> TransformerVehiclesPrefab; ///< robot cars
    Engine::Ref<Game::VehicleDriversWeight> VehicleDriversWeight;
    int MaxCountVehicles = 5;
    int MaxCountPedestrians = 5;
    float SideWalkLineSize = 0.3f; ///< metres, one sidewalk lane
    bool DebugShowLines = false;
    Engine::Ref<RoadMap> m_RoadMapCars;
    Engine::Ref<RoadMap> m_RoadMapPedestrian;
    Engine::Ref<Engine::SceneObject> CiviliansWeightPoints;
    float CopsSpawnCooldown = 1; ///< seconds
    int CopsPerStar = 1;
    float TransformerSpawnCooldown = 0; ///< seconds
    int TransformersMaxCountOnHighLevel = 3;
    float HeightTolerance = 5; ///< metres

    int currentVehicleCount = 0, currentCopsVehicleCount = 0, maxCopsVehicle = 0, currStarsCount = 0;
    int currentTransformersCount = 0, currentPedestrianCount = 0;
    float lastTransformerSpawnTime = 0, lastCopsSpawnTime = 0, deffTransformerSpawnTime = 0;

    using SpawnAtPoint = std::function<bool(int point)>;

    /// The registered manager; null when the world has none. Every caller asks and goes on without traffic (the
    /// menu's settings screen sets the density before any city has loaded): an error thrown instead would end the
    /// hook that asked, and with it whatever else that hook had still to do.
    static TrafficManager* Instance();

    bool Awaked() const { return awaked; }
    void SetAwaked(bool value) { awaked = value; }
    int TransformersMaxCount() const { return TransformersCap; }
    void SetTransformersMaxCount(int value) { TransformersMaxCountOnHighLevel = value / 3 * 3; }
    const std::vector<Engine::Ref<Vehicle::DrivableVehicle>>& SpawnedVehicles() const { return spawnedVehicle; }
    const std::vector<Engine::Ref<BaseNPC>>& SpawnedNpcs() const { return spawnedNpcs; }

    /// Counts a walker who got out of a car among the people; over the cap, someone else leaves for him.
    void TakePedestrianSlot(BaseNPC* npc);
    void FreePedestrianSlot() { --currentPedestrianCount; }
    void TakeCopVehicleSlot() { ++currentCopsVehicleCount; }
    void FreeCopVehicleSlot() { --currentCopsVehicleCount; }
    void TakeTransformerVehicleSlot() { ++currentTransformersCount; }
    void FreeTransformerVehicleSlot() { --currentTransformersCount; }
    void ChangeTrafficDensity(float value) { MaxCountVehicles = MaxCountPedestrians = int(value); }
    /// Sends every police car back, but never the one the player sits in.
    void CalmDownCops();
    void ResetTransformersSpawnTime();
    void TrafficVehicleOutOfRange(Vehicle::DrivableVehicle& vehicle, TrafficDriver& driver);
    /// How many civilian cars have turned off out of sight to leave their slots to the police.
    int CarsGivenWayToPolice() const { return carsGivenWay; }
    /// How many people have left to make room for walkers out of cars, and how many of them in the camera's view.
    int PeopleMadeRoom() const { return peopleMadeRoom; }
    int PeopleMadeRoomInView() const { return peopleMadeRoomInView; }
    bool CheckCopsSpawn();
    int SpawnTraffic(int count, const std::map<int, std::vector<int>>& buckets, const RoadMap* map,
                     const SpawnAtPoint& spawner);
    bool SpawnVehicleAtPoint(int point);
    bool SpawnPedestrtianAtPoint(int point);
    void InitDistribution();
    void Tick();

    /// Nearest point of the position's own sector; -1 when the sector has none.
    int FindClosestPedestrianPoint(Engine::Vec3 position) const;
    int FindClosestPedestrianPointFullSearch(Engine::Vec3 position) const;
    int FindClosestRoadPointFullSearch(Engine::Vec3 position) const;
    /// The target of a link of the point chosen at random; the point needs a link.
    static int BestDestinationPoint(const RoadMap& map, int point);
    /// For a car that chases: the target of the point's link that starts the shortest way by the streets to the
    /// road point nearest `toward`, either way along every link; the point needs a link.
    static int ChaseDestinationPoint(const RoadMap& map, int point, Engine::Vec3 toward);
    /// At the end of a link: the next link and lane, turning back only at a dead end. Drawn from `random`, or
    /// from the traffic's stream when none is given.
    static void GetNextRoute(const RoadMap& map, int& from, int& to, int& line, Engine::Random* random = nullptr);
    /// Lanes each way on the link from `from` to `to`: those of its narrower end. A crossroad has the lanes of
    /// the widest street through it, and a street of one lane that meets an avenue there still has one.
    static int LinkLanes(const RoadMap& map, int from, int to);
    /// Start and end of the centre line of vehicle lane `line` (from 1) from `from` to `to`.
    void CalcTargetPoint(const RoadMap& map, int from, int to, int line, Engine::Vec3& start, Engine::Vec3& end) const;
    void CalcTargetSidewalkPoint(const RoadMap& map, int from, int to, int line, Engine::Vec3& start,
                                 Engine::Vec3& end) const;
    static Engine::Vec3 CrossRoadShift(const RoadMapPoint& point, Engine::Vec3 direction, float shift);
    /// Unit normal at `normalPoint` looking from `oppositePoint`, and how much a bend widens the lanes.
    static Engine::Vec3 LineNormal(const RoadMap& map, int normalPoint, int oppositePoint, float& turnFactor);
    static float CalculateSpacerLineWidth(const RoadMap& map, int first, int second);
    static void AddPoints(std::map<int, std::vector<int>>& buckets, const RoadMap& map);
    /// Authoring: turns the plain links of an older network into width-less node links, one for each, also
    /// where a node link to the same node is there already.
    static void ProblemFixer(const std::vector<Node*>& nodes);

private:
    void OnWake() override;
    void OnStart() override;
    void OnFixedStep() override;
    void OnDestroy() override;
    void StockPolicePools();
    void AwakeDeferred();
    bool TransformerTurnDue() const;
    /// Hands a driver slot to the driver object and frees it when the driver goes back.
    void HoldDriverSlot(Engine::SceneObject& driverObject, Autopilot* autopilot, bool robot);
    void GiveWayToPolice();
    /// Sends one walker back so that the one who just took a slot over the cap stays within it.
    void MakeRoomForWalker(const BaseNPC& arrived);
    int carsGivenWay = 0, peopleMadeRoom = 0, peopleMadeRoomInView = 0;
    static void LanePoints(const RoadMap& map, int from, int to, int line, float shift, float width,
                           Engine::Vec3& start, Engine::Vec3& end);

    SlowUpdateProc slowUpdateProc;
    std::map<int, std::vector<int>> sectorToRoadPoints;
    std::map<int, std::vector<int>> sectorToSidewalkPoints;
    std::map<int, PrefabDistribution> sectorToPedestrianDestribution;
    std::vector<Engine::Ref<CivilianWeightObject>> civilianWeightObjects;
    std::vector<int> currentActiveSectors;
    std::vector<Engine::Ref<BaseNPC>> spawnedNpcs;
    std::vector<Engine::Ref<Vehicle::DrivableVehicle>> spawnedVehicle;
    bool awaked = false;
    bool sidewalksBucketed = false;
};

} // namespace Game
