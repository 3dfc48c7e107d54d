/*
 * Plays the HUD, the menus and the settings the way a player does, by finger and key, and checks
 * what is on screen together with the state behind it. A test starts the game at some screen size,
 * taps controls by name, lets frames or seconds pass so the panels can settle, then reads texts,
 * sliders, the time scale and the stored quality and volumes. Apart from the two-finger test they
 * share one fixture, which starts the game in the menu or the world and finds the sliders. Waiting
 * after an input matters: a check made in the same frame would read the screen as it was before.
 * Objects found in the world are looked up again after a relaunch.
 */
#include "WorldPlaytest.h"
#include "support/Playtest.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"
#include "game/framework/ambience/BackgroundMusic.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/quality/QualityControls.h"
#include "game/framework/quality/QualityManager.h"
#include "game/framework/sound/SoundToggles.h"
#include "game/interface/menus/UniversalYesNoPanel.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/values/LevelManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/player/values/StatsManager.h"
#include "game/traffic/FastSpawnArea.h"

using namespace Testing;

namespace {

// Both fingers are down together and lift one at a time. The middle state, Jump released while
// Fire is still held, is the one that shows a release is matched to its own finger and not to
// whichever button was pressed last.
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
    // Asks the button itself whether it is held. The control's name gives a screen point, the
    // point gives the object a press there would land on, and that object must carry a Button;
    // with no object or no Button the answer is false. The point is used unchecked, so the control
    // has to be on screen, as the assertion above established for both names.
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

namespace {

using Game::SoundManager;

// The fixture for the menu tests: ways into the menu and the world, questions about what is
// showing, and lookups for the settings' controls. The lookups hand out pointers to objects of the
// running world, so they hold only until that world is left or relaunched.
class Menus : public WorldPlaytest {
protected:
    void StartInMenu(Engine::IVec2 size) {
        Start("Boot", size);
        // Marks the device as already measured, so that the boot goes on to the menu and not
        // through the benchmark of a first launch. It has to be set before the wait below.
        Game::BaseProfile::SetPerformanceDetected(true);
        WaitForScene("Menu");
        Seconds(0.5); // the panel eases in
    }
    /// The world, once the settings it starts with have been applied behind the waiting panel.
    void StartPlaying(Engine::IVec2 size = {1280, 720}) {
        StartInWorld(size, 1, [&] { return !ScreenShows("Applying settings"); });
    }
    // Read from the time scale and not from a panel, so a pause left behind by a closed screen is
    // noticed too.
    bool Paused() { return Engine::Time::Scale() == 0; }
    // This is the wording of the questions about leaving. The new-game question has a message of
    // its own, so its test looks for that text instead.
    bool Asking() { return ScreenShows("Are you sure?"); }
    /// The level whose settings button is marked; -1 for none, -2 for more than one.
    int MarkedQuality() {
        // The first marked button stores its level and a second one turns the result into -2,
        // where it stays however many follow. With Low and High both marked the value goes from -1
        // to Low to -2, so a check for either level fails instead of passing by luck.
        int marked = -1;
        for (auto* button : Game().GetWorld().FindAll<Game::QualityButton>())
            if (button->OnStateObject && button->OnStateObject->ActiveSelf())
                marked = marked == -1 ? static_cast<int>(button->QualityLvl) : -2;
        return marked;
    }
    // Opens the pause panel and then its settings at the given size, and requires the buttons to
    // be within reach on both. The name only tells the screenshots of the different sizes apart.
    void ExpectPauseScreensFit(Engine::IVec2 size, const std::string& name) {
        StartPlaying(size);
        Tap("PauseButton");
        Seconds(0.4);
        EXPECT_TRUE(Engine::Ui::FindControl("Resume") && Engine::Ui::FindControl("Settings") &&
                    Engine::Ui::FindControl("Exit"));
        Screenshot("menus-pause-" + name);
        Tap("Settings");
        Seconds(0.4);
        for (const char* control : {"Low", "Medium", "High", "Ultra", "SoundToggle", "MusicToggle", "Back"})
            EXPECT_TRUE(Engine::Ui::FindControl(control)) << control << " can be tapped";
        Screenshot("menus-settings-" + name);
    }
    // Tells the two volume sliders apart by the sound type of the controller on the same object.
    // Returns null when no controller has that type, so callers assert before they use it.
    Engine::Ui::Slider* VolumeSlider(SoundManager::SoundType type) {
        for (auto* controller : Game().GetWorld().FindAll<Game::SoundSliderController>())
            if (controller->SoundType == type) return controller->Owner().Get<Engine::Ui::Slider>();
        return nullptr;
    }
    // Here the slider is looked for among the children of the object that holds the component,
    // whereas a volume's controller shares one object with its slider. Null when there is no such
    // row.
    Engine::Ui::Slider* ViewSlider() {
        auto* row = Game().GetWorld().Find<Game::QualitySlider>();
        return row ? row->Owner().GetInChildren<Engine::Ui::Slider>() : nullptr;
    }
    /// Presses a slider `share` of the way along it and lets go: the knob jumps there.
    void PressAlong(const Engine::Ui::Slider& slider, float share) {
        // The point lies at mid-height, `share` of the width from the left edge: on a slider from
        // x = 100 to x = 300 a share of 0.3 presses x = 160. The value need not equal the share
        // exactly, so callers read it back from the slider. Press and release use the same point,
        // which keeps this from becoming a drag.
        const auto& rect = slider.ScreenRect();
        Engine::Vec2 at{rect.Min.x + rect.Size().x * share, rect.Center().y};
        FingerDown(1, at);
        Frames(2);
        FingerUp(1, at);
        Frames(2);
    }
    // A badge counts as shown only when its control can be found for a tap, not merely when it
    // exists in the scene.
    bool BadgeShown() { return Engine::Ui::FindControl("LevelUp").has_value(); }
};

// Walks one menu session through three exchanges: the settings and back, the question about
// leaving, and the question about a new game. Both questions are turned down, so the menu must
// come out of each unchanged.
TEST_F(Menus, TheMainMenuAsksBeforeANewGameOrLeavingAndEscapeTakesBackTheQuestion) {
    StartInMenu({1280, 720});
    for (const char* control : {"PlayButton", "NewGameButton", "SettingsButton", "ExitButton"})
        EXPECT_TRUE(Engine::Ui::FindControl(control)) << control << " is on the menu and free to tap";
    Screenshot("menus-main-16x9");

    Tap("SettingsButton");
    Seconds(0.4);
    EXPECT_TRUE(ScreenShows("Graphics"));
    EXPECT_FALSE(ScreenShows("Main menu"));
    TapKey("Escape");
    Seconds(0.4);
    EXPECT_TRUE(ScreenShows("Main menu")) << "Escape leads back from the settings";

    TapKey("Escape"); // on the menu itself Escape asks to leave
    Seconds(0.4);
    EXPECT_TRUE(ScreenShows("EXIT GAME"));
    EXPECT_TRUE(Asking());
    Screenshot("menus-yesno-16x9");
    TapKey("Escape");
    Frames(2);
    EXPECT_FALSE(Asking()) << "Escape answers no";
    EXPECT_TRUE(ScreenShows("Main menu")) << "and only the question closes";
    // Two more frames give a quit request that arrives late the chance to show up before the
    // check.
    Frames(2);
    EXPECT_FALSE(Game().QuitRequested());

    Tap("NewGameButton");
    Frames(2);
    EXPECT_TRUE(ScreenShows("START A NEW GAME?"));
    EXPECT_TRUE(ScreenShows("All progress will be lost."));
    Tap("No");
    Frames(2);
    EXPECT_FALSE(ScreenShows("START A NEW GAME?"));
    EXPECT_FALSE(Paused()) << "the question let go of the pause it made";
}

// Escape is pressed at each depth in turn: question over pause, settings over pause, pause alone,
// and play. After each press the test looks for the layer beneath as well as the one that closed,
// since one press reaching two layers would otherwise go unnoticed.
TEST_F(Menus, EachEscapeInTheWorldClosesOnlyThePanelOnTop) {
    StartPlaying();
    ASSERT_FALSE(Paused());
    Screenshot("menus-hud-16x9");
    TapKey("Escape");
    Seconds(0.4);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(ScreenShows("Paused"));
    Screenshot("menus-pause-16x9");

    Tap("Exit");
    Frames(2);
    EXPECT_TRUE(ScreenShows("EXIT GAME")) << "the header is shown in capitals";
    EXPECT_TRUE(Asking());
    TapKey("Escape");
    Frames(2);
    EXPECT_FALSE(Asking());
    EXPECT_TRUE(ScreenShows("Paused")) << "one press closed the question and nothing under it";
    EXPECT_TRUE(Paused()) << "the question leaves the pause panel's pause alone";

    Tap("Settings");
    Seconds(0.4);
    EXPECT_TRUE(ScreenShows("Graphics"));
    TapKey("Escape");
    Frames(2);
    EXPECT_TRUE(ScreenShows("Paused")) << "the settings go back to the pause panel";

    // If the same press also reached the pause button, the panel would close and open again and
    // the time scale would be back at zero. That is why both the text and the pause are checked.
    TapKey("Escape");
    Frames(2);
    EXPECT_FALSE(ScreenShows("Paused"));
    EXPECT_FALSE(Paused()) << "resumed, and the pause button under it did not fire on the same press";
    TapKey("Escape");
    Frames(2);
    EXPECT_TRUE(Paused()) << "the next press pauses again";

    Tap("Exit");
    Frames(2);
    Tap("Yes");
    // The same answer means different things by place: from the world, yes loads the menu scene,
    // while from the main menu it asks the game to quit.
    WaitForScene("Menu");
    Seconds(0.5);
    EXPECT_TRUE(ScreenShows("Main menu")) << "yes goes back to the menu";
}

// The dead screen is no place to pause: the pause button fades out under it, and Escape leaves it alone too
// (the fee offer that may come over it has a back button of its own). Once the screen clears Escape pauses.
TEST_F(Menus, EscapeOnTheDeadScreenDoesNotPause) {
    StartPlaying();
    auto* deaths = Game::Character::PlayerDieManager::Instance();
    ASSERT_NE(deaths, nullptr);
    // A hit far beyond the hero's health kills at once. The assertion that follows runs no frame
    // in between, so it relies on the death being set within the hit itself.
    player->OnHit(Game::DamageType::Bullet, nullptr, 10000, player->GetTransform().Position(), Engine::Vec3(0), 0);
    ASSERT_TRUE(player->Dead);
    // Gives the dead screen time to come up, so that Escape is pressed over it and not in the
    // moment before.
    Seconds(1.5);
    TapKey("Escape");
    Seconds(0.4);
    Screenshot("menus-dead-escape");
    EXPECT_FALSE(ScreenShows("Paused")) << "the pause panel opened under the dead screen";
    EXPECT_FALSE(Paused());

    // Polls until the dead panel is gone, for at most 25 seconds. The check after it makes sure
    // the earlier Escape was not kept and acted on once the screen cleared.
    ASSERT_TRUE(
        RunUntil([&] { return !deaths->Links.DeadPanel->Owner().ActiveInHierarchy(); }, std::chrono::seconds(25)));
    EXPECT_FALSE(ScreenShows("Paused"));
    Seconds(0.6); // the pause button eases back in
    TapKey("Escape");
    Seconds(0.4);
    EXPECT_TRUE(ScreenShows("Paused")) << "back in play, Escape pauses again";
}

// Every question puts its colours the same way round, so a glance reads them alike: yes, the answer that
// does what the question offers, on green and no on grey. Leaving for the menu and a slot for sale here; the
// hospital's fee in the journey.
TEST_F(Menus, EveryQuestionPutsItsYesOnGreenAndItsNoOnGrey) {
    StartPlaying();
    auto* panel = Game::UI::UniversalYesNoPanel::Instance();
    ASSERT_NE(panel, nullptr);
    // Compares each answer's background with the colour the panel holds for that role, so it
    // proves which side gets which colour and not the shade itself. It finishes by answering no,
    // leaving the panel free for the next question. A failed assertion in here ends only this
    // lambda; the test goes on.
    auto expectYesOnGreen = [&](const char* question) {
        ASSERT_TRUE(panel->IsShown()) << question << ": not asked";
        EXPECT_EQ(panel->m_MasterBackground->Colour, panel->m_MasterColor) << question << ": yes is not green";
        EXPECT_EQ(panel->m_SlaveBackground->Colour, panel->m_SlaveColor) << question << ": no is not grey";
        Tap("No");
        Frames(2);
        EXPECT_FALSE(panel->IsShown()) << question;
    };

    TapKey("Escape");
    Seconds(0.4);
    Tap("Exit");
    Frames(2);
    expectYesOnGreen("leaving for the menu");
    // Answering no led back to the pause panel, so one more Escape resumes play before the next
    // question is raised.
    TapKey("Escape");
    Frames(2);
    ASSERT_FALSE(Paused());

    Game::GameItem* slot = Game::ItemsManager::Instance()->GetItem(731); // the second heavy weapon slot
    ASSERT_NE(slot, nullptr);
    // Raises the question directly, without going through the shop's screens; only the panel's
    // colours matter here.
    Game::ShopManager::Instance()->BuyWeaponSlot(*slot);
    Frames(2);
    expectYesOnGreen("a weapon slot for sale");
}

TEST_F(Menus, SettingsChosenWhilePausedHoldAfterARelaunch) {
    StartPlaying({1280, 720});
    Tap("PauseButton");
    Seconds(0.3);
    Tap("Settings");
    Seconds(0.4);
    Screenshot("menus-settings-16x9");

    Tap("High");
    // The checks below bracket how long the waiting panel stays: still up about 2.5 seconds after
    // the tap, gone by about 3.5. The next quality change therefore waits 3.5 seconds before it
    // looks at the marked button.
    Frames(3);
    EXPECT_TRUE(ScreenShows("Applying settings")) << "the waiting panel covers the change, even while paused";
    Seconds(2.5);
    EXPECT_TRUE(ScreenShows("Applying settings"));
    Seconds(1);
    EXPECT_FALSE(ScreenShows("Applying settings"));
    EXPECT_EQ(MarkedQuality(), static_cast<int>(Game::QualityLvls::High));
    EXPECT_EQ(Game::QualityManager::FarClipPlane(), 450);
    // Low is chosen after High so that the relaunch has to bring back the last choice, not just
    // any change.
    Tap("Low");
    Seconds(3.5);
    EXPECT_EQ(MarkedQuality(), static_cast<int>(Game::QualityLvls::Low));

    Engine::Ui::Slider* effects = VolumeSlider(SoundManager::SoundType::Sound);
    ASSERT_NE(effects, nullptr);
    Tap("SoundToggle");
    Frames(2);
    EXPECT_EQ(effects->Value(), 0) << "unticking drops the slider";
    EXPECT_EQ(SoundManager::instance().GetSoundValue(), 0);
    Tap("SoundToggle");
    Frames(2);
    EXPECT_FLOAT_EQ(effects->Value(), 0.5f) << "ticking from nothing stands at half";
    EXPECT_FLOAT_EQ(SoundManager::instance().GetSoundValue(), 0.5f);

    Relaunch();
    // Three conditions together say the relaunched world is ready for a tap: the level has run for
    // over a second, the pause button can be reached, and the panel that covers the applying of
    // the settings has gone.
    ASSERT_TRUE(RunUntil(
        [&] {
            return Engine::Time::LevelTime() > 1 && Engine::Ui::FindControl("PauseButton").has_value() &&
                   !ScreenShows("Applying settings");
        },
        std::chrono::seconds(20)));
    Tap("PauseButton");
    Seconds(0.3);
    Tap("Settings");
    Seconds(0.4);
    EXPECT_EQ(MarkedQuality(), static_cast<int>(Game::QualityLvls::Low));
    // Looked up afresh, because the slider found before the relaunch belonged to the earlier
    // world.
    ASSERT_NE(VolumeSlider(SoundManager::SoundType::Sound), nullptr);
    EXPECT_FLOAT_EQ(VolumeSlider(SoundManager::SoundType::Sound)->Value(), 0.5f);
}

// The world opened from the menu's play button, as a player opens it: the city's loading panel comes up
// beside it, and a quality switch is still covered by the world's own waiting panel, not by that one.
TEST_F(Menus, AQualitySwitchInAWorldOpenedFromTheMenuIsCoveredByTheWorldsOwnPanel) {
    StartInMenu({1280, 720});
    Tap("PlayButton");
    // Opening the world shows the waiting panel once by itself. Waiting for it to go means that
    // the panel seen after the tap on High was raised by the quality switch.
    WaitUntilInWorld(1, [&] { return !ScreenShows("Applying settings"); });
    Tap("PauseButton");
    Seconds(0.3);
    Tap("Settings");
    Seconds(0.4);
    Tap("High");
    Frames(3);
    EXPECT_TRUE(ScreenShows("Applying settings"));
    EXPECT_FALSE(ScreenShows("Getting the city ready"));
}

TEST_F(Menus, TheMenuAndItsQuestionFitA43Screen) {
    StartInMenu({1024, 768});
    for (const char* control : {"PlayButton", "NewGameButton", "SettingsButton", "ExitButton"})
        EXPECT_TRUE(Engine::Ui::FindControl(control)) << control;
    Screenshot("menus-main-4x3");
    Tap("SettingsButton");
    Seconds(0.4);
    Screenshot("menus-settings-menu-4x3");
    Tap("Back");
    Seconds(0.2);
    Tap("ExitButton");
    Seconds(0.4);
    EXPECT_TRUE(Engine::Ui::FindControl("Yes") && Engine::Ui::FindControl("No"));
    Screenshot("menus-yesno-4x3");
    Tap("Yes");
    Frames(3);
    EXPECT_TRUE(Game().QuitRequested()) << "yes leaves the game";
}

// 1024 by 768 is 4:3 and, in the next test, 1680 by 720 is 21:9, so the same walk covers a screen
// narrower and one wider than the usual 1280 by 720.
TEST_F(Menus, ThePauseScreensFitA43Screen) { ExpectPauseScreensFit({1024, 768}, "4x3"); }

TEST_F(Menus, ThePauseScreensFitA219Screen) { ExpectPauseScreensFit({1680, 720}, "21x9"); }

// The waits pin down when the hint's clock runs. The bonus stays open for 25 seconds, then the
// hint must still show 15 seconds after it is taken and be gone after 23. A clock that started
// under the bonus would have run out before the panel closed, and the 15-second check would fail.
TEST_F(Menus, TheQuestHintWaitsBehindTheFirstDaysBonusAndThenShowsItsWholeTime) {
    StartAsNewPlayer("Game");
    WaitUntilInWorld(1, [&] { return !ScreenShows("Applying settings"); });
    auto hintShows = [&] { return ScreenShows("A golden light starts a quest"); };
    ASSERT_TRUE(RunUntil([&] { return Engine::Ui::FindControl("Take").has_value(); }, std::chrono::seconds(8)))
        << "no daily bonus on the first day";
    EXPECT_FALSE(Paused()) << "the bonus does not stop the game";
    Seconds(25); // the newcomer looks the week's rewards over for longer than the hint lasts
    Tap("Take");
    Seconds(15);
    EXPECT_TRUE(hintShows()) << "the hint's time ran under the bonus, where it could not be read";
    Seconds(8);
    EXPECT_FALSE(hintShows()) << "once seen for its time, the hint goes";
}

TEST_F(Menus, ABadgeOnTheLevelRingShowsAWaitingPointAndOpensTheUpgradesToSpendIt) {
    StartPlaying();
    ASSERT_EQ(Game::Character::PlayerInfoManager::UpgradePoints(), 0);
    EXPECT_FALSE(BadgeShown()) << "no badge without a point to spend";

    auto* levels = Game::Character::Stats::LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    // Adds exactly what the next level asks for, so one level is gained and one point waits, as
    // the assertion below confirms.
    levels->AddExperience(levels->ExpForNextLevel, false);
    Frames(2);
    ASSERT_EQ(Game::Character::PlayerInfoManager::UpgradePoints(), 1);
    EXPECT_TRUE(BadgeShown()) << "the level-up leaves a point waiting, and the ring says so";
    Seconds(0.4); // the shine halfway across the ring
    Screenshot("hud-upgrade-badge");

    Tap("LevelUp");
    Seconds(0.4);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(ScreenShows("UPGRADES"));
    // The text carries its colour markup, and the search begins at the closing bracket of the
    // opening tag. That makes the number exactly 1: a count of 11 would have another digit, not
    // the bracket, before the last 1.
    EXPECT_TRUE(ScreenShows(">1</color> POINT"));
    EXPECT_FALSE(Engine::Ui::FindControl("PauseButton")) << "the upgrades cover the play screen";
    Screenshot("hud-upgrades-in-play");

    // Read before the tap, so the check compares with the hero's own starting value and does not
    // depend on what that is.
    int health = Game::Character::Stats::StatsManager::GetStat(Game::Character::Stats::StatsList::Health);
    Tap("Raise");
    Frames(2);
    EXPECT_EQ(Game::Character::PlayerInfoManager::UpgradePoints(), 0);
    EXPECT_EQ(Game::Character::Stats::StatsManager::GetStat(Game::Character::Stats::StatsList::Health), health + 1)
        << "the first row's plus spends the point on health";

    TapKey("Escape");
    Seconds(0.3);
    EXPECT_FALSE(ScreenShows("UPGRADES")) << "Escape leads back to play";
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(BadgeShown()) << "the point is spent, so the badge is gone";
    EXPECT_TRUE(Engine::Ui::FindControl("PauseButton"));
}

// Raising a volume from nothing with its slider ticks its toggle on; the music plays at the slider's level, not
// at the level a tap on the toggle would give.
TEST_F(Menus, AVolumeRaisedFromNothingWithItsSliderPlaysAtTheSlidersLevel) {
    StartPlaying();
    Tap("PauseButton");
    Seconds(0.3);
    Tap("Settings");
    Seconds(0.4);
    Engine::Ui::Slider* music = VolumeSlider(SoundManager::SoundType::Music);
    ASSERT_NE(music, nullptr);
    // The toggle is found by sound type, as the slider is, but through its own component. Both
    // must belong to the music, or the test would compare two unrelated controls.
    Engine::Ui::Toggle* toggle = nullptr;
    for (auto* control : Game().GetWorld().FindAll<Game::SoundButtonToggle>())
        if (control->Type == SoundManager::SoundType::Music) toggle = control->Owner().Get<Engine::Ui::Toggle>();
    ASSERT_NE(toggle, nullptr);
    Engine::AudioSource* source = Game::BackgroundMusic::Instance()->GetAudioSource();
    ASSERT_TRUE(source);
    // Brings the volume to nothing first, which also unticks the toggle. Only from there does
    // raising the slider tick it again, the moment at which the two controls could disagree.
    PressAlong(*music, 0);
    ASSERT_EQ(SoundManager::instance().GetMusicValue(), 0);
    EXPECT_FALSE(toggle->IsOn());
    PressAlong(*music, 0.3f);
    EXPECT_TRUE(toggle->IsOn()) << "a volume above nothing ticks the toggle";
    // The bounds leave room for the knob not landing exactly on 0.3, yet stay under the 0.5 that a
    // tap on the toggle gives from nothing. A result of 0.5 would mean the toggle had overruled
    // the slider.
    ASSERT_GT(music->Value(), 0.1f);
    ASSERT_LT(music->Value(), 0.45f);
    EXPECT_FLOAT_EQ(SoundManager::instance().GetMusicValue(), music->Value());
    // Checks the playing source as well as the stored volume, since the stored one could be right
    // while the music sounds at another level.
    EXPECT_FLOAT_EQ(source->Volume, music->Value()) << "the music is heard at the level the slider shows";
}

TEST_F(Menus, TheSettingsSlidersSetTheViewDistanceAndTheVolumesTheyShow) {
    StartPlaying();
    Tap("PauseButton");
    Seconds(0.3);
    Tap("Settings");
    Seconds(0.4);
    Engine::Ui::Slider* view = ViewSlider();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Value(), Game::QualityManager::FarClipPlane()) << "the slider opens on the stored distance";

