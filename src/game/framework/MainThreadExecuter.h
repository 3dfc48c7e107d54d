#pragma once
// A queue on which code outside the main thread's frame (advertising callbacks, the aiming solver) puts work
// that must run on the main thread. A few callbacks run per frame, so a burst never stalls one frame.
// Run may be called from any thread; everything else is main thread only.

#include "engine/scene/Component.h"

#include <deque>
#include <functional>
#include <mutex>

namespace Game {

class MainThreadExecuter : public Engine::Component {
public:
    using Runnable = std::function<void()>;

    int RunsPerFrame = 5;

    static void Describe(Engine::Fields& fields) { fields.Add("RunsPerFrame", &MainThreadExecuter::RunsPerFrame); }

    /// The registered queue, or null before one has woken.
    static MainThreadExecuter* Instance();
    /// Appends a callback. Any thread.
    void Run(Runnable runnable);
    size_t Waiting();

private:
    void OnWake() override;
    void OnFrame() override;
    void OnDestroy() override;

    std::mutex lock_;
    std::deque<Runnable> runnables_;
};

} // namespace Game
