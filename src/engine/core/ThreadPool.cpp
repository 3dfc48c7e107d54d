/*
 * Runs queued tasks on worker threads, oldest first, out of a ring that grows when full. Queue
 * adds a task and wakes one worker; Work takes it under lock_, runs it with the lock released,
 * then counts itself idle again. lock_ guards the ring, busy_ and stopping_.
 */
#include "engine/core/ThreadPool.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace Engine {

ThreadPool::ThreadPool(unsigned threads) {
    if (threads == 0) {
        unsigned cores = std::thread::hardware_concurrency();
        threads = cores > 1 ? cores - 1 : 1;
    }
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

// Tasks still waiting are run before the workers leave, since Work returns only once the ring is
// empty.
ThreadPool::~ThreadPool() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& worker : workers_) worker.join();
}

void ThreadPool::Queue(std::function<void()> task) {
    {
        std::lock_guard guard(lock_);
        // Also true for the first task, when the ring has no places: it gets 16 here, before the
        // remainder below would divide by zero.
        if (queued_ == tasks_.size()) {
            // Full: the waiting tasks move, oldest first, into a ring twice the size.
            std::vector<std::function<void()>> grown(std::max<size_t>(16, tasks_.size() * 2));
            for (size_t i = 0; i < queued_; ++i) grown[i] = std::move(tasks_[(first_ + i) % tasks_.size()]);
            tasks_ = std::move(grown);
            first_ = 0;
        }
        tasks_[(first_ + queued_) % tasks_.size()] = std::move(task);
        ++queued_;
    }
    wake_.notify_one();
}

void ThreadPool::WaitIdle() {
    std::unique_lock guard(lock_);
    // A running task has left queued_ but still counts in busy_, so a task that waits here would
    // wait for itself.
    idle_.wait(guard, [this] { return queued_ == 0 && busy_ == 0; });
}

void ThreadPool::Work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [this] { return stopping_ || queued_ > 0; });
            if (queued_ == 0) return;
            task = TakeTask();
            // Raised under the same lock as the taking, so WaitIdle cannot see both counts at 0 in
            // between.
            ++busy_;
        }
        try {
            task();
        } catch (const std::exception& error) {
            Log::Error("a worker task failed: {}", error.what());
        }
        {
            std::lock_guard guard(lock_);
            --busy_;
            if (queued_ == 0 && busy_ == 0) idle_.notify_all();
        }
    }
}

std::function<void()> ThreadPool::TakeTask() {
    std::function<void()> task = std::move(tasks_[first_]);
    tasks_[first_] = nullptr; // what the task holds goes with it, not when its place is next filled
    first_ = (first_ + 1) % tasks_.size();
    --queued_;
    return task;
}

ThreadPool& ThreadPool::Shared() {
    // Eight cores give 7, capped at 4 workers; two cores give 1.
    static ThreadPool pool(std::min(4u, std::max(1u, std::thread::hardware_concurrency() - 1)));
    return pool;
}

} // namespace Engine
