/*
 * Builds a landmark by looking its name up in a fixed table of builder functions and letting the
 * matching one fill a fresh Parts, whose Finish hands over the drawn meshes and the colliders
 * together.
 */
#include "art/city/LandmarkMesh.h"

#include "art/city/LandmarkParts.h"
#include "engine/core/Log.h"

namespace Art::City {

namespace {

using LandmarkBuilder = void (*)(const CityLayout&, const Landmark&, Parts&);
struct LandmarkRow {
    const char* Name;
    LandmarkBuilder Build;
};
// A new landmark needs a builder declared in LandmarkParts.h and a row here; the name must match
// exactly, case included.
const LandmarkRow Landmarks[] = {{"Spire", Spire},
                                 {"ClockTower", ClockTower},
                                 {"Lighthouse", Lighthouse},
                                 {"Cranes", Cranes},
                                 {"Park", Park},
                                 {"DepotYard", DepotYard},
                                 {"ContainerArena", ContainerArena},
                                 {"CourtyardArena", CourtyardArena},
                                 {"ProvingGround", ProvingGround}};

} // namespace

LandmarkArt BuildLandmark(const CityLayout& layout, const Landmark& landmark) {
    for (const LandmarkRow& row : Landmarks)
        if (landmark.Name == row.Name) {
            Parts parts;
            row.Build(layout, landmark, parts);
            return parts.Finish();
        }
    Engine::Log::Error("city: no generator for the landmark {}", landmark.Name);
    return {};
}

} // namespace Art::City
