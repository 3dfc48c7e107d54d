#pragma once
// What the last frame cost, for the bench and the developer overlay. Shadow passes count too.

#include <cstddef>

namespace Engine {

struct FrameStats {
    size_t DrawCalls = 0;
    size_t Triangles = 0;
    size_t InstancedDraws = 0; ///< draw calls that drew several copies at once
    size_t StaticBatches = 0;  ///< sector batches drawn
    size_t Culled = 0;         ///< renderers left out by the frustum test
    size_t ShadowCasters = 0;
};

} // namespace Engine
