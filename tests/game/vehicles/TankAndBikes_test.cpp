/*
 * Tests a tank on simulated physics and the arms of a motorcycle rider on plain transforms. The
 * tank fixture builds hull, wheels, turret and barrel in code and hands the tank pointers to them;
 * tests then mount a gun controller or an autopilot and step frames while it aims at a point or
 * follows waypoints. Aiming takes time, so the tests call MoveBarrel before each frame until the
 * barrel or turret has had time to move. The officer's test goes through Init and DeInit twice, as
 * a pooled driver does from one chase to the next.
 */
#include "support/TestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/weapons/RangeWeaponProjectile.h"
#include "game/framework/pools/PoolManager.h"
#include "game/traffic/AutoPilotGunController.h"
#include "game/traffic/Autopilot.h"
#include "game/vehicles/Motorcycle.h"
#include "game/vehicles/Tank.h"
#include "game/vehicles/VehicleStatus.h"

using namespace Engine;
using namespace Game;
using namespace Game::Vehicle;

namespace {

/// A tank hull on three wheels a side over a floor, with a turret on its hinge, a barrel and a muzzle.
class TankTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject& managers = SceneObject::Create("Managers");
        managers.Add<PoolManager>();
        SceneObject& floor = SceneObject::Create("Floor");
        floor.Add<BoxCollider>().SetSize({100, 1, 100});
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        SceneObject& root = SceneObject::Create("Tank");
        root.GetTransform().SetPosition({0, 0.5f, 0});
        hull = &root.Add<RigidBody>();
        hull->SetMass(9000);
        SceneObject& body = SceneObject::Create("Body", &root.GetTransform());
        body.Add<BoxCollider>().SetSize({2.6f, 1, 6});
        body.GetTransform().SetLocalPosition({0, 0.6f, 0});
        body.Add<VehicleStatus>();
        // Added when the hull's body and the status child are already there, and before any frame
        // has run.
        tank = &root.Add<DrivableTank>();
        for (int i = 0; i < 3; ++i)
            for (float side : {-1.0f, 1.0f}) {
                SceneObject& wheel = SceneObject::Create("Wheel", &root.GetTransform());
                // Gives wheels at z -2, 0 and 2 on each side, from rear to front, 1.3 out from the
                // middle.
                wheel.GetTransform().SetLocalPosition({side * 1.3f, 0.2f, -2.0f + 2.0f * float(i)});
                auto& physics = wheel.Add<PhysicsWheel>();
                physics.Radius = 0.4f;
                physics.Spring = 150000;
                physics.Damper = 15000;
                (side < 0 ? tank->WheelCollidersLeft : tank->WheelCollidersRight).push_back(&physics);
            }
        SceneObject& tower = SceneObject::Create("Tower", &root.GetTransform());
        tower.GetTransform().SetLocalPosition({0, 1.6f, 0});
        tower.Add<RigidBody>().SetMass(600);
        tower.Add<BoxCollider>().SetSize({2, 0.7f, 3});
        // The turret is a body of its own and the hinge about the up axis leaves it free to yaw
        // and nothing else. The barrel below has no body; its pitch is read from its transform.
        auto& hinge = tower.Add<HingeJoint>();
        hinge.Axis = Math::Up;
        hinge.ConnectedBody = hull;
        SceneObject& barrel = SceneObject::Create("Barrel", &tower.GetTransform());
        barrel.GetTransform().SetLocalPosition({0, 0.4f, 1.3f});
        SceneObject& muzzle = SceneObject::Create("Muzzle", &barrel.GetTransform());
        muzzle.GetTransform().SetLocalPosition({0, 0, 3});
        SceneObject& exhaust = SceneObject::Create("Exhaust", &root.GetTransform());
        // The tank is told its parts by hand, before the first frame runs. The gun controllers
        // reach the turret, barrel and muzzle through these pointers, so they must be set before a
        // gun is mounted.
        tank->Tower = &tower;
        tank->MainGun = &barrel.GetTransform();
        tank->MainGunOut = &muzzle.GetTransform();
        tank->ExhaustGasPoint = &exhaust.GetTransform();
        Frames(2);
    }
    // Each call makes and mounts another controller, so a test calls it once and keeps the
    // reference. It relies on the tower and gun pointers that SetUp fills in.
    TankGunController& Gun() {
        SceneObject& made = SceneObject::Create("Gun", &tank->GetTransform());
        auto& gun = made.Add<TankGunController>();
        gun.Init(*tank, nullptr);
        return gun;
    }
    // An upward pitch of -25 can be read back as 335. The difference from 0 brings it into the
    // range -180 to 180, so that it can be compared with the signed limits.
    float BarrelPitch() const { return Math::DeltaAngle(0, tank->MainGun->LocalEuler().x); }

    RigidBody* hull = nullptr;
    DrivableTank* tank = nullptr;
};

