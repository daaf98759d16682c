// Win32 side of the platform layer.
#if defined(_WIN32)
#include <windows.h>

#include <atomic>

#include "platform/platform.h"
#include "platform/platform_detail.h"

static_assert(dm::platform::kLocaleShortDate == LOCALE_SSHORTDATE &&
              dm::platform::kLocaleTimeFormat == LOCALE_STIMEFORMAT);

namespace dm::platform {

int getLocaleInfo(uint32_t locale, uint32_t item, DMChar* buffer, int capacity) {
    int which = capacity == 0 ? 1 : 2;
    if (detail::failingLocaleCall.load() == which) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return GetLocaleInfoW(static_cast<LCID>(locale), static_cast<LCTYPE>(item), buffer, capacity);
}

uint32_t lastError() { return static_cast<uint32_t>(GetLastError()); }

namespace {
constexpr DWORD kThreadNameException = 0x406D1388;
// Set on the thread that raises, for the length of its raise: the handler
// consumes only that raise.
thread_local bool raisingThreadName = false;
std::atomic<uint32_t> threadNamesEnded{0};

LONG CALLBACK consumeThreadName(EXCEPTION_POINTERS* info) {
    if (raisingThreadName && info && info->ExceptionRecord &&
        info->ExceptionRecord->ExceptionCode == kThreadNameException) {
        threadNamesEnded.fetch_add(1, std::memory_order_relaxed);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}
}  // namespace

uint32_t detail::threadNameRaisesEnded() { return threadNamesEnded.load(std::memory_order_relaxed); }

void setThreadName(const char* name) {
    // The debugger convention: exception 0x406D1388 carries the thread's name.
    // An attached debugger takes it first; without one, our own handler ends
    // it, and is there only while the raise runs (an unloaded library leaves
    // no handler behind).
#pragma pack(push, 8)
    struct ThreadNameInfo {
        DWORD type;
        LPCSTR name;
        DWORD threadId;
        DWORD flags;
    } info{0x1000, name ? name : "", static_cast<DWORD>(-1), 0};
#pragma pack(pop)
    PVOID handler = AddVectoredExceptionHandler(1, &consumeThreadName);
    if (!handler) return;  // nothing would end the raise
    raisingThreadName = true;
    RaiseException(kThreadNameException, 0, sizeof(info) / sizeof(ULONG_PTR), reinterpret_cast<const ULONG_PTR*>(&info));
    raisingThreadName = false;
    RemoveVectoredExceptionHandler(handler);
}

namespace detail {
bool systemVersion(uint32_t& major, uint32_t& minor) {
    OSVERSIONINFOW info{};
    static_assert(sizeof(info) == 276, "the wide version record");
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExW(&info)) return false;
    major = info.dwMajorVersion;
    minor = info.dwMinorVersion;
    return true;
}
}  // namespace detail

}  // namespace dm::platform

#endif
