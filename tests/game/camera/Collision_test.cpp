/*
 * Checks how far the camera boom may reach and which objects are faded instead of shortening it.
 * CollisionTest puts boxes around a fixed line of sight and calls ProcessCollision directly, which
 * hands back the allowed boom length and how far toward the look point the target may go.
 * FaderTest builds no rig and reports objects to TransparencyManager itself, because an object
 * stays faded only while reports keep coming. Both reach the manager through Instance(), so
 * see-through objects met by the collision can be looked up there.
 */
#include "CameraFixture.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/collision/CollisionMarkers.h"
#include "game/camera/collision/TransparencyManager.h"

using namespace Engine;
using namespace Game::Character;
using CollisionSystem::CameraCollision;
using CollisionSystem::TransparencyManager;

namespace {

class CollisionTest : public Testing::CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        // The text has to exist before BuildRig, because a config reads its file when it is
        // created. MinDistance becomes 0.5 within the limits 0 to 10.
        Write("Config/CollisionConfig.json", R"({ "Default": { "MinDistance": ["Range", 0.5, 0, 10] } })");
        BuildRig();
        config = collision->config.Get();
    }
    /// The boom from (0, 1, 0) back along −z, looking along +z.
    float Boom(float distance, std::string_view algorithm = "Simple") {
        // The choice is written into the set and stays there, so each call names its algorithm
        // anew and "Simple" undoes an earlier "Spherical".
        config->SetSelection("Default", "CollisionAlgorithm", algorithm);
        Frames(1);
        float target = 0, allowed = 0;
        // Head and look point coincide, so nothing can stand between them. Only the boom matters
        // here, and target is not looked at.
        collision->ProcessCollision({0, 1, 0}, {0, 1, 0}, {0, 0, 1}, distance, target, allowed);
        return allowed;
    }
    Config::Config* config = nullptr;
};

TEST_F(CollisionTest, AWallBehindShortensTheBoomByTheTolerance) {
    Wall("Wall", {0, 1, -3.25f}, {4, 4, 0.5f}); // its face 3 behind the look point
    // The face is 3 away and the tolerance is 0.5, which leaves 2.5.
    EXPECT_NEAR(Boom(5), 2.5f, 1e-3f);
    EXPECT_NEAR(Boom(5, "Spherical"), 2.5f, 0.05f);
    EXPECT_LT(Boom(5, "Volumetric"), 2.5f - 0.4f) << "the cone ends half a unit nearer";
    EXPECT_NEAR(Boom(2), 2, 1e-5f) << "a wall beyond the boom changes nothing";
    // This box spans z from -0.7 to -0.2. Its face is 0.2 away, and taking off the tolerance would
    // give -0.3, so the lower limit from SetUp steps in.
    Wall("Close", {0, 1, -0.45f}, {4, 4, 0.5f});
    EXPECT_FLOAT_EQ(Boom(5), 0.5f) << "never shorter than MinDistance";
}

TEST_F(CollisionTest, TriggersThePlayerAndIgnoredVehiclesNeverShortenTheBoom) {
    Wall("Zone", {0, 1, -2}, {4, 4, 0.5f}).Get<BoxCollider>()->SetTrigger(true);
    Wall("Friend", {0, 1, -2.5f}, {4, 4, 0.5f}).SetTag("Player");
    SceneObject& car = Wall("Car", {0, 1, -3}, {4, 4, 0.5f});
    // Without any listed mode the marker applies in the current one, so the boom keeps its full 5
    // at first.
    car.Add<CollisionSystem::IgnoreCollision>();
    EXPECT_FLOAT_EQ(Boom(5), 5);
    // Naming only the vehicle mode makes the car solid for the rig, which is on foot. Its face is
    // at 2.75, and less the tolerance of 0.5 that gives 2.25.
    car.Get<CollisionSystem::IgnoreCollision>()->NeededCameraMods = {Modes::Type::ThirdPersonVehicle};
    EXPECT_NEAR(Boom(5), 2.25f, 1e-3f) << "ignored only while driving; on foot it is solid";
}