    PressAlong(*view, 0.7f);
    // The stored distance is compared as a whole number, so the slider's value is converted once
    // and that number is used for the setting and for the camera.
    int chosen = static_cast<int>(view->Value());
    EXPECT_GT(chosen, 400);
    EXPECT_EQ(Game::QualityManager::FarClipPlane(), chosen);
    ASSERT_NE(Engine::Camera::Main(), nullptr);
    EXPECT_FLOAT_EQ(Engine::Camera::Main()->FarClip, static_cast<float>(chosen)) << "applied in the world at once";

    Engine::Ui::Slider* effects = VolumeSlider(SoundManager::SoundType::Sound);
    Engine::Ui::Slider* music = VolumeSlider(SoundManager::SoundType::Music);
    ASSERT_TRUE(effects && music);
    // The two volumes get clearly different shares, so sliders wired to each other's setting would
    // fail the comparisons below.
    PressAlong(*effects, 0.3f);
    PressAlong(*music, 0.8f);
    EXPECT_LT(effects->Value(), 0.5f);
    EXPECT_FLOAT_EQ(SoundManager::instance().GetSoundValue(), effects->Value());
    EXPECT_FLOAT_EQ(SoundManager::instance().GetMusicValue(), music->Value());
    Screenshot("settings-view-distance");

