// Worker threads that run queued jobs one at a time, in posting order.
#pragma once

#include <atomic>
#include <functional>

#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include "frame/blocking_queue.h"

using Job = std::function<void()>;
using JobQueue = Kessendrale::BlockingQueue<Job>;

// Jobs must not throw: the loop has no handler. Stopping (the destructor) runs
// every job queued before it.
class ActiveObj {
public:
    ActiveObj();
    ~ActiveObj();
    ActiveObj(const ActiveObj&) = delete;
    ActiveObj& operator=(const ActiveObj&) = delete;

    void send(const Job& job);
    // Whether the caller is the worker thread (which the destructor cannot join).
    bool onWorkerThread() const { return boost::this_thread::get_id() == thread_.get_id(); }
    // No job queued or running: every job sent so far has run and is gone,
    // and what it did is seen by the caller.
    bool idle() const { return unfinished_.load(std::memory_order_acquire) == 0; }

private:
    void loop();

    JobQueue queue_;
    std::atomic<unsigned> unfinished_{0};  // jobs sent and not yet run and destroyed
    bool done_ = false;  // worker thread only: set by the stop job
    boost::thread thread_;
};

// Jobs are posted with queue().Enqueue. stop ends the loop after the job that
// runs, if any; jobs still queued are destroyed unrun.
class ActiveObjExt {
public:
    ActiveObjExt();
    ~ActiveObjExt();
    ActiveObjExt(const ActiveObjExt&) = delete;
    ActiveObjExt& operator=(const ActiveObjExt&) = delete;

    // Does not wait for the worker.
    void stop();
    // True while a job runs; never waits for one.
    bool isBusy();
    // Whether the caller is the worker thread (which the destructor cannot join).
    bool onWorkerThread() const { return boost::this_thread::get_id() == thread_.get_id(); }
    JobQueue& queue() { return queue_; }

private:
    void loop();

    JobQueue queue_;
    boost::mutex mutex_;  // guards the two flags; never held while a job runs
    bool stopped_ = false;
    bool busy_ = false;
    boost::thread thread_;
};