TEST_F(CollisionTest, SeeThroughObjectsAreFadedNotCollidedAlsoBehindAWall) {
    SceneObject& glass = Wall("Glass", {0, 1, -1.5f}, {4, 4, 0.2f});
    // An object counts as see-through by its tag or by a TransparentCollision component; the glass
    // uses the first way, the hedge the second.
    glass.SetTag("CameraTransparent");
    SceneObject& hedge = Wall("Hedge", {0, 1, -4.5f}, {4, 4, 0.2f});
    hedge.Add<CollisionSystem::TransparentCollision>();
    Wall("Wall", {0, 1, -3.25f}, {4, 4, 0.5f});
    // A boom of 6 reaches past the hedge, whose face is 4.4 away. The result still comes from the
    // wall between the two see-through objects: 3 less 0.5.
    EXPECT_NEAR(Boom(6), 2.5f, 1e-3f);
    auto& fader = TransparencyManager::Instance();
    EXPECT_NE(fader.Find(glass), nullptr);
    EXPECT_NE(fader.Find(hedge), nullptr) << "every see-through hit along the ray";
}

TEST_F(CollisionTest, TheLookPointIsPulledTowardTheHeadWhenSomethingSolidIsBetween) {
    Frames(1);
    float target = 0, allowed = 0;
    // The first point is the look point and the second the head, one unit apart. A target of 1
    // leaves the look point where it is.
    collision->ProcessCollision({1, 1.6f, 0}, {0, 1.6f, 0}, {0, 0, 1}, 3, target, allowed);
    EXPECT_FLOAT_EQ(target, 1);
    Wall("Pillar", {0.85f, 1.6f, 0}, {0.1f, 2, 2}); // its face 0.8 from the head
    collision->ProcessCollision({1, 1.6f, 0}, {0, 1.6f, 0}, {0, 0, 1}, 3, target, allowed);
    // The pillar's face is 0.8 from the head, and the tolerance of 0.5 leaves 0.3 of the way.
    EXPECT_NEAR(target, 0.3f, 1e-3f);
    collision->ProcessCollision({0, 1.6f, 0}, {0, 1.6f, 0}, {0, 0, 1}, 3, target, allowed);
    EXPECT_FLOAT_EQ(target, 1) << "a look point on the head has nothing between";
}

TEST_F(CollisionTest, TheNearPlaneDropsCloseToTheTargetAlsoWithCollisionOff) {
    Frames(1);
    EXPECT_FLOAT_EQ(camera->NearClip, 0.01f);
    collision->Enable(false);
    float target = 0, allowed = 0;
    collision->ProcessCollision({0, 1, 0}, {0, 1, 0}, {0, 0, 1}, 1.5f, target, allowed);
    EXPECT_FLOAT_EQ(allowed, 1.5f);
    EXPECT_FLOAT_EQ(target, 1);
    // With collision off the lengths pass through unchanged, but the near plane still follows the
    // boom: 0.07 at a length of 1.5 and 0.01 at 4.
    EXPECT_FLOAT_EQ(camera->NearClip, 0.07f);
    // A value put in by hand shows whether the next call writes. The same length leaves 0.5
    // standing, and the change to 4 overwrites it.
    camera->NearClip = 0.5f; // only a change reaches the camera
    collision->ProcessCollision({0, 1, 0}, {0, 1, 0}, {0, 0, 1}, 1.5f, target, allowed);
    EXPECT_FLOAT_EQ(camera->NearClip, 0.5f);
    collision->ProcessCollision({0, 1, 0}, {0, 1, 0}, {0, 0, 1}, 4, target, allowed);
    EXPECT_FLOAT_EQ(camera->NearClip, 0.01f);
}

TEST_F(CollisionTest, TheConeBuildsAtMostItsTenRaysAroundTheViewAxis) {
    // The cast is unchecked and relies on the name "Volumetric" yielding this class.
    auto& cone = *static_cast<CollisionSystem::VolumetricCollision*>(collision->GetCollisionAlgorithm("Volumetric"));
    Boom(4, "Volumetric");
    for (int a = 0; a < 3; ++a) {
        Vec3 offset = cone.Rays()[size_t(a)].Origin - Vec3(0, 1, 0);
        Vec3 next = cone.Rays()[size_t((a + 1) % 3)].Origin - Vec3(0, 1, 0);
        EXPECT_NEAR(Math::Length(offset), 0.5f, 1e-4f) << "on the near radius";
        EXPECT_NEAR(offset.z, 0, 1e-4f) << "around the view axis";
        // Two offsets of length 0.5 at 120 degrees have the dot product 0.5 * 0.5 * cos 120° =
        // -0.125.
        EXPECT_NEAR(Math::Dot(offset, next), 0.25f * -0.5f, 1e-4f) << "120 degrees apart";
    }
    // A slot that was never filled keeps its origin at zero. This has to be read before the run
    // with forty segments, which fills the slots up to index 9.
    EXPECT_EQ(cone.Rays()[3].Origin, Vec3(0)) << "three segments build three rays";
    config->SetFloat("Default", "ConeSegments", 40);
    Frames(1);
    Boom(4, "Volumetric");
    EXPECT_NE(cone.Rays()[9].Origin, Vec3(0)) << "forty segments fill the ten rays and no more";
    EXPECT_EQ(collision->GetCollisionAlgorithm("Cubic"), nullptr);
}

