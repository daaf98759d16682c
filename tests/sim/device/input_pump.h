// The input-report thread of one simulated device: reports are queued and one
// thread hands them to the sink one at a time, never on the thread that wrote
// the request, the way a host delivers a device's input reports.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "frame/timing.h"

namespace sim {

class InputPump {
public:
    using Report = std::vector<uint8_t>;
    using Sink = std::function<void(const uint8_t*, uint32_t)>;

    explicit InputPump(Sink sink = {});
    ~InputPump();  // reports still queued are dropped
    InputPump(const InputPump&) = delete;
    InputPump& operator=(const InputPump&) = delete;

    // Where reports go; without a sink they are dropped (and still counted).
    void setSink(Sink sink);

    // Queues reports that are delivered back to back, not before delay has
    // passed. Groups go out in order of due time, equal times in order of
    // queueing; a group is never split by another.
    void push(std::vector<Report> reports, dm::Millis delay = dm::Millis{0});
    void push(Report report, dm::Millis delay = dm::Millis{0});

    // True once nothing is queued or being delivered; false after timeout.
    bool waitIdle(dm::Millis timeout = dm::Millis{10000});
    void clear();
    size_t pending() const;
    uint64_t delivered() const { return delivered_.load(); }
    // Exceptions a sink let escape; the pump goes on with the next report.
    uint64_t sinkExceptions() const { return sinkExceptions_.load(); }

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::multimap<dm::Clock::time_point, std::vector<Report>> queue_;
    std::shared_ptr<const Sink> sink_;
    bool busy_ = false;
    bool stop_ = false;
    std::atomic<uint64_t> delivered_{0};
    std::atomic<uint64_t> sinkExceptions_{0};
    std::thread thread_;
};

}  // namespace sim
