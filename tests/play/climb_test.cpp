#include "WorldPlaytest.h"
#include "art/city/BuildingMesh.h"
#include "art/city/CityDescription.h"
#include "art/city/CityLayout.h"
#include "art/city/LandmarkMesh.h"
#include "art/kit/TriangleTree.h"

#include "engine/animation/Animator.h"
#include "engine/input/InputRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Ui.h"
#include "game/camera/CameraManager.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/weapons/Weapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/damage/DamageType.h"
#include "game/player/Player.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/abilities/Rope.h"
#include "game/player/aiming/TargetManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/player/sensors/SurfaceSensor.h"
#include "game/vehicles/DrivableCar.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

using namespace Engine;
using namespace Testing;
using Game::Character::CameraManager;
using Game::Character::Player;
using Game::Character::PlayerManager;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::AnimState;
using Game::Character::CharacterController::TargetManager;
using RopeState = AnimationController::RopeShootState;

namespace {

/// The middle of the Downtown Spire, on its own ground east of the towers' grid; its base is 22 m square.
constexpr Vec2 SpireAt{94.1f, 23.9f};

/// The world with its hero, who can climb walls and throw the rope.
class ClimbPlaytest : public WorldPlaytest {
protected:
    void StartInWorld() {
        WorldPlaytest::StartInWorld({640, 360});
        Seconds(5); // landings in the first seconds are soft on the camera only
    }
    AnimationController& Controller() const { return *player->AnimController(); }
    Vec3 Feet() const { return player->GetTransform().Position(); }
    /// Stands the hero on the street at (x, z), facing `heading` degrees, with the camera behind.
    void StandAt(float x, float z, float heading) {
        RaycastHit hit;
        ASSERT_TRUE(
            Physics::Raycast({x, 100, z}, Math::Down, hit, 200, Layers::Mask({"Terrain"}), TriggerInteraction::Ignore));
        player->GetTransform().SetPosition(hit.Point + Vec3(0, 0.05f, 0));
        player->GetTransform().SetEuler({0, heading, 0});
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        CameraManager::Instance()->GetCurrentCameraMode()->Reset();
        Seconds(1);
    }
    /// The ray of the rope crosshair, as a throw now would take it.
    Ray RopeRay() const {
        Camera& camera = *CameraManager::Instance()->ViewCamera;
        return camera.ScreenPointToRay(TargetManager::Instance()->RopeAimPosition());
    }
    /// Turns the view with the look axes, as the look pad does, until the rope crosshair is on `point` and stays
    /// there with the pad let go for ten frames: the camera may still be settling behind a hero just put down.
    bool AimRopeAt(Vec3 point) {
        for (int frame = 0, steady = 0; frame < 600; ++frame) {
            Ray ray = RopeRay();
            Vec3 want = Math::Normalize(point - ray.Origin);
            Vec3 have = Math::Normalize(ray.Direction);
            float yaw = Math::DeltaAngle(std::atan2(have.x, have.z) * Math::Rad2Deg,
                                         std::atan2(want.x, want.z) * Math::Rad2Deg);
            float pitch = (std::asin(want.y) - std::asin(have.y)) * Math::Rad2Deg;
            if (std::abs(yaw) < 0.5f && std::abs(pitch) < 0.5f) {
                if (++steady == 10) return true;
                Look({0, 0});
                continue;
            }
            steady = 0;
            Look({Math::Clamp(yaw * 0.004f, -0.1f, 0.1f), Math::Clamp(pitch * 0.004f, -0.1f, 0.1f)});
        }
        Look({0, 0});
        return false;
    }
    void Look(Vec2 input) {
        InputRegistry::Current().SetAxis("Horizontal_R", input.x);
        InputRegistry::Current().SetAxis("Vertical_R", input.y);
        Frames(1);
    }
    bool RopeLineShown() const {
        auto* line = player->Owner().GetTransform().Find("Rope")->Owner().Get<LineRenderer>();
        return line && line->Enabled();
    }
    /// The hero is in no state that holds the controls: on the ground, no rope, and a jump leaves the ground.
    void ExpectFreeOnTheGround() {
        // A hard landing knocks the body down first; it gets up on its own.
        EXPECT_TRUE(RunUntil([&] { return player->Owner().ActiveInHierarchy() && Controller().AnimOnGround(); },
                             std::chrono::seconds(10)))
            << "lands; at " << Feet().x << " " << Feet().y << " " << Feet().z << " active "
            << player->Owner().ActiveInHierarchy() << " state " << int(Controller().CurAnimState()) << " rope "
            << int(Controller().CurrentRopeState()) << " swimming " << player->IsSwiming;
        EXPECT_FALSE(Controller().IsRopeFlying());
        EXPECT_EQ(Controller().CurrentRopeState(), RopeState::Default);
        EXPECT_NE(Controller().CurAnimState(), AnimState::WallClimb);
        EXPECT_TRUE(Controller().CanShootInCurrentState()) << "the weapon can fire";
        // A fall that kills wakes him at the hospital once the death screen has gone; the jump waits for its
        // button, as a player's thumb does.
        EXPECT_TRUE(RunUntil([] { return Engine::Ui::FindControl("Jump").has_value(); }, std::chrono::seconds(15)))
            << "the jump button shows";
        Seconds(0.5);
        float before = Feet().y;
        PressKey("Space");
        bool jumped = RunUntil([&] { return Feet().y > before + 1; }, std::chrono::seconds(1));
        ReleaseKey("Space");
        EXPECT_TRUE(jumped) << "a jump lifts the hero";
        // Down again, or holding on to roof gear in the way.
        EXPECT_TRUE(RunUntil([&] { return Controller().AnimOnGround() || Controller().IsWallClimbing(); },
                             std::chrono::seconds(3)));
    }

