/*
 * Collects routines into a chain and runs them in order, or attaches a callback to the end of a
 * single routine.
 */
#include "game/framework/CoroutineSequence.h"

namespace Game {

CoroutineSequence::CoroutineSequence(Engine::Routine first, Engine::Routine second) {
    sequence_.push_back(std::move(first));
    sequence_.push_back(std::move(second));
}

// Moving the list into RunAll's by-value parameter lets the running chain own its routines, so it
// does not need this object to stay alive.
Engine::Routine CoroutineSequence::Run() { return RunAll(std::move(sequence_)); }

Engine::Routine CoroutineSequence::RunAll(std::vector<Engine::Routine> sequence) {
    for (auto& routine : sequence) {
        co_await std::move(routine);
        // Also waited after the last routine, so the chain ends a frame later than that one.
        co_await Engine::NextFrame();
    }
}

namespace CoroutineExtensions {

CoroutineSequence Then(Engine::Routine first, Engine::Routine second) {
    return CoroutineSequence(std::move(first), std::move(second));
}

CoroutineSequence& Then(CoroutineSequence& sequence, Engine::Routine next) { return sequence.Then(std::move(next)); }

namespace {
Engine::Routine RunThenCall(Engine::Routine routine, std::function<void()> action) {
    co_await std::move(routine);
    if (action) action();
}
} // namespace

Engine::Routine Then(Engine::Routine routine, std::function<void()> action) {
    return RunThenCall(std::move(routine), std::move(action));
}

} // namespace CoroutineExtensions
} // namespace Game
