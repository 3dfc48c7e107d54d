#pragma once
// One row of the car table: the few numbers and profile lines from which a car's body, wheels, doors, glass,
// lights and details are generated. Lengths are metres; z runs from the tail (negative) to the nose.

#include "art/kit/Types.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Art::Vehicles {

enum class Roof { Hard, Open };

/// Extras bolted on after the body; combine with |.
enum Detail : unsigned {
    NoDetail = 0,
    Spoiler = 1 << 0,
    RoofSign = 1 << 1,
    LightBar = 1 << 2,
    Ladder = 1 << 3,
    BullBar = 1 << 4,
    RoofRack = 1 << 5,
    Exhausts = 1 << 6,
    SideStripe = 1 << 7,
};

struct CarDescription {
    std::string_view Name;
    std::vector<Vec2> Top;       ///< side view, (z, y) of the roof line from tail to nose
    std::vector<Vec2> HalfWidth; ///< plan view, (z, half width)
    std::vector<float> Axles;    ///< z of each axle, front first; only the front one steers
    float Track;                 ///< between the wheels' centres across
    float WheelRadius, WheelWidth;
    float RearWheelRadius; ///< 0 for the same as the front
    float RideHeight;      ///< underside above the ground
    float Waist;           ///< height of the glass line
    Vec2 Glass;            ///< z from where the side windows start at the back to where they end at the front
    float CornerRadius, EndRadius, Tumblehome;
    int DoorsPerSide; ///< 0, 1 or 2
    Roof RoofKind;
    unsigned Details;
    uint32_t Colour; ///< the paint shown in pictures; the game tints each instance
};

/// Every car of the game, one row each.
const std::vector<CarDescription>& CarTable();
/// The row called `name`, or null.
const CarDescription* FindCar(std::string_view name);

} // namespace Art::Vehicles
