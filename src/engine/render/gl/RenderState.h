#pragma once
// Fixed-function state for one draw: blending, depth and face culling. Apply() changes only what differs
// from the last applied state, so callers can set the whole state for every draw. The cache trusts that
// no other code touches these GL switches between Invalidate() calls: code that draws with its own GL
// calls (the interface) applies a RenderState too, or calls Invalidate() when it is done.

#include "engine/render/Material.h"

namespace Engine {

struct RenderState {
    BlendMode Blend = BlendMode::Opaque;
    bool DepthTest = true;
    bool DepthWrite = true;
    bool CullBack = true;
    bool DepthLessEqual = false; ///< for passes drawn at the far plane (the sky)
    bool operator==(const RenderState&) const = default;

    void Apply() const;
    /// Forgets the cached state (after foreign GL code ran, or on a new context).
    static void Invalidate();
};

} // namespace Engine
