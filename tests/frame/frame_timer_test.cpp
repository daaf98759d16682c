#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>

#if defined(__linux__)
#include <pthread.h>
#endif

#include "frame/library_thread.h"
#include "frame/lifetime.h"
#include "frame/log.h"
#include "frame/timer.h"
#include "frame/timing.h"
#include "support/blocker.h"
#include "sim/host/recording_log.h"
#include "support/wait.h"

namespace frame_timer_test {

using sim::LogLine;
using sim::RecordingLog;
using namespace std::chrono_literals;

namespace {
constexpr const char* kName = "Timer_BaseDeviceListener2_DelayedMuteTimer";
constexpr const char* kBody = "Kessendrale::Timer::start::<lambda_637464cc339e583f4c5c87194a5f078c>::operator ()";
constexpr const char* kWrapper = "Kessendrale::Timer::callback_wrapper";
constexpr const char* kBusy = "Thread: Timer_BaseDeviceListener2_DelayedMuteTimer: unable to acquire lock";
constexpr int64_t kNever = 3600 * 1000;  // a deadline no test reaches

// Holds the timer thread inside the service's run, right after its handler has
// returned from the callback (at the handler's exit line), for a while or until
// let go: the window in which the thread is done with the callback but alive.
class HoldAfterCallback {
public:
    HoldAfterCallback() {
        instance.store(this);
        dm::setLogCallback(&hook);
    }
    ~HoldAfterCallback() {
        letGo();
        dm::setLogCallback(nullptr);
        instance.store(nullptr);
    }
    bool waitHeld() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, sim::kWaitLimit, [&] { return held_; });
    }
    void letGo() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    static void DM_CDECL hook(int level, const char* message, const char* function, const char*) {
        if (level == 5 && std::strcmp(message, "exit ") == 0 && std::strcmp(function, kWrapper) == 0)
            if (HoldAfterCallback* self = instance.load()) self->hold();
    }
    void hold() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (held_) return;  // only the first thread
        held_ = true;
        changed_.notify_all();
        // Bounded, so that a join of this thread only waits, never hangs.
        changed_.wait_for(lock, 500ms, [&] { return released_; });
    }

    static inline std::atomic<HoldAfterCallback*> instance{nullptr};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false, released_ = false;
};

struct TimerTest : ::testing::Test {
    ~TimerTest() override { dm::test::resetTiming(); }
    // The callback has returned and its handler with it.
    bool callbackReturned(size_t times = 1) { return log.waitFor(5, "exit ", kWrapper, times); }
    size_t joiningLines() { return log.countMatching(5, "joining...", "Kessendrale::Timer::stop"); }

    RecordingLog log;  // outlives the timer and its thread
    Kessendrale::Timer timer{kName};
};
}  // namespace

TEST_F(TimerTest, ZeroDelayRunsAtOnceOnANamedThreadOfItsOwn) {
    std::promise<std::thread::id> ran;
    auto ranOn = ran.get_future();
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
    ASSERT_TRUE(sim::ready(ranOn));
    EXPECT_NE(ranOn.get(), std::this_thread::get_id());
    ASSERT_TRUE(callbackReturned());
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(log.countMatching(5, std::string("Thread: ") + kName, kBody), 1u);
#if defined(__linux__)
    EXPECT_EQ(threadName, std::string(kName).substr(0, 15));
#endif
}

// The delay is in milliseconds: a callback armed for 200 runs no earlier than
// 200 ms later on the steady clock (only the lower bound is a property).
TEST_F(TimerTest, DelayIsInMilliseconds) {
    std::promise<std::chrono::steady_clock::time_point> ran;
    auto ranAt = ran.get_future();
    const auto armed = std::chrono::steady_clock::now();
    timer.StartOnce([&] { ran.set_value(std::chrono::steady_clock::now()); }, 200);
    ASSERT_TRUE(sim::ready(ranAt));
    EXPECT_GE(ranAt.get() - armed, std::chrono::milliseconds(200));
    ASSERT_TRUE(callbackReturned());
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
    sim::Blocker first;
    std::atomic<int> firstRuns{0}, second{0};
    timer.StartOnce(first.call([&] { ++firstRuns; }), 0);
    ASSERT_TRUE(first.waitEntered());
    timer.StartOnce([&] { ++second; }, 0);
    EXPECT_TRUE(timer.IsRunning());
    first.letGo();
    ASSERT_TRUE(callbackReturned());
    timer.Stop();  // joins: nothing can run after this
    EXPECT_EQ(firstRuns, 1);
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
    ASSERT_TRUE(sim::ready(firstRan.get_future()));
    ASSERT_TRUE(callbackReturned());
    EXPECT_FALSE(timer.IsRunning());  // false as soon as the callback returned

    sim::Blocker second;
    timer.StartOnce(second.call(), 0);
    ASSERT_TRUE(second.waitEntered());
    EXPECT_EQ(dm::liveLibraryObjectCount(), 1);  // one thread per arming
    second.letGo();
    ASSERT_TRUE(callbackReturned(2));
    timer.Stop();
    EXPECT_EQ(joiningLines(), 0u);  // an ended thread is joined without the line
    EXPECT_EQ(dm::liveLibraryObjectCount(), 0);
}

