// Host calls, display input and dialed keys of one display device at once:
// run under ThreadSanitizer, a race between the host thread and the
// input-report thread shows up here.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "event_records.h"
#include "frame/exports.h"
#include "hostcommand_interfaces.h"
#include "listener_test_support.h"
#include "listeners/display_listener.h"
#include "sim/rigs/listener_road.h"
#include "sim/host/recording_log.h"

namespace display_listener_stress_test {

namespace {

using namespace listener_test;

std::vector<uint8_t> displayText(uint8_t value) {
    std::vector<uint8_t> r{sim::kPipeReportId, 0xFF, 1, 0x0F, 1, 5, 0, 5, 0, value, 'A', 0, 'B', 0};
    r.resize(64, 0);
    return r;
}

void runStress(bool listenersComeAndGo) {
    sim::RecordingLog log;
    sim::ListenerRoad road;
    ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents, &GetDeviceListener, kDisplayName));
    auto* display = dynamic_cast<IDisplayDeviceListener*>(road.listenerObject);
    auto* object = dynamic_cast<BaseDisplayDeviceListener2*>(road.listenerObject);
    RecordingListenerCallback host;
    ASSERT_EQ(road.listener->regCbDeviceListener(&host), 0);
    auto* cache = dynamic_cast<IHostCommandInternal2*>(road.road.command);
    ASSERT_NE(cache, nullptr);
    constexpr int kRounds = 150;

    std::thread hostCalls([&] {
        for (int i = 0; i < kRounds; ++i) {
            display->SetLocale(0x0409);
            display->SetMultiCallState(0, nullptr);
            (void)display->displayListenerSlot7();
            const DMString text = display->displayListenerSlot8();
            (void)text;
        }
    });
    std::thread input([&] {
        for (int i = 0; i < kRounds; ++i) {
            road.road.base.sendInput(displayText(uint8_t(i)));
            if (i % 3 == 0) road.pressTalk();
        }
    });
    std::thread listeners([&] {
        for (int i = 0; listenersComeAndGo && i < kRounds / 5; ++i) {
            IDeviceListenerDisposable* other = GetDeviceListener(road.road.device.get(), kDisplayName);
            if (other) other->Release();
        }
    });
    std::thread keys([&] {
        BaseEventRecord key{};
        key.code = 26;
        for (int i = 0; i < kRounds; ++i) {
            cache->cacheDialedKey(i % 10);
            object->onBaseEventReceived(&key);
        }
    });
    hostCalls.join();
    input.join();
    listeners.join();
    keys.join();
    EXPECT_TRUE(road.waitIdle());
    EXPECT_GT(host.size(), 0u);
    road.close();
}

TEST(DisplayListenerStress, HostCallsDisplayInputAndDialedKeysAtOnce) { runStress(false); }

// Listeners made and released while callbacks run on other threads: each is
// published only once its counting wrapper is whole and withdrawn before it is
// taken apart, so no callback meets a vtable pointer being written.
TEST(DisplayListenerStress, WithListenersComingAndGoing) { runStress(true); }

}  // namespace

}  // namespace display_listener_stress_test
