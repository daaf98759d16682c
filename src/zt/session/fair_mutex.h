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

    // Waiters whose tickets lie kSlots apart share a slot: a turn then wakes
    // them all, and all but one sleep again.
    static constexpr uint32_t kSlots = 64;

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
    std::atomic<size_t> asleep_{0};
};

}  // namespace dm::zt