    /// Throws the rope at `point` with a tap of its key, as a player would; false when no throw started.
    bool ThrowAt(Vec3 point) {
        if (!AimRopeAt(point)) return false;
        PressKey("Q");
        bool thrown = RunUntil([&] { return Controller().CurrentRopeState() != RopeState::Default; },
                               std::chrono::milliseconds(200));
        ReleaseKey("Q");
        return thrown;
    }
    /// A wall ahead of `from` along `direction`, on a building.
    bool WallAhead(Vec3 from, Vec3 direction, RaycastHit& hit, float reach = 100) const {
        return Physics::Raycast(from, direction, hit, reach, Layers::Mask({"SimpleStaticObject"}),
                                TriggerInteraction::Ignore);
    }
    /// Stands the hero `back` metres west of the Spire base's west face, facing it; that face's x.
    float FaceTheSpireBase(float back) {
        StandAt(SpireAt.x - 11 - back, SpireAt.y, 90);
        RaycastHit face;
        EXPECT_TRUE(WallAhead(Feet() + Vec3(0, 1, 0), Math::Right, face, back + 5)) << "the base ahead";
        return face.Point.x;
    }
    /// Stands the hero on open ground 30 m south of a tower west of the Spire, facing it; the spot on the tower's
    /// south face 4 m under its roof that the rope is thrown at.
    Vec3 FaceTheTower() {
        StandAt(43.3f, 33.5f, 0);
        RaycastHit face, top;
        EXPECT_TRUE(WallAhead(Feet() + Vec3(0, 1.5f, 0), Math::Forward, face, 40)) << "the tower ahead";
        EXPECT_NEAR(face.Point.z - Feet().z, 30, 1) << "30 m off";
        EXPECT_TRUE(WallAhead(Vec3(face.Point.x, 200, face.Point.z + 1), Math::Down, top, 200)) << "its roof";
        TowerRoof = top.Point.y;
        return {face.Point.x, TowerRoof - 4, face.Point.z + 0.1f};
    }
    float TowerRoof = 0;
    Game::WeaponNameList HeldWeapon() const {
        const Game::Weapon* held = PlayerManager::Instance()->WeaponController->currentWeapon.Get();
        return held ? held->WeaponNameInList : Game::WeaponNameList::None;
    }
    bool RopeLineGone() const { return !RopeLineShown(); }
    SceneObject& Button(const std::string& path) const {
        return *World::Current().FindObject("UI/Canvas/Game/Controls/Character/" + path);
    }
    /// A loose crate of 20 kg, the kind of thing the rope yanks.
    static SceneObject& SpawnCrate(Vec3 at) {
        SceneObject& crate = SceneObject::Create("Crate");
        crate.SetLayer(Layers::FromName("SmallDynamic"));
        crate.GetTransform().SetPosition(at);
        crate.Add<BoxCollider>().SetSize(Vec3(1));
        crate.Add<RigidBody>().SetMass(20);
        auto& renderer = crate.Add<MeshRenderer>();
        renderer.SharedMesh = MeshLibrary::Get("Box");
        renderer.SetMaterial(Material::Make(Color::Hex(0xB5573F)));
        return crate;
    }
};

// The Downtown Spire's base, 6 high, from the open ground west of it: the hero runs east at its west face.
TEST_F(ClimbPlaytest, ARunningJumpAtAWallClimbsItAndTheTopEdgeLiftsTheHeroOntoTheRoof) {
    StartInWorld();
    const float wall = FaceTheSpireBase(5);
    RaycastHit top;
    ASSERT_TRUE(WallAhead(Vec3(wall + 0.5f, Feet().y + 20, Feet().z), Math::Down, top, 20));
    const float roof = top.Point.y;
    ASSERT_NEAR(roof - Feet().y, 6, 0.5f) << "the base's top";
    PressKey("W");
    ASSERT_TRUE(RunUntil([&] { return Feet().x > wall - 2; }, std::chrono::seconds(3)));
    TapKey("Space");
    ASSERT_TRUE(RunUntil([&] { return Controller().IsWallClimbing(); }, std::chrono::seconds(2)))
        << "clinging to the wall";
    Seconds(0.5);
    Screenshot("climb-wall", 2);
    EXPECT_TRUE(Controller().hasWall());
    ASSERT_TRUE(RunUntil([&] { return Feet().y > roof && Feet().x > wall + 0.3f; }, std::chrono::seconds(12)))
        << "over the edge; at " << Feet().x << " " << Feet().y << " " << Feet().z;
    ReleaseKey("W");
    ASSERT_TRUE(RunUntil([&] { return Controller().AnimOnGround(); }, std::chrono::seconds(3)));
    EXPECT_NEAR(Feet().y, roof, 0.2f) << "standing on the roof";
    Seconds(0.5); // the hands come down from the wall
    Screenshot("climb-roof", 2);
    ExpectFreeOnTheGround();
}

// A house's side wall, run at and climbed: its roof's eaves jut out over the wall, and the climber's head met
// them with the high sensor still on the wall, so he hung under the gutter with the key held for good. The
// eaves end the climb as the upper edge does, and the lift puts him on the roof.
TEST_F(ClimbPlaytest, AHouseWallClimbedUpToItsEavesLiftsTheHeroOntoItsRoof) {
    StartInWorld();
    Art::City::CityDescription description;
    ASSERT_TRUE(Art::City::CityDescription::Load("city/Island", description));
    const Art::City::CityLayout city = Art::City::BuildLayout(description);
    const LayerMask solid = Layers::Mask({"Default", "SimpleStaticObject", "ComplexStaticObject", "Terrain"});
    int climbed = 0;
    bool shown = false;
    for (const Art::City::Building& house : city.Buildings) {
        if (house.Style != Art::City::BuildingStyle::House || house.Driveway != 0) continue;
        // Three metres out from the middle of a side wall, which has no door, facing it.
        const Vec2 side = house.Footprint.Axis;
        const Vec2 at = house.Footprint.Center + side * (house.Footprint.Half.x + 3);
        StandAt(at.x, at.y, std::atan2(-side.x, -side.y) * Math::Rad2Deg);
        PressKey("W");
        Seconds(0.6);
        TapKey("Space");
        if (!RunUntil([&] { return Controller().IsWallClimbing(); }, std::chrono::seconds(3))) {
            ReleaseKey("W"); // a hedge or a neighbour's wall in the way: the next house
            continue;
        }
        SCOPED_TRACE(testing::Message() << "the house at " << house.Footprint.Center.x << " "
                                        << house.Footprint.Center.y << ", " << house.Height << " m high");
        const auto inside = [&] {
            const Vec2 off = Vec2{Feet().x, Feet().z} - house.Footprint.Center;
            return std::abs(off.x * side.x + off.y * side.y) < house.Footprint.Half.x - 0.1f;
        };
        // From the first hold on the wall to a second after he stands on the roof, the longest run of frames in
        // which something solid lies between the camera and his chest, and how many of that second's frames.
        int hiddenFor = 0, longestHidden = 0, hiddenOnTheRoof = 0;
        const auto watch = [&] {
            const Vec3 lens = CameraManager::Instance()->ViewCamera->GetTransform().Position();
            const Vec3 chest = Feet() + Vec3(0, 1.3f, 0);
            const float apart = Math::Distance(lens, chest);
            const bool hidden = apart > 0.01f && Physics::Raycast(lens, (chest - lens) / apart, apart, solid,
                                                                  TriggerInteraction::Ignore);
            hiddenFor = hidden ? hiddenFor + 1 : 0;
            longestHidden = std::max(longestHidden, hiddenFor);
        };
        EXPECT_TRUE(RunUntil(
            [&] {
                watch();
                return !Controller().IsWallClimbing() && Controller().AnimOnGround() && inside();
            },
            std::chrono::seconds(10)))
            << "over the eaves; feet at " << Feet().x << " " << Feet().y << " " << Feet().z;
        ReleaseKey("W");
        for (int frame = 0; frame < 60; ++frame) Frames(1), watch(), hiddenOnTheRoof += hiddenFor > 0;
        std::printf("%.1f m house: hidden for %d frames at most, %d of the second on its roof\n", house.Height,
                    longestHidden, hiddenOnTheRoof);
        // Near the ridge the roof rises higher over the eaves than the lift's end was looked for from, and the lift
        // put him on the walls' top inside the roof, where the camera saw nothing of him but the gable.
        RaycastHit roof;
        ASSERT_TRUE(Physics::Raycast(Feet() + Vec3(0, 10, 0), Math::Down, roof, 20, solid, TriggerInteraction::Ignore));
        EXPECT_NEAR(roof.Point.y, Feet().y, 0.2f) << "he stands on the roof's tiles, not inside it";
        // The lift carries him through the eaves' edge in 0.2 s; the camera, below them, sees him again as it
        // rises after him.
        EXPECT_LE(longestHidden, 12) << "the roof hid him from the camera";
        EXPECT_LE(hiddenOnTheRoof, 2) << "standing on the roof, hidden from the camera";
        EXPECT_GT(Feet().y, house.Base + house.Height - 0.2f) << "up on the roof";
        if (house.Height > 5 && !shown) shown = true, Screenshot("climb-house-roof", 2); // a storey up
        if (++climbed == 4) break;
        TapKey("Space");
        Seconds(3);
    }
    EXPECT_EQ(climbed, 4) << "four houses' walls climbed";
}

// A hero put down on each kind of flat roof, and on the Spire's first terrace, stands where the roof is drawn: the
// cornice slab that covers a roof was drawn 0.3 m above the roof he walks on (0.8 m for the Spire's bands), and
// buried his feet to the ankles or the knees.
TEST_F(ClimbPlaytest, AHeroOnAFlatRoofOrTheSpiresTerraceStandsOnItsDrawnSurfaceNotInIt) {
    StartInWorld();
    Art::City::CityDescription description;
    ASSERT_TRUE(Art::City::CityDescription::Load("city/Island", description));
    const Art::City::CityLayout city = Art::City::BuildLayout(description);
    struct Roof {
        std::string Name;
        Art::TriangleTree Drawn;
        std::vector<Vec2> Spots;                         ///< places on it to try, clear of the roof gear or not
        float Level = std::numeric_limits<float>::max(); ///< metres up to the roof, where it is flat all over
    };
    std::vector<Roof> roofs;
    using Art::City::BuildingStyle;
    const std::pair<BuildingStyle, const char*> kinds[] = {{BuildingStyle::Tower, "a tower's roof"},
                                                           {BuildingStyle::Brick, "a brick row's roof"},
                                                           {BuildingStyle::Hotel, "a hotel's roof"}};
    for (auto [style, name] : kinds) {
        const auto house = std::find_if(city.Buildings.begin(), city.Buildings.end(),
                                        [&](const Art::City::Building& b) { return b.Style == style; });
        ASSERT_NE(house, city.Buildings.end());
        const Vec2 along = house->Footprint.Axis, across{-along.y, along.x}, half = house->Footprint.Half;
        std::vector<Vec2> spots;
        for (float a : {0.3f, -0.3f})
            for (float b : {0.3f, -0.3f})
                spots.push_back(house->Footprint.Center + along * half.x * a + across * half.y * b);
        roofs.push_back(
            {name, Art::TriangleTree(Art::City::BuildBuilding(*house).Mesh), spots, house->Base + house->Height});
    }
    const auto spire = std::find_if(city.Landmarks.begin(), city.Landmarks.end(),
                                    [](const Art::City::Landmark& l) { return l.Name == "Spire"; });
    ASSERT_NE(spire, city.Landmarks.end());
    // Between the first stage's wall (9 m out) and the second's (6.5 m).
    roofs.push_back(
        {"the Spire's terrace",
         Art::TriangleTree(Art::City::BuildLandmark(city, *spire).Mesh),
         {Vec2(spire->Position.x + 7.75f, spire->Position.z), Vec2(spire->Position.x - 7.75f, spire->Position.z)}});
    for (const Roof& roof : roofs) {
        SCOPED_TRACE(roof.Name);
        int stood = 0;
        for (Vec2 spot : roof.Spots) {
            RaycastHit top;
            ASSERT_TRUE(WallAhead({spot.x, 200, spot.y}, Math::Down, top, 200));
            const float drawn = 200 - roof.Drawn.Cast({spot.x, 200, spot.y}, Math::Down, 200);
            // A plant room or a tank there, drawn or solid.
            if (drawn > top.Point.y + 1 || top.Point.y > roof.Level + 0.5f) continue;
            player->GetTransform().SetPosition(top.Point + Vec3(0, 0.3f, 0));
            player->Get<RigidBody>()->SetVelocity(Vec3(0));
            ASSERT_TRUE(RunUntil([&] { return Controller().AnimOnGround(); }, std::chrono::seconds(2)));
            Seconds(1);
            // What he stands on is what the ground probe under his feet finds; the same must be drawn there.
            const float ground = Controller().SurfaceSensor->CurrGroundSurfaceHeight();
            EXPECT_NEAR(ground, top.Point.y, 0.02f) << "standing on the roof";
            // Put down 0.3 m over it, he lands where the probe first finds the roof and is pulled down from there.
            EXPECT_NEAR(Feet().y, top.Point.y, 0.02f) << "his soles on the roof a second after landing, not over it";
            const float underHim = 200 - roof.Drawn.Cast({Feet().x, 200, Feet().z}, Math::Down, 200);
            EXPECT_NEAR(underHim, ground, 0.03f)
                << "the roof drawn above or below his soles at " << Feet().x << " " << Feet().y << " " << Feet().z;
            EXPECT_GT(underHim, ground + 0.01f) << "drawn in the solid roof's own plane, the two would flicker";
            if (stood++ == 0) Screenshot("climb-on-roof-" + std::to_string(&roof - roofs.data()), 2);
        }
        EXPECT_GT(stood, 0) << "stood somewhere clear of the roof gear";
    }
}

// The same wall, jumped at with Space held and the pistol drawn: the hands are freed for the wall at once, the
// hero only clings once the jump is let go, and standing on the roof he draws the pistol again.
TEST_F(ClimbPlaytest, AJumpHeldAgainstAWallPutsTheGunAwayForTheClimbAndTheRoofGivesItBack) {
    StartInWorld();
    const float wall = FaceTheSpireBase(5);
    PlayerManager::Instance()->WeaponController->ChooseSlot(2);
    Frames(2);
    ASSERT_EQ(HeldWeapon(), Game::WeaponNameList::ServicePistol);
    PressKey("W");
    ASSERT_TRUE(RunUntil([&] { return Feet().x > wall - 2; }, std::chrono::seconds(3)));
    PressKey("Space");
    ASSERT_TRUE(RunUntil([&] { return Controller().hasWall(); }, std::chrono::seconds(2))) << "at the wall";
    EXPECT_TRUE(RunUntil([&] { return HeldWeapon() == Game::WeaponNameList::Fists; }, std::chrono::milliseconds(200)))
        << "the gun is put away while rising against the wall";
    Seconds(0.2);
    Screenshot("climb-jump-held", 2);
    EXPECT_FALSE(Controller().IsWallClimbing()) << "no clinging while the jump is held";
    ReleaseKey("Space");
    EXPECT_TRUE(RunUntil([&] { return Controller().IsWallClimbing(); }, std::chrono::seconds(2)))
        << "clinging once it is let go";
    EXPECT_EQ(HeldWeapon(), Game::WeaponNameList::Fists) << "bare hands on the wall";
    const bool onRoof =
        RunUntil([&] { return Feet().x > wall + 0.3f && Controller().AnimOnGround(); }, std::chrono::seconds(12));
    ReleaseKey("W");
    ASSERT_TRUE(onRoof) << "over the edge; at " << Feet().x << " " << Feet().y << " " << Feet().z;
    Frames(2);
    EXPECT_EQ(HeldWeapon(), Game::WeaponNameList::ServicePistol) << "the pistol is back in hand on the roof";
}

// A tower of some 49 m west of the Spire, thrown at from the open ground south of it.
TEST_F(ClimbPlaytest, ARopeThrownAtATowerThirtyAwayPullsTheHeroUpAndTheClimbEndsOnItsRoof) {
    StartInWorld();
    const Vec3 mark = FaceTheTower();
    PlayerManager::Instance()->WeaponController->ChooseSlot(2);
    Frames(2);
    ASSERT_EQ(HeldWeapon(), Game::WeaponNameList::ServicePistol);
    const float stamina = player->stats.stamina.Current;
    ASSERT_TRUE(ThrowAt(mark));
    const double thrown = Time::Now();
    EXPECT_EQ(Controller().CurrentRopeState(), RopeState::FlyStarting);
    EXPECT_TRUE(Controller().IsRopeFlying());
    EXPECT_NEAR(stamina - player->stats.stamina.Current, Controller().StaminaCost + player->StaminaPerJump, 0.5f)
        << "the throw and the leap off the street";
    ASSERT_TRUE(
        RunUntil([&] { return Controller().CurrentRopeState() == RopeState::Flying; }, std::chrono::seconds(1)));
    EXPECT_NEAR(Time::Now() - thrown, 0.4, 0.05) << "the pull starts after the throw";
    Seconds(0.4);
    EXPECT_TRUE(RopeLineShown());
    EXPECT_EQ(HeldWeapon(), Game::WeaponNameList::Fists) << "both hands on the rope while it pulls";
    // The camera follows him up from behind, his middle near the middle of the picture, not from inside him.
    const Vec3 seen = CameraManager::Instance()->ViewCamera->WorldToViewportPoint(Feet() + Vec3(0, 1.2f, 0));
    EXPECT_TRUE(seen.z > 2 && std::abs(seen.x - 0.5f) < 0.2f && std::abs(seen.y - 0.5f) < 0.2f)
        << "his middle at " << seen.x << ", " << seen.y << ", " << seen.z << " m in front of the camera";
    Screenshot("rope-pull", 2);
    ASSERT_TRUE(RunUntil([&] { return Controller().IsWallClimbing(); }, std::chrono::seconds(5)))
        << "clinging; at " << Feet().x << " " << Feet().y << " " << Feet().z;
    EXPECT_GT(Feet().y, mark.y - 10);
    EXPECT_NEAR(Feet().z, mark.z, 1.0f) << "on the face it was thrown at";
    EXPECT_FALSE(Controller().IsRopeFlying()) << "the wall ends the rope's stage";
    EXPECT_EQ(Controller().CurrentRopeState(), RopeState::Default);
    Seconds(0.3);
    EXPECT_TRUE(RopeLineGone());
    EXPECT_FALSE(Button("OnGroundControls/Sprint").ActiveSelf()) << "no sprint on a wall";
    Screenshot("rope-cling", 2);
    PressKey("W");
    bool onRoof =
        RunUntil([&] { return Controller().AnimOnGround() && Feet().y > TowerRoof - 1; }, std::chrono::seconds(10));
    ReleaseKey("W");
    ASSERT_TRUE(onRoof) << "climbed up over the edge; at " << Feet().x << " " << Feet().y << " " << Feet().z;
    Seconds(0.5);
    EXPECT_EQ(HeldWeapon(), Game::WeaponNameList::ServicePistol) << "the pistol drawn again on the roof";
    Screenshot("tower-roof", 2);
    ExpectFreeOnTheGround();
}

// From wall to wall through Downtown: each throw goes at the nearest building face ahead that is far enough off.
TEST_F(ClimbPlaytest, ThrowAfterThrowTheHeroSwingsFromBuildingToBuildingAcrossDowntown) {
    StartInWorld();
    StandAt(-20, 40, 60);
    const Vec3 start = Feet();
    std::vector<const SceneObject*> reached;
    for (int swing = 0; swing < 3; ++swing) {
        const Vec3 eye = Feet() + Vec3(0, 1.5f, 0);
        const Vec3 facing = player->GetTransform().Forward();
        RaycastHit best;
        float bestScore = 0;
        for (int a = 0; a < 360; a += 15) {
            Vec3 dir{std::sin(a * Math::Deg2Rad), 0.15f, std::cos(a * Math::Deg2Rad)};
            dir = Math::Normalize(dir);
            RaycastHit hit;
            if (!WallAhead(eye, dir, hit, 85) || hit.Distance < 25 || std::abs(hit.Normal.y) > 0.3f) continue;
            if (!reached.empty() && hit.Object() == reached.back()) continue;
            // A face, not the corner of one: the rope flies from the camera, a little aside of the eye.
            const Vec3 side = Math::Normalize(Vec3(dir.z, 0, -dir.x)) * 1.5f;
            RaycastHit left, right;
            if (!WallAhead(eye - side, dir, left, 90) || !WallAhead(eye + side, dir, right, 90) ||
                left.Object() != hit.Object() || right.Object() != hit.Object() ||
                std::abs(left.Distance - hit.Distance) > 3 || std::abs(right.Distance - hit.Distance) > 3)
                continue;
            // Onward: away from where it started, never straight back into the wall it clings to.
            float score = Math::Distance(Vec3(hit.Point.x, 0, hit.Point.z), Vec3(start.x, 0, start.z)) +
                          (swing > 0 ? -20 * Math::Dot(dir, facing) : 0);
            if (score > bestScore) bestScore = score, best = hit;
        }
        ASSERT_GT(bestScore, 0) << "a building to swing to from " << Feet().x << " " << Feet().z;
        ASSERT_TRUE(ThrowAt(best.Point)) << "swing " << swing;
        if (swing == 1) {
            Seconds(0.6);
            Screenshot("rope-swing", 2);
        }
        ASSERT_TRUE(RunUntil([&] { return Controller().IsWallClimbing() && !Controller().IsRopeFlying(); },
                             std::chrono::seconds(8)))
            << "swing " << swing << " ends on the wall; at " << Feet().x << " " << Feet().y << " " << Feet().z;
        EXPECT_LT(Math::Distance(Feet(), best.Point), 4.0f)
            << "swing " << swing << " aimed at " << best.Point.x << " " << best.Point.y << " " << best.Point.z << " ("
            << best.Object()->Name() << ") from " << eye.x << " " << eye.y << " " << eye.z << ", ended at " << Feet().x
            << " " << Feet().y << " " << Feet().z;
        reached.push_back(best.Object());
        Seconds(0.5);
    }
    const Vec3 end = Feet();
    EXPECT_GT(Math::Distance(Vec3(end.x, 0, end.z), Vec3(start.x, 0, start.z)), 100) << "across Downtown";
    Screenshot("rope-swing-end", 2);
    // Let go of the wall and drop to the street.
    TapKey("Space");
    ExpectFreeOnTheGround();
}

// A tall face in Downtown that a rope swing reaches from the street: once the hero clings to it, Space lets go.
TEST_F(ClimbPlaytest, SpaceLetsGoOfAWallTheRopeEndedOn) {
    StartInWorld();
    const Vec3 mark{101, 23, -42};
    RaycastHit wall;
    float nearest = Math::Infinity;
    for (int a = 0; a < 360; a += 15) {
        const Vec3 dir{std::sin(a * Math::Deg2Rad), 0, std::cos(a * Math::Deg2Rad)};
        RaycastHit hit;
        if (WallAhead(mark - dir * 8.0f, dir, hit, 16) && std::abs(hit.Normal.y) < 0.3f &&
            Math::Distance(hit.Point, mark) < nearest)
            nearest = Math::Distance(hit.Point, mark), wall = hit;
    }
    ASSERT_LT(nearest, 8.0f) << "a wall by the mark";
    const Vec3 out = Math::Normalize(Vec3(wall.Normal.x, 0, wall.Normal.z));
    // Back out along the face's normal to open street, then throw at it as a player would.
    float back = 30;
    RaycastHit blocked;
    if (WallAhead(wall.Point + out * 0.5f, out, blocked, 60)) back = std::min(back, blocked.Distance - 3);
    ASSERT_GT(back, 12) << "room in front of the wall";
    const Vec3 stand = wall.Point + out * back;
    StandAt(stand.x, stand.z, std::atan2(-out.x, -out.z) * Math::Rad2Deg);
    ASSERT_TRUE(ThrowAt(wall.Point));
    ASSERT_TRUE(RunUntil([&] { return Controller().IsWallClimbing() && !Controller().IsRopeFlying(); },
                         std::chrono::seconds(8)))
        << "the swing ends on the wall; at " << Feet().x << " " << Feet().y << " " << Feet().z;
    Seconds(0.5);
    Screenshot("rope-wall-cling", 2);
    TapKey("Space");
    ExpectFreeOnTheGround();
}

// A crate in the plaza, loose and light: the rope yanks it up and over toward the thrower.
TEST_F(ClimbPlaytest, ARopedLooseObjectIsYankedUpAndTowardTheHeroHalfASecondAfterTheThrow) {
    StartInWorld();
    StandAt(-20, 40, 90);
    SceneObject& crate = SpawnCrate(Feet() + Vec3(15, 0.5f, 0));
    RigidBody& body = *crate.Get<RigidBody>();
    Seconds(1);
    const Vec3 rest = crate.GetTransform().Position();
    ASSERT_TRUE(ThrowAt(rest));
    EXPECT_EQ(Controller().CurrentRopeState(), RopeState::DragStarting);
    const double thrown = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return Math::Length(body.Velocity()) > 1; }, std::chrono::seconds(1)));
    EXPECT_NEAR(Time::Now() - thrown, 0.5, 0.05) << "the yank comes after the throw";
    EXPECT_GT(body.Velocity().y, 3) << "up";
    EXPECT_LT(body.Velocity().x, -5) << "toward the hero";
    EXPECT_FALSE(Controller().IsRopeFlying());
    Seconds(0.15);
    Screenshot("rope-yank", 2);
    EXPECT_TRUE(RopeLineGone()) << "snapped back";
    ExpectFreeOnTheGround();
}

