// The hub's side of vehicles: the nearest one offered with the get-in button, the walk to its door and the seat,
// stepping or jumping out, death at the wheel, instant entry and exit. The avatar's own side of the same moves
// is in PlayerVehicles.cpp.

#include "game/player/interactions/PlayerInteractionsManager.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "game/camera/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/controls/Controls.h"
#include "game/framework/ambience/RadioManager.h"
#include "game/framework/props/PdoConfiguration.h"
#include "game/framework/props/PseudoDynamicObject.h"
#include "game/interface/InGameLogManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/abilities/superkick/SuperKick.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/sensors/WaterSensor.h"
#include "game/quests/GameEventManager.h"
#include "game/traffic/DummyDriver.h"
#include "game/vehicles/Bicycle.h"
#include "game/vehicles/DrivableCar.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/Helicopter.h"
#include "game/vehicles/Motorcycle.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleSpecific.h"

#include "engine/core/TypeName.h"

#include <array>
#include <cctype>

namespace Game::Character {

namespace {

using Vehicle::DrivableVehicle;
using Vehicle::VehicleType;

float DistanceTo(const Player& player, const DrivableVehicle& vehicle) {
    return Engine::Math::Distance(player.GetTransform().Position(), vehicle.GetTransform().Position());
}

// The model names are written as one word ("SteelSnake", "NightBike"); the line shown on getting in spaces them
// out at each capital that follows a small letter, as the shop writes them.
std::string ShownModelName(std::string_view name) {
    std::string shown;
    for (size_t i = 0; i < name.size(); ++i) {
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i])) &&
            std::islower(static_cast<unsigned char>(name[i - 1])))
            shown += ' ';
        shown += name[i];
    }
    return shown;
}

} // namespace
bool PlayerInteractionsManager::IsAbleToInteractWithVehicle() const {
    return LastDrivableVehicle && LastDrivableVehicle->IsAbleToEnter();
}

bool PlayerInteractionsManager::IsDrivingAVehicle() const {
    return LastDrivableVehicle && LastDrivableVehicle->Controller();
}

bool PlayerInteractionsManager::IsPossibleGetOut() const {
    CharacterController::AnimationController* controller = animationController();
    return LastDrivableVehicle && !(controller && controller->TweakStarted()) && inVehicle && !MovePlayerToVehicle;
}

bool PlayerInteractionsManager::IsReplaceOnRagdollAfterAnimation() const {
    return LastDrivableVehicle && LastDrivableVehicle->GetVehicleType() == VehicleType::Motorbike;
}
void PlayerInteractionsManager::NewNearestVehicle(DrivableVehicle& vehicle) {
    for (const auto& listed : nearestVehicles)
        if (listed.Get() == &vehicle) return;
    nearestVehicles.push_back(&vehicle);
}

void PlayerInteractionsManager::AddObstacle(DrivableVehicle& vehicle) {
    if (!vehicle.AddObstacle()) return;
    vehiclesWithObstacles.push_back(&vehicle);
    CutOutLooseProps(vehicle.GetTransform().Position());
}

// Bins, benches and lamp posts stand fast against anyone on foot, yet they are no part of the walking ground,
// since a car or a blow knocks them loose. For the walk to a door, those round the vehicle are cut out of it
// too, so that the hero's way goes round them instead of into them.
void PlayerInteractionsManager::CutOutLooseProps(Engine::Vec3 around) {
    static const Engine::LayerMask props = Engine::Layers::Mask({"SmallDynamic"});
    std::array<Engine::Ref<Engine::Collider>, 32> near;
    int count = Engine::Physics::OverlapSphere(around, LoosePropReach, near, props, Engine::TriggerInteraction::Ignore);
    for (int i = 0; i < count; ++i) {
        auto* box = dynamic_cast<Engine::BoxCollider*>(near[size_t(i)].Get());
        if (!box || !box->Owner().Get<PseudoDynamicObject>() || box->Owner().Get<Engine::NavObstacle>()) continue;
        auto& obstacle = box->Owner().Add<Engine::NavObstacle>();
        obstacle.Center = box->Center();
        obstacle.Size = box->Size();
        obstacle.CarveOnlyStationary = false; // a prop kicked aside during the walk takes its hole along
        propObstacles.emplace_back(&obstacle);
    }
}

