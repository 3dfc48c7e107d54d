#pragma once
// The streets: asphalt with lane markings and zebra crossings, kerbs, pavements that ramp down to the
// crossings, paved corners at junctions, and bridge decks with railings where a street crosses water.
//
// Heights: the carriageway is the ground (y = 0, or the hill under it) and a pavement stands one kerb above it. The
// kerb is a short slope, not a step, and a pavement ramps down to the crossing at each end, so wheels and feet roll
// over every edge. The drawn surfaces sit a hair above the colliders so they never fight the ground.

#include "art/city/CityLayout.h"
#include "art/city/SectorArt.h"

namespace Art::City {

inline constexpr float DrawnLift = 0.02f; ///< metres the drawn streets sit above the ground they cover

/// What a street surface mesh is for.
enum class StreetUse {
    Collider, ///< the surfaces at ground height
    Drawn,    ///< `DrawnLift` higher, with the markings and crossings painted on
    Skyline,  ///< as drawn but only the bare asphalt: from afar, paint and kerbs are too fine to show
};

/// Street surfaces over the whole island.
MeshData StreetSurfaces(const CityLayout& layout, StreetUse use);
/// Bridge decks and railings to draw, and the railings as boxes to collide with.
MeshData BridgeDecks(const CityLayout& layout, std::vector<BoxCollider>* railings);

} // namespace Art::City
