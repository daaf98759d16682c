// Call control end to end, as a host drives it: GetHostCommand,
// GetDeviceEvents and GetDeviceListener for one simulated device; the headset
// presses its buttons through input reports on the base's input-report thread,
// the host's listener callback gets the listener records in order, and the
// host's mute requests reach the headset as output reports.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "frame/exports.h"
#include "frame/timing.h"
#include "listener_test_support.h"
#include "listeners/device_listener.h"
#include "sim/rigs/listener_road.h"
#include "sim/host/recording_log.h"

namespace listener_road_test {

using namespace listener_test;
using Reports = std::vector<sim::Bytes>;

namespace {
// Report 0x23 carries the output value usage 0xB5 alone, as 16 bits (2 mute,
// 1 unmute), padded to the device's 64-byte output reports.
sim::Bytes muteReport(uint8_t value) {
    sim::Bytes r{0x23, value, 0x00};
    r.resize(64, 0);
    return r;
}
const sim::Bytes kMuteReport = muteReport(2);
const sim::Bytes kUnmuteReport = muteReport(1);

class ListenerRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents, &GetDeviceListener));
        ASSERT_EQ(road.listener->regCbDeviceListener(&host), 0);
    }
    void TearDown() override {
        road.waitIdle();
        road.close();
    }
    // The listener behind the host's pointer: its pending mute is visible to tests.
    BaseDeviceListener2& listenerObject() { return *dynamic_cast<BaseDeviceListener2*>(road.listenerObject); }
    // Sent and handled: the host's callback has run for everything so far.
    void settle() { ASSERT_TRUE(road.waitIdle()); }

    sim::RecordingLog log;  // outlives every thread of the road
    sim::ListenerRoad road;
    RecordingListenerCallback host;
};
}  // namespace

TEST_F(ListenerRoad, CallAnsweredMutedAndEndedFromTheHeadset) {
    road.pressTalk();          // answer
    road.setAudioLink(true);
    road.setVoipTalk(true);
    road.pressMute();          // mute
    road.pressMute();          // unmute
    road.pressTalk();          // end
    road.setAudioLink(false);
    road.setVoipTalk(false);
    settle();
    EXPECT_EQ(host.codes(), (std::vector<Codes>{button(7), state(1), baseEvent(2), state(5), state(6), button(7),
                                                state(2)}));
    const DMString path = sim::wide(road.road.device->path);
    for (const auto& r : host.all()) {
        EXPECT_NE(r.thread, std::this_thread::get_id());  // the input-report thread
        EXPECT_EQ(r.path(), path);
    }
    EXPECT_TRUE(road.muteWrites().empty());  // the headset's own mute writes nothing back
}

TEST_F(ListenerRoad, HostMuteReachesTheHeadsetAsOutputReports) {
    EXPECT_EQ(road.listener->setMute(true), 0);
    EXPECT_EQ(road.muteWrites(), Reports{kMuteReport});
    EXPECT_TRUE(road.headsetMuted());
    bool muted = false;
    EXPECT_EQ(road.listener->getMute(&muted), 0);
    EXPECT_TRUE(muted);
    EXPECT_EQ(road.listener->setMute(true), 0);  // the headset's state already: dropped
    EXPECT_EQ(road.muteWrites(), Reports{kMuteReport});
    settle();
    EXPECT_EQ(host.size(), 0u);  // a host write is no headset event
}

// The real window: wide margins, and only the order of writes is asserted.
TEST_F(ListenerRoad, HeadsetMuteWhileAHostValueWaitsDoesNotCancelIt) {
    ASSERT_EQ(dm::timing().muteWindow, dm::Millis{1000});
    road.listener->setMute(true);
    road.listener->setMute(false);  // inside the window: held
    ASSERT_TRUE(listenerObject().mutePending(nullptr));
    road.pressMute();  // the headset unmutes itself meanwhile
    settle();
    EXPECT_EQ(host.codes(), std::vector<Codes>{state(6)});
    EXPECT_TRUE(listenerObject().mutePending(nullptr));  // the device's state is not consulted while a value waits
    ASSERT_TRUE(sim::eventually([&] { return road.muteWrites().size() == 2; }));
    EXPECT_EQ(road.muteWrites(), (Reports{kMuteReport, kUnmuteReport}));
    EXPECT_FALSE(road.headsetMuted());
}

TEST_F(ListenerRoad, HeadsetMuteThatMeetsTheHostsRequestLeavesNothingToWrite) {
    ASSERT_EQ(dm::timing().muteWindow, dm::Millis{1000});
    road.listener->setMute(true);
    road.pressMute();  // unmuted
    road.pressMute();  // muted again
    settle();
    road.listener->setMute(true);  // inside the window, equal to the headset: dropped
    EXPECT_FALSE(listenerObject().mutePending(nullptr));
    road.listener->setMute(false);  // inside the window: held for the rest of it
    EXPECT_TRUE(listenerObject().mutePending(nullptr));
    ASSERT_TRUE(sim::eventually([&] { return road.muteWrites().size() == 2; }));
    EXPECT_EQ(road.muteWrites(), (Reports{kMuteReport, kUnmuteReport}));
    EXPECT_EQ(host.codes(), (std::vector<Codes>{state(6), state(5)}));
}

// A handler under way on the input-report thread holds up the release until
// it has returned, so the listener never goes while it still runs.
TEST_F(ListenerRoad, ReleaseWaitsForAHandlerUnderWay) {
    sim::Latch inCallback(1), releasing(1);
    std::atomic<bool> callbackReturned{false}, releasedAfterReturn{false};
    host.during = [&](int) {
        inCallback.count_down();
        (void)releasing.wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // lets the release reach its wait
        callbackReturned = true;
    };
    road.pressMute();
    ASSERT_TRUE(inCallback.wait());
    std::thread releaser([&] {
        releasing.count_down();
        road.listenerObject->Release();
        releasedAfterReturn = callbackReturned.load();
    });
    releaser.join();
    road.listenerObject = nullptr;
    road.listener = nullptr;
    EXPECT_TRUE(releasedAfterReturn);
    settle();
}

// ZT events from the base, decoded by the events object, reach the host as
// the listener's records: each against the code of the listener's tables.
TEST_F(ListenerRoad, ZtEventsFromTheBaseArriveAsListenerRecords) {
    namespace szt = sim::zt;
    auto& base = road.road.base;
    base.sendEvent(0x0200, {szt::boolean(true)});          // headset state: 13
    base.sendEvent(0x0200, {szt::boolean(false)});         // 14
    base.sendEvent(0x0806, {szt::u8(9), szt::u8(9), szt::u8(0)});  // signal level 0 is param1 2: 17
    base.sendEvent(0x0E05, {szt::boolean(true)});          // receive audio on: second group 20
    base.sendEvent(0x0E03, {szt::boolean(false)});         // transmit audio off: second group 23
    base.sendEvent(0x0E09, {szt::boolean(true)});          // audio path: 31
    base.sendEvent(0x0816, {szt::u8(1)});                  // kind 16: no listener code
    // Battery: 7, fired from the events object's worker after the reports before it.
    base.sendEvent(0x0A1C, {szt::u8(3), szt::u8(5), szt::boolean(true), szt::u16(7), szt::boolean(false)});
    settle();
    ASSERT_TRUE(host.waitFor(7));
    EXPECT_EQ(host.codes(), (std::vector<Codes>{state(13), state(14), state(17), secondGroup(20), secondGroup(23),
                                                state(31), state(7)}));
}

}  // namespace listener_road_test
