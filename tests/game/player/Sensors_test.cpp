/*
 * Moves a small body through water volumes and over slabs and checks what its surface sensor
 * reports. Water is noticed through trigger contacts, which are counted, and ground through a
 * probe cast downwards. Both need frames to pass after a move, so the tests place the body with
 * the fixture's MoveTo, which runs them.
 */
#include "support/TestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/player/sensors/SurfaceSensor.h"

using namespace Engine;
using Game::Character::SurfaceSensor;

namespace {

/// A small body carrying a surface sensor, moved by hand, over open ground far from anything.
class SurfaceSensorTest : public Testing::WorldTest {
protected:
    static constexpr int WaterLayer = 4;
    void SetUp() override {
        WorldTest::SetUp();
        Layers::SetName(WaterLayer, "Water");
        SceneObject& body = SceneObject::Create("Body");
        collider = &body.Add<SphereCollider>();
        collider->SetRadius(0.3f);
        // Kinematic, so gravity does not pull the body away from where a test puts it.
        body.Add<RigidBody>().SetKinematic(true);
        sensor = &body.Add<SurfaceSensor>();
        sensor->CheckingRayLenght = 10;
        // With a probe of 10, a body at 50 is out of reach of everything the tests build near
        // height 0.
        MoveTo({0, 50, 0});
    }
    void MoveTo(Vec3 at) {
        sensor->GetTransform().SetPosition(at);
        Frames(2);
    }
    /// A water volume 20 wide whose origin is its surface, at `surface`, centred on (x, z).
    static SceneObject& Water(float x, float surface, float z) {
        SceneObject& water = SceneObject::Create("Water");
        water.SetLayer(WaterLayer);
        water.GetTransform().SetPosition({x, surface, z});
        auto& box = water.Add<BoxCollider>();
        box.SetSize({20, 10, 20});
        // Ten deep and centred 5 below the origin, the box has its upper face exactly at the
        // surface height.
        box.SetCenter({0, -5, 0});
        box.SetTrigger(true);
        return water;
    }
    static void Slab(float top) {
        SceneObject& slab = SceneObject::Create("Slab");
        // One unit thick, so its centre lies half a unit under the wanted top.
        slab.GetTransform().SetPosition({0, top - 0.5f, 0});
        slab.Add<BoxCollider>().SetSize({10, 1, 10});
    }

    SphereCollider* collider = nullptr;
    SurfaceSensor* sensor = nullptr;
};

// The volumes span x -10 to 10 and 5 to 25, so x 8 lies in both and x 20 only in the second.
// Leaving the first must neither end the swim nor bring back its surface of 0.
TEST_F(SurfaceSensorTest, OverlappingWaterIsCountedOnceEachAndKeepsTheSurfaceOfTheLastEntered) {
    Water(0, 0, 0);
    Water(15, 2, 0);
    MoveTo({0, -1, 0});
    ASSERT_TRUE(sensor->InWater());
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 0);
    MoveTo({8, -1, 0}); // in both
    EXPECT_EQ(sensor->WaterTriggersCount(), 2);
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 2);
    EXPECT_FALSE(sensor->AboveWater()) << "in water is not above it";
    MoveTo({20, -1, 0}); // out of the first
    EXPECT_EQ(sensor->WaterTriggersCount(), 1);
    EXPECT_TRUE(sensor->InWater());
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 2);
}

TEST_F(SurfaceSensorTest, TheProbeFindsTheHighestGroundBelowAndRemembersNoneUntilItSeesSome) {
    EXPECT_FALSE(sensor->AboveGround());
    EXPECT_FLOAT_EQ(sensor->CurrGroundSurfaceHeight(), -1000) << "never saw ground";
    Slab(0);
    Slab(5);
    // From 9 both slabs are within the probe's 10, at distances of 4 and 9, so the sensor has a
    // real choice to make.
    MoveTo({0, 9, 0});
    EXPECT_TRUE(sensor->AboveGround());
    EXPECT_NEAR(sensor->CurrGroundSurfaceHeight(), 5, 1e-4f) << "the roof, not the street under it";
}

// The hero's collider is switched off in a seat, and a seat can carry him out of the water: no exit is heard.
TEST_F(SurfaceSensorTest, ASensorWhoseColliderIsOffIsInNoWaterUntilItIsOnInSomeAgain) {
    Water(0, 0, 0);
    MoveTo({0, -1, 0});
    ASSERT_TRUE(sensor->InWater());
    collider->SetEnabled(false);
    // The water ends at z 10, so this is outside it, but a disabled collider reports no exit.
    MoveTo({0, 50, 40}); // ashore
    EXPECT_FALSE(sensor->InWater());
    collider->SetEnabled(true);
    Frames(2);
    EXPECT_FALSE(sensor->InWater()) << "dry once out";
    collider->SetEnabled(false);
    MoveTo({0, -1, 0});
    collider->SetEnabled(true);
    Frames(2);
    EXPECT_TRUE(sensor->InWater()) << "and wet again once on in the water";
    // One and not two: the contact from before the collider was switched off is no longer counted.
    EXPECT_EQ(sensor->WaterTriggersCount(), 1);
}

} // namespace
