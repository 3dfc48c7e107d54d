#pragma once
// A soft dark disc on the ground under a person, vehicle or prop, for the quality levels without sun
// shadow maps. It lies flat at its object's position (put it at the feet) and is hidden when shadow
// maps are on.

#include "engine/render/Renderer.h"

namespace Engine {

class BlobShadow : public Renderer {
public:
    static void Describe(Fields& fields);

    float Radius = 0.6f;    ///< metres
    float Darkness = 0.55f; ///< 0 invisible .. 1 black at the centre
    float Lift = 0.03f;     ///< metres above the object's position, against z-fighting with the ground

    Bounds WorldBounds() const override;
    bool Transparent() const override { return true; }
    int Queue() const override { return -100; }
    void Draw(DrawContext& context) override;
};

} // namespace Engine
