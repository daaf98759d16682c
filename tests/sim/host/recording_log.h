// Records every line the plug-in logs, from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "dm_types.h"
#include "support/wait.h"

namespace sim {

struct LogLine {
    int level;
    std::string message;
    std::string function;
    std::string context;
    bool operator==(const LogLine&) const = default;
};

std::string toString(const LogLine& line);

class RecordingLog {
public:
    // Installs itself as the process's log callback (one recorder at a time).
    // The setter is the plug-in's SetLogger, or the core's in-process one.
    using Setter = int (*)(LogCallback);
    explicit RecordingLog(Setter setter = nullptr);
    ~RecordingLog();

    std::vector<LogLine> lines() const;
    void clear();
    size_t count(const std::string& message) const;
    size_t countMatching(int level, const std::string& message, const std::string& function) const;
    // True when the expected lines appear in this order (others may stand between them).
    bool containsInOrder(const std::vector<LogLine>& expected) const;
    // Blocks until the matching line has been logged this many times (from any
    // thread); false when the timeout passes first.
    bool waitFor(int level, const std::string& message, const std::string& function, size_t occurrences = 1,
                 std::chrono::milliseconds timeout = kWaitLimit) const;
    // Every line, one per row, for failure messages.
    std::string dump() const;

private:
    static void DM_CDECL callback(int level, const char* message, const char* function, const char* context);
    void add(LogLine line);
    size_t countLocked(int level, const std::string& message, const std::string& function) const;

    Setter setter_;
    mutable std::mutex mutex_;
    mutable std::condition_variable added_;
    std::vector<LogLine> lines_;
};

}  // namespace sim
