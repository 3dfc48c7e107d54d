#pragma once
// A fading ribbon left behind a moving object: bullet streaks, sword swings, car light smears. Points are
// dropped as the object moves and die after Lifetime seconds; width and colour blend from the newest
// point (start) to the oldest (end).

#include "engine/render/Renderer.h"

#include <deque>

namespace Engine {

class TrailRenderer : public Renderer {
public:
    static void Describe(Fields& fields);

    float Lifetime = 0.5f;          ///< seconds a point lasts
    float MinVertexDistance = 0.1f; ///< metres the object moves before a new point
    float StartWidth = 0.2f, EndWidth = 0;
    Color StartColor, EndColor{1, 1, 1, 0};
    bool Emitting = true;

    void Clear() { points_.clear(); }
    size_t PointCount() const { return points_.size(); }
    /// Drops a point at the object's position and forgets expired ones; the engine calls it each frame.
    void Advance(float seconds);

    Bounds WorldBounds() const override;
    bool Transparent() const override { return true; }
    void Draw(DrawContext& context) override;

private:
    void OnLateUpdate() override;
    void OnEnable() override;

    struct Point {
        Vec3 Position;
        float Age;
    };
    std::deque<Point> points_; ///< newest first
};

} // namespace Engine
