#include "engine/render/canvas/CanvasRenderer.h"

#include "engine/core/Log.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

const char* VertexSource = R"(#version 300 es
uniform vec2 uViewport;
uniform vec2 uOrigin;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aTint;
layout(location = 5) in vec2 aKind;
out vec2 vUv;
out vec2 vLocal;
out vec4 vShape;
out vec4 vTint;
out vec2 vKind;
void main() {
    vUv = aUv; vLocal = aLocal; vShape = aShape; vTint = aTint; vKind = aKind;
    gl_Position = vec4((aPosition - uOrigin) / uViewport * 2.0 - 1.0, 0.0, 1.0);
})";

// Shapes are signed distances in pixels, so their edges are one pixel of coverage at any size.
const char* FragmentSource = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec2 vLocal;
in vec4 vShape;
in vec4 vTint;
in vec2 vKind;
out vec4 outColour;
float roundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
    int kind = int(vKind.x + 0.5);
    vec3 rgb = vTint.rgb;
    float alpha = 1.0;
    if (kind == 2) {
        alpha = texture(uTexture, vUv).r;
    } else if (kind == 3) {
        vec4 picture = texture(uTexture, vUv);
        rgb *= picture.rgb;
        alpha = picture.a;
    } else {
        float d = roundedBox(vLocal, vShape.xy, vShape.z);
        alpha = clamp(0.5 - d, 0.0, 1.0);
        if ((kind == 1 || kind == 4) && vShape.w > 0.0) alpha *= clamp(0.5 + d + vShape.w, 0.0, 1.0);
        if (kind == 4 && vKind.y < 1.0) {
            float turn = atan(vLocal.x, vLocal.y) / 6.2831853;
            if (turn < 0.0) turn += 1.0;
            float edge = (vKind.y - turn) * 6.2831853 * max(length(vLocal), 1.0);
            alpha *= clamp(edge + 0.5, 0.0, 1.0);
        }
    }
    outColour = vec4(rgb, vTint.a * alpha);
})";

uint32_t Compile(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("canvas shader: ") + log);
    }
    return shader;
}

void Attribute(GLuint index, int count, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                          reinterpret_cast<const void*>(offset));
}

} // namespace

CanvasRenderer::CanvasRenderer() {
    GLuint vertex = Compile(GL_VERTEX_SHADER, VertexSource);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, FragmentSource);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) throw std::runtime_error("the canvas shaders do not link");
    viewportUniform_ = glGetUniformLocation(program_, "uViewport");
    originUniform_ = glGetUniformLocation(program_, "uOrigin");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

CanvasRenderer::~CanvasRenderer() {
    glDeleteTextures(1, &whiteTexture_);
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
}

void CanvasRenderer::UploadAtlas(GlyphAtlas& atlas) {
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (atlasSize_ != atlas.Size()) {
        atlasSize_ = atlas.Size();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.Pixels());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else if (atlas.DirtyMax() > atlas.DirtyMin()) {
        int rows = atlas.DirtyMax() - atlas.DirtyMin();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, atlas.DirtyMin(), atlasSize_, rows, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.Pixels() + size_t(atlas.DirtyMin()) * size_t(atlasSize_));
    }
    atlas.MarkUploaded();
}

uint32_t CanvasRenderer::TextureFor(uint32_t name) const {
    if (name == 0) return whiteTexture_;
    if (name == GlyphAtlasTexture) return atlasTexture_;
    return name;
}

void CanvasRenderer::Draw(const DrawList& list, GlyphAtlas& atlas, IVec2 viewport, Vec2 origin) {
    if (!atlasTexture_) glGenTextures(1, &atlasTexture_);
    glActiveTexture(GL_TEXTURE0);
    UploadAtlas(atlas);
    if (list.Indices().empty()) return;

    glBindVertexArray(vertexArray_);
    size_t vertexBytes = list.Vertices().size() * sizeof(CanvasVertex);
    size_t indexBytes = list.Indices().size() * sizeof(uint32_t);
    // Buffers only grow, so that a steady interface re-specifies nothing.
    if (vertexBytes > vertexCapacity_) {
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
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(viewportUniform_, float(viewport.x), float(viewport.y));
    glUniform2f(originUniform_, origin.x, origin.y);
    for (const DrawRun& run : list.Runs()) {
        if (run.IndexCount == 0) continue;
        if (run.Clipped) {
            glEnable(GL_SCISSOR_TEST);
            IVec2 low = IVec2(glm::floor(run.Clip.Min - origin));
            IVec2 high = IVec2(glm::ceil(run.Clip.Max - origin));
            glScissor(low.x, low.y, std::max(high.x - low.x, 0), std::max(high.y - low.y, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(run.Texture));
        glDrawElements(GL_TRIANGLES, GLsizei(run.IndexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(size_t(run.FirstIndex) * sizeof(uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

} // namespace Engine