// A passer-by roped in the plaza is yanked off his feet toward the thrower half a second after the throw, and
// turns on the hero.
TEST_F(ClimbPlaytest, ARopedPasserByIsYankedOffHisFeetAndTurnsOnTheHero) {
    StartInWorld();
    EmptyStreets();
    StandAt(-20, 40, 90);
    SceneObject& made = Game::PoolManager::Instance().GetFromPool(*Templates::Get("npc/Civilian1"),
                                                                  Feet() + Vec3(12, 0.1f, 0), Math::Identity);
    auto* person = made.Get<Game::HumanoidStatusNPC>();
    ASSERT_TRUE(person && person->Ragdollable);
    Seconds(0.5);
    ASSERT_TRUE(ThrowAt(person->GetTransform().Position() + Vec3(0, 1.2f, 0)));
    const double thrown = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return person->CurrentRagdoll() != nullptr; }, std::chrono::seconds(1)))
        << "he is yanked off his feet";
    EXPECT_NEAR(Time::Now() - thrown, 0.5, 0.05) << "the yank comes after the throw";
    Engine::Transform* hips = person->GetRagdollHips();
    ASSERT_TRUE(hips);
    auto* body = hips->Owner().Get<RigidBody>();
    ASSERT_TRUE(body);
    Frames(2);
    EXPECT_LT(body->Velocity().x, -3) << "toward the hero";
    auto* smart =
        person->NPC() ? dynamic_cast<Game::SmartHumanoidController*>(person->NPC()->CurrentController()) : nullptr;
    EXPECT_TRUE(smart) << "he turns on the hero: a walker no longer";
    Seconds(0.2);
    Screenshot("rope-yanks-passer-by", 2);
    ExpectFreeOnTheGround();
}

