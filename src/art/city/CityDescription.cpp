/*
 * Turns the city's JSON description, and a separate list of pictures to take of it, into plain
 * structs. Each Describe ties JSON keys to members, and the two Load functions run those tables
 * over a parsed document. Both pass a DescriptionContext, which logs every fault and remembers
 * that there was one, then add checks of their own that a field table can't express. The result is
 * good only when Load returns true.
 */
#include "art/city/CityDescription.h"

#include "engine/assets/Assets.h"
#include "engine/core/JsonFull.h"
#include "engine/core/Log.h"

namespace Art::City {

// The quoted names are the keys looked for in the JSON, so renaming one here means renaming it in
// the asset too.
void RoadDescription::Describe(Engine::Fields& fields) {
    fields.Add("Name", &RoadDescription::Name)
        .Add("Points", &RoadDescription::Points)
        .Add("Lanes", &RoadDescription::Lanes)
        .Add("SpeedLimit", &RoadDescription::SpeedLimit)
        .Add("Curve", &RoadDescription::Curve)
        .Add("Bridge", &RoadDescription::Bridge)
        .Add("Parking", &RoadDescription::Parking);
}

void StreetGrid::Describe(Engine::Fields& fields) {
    fields.Add("Spacing", &StreetGrid::Spacing)
        .Add("Angle", &StreetGrid::Angle)
        .Add("Origin", &StreetGrid::Origin)
        .Add("SpeedLimit", &StreetGrid::SpeedLimit);
}

void DistrictDescription::Describe(Engine::Fields& fields) {
    fields.Add("Name", &DistrictDescription::Name)
        .Add("Area", &DistrictDescription::Area)
        .Add("Annex", &DistrictDescription::Annex)
        .Add("Streets", &DistrictDescription::Streets)
        .Add("Style", &DistrictDescription::Style)
        .Add("Floors", &DistrictDescription::Floors)
        .Add("Frontage", &DistrictDescription::Frontage)
        .Add("Depth", &DistrictDescription::Depth)
        .Add("Palette", &DistrictDescription::Palette)
        .Add("Landmark", &DistrictDescription::Landmark)
        .Add("LandmarkAt", &DistrictDescription::LandmarkAt)
        .Add("Hills", &DistrictDescription::Hills)
        .Add("KerbBays", &DistrictDescription::KerbBays);
}

void HillDescription::Describe(Engine::Fields& fields) {
    fields.Add("At", &HillDescription::At)
        .Add("Radius", &HillDescription::Radius)
        .Add("Height", &HillDescription::Height);
}

void PlaceDescription::Describe(Engine::Fields& fields) {
    fields.Add("Name", &PlaceDescription::Name)
        .Add("At", &PlaceDescription::At)
        .Add("Heading", &PlaceDescription::Heading)
        .Add("OnRoof", &PlaceDescription::OnRoof);
}

// The bake's fingerprint covers the description's text but not this table, so a change here that
// alters the city needs a higher CityGeneratorVersion, or BakeCity keeps the old bake.
void CityDescription::Describe(Engine::Fields& fields) {
    fields.Add("Seed", &CityDescription::Seed)
        .Add("WorldSize", &CityDescription::WorldSize)
        .Add("Coast", &CityDescription::Coast)
        .Add("SeaLevel", &CityDescription::SeaLevel)
        .Add("BeachWidth", &CityDescription::BeachWidth)
        .Add("RoadWidthPerLane", &CityDescription::RoadWidthPerLane)
        .Add("PavementWidth", &CityDescription::PavementWidth)
        .Add("KerbHeight", &CityDescription::KerbHeight)
        .Add("Districts", &CityDescription::Districts)
        .Add("Roads", &CityDescription::Roads)
        .Add("Water", &CityDescription::Water)
        .Add("OpenSpaces", &CityDescription::OpenSpaces)
        .Add("Places", &CityDescription::Places);
}

namespace {
// Collects faults instead of stopping at the first, so one run can report several. A description
// is plain data, so the three hooks that would resolve references to objects, templates or assets
// count as faults themselves.
class DescriptionContext final : public Engine::LoadContext {
public:
    explicit DescriptionContext(std::string file) : file_(std::move(file)) {}
    void Error(std::string_view message) override {
        Engine::Log::Error("{}: {}: {}", file_, Place(), message);
        failed = true;
    }
    void DeferPath(Engine::Handle*, std::string, Engine::RefPicker, std::string_view) override {
        Error("the city description refers to no objects");
    }
    Engine::SceneObject* Template(std::string_view) override {
        Error("the city description refers to no templates");
        return nullptr;
    }
    Engine::Object* Asset(std::string_view, Engine::RefTypeCheck, std::string_view) override {
        Error("the city description refers to no assets");
        return nullptr;
    }
    // Set by Error and never cleared, so each load needs a context of its own.
    bool failed = false;

private:
    std::string file_;
};
} // namespace

// A document that can't be read returns false before `out` is touched; after any later fault `out`
// may be partly filled and must not be used.
bool CityDescription::Load(const std::string& path, CityDescription& out) {
    const Engine::Json* document = Engine::Assets::ReadJson(path);
    if (!document) return false;
    DescriptionContext context(path + ".json");
    Engine::FieldsOf<CityDescription>().Load(*document, &out, context);
    if (out.Coast.size() < 3) context.Error("the island needs a coast of at least three points");
    // Three points are the fewest that enclose any ground: an Area of two is refused, and the loop
    // goes on to name every other district at fault.
    for (auto& district : out.Districts)
        if (district.Area.size() < 3) context.Error("the district " + district.Name + " needs an area");
    return !context.failed;
}

void CityPictureDescription::Describe(Engine::Fields& fields) {
    fields.Add("Name", &CityPictureDescription::Name)
        .Add("Eye", &CityPictureDescription::Eye)
        .Add("LookAt", &CityPictureDescription::LookAt);
}

void CityPictures::Describe(Engine::Fields& fields) {
    fields.Add("Size", &CityPictures::Size).Add("Pictures", &CityPictures::Pictures);
}

bool CityPictures::Load(const std::string& path, CityPictures& out) {
    const Engine::Json* document = Engine::Assets::ReadJson(path);
    if (!document) return false;
    DescriptionContext context(path + ".json");
    Engine::FieldsOf<CityPictures>().Load(*document, &out, context);
    // Either side being short is enough: 64 by 64 passes, 640 by 63 fails.
    if (out.Size.x < 64 || out.Size.y < 64) context.Error("the pictures need a Size of at least 64 pixels a side");
    // An Eye equal to its LookAt gives no direction to look in. The comparison is exact, so any
    // difference between the two passes.
    for (const auto& picture : out.Pictures)
        if (picture.Name.empty() || picture.Eye == picture.LookAt)
            context.Error("each picture needs a Name and an Eye apart from what it looks at");
    return !context.failed;
}

} // namespace Art::City
