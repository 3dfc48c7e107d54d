#include "game/framework/MainThreadExecuter.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/SceneObject.h"

#include <atomic>

namespace Game {

namespace {
// Read from other threads, so the registered instance is an atomic pointer rather than a Ref.
std::atomic<MainThreadExecuter*>& Registered() {
    static std::atomic<MainThreadExecuter*> instance{nullptr};
    static const bool resets = [] {
        Engine::RunState::OnReset([] { instance = nullptr; });
        return true;
    }();
    (void)resets;
    return instance;
}
} // namespace

static const bool mainThreadExecuterRegistered = Engine::Register<MainThreadExecuter>({.WakeOrder = -100});

MainThreadExecuter* MainThreadExecuter::Instance() { return Registered().load(); }

void MainThreadExecuter::OnWake() {
    MainThreadExecuter* expected = nullptr;
    if (!Registered().compare_exchange_strong(expected, this)) Engine::Destroy(Owner());
}

void MainThreadExecuter::OnDestroy() {
    MainThreadExecuter* self = this;
    Registered().compare_exchange_strong(self, nullptr);
}

void MainThreadExecuter::Run(Runnable runnable) {
    std::lock_guard guard(lock_);
    runnables_.push_back(std::move(runnable));
}

size_t MainThreadExecuter::Waiting() {
    std::lock_guard guard(lock_);
    return runnables_.size();
}

void MainThreadExecuter::OnFrame() {
    for (int i = 0; i < RunsPerFrame; ++i) {
        Runnable next;
        {
            std::lock_guard guard(lock_);
            if (runnables_.empty()) return;
            next = std::move(runnables_.front());
            runnables_.pop_front();
        }
        // A failing callback ends this frame's draining; the rest wait for the next frame.
        next();
    }
}

} // namespace Game