void PlayerInteractionsManager::RemoveObstacles() {
    for (auto& vehicle : vehiclesWithObstacles)
        if (vehicle) vehicle->RemoveObstacle();
    vehiclesWithObstacles.clear();
    for (auto& obstacle : propObstacles)
        if (obstacle) Engine::Destroy(*obstacle.Get());
    propObstacles.clear();
}

void PlayerInteractionsManager::ChooseNearestVehicle() {
    std::erase_if(nearestVehicles,
                  [](const auto& vehicle) { return !vehicle || !vehicle->Owner().ActiveInHierarchy(); });
    Character::Player* player = Player();
    // The button is not offered while pressing it would do nothing: in the air, on a wall, in a kick.
    if (nearestVehicles.empty() || !InteractionsAllowed() || !player || (!player->MoveToCar && !HeroReadyToGetIn())) {
        SwitchInOutVehicleButtons(false, false, false);
        return;
    }
    if (nearestVehicles.size() == 1 && nearestVehicles.front()->IsAbleToEnter()) {
        DrivableVehicle& only = *nearestVehicles.front();
        if (DistanceTo(*player, only) < distanceForDisableGetIn) {
            LastDrivableVehicle = &only;
            SwitchInOutVehicleButtons(true, false, false);
        } else {
            nearestVehicles.clear();
            SwitchInOutVehicleButtons(false, false, false);
        }
        return;
    }
    if (player->MoveToCar) return;
    // Of several, the nearest that can be entered is offered, whatever order the sensor found them in; those
    // out of reach leave the list. With none to enter, the buttons stay as they are.
    DrivableVehicle* nearest = nullptr;
    float best = distanceForDisableGetIn;
    std::vector<DrivableVehicle*> far;
    for (const auto& vehicle : nearestVehicles) {
        float distance = DistanceTo(*player, *vehicle);
        if (distance >= distanceForDisableGetIn) {
            far.push_back(vehicle.Get());
        } else if (distance < best && vehicle->IsAbleToEnter()) {
            best = distance;
            nearest = vehicle.Get();
        }
    }
    std::erase_if(nearestVehicles,
                  [&](const auto& vehicle) { return std::find(far.begin(), far.end(), vehicle.Get()) != far.end(); });
    if (!nearest) return;
    LastDrivableVehicle = nearest;
    SwitchInOutVehicleButtons(true, false, false);
}

void PlayerInteractionsManager::ShowButton(Engine::SceneObject* button, bool show) {
    if (button && button->ActiveSelf() != show) button->SetActive(show);
}

void PlayerInteractionsManager::SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait) {
    Character::Player* player = Player();
    if (player && player->IsTransformer) return;
    if (!GetInVehicleButton || !GetOutVehicleButton) {
        Engine::Log::Warning("GetOutButton or GetInButton is not set");
        return;
    }
    currentStateForGetInButton = vehicleIn;
    if (LastDrivableVehicle) SwitchSpriteOnGetInButton(LastDrivableVehicle->GetVehicleType());
    if (wait || outFromCar) {
        StartRoutine(ShowButtonLater(this, true, vehicleIn));
        // The way out is offered the moment the hero can take it, not after a fixed wait at the wheel.
        StartRoutine(vehicleOut ? ShowGetOutWhenSeated(this) : ShowButtonLater(this, false, false));
        return;
    }
    ShowButton(GetInVehicleButton.Get(), vehicleIn);
    ShowButton(GetOutVehicleButton.Get(), vehicleOut);
}

Engine::Routine PlayerInteractionsManager::ShowButtonLater(Engine::Ref<PlayerInteractionsManager> hub, bool getIn,
                                                           bool show) {
    co_await Engine::Wait(waitingTimeForVehicleButtons);
    if (!hub) co_return;
    if (getIn) {
        hub->ShowButton(hub->GetInVehicleButton.Get(), hub->currentStateForGetInButton);
    } else {
        // Every look for a vehicle on the way out asks for this again; one that comes due after the hero
        // has sat down once more leaves his way out alone.
        if (!hub->inVehicle) hub->ShowButton(hub->GetOutVehicleButton.Get(), show);
        hub->outFromCar = false;
    }
}