// A throw ends however it is cut short: by coming back to life, or by losing the ability.
TEST_F(ClimbPlaytest, ARevivalOrALostRopeInMidThrowHandsTheControlsBack) {
    StartInWorld();
    ASSERT_TRUE(ThrowAt(FaceTheTower()));
    Frames(10);
    ASSERT_EQ(Controller().CurrentRopeState(), RopeState::FlyStarting);
    player->Resurrect(true); // what the return from death and the reset input do
    EXPECT_FALSE(Controller().IsRopeFlying());
    EXPECT_EQ(Controller().CurrentRopeState(), RopeState::Default);
    Frames(1);
    EXPECT_TRUE(RopeLineGone());
    ExpectFreeOnTheGround();

    // Taken off while a crate is about to be yanked: the crate stays where it is.
    FaceTheTower();
    SceneObject& crate = SpawnCrate(Feet() + Vec3(0, 0.5f, 15));
    Seconds(1);
    ASSERT_TRUE(ThrowAt(crate.GetTransform().Position()));
    ASSERT_EQ(Controller().CurrentRopeState(), RopeState::DragStarting);
    Controller().useRope = false;
    Frames(1);
    EXPECT_FALSE(Controller().IsRopeFlying());
    EXPECT_EQ(Controller().CurrentRopeState(), RopeState::Default);
    EXPECT_TRUE(RopeLineGone());
    Seconds(1);
    EXPECT_LT(Math::Length(crate.Get<RigidBody>()->Velocity()), 0.5f);
    ExpectFreeOnTheGround();
}

