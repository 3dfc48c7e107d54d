#pragma once
// Cars parked along the kerbs: the streets that have a parking lane get a car in some of its places, clear of
// the junctions and their crossings, of the dead ends' turning heads, of the walkers' lines, of the street
// furniture on the kerb beside them, of the doors that open onto the pavement, of the metro's stairs and of the
// city's named spots.

#include "art/city/CityLayout.h"

#include <algorithm>
#include <cmath>

namespace Art::City {

/// Metres of kerb one parked car takes, with room to pull out between it and the next.
inline constexpr float ParkingPlaceLength = 6.5f;
/// The largest parked car's footprint, half across and half along: every model on the list fits inside it.
inline constexpr Vec2 ParkedCarHalfSize{1.05f, 2.6f};

/// A kerbside bay: metres deep into the pavement, metres of it at that depth, and metres over which its kerb
/// slants back out to the pavement's at either end.
inline constexpr float BayDepth = 2.3f;
inline constexpr float BayLength = 5.8f;
inline constexpr float BayTaper = 1.0f;
/// Metres by which the pavement's back steps out behind a bay, onto the open ground there, so that what the bay
/// leaves of the pavement is a walkway for two walkers abreast, not one: as far as the ground allows, between
/// these two. Where it allows less, there is no bay.
inline constexpr float BayWidenMost = 1.1f;
inline constexpr float BayWidenLeast = 0.6f;

/// How much of its depth a bay cuts into the kerb, and of its widening its pavement's back steps out, `along`
/// metres from the bay's middle: all of it over the bay's length, slanting to nothing over its tapers.
inline float BayShareAt(float along) {
    const float beyond = std::abs(along) - BayLength * 0.5f;
    return beyond <= 0 ? 1.0f : std::max(0.0f, 1 - beyond / BayTaper);
}

/// Fills `layout.Parked`, and `layout.Bays` in the districts that have them; needs the streets, both networks, the
/// street furniture and the places laid out. The walkers' lines step round each bay along what is left of its pavement.
void PlaceParkedCars(CityLayout& layout);

/// Parks a car on the driveway beside some of the houses, where the plot has room for one; sets each such
/// house's `Driveway`. Needs the buildings stood on the ground, the furniture, the places and the walkers' lines.
/// The cars stand on the ground's height.
void PlaceDrivewayCars(CityLayout& layout);

} // namespace Art::City