Engine::Routine PlayerInteractionsManager::ShowGetOutWhenSeated(Engine::Ref<PlayerInteractionsManager> hub) {
    // Seating marks him in the vehicle only once this has been asked for: look from the next frame on.
    do {
        co_await Engine::NextFrame();
        if (!hub) co_return;
    } while (hub->inVehicle && !hub->IsPossibleGetOut());
    hub->outFromCar = false;
    if (hub->inVehicle) hub->ShowButton(hub->GetOutVehicleButton.Get(), true);
}

void PlayerInteractionsManager::ResetGetInOutButtons() {
    SwitchInOutVehicleButtons(true, false, true);
    OnFootAgain();
}

void PlayerInteractionsManager::OnFootAgain() {
    outFromCar = true;
    inVehicle = false;
    // The quest arrow may lead to the vehicle or to the hero; it follows the change.
    if (GameEventManager* events = GameEventManager::Instance()) events->RefreshQwestArrow();
    sitInVehicle = false;
}

Engine::IconCode PlayerInteractionsManager::GetInIcon(VehicleType type) const {
    const SpritesForGetInButton& s = GetInSprites;
    switch (type) {
    case VehicleType::Car:
        return s.Car;
    case VehicleType::Motorbike:
        return s.Motorbike;
    case VehicleType::Bicycle:
        return s.Bicycle;
    case VehicleType::Tank:
        return s.Tank;
    case VehicleType::Copter:
        return s.Copter;
    case VehicleType::Boat:
        return s.Boat;
    case VehicleType::Mech:
        return s.Mech;
    default:
        return {};
    }
}

void PlayerInteractionsManager::SwitchSpriteOnGetInButton(VehicleType type) {
    if (!m_EnterButtonIcon) return;
    if (Engine::IconCode icon = GetInIcon(type)) m_EnterButtonIcon->Icon = icon;
}

bool PlayerInteractionsManager::HeroReadyToGetIn() const {
    Character::Player* player = Player();
    CharacterController::AnimationController* controller = animationController();
    return player && controller && !controller->TweakStarted() && !inVehicle && !MovePlayerToVehicle &&
           !SuperKick::isInKickState() && controller->AnimOnGround() && player->IsActiveAndEnabled();
}

void PlayerInteractionsManager::GetIntoVehicle() {
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    if (!vehicle || !HeroReadyToGetIn() || !vehicle->IsAbleToEnter()) return;
    switch (vehicle->GetVehicleType()) {
    case VehicleType::Car:
        GetInOutCar(true);
        AddObstacle(*vehicle);
        break;
    case VehicleType::Copter:
        if (vehicle->WaterSensor && vehicle->WaterSensor->InWater()) break;
        GetInOutHelicopter(true);
        AddObstacle(*vehicle);
        break;
    case VehicleType::Mech:
        GetInOutMech(true);
        break;
    case VehicleType::Motorbike:
        GetInOutMoto(true, false);
        AddObstacle(*vehicle);
        break;
    case VehicleType::Bicycle:
        GetInOutBike(true);
        AddObstacle(*vehicle);
        break;
    case VehicleType::Tank:
        GetInOutTank(true);
        break;
    default:
        break; // the other kinds have no vehicles in the city yet
    }
}

void PlayerInteractionsManager::GetInOutCar(bool isGetIn) {
    Character::Player* player = Player();
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    if (!player || !vehicle || !isGetIn) return;
    // By whichever door he can come to sooner, sliding across from the other to the wheel. The driver's door
    // alone had him walk round the car from the pavement into the traffic, and tread beside a car left with its
    // driver's side to a wall or a hedge until the walk gave up.
    player->WalkToDoor(vehicle->VehiclePoints.EnterPoint(0), vehicle->VehiclePoints.EnterPoint(1));
    skeletonOfCharacter = player->GetMetarig();
    tweakTimeOut = CarTweakTimeOut;
}

void PlayerInteractionsManager::GetInOutHelicopter(bool isIn) {
    Character::Player* player = Player();
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    if (!player || !vehicle || !isIn) return;
    Engine::Vec3 euler = vehicle->GetTransform().Euler();
    vehicle->GetTransform().SetEuler(Engine::Vec3(euler.x, euler.y, 0));
    player->WalkToDoor(vehicle->VehiclePoints.EnterPoint(0));
    // The seat takes hold over as long as in a car. Without a limit of its own the helicopter kept whatever the
    // last car or bike had left, none in a new game, and the pilot's seating ended a frame after it began: his
    // spine never took up the view.
    tweakTimeOut = CarTweakTimeOut;
}

