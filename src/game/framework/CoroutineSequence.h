#pragma once
// Chains routines: each runs to its end, a frame passes, then the next one starts. The new-game restart
// chains its scene waits with it.

#include "engine/scene/Routine.h"

#include <functional>
#include <vector>

namespace Game {

class CoroutineSequence {
public:
    CoroutineSequence() = default;
    CoroutineSequence(Engine::Routine first, Engine::Routine second);

    CoroutineSequence& Then(Engine::Routine next) {
        sequence_.push_back(std::move(next));
        return *this;
    }
    size_t Count() const { return sequence_.size(); }
    /// Runs the chain; each routine is run once, so a sequence is run once.
    Engine::Routine Run();

private:
    static Engine::Routine RunAll(std::vector<Engine::Routine> sequence);
    std::vector<Engine::Routine> sequence_;
};

namespace CoroutineExtensions {
/// A new sequence of two routines.
CoroutineSequence Then(Engine::Routine first, Engine::Routine second);
/// The same sequence with one more routine.
CoroutineSequence& Then(CoroutineSequence& sequence, Engine::Routine next);
/// Runs the routine nested to its end, then calls the action in the step in which it ended.
Engine::Routine Then(Engine::Routine routine, std::function<void()> action);
} // namespace CoroutineExtensions

} // namespace Game
