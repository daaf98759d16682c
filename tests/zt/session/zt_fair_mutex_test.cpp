// The exchange lock: first come first served, one wake-up per hand-over and
// only of the next in line, the next in line awake for its turn, recursive
// for its owner, no turn lost while threads queue and leave or while the next
// in line stops waiting awake.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "frame/timing.h"
#include "support/wait.h"
#include "zt/session/fair_mutex.h"

namespace zt_fair_mutex_test {

using dm::zt::FairRecursiveMutex;

namespace {

// A lost hand-over leaves threads asleep for ever, which cannot be joined:
// the test ends the process with a line instead of hanging.
void abortUnless(bool done, const char* what) {
    if (done) return;
    std::fprintf(stderr, "FairMutex: %s\n", what);
    std::abort();
}

// Threads that queue for the lock one after the other while the test holds
// it, each noting when it got its turn.
class Queue {
public:
    explicit Queue(FairRecursiveMutex& lock) : lock_(lock) {}
    // Runs in each queued thread while it holds the lock; set before the first add.
    void whileHolding(std::function<void(int name)> step) { holding_ = std::move(step); }
    ~Queue() {
        for (auto& t : threads_) t.join();
    }

    // Starts a thread and returns once it stands in the queue.
    bool add(int name) {
        const size_t before = lock_.waiting();
        threads_.emplace_back([this, name] {
            std::lock_guard<FairRecursiveMutex> held(lock_);
            if (holding_) holding_(name);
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
        abortUnless(sim::eventually([&] {
                        std::lock_guard<std::mutex> record(mutex_);
                        return order_.size() == n;
                    }),
                    "a queued thread never got the lock");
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
    std::function<void(int)> holding_;
};

// How long the next in line waits awake, for one test.
class HeadWaitsAwake {
public:
    explicit HeadWaitsAwake(std::chrono::microseconds spin) {
        dm::Timing t = dm::timing();
        t.exchangeLockSpin = spin;
        dm::test::setTiming(t);
    }
    ~HeadWaitsAwake() { dm::test::resetTiming(); }
    HeadWaitsAwake(const HeadWaitsAwake&) = delete;
    HeadWaitsAwake& operator=(const HeadWaitsAwake&) = delete;
};

constexpr std::chrono::microseconds kAsleep{0};
// Longer than any of these tests: the next in line is awake all along.
constexpr std::chrono::microseconds kAwake = std::chrono::seconds(30);

// Busy for a while, without a sleep: on mingw-w64 a sleep of microseconds is
// a Sleep(0).
void busyFor(std::chrono::microseconds d) {
    const auto until = dm::Clock::now() + d;
    while (dm::Clock::now() < until) {
    }
}

std::vector<int> oneToN(int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

}  // namespace

// Fewer waiters than slots, and more, so that waiters share slots (a turn then
// wakes the sharers too, and only the one whose ticket it is goes on).
// The next in line asleep, or awake all along.
TEST(FairMutex, ThreadsGetTheLockInTheOrderTheyAsked) {
    for (const auto spin : {kAsleep, kAwake})
    for (const int waiters : {6, int(FairRecursiveMutex::kSlots) + 6}) {
        SCOPED_TRACE(testing::Message() << waiters << " waiters, awake " << spin.count() << " us");
        HeadWaitsAwake awake(spin);
        FairRecursiveMutex lock;
        lock.lock();
        Queue queue(lock);
        for (int name = 1; name <= waiters; ++name) ASSERT_TRUE(queue.add(name));
        EXPECT_EQ(lock.waiting(), size_t(waiters));
        lock.unlock();
        EXPECT_EQ(queue.finish(), oneToN(waiters));
        EXPECT_EQ(lock.waiting(), 0u);
        EXPECT_EQ(lock.handOvers(), uint64_t(waiters));
    }
}

TEST(FairMutex, AHandOverWakesTheNextWaiterOnly) {
    struct Case {
        const char* name;
        std::chrono::microseconds spin;
        uint64_t wakeups;  // the least
        uint64_t early;
    };
    constexpr int kWaiters = 8;
    // Asleep: each waiter woken once, for its turn. Awake: the first in line
    // waits awake all along, each other one is woken once, early, while the
    // one before it holds the lock, and takes its turn awake.
    const Case cases[] = {{"asleep", kAsleep, kWaiters, 0}, {"awake", kAwake, kWaiters - 1, kWaiters - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadWaitsAwake awake(c.spin);
        FairRecursiveMutex lock;
        lock.lock();
        Queue queue(lock);
        // The unlock that handed the lock to a waiter wakes the one after it
        // early, while this one holds the lock. A loaded machine may stop the
        // unlocking thread before that wake-up; the holder must not hand on
        // first, or the next one's turn comes before its early wake-up.
        if (c.early)
            queue.whileHolding([&lock](int name) {
                const uint64_t early = std::min<uint64_t>(uint64_t(name) + 1, kWaiters - 1);
                (void)sim::eventually([&] { return lock.earlyWakeups() >= early; });
            });
        for (int name = 0; name < kWaiters; ++name) ASSERT_TRUE(queue.add(name));
        // Every waiter but a first in line awake is asleep before the first hand-over.
        const size_t asleep = c.spin > kAsleep ? kWaiters - 1 : kWaiters;
        // Not an assertion: the queued threads need the hand-over to end.
        EXPECT_TRUE(sim::eventually([&] { return lock.asleep() == asleep; }));
        lock.unlock();
        EXPECT_EQ(queue.finish().size(), size_t(kWaiters));
        // Waking every waiter at each hand-over would come to 8 + 7 + ... + 1 = 36,
        // and a woken waiter that must wait for the waker's mutex wakes twice;
        // the slack allows for a rare spurious wake-up.
        EXPECT_LE(lock.wakeups(), c.wakeups + 2);
        EXPECT_GE(lock.wakeups(), c.wakeups);
        EXPECT_EQ(lock.earlyWakeups(), c.early)
            << "wakeups " << lock.wakeups() << ", waits awake " << lock.awakeWaits() << ", in vain "
            << lock.awakeMisses();
        EXPECT_EQ(lock.handOvers(), uint64_t(kWaiters));
    }
}

// The unlock that hands the lock to A wakes B, next after A, while A still
// holds it: B is then awake when its turn comes and takes it without another
// wake-up. With no wait awake no one is woken early.
TEST(FairMutex, TheNextInLineIsWokenWhileTheOwnerStillHoldsTheLock) {
    for (const auto spin : {kAsleep, kAwake}) {
        SCOPED_TRACE(testing::Message() << "awake " << spin.count() << " us");
        HeadWaitsAwake awake(spin);
        const bool early = spin > kAsleep;
        FairRecursiveMutex lock;
        sim::Latch aHolds(1), aLeaves(1);
        std::atomic<bool> bHad{false};
        lock.lock();
        std::thread a([&] {
            std::lock_guard<FairRecursiveMutex> held(lock);
            aHolds.count_down();
            (void)aLeaves.wait();
        });
        ASSERT_TRUE(sim::eventually([&] { return lock.waiting() == 1; }));
        std::thread b([&] {
            std::lock_guard<FairRecursiveMutex> held(lock);
            bHad = true;
        });
        ASSERT_TRUE(sim::eventually([&] { return lock.waiting() == 2; }));
        // B asleep, and A too unless it waits awake.
        EXPECT_TRUE(sim::eventually([&] { return lock.asleep() == (early ? 1u : 2u); }));
        EXPECT_EQ(lock.wakeups(), 0u);
        lock.unlock();
        ASSERT_TRUE(aHolds.wait());
        // One wake-up while A holds the lock: A's for its turn when no one
        // waits awake, else B's early one (A waited awake).
        if (early) {
            EXPECT_TRUE(sim::eventually([&] { return lock.wakeups() == 1; }));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(lock.wakeups(), 1u);
        EXPECT_EQ(lock.earlyWakeups(), early ? 1u : 0u);
        EXPECT_FALSE(bHad);
        aLeaves.count_down();
        a.join();
        b.join();
        EXPECT_TRUE(bHad);
        // Awake, B took its turn without a wake-up; asleep, it needed one.
        EXPECT_EQ(lock.wakeups(), early ? 1u : 2u);
        EXPECT_EQ(lock.handOvers(), 2u);
    }
}

// The owner holds the lock for about as long as the next in line waits awake,
// so that the next in line gives up and goes to sleep about when its turn
// comes: a turn stored between its last look and its sleep would be lost.
// Few threads, many turns, hold times on both sides of the wait awake.
TEST(FairMutex, NoTurnIsLostWhenTheNextInLineFallsAsleepAtItsTurn) {
    using std::chrono::microseconds;
    for (const auto spin : {microseconds(1), microseconds(20), microseconds(200)}) {
        SCOPED_TRACE(testing::Message() << "awake " << spin.count() << " us");
        HeadWaitsAwake awake(spin);
        FairRecursiveMutex lock;
        constexpr int kThreads = 3;
        const int turns = int(std::chrono::milliseconds(300) / (spin * kThreads)) + 200;
        long counter = 0;  // guarded by lock
        std::atomic<int> finished{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < turns; ++i) {
                    std::lock_guard<FairRecursiveMutex> held(lock);
                    ++counter;
                    busyFor(spin * ((i + t) % 5) / 2);  // 0 to 2 x the wait awake
                }
                ++finished;
            });
        }
        abortUnless(sim::eventually([&] { return finished.load() == kThreads; }, std::chrono::seconds(60)),
                    "the next in line slept through its turn");
        for (auto& t : threads) t.join();
        EXPECT_EQ(counter, long(kThreads) * turns);
        EXPECT_GT(lock.handOvers(), 0u) << "the threads never contended";
    }
}

// Waits awake that end without the turn (an owner slower than the wait, as on
// a crowded machine) stop after a few: the next in line then sleeps at once.
// Now and then one head tries again, and once the turns come within the wait
// again, so do the waits awake.
TEST(FairMutex, WaitsAwakeInVainStopAndAreTriedAgainLater) {
    FairRecursiveMutex lock;
    // One waiter at a time, the lock held until it has done what it will do.
    auto handOver = [&](bool untilAsleep) {
        lock.lock();
        std::thread waiter([&] { std::lock_guard<FairRecursiveMutex> held(lock); });
        abortUnless(sim::eventually([&] { return lock.waiting() == 1 && (!untilAsleep || lock.asleep() == 1); }),
                    "the waiter never queued");
        lock.unlock();
        waiter.join();
    };
    constexpr int kRounds = 3 * int(FairRecursiveMutex::kRetryAfter);
    {
        // Every wait awake in vain: the owner lets go only once the waiter sleeps.
        HeadWaitsAwake awake(std::chrono::microseconds(200));
        for (int i = 0; i < kRounds; ++i) handOver(true);
        EXPECT_EQ(lock.awakeMisses(), lock.awakeWaits());
        // The first credit, then one try after each run of kRetryAfter hand-overs.
        const uint64_t first = FairRecursiveMutex::kAwakeCredit / FairRecursiveMutex::kAwakeMissCost;
        EXPECT_GE(lock.awakeWaits(), first + 1);
        EXPECT_LE(lock.awakeWaits(), first + kRounds / FairRecursiveMutex::kRetryAfter);
    }
    {
        // Every wait awake gets its turn: after the next try they go on.
        HeadWaitsAwake awake(kAwake);
        const uint64_t before = lock.awakeWaits();
        for (int i = 0; i < kRounds; ++i) handOver(false);
        EXPECT_GE(lock.awakeWaits() - before, uint64_t(kRounds - FairRecursiveMutex::kRetryAfter - 1));
        EXPECT_EQ(lock.awakeMisses(), before);
    }
    {
        // Those waits earned the whole credit back: in vain again, as many
        // waits awake run as at the start before they stop (fewer hand-overs
        // than a retry takes).
        HeadWaitsAwake awake(std::chrono::microseconds(200));
        const uint64_t before = lock.awakeMisses();
        for (uint32_t i = 0; i < FairRecursiveMutex::kRetryAfter / 2; ++i) handOver(true);
        EXPECT_EQ(lock.awakeMisses() - before,
                  uint64_t(FairRecursiveMutex::kAwakeCredit / FairRecursiveMutex::kAwakeMissCost));
    }
}

// The owner lets go and asks again at once, while others wait: it queues
// behind them (a plain mutex lets it in again first, nearly always).
TEST(FairMutex, AnOwnerThatAsksAgainQueuesBehindTheWaiters) {
    for (int round = 0; round < 20; ++round) {
        FairRecursiveMutex lock;
        lock.lock();
        Queue queue(lock);
        for (int name = 1; name <= 3; ++name) ASSERT_TRUE(queue.add(name));
        lock.unlock();
        lock.lock();
        queue.note(0);
        lock.unlock();
        ASSERT_EQ(queue.finish(1), (std::vector<int>{1, 2, 3, 0}));
    }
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
    EXPECT_EQ(lock.handOvers(), 0u);
    lock.unlock();
    other.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(lock.waiting(), 0u);
    EXPECT_EQ(lock.handOvers(), 1u);
}

// try_lock takes a free lock only: not while another thread holds it, nor
// ahead of a thread that waits for it.
TEST(FairMutex, TryLockFailsWhileAnotherThreadHoldsItOrWaitsForIt) {
    FairRecursiveMutex lock;
    sim::Latch held(1), release(1);
    std::thread owner([&] {
        std::lock_guard<FairRecursiveMutex> guard(lock);
        held.count_down();
        (void)release.wait();
    });
    ASSERT_TRUE(held.wait());
    EXPECT_FALSE(lock.try_lock());
    EXPECT_EQ(lock.waiting(), 0u) << "a failed try_lock does not queue";
    release.count_down();
    owner.join();
    EXPECT_TRUE(lock.try_lock());
    // While this thread holds it, another queues; after the unlock the turn is
    // that thread's, taken or not.
    std::atomic<bool> inside{false};
    sim::Latch leave(1);
    std::thread waiter([&] {
        std::lock_guard<FairRecursiveMutex> guard(lock);
        inside = true;
        (void)leave.wait();
    });
    ASSERT_TRUE(sim::eventually([&] { return lock.waiting() == 1; }));
    lock.unlock();
    EXPECT_FALSE(lock.try_lock());
    ASSERT_TRUE(sim::eventually([&] { return inside.load(); }));
    EXPECT_FALSE(lock.try_lock());
    leave.count_down();
    waiter.join();
    EXPECT_TRUE(lock.try_lock());
    lock.unlock();
}

// Mutual exclusion under contention, with recursion; TSan sees a race if a
// hand-over lets two threads in at once. First come, first served: an owner
// that lets go while others wait never has the next turn itself.
TEST(FairMutex, ContendedThreadsNeverOverlapAndNeverTakeTwoTurnsAhead) {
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

// Threads come, take the lock a few times with turns of no length, and go,
// while the owner of the moment lets go: each unlock races a newcomer's look
// at its turn and its falling asleep, and a wake-up lost there leaves a thread
// asleep for ever. With more threads than slots, sharers of a slot race too.
// The next in line asleep, awake for a while shorter than most turns here,
// and awake for the plug-in's while.
TEST(FairMutex, NoTurnIsLostWhileWaitersComeAndGo) {
    for (const auto spin : {kAsleep, std::chrono::microseconds(5), dm::Timing{}.exchangeLockSpin}) {
    SCOPED_TRACE(testing::Message() << "awake " << spin.count() << " us");
    HeadWaitsAwake awake(spin);
    FairRecursiveMutex lock;
    constexpr int kWaves = 4;
    const int perWave = int(FairRecursiveMutex::kSlots) + 8;
    constexpr int kTurns = 50;
    std::atomic<int> finished{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> inside{0};
    std::vector<std::thread> threads;
    for (int wave = 0; wave < kWaves; ++wave) {
        for (int t = 0; t < perWave; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < kTurns; ++i) {
                    if ((i + t) % 7 == 0 && lock.try_lock()) {
                        if (inside.fetch_add(1) != 0) ++overlaps;
                        inside.fetch_sub(1);
                        lock.unlock();
                    }
                    std::lock_guard<FairRecursiveMutex> held(lock);
                    if (inside.fetch_add(1) != 0) ++overlaps;
                    inside.fetch_sub(1);
                }
                ++finished;
            });
        }
        // The next wave starts while this one still queues.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    abortUnless(sim::eventually([&] { return finished.load() == kWaves * perWave; }, std::chrono::seconds(60)),
                "a thread never got its turn");
    for (auto& t : threads) t.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(lock.waiting(), 0u);
    EXPECT_TRUE(lock.try_lock()) << "the lock is free at the end";
    lock.unlock();
    }
}

}  // namespace zt_fair_mutex_test
