/*
 * Brings up the game's world scene and checks what its HUD shows, and that auto-aim switched off
 * by a tap is still off after a relaunch. Both tests enter the world through the fixture first,
 * then read the TargetManager and look up UI controls by name.
 */
#include "support/Playtest.h"

#include "engine/assets/SceneLoading.h"
#include "engine/platform/Device.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/player/aiming/TargetManager.h"

using namespace Testing;
using Game::Character::CharacterController::TargetManager;

namespace {

class Progress : public Playtest {
protected:
    void StartInWorld() {
        Start("", {1280, 720});
        Game::BaseProfile::SetPerformanceDetected(true);
        Engine::SceneLoading::Load("Game", Engine::LoadMode::Single);
        WaitForScene("Game");
        Seconds(3.2); // the stored settings apply behind the waiting panel
    }
    // Searches the current world on each call, so after a relaunch it gives the new scene's
    // manager. The Game scene must be loaded by then, as the result is dereferenced at once.
    TargetManager& Aim() { return *Game().GetWorld().Find<TargetManager>(); }
};

TEST_F(Progress, TheWorldShowsTheBarsAndTheCrosshairButNoDeveloperPanel) {
    StartInWorld();
    EXPECT_TRUE(Aim().CrosshairImage->Owner().ActiveInHierarchy());
    EXPECT_TRUE(Engine::Ui::FindControl("AutoAim"));
    EXPECT_EQ(bool(Engine::Ui::FindControl("Open")), Engine::Device::IsDevelopmentBuild())
        << "only a development build shows the developer panel's tab";
    EXPECT_FALSE(Engine::Ui::FindControl("Experience")) << "the developer panel's buttons wait behind its tab";
    Screenshot("progress-world-hud");
}

TEST_F(Progress, AutoAimSwitchedOffStaysOffAfterARelaunch) {
    StartInWorld();
    EXPECT_TRUE(Aim().UseAutoAim) << "on for a new player";
    Tap("AutoAim");
    Frames(2);
    EXPECT_FALSE(Aim().UseAutoAim);
    Relaunch();
    Engine::SceneLoading::Load("Game", Engine::LoadMode::Single);
    WaitForScene("Game");
    Frames(3);
    // Nothing taps the switch after the relaunch, so the off state has to come from what the game
    // kept.
    EXPECT_FALSE(Aim().UseAutoAim);
    EXPECT_EQ(Aim().CrosshairImage->Colour, Aim().CrosshairColor);
}

} // namespace
