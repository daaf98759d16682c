// Every case of dm_tests starts from the process state that a fresh process
// has, so that any set of cases runs in one process in any order: after each
// case the plug-in's process-wide state goes back through its test seams.
// A case that runs past kCaseLimit is named and its process ended, so that a
// hang in a process of many cases says which case hung.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "frame/library_thread.h"
#include "frame/log.h"
#include "frame/observable.h"
#include "frame/timing.h"
#include "platform/platform.h"
#include "zt/session/process_state.h"
#if !defined(_WIN32)
#include "platform/mixer_fake.h"
#endif

namespace {

// Far above the slowest case under the slowest runner (TSan, Wine).
constexpr std::chrono::seconds kCaseLimit{120};

void putProcessStateBack() {
    dm::zt::test::forgetDevices();
    dm::test::resetTiming();
    dm::setLogCallback(nullptr);
    dm::platform::test::clearVersion();
    dm::platform::test::failLocaleCall(0);
    dm::test::failNextLibraryThread().store(false);
    detail::test::between_count_and_check.store(nullptr);
#if !defined(_WIN32)
    dm::platform::test::unloadFakeMixers();
#endif
}

class CaseIsolation final : public testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const testing::UnitTest&) override {
        watchdog_ = std::thread([this] { watch(); });
    }
    void OnTestStart(const testing::TestInfo& info) override {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = std::string(info.test_suite_name()) + "." + info.name();
        deadline_ = std::chrono::steady_clock::now() + kCaseLimit;
        changed_.notify_all();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        // After the fixture is gone: nothing of the case still uses the state.
        putProcessStateBack();
        std::lock_guard<std::mutex> lock(mutex_);
        running_.clear();
        changed_.notify_all();
    }
    void OnTestProgramEnd(const testing::UnitTest&) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ended_ = true;
            changed_.notify_all();
        }
        // No thread of the runner's left at exit (under Wine one could hold the exit up).
        if (watchdog_.joinable()) watchdog_.join();
    }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!ended_) {
            if (running_.empty()) {
                changed_.wait(lock);
            } else if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && !running_.empty() &&
                       std::chrono::steady_clock::now() >= deadline_) {
                std::fprintf(stderr, "\n[  HUNG    ] %s: still running after %lld s; the process is ended\n",
                             running_.c_str(), static_cast<long long>(kCaseLimit.count()));
                std::fflush(stderr);
                std::fflush(stdout);
                std::_Exit(3);
            }
        }
    }

    std::thread watchdog_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string running_;  // the case under way, empty between cases
    std::chrono::steady_clock::time_point deadline_;
    bool ended_ = false;
};

// Before main: gtest's own main then runs with the listener in place.
const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new CaseIsolation);
    return true;
}();

}  // namespace
