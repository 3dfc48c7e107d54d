#pragma once
// The landmark of each district, by the name the description gives it: the spire, the clock tower, the
// harbour's cranes and container stacks, the lighthouse, the park with its pond, and the depot's fenced yard
// with its helipad and ramps. Each says how much room it needs, so that no building is put on it.

#include "art/city/CityLayout.h"
#include "art/city/SectorArt.h"

namespace Art::City {

struct LandmarkArt {
    MeshData Mesh; ///< sub-meshes by CityMaterial
    MeshData Far;
    std::vector<BoxCollider> Boxes;
    std::vector<MeshCollider> Meshes; ///< walkable: the helipad and the ramps
};

/// Builds the landmark; an unknown name is logged as an error and gives nothing.
LandmarkArt BuildLandmark(const CityLayout& layout, const Landmark& landmark);

} // namespace Art::City
