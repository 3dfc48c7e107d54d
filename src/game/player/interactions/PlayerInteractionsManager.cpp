/*
 * Runs the hub's timing, its access to the player and the teleport, together with the sensor that
 * feeds it. The sensor lists the vehicles in reach; on its own tenth-of-a-second beat the hub
 * picks one to offer while the player is on foot. The buttons' clicks then start the way in or
 * out, and the frame updates carry on the slide to the seat and the timed skeleton tweak. A
 * teleport waits in a routine until the player is free to be moved.
 */
#include "game/player/interactions/PlayerInteractionsManager.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "game/camera/CameraManager.h"
#include "game/framework/Registered.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/player/DontGoThroughThings.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/quests/GameEventManager.h"
#include "game/traffic/metro/Metro.h"
#include "game/traffic/metro/MetroManager.h"
#include "game/vehicles/DrivableVehicle.h"

#include <array>

namespace Game::Character {

namespace {

// The && registers the sensor only after the hub's registration has returned true.
const bool playerInteractionsManagerRegistered =
    Engine::Register<PlayerInteractionsManager>() && Engine::Register<CharacterSensor>();

using Vehicle::DrivableVehicle;
using Vehicle::VehicleType;

} // namespace

void SpritesForGetInButton::Describe(Engine::Fields& fields) {
    fields.Add("Car", &SpritesForGetInButton::Car)
        .Add("Motorbike", &SpritesForGetInButton::Motorbike)
        .Add("Bicycle", &SpritesForGetInButton::Bicycle)
        .Add("Tank", &SpritesForGetInButton::Tank)
        .Add("Copter", &SpritesForGetInButton::Copter)
        .Add("Mech", &SpritesForGetInButton::Mech)
        .Add("Boat", &SpritesForGetInButton::Boat);
}

void PlayerInteractionsManager::Describe(Engine::Fields& fields) {
    fields.Add("MovePlayerToVehicleSpeed", &PlayerInteractionsManager::MovePlayerToVehicleSpeed)
        .Add("RotatePlayerToVehicleSpeed", &PlayerInteractionsManager::RotatePlayerToVehicleSpeed)
        .Add("GetInVehicleButton", &PlayerInteractionsManager::GetInVehicleButton)
        .Add("GetOutVehicleButton", &PlayerInteractionsManager::GetOutVehicleButton)
        .Add("GetInMetroButton", &PlayerInteractionsManager::GetInMetroButton)
        .Add("GetInSprites", &PlayerInteractionsManager::GetInSprites)
        .Add("m_EnterButtonIcon", &PlayerInteractionsManager::m_EnterButtonIcon);
    // Operations are bound by name to methods without arguments, hence GetOutOfVehicle, which
    // passes the false that GetOutFromVehicle needs.
    fields.Operation("GetIntoVehicle", &PlayerInteractionsManager::GetIntoVehicle);
    fields.Operation("GetOutOfVehicle", &PlayerInteractionsManager::GetOutOfVehicle);
}

PlayerInteractionsManager* PlayerInteractionsManager::Instance() {
    return RegisteredOrFound<PlayerInteractionsManager>();
}

// The first hub to wake holds the place; one that wakes later does not replace it.
void PlayerInteractionsManager::OnWake() {
    if (!Registered<PlayerInteractionsManager>()) Registered<PlayerInteractionsManager>() = this;
}

void PlayerInteractionsManager::OnDestroy() {
    // Only the holder clears the entry, so destroying a spare hub leaves the working one
    // registered.
    if (Registered<PlayerInteractionsManager>().Get() == this) Registered<PlayerInteractionsManager>().Reset();
}

void PlayerInteractionsManager::OnStart() {
    slowUpdateProc = SlowUpdateProc(
        [this] {
            // Seated, he is offered no other vehicle, and the get-out button is not switched off
            // by a look that finds nothing.
            if (!inVehicle) ChooseNearestVehicle();
        },
        0.1f);
    // The buttons' clicks, also those that their keys make, come here.
    if (auto* in = GetInVehicleButton ? GetInVehicleButton->Get<Engine::Ui::Button>() : nullptr)
        in->Clicked.Add(*this, [this] { GetIntoVehicle(); });
    // False asks for an ordinary exit, not a ragdoll: a motorbike at 7 m/s or more is then jumped
    // from, a slower one is stopped first.
    if (auto* out = GetOutVehicleButton ? GetOutVehicleButton->Get<Engine::Ui::Button>() : nullptr)
        out->Clicked.Add(*this, [this] { GetOutFromVehicle(false); });
}

// Null without a manager or a player, so callers have to check before use.
Player* PlayerInteractionsManager::Player() const {
    PlayerManager* players = PlayerManager::Instance();
    return players ? players->Player.Get() : nullptr;
}

CharacterController::AnimationController* PlayerInteractionsManager::animationController() const {
    Character::Player* player = Player();
    return player ? player->AnimController() : nullptr;
}

// No vehicle during a massacre task, nor while a gun reloads: the gun is put away in the seat.
bool PlayerInteractionsManager::InteractionsAllowed() const {
    GameEventManager* events = GameEventManager::Instance();
    if (events && events->MassacreTaskActive) return false;
    PlayerManager* players = PlayerManager::Instance();
    return !(players && players->WeaponIsRecharging());
}

// The vehicle's place comes first, then the hips of a ragdoll, since the fallen body may lie away
// from the player's own transform. Without a player the result is the origin, which a caller
// cannot tell from a real position there.
Engine::Vec3 PlayerInteractionsManager::GetPlayerPosition() const {
    if (IsDrivingAVehicle()) return LastDrivableVehicle->GetTransform().Position();
    Character::Player* player = Player();
    if (!player) return Engine::Vec3(0);
    if (player->CurrentRagdoll())
        if (Engine::Transform* hips = player->GetRagdollHips()) return hips->Position();
    return player->GetTransform().Position();
}

void PlayerInteractionsManager::OnFrame() {
    // SlideToEnterPoint clears the flag itself on arrival, or when the vehicle, player or enter
    // point is gone.
    if (MovePlayerToVehicle) SlideToEnterPoint();
}

// While the tweak runs the animator is held off, so that it does not pose the skeleton too. The
// time is compared before it is advanced: with a limit of 3 the tweak ends on the first frame that
// finds more than 3 seconds gathered, and with a limit of 0 on the second frame.
void PlayerInteractionsManager::OnLateUpdate() {
    CharacterController::AnimationController* controller = animationController();
    if (!controller || !controller->TweakStarted()) return;
    if (controller->MainAnimator) controller->MainAnimator->SetEnabled(false);
    if (tweakTimer > tweakTimeOut) {
        controller->SetTweakStart(false);
        tweakTimer = 0;
    } else {
        tweakTimer += Engine::Time::Delta();
    }
}

// True means that the teleport has been started, not that he has arrived. A newer request stops
// one that is still waiting, so the last destination wins.
bool PlayerInteractionsManager::TeleportPlayerToPosition(Engine::Vec3 position, Engine::Quat rotation, bool viewAlong) {
    if (!Player()) return false;
    teleport.Stop();
    teleport = StartRoutine(Teleport(this, position, rotation, viewAlong));
    return true;
}

// The target's pose is read now; if it moves while the teleport waits, he still goes to the old
// place.
bool PlayerInteractionsManager::TeleportPlayerToPosition(const Engine::Transform& target) {
    return TeleportPlayerToPosition(target.Position(), target.Rotation());
}

// Static and given a Ref, because the hub may be destroyed during a wait; the Ref is tested again
// after each one.
Engine::Routine PlayerInteractionsManager::Teleport(Engine::Ref<PlayerInteractionsManager> hub, Engine::Vec3 position,
                                                    Engine::Quat rotation, bool viewAlong) {
    auto busy = [&] {
        // With the hub gone this ends the loop, and the check after it ends the routine.
        if (!hub) return false;
        Character::Player* player = hub->Player();
        PlayerManager* players = PlayerManager::Instance();
        return hub->inVehicle || (players && players->IsGettingInOrOut()) || (player && player->CurrentRagdoll());
    };
    while (busy()) co_await Engine::Wait(TeleportCheckPeriod);
    if (!hub) co_return;
    Character::Player* player = hub->Player();
    if (!player) co_return;
    // No wait stands between switching him off and on again, so he is not left inactive for a
    // frame.
    player->Owner().SetActive(false);
    player->GetTransform().SetPosition(position);
    player->GetTransform().SetRotation(rotation);
    player->Owner().SetActive(true);
    // The jump is no move through the world: measured from where he stood, the guard against passing through
    // walls would find the houses between and put him back beside the first of them.
    if (auto* guard = player->Get<DontGoThroughThings>()) guard->SetPrevPostion(position);
    // Told once he stands at the new place, and only if a sector manager exists.
    if (SectorManager::Exists()) SectorManager::Instance().CentreJumpedTo(position);
    if (viewAlong)
        if (CameraManager* camera = CameraManager::Instance()) camera->ViewAlongTarget();
}

void CharacterSensor::Describe(Engine::Fields& fields) {
    fields.Add("Radius", &CharacterSensor::Radius).Add("Layers", &CharacterSensor::Layers);
}

void CharacterSensor::OnStart() {
    // OnFixedStep drives this timer, so looks fall on physics steps.
    look = SlowUpdateProc([this] { Look(); }, Period);
}

bool PlayerInteractionsManager::IsPlayerInMetro() const {
    // Instance returns a reference, so existence has to be tested first.
    return Metro::MetroManager::InstanceExists() && Metro::MetroManager::Instance().InMetro;
}

// Finds vehicles by their colliders, searching upwards from each, as a collider may sit on a
// child. One vehicle may turn up through several colliders; NewNearestVehicle drops the repeats.
void CharacterSensor::Look() {
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    if (!hub) return;
    LookForMetro();
    // A look has room for sixteen colliders, and several may belong to one vehicle.
    std::array<Engine::Ref<Engine::Collider>, 16> near;
    int count = Engine::Physics::OverlapSphere(GetTransform().Position(), Radius, near, Layers,
                                               Engine::TriggerInteraction::Ignore);
    Player* player = GetInParent<Player>(true);
    for (int i = 0; i < count; ++i) {
        auto* vehicle = near[size_t(i)] ? near[size_t(i)]->GetInParent<Vehicle::DrivableVehicle>(true) : nullptr;
        if (!vehicle) continue;
        // Once he is walking to a car, the vehicles around are things to walk round, not new
        // offers. Without a player they are listed as usual.
        if (player && player->MoveToCar)
            hub->AddObstacle(*vehicle);
        else
            hub->NewNearestVehicle(*vehicle);
    }
}

// Stations are found by their triggers, so this query collides with triggers where the one for
// vehicles ignores them. A flying player is offered no station.
void CharacterSensor::LookForMetro() {
    Player* player = GetInParent<Player>(true);
    if (!Metro::MetroManager::InstanceExists() || (player && player->IsFlying())) return;
    std::array<Engine::Ref<Engine::Collider>, 8> near;
    int count = Engine::Physics::OverlapSphere(GetTransform().Position(), Radius, near,
                                               Engine::Layers::Mask({"Trigger"}), Engine::TriggerInteraction::Collide);
    for (int i = 0; i < count; ++i)
        if (auto* station = near[size_t(i)] ? near[size_t(i)]->GetInParent<Metro::Metro>(true) : nullptr)
            Metro::MetroManager::Instance().Approach(*station);
}

} // namespace Game::Character
