// Draws every vehicle to look at: the cars side on and three-quarter, the machines, and a car with its doors
// open and its front wheels steered. Checks that no face in view is turned the wrong way.

#include "art/vehicles/CarDescription.h"
#include "art/vehicles/VehicleList.h"

#include "art/kit/MeshOps.h"
#include "art/kit/Primitives.h"
#include "art/kit/SoftRaster.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

using namespace Art;
using namespace Art::Vehicles;

// The paint sub-mesh tinted as the game tints an instance.
MeshData Tinted(MeshData mesh, Color tint) {
    std::vector<bool> paint(mesh.VertexCount(), false);
    for (const auto& sub : mesh.SubMeshes)
        if (sub.Material == Materials::Paint)
            for (uint32_t i = sub.FirstIndex; i < sub.FirstIndex + sub.IndexCount; ++i) paint[mesh.Indices[i]] = true;
    for (size_t v = 0; v < paint.size(); ++v)
        if (paint[v])
            mesh.Colors[v] = Color(mesh.Colors[v].r * tint.r, mesh.Colors[v].g * tint.g, mesh.Colors[v].b * tint.b,
                                   mesh.Colors[v].a);
    return mesh;
}

Color TintOf(std::string_view name) {
    if (const CarDescription* car = FindCar(name)) return Color::Hex(car->Colour);
    return Color::Hex(0x6E7F4E);
}

MeshData OnGround(MeshData mesh, float size) {
    MeshData ground = Box({size, 0.02f, size});
    ground.Colors.assign(ground.VertexCount(), Color::Hex(0x8A8F96));
    mesh.Append(Translated(ground, {0, -0.011f, 0}));
    return mesh;
}

void Save(const Testing::SoftRaster& sheet, const char* name) {
    auto folder = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    std::string file = (folder / name).string();
    ASSERT_TRUE(sheet.WritePng(file));
}

TEST(VehiclePictures, LineUpShowsNoBackFaces) {
    std::vector<VehicleModel> cars;
    for (const VehicleEntry& entry : VehicleList())
        if (entry.Type == VehicleType::Car) cars.push_back(BuildVehicle(entry.Name));
    const int cell = 320, columns = 5;
    int rows = int((cars.size() + columns - 1) / columns);
    Testing::SoftRaster side(cell * columns, cell * rows), quarter(cell * columns, cell * rows);
    side.Clear();
    quarter.Clear();
    for (size_t i = 0; i < cars.size(); ++i) {
        MeshData mesh = Tinted(PosedMesh(cars[i]), TintOf(cars[i].Name));
        int left = int(i % columns) * cell, top = int(i / columns) * cell;
        side.Draw(mesh, left, top, cell, 270, 2);                  // the right side, towards the sun
        quarter.Draw(OnGround(mesh, 5), left, top, cell, 215, 25); // from the front left
        EXPECT_LT(quarter.BackFaceShare(left, top, cell), 0.0005f) << cars[i].Name;
    }
    Save(side, "vehicles_side.png");
    Save(quarter, "vehicles_quarter.png");
}

TEST(VehiclePictures, MachinesAndAnOpenCar) {
    const int cell = 360;
    Testing::SoftRaster sheet(cell * 4, cell * 4);
    sheet.Clear();
    const char* machines[] = {"NightBike", "MotoCrosser", "Bike", "SteelSnake", "Helicopter", "Bigfoot", "Spider"};
    for (int i = 0; i < 7; ++i) {
        VehicleModel model = BuildVehicle(machines[i]);
        int left = (i % 4) * cell, top = (i / 4) * cell;
        // The spider hangs from its hub: stand every machine on its lowest point.
        MeshData mesh = PosedMesh(model);
        mesh = Translated(std::move(mesh), {0, -mesh.ComputeBounds().Min.y, 0});
        sheet.Draw(OnGround(Tinted(mesh, TintOf(model.Name)),
                            model.Type == VehicleType::Bicycle || model.Type == VehicleType::Motorbike ? 3.0f : 8.0f),
                   left, top, cell, 215, 22);
        EXPECT_LT(sheet.BackFaceShare(left, top, cell), 0.0005f) << machines[i];
    }
    // The walkers' wrecks as they lie on the ground: the spider on its belly, Bigfoot sat down.
    const std::pair<const char*, int> wrecks[] = {{"Spider", 7}, {"Bigfoot", 8}};
    for (const auto& [name, at] : wrecks) {
        VehicleModel model = BuildVehicle(name);
        MeshData wreck = PosedMesh(model, model.WreckPose);
        wreck = Translated(std::move(wreck), {0, -wreck.ComputeBounds().Min.y, 0});
        sheet.Draw(OnGround(Tinted(wreck, Color::Hex(0x3A3A3A)), 8.0f), (at % 4) * cell, (at / 4) * cell, cell, 215,
                   22);
    }
    VehicleModel sedan = BuildVehicle("Sedan");
    Pose open;
    open.Steer = 25;
    for (size_t i = 0; i < sedan.Parts.size(); ++i)
        open.Angles.push_back(sedan.Parts[i].Kind == PartKind::Door ? 55.0f : 0.0f);
    MeshData mesh = Tinted(PosedMesh(sedan, open), TintOf("Sedan"));
    sheet.Draw(mesh, 2 * cell, 2 * cell, cell, 220, 30);
    sheet.Draw(mesh, 3 * cell, 2 * cell, cell, 195, 8); // low from ahead, to see the steering
    // Without its glass, with a stand-in driver on the seat and at each way in, to see that they sit right.
    const char* seated[] = {"Sedan", "Van", "Roadster", "Helicopter"};
    for (int i = 0; i < 4; ++i) {
        VehicleModel model = BuildVehicle(seated[i]);
        MeshData cut;
        for (size_t p = 0; p < model.Parts.size(); ++p) {
            const MeshData& part = model.Parts[p].Mesh;
            MeshData clear = part;
            clear.Indices.clear();
            clear.SubMeshes.clear();
            for (const auto& sub : part.SubMeshes)
                if (sub.Material != Materials::Glass)
                    clear.Indices.insert(clear.Indices.end(), part.Indices.begin() + sub.FirstIndex,
                                         part.Indices.begin() + sub.FirstIndex + sub.IndexCount);
            cut.Append(clear, PartTransform(model, p));
        }
        cut = Tinted(cut, TintOf(model.Name));
        auto person = [&](Vec3 at, float height) {
            MeshData body = Capsule(0.2f, height, 8, 2);
            body.Colors.assign(body.VertexCount(), Color::Hex(0xFFB238));
            cut.Append(Translated(body, at));
        };
        person(model.Points.DriverSeat - Vec3(0, 0.05f, 0), 0.85f);
        person(model.Points.EnterLeft, 1.75f);
        person(model.Points.EnterRight, 1.75f);
        sheet.Draw(cut, i * cell, 3 * cell, cell, 240, 35);
    }
    Save(sheet, "vehicles_machines.png");
}

