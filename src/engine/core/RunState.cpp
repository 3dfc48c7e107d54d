/*
 * Keeps the reset callbacks in a function-local static, so that a RunStatic built during static
 * initialisation can already register; ResetAll leaves the list in place for the next run.
 */
#include "engine/core/RunState.h"

#include <vector>

namespace Engine::RunState {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

void OnReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetAll() {
    auto& resets = Resets();
    for (size_t i = resets.size(); i-- > 0;) resets[i]();
}

} // namespace Engine::RunState
