/*
 * Checks how a robot and its car form share or copy health, and when the change between the two
 * forms may start. The first test needs just a bare world; the others use a fixture that stands a
 * robot on a terrain floor with a box child marking the space the car would take. Those tests put
 * obstacles in the way or remove them, then ask the transformer whether there is room or tell it
 * to change. The last one builds two cars from one inactive robot template and compares their
 * health.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/framework/sound/PointSoundManager.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/robot/Transformer.h"

using namespace Engine;
using namespace Game;
using namespace Game::Vehicle;

namespace {

// A car's health that is its robot's own: the car form of the player's robot.
TEST(RobotCarHealth, ACarFormTakesItsRobotsHealthUntilItIsGivenOneOfItsOwn) {
    // Declared before the world, so it is destroyed after it.
    Testing::TemporaryProfile profile;
    World world;
    SceneObject::Create("Managers").Add<FactionsManager>();
    HitEntity& robot = SceneObject::Create("Robot").Add<HitEntity>();
    robot.Health.Setup(100, 250);
    VehicleStatus& car = SceneObject::Create("Car").Add<VehicleStatus>();
    // The two healths differ so that the numbers below tell which one a hit landed on: 100 - 40 =
    // 60 is the robot's, 300 - 50 = 250 the car's own.
    car.Health.Setup(300, 300);
    world.Frame(1.0f / 60);

    car.ShareHealth(&robot);
    car.OnHit(DamageType::Bullet, nullptr, 40, Vec3(0), Vec3(0), 0);
    EXPECT_FLOAT_EQ(robot.Health.Current, 60) << "damage to the car form lowers the robot's health";
    EXPECT_FLOAT_EQ(car.HealthStat().Current, 60);
    car.Initialization(true, true);
    EXPECT_FLOAT_EQ(robot.Health.Current, 60) << "driving the car form off heals nobody";

    car.ShareHealth(nullptr);
    car.OnHit(DamageType::Bullet, nullptr, 50, Vec3(0), Vec3(0), 0);
    EXPECT_FLOAT_EQ(robot.Health.Current, 60) << "once back in the pool the car hurts on its own";
    EXPECT_FLOAT_EQ(car.Health.Current, 250);
    Testing::CheckLoggedErrors();
}

// A robot standing on a floor, with the room its car form needs just ahead of its feet.
class TransformerTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Assets::LoadLayerNames(); // the vehicles and the robot look their layers up by name
        SceneObject& managers = SceneObject::Create("Managers");
        managers.Add<FactionsManager>();
        PointSoundManager& sounds = managers.Add<PointSoundManager>();
        // Clip-less entries: a change or a failure is picked and plays nothing.
        sounds.AudioClips.push_back({.name = "Change", .type = TypeOfSound::TransformationMain});
        sounds.AudioClips.push_back({.name = "Fail", .type = TypeOfSound::Fail});
        SceneObject& floor = SceneObject::Create("Floor");
        floor.Add<BoxCollider>().SetSize({100, 1, 100});
        // The box is 1 thick, so lowering its centre by half puts the floor's top at y = 0, where
        // the robot stands.
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.SetLayer(DrivableVehicle::TerrainLayer());

        SceneObject& root = SceneObject::Create("Robot");
        root.Add<RigidBody>();
        root.Add<HitEntity>();
        SceneObject& model = SceneObject::Create("Model", &root.GetTransform());
        SceneObject& room = SceneObject::Create("ChangeRoom", &root.GetTransform());
        BoxCollider& box = room.Add<BoxCollider>();
        box.SetSize({1.9f, 1.1f, 4.4f});
        // The room spans y 0.4 to 1.5 and z -2.2 to 2.2 around the robot. The wall the tests put
        // at z = 2 covers 1.85 to 2.15, so it cuts through the front end.
        box.SetCenter({0, 0.95f, 0});
        transformer = &root.Add<Transformer>();
        transformer->robotModel = &model;
        transformer->transformationCollider = &box;
        // Triggers are the one layer taken out here. Terrain is still in this mask, so leaving the
        // ground out of the check is up to the transformer.
        transformer->SpaceCheckMask = LayerMask::All().Without(Layers::FromName("Trigger"));
        Frames(2);
    }
    // The box is centred on the given point. The reference is returned so that a test can change
    // the block's layer or destroy it later.
    SceneObject& Block(Vec3 at, Vec3 size, const char* name = "Block") {
        SceneObject& block = SceneObject::Create(name);
        block.Add<BoxCollider>().SetSize(size);
        block.GetTransform().SetPosition(at);
        return block;
    }
    Testing::TemporaryProfile profile;
    // Belongs to the robot's scene object; null until SetUp has run.
    Transformer* transformer = nullptr;
};

TEST_F(TransformerTest, TheCarNeedsItsRoomClearOfEverythingButTheGroundAndTheRobot) {
    EXPECT_TRUE(transformer->EnoughSpaceForCar()) << "the floor is terrain, and the robot's own box does not count";
    SceneObject& wall = Block({0, 1, 2}, {3, 2, 0.3f});
    EXPECT_FALSE(transformer->EnoughSpaceForCar()) << "a wall across the bonnet";
    transformer->DeInit(); // a death and a resurrection
    transformer->Init(TransformerForm::Robot);
    EXPECT_FALSE(transformer->EnoughSpaceForCar()) << "the room is still the car's size";
    // The wall keeps its place and size, so the answer can flip for no other reason than the
    // layer.
    wall.SetLayer(DrivableVehicle::TerrainLayer());
    EXPECT_TRUE(transformer->EnoughSpaceForCar()) << "the terrain layer is left out of the check";
}

TEST_F(TransformerTest, AttemptsComeAtMostOncePerSecondAndOnlyOneChangeRuns) {
    SceneObject& wall = Block({0, 1, 2}, {3, 2, 0.3f});
    // A failed attempt counts as well: it starts the one-second wait although no change begins.
    transformer->Transform();
    EXPECT_FALSE(transformer->transformating) << "no room: the change does not start";
    Destroy(wall);
    // Lets the wall disappear, so that the next refusal has to come from the wait and not from a
    // lack of room.
    Frames(1);
    transformer->Transform();
    EXPECT_FALSE(transformer->transformating) << "a second press within the second is ignored";
    Seconds(1.05f);
    transformer->Transform();
    EXPECT_TRUE(transformer->transformating);
    // Longer than the one-second wait, so it is the running change that has to hold off the next
    // press.
    Seconds(1.1f);
    transformer->Transform();
    EXPECT_EQ(transformer->currentForm, TransformerForm::Robot) << "a press during the change starts nothing more";
    // Waits for the whole length of both stages, although 1.1 seconds have gone already, so the
    // change is over with time to spare.
    Seconds(transformer->timeToTPose + transformer->timeToTransformation);
    EXPECT_FALSE(transformer->transformating);
    EXPECT_EQ(transformer->currentForm, TransformerForm::Car);
    EXPECT_FALSE(transformer->robotModel->ActiveSelf()) << "the robot is the car now";
}

TEST_F(TransformerTest, ACarFormStandsUpOnlyWithFourMetresAboveIt) {
    SceneObject& car = SceneObject::Create("Car");
    car.GetTransform().SetPosition({0, 0, 0});
    SceneObject& body = SceneObject::Create("Body", &car.GetTransform());
    // The body's top is at y = 1.4, well inside the four metres, so it would block the robot if
    // the car's own colliders counted.
    body.Add<BoxCollider>().SetSize({1.8f, 1, 4.2f});
    body.GetTransform().SetLocalPosition({0, 0.9f, 0}); // over the robot's place: its own roof is no obstacle
    // The car form is set up by hand, as a robot hanging under a car with its form switched, so no
    // change has to run first.
    transformer->GetTransform().SetParent(&car.GetTransform());
    transformer->currentForm = TransformerForm::Car;
    // The roof is 0.2 thick, so its underside is at 3.4 in the first case and 4.4 in the second,
    // one on each side of the four metres.
    struct Case {
        float roof;
        bool room;
    } cases[] = {{3.5f, false}, {4.5f, true}};
    for (const Case& c : cases) {
        SceneObject& roof = Block({0, c.roof, 0}, {6, 0.2f, 6}, "Roof");
        EXPECT_EQ(transformer->EnoughSpaceForRobot(), c.room) << "roof at " << c.roof;
        Destroy(roof);
        // The old roof has to be gone before the next case, or the lower one would still be in the
        // way of the higher.
        Frames(1);
    }
    transformer->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(transformer->EnoughSpaceForRobot()) << "a robot parked in no car stands anywhere";
}

TEST_F(TransformerTest, EachTrafficRobotCarGetsItsOwnCopyOfTheRobotsStrength) {
    SceneObject& robotTemplate = SceneObject::Create("RobotTemplate");
    auto& npc = robotTemplate.Add<HumanoidStatusNPC>();
    npc.Health.Setup(250, 250);
    npc.ExperienceForAKill = 400;
    robotTemplate.SetActive(false);
    VehicleStatus* statuses[2];
    for (VehicleStatus*& status : statuses) {
        SceneObject& car = SceneObject::Create("RobotCar");
        status = &SceneObject::Create("Body", &car.GetTransform()).Add<VehicleStatus>();
        // The template is set before any frame runs, so it is known by the time the car takes its
        // strength from it.
        car.Add<CarTransformer>().NPCRobotPrefab = &robotTemplate;
    }
    Frames(2);
    // With one health between them, both cars would read 250 - 100 = 150 after this hit.
    statuses[0]->OnHit(DamageType::Bullet, nullptr, 100, Vec3(0), Vec3(0), 0);
    EXPECT_FLOAT_EQ(statuses[0]->Health.Current, 150);
    EXPECT_FLOAT_EQ(statuses[1]->Health.Current, 250) << "one car's damage is not the other's";
    EXPECT_FLOAT_EQ(npc.Health.Current, 250) << "nor the template's";
    EXPECT_EQ(statuses[1]->ExperienceForAKill, 400);
}

} // namespace
