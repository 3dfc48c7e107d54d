/*
 * Runs the game inside a test fixture and plays it through simulated input. Starting stores the
 * scene, size and kind of player, then boots a runtime on a data folder private to the test; a
 * relaunch boots again from those stored values. Input helpers only push events into the runtime's
 * queue, and running frames afterwards lets the game act on them. Both need a booted runtime, so a
 * test starts the game first.
 */
#include "support/Playtest.h"

#include "support/OffscreenGl.h"
#include "support/TestSupport.h"

#include "engine/render/Graphics.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

#include "engine/core/Log.h"
#include "engine/platform/EventQueue.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace Testing {

void Playtest::SetUp() {
    // Drawing happens off screen on the software rasteriser unless a test asks for a display itself.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    // A parameterised test's names hold slashes; the folder is one level, so removing it leaves nothing behind.
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id keeps test programs running at the same time apart. Ids get reused, so a
    // leftover folder of the same name is removed before the test begins.
    dataDir_ = std::filesystem::temp_directory_path() / ("meridian-play-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dataDir_);
    errorsBefore_ = Engine::Log::ErrorCount();
}

void Playtest::TearDown() {
    // The runtime is destroyed before its data folder is deleted, and the error check comes last,
    // after anything logged during shutdown.
    runtime_.reset();
    std::filesystem::remove_all(dataDir_);
    CheckLoggedErrors();
}

void Playtest::Start(const std::string& scene, Engine::IVec2 size) { Begin(scene, size, true); }

void Playtest::StartAsNewPlayer(const std::string& scene, Engine::IVec2 size) { Begin(scene, size, false); }

void Playtest::Begin(const std::string& scene, Engine::IVec2 size, bool returningPlayer) {
    scene_ = scene;
    size_ = size;
    returningPlayer_ = returningPlayer;
    Boot();
}

void Playtest::WaitForScene(const std::string& scene) {
    // The limit is game time, not real time: 10 seconds are 600 frames, however long they take to
    // run.
    bool loaded = RunUntil(
        [&] {
            Engine::Scene* found = Game().GetWorld().FindScene(scene);
            return found && found->IsLoaded();
        },
        std::chrono::seconds(10));
    ASSERT_TRUE(loaded) << "the scene " << scene << " did not load";
}

void Playtest::Boot() {
    Engine::RuntimeOptions options;
    options.DataDir = dataDir_;
    options.Size = size_;
    options.Driven = true;
    // Pictures come from Screenshot, which draws the whole frame itself; drawing every frame on the software
    // rasteriser would cost most of a test's time.
    options.DrawFrames = false;
    options.FirstScene = scene_;
    auto started = Engine::Runtime::Start(options);
    // A failed start returns from here with runtime_ still null.
    ASSERT_TRUE(started) << started.Error;
    runtime_ = std::move(started.Value);
    // The first scene loads in a later frame, so the flag is there when the consent gate looks. A returning player
    // has also taken today's daily bonus, so that its panel covers nothing a test taps; the profile holds when, in
    // local 100 ns ticks since 1601.
    if (returningPlayer_) {
        Engine::Prefs::Store().SetInt("PrivacyPolicyAcceptedKey", 1);
        std::time_t now = std::time_t(Engine::Time::WallClock());
        std::tm local{};
        localtime_r(&now, &local);
        constexpr int64_t UnixEpochInFileTime = 11644473600;
        // The local offset is added before scaling to 100 ns units. With a clock of 0 and an
        // offset of 3600 seconds, the result is 11644477200 * 10,000,000 = 116444772000000000.
        int64_t ticks = (int64_t(now) + local.tm_gmtoff + UnixEpochInFileTime) * 10'000'000;
        Engine::Prefs::Store().SetText("v1_3_BonusReceiving",
                                       "{\"$content\":" + std::to_string(ticks) + ",\"$type\":\"System.Int64\"}");
        Engine::Prefs::Store().Save();
        // Cleared after the first boot, so a Relaunch keeps whatever the game itself has stored
        // since and does not overwrite it.
        returningPlayer_ = false;
    }
    if (!scene_.empty()) WaitForScene(scene_);
}

void Playtest::Quit() { runtime_.reset(); }

void Playtest::Relaunch() {
    // The old runtime must be gone before Boot opens the same data folder again. After Quit it is
    // already null and the reset does nothing.
    runtime_.reset();
    Boot();
}

void Playtest::Frames(int count) {
    for (int i = 0; i < count; ++i) runtime_->Frame(Engine::Time::FixedStep);
}

void Playtest::Seconds(double seconds) { Frames(int(seconds * 60.0 + 0.5)); }

bool Playtest::RunUntil(const std::function<bool()>& done, std::chrono::duration<double> timeout) {
    int frames = int(timeout.count() * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
        // Checked before each frame, so a condition that already holds costs no frames. The check
        // after the loop catches one that the last frame made true.
        if (done()) return true;
        Frames(1);
    }
    return done();
}

void Playtest::PressKey(const std::string& name) {
    runtime_->Events().Push(Engine::PlatformEvent::KeyEvent(name, true));
}
void Playtest::ReleaseKey(const std::string& name) {
    runtime_->Events().Push(Engine::PlatformEvent::KeyEvent(name, false));
}
void Playtest::TapKey(const std::string& name) {
    PressKey(name);
    // The frame between press and release lets the game see the key down before it goes up.
    Frames(1);
    ReleaseKey(name);
    Frames(1);
}
void Playtest::HoldKey(const std::string& name, double seconds) {
    PressKey(name);
    Seconds(seconds);
    ReleaseKey(name);
    Frames(1);
}
void Playtest::Click(Engine::MouseButton button, int heldFrames) {
    runtime_->Events().Push(Engine::PlatformEvent::Button(button, true));
    Frames(heldFrames);
    runtime_->Events().Push(Engine::PlatformEvent::Button(button, false));
    Frames(2);
}
void Playtest::TapAt(Engine::Vec2 pixels, int finger) {
    FingerDown(finger, pixels);
    Frames(2);
    FingerUp(finger, pixels);
    Frames(3);
}
void Playtest::FingerDown(int finger, Engine::Vec2 pixels) {
    runtime_->Events().Push(Engine::PlatformEvent::FingerDown(finger, pixels));
}
void Playtest::FingerMove(int finger, Engine::Vec2 pixels) {
    // Reports no movement delta, only the new position; Drag pushes its own events because it
    // supplies a delta for each step.
    runtime_->Events().Push(Engine::PlatformEvent::FingerMove(finger, pixels, {0, 0}));
}
void Playtest::FingerUp(int finger, Engine::Vec2 pixels) {
    runtime_->Events().Push(Engine::PlatformEvent::FingerUp(finger, pixels));
}

} // namespace Testing

