/*
 * Puts a small four-wheeled car on simulated physics and checks its smoke, its wheels and the
 * crimes that come from shooting at it. The fixture sets the car just above a floor and steps two
 * frames, so its components have run before a test begins. Some tests just set fields and ask for
 * the result, while the wheel tests make the body kinematic so that it stays where they put it.
 * The crime test adds attackers and a driver by hand and reads the player's standing with the
 * police from the factions manager made in SetUp.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/FactionsManager.h"
#include "game/damage/HitEntity.h"
#include "game/vehicles/DrivableCar.h"
#include "game/vehicles/VehicleStatus.h"

#include <functional>

using namespace Engine;
using namespace Game;
using namespace Game::Vehicle;

namespace {

/// A car of four wheels over a static floor, built the way its template is.
class VehicleTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject::Create("Managers").Add<FactionsManager>();
        SceneObject& floor = SceneObject::Create("Floor");
        floor.Add<BoxCollider>().SetSize({100, 1, 100});
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        SceneObject& root = SceneObject::Create("Car");
        root.GetTransform().SetPosition({0, 0.6f, 0});
        root.Add<RigidBody>().SetMass(1200);
        for (Vec3 at : {Vec3(-0.8f, 0, 1.3f), Vec3(0.8f, 0, 1.3f), Vec3(-0.8f, 0, -1.3f), Vec3(0.8f, 0, -1.3f)}) {
            SceneObject& wheel = SceneObject::Create("Wheel", &root.GetTransform());
            wheel.GetTransform().SetLocalPosition(at);
            // Set before any frame runs, because the wheel's controller keeps a start radius that
            // its growth is measured from.
            wheel.Add<PhysicsWheel>().Radius = 0.33f;
            wheel.Add<SimpleWheelController>();
        }
        SceneObject& body = SceneObject::Create("Body", &root.GetTransform());
        body.Add<BoxCollider>().SetSize({1.8f, 0.8f, 4.2f});
        status = &body.Add<VehicleStatus>();
        // Nothing hands the car its wheels, so it is added when they and the body are already in
        // place.
        car = &root.Add<DrivableCar>();
        Frames(2);
    }
    std::vector<PhysicsWheel*> Wheels() const { return car->AllWheels(); }
    Testing::TemporaryProfile profile;
    DrivableCar* car = nullptr;
    VehicleStatus* status = nullptr;
};

TEST_F(VehicleTest, SmokeFollowsTheHealthBandsAfterRoundingToOneDecimal) {
    // Health becomes a share of the maximum and is rounded before it meets the bands, which shifts
    // their edges: 74 counts as 0.7, 56 as 0.6 and 24 as 0.2.
    struct Case {
        float health; // of 100
        SmokeState smoke;
    } cases[] = {
        {80, SmokeState::None},     {74, SmokeState::Low},
        {56, SmokeState::Low},      {54, SmokeState::Medium}, // rounds to 0.5, no longer above a half
        {26, SmokeState::Medium},                             // rounds to 0.3, still above a quarter
        {24, SmokeState::Critical},
    };
    for (const Case& c : cases) {
        status->Health.Max = 100;
        status->Health.Current = c.health;
        EXPECT_EQ(status->CalculateSmokeState(status->HealthProcent()), c.smoke) << c.health;
    }
    status->Health.Current = 2; // rounds to 0: no band matches and the smoke stays as it is
    EXPECT_EQ(status->CalculateSmokeState(status->HealthProcent()), status->CurrentSmokeState());
}

TEST_F(VehicleTest, AnAbandonedCarLetsGoOfItsWheelsAndBrakes) {
    // Gives the wheels some torque first, so that the zero below can come from nothing but
    // StopVehicle.
    for (PhysicsWheel* wheel : Wheels()) wheel->MotorTorque = 500;
    car->StopVehicle();
    for (PhysicsWheel* wheel : Wheels()) {
        EXPECT_EQ(wheel->MotorTorque, 0) << "torque left on a wheel would drive the empty car on";
        EXPECT_EQ(wheel->BrakeTorque, DrivableVehicle::BrakeTorqueOnStart);
    }
}

TEST_F(VehicleTest, PointsOnTheRightAreWhatTheDoorChoiceCallsTheLeft) {
    Vec3 right = car->GetTransform().Right();
    EXPECT_TRUE(car->PointOnTheLeft(car->GetTransform().Position() + right * 2.0f));
    EXPECT_FALSE(car->PointOnTheLeft(car->GetTransform().Position() - right * 2.0f));
}

TEST_F(VehicleTest, AWheelOffTheGroundGrowsToCatchItAndShrinksBackOnceDown) {
    PhysicsWheel& wheel = *Wheels().front();
    float start = wheel.Get<SimpleWheelController>()->StartRadius();
    car->GetTransform().SetPosition({0, 5, 0}); // lifted clear of the floor
    // Without this the car would fall back to the floor and the wheel would find ground again.
    car->MainRigidbody()->SetKinematic(true);
    Seconds(0.55f);
    float grown = wheel.Radius;
    EXPECT_GT(grown, start);
    // 0.55 seconds hold five full tenths, and a sixth step is allowed for one taken at the start,
    // so the growth is at most 6/60 = 0.1.
    EXPECT_LT(grown - start, 6 * (1.0f / 60.0f) + 1e-4f) << "one fixed step of growth per tenth of a second";
    // Long enough to reach the cap, which is a multiple of the start radius and not a fixed size.
    Seconds(5);
    EXPECT_NEAR(wheel.Radius, start * SimpleWheelController::MaxGrowth, 1e-4f);
    // The car is put back near the floor before physics takes over again, so it does not drop from
    // a height of five.
    car->GetTransform().SetPosition({0, 0.6f, 0});
    car->MainRigidbody()->SetKinematic(false);
    Seconds(3);
    EXPECT_NEAR(wheel.Radius, start, 1e-4f) << "never below its start radius";
}

TEST_F(VehicleTest, AWheelsModelFollowsEachWayItsWheelMovesAndStaysPutWhileItRests) {
    PhysicsWheel& wheel = *Wheels().front();
    SceneObject& model = SceneObject::Create("Model", &wheel.GetTransform());
    wheel.Get<SimpleWheelController>()->WheelModel = &model.GetTransform();
    // Asks the wheel itself where it is and how it is turned, then holds the model to that. The
    // text names the step that failed.
    auto posedAsTheWheel = [&](const char* after) {
        Vec3 position;
        Quat rotation;
        wheel.GetWorldPose(position, rotation);
        EXPECT_LT(Math::Length(model.GetTransform().Position() - position), 1e-4f) << after;
        EXPECT_LT(Math::Angle(model.GetTransform().Rotation(), rotation), 0.05f) << after;
    };
    Seconds(3); // settled on its springs
    posedAsTheWheel("coming to rest");
    car->MainRigidbody()->SetKinematic(true); // held still: nothing moves the car but the cases below
    // The changes pile up, since nothing is undone between cases: the car stays at its new place
    // and the wheel stays steered. In the last one the model is moved and not the wheel, so a
    // controller that looked for changes in the wheel alone would leave the model in the air.
    struct Case {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"nothing", [] {}},
        {"the car set down elsewhere",
         [&] {
             car->GetTransform().SetPosition({3, 0.6f, -2});
         }},
        {"steering", [&] { wheel.SteerAngle = 25; }},
        {"the wheel driven round", [&] { wheel.MotorTorque = 200; }},
        {"the wheel let go", [&] { wheel.MotorTorque = 0; }},
        {"the model moved by something else",
         [&] {
             model.GetTransform().SetPosition({0, 9, 0});
         }},
    };
    for (const Case& c : cases) {
        c.make();
        // The model is posed during a frame, so the change needs one before it can show.
        Frames(1);
        posedAsTheWheel(c.change);
    }
}

TEST_F(VehicleTest, ShootingAnOccupiedCarIsACrimeAgainstItsDriverAndWreckingItIsAnother) {
    // Reads the value afresh on each call, so the expectations below see the running total.
    auto police = [] { return FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police); };
    HitEntity& hero = SceneObject::Create("Hero").Add<HitEntity>();
    hero.Faction = Faction::Player;
    HitEntity& stranger = SceneObject::Create("Stranger").Add<HitEntity>();
    stranger.Faction = Faction::Gang;
    status->Health.Max = status->Health.Current = 100;

    status->OnHit(DamageType::Bullet, &hero, 5, {}, {}, 0);
    EXPECT_FLOAT_EQ(police(), 0) << "an empty car hurts nobody";

    HitEntity& driver = SceneObject::Create("Driver").Add<HitEntity>();
    driver.Faction = Faction::Civilian;
    driver.Health.Max = driver.Health.Current = 100;
    // The same hit that cost nothing on the empty car counts as an attack on a person from here
    // on.
    car->CurrentDriver = &driver;
    // The stranger fires before the hero has done anything to the driver, so a crime wrongly put
    // down to the hero would show against the 0.
    status->OnHit(DamageType::Bullet, &stranger, 5, {}, {}, 0);
    EXPECT_FLOAT_EQ(police(), 0) << "somebody else's shots are not the hero's crime";
    status->OnHit(DamageType::Bullet, &hero, 5, {}, {}, 0);
    status->OnHit(DamageType::Bullet, &hero, 5, {}, {}, 0);
    EXPECT_FLOAT_EQ(police(), -1) << "one attack on the driver, however many shots";

    // Far more than the car's full health of 100. The driver is not hit himself, so his death has
    // to come from the wreck, and the total goes from -1 to -2.
    status->OnHit(DamageType::Bullet, &hero, 500, {}, {}, 0);
    EXPECT_TRUE(status->Dead);
    EXPECT_TRUE(driver.Dead) << "the driver dies with his car";
    EXPECT_FLOAT_EQ(police(), -2) << "and the wreck is a crime of its own";
}

} // namespace
