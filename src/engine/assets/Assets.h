#pragma once
// Reading the game's data: JSON documents under the assets folder, and shared typed assets built from them
// (configuration lists, animators, clips, screens...). A typed asset is built once per run from its file,
// then shared and mutable; a new run reads it afresh. Main thread only.

#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/scene/Fields.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Base of shared assets. A subclass describes its fields like a component; its file is
///     { "type": "SceneSettings", "Field": value, ... }
class Asset : public Object {
public:
    const std::string& Path() const { return path_; }
    std::string DebugName() const override { return "asset " + path_; }

protected:
    /// Runs after the fields are read; report faults through the context.
    virtual void OnLoaded(LoadContext&) {}

private:
    friend struct AssetLoader;
    std::string path_;
};

struct AssetType {
    std::string Name;
    std::unique_ptr<Asset> (*Create)() = nullptr;
    const Fields* FieldList = nullptr;
};

namespace Assets {

/// The assets folder; by default the one beside the sources, or $MERIDIAN_ASSETS.
const std::filesystem::path& Root();
void SetRoot(std::filesystem::path root);
/// Where the build bakes generated content (meshes, sounds, navigation) so start-up need not wait.
const std::filesystem::path& BakeRoot();
void SetBakeRoot(std::filesystem::path root);

/// Text of a file under the root ("Config/MobileLayouts/DefaultLayout.json"), or nothing when missing.
std::optional<std::string> ReadText(std::string_view path);
/// A parsed JSON document, cached for the run. Null, with an error naming the file and the fault, when
/// missing or malformed. ".json" may be left off the path.
const Json* ReadJson(std::string_view path);
/// Names the 32 layers from Config/Layers.json; a start of the game and the asset check do it first.
void LoadLayerNames();
/// Paths (relative to the root, without ".json") of every JSON file below a folder, sorted.
std::vector<std::string> List(std::string_view folder);

void AddType(AssetType& type);
const AssetType* FindType(std::string_view name);
std::vector<const AssetType*> Types();

/// The shared asset at a path (without ".json"); null with a logged error when missing or faulty.
Asset* LoadAny(std::string_view path);
template <class T>
T* Load(std::string_view path);

/// Shared objects that no file describes, made by code on first use (generated sounds, baked meshes): a path
/// that starts with `prefix` is handed to `make` with the rest of the path.
using Provider = std::function<Object*(std::string_view name)>;
void AddProvider(std::string prefix, Provider make);
/// A shared object by path: from a provider when one owns the path's prefix, else a typed asset file.
Object* LoadObject(std::string_view path);

/// Checks that run over a folder in `meridian-dev check`; each returns the faults it found.
using Checker = std::function<std::vector<std::string>()>;
void AddChecker(std::string name, Checker checker);
/// Every fault in every asset, and the component types that only assets place but none does.
struct CheckReport {
    std::vector<std::string> Faults;
    std::vector<std::string> UnusedTypes;
};
CheckReport CheckAll();

} // namespace Assets

/// Makes an asset class known by its class name. In its source file, SceneSettings.cpp (the flag named after
/// the file, as with Register):
///     static const bool sceneSettingsRegistered = Engine::RegisterAsset<SceneSettings>();
template <class T>
bool RegisterAsset() {
    static AssetType type = [] {
        AssetType t{std::string(TypeName<T>()), [] { return std::unique_ptr<Asset>(new T()); }, nullptr};
        if constexpr (Described<T>) t.FieldList = &FieldsOf<T>();
        return t;
    }();
    Assets::AddType(type);
    return true;
}

namespace Assets {
/// Logs that the asset at `path` is not of the wanted type.
void ReportWrongType(const Asset& asset, std::string_view wanted);
} // namespace Assets

template <class T>
T* Assets::Load(std::string_view path) {
    Asset* asset = LoadAny(path);
    if (!asset) return nullptr;
    T* typed = dynamic_cast<T*>(asset);
    if (!typed) ReportWrongType(*asset, TypeName<T>());
    return typed;
}

} // namespace Engine
