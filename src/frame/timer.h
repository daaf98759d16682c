// One-shot timer: runs a callback once, a given number of milliseconds after it
// is armed, on a thread of its own. Callers are never blocked by it: the public
// operations only try its lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>  // before asio, for C++20 with this Boost

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/system/error_code.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

namespace Kessendrale {

class Timer {
public:
    explicit Timer(const std::string& name);
    // Takes the lock blocking, cancels and joins, so no thread outlives the timer.
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Ignored while running, with a negative delay, or from the timer's own
    // thread. When no thread can be started the exception passes on and the
    // timer stays idle.
    void StartOnce(std::function<void()> callback, std::int64_t milliseconds);
    void Stop();
    // Deadline pending or callback not yet returned (true as well when the lock is busy).
    bool IsRunning();

private:
    // Leaves the timer idle (and passes the exception on) when no thread can be started.
    void start(std::function<void()> callback, std::int64_t milliseconds);
    boost::thread startThread();
    void stop();
    void cancelAndJoin();
    bool is_running() const;
    bool onTimerThread();
    void joinThread(bool announce);
    void callback_wrapper(const boost::system::error_code& error);
    void logBusy(const char* function) const;

    std::string name_;
    boost::asio::io_context service_;
    boost::asio::steady_timer deadline_;
    boost::mutex lock_;        // the timer lock; the public operations only try it
    boost::mutex threadLock_;  // guards thread_; taken only by holders of lock_
    std::function<void()> callback_;
    std::atomic<bool> running_{false};
    boost::thread thread_;
};

}  // namespace Kessendrale