TEST_F(TankTest, TheBarrelStaysBetweenTenDegreesDownAndTwentyFiveUp) {
    TankGunController& gun = Gun();
    Vec3 from = tank->MainGun->Position();
    // The first two targets lie about 84 degrees above and below the barrel (100 up or down for 10
    // ahead), far past both limits, so the limit and not the target decides the pitch.
    struct Case {
        Vec3 target;
        float pitch; // local x: negative looks up
    } cases[] = {
        {from + Vec3(0, 100, 10), -25}, // straight up is held at the top limit
        {from + Vec3(0, -100, 10), 10}, // straight down at the bottom one
        {from + Vec3(0, 0, 50), 0},     // level stays level
    };
    for (const Case& c : cases) {
        // The cases run on from one another: the second starts at -25 and has to cross the whole
        // 35 degrees to 10, so each gets plenty of frames.
        for (int i = 0; i < 240; ++i) {
            gun.MoveBarrel(c.target);
            Frames(1);
        }
        EXPECT_NEAR(BarrelPitch(), c.pitch, 1.0f) << c.target.y;
        EXPECT_NEAR(tank->MainGun->LocalEuler().y, 0, 1e-3f) << "the barrel only lifts; the turret turns";
    }
}

TEST_F(TankTest, TheTurretTurnsTowardATargetAsideAndRestsOnOneAhead) {
    TankGunController& gun = Gun();
    ASSERT_TRUE(gun.Joint());
    // SetUp gives the hinge no limits; they come with mounting the gun. 160 degrees to each side
    // leave a 40 degree gap behind the tank that the turret cannot point into.
    EXPECT_TRUE(gun.Joint()->UseLimits);
    EXPECT_EQ(gun.Joint()->Limits.Max, 160);
    EXPECT_EQ(gun.Joint()->Limits.Min, -160);
    RigidBody* turret = tank->Tower->Get<RigidBody>();
    Vec3 ahead = tank->MainGun->Position() + tank->GetTransform().Forward() * 50.0f;
    // One metre aside at fifty ahead makes a sideways share of about 0.02.
    gun.MoveBarrel(ahead + tank->GetTransform().Right() * 1.0f); // within the dead zone of 0.05
    EXPECT_LT(std::abs(gun.InputSteer()), 0.05f);
    Frames(1);
    EXPECT_LT(std::abs(turret->AngularVelocity().y), 1e-3f) << "no torque inside the dead zone";
    for (int i = 0; i < 30; ++i) {
        // Worked out afresh on each pass, because the barrel moves as the turret turns. The target
        // stays straight to the right of the hull, not of the turret.
        gun.MoveBarrel(tank->MainGun->Position() + tank->GetTransform().Right() * 50.0f);
        Frames(1);
    }
    EXPECT_GT(gun.InputSteer(), 0.05f);
    EXPECT_GT(gun.Joint()->Angle(), 1.0f) << "a target on the right turns the turret right";
}

// The officer's tank: nobody takes it from him while he drives, and its gun comes off with each chase so that
// the next chase of the pooled driver mounts it afresh.
TEST_F(TankTest, AnOfficersTankOpensOnlyOnceHeIsOutOrDeadAndItsGunMountsAgainAfterEachChase) {
    // No autopilot sits in the tank yet, so there is nobody to keep it shut.
    EXPECT_TRUE(tank->IsAbleToEnter());
    SceneObject& driver = SceneObject::Create("Driver", &tank->GetTransform());
    Autopilot& pilot = driver.Add<Autopilot>();
    Frames(1);
    EXPECT_FALSE(tank->IsAbleToEnter()) << "taken while its officer drives";
    pilot.DriverWasKilled = true;
    EXPECT_TRUE(tank->IsAbleToEnter());
    // The first flag is cleared before the second is set, which shows that either one is enough on
    // its own.
    pilot.DriverWasKilled = false;
    pilot.DriverExit = true;
    EXPECT_TRUE(tank->IsAbleToEnter());

    SceneObject& cannon = SceneObject::Create("Cannon");
    cannon.Add<RangeWeaponProjectile>();
    cannon.SetActive(false);
    auto& gun = driver.Add<AutoPilotGunController>();
    gun.LauncherPrefab = &cannon;
    // The second round would find no launcher if DeInit left the gun believing it was still
    // mounted.
    for (int chase = 0; chase < 2; ++chase) {
        SCOPED_TRACE(chase);
        gun.Init(*tank, nullptr);
        // Kept in a local because Launcher() is null after DeInit, while the object itself is
        // still there to be checked, switched off.
        RangeWeaponProjectile* launcher = gun.Launcher();
        ASSERT_NE(launcher, nullptr);
        gun.Init(*tank, nullptr);
        EXPECT_EQ(gun.Launcher(), launcher) << "a second start mounted another launcher";
        EXPECT_TRUE(launcher->GetTransform().IsChildOf(*tank->MainGunOut));
        EXPECT_EQ(tank->Tower->Get<HingeJoint>()->Limits.Max, 160);
        gun.DeInit();
        EXPECT_FALSE(gun.IsInit());
        EXPECT_EQ(gun.Launcher(), nullptr);
        EXPECT_FALSE(launcher->Owner().ActiveSelf()) << "the launcher stayed on the muzzle";
        // No frame runs after DeInit, so the barrel has to be raised at once and not step by step.
        EXPECT_NEAR(BarrelPitch(), -25, 0.01f) << "the barrel is raised when the gun comes off";
    }
}

