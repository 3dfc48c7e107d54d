#pragma once
// The one queue through which input and window events reach the game. The event pump fills it from the
// device; play tests push the same events by hand, so both take exactly the same path from here on.
// Main thread only.

#include "engine/platform/PlatformEvent.h"

#include <deque>
#include <optional>

namespace Engine {

class EventQueue {
public:
    void Push(PlatformEvent event) { events_.push_back(std::move(event)); }
    /// The oldest event, removed from the queue; empty when none is waiting.
    std::optional<PlatformEvent> Pop() {
        if (events_.empty()) return std::nullopt;
        PlatformEvent event = std::move(events_.front());
        events_.pop_front();
        return event;
    }
    bool Empty() const { return events_.empty(); }
    size_t Size() const { return events_.size(); }
    void Clear() { events_.clear(); }

private:
    std::deque<PlatformEvent> events_;
};

} // namespace Engine
