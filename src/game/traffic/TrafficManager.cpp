#include "game/traffic/TrafficManager.h"

#include "art/city/CityBake.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunState.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/camera/CameraManager.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/DriverStatus.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/npc/Walkers.h"
#include "game/framework/Registered.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/quality/QualityManager.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/sensors/WaterSensor.h"
#include "game/traffic/Autopilot.h"
#include "game/traffic/DrivingMaths.h"
#include "game/traffic/DummyDriver.h"
#include "game/traffic/FastSpawnArea.h"
#include "game/traffic/RoadMapPreprocessor.h"
#include "game/traffic/TrafficDriver.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/robot/Transformer.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <memory>
#include <tuple>

namespace Game {

static const bool trafficManagerRegistered =
    Engine::Register<TrafficManager>({.WakeOrder = -40}) && Engine::RegisterAsset<RoadMap>();

namespace {
constexpr const char* IslandDescription = "city/Island";

using Driving::Unit;

/// Bakes a map from one of the layout's networks the way an authored one is: the points become linked
/// nodes, which are cured and prebuilt into the ordered point list.
std::unique_ptr<RoadMap> Bake(const Art::City::NodeNetwork& network) {
    std::vector<Node> nodes(network.Points.size());
    std::vector<Node*> order;
    for (size_t i = 0; i < network.Points.size(); ++i) {
        const Art::City::NodeNetwork::Point& point = network.Points[i];
        Node& node = nodes[i];
        node.Position = point.Position;
        node.LineCount = point.LineCount;
        node.SpeedLimit =
            point.SpeedLimit >= 3.4028235e38f || point.SpeedLimit <= 0 ? Engine::Math::Infinity : point.SpeedLimit;
        for (const Art::City::NodeNetwork::Link& link : point.Links)
            node.NodeLinks.push_back({&nodes[size_t(link.Target)], link.SpacerLineWidth});
        order.push_back(&node);
    }
    RoadMapPreprocessor::CureNodes(order);
    RoadMapPreprocessor preprocessor;
    auto map = std::make_unique<RoadMap>();
    map->m_Details = preprocessor.PrebuildRoadPoints(&order);
    return map;
}

// The island's two maps, made once a run from the networks baked with the city.
const bool trafficManagerProvided = [] {
    Engine::Assets::AddProvider("roadmaps/", [](std::string_view name) -> Engine::Object* {
        static Engine::RunStatic<std::unique_ptr<RoadMap>> sidewalks, vehicles;
        if (name != "Sidewalks" && name != "Vehicles") return nullptr;
        auto& slot = name == "Sidewalks" ? *sidewalks : *vehicles;
        if (!slot) {
            const std::filesystem::path folder = Art::City::CityCacheFolder();
            auto report = Art::City::BakeCity(IslandDescription, folder);
            auto networks = report ? Art::City::LoadRoadNetworks(folder, report->Fingerprint) : std::nullopt;
            if (!networks) {
                Engine::Log::Error("Traffic: the baked city in {} has no road networks to read", folder.string());
                return nullptr;
            }
            *sidewalks = Bake(networks->Pedestrians);
            *vehicles = Bake(networks->Vehicles);
        }
        return slot.get();
    });
    return true;
}();

template <class T>
void Erase(std::vector<Engine::Ref<T>>& list, const T* item) {
    auto at = std::find_if(list.begin(), list.end(), [&](const Engine::Ref<T>& r) { return r.Get() == item; });
    if (at != list.end()) list.erase(at);
}

// Whether a chasing car that comes out at `speed` (m/s) on the lane from `start` toward point `to` can still brake
// for the corners of the street ahead as its agent asks. It follows the straightest way on at each point, so
// that only a street that bends, or ends, where every way on turns too hard for it holds it back.
bool ChaseStartTakesTheCornersAhead(const RoadMap& map, int from, int to, Engine::Vec3 start, Engine::Vec3 end,
                                    const Engine::NavAgent& agent, float speed) {
    auto flat = [](Engine::Vec3 v) { return Engine::Vec3(v.x, 0, v.z); };
    const float braking = agent.Acceleration > 0 ? speed * speed / (2 * agent.Acceleration) : 0;
    Engine::Vec3 in = flat(end - start);
    float along = Engine::Math::Length(in);
    for (int step = 0; step < 8 && along < braking; ++step) {
        const RoadMapPoint& at = map[size_t(to)];
        int next = -1;
        float straightest = -2;
        for (const RoadMapLink& link : at.links) {
            if (link.index == from || link.index == to) continue;
            const float turn = Engine::Math::Dot(Unit(in), Unit(flat(map[size_t(link.index)].Point - at.Point)));
            if (turn > straightest) straightest = turn, next = link.index;
        }
        // At a dead end it stops, which is a corner back the way it came.
        const Engine::Vec3 out = next < 0 ? -in : flat(map[size_t(next)].Point - at.Point);
        if (agent.SpeedBeforeCorner(in, out, along) < speed) return false;
        if (next < 0) return true;
        in = out;
        along += Engine::Math::Length(out);
        from = to;
        to = next;
    }
    return true;
}

// Whether a chasing car put down at `start` facing `facing` at `speed` (m/s) can brake in time for each bend of its
// way on the ground within its braking distance. The road map's check above reads only the mapped streets; the way
// may turn off down a street the map does not have.
bool ChaseStartTakesTheWayAhead(const Engine::NavPath& way, Engine::Vec3 start, Engine::Vec3 facing,
                                const Engine::NavAgent& agent, float speed) {
    auto flat = [](Engine::Vec3 v) { return Engine::Vec3(v.x, 0, v.z); };
    const float braking = agent.Acceleration > 0 ? speed * speed / (2 * agent.Acceleration) : 0;
    constexpr float shortest = 0.5f; // metres; a leg shorter than this is the mesh's corner doubled, not a bend
    Engine::Vec3 in = flat(facing), at = start;
    float along = 0;
    for (size_t k = 0; k + 1 < way.Corners.size() && along < braking; ++k) {
        const Engine::Vec3 out = flat(way.Corners[k + 1] - way.Corners[k]);
        if (Engine::Math::Length(out) < shortest) continue;
        along += Engine::Math::Length(flat(way.Corners[k] - at));
        at = way.Corners[k];
        // Its first leg, from where it is put down, is weighed against the lane by the caller.
        if (k > 0 && agent.SpeedBeforeCorner(in, out, along) < speed) return false;
        in = out;
    }
    return true;
}

// Whether a chasing car `length` metres long, put down at `start` facing `facing` at `speed` (m/s), meets water
// straight ahead before it could stop, at its middle or either side (a quarter of its length out, reckoned wide).
bool ChaseStartRunsIntoWater(Engine::Vec3 start, Engine::Vec3 facing, float length, float speed) {
    const float reach = speed * speed / (2 * Autopilot::WaterStopDeceleration) + length / 2 + Autopilot::WaterMargin;
    const Engine::Vec3 side(facing.z, 0, -facing.x);
    for (float along = 0; along <= reach; along += Autopilot::WaterLookStep)
        for (const float across : {-0.5f, 0.0f, 0.5f})
            if (Autopilot::IsWaterAt(start + facing * along + side * (across * length / 2))) return true;
    return false;
}
} // namespace

void TrafficManager::Describe(Engine::Fields& fields) {
    fields.Add("CollisionDetectionLayes", &TrafficManager::CollisionDetectionLayes)
        .Add("RoadLineSize", &TrafficManager::RoadLineSize)
        .Add("OffsetFromCrossRoadPoint", &TrafficManager::OffsetFromCrossRoadPoint)
        .Add("TransformerAutopilotPrefab", &TrafficManager::TransformerAutopilotPrefab)
        .Add("m_CitizenSpawnVehicles", &TrafficManager::m_CitizenSpawnVehicles)
        .Add("m_CopsSpawnList", &TrafficManager::m_CopsSpawnList)
        .Add("TransformerVehiclesPrefab", &TrafficManager::TransformerVehiclesPrefab)
        .Add("VehicleDriversWeight", &TrafficManager::VehicleDriversWeight)
        .Add("MaxCountVehicles", &TrafficManager::MaxCountVehicles)
        .Add("MaxCountPedestrians", &TrafficManager::MaxCountPedestrians)
        .Add("SideWalkLineSize", &TrafficManager::SideWalkLineSize)
        .Add("DebugShowLines", &TrafficManager::DebugShowLines)
        .Add("m_RoadMapCars", &TrafficManager::m_RoadMapCars)
        .Add("m_RoadMapPedestrian", &TrafficManager::m_RoadMapPedestrian)
        .Add("CiviliansWeightPoints", &TrafficManager::CiviliansWeightPoints)
        .Add("CopsSpawnCooldown", &TrafficManager::CopsSpawnCooldown)
        .Add("CopsPerStar", &TrafficManager::CopsPerStar)
        .Add("TransformerSpawnCooldown", &TrafficManager::TransformerSpawnCooldown)
        .Add("TransformersMaxCountOnHighLevel", &TrafficManager::TransformersMaxCountOnHighLevel)
        .Add("HeightTolerance", &TrafficManager::HeightTolerance);
}

TrafficManager* TrafficManager::Instance() { return Registered<TrafficManager>().Get(); }

void TrafficManager::OnWake() {
    if (!Registered<TrafficManager>()) Registered<TrafficManager>() = this;
    // The people already standing in the city find their pavements at once; the traffic itself waits.
    if (m_RoadMapPedestrian) {
        AddPoints(sectorToSidewalkPoints, *m_RoadMapPedestrian);
        sidewalksBucketed = true;
    }
    Invoke([this] { AwakeDeferred(); }, StartDelay);
}

void TrafficManager::OnStart() { StockPolicePools(); }

void TrafficManager::OnDestroy() {
    if (Registered<TrafficManager>().Get() == this) Registered<TrafficManager>().Reset();
}

// The first police car of a chase made its pool's first copies in the step that put it down, each woken and its
// rig built there: 4.3 M instructions in one frame of play. The police lists' cars and their autopilots are
// registered while the city loads instead, with the two copies their first use would have made.
void TrafficManager::StockPolicePools() {
    if (!PoolManager::Exists()) return;
    PoolManager& pools = PoolManager::Instance();
    for (const SpawnVehicleList& list : m_CopsSpawnList.m_Details) {
        for (const Engine::Ref<Vehicle::DrivableVehicle>& car : list.m_VehicleList.m_Details)
            if (car) pools.InitPoolingPrefab(car->Owner(), 2);
        if (list.m_AutoPilotPrefab) pools.InitPoolingPrefab(*list.m_AutoPilotPrefab, 2);
    }
}

void TrafficManager::AwakeDeferred() {
    if (!Registered<TrafficManager>()) Registered<TrafficManager>() = this;
    if (m_RoadMapCars)
        AddPoints(sectorToRoadPoints, *m_RoadMapCars);
    else
        Engine::Log::Error("Missing SerializedMapForVehicle");
    if (!m_RoadMapPedestrian)
        Engine::Log::Error("Missing SerializedMapForPedestrian");
    else if (!sidewalksBucketed)
        AddPoints(sectorToSidewalkPoints, *m_RoadMapPedestrian);
    slowUpdateProc = SlowUpdateProc([this] { Tick(); }, TickPeriod);
    civilianWeightObjects.clear();
    if (CiviliansWeightPoints)
        for (CivilianWeightObject* marker : CiviliansWeightPoints->GetAllInChildren<CivilianWeightObject>(true))
            civilianWeightObjects.emplace_back(marker);
    InitDistribution();
    deffTransformerSpawnTime = TransformerSpawnCooldown;
    TransformersMaxCountOnHighLevel = TransformersMaxCountOnHighLevel / 3 * 3;
    MaxCountVehicles = QualityManager::CountVehicles();
    MaxCountPedestrians = QualityManager::CountPedestrians();
    awaked = true;
}

void TrafficManager::OnFixedStep() {
    if (awaked) slowUpdateProc.ProceedOnFixedUpdate();
}

void TrafficManager::Tick() {
    currentPedestrianCount = std::max(0, currentPedestrianCount);
    if (MaxCountVehicles - currentVehicleCount <= 0) GiveWayToPolice();
    if (MaxCountVehicles - currentVehicleCount > 0)
        currentVehicleCount +=
            SpawnTraffic(1, sectorToRoadPoints, m_RoadMapCars.Get(), [this](int p) { return SpawnVehicleAtPoint(p); });
    if (MaxCountPedestrians - currentPedestrianCount > 0)
        currentPedestrianCount += SpawnTraffic(1, sectorToSidewalkPoints, m_RoadMapPedestrian.Get(),
                                               [this](int p) { return SpawnPedestrtianAtPoint(p); });
    TransformerSpawnCooldown = FastSpawnArea::PlayerInArea() ? 1 : deffTransformerSpawnTime;
}

bool TrafficManager::TransformerTurnDue() const {
    if (FastSpawnArea::PlayerInArea()) return true;
    return deffTransformerSpawnTime >= 1 &&
           float(Engine::Time::LevelTime()) - lastTransformerSpawnTime > TransformerSpawnCooldown;
}

int TrafficManager::SpawnTraffic(int count, const std::map<int, std::vector<int>>& buckets, const RoadMap* map,
                                 const SpawnAtPoint& spawner) {
    if (count <= 0 || !map || !SectorManager::Exists()) return 0;
    SectorManager& sectors = SectorManager::Instance();
    // The sector grid adds to the list it is given; the list is filled afresh each time. Kept from one tick to
    // the next it grew without end and held every sector ever active, so most cars and people came out far
    // from the player, where they went back at once, and the streets round him stayed empty.
    currentActiveSectors.clear();
    sectors.GetAllActiveSectorsNonAlloc(currentActiveSectors);
    if (currentActiveSectors.empty()) return 0;
    const Engine::Vec3 center = sectors.DynamicWorldCenter();
    const float nearest = sectors.DynamicSectorSize();
    Engine::Random& random = Engine::Random::Shared(Engine::RandomStream::Traffic);
    const int first = random.Range(0, int(currentActiveSectors.size()));
    const bool copsDue = CheckCopsSpawn();
    int done = 0;
    for (size_t s = 0; s < currentActiveSectors.size(); ++s) {
        auto bucket = buckets.find(currentActiveSectors[(size_t(first) + s) % currentActiveSectors.size()]);
        if (bucket == buckets.end() || bucket->second.empty()) continue;
        const std::vector<int>& points = bucket->second;
        const int start = random.Range(0, int(points.size()));
        for (size_t k = 0; k < points.size(); ++k) {
            const int index = points[(size_t(start) + k) % points.size()];
            const Engine::Vec3 at = (*map)[index].Point;
            if (Engine::Math::Distance(at, center) <= nearest) continue;
            if (copsDue && std::abs(at.y - center.y) >= HeightTolerance) continue;
            if (spawner(index) && ++done >= count) return done;
        }
    }
    return done;
}

bool TrafficManager::CheckCopsSpawn() {
    if (!FactionsManager::Exists()) return false;
    const float v = FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police);
    currStarsCount = int(std::abs(v) * 0.5f);
    maxCopsVehicle = CopsPerStar * currStarsCount;
    if (v > -2) return false;
    return float(Engine::Time::LevelTime()) - lastCopsSpawnTime >= CopsSpawnCooldown &&
           currentCopsVehicleCount < maxCopsVehicle && currentTransformersCount < TransformersCap;
}

