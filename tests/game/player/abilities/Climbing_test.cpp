/*
 * Checks the two parts that climbing rests on: the sensors that look for a wall and the tweener
 * that carries a transform to a target over time. The sensors cast a high and a low ray and
 * combine them into one answer, softened by a memory of the last sighting and a limited number of
 * forgiven misses. The tweener advances its moves frame by frame and calls back when one ends.
 * Both depend on time, so the number of frames stepped before each check matters.
 */
#include "support/TestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/player/abilities/ClimbingSensors.h"
#include "game/player/abilities/Tweener.h"

using namespace Engine;
using namespace Game::Character;

namespace {

/// A wall 10 high whose face looks at the body two metres south of it; the sensors look north.
class ClimbingSensorsTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject& wall = SceneObject::Create("Wall");
        // The box spans 0 to 10 in height and 0 to 1 in z. Its near face is therefore at z = 0,
        // and a body at z = -0.6 stands 0.6 in front of it.
        wall.GetTransform().SetPosition({0, 5, 0.5f});
        wall.Add<BoxCollider>().SetSize({10, 10, 1});
        SceneObject& body = SceneObject::Create("Body");
        sensors = &body.Add<ClimbingSensors>();
        sensors->TopPoint = SceneObject::Create("Top", &body.GetTransform()).GetTransform();
        sensors->BottomPoint = SceneObject::Create("Bottom", &body.GetTransform()).GetTransform();
        // With the feet at 9 the two points are at 10.8 and 9.5, one on each side of the wall's
        // top. With the feet at 2 both are level with the wall.
        sensors->TopPoint->SetLocalPosition({0, 1.8f, 0});
        sensors->BottomPoint->SetLocalPosition({0, 0.5f, 0});
        sensors->playerTransform = body.GetTransform();
        StandAt(2);
    }
    /// Feet at `height`, 0.6 from the wall's face.
    void StandAt(float height) { sensors->GetTransform().SetPosition({0, height, -0.6f}); }
    void Away() { sensors->GetTransform().SetPosition({0, 2, -5}); }
    // Runs a frame before asking, so that the answer is about the place the body was just moved
    // to.
    ClimbingSensors::Answer Check() {
        Frames(1);
        return sensors->CheckWall();
    }

    ClimbingSensors* sensors = nullptr;
};

TEST_F(ClimbingSensorsTest, BothRaysOnTheWallMeanAWallAndOnlyTheLowOneMeansTheTopEdge) {
    StandAt(9); // the high ray passes over the top at 10
    ClimbingSensors::Answer edge = Check();
    EXPECT_FALSE(edge.hasWall);
    EXPECT_TRUE(edge.shouldClimbToTop);
    StandAt(2);
    ClimbingSensors::Answer face = Check();
    EXPECT_TRUE(face.hasWall);
    EXPECT_FALSE(face.shouldClimbToTop);
}

TEST_F(ClimbingSensorsTest, TenMissesAreForgivenOverAWholeClimbThenTheWallIsLost) {
    ASSERT_TRUE(Check().hasWall);
    Away();
    // Half of the ten misses are used here and the other half after the wall was seen again, which
    // shows that one count runs through the whole climb. The eleventh miss loses the wall.
    for (int miss = 0; miss < 5; ++miss) EXPECT_TRUE(Check().hasWall) << "miss " << miss;
    StandAt(2);
    ASSERT_TRUE(Check().hasWall);
    // Seeing the wall again does not give the forgiven misses back.
    Away();
    for (int miss = 5; miss < 10; ++miss) EXPECT_TRUE(Check().hasWall) << "miss " << miss;
    EXPECT_FALSE(Check().hasWall);
}

TEST_F(ClimbingSensorsTest, AnAnswerOlderThanHalfASecondIsForgotten) {
    ASSERT_TRUE(Check().hasWall);
    // Nobody asks during these 0.6 seconds, so the last sighting is older than the half second it
    // is kept. A first miss, which would be forgiven right after a sighting, then loses the wall
    // at once.
    Seconds(0.6f);
    Away();
    EXPECT_FALSE(sensors->CheckWall().hasWall);
}

