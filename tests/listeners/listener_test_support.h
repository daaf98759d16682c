// A host's listener callback that copies every record it gets, a host command
// that records the calls a listener forwards to it, and the record codes as a
// comparable row.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "frame/text.h"
#include "frame/timing.h"
#include "support/foreign_host_command.h"
#include "hostcommand/host_command.h"
#include "listener_interfaces.h"
#include "sim/host/test_device.h"
#include "support/wait.h"

namespace listener_test {

// The mute window (and the timer's stop pause) of the timing table, for one scope.
class ScopedMuteTiming {
public:
    explicit ScopedMuteTiming(dm::Millis window) {
        dm::Timing t = dm::timing();
        t.muteWindow = window;
        t.timerStopPause = dm::Millis{1};
        dm::test::setTiming(t);
    }
    ~ScopedMuteTiming() { dm::test::resetTiming(); }
    ScopedMuteTiming(const ScopedMuteTiming&) = delete;
    ScopedMuteTiming& operator=(const ScopedMuteTiming&) = delete;
};

// The slot and every code field of one record.
struct Codes {
    int slot, category, button, state, event, key, second, presence;
    bool operator==(const Codes&) const = default;
};
inline void PrintTo(const Codes& c, std::ostream* os) {
    *os << "{slot " << c.slot << ", category " << c.category << ", button " << c.button << ", state " << c.state
        << ", event " << c.event << ", key " << c.key << ", second " << c.second << ", presence " << c.presence << "}";
}

// Rows written from the record table: the code in its category's field only.
inline Codes button(int code) { return {0, 1, code, 0, 0, 0, 0, -1}; }
inline Codes state(int code) { return {1, 2, 0, code, 0, 0, 0, -1}; }
inline Codes baseEvent(int code) { return {2, 3, 0, 0, code, 0, 0, -1}; }
inline Codes secondGroup(int code) { return {3, 4, 0, 0, 0, 0, code, -1}; }
inline Codes presence(int code) { return {4, 6, 0, 0, 0, 0, 0, code}; }

struct Received {
    int slot;
    ListenerEventRecord record;
    std::thread::id thread;

    Codes codes() const {
        const auto& r = record;
        return {slot, r.category, r.button, r.stateCode, r.eventCode, r.dialedKey, r.secondGroupCode, r.presenceCode};
    }
    DMString path() const {
        DMString p;
        for (DMChar c : record.devicePath) {
            if (!c) break;
            p += c;
        }
        return p;
    }
};

// Copies each record during the call: it lives only until the call returns.
class RecordingListenerCallback : public IDeviceListenerCallback {
public:
    void deviceListenerCallbackSlot0(const ListenerEventRecord* r) override { add(0, r); }
    void deviceListenerCallbackSlot1(const ListenerEventRecord* r) override { add(1, r); }
    void deviceListenerCallbackSlot2(const ListenerEventRecord* r) override { add(2, r); }
    void deviceListenerCallbackSlot3(const ListenerEventRecord* r) override { add(3, r); }
    void deviceListenerCallbackSlot4(const ListenerEventRecord* r) override { add(4, r); }

    std::vector<Received> all() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    std::vector<Codes> codes() const {
        std::vector<Codes> out;
        for (const auto& r : all()) out.push_back(r.codes());
        return out;
    }
    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_.size();
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.clear();
    }
    // Bounded: false when fewer than n records came within the limit.
    bool waitFor(size_t n, std::chrono::milliseconds limit = sim::kWaitLimit) const {
        std::unique_lock<std::mutex> lock(mutex_);
        return added_.wait_for(lock, limit, [&] { return received_.size() >= n; });
    }

    std::function<void(int slot)> during;  // runs inside the call, after the copy

private:
    void add(int slot, const ListenerEventRecord* r) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back({slot, *r, std::this_thread::get_id()});
        }
        added_.notify_all();
        if (during) during(slot);
    }
    mutable std::mutex mutex_;
    mutable std::condition_variable added_;
    std::vector<Received> received_;
};

// The plug-in's host command, recording each operation a listener forwards
// and answering it with a status of the test's choice.
class RecordingForwardedCommand : public BaseHostCommand2 {
public:
    explicit RecordingForwardedCommand(IDevice* device) : BaseHostCommand2(device) {}

    int setRing(bool on) override { return note("setRing", on); }
    int getAudioState(int* state) override { return out(state, 2), note("getAudioState"); }
    int setAudioState(int state) override { return note("setAudioState", state); }
    int getMute(bool* muted) override {
        if (muted) *muted = deviceMuted;
        return noteQuiet("getMute");
    }
    int getQuickraiseEnabled(bool* on) override { return out(on, true), note("getQuickraiseEnabled"); }
    int setQuickraiseEnabled(bool on) override { return note("setQuickraiseEnabled", on); }
    int getPhoneLine(int* line) override { return out(line, 2), note("getPhoneLine"); }
    int setPhoneLine(int line) override { return note("setPhoneLine", line); }
    int setVOIPCallActive(bool active) override { return note("setVOIPCallActive", active); }
    int setDeviceMute(bool mute) override {
        deviceMuted = mute;  // the headset follows
        return note("setDeviceMute", mute);
    }
    int setActiveLink(int line, bool active) override { return note("setActiveLink", line, active); }
    int isLineActive(int line, bool* active) override { return out(active, true), note("isLineActive", line); }
    int hold(int line, bool on) override { return note("hold", line, on); }
    int getHoldState(int line, bool* held) override { return out(held, true), note("getHoldState", line); }
    int getAudioLinkState(int* state) override { return out(state, 2), note("getAudioLinkState"); }
    int getAudioLocation(int* location) override { return out(location, 3), note("getAudioLocation"); }
    int setInterfaceMixing(int line, int other, bool enable) override {
        return note("setInterfaceMixing", line, other, enable);
    }

    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    void clearCalls() {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.clear();
    }

    int answer = 7;            // the status every recorded operation returns
    std::atomic<bool> deviceMuted{false};  // what getMute reports
    bool recordGetMute = false;

private:
    template <class T, class V>
    static void out(T* p, V v) {
        if (p) *p = static_cast<T>(v);
    }
    template <class... A>
    int note(const char* name, A... args) {
        std::string call = name;
        call += '(';
        [[maybe_unused]] const char* sep = "";
        ((call += sep, call += std::to_string(static_cast<int>(args)), sep = ","), ...);
        call += ')';
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(call);
        return answer;
    }
    int noteQuiet(const char* name) { return recordGetMute ? note(name) : 0; }

    std::mutex mutex_;
    std::vector<std::string> calls_;
};

using dmtest::ForeignHostCommand;

// The listener name that gives the display listener.
inline const DMChar kDisplayName[] = DM_TEXT("BaseDisplayDeviceListener2");

}  // namespace listener_test