namespace Testing {
std::string Playtest::Screenshot(const std::string& name, int multiple) {
    std::string path = ScreenshotFolder() + "/" + name + ".png";
    Engine::Graphics* graphics = runtime_->GetGraphics();
    EXPECT_NE(graphics, nullptr) << "a screenshot needs a window";
    if (graphics) {
        EXPECT_TRUE(graphics->CaptureToPng(path, multiple)) << path;
    }
    // The path is returned even when the capture failed, since the expectations above record the
    // failure without ending the test.
    return path;
}
} // namespace Testing

namespace Testing {

namespace {
// A missing control fails the test but does not stop it, so callers must check the result before
// using the position.
std::optional<Engine::Vec2> Control(const std::string& name) {
    auto at = Engine::Ui::FindControl(name);
    EXPECT_TRUE(at.has_value()) << "no visible, uncovered control named " << name;
    return at;
}
} // namespace

void Playtest::Tap(const std::string& control, int finger) {
    // The position is looked up once, so the finger lifts where it went down even if the control
    // has moved meanwhile.
    auto at = Control(control);
    if (!at) return;
    FingerDown(finger, *at);
    Frames(1);
    FingerUp(finger, *at);
    Frames(1);
}

void Playtest::Hold(const std::string& control, double seconds, int finger) {
    auto at = Control(control);
    if (!at) return;
    FingerDown(finger, *at);
    Seconds(seconds);
    FingerUp(finger, *at);
    Frames(1);
}

void Playtest::Drag(const std::string& control, Engine::Vec2 by, double seconds, int finger) {
    auto at = Control(control);
    if (!at) return;
    FingerDown(finger, *at);
    Frames(1);
    // At least one step, so a drag of zero seconds does not divide by zero and still reaches its
    // end.
    int steps = std::max(1, int(seconds * 60));
    for (int i = 1; i <= steps; ++i) {
        // Each position is computed from the start point, so rounding does not build up. A drag of
        // 60 pixels over 0.5 seconds takes 30 steps of 2 pixels, and step 15 lies 30 pixels along.
        runtime_->Events().Push(
            Engine::PlatformEvent::FingerMove(finger, *at + by * (float(i) / float(steps)), by / float(steps)));
        Frames(1);
    }
    FingerUp(finger, *at + by);
    Frames(1);
}

bool Playtest::ScreenShows(const std::string& words) {
    // The match is case-sensitive and must lie within a single text element; words split across
    // two elements are not found.
    for (Engine::Ui::Text* text : runtime_->GetWorld().FindAll<Engine::Ui::Text>())
        if (text->Content.find(words) != std::string::npos) return true;
    return false;
}

} // namespace Testing
