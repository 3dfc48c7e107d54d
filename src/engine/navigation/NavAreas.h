#pragma once
// The named kinds of ground that navigation tells apart ("Walkable", "Water", "Road"), each with the cost
// of crossing one metre of it. Bakes mark ground by area index; paths weigh areas by these costs and masks
// pick which areas an agent or query may use. Main thread only; the table ends with the run.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// A set of areas, one bit per area index.
using NavAreaMask = uint32_t;

namespace NavAreas {

inline constexpr int Count = 16; ///< the mesh keeps one flag bit per area, and has sixteen
inline constexpr int Walkable = 0;
inline constexpr int NotWalkable = 1; ///< ground marked with it is removed from the mesh
inline constexpr NavAreaMask All = 0xFFFFu;

/// The area with this name, adding it with `cost` when it is new; -1 (logged) when the table is full.
/// Defining an existing area changes its cost.
int Define(std::string_view name, float cost = 1.0f);
/// The index of a named area, or -1.
int FromName(std::string_view name);
/// The name of an area index, "" when it has none.
const std::string& Name(int area);
/// Cost per metre; at least 1 keeps path searches exact.
float Cost(int area);
void SetCost(int area, float cost);
/// Every defined name, by index (gaps are "").
std::vector<std::string> Names();
/// The bit of one area in a mask; 0 for an index outside the table.
constexpr NavAreaMask Bit(int area) { return area >= 0 && area < Count ? NavAreaMask(1u << area) : 0u; }

} // namespace NavAreas

/// One traveller's own cost per metre of each area, in place of the table's: a car keeps to the carriageways
/// that walkers avoid. 0 leaves an area at the table's cost; like the table's, a cost is at least 1.
using NavAreaCosts = std::array<float, NavAreas::Count>;
} // namespace Engine
