#include "frame/active_obj.h"

#include "frame/library_thread.h"

ActiveObj::ActiveObj() : thread_(dm::startLibraryThread([this] { loop(); })) {}

ActiveObj::~ActiveObj() {
    send([this] { done_ = true; });
    thread_.join();
}

void ActiveObj::send(const Job& job) {
    unfinished_.fetch_add(1, std::memory_order_relaxed);
    queue_.Enqueue(job);
}

void ActiveObj::loop() {
    while (!done_) {
        {
            Job job;
            queue_.Dequeue(job);
            job();
        }
        unfinished_.fetch_sub(1, std::memory_order_release);
    }
}

ActiveObjExt::ActiveObjExt() : thread_(dm::startLibraryThread([this] { loop(); })) {}

ActiveObjExt::~ActiveObjExt() {
    stop();
    thread_.join();
}

void ActiveObjExt::stop() {
    boost::lock_guard<boost::mutex> lock(mutex_);
    stopped_ = true;
    // Wakes a loop that waits for a job; it is taken out after the stop and so
    // is never run itself.
    queue_.Enqueue([this] {
        boost::lock_guard<boost::mutex> again(mutex_);
        stopped_ = true;
    });
}

bool ActiveObjExt::isBusy() {
    boost::lock_guard<boost::mutex> lock(mutex_);
    return busy_;
}

void ActiveObjExt::loop() {
    for (;;) {
        {
            // Also clears the flag when a stop came while a job ran, so a
            // stopped worker never reads as busy.
            boost::lock_guard<boost::mutex> lock(mutex_);
            busy_ = false;
            if (stopped_) return;
        }
        Job job;
        queue_.Dequeue(job);
        bool run;
        {
            boost::lock_guard<boost::mutex> lock(mutex_);
            run = !stopped_;
            busy_ = run;
        }
        if (run) job();
        // The job is destroyed here, outside the lock: its captures may call
        // back into this worker.
    }
}
