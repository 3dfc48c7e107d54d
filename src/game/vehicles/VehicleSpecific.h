#pragma once
// The close-up part of a vehicle: the seat and its skeletons, the limb targets of the seated player, the
// model's name and size, and the tuning its controller reads. It is pooled, and stands in the vehicle only
// while the player drives it or a door opens; the rest of the time the light simple model shows instead.

#include "engine/scene/Component.h"
#include "game/framework/pools/IInitable.h"

#include <vector>

namespace Engine {
class Animator;
class AudioClip;
class Renderer;
} // namespace Engine

namespace Game::Vehicle {

/// The model names that quests, achievements and the feed use.
enum class VehicleList {
    None = 0,
    GuardCar = 1,
    SportsCar = 2,
    Coupe = 3,
    SteelSnake = 4,
    Cruiser = 5,
    Arancione = 6,
    Roadster = 7,
    Compact = 8,
    Bike = 9,
    MamasCar = 10,
    Offroader = 11,
    Van = 12,
    Universal = 13,
    Hatchback = 14,
    Ambulance = 15,
    Police = 16,
    Helicopter = 17,
    MotoCrosser = 18,
    NightBike = 19,
    RateSpacer = 20,
    Hauler = 21,
    Longcarr = 22,
    HeavyWagon = 23,
    Sedan = 24,
    Taxi = 25,
    Bigfoot = 26,
    Spider = 27,
    Steam = 28,
    Skull = 29,
    CloudRunner = 30,
    HoneyBadger = 31,
    Old = 32
};

/// Where the seated player's hips, hands and feet go.
struct PlayerIKTargets {
    Engine::Ref<Engine::Transform> SkeletonHipsTarget, LeftLeg, RightLeg, LeftHand, RightHand, LeftLegHint,
        RightLegHint;
    static void Describe(Engine::Fields& fields);
};

class VehicleSpecific : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Game::Vehicle::VehicleList Name = VehicleList::None;
    Engine::Ref<Engine::Transform> Skeleton, SkeletonDead;
    Engine::Vec3 DriverStatusPosition{0}, DriverStatusRotation{0};
    Engine::Ref<Engine::Transform> PlayerOnlySkeleton, PlayerOnlyDeadSkeleton;
    PlayerIKTargets ikTargets;
    Engine::Vec3 PlayerDriverStatusPosition{0}, PlayerDriverStatusRotation{0};
    bool ShowDriverStatusesPoint = false;
    float MaxLength = 3, MaxHeight = 2, MaxWidth = 2.5f; ///< metres
    bool HasRadio = true;
    float forceGetOutAnimationLength = 3; ///< seconds
    int PullForce = 300000, EngineTorque = 10000, RotateForce = 10000;
    float BrakeTorque = 50;
    int SteerMaxAngle = 60; ///< degrees
    Engine::Vec3 ArrowPosOffset{0};

    Engine::Transform* PlayerSkeleton() const { return PlayerOnlySkeleton ? PlayerOnlySkeleton.Get() : Skeleton.Get(); }
    Engine::Transform* PlayerDeadSkeleton() const {
        return PlayerOnlyDeadSkeleton ? PlayerOnlyDeadSkeleton.Get() : SkeletonDead.Get();
    }
};

class CarSpecific : public VehicleSpecific, public IInitable {
public:
    static constexpr const char* EnterInCarAnimatorBool = "EnterInCar";
    static constexpr const char* LeftDoorOpenTrigger = "LeftOpen";
    static constexpr const char* RightDoorOpenTrigger = "RightOpen";

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Animator> CarAnimator;
    float GetOutAnimationTime = 3; ///< seconds of the door animation
    float PitchOffset = 0;
    std::vector<Engine::Ref<Engine::SceneObject>> Taillights;
    Engine::Ref<Engine::AudioClip> GearShiftSound;
    std::vector<Engine::Ref<Engine::AudioClip>> EngineSounds;
    Engine::Ref<Engine::AudioClip> BrakeSound;
    std::vector<Engine::Ref<Engine::Renderer>> m_Renderers;

    /// The borrowing vehicle paints the part with its own colour (see DrivableVehicle::ChangeColor).
    void Init() override {}
    /// Closes the doors again and forgets any swing, for the next use.
    void DeInit() override;
};

} // namespace Game::Vehicle
