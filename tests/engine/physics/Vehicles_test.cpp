/*
 * Puts cars, a bike and a tank on box bodies with wheel objects hung below them, runs the physics
 * for set times and checks how they drive, stand, sleep and report the ground. A test builds its
 * vehicle through the fixture, usually lets it drop and settle on its springs, then writes
 * torques, steering or grip straight into the wheels. Those values stay until written again, so
 * one write drives the steps that follow. Results are read back from the body's velocity and pose
 * and from the wheels' spin and ground hits.
 */
#include "PhysicsTestSupport.h"

#include "engine/physics/PhysicsWheel.h"

using namespace Engine;
using Testing::PhysicsTest;

namespace {

/// Keeps a two-wheeler upright the way its controller does: a torque about its length against its lean.
class Upright : public Component {
public:
    float Stiffness = 6000; ///< N·m per radian of lean
    float Damping = 800;    ///< N·m per rad/s of leaning speed

private:
    // Needs a RigidBody on its own object, since the result of Get is used unchecked.
    void OnFixedStep() override {
        RigidBody& body = *Get<RigidBody>();
        Vec3 forward = GetTransform().Forward();
        // The cross product points along the axis that turns the body's up back to the world's,
        // with the sine of the lean as its length. At 0.1 rad that is 0.0998, so the stiffness
        // gives about 599 N·m; upright it gives nothing.
        Vec3 lean = Math::Cross(GetTransform().Up(), Math::Up);
        Vec3 torque = lean * Stiffness - Math::Project(body.AngularVelocity(), forward) * Damping;
        // Only the part about the length of the vehicle is applied, so pitching is left to the
        // wheels and their springs, and the steering's yaw is not fought.
        body.AddTorque(Math::Project(torque, forward));
    }
};

class VehiclesTest : public PhysicsTest {
protected:
    // Plain pointers to objects the scene holds: a copied Vehicle is the same car, and its
    // pointers must not be used once the body's owner is destroyed.
    struct Vehicle {
        RigidBody* Body;
        std::vector<PhysicsWheel*> Wheels;
        // Signed speed along the nose: below zero when backing up, and blind to a sideways slide.
        float Speed() const { return Math::Dot(Body->Velocity(), Body->GetTransform().Forward()); }
        Vec3 Heading() const { return Body->GetTransform().Forward(); }
    };

