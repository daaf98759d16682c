// Serial numbers that the device answers over the HID pipe: the request, the
// bounded wait for the answer that the events object hands back from the
// input-report thread, and the answers kept for the object's lifetime.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include "hostcommand/hid_pipe.h"
#include "hostcommand/hid_usage.h"

namespace dm {

// Kinds: 0 headset Morel serial number, 1 Inkmark serial number, 2 Inkmark build code.
class SerialNumbers {
public:
    static constexpr size_t kBytes = 16;

    SerialNumbers(HidUsage& hid, HidPipe& pipe);

    // The kind's 16 bytes into out: the kept answer, or a request and a wait of
    // serialNumberWait for the answer. 5 without the pipe usages, the
    // request's status when it fails, 6 (no response) when no answer came in time.
    int throughHidPipe(uint8_t* out, int kind);
    // An answer from the device (input-report thread); 16 bytes. Null data or
    // an unknown kind change nothing.
    void persist(int kind, const uint8_t* data);

private:
    struct Answer {
        bool received = false;  // never cleared
        uint8_t* buffer;
    };
    bool receivedLocked(int kind) const;

    HidUsage& hid_;
    HidPipe& pipe_;
    std::array<std::array<uint8_t, kBytes>, 3> buffers_{};
    std::map<int, Answer> answers_;  // exactly the kinds 0, 1 and 2
    boost::mutex mutex_;  // the answers and their buffers
    boost::condition_variable arrived_;
};

}  // namespace dm
