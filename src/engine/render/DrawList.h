#pragma once
// The list of what one pass of one camera draws: the visible renderers in its layers, the instanced groups
// of repeated props and the sector batches, opaque near to far and transparent far to near.

#include "engine/render/DrawContext.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatches.h"
#include "engine/scene/Layers.h"

#include <vector>

namespace Engine {

/// Something to draw in a pass: one renderer, one instanced group of renderers, or one sector batch.
struct DrawItem {
    float Distance = 0; ///< metres from the camera, squared (along its axis for an orthographic one)
    int Queue = 0;
    Renderer* Single = nullptr;
    std::vector<MeshRenderer*> Group;
    const StaticBatches::Batch* Batch = nullptr;
};

/// Sorts the visible renderers of a view into opaque items (instanced where possible) and, when asked,
/// transparent ones, by their distance from the eye of `view`. `castersOnly` keeps what casts sun shadows.
void Gather(const Frustum& frustum, LayerMask mask, const DrawContext& view, const StaticBatches& batches,
            bool castersOnly, std::vector<DrawItem>& opaque, std::vector<DrawItem>* transparent, FrameStats& stats);
/// Draws the items in their order; sprites of one material that nothing between them overlaps are joined into
/// one call, which leaves the picture as it was.
void DrawItems(DrawContext& context, std::vector<DrawItem>& items);

} // namespace Engine
