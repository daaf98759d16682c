#include "zt/session/process_state.h"

#include "zt/session/controller.h"

namespace dm::zt {
namespace {
// One object, so its members are built in declaration order and torn down in reverse.
ProcessState processState;
}  // namespace

ProcessState& state() { return processState; }

#ifdef _GLIBCXX_USE_PTHREAD_COND_CLOCKWAIT
void ResponseSignal::notify_all() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++notifications_;
    }
    condition_.notify_all();
}

bool ResponseSignal::waitUntil(std::unique_lock<ResponseMutex>& lock, Clock::time_point until) {
    // mutex_ is taken before responseMutex is let go: a notification that
    // follows a store under responseMutex counts after `seen`.
    std::unique_lock<std::mutex> inner(mutex_);
    const uint64_t seen = notifications_;
    lock.unlock();
    const bool notified = condition_.wait_until(inner, until, [&] { return notifications_ != seen; });
    inner.unlock();
    lock.lock();
    return notified;
}
#else
void ResponseSignal::notify_all() { condition_.notify_all(); }

bool ResponseSignal::waitUntil(std::unique_lock<ResponseMutex>& lock, Clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - Clock::now());
    if (left.count() <= 0) return false;
    // Boost measures a relative wait on its monotonic clock.
    return condition_.timed_wait(lock, boost::posix_time::microseconds(left.count()));
}
#endif

ResponseSignal& responseReceivedFor(const DMString& path) {
    std::lock_guard<ResponseMutex> lock(processState.responseMutex);
    return processState.responseReceivedByPath.try_emplace(path).first->second;
}

void setConnectedDeviceHooks(const ConnectedDeviceHooks& hooks) {
    std::lock_guard<std::mutex> lock(processState.connectedHooksMutex);
    processState.connectedHooks = hooks;
}

ConnectedDeviceHooks connectedDeviceHooks() {
    std::lock_guard<std::mutex> lock(processState.connectedHooksMutex);
    return processState.connectedHooks;
}
}  // namespace dm::zt
