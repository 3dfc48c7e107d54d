#pragma once
// A metro entrance: stairs down from the street into an open pit, a landing at the bottom in front of the
// way in, a railing round the three closed sides and a sign that can be seen down the street. Walkers and the
// player go down a smooth ramp that lies along the noses of the steps.

#include "art/city/LandmarkMesh.h"

namespace Art::City {

inline constexpr float MetroDepth = 4;        ///< metres from the street down to the landing
inline constexpr float MetroStairsLength = 8; ///< metres of stairs; the rest of the pit is landing

LandmarkArt BuildMetroEntrance(const CityLayout& layout, const MetroEntrance& entrance);

} // namespace Art::City
