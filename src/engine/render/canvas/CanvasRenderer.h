#pragma once
// Draws the interface's draw lists with OpenGL ES 3.0, over whatever the frame holds (the 3D scene has
// been drawn by then). Needs a current context for its whole life; main thread only.

#include "engine/render/canvas/DrawList.h"
#include "engine/render/canvas/GlyphAtlas.h"

#include <cstdint>
#include <memory>

namespace Engine {

class Shader;

class CanvasRenderer {
public:
    CanvasRenderer();
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    /// Draws `list` into the bound framebuffer of `viewport` pixels, uploading what changed in `atlas` first.
    /// The framebuffer may hold only part of the picture the list was laid out for: the part whose bottom-left
    /// corner is at `origin` (a tile of a large capture).
    void Draw(const DrawList& list, GlyphAtlas& atlas, IVec2 viewport, Vec2 origin = {0, 0});

private:
    void UploadAtlas(GlyphAtlas& atlas);
    uint32_t TextureFor(uint32_t name) const;

    std::unique_ptr<Shader> shader_;
    uint32_t vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    uint32_t whiteTexture_ = 0, atlasTexture_ = 0;
    int atlasSize_ = 0;
    size_t vertexCapacity_ = 0, indexCapacity_ = 0;
    unsigned generation_ = 0; ///< of the context that made the names
};

} // namespace Engine