// On a patrol the next point can lie behind the tank, as the first one chosen (the nearest) often does. Steering
// by its small sideways offset, the tank drove off at its cruising pace away from it; it turns round on full lock at
// a crawl instead, as it does for a hero behind it in a chase.
TEST_F(TankTest, APatrolTurnsRoundOnTheSpotForAPointBehindIt) {
    SceneObject& driver = SceneObject::Create("Driver", &tank->GetTransform());
    Autopilot& pilot = driver.Add<Autopilot>();
    std::vector<Ref<Transform>> points;
    // The first point is 20 behind and just 0.5 to the side, a sideways share of about 0.025, so
    // steering by that alone would keep the tank nearly straight. The second lies farther off the
    // same way.
    for (Vec3 at : {Vec3(0.5f, 0, -20), Vec3(0, 0, -80)}) {
        SceneObject& point = SceneObject::Create("Point");
        point.GetTransform().SetPosition(at);
        points.emplace_back(&point.GetTransform());
    }
    pilot.InitWaypointTour(points, hull);
    const Vec3 start = hull->Position();
    const Vec3 point = points[0]->Position();
    Seconds(5);
    const Vec3 to = point - hull->Position();
    // Height is dropped, so this is distance over the ground. The tank starts about 20 from the
    // point and may be at most one metre farther off after five seconds, which leaves it room for
    // the turn.
    EXPECT_LT(Math::Length(Vec3(to.x, 0, to.z)), Math::Length(Vec3(point.x - start.x, 0, point.z - start.z)) + 1)
        << "it drove off away from the point";
    // The dot product starts near -1, with the point right behind. Above -0.9 the hull is at least
    // about 26 degrees away from pointing straight away from it.
    EXPECT_GT(Math::Dot(hull->GetTransform().Forward(), Math::Normalize(Vec3(to.x, 0, to.z))), -0.9f)
        << "it has not turned toward the point";
}

using HandlebarTest = Testing::WorldTest;

TEST_F(HandlebarTest, TheArmsFollowTheHandlebarBetweenTheirLeftMiddleAndRightPoses) {
    SceneObject& rider = SceneObject::Create("Rider");
    SceneObject& bar = SceneObject::Create("Handlebar");
    SceneObject& arm = SceneObject::Create("UpperArm", &rider.GetTransform());
    auto& hands = rider.Add<MotorcicleHandsPositionController>();
    hands.SteeringWheel = &bar.GetTransform();
    hands.MaxSteeringAngle = 30;
    // One bone is enough to see the blend. Its three poses differ in roll alone, so a single angle
    // tells where between them the arm is.
    hands.LeftArm.Upperarm.bone = &arm.GetTransform();
    hands.LeftArm.Upperarm.TurnLeftState.rotation = {0, 0, -40};
    hands.LeftArm.Upperarm.MiddleState.rotation = {0, 0, 0};
    hands.LeftArm.Upperarm.TurnRightState.rotation = {0, 0, 40};
    // The turn is measured against the 30 degrees of full lock: 15 is half way, so the arm takes
    // half of 40, which is 20. Turns past the lock, such as 60 or -90, hold the end pose.
    struct Case {
        float bar;  // degrees the handlebar is turned
        float roll; // the arm's pose
    } cases[] = {{0, 0}, {15, 20}, {30, 40}, {60, 40}, {-15, -20}, {-90, -40}};
    for (const Case& c : cases) {
        bar.GetTransform().SetLocalEuler({0, c.bar, 0});
        Frames(1);
        EXPECT_NEAR(Math::DeltaAngle(0, arm.GetTransform().LocalEuler().z), c.roll, 0.5f) << c.bar;
    }
}

} // namespace
