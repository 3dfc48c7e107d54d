/*
 * Keeps a queue of recent positions, newest first, and draws it as one camera-facing strip. Each
 * late update ages the points, drops the expired ones from the back and then moves or adds the
 * head; Draw turns age into width and colour. With Emitting off the tail still ages away.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/render/DynamicGeometry.h"
#include "engine/render/gl/Shader.h"
#include "engine/scene/DrawnPoses.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace Engine {

static const bool trailRendererRegistered = Engine::Register<TrailRenderer>();

void TrailRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Add("Lifetime", &TrailRenderer::Lifetime)
        .Add("MinVertexDistance", &TrailRenderer::MinVertexDistance)
        .Add("StartWidth", &TrailRenderer::StartWidth)
        .Add("EndWidth", &TrailRenderer::EndWidth)
        .Add("StartColor", &TrailRenderer::StartColor)
        .Add("EndColor", &TrailRenderer::EndColor)
        .Add("Emitting", &TrailRenderer::Emitting);
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    points_.clear(); // a pooled object must not draw a streak from where it was last used
}

void TrailRenderer::OnLateUpdate() { Advance(Time::Delta()); }

void TrailRenderer::Advance(float seconds) {
    // New points enter at the front with age 0, so the oldest are at the back and popping there is
    // enough.
    for (Point& p : points_) p.Age += seconds;
    while (!points_.empty() && points_.back().Age >= Lifetime) points_.pop_back();
    if (!Emitting) return;
    // Where the object is drawn: a trail behind a body moved by physics stays on it between steps.
    Vec3 here = DrawnPoses::ShiftOf(GetTransform()).Point(GetTransform().Position());
    // Measured from the point behind the head, as the head itself moves along. With 0.1 m and
    // steps of 0.04 m, the head slides to 0.08; at 0.12 a new head is pushed and 0.08 stays as a
    // fixed point.
    if (points_.size() >= 2 && Math::Distance(points_[1].Position, here) < MinVertexDistance) {
        points_.front() = {here, 0}; // the head follows the object until it has moved far enough
        return;
    }
    points_.push_front({here, 0});
}

Bounds TrailRenderer::WorldBounds() const {
    Bounds bounds;
    for (const Point& p : points_) bounds.Encapsulate(p.Position);
    // The points have no width of their own, so the box grows by the wider end.
    if (!bounds.Empty()) bounds.Expand(std::max(StartWidth, EndWidth));
    return bounds;
}

void TrailRenderer::Draw(DrawContext& context) {
    if (context.Pass != DrawPass::Color || points_.size() < 2 || Materials.empty() || !Materials[0]) return;
    std::vector<Vec3> positions;
    std::vector<float> widths;
    std::vector<Color> colors;
    for (const Point& p : points_) {
        // A point aged 0.25 s of 0.5 s gives 0.5, halfway between the start and end looks; a zero
        // Lifetime must not divide.
        float t = Lifetime > 0 ? p.Age / Lifetime : 1;
        positions.push_back(p.Position);
        widths.push_back(Math::Lerp(StartWidth, EndWidth, t));
        colors.push_back(Lerp(StartColor, EndColor, t));
    }
    DynamicGeometry& geometry = *context.Dynamic;
    geometry.Clear();
    geometry.AddStrip(positions, widths, colors, context.CameraPosition);
    context.DrawDynamic(*Materials[0], &Overrides());
}

} // namespace Engine
