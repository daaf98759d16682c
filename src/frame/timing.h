// Every wait and limit of the plug-in, in one table, on the monotonic clock.
#pragma once

#include <chrono>

namespace dm {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

struct Timing {
    Millis exchangeStep{500};        // one timed wait of a request
    Millis exchangeLimit{5000};      // a request's whole wait for its reply
    Millis negotiationStep{500};     // one wait of the protocol-version negotiation
    Millis metadataWait{5000};       // a connected device's wait for its metadata
    Millis supportQueryStep{300};    // one sleep of a setting query while no device has metadata
    int supportQueryTries{30};       // at most this many such sleeps
    Millis fileTransferLimit{60000}; // each wait, and the whole wait, of a file-transfer reply
    Millis serialNumberWait{300};    // wait for a serial-number reply over the HID pipe
    Millis muteWindow{1000};         // the delayed-write window of mute requests
    Millis timerStopPause{10};       // pause of a timer's Stop before it cancels
    Millis tuningWait{400};          // each DSP tuning packet the plug-in sends itself
    // How long the next in line for the exchange lock waits awake for its
    // turn before it sleeps: longer than most exchanges on a loaded machine
    // (20 us: most sleep first; 400 us: no more exchanges than 100).
    std::chrono::microseconds exchangeLockSpin{100};
};

// The table in force.
const Timing& timing();

namespace detail {
// The table itself: only the tests' seam writes it.
extern Timing timingInForce;
}  // namespace detail

namespace test {
// Tests only (timing_testseam.cpp, which the shipped library does not hold).
void setTiming(const Timing& values);
void resetTiming();
}  // namespace test

}  // namespace dm
