#include "engine/render/Image.h"

#include "engine/core/Log.h"
#include "engine/render/gl/Gl.h"

#include <algorithm>

#include <zlib.h>

#include <cstdlib>

namespace {
/// Pictures are deflated by the system's zlib: at its default level, on rows left unfiltered, a frame is written
/// several times faster than by the writer's own compressor trying every row filter, and the file is smaller.
unsigned char* Deflate(unsigned char* data, int length, int* written, int) {
    uLongf size = compressBound(uLong(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (out && compress2(out, &size, data, uLong(length), Z_DEFAULT_COMPRESSION) == Z_OK) {
        *written = int(size);
        return out;
    }
    std::free(out);
    return nullptr;
}
} // namespace

// Private to this file, so that another library may bring its own copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_ZLIB_COMPRESS Deflate
#include <stb_image_write.h>
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace Engine {

std::optional<Image> Image::ReadPng(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    uint8_t* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) return std::nullopt;
    Image image;
    image.Width = width;
    image.Height = height;
    image.Pixels.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return image;
}

Color Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return {0, 0, 0, 0};
    const uint8_t* p = &Pixels[(size_t(y) * size_t(Width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Image::WritePng(const std::string& path) const {
    if (Width <= 0 || Height <= 0) return false;
    static const bool unfiltered = (stbi_write_force_png_filter = 0, true);
    (void)unfiltered;
    if (!stbi_write_png(path.c_str(), Width, Height, 4, Pixels.data(), Width * 4)) {
        Log::Error("Cannot write the picture {}", path);
        return false;
    }
    return true;
}

Image Image::ReadBound(int width, int height) {
    Image image;
    image.Width = width;
    image.Height = height;
    image.Pixels.resize(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
    image.FlipRows();
    return image;
}

void Image::FlipRows() {
    size_t row = size_t(Width) * 4;
    for (int y = 0; y < Height / 2; ++y)
        std::swap_ranges(Pixels.begin() + ptrdiff_t(row * size_t(y)), Pixels.begin() + ptrdiff_t(row * size_t(y + 1)),
                         Pixels.begin() + ptrdiff_t(row * size_t(Height - 1 - y)));
}

} // namespace Engine
