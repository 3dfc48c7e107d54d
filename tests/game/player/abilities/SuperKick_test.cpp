/*
 * Checks the kick at two levels. Some tests push bodies directly or set the shared kick state by
 * hand, and the last lets a trigger find its target through physics before kicking it. The kick
 * state is static and reached by reference, so it outlasts any one kick object and has to be
 * cleared both by a kick and by the kicker's destruction.
 */
#include "support/TestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/player/Player.h"
#include "game/player/abilities/superkick/SuperKick.h"

using namespace Engine;
using Game::Character::SuperKick;

namespace {

class SuperKickTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        kick = &SceneObject::Create("Kick").Add<SuperKick>();
    }
    // Gravity is off, so an upward speed read after a push comes from the push and not from a
    // balance with falling.
    RigidBody& Crate(float mass, Vec3 at) {
        SceneObject& crate = SceneObject::Create("Crate");
        crate.GetTransform().SetPosition(at);
        crate.Add<BoxCollider>();
        RigidBody& body = crate.Add<RigidBody>();
        body.SetMass(mass);
        body.SetUseGravity(false);
        return body;
    }
    SuperKick* kick = nullptr;
};

TEST_F(SuperKickTest, WithMassIgnoredALightAndAHeavyBodyGetTheSameKick) {
    // The crates stand 20 m apart so that they can't touch, and ten times the mass must make no
    // difference to the speed.
    RigidBody& bike = Crate(100, {-10, 0, 2});
    RigidBody& car = Crate(1000, {10, 0, 2});
    kick->Push(bike, 1.5f);
    kick->Push(car, 1.5f);
    Frames(1);
    ASSERT_GT(bike.Velocity().z, 1.0f) << "kicked forward";
    EXPECT_NEAR(bike.Velocity().z, car.Velocity().z, 0.05f);
    EXPECT_NEAR(bike.Velocity().y, car.Velocity().y, 0.05f);
    EXPECT_GT(bike.Velocity().y, 0.0f) << "and up";
}

TEST_F(SuperKickTest, EveryKickEndsTheKickStateEvenWithNothingToHit) {
    SuperKick::isInKickState() = true;
    kick->Kick(); // the target left before the hit
    EXPECT_FALSE(SuperKick::isInKickState());
    EXPECT_FALSE(kick->KickConditions()) << "nothing in reach, no button";
}

TEST_F(SuperKickTest, TheKickStateDoesNotOutliveTheKick) {
    SuperKick::isInKickState() = true;
    Engine::Destroy(kick->Owner());
    // The destruction takes effect with the frame, so the state is read after it.
    Frames(1);
    EXPECT_FALSE(SuperKick::isInKickState()) << "a new world starts with the car doors open";
}

// A body that is no vehicle, struck through a part of it, gets a push of its own even as the first thing kicked.
TEST_F(SuperKickTest, ALooseFrameKickedThroughOneOfItsPartsIsShoved) {
    SceneObject& hero = SceneObject::Create("Hero");
    hero.Add<Game::Character::Player>();
    SceneObject& reach = SceneObject::Create("Reach");
    reach.GetTransform().SetParent(&hero.GetTransform());
    // As a trigger, the reach reports what overlaps it without shoving it, so the frame is still
    // where it was placed when the kick comes.
    reach.Add<BoxCollider>().SetTrigger(true);
    SuperKick& heroKick = reach.Add<SuperKick>();

    SceneObject& frameObject = SceneObject::Create("Frame");
    frameObject.GetTransform().SetPosition({0, 0, 1});
    RigidBody& frame = frameObject.Add<RigidBody>();
    frame.SetMass(200);
    frame.SetUseGravity(false);
    SceneObject& panel = SceneObject::Create("Panel");
    panel.GetTransform().SetParent(&frameObject.GetTransform(), false);
    panel.Add<BoxCollider>();
    Frames(3);
    // The target is the panel that owns the collider, while the rigid body is on its parent. The
    // kick therefore has to find the body from the part.
    ASSERT_EQ(heroKick.LastTarget(), &panel) << "the part is in reach";

    // The expectation has to be in place before the kick logs its error.
    Testing::ExpectErrors(1); // the thud of the kick, in a world without sounds
    heroKick.Kick();
    Frames(1);
    EXPECT_GT(frame.Velocity().z, 1.0f) << "the frame flies off";
}

} // namespace