// A machine stands on its lowest point (the spider hangs from its hub), a car on its wheels at its origin.
MeshData Standing(const VehicleModel& model) {
    MeshData mesh = PosedMesh(model);
    if (model.Type == VehicleType::Car) return mesh;
    return Translated(std::move(mesh), {0, -mesh.ComputeBounds().Min.y, 0});
}

// Every vehicle of the list at one scale, so that their sizes compare as their outlines do: the cars, then the
// two-wheelers and machines. No two of them may share an outline: seen from the side, the front and above,
// each pair differs by a tenth of a square metre at least (a taxi's roof sign is about that much).
TEST(VehiclePictures, EveryVehicleStandsInTheLineUpAtOneScaleAndNoTwoShareAnOutline) {
    std::vector<VehicleModel> models;
    for (VehicleType type : {VehicleType::Car, VehicleType::Motorbike, VehicleType::Bicycle, VehicleType::Tank,
                             VehicleType::Copter, VehicleType::Mech})
        for (const VehicleEntry& entry : VehicleList())
            if (entry.Type == type) models.push_back(BuildVehicle(entry.Name));
    ASSERT_EQ(models.size(), VehicleList().size());
    const int cell = 256, columns = 8;
    const float extent = 4.3f; // metres from the middle of a cell to near its edge
    const Vec3 centre(0, 1.3f, 0);
    int rows = int((models.size() + columns - 1) / columns);
    Testing::SoftRaster lineUp(cell * columns, cell * rows);
    lineUp.Clear();
    // Outlines at 20 pixels a metre: from the side, the front and above, each in a cell of its own.
    const int outline = 240;
    const float outlineExtent = float(outline) * 0.46f / 20.0f;
    const float views[3][2] = {{270, 0}, {180, 0}, {180, 89.5f}};
    std::vector<std::vector<bool>> outlines;
    for (size_t i = 0; i < models.size(); ++i) {
        MeshData mesh = Standing(models[i]);
        EXPECT_FALSE(mesh.Positions.empty()) << models[i].Name << " has no model";
        int left = int(i % columns) * cell, top = int(i / columns) * cell;
        lineUp.DrawFramed(OnGround(Tinted(mesh, TintOf(models[i].Name)), 9), left, top, cell, 235, 16, centre, extent);
        Testing::SoftRaster views3(outline * 3, outline);
        views3.Clear();
        std::vector<bool> covered;
        for (int v = 0; v < 3; ++v) {
            views3.DrawFramed(mesh, v * outline, 0, outline, views[v][0], views[v][1], centre, outlineExtent);
            for (int y = 0; y < outline; ++y)
                for (int x = v * outline; x < (v + 1) * outline; ++x) covered.push_back(views3.Covered(x, y));
        }
        outlines.push_back(std::move(covered));
    }
    Save(lineUp, "vehicles_lineup.png");
    float closest = 1e9f;
    for (size_t a = 0; a < models.size(); ++a)
        for (size_t b = a + 1; b < models.size(); ++b) {
            int differ = 0;
            for (size_t k = 0; k < outlines[a].size(); ++k) differ += outlines[a][k] != outlines[b][k];
            float squareMetres = float(differ) / (20.0f * 20.0f);
            closest = std::min(closest, squareMetres);
            EXPECT_GT(squareMetres, 0.1f) << models[a].Name << " and " << models[b].Name << " share an outline";
        }
    std::printf("the closest two outlines differ by %.2f square metres\n", closest);
}

TEST(VehiclePictures, DistantVersions) {
    const int cell = 200, columns = 8;
    const auto& list = VehicleList();
    int rows = int((list.size() + columns - 1) / columns);
    Testing::SoftRaster sheet(cell * columns, cell * rows);
    sheet.Clear();
    for (size_t i = 0; i < list.size(); ++i) {
        VehicleModel model = BuildVehicle(list[i].Name);
        int left = int(i % columns) * cell, top = int(i / columns) * cell;
        sheet.Draw(Tinted(model.Distant, TintOf(model.Name)), left, top, cell);
        EXPECT_LT(sheet.BackFaceShare(left, top, cell), 0.0005f) << model.Name;
    }
    Save(sheet, "vehicles_distant.png");
}

} // namespace
