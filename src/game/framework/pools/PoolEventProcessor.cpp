/*
 * Keeps a list of callbacks for each object handle and runs it once, newest first, skipping
 * callbacks whose owner is no longer alive.
 */
#include "game/framework/pools/PoolEventProcessor.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace Game {

void PoolEventProcessor::Add(Engine::SceneObject& object, Engine::Handle owner, Engine::Detail::OperationKey operation,
                             PoolEvent call) {
    auto& list = beforeReturnToPoolEvent_[Key(object.GetHandle())];
    // Without a set key there is nothing to compare, so the callback is added unconditionally.
    if (operation.Set)
        for (auto& entry : list)
            if (entry.Owner == owner && entry.Operation == operation) return;
    list.push_back({owner, operation, std::move(call)});
}

void PoolEventProcessor::InvokeBeforeReturnToPoolEvents(Engine::SceneObject& object) {
    auto found = beforeReturnToPoolEvent_.find(Key(object.GetHandle()));
    if (found == beforeReturnToPoolEvent_.end() || found->second.empty()) return;
    // The list is moved out first: a callback may register another one here, which then waits for
    // the next return instead of disturbing this loop.
    std::vector<Entry> callbacks = std::move(found->second);
    found->second.clear();
    for (size_t i = callbacks.size(); i-- > 0;) {
        if (!Engine::IsAlive(callbacks[i].Owner)) continue;
        try {
            callbacks[i].Call(object);
        } catch (const std::exception& error) {
            Engine::Log::Error("{}\n(in a before-return callback of {})", error.what(), object.DebugName());
        }
    }
}

} // namespace Game
