// A written picture reads back as the pixels it was made from.

#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

TEST(Image, AWrittenPictureReadsBackPixelForPixel) {
    // Smooth runs, hard edges, noise and see-through pixels, in an odd size so that rows do not line up.
    Engine::Image image;
    image.Width = 301;
    image.Height = 77;
    image.Pixels.resize(size_t(image.Width) * size_t(image.Height) * 4);
    uint32_t noise = 12345;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            uint8_t* p = &image.Pixels[(size_t(y) * size_t(image.Width) + size_t(x)) * 4];
            p[0] = uint8_t(x);
            p[1] = x < 150 ? uint8_t(y * 3) : 255;
            p[2] = y > 40 ? uint8_t(noise >> 24) : 0;
            p[3] = uint8_t(255 - (x + y) % 256);
        }
    auto path = std::filesystem::temp_directory_path() / ("meridian-image-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(image.WritePng(path.string()));
    int width = 0, height = 0, channels = 0;
    uint8_t* read = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    std::filesystem::remove(path);
    ASSERT_NE(read, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, image.Width);
    EXPECT_EQ(height, image.Height);
    EXPECT_EQ(channels, 4);
    bool same =
        width == image.Width && height == image.Height && std::equal(image.Pixels.begin(), image.Pixels.end(), read);
    stbi_image_free(read);
    EXPECT_TRUE(same) << "every pixel, alpha too, comes back as written";
}

} // namespace