bool TrafficManager::SpawnVehicleAtPoint(int index) {
    if (!m_RoadMapCars || !PoolManager::Exists()) return false;
    const RoadMap& map = *m_RoadMapCars;
    const RoadMapPoint& point = map[index];
    if (point.links.empty() || point.LineCount < 1) return false;
    int destination = BestDestinationPoint(map, index);

    // A robot car on its turn while fewer than three are out; else a police car when the police are due, a
    // civilian car otherwise. Police and robot cars count against the same cap.
    const bool cops = CheckCopsSpawn();
    const bool robotTurn = TransformerTurnDue() && !TransformerVehiclesPrefab.empty() && TransformerAutopilotPrefab;
    const bool robotKind = robotTurn && currentTransformersCount < TransformersCap;
    const SpawnVehicleList* list = &m_CitizenSpawnVehicles;
    if (cops && !robotKind)
        if (const SpawnVehicleList* copList = m_CopsSpawnList.GetListByStar(currStarsCount);
            copList && copList->m_VehicleList.Count() > 0 && copList->m_AutoPilotPrefab)
            list = copList;
    const bool police = list != &m_CitizenSpawnVehicles;
    Vehicle::DrivableVehicle* prefab = nullptr;
    Engine::SceneObject* driverPrefab = nullptr;
    if (robotKind) {
        prefab = TransformerVehiclesPrefab[size_t(Engine::Random::Shared(Engine::RandomStream::Traffic)
                                                      .Range(0, int(TransformerVehiclesPrefab.size())))]
                     .Get();
        driverPrefab = TransformerAutopilotPrefab.Get();
    } else {
        prefab = list->m_VehicleList.GetRandomVehicle();
        driverPrefab = list->m_AutoPilotPrefab.Get();
    }
    const bool chased = robotKind || police;
    if (driverPrefab && !(chased ? bool(driverPrefab->Get<Autopilot>()) : bool(driverPrefab->Get<TrafficDriver>())))
        driverPrefab = nullptr;
    if (!prefab || !driverPrefab) return false;
    const int drawn = destination;
    const Character::PlayerManager* players = Character::PlayerManager::Instance();
    const Engine::Vec3 hero = players && players->Player ? players->Player->GetTransform().Position()
                              : SectorManager::Exists()  ? SectorManager::Instance().DynamicWorldCenter()
                                                         : map[index].Point;
    if (chased) destination = ChaseDestinationPoint(map, index, hero);

    const float radius = prefab->VehicleSpecificPrefab ? prefab->VehicleSpecificPrefab->MaxLength : 3;
    // A car put on the second lane of a crossroad of the avenue, heading into a street of one lane, drove along
    // its pavement.
    const int r = Engine::Random::Shared(Engine::RandomStream::Traffic).Range(0, LinkLanes(map, index, destination));
    int lane = -1;
    Engine::Vec3 start, end;
    // A point on the edge of the sectors round the hero has lanes that start just over it, and a chasing car put
    // there was taken back at its first look round, before it had moved: the police sent after him never came.
    // Any other car put there went back within its first two seconds unless the camera saw it, a car spent for
    // nothing; seen, it drove on outside the sectors round him.
    const SectorManager* sectors = SectorManager::Exists() ? &SectorManager::Instance() : nullptr;
    // A chasing car comes out at full speed. Put down a few metres before the bend round the tip of the canal, it
    // could not brake for it: it ran into the kerb there, stopped dead, and backed round. It comes out only where
    // it can take the street ahead at that speed.
    const Autopilot* chasePilot = chased ? driverPrefab->Get<Autopilot>() : nullptr;
    const Engine::NavAgent* chaseAgent = chasePilot ? chasePilot->NavMeshAgent.Get() : nullptr;
    const float chaseSpeed = std::min(prefab->MaxSpeed, Autopilot::SpeedLimit) * Driving::KmhToMs;
    auto findClearLane = [&](int to) {
        const int lanes = LinkLanes(map, index, to);
        for (int k = 0; k < lanes && lane < 0; ++k) {
            const int candidate = (r + k) % lanes + 1;
            CalcTargetPoint(map, index, to, candidate, start, end);
            if ((!sectors || sectors->IsInActiveSector(start)) &&
                (!chaseAgent || ChaseStartTakesTheCornersAhead(map, index, to, start, end, *chaseAgent, chaseSpeed)) &&
                !Engine::Physics::CheckSphere(start, radius, CollisionDetectionLayes))
                lane = candidate;
        }
    };
    findClearLane(destination);
    // With the way toward the hero taken, a police car still comes out here, on the way it drew: it may have
    // to turn round, but a wanted hero waiting on the next free spawn point waited seconds for it.
    const bool tookDrawnWay = lane < 0 && destination != drawn;
    if (tookDrawnWay) findClearLane(destination = drawn);
    if (lane < 0) return false;
    Engine::Vec3 facing = Unit(end - start);
    if (chaseAgent && !tookDrawnWay) {
        // At a dead end of the road map whose street goes on unmapped, or where its way on the ground leaves the
        // streets, a chasing car came out at full speed facing away from the way it then drives, ran into the far
        // end of the street and spent twenty seconds turning round there; and turned round at a crossroad whose
        // way ran down the side street, it shot across the crossing at full speed and lost ten seconds coming
        // back. Its first leg running off the lane, it comes out on the lane of the exit that leg runs along; with
        // that lane not clear, or at a dead end, a leg turning back turns it round along the street. The way is
        // found before the car is put down, so that it does not lead round the car itself.
        const Engine::NavPath way =
            Engine::Navigation::FindPath(start, hero, chaseAgent->AreaMask, chaseAgent->AreaCosts);
        for (const Engine::Vec3& corner : way.Corners)
            if (const Engine::Vec3 leg = Engine::Vec3(corner.x - start.x, 0, corner.z - start.z);
                Engine::Math::Length(leg) > SpawnLegReach) {
                const float ahead = Engine::Math::Dot(Unit(leg), facing);
                if (ahead >= SpawnLegAlong) break;
                int along = -1;
                float straightest = -2;
                for (const RoadMapLink& exit : point.links)
                    if (const float turn =
                            Engine::Math::Dot(Unit(leg), Unit(map[size_t(exit.index)].Point - point.Point));
                        turn > straightest)
                        straightest = turn, along = exit.index;
                // Where the way leaves the streets at a slant that no street here runs along, a car coming out at
                // full speed overran the turn by thirty metres onto the canal's bank and stood there by the water.
                if (ahead >= SpawnLegAhead) {
                    if (straightest < SpawnLegAlong) return false;
                    break;
                }
                const int chosen = lane;
                const Engine::Vec3 chosenStart = start, chosenEnd = end;
                lane = -1;
                if (along >= 0 && along != destination) findClearLane(along);
                if (lane >= 0) {
                    destination = along;
                    facing = Unit(end - start);
                } else {
                    lane = chosen, start = chosenStart, end = chosenEnd;
                    if (ahead < -SpawnTurnBack) {
                        facing = -facing;
                        // Turned round at the end of a street that runs on unmapped to a quay, it came out at
                        // full speed with the canal twenty metres ahead and was in it within a second. Turned
                        // round, nothing on the road map says what lies ahead: it comes out so only where it can
                        // stop before any water there.
                        if (ChaseStartRunsIntoWater(start, facing, radius, chaseSpeed)) return false;
                        // Nor does the map's check of the lane read the bends ahead of it turned round. North of
                        // the start square, on a street whose way on the ground turns off 25 m ahead down a street
                        // the map does not have, it came out so at 80 km/h, overran the turn, stuck on the corner
                        // beyond and lost twenty seconds there while the hero's star ran out.
                        if (!ChaseStartTakesTheWayAhead(way, start, facing, *chaseAgent, chaseSpeed)) return false;
                    }
                }
                break;
            }
    }

    PoolManager& pool = PoolManager::Instance();
    Engine::SceneObject& vehicleObject = pool.GetFromPool(prefab->Owner(), start, Engine::Math::Identity);
    auto* vehicle = vehicleObject.Get<Vehicle::DrivableVehicle>();
    if (!vehicle) {
        pool.ReturnToPool(&vehicleObject);
        return false;
    }
    vehicleObject.GetTransform().SetParent(&GetTransform());
    vehicleObject.GetTransform().SetRotation(Engine::Math::Identity);
    spawnedVehicle.emplace_back(vehicle);
    Engine::Transform* seat = vehicle->VehiclePoints.TrafficDriverPosition.Get();
    if (!seat) seat = &vehicleObject.GetTransform();

    Engine::SceneObject& driverObject = pool.GetFromPool(*driverPrefab, seat->Position(), seat->Rotation());
    auto* driver = driverObject.Get<TrafficDriver>();
    auto* autopilot = driverObject.Get<Autopilot>();
    auto* robotDriver = dynamic_cast<TransformerAutopilot*>(autopilot);
    if (robotDriver) {
        // The car is as strong as the robot it turns into.
        if (auto* mark = vehicle->Get<Vehicle::CarTransformer>(); mark && mark->NPCRobotPrefab)
            if (auto* robot = mark->NPCRobotPrefab->Get<HumanoidStatusNPC>())
                if (Vehicle::VehicleStatus* status = vehicle->GetVehicleStatus())
                    status->HealthStat().Max = status->HealthStat().Current = robot->Health.Max;
        HoldDriverSlot(driverObject, autopilot, true);
    } else if (autopilot) {
        HoldDriverSlot(driverObject, autopilot, false);
    } else {
        Engine::Ref<TrafficDriver> driverRef(driver);
        pool.AddBeforeReturnEvent(&driverObject, *this, [driverRef](Engine::SceneObject&) {
            if (driverRef) driverRef->DeInit();
        });
    }

    Engine::Ref<Vehicle::DrivableVehicle> vehicleRef(vehicle);
    pool.AddBeforeReturnEvent(&vehicleObject, *this, [this, vehicleRef](Engine::SceneObject&) {
        Erase(spawnedVehicle, vehicleRef.Get());
        --currentVehicleCount;
    });
    driverObject.GetTransform().SetParent(&vehicleObject.GetTransform());

    // The person at the wheel; a robot car is driven by the robot itself.
    if (Engine::SceneObject* modelPrefab =
            !robotDriver && VehicleDriversWeight ? VehicleDriversWeight->GetVehicleDriver(prefab) : nullptr) {
        Engine::SceneObject& modelObject = pool.GetFromPool(*modelPrefab, vehicleObject.GetTransform().Position(),
                                                            vehicleObject.GetTransform().Rotation());
        if (auto* model = modelObject.Get<DummyDriver>()) {
            Engine::Ref<DummyDriver> modelRef(model);
            pool.AddBeforeReturnEvent(&modelObject, *this, [modelRef](Engine::SceneObject&) {
                if (modelRef) modelRef->DeInitDriver();
            });
            modelObject.GetTransform().SetParent(&vehicleObject.GetTransform());
            Engine::Ref<Engine::SceneObject> modelObjectRef(&modelObject);
            pool.AddBeforeReturnEvent(&vehicleObject, *this, [modelObjectRef](Engine::SceneObject& car) {
                if (modelObjectRef && modelObjectRef->GetTransform().Parent() == &car.GetTransform() &&
                    PoolManager::Exists())
                    PoolManager::Instance().ReturnToPool(modelObjectRef.Get());
            });
            model->InitDriver(*vehicle);
            if (Vehicle::VehicleStatus* status = vehicle->GetVehicleStatus(); status && model->DriverStatus)
                status->Faction = model->DriverStatus->Faction;
        } else {
            pool.ReturnToPool(&modelObject);
        }
    }
    Engine::Ref<Engine::SceneObject> driverObjectRef(&driverObject);
    pool.AddBeforeReturnEvent(&vehicleObject, *this, [vehicleRef, driverObjectRef](Engine::SceneObject& car) {
        if (vehicleRef && !vehicleRef->CurrentDriver)
            if (Vehicle::VehicleStatus* status = vehicleRef->GetVehicleStatus()) status->Faction = Faction::NoneFaction;
        if (driverObjectRef && driverObjectRef->GetTransform().Parent() == &car.GetTransform() && PoolManager::Exists())
            PoolManager::Instance().ReturnToPool(driverObjectRef.Get());
    });
    vehicleObject.GetTransform().SetRotation(Engine::Math::LookRotation(facing, {0, 1, 0}));
    if (robotDriver) {
        if (Vehicle::VehicleStatus* status = vehicle->GetVehicleStatus())
            status->Faction = cops ? Faction::Police : Faction::Transformer;
        robotDriver->InitChase(vehicle->MainRigidbody());
        if (robotKind && currentTransformersCount > 2) lastTransformerSpawnTime = float(Engine::Time::LevelTime());
    } else if (autopilot) {
        autopilot->InitChase(vehicle->MainRigidbody());
        if (currentCopsVehicleCount >= maxCopsVehicle) lastCopsSpawnTime = float(Engine::Time::LevelTime());
    } else if (driver) {
        driver->Init(map, vehicle->MainRigidbody(), seat, index, destination, lane);
    }
    return true;
}

