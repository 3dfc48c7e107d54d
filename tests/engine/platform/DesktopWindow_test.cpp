#include "support/TestSupport.h"

#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"

#include <SDL.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

using namespace Engine;

namespace {

/// A virtual X server of the test's own, so that the desktop's X11 path is tested without a screen.
/// Tests run side by side, so each picks a display number from its process id and tries another when
/// that one is taken; Xvfb's own choice of a free number races between servers started together.
class VirtualDisplay {
public:
    VirtualDisplay() {
        for (int attempt = 0; attempt < 20 && display_.empty(); ++attempt)
            Start(100 + int((getpid() * 31L + attempt * 977L) % 20000));
    }
    ~VirtualDisplay() { Stop(); }
    const std::string& Name() const { return display_; }

private:
    void Start(int number) {
        int ready[2];
        if (pipe(ready) != 0) return;
        std::string name = ":" + std::to_string(number);
        server_ = fork();
        if (server_ == 0) {
            close(ready[0]);
            std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // The server writes its display number and then a line end once it accepts clients, and closes the
        // pipe unwritten when it cannot have that display. Closing our end before the line end would kill it.
        std::string said;
        pollfd wait{ready[0], POLLIN, 0};
        char c = 0;
        while (said.find('\n') == std::string::npos && poll(&wait, 1, 20000) == 1 && read(ready[0], &c, 1) == 1)
            said += c;
        if (said.find('\n') != std::string::npos) display_ = name;
        close(ready[0]);
        if (display_.empty()) Stop();
    }
    void Stop() {
        if (server_ <= 0) return;
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        server_ = -1;
    }

    pid_t server_ = -1;
    std::string display_;
};

class DesktopWindow : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start (it is in packages.txt)";
        setenv("DISPLAY", display.Name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        window = Window::Open({.Size = {640, 360}});
        ASSERT_TRUE(window) << window.Error << " on " << display.Name();
    }
    void TearDown() override {
        window.Value.reset();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("DISPLAY");
        Testing::CheckLoggedErrors();
    }

    VirtualDisplay display;
    Opened<Window> window;
};

TEST_F(DesktopWindow, OpensWithAGles3ContextOnAnXDisplay) {
    EXPECT_TRUE(window->GlVersion().starts_with("OpenGL ES 3")) << window->GlVersion();
    EXPECT_EQ(window->DrawableSize(), IVec2(640, 360));
    window->Swap();
}

TEST_F(DesktopWindow, ALockedPointerLooksAroundInsteadOfTouching) {
    EventPump pump(*window);
    EventQueue queue;
    window->SetPointerLocked(true);
    ASSERT_TRUE(window->PointerLocked());
    pump.Pump(queue);
    queue.Clear();
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = 12;
    event.motion.yrel = 5;
    SDL_PushEvent(&event);
    event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&event);
    pump.Pump(queue);
    std::vector<PlatformEvent> events;
    // The server may add motion of its own as the pointer is held in place; only the pushed events count.
    while (auto next = queue.Pop())
        if ((next->Kind == PlatformEventKind::MouseMotion && next->Delta != Vec2(0)) ||
            next->Kind == PlatformEventKind::MouseButtonDown || next->Kind == PlatformEventKind::FingerDown)
            events.push_back(*next);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Kind, PlatformEventKind::MouseMotion);
    EXPECT_EQ(events[0].Delta, Vec2(12, -5));
    EXPECT_EQ(events[1].Kind, PlatformEventKind::MouseButtonDown);
    EXPECT_EQ(events[1].MouseButton, MouseButton::Left);
    window->SetPointerLocked(false);
}

TEST_F(DesktopWindow, ThePointerCanBeHiddenAndShownAgain) {
    window->SetPointerVisible(false);
    EXPECT_FALSE(window->PointerVisible());
    window->SetPointerVisible(true);
    EXPECT_TRUE(window->PointerVisible());
}

} // namespace
