/*
 * Blends width and colour along a list of points and builds the band afresh for the camera at each
 * draw. Bounds and drawing share one conversion to world space, so they agree on where the points
 * lie.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/DynamicGeometry.h"
#include "engine/render/gl/Shader.h"
#include "engine/scene/Transform.h"

namespace Engine {

static const bool lineRendererRegistered = Engine::Register<LineRenderer>();

void LineRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Add("Positions", &LineRenderer::Positions)
        .Add("WorldSpace", &LineRenderer::WorldSpace)
        .Add("StartWidth", &LineRenderer::StartWidth)
        .Add("EndWidth", &LineRenderer::EndWidth)
        .Add("StartColor", &LineRenderer::StartColor)
        .Add("EndColor", &LineRenderer::EndColor);
}

std::vector<Vec3> LineRenderer::WorldPoints() const {
    if (WorldSpace) return Positions;
    std::vector<Vec3> points;
    points.reserve(Positions.size());
    for (Vec3 p : Positions) points.push_back(GetTransform().TransformPoint(p));
    return points;
}

Bounds LineRenderer::WorldBounds() const {
    Bounds bounds;
    for (Vec3 p : WorldPoints()) bounds.Encapsulate(p);
    // The points have no thickness of their own, so the box grows by the larger width.
    if (!bounds.Empty()) bounds.Expand(std::max(StartWidth, EndWidth));
    return bounds;
}

void LineRenderer::Draw(DrawContext& context) {
    if (context.Pass != DrawPass::Color || Positions.size() < 2 || Materials.empty() || !Materials[0]) return;
    std::vector<Vec3> points = WorldPoints();
    std::vector<float> widths;
    std::vector<Color> colors;
    for (size_t i = 0; i < points.size(); ++i) {
        // Blends by index, not distance: three points get 0, 0.5 and 1 however far apart they lie.
        // The early return for fewer than two points keeps the divisor above zero.
        float t = float(i) / float(points.size() - 1);
        widths.push_back(Math::Lerp(StartWidth, EndWidth, t));
        colors.push_back(Lerp(StartColor, EndColor, t));
    }
    DynamicGeometry& geometry = *context.Dynamic;
    geometry.Clear();
    geometry.AddStrip(points, widths, colors, context.CameraPosition);
    context.DrawDynamic(*Materials[0], &Overrides());
}

} // namespace Engine
