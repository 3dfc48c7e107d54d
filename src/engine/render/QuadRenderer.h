#pragma once
// A renderer whose quads are built for each pass into the dynamic geometry and drawn in its one material:
// sprites and particles. Several in a row of one material, with nothing laid over it, go in one call.

#include "engine/render/DynamicGeometry.h"
#include "engine/render/Renderer.h"

namespace Engine {

class QuadRenderer : public Renderer {
public:
    bool Transparent() const override { return true; }
    void Draw(DrawContext& context) override {
        if (context.Pass != DrawPass::Color || Materials.empty() || !Materials[0]) return;
        context.Dynamic->Clear();
        AddQuads(context);
        if (context.Dynamic->TriangleCount() > 0) context.DrawDynamic(*Materials[0], &Overrides());
    }

    /// Adds this renderer's quads, as seen in `context`, to the pass's dynamic geometry.
    virtual void AddQuads(const DrawContext& context) const = 0;
    /// Whether `other` can be drawn in one call with this one: the same material and nothing laid over either.
    bool DrawsWith(const QuadRenderer& other) const {
        return !Materials.empty() && Materials[0] && other.Materials.size() == 1 &&
               other.Materials[0] == Materials[0] && Overrides().Empty() && other.Overrides().Empty() &&
               other.Queue() == Queue();
    }
};

} // namespace Engine
