/*
 * Spaces out mute writes to a device. A request that changes the mute is written at once when the
 * last write is at least one window old; otherwise a one-shot timer holds it until the window
 * ends, and a newer request replaces the held value without moving the deadline. Requests and the
 * timer thread share the state, the held value and the last write's time under one mutex, which
 * must be free while a running timer is stopped.
 */
#include "listeners/delayed_mute.h"

#include <string>

#include <boost/thread/lock_guard.hpp>

#include "frame/log.h"
#include "frame/timer.h"
#include "frame/xcptnet.h"

namespace dm::listeners {

namespace {
constexpr const char* kRequestBody = "BaseDeviceListener2::setMute::<lambda_5b7e0c2d9a41f8e36c1d4b07a2e95f13>::operator ()";
constexpr const char* kExpired = "BaseDeviceListener2::DelayedMuteTimerExpired";

class TimerOneShot final : public OneShot {
public:
    explicit TimerOneShot(const std::string& name) : timer_(name) {}
    bool IsRunning() override { return timer_.IsRunning(); }
    void Stop() override { timer_.Stop(); }
    void StartOnce(std::function<void()> callback, std::int64_t milliseconds) override {
        timer_.StartOnce(std::move(callback), milliseconds);
    }

private:
    Kessendrale::Timer timer_;
};
}  // namespace

std::unique_ptr<OneShot> makeTimer(const std::string& name) { return std::make_unique<TimerOneShot>(name); }

// Placing the last write one window back lets the first request through at once, as now < (start -
// window) + window is already false.
DelayedMute::DelayedMute(MuteDevice& device, std::unique_ptr<OneShot> timer, Millis window, Now now)
    : device_(device), window_(window), now_(now), lastWrite_(now() - window), timer_(std::move(timer)) {}

DelayedMute::~DelayedMute() {
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        state_ = 0;  // an expiry already under way finds nothing to write
    }
    // Outside the lock, so that an expiry waiting for the mutex can still take it and finish.
    timer_.reset();
}

bool DelayedMute::pending(bool* value) {
    boost::lock_guard<boost::mutex> lock(mutex_);
    if (value) *value = pendingValue_;
    return state_ == 1;
}

void DelayedMute::writeNow(bool value) {
    device_.writeMuteNow(value);
    // Taken after the device call, so a write that throws starts no new window.
    lastWrite_ = now_();
}

void DelayedMute::request(bool value) {
    boost::unique_lock<boost::mutex> lock(mutex_);
    dm::whenLogging([&] {
        // Appended in place, as in sendDspTuningPayload (GCC 12, -Warray-bounds).
        std::string line = "Enter ";
        line += kRequestBody;
        line += " value: ";
        line += value ? "1" : "0";
        dm::logBuilt(4, line, kRequestBody);
    });
    const Clock::time_point now = now_();
    const bool current = device_.currentMute();
    const bool within = now < lastWrite_ + window_;
    if (state_ == 0) return requestWhenIdle(value, current, within, now);
    const bool running = timer_->IsRunning();
    if (!running) {
        // No expiry will come (the timer refused or its wait failed): start over
        // as idle rather than drop this and every later request.
        state_ = 0;
        return requestWhenIdle(value, current, within, now);
    }
    if (pendingValue_ == value) return;
    if (within) {
        pendingValue_ = value;  // the timer keeps its deadline
        return;
    }
    // The expiry takes the same mutex and Stop joins its thread.
    lock.unlock();
    timer_->Stop();
    lock.lock();
    state_ = 0;
    writeNow(value);
}

void DelayedMute::requestWhenIdle(bool value, bool current, bool within, Clock::time_point now) {
    if (current == value) return;
    if (timer_->IsRunning()) return;
    if (!within) return writeNow(value);
    pendingValue_ = value;
    timer_->Stop();
    const auto elapsed = std::chrono::duration_cast<Millis>(now - lastWrite_).count();
    // Waits only for the rest of the window: 300 ms with 120 ms elapsed gives 180 ms. Elapsed time
    // is cut to whole milliseconds, so the wait errs on the long side.
    timer_->StartOnce([this] { expired(); }, window_.count() - elapsed);
    // The caller still holds the mutex, so even an expiry that fires at once finds 1 here.
    state_ = 1;
}

namespace {
thread_local const DelayedMute* expiringMute = nullptr;
}

bool DelayedMute::expiringHere() const { return expiringMute == this; }

// Nothing may leave the timer thread's callback.
void DelayedMute::expired() {
    DM_TRACE(kExpired);
    // Lets expiringHere recognise this thread, and puts the outer mark back on every way out.
    struct Mark {
        explicit Mark(const DelayedMute* mute) : outer(expiringMute) { expiringMute = mute; }
        ~Mark() { expiringMute = outer; }
        const DelayedMute* outer;
    } mark(this);
    xcptnet([this] {
        boost::lock_guard<boost::mutex> lock(mutex_);
        const bool write = state_ == 1;
        state_ = 0;
        if (write) writeNow(pendingValue_);
    });
}

}  // namespace dm::listeners