void PlayerInteractionsManager::GetInOutMech(bool isIn) {
    Character::Player* player = Player();
    if (!player || !isIn) return;
    // The pilot climbs in out of sight.
    if (player->rootModel) player->rootModel->SetActive(false);
    InteractionWithVehicle();
}

void PlayerInteractionsManager::GetInOutMoto(bool isGetIn, bool /*force*/) {
    Character::Player* player = Player();
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    if (!player || !vehicle || !isGetIn) return;
    Engine::Transform& t = vehicle->GetTransform();
    // A bike lying on its side stands up before the rider walks to it.
    if (Engine::Math::Dot(t.Up(), Engine::Math::Up) <= 0.2f) t.SetPosition(t.Position() + Engine::Math::Up);
    for (auto* wheel : vehicle->Owner().GetAllInChildren<Vehicle::SimpleWheelController>(true))
        wheel->ResetWheelCollider();
    t.LookAt(t.Position() + t.Forward() * 2.0f);
    if (Engine::RigidBody* body = vehicle->MainRigidbody()) {
        body->SetLocks({false, false, true});
        body->SetVelocity(Engine::Vec3(0));
    }
    // From the side he stands on, or the other where he cannot come to that one.
    const bool onTheLeft = vehicle->PointOnTheLeft(player->GetTransform().Position());
    player->WalkToDoor(vehicle->VehiclePoints.EnterPoint(onTheLeft ? 0 : 1),
                       vehicle->VehiclePoints.EnterPoint(onTheLeft ? 1 : 0));
    skeletonOfCharacter = player->GetMetarig();
    tweakTimeOut = CarTweakTimeOut;
}

void PlayerInteractionsManager::GetInOutBike(bool isGetIn) {
    Character::Player* player = Player();
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    if (!player || !vehicle || !isGetIn) return;
    Engine::Transform& t = vehicle->GetTransform();
    Engine::Vec3 euler = t.Euler();
    t.SetEuler(Engine::Vec3(euler.x, euler.y, 0));
    if (Engine::RigidBody* body = vehicle->MainRigidbody()) body->SetLocks({false, false, true});
    player->WalkToDoor(vehicle->VehiclePoints.EnterPoint(0));
    tweakTimeOut = CarTweakTimeOut;
}

void PlayerInteractionsManager::GetInOutTank(bool isGetIn) {
    Character::Player* player = Player();
    if (!player || !LastDrivableVehicle || !isGetIn) return;
    if (player->rootModel) player->rootModel->SetActive(false);
    InteractionWithVehicle();
}

void PlayerInteractionsManager::InteractionWithVehicle() {
    Character::Player* player = Player();
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    if (!InteractionsAllowed() || !player || !vehicle || inVehicle || SuperKick::isInKickState()) return;
    RemoveObstacles();
    DummyDriver* seated = vehicle->Owner().GetInChildren<DummyDriver>(true);
    forceEnter = seated && !seated->DriverDead && seated->HaveDriver();
    if (vehicle->VehicleSpecificPrefab && vehicle->VehicleSpecificPrefab->HasRadio)
        if (RadioManager* radio = RadioManager::Instance()) radio->EnableRadio();
    MovePlayerToVehicle = true;
    vehicle->Drive(*player);
    skeletonOfCharacter = player->GetMetarig();
    characterHips = player->GetHips();
    TakeSeatSkeleton(*vehicle);
    Vehicle::VehicleController* controller = vehicle->Controller();
    player->GetTransform().SetParent(&vehicle->GetTransform());
    player->GetInOutVehicle(true, forceEnter, *vehicle, false);
    if (controller) controller->Animate(*vehicle);
    // Pulling a rider off a motorbike takes a while; the hero is not in the saddle to be hit until then.
    const bool pullsRiderOff = seated && dynamic_cast<Vehicle::DrivableMotorcycle*>(vehicle);
    player->ProceedDriverStatus(*vehicle, true, pullsRiderOff ? GetInMotorcycleAnimationLength : 0);
    ClearNearestVehicle();
    SwitchInOutVehicleButtons(false, true, true);
    if (seated) seated->InitOutOfVehicle(forceEnter, player, IsReplaceOnRagdollAfterAnimation());
    SeatedState(*vehicle);
}

