/*
 * Plays the privacy gate at first launch: a new player is held at the policy, even across a
 * relaunch, until Accept stores 1 and opens the menu, which the next launch reaches unasked.
 * Closing instead requests a quit and leaves the stored value at 0.
 */
#include "support/Playtest.h"

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/World.h"
#include "game/framework/profile/BaseProfile.h"

using namespace Testing;

namespace {

class Consent : public Playtest {
protected:
    bool Loaded(const std::string& name) {
        Engine::Scene* scene = Game().GetWorld().FindScene(name);
        // A scene the world cannot find counts as not loaded, so a misspelt name would satisfy
        // EXPECT_FALSE.
        return scene && scene->IsLoaded();
    }
    bool PolicyShown() { return ScreenShows("Your privacy in Port Meridian"); }
    // The default 0 makes a key never written read the same as a refusal.
    int64_t StoredAcceptance() { return Engine::Prefs::Store().GetInt("PrivacyPolicyAcceptedKey", 0); }
};

TEST_F(Consent, AStrangerIsAskedUntilAcceptingAndNeverAgain) {
    StartAsNewPlayer("Boot");
    Game::BaseProfile::SetPerformanceDetected(true);
    Seconds(1);
    EXPECT_TRUE(PolicyShown());
    EXPECT_TRUE(ScreenShows("Nothing is sent anywhere"));
    EXPECT_FALSE(Loaded("Menu")) << "nothing passes the gate before the player answers";
    Screenshot("consent-first-launch");

    Relaunch(); // as after closing the game
    Seconds(1);
    EXPECT_TRUE(PolicyShown()) << "closing is no acceptance";

    Tap("AcceptButton");
    // Read before waiting for the menu, so acceptance must be stored by the time Tap returns.
    EXPECT_EQ(StoredAcceptance(), 1);
    WaitForScene("Menu");
    Seconds(1);
    EXPECT_FALSE(Loaded("Boot"));
    EXPECT_TRUE(ScreenShows("Main menu"));

    Relaunch();
    WaitForScene("Menu");
    Seconds(1);
    EXPECT_FALSE(PolicyShown());
    EXPECT_TRUE(ScreenShows("Main menu"));
    Screenshot("consent-returning-player");
}

TEST_F(Consent, TheCloseButtonLeavesTheGameWithoutAccepting) {
    StartAsNewPlayer("Boot");
    Seconds(0.5);
    Tap("CloseButton");
    Frames(2);
    EXPECT_TRUE(Game().QuitRequested());
    EXPECT_EQ(StoredAcceptance(), 0);
}

} // namespace
