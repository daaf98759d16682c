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
uint64_t tickCountFrom32Bits() {
    // GetTickCount wraps every 49.7 days: a count below the last one seen is
    // a wrap. The last count is read before the clock, so a count another
    // thread stored meanwhile is never mistaken for one.
    static std::atomic<uint64_t> last{0};
    uint64_t seen = last.load();
    for (;;) {
        const uint32_t now = GetTickCount();
        uint64_t next = (seen & ~uint64_t{0xFFFFFFFF}) | now;
        if (now < static_cast<uint32_t>(seen)) next += uint64_t{1} << 32;
        if (last.compare_exchange_weak(seen, next)) return next;
    }
}

namespace {
std::atomic<TickCount64Fn> systemTickCount64{nullptr};
std::atomic<bool> tickCount64Asked{false};
}  // namespace

ULONGLONG WINAPI tickCount64() {
    if (!tickCount64Asked.load(std::memory_order_acquire)) {
        HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        FARPROC found = kernel ? GetProcAddress(kernel, "GetTickCount64") : nullptr;
        systemTickCount64.store(reinterpret_cast<TickCount64Fn>(reinterpret_cast<void*>(found)));
        tickCount64Asked.store(true, std::memory_order_release);
    }
    if (TickCount64Fn f = systemTickCount64.load()) return f();
    return tickCountFrom32Bits();
}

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

// The threads runtime that mingw-w64 links in calls GetTickCount64 directly,
// which Windows 5.x lacks: its import slot is answered here instead, so the
// DLL does not import the function and finds it at run time where it exists.
extern "C" {
extern dm::platform::detail::TickCount64Fn dm_imp_GetTickCount64 __asm__("__imp__GetTickCount64@0");
dm::platform::detail::TickCount64Fn dm_imp_GetTickCount64 = &dm::platform::detail::tickCount64;
}
#endif
