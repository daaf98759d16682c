// Bounded waits for tests: a test that waits for another thread fails after
// kWaitLimit instead of hanging until the runner kills it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace sim {

inline constexpr std::chrono::milliseconds kWaitLimit{5000};

// Polls a condition that only another thread can make true.
template <class Pred>
bool eventually(Pred pred, std::chrono::milliseconds limit = kWaitLimit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

// True once the future (or shared future) holds its result.
template <class Future>
bool ready(const Future& future, std::chrono::milliseconds limit = kWaitLimit) {
    return future.wait_for(limit) == std::future_status::ready;
}

// A countdown latch whose waits are bounded. Not std::latch: libstdc++ 12
// builds that wait on a mutex and condition variable where it has no futex
// (mingw-w64) and can lose the wake-up of a count_down that lands between its
// check of the count and its wait, so a waiter may sleep for ever.
class Latch {
public:
    explicit Latch(int count) : count_(count) {}
    Latch(const Latch&) = delete;
    Latch& operator=(const Latch&) = delete;

    void count_down() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (count_ > 0 && --count_ == 0) zero_.notify_all();
    }
    // False when the limit passes first.
    [[nodiscard]] bool wait(std::chrono::milliseconds limit = kWaitLimit) {
        std::unique_lock<std::mutex> lock(mutex_);
        return zero_.wait_for(lock, limit, [&] { return count_ == 0; });
    }
    [[nodiscard]] bool arrive_and_wait() {
        count_down();
        return wait();
    }

private:
    std::mutex mutex_;
    std::condition_variable zero_;
    int count_;
};

}  // namespace sim
