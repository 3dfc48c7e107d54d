#include "support/TemporaryProfile.h"

#include "game/ads/PrivacyPolicyManager.h"
#include "game/framework/profile/BaseProfile.h"

#include <gtest/gtest.h>

#include <optional>

using Game::PrivacyPolicyManager;
using Prefs = Game::PrivacyPolicyManager::PrivacyPolicyPrefs;

namespace {

constexpr const char* Key = PrivacyPolicyManager::DefaultAcceptedKey;

TEST(PrivacyPolicy, OnlyAStoredOneCountsAsAccepted) {
    struct Case {
        std::optional<int> stored;
        bool accepted;
    };
    for (Case c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
        Testing::TemporaryProfile profile;
        if (c.stored) profile.Store().SetInt(Key, *c.stored);
        EXPECT_EQ(Prefs::GetBool(Key), c.accepted) << (c.stored ? *c.stored : -99);
        EXPECT_EQ(PrivacyPolicyManager::Accepted(), c.accepted);
    }
}

TEST(PrivacyPolicy, TheAcceptanceIsOnTheDeviceAtOnceAndOutlivesANewGame) {
    Testing::TemporaryProfile profile;
    profile.Store().SetText(Key, "yes"); // a text under the key is no acceptance
    EXPECT_FALSE(Prefs::GetBool(Key));
    Prefs::SetBool(Key, true);
    EXPECT_EQ(profile.Store().GetInt(Key), 1);
    EXPECT_FALSE(profile.Store().HasUnsavedChanges()) << "a killed process must not forget it";
    EXPECT_FALSE(Game::BaseProfile::HasKey(Key)) << "kept outside the profile's own entries";
    Game::BaseProfile::ClearBaseProfileWithoutSystemSettings();
    EXPECT_TRUE(PrivacyPolicyManager::Accepted());
    Prefs::SetBool(Key, false);
    EXPECT_EQ(profile.Store().GetInt(Key), 0);
}

} // namespace
