#include "engine/core/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

using Engine::ThreadPool;

namespace {

// The tasks are queued while the workers are held, so that the queue fills past its first size and its oldest
// task is no longer at its start when it grows.
TEST(ThreadPoolTest, TasksQueuedWhileTheWorkersAreHeldEachRunOnceAndOneWorkerRunsThemInOrder) {
    for (unsigned workers : {1u, 4u}) {
        ThreadPool pool(workers);
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<unsigned> held{0};
        for (unsigned i = 0; i < workers; ++i)
            pool.Queue([&held, released] {
                ++held;
                released.wait();
            });
        while (held < workers) std::this_thread::yield(); // each worker has taken its task off the queue
        std::mutex lock;
        std::vector<int> ran;
        std::vector<std::atomic<int>> runs(100);
        for (int i = 0; i < 100; ++i)
            pool.Queue([&, i] {
                ++runs[size_t(i)];
                std::lock_guard guard(lock);
                ran.push_back(i);
            });
        release.set_value();
        pool.WaitIdle();
        for (int i = 0; i < 100; ++i) ASSERT_EQ(runs[size_t(i)], 1) << workers << " workers, task " << i;
        if (workers == 1) {
            std::vector<int> order(100);
            std::iota(order.begin(), order.end(), 0);
            EXPECT_EQ(ran, order);
        }
        // The ring is used again from wherever it stands.
        std::atomic<int> again{0};
        for (int i = 0; i < 40; ++i) pool.Queue([&] { ++again; });
        pool.WaitIdle();
        EXPECT_EQ(again, 40) << workers << " workers";
    }
}

} // namespace
