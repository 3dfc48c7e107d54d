// Checks every vehicle model: valid parts, wheels on the ground and in their arches, doors on their hinges,
// see-through glass, triangle budgets, anchor points where a driver needs them, and outlines that differ.

#include "art/vehicles/CarBuilder.h"
#include "art/vehicles/VehicleList.h"

#include "art/kit/KitChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace Art;
using namespace Art::Vehicles;

const std::vector<VehicleModel>& AllModels() {
    static const std::vector<VehicleModel> models = [] {
        std::vector<VehicleModel> built;
        for (const VehicleEntry& entry : VehicleList()) built.push_back(BuildVehicle(entry.Name));
        return built;
    }();
    return models;
}

size_t Triangles(const VehicleModel& model) {
    size_t count = 0;
    for (const Part& part : model.Parts) count += part.Mesh.TriangleCount();
    return count;
}

bool HasMaterial(const MeshData& mesh, int material) {
    for (const auto& sub : mesh.SubMeshes)
        if (sub.Material == material && sub.IndexCount > 0) return true;
    return false;
}

TEST(VehicleModels, EveryNameBuildsValidPartsWithGlassAndADistantVersion) {
    ASSERT_EQ(AllModels().size(), VehicleList().size());
    for (const VehicleModel& model : AllModels()) {
        SCOPED_TRACE(model.Name);
        ASSERT_FALSE(model.Parts.empty());
        EXPECT_EQ(model.Parts[0].Parent, -1);
        bool glass = false;
        for (size_t i = 0; i < model.Parts.size(); ++i) {
            const Part& part = model.Parts[i];
            EXPECT_EQ(part.Mesh.Validate(), "") << part.Name;
            EXPECT_GT(part.Mesh.TriangleCount(), 0u) << part.Name;
            EXPECT_LT(part.Parent, int(i)) << part.Name; // parents come first
            glass |= HasMaterial(part.Mesh, Materials::Glass);
        }
        // A bicycle and a motorbike have no glass; everything that encloses a driver has.
        if (model.Type != VehicleType::Bicycle && model.Type != VehicleType::Motorbike) {
            EXPECT_TRUE(glass) << model.Name;
        }
        EXPECT_EQ(model.Distant.Validate(), "");
        // Far away a car is drawn with well under three quarters of its triangles.
        EXPECT_LT(float(model.Distant.TriangleCount()),
                  (model.Type == VehicleType::Car ? 0.75f : 1.0f) * float(Triangles(model)));
        EXPECT_TRUE(HasMaterial(model.Distant, Materials::Paint));
        EXPECT_FALSE(model.Collision.empty());
    }
    EXPECT_TRUE(BuildVehicle("NoSuchCar").Parts.empty());
}

TEST(VehicleModels, CarsKeepToTheTriangleBudget) {
    for (const VehicleModel& model : AllModels()) {
        // A saloon-sized car keeps to 1,600 with the steering wheel that shows through its side window; a
        // truck's extra axle and a box van's long body cost more.
        size_t limit = model.Type != VehicleType::Car                         ? 2500
                       : model.Wheels.size() > 4 || model.Name == "Ambulance" ? 2200
                                                                              : 1600;
        EXPECT_LE(Triangles(model), limit) << model.Name;
        EXPECT_GE(Triangles(model), model.Type == VehicleType::Car ? 600u : 200u) << model.Name;
    }
}

TEST(VehicleModels, WheelsStandOnTheGroundAboutTheirHubsInsideTheirArches) {
    for (const VehicleModel& model : AllModels()) {
        SCOPED_TRACE(model.Name);
        bool rolls = model.Type != VehicleType::Copter && model.Type != VehicleType::Mech;
        if (rolls) {
            EXPECT_GE(model.Wheels.size(), 2u);
        }
        for (const WheelPoint& wheel : model.Wheels) {
            if (wheel.Part < 0) continue;
            const Part& part = model.Parts[size_t(wheel.Part)];
            Engine::Bounds local = part.Mesh.ComputeBounds();
            // The hub is the pivot: the wheel's mesh is centred on it, and it turns about the axle.
            EXPECT_NEAR(local.Center().y, 0, 1e-3f);
            EXPECT_NEAR(local.Center().z, 0, 1e-3f);
            EXPECT_NEAR(local.Size().y * 0.5f, wheel.Radius, 0.01f);
            EXPECT_NEAR(Math::Dot(part.Axis, Math::Right), 1, 1e-5f);
            // The contact patch at y = 0.
            Vec3 hub = Vec3(PartTransform(model, size_t(wheel.Part)) * Vec4(0, 0, 0, 1));
            EXPECT_NEAR(hub.y - wheel.Radius, 0, 1e-4f);
            EXPECT_NEAR(glm::distance(hub, wheel.Centre), 0, 1e-4f);
        }
    }
    // Cars: each tyre's top clears its arch, and the wheel stays under the body's plan.
    for (const CarDescription& car : CarTable()) {
        SCOPED_TRACE(std::string(car.Name));
        VehicleModel model = BuildCar(car);
        Engine::Bounds body = model.Parts[0].Mesh.ComputeBounds();
        for (const WheelPoint& wheel : model.Wheels) {
            float archTop = car.RideHeight + ArchRadius(wheel.Radius, car.RideHeight);
            EXPECT_GT(archTop, 2 * wheel.Radius);
            EXPECT_LT(archTop, SampleLine(car.Top, wheel.Centre.z)) << "the arch cuts through the roof line";
            EXPECT_LE(std::abs(wheel.Centre.x) + wheel.Width * 0.5f, body.Max.x + 0.03f);
        }
        EXPECT_TRUE(model.Wheels[0].Steers);
        EXPECT_FALSE(model.Wheels.back().Steers);
    }
}

