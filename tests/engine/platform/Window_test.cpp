#include "support/TestSupport.h"

#include "ChildProcess.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/KeptLibraries.h"
#include "engine/platform/Window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdlib>
#include <set>
#include <string>

using namespace Engine;

namespace {

/// Runs with SDL's offscreen video driver: a real GLES context on the software rasteriser, no display.
class OffscreenWindow : public testing::Test {
protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    void TearDown() override {
        unsetenv("SDL_VIDEODRIVER");
        Testing::CheckLoggedErrors();
    }
};

TEST_F(OffscreenWindow, OpensWithAWorkingGles3ContextOfTheAskedSize) {
    Opened<Window> window = Window::Open({.Size = {320, 200}});
    ASSERT_TRUE(window) << window.Error;
    EXPECT_TRUE(window->GlVersion().starts_with("OpenGL ES 3")) << window->GlVersion();
    EXPECT_EQ(window->DrawableSize(), IVec2(320, 200));
    EXPECT_GT(window->Dpi(), 0.0f);

    // The context draws: a cleared frame reads back in the clear colour.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    window->Swap();
    EXPECT_NE(Window::GlFunction("glDrawElementsInstanced"), nullptr);
}

TEST_F(OffscreenWindow, AResizeArrivesAsAnEventWithTheNewPixelSize) {
    Opened<Window> window = Window::Open({.Size = {320, 200}});
    ASSERT_TRUE(window) << window.Error;
    EventPump pump(*window);
    EventQueue queue;
    pump.Pump(queue);
    queue.Clear();

    window->Resize({640, 360});
    pump.Pump(queue);
    bool resized = false;
    while (auto event = queue.Pop())
        if (event->Kind == PlatformEventKind::WindowResized) {
            resized = true;
            EXPECT_EQ(event->Size, IVec2(640, 360));
        }
    EXPECT_TRUE(resized);
    EXPECT_EQ(window->DrawableSize(), IVec2(640, 360));
}

// In a child process, so that what it loads is new to it. Unloaded with the last window, the driver would take
// with it the only pointers to what it still holds.
TEST_F(OffscreenWindow, WhatAWindowLoadedStaysLoadedAfterItCloses) {
    Testing::ChildResult child = Testing::RunInChild([](std::string& say) {
        std::set<std::string> withWindow;
        {
            Opened<Window> window = Window::Open({.Size = {320, 200}});
            if (!window) return say = window.Error, 1;
            withWindow = LoadedLibraries();
        }
        std::set<std::string> after = LoadedLibraries();
        for (const std::string& library : withWindow)
            if (!after.contains(library)) say += library + " was unloaded; ";
        return say.empty() ? 0 : 2;
    });
    EXPECT_EQ(child.ExitCode, 0) << child.Said;
}

// In a child process: the video system it keeps would otherwise stay with this process's later tests.
TEST_F(OffscreenWindow, AKeptDriverOutlivesItsWindowAndTheNextWindowStartsClean) {
    Testing::ChildResult child = Testing::RunInChild([](std::string& say) {
        std::set<std::string> withWindow;
        {
            Opened<Window> first = Window::Open({.Size = {320, 200}});
            if (!first) return say = first.Error, 1;
            first->KeepDriverForTheProcess();
            withWindow = LoadedLibraries();
            // Left unread when the first window closes.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        std::set<std::string> after = LoadedLibraries();
        for (const std::string& library : withWindow)
            if (!after.contains(library)) say += library + " was unloaded; ";
        if (!say.empty()) return 2;

        Opened<Window> second = Window::Open({.Size = {320, 200}});
        if (!second) return say = second.Error, 3;
        EventPump pump(*second);
        EventQueue queue;
        pump.Pump(queue);
        while (auto event = queue.Pop())
            if (event->Kind == PlatformEventKind::Quit) return say = "the first window's quit arrived", 4;
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        unsigned char pixel[4] = {};
        glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        if (pixel[0] != 255) return say = "the second window's context does not draw", 5;
        return 0;
    });
    EXPECT_EQ(child.ExitCode, 0) << child.Said;
}

TEST(WindowWithoutDisplay, FailsWithOnePlainSentenceInsteadOfThrowing) {
    // The X11 driver with no display to reach: what a desktop without a screen gives.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", ":97", 1);
    Opened<Window> window = Window::Open({});
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    EXPECT_FALSE(window);
    ASSERT_FALSE(window.Error.empty());
    EXPECT_EQ(window.Error.back(), '.');
    EXPECT_EQ(window.Error.find('\n'), std::string::npos);
}

} // namespace
