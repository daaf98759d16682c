// Host-thread listener calls, device events and mute-timer expiries at once;
// meant for ThreadSanitizer. Asserts outcomes only, never durations.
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

namespace listener_stress_test {

using namespace listener_test;

TEST(ListenerStress, HostCallsEventsAndExpiriesTogether) {
    // At 2 ms, held mutes can expire while the threads are still running. The inner block destroys
    // everything that uses the timing before the destructor resets it.
    ScopedMuteTiming timing(dm::Millis{2});
    {
        sim::RecordingLog log;
        sim::TestDevice device;
        RecordingForwardedCommand host{&device};
        device.hostCommand = &host;
        auto* listener = new BaseDeviceListener2(&device);
        // Only steady stays registered throughout, so its records can be counted exactly. What
        // churn receives depends on the interleaving and is not asserted.
        RecordingListenerCallback steady, churn;
        ASSERT_EQ(listener->regCbDeviceListener(&steady), 0);

        constexpr int kRounds = 300;
        std::atomic<bool> go{false};
        // Holds every thread until all four exist, so their loops overlap instead of running one
        // after another.
        auto wait = [&] {
            while (!go.load()) std::this_thread::yield();
        };
        std::thread hostThread([&] {
            wait();
            for (int i = 0; i < kRounds; ++i) {
                // Rounds 0 to 3 ask for false, true, true, false, so the listener sees both
                // repeated and changed values.
                listener->setMute(i % 3 != 0);
                bool muted;
                listener->getMute(&muted);
                listener->hold(1, i % 2 == 0);
                if (i % 2) {
                    // Round 0 unregisters a callback that was never registered, and round 299
                    // leaves churn registered, so churn has to outlive the listener.
                    listener->regCbDeviceListener(&churn);
                } else {
                    listener->unregCbDeviceListener(&churn);
                }
                // Thirty pauses in 300 rounds stretch the loop well past the 2 ms window, giving
                // the timer room to expire between requests.
                if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        std::thread headset([&] {  // presses mute on the device itself
            wait();
            for (int i = 0; i < kRounds; ++i) {
                // The load and the store are separate atomic steps, so a forwarded setDeviceMute
                // can land between them; no assertion depends on the resulting value.
                host.deviceMuted = !host.deviceMuted;
                std::this_thread::yield();
            }
        });
        std::thread inputThread([&] {
            wait();
            for (int i = 0; i < kRounds; ++i) {
                ButtonEventRecord mute{};
                mute.code = 5;
                mute.flag = i % 2 == 0;
                listener->onMuteStateChanged(&mute);
                ButtonEventRecord talk{};
                talk.code = 7;
                listener->onButtonPressed(&talk);
            }
        });
        std::thread hostLarkspur([&] {
            wait();
            for (int i = 0; i < kRounds; ++i) listener->larkspurListenerSlot1(i % 2 == 0);
        });
        go = true;
        hostThread.join();
        headset.join();
        inputThread.join();
        hostLarkspur.join();
        // Comes after every join, since no thread may still be calling the listener once it is
        // released.
        listener->Release();  // with a value possibly pending

        const auto got = steady.all();
        // Each round brings steady one mute, one button and one larkspur record: 3 * 300 = 900.
        // The host thread's own calls add none.
        ASSERT_EQ(got.size(), 3u * kRounds);
        int mutes = 0, buttons = 0, larkspur = 0;
        for (const auto& r : got) {
            const Codes c = r.codes();
            if (c == state(5) || c == state(6)) ++mutes;
            if (c == button(7)) ++buttons;
            if (c == state(29) || c == state(30)) ++larkspur;
        }
        EXPECT_EQ(mutes, kRounds);
        EXPECT_EQ(buttons, kRounds);
        EXPECT_EQ(larkspur, kRounds);
    }
}

// The same through the exports: the headset's reports on the input-report
// thread, the host's requests on its own, the timer's expiries on its own.
TEST(ListenerStress, ThroughTheRoad) {
    ScopedMuteTiming timing(dm::Millis{2});
    {
        sim::RecordingLog log;
        sim::ListenerRoad road;
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents, &GetDeviceListener));
        RecordingListenerCallback host;
        ASSERT_EQ(road.listener->regCbDeviceListener(&host), 0);
        constexpr int kPresses = 60;
        std::atomic<bool> stop{false};
        std::thread hostThread([&] {
            // Runs until told to stop rather than for a fixed count, so requests keep coming
            // however long the presses take.
            for (int i = 0; !stop.load(); ++i) {
                road.listener->setMute(i % 2 == 0);
                bool muted;
                road.listener->getMute(&muted);
                std::this_thread::yield();
            }
        });
        for (int i = 0; i < kPresses; ++i) {
            road.pressMute();
            road.pressTalk();
        }
        // Waiting before stop is set keeps host requests competing with the last presses, and
        // completes the records counted below.
        ASSERT_TRUE(road.waitIdle());
        stop = true;
        hostThread.join();
        int mutes = 0, talks = 0;
        for (const Codes& c : host.codes()) {
            // Host writes also change the headset's state, so whether a press reports 5 or 6 is
            // unpredictable; only their sum is fixed.
            mutes += c == state(5) || c == state(6);
            talks += c == button(7);
        }
        EXPECT_EQ(mutes, kPresses);
        EXPECT_EQ(talks, kPresses);
        // The callback was declared after the road and is destroyed first, so the road is closed
        // while it still exists.
        road.close();
    }
}

}  // namespace listener_stress_test
