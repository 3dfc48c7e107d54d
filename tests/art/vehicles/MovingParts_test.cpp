// Checks the parts that the game animates on the vehicles that are not cars: the tank's turret and barrel, the
// helicopter's rotors, both mechs' legs and the spider's top, and the two-wheelers' steering; and that every
// collision shape fits its vehicle.

#include "art/vehicles/VehicleList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Art;
using namespace Art::Vehicles;

size_t PartNamed(const VehicleModel& model, std::string_view name) {
    for (size_t i = 0; i < model.Parts.size(); ++i)
        if (model.Parts[i].Name == name) return i;
    ADD_FAILURE() << model.Name << " has no part " << name;
    return 0;
}

Vec3 Moved(const VehicleModel& model, size_t part, Vec3 local, const Pose& pose) {
    return Vec3(PartTransform(model, part, pose) * Vec4(local, 1));
}

Pose Turning(const VehicleModel& model, size_t part, float degrees) {
    Pose pose;
    pose.Angles.assign(model.Parts.size(), 0);
    pose.Angles[part] = degrees;
    return pose;
}

TEST(MovingParts, TheTurretCarriesTheBarrelRoundAndTheBarrelLifts) {
    VehicleModel tank = BuildVehicle("SteelSnake");
    size_t turret = PartNamed(tank, "Turret"), barrel = PartNamed(tank, "Barrel");
    EXPECT_EQ(tank.Parts[barrel].Parent, int(turret));
    EXPECT_EQ(tank.Parts[turret].Parent, 0);
    Vec3 muzzle(0, 0, tank.Parts[barrel].Mesh.ComputeBounds().Max.z);
    Vec3 ahead = Moved(tank, barrel, muzzle, {});
    EXPECT_GT(ahead.z, tank.Parts[0].Mesh.ComputeBounds().Max.z) << "the barrel reaches past the nose";
    // A quarter turn of the turret points the barrel to one side, at the same height.
    Vec3 aside = Moved(tank, barrel, muzzle, Turning(tank, turret, 90));
    EXPECT_GT(std::abs(aside.x), 3.0f);
    EXPECT_NEAR(aside.y, ahead.y, 1e-3f);
    // Lifting the barrel raises the muzzle.
    EXPECT_GT(Moved(tank, barrel, muzzle, Turning(tank, barrel, 10)).y, ahead.y + 0.3f);
}

TEST(MovingParts, RotorsSpinAboutTheirHubs) {
    VehicleModel copter = BuildVehicle("Helicopter");
    for (auto [name, axis] : {std::pair{"MainRotor", Math::Up}, std::pair{"TailRotor", Math::Right}}) {
        SCOPED_TRACE(name);
        const Part& rotor = copter.Parts[PartNamed(copter, name)];
        EXPECT_NEAR(std::abs(Math::Dot(rotor.Axis, axis)), 1, 1e-5f);
        // Balanced: the blades spread evenly round the hub in the plane across the axis.
        Vec3 centre = rotor.Mesh.ComputeBounds().Center();
        EXPECT_NEAR(Math::Length(centre - axis * Math::Dot(centre, axis)), 0, 0.02f);
    }
    const Part& main = copter.Parts[PartNamed(copter, "MainRotor")];
    EXPECT_GT(main.Pivot.y, copter.Parts[0].Mesh.ComputeBounds().Max.y - 0.6f);
    EXPECT_LT(copter.Parts[PartNamed(copter, "TailRotor")].Pivot.z, -4.0f);
}