// Sprinting into a climb and jumping off, throwing while sprinting and jumping out of the pull: after each the
// hero is back on its feet with every move available. A throw from the water finds nothing and the hero swims on.
TEST_F(ClimbPlaytest, NoMixOfClimbRopeJumpSprintAndSwimLeavesTheHeroStuck) {
    StartInWorld();
    const float wall = FaceTheSpireBase(10);
    PressKey("Left Shift");
    PressKey("W");
    ASSERT_TRUE(RunUntil([&] { return Feet().x > wall - 2.5f; }, std::chrono::seconds(3)));
    ReleaseKey("Left Shift"); // a jump while sprinting is a dash
    TapKey("Space");
    ASSERT_TRUE(RunUntil([&] { return Controller().IsWallClimbing(); }, std::chrono::seconds(2)));
    ReleaseKey("W");
    Seconds(0.5);
    TapKey("Space");
    ASSERT_TRUE(RunUntil([&] { return !Controller().IsWallClimbing(); }, std::chrono::seconds(1))) << "jumped off";
    ExpectFreeOnTheGround();

    const Vec3 mark = FaceTheTower();
    PressKey("Left Shift");
    ASSERT_TRUE(ThrowAt(mark));
    ASSERT_TRUE(
        RunUntil([&] { return Controller().CurrentRopeState() == RopeState::Flying; }, std::chrono::seconds(1)));
    ReleaseKey("Left Shift");
    TapKey("Space");
    EXPECT_FALSE(Controller().IsRopeFlying()) << "a jump lets go of the rope";
    ExpectFreeOnTheGround();

    // Out at sea south of the harbour: the throw finds nothing.
    player->GetTransform().SetPosition({40, -2, -360});
    player->Get<RigidBody>()->SetVelocity(Vec3(0));
    ASSERT_TRUE(RunUntil([&] { return player->IsSwiming; }, std::chrono::seconds(3)));
    PressKey("Q");
    Seconds(1.5);
    ReleaseKey("Q");
    EXPECT_FALSE(Controller().IsRopeFlying());
    EXPECT_EQ(Controller().CurrentRopeState(), RopeState::Default);
    const Vec3 from = Feet();
    PressKey("W");
    Seconds(1.5);
    ReleaseKey("W");
    EXPECT_GT(Math::Distance(Feet(), from), 1) << "the stick still swims";
}

