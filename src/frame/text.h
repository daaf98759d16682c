// Value-to-text helpers for log lines, version texts and locale formats.
#pragma once

#include <cstdint>
#include <string>

#include "dm_types.h"

using DMString = std::basic_string<DMChar>;

enum MobileCallState : int {
    MOBILE_CALL_STATE_IDLE = 0,
    MOBILE_CALL_STATE_INCOMING = 1,
    MOBILE_CALL_STATE_OUTGOING = 2,
    MOBILE_CALL_STATE_ONCALL = 3,
    MOBILE_CALL_STATE_CALLER_ID = 4,
};

std::string dmResultToString(int status);
std::string mobileCallStateToString(int state);
// Upper-case hex, no padding; 0 gives the empty text. -1 when it does not fit
// (or no buffer); the value is taken as unsigned 32-bit.
int intToHexWide(int value, DMChar* buffer, int capacity);
// Keeps the characters below 128 and drops the rest.
std::string wideToAscii(const DMString& text);
DMString GetShortDateFormat(uint32_t locale);
DMString GetShortTimeFormat(uint32_t locale);

// Widens an ASCII literal or text to host text, each byte zero-extended. The
// ZT text settings sign-extend their bytes instead (getText,
// zt/settings/accessor_frame.h): a device's byte 0xE9 is 0xFFE9 there.
DMString asciiToWide(const std::string& text);
// Copies at most capacity - 1 units of a host text and terminates it.
DMString boundedWide(const DMChar* text, size_t capacity);
