#include "frame/timer.h"

#include <chrono>
#include <sstream>
#include <thread>

#include <boost/asio/error.hpp>
#include <boost/system/system_error.hpp>
#include <boost/thread/lock_guard.hpp>

#include "frame/library_thread.h"
#include "frame/log.h"
#include "frame/timing.h"
#include "platform/platform.h"

namespace Kessendrale {
namespace {
constexpr const char* threadBodyName =
    "Kessendrale::Timer::start::<lambda_637464cc339e583f4c5c87194a5f078c>::operator ()";
}  // namespace

Timer::Timer(const std::string& name) : name_(name), deadline_(service_) { DM_TRACE("Kessendrale::Timer::Timer"); }

Timer::~Timer() {
    DM_TRACE("Kessendrale::Timer::~Timer");
    // stop, with its trace lines, but waiting for the lock: a busy lock must
    // not let the timer go under its thread.
    DM_TRACE("Kessendrale::Timer::stop");
    boost::lock_guard<boost::mutex> lock(lock_);
    cancelAndJoin();
}

void Timer::logBusy(const char* function) const {
    dm::whenLogging([&] {
        std::ostringstream line;
        line << "Thread: " << name_ << ": unable to acquire lock";
        logStreamTrace(line, function);
    });
}

void Timer::StartOnce(std::function<void()> callback, std::int64_t milliseconds) {
    DM_TRACE("Kessendrale::Timer::StartOnce");
    boost::unique_lock<boost::mutex> lock(lock_, boost::try_to_lock);
    if (!lock.owns_lock()) return logBusy("Kessendrale::Timer::StartOnce");
    start(std::move(callback), milliseconds);
}

void Timer::Stop() {
    DM_TRACE("Kessendrale::Timer::Stop");
    stop();
}

bool Timer::IsRunning() {
    DM_TRACE("Kessendrale::Timer::IsRunning");
    boost::unique_lock<boost::mutex> lock(lock_, boost::try_to_lock);
    if (!lock.owns_lock()) {
        logBusy("Kessendrale::Timer::IsRunning");
        return true;
    }
    return is_running();
}

bool Timer::onTimerThread() {
    boost::lock_guard<boost::mutex> guard(threadLock_);
    return thread_.get_id() == boost::this_thread::get_id();
}

void Timer::joinThread(bool announce) {
    boost::lock_guard<boost::mutex> guard(threadLock_);
    if (!thread_.joinable()) return;
    if (announce) dm::logLine(5, "joining...", "Kessendrale::Timer::stop", "<>");
    thread_.join();
}

// Runs with lock_ held.
void Timer::start(std::function<void()> callback, std::int64_t milliseconds) {
    DM_TRACE("Kessendrale::Timer::start");
    if (is_running() || onTimerThread() || milliseconds < 0) return;
    // The previous thread has returned from the callback but may still be
    // inside the service's run; it must be gone before the service restarts.
    joinThread(false);
    callback_ = std::move(callback);
    deadline_.expires_after(std::chrono::milliseconds(milliseconds));
    running_ = true;
    deadline_.async_wait([this](const boost::system::error_code& error) { callback_wrapper(error); });
    boost::thread body;
    try {
        body = startThread();
    } catch (...) {
        // No thread will ever run the wait: take it back here, so that the
        // timer is idle again rather than running for ever.
        deadline_.cancel();
        service_.restart();
        service_.poll();
        running_ = false;
        throw;
    }
    boost::lock_guard<boost::mutex> guard(threadLock_);
    thread_ = std::move(body);
}

boost::thread Timer::startThread() {
    return dm::startLibraryThread([this] {
        DM_TRACE(threadBodyName);
        dm::whenLogging([&] {
            std::ostringstream line;
            line << "Thread: " << name_;
            logStreamTrace(line, threadBodyName);
        });
        dm::platform::setThreadName(name_.c_str());
        try {
            service_.restart();
            service_.run();
        } catch (const boost::system::system_error& e) {
            dm::whenLogging([&] {
                std::ostringstream text;
                text << "Exception: " << e.what();
                logStreamTrace(text, threadBodyName);
            });
        }
    });
}

void Timer::stop() {
    DM_TRACE("Kessendrale::Timer::stop");
    boost::unique_lock<boost::mutex> lock(lock_, boost::try_to_lock);
    if (!lock.owns_lock()) return logBusy("Kessendrale::Timer::stop");
    cancelAndJoin();
}

// Runs with lock_ held: by stop, or by the destructor, which waits for it.
void Timer::cancelAndJoin() {
    // Expiring now cancels a pending wait; its handler runs on the timer thread.
    deadline_.expires_at(boost::asio::steady_timer::clock_type::now());
    std::this_thread::sleep_for(dm::timing().timerStopPause);
    if (onTimerThread()) return;  // inside the callback: the thread ends by itself
    // A thread still running the callback (or left by a failed wait) is joined
    // with the line; one that has only to leave the service is joined quietly.
    joinThread(running_);
    running_ = false;
}

bool Timer::is_running() const {
    DM_TRACE("Kessendrale::Timer::is_running");
    return running_;
}

void Timer::callback_wrapper(const boost::system::error_code& error) {
    DM_TRACE("Kessendrale::Timer::callback_wrapper");
    if (error == boost::asio::error::operation_aborted) {
        running_ = false;
    } else if (!error) {
        callback_();
        running_ = false;
    }
    // Any other error: the timer keeps reporting running until stopped.
}

}  // namespace Kessendrale