class FaderTest : public Testing::CameraTest {
protected:
    // The material is passed in as a shared pointer so that a test can give one to two objects, or
    // read its alpha after the object is gone.
    SceneObject& Painted(std::string_view name, std::shared_ptr<Material> paint) {
        SceneObject& object = SceneObject::Create(name);
        object.Add<MeshRenderer>().SetMaterial(std::move(paint));
        return object;
    }
};

TEST_F(FaderTest, AnObjectInTheWayHoldsHalfOpacityAndReturnsAfterItIsClear) {
    auto paint = Material::Make();
    SceneObject& wall = Painted("Wall", paint);
    auto& fader = TransparencyManager::Instance();
    for (int i = 0; i < 120; ++i) {
        fader.UpdateObject(wall);
        Frames(1);
    }
    EXPECT_NEAR(paint->Alpha(), 0.5f, 1e-3f);
    // A frame is 1/60 s, so 5 frames are 0.083 s, still within the hold. Three more make 0.133 s
    // and the way back has begun.
    Frames(5);
    EXPECT_NEAR(paint->Alpha(), 0.5f, 1e-3f) << "0.1 s before the way back";
    Frames(3);
    EXPECT_GT(paint->Alpha(), 0.5f + 1e-3f);
    Frames(120);
    EXPECT_FLOAT_EQ(paint->Alpha(), 1);
    // An object that is opaque again is dropped from the manager's list.
    EXPECT_EQ(fader.Count(), 0u);
}

TEST_F(FaderTest, ObjectsSharingAMaterialFadeTogetherAndAllComeBackOpaque) {
    auto paint = Material::Make();
    SceneObject& first = Painted("First", paint);
    SceneObject& second = Painted("Second", paint);
    auto& fader = TransparencyManager::Instance();
    for (int i = 0; i < 60; ++i) {
        fader.UpdateObject(first);
        Frames(1);
    }
    fader.UpdateObject(second); // reported while the shared material reads faded
    // The second object must remember 1, not the faded value it finds in the shared material.
    // Otherwise it would restore the material to that faded value and leave it see-through for
    // good.
    EXPECT_FLOAT_EQ(fader.Find(second)->originalAlpha, 1);
    Frames(240);
    EXPECT_FLOAT_EQ(paint->Alpha(), 1);
    EXPECT_FLOAT_EQ(TransparencyManager::GetAlpha(SceneObject::Create("Bare")), 1) << "no renderer reads opaque";
}

TEST_F(FaderTest, FadedMaterialsComeBackWhenTheirObjectOrTheFaderGoes) {
    auto door = Material::Make(), fence = Material::Make();
    SceneObject& doorObject = Painted("Door", door);
    SceneObject& fenceObject = Painted("Fence", fence);
    auto& fader = TransparencyManager::Instance();
    for (int i = 0; i < 30; ++i) {
        fader.UpdateObject(doorObject);
        fader.UpdateObject(fenceObject);
        Frames(1);
    }
    // Makes sure the door really was faded, since the return to 1 below would otherwise prove
    // nothing.
    ASSERT_LT(door->Alpha(), 0.9f);
    Destroy(doorObject);
    Frames(2);
    EXPECT_FLOAT_EQ(door->Alpha(), 1);
    // The door's entry is gone with its object, while the fence, still standing, keeps its own.
    EXPECT_EQ(fader.Count(), 1u);
    // Destroying the manager's own object must restore what it still holds faded, as nobody would
    // bring the fence back afterwards.
    Destroy(fader.Owner());
    Frames(1);
    EXPECT_FLOAT_EQ(fence->Alpha(), 1);
}

} // namespace