void TrafficManager::HoldDriverSlot(Engine::SceneObject& driverObject, Autopilot* autopilot, bool robot) {
    if (robot)
        ++currentTransformersCount;
    else
        ++currentCopsVehicleCount;
    Engine::Ref<Autopilot> autopilotRef(autopilot);
    PoolManager::Instance().AddBeforeReturnEvent(&driverObject, *this,
                                                 [this, autopilotRef, robot](Engine::SceneObject&) {
                                                     if (!autopilotRef) return;
                                                     if (robot) {
                                                         FreeTransformerVehicleSlot();
                                                     } else if (!autopilotRef->DriverWasKilled) {
                                                         // The slot goes back once: with the car, unless the officer on
                                                         // foot holds it or it went with him.
                                                         if (autopilotRef->SlotHeldByDriver())
                                                             autopilotRef->ChangeDropedCopKillEvent();
                                                         else
                                                             FreeCopVehicleSlot();
                                                     }
                                                     autopilotRef->DeInit();
                                                 });
}

bool TrafficManager::SpawnPedestrtianAtPoint(int index) {
    if (!m_RoadMapPedestrian || !PoolManager::Exists()) return false;
    const RoadMap& map = *m_RoadMapPedestrian;
    const RoadMapPoint& point = map[index];
    if (point.links.empty() || point.LineCount < 1) return false;
    const int destination = BestDestinationPoint(map, index);
    const int lanes = LinkLanes(map, index, destination);
    const int r = Engine::Random::Shared(Engine::RandomStream::Traffic).Range(0, lanes);
    int lane = -1;
    Engine::Vec3 start, end;
    for (int k = 0; k < lanes && lane < 0; ++k) {
        const int candidate = (r + k) % lanes + 1;
        CalcTargetSidewalkPoint(map, index, destination, candidate, start, end);
        if (!Engine::Physics::CheckSphere(start, 2, CollisionDetectionLayes)) lane = candidate;
    }
    if (lane < 0) return false;
    auto distribution = sectorToPedestrianDestribution.find(SectorManager::Instance().GetSector(point.Point));
    if (distribution == sectorToPedestrianDestribution.end()) return false;
    Engine::SceneObject* prefab = distribution->second.GetRandomPrefab();
    if (!prefab || !prefab->Get<BaseNPC>()) return false;
    PoolManager& pool = PoolManager::Instance();
    Engine::SceneObject& object = pool.GetFromPool(*prefab, start, Engine::Math::Identity);
    auto* npc = object.Get<BaseNPC>();
    if (!npc) {
        pool.ReturnToPool(&object);
        return false;
    }
    Engine::Ref<BaseNPC> npcRef(npc);
    spawnedNpcs.push_back(npcRef);
    pool.AddBeforeReturnEvent(&object, *this, [this, npcRef](Engine::SceneObject&) {
        Erase(spawnedNpcs, npcRef.Get());
        FreePedestrianSlot();
    });
    if (npc->WaterSensor) npc->WaterSensor->Reset();
    object.GetTransform().SetParent(&GetTransform());
    object.GetTransform().SetRotation(Engine::Math::Identity);
    const Faction faction = npc->StatusNpc ? npc->StatusNpc->Faction : Faction::Civilian;
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    if (FactionsManager::Exists() && FactionsManager::Instance().GetPlayerRelations(faction) == Relations::Hostile) {
        if (auto* smart =
                dynamic_cast<SmartHumanoidController*>(npc->ChangeController(BaseNPC::NPCControllerType::Smart))) {
            if (players && players->PlayerAsTarget()) smart->AddTarget(players->PlayerAsTarget(), false);
            smart->InitBackToDummyLogic();
        }
    } else {
        npc->QuietControllerType = BaseNPC::NPCControllerType::Pedestrian;
        if (auto* walker = dynamic_cast<PedestrianHumanoidController*>(
                npc->ChangeController(BaseNPC::NPCControllerType::Pedestrian)))
            walker->InitPedestrianPath(*m_RoadMapPedestrian, index, destination, lane);
    }
    return true;
}

