/*
 * Fixed inputs drive the helicopter's controller, its gun limits and the mech's laser cone, and
 * the resulting numbers are checked. The fixture builds a fresh helicopter 50 units up, with the
 * controller on a child object. A test that flies it must first call Init with the helicopter.
 * VerticalControl and TiltControl are then called in a row with no frames between, each call being
 * one step. The jump test instead lets time run, because its effects come due later.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/combat/FactionsManager.h"
#include "game/controls/Controls.h"
#include "game/controls/panels/ControlPanel.h"
#include "game/controls/panels/ControlsPanelManager.h"
#include "game/interface/MenuPanelManager.h"
#include "game/vehicles/Helicopter.h"
#include "game/vehicles/Mech.h"

#include <cmath>

using namespace Engine;
using namespace Game;
using namespace Game::Vehicle;

namespace {

/// A helicopter body in the open air with its controller hanging below it, as flying hands it over.
class HelicopterTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject::Create("Managers").Add<FactionsManager>();
        // The controls the helicopter switches to when it is taken over.
        SceneObject& hud = SceneObject::Create("Hud");
        // Kept inactive until the panel and both managers are in place, so that none of them wakes
        // before ControlsType and FirstOpen are set.
        hud.SetActive(false);
        SceneObject& panel = SceneObject::Create("Copter", &hud.GetTransform());
        panel.Add<UI::ControlPanel>().ControlsType = UI::ControlsType::Copter;
        hud.Add<UI::MenuPanelManager>().FirstOpen = &panel.Add<Animator>();
        hud.Add<UI::ControlsPanelManager>();
        hud.SetActive(true);
        SceneObject& root = SceneObject::Create("Helicopter");
        root.GetTransform().SetPosition({0, 50, 0});
        body = &root.Add<RigidBody>();
        body->SetMass(1800);
        // Without gravity the body keeps its height, and a change in its motion comes from what a
        // test does.
        body->SetUseGravity(false);
        SceneObject::Create("Body", &root.GetTransform()).Add<BoxCollider>().SetSize({1.7f, 1.7f, 3.7f});
        heli = &root.Add<DrivableHelicopter>();
        controller = &SceneObject::Create("Controller", &root.GetTransform()).Add<HelicopterController>();
        Frames(2);
    }
    Testing::TemporaryProfile profile;
    // These point to components held by the scene objects, and are null until SetUp has run.
    RigidBody* body = nullptr;
    DrivableHelicopter* heli = nullptr;
    HelicopterController* controller = nullptr;
};

TEST_F(HelicopterTest, ClimbBuildsWithTheInputBrakesGentlyWhenReleasedAndSixTimesFasterAgainstIt) {
    controller->Init(*heli);
    for (int i = 0; i < 25; ++i) controller->VerticalControl(1);
    // The force grows by the same amount each call, so this holds only while 25 steps stay below
    // MaxVerticalVelocity.
    EXPECT_NEAR(controller->VerticalForce(), 25 * controller->VerticalMovementVelocity, 1e-3f);
    float dt = Time::Delta();
    ASSERT_GT(dt, 0);
    float before = controller->VerticalForce();
    // Braking scales the force by the frame time: at a delta of 0.02, release keeps 98 percent of
    // it and opposite input 88 percent.
    controller->VerticalControl(0);
    EXPECT_NEAR(controller->VerticalForce(), before * (1 - dt), 1e-3f) << "released: eased at rate 1";
    before = controller->VerticalForce();
    controller->VerticalControl(-1);
    EXPECT_NEAR(controller->VerticalForce(), before * (1 - dt * 6), 1e-3f) << "against: six times faster";
    while (std::round(controller->VerticalForce() * 10) != 0) controller->VerticalControl(-1);
    // Scaling alone would never reach zero. The loop above ends once the force is under about
    // 0.05, and from there a single step has to carry it past -0.1.
    controller->VerticalControl(-1);
    EXPECT_LT(controller->VerticalForce(), -0.1f) << "once it rounds to 0.0 the input builds the other way";
    for (int i = 0; i < 400; ++i) controller->VerticalControl(-1);
    EXPECT_FLOAT_EQ(controller->VerticalForce(), -controller->MaxVerticalVelocity);

    // Above the ceiling any climb turns into full descent.
    body->SetPosition({0, HelicopterController::MaximumHelicopterY + 1, 0});
    // The force is already at full descent here. Under the ceiling rule it stays there, while
    // ordinary braking against a climb input would have shrunk it.
    controller->VerticalControl(1);
    EXPECT_FLOAT_EQ(controller->VerticalForce(), -controller->MaxVerticalVelocity);
}

TEST_F(HelicopterTest, TiltStopsAtThirtyDegreesAndLevelsOutWithoutStick) {
    controller->Init(*heli);
    // Opposite signs on the two axes show that each is held at its own end of the range.
    for (int i = 0; i < 60; ++i) controller->TiltControl(1, -1);
    EXPECT_FLOAT_EQ(controller->XTiltAngle(), controller->MaxTiltAngle);
    EXPECT_FLOAT_EQ(controller->ZTiltAngle(), -controller->MaxTiltAngle);
    EXPECT_NEAR(heli->GetTransform().Euler().x, 30, 0.5f) << "the body takes the tilt";
    // Levelling is gradual, so the angles are only asked to come within a degree of zero.
    for (int i = 0; i < 600; ++i) controller->TiltControl(0, 0);
    EXPECT_LT(std::abs(controller->XTiltAngle()), 1.0f);
    EXPECT_LT(std::abs(controller->ZTiltAngle()), 1.0f);
    EXPECT_GT(heli->GetTransform().Up().y, 0.99f);
}

TEST_F(HelicopterTest, AShotAimedBehindLeavesForwardMirroredAndItsComponentsAreClamped) {
    // Turned so that local and world axes differ; limits applied along world axes would give other
    // results.
    heli->GetTransform().SetRotation(Math::Euler(0, 90, 0)); // nose along +x
    const Transform& t = heli->GetTransform();
    struct Case {
        Vec3 local, expected;
        float xLimit, yLimit;
    } cases[] = {
        {{0.3f, -0.2f, -0.9f}, {0.3f, -0.2f, 0.9f}, 45, 70}, // behind: mirrored forward
        {{0.3f, -0.2f, 0.9f}, {0.3f, -0.2f, 0.9f}, 45, 70},  // ahead: as aimed
        {{30, -90, 5}, {10, -70, 5}, 10, 70},                // the launcher's limits bite on long vectors
    };
    // The limits cut components, not angles: x 30 becomes 10, y -90 becomes -70, and z 5 passes
    // through. The short vectors stay far below 45 and 70, so they show the mirroring alone.
    for (const Case& c : cases) {
        Vec3 shot = t.InverseTransformDirection(
            HelicopterGunController::LimitShot(t, t.TransformDirection(c.local), c.xLimit, c.yLimit));
        EXPECT_NEAR(Math::Distance(shot, c.expected), 0, 1e-3f) << c.local.x << " " << c.local.z;
    }
}

TEST_F(HelicopterTest, AHelicopterBackInItsPoolIsNeverTippedOverByTheJumpBeforeIt) {
    // The second pass is the control: it shows that the jump does tip a helicopter that stays out.
    // Both passes share one body, so its state is reset first.
    for (bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "pooled" : "left in the air");
        body->SetPosition({0, 50, 0});
        body->SetRotation(Math::Identity);
        body->SetVelocity(Vec3(0));
        body->SetAngularVelocity(Vec3(0));
        body->SetUseGravity(false);
        // Differs from the 0.05 expected after pooling, so that value cannot be left over from the
        // start.
        body->SetAngularDrag(2);
        controller->Init(*heli);
        bool released = false;
        controller->DeInit([&] { released = true; }); // jumped out in the air
        EXPECT_TRUE(controller->EvacuationPending());
        // Comes while the evacuation is still pending, and has to cancel the tilt without losing
        // the release callback.
        if (pooled) heli->DeInit();
        body->SetUseGravity(false); // so that only the tilt could move it
        // Half a second past the 2.7 s at which the tilt comes due.
        Seconds(3.2f);
        EXPECT_TRUE(released);
        float spin = Math::Length(body->AngularVelocity());
        float push = Math::Dot(body->Velocity(), heli->GetTransform().Right());
        if (pooled) {
            EXPECT_FALSE(controller->EvacuationPending());
            EXPECT_LT(spin, 1e-4f) << "the tilt came due on a helicopter that went back";
            EXPECT_NEAR(push, 0, 1e-3f);
            EXPECT_FLOAT_EQ(body->AngularDrag(), 0.05f);
        } else {
            // 2.7 s after the jump the empty helicopter is pushed aside and starts to roll as it falls.
            EXPECT_GT(spin, 0.01f);
            EXPECT_NEAR(push, HelicopterController::EvacuationForce, 0.3f);
            // Gravity was switched off just before the wait, so it must have been turned on again
            // during it.
            EXPECT_TRUE(body->UseGravity());
        }
    }
}

TEST(MechGuns, LasersFireOnlyInsideTheConeAheadOfTheModel) {
    const Vec3 forward = Math::Forward; // the object's; the model faces the other way
    // Turns the model's own ahead, which is the object's backward, by the given angles.
    auto around = [&](float yawDegrees, float pitchDegrees) {
        return Math::Euler(pitchDegrees, yawDegrees, 0) * -forward;
    };
    struct Case {
        const char* what;
        Vec3 direction;
        bool permitted;
    } cases[] = {
        {"straight ahead of the model", around(0, 0), true},
        {"20 degrees to the side", around(20, 0), true},
        {"20 degrees to the other side", around(-20, 0), true},
        {"30 degrees to the side", around(30, 0), false},
        {"ahead and steeply down", around(10, 60), true},
        {"along the object's own forward", forward, false},
        {"square to the side", Math::Right, false},
    };
    // The limit of 25 degrees counts to either side, so 20 and -20 pass and 30 does not. Pitch is
    // left out: yaw 10 with pitch 60 lies about 60 degrees off the axis and is still permitted.
    for (const Case& c : cases)
        EXPECT_EQ(MechGunController::PermittedForShooting(forward, c.direction, 25), c.permitted) << c.what;
}

} // namespace
