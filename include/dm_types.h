// Shared host-facing types: status codes, log callback, report types, text unit.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define DM_CDECL __cdecl
#else
#define DM_CDECL
#endif

// Host-facing text is 16-bit units (UTF-16) on every target.
#if defined(_WIN32)
using DMChar = wchar_t;
#else
using DMChar = char16_t;
#endif
static_assert(sizeof(DMChar) == 2, "host text is 16-bit");

// A host-text literal in the target's 16-bit unit type.
#if defined(_WIN32)
#define DM_TEXT(s) L##s
#else
#define DM_TEXT(s) u##s
#endif

enum DMResult : int {
    DM_RESULT_SUCCESS = 0,
    DM_RESULT_FAIL = 1,
    DM_RESULT_BUFFER_TOO_SMALL = 2,
    DM_RESULT_ILLEGAL_ARGUMENT = 3,
    DM_RESULT_NOT_FOUND = 4,
    DM_RESULT_NOT_SUPPORTED = 5,
    // Beyond the host's list: the device did not send the answer asked for in time.
    DM_RESULT_NO_RESPONSE = 6,
};

// level, message, function, context
typedef void(DM_CDECL* LogCallback)(int level, const char* message, const char* function, const char* context);

enum HidReportType : int {
    HID_REPORT_INPUT = 0,
    HID_REPORT_OUTPUT = 1,
    HID_REPORT_FEATURE = 2,
};
