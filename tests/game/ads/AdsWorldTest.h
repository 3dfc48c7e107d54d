#pragma once
// The world the advertising tests run in: a fresh profile whose player has accepted the privacy policy, and a
// clock that only the frames move. The local service answers on its worker thread; `Until` gives it a
// moment between frames.

#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/scene/World.h"
#include "game/ads/PrivacyPolicyManager.h"

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace Testing {

class AdsWorldTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        world->Clock().RealSource = nullptr;
        profile.emplace();
        Game::PrivacyPolicyManager::PrivacyPolicyPrefs::SetBool(Game::PrivacyPolicyManager::DefaultAcceptedKey, true);
    }
    void TearDown() override {
        WorldTest::TearDown();
        profile.reset();
    }
    bool Until(const std::function<bool()>& done, int frames = 120) {
        for (int i = 0; i < frames && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frames(1);
        }
        return done();
    }

    std::optional<TemporaryProfile> profile;
};

} // namespace Testing
