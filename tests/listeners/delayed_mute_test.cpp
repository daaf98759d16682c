// The delayed-mute window on a scripted clock and timer: every request and
// expiry, in order, with the writes that reach the device and the timer calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listeners/delayed_mute.h"
#include "sim/host/recording_log.h"

namespace delayed_mute_test {

using dm::listeners::DelayedMute;
using namespace std::chrono_literals;

namespace {

std::chrono::microseconds gNow{0};  // the scripted clock, from an arbitrary origin
dm::Clock::time_point fakeNow() { return dm::Clock::time_point{} + std::chrono::hours(1) + gNow; }

struct Trail {
    std::vector<std::string> entries;
    void add(std::string s) { entries.push_back(std::move(s)); }
};

// Runs the callback only when told; reports running from StartOnce until the
// callback has returned, as the real timer does.
class FakeTimer : public dm::listeners::OneShot {
public:
    explicit FakeTimer(Trail& trail) : trail_(trail) {}
    bool IsRunning() override { return running; }
    void Stop() override {
        trail_.add("Stop");
        running = false;
        callback_ = nullptr;
    }
    void StartOnce(std::function<void()> callback, std::int64_t ms) override {
        trail_.add("StartOnce " + std::to_string(ms));
        if (refuse || running || ms < 0) return;
        callback_ = std::move(callback);
        running = true;
    }
    // The deadline passes.
    void expire() {
        ASSERT_TRUE(running);
        auto cb = std::move(callback_);
        cb();
        running = false;
    }
    bool running = false;
    bool refuse = false;

private:
    Trail& trail_;
    std::function<void()> callback_;
};

// Follows every write, like a headset does.
class Headset : public dm::listeners::MuteDevice {
public:
    explicit Headset(Trail& trail) : trail_(trail) {}
    bool currentMute() override { return muted; }
    void writeMuteNow(bool value) override {
        trail_.add(std::string("write ") + (value ? "muted" : "unmuted"));
        muted = value;
    }
    bool muted = false;

private:
    Trail& trail_;
};

class DelayedMuteTest : public ::testing::Test {
protected:
    DelayedMuteTest() {
        gNow = 0us;
        auto t = std::make_unique<FakeTimer>(trail);
        timer = t.get();
        window = std::make_unique<DelayedMute>(headset, std::move(t), dm::Millis{1000}, &fakeNow);
    }
    void at(std::chrono::microseconds t) { gNow = t; }
    std::vector<std::string> take() { return std::exchange(trail.entries, {}); }

