// meridian-models: bakes the vehicles' and people's models into a folder of kept models.
//   meridian-models bake --out DIR   empties DIR and keeps every vehicle, every body of the line-up and the
//                                    hero's wear slots there; the game keeps any other body on first use

#include "art/characters/BodyCatalogue.h"
#include "art/characters/WearSlots.h"
#include "art/models/ModelBake.h"
#include "art/vehicles/VehicleBake.h"
#include "art/vehicles/VehicleList.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <chrono>

namespace {

int Bake(const std::filesystem::path& folder) {
    auto start = std::chrono::steady_clock::now();
    // What an older generator kept must not outlive it.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::vector<std::string> bodies = Art::Characters::LineUpNames();
    bodies.emplace_back("Hero/Wings");
    for (int s = 0; s < Art::Characters::WearSlotCount; ++s)
        bodies.push_back("Hero/" + std::string(Art::Characters::WearSlotName(Art::Characters::WearSlot(s))));
    for (const std::string& body : bodies) Art::Characters::KeptNamedBody(folder, body);
    for (const Art::Vehicles::VehicleEntry& vehicle : Art::Vehicles::VehicleList())
        Art::Vehicles::KeptVehicle(folder, vehicle.Name);
    int faults = 0;
    auto check = [&](std::string_view kind, std::string_view name) {
        if (Art::ModelBake::Open(folder, kind, name)) return;
        fmt::print(stderr, "could not keep the {} model {} in {}\n", kind, name, folder.string());
        ++faults;
    };
    for (const std::string& body : bodies) check("people", body);
    for (const Art::Vehicles::VehicleEntry& vehicle : Art::Vehicles::VehicleList()) check("vehicles", vehicle.Name);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fmt::print("kept {} vehicles and {} bodies in {} ({:.1f} s)\n", Art::Vehicles::VehicleList().size(), bodies.size(),
               folder.string(), seconds);
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Bakes the vehicles' and people's models"};
    app.require_subcommand(1);
    std::string out;
    CLI::App* bake = app.add_subcommand("bake", "empty the folder and keep every model the game starts with");
    bake->add_option("--out", out, "folder of kept models")->required();
    CLI11_PARSE(app, argc, argv);
    return Bake(out);
}
