#include "PhysicsTestSupport.h"

#include "engine/scene/DrawnPoses.h"
#include "engine/scene/Time.h"

using namespace Engine;
using Testing::PhysicsTest;

namespace {

// A slow device's frame: one and a half physics steps, so frames hold one step, then two.
constexpr float SlowFrame = 1.0f / 40.0f;

class DrawnPosesTest : public PhysicsTest {
protected:
    /// A ball gliding along x at `speed` m/s with nothing to slow it, and a marker it carries 1 m above it.
    RigidBody& Glider(float speed, Transform** marker = nullptr) {
        RigidBody& ball = Ball("Glider", {0, 5, 0});
        ball.SetUseGravity(false);
        ball.SetVelocity({speed, 0, 0});
        SceneObject& mark = SceneObject::Create("Marker", &ball.GetTransform());
        mark.GetTransform().SetLocalPosition({0, 1, 0});
        if (marker) *marker = &mark.GetTransform();
        return ball;
    }
    void SlowFrames(int count) {
        for (int i = 0; i < count; ++i) world->Frame(SlowFrame);
    }
};

TEST_F(DrawnPosesTest, AtUnevenStepsABodyAndWhatItCarriesAreDrawnMovingEvenlyAndTrulyStayOnTheirSteps) {
    Transform* marker = nullptr;
    RigidBody& ball = Glider(6, &marker);
    SlowFrames(2);
    std::vector<float> drawn, truly;
    for (int i = 0; i < 12; ++i) {
        SlowFrames(1);
        float at = PositionOf(ball).x;
        truly.push_back(at);
        EXPECT_NEAR(DrawnPoses::ShiftOf(*marker).Point(marker->Position()).x,
                    at - 6 * Time::FixedStep * (1 - DrawnPoses::Blend()), 1e-4f)
            << "a step behind, by the share of the next step the frame's time has reached";
        {
            DrawnPoses::Showing shown;
            drawn.push_back(PositionOf(ball).x);
            EXPECT_NEAR(marker->Position().x, drawn.back(), 1e-5f) << "what it carries goes with it";
            EXPECT_EQ(DrawnPoses::ShiftOf(ball.GetTransform()).Move, Vec3(0)) << "already where it is drawn";
        }
        EXPECT_EQ(PositionOf(ball).x, at) << "back where the step left it";
    }
    for (size_t i = 1; i < drawn.size(); ++i) {
        EXPECT_NEAR(drawn[i] - drawn[i - 1], 6 * SlowFrame, 1e-4f) << "drawn: the same way each frame";
        float stepped = truly[i] - truly[i - 1];
        EXPECT_TRUE(std::abs(stepped - 0.1f) < 1e-4f || std::abs(stepped - 0.2f) < 1e-4f) << stepped;
    }
}

TEST_F(DrawnPosesTest, ABodyPlacedByCodeIsDrawnWhereItWasPlacedAndNeverBetweenThereAndWhereItWas) {
    RigidBody& ball = Glider(6);
    SlowFrames(3);
    ball.GetTransform().SetPosition({100, 5, 0});
    {
        DrawnPoses::Showing shown;
        EXPECT_EQ(PositionOf(ball), Vec3(100, 5, 0));
    }
    for (int i = 0; i < 4; ++i) {
        SlowFrames(1);
        DrawnPoses::Showing shown;
        EXPECT_GE(PositionOf(ball).x, 100.0f);
        EXPECT_LE(PositionOf(ball).x, 100.0f + 6 * SlowFrame * float(i + 1));
    }
    // Taken out of play and brought back elsewhere, as a pool does.
    ball.Owner().SetActive(false);
    ball.GetTransform().SetPosition({-50, 5, 0});
    ball.Owner().SetActive(true);
    SlowFrames(1);
    DrawnPoses::Showing shown;
    EXPECT_LT(PositionOf(ball).x, -49.0f);
}

// A character held to the ground by code each frame is nudged, not placed: it goes on gliding.
TEST_F(DrawnPosesTest, ABodyNudgedByCodeEachFrameGlidesOnFromWhereItWasPut) {
    RigidBody& ball = Glider(6);
    SlowFrames(3);
    std::vector<float> drawn;
    for (int i = 0; i < 8; ++i) {
        SlowFrames(1);
        ball.GetTransform().SetPosition(PositionOf(ball) - Vec3(0, 0.01f, 0));
        float y = PositionOf(ball).y;
        DrawnPoses::Showing shown;
        drawn.push_back(PositionOf(ball).x);
        EXPECT_NEAR(PositionOf(ball).y, y, 1e-5f) << "the nudge is drawn at once";
    }
    for (size_t i = 1; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i] - drawn[i - 1], 6 * SlowFrame, 1e-4f);
}

// Drawing every frame changes nothing that the simulation does: a tumbling box lands the same to the last
// bit, and bodies at rest stay asleep.
TEST_F(DrawnPosesTest, DrawingBetweenStepsLeavesTheSimulationAsItWouldBeUndrawn) {
    auto run = [&](bool drawn) {
        world.reset();
        world = std::make_unique<World>();
        Ground();
        RigidBody& resting = Box("Resting", {4, 0.5f, 0});
        RigidBody& box = Box("Tumbling", {0, 3, 0});
        box.SetVelocity({2, 1, 0});
        box.SetAngularVelocity({1, 2, 3});
        for (int i = 0; i < 200; ++i) {
            world->Frame(SlowFrame);
            if (drawn) {
                DrawnPoses::Showing shown;
            }
        }
        EXPECT_TRUE(resting.IsSleeping());
        return std::make_pair(PositionOf(box), box.Velocity());
    };
    auto undrawn = run(false);
    auto drawn = run(true);
    EXPECT_EQ(drawn.first, undrawn.first);
    EXPECT_EQ(drawn.second, undrawn.second);
}

} // namespace
