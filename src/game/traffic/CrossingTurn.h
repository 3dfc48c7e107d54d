#pragma once
// The way a car takes through a crossing where it turns: from the end of its lane it follows a curve that
// leaves along that lane's line and joins the next lane along its line, at its start. A car that steered
// straight for the next lane as soon as it took the next link turned in early and ran over the corner's
// pavement; the curve keeps it in the crossing, on its own side of both streets.

#include "engine/core/Math.h"

#include <array>

namespace Game {

class CrossingTurn {
public:
    CrossingTurn() = default;
    /// From `end` of the lane it is on, heading `in`, to `start` of the next, heading `out` (both flat units).
    /// No curve when the two lanes' lines do not meet past the one's end and before the other's start.
    CrossingTurn(Engine::Vec3 end, Engine::Vec3 in, Engine::Vec3 start, Engine::Vec3 out);

    bool Empty() const { return count == 0; }
    /// Metres: the radius of a circle that leaves and joins the lanes where the curve does.
    float Radius() const { return radius; }
    /// The point `ahead` metres on along the way from the point of it nearest `position`. `joined` is set once
    /// that nearest point lies on the next lane, past its start.
    Engine::Vec3 Aim(Engine::Vec3 position, float ahead, bool& joined) const;

    static constexpr int CurveSteps = 10;
    static constexpr float Before = 6; ///< metres of its own lane before the end, where it takes the next link
    static constexpr float After = 10; ///< metres of the next lane after its start

private:
    /// On its lane to its end, the curve, from the next lane's start on along it.
    std::array<Engine::Vec3, CurveSteps + 5> points{};
    int count = 0;
    float radius = 0;
};

} // namespace Game
