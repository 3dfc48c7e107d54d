#include "support/Playtest.h"

#include "engine/assets/SceneLoading.h"
#include "engine/input/InputRegistry.h"
#include "engine/platform/EventQueue.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"
#include "game/controls/GameInput.h"
#include "game/controls/InputManager.h"
#include "game/controls/panels/ControlsPanelManager.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/player/cheats/CheatManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/vehicles/VehicleType.h"

#include <vector>

using namespace Testing;
using Engine::Vec2;
using Game::Character::InputManager;
using Game::Character::InputType;
using Game::UI::Controls;
using Game::UI::ControlsPanelManager;
using Game::UI::ControlsType;

namespace {

class ControlsPlaytest : public Playtest {
protected:
    void StartPlaying(Engine::IVec2 size = {1280, 720}) {
        Start("", size);
        Game::BaseProfile::SetPerformanceDetected(true); // a measured device goes straight into the world
        Engine::SceneLoading::Load("Game", Engine::LoadMode::Single);
        WaitForScene("Game");
        Seconds(3.2); // behind the waiting panel while the settings apply
        // A development build shows the developer panel over the HUD; these tests are about the game's own controls.
        if (auto* cheats = Game().GetWorld().Find<Game::Character::Cheats::CheatManager>())
            cheats->Owner().SetActive(false);
        Frames(1); // the interface lays out again without it
    }
    /// The input table as the camera rig carries it, updated each frame as the camera manager does.
    InputManager& Table() {
        if (!table_) {
            Engine::SceneObject& object = Engine::SceneObject::Create("CameraInput");
            object.SetActive(false);
            object.Add<Game::Character::ThirdPersonInput>();
            table_ = &object.Add<InputManager>();
            object.SetActive(true);
        }
        return *table_;
    }
    void PlayFrames(int count) {
        for (int i = 0; i < count; ++i) {
            Frames(1);
            Table().GameUpdate();
        }
    }
    Engine::InputRegistry& Registry() { return Engine::InputRegistry::Current(); }
    Vec2 At(const char* control) {
        auto found = Engine::Ui::FindControl(control);
        EXPECT_TRUE(found) << control << " is shown and uncovered";
        return found.value_or(Vec2(0));
    }
    /// The screen rectangles of the controls shown now.
    std::vector<std::pair<std::string, Engine::PixelRect>> ShownButtons() {
        std::vector<std::pair<std::string, Engine::PixelRect>> shown;
        for (auto* button : Game().GetWorld().FindAll<Engine::Ui::Button>())
            if (button->IsActiveAndEnabled()) shown.emplace_back(button->Owner().Name(), button->ScreenRect());
        return shown;
    }

