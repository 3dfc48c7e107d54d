/*
 * Turns a state's authored JSON into a prototype behaviour, and the prototype into a fresh copy
 * for each Instantiate call. Load finds the type by name in the registry and fills a prototype
 * through its field list; Instantiate creates a blank object and copies those fields over. A type
 * has to be registered before a definition naming it is loaded.
 */
#include "engine/animation/StateBehaviour.h"

#include "engine/core/JsonFull.h"

#include <map>

namespace Engine {

namespace {
std::map<std::string, StateBehaviourType*, std::less<>>& Registry() {
    static std::map<std::string, StateBehaviourType*, std::less<>> types;
    return types;
}
} // namespace

// Keeps the address, so the type must outlive the registry; a second type of the same name
// replaces the first.
void StateBehaviours::Add(StateBehaviourType& type) { Registry()[type.Name] = &type; }

const StateBehaviourType* StateBehaviours::Find(std::string_view name) {
    auto found = Registry().find(name);
    return found == Registry().end() ? nullptr : found->second;
}

std::unique_ptr<StateBehaviour> StateBehaviourDef::Instantiate() const {
    if (!Type) return nullptr;
    std::unique_ptr<StateBehaviour> made = Type->Create();
    if (Type->FieldList && Prototype) Type->FieldList->Copy(Type->Self(Prototype.get()), Type->Self(made.get()), {});
    return made;
}

void FieldCodec<StateBehaviourDef>::Load(const Json& j, StateBehaviourDef& v, LoadContext& c) {
    if (!j.is_object() || !j.contains("Type") || !j["Type"].is_string()) {
        c.Error("a state behaviour is {\"Type\": name, fields...}");
        return;
    }
    std::string name = j["Type"].get<std::string>();
    v.Type = StateBehaviours::Find(name);
    if (!v.Type) {
        c.Error("unknown state behaviour \"" + name + "\"");
        return;
    }
    v.Prototype = v.Type->Create();
    // The field list works on a copy without "Type"; for a type that has no fields, {"Type": "X"}
    // then leaves an empty object and passes.
    Json fields = j;
    fields.erase("Type");
    if (v.Type->FieldList)
        v.Type->FieldList->Load(fields, v.Type->Self(v.Prototype.get()), c);
    else if (!fields.empty())
        c.Error("the state behaviour " + name + " has no fields");
}

void FieldCodec<StateBehaviourDef>::Save(const StateBehaviourDef& v, Json& out) {
    out = Json::object();
    if (v.Type && v.Type->FieldList && v.Prototype) v.Type->FieldList->Save(v.Type->Self(v.Prototype.get()), out);
    if (v.Type) out["Type"] = v.Type->Name;
}

} // namespace Engine
