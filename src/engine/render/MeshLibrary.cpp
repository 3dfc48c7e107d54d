#include "engine/render/MeshLibrary.h"

#include "engine/assets/Assets.h"
#include "engine/core/JsonFull.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/render/Material.h"
#include "engine/render/MeshShapes.h"

#include <map>
#include <optional>

namespace Engine {

namespace {

struct Libraries {
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> Meshes;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> Materials;
};
Libraries& Made() {
    static RunStatic<Libraries> made;
    return *made;
}

std::vector<std::pair<std::string, std::function<std::optional<MeshData>(std::string_view)>>>& Makers() {
    static std::vector<std::pair<std::string, std::function<std::optional<MeshData>(std::string_view)>>> makers;
    return makers;
}

std::optional<MeshData> Shape(std::string_view name) {
    if (name == "Box") return MeshShapes::Box({1, 1, 1});
    if (name == "Plane") return MeshShapes::Grid({10, 10}, 10);
    if (name == "Quad") return MeshShapes::Quad({1, 1});
    return std::nullopt;
}

// Reads a material's fields; faults name the file and the place.
class MaterialContext final : public LoadContext {
public:
    explicit MaterialContext(std::string file) : file_(std::move(file)) {}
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
    Object* Asset(std::string_view path, RefTypeCheck, std::string_view) override { return Assets::LoadObject(path); }
    bool failed = false;

private:
    std::string file_;
};

const bool provided = [] {
    Assets::AddProvider("meshes/", [](std::string_view name) -> Object* { return MeshLibrary::Get(name).get(); });
    Assets::AddProvider("materials/",
                        [](std::string_view name) -> Object* { return MaterialLibrary::Get(name).get(); });
    return true;
}();

} // namespace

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
        .Add("Properties", &Material::Properties);
}

namespace MeshLibrary {

std::shared_ptr<Mesh> Get(std::string_view name) {
    Libraries& made = Made();
    if (auto found = made.Meshes.find(name); found != made.Meshes.end()) return found->second;
    std::optional<MeshData> data = Shape(name);
    for (auto& [prefix, make] : Makers())
        if (!data && name.substr(0, prefix.size()) == prefix) data = make(name);
    if (!data) {
        Log::Error("meshes/{}: no generator makes a mesh of that name", name);
        return nullptr;
    }
    if (data->Name.empty()) data->Name = std::string(name);
    return made.Meshes.emplace(std::string(name), Mesh::Make(std::move(*data))).first->second;
}

void AddMaker(std::string prefix, std::function<std::optional<MeshData>(std::string_view name)> make) {
    Makers().emplace_back(std::move(prefix), std::move(make));
}

} // namespace MeshLibrary

namespace MaterialLibrary {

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
    if (context.failed) return nullptr;
    return made.Materials.emplace(std::string(name), std::move(material)).first->second;
}

} // namespace MaterialLibrary
} // namespace Engine
