// The exchange lock: first come first served, a hand-over to a head woken
// early without a wake-up, one wake-up per hand-over otherwise, recursive for
// its owner.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "frame/timing.h"
#include "support/wait.h"
#include "zt/session/fair_mutex.h"

using dm::zt::FairRecursiveMutex;

namespace {

// A head woken early waits awake for this long before it sleeps again.
class SpinFor {
public:
    explicit SpinFor(std::chrono::microseconds spin) {
        dm::Timing t = dm::timing();
        t.exchangeLockSpin = spin;
        dm::test::setTiming(t);
    }
    ~SpinFor() { dm::test::resetTiming(); }
};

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

    // Notes a turn of the test's own thread.
    void note(int name) {
        std::lock_guard<std::mutex> record(mutex_);
        order_.push_back(name);
    }

    std::vector<int> finish(size_t own = 0) {
        const size_t n = threads_.size() + own;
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
    SpinFor noSpin(std::chrono::microseconds{0});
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
    EXPECT_EQ(lock.handOvers(), uint64_t(kWaiters));
}

// The owner lets go and asks again at once, while others wait: it queues
// behind them, whether the head waits awake or sleeps (a plain mutex lets it
// in again first, nearly always).
TEST(FairMutex, AnOwnerThatAsksAgainQueuesBehindTheWaiters) {
    for (const auto spin : {std::chrono::microseconds{0}, std::chrono::microseconds{10'000'000}}) {
        SCOPED_TRACE(spin.count());
        SpinFor spinning(spin);
        for (int round = 0; round < 20; ++round) {
            FairRecursiveMutex lock;
            lock.lock();
            Queue queue(lock);
            for (int name = 1; name <= 3; ++name) ASSERT_TRUE(queue.add(name));
            lock.wakeNext();
            lock.unlock();
            lock.lock();
            queue.note(0);
            lock.unlock();
            ASSERT_EQ(queue.finish(1), (std::vector<int>{1, 2, 3, 0}));
        }
    }
}

// A head woken early gets the lock without a second wake-up; without the
// early call the hand-over wakes it.
TEST(FairMutex, AHeadWokenEarlyTakesOverWithoutAnotherWakeUp) {
    SpinFor longSpin(std::chrono::microseconds{10'000'000});
    for (const bool early : {true, false}) {
        SCOPED_TRACE(early);
        FairRecursiveMutex lock;
        lock.lock();
        Queue queue(lock);
        ASSERT_TRUE(queue.add(1));
        if (early) {
            lock.wakeNext();
            // Not ASSERT: the queued thread must still get its turn to be joined.
            EXPECT_TRUE(sim::eventually([&] { return lock.wakeups() == 1; }));
            lock.wakeNext();  // once only
        }
        lock.unlock();
        EXPECT_EQ(queue.finish(), (std::vector<int>{1}));
        EXPECT_EQ(lock.wakeups(), 1u);
        EXPECT_EQ(lock.handOvers(), 1u);
    }
}

// The early wait is bounded: a head that waited longer sleeps again, and the
// hand-over wakes it.
TEST(FairMutex, AHeadWokenEarlySleepsAgainOnceItsWaitIsOver) {
    SpinFor shortSpin(std::chrono::microseconds{1000});
    FairRecursiveMutex lock;
    lock.lock();
    Queue queue(lock);
    ASSERT_TRUE(queue.add(1));
    lock.wakeNext();
    // Not ASSERT: the queued thread must still get its turn to be joined.
    EXPECT_TRUE(sim::eventually([&] { return lock.wakeups() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    lock.unlock();
    EXPECT_EQ(queue.finish(), (std::vector<int>{1}));
    EXPECT_EQ(lock.wakeups(), 2u);
    EXPECT_EQ(lock.handOvers(), 1u);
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
// hand-over lets two threads in at once. First come, first served: an owner
// that lets go while others wait never has the next turn itself. Both with
// heads woken early and with every waiter asleep.
TEST(FairMutex, ContendedThreadsNeverOverlapAndNeverTakeTwoTurnsAhead) {
    for (const auto spin : {dm::timing().exchangeLockSpin, std::chrono::microseconds{0}}) {
        SCOPED_TRACE(spin.count());
        SpinFor spinning(spin);
        FairRecursiveMutex lock;
        constexpr int kThreads = 8;
        constexpr int kRounds = 500;
        long counter = 0;  // guarded by lock, deliberately not atomic
        struct Turn {
            int thread;
            bool othersWaiting;  // at the turn's end, just before the unlock
        };
        std::vector<Turn> turns;  // guarded by lock
        turns.reserve(kThreads * kRounds);
        std::atomic<int> inside{0};
        std::atomic<int> overlaps{0};
        std::atomic<int> running{kThreads};
        sim::Latch start(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                (void)start.arrive_and_wait();
                for (int i = 0; i < kRounds; ++i) {
                    std::lock_guard<FairRecursiveMutex> outer(lock);
                    if (inside.fetch_add(1) != 0) ++overlaps;
                    {
                        std::lock_guard<FairRecursiveMutex> inner(lock);
                        ++counter;
                    }
                    // Now and then a turn lasts until another thread queues,
                    // even when the scheduler runs one thread's rounds at a
                    // stretch. Not a sleep: a sleep of 100 us is no pause on
                    // mingw-w64, whose threads runtime makes it a Sleep(0).
                    if (i % 10 == 0) {
                        for (int k = 0; k < 100000 && running.load() > 1 && lock.waiting() == 0; ++k)
                            std::this_thread::yield();
                    }
                    inside.fetch_sub(1);
                    if (i % 2) lock.wakeNext();
                    // No one leaves the queue before this thread's unlock.
                    turns.push_back({t, lock.waiting() > 0});
                }
                running.fetch_sub(1);
            });
        }
        for (auto& t : threads) t.join();
        EXPECT_EQ(overlaps.load(), 0);
        EXPECT_EQ(counter, long(kThreads) * kRounds);
        EXPECT_EQ(lock.waiting(), 0u);
        ASSERT_EQ(turns.size(), size_t(kThreads) * kRounds);
        int aheadOfWaiters = 0, handOvers = 0;
        for (size_t i = 0; i + 1 < turns.size(); ++i) {
            if (!turns[i].othersWaiting) continue;
            ++handOvers;
            if (turns[i + 1].thread == turns[i].thread) ++aheadOfWaiters;
        }
        EXPECT_EQ(aheadOfWaiters, 0);
        EXPECT_GT(handOvers, 0) << "the threads never contended";
    }
}
