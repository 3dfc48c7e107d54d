#pragma once
// A fixed set of worker threads for short tasks, and dedicated long-running threads. Workers are
// joined when the pool is destroyed. Tasks must not touch scene objects: they work on copies.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class ThreadPool {
public:
    explicit ThreadPool(unsigned threads = 0); ///< 0: one fewer than the cores, at least one
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    /// Any thread may queue work.
    void Queue(std::function<void()> task);
    /// Blocks until every queued task has finished; a driven run calls it between frames.
    void WaitIdle();
    size_t ThreadCount() const { return workers_.size(); }

    /// The process-wide pool.
    static ThreadPool& Shared();

private:
    void Work();
    std::vector<std::thread> workers_;
    std::deque<std::function<void()>> tasks_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    size_t busy_ = 0;
    bool stopping_ = false;
};

} // namespace Engine
