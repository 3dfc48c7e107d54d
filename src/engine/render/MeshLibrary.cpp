/*
 * Answers asset paths under meshes/ and materials/, making each object on first request and
 * keeping it by name. A mesh comes from the built-in shapes or, failing those, from the makers
 * registered for a prefix. A material is read from JSON through the fields that Describe lists,
 * after which a pattern, if set, supplies its texture. Failures are not stored, so a name that
 * failed is tried again at the next request.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/assets/Assets.h"
#include "engine/core/JsonFull.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/render/Material.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/gl/Texture.h"

#include <cmath>

#include <map>
#include <optional>

namespace Engine {

namespace {

struct Libraries {
    // std::less<> lets find compare a string_view directly, without building a string for each
    // lookup.
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> Meshes;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> Materials;
};
Libraries& Made() {
    static RunStatic<Libraries> made;
    return *made;
}

// A function-local static is built at the first call, so AddMaker works even from another file's
// static initialiser. Makers are asked in the order they were added.
std::vector<std::pair<std::string, std::function<std::optional<MeshData>(std::string_view)>>>& Makers() {
    static std::vector<std::pair<std::string, std::function<std::optional<MeshData>(std::string_view)>>> makers;
    return makers;
}

std::optional<MeshData> Shape(std::string_view name) {
    if (name == "Box") return MeshShapes::Box({1, 1, 1});
    // Ten cells over ten units give squares of one unit: 121 vertices and 200 triangles.
    if (name == "Plane") return MeshShapes::Grid({10, 10}, 10);
    if (name == "Quad") return MeshShapes::Quad({1, 1});
    return std::nullopt;
}

// Reads a material's fields; faults name the file and the place.
class MaterialContext final : public LoadContext {
public:
    explicit MaterialContext(std::string file) : file_(std::move(file)) {}
    // One fault is enough to reject the material: Get reads the flag once loading is over.
    void Error(std::string_view message) override {
        Log::Error("{}: {}: {}", file_, Place(), message);
        failed = true;
    }
    void DeferPath(Handle*, std::string, RefPicker, std::string_view) override {
        Error("a material refers to no objects");
    }
    SceneObject* Template(std::string_view) override {
        Error("a material refers to no templates");
        return nullptr;
    }
    // Other assets are the one kind of reference a material may hold; object paths and templates
    // are refused above.
    Object* Asset(std::string_view path, RefTypeCheck, std::string_view) override { return Assets::LoadObject(path); }
    bool failed = false;

private:
    std::string file_;
};

// The constant exists for its initialiser, which registers both providers. They hand out raw
// pointers, while the maps in Libraries hold the shared ownership behind them.
const bool meshLibraryProvided = [] {
    Assets::AddProvider("meshes/", [](std::string_view name) -> Object* { return MeshLibrary::Get(name).get(); });
    Assets::AddProvider("materials/",
                        [](std::string_view name) -> Object* { return MaterialLibrary::Get(name).get(); });
    return true;
}();

} // namespace

// The strings are the keys of the JSON files, and some differ from the member: "Color" fills
// MainColor. MainTexture has no key here; MaterialLibrary::Get sets it from Pattern.
void Material::Describe(Fields& fields) {
    fields.Add("Shader", &Material::Shader)
        .Add("Color", &Material::MainColor)
        .Add("TextureOffset", &Material::TextureOffset)
        .Add("TextureScale", &Material::TextureScale)
        .Add("Blend", &Material::Blend)
        .Add("VertexColors", &Material::VertexColors)
        .Add("ReceiveShadows", &Material::ReceiveShadows)
        .Add("TwoSided", &Material::TwoSided)
        .Add("QueueOffset", &Material::QueueOffset)
        .Add("Pattern", &Material::Pattern)
        .Add("Properties", &Material::Properties);
}

namespace MeshLibrary {

std::shared_ptr<Mesh> Get(std::string_view name) {
    Libraries& made = Made();
    if (auto found = made.Meshes.find(name); found != made.Meshes.end()) return found->second;
    std::optional<MeshData> data = Shape(name);
    // The first maker that returns data wins. One that returns nothing leaves the name to later
    // makers with a matching prefix, and each is given the whole name, prefix included.
    for (auto& [prefix, make] : Makers())
        if (!data && name.substr(0, prefix.size()) == prefix) data = make(name);
    if (!data) {
        Log::Error("meshes/{}: no generator makes a mesh of that name", name);
        return nullptr;
    }
    if (data->Name.empty()) data->Name = std::string(name);
    // Made without a remake function, so LetGeometryGo does nothing to these meshes and their
    // geometry stays in memory.
    return made.Meshes.emplace(std::string(name), Mesh::Make(std::move(*data))).first->second;
}

void AddMaker(std::string prefix, std::function<std::optional<MeshData>(std::string_view name)> make) {
    Makers().emplace_back(std::move(prefix), std::move(make));
}

} // namespace MeshLibrary

namespace MaterialLibrary {

namespace {
constexpr int PatternSize = 64; ///< pixels a side

// Every pixel is white and the shape lives in alpha alone, so the picture brings no colour of its
// own.
std::vector<uint8_t> PatternPixels(TexturePattern pattern) {
    constexpr int size = PatternSize;
    std::vector<uint8_t> pixels(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured at pixel centres, from -0.984 at x = 0 to 0.984 at x = 63, which keeps the
            // picture symmetric about the middle.
            Vec2 d = (Vec2(float(x), float(y)) + 0.5f) / float(size) * 2.0f - 1.0f;
            float r = glm::length(d);
            float a = 0;
            if (pattern == TexturePattern::Round) {
                a = Math::SmoothStep(1.0f, 0.0f, r);
            } else if (pattern == TexturePattern::SoftDot) {
                a = Math::SmoothStep(1.0f, 0.0f, r);
                // Halfway out the fade is 0.5, and squared it is 0.25, while the centre stays at
                // 1.
                a *= a; // a bright core, a long faint rim
            } else {
                // Lumps round the edge: a few waves of the angle push the rim in and out.
                float angle = std::atan2(d.y, d.x);
                // The rim runs between 0.65 and 0.91, inside the square. The factors 5 and 9 must
                // be whole numbers: atan2 jumps from pi to -pi, and only whole waves meet there
                // without a seam.
                float rim = 0.78f + 0.08f * std::sin(angle * 5 + 1.3f) + 0.05f * std::sin(angle * 9 + 0.4f);
                // Solid inside a third of the rim, clear from the rim out, so that no corner of the square shows.
                float inside = Math::SmoothStep(0.0f, 1.0f, (rim - r) / (rim * 0.65f));
                // The mottling factor stays between 0.7 and 1, so it thins the lump without
                // opening holes in it.
                a = inside * (0.85f + 0.15f * std::sin(d.x * 7) * std::cos(d.y * 6));
            }
            uint8_t* p = &pixels[size_t(y * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(Math::Clamp01(a) * 255.0f);
        }
    return pixels;
}
} // namespace

std::shared_ptr<Texture> PatternTexture(TexturePattern pattern) {
    static std::map<TexturePattern, std::shared_ptr<Texture>> made;
    if (pattern == TexturePattern::None) return nullptr;
    if (auto found = made.find(pattern); found != made.end()) return found->second;
    // Clamp keeps linear filtering at one border from mixing in pixels of the opposite one.
    auto texture = std::make_shared<Texture>(
        PatternSize, PatternSize, [pattern] { return PatternPixels(pattern); }, Texture::Filter::Linear,
        Texture::Wrap::Clamp);
    return made.emplace(pattern, std::move(texture)).first->second;
}

std::shared_ptr<Material> Get(std::string_view name) {
    Libraries& made = Made();
    if (auto found = made.Materials.find(name); found != made.Materials.end()) return found->second;
    std::string path = "materials/" + std::string(name);
    const Json* document = Assets::ReadJson(path);
    if (!document) return nullptr;
    auto material = std::make_shared<Material>();
    material->Name = std::string(name);
    MaterialContext context(path + ".json");
    FieldsOf<Material>().Load(*document, material.get(), context);
    // A material with a fault is dropped whole, not shared half filled.
    if (context.failed) return nullptr;
    // Has to follow Load, which is what fills in Pattern.
    if (material->Pattern != TexturePattern::None) material->MainTexture = PatternTexture(material->Pattern);
    return made.Materials.emplace(std::string(name), std::move(material)).first->second;
}

} // namespace MaterialLibrary
} // namespace Engine