void PlayerInteractionsManager::TakeSeatSkeleton(DrivableVehicle& vehicle) {
    Vehicle::VehicleController* controller = vehicle.Controller();
    Vehicle::VehicleSpecific* specific = controller ? controller->Specific() : nullptr;
    Engine::Transform* seat = specific ? specific->PlayerSkeleton() : nullptr;
    skeletonInVehicle = seat ? seat->Find("metarig") : nullptr;
    if (auto* bike = dynamic_cast<Vehicle::DrivableBike*>(&vehicle)) skeletonInVehicle = bike->metarig;
    driverHips = skeletonInVehicle ? skeletonInVehicle->Find("hips") : nullptr;
}

void PlayerInteractionsManager::SeatedState(DrivableVehicle& vehicle) {
    Vehicle::VehicleSpecific* specific = vehicle.VehicleSpecificPrefab.Get();
    if (InGameLogManager* feed = InGameLogManager::Instance()) {
        // The line leads with the glyph the get-in button showed, so a helicopter's is not a car's.
        std::string line = specific ? ShownModelName(Engine::EnumName(specific->Name)) : std::string("Car");
        if (Engine::IconCode icon = GetInIcon(vehicle.GetVehicleType())) line = Engine::IconTag(icon) + " " + line;
        feed->RegisterNewMessage(MessageType::SitInCar, line);
    }
    inVehicle = true;
    sitInVehicle = true;
    if (GameEventManager* events = GameEventManager::Instance()) events->RefreshQwestArrow();
}

void PlayerInteractionsManager::SlideToEnterPoint() {
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    Character::Player* player = Player();
    if (!vehicle || !player) {
        MovePlayerToVehicle = false;
        return;
    }
    Engine::Transform* target = vehicle->VehiclePoints.EnterPoint(0);
    if (vehicle->GetVehicleType() == VehicleType::Motorbike &&
        !vehicle->PointOnTheLeft(player->GetTransform().Position()))
        target = vehicle->VehiclePoints.EnterPoint(1);
    // A car whose driver's door he could not come to is sat into from the other side, across the seats.
    else if (vehicle->GetVehicleType() == VehicleType::Car)
        target = player->DoorOf(*vehicle);
    if (forceEnter && vehicle->GetVehicleType() != VehicleType::Motorbike)
        target = vehicle->VehiclePoints.EnterPoint(3);
    if (!target) {
        MovePlayerToVehicle = false;
        return;
    }
    Engine::Transform& body = player->GetTransform();
    float t = std::clamp(Engine::Time::Delta() * MovePlayerToVehicleSpeed, 0.0f, 1.0f);
    body.SetPosition(Engine::Math::Lerp(body.Position(), target->Position(), t));
    body.SetRotation(Engine::Math::Slerp(body.Rotation(), target->Rotation(), RotatePlayerToVehicleSpeed));
    Engine::Vec3 left = body.Position() - target->Position();
    if (Engine::Math::Dot(left, left) < ArrivedSquared) {
        MovePlayerToVehicle = false;
        body.SetPosition(target->Position());
        body.SetRotation(target->Rotation());
        if (player->agent) player->agent->SetEnabled(false);
    }
}

