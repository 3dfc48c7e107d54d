/*
 * Follows one run from the menu to the open world on a device whose performance has not been
 * measured. Pressing play brings up StaticScene with the loading text, then the
 * PerformanceDetecting scene, and finally the world. Each wait has its own time limit, and missing
 * one ends the test.
 */
#include "support/Playtest.h"

#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "game/framework/benchmark/PerformanceDetecting.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/quality/QualityManager.h"
#include "game/framework/scenes/SceneController.h"

using namespace Testing;

namespace {

class Flow : public Playtest {
protected:
    bool Loaded(const std::string& name) {
        Engine::Scene* scene = Game().GetWorld().FindScene(name);
        return scene && scene->IsLoaded();
    }
    // A loaded Game scene is not enough: it must also be the active one and the loading text must
    // be gone, or the wait would end behind the loading screen.
    bool WorldIsOpen() {
        return Loaded("Game") && Game().GetWorld().ActiveScene().Name() == "Game" &&
               !ScreenShows("Getting the city ready");
    }
};

TEST_F(Flow, PlayFromTheMenuMeasuresAnUnmeasuredDeviceThenOpensTheWorld) {
    Start("Menu");
    Seconds(0.5); // the menu's panel has eased in
    Screenshot("flow-menu");
    Tap("PlayButton");
    ASSERT_TRUE(RunUntil([&] { return Loaded("StaticScene"); }, std::chrono::seconds(3)));
    EXPECT_TRUE(ScreenShows("Getting the city ready"));
    Frames(2);
    Screenshot("flow-loading");
    ASSERT_TRUE(RunUntil([&] { return Loaded("PerformanceDetecting"); }, std::chrono::seconds(3)));
    Seconds(2);
    Screenshot("flow-benchmark");
    ASSERT_TRUE(RunUntil([&] { return WorldIsOpen(); }, std::chrono::seconds(12)));
    EXPECT_FALSE(Loaded("PerformanceDetecting"));
    EXPECT_TRUE(Game::BaseProfile::PerformanceDetected());
    int level = Game::QualityManager::QualityLevel();
    EXPECT_GE(level, 6);
    EXPECT_LE(level, 9);
    Seconds(3.5);
    Screenshot("flow-world");
}

} // namespace
