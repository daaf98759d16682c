/*
 * Formats a caught exception into one log line, cut at 1023 characters; without a logger it
 * returns before formatting.
 */
#include "frame/xcptnet.h"

namespace dm::detail {
void logNetLine(const char* function, const char* format, const char* text, int code, bool withCode) {
    if (!dm::loggerInstalled()) return;
    dm::detail::countBuilt();
    char buffer[1024];
    // The format must take the code first, then the text.
    if (withCode)
        std::snprintf(buffer, sizeof buffer, format, code, text);
    else if (text)
        std::snprintf(buffer, sizeof buffer, format, text);
    else
        std::snprintf(buffer, sizeof buffer, "%s", format);
    dm::logLine(5, buffer, function, "<>");
}
}  // namespace dm::detail
