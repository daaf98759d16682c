// A recursive mutex that hands itself on in the order threads asked for it.
// Every exchange of every device runs under one such lock; with a plain mutex
// a requester that loops can take it back again and again while another
// device's requester waits.
//
// Waiting threads sleep in a queue, each on a condition of its own, and an
// unlock hands the lock straight to the head of the queue. A hand-over to a
// sleeping head puts its wake-up between one exchange and the next; so the
// owner wakes the head early (wakeNext, once its request is out and it
// waits for the reply), and the head then waits awake for its turn for a
// while (the timing table's exchangeLockSpin) before it sleeps again. It
// yields the processor all the while: on a busy machine the owner or its
// device's thread may be waiting for that very processor.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include "frame/timing.h"

namespace dm::zt {

class FairRecursiveMutex {
public:
    FairRecursiveMutex() = default;
    FairRecursiveMutex(const FairRecursiveMutex&) = delete;
    FairRecursiveMutex& operator=(const FairRecursiveMutex&) = delete;

    void lock() {
        const auto me = std::this_thread::get_id();
        boost::unique_lock<boost::mutex> guard(mutex_);
        if (owner_ == me) {
            ++depth_;
            return;
        }
        if (owner_ == std::thread::id() && !head_) {
            owner_ = me;
            depth_ = 1;
            return;
        }
        Waiter waiter(me);
        if (tail_) {
            tail_->next = &waiter;
        } else {
            head_ = &waiter;
        }
        tail_ = &waiter;
        bool spun = false;
        // The unlocking thread made this one the owner before it granted the turn.
        while (!waiter.granted.load(std::memory_order_relaxed)) {
            if (waiter.early && !spun) {
                spun = true;
                guard.unlock();
                if (spinForTurn(waiter)) return;
                guard.lock();
                continue;
            }
            waiter.asleep = true;
            waiter.turn.wait(guard);
            waiter.asleep = false;
            ++wakeups_;
        }
    }

    bool try_lock() {
        const auto me = std::this_thread::get_id();
        boost::lock_guard<boost::mutex> guard(mutex_);
        if (owner_ == me) {
            ++depth_;
            return true;
        }
        if (owner_ != std::thread::id() || head_) return false;
        owner_ = me;
        depth_ = 1;
        return true;
    }

    void unlock() {
        boost::lock_guard<boost::mutex> guard(mutex_);
        if (--depth_ != 0) return;
        Waiter* next = head_;
        if (!next) {
            owner_ = std::thread::id();
            return;
        }
        head_ = next->next;
        if (!head_) tail_ = nullptr;
        owner_ = next->thread;
        depth_ = 1;
        ++handOvers_;
        // A spinning waiter returns as soon as it sees the grant, and its
        // record lives on its stack: nothing of it is touched after the grant.
        // A sleeping one needs this mutex to return, so it is woken under it.
        const bool asleep = next->asleep;
        next->granted.store(true, std::memory_order_release);
        if (asleep) next->turn.notify_one();
    }

    // Called by the owner while it waits for something slow: the head of the
    // queue wakes now, once, and waits awake for its turn.
    void wakeNext() {
        boost::lock_guard<boost::mutex> guard(mutex_);
        if (!head_ || head_->early || dm::timing().exchangeLockSpin.count() <= 0) return;
        head_->early = true;
        // The head cannot leave before its turn, which needs this mutex.
        if (head_->asleep) head_->turn.notify_one();
    }

    // Threads queued for the lock.
    size_t waiting() {
        boost::lock_guard<boost::mutex> guard(mutex_);
        size_t n = 0;
        for (const Waiter* w = head_; w; w = w->next) ++n;
        return n;
    }
    // Times a queued thread woke up from its sleep: for a turn it was granted,
    // early as the head, or spuriously.
    uint64_t wakeups() {
        boost::lock_guard<boost::mutex> guard(mutex_);
        return wakeups_;
    }
    // Times the lock went straight from its owner to a queued thread.
    uint64_t handOvers() {
        boost::lock_guard<boost::mutex> guard(mutex_);
        return handOvers_;
    }

private:
    struct Waiter {
        explicit Waiter(std::thread::id id) : thread(id) {}
        std::thread::id thread;
        boost::condition_variable turn;
        std::atomic<bool> granted{false};
        bool asleep = false;  // waits on turn; mutex_
        bool early = false;   // woken by wakeNext; mutex_
        Waiter* next = nullptr;
    };

    // Without mutex_: true once the turn is granted (the lock is then this
    // thread's), false when the time ran out first.
    static bool spinForTurn(const Waiter& waiter) {
        const auto spin = dm::timing().exchangeLockSpin;
        if (spin.count() <= 0) return false;
        const auto until = dm::Clock::now() + spin;
        for (;;) {
            if (waiter.granted.load(std::memory_order_acquire)) return true;
            if (dm::Clock::now() >= until) return false;
            std::this_thread::yield();
        }
    }

    boost::mutex mutex_;
    std::thread::id owner_;
    unsigned depth_ = 0;
    Waiter* head_ = nullptr;  // the next to own the lock
    Waiter* tail_ = nullptr;  // the latest to ask
    uint64_t wakeups_ = 0;
    uint64_t handOvers_ = 0;
};

}  // namespace dm::zt
