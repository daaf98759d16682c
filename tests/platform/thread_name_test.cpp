// Naming a thread raises the debugger's exception 0x406D1388, debugger or not;
// without a debugger the plug-in's own handler ends it while the raise runs,
// and consumes nothing else. (The threads runtime has a handler of its own for
// the code, added at start-up; the test's handler goes in front of it, right
// behind the plug-in's, which is added when the raise starts.)
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>

#include <atomic>
#include <thread>

#include "platform/platform.h"
#include "platform/platform_detail.h"

namespace {
constexpr DWORD kThreadName = 0x406D1388;
std::atomic<int> reachedAfter{0};
std::atomic<int> otherCodes{0};

// Right behind the plug-in's handler: it sees what that one lets pass.
LONG CALLBACK afterThePlugins(EXCEPTION_POINTERS* info) {
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    if (code == kThreadName) {
        ++reachedAfter;
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    if (code == 0xE0000001) {
        ++otherCodes;
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

struct Behind {
    PVOID handle = AddVectoredExceptionHandler(1, &afterThePlugins);
    Behind() {
        reachedAfter = 0;
        otherCodes = 0;
    }
    ~Behind() { RemoveVectoredExceptionHandler(handle); }
};
}  // namespace

TEST(ThreadName, TheRaiseEndsInThePluginsOwnHandlerOnAnyThread) {
    Behind behind;
    ASSERT_NE(behind.handle, nullptr);
    ASSERT_FALSE(IsDebuggerPresent());
    const uint32_t before = dm::platform::detail::threadNameRaisesEnded();
    dm::platform::setThreadName("Timer_BaseDeviceListener2_DelayedMuteTimer");
    std::thread other([] { dm::platform::setThreadName("worker"); });
    other.join();
    EXPECT_EQ(dm::platform::detail::threadNameRaisesEnded() - before, 2u);
    EXPECT_EQ(reachedAfter.load(), 0);

    // The handler is there only while the raise runs: a raise of the same code
    // by anyone else afterwards, and any other code, pass it by.
    const ULONG_PTR info[4] = {0x1000, reinterpret_cast<ULONG_PTR>("host"), static_cast<ULONG_PTR>(-1), 0};
    RaiseException(kThreadName, 0, 4, info);
    RaiseException(0xE0000001, 0, 0, nullptr);
    EXPECT_EQ(reachedAfter.load(), 1);
    EXPECT_EQ(otherCodes.load(), 1);
    EXPECT_EQ(dm::platform::detail::threadNameRaisesEnded() - before, 2u);
}

// On a thread of its own and without a name, the raise leaves the process running.
TEST(ThreadName, TheRaiseWithoutAnyOtherHandlerLeavesTheProcessRunning) {
    std::thread named([] { dm::platform::setThreadName("Timer_BaseDeviceListener2_DelayedMuteTimer"); });
    named.join();
    dm::platform::setThreadName(nullptr);
    SUCCEED();
}
#endif

namespace thread_name_test {

}  // namespace thread_name_test
