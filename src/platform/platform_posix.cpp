// Stand-in for the Win32 calls on systems without them.
#if !defined(_WIN32)
#include <pthread.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/platform_detail.h"

namespace dm::platform {
namespace {
constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
constexpr uint32_t ERROR_INSUFFICIENT_BUFFER = 122;

struct LocaleRow {
    uint32_t lcid;
    const char16_t* shortDate;
    const char16_t* timeFormat;
};

// A few locales with their Windows short-date and time formats.
constexpr LocaleRow localeRows[] = {
    {0x0400, u"M/d/yyyy", u"h:mm:ss tt"},   // user default
    {0x0800, u"M/d/yyyy", u"h:mm:ss tt"},   // system default
    {0x0409, u"M/d/yyyy", u"h:mm:ss tt"},   // en-US
    {0x0809, u"dd/MM/yyyy", u"HH:mm:ss"},   // en-GB
    {0x0407, u"dd.MM.yyyy", u"HH:mm:ss"},   // de-DE
    {0x040C, u"dd/MM/yyyy", u"HH:mm:ss"},   // fr-FR
    {0x0411, u"yyyy/MM/dd", u"H:mm:ss"},    // ja-JP
};

thread_local uint32_t lastErrorValue = 0;
}  // namespace

int getLocaleInfo(uint32_t locale, uint32_t item, DMChar* buffer, int capacity) {
    int which = capacity == 0 ? 1 : 2;
    if (detail::failingLocaleCall.load() == which) {
        lastErrorValue = ERROR_INVALID_PARAMETER;
        return 0;
    }
    const LocaleRow* row = nullptr;
    for (const auto& r : localeRows)
        if (r.lcid == locale) row = &r;
    const char16_t* text = nullptr;
    if (row && item == kLocaleShortDate) text = row->shortDate;
    if (row && item == kLocaleTimeFormat) text = row->timeFormat;
    if (!text || capacity < 0 || (capacity > 0 && !buffer)) {
        lastErrorValue = ERROR_INVALID_PARAMETER;
        return 0;
    }
    int length = static_cast<int>(std::char_traits<char16_t>::length(text)) + 1;
    if (capacity == 0) return length;
    if (capacity < length) {
        lastErrorValue = ERROR_INSUFFICIENT_BUFFER;
        return 0;
    }
    std::memcpy(buffer, text, sizeof(char16_t) * static_cast<size_t>(length));
    return length;
}

uint32_t lastError() { return lastErrorValue; }

void setThreadName(const char* name) {
    char cut[16];
    std::strncpy(cut, name ? name : "", sizeof cut - 1);
    cut[sizeof cut - 1] = '\0';
    pthread_setname_np(pthread_self(), cut);
}

namespace detail {
// A current desktop Windows: what the plug-in meets on its real host.
bool systemVersion(uint32_t& major, uint32_t& minor) {
    major = 10;
    minor = 0;
    return true;
}
}  // namespace detail

}  // namespace dm::platform
#endif
