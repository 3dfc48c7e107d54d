/*
 * Calls the hero's landing methods directly and reads how strongly the camera dips in answer. The
 * player and the effect manager are separate objects, and the Fall effect's impact velocity is
 * what the tests compare. Both kinds of landing wait for a delay to pass first, so the tests move
 * the clock before they expect a dip. A last test leaps from a vehicle and checks which way hero
 * and camera face.
 */
#include "support/TestSupport.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraManager.h"
#include "game/camera/effects/EffectManager.h"
#include "game/player/Player.h"
#include "game/player/controller/AnimationController.h"

using namespace Engine;
using Game::Character::Player;
using Game::Character::CameraEffects::EffectManager;
using Game::Character::CameraEffects::Fall;

namespace {

/// A hero's body and the camera's effects, without a city to land on: the landings are called as the body's
/// controller calls them when its feet touch the ground.
class LandingTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        effects = &SceneObject::Create("CameraEffects").Add<EffectManager>();
        SceneObject& body = SceneObject::Create("Hero");
        body.Add<RigidBody>();
        body.Add<CapsuleCollider>();
        player = &body.Add<Player>();
        body.Add<Game::Character::CharacterController::AnimationController>().InicializeWithoutDestroyChildAnimator();
        Frames(1);
    }
    /// The view's dip of the last landing, or -1 when none played; it is stopped for the next landing.
    float Dip() {
        // Create hands back the Fall that a landing has already started, which is how its state
        // can be read here.
        Fall& fall = effects->Create<Fall>();
        float felt = fall.Playing() ? fall.ImpactVelocity : -1;
        if (fall.Playing()) fall.Stop();
        return felt;
    }
    EffectManager* effects = nullptr;
    Player* player = nullptr;
};

// The fall speed alone sets the dip: a landing at 12 with 2 sideways still reads 12.
TEST_F(LandingTest, EveryLandingDipsTheViewOnceTheLevelHasSettled) {
    player->OnFallImpact({0, -12, 0});
    EXPECT_EQ(Dip(), -1) << "the drop onto the street as the level appears";
    Seconds(Player::FallEffectDelay + 0.1f);
    for (float speed : {12.0f, 10.0f, 3.0f}) {
        player->OnFallImpact({2, -speed, 0});
        EXPECT_FLOAT_EQ(Dip(), speed) << "a landing at " << speed << " m/s, however soft";
    }
}

// The dip starts at 5: 4.9 straight down gives none. The third case moves at over 13 in all, yet
// its sideways part weighs too little to lift a drop of 4 to that mark.
TEST_F(LandingTest, AHeroLandingDipsTheViewFromItsWeightedSpeedOnly) {
    Seconds(Player::SuperLandingEffectDelay + 0.1f);
    struct Case {
        Vec3 velocity;
        float dip;
    };
    for (const Case& c : {Case{{0, -4.9f, 0}, -1}, Case{{0, -5, 0}, 5}, Case{{9, -4, 9}, -1}}) {
        player->OnFallImpactSuperhero(c.velocity);
        EXPECT_FLOAT_EQ(Dip(), c.dip) << c.velocity.x << ", " << c.velocity.y;
    }
    float health = player->Health.Current;
    player->OnFallImpactSuperhero({0, -30, 0});
    EXPECT_FLOAT_EQ(Dip(), 30);
    EXPECT_FLOAT_EQ(player->Health.Current, health) << "a hero landing never hurts";
}

TEST_F(LandingTest, ALeapFromAHelicopterTurnsTheHeroAndTheViewRound) {
    SceneObject& rig = SceneObject::Create("GameCamera");
    // Kept inactive while it is put together, so that the camera manager has its target by the
    // time it wakes.
    rig.SetActive(false);
    Camera& view = rig.Add<Camera>();
    rig.Add<Game::Character::CameraManager>().CameraTarget = player->GetTransform();
    rig.SetActive(true);
    // A copy taken before the leap, as the hero's own forward turns with him.
    Vec3 facing = player->GetTransform().Forward();
    player->JumpOutFromVehicle(true, 0, false, false, true, true, nullptr);
    Seconds(0.2f);
    // The dot product of two unit vectors is 1 only when they point the same way, so this asks for
    // a full half turn.
    EXPECT_NEAR(Math::Dot(player->GetTransform().Forward(), -facing), 1, 1e-3f) << "the hero lands facing back";
    EXPECT_NEAR(Math::Dot(view.GetTransform().Forward(), player->GetTransform().Forward()), 1, 1e-3f)
        << "and the view turns with him";
}

} // namespace
