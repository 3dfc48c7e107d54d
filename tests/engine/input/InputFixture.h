/*
 * Gives input tests the shipped key bindings and short helpers: Push and Key only queue an event,
 * while Registry and Fingers read the current state once a frame has handled it.
 */
#pragma once
// A world with the input frame hooked in, and events pushed into its queue as a play test pushes them.

#include "support/OffscreenGl.h"
#include "support/TestSupport.h"

#include "engine/core/JsonFull.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputRegistry.h"
#include "engine/input/Pointers.h"

#include <filesystem>
#include <fstream>

namespace Testing {

inline Engine::Json ShippedBindings() {
    std::filesystem::path file = std::filesystem::path(AssetFolder()) / "Config" / "Bindings.json";
    std::ifstream stream(file);
    return Engine::Json::parse(stream);
}

class InputTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        input = std::make_unique<Engine::InputFrame>(queue, nullptr,
                                                     Engine::Bindings::FromJson(ShippedBindings(), "Bindings.json"));
        // Needs the world, so the base class's SetUp has to run first.
        input->Attach(*world);
    }
    void TearDown() override {
        // The input frame goes before the base class takes down its part of the fixture.
        input.reset();
        WorldTest::TearDown();
    }
    Engine::InputRegistry& Registry() { return Engine::InputRegistry::Current(); }
    Engine::Pointers& Fingers() { return Engine::Pointers::Current(); }
    void Push(Engine::PlatformEvent event) { queue.Push(std::move(event)); }
    void Key(const char* name, bool down) { Push(Engine::PlatformEvent::KeyEvent(name, down)); }

    // Declared before the input frame that reads from it, so it is destroyed after it.
    Engine::EventQueue queue;
    std::unique_ptr<Engine::InputFrame> input;
};

} // namespace Testing