    // The spots are in the body's own space, and their order gives the wheel indices that the
    // tests steer and drive by.
    Vehicle Make(std::string_view name, Vec3 at, Vec3 size, float mass, std::initializer_list<Vec3> wheelSpots) {
        Vehicle v;
        v.Body = &Box(name, at, size, mass);
        // Puts the mass centre on the underside of the box, which helps against rolling over. For
        // the car, 0.6 m high, that is 0.3 m below the middle, level with its wheel spots.
        v.Body->SetCenterOfMass({0, -size.y * 0.5f, 0});
        int i = 0;
        for (Vec3 spot : wheelSpots) {
            SceneObject& w = SceneObject::Create("Wheel" + std::to_string(i++), &v.Body->GetTransform());
            w.GetTransform().SetLocalPosition(spot);
            v.Wheels.push_back(&w.Add<PhysicsWheel>());
        }
        return v;
    }
    /// A 1,200 kg saloon on four wheels; the first two steer.
    Vehicle Car(Vec3 at = {0, 1, 0}) {
        return Make("Car", at, {1.8f, 0.6f, 4}, 1200,
                    {{-0.8f, -0.3f, 1.3f}, {0.8f, -0.3f, 1.3f}, {-0.8f, -0.3f, -1.3f}, {0.8f, -0.3f, -1.3f}});
    }
    /// A car braked on the ground, left long enough to fall asleep.
    Vehicle ParkedCar() {
        Ground(400);
        Vehicle car = Car({0, 1, 0});
        Set(car, 0, 100);
        Seconds(4);
        return car;
    }
    // Writes both torques to the wheels from `from` up to but not including `to`, cut off at the
    // last wheel, so the defaults reach the whole vehicle. A call that sets a brake with motor 0
    // thus also ends the drive; steering is left as it was.
    static void Set(const Vehicle& v, float motor, float brake, size_t from = 0, size_t to = 100) {
        for (size_t i = from; i < std::min(to, v.Wheels.size()); ++i) {
            v.Wheels[i]->MotorTorque = motor;
            v.Wheels[i]->BrakeTorque = brake;
        }
    }
};

TEST_F(VehiclesTest, ACarAcceleratesCornersAndBrakes) {
    Ground(400);
    Vehicle car = Car();
    Seconds(1);
    for (PhysicsWheel* w : car.Wheels) EXPECT_TRUE(w->IsGrounded());
    EXPECT_LT(Math::Length(car.Body->Velocity()), 0.05f) << "it stands on its springs";

    Set(car, 400, 0);
    Seconds(3);
    EXPECT_GT(car.Speed(), 4);
    EXPECT_GT(car.Wheels[0]->Rpm(), 60);

    car.Wheels[0]->SteerAngle = car.Wheels[1]->SteerAngle = 20;
    Seconds(2);
    // The car sets out along +z, so x is the sine of its turn to the right: 0.3 is about 17
    // degrees.
    EXPECT_GT(car.Heading().x, 0.3f) << "steering right turns it right";
    EXPECT_GT(car.Body->GetTransform().Up().y, 0.95f);

    car.Wheels[0]->SteerAngle = car.Wheels[1]->SteerAngle = 0;
    Set(car, 0, 3000);
    Seconds(3);
    EXPECT_LT(Math::Length(car.Body->Velocity()), 0.05f);
    // Exactly zero, not merely small: a held brake must leave no creeping spin.
    for (PhysicsWheel* w : car.Wheels) EXPECT_EQ(w->Rpm(), 0);
}

TEST_F(VehiclesTest, TheTyresDoTheSteeringSoOnIceTheCarGoesStraightOn) {
    Ground(400);
    Vehicle car = Car();
    Seconds(1);
    // Without sideways grip the steered wheels have nothing to push the nose round with. The speed
    // is then given to the body directly, so the test does not depend on the motor.
    for (PhysicsWheel* w : car.Wheels) w->SidewaysGrip.Stiffness = 0;
    car.Body->SetVelocity({0, 0, 10});
    Seconds(1);
    car.Wheels[0]->SteerAngle = car.Wheels[1]->SteerAngle = 25;
    Seconds(1);
    EXPECT_LT(std::abs(car.Heading().x), 0.05f);
}

TEST_F(VehiclesTest, AParkedCarStaysPutOnASlopeAndRollsOffWithoutItsBrakes) {
    SceneObject& ramp = StaticBox("Ramp", {0, -0.5f, 0}, {40, 1, 80});
    ramp.GetTransform().SetEuler({10, 0, 0}); // falls away toward +z
    for (float brake : {100.0f, 0.0f}) {
        Vehicle car = Car({0, 1.2f, 0});
        // Tilted like the ramp, so that the wheels land together and the car does not pitch as it
        // drops.
        car.Body->GetTransform().SetEuler({10, 0, 0});
        Set(car, 0, brake);
        Seconds(1);
        // Measured from here, a second in, so that the drop and the settling do not count as
        // movement.
        Vec3 parked = PositionOf(*car.Body);
        // Even without any resistance 10 degrees gives 1.7 m/s², about 31 m in the six seconds, so
        // the free car is still on the ramp, which runs 40 m from its middle.
        Seconds(5);
        float moved = Math::Distance(PositionOf(*car.Body), parked);
        if (brake > 0)
            EXPECT_LT(moved, 0.05f);
        else
            EXPECT_GT(moved, 3);
        Destroy(car.Body->Owner());
        Frames(1);
    }
}

TEST_F(VehiclesTest, AFreeWheelRollsAndABrakeStopsSpinWithoutReversingIt) {
    Ground(400);
    Vehicle car = Car();
    Seconds(1);
    car.Body->SetVelocity({0, 0, 10});
    Seconds(2);
    EXPECT_GT(car.Speed(), 9.5f) << "free wheels roll";
    // Turns per minute of a wheel that rolls without slipping; 0.35 has to match the wheels'
    // radius. At 10 m/s the 2.2 m circumference gives about 273, and the 3% allowed is about 8.
    float rolling = car.Speed() / (2 * Math::Pi * 0.35f) * 60;
    EXPECT_NEAR(car.Wheels[2]->Rpm(), rolling, rolling * 0.03f);

    car.Body->GetTransform().SetPosition({0, 20, 0}); // in the air the wheels spin on their own
    Set(car, 50, 0);
    // These 20 frames and the 60 braked ones last 1.33 s, in which the car falls about 8.7 m of
    // its 20, so the ground does not touch the wheels while their spin is watched.
    Frames(20);
    float spinning = car.Wheels[0]->Rpm();
    EXPECT_GT(spinning, rolling);
    Set(car, 0, 200);
    float last = spinning;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // Checked at each frame, because a brake that overshot zero and swung back could still end
        // at rest.
        EXPECT_LE(car.Wheels[0]->Rpm(), last);
        EXPECT_GE(car.Wheels[0]->Rpm(), 0);
        last = car.Wheels[0]->Rpm();
    }
    EXPECT_EQ(last, 0);
}

