/*
 * Routes log lines from a plain function callback to the active recorder and answers queries on
 * the stored lines. The constructor publishes the recorder before it installs the callback, and
 * the destructor removes the callback before it withdraws the recorder. Two locks are at work:
 * activeMutex guards the recorder's lifetime, mutex_ its list of lines.
 */
#include "sim/host/recording_log.h"

#include <atomic>
#include <shared_mutex>
#include <sstream>

#include "frame/log.h"

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace sim {
namespace {
std::atomic<RecordingLog*> active{nullptr};
// Held shared by every line in flight, so a recorder is never freed under one.
std::shared_mutex activeMutex;

int setInProcess(LogCallback cb) {
    dm::setLogCallback(cb);
    return 0;
}
}  // namespace

std::string toString(const LogLine& line) {
    std::ostringstream s;
    s << line.level << " [" << line.function << "] [" << line.context << "] " << line.message;
    return s.str();
}

RecordingLog::RecordingLog(Setter setter) : setter_(setter ? setter : &setInProcess) {
    active.store(this);
    setter_(&RecordingLog::callback);
}

RecordingLog::~RecordingLog() {
    // Removed first, so that new lines stop coming. The exclusive lock below then waits for
    // callbacks already inside, and one that gets in later finds no recorder and drops its line.
    setter_(nullptr);
    {
        std::unique_lock<std::shared_mutex> lock(activeMutex);
        active.store(nullptr);
    }
#if defined(__SANITIZE_THREAD__)
    // std::mutex ends without telling ThreadSanitizer, so a mutex that a later
    // case makes at the same stack address would inherit this one's lock
    // order: the logger's lock is taken under every lock the plug-in logs in.
    __tsan_mutex_destroy(&mutex_, 0);
#endif
}

void RecordingLog::callback(int level, const char* message, const char* function, const char* context) {
    std::shared_lock<std::shared_mutex> lock(activeMutex);
    // Null texts become empty strings, since a std::string must not be built from a null pointer.
    if (RecordingLog* r = active.load())
        r->add({level, message ? message : "", function ? function : "", context ? context : ""});
}

void RecordingLog::add(LogLine line) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(std::move(line));
    }
    added_.notify_all();
}

std::vector<LogLine> RecordingLog::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

void RecordingLog::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

size_t RecordingLog::count(const std::string& message) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const auto& l : lines_) n += l.message == message;
    return n;
}

// The caller must hold mutex_. It is not locked here because waitFor calls this from its wait
// condition with the lock already held, and a std::mutex cannot be locked twice by one thread.
size_t RecordingLog::countLocked(int level, const std::string& message, const std::string& function) const {
    size_t n = 0;
    for (const auto& l : lines_) n += l.level == level && l.message == message && l.function == function;
    return n;
}

size_t RecordingLog::countMatching(int level, const std::string& message, const std::string& function) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return countLocked(level, message, function);
}

bool RecordingLog::waitFor(int level, const std::string& message, const std::string& function, size_t occurrences,
                          std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return added_.wait_for(lock, timeout, [&] { return countLocked(level, message, function) >= occurrences; });
}

bool RecordingLog::containsInOrder(const std::vector<LogLine>& expected) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A single pass in which each logged line can match one expected entry: {A, B} is found in A,
    // X, B but not in B, A, and {A, A} needs two A lines. An empty list gives true.
    size_t i = 0;
    for (const auto& l : lines_)
        if (i < expected.size() && l == expected[i]) ++i;
    return i == expected.size();
}

std::string RecordingLog::dump() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    for (const auto& l : lines_) out += toString(l) + "\n";
    return out;
}

}  // namespace sim
