#include "support/Playtest.h"

#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"

using namespace Testing;

namespace {

TEST_F(Playtest, TwoFingersWorkTwoControlsOfTheHudAtOnce) {
    Start("", {1280, 720});
    ASSERT_NE(Engine::Ui::OpenScreen("Hud"), nullptr);
    Frames(2);
    Screenshot("play-hud");
    auto jump = Engine::Ui::FindControl("Jump");
    auto fire = Engine::Ui::FindControl("Fire");
    ASSERT_TRUE(jump && fire) << "the on-foot screen has its Jump and Fire buttons";
    FingerDown(1, *jump);
    FingerDown(2, *fire);
    Frames(2);
    auto pressed = [](const char* name) {
        Engine::SceneObject* object = Engine::Ui::PressTarget(*Engine::Ui::FindControl(name));
        auto* button = object ? object->Get<Engine::Ui::Button>() : nullptr;
        return button && button->Pressed();
    };
    EXPECT_TRUE(pressed("Jump"));
    EXPECT_TRUE(pressed("Fire"));
    FingerUp(1, *jump);
    Frames(1);
    EXPECT_FALSE(pressed("Jump"));
    EXPECT_TRUE(pressed("Fire")) << "each finger keeps its own control";
    FingerUp(2, *fire);
    Frames(1);
}

} // namespace
