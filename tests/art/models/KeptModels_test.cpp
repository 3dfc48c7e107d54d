// The generated models that a start reads from the bake: what the build kept is what the generators
// make now, and a file that is missing, damaged or another model's is made again and kept whole.

#include "art/characters/BodyCatalogue.h"
#include "art/characters/Headgear.h"
#include "art/models/ModelBake.h"
#include "art/vehicles/VehicleBake.h"
#include "art/vehicles/VehicleList.h"
#include "art/weapons/WeaponModels.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

using namespace Art;
using namespace Art::Vehicles;

// Compares floats exactly, without a tolerance, because a kept model must return the very values
// that were written. The trace adds the model's name to each failure inside.
void ExpectSameMesh(const MeshData& kept, const MeshData& made, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(kept.Name, made.Name);
    EXPECT_EQ(kept.Positions, made.Positions);
    EXPECT_EQ(kept.Normals, made.Normals);
    EXPECT_EQ(kept.UVs, made.UVs);
    EXPECT_EQ(kept.Colors, made.Colors);
    EXPECT_EQ(kept.Bones, made.Bones);
    EXPECT_EQ(kept.Weights, made.Weights);
    EXPECT_EQ(kept.Indices, made.Indices);
    // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(kept.SubMeshes.size(), made.SubMeshes.size());
    for (size_t s = 0; s < made.SubMeshes.size(); ++s) {
        EXPECT_EQ(kept.SubMeshes[s].FirstIndex, made.SubMeshes[s].FirstIndex);
        EXPECT_EQ(kept.SubMeshes[s].IndexCount, made.SubMeshes[s].IndexCount);
        EXPECT_EQ(kept.SubMeshes[s].Material, made.SubMeshes[s].Material);
    }
}

void ExpectSameBoxes(const std::vector<CollisionBox>& kept, const std::vector<CollisionBox>& made) {
    ASSERT_EQ(kept.size(), made.size());
    for (size_t b = 0; b < made.size(); ++b) {
        EXPECT_EQ(kept[b].Centre, made[b].Centre);
        EXPECT_EQ(kept[b].HalfSize, made[b].HalfSize);
    }
}

// Goes through the model field by field, so a field added to the vehicle is compared only once it
// is added here too.
void ExpectSameVehicle(const VehicleModel& kept, const VehicleModel& made) {
    SCOPED_TRACE(made.Name);
    EXPECT_EQ(kept.Name, made.Name);
    EXPECT_EQ(kept.Type, made.Type);
    ASSERT_EQ(kept.Parts.size(), made.Parts.size());
    for (size_t p = 0; p < made.Parts.size(); ++p) {
        // The kept side is a and the made side is b, here and again for the anchor points below.
        const Part &a = kept.Parts[p], &b = made.Parts[p];
        EXPECT_EQ(a.Name, b.Name);
        EXPECT_EQ(a.Kind, b.Kind);
        EXPECT_EQ(a.Pivot, b.Pivot);
        EXPECT_EQ(a.Axis, b.Axis);
        EXPECT_EQ(a.SteerAxis, b.SteerAxis);
        EXPECT_EQ(a.Parent, b.Parent);
        ExpectSameMesh(a.Mesh, b.Mesh, b.Name);
    }
    ASSERT_EQ(kept.Wheels.size(), made.Wheels.size());
    for (size_t w = 0; w < made.Wheels.size(); ++w) {
        EXPECT_EQ(kept.Wheels[w].Centre, made.Wheels[w].Centre);
        EXPECT_EQ(kept.Wheels[w].Radius, made.Wheels[w].Radius);
        EXPECT_EQ(kept.Wheels[w].Width, made.Wheels[w].Width);
        EXPECT_EQ(kept.Wheels[w].Steers, made.Wheels[w].Steers);
        EXPECT_EQ(kept.Wheels[w].Part, made.Wheels[w].Part);
    }
    const Anchors &a = kept.Points, &b = made.Points;
    // Pointers to members let one loop compare the anchors that are single points. The lights are
    // a list and are compared after it.
    for (auto point :
         {&Anchors::DriverSeat, &Anchors::EnterLeft, &Anchors::EnterRight, &Anchors::ExitLeft, &Anchors::ExitRight,
          &Anchors::CentreOfMass, &Anchors::QuestArrow, &Anchors::LeftHand, &Anchors::RightHand, &Anchors::LeftFoot,
          &Anchors::RightFoot, &Anchors::LeftKnee, &Anchors::RightKnee})
        EXPECT_EQ(a.*point, b.*point);
    ASSERT_EQ(a.Lights.size(), b.Lights.size());
    for (size_t l = 0; l < b.Lights.size(); ++l) {
        EXPECT_EQ(a.Lights[l].Position, b.Lights[l].Position);
        EXPECT_EQ(a.Lights[l].Kind, b.Lights[l].Kind);
    }
    ExpectSameBoxes(kept.Collision, made.Collision);
    ExpectSameMesh(kept.Distant, made.Distant, "distant");
    EXPECT_EQ(kept.WreckPose.Angles, made.WreckPose.Angles);
    EXPECT_EQ(kept.WreckPose.Steer, made.WreckPose.Steer);
    ExpectSameBoxes(kept.WreckCollision, made.WreckCollision);
}

