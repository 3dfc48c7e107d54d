#include "WorldPlaytest.h"

#include "engine/input/InputRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/camera/CameraManager.h"
#include "game/interface/DangerIndicator.h"
#include "game/player/Player.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"

using namespace Engine;
using namespace Testing;
using Game::Character::Player;
using Game::Character::PlayerManager;

namespace {

class PlayerPlaytest : public WorldPlaytest {
protected:
    /// Boots into the world and waits for the hero to stand there (the world may be loaded afresh once).
    /// Puts the body `height` above the ground under (x, z) and returns the ground's height there.
    float PlaceAbove(float x, float z, float height) {
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast({x, 200, z}, Math::Down, hit, 400, Layers::Mask({"Terrain", "SimpleStaticObject"}),
                                     TriggerInteraction::Ignore));
        player->GetTransform().SetPosition(hit.Point + Vec3(0, height, 0));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        return hit.Point.y;
    }
    /// What the look pad writes while a finger drags it for one frame.
    void Look(Vec2 input) {
        InputRegistry::Current().SetAxis("Horizontal_R", input.x);
        InputRegistry::Current().SetAxis("Vertical_R", input.y);
        Frames(1);
        InputRegistry::Current().SetAxis("Horizontal_R", 0);
        InputRegistry::Current().SetAxis("Vertical_R", 0);
    }
};

TEST_F(PlayerPlaytest, TheHeroStandsOnTheStreetWhereTheGameStarts) {
    StartInWorld();
    Seconds(2);
    Vec3 at = player->GetTransform().Position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + Vec3(0, 1, 0), Math::Down, hit, 3, Layers::Mask({"Terrain"}),
                                 TriggerInteraction::Ignore));
    EXPECT_NEAR(at.y, hit.Point.y, 0.1f) << "the feet rest on the ground";
    EXPECT_TRUE(player->AnimController()->AnimOnGround());
    EXPECT_FALSE(player->IsSwiming);
    EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max);
    Screenshot("player-start");
}

TEST_F(PlayerPlaytest, AFallFromARoofHurtsAndKnocksTheHeroDownOnce) {
    StartInWorld();
    Seconds(6); // landings in the first seconds after loading are soft on the camera only
    float ground = PlaceAbove(-20, 40, 12);
    float before = player->Health.Current;
    ASSERT_TRUE(RunUntil([&] { return !player->AnimController()->AnimOnGround(); }, std::chrono::seconds(1)));
    ASSERT_TRUE(
        RunUntil([&] { return player->AnimController()->AnimOnGround() || !player->Owner().ActiveInHierarchy(); },
                 std::chrono::seconds(4)));
    Frames(2);
    float lost = before - player->Health.Current;
    EXPECT_GE(lost, 17.0f);
    EXPECT_LE(lost, 29.0f);
    EXPECT_FALSE(player->Dead);
    EXPECT_GT(player->GetTransform().Position().y, ground - 0.5f);
}

TEST_F(PlayerPlaytest, ASwimmerFloatsBelowTheSurfaceAndTiresThenDrownsAndWakesAtAPort) {
    StartInWorld();
    // Out in the sea south of the harbour.
    player->GetTransform().SetPosition({40, -2, -360});
    player->Get<RigidBody>()->SetVelocity(Vec3(0));
    ASSERT_TRUE(RunUntil([&] { return player->IsSwiming; }, std::chrono::seconds(3)));
    Seconds(2);
    EXPECT_NEAR(player->GetTransform().Position().y, -1.2f - 1.6f, 0.15f) << "afloat 1.6 below the surface";
    float stamina = player->stats.stamina.Current;
    Seconds(5);
    EXPECT_NEAR(stamina - player->stats.stamina.Current, 0.4f * 5, 0.2f);
    bool died = false;
    Game::Character::PlayerDieManager::Instance()->PlayerDiedEvent.Add(*player, [&](float) { died = true; });
    player->stats.stamina.Set(0);
    float health = player->Health.Current;
    Seconds(1);
    EXPECT_NEAR(health - player->Health.Current, player->Health.Max / 10, 1.5f) << "a tenth of the maximum a second";
    ASSERT_TRUE(RunUntil([&] { return died; }, std::chrono::seconds(15)));
    ASSERT_TRUE(RunUntil([&] { return !player->Dead; }, std::chrono::seconds(5)));
    Vec3 port = World::Current().FindObject("Port1")->GetTransform().Position();
    EXPECT_LT(Math::Distance(player->GetTransform().Position(), port), 2.0f) << "the nearest port takes the swimmer";
    EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max);
    EXPECT_NEAR(player->stats.stamina.Current, player->stats.stamina.Max, 0.1f);
}

TEST_F(PlayerPlaytest, TheKeysRunTheHeroThroughTheStreets) {
    StartInWorld();
    Seconds(1);
    Vec3 from = player->GetTransform().Position();
    PressKey("W");
    Seconds(3);
    Screenshot("player-running");
    ReleaseKey("W");
    Seconds(1);
    Vec3 to = player->GetTransform().Position();
    float travelled = Math::Length(Vec3(to.x - from.x, 0, to.z - from.z));
    EXPECT_GT(travelled, 4.0f) << "three seconds of running";
    EXPECT_TRUE(player->AnimController()->AnimOnGround());
}

