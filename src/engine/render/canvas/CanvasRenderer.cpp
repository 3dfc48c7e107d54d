/*
 * Draws an interface draw list with one shader, one vertex array and two growing buffers. Each
 * Draw first brings the glyph atlas texture up to date, then uploads the vertices and indices and
 * issues one draw call per non-empty run, with that run's texture and clip rectangle. The GL
 * objects belong to the context generation they were made in, and the destructor deletes them only
 * while that one is current.
 */
#include "engine/render/canvas/CanvasRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/Shader.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

// Records the array buffer bound at the time of the call, so the vertex buffer must be bound
// first.
void Attribute(GLuint index, int count, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                          reinterpret_cast<const void*>(offset));
}

} // namespace

CanvasRenderer::CanvasRenderer()
    : shader_(std::make_unique<Shader>("canvas.vert", "canvas.frag")), generation_(GlContext::Generation()) {
    // Thrown before any GL name is made here, as the destructor does not run for a half-built
    // object.
    if (!shader_->Valid()) throw std::runtime_error("the interface shaders do not build");
    shader_->Use();
    shader_->Set("uTexture", 0);

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Unlike the array buffer, this binding is kept by the vertex array, so Draw gets it back by
    // binding that alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    Attribute(0, 2, offsetof(CanvasVertex, Position));
    Attribute(1, 2, offsetof(CanvasVertex, Uv));
    Attribute(2, 2, offsetof(CanvasVertex, Local));
    Attribute(3, 4, offsetof(CanvasVertex, Shape));
    Attribute(4, 4, offsetof(CanvasVertex, Tint));
    Attribute(5, 2, offsetof(CanvasVertex, Kind));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without them the texture would be incomplete
    // and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

CanvasRenderer::~CanvasRenderer() {
    if (!GlContext::Alive() || generation_ != GlContext::Generation()) return; // gone with their context
    glDeleteTextures(1, &whiteTexture_);
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// Sends the rows changed since the last upload, from first up to but not including end.
void CanvasRenderer::UploadAtlas(GlyphAtlas& atlas) {
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Rows are one byte a pixel and tightly packed; the default alignment of 4 would misread
    // widths that are not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int first = atlas.DirtyMin(), end = atlas.DirtyMax();
    // New storage starts without the old contents, so a change of size, the first upload included,
    // sends the rows again from the top.
    if (atlasSize_ != atlas.Size()) {
        atlasSize_ = atlas.Size();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        first = 0; // every row the atlas holds
        end = atlas.Rows();
    }
    if (end > first)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, atlasSize_, end - first, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.Pixels() + size_t(first) * size_t(atlasSize_));
    atlas.MarkUploaded();
}

// Turns a run's texture name into a GL one: 0 means plain white, the atlas has its reserved name,
// and others are GL names already.
uint32_t CanvasRenderer::TextureFor(uint32_t name) const {
    if (name == 0) return whiteTexture_;
    if (name == GlyphAtlasTexture) return atlasTexture_;
    return name;
}

void CanvasRenderer::Draw(const DrawList& list, GlyphAtlas& atlas, IVec2 viewport, Vec2 origin) {
    if (!atlasTexture_) glGenTextures(1, &atlasTexture_);
    glActiveTexture(GL_TEXTURE0);
    // Done even when there is nothing to draw, so the atlas's changes are still taken over and
    // marked as uploaded.
    UploadAtlas(atlas);
    if (list.Indices().empty()) return;

    glBindVertexArray(vertexArray_);
    // The array buffer is not part of the vertex array's state: whatever drew last may have left its own bound.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    size_t vertexBytes = list.Vertices().size() * sizeof(CanvasVertex);
    size_t indexBytes = list.Indices().size() * sizeof(uint32_t);
    // Buffers only grow, so that a steady interface re-specifies nothing.
    if (vertexBytes > vertexCapacity_) {
        // Twice the need leaves room to grow: 1000 bytes reserve 2000, and the next allocation
        // comes only beyond that.
        vertexCapacity_ = vertexBytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    if (indexBytes > indexCapacity_) {
        indexCapacity_ = indexBytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertexBytes), list.Vertices().data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indexBytes), list.Indices().data());

    glViewport(0, 0, viewport.x, viewport.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 over an empty pixel
    // leaves 0.5, where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader_->Use();
    shader_->Set("uViewport", Vec2(float(viewport.x), float(viewport.y)));
    shader_->Set("uOrigin", origin);
    for (const DrawRun& run : list.Runs()) {
        if (run.IndexCount == 0) continue;
        if (run.Clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Rounded outwards to whole pixels so that partly covered ones are kept: with origin
            // 0, x from 10.4 to 20.2 becomes 10 to 21, 11 wide. An inverted clip gets size 0, as
            // GL rejects negative sizes.
            IVec2 low = IVec2(glm::floor(run.Clip.Min - origin));
            IVec2 high = IVec2(glm::ceil(run.Clip.Max - origin));
            glScissor(low.x, low.y, std::max(high.x - low.x, 0), std::max(high.y - low.y, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(run.Texture));
        // The last argument is a byte offset into the bound index buffer: first index 6 starts at
        // byte 24.
        glDrawElements(GL_TRIANGLES, GLsizei(run.IndexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(size_t(run.FirstIndex) * sizeof(uint32_t)));
    }
    // A scissor left on would also clip later draws and clears.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

} // namespace Engine
