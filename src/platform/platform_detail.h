// What each system's side of the platform layer supplies to the shared part.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

namespace dm::platform::detail {
// The system's own version answer, without the test override.
bool systemVersion(uint32_t& major, uint32_t& minor);

// What the tests' seams (platform_testseam.cpp, not in the shipped library)
// set: the locale call that fails (0 none), the version answered instead of
// the system's.
extern std::atomic<int> failingLocaleCall;
extern std::mutex fakeMutex;
extern std::optional<std::pair<int, int>> fakedVersion;
}  // namespace dm::platform::detail

#if defined(_WIN32)
namespace dm::platform::detail {
// The 64-bit tick count made from the 32-bit one, for systems without
// GetTickCount64; and the count the DLL's runtime is given (the system's
// where it has one).
uint64_t tickCountFrom32Bits();
using TickCount64Fn = unsigned long long(__stdcall*)();
unsigned long long __stdcall tickCount64();
// Thread-name raises that the plug-in's own handler ended.
uint32_t threadNameRaisesEnded();
}  // namespace dm::platform::detail
#endif
