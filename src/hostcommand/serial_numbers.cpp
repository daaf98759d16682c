/*
 * Gets serial numbers from the device, with the request and the answer on different threads.
 * throughHidPipe returns a kept answer, or sends a request and waits on arrived_; persist fills
 * the kind's buffer, marks it received and wakes the waiters. The mark stays, so later calls for
 * that kind send no request.
 */
#include "hostcommand/serial_numbers.h"

#include <algorithm>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "frame/log.h"
#include "frame/timing.h"

namespace dm {

namespace {
constexpr const char* kPipeFunction = "BaseHostCommand2::getSerialNumberThroughHidPipe";
}

SerialNumbers::SerialNumbers(HidUsage& hid, HidPipe& pipe) : hid_(hid), pipe_(pipe) {
    // Each answer points into buffers_, and no entries are added after these three, so a failed
    // lookup means an unknown kind.
    for (int kind = 0; kind < 3; ++kind) answers_[kind] = Answer{false, buffers_[static_cast<size_t>(kind)].data()};
}

// The caller must hold mutex_.
bool SerialNumbers::receivedLocked(int kind) const {
    auto it = answers_.find(kind);
    return it != answers_.end() && it->second.received;
}

int SerialNumbers::throughHidPipe(uint8_t* out, int kind) {
    DM_TRACE(kPipeFunction);
    if (!hid_.attributes()) return DM_RESULT_NOT_SUPPORTED;
    if (!hid_.hasValue(kUsageHidPipe, HID_REPORT_OUTPUT)) return DM_RESULT_NOT_SUPPORTED;
    if (!hid_.hasValue(kUsageHeadsetsInConference, HID_REPORT_FEATURE)) return DM_RESULT_NOT_SUPPORTED;
    if (!answers_.count(kind)) return DM_RESULT_ILLEGAL_ARGUMENT;
    {
        boost::unique_lock<boost::mutex> lock(mutex_);
        if (receivedLocked(kind)) {
            std::copy_n(answers_.at(kind).buffer, kBytes, out);
            return DM_RESULT_SUCCESS;
        }
    }
    // Sent without the lock: the answer may come before the wait starts, and
    // the wait tests for it first.
    if (int status = pipe_.requestSerialNumber(kind)) return status;
    dm::logLine(4, "Serial number request sent through HID pipe. Waiting for response from device...", kPipeFunction);

    boost::unique_lock<boost::mutex> lock(mutex_);
    // Fixed once, so wake-ups for another kind do not lengthen the wait: of 1000 ms, a wake-up
    // after 300 leaves 700.
    const auto deadline = Clock::now() + timing().serialNumberWait;
    bool received = receivedLocked(kind);
    while (!received) {
        const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
        if (left <= Millis{0}) break;
        arrived_.timed_wait(lock, boost::posix_time::milliseconds(left.count()));
        // Tested after a timeout too, so an answer that came just at the end still counts.
        received = receivedLocked(kind);
    }
    if (!received) {
        dm::logLine(4,
                    "Serial number request through HID pipe failed. Device did not respond with a valid serial number "
                    "within timeout period.",
                    kPipeFunction);
        return DM_RESULT_NO_RESPONSE;
    }
    dm::logLine(4, "Serial number received successfully through HID pipe.", kPipeFunction);
    std::copy_n(answers_.at(kind).buffer, kBytes, out);
    return DM_RESULT_SUCCESS;
}

void SerialNumbers::persist(int kind, const uint8_t* data) {
    DM_TRACE("BaseHostCommand2::persistSerialNumber");
    if (!data) return;
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        auto it = answers_.find(kind);
        if (it == answers_.end()) return;
        std::copy_n(data, kBytes, it->second.buffer);
        it->second.received = true;
    }
    // Callers may be waiting for different kinds, so all of them wake and test their own.
    arrived_.notify_all();
}

}  // namespace dm
