/*
 * Turns paths into parsed documents and shared objects. LoadObject tries the providers first and
 * otherwise calls LoadAny, which gets the document from ReadJson, picks the class by its "type",
 * fills a new object through the field list and caches it only when no fault was reported.
 * Documents, finished assets and the list of assets being read share one state that lasts for a
 * run; the folders, types and providers are plain statics that outlast it. Types and providers
 * must be added before a path that needs them is loaded.
 */
#include "engine/assets/Assets.h"

#include "engine/assets/Templates.h"
#include "engine/core/JsonFull.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/Layers.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#ifndef MERIDIAN_SOURCE_ASSETS
#define MERIDIAN_SOURCE_ASSETS "assets"
#endif
#ifndef MERIDIAN_BAKE_DIR
#define MERIDIAN_BAKE_DIR "baked"
#endif

namespace Engine {

namespace {

std::filesystem::path& RootPath() {
    // The environment is read once, on the first call; after that only SetRoot changes the folder.
    static std::filesystem::path root = [] {
        if (const char* overridden = std::getenv("MERIDIAN_ASSETS")) return std::filesystem::path(overridden);
        return std::filesystem::path(MERIDIAN_SOURCE_ASSETS);
    }();
    return root;
}

std::filesystem::path& BakePath() {
    static std::filesystem::path root = MERIDIAN_BAKE_DIR;
    return root;
}

// Documents is keyed with ".json", Shared and Loading without it, so both spellings of a path
// reach the same entry. Callers hold raw pointers to what the two maps own, so an entry must not
// be replaced or erased during a run.
struct LoadedAssets {
    std::map<std::string, std::unique_ptr<Json>, std::less<>> Documents;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> Shared;
    // Keys of the assets being read at this moment, outermost first; LoadAny finds rings with it.
    std::vector<std::string> Loading;
};

LoadedAssets& Loaded() {
    static RunStatic<LoadedAssets> loaded;
    return *loaded;
}

std::map<std::string, AssetType*, std::less<>>& TypeRegistry() {
    static std::map<std::string, AssetType*, std::less<>> types;
    return types;
}

std::string WithExtension(std::string_view path) {
    std::string p(path);
    // The length test comes first because size() - 5 would wrap round on a shorter path.
    // "Config/Layers" gains the extension and "Config/Layers.json" stays as it is.
    if (p.size() < 5 || p.substr(p.size() - 5) != ".json") p += ".json";
    return p;
}

std::string WithoutExtension(std::string_view path) {
    std::string p(path);
    if (p.size() >= 5 && p.substr(p.size() - 5) == ".json") p.resize(p.size() - 5);
    return p;
}

// Reads a typed asset's fields; the asset's file is its place in error messages.
class AssetContext final : public LoadContext {
public:
    explicit AssetContext(std::string file) : file_(std::move(file)) {}
    // Faults are gathered, not logged at once, because LoadAny decides from this list whether the
    // asset may be shared.
    void Error(std::string_view message) override {
        errors.push_back(file_ + ": " + Place() + ": " + std::string(message));
    }
    void DeferPath(Handle*, std::string, RefPicker, std::string_view) override {
        Error("an asset cannot refer to objects by path; use {\"template\": name}");
    }
    SceneObject* Template(std::string_view name) override {
        SceneObject* root = Templates::Get(name);
        if (!root) Error("there is no usable template " + std::string(name));
        return root;
    }
    // Goes back into LoadObject, so one asset can load another while its own fields are being
    // read. A null from there, a ring included, becomes a fault of the referring asset too.
    // Without a check function any type is accepted.
    Object* Asset(std::string_view path, RefTypeCheck check, std::string_view typeName) override {
        Engine::Object* asset = Assets::LoadObject(path);
        if (!asset)
            Error("there is no usable asset " + std::string(path));
        else if (check && !check(*asset))
            Error("the asset " + std::string(path) + " is not a " + std::string(typeName));
        else
            return asset;
        return nullptr;
    }
    std::vector<std::string> errors;

private:
    std::string file_;
};

} // namespace

// Asset names this struct as its friend, which gives the code here access to path_ and OnLoaded.
// It has to stay outside the unnamed namespace, or it would be a different type from the
// befriended one.
struct AssetLoader {
    static void SetPath(Asset& asset, std::string path) { asset.path_ = std::move(path); }
    static void AfterLoad(Asset& asset, LoadContext& context) { asset.OnLoaded(context); }
};

namespace Assets {

const std::filesystem::path& Root() { return RootPath(); }
void SetRoot(std::filesystem::path root) { RootPath() = std::move(root); }
const std::filesystem::path& BakeRoot() { return BakePath(); }
void SetBakeRoot(std::filesystem::path root) { BakePath() = std::move(root); }

std::optional<std::string> ReadText(std::string_view path) {
    std::ifstream file(Root() / std::string(path), std::ios::binary);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

const Json* ReadJson(std::string_view path) {
    std::string file = WithExtension(path);
    LoadedAssets& loaded = Loaded();
    // Only successes are cached: a missing or malformed file is read again, and its error logged
    // again, on the next call.
    if (auto found = loaded.Documents.find(file); found != loaded.Documents.end()) return found->second.get();
    std::optional<std::string> text = ReadText(file);
    if (!text) {
        Log::Error("{}: there is no such asset", file);
        return nullptr;
    }
    try {
        auto document = std::make_unique<Json>(Json::parse(*text));
        return loaded.Documents.emplace(file, std::move(document)).first->second.get();
    } catch (const nlohmann::json::parse_error& error) {
        Log::Error("{}: not valid JSON: {}", file, error.what());
        return nullptr;
    }
}

void LoadLayerNames() {
    const Json* layers = ReadJson("Config/Layers");
    if (!layers) return;
    if (!layers->is_object() || !layers->contains("Layers") || !(*layers)["Layers"].is_array()) {
        Log::Error("Config/Layers.json: /Layers: a list of up to 32 layer names");
        return;
    }
    // The layer number is the position in the list, and an entry that is not a string still uses
    // up its number: ["A", null, "B"] names layers 0 and 2 and leaves 1 alone.
    int index = 0;
    for (auto& name : (*layers)["Layers"]) {
        if (index >= Layers::Count) break;
        if (name.is_string()) Layers::SetName(index, name.get<std::string>());
        ++index;
    }
}

std::vector<std::string> List(std::string_view folder) {
    std::vector<std::string> paths;
    std::filesystem::path base = Root() / std::string(folder);
    std::error_code ignored;
    // With an error code a missing folder is simply not a directory and gives an empty list, where
    // the other overload could throw.
    if (!std::filesystem::is_directory(base, ignored)) return paths;
    for (auto& entry : std::filesystem::recursive_directory_iterator(base, ignored))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            paths.push_back(WithoutExtension(std::filesystem::relative(entry.path(), Root()).generic_string()));
    // Directory order is unspecified, so sorting is what makes the result the same on each
    // machine.
    std::sort(paths.begin(), paths.end());
    return paths;
}

namespace {
std::vector<std::pair<std::string, Provider>>& Providers() {
    static std::vector<std::pair<std::string, Provider>> providers;
    return providers;
}
} // namespace

void AddProvider(std::string prefix, Provider make) { Providers().emplace_back(std::move(prefix), std::move(make)); }

Object* LoadObject(std::string_view path) {
    // The first provider added whose prefix matches decides, even when it makes nothing; no file
    // is tried after that. With the prefix "gen/", the path "gen/step" reaches the provider as
    // "step".
    for (auto& [prefix, make] : Providers())
        if (path.substr(0, prefix.size()) == prefix) {
            Object* made = make(path.substr(prefix.size()));
            if (!made) Log::Error("{}: nothing of that name can be made", path);
            return made;
        }
    return LoadAny(path);
}

void AddType(AssetType& type) { TypeRegistry()[type.Name] = &type; }
const AssetType* FindType(std::string_view name) {
    auto found = TypeRegistry().find(name);
    return found == TypeRegistry().end() ? nullptr : found->second;
}
std::vector<const AssetType*> Types() {
    std::vector<const AssetType*> types;
    for (auto& [name, type] : TypeRegistry()) types.push_back(type);
    return types;
}

Asset* LoadAny(std::string_view path) {
    std::string key = WithoutExtension(path);
    LoadedAssets& loaded = Loaded();
    if (auto found = loaded.Shared.find(key); found != loaded.Shared.end()) return found->second.get();
    // An asset enters Shared only when complete, so a request for one still in Loading means a
    // ring: A reads B, B asks for A, and that second request ends here with null.
    if (std::find(loaded.Loading.begin(), loaded.Loading.end(), key) != loaded.Loading.end()) {
        Log::Error("{}.json: assets refer to each other in a ring", key);
        return nullptr;
    }
    const Json* document = ReadJson(key);
    if (!document) return nullptr;
    std::string file = key + ".json";
    if (!document->is_object() || !document->contains("type") || !(*document)["type"].is_string()) {
        Log::Error("{}: a shared asset names its \"type\"", file);
        return nullptr;
    }
    const AssetType* type = FindType((*document)["type"].get<std::string>());
    if (!type) {
        Log::Error("{}: /type: unknown asset type \"{}\"", file, (*document)["type"].get<std::string>());
        return nullptr;
    }
    std::unique_ptr<Asset> asset = type->Create();
    AssetLoader::SetPath(*asset, key);
    AssetContext context(file);
    // A copy, because the document stays in the cache and must keep its "type" for the next
    // reader.
    Json fields = *document;
    fields.erase("type");
    // Pushed before the fields are read and popped after OnLoaded, since both can load further
    // assets. An early return between the two would leave the key behind and make later loads of
    // this asset look like a ring.
    loaded.Loading.push_back(key);
    if (type->FieldList)
        type->FieldList->Load(fields, asset.get(), context);
    else if (!fields.empty())
        context.Error("the asset type " + type->Name + " has no fields");
    // Runs even when fields had faults, so an OnLoaded must cope with values that were not filled
    // in.
    AssetLoader::AfterLoad(*asset, context);
    loaded.Loading.pop_back();
    // One fault discards the whole asset. It is not cached, so the next request builds it and logs
    // the faults once more.
    if (!context.errors.empty()) {
        for (auto& error : context.errors) Log::Error("{}", error);
        return nullptr;
    }
    return loaded.Shared.emplace(key, std::move(asset)).first->second.get();
}

void ReportWrongType(const Asset& asset, std::string_view wanted) {
    Log::Error("{}.json: the asset is not a {}", asset.Path(), wanted);
}

} // namespace Assets
} // namespace Engine
