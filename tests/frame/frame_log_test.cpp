/*
 * Runs trace scopes, stream loggers and exception nets, then compares the lines that reach the log
 * callback, each as level, message, function and context. A RecordingLog is created before the
 * code under test and collects its lines; comparing the whole list makes an extra, lost or
 * reordered line fail. The callback is process-wide, so tests that need no logger, or one of their
 * own, set it through dm::setLogCallback first. The closing cases write the same line with and
 * without a logger and watch the count of built lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "frame/log.h"
#include "frame/xcptnet.h"
#include "sim/host/recording_log.h"

namespace frame_log_test {

using sim::LogLine;
using sim::RecordingLog;

namespace {
// One call gives exactly two lines, a level 6 entry and a level 5 exit; the line counts in the
// tests below rest on that.
void tracedOk() { DM_TRACE("Test::tracedOk"); }
void tracedThrow() {
    DM_TRACE("Test::tracedThrow");
    throw std::runtime_error("boom");
}
}  // namespace

TEST(LogTraceScope, NormalReturnLogsEntryAndExit) {
    RecordingLog log;
    tracedOk();
    // The blank at the end of "exit " is part of the expected text.
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{6, "entry", "Test::tracedOk", "<>"},
                                                 {5, "exit ", "Test::tracedOk", "<>"}}));
}

TEST(LogTraceScope, UnwindingLogsOnException) {
    RecordingLog log;
    EXPECT_THROW(tracedThrow(), std::runtime_error);
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{6, "entry", "Test::tracedThrow", "<>"},
                                                 {5, "exit on exception", "Test::tracedThrow", "<>"}}));
}

TEST(LogTraceScope, ScopeInsideCatchHandlerIsNormal) {
    RecordingLog log;
    try {
        throw 1;
    } catch (...) {
        // Inside a handler std::current_exception() is set, but std::uncaught_exceptions() is back
        // to 0. A scope that went by the former would report an exception here.
        tracedOk();
    }
    EXPECT_EQ(log.lines().back(), (LogLine{5, "exit ", "Test::tracedOk", "<>"}));
}

TEST(LogStreamLoggers, LevelsFunctionsAndContexts) {
    RecordingLog log;
    std::ostringstream a, b, c, d;
    a << "trace " << 1;
    b << "info";
    c << "warn";
    d << "err " << 2;
    logStreamTrace(a, "F::a");
    logStreamInfo(b, "F::b", "ctx");
    // With no function name given, the line carries the default one,
    // ZTDeviceSettings::populateMetadata. A context left out, as here and in the trace and error
    // calls, comes out as "<>".
    logStreamWarning(c);
    logStreamError(d, "F::d");
    logEntry("m1", "F::e", "c1");
    logTrace("m2", "F::t", "c2");
    logError("m3", "F::r", "c3");
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{5, "trace 1", "F::a", "<>"},
                                                 {4, "info", "F::b", "ctx"},
                                                 {3, "warn", "ZTDeviceSettings::populateMetadata", "<>"},
                                                 {2, "err 2", "F::d", "<>"},
                                                 {6, "m1", "F::e", "c1"},
                                                 {5, "m2", "F::t", "c2"},
                                                 {2, "m3", "F::r", "c3"}}));
}

TEST(Logging, NullCallbackIsSilentNoOp) {
    dm::setLogCallback(nullptr);
    tracedOk();  // must not crash
    RecordingLog log;
    tracedOk();
    EXPECT_EQ(log.lines().size(), 2u);
}

// Two callbacks that check every line they get is whole.
struct Tally {
    // Static because the callback is a plain function pointer with no room for an object, and
    // atomic because several writer threads call it at once.
    static inline std::atomic<int> lines[2]{0, 0};
    static inline std::atomic<int> torn{0};
    // The parameter makes two separate functions from one body, each with its own counter, so that
    // a replacement really changes the pointer.
    template <int N>
    static void DM_CDECL take(int level, const char* message, const char* function, const char* context) {
        // Copied into strings so that == compares the text and not the addresses.
        const std::string m = message, f = function, c = context;
        // The message must also fit its level: "exit " at level 6 counts as torn, just as a
        // damaged text does.
        const bool whole = f == "Test::tracedOk" && c == "<>" &&
                           ((level == 6 && m == "entry") || (level == 5 && m == "exit "));
        if (!whole) ++torn;
        ++lines[N];
    }
};

// Lines written while other threads replace the callback each go, whole, to
// one of the callbacks: none is lost or torn.
TEST(Logging, ConcurrentLinesAndReplacementAreSafe) {
    // The counters are static and keep their values when the test is repeated in one process.
    Tally::lines[0] = Tally::lines[1] = Tally::torn = 0;
    // Installed before a writer starts, so that no line can fall into a time without a callback.
    dm::setLogCallback(&Tally::take<0>);
    constexpr int kThreads = 4, kCalls = 20000;
    std::atomic<bool> writing{true};
    std::thread replacer([&] {
        while (writing) dm::setLogCallback(&Tally::take<1>), dm::setLogCallback(&Tally::take<0>);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < kCalls; ++i) tracedOk();
        });
    // The writers are joined before the replacer is told to stop, which keeps replacements going
    // up to the last line.
    for (auto& t : threads) t.join();
    writing = false;
    replacer.join();
    dm::setLogCallback(nullptr);
    EXPECT_EQ(Tally::torn.load(), 0);
    // How the lines split between the two callbacks is left to chance; only the sum is fixed, 4 *
    // 20000 calls * 2 lines = 160000.
    EXPECT_EQ(Tally::lines[0].load() + Tally::lines[1].load(), kThreads * kCalls * 2);
}

// A scope opened in a destructor that runs while an exception unwinds is not
// itself unwound: its exit line is the normal one.
TEST(LogTraceScope, ScopeInADestructorDuringUnwindingExitsNormally) {
    struct TracedCleanup {
        ~TracedCleanup() { tracedOk(); }
    };
    RecordingLog log;
    try {
        // Its destructor runs with std::uncaught_exceptions() at 1 both when the inner scope opens
        // and when it closes. Only a rise between the two would mean that the scope itself is
        // being unwound.
        TracedCleanup cleanup;
        throw std::runtime_error("unwinding");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{6, "entry", "Test::tracedOk", "<>"},
                                                 {5, "exit ", "Test::tracedOk", "<>"}}));
}

// One body with the result expected from each of the three net forms. The message is the same for
// all three, so it is held once.
struct NetCase {
    const char* label;
    std::function<int()> body;
    int status;        // DM_xcptnet
    int failStatus;    // DM_xcptnetFail
    int value;         // xcptnet
    std::string line;  // empty: no line
};

// Without this gtest would describe a failing case by the raw bytes of the struct.
void PrintTo(const NetCase& c, std::ostream* os) { *os << c.label; }
class LogExceptionNet : public ::testing::TestWithParam<NetCase> {};

TEST_P(LogExceptionNet, StatusAndValueForms) {
    // The body runs three times, once per form, so a case must give the same outcome each time.
    const NetCase& c = GetParam();
    // One form's result and its one line (or none) under the net's function name.
    auto expectForm = [&](const char* form, const std::function<int()>& run, int result, const char* function) {
        // A fresh log for each form, so that a line from one cannot satisfy the check of the next.
        RecordingLog log;
        EXPECT_EQ(run(), result) << form;
        if (c.line.empty())
            EXPECT_TRUE(log.lines().empty()) << form;
        else
            EXPECT_EQ(log.lines(), (std::vector<LogLine>{{5, c.line, function, "<>"}})) << form;
    };
    expectForm("DM_xcptnet", [&] { return DM_xcptnet(c.body); }, c.status, "DM_xcptnet");
    // The fail form logs under DM_xcptnet too, not under its own name.
    expectForm("DM_xcptnetFail", [&] { return DM_xcptnetFail(c.body); }, c.failStatus, "DM_xcptnet");
    expectForm("xcptnet", [&] { return xcptnet(c.body); }, c.value, "xcptnet");
}

// A normal return passes through all forms unchanged, here 4. DevMgrExc with code 7 keeps its code
// in the status form, becomes 1 in the fail form and gives the empty value 0 in the value form;
// other exceptions have no code and give 1, 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    LogCases, LogExceptionNet,
    ::testing::Values(NetCase{"returns", [] { return 4; }, 4, 4, 4, ""},
                      NetCase{"devmgr", []() -> int { throw DevMgrExc("x", 7); }, 7, 1, 0, "DM exception 7: x"},
                      NetCase{"std", []() -> int { throw std::runtime_error("bad thing"); }, 1, 1, 0,
                              "std:: exception: bad thing"},
                      NetCase{"other", []() -> int { throw 42; }, 1, 1, 0, "... exception"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LogExceptionNetLines, LongMessageIsCutTo1023) {
    RecordingLog log;
    std::string longText(3000, 'a');
    DM_xcptnet([&]() -> int { throw std::runtime_error(longText); });
    ASSERT_EQ(log.lines().size(), 1u);
    // The limit covers the whole message: the prefix takes 17 characters, so 1006 of the 3000
    // letters remain.
    EXPECT_EQ(log.lines()[0].message.size(), 1023u);
    EXPECT_EQ(log.lines()[0].message.substr(0, 17), "std:: exception: ");
}

TEST(LogExceptionNetLines, FormatCharactersInMessagesAreInert) {
    RecordingLog log;
    // If this text were used as a printf format, %s and %n would reach for arguments that were not
    // passed. It has to come out character for character.
    DM_xcptnet([]() -> int { throw DevMgrExc("%s%n%d", 3); });
    EXPECT_EQ(log.lines().at(0).message, "DM exception 3: %s%n%d");
}

TEST(LogExceptionNetLines, ValueFormKeepsBoolAndVoid) {
    EXPECT_TRUE(xcptnet([] { return true; }));
    // The value form answers a caught exception with the empty value of the body's type, false for
    // bool.
    EXPECT_FALSE(xcptnet([]() -> bool { throw 1; }));
    bool ran = false;
    xcptnet([&] { ran = true; });
    EXPECT_TRUE(ran);
}

// The host-set identity slots return nothing: their bodies run in the value form.
TEST(LogExceptionNetLines, VoidBodyLogsUnderTheValueForm) {
    RecordingLog log;
    xcptnet([] { throw DevMgrExc("gone", 3); });
    xcptnet([] { throw std::runtime_error("lock"); });
    xcptnet([] { throw 5; });
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{5, "DM exception 3: gone", "xcptnet", "<>"},
                                                 {5, "std:: exception: lock", "xcptnet", "<>"},
                                                 {5, "... exception", "xcptnet", "<>"}}));
}

// ---- lines are built only for a logger ----

namespace {
struct BuildCase {
    const char* name;
    std::function<void()> write;
    // Looked for among the lines written, not compared with all of them: TraceExit, for one, also
    // logs its entry.
    LogLine line;  // what a logger sees
};
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

const BuildCase kBuildCases[] = {
    {"TraceExit", [] { tracedOk(); }, {5, "exit ", "Test::tracedOk", "<>"}},
    {"TraceExitOnException", [] { EXPECT_THROW(tracedThrow(), std::runtime_error); },
     {5, "exit on exception", "Test::tracedThrow", "<>"}},
    {"StreamLine",
     [] {
         // The stream is filled inside the lambda, so that skipping the lambda skips the
         // formatting as well.
         dm::whenLogging([] {
             std::ostringstream s;
             s << "value " << 42;
             logStreamTrace(s, "F::stream");
         });
     },
     {5, "value 42", "F::stream", "<>"}},
    {"BuiltText", [] { dm::whenLogging([] { dm::logBuilt(4, std::string("text ") + "1", "F::built"); }); },
     {4, "text 1", "F::built", "<>"}},
    {"StatusNet", [] { DM_xcptnet([]() -> int { throw DevMgrExc("x", 7); }); }, {5, "DM exception 7: x", "DM_xcptnet", "<>"}},
    {"ValueNet", [] { xcptnet([]() -> int { throw 1; }); }, {5, "... exception", "xcptnet", "<>"}},
};

class LogLineBuilding : public ::testing::TestWithParam<BuildCase> {};
}  // namespace

TEST_P(LogLineBuilding, NothingIsBuiltWithoutALoggerAndTheLineIsUnchangedWithOne) {
    const BuildCase& c = GetParam();
    dm::setLogCallback(nullptr);
    EXPECT_FALSE(dm::loggerInstalled());
    // The count runs on through the whole process, so only its change from here means anything.
    const uint64_t before = dm::test::linesBuilt();
    c.write();
    EXPECT_EQ(dm::test::linesBuilt(), before) << "a line was built for nobody";

    RecordingLog log;
    EXPECT_TRUE(dm::loggerInstalled());
    c.write();
    // Not an exact number, because some writers log more than one line.
    EXPECT_GT(dm::test::linesBuilt(), before);
    const auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << log.dump();
}

INSTANTIATE_TEST_SUITE_P(LogWriters, LogLineBuilding, ::testing::ValuesIn(kBuildCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace frame_log_test
