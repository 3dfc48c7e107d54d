#include "support/TestSupport.h"

#include "engine/platform/Window.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

using namespace Engine;

namespace {

/// A virtual X server of the test's own, so that the desktop's X11 path is tested without a screen.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int ready[2];
        if (pipe(ready) != 0) return;
        server_ = fork();
        if (server_ == 0) {
            close(ready[0]);
            std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // The server writes its display number once it accepts clients.
        pollfd wait{ready[0], POLLIN, 0};
        char number[16] = {};
        if (poll(&wait, 1, 20000) == 1 && read(ready[0], number, sizeof number - 1) > 0)
            display_ = ":" + std::string(number, std::strcspn(number, "\n"));
        close(ready[0]);
    }
    ~VirtualDisplay() {
        if (server_ <= 0) return;
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
    const std::string& Name() const { return display_; }

private:
    pid_t server_ = -1;
    std::string display_;
};

TEST(DesktopWindow, OpensWithAGles3ContextOnAnXDisplay) {
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start (it is in packages.txt)";
    setenv("DISPLAY", display.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    {
        Opened<Window> window = Window::Open({.Size = {640, 360}});
        ASSERT_TRUE(window) << window.Error;
        EXPECT_TRUE(window->GlVersion().starts_with("OpenGL ES 3")) << window->GlVersion();
        EXPECT_EQ(window->DrawableSize(), IVec2(640, 360));
        window->Swap();
    }
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    Testing::CheckLoggedErrors();
}

} // namespace
