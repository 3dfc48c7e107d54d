#pragma once
// A half-line from an origin along a unit direction; cameras make them from screen points, casts follow them.

#include "engine/core/Math.h"

namespace Engine {

struct Ray {
    Vec3 Origin{0, 0, 0};
    Vec3 Direction{0, 0, 1}; ///< unit length

    Ray() = default;
    Ray(Vec3 origin, Vec3 direction) : Origin(origin), Direction(Math::Normalize(direction)) {}
    Vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

} // namespace Engine