// A pull cut short high up ends in a hard landing: the hero is knocked down, then stands up with every move.
TEST_F(ClimbPlaytest, AHardLandingKnocksTheHeroDownAndItGetsUpWithEveryMoveBack) {
    StartInWorld();
    FaceTheTower();
    player->GetTransform().SetPosition(Feet() + Vec3(0, 12, 0));
    ASSERT_TRUE(RunUntil([&] { return !player->Owner().ActiveInHierarchy(); }, std::chrono::seconds(3)))
        << "knocked down";
    ASSERT_TRUE(RunUntil([&] { return player->Owner().ActiveInHierarchy(); }, std::chrono::seconds(8))) << "up again";
    ExpectFreeOnTheGround();
}

TEST_F(ClimbPlaytest, TheRopeButtonHidesWhileAThrowIsUnaffordableAndComesBackAMomentAfter) {
    StartInWorld();
    SceneObject& rope = Button("OnGroundControls/ShootRope");
    ASSERT_TRUE(rope.ActiveSelf());
    player->stats.stamina.Set(Controller().StaminaCost - 1);
    Frames(2);
    EXPECT_FALSE(rope.ActiveSelf());
    player->stats.stamina.Set(player->stats.stamina.Max);
    Seconds(0.15);
    EXPECT_FALSE(rope.ActiveSelf()) << "not at once";
    Seconds(0.4);
    EXPECT_TRUE(rope.ActiveSelf());
    EXPECT_TRUE(Button("OnGroundControls/Sprint").ActiveSelf());
}

