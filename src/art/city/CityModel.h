#pragma once
// The island in a scene: when it wakes it reads the baked city (baking it first when the bake is missing or
// stale) and builds each sector as scene objects: the drawn meshes, the street props for instancing, the water,
// and the static colliders on their layers. A prop that breaks off when hit stands on a box of its own size,
// and is a copy of its kind's template when one is named, so that the scene can say what hitting it does. Each
// car parked along a kerb is a respawner of the scene's choosing, so the car comes and goes with its sector.
// The scene's metro stations are stood at the heads of the stairs the city digs for them, so that a pit that
// moves takes its station with it.

#include "art/city/CityArt.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

#include <map>
#include <string>
#include <vector>

namespace Art::City {

class CityModel : public Engine::Component {
public:
    std::string Description = "city/Island"; ///< the description asset
    /// Metres from the camera to a sector beyond which no street props are drawn, and at most the distance
    /// beyond which its skyline version is drawn in place of its detail.
    float NearDistance = 150;
    /// Share of the quality level's far clip beyond which a sector's skyline version is drawn, when that is
    /// nearer than NearDistance: a level that sees less far spends less on detail it shows small.
    float NearShare = 0.7f;
    /// Template of each kind of breakable prop ("Lamp", "Bench", "Bin", "Hydrant", "Sign"), copied at every one of
    /// them.
    std::map<std::string, std::string> BreakableTemplates;
    /// Respawner templates of the cars parked along the kerbs, one per model; each place picks one by its look.
    std::vector<std::string> ParkedCars;
    /// Metres above the street at which a parked car is put down, so that it settles onto its wheels.
    float ParkedCarLift = 0.6f;
    /// The object whose children are the metro stations, each named after the place of its stairs.
    Engine::Ref<Engine::SceneObject> MetroStations;

    static void Describe(Engine::Fields& fields) {
        fields.Add("Description", &CityModel::Description)
            .Add("NearDistance", &CityModel::NearDistance)
            .Add("NearShare", &CityModel::NearShare)
            .Add("BreakableTemplates", &CityModel::BreakableTemplates)
            .Add("ParkedCars", &CityModel::ParkedCars)
            .Add("ParkedCarLift", &CityModel::ParkedCarLift)
            .Add("MetroStations", &CityModel::MetroStations);
    }

    size_t SectorsBuilt() const { return sectors_; }
    /// Metres from the camera to a sector beyond which its skyline version is drawn, at the current level.
    float DetailDistance() const;

private:
    void OnWake() override;
    void OnFrame() override;
    void ApplyDetailDistance();
    void PlaceStations(const std::vector<StationSite>& sites);

    size_t sectors_ = 0;
    std::vector<Engine::Ref<Engine::MeshRenderer>> streets_, skylines_;
    int appliedLevel_ = 0;
};

} // namespace Art::City