void TrafficManager::TakePedestrianSlot(BaseNPC* npc) {
    ++currentPedestrianCount;
    if (!npc || !PoolManager::Exists()) return;
    Engine::Ref<BaseNPC> npcRef(npc);
    spawnedNpcs.push_back(npcRef);
    PoolManager::Instance().AddBeforeReturnEvent(
        &npc->Owner(), *this, [this, npcRef](Engine::SceneObject&) { Erase(spawnedNpcs, npcRef.Get()); });
    if (currentPedestrianCount > MaxCountPedestrians) MakeRoomForWalker(*npc);
}

void TrafficManager::MakeRoomForWalker(const BaseNPC& arrived) {
    // A driver who gets out of his car takes a slot whether one is free or not, but the city never holds more
    // people than its cap: someone else leaves in his place. Best an ordinary passer-by out of view, the
    // farthest one; then anyone else out of view; and only when the camera sees everyone, the farthest of all.
    // Nobody still climbing out of a car is sent back: his exit holds him under the car until it ends.
    const Character::CameraManager* camera = Character::CameraManager::Instance();
    const Engine::Vec3 center =
        SectorManager::Exists() ? SectorManager::Instance().DynamicWorldCenter() : GetTransform().Position();
    BaseNPC* leaving = nullptr;
    std::tuple<bool, bool, float> best{true, true, 0};
    for (const Engine::Ref<BaseNPC>& ref : spawnedNpcs) {
        BaseNPC* npc = ref.Get();
        if (!npc || npc == &arrived || !npc->IsActiveAndEnabled()) continue;
        const Engine::Transform* parent = npc->GetTransform().Parent();
        const bool fromPavement = parent == &GetTransform();
        if (!fromPavement && parent) continue;
        const Engine::Vec3 at = npc->GetTransform().Position();
        const bool ordinary = fromPavement && npc->CurrentControllerType() == BaseNPC::NPCControllerType::Pedestrian;
        const std::tuple<bool, bool, float> rank{camera && camera->IsInCameraFrustrum(at), !ordinary,
                                                 -Engine::Math::Distance(at, center)};
        if (!leaving || rank < best) {
            leaving = npc;
            best = rank;
        }
    }
    if (!leaving || !PoolManager::Exists()) return;
    ++peopleMadeRoom;
    peopleMadeRoomInView += std::get<0>(best);
    PoolManager::Instance().ReturnToPool(&leaving->Owner());
}

