#include "frame/observable.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

namespace detail {
namespace {
// The subscriber calls this thread is inside, innermost first.
thread_local call_frame* innermostCall = nullptr;

// One wait point for every list: cancels that wait for a running call are
// rare, and a fire pays only an atomic load when nobody waits.
std::atomic<int> waiters{0};
boost::mutex waitMutex;
boost::condition_variable waitDone;
}  // namespace

void wait_for_calls(subscription_flags& flags) {
    ++waiters;
    {
        boost::unique_lock<boost::mutex> lock(waitMutex);
        while (flags.in_call.load() != 0) waitDone.wait(lock);
    }
    --waiters;
}

void calls_done() {
    // Either a waiter registered before this load and is woken under the lock,
    // or it registers later and then sees the counter at 0.
    if (waiters.load() == 0) return;
    boost::lock_guard<boost::mutex> lock(waitMutex);
    waitDone.notify_all();
}

call_frame::call_frame(const subscription_flags* flags) : flags_(flags), outer_(innermostCall) {
    innermostCall = this;
}

call_frame::~call_frame() { innermostCall = outer_; }

int test::cancels_waiting() { return waiters.load(); }

bool is_calling(const subscription_flags* flags) {
    for (const call_frame* f = innermostCall; f; f = f->outer_)
        if (f->flags_ == flags) return true;
    return false;
}
}  // namespace detail

namespace dm {
int translateSubscribeResult(int listResult) {
    switch (listResult) {
        case 0: return DM_RESULT_ILLEGAL_ARGUMENT;
        case 1: return DM_RESULT_NOT_FOUND;
        case 4: return DM_RESULT_SUCCESS;
        default: return DM_RESULT_FAIL;
    }
}
}  // namespace dm
