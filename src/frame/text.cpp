/*
 * Turns status codes, call states and numbers into text, and converts between host strings and
 * byte strings. These conversions are independent of each other. The two locale getters share one
 * helper that asks the platform for a length and then for the text; if either request fails, the
 * caller gets an empty string and the error goes only to the log.
 */
#include "frame/text.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "frame/log.h"
#include "platform/platform.h"

std::string dmResultToString(int status) {
    switch (status) {
        case 0: return "DM_RESULT_SUCCESS";
        case 1: return "DM_RESULT_FAIL";
        case 2: return "DM_RESULT_BUFFER_TOO_SMALL";
        case 3: return "DM_RESULT_ILLEGAL_ARGUMENT";
        case 4: return "DM_RESULT_NOT_FOUND";
        case 5: return "DM_RESULT_NOT_SUPPORTED";
        default: return "ERROR";
    }
}

std::string mobileCallStateToString(int state) {
    switch (state) {
        case MOBILE_CALL_STATE_IDLE: return "MOBILE_CALL_STATE_IDLE";
        case MOBILE_CALL_STATE_INCOMING: return "MOBILE_CALL_STATE_INCOMING";
        case MOBILE_CALL_STATE_OUTGOING: return "MOBILE_CALL_STATE_OUTGOING";
        case MOBILE_CALL_STATE_ONCALL: return "MOBILE_CALL_STATE_ONCALL";
        case MOBILE_CALL_STATE_CALLER_ID: return "MOBILE_CALL_STATE_CALLER_ID";
        default: return "Unknown Mobile call state";
    }
}

int intToHexWide(int value, DMChar* buffer, int capacity) {
    if (!buffer || capacity < 1) return -1;
    static const char digits[] = "0123456789ABCDEF";
    uint32_t v = static_cast<uint32_t>(value);
    int pos = 0;
    // Digits come out lowest first, so 0x1F is stored as F, 1 and the reverse below makes it 1F.
    // Zero skips the loop.
    while (v != 0) {
        buffer[pos++] = static_cast<DMChar>(digits[v % 16]);
        v /= 16;
        // Keeps one unit free for the terminator: 0x1F needs a capacity of 3. On failure the
        // buffer is left unterminated with its digits still reversed, so it must not be read as
        // text.
        if (pos >= capacity) return -1;
    }
    buffer[pos] = 0;
    std::reverse(buffer, buffer + pos);
    return 0;
}

std::string wideToAscii(const DMString& text) {
    std::string out;
    for (DMChar c : text)
        if (static_cast<uint32_t>(c) < 128) out.push_back(static_cast<char>(c));
    return out;
}

DMString asciiToWide(const std::string& text) {
    DMString out;
    out.reserve(text.size());
    for (unsigned char c : text) out.push_back(static_cast<DMChar>(c));
    return out;
}

DMString boundedWide(const DMChar* text, size_t capacity) {
    DMString out;
    if (!text || capacity == 0) return out;
    // The unit at capacity - 1 is never read, so a text without a terminator still ends in bounds.
    for (size_t i = 0; i + 1 < capacity && text[i] != 0; ++i) out.push_back(text[i]);
    return out;
}

namespace {
DMString localeFormat(uint32_t locale, uint32_t item, const char* name) {
    DMString result;
    // A null buffer of size 0 asks only for the needed length.
    int length = dm::platform::getLocaleInfo(locale, item, nullptr, 0);
    if (length == 0) {
        dm::whenLogging([&] {
            std::ostringstream s;
            s << name << " GetLocaleInfo[1] FAILED. err=" << dm::platform::lastError();
            logStreamError(s, name);
        });
    } else {
        std::vector<DMChar> buffer(static_cast<size_t>(length), 0);
        if (dm::platform::getLocaleInfo(locale, item, buffer.data(), length) != 0) {
            // Stops at the first zero unit, which keeps the terminator out of the string's length.
            result = boundedWide(buffer.data(), buffer.size());
        } else {
            dm::whenLogging([&] {
                std::ostringstream s;
                s << name << " GetLocaleInfo[2] FAILED. size=" << 0 << ", err=" << dm::platform::lastError();
                logStreamError(s, name);
            });
        }
    }
    dm::whenLogging([&] {
        std::ostringstream s;
        s << name << " return format=";
        // Only the log line is narrowed to low bytes: 0x5E74 prints as 0x74, a t, while the
        // returned string keeps the full unit.
        for (DMChar c : result) s << static_cast<char>(static_cast<uint32_t>(c) & 0xFF);
        logStreamInfo(s, name, "<>");
    });
    return result;
}
}  // namespace

DMString GetShortDateFormat(uint32_t locale) {
    return localeFormat(locale, dm::platform::kLocaleShortDate, "GetShortDateFormat");
}

DMString GetShortTimeFormat(uint32_t locale) {
    return localeFormat(locale, dm::platform::kLocaleTimeFormat, "GetShortTimeFormat");
}
