/*
 * Holds a picture's pixels on the CPU until its GL name is wanted, then sends them to the device.
 * Bind goes through Id, which uploads when the texture is dirty or when the context's generation
 * has changed since the last upload. The const methods do this work on mutable state, so asking
 * for the name needs a current context.
 */
#include "engine/render/gl/Texture.h"

#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlContext.h"

namespace Engine {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, Filter filter, Wrap wrap)
    : width_(width), height_(height), pixels_(std::move(rgba)), filter_(filter), wrap_(wrap) {
    // Missing bytes become 255, opaque white, and surplus ones are cut: a 2x2 picture always ends
    // with 16 bytes.
    pixels_.resize(size_t(width) * size_t(height) * 4, 255);
}

Texture::Texture(int width, int height, Maker make, Filter filter, Wrap wrap)
    : Texture(width, height, make(), filter, wrap) {
    // Moved only now, because the delegated constructor has just called it for the first pixels.
    make_ = std::move(make);
}

std::shared_ptr<Texture> Texture::Target(int width, int height) {
    std::shared_ptr<Texture> texture(new Texture());
    texture->width_ = width;
    texture->height_ = height;
    return texture;
}

std::shared_ptr<Texture> Texture::Solid(Color color) {
    // Adding a half rounds to the nearest step: 0.5 gives 128, and 1 gives 255.5, cut to 255.
    auto byte = [](float v) { return uint8_t(Math::Clamp01(v) * 255.0f + 0.5f); };
    return std::make_shared<Texture>(1, 1,
                                     std::vector<uint8_t>{byte(color.r), byte(color.g), byte(color.b), byte(color.a)},
                                     Filter::Nearest, Wrap::Repeat);
}

Texture::~Texture() {
    // Names are reused between contexts, so one from an earlier generation could delete another
    // texture's storage.
    if (id_ && GlContext::Alive() && generation_ == GlContext::Generation()) glDeleteTextures(1, &id_);
}

unsigned Texture::Id() const {
    if (generation_ != GlContext::Generation()) {
        id_ = 0;
        dirty_ = true;
    }
    if (dirty_) Upload();
    return id_;
}

void Texture::Bind(int unit) const {
    // The unit is chosen before Id(), because an upload binds the texture too and would otherwise
    // replace what another unit holds.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, Id());
}

void Texture::Upload() const {
    dirty_ = false;
    if (make_ && pixels_.empty()) {
        pixels_ = make_();
        pixels_.resize(size_t(width_) * size_t(height_) * 4, 255);
    }
    if (!id_) glGenTextures(1, &id_);
    generation_ = GlContext::Generation();
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const void* data = pixels_.empty() ? nullptr : pixels_.data();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    // Without pixels there is no mipmap chain, and a minifying filter that needs one would leave
    // the texture incomplete; such textures use the plain filter.
    bool mipmaps = filter_ == Filter::Mipmapped && data;
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    GLint magnify = filter_ == Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    GLint minify = mipmaps ? GL_LINEAR_MIPMAP_LINEAR : magnify;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    GLint wrap = wrap_ == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Swapping gives the memory back, which clear() need not do, and the empty vector is what
    // tells the next upload to call the maker.
    if (make_) std::vector<uint8_t>().swap(pixels_);
}

} // namespace Engine
