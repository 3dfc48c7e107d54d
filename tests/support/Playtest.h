#pragma once
// Drives the whole game as a player would: boots the real scenes from assets with a temporary data folder and
// a supplied clock, runs frames as fast as it can, and acts through the same event queue as the device.
// Any logged error fails the test.

#include "engine/core/Math.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Testing {

class Playtest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Boots the game on the temporary data folder, starting with `scene`, and runs until that scene has loaded.
    /// The profile is a returning player's, who accepted the privacy policy at an earlier launch.
    void Start(const std::string& scene, Engine::IVec2 size = {1280, 720});
    /// Boots like Start on an empty profile, as a stranger's first launch finds it.
    void StartAsNewPlayer(const std::string& scene, Engine::IVec2 size = {1280, 720});
    void WaitForScene(const std::string& scene);
    /// Quits and starts again on the same data folder.
    void Relaunch();
    /// Quits and leaves the data folder as the game left it, for a later Relaunch.
    void Quit();
    /// Runs frames of 1/60 s until `done` holds; false when `timeout` of game time passed first.
    bool RunUntil(const std::function<bool()>& done, std::chrono::duration<double> timeout);
    void Frames(int count);
    void Seconds(double seconds);

    // Acting as a player: the events go through the device's queue.
    void PressKey(const std::string& name);
    void ReleaseKey(const std::string& name);
    void TapKey(const std::string& name);
    void HoldKey(const std::string& name, double seconds);
    /// A mouse button pressed and let go `heldFrames` frames later; with 0 both reach the same frame, as a
    /// quick click often does. Runs two frames after the release.
    void Click(Engine::MouseButton button, int heldFrames = 0);
    /// Finds a visible, uncovered control by name and taps, holds or drags it with a finger, through the
    /// device's queue. Fails the test when there is no such control.
    void Tap(const std::string& control, int finger = 1);
    void Hold(const std::string& control, double seconds, int finger = 1);
    void Drag(const std::string& control, Engine::Vec2 by, double seconds = 0.3, int finger = 1);
    /// A visible text on the screen contains `words`.
    bool ScreenShows(const std::string& words);
    /// Taps a point of the screen, whatever lies there.
    void TapAt(Engine::Vec2 pixels, int finger = 1);
    void FingerDown(int finger, Engine::Vec2 pixels);
    void FingerMove(int finger, Engine::Vec2 pixels);
    void FingerUp(int finger, Engine::Vec2 pixels);

    /// Draws the frame and writes it to the screenshots folder as NAME.png; the path written.
    std::string Screenshot(const std::string& name, int multiple = 1);

    Engine::Runtime& Game() { return *runtime_; }
    const std::filesystem::path& DataFolder() const { return dataDir_; }

private:
    void Boot();
    void Begin(const std::string& scene, Engine::IVec2 size, bool returningPlayer);
    std::unique_ptr<Engine::Runtime> runtime_;
    std::filesystem::path dataDir_;
    std::string scene_;
    Engine::IVec2 size_{1280, 720};
    size_t errorsBefore_ = 0;
    bool returningPlayer_ = false; ///< the next boot stores the policy acceptance before anything loads
};

} // namespace Testing
