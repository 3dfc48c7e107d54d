#include "PhysicsTestSupport.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/Time.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace Engine;
using Testing::PhysicsTest;

namespace {

constexpr float Step = 1.0f / 60.0f;

class RigidBodyTest : public PhysicsTest {
protected:
    /// A 500 kg pod on thin skids 0.2 m high, as a helicopter is built: the skids lie well below the body's middle.
    RigidBody& SkidCraft(Vec3 at) {
        SceneObject& craft = SceneObject::Create("Craft");
        craft.GetTransform().SetPosition(at);
        SceneObject& pod = SceneObject::Create("Pod", &craft.GetTransform());
        pod.GetTransform().SetLocalPosition({0, 1.2f, 0});
        pod.Add<BoxCollider>().SetSize({2, 1.2f, 1.4f});
        SceneObject& skids = SceneObject::Create("Skids", &craft.GetTransform());
        skids.GetTransform().SetLocalPosition({0, 0.1f, 0});
        skids.Add<BoxCollider>().SetSize({2.4f, 0.2f, 1.6f});
        RigidBody& body = craft.Add<RigidBody>();
        body.SetMass(500);
        return body;
    }
};

TEST_F(RigidBodyTest, ABodyFallsOntoTheGroundAndComesToRest) {
    Ground();
    RigidBody& box = Box("Box", {0, 3, 0});
    Seconds(0.5f);
    EXPECT_LT(PositionOf(box).y, 3.0f);
    EXPECT_LT(box.Velocity().y, -1.0f);
    Seconds(4);
    EXPECT_NEAR(PositionOf(box).y, 0.5f, 0.02f);
    EXPECT_LT(Math::Length(box.Velocity()), 0.1f);
    EXPECT_TRUE(box.IsSleeping());
}

TEST_F(RigidBodyTest, EveryForceModeChangesVelocityByItsOwnRuleAtTheNextStep) {
    struct Case {
        ForceMode Mode;
        Vec3 Amount; // each gives 0.5 m/s to a 2 kg body
    } cases[] = {{ForceMode::Force, {60, 0, 0}},
                 {ForceMode::Impulse, {1, 0, 0}},
                 {ForceMode::VelocityChange, {0.5f, 0, 0}},
                 {ForceMode::Acceleration, {30, 0, 0}}};
    for (const Case& c : cases) {
        RigidBody& body = Box("Body", {0, 10, 0}, Vec3(1), 2);
        body.SetUseGravity(false);
        body.SetAngularDrag(0);
        body.AddForce(c.Amount, c.Mode);
        EXPECT_EQ(body.Velocity(), Vec3(0)) << "nothing changes before the step";
        body.SetVelocity({1, 0, 0}); // a later write keeps what was added
        Frames(1);
        EXPECT_NEAR(body.Velocity().x, 1.5f, 1e-4f) << EnumName(c.Mode);
        Destroy(body.Owner());
        Frames(1);
    }
}

TEST_F(RigidBodyTest, ATorqueAtAPointTurnsTheBodyAndDragSlowsItByItsShareOfTheStep) {
    RigidBody& body = Box("Body", {0, 10, 0}, Vec3(1), 1);
    body.SetUseGravity(false);
    body.SetAngularDrag(0);
    body.SetDrag(6);
    body.SetVelocity({10, 0, 0});
    Frames(1);
    EXPECT_NEAR(body.Velocity().x, 10 * (1 - 6 * Step), 1e-3f);

    body.SetDrag(0);
    body.SetVelocity({0, 0, 0});
    body.AddForceAtPosition({0, 0, 1}, PositionOf(body) + Vec3(1, 0, 0), ForceMode::Impulse);
    Frames(1);
    EXPECT_NEAR(body.Velocity().z, 1.0f, 1e-3f);
    EXPECT_LT(body.AngularVelocity().y, -0.1f) << "pushing +z on the +x side turns it left";
}

TEST_F(RigidBodyTest, GravitySwitchesOffAndOnAtRunTime) {
    RigidBody& body = Box("Body", {0, 50, 0});
    Frames(30);
    body.SetUseGravity(false);
    Vec3 coasting = body.Velocity();
    Frames(30);
    EXPECT_NEAR(body.Velocity().y, coasting.y, 0.05f);
    body.SetUseGravity(true);
    Frames(30);
    EXPECT_NEAR(body.Velocity().y, coasting.y - 9.81f * 0.5f, 0.1f);
}

TEST_F(RigidBodyTest, EachRunStartsWithAFreshPhysicsWorld) {
    Physics::SetGravity({0, -1, 0});
    Physics::IgnoreLayerCollision(3, 4);
    Box("Body", {0, 5, 0});
    Frames(2);
    world.reset();
    world = std::make_unique<World>();
    EXPECT_EQ(Physics::Gravity(), Vec3(0, -9.81f, 0));
    EXPECT_TRUE(Physics::LayerCollisions().Collide(3, 4));
    RigidBody& body = Box("Body", {0, 5, 0});
    Frames(30);
    EXPECT_NEAR(body.Velocity().y, -9.81f * 0.5f, 0.1f);
}

TEST_F(RigidBodyTest, AngularSpeedStaysUnderItsCap) {
    RigidBody& body = Box("Body", {0, 10, 0});
    body.SetUseGravity(false);
    body.SetMaxAngularVelocity(2);
    body.SetAngularDrag(0);
    body.AddTorque({0, 1000, 0}, ForceMode::VelocityChange);
    Frames(2);
    EXPECT_NEAR(Math::Length(body.AngularVelocity()), 2.0f, 1e-3f);
}

TEST_F(RigidBodyTest, RotationLocksHoldAboutTheBodysOwnAxesNotTheWorlds) {
    RigidBody& body = Box("Body", {0, 10, 0}, {1, 1, 2});
    body.SetUseGravity(false);
    body.GetTransform().SetEuler({0, 45, 0});
    body.SetLocks({true, false, false});
    body.AddTorque({1, 0, 0}, ForceMode::VelocityChange);
    Frames(3);
    Vec3 spin = body.AngularVelocity();
    EXPECT_GT(Math::Length(spin), 0.1f) << "the unlocked part of the turn goes on";
    EXPECT_NEAR(Math::Dot(spin, body.GetTransform().Right()), 0, 1e-4f);
}

TEST_F(RigidBodyTest, ALockedAxisNeverTurnsWhileTheBodyTurnsAboutBothOthers) {
    // A two-wheeler in a bend: its roll is locked while it pitches and yaws at once. The spin of a body
    // about its unequal axes must not leak into the locked one.
    RigidBody& body = Box("Body", {0, 10, 0}, {0.45f, 0.6f, 1.9f});
    body.SetUseGravity(false);
    body.SetAngularDrag(0);
    body.SetMass(500);
    body.GetTransform().SetEuler({0, 90, 0});
    body.SetLocks({false, false, true});
    Frames(1);
    Transform& t = body.GetTransform();
    body.AddTorque(t.Right() * 1.5f + t.Up() * 1.5f, ForceMode::VelocityChange);
    for (int i = 0; i < 20; ++i) {
        Quat before = t.Rotation();
        Frames(1);
        Quat step = Math::Inverse(before) * t.Rotation(); // this frame's turn, in the body's own axes
        float rollPerStep = 2 * std::asin(std::clamp(std::abs(step.z), 0.0f, 1.0f)) * Math::Rad2Deg;
        ASSERT_LT(rollPerStep, 0.05f) << "frame " << i;
    }
    EXPECT_GT(Math::Length(body.AngularVelocity()), 1.0f) << "the unlocked turns go on";
}

TEST_F(RigidBodyTest, WritingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    RigidBody& body = Box("Body", {0, 10, 0});
    body.SetUseGravity(false);
    body.SetVelocity({5, 0, 0});
    Frames(1);
    body.GetTransform().SetPosition({20, 10, 0});
    Frames(1);
    EXPECT_NEAR(PositionOf(body).x, 20 + 5 * Step, 1e-3f);
    EXPECT_NEAR(body.Velocity().x, 5, 1e-4f);
}

TEST_F(RigidBodyTest, AnInactiveBodyIgnoresForcesAndKeepsAVelocitySetMeanwhile) {
    RigidBody& body = Box("Body", {0, 10, 0});
    body.SetUseGravity(false);
    body.Owner().SetActive(false);
    body.AddForce({0, 0, 100}, ForceMode::VelocityChange);
    body.SetVelocity({0, 3, 0});
    body.Owner().SetActive(true);
    Frames(1);
    EXPECT_NEAR(body.Velocity().y, 3, 1e-4f);
    EXPECT_NEAR(body.Velocity().z, 0, 1e-4f);
}

TEST_F(RigidBodyTest, NonFiniteInputIsRefusedWithAnErrorAndNeverReachesTheSolver) {
    RigidBody& body = Box("Body", {0, 10, 0});
    const float nan = std::nanf("");
    const float inf = Math::Infinity;
    std::function<void()> inputs[] = {
        [&] {
            body.SetVelocity({nan, 0, 0});
        },
        [&] {
            body.SetAngularVelocity({0, inf, 0});
        },
        [&] {
            body.AddForce({0, nan, 0});
        },
        [&] {
            body.AddTorque({inf, 0, 0}, ForceMode::Impulse);
        },
        [&] {
            body.AddForceAtPosition({0, 1, 0}, {nan, 0, 0});
        },
        [&] {
            body.MovePosition({0, inf, 0});
        },
        [&] { body.MoveRotation(Quat(nan, 0, 0, 0)); },
        [&] { body.SetMass(nan); },
        [&] {
            body.GetTransform().SetPosition({nan, 0, 0});
        },
        [&] {
            body.Owner().Get<BoxCollider>()->SetSize({inf, 1, 1});
        },
    };
    for (auto& input : inputs) {
        EXPECT_EQ(Testing::ErrorsLoggedBy(input), 1u);
        Frames(1);
        EXPECT_TRUE(Math::IsFinite(PositionOf(body)));
        EXPECT_TRUE(Math::IsFinite(body.Velocity()));
    }
}

TEST_F(RigidBodyTest, AKinematicBodyMovedByMovePositionPushesWhatIsInItsWay) {
    Ground();
    RigidBody& pusher = Box("Pusher", {-3, 0.5f, 0});
    pusher.SetKinematic(true);
    RigidBody& ball = Ball("Ball", {0, 0.5f, 0});
    Seconds(0.5f);
    float fastest = 0;
    for (int i = 0; i < 60; ++i) {
        pusher.MovePosition(PositionOf(pusher) + Vec3(4 * Step, 0, 0));
        Frames(1);
        fastest = std::max(fastest, ball.Velocity().x);
    }
    EXPECT_NEAR(PositionOf(pusher).x, 1, 1e-3f);
    EXPECT_GT(PositionOf(ball).x, 1.4f) << "the ball is pushed ahead";
    EXPECT_GT(fastest, 3.5f) << "struck at the pusher's own 4 m/s, not only shoved out of it";
}

TEST_F(RigidBodyTest, AFastBodyDoesNotPassAThinWall) {
    StaticBox("Wall", {5, 0, 0}, {0.1f, 10, 10});
    for (float size : {0.2f, 1.0f}) {
        for (bool ball : {true, false}) {
            RigidBody& body = ball ? Ball("Ball", {0, 0, 0}, size * 0.5f) : Box("Box", {0, 0, 0}, Vec3(size));
            body.SetUseGravity(false);
            body.SetVelocity({50, 0, 0});
            Seconds(1);
            EXPECT_LT(PositionOf(body).x, 5) << (ball ? "ball " : "box ") << size;
            Destroy(body.Owner());
            Frames(1);
        }
    }
}

TEST_F(RigidBodyTest, AFastCompoundStoppedAtAWallReportsTheSpeedItStruckWithAndBouncesByItsMaterial) {
    StaticBox("Wall", {5, 0, 0}, {0.1f, 10, 10});
    PhysicsMaterial rubber;
    rubber.Bounciness = 1;
    rubber.BounceCombine = CombineMode::Maximum;
    for (bool bouncy : {false, true}) {
        SCOPED_TRACE(bouncy ? "rubber" : "plain");
        // Two small balls side by side on one body, as a dumbbell.
        SceneObject& bell = SceneObject::Create("Bell");
        for (float side : {-0.3f, 0.3f}) {
            SceneObject& end = SceneObject::Create("End", &bell.GetTransform());
            end.GetTransform().SetLocalPosition({0, 0, side});
            auto& sphere = end.Add<SphereCollider>();
            sphere.SetRadius(0.1f);
            if (bouncy) sphere.SetMaterial(&rubber);
        }
        RigidBody& ball = bell.Add<RigidBody>();
        auto& log = bell.Add<Testing::ContactLog>();
        ball.SetUseGravity(false);
        ball.SetVelocity({50, 0, 0});
        Seconds(0.5f);
        const Testing::ContactLog::Entry* hit = log.First("CollisionEnter");
        ASSERT_TRUE(hit);
        EXPECT_GT(Math::Dot(hit->RelativeVelocity, hit->Normal), 45) << "struck at full speed";
        EXPECT_LT(PositionOf(ball).x, 5);
        if (bouncy) {
            EXPECT_LT(ball.Velocity().x, -40) << "thrown back off the wall";
        } else {
            EXPECT_NEAR(ball.Velocity().x, 0, 1) << "stopped dead";
        }
        Destroy(ball.Owner());
        Frames(1);
    }
}

TEST_F(RigidBodyTest, EveryPartOfAFastCompoundStopsLevelAtAThinSheetOrAGroundMesh) {
    // A craft on thin skids well below its middle, dropped hard onto a thin landing sheet or onto ground made of
    // triangles. Only something swept for the skids keeps them from crossing the sheet in one step and being
    // pushed on through it; and the ground's first contact, a point or two at one corner of the skids, must not
    // take the whole fall and throw the craft over.
    auto pad = std::make_shared<MeshData>();
    pad->Positions = {{-10, 0.05f, -10}, {-10, 0.05f, 10}, {10, 0.05f, 10}, {10, 0.05f, -10}};
    pad->Indices = {0, 1, 2, 0, 2, 3};
    for (bool mesh : {false, true}) {
        SceneObject& ground = SceneObject::Create("Pad");
        if (mesh)
            ground.Add<MeshCollider>().SetMesh(pad);
        else
            ground.Add<BoxCollider>().SetSize({20, 0.1f, 20});
        for (float speed : {20.0f, 30.0f, 45.0f}) {
            SCOPED_TRACE(testing::Message() << (mesh ? "ground mesh at " : "thin sheet at ") << speed << " m/s");
            RigidBody& body = SkidCraft({0, 3, 0});
            body.SetVelocity({0, -speed, 0});
            Seconds(1.5f);
            EXPECT_GT(PositionOf(body).y, 0.0f) << "the skids rest on the top, at 0.05 m";
            EXPECT_NEAR(PositionOf(body).y, 0.05f, 0.05f);
            EXPECT_GT(body.GetTransform().Up().y, 0.95f) << "landed level";
            Destroy(body.Owner());
            Frames(1);
        }
        Destroy(ground);
        Frames(1);
    }
}

TEST_F(RigidBodyTest, AFastCompoundCarriesALightLooseBodyOnWithoutSlowing) {
    // The skids come down fast onto a loose ball of a few kilograms: the ball gives way and the craft barely
    // slows. Only the world takes a fast body's speed where the body first touches it.
    RigidBody& craft = SkidCraft({0, 3, 0});
    craft.SetUseGravity(false);
    craft.SetVelocity({0, -20, 0});
    RigidBody& ball = Ball("Ball", {0, -2, 0}, 0.3f);
    ball.SetMass(5);
    ball.SetUseGravity(false);
    Seconds(0.5f);
    EXPECT_LT(craft.Velocity().y, -19) << "held up by a five-kilogram ball";
    EXPECT_LT(ball.Velocity().y, -19) << "the ball is carried on by the skids";
}

TEST_F(RigidBodyTest, AFastBodyDrivenAlongAWallAtASlantSlidesAlongIt) {
    // Driven on every step at a slant into a wall, as a flier pressing along a building is: the wall holds the
    // body out of it, and its speed along the wall carries it on.
    StaticBox("Wall", {0.6f, 0, 0}, {0.2f, 10, 200});
    SceneObject& flier = SceneObject::Create("Flier");
    flier.GetTransform().SetPosition({0.2f, 0, 0});
    auto& capsule = flier.Add<CapsuleCollider>();
    capsule.SetDirection(CapsuleAxis::Z); // lying along his heading, as a sprinting flier does
    capsule.SetRadius(0.3f);
    capsule.SetHeight(2);
    RigidBody& body = flier.Add<RigidBody>();
    body.SetMass(80);
    body.SetUseGravity(false);
    body.SetLocks({true, false, true});
    for (int i = 0; i < 60; ++i) {
        body.SetVelocity({3, 0, 28});
        Frames(1);
    }
    EXPECT_GT(PositionOf(body).z, 20) << "held against the wall where it first touched it";
    EXPECT_LT(PositionOf(body).x, 0.5f) << "pushed through the wall";
}

TEST_F(RigidBodyTest, AFastCarWithALowMassCentreRunsOverAKerbItsBodyClearsAndStopsOnlyAtAWall) {
    // A car's body rides above the road with its mass centre set low, near the axles. What its body clears
    // must not hold it, and what the body meets must not be passed.
    struct Case {
        const char* what;
        Vec3 obstacleAt, obstacleSize;
        bool passes;
    } cases[] = {
        {"a kerb under the body", {6, 0.15f, 0}, {1, 0.3f, 10}, true},
        {"a wall across the road", {6, 1, 0}, {0.2f, 2, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& obstacle = StaticBox("Obstacle", c.obstacleAt, c.obstacleSize);
        RigidBody& car = Box("Car", {0, 1, 0}, {4, 1.2f, 2}, 1200); // the body's underside 0.4 m up
        car.SetUseGravity(false);
        car.SetCenterOfMass({0, -0.5f, 0});
        car.SetVelocity({20, 0, 0});
        Seconds(1);
        if (c.passes) {
            EXPECT_GT(PositionOf(car).x, 15) << "held at " << PositionOf(car).x << " at " << car.Velocity().x << " m/s";
        } else {
            EXPECT_LT(PositionOf(car).x, 6 - 2) << "the front never passes the wall";
        }
        Destroy(car.Owner());
        Destroy(obstacle);
        Frames(1);
    }
}

TEST_F(RigidBodyTest, PartsOfOneRigThatMoveTogetherFastAreNotHeldBackByEachOther) {
    // A frame of two rails and, between them, a post of its own rig: the ball swept against tunnelling sits in
    // the frame's open middle, against the post. Stopped there, the frame stood still and kept its speed, as a
    // ragdoll's forearm did against the hips it lay on, and that ragdoll never came to rest.
    SceneObject& frame = SceneObject::Create("Frame");
    for (float side : {-0.6f, 0.6f}) {
        SceneObject& rail = SceneObject::Create("Rail", &frame.GetTransform());
        rail.GetTransform().SetLocalPosition({0, 0, side});
        rail.Add<BoxCollider>().SetSize(Vec3(0.3f));
    }
    RigidBody& body = frame.Add<RigidBody>();
    SceneObject& post = SceneObject::Create("Post", &frame.GetTransform());
    post.GetTransform().SetLocalPosition({0.05f, 0, 0});
    post.Add<BoxCollider>().SetSize({0.1f, 1, 0.1f});
    RigidBody& postBody = post.Add<RigidBody>();
    for (RigidBody* part : {&body, &postBody}) {
        part->SetUseGravity(false);
        part->SetVelocity({6, 0, 0});
    }
    Seconds(1);
    EXPECT_GT(PositionOf(body).x, 5) << "held at " << PositionOf(body).x << " at " << body.Velocity().x << " m/s";
    EXPECT_NEAR(PositionOf(postBody).x - PositionOf(body).x, 0.05f, 0.01f) << "the two kept together";
}

TEST_F(RigidBodyTest, AForceOrWakeUpWakesASleepingBody) {
    Ground();
    RigidBody& box = Box("Box", {0, 0.5f, 0});
    Seconds(3);
    ASSERT_TRUE(box.IsSleeping());
    box.WakeUp();
    EXPECT_FALSE(box.IsSleeping());
    box.Sleep();
    EXPECT_TRUE(box.IsSleeping());
    box.AddForce({0, 5, 0}, ForceMode::VelocityChange);
    Frames(1);
    EXPECT_FALSE(box.IsSleeping());
    EXPECT_GT(box.Velocity().y, 4);
}

// Controllers give their body a velocity at every step, mostly the one it already has: a body standing still so
// comes to rest and sleeps, stays asleep while given nothing else, and wakes and moves at the first real change.
TEST_F(RigidBodyTest, AVelocityGivenAgainAtEveryStepLetsABodyAtRestSleepAndANewOneWakesIt) {
    Ground();
    struct Case {
        const char* What;
        bool KeepsFall; ///< the walker's way: the body keeps its own vertical speed
    };
    const Case cases[] = {{"given a flat velocity", false}, {"given a flat velocity over its own fall", true}};
    std::vector<RigidBody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        RigidBody& body = Box(cases[i].What, {4.0f * float(i), 0.5f, 0}, {0.6f, 1, 0.6f}, 70);
        body.SetLocks({true, true, true});
        bodies.push_back(&body);
    }
    auto give = [&](float speed, float seconds) {
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            for (size_t i = 0; i < std::size(cases); ++i)
                bodies[i]->SetVelocity({speed, cases[i].KeepsFall ? bodies[i]->Velocity().y : 0, 0});
            Frames(1);
        }
    };
    give(0, 3);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(bodies[i]->IsSleeping()) << cases[i].What << ": woken by the velocity it already had";
    std::vector<float> from;
    for (RigidBody* body : bodies) from.push_back(PositionOf(*body).x);
    give(1.5f, 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_FALSE(bodies[i]->IsSleeping()) << cases[i].What;
        EXPECT_NEAR(PositionOf(*bodies[i]).x - from[i], 1.5f, 0.1f) << cases[i].What;
    }
}

TEST_F(RigidBodyTest, ABodyTurningInPlaceSleepsOnlyWhileNoPointOfItMovesFasterThanAtRest) {
    // Free in the air and never slowed, each keeps its turn: at rest is 0.1 m/s at the body's farthest point,
    // and never more than 0.15 rad/s for a body too big for that to be stricter.
    struct Case {
        const char* What;
        float Size; ///< m across
        bool IsBall;
        float Turn; ///< rad/s
        bool Sleeps;
    };
    const Case cases[] = {
        {"a hand-sized ball whose surface turns at 5 cm/s", 0.2f, true, 0.5f, true},
        {"the same ball at 15 cm/s", 0.2f, true, 1.5f, false},
        {"a car-sized box turning as slowly as the ball", 2.0f, false, 0.5f, false},
        {"the box at a big body's turn at rest", 2.0f, false, 0.1f, true},
    };
    std::vector<RigidBody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Vec3 at{10.0f * float(i), 10, 0};
        RigidBody& body = c.IsBall ? Ball(c.What, at, c.Size / 2) : Box(c.What, at, Vec3(c.Size));
        body.SetUseGravity(false);
        body.SetAngularDrag(0);
        body.SetAngularVelocity({0, c.Turn, 0});
        bodies.push_back(&body);
    }
    Seconds(3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(bodies[i]->IsSleeping(), cases[i].Sleeps) << cases[i].What;
        if (!cases[i].Sleeps) {
            EXPECT_NEAR(bodies[i]->AngularVelocity().y, cases[i].Turn, 0.01f) << cases[i].What;
        }
    }
}

