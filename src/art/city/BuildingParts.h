#pragma once
// The pieces buildings are made of, placed in the building's own frame: x along its street, y up, z out of
// its front wall, origin at the centre of its footprint at the height of its front door. Solid blocks also become
// colliders and the far version.

#include "art/city/BuildingMesh.h"
#include "art/kit/Assembly.h"

#include <array>
#include <optional>

namespace Art::City {

/// One outer wall of a block, in the building's frame.
struct Wall {
    Vec3 Centre{0}; ///< at ground height
    Vec3 Normal{0}, Along{0};
    float Length = 0;
    bool Side = false; ///< a gable end rather than the front or back
};

/// Front, back, then the two sides of a block of `size` centred on the origin.
std::array<Wall, 4> WallsOf(Vec3 size);

class BuildingParts {
public:
    explicit BuildingParts(const Building& building);

    /// Windows on the walls of the far version: one window to a bay of `bay` metres on every floor. Until this
    /// is called the far walls are plain.
    void FarWindows(float bay) { farBay_ = bay; }
    /// A box; `solid` ones are collided with and kept in the far version, in `farColour` when given (a glass
    /// tower reads as glass from afar though its frame is stone).
    void Block(Vec3 centre, Vec3 size, Color colour, bool solid = false, std::optional<Color> farColour = {});
    /// A box that is collided with but left out of the far version: too low or small to read on the skyline, like
    /// a garden hedge or a plant room on a roof, yet walked into like a wall.
    void LowBlock(Vec3 centre, Vec3 size, Color colour);
    /// A flat panel on a wall, `x` metres along it and `y` up to its centre, standing `offset` proud of it.
    void Pane(const Wall& wall, float x, float y, float width, float height, float offset, Color colour, int material);
    /// A sloping canopy over a shop front whose top edge is `y` metres up.
    void Awning(const Wall& wall, float x, float y, float width, float depth, Color colour);
    /// A pitched roof over a block: its eaves at `base`, its ridge running along x, `size.y` higher.
    void Gable(Vec3 base, Vec3 size, Color colour);
    /// Four walls from the ground floor down `size.y` metres round a block of `size`: a foundation, open above
    /// and below since the building and the ground close it.
    void Skirt(Vec3 size, Color colour);
    /// A round wooden tank on legs on a flat roof, collided with as it is drawn.
    void WaterTank(Vec3 base, Color colour);

    BuildingArt Finish();

private:
    Vec3 World(Vec3 local) const;
    void AddPart(MeshData part, int material, bool far, std::optional<Color> farColour = {});

    Mat4 frame_;
    float yaw_;        ///< degrees
    float farBay_ = 0; ///< metres; 0 for plain far walls
    Assembly near_;
    MeshData far_;
    BuildingArt art_;
};

} // namespace Art::City
