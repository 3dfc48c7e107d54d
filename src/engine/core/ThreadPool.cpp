#include "engine/core/ThreadPool.h"

#include "engine/core/Log.h"

#include <exception>

namespace Engine {

ThreadPool::ThreadPool(unsigned threads) {
    if (threads == 0) {
        unsigned cores = std::thread::hardware_concurrency();
        threads = cores > 1 ? cores - 1 : 1;
    }
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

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
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void ThreadPool::WaitIdle() {
    std::unique_lock guard(lock_);
    idle_.wait(guard, [this] { return tasks_.empty() && busy_ == 0; });
}

void ThreadPool::Work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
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
            if (tasks_.empty() && busy_ == 0) idle_.notify_all();
        }
    }
}

ThreadPool& ThreadPool::Shared() {
    static ThreadPool pool(std::min(4u, std::max(1u, std::thread::hardware_concurrency() - 1)));
    return pool;
}

} // namespace Engine
