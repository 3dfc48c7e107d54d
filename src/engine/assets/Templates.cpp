/*
 * Turns template definitions into flat JSON and then into live object trees, caching both. Get
 * asks Resolved for the flat definition, builds it with an ObjectBuilder and remembers the root,
 * which Spawn instantiates. Resolved, ResolveDefinition and ApplyOverride call one another
 * recursively, so a base is flattened before overrides are laid over it. Name chains in the shared
 * cache stop both resolving and building from going round in rings. Callers pass a non-null, empty
 * error string, because success is judged by its still being empty.
 */
#include "engine/assets/Templates.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/core/JsonFull.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/World.h"

#include <map>
#include <set>

namespace Engine::Templates {

namespace {

struct Cache {
    std::map<std::string, Json, std::less<>> Resolved;
    std::map<std::string, Ref<SceneObject>, std::less<>> Built;
    std::vector<std::string> Resolving; ///< the chain being resolved, to find rings
    std::vector<std::string> Building;
    std::set<std::string, std::less<>> Failed; ///< reported once; asked again, they give null quietly
};

Cache& State() {
    static RunStatic<Cache> cache;
    return *cache;
}

// The key order decides: with both keys present as strings, "extends" wins. An empty result means
// the definition stands alone.
std::string BaseOf(const Json& definition) {
    for (const char* key : {"extends", "template"})
        if (definition.contains(key) && definition[key].is_string()) return definition[key].get<std::string>();
    return {};
}

bool ResolveDefinition(const Json& definition, Json& out, std::string* error);

// Lays `over` on `base` in place. A fault in one child does not stop the loop; it stays in
// `error`, which makes the enclosing ResolveDefinition fail.
void ApplyOverride(Json& base, const Json& over, std::string* error) {
    for (auto& [key, value] : over.items()) {
        if (key == "extends" || key == "template") continue;
        if (key == "components" && value.is_object()) {
            Json& components = base["components"];
            if (!components.is_object()) components = Json::object();
            for (auto& [type, fields] : value.items()) {
                // Null removes an inherited component; otherwise fields merge one level deep.
                // {MaxSpeed: 90, Mass: 1200} overridden by {MaxSpeed: 110} gives {MaxSpeed: 110,
                // Mass: 1200}, while an object inside a field is replaced whole.
                if (fields.is_null())
                    components.erase(type);
                else if (components.contains(type) && components[type].is_object() && fields.is_object())
                    for (auto& [field, fieldValue] : fields.items()) components[type][field] = fieldValue;
                else
                    components[type] = fields;
            }
        } else if (key == "children" && value.is_object()) {
            Json& children = base["children"];
            if (!children.is_object()) children = Json::object();
            for (auto& [name, child] : value.items()) {
                if (child.is_null()) {
                    children.erase(name);
                } else if (!BaseOf(child).empty() || !children.contains(name)) {
                    // A child that names a template, or is new here, is resolved on its own and
                    // replaces any inherited child of that name. Otherwise only its differences
                    // are laid over the inherited one.
                    Json resolved;
                    if (ResolveDefinition(child, resolved, error)) children[name] = std::move(resolved);
                } else {
                    ApplyOverride(children[name], child, error);
                }
            }
        } else {
            base[key] = value;
        }
    }
}

bool ResolveDefinition(const Json& definition, Json& out, std::string* error) {
    if (!definition.is_object()) {
        out = definition;
        return true;
    }
    std::string base = BaseOf(definition);
    out = Json::object();
    if (!base.empty()) {
        const Json* resolved = Resolved(base, error);
        if (!resolved) {
            if (error->empty()) *error = "cannot start from the template " + base;
            return false;
        }
        out = *resolved;
        out.erase("name"); // a template is named by its own file, not by what it extends
    }
    ApplyOverride(out, definition, error);
    return error->empty();
}

} // namespace

const Json* Resolved(std::string_view name, std::string* error) {
    Cache& cache = State();
    if (auto found = cache.Resolved.find(name); found != cache.Resolved.end()) return &found->second;
    // `Resolving` holds the names whose bases are still being worked out, so meeting one again is
    // a ring: A extends B and B extends A gives "A -> B -> A".
    if (std::find(cache.Resolving.begin(), cache.Resolving.end(), name) != cache.Resolving.end()) {
        std::string ring;
        for (auto& n : cache.Resolving) ring += n + " -> ";
        *error = "templates/" + std::string(name) + ".json: templates extend each other in a ring: " + ring +
                 std::string(name);
        return nullptr;
    }
    const Json* raw = Assets::ReadJson("templates/" + std::string(name));
    if (!raw) return nullptr; // reading it logged why
    cache.Resolving.emplace_back(name);
    Json resolved;
    bool ok = ResolveDefinition(*raw, resolved, error);
    cache.Resolving.pop_back();
    if (!ok) return nullptr;
    // Map nodes do not move, so this pointer stays good while further templates are added.
    // Failures are not cached here; Get remembers those.
    return &cache.Resolved.emplace(std::string(name), std::move(resolved)).first->second;
}

SceneObject* Get(std::string_view name) {
    Cache& cache = State();
    if (auto found = cache.Built.find(name); found != cache.Built.end())
        if (SceneObject* root = found->second.Get()) return root;
    if (cache.Failed.count(name)) return nullptr;
    if (std::find(cache.Building.begin(), cache.Building.end(), name) != cache.Building.end()) {
        Log::Error("templates/{}.json: the template refers to itself while it is being built", name);
        return nullptr;
    }
    std::string error;
    const Json* definition = Resolved(name, &error);
    if (!definition) {
        if (!error.empty()) Log::Error("{}", error);
        cache.Failed.emplace(name);
        return nullptr;
    }
    const Json* raw = Assets::ReadJson("templates/" + std::string(name));
    // Without a name of its own the root takes the last part of the path: "vehicles/Taxi" gives
    // "Taxi".
    std::string rootName(name.substr(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1));
    if (raw && raw->contains("name") && (*raw)["name"].is_string()) rootName = (*raw)["name"].get<std::string>();

    // Marked until Finish returns, so that a request for this template from within the build is
    // caught above instead of recursing.
    cache.Building.emplace_back(name);
    ObjectBuilder builder("templates/" + std::string(name) + ".json");
    Json withName = *definition;
    withName["name"] = rootName;
    SceneObject* root = builder.Build(withName, rootName, nullptr, nullptr);
    builder.Finish();
    cache.Building.pop_back();
    if (!builder.Report()) {
        if (root) Destroy(*root);
        cache.Failed.emplace(name);
        return nullptr;
    }
    cache.Built[std::string(name)] = root;
    return root;
}

bool Resolve(const Json& definition, Json& out, std::string* error) {
    return ResolveDefinition(definition, out, error);
}

SceneObject* Spawn(std::string_view name, Transform* parent) {
    SceneObject* root = Get(name);
    return root ? &Instantiate(*root, parent) : nullptr;
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    // "templates/props/TaxiSign" becomes "props/TaxiSign", the form Get expects.
    for (auto& path : Assets::List("templates")) names.push_back(path.substr(std::string("templates/").size()));
    return names;
}

} // namespace Engine::Templates
