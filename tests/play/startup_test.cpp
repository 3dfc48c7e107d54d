/*
 * Runs the whole game through the Playtest fixture and checks that keys reach the input registry,
 * that a stored value survives a relaunch, and that an unreadable profile still leaves a working
 * store. The first tests inject keys through the fixture. The last goes through an X server and
 * xdotool, so its SetUp starts that server before the test calls Start.
 */
#include "support/Playtest.h"

#include "engine/input/InputRegistry.h"
#include "engine/input/Pointers.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Window.h"
#include "game/framework/profile/BaseProfile.h"

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace Testing;

namespace {

TEST_F(Playtest, TheGameBootsAndItsControlsAnswerKeys) {
    Start("");
    Frames(2);
    ASSERT_NE(Game().GetWindow(), nullptr);
    PressKey("Space");
    Frames(1);
    EXPECT_TRUE(Engine::InputRegistry::Current().Button("Jump"));
    ReleaseKey("Space");
    Frames(1);
    EXPECT_FALSE(Engine::InputRegistry::Current().Button("Jump"));
}

TEST_F(Playtest, WhatWasSavedIsThereAfterARelaunch) {
    Start("");
    Game::BaseProfile::StoreValue(1234, "Money");
    Relaunch();
    // The fallback of 0 differs from the stored 1234, so a lost value fails the check.
    EXPECT_EQ(Game::BaseProfile::ResolveValue("Money", 0), 1234);
}

TEST_F(Playtest, ADamagedProfileIsSetAsideAndThePlayerIsTold) {
    std::filesystem::create_directories(DataFolder());
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Start reads the folder.
    std::ofstream(DataFolder() / "profile.db") << "this is not a database, it is a shopping list";
    Start("");
    EXPECT_FALSE(Game().ProfileProblem().empty());
    bool kept = false;
    // The trailing dot in the prefix matters: a fresh "profile.db" does not count as the kept
    // copy.
    for (auto& entry : std::filesystem::directory_iterator(DataFolder()))
        if (entry.path().filename().string().find("profile.db.") == 0) kept = true;
    EXPECT_TRUE(kept) << "the damaged file is kept under another name";
    Game::BaseProfile::StoreValue(5, "Gems");
    EXPECT_EQ(Game::BaseProfile::ResolveValue("Gems", 0), 5);
}

// Opens a real window on a virtual display and sends it real key and mouse events from outside the process.
class RealWindow : public Playtest {
protected:
    void SetUp() override {
        if (system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0)
            FAIL() << "Xvfb and xdotool are needed (packages.txt)";
        // Derived from the process id to keep parallel runs apart: pid 1234 gives 90 + 34, display
        // ":124".
        display_ = ":" + std::to_string(90 + getpid() % 400);
        server_ = fork();
        if (server_ == 0) {
            execlp("Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp", nullptr);
            // Reached only if execlp fails; _exit ends the child without running the test
            // program's exit handlers.
            _exit(127);
        }
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // Polls until the server answers, sleeping at most 50 times 0.1 s, about 5 s.
        for (int i = 0; i < 50 && system(("xdpyinfo -display " + display_ + " >/dev/null 2>&1").c_str()) != 0; ++i)
            usleep(100000);
        Playtest::SetUp();
    }
    void TearDown() override {
        // The game shuts down first, while its display still exists.
        Playtest::TearDown();
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        unsetenv("SDL_VIDEODRIVER");
    }
    // The string passes through a shell, so quotes and $(...) work. A failed ASSERT here returns
    // from this helper only, not from the calling test.
    void Xdotool(const std::string& arguments) {
        ASSERT_EQ(system(("DISPLAY=" + display_ + " xdotool " + arguments).c_str()), 0) << arguments;
    }
    std::string display_;
    pid_t server_ = -1;
};

TEST_F(RealWindow, TheGameOpensARealWindowAndAnswersRealKeysAndMouse) {
    Start("", {800, 600});
    Frames(5);
    Xdotool("search --sync --name 'Port Meridian' windowfocus --sync");
    Xdotool("keydown space");
    // Real events arrive asynchronously, hence polling instead of a fixed frame count.
    bool jumped = RunUntil([] { return Engine::InputRegistry::Current().Button("Jump"); }, std::chrono::seconds(3));
    Xdotool("keyup space");
    EXPECT_TRUE(jumped) << "a real key reached the game";
    // The mouse is finger 0: pressing it puts a finger on the screen where the pointer is.
    Xdotool("mousemove --window $(DISPLAY=" + display_ +
            " xdotool search --name 'Port Meridian' | head -1) 400 200 mousedown 1");
    const Engine::Finger* finger = nullptr;
    bool pressed = RunUntil(
        [&] {
            finger = Engine::Pointers::Current().Find(0);
            return finger && finger->Down();
        },
        std::chrono::seconds(3));
    Xdotool("mouseup 1");
    ASSERT_TRUE(pressed) << "a real mouse button reached the game";
    EXPECT_NEAR(finger->Position.x, 400, 2);
    // xdotool counts y from the top: 600 - 200 = 400.
    EXPECT_NEAR(finger->Position.y, 400, 2) << "pixels from the bottom left";
}

} // namespace
