// The listener's mute writes on the real one-shot timer: outcomes and order,
// with the window shortened where a test waits for an expiry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/timing.h"
#include "listener_test_support.h"
#include "listeners/device_listener.h"
#include "sim/host/recording_log.h"

namespace mute_timer_test {

using namespace listener_test;
using Calls = std::vector<std::string>;

namespace {
class MuteTimer : public ::testing::Test {
protected:
    explicit MuteTimer(dm::Millis window = dm::Millis{1000}) : timing(window) { device.hostCommand = &host; }

    // The device writes seen so far, once at least n have come.
    Calls writesOnce(size_t n) {
        sim::eventually([&] { return writes().size() >= n; });
        return writes();
    }
    Calls writes() {
        Calls w;
        for (const auto& c : host.calls())
            if (c.rfind("setDeviceMute", 0) == 0) w.push_back(c);
        return w;
    }

    ScopedMuteTiming timing;
    sim::RecordingLog log;
    sim::TestDevice device;
    RecordingForwardedCommand host{&device};
};

struct MuteTimerShort : MuteTimer {
    MuteTimerShort() : MuteTimer(dm::Millis{60}) {}
};
}  // namespace

TEST_F(MuteTimerShort, HeldValueIsWrittenByTheExpiryAfterTheImmediateOne) {
    BaseDeviceListener2 listener(&device);
    EXPECT_EQ(listener.setMute(true), 0);
    EXPECT_EQ(listener.setMute(false), 0);
    EXPECT_EQ(writesOnce(2), (Calls{"setDeviceMute(1)", "setDeviceMute(0)"}));
    // Until the timer has left its callback a request is dropped (the timer
    // still runs); after it, the next request is written.
    ASSERT_TRUE(log.waitFor(5, "exit ", "Kessendrale::Timer::callback_wrapper")) << log.dump();
    EXPECT_FALSE(listener.mutePending(nullptr));
    EXPECT_EQ(listener.setMute(true), 0);
    EXPECT_EQ(writesOnce(3), (Calls{"setDeviceMute(1)", "setDeviceMute(0)", "setDeviceMute(1)"}));
}

TEST_F(MuteTimer, ReleasingTheListenerDropsThePendingValue) {
    auto* listener = new BaseDeviceListener2(&device);
    listener->setMute(true);
    listener->setMute(false);
    ASSERT_TRUE(listener->mutePending(nullptr));  // well inside the 1000 ms window
    listener->Release();  // joins the timer: nothing can write after this
    EXPECT_EQ(writes(), Calls{"setDeviceMute(1)"});
    EXPECT_EQ(log.countMatching(6, "entry", "BaseDeviceListener2::DelayedMuteTimerExpired"), 0u);
}

TEST_F(MuteTimer, WithoutDeviceAttributesNothingIsWrittenButThePacingRuns) {
    device.failAttributes = true;
    BaseDeviceListener2 listener(&device);
    listener.setMute(true);
    EXPECT_FALSE(listener.mutePending(nullptr));
    host.deviceMuted = true;  // as if the write had reached it
    listener.setMute(false);
    EXPECT_TRUE(listener.mutePending(nullptr));
    EXPECT_TRUE(writes().empty());
}

TEST_F(MuteTimer, RequestEqualToTheDeviceStateIsDropped) {
    host.deviceMuted = true;
    BaseDeviceListener2 listener(&device);
    listener.setMute(true);
    EXPECT_FALSE(listener.mutePending(nullptr));
    EXPECT_TRUE(writes().empty());
}

// The one test at the real window; only the order of events is asserted.
TEST_F(MuteTimer, SmokeAtTheRealWindow) {
    ASSERT_EQ(dm::timing().muteWindow, dm::Millis{1000});
    BaseDeviceListener2 listener(&device);
    listener.setMute(true);
    listener.setMute(false);
    bool value = true;
    EXPECT_TRUE(listener.mutePending(&value));
    EXPECT_FALSE(value);
    EXPECT_EQ(writes(), Calls{"setDeviceMute(1)"});
    EXPECT_EQ(writesOnce(2), (Calls{"setDeviceMute(1)", "setDeviceMute(0)"}));
    EXPECT_TRUE(sim::eventually([&] { return !listener.mutePending(nullptr); }));
}

}  // namespace mute_timer_test
