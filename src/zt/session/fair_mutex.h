// A recursive mutex that hands itself on in the order threads asked for it.
// Every exchange of every device runs under one such lock; with a plain mutex
// a requester that loops can take it back again and again while another
// device's requester waits.
//
// Each waiting thread sleeps on a condition of its own in a queue, and an
// unlock hands the lock straight to the head of the queue and wakes that one
// thread only: with many devices waiting, a hand-over costs one wake-up, not
// one per waiter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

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
        // The unlocking thread made this one the owner before it woke it.
        while (!waiter.granted) {
            waiter.turn.wait(guard);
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
        next->granted = true;
        // Under the mutex: the waiter lives on its own stack and may return
        // as soon as it can see the grant.
        next->turn.notify_one();
    }

    // Threads queued for the lock.
    size_t waiting() {
        boost::lock_guard<boost::mutex> guard(mutex_);
        size_t n = 0;
        for (const Waiter* w = head_; w; w = w->next) ++n;
        return n;
    }
    // Times a queued thread woke up: one per hand-over, barring spurious wake-ups.
    uint64_t wakeups() {
        boost::lock_guard<boost::mutex> guard(mutex_);
        return wakeups_;
    }

private:
    struct Waiter {
        explicit Waiter(std::thread::id id) : thread(id) {}
        std::thread::id thread;
        boost::condition_variable turn;
        bool granted = false;
        Waiter* next = nullptr;
    };

    boost::mutex mutex_;
    std::thread::id owner_;
    unsigned depth_ = 0;
    Waiter* head_ = nullptr;  // the next to own the lock
    Waiter* tail_ = nullptr;  // the latest to ask
    uint64_t wakeups_ = 0;
};

}  // namespace dm::zt