TEST_F(PlayerPlaytest, TheHeroTakesOffFliesAlongTheViewAndIsHurtAboveTheCeiling) {
    StartInWorld();
    auto* controller = player->AnimController();
    RigidBody* body = player->Get<RigidBody>();
    TapKey("V");
    ASSERT_TRUE(RunUntil([&] { return controller->IsSuperFlying(); }, std::chrono::seconds(1))) << "V takes off";
    Frames(2);
    EXPECT_FALSE(body->UseGravity()) << "the flight holds the body up";
    EXPECT_FLOAT_EQ(body->Drag(), 1);
    SceneObject* wings = controller->Wings.Get();
    ASSERT_TRUE(wings);
    ASSERT_TRUE(RunUntil([&] { return wings->ActiveSelf(); }, std::chrono::seconds(1))) << "the wings unfold";

    // Look up and push forward: the hero climbs along the view at the flight's speed.
    Transform& view = Game::Character::CameraManager::Instance()->ViewCamera->GetTransform();
    for (int i = 0; i < 120 && view.Forward().y < 0.35f; ++i) Look({0, 0.02f});
    ASSERT_GT(view.Forward().y, 0.35f) << "the look pad pitches the view up";
    float startY = player->GetTransform().Position().y;
    PressKey("W");
    for (int i = 0; i < 120; ++i) // the view keeps looking up while the hero flies
        if (view.Forward().y < 0.35f)
            Look({0, 0.02f});
        else
            Frames(1);
    float speed = Math::Length(body->Velocity());
    EXPECT_NEAR(speed, 8.0f, 1.0f) << "full stick flies at the flight speed";
    EXPECT_GT(player->GetTransform().Position().y, startY + 2) << "the view pitched up lifts the hero";
    Screenshot("flight-over-the-city");
    ReleaseKey("W");

    // Above the ceiling the air burns and the screen warns.
    Vec3 at = player->GetTransform().Position();
    player->GetTransform().SetPosition({at.x, controller->MaxHigh + 5, at.z});
    body->SetPosition({at.x, controller->MaxHigh + 5, at.z});
    Frames(3);
    float health = player->Health.Current;
    Seconds(1);
    EXPECT_NEAR(health - player->Health.Current, controller->OverHighDamagePerTic, 3.0f);
    ASSERT_TRUE(Game::UI::DangerIndicator::Instance());
    EXPECT_TRUE(Game::UI::DangerIndicator::Instance()->IsActive());
    Screenshot("flight-danger");

    // V again lands the flight: gravity back, wings away, upright capsule.
    body->SetPosition({at.x, at.y + 1, at.z});
    player->GetTransform().SetPosition({at.x, at.y + 1, at.z});
    Seconds(1.2);
    TapKey("V");
    ASSERT_TRUE(RunUntil([&] { return !controller->IsSuperFlying(); }, std::chrono::seconds(1)));
    EXPECT_TRUE(body->UseGravity());
    EXPECT_FLOAT_EQ(body->Drag(), controller->DefaultDrag());
    Frames(3);
    EXPECT_FALSE(Game::UI::DangerIndicator::Instance()->IsActive());
    ASSERT_TRUE(RunUntil([&] { return controller->AnimOnGround(); }, std::chrono::seconds(6)));
    Seconds(0.5);
    EXPECT_FALSE(wings->ActiveSelf()) << "the wings fold once the flight's clips have faded out";
}

TEST_F(PlayerPlaytest, AFallFromHighGlidesForwardUnderTheFlyCameraAndLands) {
    StartInWorld();
    Seconds(5);
    auto* controller = player->AnimController();
    Vec3 from = player->GetTransform().Position();
    PlaceAbove(from.x, from.z, 30);
    ASSERT_TRUE(RunUntil([&] { return controller->IsGliding(); }, std::chrono::seconds(2))) << "a high fall glides";
    auto* cameras = Game::Character::CameraManager::Instance();
    ASSERT_TRUE(cameras && cameras->GetCurrentCameraMode());
    EXPECT_EQ(cameras->GetCurrentCameraMode()->Type(), Game::Character::Modes::Type::Fly);
    Frames(10);
    Vec3 v = player->Get<RigidBody>()->Velocity();
    EXPECT_NEAR(Math::Length(Vec3(v.x, 0, v.z)), controller->superheroAirSpeed, 0.6f) << "carried forward";
    EXPECT_LT(v.y, 0.0f) << "gliding does not stop the fall";
    Screenshot("glide");
    ASSERT_TRUE(RunUntil([&] { return !controller->IsGliding(); }, std::chrono::seconds(6)));
    ASSERT_TRUE(RunUntil([&] { return controller->AnimOnGround() || !player->Owner().ActiveInHierarchy(); },
                         std::chrono::seconds(3)));
    EXPECT_GT(Math::Length(player->GetTransform().Position() - from), 5.0f) << "the glide went somewhere";
}

} // namespace
