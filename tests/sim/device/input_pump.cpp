/*
 * Delivers queued reports to a sink on a thread of its own. push files a group under its due time
 * and wakes run, which takes the earliest group, releases the mutex and calls the sink for each
 * report. The mutex guards the queue, the sink pointer and the flags.
 */
#include "sim/device/input_pump.h"

#include <algorithm>

namespace sim {

InputPump::InputPump(Sink sink) : sink_(std::make_shared<const Sink>(std::move(sink))) {
    thread_ = std::thread([this] { run(); });
}

InputPump::~InputPump() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        // A group already being delivered still finishes before the join returns.
        queue_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void InputPump::setSink(Sink sink) {
    auto next = std::make_shared<const Sink>(std::move(sink));
    std::lock_guard<std::mutex> lock(mutex_);
    // A group in delivery holds its own pointer and finishes with the old sink.
    sink_ = std::move(next);
}

void InputPump::push(std::vector<Report> reports, dm::Millis delay) {
    if (reports.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Not before anything already due: a group being delivered is never overtaken.
        const auto now = dm::Clock::now();
        // A negative delay counts as zero, and the multimap keeps equal times in insertion order.
        queue_.emplace(std::max(now, now + delay), std::move(reports));
    }
    wake_.notify_all();
}

void InputPump::push(Report report, dm::Millis delay) {
    std::vector<Report> one;
    one.push_back(std::move(report));
    push(std::move(one), delay);
}

bool InputPump::waitIdle(dm::Millis timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Groups not yet due count as queued, so the wait lasts through their delays.
    return idle_.wait_for(lock, timeout, [this] { return queue_.empty() && !busy_; });
}

void InputPump::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    // While a group is out, run gives this signal when it ends.
    if (!busy_) idle_.notify_all();
}

size_t InputPump::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const auto& [due, group] : queue_) n += group.size();
    return n;
}

void InputPump::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        if (queue_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const auto due = queue_.begin()->first;
        if (dm::Clock::now() < due) {
            wake_.wait_until(lock, due);
            // Looks at the queue again, since an earlier group may have arrived.
            continue;
        }
        std::vector<Report> group = std::move(queue_.begin()->second);
        queue_.erase(queue_.begin());
        std::shared_ptr<const Sink> sink = sink_;
        busy_ = true;
        // Unlocked so that a sink may push reports or replace itself.
        lock.unlock();
        for (const auto& report : group) {
            try {
                if (*sink) (*sink)(report.data(), static_cast<uint32_t>(report.size()));
            } catch (...) {
                ++sinkExceptions_;
            }
            ++delivered_;
        }
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace sim