TEST(MovingParts, MechLegsSwingFromTheHipsAndBendAtTheKnees) {
    VehicleModel mech = BuildVehicle("Bigfoot");
    for (const char* side : {"Left", "Right"}) {
        SCOPED_TRACE(side);
        size_t thigh = PartNamed(mech, std::string(side) + "Thigh"), shin = PartNamed(mech, std::string(side) + "Shin");
        EXPECT_EQ(mech.Parts[shin].Parent, int(thigh));
        Vec3 heel(0, mech.Parts[shin].Mesh.ComputeBounds().Min.y, 0);
        Vec3 standing = Moved(mech, shin, heel, {});
        EXPECT_NEAR(standing.y, 0, 1e-3f) << "the feet stand on the ground";
        // Swinging the thigh moves the foot fore or aft; bending the knee alone leaves the hip where it is.
        EXPECT_GT(std::abs(Moved(mech, shin, heel, Turning(mech, thigh, 25)).z - standing.z), 0.5f);
        Vec3 hip = mech.Parts[thigh].Pivot;
        EXPECT_NEAR(glm::distance(Moved(mech, thigh, Vec3(0), Turning(mech, shin, 40)), hip), 0, 1e-4f);
    }
}

TEST(MovingParts, TheSpiderStandsOnEightLegsRoundItsHubWithItsGunsToTheFront) {
    VehicleModel spider = BuildVehicle("Spider");
    int legs = 0;
    float ground = 0;
    for (size_t i = 0; i < spider.Parts.size(); ++i) {
        const Part& shin = spider.Parts[i];
        if (shin.Kind != PartKind::Leg || shin.Parent <= 0 || spider.Parts[size_t(shin.Parent)].Kind != PartKind::Leg)
            continue;
        SCOPED_TRACE(shin.Name);
        ++legs;
        size_t femur = size_t(shin.Parent);
        EXPECT_EQ(spider.Parts[femur].Parent, 0) << "each leg hangs from the body";
        Engine::Bounds own = shin.Mesh.ComputeBounds();
        Vec3 foot = Moved(spider, i, {own.Center().x, own.Min.y, own.Center().z}, {});
        if (legs == 1) ground = foot.y;
        EXPECT_NEAR(foot.y, ground, 1e-3f) << "all feet stand on one level";
        // The spider leans onto the ground its two-metre ray finds below its origin.
        EXPECT_LT(foot.y, -1.0f);
        EXPECT_GT(foot.y, -2.0f);
        // Lifting at the hip raises the foot, and the leg reaches out past the body's side.
        EXPECT_GT(Moved(spider, i, {own.Center().x, own.Min.y, own.Center().z}, Turning(spider, femur, 15)).y,
                  foot.y + 0.3f);
        EXPECT_GT(std::abs(foot.x), 1.5f);
    }
    EXPECT_EQ(legs, 8);
    // The top turns by looking where the camera looks, through its -z: its barrels point that way.
    size_t turret = PartNamed(spider, "Turret");
    EXPECT_EQ(spider.Parts[turret].Parent, 0);
    Engine::Bounds top = spider.Parts[turret].Mesh.ComputeBounds();
    EXPECT_LT(top.Min.z, -1.2f);
    EXPECT_LT(top.Max.z, 0.8f);
}

// Dead, the spider drops onto its hull: the wreck rests on the hull's box alone, and no leg of its wreck pose
// reaches below that box to prop it up, while the legs lie spread beyond the hull.
TEST(MovingParts, TheSpiderWreckLiesOnItsBellyWithItsLegsSpreadRoundIt) {
    VehicleModel spider = BuildVehicle("Spider");
    ASSERT_EQ(spider.WreckCollision.size(), 1u);
    const CollisionBox& hull = spider.WreckCollision.front();
    float belly = hull.Centre.y - hull.HalfSize.y;
    MeshData standing = PosedMesh(spider), wreck = PosedMesh(spider, spider.WreckPose);
    EXPECT_LT(standing.ComputeBounds().Min.y, belly - 0.8f) << "alive, it stands on its legs well below the hull";
    Engine::Bounds lying = wreck.ComputeBounds();
    EXPECT_GT(lying.Min.y, belly - 0.1f) << "no leg props the wreck up";
    EXPECT_GT(lying.Max.x - lying.Min.x, 2 * hull.HalfSize.x + 2.5f) << "its legs lie spread";
    // Every leg has given way: its foot is now barely above the belly.
    for (size_t i = 0; i < spider.Parts.size(); ++i) {
        const Part& shin = spider.Parts[i];
        if (shin.Kind != PartKind::Leg || spider.Parts[size_t(shin.Parent)].Kind != PartKind::Leg) continue;
        Engine::Bounds own = shin.Mesh.ComputeBounds();
        Vec3 foot = Moved(spider, i, {own.Center().x, own.Min.y, own.Center().z}, spider.WreckPose);
        EXPECT_LT(foot.y, belly + 0.6f) << shin.Name;
    }
}

