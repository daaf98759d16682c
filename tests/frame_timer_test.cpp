#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <string>
#include <thread>

#if defined(__linux__)
#include <pthread.h>
#endif

#include "frame/lifetime.h"
#include "frame/timer.h"
#include "frame/timing.h"
#include "sim/log_recorder.h"

using sim::LogLine;
using sim::LogRecorder;
using namespace std::chrono_literals;

namespace {
constexpr const char* kName = "Timer_BaseDeviceListener2_DelayedMuteTimer";
constexpr const char* kBody = "Kessendrale::Timer::start::<lambda_637464cc339e583f4c5c87194a5f078c>::operator ()";
constexpr const char* kWrapper = "Kessendrale::Timer::callback_wrapper";
constexpr const char* kBusy = "Thread: Timer_BaseDeviceListener2_DelayedMuteTimer: unable to acquire lock";
constexpr int64_t kNever = 3600 * 1000;  // a deadline no test reaches

struct TimerTest : ::testing::Test {
    ~TimerTest() override { dm::test::resetTiming(); }
    // The callback has returned and its handler with it.
    bool callbackReturned(size_t times = 1) { return log.waitFor(5, "exit ", kWrapper, times); }
    size_t joiningLines() { return log.countMatching(5, "joining...", "Kessendrale::Timer::stop"); }

    LogRecorder log;  // outlives the timer and its thread
    Kessendrale::Timer timer{kName};
};
}  // namespace

TEST_F(TimerTest, ZeroDelayRunsAtOnceOnANamedThreadOfItsOwn) {
    std::promise<std::thread::id> ran;
    std::string threadName;
    timer.StartOnce(
        [&] {
#if defined(__linux__)
            char name[16] = {};
            pthread_getname_np(pthread_self(), name, sizeof name);
            threadName = name;
#endif
            ran.set_value(std::this_thread::get_id());
        },
        0);
    EXPECT_NE(ran.get_future().get(), std::this_thread::get_id());
    ASSERT_TRUE(callbackReturned());
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(log.countMatching(5, std::string("Thread: ") + kName, kBody), 1u);
#if defined(__linux__)
    EXPECT_EQ(threadName, std::string(kName).substr(0, 15));
#endif
}

TEST_F(TimerTest, NegativeDelayDoesNothing) {
    log.clear();
    timer.StartOnce([] { FAIL(); }, -1);
    EXPECT_EQ(dm::liveLibraryObjectCount(), 0);  // no thread started
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{6, "entry", "Kessendrale::Timer::StartOnce", "<>"},
                                                 {6, "entry", "Kessendrale::Timer::start", "<>"},
                                                 {6, "entry", "Kessendrale::Timer::is_running", "<>"},
                                                 {5, "exit ", "Kessendrale::Timer::is_running", "<>"},
                                                 {5, "exit ", "Kessendrale::Timer::start", "<>"},
                                                 {5, "exit ", "Kessendrale::Timer::StartOnce", "<>"},
                                                 {6, "entry", "Kessendrale::Timer::IsRunning", "<>"},
                                                 {6, "entry", "Kessendrale::Timer::is_running", "<>"},
                                                 {5, "exit ", "Kessendrale::Timer::is_running", "<>"},
                                                 {5, "exit ", "Kessendrale::Timer::IsRunning", "<>"}}));
}