TEST_F(RigidBodyTest, AStillColliderThatGoesWakesOnlyTheSleepingBodiesWhoseBoxesTouchIt) {
    // A slab with a box asleep on top and one asleep on the ground a centimetre from its side: closer than the
    // margins that the broadphase keeps round each box, so only the boxes themselves tell the two apart.
    // A slab with a body of its own, put away whole, loses its body first and its collider after it in one sweep,
    // as a ragdoll's limbs do.
    struct Case {
        const char* What;
        std::function<void(SceneObject&)> Take;
        enum { Still, BodyThenCollider, BodyAboveCollider } Slab = Still;
    };
    auto putAway = [](SceneObject& slab) { slab.SetActive(false); };
    const std::vector<Case> cases = {
        {"switched off", [](SceneObject& slab) { slab.Get<BoxCollider>()->SetEnabled(false); }},
        {"destroyed", [](SceneObject& slab) { Destroy(slab); }},
        {"moved away",
         [](SceneObject& slab) {
             slab.GetTransform().SetPosition({0, 0.25f, 40});
         }},
        {"put away with its body, collider beside it", putAway, Case::BodyThenCollider},
        {"put away with its body, collider on a child", putAway, Case::BodyAboveCollider},
    };
    for (const Case& c : cases) {
        Ground();
        SceneObject* made = nullptr;
        if (c.Slab == Case::Still) {
            made = &StaticBox("Slab", {0, 0.25f, 0}, {4, 0.5f, 4});
        } else {
            made = &SceneObject::Create("Slab");
            made->GetTransform().SetPosition({0, 0.25f, 0});
            made->Add<RigidBody>().SetMass(5);
            SceneObject& board =
                c.Slab == Case::BodyAboveCollider ? SceneObject::Create("Board", &made->GetTransform()) : *made;
            board.Add<BoxCollider>().SetSize({4, 0.5f, 4});
        }
        SceneObject& slab = *made;
        RigidBody& onTop = Box("OnTop", {0, 1, 0});
        RigidBody& beside = Box("Beside", {2.51f, 0.5f, 0});
        RigidBody& far = Box("Far", {12, 0.5f, 0});
        Seconds(3);
        ASSERT_TRUE(onTop.IsSleeping() && beside.IsSleeping() && far.IsSleeping()) << c.What;
        c.Take(slab);
        Frames(1);
        EXPECT_FALSE(onTop.IsSleeping()) << c.What << ": left asleep in the air";
        EXPECT_TRUE(beside.IsSleeping()) << c.What << ": woken by a box it never touched";
        EXPECT_TRUE(far.IsSleeping()) << c.What;
        Seconds(1);
        EXPECT_NEAR(PositionOf(onTop).y, 0.5f, 0.05f) << c.What << ": fell to the ground";
        world.reset();
        world = std::make_unique<World>();
    }
}

