/*
 * Keeps area names and costs in a fixed table where an area's index is its slot and an empty name
 * marks a free slot. Define finds or claims a slot, then leaves the cost to SetCost, which raises
 * values under 1 to 1. Reads with an index outside the table get an empty name and a cost of 1.
 */
#include "engine/navigation/NavAreas.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"

#include <array>

namespace Engine::NavAreas {

namespace {
struct AreaTable {
    std::array<std::string, Count> Names{"Walkable", "Not Walkable"};
    std::array<float, Count> Costs{};
    AreaTable() { Costs.fill(1.0f); }
};
RunStatic<AreaTable> table;
const std::string noName;
} // namespace

int Define(std::string_view name, float cost) {
    int area = FromName(name);
    if (area < 0) {
        for (int i = 0; i < Count && area < 0; ++i)
            if (table->Names[size_t(i)].empty()) area = i;
        if (area < 0) {
            Log::Error("Navigation: no room for the area \"{}\"; {} are defined", name, Count);
            return -1;
        }
        table->Names[size_t(area)] = std::string(name);
    }
    SetCost(area, cost);
    return area;
}

int FromName(std::string_view name) {
    // Free slots hold empty names, so an empty query would otherwise match the first free one.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (table->Names[size_t(i)] == name) return i;
    return -1;
}

const std::string& Name(int area) { return area >= 0 && area < Count ? table->Names[size_t(area)] : noName; }

float Cost(int area) { return area >= 0 && area < Count ? table->Costs[size_t(area)] : 1.0f; }

void SetCost(int area, float cost) {
    if (area < 0 || area >= Count) return;
    table->Costs[size_t(area)] = cost < 1.0f ? 1.0f : cost;
}

std::vector<std::string> Names() { return {table->Names.begin(), table->Names.end()}; }

} // namespace Engine::NavAreas
