// meridian-models: bakes the generated models into a folder of kept models.
//   meridian-models bake --out DIR   empties DIR and keeps there every vehicle, weapon and hat or mask, every body
//                                    of the line-up and the hero's wear slots; the game keeps any other body, and
//                                    any garment, on first use

#include "art/characters/BodyCatalogue.h"
#include "art/characters/Headgear.h"
#include "art/characters/WearSlots.h"
#include "art/models/ModelBake.h"
#include "art/vehicles/VehicleBake.h"
#include "art/vehicles/VehicleList.h"
#include "art/weapons/WeaponModels.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <chrono>

namespace {

struct Kept {
    std::string_view Kind;
    std::string Name;
};

std::vector<Kept> Keep(const std::filesystem::path& folder) {
    using namespace Art;
    std::vector<Kept> kept;
    std::vector<std::string> bodies = Characters::LineUpNames();
    bodies.emplace_back("Hero/Wings");
    for (int s = 0; s < Characters::WearSlotCount; ++s)
        bodies.push_back("Hero/" + std::string(Characters::WearSlotName(Characters::WearSlot(s))));
    for (const std::string& body : bodies) {
        Characters::KeptNamedBody(folder, body);
        kept.push_back({"people", body});
    }
    for (const Characters::HeadgearEntry& piece : Characters::HeadgearNames()) {
        Characters::KeptHeadgear(folder, piece.Name);
        kept.push_back({"accessories", std::string(piece.Name)});
    }
    for (std::string_view weapon : Weapons::ModelNames()) {
        Weapons::KeptModel(folder, weapon);
        kept.push_back({"weapons", std::string(weapon)});
    }
    for (const Vehicles::VehicleEntry& vehicle : Vehicles::VehicleList()) {
        Vehicles::KeptVehicle(folder, vehicle.Name);
        kept.push_back({"vehicles", std::string(vehicle.Name)});
    }
    return kept;
}

int Bake(const std::filesystem::path& folder) {
    auto start = std::chrono::steady_clock::now();
    // What an older generator kept must not outlive it.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::vector<Kept> kept = Keep(folder);
    int faults = 0;
    for (const Kept& model : kept)
        if (!Art::ModelBake::Open(folder, model.Kind, model.Name)) {
            fmt::print(stderr, "could not keep the {} model {} in {}\n", model.Kind, model.Name, folder.string());
            ++faults;
        }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fmt::print("kept {} models in {} ({:.1f} s)\n", kept.size(), folder.string(), seconds);
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Bakes the generated models"};
    app.require_subcommand(1);
    std::string out;
    CLI::App* bake = app.add_subcommand("bake", "empty the folder and keep every model the game starts with");
    bake->add_option("--out", out, "folder of kept models")->required();
    CLI11_PARSE(app, argc, argv);
    return Bake(out);
}