TEST_F(RigidBodyTest, BodiesRestingOnEachOtherSleepAndWakeTogetherAfterOthersHaveComeAndGone) {
    // Still colliders and bodies that come and go before and between the stacked ones shift where each body stands
    // among everything in the world; the stack must still be one island, and the loner one of its own.
    Ground();
    std::vector<SceneObject*> stills;
    for (int i = 0; i < 12; ++i) stills.push_back(&StaticBox("Kerb", {-30.0f + 5 * float(i), 0.25f, 30}, {1, 0.5f, 1}));
    RigidBody& early = Box("Early", {20, 0.5f, 20});
    RigidBody& bottom = Box("Bottom", {0, 0.5f, 0});
    RigidBody& top = Box("Top", {0, 1.5f, 0});
    RigidBody& loner = Box("Loner", {8, 0.5f, 0});
    Box("Lift", {-8, 0.5f, 0}).SetKinematic(true);
    Seconds(3);
    ASSERT_TRUE(bottom.IsSleeping() && top.IsSleeping() && loner.IsSleeping());

    Destroy(early.Owner());
    for (size_t i = 0; i < stills.size(); i += 2) Destroy(*stills[i]);
    Frames(2);
    bottom.AddForce({0, 2, 0}, ForceMode::VelocityChange);
    Frames(3);
    EXPECT_FALSE(top.IsSleeping()) << "woken with the body it rests on";
    EXPECT_TRUE(loner.IsSleeping());
    EXPECT_GT(PositionOf(top).y, 1.52f) << "carried up";
    Seconds(4);
    EXPECT_TRUE(bottom.IsSleeping() && top.IsSleeping()) << "at rest again, together";
    EXPECT_NEAR(PositionOf(top).y, 1.5f, 0.03f);
}

