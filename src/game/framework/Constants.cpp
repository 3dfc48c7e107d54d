#include "game/framework/Constants.h"

#include "engine/core/RunState.h"
#include "engine/platform/Device.h"

namespace Game {

namespace {
// The first use of the application's values keeps the screen awake, as a game in play should.
void FirstUse() {
    static Engine::RunStatic<bool> done(false);
    if (*done) return;
    *done = true;
    Engine::Device::KeepScreenAwake();
}
} // namespace

int& MApplication::CurrentLevel() {
    FirstUse();
    static Engine::RunStatic<int> level(1);
    return *level;
}

Constants::MenuState& MApplication::MenuState() {
    FirstUse();
    static Engine::RunStatic<Constants::MenuState> state(Constants::MenuState::None);
    return *state;
}

} // namespace Game