// Reads a vehicle without ever making one, which lets a test see the state of the file itself.
// KeptVehicle would hide a bad file by building the model again.
std::optional<VehicleModel> ReadKept(const std::filesystem::path& folder, std::string_view name) {
    std::optional<BakeReader> r = ModelBake::Open(folder, "vehicles", name);
    if (!r) return std::nullopt;
    VehicleModel model;
    // The order matters: the model is read first, and only then can the reader tell whether all
    // the reads succeeded and whether bytes are left over. A file with one byte too many is
    // refused as well.
    if (!ReadVehicle(*r, model) || !r->Good() || !r->AtEnd()) return std::nullopt;
    return model;
}

// A folder for one test, emptied before and removed after. The process number in its name keeps
// test programs that run at the same time apart. It only names the folder; creating it is left to
// whatever saves a model there.
class ScratchFolder {
public:
    ScratchFolder()
        : path_(std::filesystem::temp_directory_path() / ("meridian-models-" + std::to_string(::getpid()))) {
        // Clears what an earlier process with the same number may have left after ending without
        // its destructor; a leftover file would be read instead of made.
        std::filesystem::remove_all(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Compares the files in the build's own bake folder with models generated on the spot. It fails
// when a generator has changed and the bake was not made again.
TEST(KeptModels, WhatTheBuildKeptIsWhatTheGeneratorsMakeNow) {
    for (const VehicleEntry& entry : VehicleList()) {
        std::optional<VehicleModel> kept = ReadKept(ModelBake::Folder(), entry.Name);
        // Stops here when the file is absent or unreadable, since the next line dereferences the
        // result.
        ASSERT_TRUE(kept) << entry.Name << " is not kept in " << ModelBake::Folder();
        ExpectSameVehicle(*kept, BuildVehicle(entry.Name));
    }
    // Skinned bodies, a wear slot and the wings worn over a body; a hat as its accessory point holds it; guns.
    struct Mesh {
        const char* Kind;
        const char* Name;
        std::optional<MeshData> Made;
    };
    const Mesh meshes[] = {
        {"people", "Hero", Characters::BuildNamedBody("Hero")},
        {"people", "Hero/Forearms", Characters::BuildNamedBody("Hero/Forearms")},
        {"people", "Hero/Wings", Characters::BuildNamedBody("Hero/Wings")},
        {"people", "Civilian3", Characters::BuildNamedBody("Civilian3")},
        {"people", "Warlord", Characters::BuildNamedBody("Warlord")},
        {"accessories", "Fedora",
         [] {
             MeshData hat = *Characters::BuildHeadgear("Fedora");
             // The kept hat carries its folder in its name, and ExpectSameMesh compares names, so
             // the freshly built one is renamed to match.
             hat.Name = "accessories/Fedora";
             return hat;
         }()},
    };
    for (const Mesh& mesh : meshes) {
        std::optional<BakeReader> r = ModelBake::Open(ModelBake::Folder(), mesh.Kind, mesh.Name);
        ASSERT_TRUE(r) << mesh.Name;
        // The mesh has to be read before the reader is asked whether it is good and at its end;
        // before that there is nothing to judge.
        MeshData kept = r->Mesh();
        ASSERT_TRUE(r->Good() && r->AtEnd()) << mesh.Name;
        ExpectSameMesh(kept, *mesh.Made, mesh.Name);
    }
    // Takes the names from the weapon list itself, so a new weapon is covered without a change
    // here.
    for (std::string_view weapon : Weapons::ModelNames()) {
        std::optional<BakeReader> r = ModelBake::Open(ModelBake::Folder(), "weapons", weapon);
        ASSERT_TRUE(r) << weapon;
        ExpectSameMesh(r->Mesh(), *Weapons::BuildModel(weapon), std::string(weapon));
    }
}

TEST(KeptModels, AModelOnFirstUseIsKeptAndAnUnknownOneIsNot) {
    ScratchFolder folder;
    // The scratch folder starts empty, so this first call has to make the garment. The name
    // contains slashes, which the bake must also be able to store.
    ExpectSameMesh(*Characters::KeptNamedBody(folder.Path(), "Hero/Body/DenimJacket"),
                   *Characters::BuildNamedBody("Hero/Body/DenimJacket"), "garment, made");
    // Opens the file directly, so it shows that the first call saved the garment and did not
    // merely return it.
    std::optional<BakeReader> r = ModelBake::Open(folder.Path(), "people", "Hero/Body/DenimJacket");
    ASSERT_TRUE(r);
    ExpectSameMesh(r->Mesh(), *Characters::BuildNamedBody("Hero/Body/DenimJacket"), "garment, kept");

    // An unknown name gives an empty optional for a body but a model without parts for a vehicle,
    // so callers have to test the two differently.
    EXPECT_FALSE(Characters::KeptNamedBody(folder.Path(), "Nobody"));
    EXPECT_TRUE(KeptVehicle(folder.Path(), "Pumpkin").Parts.empty());
    // Neither failed request may leave a file behind, or a later start would find a model under a
    // name that has none.
    EXPECT_FALSE(std::filesystem::exists(ModelBake::FileFor(folder.Path(), "people", "Nobody")));
    EXPECT_FALSE(std::filesystem::exists(ModelBake::FileFor(folder.Path(), "vehicles", "Pumpkin")));
}

TEST(KeptModels, ADamagedOrForeignFileIsMadeAgainAndKeptWhole) {
    ScratchFolder folder;
    // Built directly and not through the bake, so it stays a fixed reference whatever happens to
    // the file.
    const VehicleModel taxi = BuildVehicle("Taxi");
    std::filesystem::path file = ModelBake::FileFor(folder.Path(), "vehicles", "Taxi");
    // Called for the file it leaves behind; the returned model is not needed.
    KeptVehicle(folder.Path(), "Taxi");
    // Measured while the file is still intact. The truncation below cuts to half of this length.
    const uintmax_t whole = std::filesystem::file_size(file);
    // A part hung from a later one could make a loop of parents.
    BakeWriter looped = ModelBake::Heading("Taxi");
    VehicleModel loop = taxi;
    loop.Parts[0].Parent = 1;
    // The file has the right heading and is complete, so the only ground for refusing it is the
    // parent that comes later in the list.
    WriteVehicle(looped, loop);

    struct Damage {
        const char* What;
        std::function<void()> Do;
    };
    // The cases run in order on the same file. Each starts from a whole one, because the round
    // before ended by making it again.
    const Damage damages[] = {
        {"truncated", [&] { std::filesystem::resize_file(file, whole / 2); }},
        {"longer", [&] { std::ofstream(file, std::ios::app) << "x"; }},
        {"another model's",
         [&] {
             // Makes the sedan's file first so there is one to copy. It is sound in itself, and
             // only the model it was written for gives it away.
             KeptVehicle(folder.Path(), "Sedan");
             std::filesystem::copy_file(ModelBake::FileFor(folder.Path(), "vehicles", "Sedan"), file,
                                        std::filesystem::copy_options::overwrite_existing);
         }},
        {"a part hung from a later one", [&] { ASSERT_TRUE(looped.Save(file)); }},
        {"missing", [&] { std::filesystem::remove(file); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.What);
        damage.Do();
        // Shows that the damage is really noticed. If the file still read well, the checks that
        // follow would prove nothing about repair.
        EXPECT_FALSE(ReadKept(folder.Path(), "Taxi"));
        ExpectSameVehicle(KeptVehicle(folder.Path(), "Taxi"), taxi);
        // KeptVehicle could return the right model and leave the bad file in place, so the file is
        // read once more to see that it was replaced.
        std::optional<VehicleModel> again = ReadKept(folder.Path(), "Taxi");
        ASSERT_TRUE(again);
        ExpectSameVehicle(*again, taxi);
    }
}

} // namespace
