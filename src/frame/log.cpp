/*
 * Sends each log line to one process-wide callback held in an atomic pointer. The named loggers
 * fix the level and pass the line on to dm::logLine, and built texts are counted on the way.
 */
#include "frame/log.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {
// Stands in for a null callback, so the stored pointer can be called without a check.
void DM_CDECL noopLog(int, const char*, const char*, const char*) {}

std::atomic<LogCallback> logCallback{&noopLog};
std::atomic<uint64_t> builtLines{0};
}  // namespace

namespace dm::detail {
void countBuilt() noexcept { builtLines.fetch_add(1, std::memory_order_relaxed); }
}  // namespace dm::detail
using dm::detail::countBuilt;

namespace dm {
void setLogCallback(LogCallback callback) {
    logCallback.store(callback ? callback : &noopLog, std::memory_order_release);
}

void logLine(int level, const char* message, const char* function, const char* context) {
    // Loaded once per line: a callback replaced meanwhile takes effect from the next line, and a
    // call already under way still runs the old one.
    LogCallback cb = logCallback.load(std::memory_order_acquire);
    cb(level, message, function, context);
}

bool loggerInstalled() noexcept { return logCallback.load(std::memory_order_acquire) != &noopLog; }

void logBuilt(int level, const std::string& message, const char* function, const char* context) {
    countBuilt();
    logLine(level, message.c_str(), function, context);
}

namespace test {
uint64_t linesBuilt() noexcept { return builtLines.load(std::memory_order_relaxed); }
}  // namespace test
}  // namespace dm

void logEntry(const char* message, const char* function, const char* context) {
    dm::logLine(6, message, function, context);
}
void logTrace(const char* message, const char* function, const char* context) {
    dm::logLine(5, message, function, context);
}
void logError(const char* message, const char* function, const char* context) {
    dm::logLine(2, message, function, context);
}

namespace {
std::string streamText(std::ostream& stream) {
    // Counted before the logger check: the caller has already filled the stream, so a line built
    // without a logger shows in linesBuilt.
    countBuilt();
    if (!dm::loggerInstalled()) return std::string();
    // The two string stream classes are siblings, so each needs its own cast; another kind of
    // stream gives an empty message.
    if (auto* ss = dynamic_cast<std::ostringstream*>(&stream)) return ss->str();
    if (auto* ss = dynamic_cast<std::stringstream*>(&stream)) return ss->str();
    return std::string();
}
}  // namespace

void logStreamTrace(std::ostream& stream, const char* function) {
    dm::logLine(5, streamText(stream).c_str(), function, "<>");
}
void logStreamInfo(std::ostream& stream, const char* function, const char* context) {
    dm::logLine(4, streamText(stream).c_str(), function, context);
}
void logStreamWarning(std::ostream& stream) {
    dm::logLine(3, streamText(stream).c_str(), "ZTDeviceSettings::populateMetadata", "<>");
}
void logStreamError(std::ostream& stream, const char* function) {
    dm::logLine(2, streamText(stream).c_str(), function, "<>");
}

// Remembers how many exceptions are already in flight. A scope opened during unwinding starts at 1
// and leaves normally at 1, so its exit is not marked; only a higher count means an exception is
// ending this scope.
TraceScope::TraceScope(const char* function) noexcept : function_(function), uncaught_(std::uncaught_exceptions()) {
    dm::logLine(6, "entry", function_, "<>");
}

TraceScope::~TraceScope() {
    // Checked here because the exit text is formatted, unlike the fixed entry text.
    if (!dm::loggerInstalled()) return;
    countBuilt();
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "exit %s", std::uncaught_exceptions() > uncaught_ ? "on exception" : "");
    dm::logLine(5, buffer, function_, "<>");
}