    Trail trail;
    Headset headset{trail};
    FakeTimer* timer = nullptr;
    std::unique_ptr<DelayedMute> window;
};

using Steps = std::vector<std::string>;
}  // namespace

TEST_F(DelayedMuteTest, FirstRequestAfterConstructionIsWrittenAtOnce) {
    window->request(true);
    EXPECT_EQ(take(), Steps{"write muted"});
    EXPECT_FALSE(window->pending(nullptr));
}

TEST_F(DelayedMuteTest, NewestValueInsideTheWindowWaitsForTheRestOfIt) {
    window->request(true);  // 0 ms
    at(200ms);
    window->request(false);
    EXPECT_EQ(take(), (Steps{"write muted", "Stop", "StartOnce 800"}));
    bool value = true;
    EXPECT_TRUE(window->pending(&value));
    EXPECT_FALSE(value);
    at(500ms);
    window->request(true);  // replaces the pending value; the deadline stays
    EXPECT_EQ(take(), Steps{});
    at(1000ms);
    timer->expire();
    EXPECT_EQ(take(), Steps{"write muted"});
    EXPECT_FALSE(window->pending(nullptr));
}

TEST_F(DelayedMuteTest, RequestEqualToTheDeviceStateWhileIdleNeitherWritesNorMovesTheWindow) {
    window->request(true);
    at(600ms);
    window->request(true);
    at(1000ms);  // 1000 ms after the write, not after the dropped request
    window->request(false);
    EXPECT_EQ(take(), (Steps{"write muted", "write unmuted"}));
}

TEST_F(DelayedMuteTest, WindowEndsExactlyAtItsLength) {
    window->request(true);
    at(999999us);
    window->request(false);
    EXPECT_EQ(take(), (Steps{"write muted", "Stop", "StartOnce 1"}));  // 999.999 ms counts as 999
    timer->expire();
    at(1999998us);
    window->request(true);  // the expiry's write at 999.999 ms restarted the window
    EXPECT_EQ(take(), (Steps{"write unmuted", "Stop", "StartOnce 1"}));
}

TEST_F(DelayedMuteTest, RequestExactlyOneWindowAfterTheLastWriteIsWrittenAtOnce) {
    window->request(true);
    at(1000ms);
    window->request(false);
    EXPECT_EQ(take(), (Steps{"write muted", "write unmuted"}));
}

TEST_F(DelayedMuteTest, RequestEqualToThePendingValueChangesNothingAndTheTimerFiresOnce) {
    window->request(true);
    at(100ms);
    window->request(false);
    at(300ms);
    window->request(false);
    EXPECT_EQ(take(), (Steps{"write muted", "Stop", "StartOnce 900"}));
    timer->expire();
    EXPECT_EQ(take(), Steps{"write unmuted"});
}

TEST_F(DelayedMuteTest, AfterAnExpiryTheWindowRunsFromTheExpiry) {
    window->request(true);
    at(400ms);
    window->request(false);
    at(1000ms);
    timer->expire();
    at(1500ms);
    window->request(true);
    EXPECT_EQ(take(), (Steps{"write muted", "Stop", "StartOnce 600", "write unmuted", "Stop", "StartOnce 500"}));
    timer->expire();
    EXPECT_EQ(take(), Steps{"write muted"});
}

// The timer's deadline has not been handled yet when the window is already over.
TEST_F(DelayedMuteTest, PendingRequestOutsideTheWindowStopsTheTimerAndWritesAtOnce) {
    window->request(true);
    at(500ms);
    window->request(false);
    at(1200ms);
    window->request(true);
    EXPECT_EQ(take(), (Steps{"write muted", "Stop", "StartOnce 500", "Stop", "write muted"}));
    EXPECT_FALSE(window->pending(nullptr));
}

TEST_F(DelayedMuteTest, IdleRequestWhileTheTimerStillReportsRunningIsDropped) {
    window->request(true);
    timer->running = true;  // an expiry has set idle but not yet returned
    at(2000ms);
    window->request(false);
    EXPECT_EQ(take(), Steps{"write muted"});
}

TEST_F(DelayedMuteTest, ExpiryWhileIdleWritesNothing) {
    window->request(true);
    take();
    window->expired();
    EXPECT_EQ(take(), Steps{});
}

// A refused arming leaves no expiry to come: the next request starts over as
// idle instead of being dropped with every later one.
TEST_F(DelayedMuteTest, PendingWithoutARunningTimerHandlesTheRequestAsIdle) {
    window->request(true);
    at(100ms);
    timer->refuse = true;
    window->request(false);
    EXPECT_TRUE(window->pending(nullptr));
    EXPECT_EQ(take(), (Steps{"write muted", "Stop", "StartOnce 900"}));

    timer->refuse = false;
    at(300ms);
    window->request(false);  // inside the window: armed again, stopped first
    EXPECT_EQ(take(), (Steps{"Stop", "StartOnce 700"}));
    timer->expire();
    EXPECT_EQ(take(), Steps{"write unmuted"});

    timer->refuse = true;
    at(1100ms);
    window->request(true);
    at(2500ms);
    window->request(true);  // outside the window: written at once
    EXPECT_EQ(take(), (Steps{"Stop", "StartOnce 200", "write muted"}));
    EXPECT_FALSE(window->pending(nullptr));
}

TEST_F(DelayedMuteTest, DestroyingTheWindowDropsThePendingValue) {
    window->request(true);
    at(100ms);
    window->request(false);
    take();
    window.reset();
    EXPECT_EQ(take(), Steps{});
    EXPECT_TRUE(headset.muted);
}

TEST_F(DelayedMuteTest, EachRequestLogsItsValueUnderTheBodysName) {
    sim::RecordingLog log;
    window->request(true);
    window->request(false);
    const std::string name = "BaseDeviceListener2::setMute::<lambda_5b7e0c2d9a41f8e36c1d4b07a2e95f13>::operator ()";
    EXPECT_TRUE(log.containsInOrder({{4, "Enter " + name + " value: 1", name, "<>"},
                                     {4, "Enter " + name + " value: 0", name, "<>"}}))
        << log.dump();
}

}  // namespace delayed_mute_test
