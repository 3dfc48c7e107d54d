/*
 * Checks what the crosshair's TargetManager tracks, what a cast from it strikes, and where the
 * crosshair and the shot marker end up. The fixture builds a camera, a canvas with the crosshair
 * template and a registered player as shooter; tests then place people as simple boxes and step
 * time or cast rays directly. Layers and tags decide who can be found or struck, so several tests
 * change them midway to turn one outcome into another. The last test stands apart and covers only
 * a bone's twist correction.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/assets/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "game/combat/EntityManager.h"
#include "game/combat/FactionsManager.h"
#include "game/damage/HitEntity.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/player/aiming/AimTrackers.h"
#include "game/player/aiming/TargetManager.h"
#include "game/vehicles/VehicleStatus.h"

using namespace Engine;
using namespace Game;
using namespace Game::Character::CharacterController;

namespace {

// The camera stands at z -10 looking along +z and most people are placed near z = 0, with the
// shooter between them at z -8. The pointers are filled in by SetUp and refer to objects of the
// test world, which the fixture does not own through them.
class AimingTest : public Testing::WorldTest {
protected:
    // Order matters here: layer names are loaded before the first lookup by name, and the screen
    // size and the camera are in place before the crosshair is spawned, because its ray runs from
    // that camera through a screen point.
    void SetUp() override {
        WorldTest::SetUp();
        Assets::LoadLayerNames();
        Ui::SetScreenSize({1280, 720});
        SceneObject::Create("Factions").Add<FactionsManager>();
        SceneObject& camera = SceneObject::Create("Camera");
        camera.SetTag("MainCamera");
        camera.Add<Camera>();
        camera.GetTransform().SetPosition({0, 1.6f, -10});
        SceneObject& canvas = SceneObject::Create("Hud");
        canvas.Add<Ui::Canvas>();
        crosshair = Templates::Spawn("hud/Crosshair", &canvas.GetTransform());
        aim = crosshair->Get<TargetManager>();
        // Left of the crosshair's line from the camera, as the view over the hero's shoulder has him.
        shooter = &Person("Shooter", Faction::Player, {-1, 0, -8});
        shooter->Owner().SetLayer(Layers::FromName("Player")); // out of the auto-aim probe, as in the game
        EntityManager::Instance().RegisterPlayer(*shooter);
    }
    // The box reaches from the feet to 1.8 m and 0.3 m to each side of the origin. The tests rely
    // on both: rays are aimed 1 m up, and the near face of someone at z = 0 lies at -0.3.
    HitEntity& Person(const char* name, Faction faction, Vec3 at) {
        SceneObject& body = SceneObject::Create(name);
        body.SetLayer(Layers::FromName("Character"));
        body.GetTransform().SetPosition(at);
        BoxCollider& box = body.Add<BoxCollider>();
        box.SetSize({0.6f, 1.8f, 0.6f});
        box.SetCenter({0, 0.9f, 0}); // the origin at the feet
        HitEntity& entity = body.Add<HitEntity>();
        entity.Faction = faction;
        entity.Initialization(true, true);
        return entity;
    }
    /// A person standing where the camera ray through the crosshair's rest position meets z = 0.
    HitEntity& UnderCrosshair(const char* name, Faction faction) {
        Frames(1); // lays the crosshair out
        Ray ray = aim->GetCameraScreenPointToRay();
        // The camera is 10 m short of z = 0, so dividing by the direction's z turns that depth
        // into a length along the slanted ray; a z of 0.8 would give 12.5.
        Vec3 at = ray.GetPoint(10 / ray.Direction.z);
        // The feet go 1 m below the point on the ray, so the ray passes through the body instead
        // of over its toes.
        return Person(name, faction, at - Vec3(0, 1, 0));
    }
    // An image that has no colour set reads as the default Color.
    Color CrosshairColour() const { return aim->CrosshairImage->Colour.value_or(Color{}); }

    // Built with the fixture, before SetUp runs, so the crosshair finds no auto-aim choice left
    // from another test.
    Testing::TemporaryProfile profile;
    SceneObject* crosshair = nullptr;
    TargetManager* aim = nullptr;
    HitEntity* shooter = nullptr;
};

TEST_F(AimingTest, TheCrosshairTurnsRedWithinHalfASecondOverAPersonButNotOverTheDead) {
    HitEntity& pedestrian = UnderCrosshair("Pedestrian", Faction::Civilian);
    // No frame has run since the pedestrian was made, so the crosshair still has its resting
    // colour.
    EXPECT_EQ(CrosshairColour(), aim->CrosshairColor);
    Seconds(0.5f);
    EXPECT_EQ(aim->AutoAimTarget.Get(), &pedestrian.GetTransform());
    EXPECT_EQ(CrosshairColour(), aim->TargetColor);
    pedestrian.Die();
    // The body still stands in the ray after death, so the target can be lost only because he is
    // dead, not because he is out of sight.
    Seconds(0.55f);
    EXPECT_FALSE(aim->AutoAimTarget);
    EXPECT_EQ(CrosshairColour(), aim->CrosshairColor);
}

TEST_F(AimingTest, AutoAimStartsOnIsKeptInTheProfileAndWhenOffLeavesTheCrosshairWhite) {
    Frames(1);
    EXPECT_TRUE(aim->UseAutoAim) << "nothing stored yet";
    aim->ChangeAutoAim();
    // The fallback passed is true, so a false result can come only from a value that was really
    // stored.
    EXPECT_FALSE(BaseProfile::ResolveValue(TargetManager::AutoAimKey, true));
    UnderCrosshair("Pedestrian", Faction::Civilian);
    Seconds(0.6f);
    EXPECT_TRUE(aim->AutoAimTarget) << "the target is still tracked";
    EXPECT_EQ(CrosshairColour(), aim->CrosshairColor);

    // A second crosshair under the same canvas has to pick up the stored choice by itself, as the
    // next session would.
    SceneObject* again = Templates::Spawn("hud/Crosshair", crosshair->GetTransform().Parent());
    Frames(1);
    EXPECT_FALSE(again->Get<TargetManager>()->UseAutoAim);
}

TEST_F(AimingTest, ACastTellsEnemiesFromFriendsAndNeverHitsTheShooter) {
    // Only the police are made friendly; the gang keeps its own standing, so the same cast has to
    // give Default for one and Enemy for the other.
    FactionsManager::Instance().ChangePlayerRelations(Faction::Police, Relations::Friendly);
    HitEntity& officer = Person("Officer", Faction::Police, {0, 0, 0});
    HitEntity& gangster = Person("Gangster", Faction::Gang, {3, 0, 0});
    Frames(1);
    Vec3 from = shooter->GetTransform().Position() + Vec3(0, 1, 0);
    struct {
        HitEntity* target;
        TargetType expected;
    } cases[] = {{&officer, TargetType::Default}, {&gangster, TargetType::Enemy}};
    for (auto c : cases) {
        Vec3 direction = c.target->GetTransform().Position() + Vec3(0, 1, 0) - from;
        // Results are bound by reference and read before the next cast, so no check depends on an
        // older result outlasting it.
        const CastResult& result = aim->ShootFromAt(shooter, from, direction, 50);
        EXPECT_EQ(result.TargetType, c.expected) << c.target->Owner().Name();
        EXPECT_EQ(result.HitEntity.Get(), c.target);
    }
    // On the Player layer he might be passed over for his layer alone. Moved to the layer of the
    // people who were just struck, he can be spared only because he is the one shooting.
    shooter->Owner().SetLayer(Layers::FromName("Character"));
    // The cast starts 2 m behind the shooter and runs through him at x = -1, clear of the two
    // others. Meeting only himself gives Default without an entity, which differs from the None of
    // a plain miss below.
    const CastResult& self = aim->ShootFromAt(shooter, from - Vec3(0, 0, 2), {0, 0, 1}, 50);
    EXPECT_EQ(self.TargetType, TargetType::Default);
    EXPECT_FALSE(self.HitEntity);
    // Straight up there is nothing to strike, so the length reported is the full distance asked
    // for.
    const CastResult& miss = aim->ShootFromAt(shooter, from, {0, 1, 0}, 20);
    EXPECT_EQ(miss.TargetType, TargetType::None);
    EXPECT_FLOAT_EQ(miss.RayLength, 20);
}

// A person in the street wears a wide trigger sphere for the auto-aim to find him by, part of his body; a car
// hides its driver behind its hull. A round into either lands on the person.
TEST_F(AimingTest, ARoundThroughAPersonsAimSphereOrACarsBodyHitsThePersonInside) {
    HitEntity& officer = Person("Officer", Faction::Police, {0, 0, 0});
    // The kinematic body on the parent makes the child sphere one of his own colliders, which ties
    // a hit on the sphere to him.
    officer.Owner().Add<RigidBody>().SetKinematic(true);
    SceneObject& sphere = SceneObject::Create("AutoAim", &officer.GetTransform());
    sphere.SetLayer(Layers::FromName("Character"));
    sphere.GetTransform().SetLocalPosition({0, 1, 0});
    sphere.Add<SphereCollider>().SetRadius(0.8f);
    sphere.Get<SphereCollider>()->SetTrigger(true);

    SceneObject& hull = SceneObject::Create("Car");
    hull.SetLayer(Layers::FromName("Vehicle"));
    hull.GetTransform().SetPosition({6, 0, 0});
    // The hull spans z -2 to 2 and reaches 1.4 m up, so a shot at a height of 1 m meets it well
    // before the driver inside, whose near face is at -0.3.
    hull.Add<BoxCollider>().SetSize({2, 1.4f, 4});
    hull.Get<BoxCollider>()->SetCenter({0, 0.7f, 0});
    hull.Add<Game::Vehicle::VehicleStatus>().Faction = Faction::Civilian;
    HitEntity& driver = Person("Driver", Faction::Civilian, {6, 0, 0});
    Person("Walker", Faction::Civilian, {6, 0, 4}); // 5.7 m behind the hull's front
    Frames(1);

    auto shot = [&](Vec3 from, Vec3 to) { return aim->ShootFromAt(shooter, from, to - from, 50); };
    // At the box's near face this shot is at x = 0.54, beyond the half width of 0.3, yet it passes
    // well within the sphere's radius of 0.8. Only the sphere can lead it to the officer.
    const CastResult& sphereShot = shot(shooter->GetTransform().Position() + Vec3(0, 1, 0), {0.6f, 1, 0});
    EXPECT_EQ(sphereShot.HitEntity.Get(), &officer) << "through the sphere, beside the narrow body";
    EXPECT_EQ(sphereShot.TargetType, TargetType::Enemy);
    const CastResult& throughHull = shot({6, 1, -8}, {6, 1, 0});
    EXPECT_EQ(throughHull.HitEntity.Get(), &driver);
    EXPECT_EQ(throughHull.TargetType, TargetType::Enemy);
    EXPECT_NEAR(throughHull.HitPosition.z, -0.3f, 0.01f) << "where the driver is struck";
    // With the driver gone, the next person along the ray is the walker. He is too far behind the
    // hull's front to take the hit, so it stays with the car.
    Destroy(driver.Owner());
    Frames(1);
    EXPECT_EQ(shot({6, 1, -8}, {6, 1, 0}).HitEntity.Get(), hull.Get<HitEntity>()) << "the walker is out of reach";
}

// The hero's body is out of the auto-aim probe but not out of the way of rounds: an officer firing at him hits him.
TEST_F(AimingTest, AnOfficersRoundAtTheHeroHitsHim) {
    HitEntity& officer = Person("Officer", Faction::Police, {0, 0, 0});
    Frames(1);
    // The muzzle is 0.5 m in front of the officer's centre, outside his own box, which ends at
    // 0.3.
    Vec3 muzzle = officer.GetTransform().Position() + Vec3(0, 1.3f, -0.5f);
    Vec3 chest = shooter->GetTransform().Position() + Vec3(0, 1.3f, 0);
    const CastResult& result = aim->ShootFromAt(&officer, muzzle, chest - muzzle, 50);
    EXPECT_EQ(result.HitEntity.Get(), shooter);
    EXPECT_EQ(result.TargetType, TargetType::Enemy);
}

TEST_F(AimingTest, TheCrosshairRestsOnItsMarkAboveABannerStrip) {
    // The inset is set after the crosshair was spawned, so both the mark and the aim position have
    // to follow the new layout. If only one did, they would differ by far more than half a pixel.
    crosshair->GetTransform().Parent()->Owner().Get<Ui::Canvas>()->BottomInset = 40;
    Seconds(0.5f);
    Vec2 rest = aim->CrosshairStart->ScreenRect().Center();
    EXPECT_NEAR(aim->CurrCrosshairPosition().x, rest.x, 0.5f);
    EXPECT_NEAR(aim->CurrCrosshairPosition().y, rest.y, 0.5f) << "shots go where the crosshair is drawn";
}

TEST_F(AimingTest, WithoutARestPositionAutoAimIsOffForTheRun) {
    SceneObject& bare = SceneObject::Create("Bare");
    TargetManager& manager = bare.Add<TargetManager>();
    // Only the image is wired, borrowed from the fixture's crosshair. The rest position stays
    // unset, and that alone has to turn off an auto-aim that otherwise starts on.
    manager.CrosshairImage = crosshair->Find("Image")->Get<Ui::Image>();
    Frames(2);
    EXPECT_FALSE(manager.UseAutoAim);
}

TEST_F(AimingTest, TheShotMarkerSitsOnWhatTheCrosshairCoversAndLooksPastThePlayer) {
    aim->MoveCrosshair = false; // the crosshair stays on its rest position
    HitEntity& pedestrian = UnderCrosshair("Pedestrian", Faction::Civilian);
    SceneObject& marker = SceneObject::Create("Marker");
    marker.Add<ShootFromCamTracker>();
    Frames(2);
    Vec3 onTarget = marker.GetTransform().Position();
    EXPECT_NEAR(onTarget.z, pedestrian.GetTransform().Position().z - 0.3f, 0.05f) << "on the body's near face";
    // The same body in the same place now counts as the player, so the marker must pass through
    // him. Nothing else stands on the ray, so it lands far beyond.
    pedestrian.Owner().SetTag("Player");
    Frames(1);
    EXPECT_GT(marker.GetTransform().Position().z, onTarget.z + 90);
}

TEST_F(AimingTest, ATwistBlockerUndoesATurnAboutTheBoneButKeepsASwing) {
    SceneObject& bone = SceneObject::Create("Forearm");
    // The child's offset along y gives the bone its axis, so a turn about y is a twist and one
    // about x is a swing.
    SceneObject::Create("Hand", &bone.GetTransform()).GetTransform().SetLocalPosition({0, 0.3f, 0});
    bone.Add<TwistBlocker>();
    bone.GetTransform().SetRotation(Math::Euler({0, 50, 0})); // about the bone's own axis
    Frames(1);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(bone.GetTransform().Rotation(), Quat(1, 0, 0, 0))), 1, 1e-5);
    bone.GetTransform().SetRotation(Math::Euler({30, 0, 0}));
    Frames(1);
    EXPECT_NEAR(std::abs(glm::dot(bone.GetTransform().Rotation(), Math::Euler({30, 0, 0}))), 1, 1e-5);
}

} // namespace