    Tap("High"); // a quality level brings its own distance, and the slider follows it
    Frames(2);
    EXPECT_EQ(view->Value(), Game::QualityManager::HighQualityClipPlane);

    // Copied out before the relaunch, because the slider goes away with the world it belongs to.
    float kept = effects->Value();
    Relaunch();
    ASSERT_TRUE(RunUntil(
        [&] {
            return Engine::Time::LevelTime() > 1 && Engine::Ui::FindControl("PauseButton").has_value() &&
                   !ScreenShows("Applying settings");
        },
        std::chrono::seconds(20)));
    // The distance that survives is the one High brought, not the one set earlier by hand: the
    // later choice replaces the earlier.
    EXPECT_EQ(Game::QualityManager::FarClipPlane(), Game::QualityManager::HighQualityClipPlane);
    EXPECT_FLOAT_EQ(SoundManager::instance().GetSoundValue(), kept);
}

// The settings read as two sections: what the city shows (the quality, the view distance and how many cars and
// people fill the streets) under "Graphics", and only the two volumes under "Sound". A traffic slider under the
// sound heading reads as the traffic's loudness.
TEST_F(Menus, TheSettingsShowTheTrafficWithTheGraphicsAndOnlyTheVolumesUnderSound) {
    StartPlaying();
    Tap("PauseButton");
    Seconds(0.3);
    Tap("Settings");
    Seconds(0.4);
    // The pause menu's settings card: the one that holds the traffic slider (the main menu has its own).
    Game::TrafficSlider* traffic = nullptr;
    for (auto* slider : Game().GetWorld().FindAll<Game::TrafficSlider>())
        if (slider->Owner().ActiveInHierarchy()) traffic = slider;
    ASSERT_NE(traffic, nullptr);
    // Climbs from the slider to its row and from the row to the card. The headings are searched
    // for only below this object, so another layer in the layout would change how many steps are
    // needed.
    Engine::SceneObject* card = traffic->Owner().ParentObject()->ParentObject();
    // Screen rectangles run upwards from the bottom of the screen.
    auto heading = [&](const std::string& words) {
        // Matches the whole text, so a longer label that merely contains the word is not taken for
        // the heading. A missing heading is recorded with a non-fatal failure, because a fatal
        // assertion cannot be used in a function that returns a value.
        for (Engine::Ui::Text* text : card->GetAllInChildren<Engine::Ui::Text>())
            if (text->Content == words) return text->ScreenRect();
        ADD_FAILURE() << "no heading \"" << words << "\"";
        return Engine::PixelRect{};
    };
    const Engine::PixelRect graphics = heading("Graphics"), sound = heading("Sound");
    // Fatal, because the checks below make sense only with Graphics above Sound. With y running
    // upwards, if Graphics starts at 500 and Sound ends at 300, a traffic row from 350 to 400
    // passes: 400 is under 500 and 350 is over 300.
    ASSERT_GT(graphics.Min.y, sound.Max.y);
    const Engine::PixelRect& row = traffic->Owner().Get<Engine::Ui::Slider>()->ScreenRect();
    EXPECT_LT(row.Max.y, graphics.Min.y);
    EXPECT_GT(row.Min.y, sound.Max.y) << "the traffic slider lies under the sound heading";
    for (auto type : {SoundManager::SoundType::Sound, SoundManager::SoundType::Music}) {
        Engine::Ui::Slider* volume = VolumeSlider(type);
        ASSERT_NE(volume, nullptr);
        EXPECT_LT(volume->ScreenRect().Max.y, sound.Min.y) << "a volume lies above the sound heading";
    }
}

// Leaves the world while its time scale is zero. The scale must be running again in the menu, and
// again in the world opened from there, or the second game would stand still.
TEST_F(Menus, AGameLeftWhilePausedStartsAgainFromTheMenu) {
    StartPlaying();
    Tap("PauseButton");
    Seconds(0.3);
    Tap("Exit");
    Frames(2);
    Tap("Yes");
    WaitForScene("Menu");
    Seconds(0.5);
    EXPECT_FALSE(Paused()) << "the menu runs in time";
    Tap("PlayButton");
    WaitUntilInWorld();
    EXPECT_FALSE(Paused());
}

} // namespace
