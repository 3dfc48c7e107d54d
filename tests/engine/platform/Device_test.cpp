/*
 * Checks that the device reports plausible facts about itself under SDL's offscreen driver, and
 * that unsuitable links are refused.
 */
#include "support/TestSupport.h"

#include "engine/platform/Device.h"

#include <cstdlib>

using namespace Engine;

namespace {

TEST(Device, DescribesItself) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_GT(Device::MemoryMegabytes(), 0);
    IVec2 screen = Device::ScreenSize();
    EXPECT_GT(screen.x, 0);
    EXPECT_GT(screen.y, 0);
    EXPECT_GT(Device::ScreenDpi(), 0.0f);
    EXPECT_FALSE(Device::Model().empty());
    EXPECT_TRUE(Device::SystemName().starts_with("Linux ")) << Device::SystemName();
    unsetenv("SDL_VIDEODRIVER");
}

TEST(Device, RefusesToOpenAnythingButAPlainWebOrMailLink) {
    // Covers other schemes, an embedded space, a line break followed by an option, a leading dash,
    // empty text and a control character.
    for (const char* text : {"file:///etc/passwd", "javascript:alert(1)", "https://example.org/a b",
                             "https://example.org/\n--help", "-https://example.org", "", "https://x\x7f"})
        EXPECT_FALSE(Device::OpenLink(text)) << text;
}

} // namespace