TEST(VehicleModels, DoorsLieOnTheBodyShutAndSwingOutwardsAboutTheirHinges) {
    for (const CarDescription& car : CarTable()) {
        SCOPED_TRACE(std::string(car.Name));
        VehicleModel model = BuildCar(car);
        Engine::Bounds body = model.Parts[0].Mesh.ComputeBounds();
        int doors = 0;
        for (size_t i = 0; i < model.Parts.size(); ++i) {
            const Part& door = model.Parts[i];
            if (door.Kind != PartKind::Door) continue;
            ++doors;
            EXPECT_TRUE(Testing::IsClosedOutwardSolid(door.Mesh)) << door.Name;
            Engine::Bounds closed = PosedMesh({.Parts = {model.Parts[0], door}}).ComputeBounds();
            // Shut, the door stays within the body's side outline and only just proud of its side.
            Engine::Bounds own = door.Mesh.ComputeBounds();
            Vec3 lo = door.Pivot + own.Min, hi = door.Pivot + own.Max;
            EXPECT_GE(lo.z, body.Min.z);
            EXPECT_LE(hi.z, body.Max.z);
            EXPECT_GE(lo.y, SampleLine(car.Top, lo.z) > 0 ? car.RideHeight : 0);
            for (Vec3 q : door.Mesh.Positions) EXPECT_LE(q.y + door.Pivot.y, SampleLine(car.Top, q.z + door.Pivot.z));
            EXPECT_LE(std::max(std::abs(lo.x), std::abs(hi.x)), body.Max.x + 0.08f);
            EXPECT_NEAR(closed.Max.x, body.Max.x, 0.1f);
            // The hinge is at the door's front edge; opened, its free end swings out on its own side.
            EXPECT_NEAR(hi.z, door.Pivot.z, 1e-4f);
            Pose open;
            open.Angles.assign(model.Parts.size(), 0);
            open.Angles[i] = 60;
            Vec3 freeEnd = Vec3(PartTransform(model, i, open) * Vec4(0, 0, own.Min.z, 1));
            float side = door.Pivot.x > 0 ? 1.0f : -1.0f;
            EXPECT_GT(side * freeEnd.x, side * door.Pivot.x + 0.3f);
            Vec3 hinge = Vec3(PartTransform(model, i, open) * Vec4(0, 0, 0, 1));
            EXPECT_NEAR(glm::distance(hinge, door.Pivot), 0, 1e-4f);
        }
        EXPECT_EQ(doors, 2 * car.DoorsPerSide);
    }
}

TEST(VehicleModels, SteeringTurnsTheFrontWheelsAboutTheirHubs) {
    VehicleModel sedan = BuildVehicle("Sedan");
    Pose steered;
    steered.Steer = 30;
    for (const WheelPoint& wheel : sedan.Wheels) {
        Mat4 placed = PartTransform(sedan, size_t(wheel.Part), steered);
        Vec3 axle = Math::Normalize(Vec3(placed * Vec4(1, 0, 0, 0)));
        EXPECT_NEAR(glm::distance(Vec3(placed * Vec4(0, 0, 0, 1)), wheel.Centre), 0, 1e-4f);
        if (wheel.Steers)
            EXPECT_NEAR(std::abs(axle.z), std::sin(30 * Math::Deg2Rad), 1e-3f);
        else
            EXPECT_NEAR(axle.z, 0, 1e-5f);
    }
}