// Left in gear with a light brake on and no torque, or let coast by its driver off both pedals, a rolling car comes
// to a stand within seconds and never backs up; rolling unbraked with its driver on the pedal (a motor cut at top
// speed, a city driver between two pushes), or driven by the least torque, it rolls on.
TEST_F(VehiclesTest, ACarLeftInGearOrLetCoastByItsDriverStandsButOneRollingFreeOrDrivenRollsOn) {
    Ground(400);
    struct Row {
        float motor, brake;
        bool coasting, stands;
    };
    // The last two rows are the counterparts of the first two: the same free wheels without the
    // coasting flag, and the same light brake with a motor torque of just 1. A new car for each
    // row keeps one row's wheel settings out of the next.
    for (Row row :
         {Row{0, 10, false, true}, Row{0, 0, true, true}, Row{0, 0, false, false}, Row{1, 10, false, false}}) {
        SCOPED_TRACE(testing::Message() << "motor " << row.motor << ", brake " << row.brake << ", coasting "
                                        << row.coasting);
        Vehicle car = Car();
        for (PhysicsWheel* w : car.Wheels) w->EngineBraking = 250;
        Seconds(1);
        car.Body->SetVelocity({0, 0, 13});
        Frames(10); // rolling, before anything is written to the wheels
        Set(car, row.motor, row.brake);
        for (PhysicsWheel* w : car.Wheels) w->Coasting = row.coasting;
        Seconds(2);
        if (!row.stands) {
            EXPECT_GT(car.Speed(), 12.0f) << "the drivetrain drags on a car that is not left";
        } else {
            // From 13 to under 9 m/s in two seconds is a slowing of more than 2 m/s², a rate that
            // brings the car to a stand within 6.5 s, inside the 7 s allowed.
            EXPECT_LT(car.Speed(), 9.0f);
            Seconds(5);
            EXPECT_LT(Math::Length(car.Body->Velocity()), 0.1f) << "still rolling 7 s after it was left";
            EXPECT_GE(car.Wheels[2]->Rpm(), 0) << "backed up";
        }
        Destroy(car.Body->Owner());
        Frames(1);
    }
}

TEST_F(VehiclesTest, AWheelHangsUpToItsSuspensionBelowItsTransformAndSitsOnTheGround) {
    Ground(400);
    Vehicle car = Car({0, 5, 0});
    Frames(1);
    PhysicsWheel& wheel = *car.Wheels[0];
    Vec3 pose;
    Quat turn;
    wheel.GetWorldPose(pose, turn);
    EXPECT_FALSE(wheel.IsGrounded());
    // In the air nothing presses the spring, so the wheel hangs at the full length of its travel.
    EXPECT_NEAR(Math::Distance(pose, wheel.GetTransform().Position()), wheel.SuspensionDistance, 1e-4f);
    Seconds(3);
    wheel.GetWorldPose(pose, turn);
    EXPECT_TRUE(wheel.IsGrounded());
    // The pose is the wheel's centre, one radius above ground whose top is at y = 0.
    EXPECT_NEAR(pose.y, wheel.Radius, 0.01f);
    WheelHit hit;
    ASSERT_TRUE(wheel.GetGroundHit(hit));
    EXPECT_EQ(hit.Collider->Owner().Name(), "Ground");
    // Each wheel bears about a quarter of the weight, 2943 N, give or take 15%.
    EXPECT_NEAR(hit.Force, 1200 * 9.81f / 4, 1200 * 9.81f / 4 * 0.15f);
}

