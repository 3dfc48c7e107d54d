/*
 * Carries a vehicle through its use: Init sets it up, Drive attaches a pooled controller, GetOut
 * lets it go, and DeInit clears what is left for the next use. A set controller means the vehicle
 * is being driven; GetOut moves it to oldController, and exitPending lets the exit finish once,
 * whether through the controller's callback, a new Drive or DeInit. The fixed step reads the water
 * height, drowns the driver, checks the ground and decides whether an abandoned vehicle blocks the
 * walking ground. A slower check sends away a vehicle outside the active sectors.
 */
#include "game/vehicles/DrivableVehicle.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/combat/npc/DriverStatus.h"
#include "game/framework/GameManager.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/player/Player.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/player/sensors/WaterSensor.h"
#include "game/quests/GameEventManager.h"
#include "game/traffic/Autopilot.h"
#include "game/traffic/DummyDriver.h"
#include "game/traffic/TrafficDriver.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/robot/Transformer.h"

#include <algorithm>
#include <array>

namespace Game::Vehicle {

namespace {

const bool drivableVehicleRegistered = Engine::Register<DrivableVehicle>({.PlacedBy = Engine::Placement::Base});

const Engine::Layers::Named terrainLayer{"Terrain"}, characterLayer{"Character"},
    simpleStaticLayer{"SimpleStaticObject"}, smallDynamicLayer{"SmallDynamic"},
    complexStaticLayer{"ComplexStaticObject"}, bigDynamicLayer{"BigDynamic"}, defaultLayer{"Default"},
    waterLayer{"Water"};

} // namespace

void DrivableVehicle::Describe(Engine::Fields& fields) {
    fields.Add("DebugLog", &DrivableVehicle::DebugLog)
        .Add("VehicleSubstrateColider", &DrivableVehicle::VehicleSubstrateColider)
        .Add("Wheels", &DrivableVehicle::Wheels)
        .Add("VehicleControllerPrefab", &DrivableVehicle::VehicleControllerPrefab)
        .Add("VehicleSpecificPrefab", &DrivableVehicle::VehicleSpecificPrefab)
        .Add("SoundsPrefab", &DrivableVehicle::SoundsPrefab)
        .Add("SimpleModel", &DrivableVehicle::SimpleModel)
        .Add("m_Renderers", &DrivableVehicle::m_Renderers)
        .Add("m_Colors", &DrivableVehicle::m_Colors)
        .Add("Tuning", &DrivableVehicle::Tuning)
        .Add("Acceleration", &DrivableVehicle::Acceleration)
        .Add("MaxSpeed", &DrivableVehicle::MaxSpeed)
        .Add("DamagePerSpeed", &DrivableVehicle::DamagePerSpeed)
        .Add("SpeedForImpact", &DrivableVehicle::SpeedForImpact)
        .Add("DamagingFromCollision", &DrivableVehicle::DamagingFromCollision)
        .Add("VehiclePoints", &DrivableVehicle::VehiclePoints)
        .Add("WaterSensor", &DrivableVehicle::WaterSensor)
        .Add("MaxAcceptableWaterHigh", &DrivableVehicle::MaxAcceptableWaterHigh)
        .Add("ToSitPositionLerpTic", &DrivableVehicle::ToSitPositionLerpTic)
        .Add("ExitRightMinDistance", &DrivableVehicle::ExitRightMinDistance)
        .Add("ExitLeftMinDistance", &DrivableVehicle::ExitLeftMinDistance)
        .Add("ExitUpMinDistance", &DrivableVehicle::ExitUpMinDistance);
}

int DrivableVehicle::TerrainLayer() { return terrainLayer.Number(); }
int DrivableVehicle::CharacterLayer() { return characterLayer.Number(); }
int DrivableVehicle::SimpleStaticLayer() { return simpleStaticLayer.Number(); }
int DrivableVehicle::SmallDynamicLayer() { return smallDynamicLayer.Number(); }
int DrivableVehicle::ComplexStaticLayer() { return complexStaticLayer.Number(); }
int DrivableVehicle::BigDynamicLayer() { return bigDynamicLayer.Number(); }
int DrivableVehicle::DefaultLayer() { return defaultLayer.Number(); }
int DrivableVehicle::WaterLayerNumber() { return waterLayer.Number(); }

void DrivableVehicle::OnWake() {
    AnimateGetInOut = true;
    vehicleSource = GetInChildren<VehicleSource>(true);
    if (vehicleSource) {
        // This collider later gives the walking-ground obstacles their size.
        boxSource = vehicleSource->SourceCollider();
        vehicleSource->SetOwner(this);
    }
    verySlowUpdateProc = SlowUpdateProc([this] { VerySlowUpdate(); }, DespawnCheckPeriod);
    // Robot cars of traffic carry a marker of their own kind, and nobody gets into them.
    isTransformer = Get<CarTransformer>() != nullptr;
}

void DrivableVehicle::OnEnable() {
    StopVehicle();
    StartRoutine(WaterCheck());
}

Engine::Routine DrivableVehicle::WaterCheck() {
    while (true) {
        const Engine::Transform& t = GetTransform();
        // Compares the height of the water surface, despite the variable's name, with a point on
        // the vehicle's own up axis. With a limit of 1.5 m, an upright vehicle at height 2 is deep
        // once the water passes 3.5; lying on its roof, already at 0.5.
        DeepInWater = waterDepth > t.Position().y + t.Up().y * MaxAcceptableWaterHigh;
        co_await Engine::Wait(WaterCheckPeriod);
    }
}

void DrivableVehicle::Init() {
    // Chosen before ChangeColor below, which paints with it. An empty list gives index 0, and
    // GetVehicleColor answers white for it.
    m_ColorIndex =
        m_Colors.empty() ? 0 : Engine::Random::Shared(Engine::RandomStream::Traffic).Range(0, int(m_Colors.size()));
    // Drive cannot work without the template, so a vehicle set up wrongly fails here rather than
    // when the player gets in.
    if (!VehicleControllerPrefab)
        throw std::runtime_error(Owner().Name() + " DrivableVehicle is missing VehicleControllerPrefab");
    if (VehicleStatus* status = GetVehicleStatus()) status->Initialization(true, true);
    ApplyCenterOfMass(VehiclePoints.CenterOfMass.Get());
    ChangeColor(m_Renderers);
    if (!WaterSensor) WaterSensor = GetInChildren<Character::WaterSensor>(true);
    if (WaterSensor) WaterSensor->Init();
}

void DrivableVehicle::DeInit() {
    AnimateGetInOut = true;
    // A vehicle that goes back while the player's exit still plays finishes that exit now, once.
    if (exitPending && oldController) oldController->FinishDeInitNow();
    // Does nothing if the controller's callback has already finished the exit. It comes before the
    // check of the current controller, which is a separate one that may still be attached.
    FinishGetOut();
    if (controller) ReturnControllerNow();
    RemoveObstacle();
    if (standingObstacle) Engine::Destroy(*standingObstacle.Get());
    standingObstacle.Reset();
    standingCheckIn = 0;
    // A pooled vehicle starts its next use as one the city has just parked, which leaves no hole
    // in the walking ground.
    beenDriven = false;
    if (WaterSensor) WaterSensor->Reset();
}

// Takes away a controller that is still driving, with no exit played: DeInit gets no callback and
// is finished at once, so FinishGetOut and its event are not involved.
void DrivableVehicle::ReturnControllerNow() {
    VehicleController* attached = controller.Get();
    // Cleared before the return, because the return event from Drive shows the simple model only
    // on a vehicle without a controller.
    controller.Reset();
    attached->DeInit(nullptr);
    attached->FinishDeInitNow();
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPoolWithDelay(&attached->Owner(), ControllerReturnDelay);
}

VehicleController* DrivableVehicle::Controller() const { return controller.Get(); }

Engine::RigidBody* DrivableVehicle::MainRigidbody() {
    // Looked up on first use and kept; while none is found, each call searches again.
    if (!mainRigidbody) mainRigidbody = Get<Engine::RigidBody>();
    return mainRigidbody.Get();
}

VehicleStatus* DrivableVehicle::GetVehicleStatus() {
    if (!vehStatus) vehStatus = GetInChildren<VehicleStatus>(true);
    return vehStatus.Get();
}

bool DrivableVehicle::DriverIsVulnerable() {
    VehicleStatus* status = GetVehicleStatus();
    // A vehicle without a status protects nobody.
    return !status || !status->IsArmored;
}

// Speed along the vehicle's nose in km/h: 10 m/s forward gives 36, the same in reverse gives -36,
// and a slide straight sideways gives 0.
float DrivableVehicle::Speed() {
    Engine::RigidBody* body = MainRigidbody();
    return body ? Engine::Math::Dot(body->Velocity(), GetTransform().Forward()) * 3.6f : 0;
}

Engine::Color DrivableVehicle::GetVehicleColor() const {
    if (m_Colors.empty()) return Engine::Color(1, 1, 1, 1);
    // The clamp keeps the index valid if the list of colours became shorter after Init chose one.
    return m_Colors[size_t(std::clamp(m_ColorIndex, 0, int(m_Colors.size()) - 1))];
}

// Swaps the wheels for the substrate collider or back, so that one of the two carries the vehicle.
// With either missing, nothing is switched, or the vehicle could be left with neither.
void DrivableVehicle::ChangeSubstrate(bool isSubstrate) {
    if (!Wheels || !VehicleSubstrateColider) return;
    Wheels->SetActive(!isSubstrate);
    VehicleSubstrateColider->SetActive(isSubstrate);
}

void DrivableVehicle::ChangeColor(const std::vector<Engine::Ref<Engine::Renderer>>& renderers) {
    if (!Tuning) return;
    Engine::Color color = GetVehicleColor();
    for (const auto& renderer : renderers)
        if (renderer) renderer->SetColor(color);
}

void DrivableVehicle::ApplyCenterOfMass(Engine::Transform* newCenterOfMass) {
    Engine::RigidBody* body = MainRigidbody();
    if (!body || !newCenterOfMass) return;
    // The point's local position is taken as an offset from the body, which holds for a point that
    // is a direct child of the vehicle. The scale is multiplied in by hand.
    body->SetCenterOfMass(newCenterOfMass->LocalPosition() * GetTransform().LocalScale());
    CalculateInertiaTensor();
}

// Sets the inertia from the status collider's box, in the form used for a solid box. For a box 2
// wide, 1.5 high and 4 long with a mass of 1200, the three values before MagicConstant are 21900,
// 24000 and 7500, so the vehicle rolls about its length far more easily than it pitches or turns.
void DrivableVehicle::CalculateInertiaTensor() {
    Engine::RigidBody* body = MainRigidbody();
    VehicleStatus* status = GetVehicleStatus();
    Engine::Collider* box = status ? status->Get<Engine::Collider>() : nullptr;
    if (!body || !box) return;
    Engine::Quat rotation = GetTransform().Rotation();
    // World bounds follow the world's axes, so a vehicle standing at an angle would measure too
    // large. It is turned straight for the measurement and turned back at the end; the early
    // return above must stay before this step.
    GetTransform().SetRotation(Engine::Math::Identity);
    Engine::Vec3 s = box->WorldBounds().Size();
    float m = body->Mass();
    body->SetInertiaTensor(Engine::Vec3(s.y * s.y + s.z * s.z, s.x * s.x + s.z * s.z, s.x * s.x + s.y * s.y) * m *
                           MagicConstant);
    body->SetAngularVelocity(Engine::Vec3(0));
    GetTransform().SetRotation(rotation);
}

// Uses the whole velocity, unlike Speed(), so a vehicle that slides sideways or falls cannot be
// entered either. One without a body counts as standing.
bool DrivableVehicle::IsAbleToEnter() {
    Engine::RigidBody* body = MainRigidbody();
    float speed = body ? Engine::Math::Length(body->Velocity()) : 0;
    return speed < MaxSpeedToEnter && !isTransformer;
}

// True when the point is nearer to the side that Right() points to; DoorBlocked passes the answer
// on as SideBlocked's "right". A point exactly in the middle gives false.
bool DrivableVehicle::PointOnTheLeft(Engine::Vec3 point) const {
    Engine::Vec3 p = GetTransform().Position(), r = GetTransform().Right();
    return Engine::Math::Distance(point, p + r) < Engine::Math::Distance(point, p - r);
}

// Enter point 1 serves the left and 0 the right; without such a point the vehicle's own position
// is the answer.
Engine::Vec3 DrivableVehicle::GetExitPosition(bool toLeft) const {
    Engine::Transform* point = VehiclePoints.EnterPoint(toLeft ? 1 : 0);
    return point ? point->Position() : GetTransform().Position();
}

namespace {
bool RayBlocked(Engine::Vec3 from, Engine::Vec3 direction, float length, Engine::LayerMask blockedLayerMask) {
    // A distance of zero or less switches the check off: that side then never counts as blocked.
    return length > 0 &&
           Engine::Physics::Raycast(from, direction, length, blockedLayerMask, Engine::TriggerInteraction::Ignore);
}
} // namespace

bool DrivableVehicle::SideBlocked(Engine::LayerMask blockedLayerMask, bool right) const {
    const Engine::Transform& t = GetTransform();
    // Without a template the height is taken as 2, which puts the middle ray 1 m above the base.
    // On a low vehicle both rays run at the same height.
    float maxHeight = VehicleSpecificPrefab ? VehicleSpecificPrefab->MaxHeight : 2;
    Engine::Vec3 middle = t.Position() + t.Up() * (maxHeight * 0.5f);
    // The hero is let out standing beside the vehicle's base, so a side is looked along at his waist as well: the
    // middle of a tall vehicle passes over a car parked against it, which would let him out inside that car.
    Engine::Vec3 waist = t.Position() + t.Up() * std::min(maxHeight * 0.5f, ExitWaistHeight);
    Engine::Vec3 direction = right ? t.Right() : -t.Right();
    float length = right ? ExitRightMinDistance : ExitLeftMinDistance;
    return RayBlocked(middle, direction, length, blockedLayerMask) ||
           RayBlocked(waist, direction, length, blockedLayerMask);
}

// Two tests: the rays along the door's side, then a sphere at waist height by the door itself,
// which finds obstacles standing ahead of or behind those rays. Colliders under the vehicle are
// passed over, since its own body is always close to its door.
bool DrivableVehicle::DoorBlocked(Engine::LayerMask blockedLayerMask, const Engine::Transform& door) const {
    if (SideBlocked(blockedLayerMask, PointOnTheLeft(door.Position()))) return true;
    std::array<Engine::Ref<Engine::Collider>, 16> near;
    int count = Engine::Physics::OverlapSphere(door.Position() + Engine::Math::Up * ExitWaistHeight, DoorRoomRadius,
                                               near, blockedLayerMask, Engine::TriggerInteraction::Ignore);
    for (int i = 0; i < count; ++i)
        if (near[size_t(i)] && !near[size_t(i)]->GetTransform().IsChildOf(GetTransform())) return true;
    return false;
}

// Sweeps a sphere at waist height from the walker to the door. Anything foreign in the way blocks
// the step; the vehicle's own body blocks it too, except near the end of the path.
bool DrivableVehicle::StepToDoorClear(Engine::Vec3 from, const Engine::Transform& door,
                                      Engine::LayerMask blockedLayerMask) const {
    Engine::Vec3 start = from + Engine::Math::Up * ExitWaistHeight;
    Engine::Vec3 end = door.Position() + Engine::Math::Up * ExitWaistHeight;
    Engine::Vec3 along = end - start;
    const float length = Engine::Math::Length(along);
    // Already at the door; dividing by so short a length would give no usable direction.
    if (length < 1e-3f) return true;
    std::array<Engine::RaycastHit, 8> hits;
    const int count = Engine::Physics::SphereCastAll(start, DoorRoomRadius, along / length, hits, length,
                                                     blockedLayerMask, Engine::TriggerInteraction::Ignore);
    for (int i = 0; i < count; ++i) {
        const Engine::RaycastHit& hit = hits[size_t(i)];
        const bool own = hit.Collider && hit.Collider->GetTransform().IsChildOf(GetTransform());
        // A door point close by the body has the vehicle's side within a body's breadth of it.
        if (!own || hit.Distance < length - 2 * DoorRoomRadius) return false;
    }
    return true;
}

// Finds where to put the driver relative to the vehicle. False means the left side is free and
// offset points there; true means it cannot be used, and offset points right or, with that side
// blocked too, straight up. The offset is written in each case.
bool DrivableVehicle::IsDoorBlockedOffset(Engine::LayerMask blockedLayerMask, const Character::Player& driver,
                                          Engine::Vec3& offset, bool horizontalCheckOnly) const {
    const Engine::Transform& t = GetTransform();
    bool leftBlocked = SideBlocked(blockedLayerMask, false);
    // The horizontal check alone takes the standing room for granted.
    bool standingRoom = horizontalCheckOnly;
    if (!standingRoom) {
        const auto* capsule = driver.Get<Engine::CapsuleCollider>();
        float height = capsule ? capsule->Height() : 2;
        Engine::Vec3 up = driver.GetTransform().Up();
        Engine::Vec3 top = driver.GetTransform().Position() + (capsule ? capsule->Center() : Engine::Vec3(0, 1, 0)) +
                           up * (height * 0.5f);
        // Looks from the top of the driver's capsule down 0.8 of its height: for 2 m that is 1.6
        // m, so things within the lowest 0.4 m, such as the floor under him, do not count.
        standingRoom = !RayBlocked(top, -up, 0.8f * height, blockedLayerMask);
    }
    if (standingRoom && !leftBlocked) {
        offset = -t.Right() * ExitLeftMinDistance;
        return false;
    }
    if (SideBlocked(blockedLayerMask, true))
        offset = Engine::Math::Up * ExitUpMinDistance;
    else
        offset = t.Right() * ExitRightMinDistance;
    return true;
}

void DrivableVehicle::Drive(Character::Player& player) {
    // A vehicle already driven keeps its controller; a second one would leave the first without an
    // owner.
    if (!VehicleControllerPrefab || controller) return;
    // Taken again while the last exit's door still closes: that exit ends now, once, so that its late end
    // cannot take the new controller away.
    if (exitPending && oldController) oldController->FinishDeInitNow();
    FinishGetOut();
    // Must follow FinishGetOut, which puts the vehicle on its substrate: the other way round it
    // would start the drive without wheels.
    ChangeSubstrate(false);
    if (VehicleStatus* status = GetVehicleStatus()) {
        status->Initialization(true, true);
        status->SetCameraIgnoreCollision();
        status->Faction = player.Faction;
    }
    if (Engine::RigidBody* body = MainRigidbody()) body->SetVelocity(Engine::Vec3(0));
    PoolManager& pools = PoolManager::Instance();
    Engine::SceneObject& made = pools.GetFromPool(*VehicleControllerPrefab);
    Engine::Ref<DrivableVehicle> self = this;
    pools.AddBeforeReturnEvent(&made, *this, [self](Engine::SceneObject&) {
        // An old controller goes back to the pool only after a delay. If the vehicle has been
        // taken again by then, the new controller is set and the simple model stays hidden.
        if (self && self->SimpleModel && !self->controller) self->SimpleModel->SetActive(true);
    });
    controller = made.Get<VehicleController>();
    if (!controller) {
        Engine::Log::Error("{}: the controller template has no VehicleController", DebugName());
        pools.ReturnToPool(&made);
        return;
    }
    controller->SetEnabled(true);
    made.GetTransform().SetParent(&GetTransform(), false);
    made.GetTransform().SetLocalPose(Engine::Vec3(0), Engine::Math::Identity);
    made.SetActive(true);
    // Init runs once the controller is attached, posed and active.
    controller->Init(*this);
    if (SimpleModel) SimpleModel->SetActive(false);
    // Whoever drove it for the city lets go: the traffic's driver goes back, an autopilot stops pushing.
    if (auto* traffic = GetInChildren<TrafficDriver>(true)) pools.ReturnToPool(traffic);
    if (auto* autopilot = GetInChildren<Autopilot>(true)) autopilot->LetGo();
    AnimateGetInOut = true;
    if (GameEventManager* events = GameEventManager::Instance()) events->Event.GetIntoVehicleEvent(this);
}

// Lets the driver go at once but the controller only after its exit has played. Meanwhile the
// vehicle already counts as not driven, so it can be taken again.
void DrivableVehicle::GetOut() {
    CurrentDriver.Reset();
    if (controller) {
        oldController = controller;
        controller.Reset();
        // Set before DeInit: if the callback ran inside that call, FinishGetOut would otherwise
        // find no pending exit and leave the controller unreturned.
        exitPending = true;
        oldController->SetEnabled(false);
        Engine::Ref<DrivableVehicle> self = this;
        oldController->DeInit([self] {
            if (self) self->FinishGetOut();
        });
    }
    if (VehicleStatus* status = GetVehicleStatus()) {
        status->RemoveCameraIgnoreCollision();
        status->Faction = Faction::NoneFaction;
    }
}

// The one place where an exit ends. The flag is cleared first, so a late callback or a second call
// does nothing and the event is sent once per exit.
void DrivableVehicle::FinishGetOut() {
    if (!exitPending) return;
    exitPending = false;
    ChangeSubstrate(true);
    if (oldController && PoolManager::Exists())
        PoolManager::Instance().ReturnToPoolWithDelay(&oldController->Owner(), ControllerReturnDelay);
    oldController.Reset();
    if (GameEventManager* events = GameEventManager::Instance()) events->Event.GetOutVehicleEvent(this);
}

// Puts a city driver at the wheel and ties his place to his pooled object: when that goes back,
// the vehicle forgets him.
void DrivableVehicle::SetDummyDriver(Game::DummyDriver* driver) {
    if (!driver) return;
    DummyDriver = driver;
    CurrentDriver = driver->DriverStatus.Get();
    if (!PoolManager::Exists()) return;
    Engine::Ref<DrivableVehicle> self = this;
    PoolManager::Instance().AddBeforeReturnEvent(&driver->Owner(), *this, [self](Engine::SceneObject&) {
        if (!self) return;
        self->DummyDriver.Reset();
        auto* hub = Character::PlayerInteractionsManager::Instance();
        // In the hero's own vehicle the driver and faction stay as they are: Drive has written the
        // player's faction there, and ResetDriver would wipe it.
        if (hub && hub->LastDrivableVehicle.Get() == self.Get()) return;
        self->ResetDriver();
    });
}

// Throws a city driver out as a ragdoll once the vehicle is deep in water. ResetDriver then clears
// CurrentDriver, so the fixed step no longer reports this vehicle as drowning him.
void DrivableVehicle::DrowningDummyDriver() {
    if (!DeepInWater || !DummyDriver || !DummyDriver->HaveDriver()) return;
    DummyDriver->DropRagdoll(nullptr, Engine::Vec3(0), false, true, waterDepth);
    ResetDriver();
}

void DrivableVehicle::ResetDriver() {
    CurrentDriver.Reset();
    if (VehicleStatus* status = GetVehicleStatus()) status->Faction = Faction::NoneFaction;
}

Engine::NavObstacle& DrivableVehicle::AddBodyObstacle(bool onlyStanding) {
    auto& made = Owner().Add<Engine::NavObstacle>();
    // Without a source collider the obstacle keeps its own default size.
    if (boxSource) {
        made.Center = boxSource->Center();
        made.Size = boxSource->Size();
    }
    made.Carve = true;
    made.CarveOnlyStationary = onlyStanding;
    // An officer squeezing out along the flank of the car he left shoves it a few centimetres; were that a move,
    // its hole would close for half a second and every way planned then would run straight through the car.
    if (onlyStanding) made.MoveThreshold = StandingNudge;
    return made;
}

bool DrivableVehicle::AddObstacle() {
    // False tells the caller that an obstacle was already there and none was added.
    if (obstacle) return false;
    // Cut out at once, so that the hero's first plan to the door already goes round the car, and moving with a
    // car that rolls while he walks.
    obstacle = &AddBodyObstacle(false);
    return true;
}

void DrivableVehicle::RemoveObstacle() {
    if (!obstacle) return;
    Engine::Destroy(*obstacle.Get());
    obstacle.Reset();
}

// Counts an obstacle only while it really carves, since a standing one that has been moved may
// have closed its hole for a time.
bool DrivableVehicle::CarvesWalkingGround() const {
    return (obstacle && obstacle->IsCarving()) || (standingObstacle && standingObstacle->IsCarving());
}

// Checks now and then whether the vehicle is left standing. While somebody drives it, it is marked
// as driven and has no standing obstacle; at the first check after he leaves, it gets one. A
// vehicle that was never driven gets none.
void DrivableVehicle::KeepStandingObstacle() {
    standingCheckIn -= Engine::Time::Delta();
    if (standingCheckIn > 0) return;
    standingCheckIn = StandingCheckPeriod;
    // Whoever holds the wheel (the hero, a driver of the city, a robot car's own robot, a police car's autopilot
    // on its way) keeps it moving: that is traffic, which walkers wait for rather than plan round.
    const auto autopilotAtWork = [this] {
        const Autopilot* autopilot = GetInChildren<Autopilot>(true);
        return autopilot && autopilot->IsWorking();
    };
    const bool attended =
        controller || (DummyDriver && DummyDriver->HaveDriver()) || isTransformer || autopilotAtWork();
    if (attended) {
        beenDriven = true;
        if (standingObstacle) Engine::Destroy(*standingObstacle.Get());
        standingObstacle.Reset();
        return;
    }
    // A car still parked where the city put it cuts nothing: there are dozens along the kerbs round the hero, and
    // a hole for each would rebuild the walking ground wherever he goes. One driven and left is few and new.
    if (standingObstacle || !beenDriven) return;
    standingObstacle = &AddBodyObstacle(true);
}

std::vector<Engine::PhysicsWheel*> DrivableVehicle::AllWheels() const {
    return Owner().GetAllInChildren<Engine::PhysicsWheel>(true);
}

// Leaves the wheels without drive and with the starting brake on. OnEnable calls it, so a vehicle
// taken from the pool does not roll off with its last torque.
void DrivableVehicle::StopVehicle() {
    // Torque left on a wheel stays until rewritten, and would drive an abandoned car on.
    for (Engine::PhysicsWheel* wheel : AllWheels()) {
        wheel->MotorTorque = 0;
        wheel->BrakeTorque = BrakeTorqueOnStart;
    }
}

void DrivableVehicle::OnFixedStep() { BaseFixedStep(); }

void DrivableVehicle::BaseFixedStep() {
    verySlowUpdateProc.ProceedOnFixedUpdate();
    // Counts down at twice the speed of time and rests at about -1: from 1 it gets there in one
    // second.
    if (hitTimer > -1) hitTimer -= Engine::Time::Delta() * 2;
    // Read before the drowning tests below, which pass it on. DeepInWater comes from the
    // WaterCheck routine and may lag by up to one of its periods.
    if (WaterSensor) waterDepth = WaterSensor->CurrWaterSurfaceHeight();
    if (WaterSensor && WaterSensor->InWater() && DeepInWater && CurrentDriver) {
        CurrentDriver->Drowning(waterDepth, 1);
        if (GameEventManager* events = GameEventManager::Instance()) events->Event.VehicleDrawingEvent(this);
    }
    DrowningDummyDriver();
    CheckLocationOnGround();
    KeepStandingObstacle();
}

// Sends the vehicle away when its position is outside the active sectors, unless the player has to
// do with it. Without a sector manager no vehicle is removed.
void DrivableVehicle::VerySlowUpdate() {
    if (!SectorManager::Exists() || SectorManager::Instance().IsInActiveSector(GetTransform().Position())) return;
    // The vehicle the player sits in goes wherever the player goes.
    if (controller || GetInChildren<Character::Player>(true)) return;
    // Nor does the one he walks to: the streets round a hero who has just been put down far off (the metro, the
    // hospital) count as in play only from the sectors' next look.
    auto* hub = Character::PlayerInteractionsManager::Instance();
    const Character::Player* player = hub ? hub->Player() : nullptr;
    // Both conditions are needed: he is walking to a car, and this is the one.
    if (player && player->MoveToCar && hub->LastDrivableVehicle.Get() == this) return;
    DestroyVehicle();
}

// Tries the gentlest way first: the traffic's own removal, then the pool, and destruction only if
// there is no pool or it does not take the vehicle.
void DrivableVehicle::DestroyVehicle() {
    // A car of the traffic leaves the way the traffic manager takes its cars back.
    if (auto* traffic = GetInChildren<TrafficDriver>(true)) {
        traffic->DestroyVehicle();
        return;
    }
    if (PoolManager::Exists() && PoolManager::Instance().ReturnToPool(&Owner())) return;
    if (GameManager::ShowDebugs()) Engine::Log::Warning("Shouldn't happen: Vehicle Destroy on DrivableVehicle");
    Engine::Destroy(Owner());
}

} // namespace Game::Vehicle
