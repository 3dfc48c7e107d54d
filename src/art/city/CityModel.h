#pragma once
// The island in a scene: when it wakes it reads the baked city (baking it first when the bake is missing or
// stale) and builds each sector as scene objects: the drawn meshes, the street props for instancing, the water,
// and the static colliders on their layers.

#include "engine/scene/Component.h"

#include <string>

namespace Art::City {

class CityModel : public Engine::Component {
public:
    std::string Description = "city/Island"; ///< the description asset
    /// Metres from the camera to a sector beyond which its skyline version and no street props are drawn.
    float NearDistance = 150;

    static void Describe(Engine::Fields& fields) {
        fields.Add("Description", &CityModel::Description).Add("NearDistance", &CityModel::NearDistance);
    }

    size_t SectorsBuilt() const { return sectors_; }

private:
    void OnWake() override;
    size_t sectors_ = 0;
};

} // namespace Art::City