TEST_F(ClimbingSensorsTest, JumpingOffBlindsBothRaysForASecond) {
    ASSERT_TRUE(Check().hasWall);
    sensors->DisableSensorsForJumpOffTheWall();
    // The two waits lie on either side of the one-second limit: 0.9 s and a frame is still blind,
    // and another 0.2 s brings sight back.
    Seconds(0.9f);
    EXPECT_FALSE(Check().hasWall);
    Seconds(0.2f);
    EXPECT_TRUE(Check().hasWall);
}

class TweenerTest : public Testing::WorldTest {};

TEST_F(TweenerTest, AMoveEndsExactlyAtItsTargetAndCallsBackOnce) {
    Transform& moved = SceneObject::Create("Moved").GetTransform();
    int finished = 0;
    Tweener& tweener = Tweener::Instance();
    EXPECT_EQ(&Tweener::Instance(), &tweener) << "one tweener for the scene";
    tweener.MoveTo(moved, {0, 3, 0}, 0.2f, [&] {
        ++finished;
        // A move started from the callback joins after the walk.
        tweener.MoveTo(moved, {0, 3, 3}, 0.1f, nullptr);
    });
    // A frame is 1/60 s, so six make 0.1 s, half of the move. Seven more make thirteen, one past
    // the twelve that the move takes.
    Frames(6);
    EXPECT_NEAR(moved.Position().y, 1.5f, 0.01f) << "half way after half the time";
    Frames(7);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(moved.Position().y, 3, 1e-4f);
    // Ten frames cover the six of the second move. The first callback must not run again, and no
    // move may be left in the list.
    Frames(10);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(moved.Position().z, 3, 1e-4f);
    EXPECT_EQ(tweener.Running(), 0u);
}

TEST_F(TweenerTest, AMoveOfWholeStepsCallsBackInItsLastStepStandingOnTheTarget) {
    // The summed steps of 0.75 s and 0.9 s come to a hair less than the time itself.
    Tweener& tweener = Tweener::Instance();
    for (int steps : {12, 45, 54}) {
        Transform& moved = SceneObject::Create("Moved").GetTransform();
        int finished = 0;
        tweener.MoveTo(moved, {0, 2, 0}, float(steps) / 60.0f, [&] { ++finished; });
        // Stops one step short to show that the move does not end early. The next frame has to end
        // it even where the summed time falls slightly below the duration, so a bare comparison of
        // the two would come a step late.
        Frames(steps - 1);
        EXPECT_EQ(finished, 0) << steps << " steps";
        Frames(1);
        EXPECT_EQ(finished, 1) << steps << " steps";
        EXPECT_FLOAT_EQ(moved.Position().y, 2) << steps << " steps";
        EXPECT_EQ(tweener.Running(), 0u);
    }
}

TEST_F(TweenerTest, ATurnEndsOnItsRotationAndTheTweenerLivesUnderTheCameraRoot) {
    Transform& turned = SceneObject::Create("Turned").GetTransform();
    Tweener& tweener = Tweener::Instance();
    ASSERT_NE(tweener.GetTransform().Parent(), nullptr);
    EXPECT_EQ(tweener.GetTransform().Parent()->Owner().Name(), "GameCamera");
    bool finished = false;
    // A quarter turn about the vertical axis, so half of the time should give 45 degrees.
    Quat quarter = Math::Euler({0, 90, 0});
    tweener.RotateTo(turned, quarter, 0.2f, [&] { finished = true; });
    Frames(6);
    EXPECT_NEAR(Math::Angle(turned.Rotation(), Math::Identity), 45, 2) << "half way after half the time";
    EXPECT_FALSE(finished);
    Frames(7);
    EXPECT_TRUE(finished);
    EXPECT_NEAR(Math::Angle(turned.Rotation(), quarter), 0, 0.01f);
}

} // namespace
