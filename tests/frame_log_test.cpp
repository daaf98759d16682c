/*
 * Tests of the trace scopes, the log writers and the two exception nets, mostly by comparing what
 * they write with exact lines of level, message, function and context. A LogRecorder takes the
 * lines from its construction on, so it has to exist before the call under test. The log callback
 * is shared by the whole process, which is why tests that need silence set it to null first and
 * make their recorder afterwards. Two parameterised suites run tables of cases: one for the
 * results and lines of the nets, one for the work spared when nobody listens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <thread>

#include "frame/log.h"
#include "frame/xcptnet.h"
#include "sim/log_recorder.h"

using sim::LogLine;
using sim::LogRecorder;

namespace {
void tracedOk() { DM_TRACE("Test::tracedOk"); }
void tracedThrow() {
    DM_TRACE("Test::tracedThrow");
    throw std::runtime_error("boom");
}
}  // namespace

TEST(TraceScope, NormalReturnLogsEntryAndExit) {
    LogRecorder log;
    tracedOk();
    // Entry is written at level 6 and exit at level 5. The space after "exit" belongs to the
    // message, and "<>" stands where no context was given.
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{6, "entry", "Test::tracedOk", "<>"},
                                                 {5, "exit ", "Test::tracedOk", "<>"}}));
}

TEST(TraceScope, UnwindingLogsOnException) {
    LogRecorder log;
    EXPECT_THROW(tracedThrow(), std::runtime_error);
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{6, "entry", "Test::tracedThrow", "<>"},
                                                 {5, "exit on exception", "Test::tracedThrow", "<>"}}));
}

// Inside the handler the exception is already caught, so a scope opened and closed there ends
// normally although an exception is still being handled.
TEST(TraceScope, ScopeInsideCatchHandlerIsNormal) {
    LogRecorder log;
    try {
        throw 1;
    } catch (...) {
        tracedOk();
    }
    EXPECT_EQ(log.lines().back(), (LogLine{5, "exit ", "Test::tracedOk", "<>"}));
}

TEST(StreamLoggers, LevelsFunctionsAndContexts) {
    LogRecorder log;
    std::ostringstream a, b, c, d;
    a << "trace " << 1;
    b << "info";
    c << "warn";
    d << "err " << 2;
    logStreamTrace(a, "F::a");
    logStreamInfo(b, "F::b", "ctx");
    // The warning form takes no function name here, yet its line carries a fixed one, which the
    // expected list has to repeat.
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
    LogRecorder log;
    tracedOk();
    EXPECT_EQ(log.lines().size(), 2u);
}

// Four threads make 500 traced calls each while this thread sets the callback. The number of lines
// is not checked, since calls made after the callback became null reach no recorder. The joins
// come before the recorder goes out of scope.
TEST(Logging, ConcurrentLinesAndReplacementAreSafe) {
    LogRecorder log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i) tracedOk();
        });
    for (int i = 0; i < 100; ++i) dm::setLogCallback(nullptr), dm::setLogCallback(nullptr);
    for (auto& t : threads) t.join();
    SUCCEED();
}

// One body run through both nets: status is what DM_xcptnet returns, value what xcptnet returns.
struct NetCase {
    const char* label;
    std::function<int()> body;
    int status;
    int value;
    std::string line;  // empty: no line
};

class ExceptionNet : public ::testing::TestWithParam<NetCase> {};

TEST_P(ExceptionNet, StatusAndValueForms) {
    const NetCase& c = GetParam();
    {
        // Each form gets its own recorder, so the second comparison does not see the line of the
        // first.
        LogRecorder log;
        EXPECT_EQ(DM_xcptnet(c.body), c.status);
        if (c.line.empty())
            EXPECT_TRUE(log.lines().empty());
        else
            EXPECT_EQ(log.lines(), (std::vector<LogLine>{{5, c.line, "DM_xcptnet", "<>"}}));
    }
    {
        LogRecorder log;
        EXPECT_EQ(xcptnet(c.body), c.value);
        if (c.line.empty())
            EXPECT_TRUE(log.lines().empty());
        else
            EXPECT_EQ(log.lines(), (std::vector<LogLine>{{5, c.line, "xcptnet", "<>"}}));
    }
}

// A DevMgrExc with code 7 gives status 7 but value 0; other exceptions give status 1 and value 0.
// A plain return of 4 passes through both nets and logs nothing. The labels become test names, so
// they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExceptionNet,
    ::testing::Values(NetCase{"returns", [] { return 4; }, 4, 4, ""},
                      NetCase{"devmgr", []() -> int { throw DevMgrExc("x", 7); }, 7, 0, "DM exception 7: x"},
                      NetCase{"std", []() -> int { throw std::runtime_error("bad thing"); }, 1, 0,
                              "std:: exception: bad thing"},
                      NetCase{"other", []() -> int { throw 42; }, 1, 0, "... exception"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ExceptionNetLines, LongMessageIsCutTo1023) {
    LogRecorder log;
    std::string longText(3000, 'a');
    DM_xcptnet([&]() -> int { throw std::runtime_error(longText); });
    ASSERT_EQ(log.lines().size(), 1u);
    // The limit covers the prefix too: 17 characters of "std:: exception: " leave room for 1006 of
    // the 3000 letters.
    EXPECT_EQ(log.lines()[0].message.size(), 1023u);
    EXPECT_EQ(log.lines()[0].message.substr(0, 17), "std:: exception: ");
}

// The text of an exception must reach the log as data. Used as a format, "%s" and "%n" would read
// and write through arguments that were never passed.
TEST(ExceptionNetLines, FormatCharactersInMessagesAreInert) {
    LogRecorder log;
    DM_xcptnet([]() -> int { throw DevMgrExc("%s%n%d", 3); });
    EXPECT_EQ(log.lines().at(0).message, "DM exception 3: %s%n%d");
}

// A throwing bool body yields false, and a void body has to compile and run as well.
TEST(ExceptionNetLines, ValueFormKeepsBoolAndVoid) {
    EXPECT_TRUE(xcptnet([] { return true; }));
    EXPECT_FALSE(xcptnet([]() -> bool { throw 1; }));
    bool ran = false;
    xcptnet([&] { ran = true; });
    EXPECT_TRUE(ran);
}

// ---- lines are built only for a logger ----

namespace {
struct BuildCase {
    const char* name;
    std::function<void()> write;
    LogLine line;  // what a logger sees
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BuildCase; failures then show the case name.
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

const BuildCase kBuildCases[] = {
    {"TraceExit", [] { tracedOk(); }, {5, "exit ", "Test::tracedOk", "<>"}},
    {"TraceExitOnException", [] { EXPECT_THROW(tracedThrow(), std::runtime_error); },
     {5, "exit on exception", "Test::tracedThrow", "<>"}},
    {"StreamLine",
     [] {
         // The stream is created and filled inside the callable, so without a logger that work can
         // be skipped as a whole.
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

class LineBuilding : public ::testing::TestWithParam<BuildCase> {};
}  // namespace

TEST_P(LineBuilding, NothingIsBuiltWithoutALoggerAndTheLineIsUnchangedWithOne) {
    const BuildCase& c = GetParam();
    dm::setLogCallback(nullptr);
    EXPECT_FALSE(dm::loggerInstalled());
    // The counter is compared with its earlier reading, not with zero, because earlier tests in
    // the process may have raised it.
    const uint64_t before = dm::test::linesBuilt();
    c.write();
    EXPECT_EQ(dm::test::linesBuilt(), before) << "a line was built for nobody";

    LogRecorder log;
    EXPECT_TRUE(dm::loggerInstalled());
    c.write();
    EXPECT_GT(dm::test::linesBuilt(), before);
    const auto lines = log.lines();
    // A search, not a comparison of the whole log, because the trace cases also write their entry
    // line.
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << log.dump();
}

INSTANTIATE_TEST_SUITE_P(Writers, LineBuilding, ::testing::ValuesIn(kBuildCases),
                         [](const auto& info) { return std::string(info.param.name); });