TEST_F(VehiclesTest, AParkedCarsWheelsSeeWhatComesAndGoesUnderThemWhileItSleeps) {
    Vehicle car = ParkedCar();
    ASSERT_TRUE(car.Body->IsSleeping());
    PhysicsWheel& wheel = *car.Wheels[0];
    // Read once and used throughout: the car has to stay asleep, so its wheel does not move.
    Vec3 hub = wheel.GetTransform().Position();
    // Names what the wheel's hit reports and whether it lies higher than 0.05 m. The ground is at
    // 0, the plank's top at 0.1 and the block's at 0.2, so a stale contact point shows up even
    // under the right name.
    auto standsOn = [&]() -> std::string {
        WheelHit hit;
        if (!wheel.GetGroundHit(hit) || !hit.Collider) return "nothing";
        return hit.Collider->Owner().Name() + (hit.Point.y > 0.05f ? " above the ground" : "");
    };
    EXPECT_EQ(standsOn(), "Ground");
    // A plank laid under the wheel, below the body's own box, and a loose block slid in under it from aside.
    SceneObject& plank = StaticBox("Plank", {hub.x, 0.05f, hub.z}, {0.6f, 0.1f, 0.6f});
    Frames(2);
    EXPECT_EQ(standsOn(), "Plank above the ground");
    Destroy(plank);
    Frames(2);
    EXPECT_EQ(standsOn(), "Ground");
    RigidBody& block = Box("Block", {hub.x - 6, 0.1f, hub.z}, {0.5f, 0.2f, 0.5f}, 5);
    Frames(2);
    EXPECT_EQ(standsOn(), "Ground");
    block.GetTransform().SetPosition({hub.x, 0.1f, hub.z});
    Frames(2);
    EXPECT_EQ(standsOn(), "Block above the ground");
    Destroy(block.Owner());
    Frames(2);
    EXPECT_EQ(standsOn(), "Ground");
    EXPECT_TRUE(car.Body->IsSleeping()) << "nothing above touched the body";
}

// A car put down asleep stands where a car let fall onto its wheels comes to rest, on level ground and on a kerb,
// and stays there on its springs once woken.
TEST_F(VehiclesTest, ACarSetDownAsleepStandsOnItsSpringsWhereAFallenOneWouldRest) {
    Ground(400);
    StaticBox("Kerb", {20.8f, 0.075f, 15}, {1.2f, 0.15f, 40}); // under the right wheels of a car at x = 20
    struct Row {
        const char* What;
        Vec3 At;
    };
    for (Row row : {Row{"level", {0, 1.2f, 0}}, Row{"one side on the kerb", {20, 1.2f, 0}}}) {
        SCOPED_TRACE(row.What);
        // The car that falls stands 30 m further along z over the same ground; the kerb runs from
        // z = -5 to 35 and so lies under both.
        Vehicle fallen = Car(row.At + Vec3(0, 0, 30));
        Set(fallen, 0, 100);
        Seconds(5);
        ASSERT_TRUE(fallen.Body->IsSleeping());
        Vehicle car = Car(row.At);
        Set(car, 0, 100);
        // Called while the car still hangs at 1.2 m, with its wheels and brakes already in place;
        // the lowering to its resting height must come from this call.
        car.Body->SetDownAsleep();
        Frames(1);
        EXPECT_TRUE(car.Body->IsSleeping());
        const Vec3 rest = fallen.Body->GetTransform().Position() - Vec3(0, 0, 30);
        EXPECT_NEAR(car.Body->GetTransform().Position().y, rest.y, 0.01f);
        for (PhysicsWheel* wheel : car.Wheels) EXPECT_TRUE(wheel->IsGrounded());
        car.Body->WakeUp();
        Seconds(2);
        EXPECT_NEAR(car.Body->GetTransform().Position().y, rest.y, 0.015f) << "woken, it stands where it was set";
        EXPECT_LT(Math::Distance(car.Body->GetTransform().Position(), rest), 0.03f);
        Destroy(car.Body->Owner());
        Destroy(fallen.Body->Owner());
        Frames(1);
    }
}

