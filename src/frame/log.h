// Logging through the host's callback, and call tracing.
#pragma once

#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

#include "dm_types.h"

namespace dm {
// Installs the host's callback; null restores the no-op one.
void setLogCallback(LogCallback callback);
// One line through whatever callback is installed when the line starts.
void logLine(int level, const char* message, const char* function, const char* context = "<>");

// True while the host has a callback of its own installed. A line whose text
// has to be built is built only then: without a logger nobody reads it.
bool loggerInstalled() noexcept;
// Runs build, which makes a line and logs it, only while a logger is installed.
template <class Build>
void whenLogging(Build&& build) {
    if (loggerInstalled()) build();
}
// A line built by the caller (for fixed texts logLine suffices).
void logBuilt(int level, const std::string& message, const char* function, const char* context = "<>");

namespace detail {
// Called by whatever builds a line: the stream loggers, logBuilt and the
// fixed-buffer formatters.
void countBuilt() noexcept;
}  // namespace detail

namespace test {
// Lines built so far: every built text handed to a logger and every fixed
// buffer formatted. Without a logger it must stand still.
uint64_t linesBuilt() noexcept;
}  // namespace test
}  // namespace dm

// Plain forwarders.
void logEntry(const char* message, const char* function, const char* context);
void logTrace(const char* message, const char* function, const char* context);
void logError(const char* message, const char* function, const char* context);

// Stream loggers: the stream's whole text is the message; no separators added.
// A stream is a built line: fill it inside whenLogging.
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