void PlayerInteractionsManager::GetOutFromVehicle(bool isRaggdol) {
    if (!IsPossibleGetOut()) return;
    DrivableVehicle& vehicle = *LastDrivableVehicle;
    Character::Player* player = Player();
    if (!player) return;
    if (vehicle.DeepInWater) {
        player->GetTransform().SetParent(nullptr);
        ResetCharacterHipsPlace();
        if (player->rootModel) player->rootModel->SetActive(true);
        player->GetInOutVehicle(false, false, vehicle, true);
        player->ResetRotation();
    } else {
        switch (vehicle.GetVehicleType()) {
        case VehicleType::Car: {
            Vehicle::VehicleController* controller = vehicle.Controller();
            bool crash = !(controller && controller->EnabledToExit());
            Engine::RigidBody* body = vehicle.MainRigidbody();
            float speed = body ? Engine::Math::Length(body->Velocity()) : 0;
            if (speed >= DropFromSpeedCar && vehicle.HasExitAnimation()) {
                ResetCharacterHipsPlace();
                player->JumpOutFromVehicle(true, JumpOutFromCarAnimationLenght, true, true, false, false, &vehicle);
            } else {
                if (controller) controller->StopVehicle(true);
                player->GetTransform().SetParent(nullptr);
                ResetCharacterHipsPlace();
                player->GetInOutVehicle(false, false, vehicle, crash);
                player->ResetRotation();
            }
            break;
        }
        case VehicleType::Copter: {
            ResetCharacterHipsPlace();
            auto* helicopter = dynamic_cast<Vehicle::DrivableHelicopter*>(&vehicle);
            if (!helicopter || helicopter->IsGrounded())
                player->GetInOutVehicle(false, false, vehicle, false);
            else
                player->JumpOutFromVehicle(true, JumpOutFromHelicopterAnimationLenght, false, false, true, true,
                                           &vehicle);
            break;
        }
        case VehicleType::Motorbike: {
            Engine::RigidBody* body = vehicle.MainRigidbody();
            float speed = body ? Engine::Math::Length(body->Velocity()) : 0;
            if (speed >= DropFromSpeedMoto && !isRaggdol) {
                player->GetTransform().SetParent(nullptr);
                ResetCharacterHipsPlace();
                player->ResetRotation();
                player->JumpOutFromVehicle(true, JumpOutFromMotoAnimationLenght, speed >= DropFromSpeedFastMoto, true,
                                           false, false, &vehicle);
                if (body) body->SetLocks({});
            } else {
                ResetCharacterHipsPlace();
                player->ResetRotation();
                vehicle.StopVehicle();
                player->GetInOutVehicle(false, false, vehicle, isRaggdol);
            }
            break;
        }
        case VehicleType::Bicycle:
            player->GetTransform().SetParent(nullptr);
            player->GetInOutVehicle(false, false, vehicle, false);
            break;
        case VehicleType::Mech:
        case VehicleType::Tank:
            ResetCharacterHipsPlace();
            if (player->rootModel) player->rootModel->SetActive(true);
            player->GetInOutVehicle(false, false, vehicle, false);
            break;
        default:
            break;
        }
    }
    if (vehicle.VehicleSpecificPrefab && vehicle.VehicleSpecificPrefab->HasRadio)
        if (RadioManager* radio = RadioManager::Instance()) radio->DisableRadio();
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->ResetCameraMode();
        if (Modes::CameraMode* mode = camera->GetCurrentCameraMode()) mode->SetCameraConfigMode("Default");
        if (!isRaggdol) camera->SetCameraTarget(&player->GetTransform());
    }
    if (vehicle.GetVehicleType() == VehicleType::Mech)
        if (CameraManager* camera = CameraManager::Instance())
            if (Modes::CameraMode* mode = camera->GetCurrentCameraMode()) mode->SetCameraConfigMode("Default");
    UI::Controls::SetControlsSubPanel(UI::ControlsType::Character, 0);
    vehicle.GetOut();
    player->ProceedDriverStatus(vehicle, false, 0);
    if (vehicle.IsAbleToEnter()) SwitchInOutVehicleButtons(true, false, true);
    OnFootAgain();
}

void PlayerInteractionsManager::DieInCar() {
    if (!inVehicle) return;
    if (PlayerDieManager* dying = PlayerDieManager::Instance()) {
        dying->dieInCar = true;
        dying->OnPlayerDie();
    }
    if (CameraManager* camera = CameraManager::Instance()) camera->SetMode(Modes::Type::Dead, false);
    MovePlayerToVehicle = false;
    StopTweakingSkeleton();
    Character::Player* player = Player();
    if (player && player->IsTransformer) {
        InstantExitVehicle(false);
        return;
    }
    Engine::Ref<DrivableVehicle> vehicle = LastDrivableVehicle;
    GetOutFromVehicle(false);
    if (vehicle && player && vehicle->GetVehicleType() == VehicleType::Copter) {
        player->GetTransform().SetParent(nullptr);
        ResetCharacterHipsPlace();
        player->ReplaceOnRagdoll(false, false);
        return;
    }
    if (vehicle && player && vehicle->GetVehicleType() == VehicleType::Motorbike) {
        player->GetTransform().SetParent(nullptr);
        ResetCharacterHipsPlace();
    }
    if (vehicle && player &&
        (vehicle->GetVehicleType() == VehicleType::Motorbike || vehicle->GetVehicleType() == VehicleType::Bicycle))
        player->ReplaceOnRagdoll(false, false);
    if (!vehicle || !player || vehicle->GetVehicleType() != VehicleType::Car) return;
    ResetCharacterHipsPlace();
    player->JumpOutFromVehicle(false, vehicle->HasExitAnimation() ? JumpOutFromCarAnimationLenght : 0, true, false,
                               false, false, vehicle.Get());
}

