// A recursive mutex that hands itself on in the order threads asked for it.
// Every exchange of every device runs under one such lock; with a plain mutex
// a requester that loops can take it back again and again while another
// device's requester waits.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace dm::zt {

class FairRecursiveMutex {
public:
    void lock() {
        const auto me = std::this_thread::get_id();
        std::unique_lock<std::mutex> guard(mutex_);
        if (owner_ == me) {
            ++depth_;
            return;
        }
        const uint64_t ticket = next_++;
        turn_.wait(guard, [&] { return serving_ == ticket; });
        owner_ = me;
        depth_ = 1;
    }

    bool try_lock() {
        const auto me = std::this_thread::get_id();
        std::lock_guard<std::mutex> guard(mutex_);
        if (owner_ == me) {
            ++depth_;
            return true;
        }
        if (owner_ != std::thread::id() || next_ != serving_) return false;
        ++next_;
        owner_ = me;
        depth_ = 1;
        return true;
    }

    void unlock() {
        std::lock_guard<std::mutex> guard(mutex_);
        if (--depth_ != 0) return;
        owner_ = std::thread::id();
        ++serving_;
        turn_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable turn_;
    std::thread::id owner_;
    unsigned depth_ = 0;
    uint64_t next_ = 0;     // ticket of the next thread to ask
    uint64_t serving_ = 0;  // ticket that may hold the lock
};

}  // namespace dm::zt
