// meridian-city: bakes the island's meshes and colliders into the build folder.
//   meridian-city bake --out DIR [--force]   makes the city again unless DIR already holds this one

#include "art/city/CityBake.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

int main(int argc, char** argv) {
    CLI::App app{"Bakes the city's static art"};
    app.require_subcommand(1);
    std::string out, description = "city/Island";
    bool force = false;
    CLI::App* bake = app.add_subcommand("bake", "make the city's sectors unless they are current");
    bake->add_option("--out", out, "folder of baked sectors")->required();
    bake->add_option("--description", description, "the description asset");
    bake->add_flag("--force", force, "make them even when current");
    CLI11_PARSE(app, argc, argv);
    std::optional<Art::City::BakeReport> report = Art::City::BakeCity(description, out, force);
    if (!report) return 1;
    if (report->Rebuilt)
        fmt::print("baked the city into {} in {:.2f} s: {} triangles near\n", out, report->Seconds, report->Triangles);
    return 0;
}
