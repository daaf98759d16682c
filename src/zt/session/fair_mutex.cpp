#include "zt/session/fair_mutex.h"

namespace dm::zt {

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
    if (next_.load() == next) return;  // no one drew the next ticket
    handOvers_.fetch_add(1, std::memory_order_relaxed);
    Slot& slot = slots_[next % kSlots];
    bool asleep;
    {
        // A waiter looks at the turn and falls asleep under the slot's mutex:
        // past this, it has seen its turn or it sleeps.
        std::lock_guard<std::mutex> guard(slot.mutex);
        asleep = slot.sleepers != 0;
    }
    // Outside the slot's mutex, which the woken thread takes to return. The
    // slot is the lock's, so it is still there when the waiter has gone.
    if (asleep) slot.turn.notify_all();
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

void FairRecursiveMutex::waitForTurn(uint32_t ticket) {
    Slot& slot = slots_[ticket % kSlots];
    std::unique_lock<std::mutex> guard(slot.mutex);
    while (serving_.load(std::memory_order_acquire) != ticket) {
        ++slot.sleepers;
        slot.turn.wait(guard);
        --slot.sleepers;
        wakeups_.fetch_add(1, std::memory_order_relaxed);
    }
}

}  // namespace dm::zt