// A parked car sleeps through what passes close by without touching it, wakes when something strikes it, and once
// awake stands on its wheels where it stood.
TEST_F(VehiclesTest, AParkedCarSleepsUntilSomethingMeetsItAndStandsOnItsWheelsWhenWoken) {
    Vehicle car = ParkedCar();
    ASSERT_TRUE(car.Body->IsSleeping());
    const Vec3 parked = car.Body->GetTransform().Position();
    // A ball floating along past the car's top right edge: their boxes meet, the ball and the car never do.
    RigidBody& passer = Ball("Passer", parked + Vec3(0.9f + 0.45f, 0.3f + 0.45f, -5), 0.5f, 30);
    // The ball's centre passes 0.45 m out and 0.45 m up from the car's edge, 0.64 m away and
    // beyond its 0.5 m radius, while its bounding box reaches 0.05 m over the car's on both axes.
    passer.SetUseGravity(false);
    passer.SetVelocity({0, 0, 3});
    bool woken = false;
    // At 3 m/s the 200 frames cover 10 m, from 5 m behind the car's middle to 5 m ahead. Waking is
    // noted at each frame, as the car could be asleep again by the end.
    for (int frame = 0; frame < 200; ++frame) {
        Frames(1);
        woken = woken || !car.Body->IsSleeping();
    }
    ASSERT_GT(passer.GetTransform().Position().z, parked.z + 4) << "it went by";
    EXPECT_FALSE(woken) << "what passes without touching wakes a parked car";
    Destroy(passer.Owner());

    RigidBody& thrown = Ball("Thrown", parked + Vec3(-3, 0.1f, 0), 0.3f, 80);
    thrown.SetUseGravity(false);
    thrown.SetVelocity({6, 0, 0});
    bool struck = false;
    // The gap to the car's side is 3 - 0.9 - 0.3 = 1.8 m, crossed in about 18 frames at 6 m/s, so
    // 60 leave ample time.
    for (int frame = 0; frame < 60 && !struck; ++frame) {
        Frames(1);
        struck = !car.Body->IsSleeping();
    }
    EXPECT_TRUE(struck) << "struck, it sleeps on";
    Frames(3);
    EXPECT_GT(car.Body->Velocity().x, 0.05f) << "pushed along";
    Destroy(thrown.Owner());
    Seconds(2);
    EXPECT_NEAR(car.Body->GetTransform().Position().y, parked.y, 0.02f) << "the wheels hold it up as before";
    // Summed over the wheels, because the knock may shift load from one to another while the total
    // stays the car's weight.
    float load = 0;
    for (PhysicsWheel* wheel : car.Wheels) {
        WheelHit hit;
        EXPECT_TRUE(wheel->GetGroundHit(hit));
        load += hit.Force;
    }
    EXPECT_NEAR(load, 1200 * 9.81f, 1200 * 9.81f * 0.1f);
}