void TrafficManager::CalmDownCops() {
    for (const Engine::Ref<BaseNPC>& npc : std::vector(spawnedNpcs))
        if (npc && npc->StatusNpc && npc->StatusNpc->Faction == Faction::Police)
            npc->ChangeController(npc->QuietControllerType);
    // Each return changes the list, so walk a copy; the car the player has taken stays his.
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    for (const Engine::Ref<Vehicle::DrivableVehicle>& vehicle : std::vector(spawnedVehicle)) {
        if (!vehicle || !vehicle->GetInChildren<Autopilot>(true)) continue;
        if (players && players->Player && players->Player->GetTransform().IsChildOf(vehicle->GetTransform())) continue;
        if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&vehicle->Owner());
    }
}

void TrafficManager::GiveWayToPolice() {
    // Police count against the cap: a higher wanted level replaces civilian cars. But a civilian car leaves only
    // once it is out of the sectors round the camera, and round a hero who stands still ten of them circulated
    // for minutes while the police he was wanted by never came. So while the police are due and every slot is
    // taken, the civilian car farthest from the camera and out of its view turns off the map and leaves its slot
    // to them: nobody sees it go, and the police car comes out a sector or more away. Not only one over a sector
    // away: in a thin city of three cars all three circled within a sector of him, and his star wore off before
    // any police car came.
    if (!CheckCopsSpawn() || !SectorManager::Exists() || !PoolManager::Exists()) return;
    SectorManager& sectors = SectorManager::Instance();
    const Character::CameraManager* camera = Character::CameraManager::Instance();
    const Engine::Vec3 center = sectors.DynamicWorldCenter();
    float farthest = GiveWayReach;
    Vehicle::DrivableVehicle* leaving = nullptr;
    TrafficDriver* itsDriver = nullptr;
    for (const Engine::Ref<Vehicle::DrivableVehicle>& vehicle : spawnedVehicle) {
        if (!vehicle) continue;
        // A civilian car under its own driver; not one standing empty or with its driver dead.
        TrafficDriver* driver = vehicle->GetInChildren<TrafficDriver>(true);
        if (!driver || !driver->IsControlled || driver->Vehicle() != vehicle.Get()) continue;
        const Engine::Vec3 at = vehicle->GetTransform().Position();
        if (camera && camera->IsInCameraFrustrum(at)) continue;
        if (const float distance = Engine::Math::Distance(at, center); distance > farthest) {
            farthest = distance;
            leaving = vehicle.Get();
            itsDriver = driver;
        }
    }
    if (!leaving) return;
    ++carsGivenWay;
    TrafficVehicleOutOfRange(*leaving, *itsDriver);
}

