/*
 * Checks the switches of the hero's flight: the immunities it asks for, the drag and capsule it
 * changes, and the cool-down of the fly buttons. The flight asks the Player for immunity when it
 * starts and gives it back when it stops or is reset, while other effects may hold requests of
 * their own. Most tests therefore start, reset and stop the flight in different orders and check
 * that what remains is what was there before.
 */
#include "support/TestSupport.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/player/Player.h"
#include "game/player/controller/AnimationController.h"

using namespace Engine;
using Game::Character::Player;
using Game::Character::CharacterController::AnimationController;

namespace {

/// A hero's body without an animator: the flight's switches can be thrown, its steps do not run.
class FlightTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject& body = SceneObject::Create("Hero");
        body.Add<RigidBody>();
        body.Add<CapsuleCollider>();
        player = &body.Add<Player>();
        controller = &body.Add<AnimationController>();
        controller->InicializeWithoutDestroyChildAnimator();
        Frames(1);
    }
    Player* player = nullptr;
    AnimationController* controller = nullptr;
};

TEST_F(FlightTest, AFlightHoldsOneImmunityRequestHoweverOftenItRestartsAndTakesNobodyElses) {
    struct Case {
        const char* name;
        bool optionOnFly;
        bool othersRequest; ///< a buff asked for the immunity before the flight
        int restarts;       ///< resets in flight, each followed by the flight starting again
    };
    for (const Case& c :
         {Case{"flight with the option", true, false, 2}, Case{"without it, over a buff", false, true, 1},
          Case{"with it, over a buff", true, true, 3}}) {
        SCOPED_TRACE(c.name);
        // Immunity is a matter of counted requests and not of a single flag, so the buff's request
        // and the flight's can stand side by side.
        if (c.othersRequest) player->SetRDCollInvul(true);
        controller->RDCollInvulOnFly = c.optionOnFly;
        controller->StartSuperFlying();
        EXPECT_EQ(player->RDCollInvul(), c.optionOnFly || c.othersRequest);
        for (int i = 0; i < c.restarts; ++i) {
            // Each reset has to give up the flight's request before the restart takes a new one.
            // One kept too many would outlast the buff's release below, and one given up too many
            // would take the buff's.
            controller->Reset();
            controller->StartSuperFlying();
        }
        controller->StopSuperFlying();
        EXPECT_EQ(player->RDCollInvul(), c.othersRequest) << "only the buff's request is left";
        if (c.othersRequest) player->SetRDCollInvul(false);
        EXPECT_FALSE(player->RDCollInvul()) << "and the buff's release clears it";
    }
}

TEST_F(FlightTest, SwitchingTheOptionOffInFlightReleasesTheFlightsRequestOnce) {
    controller->RDExpInvulOnFly = true;
    controller->StartSuperFlying();
    ASSERT_TRUE(player->RDExpInvul());
    // Gives the request back in the middle of the flight. The stop that follows must remember
    // this, or it would release the buff's request in place of its own.
    controller->SetExplosionInvulStatus(false);
    EXPECT_FALSE(player->RDExpInvul());
    player->SetRDExpInvul(true); // a buff taken afterwards
    controller->StopSuperFlying();
    EXPECT_TRUE(player->RDExpInvul()) << "the stop releases nothing it no longer holds";
}

TEST_F(FlightTest, StoppingTheFlightRestoresDragAndTheUprightCapsuleAsAResetInFlightDoesNot) {
    RigidBody& body = *player->Get<RigidBody>();
    auto& capsule = *player->Get<CapsuleCollider>();
    // Read before the start, because the flight sets the body's drag to 1 for as long as it lasts.
    const float drag = controller->DefaultDrag();
    controller->StartSuperFlying();
    EXPECT_FLOAT_EQ(body.Drag(), 1);
    controller->SetCapsuleToHorizontal(); // sprinting
    controller->Reset();
    EXPECT_EQ(capsule.Direction(), CapsuleAxis::Y) << "a reset that ends the flight stands the capsule up";
    // The reset has ended the flight, so it is started again to check the ordinary stop as well.
    controller->StartSuperFlying();
    controller->StopSuperFlying();
    EXPECT_FLOAT_EQ(body.Drag(), drag);
    EXPECT_FALSE(controller->IsSuperFlying());
}

TEST_F(FlightTest, TheFlyButtonsSwapAtMostOncePerCooldownAndComeBackOnTheirOwn) {
    std::vector<Ref<SceneObject>> buttons{SceneObject::Create("Up"), SceneObject::Create("Down")};
    // Moves the clock past the cool-down of 1 second, counted from the 0 passed as the time of the
    // last switch, so that the first call is let through.
    Seconds(2);
    // Returns the time of the switch, which the caller keeps and passes in again. A call refused
    // by the cool-down returns the time it was given, so repeated presses do not prolong the wait.
    float start = AnimationController::SwitchButtonsState(buttons, 0, 1);
    EXPECT_FALSE(buttons[0]->ActiveSelf());
    EXPECT_FALSE(buttons[1]->ActiveSelf());
    Seconds(0.5f);
    EXPECT_EQ(AnimationController::SwitchButtonsState(buttons, start, 1), start) << "within the cool-down";
    EXPECT_FALSE(buttons[0]->ActiveSelf());
    AnimationController::AutoResetButtonsState(buttons, start, 1);
    EXPECT_FALSE(buttons[0]->ActiveSelf()) << "still cooling down";
    // Now 0.5 + 0.6 = 1.1 seconds have passed since the switch, and the same call that did nothing
    // before shows both buttons again.
    Seconds(0.6f);
    AnimationController::AutoResetButtonsState(buttons, start, 1);
    EXPECT_TRUE(buttons[0]->ActiveSelf());
    EXPECT_TRUE(buttons[1]->ActiveSelf());
}

} // namespace
