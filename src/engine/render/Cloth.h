#pragma once
// A cape or flag: a sheet of cloth points that hangs from its object (the top edge is pinned along the
// object's x axis), swings under gravity and wind, keeps out of the spheres given for the wearer's body,
// and is drawn as a lit two-sided sheet. Stepped after the late update, so it follows animated bones.

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawnPoses.h"
#include "engine/scene/Transform.h"

#include <span>
#include <vector>

namespace Engine {

/// A ball the cloth may not enter: a body part, in world space around a transform.
struct ClothSphere {
    static void Describe(Fields& fields);
    Ref<Transform> Center;
    Vec3 Offset{0, 0, 0}; ///< metres, in the transform's space
    float Radius = 0.2f;  ///< metres
};

class Cloth : public Renderer {
public:
    static void Describe(Fields& fields);

    Vec2 Size{0.6f, 1.0f}; ///< metres: width along the pinned edge, length hanging down
    int Columns = 8, Rows = 12;
    float Gravity = 1;     ///< times 9.81 m/s²
    Vec3 Wind{0, 0, 0};    ///< m/s², world space
    float Damping = 0.03f; ///< share of the velocity lost each step
    int Iterations = 8;    ///< constraint passes a step; more is stiffer
    std::vector<ClothSphere> Spheres;

    /// Lays the cloth straight down from its pinned edge, at rest.
    void Reset();
    /// Advances the simulation by `seconds`, in fixed substeps.
    void Step(float seconds);
    std::span<const Vec3> Points() const { return points_; }
    Vec3 Point(int column, int row) const { return points_[size_t(row * (Columns + 1) + column)]; }

    Bounds WorldBounds() const override;
    void Draw(DrawContext& context) override;

private:
    void OnEnable() override;
    void OnLateUpdate() override;
    void Substep(float dt);
    void Satisfy();
    Vec3 PinPosition(int column) const;
    /// The sheet mesh with the points where they are now.
    std::shared_ptr<Mesh> UpdatedSheet();

    struct Link {
        uint32_t A, B;
        float Rest;
    };
    std::vector<Vec3> points_, previous_;
    std::vector<Link> links_;
    std::shared_ptr<Mesh> sheet_;
    float carry_ = 0;
    PoseShift drawn_; ///< from the true poses of the pins and colliders to where they are drawn this frame
    int builtColumns_ = 0, builtRows_ = 0;
    Vec2 builtSize_{0, 0}; ///< a change of shape lays the cloth out again
};

} // namespace Engine
