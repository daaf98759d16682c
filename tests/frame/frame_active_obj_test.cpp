/*
 * Checks the blocking job queue and the two workers that run jobs from it on a thread of their
 * own. They differ in how they end: ActiveObj's destructor first runs everything queued, while
 * ActiveObjExt's stop() lets the running job finish and drops the rest. To make the timing
 * certain, the tests hold the worker inside a Blocker job, queue more work or call stop() behind
 * it, and then let go. What jobs recorded is read after the worker's scope has ended, which needs
 * no lock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "frame/active_obj.h"
#include "frame/lifetime.h"
#include "support/blocker.h"
#include "sim/host/recording_log.h"
#include "support/wait.h"

namespace frame_active_obj_test {

using sim::LogLine;
using sim::RecordingLog;
using namespace std::chrono_literals;

namespace {
// Joins string literals, so `op` must be a literal itself. The template's name is spelled out as
// fixed text, which keeps the expected trace the same on each platform.
#define QUEUE_NAME(op) "Kessendrale::BlockingQueue<class std::function<void __cdecl(void)> >::" op
constexpr const char* kCtor = QUEUE_NAME("BlockingQueue");
constexpr const char* kEnqueue = QUEUE_NAME("Enqueue");
constexpr const char* kDequeue = QUEUE_NAME("Dequeue");

// Jobs record their number here; read after the worker is gone or under the lock.
struct Ran {
    std::mutex mutex;
    std::vector<int> order;
    // The job captures `this`, so a Ran has to outlive the worker; the tests declare it before the
    // worker's scope.
    Job job(int n) {
        return [this, n] {
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(n);
        };
    }
};
}  // namespace

TEST(ActiveObjBlockingQueue, TracesEachOperationUnderItsName) {
    // Installed before the queue is built, since the constructor's own two lines are part of the
    // expected trace.
    RecordingLog log;
    JobQueue queue;
    queue.Enqueue([] {});
    Job job;
    queue.Dequeue(job);
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{6, "entry", kCtor, "<>"},
                                                 {5, "exit ", kCtor, "<>"},
                                                 {6, "entry", kEnqueue, "<>"},
                                                 {5, "exit ", kEnqueue, "<>"},
                                                 {6, "entry", kDequeue, "<>"},
                                                 {5, "exit ", kDequeue, "<>"}}));
}

TEST(ActiveObjBlockingQueue, FirstInFirstOut) {
    Ran ran;
    JobQueue queue;
    for (int n : {1, 2, 3}) queue.Enqueue(ran.job(n));
    for (int i = 0; i < 3; ++i) {
        Job job;
        queue.Dequeue(job);
        job();
    }
    EXPECT_EQ(ran.order, (std::vector<int>{1, 2, 3}));
}

TEST(ActiveObjBlockingQueue, DequeueReturnsOnlyAfterAnotherThreadsEnqueue) {
    RecordingLog log;
    JobQueue queue;
    std::promise<void> ranJob;
    auto done = ranJob.get_future();
    std::thread consumer([&] {
        Job job;
        queue.Dequeue(job);
        job();
    });
    // The entry line shows that the consumer has reached Dequeue, so the check below is not passed
    // merely because the thread had not started.
    ASSERT_TRUE(log.waitFor(6, "entry", kDequeue));
    EXPECT_EQ(done.wait_for(0s), std::future_status::timeout);  // nothing queued yet
    queue.Enqueue([&] { ranJob.set_value(); });
    done.get();
    consumer.join();
}

TEST(ActiveObj, RunsEveryJobQueuedBeforeItsDestructionInOrderOnItsThread) {
    Ran ran;
    std::thread::id jobThread;
    {
        sim::Blocker first;  // the others queue up behind it; outlives the worker
        ActiveObj worker;
        worker.send(first.call([&] { jobThread = std::this_thread::get_id(); }));
        for (int n : {1, 2, 3}) worker.send(ran.job(n));
        // Lets go with three jobs still queued and leaves the scope at once, so the destructor has
        // to wait for them instead of discarding them.
        first.letGo();
    }
    EXPECT_EQ(ran.order, (std::vector<int>{1, 2, 3}));
    EXPECT_NE(jobThread, std::this_thread::get_id());
}

TEST(ActiveObj, IdleOnlyOnceEveryJobSentHasRunAndBeenDestroyed) {
    sim::Latch destroying(1), finishDestroying(1);
    sim::Blocker first;  // outlives the worker
    ActiveObj worker;
    EXPECT_TRUE(worker.idle());
    worker.send(first.call());
    ASSERT_TRUE(first.waitEntered());
    EXPECT_FALSE(worker.idle());  // a job runs
    {
        // The second job's capture is destroyed last on the worker, and holds
        // the worker there until the test lets go.
        std::shared_ptr<int> capture(new int(0), [&](int* p) {
            delete p;
            destroying.count_down();
            (void)finishDestroying.wait();
        });
        // The lambda takes its own copy, and the test's copy ends with the block while the first
        // job still blocks. The worker's copy is therefore the last one, and its deleter runs
        // there.
        worker.send([capture] { (void)capture; });
    }
    first.letGo();
    ASSERT_TRUE(destroying.wait());
    EXPECT_FALSE(worker.idle());  // run, but not yet gone
    finishDestroying.count_down();
    // Polled, because the worker still has to return from the deleter after the count-down.
    EXPECT_TRUE(sim::eventually([&] { return worker.idle(); }));
}

TEST(ActiveObjExt, StopLetsTheRunningJobFinishAndDropsTheQueuedOnes) {
    Ran ran;
    auto second = std::make_shared<int>(2);
    auto third = std::make_shared<int>(3);
    // Weak pointers show whether the dropped jobs were destroyed without keeping their captures
    // alive.
    std::weak_ptr<int> secondSeen = second, thirdSeen = third;
    bool firstFinished = false;
    {
        sim::Blocker first;  // outlives the worker
        ActiveObjExt worker;
        worker.queue().Enqueue(first.call([&] { firstFinished = true; }));
        // The first job must have left the queue before stop(), or it would be dropped with the
        // others.
        ASSERT_TRUE(first.waitEntered());
        worker.queue().Enqueue([&ran, p = std::move(second)] { ran.job(*p)(); });
        worker.queue().Enqueue([&ran, p = std::move(third)] { ran.job(*p)(); });
        worker.stop();
        first.letGo();
    }
    EXPECT_TRUE(firstFinished);
    EXPECT_TRUE(ran.order.empty());
    EXPECT_TRUE(secondSeen.expired());  // destroyed unrun, not leaked
    EXPECT_TRUE(thirdSeen.expired());
}

TEST(ActiveObjExt, BusyWhileAJobRunsAndNotWhileItWaits) {
    RecordingLog log;
    ActiveObjExt worker;
    // Waits for the first Dequeue entry; the later wait for a second one means the job is over and
    // the loop has come round.
    ASSERT_TRUE(log.waitFor(6, "entry", kDequeue, 1));
    EXPECT_FALSE(worker.isBusy());

    sim::Blocker job;
    worker.queue().Enqueue(job.call());
    ASSERT_TRUE(job.waitEntered());
    EXPECT_TRUE(worker.isBusy());
    job.letGo();
    ASSERT_TRUE(log.waitFor(6, "entry", kDequeue, 2));  // back to waiting
    EXPECT_FALSE(worker.isBusy());
}

TEST(ActiveObjExt, NotBusyOnceStoppedWhileAJobRan) {
    ActiveObjExt worker;
    sim::Blocker job;
    worker.queue().Enqueue(job.call());
    ASSERT_TRUE(job.waitEntered());
    worker.stop();
    // stop() has returned while the job is still held, so it neither waits for the job nor clears
    // the busy state.
    EXPECT_TRUE(worker.isBusy());
    job.letGo();
    // The loop ends after this job without waiting again; it must not read as
    // busy for ever.
    EXPECT_TRUE(sim::eventually([&] { return !worker.isBusy(); }));
}

TEST(ActiveObjExt, StopTwiceThenPostThenDestroyIsHarmless) {
    Ran ran;
    {
        ActiveObjExt worker;
        worker.stop();
        worker.stop();
        // A job posted after stop() is accepted but not run, and the destructor must still return.
        worker.queue().Enqueue(ran.job(1));
        EXPECT_FALSE(worker.isBusy());
    }
    EXPECT_TRUE(ran.order.empty());
}

template <class Worker>
class ActiveObjWorkerThreadCount : public ::testing::Test {};
using WorkerKinds = ::testing::Types<ActiveObj, ActiveObjExt>;
TYPED_TEST_SUITE(ActiveObjWorkerThreadCount, WorkerKinds);

TYPED_TEST(ActiveObjWorkerThreadCount, ThreadKeepsTheLibraryLoadedForItsWholeLife) {
    // The count is process-wide, so a leftover from an earlier test would make the exact numbers
    // below meaningless.
    ASSERT_EQ(dm::liveLibraryObjectCount(), 0);
    {
        TypeParam worker;
        // Read straight after construction with no wait for the thread, so the count cannot depend
        // on the new thread having been scheduled.
        EXPECT_EQ(dm::liveLibraryObjectCount(), 1);  // counted before it starts
        EXPECT_FALSE(dm::canUnload());
    }
    // The destructor may return only when the thread has ended and been counted out, since the
    // library could be unloaded right after.
    EXPECT_EQ(dm::liveLibraryObjectCount(), 0);
    EXPECT_TRUE(dm::canUnload());
}

}  // namespace frame_active_obj_test