TEST(VehicleModels, AnchorsLieWhereTheDriverNeedsThem) {
    for (const CarDescription& car : CarTable()) {
        SCOPED_TRACE(std::string(car.Name));
        VehicleModel model = BuildCar(car);
        Engine::Bounds body = model.Parts[0].Mesh.ComputeBounds();
        const Anchors& p = model.Points;
        // The seat is inside the cabin: under the roof, above the floor, between the windows' ends.
        EXPECT_LT(std::abs(p.DriverSeat.x), body.Max.x);
        EXPECT_GT(p.DriverSeat.y, car.RideHeight);
        EXPECT_LT(p.DriverSeat.y, SampleLine(car.Top, p.DriverSeat.z));
        EXPECT_GT(p.DriverSeat.z, car.Glass.x);
        EXPECT_LT(p.DriverSeat.z, car.Glass.y);
        // Seen through the side window, the head of a seated driver, 0.6 m above his hips, clears the door.
        EXPECT_GT(p.DriverSeat.y + 0.6f, car.Waist) << "the driver's head shows above the door";
        // Getting in and out happens outside the body, on the ground, beside the doors.
        for (Vec3 q : {p.EnterLeft, p.EnterRight, p.ExitLeft, p.ExitRight}) {
            EXPECT_GT(std::abs(q.x), body.Max.x + 0.2f);
            EXPECT_EQ(q.y, 0);
            EXPECT_GT(q.z, car.Glass.x - 0.5f);
            EXPECT_LT(q.z, car.Glass.y + 0.5f);
        }
        EXPECT_LT(p.EnterLeft.x, 0);
        EXPECT_GT(p.EnterRight.x, 0);
        EXPECT_GT(std::abs(p.ExitLeft.x), std::abs(p.EnterLeft.x));
        EXPECT_GT(p.QuestArrow.y, body.Max.y);
        EXPECT_GT(p.CentreOfMass.y, 0);
        EXPECT_LT(p.CentreOfMass.y, p.DriverSeat.y + 0.5f);
        int heads = 0, tails = 0;
        for (const LightPoint& light : p.Lights) {
            heads += light.Kind == LightKind::Head && light.Position.z > body.Max.z - 0.4f;
            tails += light.Kind == LightKind::Tail && light.Position.z < body.Min.z + 0.4f;
        }
        EXPECT_EQ(heads, 2);
        EXPECT_EQ(tails, 2);
    }
}

// The side silhouette as a coarse grid of covered cells, 10 cm square.
std::set<std::pair<int, int>> Silhouette(const CarDescription& car) {
    std::set<std::pair<int, int>> cells;
    for (float z = car.Top.front().x; z <= car.Top.back().x; z += 0.1f)
        for (float y = 0; y < SampleLine(car.Top, z); y += 0.1f)
            cells.insert({int(std::floor(z * 10)), int(std::floor(y * 10))});
    return cells;
}

TEST(VehicleModels, CarOutlinesDifferFromEachOther) {
    const auto& table = CarTable();
    std::vector<std::set<std::pair<int, int>>> outlines;
    for (const CarDescription& car : table) outlines.push_back(Silhouette(car));
    // Rows that share a body are the liveries: a taxi and a police car are saloons with their own roof gear.
    auto sameBody = [](std::string_view a, std::string_view b) {
        std::set<std::string_view> saloons{"Sedan", "Taxi", "Police"};
        return saloons.count(a) && saloons.count(b);
    };
    for (size_t a = 0; a < table.size(); ++a)
        for (size_t b = a + 1; b < table.size(); ++b) {
            if (sameBody(table[a].Name, table[b].Name)) continue;
            size_t common = 0;
            for (auto cell : outlines[a]) common += outlines[b].count(cell);
            size_t either = outlines[a].size() + outlines[b].size() - common;
            EXPECT_LT(float(common) / float(either), 0.93f) << table[a].Name << " and " << table[b].Name;
        }
}

TEST(VehicleModels, SameInputsGiveTheSameBytes) {
    VehicleModel a = BuildVehicle("Ambulance"), b = BuildVehicle("Ambulance");
    ASSERT_EQ(a.Parts.size(), b.Parts.size());
    for (size_t i = 0; i < a.Parts.size(); ++i) {
        EXPECT_EQ(a.Parts[i].Mesh.Positions, b.Parts[i].Mesh.Positions);
        EXPECT_EQ(a.Parts[i].Mesh.Indices, b.Parts[i].Mesh.Indices);
    }
    EXPECT_EQ(a.Distant.Positions, b.Distant.Positions);
}

} // namespace
