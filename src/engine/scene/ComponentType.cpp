/*
 * Holds one process-wide table from class name to the ComponentType that Register fills in, so
 * that assets can find a class by text. The table stores addresses; the descriptions themselves
 * live as statics inside TypeOf.
 */
#include "engine/scene/ComponentType.h"

#include "engine/core/Log.h"

#include <map>

namespace Engine::ComponentTypes {
namespace {
// A static inside a function, because Register may run from static initialisers of other source
// files, whose order is not fixed.
std::map<std::string, ComponentType*, std::less<>>& Registry() {
    static std::map<std::string, ComponentType*, std::less<>> registry;
    return registry;
}
} // namespace

void Add(ComponentType& type) {
    // emplace keeps an entry that is already there, so the first class of a name stays findable;
    // adding the same type twice is silent.
    auto [it, added] = Registry().emplace(type.Name, &type);
    if (!added && it->second != &type) Log::Error("two component classes are named {}", type.Name);
    type.Registered = true;
}

const ComponentType* Find(std::string_view name) {
    auto found = Registry().find(name);
    return found == Registry().end() ? nullptr : found->second;
}

std::vector<const ComponentType*> All() {
    std::vector<const ComponentType*> all;
    for (auto& [name, type] : Registry()) all.push_back(type);
    return all;
}

} // namespace Engine::ComponentTypes
