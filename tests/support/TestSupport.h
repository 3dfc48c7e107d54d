#pragma once
// Helpers shared by the tests: expected errors, a world to step, and a fixture base that checks the log.

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Testing {

/// Errors that the running test means to provoke; more than these fail it.
void ExpectErrors(size_t count);
size_t ExpectedErrors();
void ResetExpectedErrors();
/// Fails the current test when it logged errors it did not expect; fixtures call it on tear-down.
void CheckLoggedErrors();

/// Runs `action` and returns how many errors it logged; they count as expected.
size_t ErrorsLoggedBy(const std::function<void()>& action);

/// A fresh world for the test, stepped by hand at the fixed rate.
class WorldTest : public testing::Test {
protected:
    void SetUp() override { world = std::make_unique<Engine::World>(); }
    void TearDown() override {
        world.reset();
        CheckLoggedErrors();
    }
    /// Runs whole frames of 1/60 s.
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) world->Frame(1.0f / 60.0f);
    }
    /// Runs frames until `seconds` of game time have passed.
    void Seconds(float seconds) { Frames(int(seconds * 60.0f + 0.5f)); }

    std::unique_ptr<Engine::World> world;
};

} // namespace Testing