// Another thread's Stop holds the timer lock while it joins a callback that
// is still running; every public operation then gives up at once.
TEST_F(TimerTest, BusyLockIsNeverWaitedFor) {
    sim::Blocker callback;
    bool runningFromCallback = false;
    // The timer thread does not block on the busy lock either.
    timer.StartOnce(callback.call([&] { runningFromCallback = timer.IsRunning(); }), 0);
    ASSERT_TRUE(callback.waitEntered());
    std::thread stopper([&] { timer.Stop(); });
    ASSERT_TRUE(log.waitFor(5, "joining...", "Kessendrale::Timer::stop"));

    EXPECT_TRUE(timer.IsRunning());
    timer.StartOnce([] {}, 0);
    timer.Stop();
    EXPECT_EQ(log.countMatching(5, kBusy, "Kessendrale::Timer::IsRunning"), 1u);
    EXPECT_EQ(log.countMatching(5, kBusy, "Kessendrale::Timer::StartOnce"), 1u);
    EXPECT_EQ(log.countMatching(5, kBusy, "Kessendrale::Timer::stop"), 1u);

    callback.letGo();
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
    ASSERT_TRUE(sim::ready(result));
    EXPECT_TRUE(result.get());
    ASSERT_TRUE(callbackReturned());
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(joiningLines(), 0u);
}

TEST(Timer, DestroyingAnArmedTimerCancelsAndJoins) {
    RecordingLog log;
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

// A thread that cannot be started leaves the timer idle, not running for ever.
TEST(Timer, FailedThreadStartLeavesTheTimerIdle) {
    RecordingLog log;
    Kessendrale::Timer timer(kName);
    std::atomic<bool> ran{false};
    dm::test::failNextLibraryThread() = true;
    EXPECT_THROW(timer.StartOnce([&] { ran = true; }, 0), boost::thread_resource_error);
    EXPECT_FALSE(timer.IsRunning());
    std::promise<void> second;
    timer.StartOnce([&] { second.set_value(); }, 0);
    EXPECT_TRUE(sim::ready(second.get_future()));
    EXPECT_FALSE(ran);
    timer.Stop();
    EXPECT_EQ(dm::liveLibraryObjectCount(), 0);
}

// The destructor stops the timer with stop's own trace lines, inside its own.
TEST(Timer, DestructorTracesItsStop) {
    RecordingLog log;
    { Kessendrale::Timer timer(kName); }
    EXPECT_TRUE(log.containsInOrder({{6, "entry", "Kessendrale::Timer::~Timer", "<>"},
                                     {6, "entry", "Kessendrale::Timer::stop", "<>"},
                                     {5, "exit ", "Kessendrale::Timer::stop", "<>"},
                                     {5, "exit ", "Kessendrale::Timer::~Timer", "<>"}}))
        << log.dump();
}

// The destructor must not give up on a busy lock and free the timer under a
// running thread: it waits for the lock, then cancels and joins.
TEST(Timer, DestructorWaitsForABusyLock) {
    RecordingLog log;
    auto timer = std::make_unique<Kessendrale::Timer>(kName);
    sim::Blocker callback;
    std::atomic<bool> callbackDone{false};
    timer->StartOnce(callback.call([&] { callbackDone = true; }), 0);
    ASSERT_TRUE(callback.waitEntered());
    Kessendrale::Timer* raw = timer.get();
    std::thread stopper([raw] { raw->Stop(); });  // holds the lock while it joins
    ASSERT_TRUE(log.waitFor(5, "joining...", "Kessendrale::Timer::stop"));
    std::thread releaser([&] {
        log.waitFor(6, "entry", "Kessendrale::Timer::~Timer");
        callback.letGo();
    });
    timer.reset();
    EXPECT_TRUE(callbackDone);
    EXPECT_EQ(log.countMatching(5, kBusy, "Kessendrale::Timer::stop"), 0u);
    releaser.join();
    stopper.join();
    EXPECT_EQ(dm::liveLibraryObjectCount(), 0);
}

// A timer whose first thread is held just after its callback has returned.
struct TimerHeldThread : ::testing::Test {
    void SetUp() override {
        timer.StartOnce([] {}, 0);
        ASSERT_TRUE(hold.waitHeld());
    }
    HoldAfterCallback hold;
    Kessendrale::Timer timer{kName};
};

// The thread is never released unjoined: Stop after the callback returned
// still joins it, so no thread outlives Stop (nor the timer).
TEST_F(TimerHeldThread, StopJoinsAThreadThatIsDoneWithTheCallback) {
    EXPECT_FALSE(timer.IsRunning());
    timer.Stop();
    EXPECT_EQ(dm::liveLibraryObjectCount(), 0);
}

// Re-arming restarts the service only after the previous thread has left it.
TEST_F(TimerHeldThread, RearmJoinsThePreviousThreadFirst) {
    sim::Blocker second;
    timer.StartOnce(second.call(), 0);
    ASSERT_TRUE(second.waitEntered());
    EXPECT_EQ(dm::liveLibraryObjectCount(), 1);  // the held thread is gone
    second.letGo();
    timer.Stop();  // before the blocker goes
}

// Stop right after the callback ran, racing the end of the timer thread.
TEST(TimerStress, StopRightAfterTheCallbackRan) {
    dm::Timing fast = dm::timing();
    fast.timerStopPause = dm::Millis(0);
    dm::test::setTiming(fast);
    Kessendrale::Timer timer(kName);
    for (int i = 0; i < 200; ++i) {
        std::promise<void> ran;
        timer.StartOnce([&] { ran.set_value(); }, 0);
        ASSERT_TRUE(sim::ready(ran.get_future())) << "iteration " << i;
        timer.Stop();
        ASSERT_EQ(dm::liveLibraryObjectCount(), 0) << "iteration " << i;
        ASSERT_FALSE(timer.IsRunning());
    }
    dm::test::resetTiming();
}

}  // namespace frame_timer_test