void TrafficManager::ResetTransformersSpawnTime() { lastTransformerSpawnTime = float(Engine::Time::LevelTime()); }

void TrafficManager::TrafficVehicleOutOfRange(Vehicle::DrivableVehicle& vehicle, TrafficDriver&) {
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&vehicle.Owner());
}

void TrafficManager::InitDistribution() {
    if (!SectorManager::Exists()) return;
    SectorManager& sectors = SectorManager::Instance();
    sectorToPedestrianDestribution.clear();
    std::vector<int> markerSectors;
    for (const Engine::Ref<CivilianWeightObject>& marker : civilianWeightObjects) {
        if (!marker) continue;
        const int s = sectors.GetSector(marker->GetTransform().Position());
        markerSectors.push_back(s);
        for (const Chance& chance : marker->Distribution.Chances) {
            if (!chance.Prefab || !chance.Prefab->Get<BaseNPC>()) {
                Engine::Log::Error("Weight object '{}' contains not suitable prefab = {}", marker->Owner().Name(),
                                   chance.Prefab ? chance.Prefab->Name() : std::string("null"));
                continue;
            }
            if (PoolManager::Exists()) PoolManager::Instance().InitPoolingPrefab(*chance.Prefab, 2);
        }
        for (int s2 : sectors.GetAroundSectors(s)) {
            if (!sectorToSidewalkPoints.contains(s2)) continue;
            auto existing = sectorToPedestrianDestribution.find(s2);
            if (existing != sectorToPedestrianDestribution.end())
                existing->second = PrefabDistribution::AverageDistribution({&existing->second, &marker->Distribution});
            else
                sectorToPedestrianDestribution[s2] = marker->Distribution;
        }
    }
    if (markerSectors.empty()) return;
    for (const auto& [k, points] : sectorToSidewalkPoints) {
        if (k < 0 || sectorToPedestrianDestribution.contains(k)) continue;
        std::vector<float> distances;
        for (int s : markerSectors) distances.push_back(std::max(0.001f, sectors.DistanceInSectors(k, s)));
        float limit = std::numeric_limits<float>::infinity();
        if (distances.size() > 2) {
            std::vector<float> sorted = distances;
            std::sort(sorted.begin(), sorted.end());
            limit = sorted[2];
        }
        std::vector<std::pair<const PrefabDistribution*, float>> near;
        for (size_t m = 0; m < civilianWeightObjects.size() && m < distances.size(); ++m)
            if (distances[m] <= limit) near.push_back({&civilianWeightObjects[m]->Distribution, distances[m]});
        sectorToPedestrianDestribution[k] = PrefabDistribution::AverageDistanceDistribution(near);
        if (DebugShowLines) Engine::Log::Info("Sector #{}\n{}", k, sectorToPedestrianDestribution[k].GetStatusForLog());
    }
}

void TrafficManager::ProblemFixer(const std::vector<Node*>& nodes) {
    for (Node* node : nodes)
        if (node)
            for (Node* old : node->Links) node->NodeLinks.push_back({old, 0});
}

void TrafficManager::AddPoints(std::map<int, std::vector<int>>& buckets, const RoadMap& map) {
    const SectorManager* sectors = SectorManager::Exists() ? &SectorManager::Instance() : nullptr;
    for (int i = 0; i < map.Count(); ++i) buckets[sectors ? sectors->GetSector(map[i].Point) : -1].push_back(i);
}

} // namespace Game
