/*
 * Builds a world with a ground slab and a solid building whose interior carries a trigger and the
 * guard component, then drops a capsule inside and checks where it ends up. The fixture fixes the
 * geometry that the expected numbers rest on: walls at 10 m in x and z, ground at height 0, roof
 * at height 10. Each test makes its walker after the layers are settled and gives the guard three
 * frames to act.
 */
#include "support/TestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/framework/BuildingGuards.h"

using namespace Engine;
using namespace Game;

namespace {

class BuildingGuardTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Layers::SetName(7, "SimpleStaticObject");
        Layers::SetName(8, "Terrain");
        SceneObject& ground = SceneObject::Create("Ground");
        ground.SetLayer(8);
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.Add<BoxCollider>().SetSize({300, 1, 300});
        SceneObject& building = SceneObject::Create("Building");
        building.SetLayer(7);
        building.GetTransform().SetPosition({0, 5, 0});
        building.Add<BoxCollider>().SetSize({20, 10, 20});
        SceneObject& inside = SceneObject::Create("Inside", &building.GetTransform());
        BoxCollider& trigger = inside.Add<BoxCollider>();
        // Centred in the building, the trigger spans 9 m each way and heights 1 to 9, so it stays
        // one metre inside the solid box.
        trigger.SetSize({18, 8, 18});
        trigger.SetTrigger(true);
        inside.Add<DontGoTrowBuilding>();
    }
    SceneObject& Walker(const char* tag) {
        SceneObject& body = SceneObject::Create("Walker");
        body.SetTag(tag);
        body.GetTransform().SetPosition({30, 1, 0});
        body.Add<RigidBody>().SetLocks({true, true, true});
        CapsuleCollider& capsule = body.Add<CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        // Two frames pass with the body at x = 30, clear of the trigger, so the later jump is a
        // real change from outside to inside.
        Frames(2);
        body.GetTransform().SetPosition({0, 2, 0}); // somehow inside the building
        return body;
    }
};

TEST_F(BuildingGuardTest, APlayerFoundInsideABuildingIsPutBackOnTheGroundOutside) {
    SceneObject& player = Walker("Player");
    Frames(3);
    Vec3 at = player.GetTransform().Position();
    EXPECT_TRUE(std::fabs(at.x) > 10 || std::fabs(at.z) > 10) << "outside the building: " << at.x << ", " << at.z;
    EXPECT_NEAR(at.y, 1, 0.3f) << "one metre above the ground";
}

TEST_F(BuildingGuardTest, WithoutWalkableGroundThePlayerGoesOntoTheLastSurfaceARayMet) {
    // The slab keeps its collider and only leaves layer 8, so rays can still strike it without it
    // counting as terrain.
    World::Current().FindObject("Ground")->SetLayer(0);
    SceneObject& player = Walker("Player");
    Frames(3);
    float y = player.GetTransform().Position().y;
    EXPECT_TRUE(std::fabs(y - 1) < 0.3f || std::fabs(y - 11) < 0.3f) << "one metre above the ground or the roof: " << y;
}

TEST_F(BuildingGuardTest, SomethingElseInsideIsLeftAlone) {
    SceneObject& stranger = Walker("Untagged");
    Frames(3);
    Vec3 at = stranger.GetTransform().Position();
    EXPECT_LT(std::fabs(at.x), 10);
    EXPECT_LT(std::fabs(at.z), 10);
}

} // namespace
