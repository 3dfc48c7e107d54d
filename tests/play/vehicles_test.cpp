#include "WorldPlaytest.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/vehicles/CarController.h"
#include "game/vehicles/DestroyedCar.h"
#include "game/vehicles/DrivableCar.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"

#include <cstdio>

using namespace Engine;
using namespace Testing;
using namespace std::chrono_literals;
using Game::Character::Player;
using Game::Character::PlayerInteractionsManager;
using Game::Character::PlayerManager;
using Game::Vehicle::CarController;
using Game::Vehicle::DrivableCar;

namespace {

class VehiclesPlaytest : public WorldPlaytest {
protected:
    void StartInWorld() {
        WorldPlaytest::StartInWorld(
            {1280, 720}, 3.5, [&] { return Taxi() != nullptr; }); // the settings apply behind a waiting panel first
        hub = PlayerInteractionsManager::Instance();
        ASSERT_TRUE(hub);
        car = Taxi();
        ASSERT_TRUE(RunUntil([&] { return car->MainRigidbody()->IsSleeping() || Speed() < 0.05f; }, 5s))
            << "the parked taxi never came to rest";
    }
    DrivableCar* Taxi() const {
        for (DrivableCar* found : World::Current().FindAll<DrivableCar>())
            if (found->VehicleSpecificPrefab && found->VehicleSpecificPrefab->Name == Game::Vehicle::VehicleList::Taxi)
                return found;
        return nullptr;
    }
    float Speed() const { return Math::Length(car->MainRigidbody()->Velocity()); }
    bool OnFoot() const {
        return !hub->IsInVehicle() && player->IsActiveAndEnabled() && !player->GetTransform().Parent() &&
               !player->AnimController()->IsGettingInOrOut();
    }
    /// Stands the hero `metres` out from the driver's door, facing the car.
    void StandBesideTheCar(float metres) { StandBeside(*car, metres); }
    void GetIn() { GetInto(*car); }
    Ref<DrivableCar> car;
    PlayerInteractionsManager* hub = nullptr;
};

TEST_F(VehiclesPlaytest, TheGetInButtonIsOfferedWithinSixMetresAndSeatsTheHero) {
    StartInWorld();
    StandBesideTheCar(6.5f);
    Seconds(0.5);
    EXPECT_FALSE(hub->GetInVehicleButton->ActiveInHierarchy()) << "offered from too far";
    GetIn();
    EXPECT_EQ(player->GetTransform().Parent(), &car->GetTransform());
    EXPECT_FALSE(player->IsActiveAndEnabled()) << "the avatar's own step rests while seated";
    EXPECT_TRUE(car->MainRigidbody()->Mass() > 0);
    Seconds(2);
    Transform* hips = player->GetHips();
    ASSERT_TRUE(hips);
    EXPECT_LT(Math::Distance(hips->Position(), car->VehiclePoints.DriverPosition->Position()), 0.15f)
        << "the hips sit on the seat";
    EXPECT_FALSE(hub->GetOutVehicleButton->ActiveInHierarchy()) << "get-out shows only after the wait";
    Screenshot("vehicle-seated");
    Seconds(3.2);
    EXPECT_TRUE(hub->GetOutVehicleButton->ActiveInHierarchy());
}

TEST_F(VehiclesPlaytest, TheCarAcceleratesTurnsBrakesAndReversesByInput) {
    StartInWorld();
    GetIn();
    auto* controller = dynamic_cast<CarController*>(car->Controller());
    ASSERT_TRUE(controller);
    Vec3 start = car->GetTransform().Position();
    HoldKey("W", 2);
    float forward = controller->Speed();
    std::printf("after 2 s of throttle: %.1f km/h, gear %d\n", forward, controller->CurrentGear());
    EXPECT_GT(forward, 30.0f);
    EXPECT_GT(controller->CurrentGear(), 1);
    Screenshot("vehicle-driving");
    PressKey("S");
    ASSERT_TRUE(RunUntil([&] { return controller->IsBraking(); }, 0.5s));
    EXPECT_TRUE(RunUntil([&] { return controller->Speed() < 5; }, 4s)) << "holding back brakes the car";
    EXPECT_TRUE(RunUntil([&] { return controller->Speed() < -5; }, 4s)) << "and then backs it up";
    ReleaseKey("S");
    EXPECT_GT(car->GetTransform().Up().y, 0.9f);
    // A street corner at town speed, taken from inside the crossing: from the kerb lane a full lock would
    // climb the corner's pavement into its light pole.
    PressKey("W");
    EXPECT_TRUE(RunUntil([&] { return controller->Speed() > 28; }, 5s));
    ReleaseKey("W");
    float heading = car->GetTransform().Euler().y;
    HoldKey("W", 0.5);
    HoldKey("D", 2.6);
    float turned = Math::DeltaAngle(heading, car->GetTransform().Euler().y);
    std::printf("turned %.0f degrees, now %.0f km/h, up %.2f\n", turned, controller->Speed(),
                car->GetTransform().Up().y);
    EXPECT_GT(turned, 60.0f) << "steering right turns the car right";
    EXPECT_GT(car->GetTransform().Up().y, 0.9f) << "the car stays on its wheels in the corner";
    EXPECT_GT(Math::Distance(start, car->GetTransform().Position()), 20.0f);
}

TEST_F(VehiclesPlaytest, LeavingASlowCarStepsOutAndAFastOneIsAJumpThatEndsInARagdoll) {
    StartInWorld();
    GetIn();
    Seconds(5.2);
    TapKey("F");
    EXPECT_TRUE(hub->IsInVehicle() == false);
    ASSERT_TRUE(RunUntil([&] { return OnFoot(); }, 3s)) << "the hero never stepped out";
    EXPECT_FALSE(player->CurrentRagdoll());
    EXPECT_FALSE(car->Controller());
    EXPECT_LT(Math::Distance(player->GetTransform().Position(), car->GetTransform().Position()), 3.0f);
    Screenshot("vehicle-stepped-out");

    Seconds(5.2); // the get-in button comes back after the wait
    GetIn();
    Seconds(5.2);
    PressKey("W");
    ASSERT_TRUE(RunUntil([&] { return Speed() > 16; }, 8s)) << "the car never reached 58 km/h";
    TapKey("F");
    ReleaseKey("W");
    double left = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return player->CurrentRagdoll() != nullptr; }, 2s)) << "no ragdoll after the jump";
    EXPECT_NEAR(Time::Now() - left, 1.05, 0.1) << "the jump lasts its clip";
    EXPECT_FALSE(player->GetTransform().Parent());
    Screenshot("vehicle-jumped-out");
    EXPECT_TRUE(RunUntil([&] { return Speed() < 0.5f; }, 20s)) << "the empty car rolls to rest";
}

TEST_F(VehiclesPlaytest, AWreckedCarSmokesBurnsAndExplodesLeavingAWreck) {
    StartInWorld();
    Game::Vehicle::VehicleStatus* status = car->GetVehicleStatus();
    ASSERT_TRUE(status);
    float max = status->Health.Max;
    status->OnHit(Game::DamageType::Bullet, nullptr, max * 0.5f, car->GetTransform().Position(), Math::Up, 0);
    EXPECT_EQ(status->CurrentSmokeState(), Game::Vehicle::SmokeState::Medium);
    Seconds(1);
    Screenshot("vehicle-smoking");
    status->OnHit(Game::DamageType::Bullet, nullptr, max * 0.3f, car->GetTransform().Position(), Math::Up, 0);
    EXPECT_TRUE(status->IsBurning());
    Seconds(1);
    Screenshot("vehicle-burning");
    ASSERT_TRUE(RunUntil([&] { return !car->Owner().ActiveInHierarchy(); }, 40s)) << "the fire never finished the car";
    auto wrecks = World::Current().FindAll<Game::Vehicle::DestroyedCar>();
    ASSERT_FALSE(wrecks.empty()) << "no wreck where the car stood";
    Frames(12);
    Screenshot("vehicle-exploded");
}

} // namespace
