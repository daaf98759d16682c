// The only door to the operating system. Windows builds call Win32; elsewhere a
// small stand-in answers the way the plug-in expects Windows to.
#pragma once

#include <cstdint>

#include "dm_types.h"

namespace dm::platform {

constexpr uint32_t kLocaleShortDate = 0x1F;
constexpr uint32_t kLocaleTimeFormat = 0x1003;

// GetLocaleInfoW: capacity 0 asks for the length (characters, terminator included);
// returns 0 on failure, with the reason in lastError().
int getLocaleInfo(uint32_t locale, uint32_t item, DMChar* buffer, int capacity);
uint32_t lastError();

// Names the calling thread for debuggers and tools (cut to what the OS accepts).
void setThreadName(const char* name);

// GetVersionExW: the system's major and minor version; false (outputs untouched)
// when the call fails. The stand-in answers 10.0.
bool windowsVersion(uint32_t& major, uint32_t& minor);

namespace test {
// Tests only (platform_testseam.cpp, which the shipped library does not hold).
// Makes the first (length) or second (text) locale call fail with error 87; 0 clears.
void failLocaleCall(int which);
// Makes windowsVersion answer the given version, or fail for a negative major;
// clearVersion() goes back to asking the system.
void fakeVersion(int major, int minor);
void clearVersion();
}  // namespace test

}  // namespace dm::platform