TEST_F(TimerTest, StartOnceWhileRunningIsIgnored) {
    std::latch entered(1), release(1);
    std::atomic<int> first{0}, second{0};
    timer.StartOnce(
        [&] {
            ++first;
            entered.count_down();
            release.wait();
        },
        0);
    entered.wait();
    timer.StartOnce([&] { ++second; }, 0);
    EXPECT_TRUE(timer.IsRunning());
    release.count_down();
    ASSERT_TRUE(callbackReturned());
    timer.Stop();  // joins: nothing can run after this
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(TimerTest, StopBeforeTheDeadlineCancels) {
    std::atomic<bool> ran{false};
    timer.StartOnce([&] { ran = true; }, kNever);
    EXPECT_TRUE(timer.IsRunning());
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(ran);
    EXPECT_EQ(dm::liveLibraryObjectCount(), 0);  // the timer thread was joined
}

TEST_F(TimerTest, RearmsOnceTheCallbackHasReturned) {
    std::promise<void> firstRan;
    timer.StartOnce([&] { firstRan.set_value(); }, 0);
    firstRan.get_future().get();
    ASSERT_TRUE(callbackReturned());
    EXPECT_FALSE(timer.IsRunning());  // false as soon as the callback returned

    std::latch entered(1), release(1);
    timer.StartOnce(
        [&] {
            entered.count_down();
            release.wait();
        },
        0);
    entered.wait();
    // The first thread was joined before the service was restarted: only the
    // new one is alive.
    EXPECT_EQ(dm::liveLibraryObjectCount(), 1);
    release.count_down();
    ASSERT_TRUE(callbackReturned(2));
    timer.Stop();
    EXPECT_EQ(joiningLines(), 0u);  // an ended thread is joined without the line
    EXPECT_EQ(dm::liveLibraryObjectCount(), 0);
}

// Another thread's Stop holds the timer lock while it joins a callback that
// is still running; every public operation then gives up at once.
TEST_F(TimerTest, BusyLockIsNeverWaitedFor) {
    std::latch entered(1), release(1);
    bool runningFromCallback = false;
    timer.StartOnce(
        [&] {
            entered.count_down();
            release.wait();
            runningFromCallback = timer.IsRunning();  // the timer thread does not block either
        },
        0);
    entered.wait();
    std::thread stopper([&] { timer.Stop(); });
    ASSERT_TRUE(log.waitFor(5, "joining...", "Kessendrale::Timer::stop"));

    EXPECT_TRUE(timer.IsRunning());
    timer.StartOnce([] {}, 0);
    timer.Stop();
    EXPECT_EQ(log.countMatching(5, kBusy, "Kessendrale::Timer::IsRunning"), 1u);
    EXPECT_EQ(log.countMatching(5, kBusy, "Kessendrale::Timer::StartOnce"), 1u);
    EXPECT_EQ(log.countMatching(5, kBusy, "Kessendrale::Timer::stop"), 1u);

    release.count_down();
    stopper.join();
    EXPECT_TRUE(runningFromCallback);
    EXPECT_EQ(log.countMatching(5, kBusy, "Kessendrale::Timer::IsRunning"), 2u);
    EXPECT_FALSE(timer.IsRunning());
}

TEST_F(TimerTest, StopFromItsOwnCallbackDoesNotJoin) {
    std::promise<bool> stopped;
    timer.StartOnce(
        [&] {
            timer.Stop();
            stopped.set_value(timer.IsRunning());  // still inside the callback
        },
        0);
    auto result = stopped.get_future();
    ASSERT_EQ(result.wait_for(30s), std::future_status::ready);
    EXPECT_TRUE(result.get());
    ASSERT_TRUE(callbackReturned());
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(joiningLines(), 0u);
}

TEST(Timer, DestroyingAnArmedTimerCancelsAndJoins) {
    LogRecorder log;
    std::atomic<bool> ran{false};
    {
        Kessendrale::Timer timer(kName);
        timer.StartOnce([&] { ran = true; }, kNever);
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(dm::liveLibraryObjectCount(), 0);
    EXPECT_EQ(log.countMatching(6, "entry", "Kessendrale::Timer::Timer"), 1u);
    EXPECT_EQ(log.countMatching(5, "exit ", "Kessendrale::Timer::~Timer"), 1u);
}

// The destructor must not give up on a busy lock and free the timer under a
// running thread: it waits for the lock, then cancels and joins.
TEST(Timer, DestructorWaitsForABusyLock) {
    LogRecorder log;
    auto timer = std::make_unique<Kessendrale::Timer>(kName);
    std::latch entered(1), release(1);
    std::atomic<bool> callbackDone{false};
    timer->StartOnce(
        [&] {
            entered.count_down();
            release.wait();
            callbackDone = true;
        },
        0);
    entered.wait();
    Kessendrale::Timer* raw = timer.get();
    std::thread stopper([raw] { raw->Stop(); });  // holds the lock while it joins
    ASSERT_TRUE(log.waitFor(5, "joining...", "Kessendrale::Timer::stop"));
    std::thread releaser([&] {
        log.waitFor(6, "entry", "Kessendrale::Timer::~Timer");
        release.count_down();
    });
    timer.reset();
    EXPECT_TRUE(callbackDone);
    EXPECT_EQ(log.countMatching(5, kBusy, "Kessendrale::Timer::stop"), 0u);
    releaser.join();
    stopper.join();
    EXPECT_EQ(dm::liveLibraryObjectCount(), 0);
}

// Arming and stopping back to back: the stopping side always joins the timer
// thread itself, so none is left running after Stop returns.
TEST(TimerStress, StopAlwaysLeavesNoThreadBehind) {
    dm::Timing fast = dm::timing();
    fast.timerStopPause = dm::Millis(0);
    dm::test::setTiming(fast);
    Kessendrale::Timer timer(kName);
    std::atomic<int> runs{0};
    for (int i = 0; i < 300; ++i) {
        timer.StartOnce([&] { ++runs; }, 0);
        timer.Stop();  // races the handler, which used to release the thread
        ASSERT_EQ(dm::liveLibraryObjectCount(), 0) << "iteration " << i;
        ASSERT_FALSE(timer.IsRunning());
    }
    EXPECT_LE(runs, 300);
    dm::test::resetTiming();
}
