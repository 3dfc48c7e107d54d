#pragma once
// A camera-facing band through a list of points: laser beams, tracers, ropes, aiming lines. Width and
// colour blend from the first point to the last. No points (PositionCount 0) draws nothing.

#include "engine/render/Renderer.h"

#include <vector>

namespace Engine {

class LineRenderer : public Renderer {
public:
    static void Describe(Fields& fields);

    std::vector<Vec3> Positions;
    bool WorldSpace = true;                   ///< false: points are in this object's space
    float StartWidth = 0.1f, EndWidth = 0.1f; ///< metres
    Color StartColor, EndColor;

    void SetPositions(std::vector<Vec3> positions) { Positions = std::move(positions); }
    size_t PositionCount() const { return Positions.size(); }

    Bounds WorldBounds() const override;
    bool Transparent() const override { return true; }
    void Draw(DrawContext& context) override;

private:
    std::vector<Vec3> WorldPoints() const;
};

} // namespace Engine
