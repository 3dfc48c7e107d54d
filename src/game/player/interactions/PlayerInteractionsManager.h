#pragma once
// The hub through which the rest of the game reaches the player, and through which the player gets into and
// out of vehicles: it keeps the vehicles the player stands next to, offers the nearest with the get-in button,
// walks the player to the door and seats him, lets him out (stepping out of a slow car, jumping out of a fast
// one), and handles death at the wheel, instant entry and exit, and teleports.

#include "engine/scene/Component.h"
#include "engine/ui/IconCode.h"
#include "game/framework/SlowUpdateProc.h"
#include "game/vehicles/VehicleType.h"

#include <vector>

namespace Engine {
class NavObstacle;
}
namespace Engine::Ui {
class Button;
}

namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Character {

class Player;
namespace CharacterController {
class AnimationController;
}

/// The get-in button's icon for each vehicle kind, as code points of the icon font.
struct SpritesForGetInButton {
    Engine::IconCode Car, Motorbike, Bicycle, Tank, Copter, Mech, Boat;
    static void Describe(Engine::Fields& fields);
};

class PlayerInteractionsManager : public Engine::Component {
public:
    static constexpr float DropFromSpeedCar = 15, DropFromSpeedMoto = 7, DropFromSpeedFastMoto = 20; ///< m/s
    static constexpr float waitingTimeForVehicleButtons = 5;                                         ///< seconds
    static constexpr float distanceForDisableGetIn = 6;                                              ///< metres
    static constexpr float JumpOutFromCarAnimationLenght = 1.05f, JumpOutFromMotoAnimationLenght = 0.2f,
                           JumpOutFromHelicopterAnimationLenght = 2.7f, GetInMotorcycleAnimationLength = 2;
    static constexpr float TeleportCheckPeriod = 0.25f; ///< seconds
    static constexpr float ArrivedSquared = 0.1f;       ///< squared metres from the enter point that count as there
    static constexpr float CarTweakTimeOut = 3;         ///< seconds
    /// Metres round a vehicle being walked to within which loose street props are cut out of the walking ground:
    /// the get-in button is offered up to distanceForDisableGetIn from it, and the way there may bend a little.
    static constexpr float LoosePropReach = distanceForDisableGetIn + 2;

    static void Describe(Engine::Fields& fields);
    /// The registered hub, else the first found in the scene; null without one.
    static PlayerInteractionsManager* Instance();

    Engine::Ref<Vehicle::DrivableVehicle> LastDrivableVehicle;
    float MovePlayerToVehicleSpeed = 10;  ///< per second, of the slide to the enter point
    float RotatePlayerToVehicleSpeed = 1; ///< per frame
    bool MovePlayerToVehicle = false;
    Engine::Ref<Engine::SceneObject> GetInVehicleButton, GetOutVehicleButton, GetInMetroButton;
    SpritesForGetInButton GetInSprites;
    Engine::Ref<Engine::Ui::Button> m_EnterButtonIcon;

    Character::Player* Player() const;
    CharacterController::AnimationController* animationController() const;
    Engine::Transform* SkeletonOfCharacter() const { return skeletonOfCharacter.Get(); }
    Engine::Transform* CharacterHips() const { return characterHips.Get(); }
    Engine::Transform* SkeletonInVehicle() const { return skeletonInVehicle.Get(); }
    Engine::Transform* DriverHips() const { return driverHips.Get(); }
    bool IsPlayerInMetro() const;
    bool InteractionsAllowed() const;
    /// Whether the hero himself can set out for a vehicle now: on the ground, on foot, not in a kick.
    bool HeroReadyToGetIn() const;
    bool IsAbleToInteractWithVehicle() const;
    bool IsDrivingAVehicle() const;
    bool IsPossibleGetOut() const;
    bool IsReplaceOnRagdollAfterAnimation() const;
    Engine::Vec3 GetPlayerPosition() const;
    bool IsInVehicle() const { return inVehicle; }
    bool SitInVehicle() const { return sitInVehicle; }

    void NewNearestVehicle(Vehicle::DrivableVehicle& vehicle);
    void AddObstacle(Vehicle::DrivableVehicle& vehicle);
    void RemoveObstacles();
    void ClearNearestVehicle() { nearestVehicles.clear(); }
    void ChooseNearestVehicle();
    void SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait);
    void ResetGetInOutButtons();
    void SwitchSpriteOnGetInButton(Vehicle::VehicleType type);
    /// The get-in button's glyph for a kind of vehicle; none for a kind without one.
    Engine::IconCode GetInIcon(Vehicle::VehicleType type) const;

    void GetIntoVehicle();
    void InteractionWithVehicle();
    void GetOutFromVehicle(bool isRaggdol);
    /// The get-out button of the panels that the hub does not hold itself.
    void GetOutOfVehicle() { GetOutFromVehicle(false); }
    void GetInOutCar(bool isGetIn);
    void GetInOutMoto(bool isGetIn, bool force);
    void GetInOutBike(bool isGetIn);
    void GetInOutTank(bool isGetIn);
    void GetInOutHelicopter(bool isIn);
    void GetInOutMech(bool isIn);
    void DieInCar();
    void InstantEnterVehicle(Vehicle::DrivableVehicle& vehicle, bool isTransformer);
    Vehicle::DrivableVehicle* InstantExitVehicle(bool isTransformer);
    void StopTweakingSkeleton();
    void ResetCharacterHipsPlace();
    /// Puts the hero there, facing `rotation`, once he is out of any vehicle or fall. With `viewAlong` the view
    /// turns behind him to look the way he now faces; otherwise it keeps its direction.
    bool TeleportPlayerToPosition(Engine::Vec3 position, Engine::Quat rotation = Engine::Math::Identity,
                                  bool viewAlong = false);
    bool TeleportPlayerToPosition(const Engine::Transform& target);
    /// The vehicle the player sits in blew up: he dies beside it, one unit to its left.
    void ThrownOutByExplosion(Vehicle::DrivableVehicle& vehicle);

private:
    void OnWake() override;
    void OnStart() override;
    void OnFixedStep() override { slowUpdateProc.ProceedOnFixedUpdate(); }
    void OnFrame() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    void SlideToEnterPoint();
    void CutOutLooseProps(Engine::Vec3 around);
    /// The vehicle's seat skeleton and its hips, which the seated body lines up with.
    void TakeSeatSkeleton(Vehicle::DrivableVehicle& vehicle);
    void SeatedState(Vehicle::DrivableVehicle& vehicle);
    /// What every way out of a vehicle leaves behind.
    void OnFootAgain();
    void ShowButton(Engine::SceneObject* button, bool show);
    static Engine::Routine ShowButtonLater(Engine::Ref<PlayerInteractionsManager> hub, bool getIn, bool show);
    static Engine::Routine ShowGetOutWhenSeated(Engine::Ref<PlayerInteractionsManager> hub);
    static Engine::Routine Teleport(Engine::Ref<PlayerInteractionsManager> hub, Engine::Vec3 position,
                                    Engine::Quat rotation, bool viewAlong);

    Engine::Ref<Engine::Transform> skeletonOfCharacter, characterHips, skeletonInVehicle, driverHips;
    float tweakTimer = 0, tweakTimeOut = 0;
    bool forceEnter = false;
    std::vector<Engine::Ref<Vehicle::DrivableVehicle>> vehiclesWithObstacles;
    std::vector<Engine::Ref<Engine::NavObstacle>> propObstacles;
    std::vector<Engine::Ref<Vehicle::DrivableVehicle>> nearestVehicles;
    bool outFromCar = false;
    bool currentStateForGetInButton = false;
    SlowUpdateProc slowUpdateProc;
    bool inVehicle = false;
    bool sitInVehicle = false;
    Engine::RoutineHandle teleport;
    bool buttonsBound = false;
};

/// The player's feel for what stands around him: every tenth of a second it tells the hub which vehicles are
/// within reach. It asks the physics for what overlaps its sphere rather than carrying a trigger, because a
/// trigger in the body's compound would widen the body's sweep against tunnelling and stop a fall early.
class CharacterSensor : public Engine::Component {
public:
    static constexpr float Period = 0.1f; ///< seconds between looks
    static void Describe(Engine::Fields& fields);

    float Radius = 4; ///< metres
    Engine::LayerMask Layers;

private:
    void OnStart() override;
    void OnFixedStep() override { look.ProceedOnFixedUpdate(); }
    void Look();
    /// Shows the metro's control while the player stands at a station.
    void LookForMetro();
    SlowUpdateProc look;
};

} // namespace Game::Character