TEST_F(VehiclesTest, AWheelCarriesTheBodyAboveItWhereverItIsHungAndWhateverComesAboveIt) {
    Vehicle car = Car({0, 1, 0});
    Vehicle other = Car({10, 1, 0});
    PhysicsWheel& wheel = *car.Wheels[0];
    EXPECT_EQ(wheel.Body(), car.Body);
    wheel.GetTransform().SetParent(&other.Body->GetTransform(), false);
    EXPECT_EQ(wheel.Body(), other.Body);
    SceneObject& frame = SceneObject::Create("Frame");
    wheel.GetTransform().SetParent(&frame.GetTransform(), false);
    // With no body on any object above it, the wheel has none, and it must pick one up when it is
    // added later.
    EXPECT_EQ(wheel.Body(), nullptr);
    auto& body = frame.Add<RigidBody>();
    EXPECT_EQ(wheel.Body(), &body);
    // Bodies that come and go between the wheel and the one it hangs from, and beside them.
    SceneObject& hub = SceneObject::Create("Hub");
    hub.GetTransform().SetParent(&frame.GetTransform(), false);
    wheel.GetTransform().SetParent(&hub.GetTransform(), false);
    EXPECT_EQ(wheel.Body(), &body);
    SceneObject& beside = SceneObject::Create("Beside");
    beside.GetTransform().SetParent(&frame.GetTransform(), false);
    beside.Add<RigidBody>();
    EXPECT_EQ(wheel.Body(), &body) << "a body beside it is none of its";
    auto& hubBody = hub.Add<RigidBody>();
    EXPECT_EQ(wheel.Body(), &hubBody) << "a body come between";
    hub.SetActive(false);
    hub.SetActive(true);
    EXPECT_EQ(wheel.Body(), &hubBody) << "switched off and on again with it";
    // Removes the component alone; the hub object stays between wheel and frame, so the search has
    // to pass through it to the frame's body.
    Destroy(hubBody);
    Frames(1);
    EXPECT_EQ(wheel.Body(), &body) << "the body between gone again";
}

TEST_F(VehiclesTest, ATwoWheelerWithAStabilisingTorqueTurns) {
    Ground(400);
    Vehicle bike = Make("Bike", {0, 0.9f, 0}, {0.3f, 0.5f, 1.6f}, 200, {{0, -0.3f, 0.7f}, {0, -0.3f, -0.7f}});
    // Two wheels in line give no support against tipping sideways, so the torque has to hold the
    // bike up.
    bike.Body->Owner().Add<Upright>();
    // Springs are fitted to the load: 150 for each of the 100 kg a wheel bears here, much as the
    // tank's 60000 for 375 kg, with the damper a tenth of the spring in both.
    for (PhysicsWheel* w : bike.Wheels) w->Spring = 15000, w->Damper = 1500;
    Seconds(1);
    bike.Wheels[1]->MotorTorque = 150;
    Seconds(3);
    EXPECT_GT(bike.Speed(), 3);
    bike.Wheels[0]->SteerAngle = -15;
    Seconds(2);
    EXPECT_LT(bike.Heading().x, -0.3f) << "it turns left";
    EXPECT_GT(bike.Body->GetTransform().Up().y, 0.9f) << "and stays up";
}

TEST_F(VehiclesTest, OppositeTorquesPivotATank) {
    Ground(400);
    std::initializer_list<Vec3> spots = {{-1.3f, -0.5f, -1.8f}, {-1.3f, -0.5f, -0.6f}, {-1.3f, -0.5f, 0.6f},
                                         {-1.3f, -0.5f, 1.8f},  {1.3f, -0.5f, -1.8f},  {1.3f, -0.5f, -0.6f},
                                         {1.3f, -0.5f, 0.6f},   {1.3f, -0.5f, 1.8f}};
    Vehicle tank = Make("Tank", {0, 1.2f, 0}, {3, 1, 5}, 3000, spots);
    for (PhysicsWheel* w : tank.Wheels) w->Spring = 60000, w->Damper = 6000;
    Seconds(1);
    Vec3 start = PositionOf(*tank.Body);
    // Wheels 0 to 3 are the spots at x = -1.3, the left side, and 4 to 7 the right, so reordering
    // the spots would break the turn.
    Set(tank, 1500, 0, 0, 4);
    Set(tank, -1500, 0, 4, 8);
    Seconds(3);
    EXPECT_GT(tank.Body->AngularVelocity().y, 0.3f) << "left track forward, right back: it turns right";
    EXPECT_LT(Math::Distance(PositionOf(*tank.Body), start), 1) << "on the spot";
}

} // namespace
