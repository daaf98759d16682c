// A recursive mutex that hands itself on in the order threads asked for it.
// Every exchange of every device runs under one such lock; with a plain mutex
// a requester that loops can take it back again and again while another
// device's requester waits.
//
// A ticket lock: a thread that asks draws the next ticket and owns the lock
// once its ticket is served. A waiter sleeps on the slot of its ticket, one of
// a ring of slots that belongs to the lock, so an unlock wakes the next
// ticket's thread only, and only when it sleeps. The woken thread needs
// nothing the unlocking thread holds: a wake-up that first has to wait for
// the waker's mutex costs two more switches when both share a processor.
//
// Only the next in line waits awake, and only for a while (the timing
// table's exchangeLockSpin): a hand-over to a thread that is still asleep puts
// its wake-up on the path of every exchange, but on a loaded machine every
// waiter awake takes processor time from the owner and its device's input
// thread (measured: see bench/scale_bench.cpp). The unlock that makes a new
// head wakes it if it sleeps, while the new owner's exchange runs, so that it
// is awake when its turn comes; a head that has waited its while sleeps and
// is woken for its turn as any other waiter.
//
// Waits awake that keep ending without the turn (the processors crowded by
// other work, the owner's exchange slowed by the very wait) cost a wake-up
// more than none: measured, 32 devices then made a fifth of their exchanges.
// So each such wait costs the lock credit, each wait that got its turn earns
// some back; with none left the next in line sleeps at once, and after
// kRetryAfter hand-overs one head tries again.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace dm::zt {

class FairRecursiveMutex {
public:
    FairRecursiveMutex() = default;
    FairRecursiveMutex(const FairRecursiveMutex&) = delete;
    FairRecursiveMutex& operator=(const FairRecursiveMutex&) = delete;

    void lock();
    bool try_lock();
    void unlock();

    // Threads queued for the lock.
    size_t waiting() const;
    // Of them, those asleep.
    size_t asleep() const { return asleep_.load(std::memory_order_relaxed); }
    // Times a queued thread woke up from its sleep, for its turn or spuriously
    // (or, with more waiters than slots, for a turn of a thread sharing its slot).
    uint64_t wakeups() const { return wakeups_.load(std::memory_order_relaxed); }
    // Times the lock went straight from its owner to a queued thread.
    uint64_t handOvers() const { return handOvers_.load(std::memory_order_relaxed); }
    // Times an unlock woke the new next in line before its turn.
    uint64_t earlyWakeups() const { return earlyWakeups_.load(std::memory_order_relaxed); }
    // Times the next in line began to wait awake, and of them those that ended without the turn.
    uint64_t awakeWaits() const { return awakeWaits_.load(std::memory_order_relaxed); }
    uint64_t awakeMisses() const { return awakeMisses_.load(std::memory_order_relaxed); }

    // Waiters whose tickets lie kSlots apart share a slot: a turn then wakes
    // them all, and all but one sleep again.
    static constexpr uint32_t kSlots = 64;

    // The credit of waits awake: at most kAwakeCredit, a wait without the turn
    // costs kAwakeMissCost, one with it earns 1. With a tenth of the waits in
    // vain (an idle machine) the credit stays high; with most of them in vain
    // it runs out within a few hand-overs.
    static constexpr int kAwakeCredit = 16;
    static constexpr int kAwakeMissCost = 4;
    static constexpr uint32_t kRetryAfter = 64;

private:
    struct alignas(64) Slot {
        std::mutex mutex;
        std::condition_variable turn;
        unsigned sleepers = 0;  // mutex
    };

    bool isOwner() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }
    void own();
    void waitForTurn(uint32_t ticket);
    bool waitAwake(uint32_t ticket) const;
    bool awakeWaitsPay() const { return awakeCredit_.load(std::memory_order_relaxed) > 0; }
    // Whether the next in line waits awake now: a wait is set and the credit lasts.
    bool headWaitsAwake() const;
    void awakeWaitEnded(bool gotTurn);
    bool wake(uint32_t ticket);

    // Tickets count on past 2^32; kSlots divides that, so a ticket keeps its slot.
    std::atomic<uint32_t> next_{0};     // the ticket the next thread to ask draws
    std::atomic<uint32_t> serving_{0};  // the ticket that owns the lock or may take it
    std::atomic<std::thread::id> owner_{};
    unsigned depth_ = 0;  // owner only
    Slot slots_[kSlots];
    std::atomic<uint64_t> wakeups_{0};
    std::atomic<uint64_t> handOvers_{0};
    std::atomic<uint64_t> earlyWakeups_{0};
    std::atomic<uint64_t> awakeWaits_{0};
    std::atomic<uint64_t> awakeMisses_{0};
    // A guide, not a guard: a lost update between two heads changes only
    // whether one more waits awake.
    std::atomic<int> awakeCredit_{kAwakeCredit};
    std::atomic<uint32_t> sinceAwakeStopped_{0};  // hand-overs while the credit is out
    std::atomic<size_t> asleep_{0};
};

}  // namespace dm::zt