// Death in the middle of each move, and the vehicles between them: killed clinging to a wall, killed in the
// rope's pull, killed swimming, killed at the wheel, and out of a helicopter high over the street. After each
// the hero is back on his feet with every move available.
TEST_F(ClimbPlaytest, DeathAndTheVehiclesInTheMiddleOfEachMoveLeaveNothingStuck) {
    StartInWorld();
    auto* deaths = Game::Character::PlayerDieManager::Instance();
    auto* hub = Game::Character::PlayerInteractionsManager::Instance();
    ASSERT_TRUE(deaths && deaths->Links.DeadPanel && hub);
    auto dieAndComeBack = [&](const char* doing) {
        SCOPED_TRACE(doing);
        player->OnHit(Game::DamageType::Explosion, nullptr, 100000, Feet(), Vec3(0), 0);
        EXPECT_TRUE(player->Dead) << doing;
        EXPECT_TRUE(RunUntil([&] { return !player->Dead && !deaths->Links.DeadPanel->Owner().ActiveInHierarchy(); },
                             std::chrono::seconds(25)))
            << "back from death " << doing;
        EXPECT_FALSE(hub->IsInVehicle());
        ExpectFreeOnTheGround();
    };

    const float wall = FaceTheSpireBase(10);
    PressKey("W");
    ASSERT_TRUE(RunUntil([&] { return Feet().x > wall - 2.5f; }, std::chrono::seconds(3)));
    TapKey("Space");
    ASSERT_TRUE(RunUntil([&] { return Controller().IsWallClimbing(); }, std::chrono::seconds(2)));
    ReleaseKey("W");
    dieAndComeBack("while climbing");

    ASSERT_TRUE(ThrowAt(FaceTheTower()));
    ASSERT_TRUE(
        RunUntil([&] { return Controller().CurrentRopeState() == RopeState::Flying; }, std::chrono::seconds(1)));
    Seconds(0.3);
    dieAndComeBack("in the rope's pull");

    player->GetTransform().SetPosition({40, -2, -360});
    player->Get<RigidBody>()->SetVelocity(Vec3(0));
    ASSERT_TRUE(RunUntil([&] { return player->IsSwiming; }, std::chrono::seconds(3)));
    dieAndComeBack("while swimming");
    EXPECT_FALSE(player->IsSwiming);

    auto nearestOf = [&](Game::Vehicle::VehicleType type, Vec3 to) {
        Game::Vehicle::DrivableVehicle* best = nullptr;
        for (auto* v : World::Current().FindAll<Game::Vehicle::DrivableVehicle>())
            if (v->GetVehicleType() == type && v->Owner().ActiveInHierarchy() && !v->Controller() &&
                (!best || Math::Distance(v->GetTransform().Position(), to) <
                              Math::Distance(best->GetTransform().Position(), to)))
                best = v;
        return best;
    };
    // The taxi parked at the start.
    StandAt(-20, 40, 90);
    Game::Vehicle::DrivableVehicle* car = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The parked one nearest the hero: a taxi of the traffic may be passing too.
            car = nullptr;
            const Vec3 hero = player->GetTransform().Position();
            for (auto* found : World::Current().FindAll<Game::Vehicle::DrivableCar>())
                if (found->VehicleSpecificPrefab &&
                    found->VehicleSpecificPrefab->Name == Game::Vehicle::VehicleList::Taxi && !found->CurrentDriver &&
                    (!car || Math::Distance(found->GetTransform().Position(), hero) <
                                 Math::Distance(car->GetTransform().Position(), hero)))
                    car = found;
            return car != nullptr;
        },
        std::chrono::seconds(10)));
    GetInto(*car);
    if (HasFatalFailure()) return;
    PressKey("W");
    Seconds(1.5);
    ReleaseKey("W");
    dieAndComeBack("at the wheel");
    EXPECT_FALSE(car->Controller()) << "the car let the dead driver go";

    SceneObject* helipad = World::Current().FindObject("Vehicles/HelipadHelicopter");
    ASSERT_TRUE(helipad);
    player->GetTransform().SetPosition(helipad->GetTransform().Position() + Vec3(-8, 1, 0));
    Game::Vehicle::DrivableVehicle* copter = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            copter = nearestOf(Game::Vehicle::VehicleType::Copter, helipad->GetTransform().Position());
            return copter && Math::Distance(copter->GetTransform().Position(), helipad->GetTransform().Position()) < 12;
        },
        std::chrono::seconds(20)));
    GetInto(*copter);
    if (HasFatalFailure()) return;
    const float ground = Feet().y;
    PressKey("Space");
    bool high = RunUntil([&] { return copter->GetTransform().Position().y > ground + 25; }, std::chrono::seconds(30));
    ReleaseKey("Space");
    ASSERT_TRUE(high) << "the helicopter climbed";
    ASSERT_TRUE(RunUntil([&] { return hub->IsPossibleGetOut(); }, std::chrono::seconds(6)));
    Seconds(5.2); // the get-out button waits for the seat
    TapKey("F");
    ASSERT_TRUE(RunUntil([&] { return !hub->IsInVehicle(); }, std::chrono::seconds(4))) << "out in the air";
    Screenshot("out-of-the-helicopter", 2);
    auto down = [&] {
        RaycastHit below;
        bool near = Physics::Raycast(Feet() + Vec3(0, 0.5f, 0), Math::Down, below, 1.5f,
                                     Layers::Mask({"Terrain", "SimpleStaticObject", "ComplexStaticObject"}),
                                     TriggerInteraction::Ignore);
        return player->Dead || !player->Owner().ActiveInHierarchy() || (near && Controller().AnimOnGround());
    };
    EXPECT_TRUE(RunUntil(down, std::chrono::seconds(30))) << "down again";
    if (player->Dead) {
        EXPECT_TRUE(RunUntil([&] { return !player->Dead && !deaths->Links.DeadPanel->Owner().ActiveInHierarchy(); },
                             std::chrono::seconds(25)));
    }
    ExpectFreeOnTheGround();
}

} // namespace
