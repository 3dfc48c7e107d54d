/*
 * Runs the menu components against a bare world: back buttons answering the back key, a panel
 * manager, the yes/no question, the end of a level and the offers of help. Each test builds just
 * the objects it needs, mostly inactive until their fields are set, then acts through a click, a
 * key press or a direct call and reads the resulting state. The pause, the list of back buttons,
 * the completion flag and the level records are reached through static calls, so they belong to no
 * single object. The fixture therefore ends a leftover pause before it takes the world down.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/animation/Animator.h"
#include "engine/input/InputRegistry.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ads/HelpfulAds.h"
#include "game/framework/Constants.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/MenuPanelManager.h"
#include "game/interface/menus/BackButton.h"
#include "game/interface/menus/PanelComponents.h"
#include "game/interface/menus/UIGame.h"
#include "game/interface/menus/UniversalYesNoPanel.h"

using namespace Game::UI;
using Engine::SceneObject;

namespace {

class MenusTest : public Testing::WorldTest {
protected:
    Testing::TemporaryProfile profile; // pausing mutes the stored volumes; levels keep their records
    // The question test finishes with the game still paused on purpose. Resuming has to come
    // before the base class takes the world down.
    void TearDown() override {
        if (Game::GameplayUtils::OnPause()) Game::GameplayUtils::ResumeGame();
        WorldTest::TearDown();
    }
    /// One frame in which the back key goes down, then one in which it comes up.
    void PressBack() {
        // The key change is set between BeginEvents and EndEvents, and the frame after it lets the
        // buttons see it. The release needs its own frame as well, so that the next call counts as
        // a new press.
        auto& input = Engine::InputRegistry::Current();
        input.BeginEvents();
        input.SetBoundButton(BackButton::BackInput, true);
        input.EndEvents();
        Frames(1);
        input.BeginEvents();
        input.SetBoundButton(BackButton::BackInput, false);
        input.EndEvents();
        Frames(1);
    }
    // The button is returned inactive. The order in which a test activates its buttons decides
    // which one is the newest, not the order of creation.
    Engine::Ui::Button& BackButtonNamed(const char* name, SceneObject* panel = nullptr) {
        SceneObject& object = SceneObject::Create(name, panel ? &panel->GetTransform() : nullptr);
        object.SetActive(false);
        auto& button = object.Add<Engine::Ui::Button>();
        object.Add<BackButton>();
        return button;
    }
    // The component sits on the root, which stays active, while Content is what gets shown and
    // hidden. The header is a child of Content with its own object, so it can be switched off
    // while the message stays visible.
    UniversalYesNoPanel& YesNo() {
        SceneObject& root = SceneObject::Create("YesNo");
        SceneObject& content = SceneObject::Create("Content", &root.GetTransform());
        SceneObject& header = SceneObject::Create("Header", &content.GetTransform());
        auto& panel = root.Add<UniversalYesNoPanel>();
        panel.Content = &content;
        panel.HeaderContent = &header;
        panel.HeaderText = &header.Add<Engine::Ui::Text>();
        panel.MessageText = &content.Add<Engine::Ui::Text>();
        content.SetActive(false);
        return panel;
    }
};

TEST_F(MenusTest, OneBackPressClicksOnlyTheNewestBackButtonEvenWhenItsClickUncoversAnother) {
    // A question's "no" over the pause panel's "resume"; a back button that came and went before them
    // leaves the frame free to visit the two in either order.
    Engine::Ui::Button& gone = BackButtonNamed("Gone");
    Engine::Ui::Button& resume = BackButtonNamed("Resume");
    Engine::Ui::Button& no = BackButtonNamed("No");
    gone.Owner().SetActive(true);
    int noes = 0, resumes = 0;
    // Each handler hides its own button, as closing a panel would, so the list of back buttons
    // changes in the middle of the frame that handles the press.
    no.Clicked.Add([&] {
        ++noes;
        no.Owner().SetActive(false);
    });
    resume.Clicked.Add([&] {
        ++resumes;
        resume.Owner().SetActive(false);
    });
    resume.Owner().SetActive(true);
    Frames(1);
    no.Owner().SetActive(true);
    gone.Owner().SetActive(false);
    Frames(1);

    PressBack();
    EXPECT_EQ(noes, 1);
    EXPECT_EQ(resumes, 0) << "the button uncovered by the click waits for the next press";
    PressBack();
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(noes, 1);
    EXPECT_TRUE(BackButton::Buttons().empty()) << "hidden buttons leave the list";

    // Shown again at once, a button becomes the newest while the frame may still visit it before the other.
    no.Owner().SetActive(true);
    resume.Owner().SetActive(true);
    Frames(1);
    // Going off and on again within one frame takes the button out of the list and puts it back at
    // the end.
    resume.Owner().SetActive(false);
    resume.Owner().SetActive(true);
    PressBack();
    EXPECT_EQ(resumes, 2);
    EXPECT_EQ(noes, 1) << "one press, one click";
    PressBack();
    EXPECT_EQ(noes, 2) << "with the newest one gone, the one before it answers";
}

TEST_F(MenusTest, ABackPressClicksThePanelDrawnOnTopBeforeOneEnabledLaterUnderIt) {
    // A full-screen promotion, and the quest's reward card that came up a frame after it, under it.
    auto canvas = [](const char* name, int order) -> SceneObject& {
        // The order of the canvas is what ranks the buttons here: 950 beats 50, although the
        // card's button is enabled a frame later.
        SceneObject& object = SceneObject::Create(name);
        object.Add<Engine::Ui::Canvas>().SortOrder = order;
        return object;
    };
    Engine::Ui::Button& close = BackButtonNamed("Close", &canvas("Promotion", 950));
    Engine::Ui::Button& great = BackButtonNamed("Great", &canvas("Card", 50));
    std::vector<std::string> clicked;
    for (Engine::Ui::Button* button : {&close, &great})
        button->Clicked.Add([&clicked, button] {
            clicked.push_back(button->Owner().Name());
            button->Owner().SetActive(false);
        });
    close.Owner().SetActive(true);
    Frames(1);
    great.Owner().SetActive(true);
    Frames(1);
    EXPECT_EQ(BackButton::OnTop(), &close);

    PressBack();
    EXPECT_EQ(clicked, std::vector<std::string>{"Close"}) << "the press goes to the panel the player sees";
    PressBack();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Close", "Great"})) << "and the next to the card it uncovered";
}

// Covers the difference between the two calls: OpenPanel with the shown panel does nothing, while
// SwitchPanel with the shown panel returns to FirstOpen.
TEST_F(MenusTest, SwitchingToTheShownPanelGoesBackToTheFirstAndOpeningItAgainChangesNothing) {
    SceneObject& root = SceneObject::Create("Menu");
    root.SetActive(false);
    // A panel is known to the manager by its Animator, and OpenPanelAt finds it by the name of its
    // object.
    auto panel = [&](const char* name) {
        SceneObject& object = SceneObject::Create(name, &root.GetTransform());
        object.SetActive(false);
        return &object.Add<Engine::Animator>();
    };
    Engine::Animator *main = panel("Main"), *settings = panel("Settings");
    auto& manager = root.Add<MenuPanelManager>();
    manager.FirstOpen = main;
    // Activating the menu is what opens the first panel, so FirstOpen has to be set before this.
    root.SetActive(true);
    ASSERT_EQ(manager.GetCurrentPanel(), main);

    manager.OpenPanelAt("Settings");
    EXPECT_EQ(manager.GetCurrentPanel(), settings);
    EXPECT_FALSE(main->Owner().ActiveSelf());
    manager.OpenPanel(settings);
    EXPECT_TRUE(settings->Owner().ActiveSelf()) << "opening the open panel leaves it open";

    manager.SwitchPanel(settings);
    EXPECT_EQ(manager.GetCurrentPanel(), main) << "a switch to the shown panel toggles back";
    EXPECT_TRUE(main->Owner().ActiveSelf());
    EXPECT_FALSE(settings->Owner().ActiveSelf());
    manager.SwitchPanel(settings);
    EXPECT_EQ(manager.GetCurrentPanel(), settings);
}

TEST_F(MenusTest, AQuestionPausesOnlyAGameThatRunsAndShowsItsHeaderInCapitals) {
    UniversalYesNoPanel& panel = YesNo();
    int yes = 0, no = 0;
    // The panel pauses the game here because it was running, and so it is also the one to resume
    // it. The four-argument form takes header, message, yes and no.
    panel.DisplayOffer(
        "Exit game", "Are you sure?", [&] { ++yes; }, [&] { ++no; });
    EXPECT_TRUE(panel.IsShown());
    EXPECT_TRUE(panel.HeaderContent->ActiveSelf());
    EXPECT_EQ(panel.HeaderText->Content, "EXIT GAME");
    EXPECT_EQ(panel.MessageText->Content, "Are you sure?") << "the message is shown as it stands";
    EXPECT_TRUE(Game::GameplayUtils::OnPause());
    panel.NoClick();
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(panel.IsShown());
    EXPECT_FALSE(Game::GameplayUtils::OnPause()) << "the pause it made ends with the answer";

    // With the game already paused, the question takes no ownership of the pause, and its answer
    // must leave it alone. Nothing later in this test resumes the game.
    Game::GameplayUtils::PauseGame(); // the pause panel's own pause
    panel.DisplayOffer("Watch a short video?", [&] { ++yes; });
    EXPECT_FALSE(panel.HeaderContent->ActiveSelf()) << "no header, no header area";
    panel.YesClick();
    EXPECT_EQ(yes, 1);
    EXPECT_TRUE(Game::GameplayUtils::OnPause()) << "a pause that another owns stays";

    // The count stands at 1. Only the second action may run, giving 1 + 100 = 101; running both
    // would give 111.
    panel.DisplayOffer("first", [&] { yes += 10; });
    panel.DisplayOffer("second", [&] { yes += 100; });
    panel.YesClick();
    EXPECT_EQ(yes, 101) << "a second question replaces the first one's action";
    panel.NoClick();
    EXPECT_EQ(no, 1) << "an answered question forgets its actions";
}

TEST_F(MenusTest, ALevelCompletesOnceAndKeepsItsBestStars) {
    SceneObject& root = SceneObject::Create("GameMenu");
    root.SetActive(false);
    auto& manager = root.Add<MenuPanelManager>();
    auto& game = root.Add<UIGame>();
    SceneObject& win = SceneObject::Create("Win", &root.GetTransform());
    // The panel starts hidden, so finding it active later shows that the win opened it.
    win.SetActive(false);
    game.WinPanel = &win.Add<Engine::Animator>();
    game.PanelManager = &manager;
    auto& stars = win.Add<WinnerStarsController>();
    for (int i = 0; i < 3; ++i) stars.Stars.emplace_back(&SceneObject::Create("Star", &win.GetTransform()));
    root.SetActive(true);

    // The stored three stars are better than the two a win gives, and level 4 is already open with
    // a star of its own. Either record would show an overwrite.
    Game::MApplication::CurrentLevel() = 3;
    Game::LevelsProfile::SetLevelInfo(3, {3, true});
    Game::LevelsProfile::SetLevelInfo(4, {1, true});
    game.Win();
    EXPECT_TRUE(UIGame::IsCompleted());
    EXPECT_TRUE(win.ActiveSelf());
    EXPECT_TRUE(stars.Stars[1]->ActiveSelf());
    EXPECT_FALSE(stars.Stars[2]->ActiveSelf()) << "a win shows two stars";
    EXPECT_EQ(Game::LevelsProfile::GetLevelInfo(3).StarsCount, 3) << "the better stored result stays";
    EXPECT_EQ(Game::LevelsProfile::GetLevelInfo(4).StarsCount, 1) << "an open next level keeps its record";

    // Dropping the record to zero makes a second write visible: if this completion counted, its
    // three stars would replace the zero.
    Game::LevelsProfile::SetLevelInfo(3, {0, true});
    game.Complete(true, 3);
    EXPECT_EQ(Game::LevelsProfile::GetLevelInfo(3).StarsCount, 0) << "only the first completion counts";
    // 125,470 ms is 2 minutes and 5.47 seconds. The tenths are cut off, not rounded, or the text
    // would end in 5.5.
    EXPECT_EQ(UIGame::FormatTime(std::chrono::milliseconds(125'470)), "02:05.4");
}

TEST_F(MenusTest, WithoutAReadyPromotionAnOfferIsRefusedAtOnceAndNothingIsAsked) {
    UniversalYesNoPanel& panel = YesNo();
    SceneObject& helps = SceneObject::Create("HelpOffers");
    helps.SetActive(false);
    auto& manager = helps.Add<Game::HelpfullAdsManager>();
    manager.HelpTimerLength = 60;
    SceneObject::Create("FreeMoney", &helps.GetTransform()).Add<Game::MoneyAds>().AdsType =
        Game::HelpfullAdsType::FreeMoney;
    helps.SetActive(true);
    // The offer itself is found, so the refusal below does not come from a missing one. A type
    // without a child object gives null.
    EXPECT_NE(manager.GetAdsByType(Game::HelpfullAdsType::FreeMoney), nullptr);
    EXPECT_EQ(manager.GetAdsByType(Game::HelpfullAdsType::Ammo), nullptr);

    int answers = 0;
    // Starts as true so that the false checked below can only have come from the callback. No
    // frame runs in between, so the answer has to arrive within the call.
    bool granted = true;
    manager.OfferAssistance(Game::HelpfullAdsType::FreeMoney, [&](bool given) {
        ++answers;
        granted = given;
    });
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(granted);
    EXPECT_FALSE(panel.IsShown());
    EXPECT_FALSE(Game::GameplayUtils::OnPause());
}

} // namespace
