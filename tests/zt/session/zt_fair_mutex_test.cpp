// The exchange lock: first come first served, one wake-up per hand-over,
// recursive for its owner.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "support/wait.h"
#include "zt/session/fair_mutex.h"

using dm::zt::FairRecursiveMutex;

namespace {

// Threads that queue for the lock one after the other while the test holds
// it, each noting when it got its turn.
class Queue {
public:
    explicit Queue(FairRecursiveMutex& lock) : lock_(lock) {}
    ~Queue() {
        for (auto& t : threads_) t.join();
    }

    // Starts a thread and returns once it stands in the queue.
    bool add(int name) {
        const size_t before = lock_.waiting();
        threads_.emplace_back([this, name] {
            std::lock_guard<FairRecursiveMutex> held(lock_);
            std::lock_guard<std::mutex> record(mutex_);
            order_.push_back(name);
        });
        return sim::eventually([&] { return lock_.waiting() == before + 1; });
    }

    std::vector<int> finish() {
        const size_t n = threads_.size();
        if (!sim::eventually([&] {
                std::lock_guard<std::mutex> record(mutex_);
                return order_.size() == n;
            })) {
            // A lost hand-over: the rest sleep for ever and cannot be joined.
            std::fprintf(stderr, "FairMutex: a queued thread never got the lock\n");
            std::abort();
        }
        for (auto& t : threads_) t.join();
        threads_.clear();
        std::lock_guard<std::mutex> record(mutex_);
        return order_;
    }

private:
    FairRecursiveMutex& lock_;
    std::mutex mutex_;
    std::vector<int> order_;
    std::vector<std::thread> threads_;
};

}  // namespace

TEST(FairMutex, ThreadsGetTheLockInTheOrderTheyAsked) {
    FairRecursiveMutex lock;
    lock.lock();
    Queue queue(lock);
    for (int name = 1; name <= 6; ++name) ASSERT_TRUE(queue.add(name));
    lock.unlock();
    EXPECT_EQ(queue.finish(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(FairMutex, AHandOverWakesTheNextWaiterOnly) {
    FairRecursiveMutex lock;
    constexpr int kWaiters = 8;
    lock.lock();
    Queue queue(lock);
    for (int name = 0; name < kWaiters; ++name) ASSERT_TRUE(queue.add(name));
    lock.unlock();
    EXPECT_EQ(queue.finish().size(), size_t(kWaiters));
    // Waking every waiter at each hand-over would come to 8 + 7 + ... + 1 = 36;
    // the slack allows for a rare spurious wake-up.
    EXPECT_LE(lock.wakeups(), uint64_t(kWaiters + 2));
    EXPECT_GE(lock.wakeups(), uint64_t(kWaiters));
}

TEST(FairMutex, TheOwnerTakesItAgainAndHandsOverAfterItsLastUnlock) {
    FairRecursiveMutex lock;
    lock.lock();
    lock.lock();
    EXPECT_TRUE(lock.try_lock());
    std::atomic<bool> taken{false};
    std::thread other([&] {
        std::lock_guard<FairRecursiveMutex> held(lock);
        taken = true;
    });
    ASSERT_TRUE(sim::eventually([&] { return lock.waiting() == 1; }));
    lock.unlock();
    lock.unlock();
    EXPECT_FALSE(taken) << "one level is still held";
    lock.unlock();
    other.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(lock.waiting(), 0u);
}

TEST(FairMutex, TryLockFailsWhileAnotherThreadHoldsIt) {
    FairRecursiveMutex lock;
    sim::Latch held(1), release(1);
    std::thread owner([&] {
        std::lock_guard<FairRecursiveMutex> guard(lock);
        held.count_down();
        (void)release.wait();
    });
    ASSERT_TRUE(held.wait());
    EXPECT_FALSE(lock.try_lock());
    release.count_down();
    owner.join();
    EXPECT_TRUE(lock.try_lock());
    lock.unlock();
}

// Mutual exclusion under contention, with recursion; TSan sees a race if a
// hand-over lets two threads in at once.
TEST(FairMutex, ContendedThreadsNeverOverlap) {
    FairRecursiveMutex lock;
    constexpr int kThreads = 8;
    constexpr int kRounds = 500;
    long counter = 0;  // guarded by lock, deliberately not atomic
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    sim::Latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            (void)start.arrive_and_wait();
            for (int i = 0; i < kRounds; ++i) {
                std::lock_guard<FairRecursiveMutex> outer(lock);
                if (inside.fetch_add(1) != 0) ++overlaps;
                {
                    std::lock_guard<FairRecursiveMutex> inner(lock);
                    ++counter;
                }
                inside.fetch_sub(1);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(counter, long(kThreads) * kRounds);
    EXPECT_EQ(lock.waiting(), 0u);
}
