// The developer check: every asset is read and built the way the game would, and every fault is reported.

#include "engine/assets/Assets.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/SceneLoading.h"
#include "engine/assets/Templates.h"
#include "engine/core/JsonFull.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/World.h"

#include <map>
#include <mutex>
#include <set>

namespace Engine::Assets {

namespace {

std::vector<std::pair<std::string, Checker>>& Checkers() {
    static std::vector<std::pair<std::string, Checker>> checkers;
    return checkers;
}

// A log sink that keeps errors and drops the other levels. Sink is static because the log takes a
// plain function; the collector itself comes back through the self pointer.
struct Collector {
    std::vector<std::string> Errors;
    static void Sink(LogLevel level, std::string_view message, void* self) {
        if (level == LogLevel::Error) static_cast<Collector*>(self)->Errors.emplace_back(message);
    }
};

// Adds the component types of a definition and, by recursion, of its children. Wrongly shaped
// parts are passed over without an error here.
void CollectTypes(const Json& definition, std::set<std::string>& used) {
    if (!definition.is_object()) return;
    if (definition.contains("components") && definition["components"].is_object())
        for (auto& [type, fields] : definition["components"].items()) used.insert(type);
    if (definition.contains("children") && definition["children"].is_object())
        for (auto& [name, child] : definition["children"].items()) CollectTypes(child, used);
}

// Builds the scene for real, under a name of its own, and unloads it again, so that faults in
// fields and path references show up. A root that cannot be resolved is reported and skipped,
// where the game's loader would give up, so one run shows the faults of the other roots too.
void CheckScene(const std::string& path, std::set<std::string>& used) {
    const Json* document = ReadJson(path);
    if (!document) return;
    if (!document->is_object() || !document->contains("objects") || !(*document)["objects"].is_object()) {
        Log::Error("{}.json: a scene is {{\"objects\": {{...}}}}", path);
        return;
    }
    if (auto with = document->find("with"); with != document->end())
        for (const Json& name : with->is_array() ? *with : Json::array({*with}))
            if (!name.is_string() || !SceneLoading::Exists(name.get<std::string>()))
                Log::Error("{}.json: /with: {} is not the name of a scene", path, name.dump());
    World& world = World::Current();
    Scene& scene = world.CreateScene("(check) " + path);
    ObjectBuilder builder(path + ".json");
    for (auto& [name, definition] : (*document)["objects"].items()) {
        Json resolved;
        std::string error;
        if (!Templates::Resolve(definition, resolved, &error)) {
            Log::Error("{}.json: /objects/{}: {}", path, name, error);
            continue;
        }
        CollectTypes(resolved, used);
        // The same two steps that the scene loader pushes, so a fault is reported at the same
        // place in both.
        builder.Push("objects");
        builder.Push(name);
        builder.Build(resolved, name, &scene, nullptr);
        builder.Pop();
        builder.Pop();
    }
    // Path references are resolved after the last root, as one may point to a later root, and
    // before the unload, as they are written into the fields of the built components.
    builder.Finish();
    builder.Report();
    world.Unload(scene);
}

} // namespace

void AddChecker(std::string name, Checker checker) { Checkers().emplace_back(std::move(name), std::move(checker)); }

CheckReport CheckAll() {
    Collector collector;
    // From here until the sink is reset, logged errors land in the local collector; returning
    // without the reset would leave the log with a dangling pointer.
    Log::SetSink(&Collector::Sink, &collector);
    std::set<std::string> used;

    for (auto& path : List("")) {
        const Json* document = ReadJson(path);
        if (!document) continue;
        if (path.rfind("templates/", 0) == 0) {
            // Drops the 10 characters of "templates/": "templates/enemies/Bat" becomes
            // "enemies/Bat".
            std::string name = path.substr(10);
            std::string error;
            if (const Json* resolved = Templates::Resolved(name, &error))
                CollectTypes(*resolved, used);
            else
                Log::Error("{}", error);
            Templates::Get(name);
        } else if (path.rfind("scenes/", 0) == 0) {
            CheckScene(path, used);
        } else if (document->is_object() && document->contains("type") && (*document)["type"].is_string()) {
            // A document whose type is not registered is passed over, except under Config/, where
            // LoadAny goes on to report the unknown type.
            if (FindType((*document)["type"].get<std::string>()) || path.rfind("Config/", 0) == 0) LoadAny(path);
        }
    }
    CheckReport report;
    for (auto& [name, checker] : Checkers())
        for (auto& fault : checker()) report.Faults.push_back(name + ": " + fault);
    Log::SetSink(nullptr, nullptr);
    // Done after the checkers have run, so errors they logged themselves are included; these come
    // ahead of the faults they returned.
    report.Faults.insert(report.Faults.begin(), collector.Errors.begin(), collector.Errors.end());
    // Only templates and scenes add to the used set, so a type counts as unused when neither
    // places it.
    for (const ComponentType* type : ComponentTypes::All())
        if (!used.count(type->Name) && type->PlacedBy == Placement::Assets && type->Create)
            report.UnusedTypes.push_back(type->Name);
    return report;
}

} // namespace Engine::Assets
