#pragma once
// A fixed set of worker threads for short tasks, and dedicated long-running threads. Workers are
// joined when the pool is destroyed. Tasks must not touch scene objects: they work on copies.

#include <condition_variable>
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
    std::function<void()> TakeTask(); ///< the oldest queued, under the lock
    std::vector<std::thread> workers_;
    // The queue is a ring that keeps its memory: solvers queue their work in every frame, and a double-ended
    // queue let go of a block and took a new one every few dozen tasks.
    std::vector<std::function<void()>> tasks_;
    size_t first_ = 0;  ///< the oldest task's place in the ring
    size_t queued_ = 0; ///< how many are waiting
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    size_t busy_ = 0;
    bool stopping_ = false;
};

} // namespace Engine
