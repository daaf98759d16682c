#include "zt/session/fair_mutex.h"

#include "frame/timing.h"

namespace dm::zt {

namespace {

// Tells the processor that this is a wait loop: it then spends less power and
// leaves more to a hyper-thread sibling, and leaves the loop without the cost
// of a mispredicted memory order. `rep; nop` on every x86, i686 too.
inline void cpuPause() {
#if defined(__i386__) || defined(__x86_64__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

void FairRecursiveMutex::lock() {
    if (isOwner()) {
        ++depth_;
        return;
    }
    // Sequentially consistent, like the unlock's store of the next turn and its
    // look at the tickets drawn: the unlock sees this ticket, or this sees the turn.
    const uint32_t ticket = next_.fetch_add(1);
    if (serving_.load() != ticket) waitForTurn(ticket);
    own();
}

bool FairRecursiveMutex::try_lock() {
    if (isOwner()) {
        ++depth_;
        return true;
    }
    // Free only while no ticket past the one served has been drawn; the load
    // also takes over what the last owner wrote.
    uint32_t served = serving_.load();
    if (!next_.compare_exchange_strong(served, served + 1)) return false;
    own();
    return true;
}

void FairRecursiveMutex::unlock() {
    if (--depth_ != 0) return;
    owner_.store(std::thread::id(), std::memory_order_relaxed);
    const uint32_t next = serving_.load(std::memory_order_relaxed) + 1;
    serving_.store(next);
    const uint32_t drawn = next_.load();
    if (drawn == next) return;  // no one drew the next ticket
    handOvers_.fetch_add(1, std::memory_order_relaxed);
    wake(next);
    if (!awakeWaitsPay() &&
        sinceAwakeStopped_.fetch_add(1, std::memory_order_relaxed) + 1 >= kRetryAfter) {
        // One more try: the machine may have room again.
        sinceAwakeStopped_.store(0, std::memory_order_relaxed);
        awakeCredit_.store(1, std::memory_order_relaxed);
    }
    // The ticket after it is the new head. Woken now, while the new owner's
    // exchange runs, it is awake when its turn comes. A ticket drawn after
    // the load above sees the new turn and waits awake by itself.
    if (drawn - next > 1 && headWaitsAwake() && wake(next + 1))
        earlyWakeups_.fetch_add(1, std::memory_order_relaxed);
}

void FairRecursiveMutex::awakeWaitEnded(bool gotTurn) {
    const int credit = awakeCredit_.load(std::memory_order_relaxed);
    if (gotTurn) {
        if (credit < kAwakeCredit) awakeCredit_.store(credit + 1, std::memory_order_relaxed);
        return;
    }
    awakeMisses_.fetch_add(1, std::memory_order_relaxed);
    awakeCredit_.store(credit > kAwakeMissCost ? credit - kAwakeMissCost : 0, std::memory_order_relaxed);
    if (credit <= kAwakeMissCost) sinceAwakeStopped_.store(0, std::memory_order_relaxed);
}

size_t FairRecursiveMutex::waiting() const {
    const uint32_t served = serving_.load();
    const uint32_t drawn = next_.load();
    return drawn == served ? 0 : drawn - served - 1;
}

void FairRecursiveMutex::own() {
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    depth_ = 1;
}

// Wakes the sleepers of the ticket's slot, if any: true if there were.
bool FairRecursiveMutex::wake(uint32_t ticket) {
    Slot& slot = slots_[ticket % kSlots];
    bool asleep;
    {
        // A waiter looks at the turn and falls asleep under the slot's mutex:
        // past this, it has seen what the caller stored before, or it sleeps.
        std::lock_guard<std::mutex> guard(slot.mutex);
        asleep = slot.sleepers != 0;
    }
    // Outside the slot's mutex, which the woken thread takes to return. The
    // slot is the lock's, so it is still there when the waiter has gone.
    if (asleep) slot.turn.notify_all();
    return asleep;
}

bool FairRecursiveMutex::headWaitsAwake() const {
    return timing().exchangeLockSpin.count() > 0 && awakeWaitsPay();
}

// The head's wait awake (only when headWaitsAwake()): true if its turn came within the while.
bool FairRecursiveMutex::waitAwake(uint32_t ticket) const {
    const auto until = Clock::now() + timing().exchangeLockSpin;
    for (unsigned n = 1;; ++n) {
        if (serving_.load(std::memory_order_acquire) == ticket) return true;
        cpuPause();
        // The clock costs more than a look at the turn.
        if (n % 32 == 0 && Clock::now() >= until) return false;
    }
}

void FairRecursiveMutex::waitForTurn(uint32_t ticket) {
    // The head (the ticket after the one served) waits awake once, then sleeps
    // like every other waiter.
    bool awake = false;
    for (;;) {
        if (serving_.load(std::memory_order_acquire) + 1 == ticket) {
            awake = true;
            if (headWaitsAwake()) {
                awakeWaits_.fetch_add(1, std::memory_order_relaxed);
                const bool gotTurn = waitAwake(ticket);
                awakeWaitEnded(gotTurn);
                if (gotTurn) return;
            }
        }
        Slot& slot = slots_[ticket % kSlots];
        std::unique_lock<std::mutex> guard(slot.mutex);
        for (;;) {
            const uint32_t served = serving_.load(std::memory_order_acquire);
            if (served == ticket) return;
            if (!awake && served + 1 == ticket) break;  // woken, or it became the head
            ++slot.sleepers;
            asleep_.fetch_add(1, std::memory_order_relaxed);
            slot.turn.wait(guard);
            asleep_.fetch_sub(1, std::memory_order_relaxed);
            --slot.sleepers;
            wakeups_.fetch_add(1, std::memory_order_relaxed);
        }
    }
}

}  // namespace dm::zt