TEST_F(RigidBodyTest, MassCentreAndInertiaFollowTheCollidersUntilSet) {
    RigidBody& body = Box("Body", {0, 10, 0}, {2, 1, 1}, 6);
    body.SetUseGravity(false);
    SceneObject& tail = SceneObject::Create("Tail", &body.GetTransform());
    tail.GetTransform().SetLocalPosition({3, 0, 0});
    tail.Add<BoxCollider>().SetSize({2, 1, 1});
    EXPECT_NEAR(body.CenterOfMass().x, 1.5f, 1e-4f) << "two equal boxes balance between them";
    Vec3 inertia = body.InertiaTensor();
    EXPECT_NEAR(inertia.x, 6 * (1 + 1) / 12.0f, 1e-3f);
    EXPECT_NEAR(inertia.y, 6 * (4 + 1) / 12.0f + 6 * 1.5f * 1.5f, 1e-3f);

    body.SetCenterOfMass({0, 0, 0});
    body.AddForceAtPosition({0, 0, 6}, body.GetTransform().TransformPoint({3, 0, 0}), ForceMode::Impulse);
    Frames(1);
    EXPECT_LT(body.AngularVelocity().y, -0.01f) << "a push far from the set centre turns the body";
    body.SetInertiaTensor({1, 100, 1});
    EXPECT_EQ(body.InertiaTensor(), Vec3(1, 100, 1));
}

} // namespace