void PlayerInteractionsManager::InstantEnterVehicle(DrivableVehicle& vehicle, bool isTransformer) {
    Character::Player* player = Player();
    if (!player) return;
    LastDrivableVehicle = &vehicle;
    if (vehicle.VehicleSpecificPrefab && vehicle.VehicleSpecificPrefab->HasRadio)
        if (RadioManager* radio = RadioManager::Instance()) radio->EnableRadio();
    skeletonOfCharacter = player->GetMetarig();
    characterHips = player->GetHips();
    if (!isTransformer) {
        TakeSeatSkeleton(vehicle);
        player->GetTransform().SetParent(&vehicle.GetTransform());
        MovePlayerToVehicle = true;
    }
    player->GetInOutVehicle(true, forceEnter, vehicle, false);
    vehicle.Drive(*player);
    if (!isTransformer)
        if (CharacterController::AnimationController* controller = animationController()) controller->StartTweak();
    player->ProceedDriverStatus(vehicle, true, 0);
    ClearNearestVehicle();
    SwitchInOutVehicleButtons(false, true, true);
    SeatedState(vehicle);
}

DrivableVehicle* PlayerInteractionsManager::InstantExitVehicle(bool) {
    Character::Player* player = Player();
    Engine::Transform* parent = player ? player->GetTransform().Parent() : nullptr;
    DrivableVehicle* vehicle = parent ? parent->Owner().Get<DrivableVehicle>() : nullptr;
    if (!vehicle) return nullptr;
    LastDrivableVehicle = vehicle;
    if (Vehicle::VehicleController* controller = vehicle->Controller()) controller->StopVehicle(true);
    ResetCharacterHipsPlace();
    player->GetTransform().SetParent(nullptr);
    player->GetInOutVehicle(false, false, *vehicle, false);
    player->ResetRotation();
    if (player->rootModel) player->rootModel->SetActive(true);
    if (vehicle->VehicleSpecificPrefab && vehicle->VehicleSpecificPrefab->HasRadio)
        if (RadioManager* radio = RadioManager::Instance()) radio->DisableRadio();
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->SetMode(camera->ActivateModeOnStart.Get(), false);
        camera->SetCameraTarget(&player->GetTransform());
    }
    UI::Controls::SetControlsByType(UI::ControlsType::Character);
    vehicle->GetOut();
    player->ProceedDriverStatus(*vehicle, false, 0);
    OnFootAgain();
    return vehicle;
}

void PlayerInteractionsManager::StopTweakingSkeleton() {
    if (CharacterController::AnimationController* controller = animationController()) controller->SetTweakStart(false);
}

// The seated body keeps its hips under its own skeleton, so there is nothing to put back; the call stays for
// the seats that borrow the hips.
void PlayerInteractionsManager::ResetCharacterHipsPlace() {
    if (characterHips && skeletonOfCharacter && characterHips->Parent() != skeletonOfCharacter.Get())
        characterHips->SetParent(skeletonOfCharacter.Get());
}

void PlayerInteractionsManager::ThrownOutByExplosion(DrivableVehicle& vehicle) {
    Character::Player* player = Player();
    if (!player) return;
    StopTweakingSkeleton();
    MovePlayerToVehicle = false;
    player->GetTransform().SetParent(nullptr);
    ResetCharacterHipsPlace();
    player->GetTransform().SetPosition(player->GetTransform().Position() - vehicle.GetTransform().Right());
    player->ProceedDriverStatus(vehicle, false, 0);
    if (CameraManager* camera = CameraManager::Instance()) camera->ResetCameraMode();
    UI::Controls::SetControlsSubPanel(UI::ControlsType::Character, 0);
    player->GetInOutVehicle(false, false, vehicle, true);
    player->Die();
    ResetGetInOutButtons();
}

} // namespace Game::Character