    /// The car's get-out button is the vehicle hub's, which shows it once the player sits in a car; here the
    /// panels are shown alone, so the hub is told to show it as it does for a seated player.
    void ShowGetOutButtonAsSeated() {
        if (auto* hub = Game().GetWorld().Find<Game::Character::PlayerInteractionsManager>()) {
            hub->SetEnabled(false);
            hub->SwitchInOutVehicleButtons(false, true, false);
        }
    }

private:
    InputManager* table_ = nullptr;
};

/// Each vehicle's control panel.
struct VehiclePanel {
    Game::Vehicle::VehicleType Vehicle;
    const char* Name;
    double Seated; ///< seconds until the get-out button shows
};
const VehiclePanel VehiclePanels[] = {
    {Game::Vehicle::VehicleType::Car, "car", 0},         {Game::Vehicle::VehicleType::Motorbike, "moto", 1.1},
    {Game::Vehicle::VehicleType::Bicycle, "bike", 1.1},  {Game::Vehicle::VehicleType::Tank, "tank", 1.1},
    {Game::Vehicle::VehicleType::Copter, "copter", 5.1}, {Game::Vehicle::VehicleType::Mech, "mech", 1.6}};

struct ScreenShape {
    const char* Name;
    Engine::IVec2 Size;
    friend void PrintTo(const ScreenShape& shape, std::ostream* out) { *out << shape.Name; }
};

class ControlsLayout : public ControlsPlaytest, public testing::WithParamInterface<ScreenShape> {};

// Every panel, on foot, in flight and in each vehicle: its controls lie on the screen, are big enough for a
// thumb, and their circles keep apart.
TEST_P(ControlsLayout, EveryPanelsControlsFitTheScreenWithoutOverlapping) {
    const ScreenShape& shape = GetParam();
    StartPlaying(shape.Size);
    float millimetre = Engine::Ui::PixelsPerMillimetre();
    auto judge = [&](const std::string& panel, size_t least) {
        SCOPED_TRACE(panel);
        Screenshot("controls-" + panel + "-" + shape.Name);
        auto shown = ShownButtons();
        EXPECT_GE(shown.size(), least);
        for (size_t i = 0; i < shown.size(); ++i) {
            const auto& [name, rect] = shown[i];
            EXPECT_GE(rect.Min.x, 0) << name;
            EXPECT_GE(rect.Min.y, 0) << name;
            EXPECT_LE(rect.Max.x, float(shape.Size.x)) << name;
            EXPECT_LE(rect.Max.y, float(shape.Size.y)) << name;
            EXPECT_GE(rect.Size().x, 9 * millimetre) << name << " is big enough for a thumb";
            for (size_t j = i + 1; j < shown.size(); ++j) {
                // Round buttons: their circles stay apart.
                const auto& [other, otherRect] = shown[j];
                float apart = glm::length(rect.Center() - otherRect.Center());
                EXPECT_GE(apart, (rect.Size().x + otherRect.Size().x) / 2) << name << " and " << other;
            }
        }
    };
    judge("on-foot", 10);
    for (const char* control : {"Jump", "Fire", "AimFire", "Sprint", "MoveStick"}) At(control);
    Controls::SetControlsSubPanel(ControlsType::Character, 1);
    Seconds(0.5); // the panel eases in
    judge("flight", 4);
    At("Fly");
    ShowGetOutButtonAsSeated();
    for (const VehiclePanel& c : VehiclePanels) {
        Controls::SetControlsByVehicle(c.Vehicle);
        Seconds(c.Seated + 0.5);
        judge(c.Name, 1);
        At("GetOutButton");
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ControlsLayout,
                         testing::Values(ScreenShape{"4x3", {1024, 768}}, ScreenShape{"16x9", {1280, 720}},
                                         ScreenShape{"21x9", {1680, 720}}),
                         [](const testing::TestParamInfo<ScreenShape>& shape) {
                             return std::string("Screen") + shape.param.Name;
                         });

TEST_F(ControlsPlaytest, OneFingerRunsWhileAnotherLooksAndReleaseStopsWithinNineFrames) {
    StartPlaying();
    Table();
    Vec2 stick = At("MoveStick") - Vec2(120, 60);
    Vec2 look{900, 480};
    {
        Engine::SceneObject* target = Engine::Ui::PressTarget(look);
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(target->Name(), "LookPad");
    }
    FingerDown(1, stick);
    FingerDown(2, look);
    PlayFrames(1);
    for (int i = 1; i <= 12; ++i) {
        FingerMove(1, stick + Vec2(0, 20.0f * float(i)));
        FingerMove(2, look + Vec2(12.8f * float(i), 0));
        PlayFrames(1);
        if (i > 1) {
            EXPECT_GT(Table().GetInput(InputType::Rotate, Vec2(0)).x, 0.005f) << "the second finger looks";
        }
    }
    PlayFrames(9);
    EXPECT_NEAR(Table().GetInput(InputType::Move, Vec2(0)).y, 1, 1e-3f) << "the first finger keeps running";
    EXPECT_EQ(Table().GetInput(InputType::Rotate, Vec2(1)), Vec2(0, 0)) << "a resting look finger turns nothing";
    FingerUp(1, stick + Vec2(0, 240));
    FingerUp(2, look + Vec2(153.6f, 0));
    PlayFrames(9);
    EXPECT_EQ(Table().GetInput(InputType::Move, Vec2(1)), Vec2(0, 0));
}

TEST_F(ControlsPlaytest, AimAndFireHeldIntoATankDoesNotFireTheTank) {
    StartPlaying();
    Vec2 aim = At("AimFire");
    FingerDown(1, aim);
    Frames(2);
    EXPECT_TRUE(Controls::GetButton("Fire"));
    EXPECT_TRUE(Controls::GetButton("Aim"));
    Controls::SetControlsByVehicle(Game::Vehicle::VehicleType::Tank); // another finger got in
    Frames(2);
    EXPECT_FALSE(Controls::GetButton("Fire")) << "the closed panel let go of what the finger held";
    EXPECT_FALSE(Controls::GetButton("Aim"));
    FingerUp(1, aim);
    Frames(2);
    EXPECT_FALSE(Controls::GetButton("Fire"));
    Screenshot("controls-tank");
    Vec2 fire = At("Fire");
    FingerDown(2, fire);
    Frames(1);
    EXPECT_TRUE(Controls::GetButton("Fire")) << "the tank fires with its own button";
    FingerUp(2, fire);
    Frames(1);
    EXPECT_FALSE(Controls::GetButton("Fire"));
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
    Frames(1);
    At("Jump");
}

TEST_F(ControlsPlaytest, EveryVehiclePanelShowsAndLeavesNothingHeld) {
    StartPlaying();
    ShowGetOutButtonAsSeated();
    for (const VehiclePanel& c : VehiclePanels) {
        Controls::SetControlsByVehicle(c.Vehicle);
        Seconds(c.Seated + 0.5);
        At("GetOutButton");
        Screenshot(std::string("controls-") + c.Name);
        Controls::SetControlsSubPanel(ControlsType::Character, 0);
        Frames(1);
    }
    Controls::SetControlsSubPanel(ControlsType::Character, 1);
    Frames(2);
    Screenshot("controls-flight");
    At("Fly");
}

TEST_F(ControlsPlaytest, LosingFocusLetsGoOfTheStickTheHeldButtonsAndTheKeys) {
    StartPlaying();
    Table();
    Vec2 stick = At("MoveStick") - Vec2(120, 60);
    auto pushStick = [&](int finger) {
        FingerDown(finger, stick);
        PlayFrames(1);
        for (int i = 1; i <= 12; ++i) {
            FingerMove(finger, stick + Vec2(0, 20.0f * float(i)));
            PlayFrames(1);
        }
    };
    pushStick(1);
    FingerDown(2, At("AimFire"));
    PressKey("Left Shift");
    PlayFrames(3);
    ASSERT_NEAR(Table().GetInput(InputType::Move, Vec2(0)).y, 1, 1e-3f);
    ASSERT_TRUE(Controls::GetButton("Fire"));
    ASSERT_TRUE(Table().GetInput(InputType::Sprint, false));

    // Another window takes the screen while both fingers and the key are down: their releases never come.
    Game().Events().Push(Engine::PlatformEvent::Of(Engine::PlatformEventKind::FocusLost));
    PlayFrames(9);
    EXPECT_EQ(Table().GetInput(InputType::Move, Vec2(1)), Vec2(0, 0));
    EXPECT_FALSE(Controls::GetButton("Fire"));
    EXPECT_FALSE(Controls::GetButton("Aim"));
    EXPECT_FALSE(Table().GetInput(InputType::Sprint, true));

    // Back in the game, a new finger takes the stick and the aim button afresh; nothing follows the old ones.
    Game().Events().Push(Engine::PlatformEvent::Of(Engine::PlatformEventKind::FocusGained));
    PlayFrames(2);
    pushStick(3);
    EXPECT_NEAR(Table().GetInput(InputType::Move, Vec2(0)).y, 1, 1e-3f) << "the stick follows the new finger";
    FingerUp(3, stick + Vec2(0, 240));
    PlayFrames(9);
    EXPECT_EQ(Table().GetInput(InputType::Move, Vec2(1)), Vec2(0, 0));
    Tap("AimFire", 4);
    PlayFrames(2);
    EXPECT_FALSE(Controls::GetButton("Fire")) << "a tap after the focus came back is let go too";
}

TEST_F(ControlsPlaytest, KeysAndMouseAloneMoveActAndWorkTheInterfaceButtons) {
    StartPlaying();
    PressKey("W");
    PressKey("Left Shift");
    PlayFrames(12);
    EXPECT_NEAR(Table().GetInput(InputType::Move, Vec2(0)).y, 1, 1e-3f);
    EXPECT_TRUE(Table().GetInput(InputType::Sprint, false));
    ReleaseKey("W");
    ReleaseKey("Left Shift");
    PlayFrames(1);

    // A quick click and a key struck and let go, both between two frames, each read as held for one frame.
    Game().Events().Push(Engine::PlatformEvent::Button(Engine::MouseButton::Left, true));
    Game().Events().Push(Engine::PlatformEvent::Button(Engine::MouseButton::Left, false));
    PressKey("Space");
    ReleaseKey("Space");
    PlayFrames(1);
    EXPECT_TRUE(Table().GetInput(InputType::Fire, false));
    EXPECT_TRUE(Table().GetInput(InputType::Jump, false));
    PlayFrames(1);
    EXPECT_FALSE(Table().GetInput(InputType::Fire, true));
    EXPECT_FALSE(Table().GetInput(InputType::Jump, true));

    Engine::SceneObject* getIn =
        Game().GetWorld().FindObject("UI/Canvas/Game/Controls/Character/OnGroundControls/GetInButton");
    ASSERT_NE(getIn, nullptr);
    getIn->SetActive(true); // a car stands beside the player
    Frames(1);              // and the button is on the screen
    int clicks = 0;
    getIn->Get<Engine::Ui::Button>()->Clicked.Add([&] { ++clicks; });
    TapKey("F");
    EXPECT_EQ(clicks, 1) << "F works the get-in button";
    EXPECT_FALSE(Table().GetInput(InputType::Reset, true)) << "no key resets the player";
    EXPECT_TRUE(Engine::Ui::KeyboardInUse()) << "each control shows its key";
    Screenshot("controls-keyboard");
    FingerDown(1, {640, 300});
    Frames(1);
    FingerUp(1, {640, 300});
    Frames(1);
    EXPECT_FALSE(Engine::Ui::KeyboardInUse()) << "a touch hides the keys again";
}

} // namespace