// Dead, Bigfoot sits down hard: every box of its wreck rests on the same ground, nothing of the wreck pose
// reaches through it, and what is left stands well under half the machine's height, its legs out in front.
TEST(MovingParts, BigfootsWreckSitsOnTheGroundWithItsLegsThrownOut) {
    VehicleModel mech = BuildVehicle("Bigfoot");
    ASSERT_GE(mech.WreckCollision.size(), 2u);
    float ground = Math::Infinity;
    for (const CollisionBox& box : mech.WreckCollision) ground = std::min(ground, box.Centre.y - box.HalfSize.y);
    for (const CollisionBox& box : mech.WreckCollision)
        EXPECT_NEAR(box.Centre.y - box.HalfSize.y, ground, 0.01f) << "a box the wreck would tip off";
    Engine::Bounds standing = PosedMesh(mech).ComputeBounds(), lying = PosedMesh(mech, mech.WreckPose).ComputeBounds();
    EXPECT_GT(lying.Min.y, ground - 0.1f) << "a leg through the ground";
    EXPECT_LT(lying.Max.y - ground, 0.55f * (standing.Max.y - standing.Min.y)) << "it still stands";
    EXPECT_GT(lying.Max.z, standing.Max.z + 1.2f) << "its legs lie out in front";
}

TEST(MovingParts, TwoWheelersSteerTheirForkAndFrontWheelTogether) {
    for (const char* name : {"Bike", "MotoCrosser", "NightBike"}) {
        SCOPED_TRACE(name);
        VehicleModel bike = BuildVehicle(name);
        size_t fork = PartNamed(bike, "Fork"), front = PartNamed(bike, "FrontWheel");
        EXPECT_EQ(bike.Parts[front].Parent, int(fork));
        // The steering head leans back: its axis rises towards the rider.
        EXPECT_GT(bike.Parts[fork].Axis.y, 0.8f);
        EXPECT_LT(bike.Parts[fork].Axis.z, 0);
        Vec3 axle = Math::Normalize(Vec3(PartTransform(bike, front, Turning(bike, fork, 30)) * Vec4(1, 0, 0, 0)));
        EXPECT_GT(std::abs(axle.z), 0.3f) << "turning the bars turns the wheel";
    }
}

TEST(MovingParts, CollisionShapesFitTheirVehicles) {
    for (const VehicleEntry& entry : VehicleList()) {
        VehicleModel model = BuildVehicle(entry.Name);
        SCOPED_TRACE(model.Name);
        // Against the solid of the vehicle: wheels collide through their own points, and rotors, doors, forks and
        // the barrel are left out.
        MeshData solid;
        for (size_t i = 0; i < model.Parts.size(); ++i) {
            PartKind kind = model.Parts[i].Kind;
            if (kind == PartKind::Body || kind == PartKind::Turret || kind == PartKind::Leg || kind == PartKind::Arm)
                solid.Append(model.Parts[i].Mesh, PartTransform(model, i));
        }
        Engine::Bounds whole = solid.ComputeBounds();
        Vec3 low(Math::Infinity), high(-Math::Infinity);
        for (const CollisionBox& box : model.Collision) {
            EXPECT_GT(glm::min(box.HalfSize.x, glm::min(box.HalfSize.y, box.HalfSize.z)), 0);
            low = glm::min(low, box.Centre - box.HalfSize);
            high = glm::max(high, box.Centre + box.HalfSize);
        }
        // The compound spans the body to within a hand's breadth or two.
        for (int axis = 0; axis < 3; ++axis) {
            float slack = 0.45f;
            EXPECT_LT(std::abs(low[axis] - whole.Min[axis]), slack) << axis;
            EXPECT_LT(std::abs(high[axis] - whole.Max[axis]), slack) << axis;
        }
    }
}

} // namespace
