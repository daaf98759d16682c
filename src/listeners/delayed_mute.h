// Pacing of the host's mute writes: a request equal to the device's state is
// dropped, one outside the window since the last write is written at once, and
// inside the window only the newest value waits for a one-shot timer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <boost/thread/mutex.hpp>

#include "frame/timing.h"

namespace dm::listeners {

// What the window needs of the one-shot timer.
class OneShot {
public:
    virtual ~OneShot() = default;
    virtual bool IsRunning() = 0;
    virtual void Stop() = 0;
    virtual void StartOnce(std::function<void()> callback, std::int64_t milliseconds) = 0;
};

// A Kessendrale::Timer of that name.
std::unique_ptr<OneShot> makeTimer(const std::string& name);

// The device end of the window.
class MuteDevice {
public:
    virtual bool currentMute() = 0;             // status ignored; false when unread
    virtual void writeMuteNow(bool muted) = 0;  // status ignored
protected:
    ~MuteDevice() = default;
};

class DelayedMute {
public:
    using Now = Clock::time_point (*)();

    DelayedMute(MuteDevice& device, std::unique_ptr<OneShot> timer, Millis window, Now now = &Clock::now);
    // Drops a pending value unwritten, then stops and joins the timer.
    ~DelayedMute();
    DelayedMute(const DelayedMute&) = delete;
    DelayedMute& operator=(const DelayedMute&) = delete;

    // One host request, on the host thread.
    void request(bool value);
    // The timer's expiry, on the timer thread.
    void expired();

    // Whether the caller is this timer's thread, inside the expiry.
    bool expiringHere() const;

    // For tests.
    bool pending(bool* value);

private:
    void requestWhenIdle(bool value, bool current, bool within, Clock::time_point now);
    void writeNow(bool value);

    MuteDevice& device_;
    const Millis window_;
    const Now now_;
    Clock::time_point lastWrite_;  // the four below are guarded by mutex_
    bool pendingValue_ = false;
    int state_ = 0;  // 0 idle, 1 a value is pending
    boost::mutex mutex_;
    std::unique_ptr<OneShot> timer_;  // last: joined before the members its expiry uses go
};

}  // namespace dm::listeners
