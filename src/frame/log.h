// Logging through the host's callback, and call tracing.
#pragma once

#include <exception>
#include <sstream>

#include "dm_types.h"

namespace dm {
// Installs the host's callback; null restores the no-op one.
void setLogCallback(LogCallback callback);
// One line through whatever callback is installed when the line starts.
void logLine(int level, const char* message, const char* function, const char* context = "<>");
}  // namespace dm

// Plain forwarders.
void logEntry(const char* message, const char* function, const char* context);
void logTrace(const char* message, const char* function, const char* context);
void logError(const char* message, const char* function, const char* context);

// Stream loggers: the stream's whole text is the message; no separators added.
void logStreamTrace(std::ostream& stream, const char* function);
void logStreamInfo(std::ostream& stream, const char* function, const char* context);
void logStreamWarning(std::ostream& stream);
void logStreamError(std::ostream& stream, const char* function);

// Writes the entry line on construction and the exit line on every way out.
class TraceScope {
public:
    explicit TraceScope(const char* function) noexcept;
    ~TraceScope();
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    const char* function_;
    int uncaught_;
};

#define DM_TRACE_CAT2(a, b) a##b
#define DM_TRACE_CAT(a, b) DM_TRACE_CAT2(a, b)
// Opens the call-trace scope of the enclosing operation under the given name.
#define DM_TRACE(name) ::TraceScope DM_TRACE_CAT(dmTraceScope_, __LINE__)(name)
