/*
 * Checks how HidUsage turns usages into reports on a simulated host, and which status it returns
 * when something is missing or fails. On/off output usages go through reports cached per id:
 * initOutputReportBuffers must fill the cache before a write can send, and
 * cleanupOutputReportUsages empties it. Feature, input and output value accessors create a report
 * for the call and release it again, which the tests follow through the host's count of live
 * reports. The last tests run writers and cleanup on several threads, as the cache is shared and
 * its lock must cover the whole use of a report.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include "support/wait.h"
#include "support/log_texts.h"
#include <thread>

#include "cached_report.h"
#include "hostcommand/hid_usage.h"
#include "sim/host/recording_log.h"
#include "sim/host/vendor_usages.h"

namespace hid_usage_test {

using namespace sim;
using dm::HidUsage;
using dm::kVendorPage;

namespace {
using dmtest::kNoAttributes;

// hid is declared after device and so is destroyed before it. That order matters because its
// destructor releases cached reports that belong to the device's host.
struct HidUsageTest : ::testing::Test {
    void make(std::vector<UsageDecl> usages) {
        device = std::make_unique<VendorDevice>(std::move(usages));
        hid.attach(device->attributes());
    }
    TestHid& host() { return *device->hid; }
    // Level 2 is the level at which the error texts are logged.
    size_t errorLines() const { return linesAtLevel(log, 2); }

    RecordingLog log;
    std::unique_ptr<VendorDevice> device;
    HidUsage hid;
};

// The sent reports cut to their first n bytes (the rest is zero fill).
std::vector<Bytes> sent(const TestHid& h, size_t n) {
    std::vector<Bytes> out;
    for (auto b : sentReports(h)) {
        b.resize(n);
        out.push_back(b);
    }
    return out;
}

std::vector<ReportEvent::Kind> kinds(const TestHid& h) {
    std::vector<ReportEvent::Kind> out;
    for (const auto& e : h.events()) out.push_back(e.kind);
    return out;
}
}  // namespace

// ---- Without device attributes ----

TEST_F(HidUsageTest, AccessorsWithoutAttributesFailSilently) {
    // These accessors return 1 and leave it to the caller to log, in contrast to the lookups in
    // the next two tests. The report size has no status to return and answers 0.
    uint8_t on = 0;
    int value = 0;
    std::vector<uint8_t> bytes(4);
    EXPECT_EQ(hid.setOutputValue(kVendorPage, 0x31, 1), 1);
    EXPECT_EQ(hid.getFeatureUsage(kVendorPage, 0xC9, &on), 1);
    EXPECT_EQ(hid.setFeatureUsage(kVendorPage, 0xC9, 1), 1);
    EXPECT_EQ(hid.getFeatureValue(kVendorPage, 0xA5, &value), 1);
    EXPECT_EQ(hid.getInputUsage(kVendorPage, 0xB5, &on), 1);
    EXPECT_EQ(hid.getInputValue(kVendorPage, 0x84, &value), 1);
    EXPECT_EQ(hid.setFeatureValue(kVendorPage, 0xA5, 2), 1);
    EXPECT_EQ(hid.writeOutput(bytes), 1);
    EXPECT_EQ(hid.readInputCT(bytes), 1);
    EXPECT_EQ(hid.getOutputReportSize(), 0);
    EXPECT_EQ(errorLines(), 0u) << log.dump();
}

TEST_F(HidUsageTest, OnOffWritersWithoutAttributesAnswerNotFoundWithTheLookupsLine) {
    // The status is 4 and not 1: the lookup of the report id fails, and the writer passes this on
    // as usage not found. The error line therefore carries the lookup's name, between the writer's
    // entry and exit lines.
    EXPECT_EQ(hid.setOutputUsage(kVendorPage, 0x9E, 1), 4);
    EXPECT_EQ(log.countMatching(2, kNoAttributes, "BaseHostCommand2::getReportIdForOutputUsage"), 1u);
    EXPECT_TRUE(log.containsInOrder({{6, "entry", "BaseHostCommand2::setOutputUsage", "<>"},
                                     {6, "entry", "BaseHostCommand2::setOutputUsages", "<>"},
                                     {6, "entry", "BaseHostCommand2::getReportIdForOutputUsage", "<>"},
                                     {2, kNoAttributes, "BaseHostCommand2::getReportIdForOutputUsage", "<>"},
                                     {5, "exit ", "BaseHostCommand2::setOutputUsage", "<>"}}))
        << log.dump();
}

TEST_F(HidUsageTest, PipeLookupsWithoutAttributesLogUnderTheirOwnNames) {
    // 7 is a marker. It must survive the three failing lookups, which write the id only when they
    // find one.
    uint8_t id = 7;
    EXPECT_EQ(hid.getReportIdForUsage(0, 0, &id), 1);
    EXPECT_EQ(hid.getOutputReportIDForUsage(0, &id), 1);
    EXPECT_EQ(hid.getInputReportIDForUsage(0, &id), 1);
    hid.initOutputReportBuffers();
    EXPECT_EQ(id, 7);
    for (const char* f : {"BaseHostCommand2::getReportIdForUsage", "BaseHostCommand2::getOutputReportIDForUsage",
                          "BaseHostCommand2::getInputReportIDForUsage", "BaseHostCommand2::initOutputReportBuffers"})
        EXPECT_EQ(log.countMatching(2, kNoAttributes, f), 1u) << f;
}

// ---- Report ids and the cached output reports ----

TEST_F(HidUsageTest, EmptyUsageListAsksTheHostNothing) {
    make({outButton(0x9E, 1)});
    // The list is checked before any lookup or report creation, so the device stays untouched
    // although it has a matching usage.
    EXPECT_EQ(hid.setOutputUsages(kVendorPage, {}, 1), 3);
    EXPECT_TRUE(host().events().empty());
    EXPECT_EQ(host().createdReports, 0);
    EXPECT_EQ(errorLines(), 0u);
}

TEST_F(HidUsageTest, HighReportIdIsWrittenThroughItsCachedReport) {
    // Ids above 0x7F turn negative in a signed byte; 0x90 would become -112 and miss its cached
    // report. Two ids give two cached reports, and the write must pick the right one.
    make({outButton(0x9E, 0x90), outButton(0xDC, 0x91)});
    hid.initOutputReportBuffers();
    EXPECT_EQ(host().createdReports, 2);
    ASSERT_EQ(hid.setOutputUsage(kVendorPage, 0x9E, 1), 0);
    auto set = eventsOf(host(), ReportEvent::SetUsageInReport);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].reportId, 0x90);
    EXPECT_EQ(set[0].usage, 0x9E);
    EXPECT_EQ(sent(host(), 2), (std::vector<Bytes>{{0x90, 1}}));
    EXPECT_EQ(host().createdReports, 2) << "the write creates no report of its own";
}

TEST_F(HidUsageTest, SecondWriteCarriesTheOtherUsagesLastState) {
    make({outButton(0x9E, 3), outButton(0xDC, 3), outButton(0xF2, 3)});
    hid.initOutputReportBuffers();
    ASSERT_EQ(hid.setOutputUsage(kVendorPage, 0x9E, 1), 0);
    ASSERT_EQ(hid.setOutputUsage(kVendorPage, 0xDC, 1), 0);
    ASSERT_EQ(hid.setOutputUsage(kVendorPage, 0x9E, 0), 0);
    // Byte 1 is 0x9E, byte 2 is 0xDC and byte 3 is 0xF2. The third write clears just byte 1, and
    // 0xDC stays on because the cached report remembers it. A new report for each write would
    // switch the other usages off.
    EXPECT_EQ(sent(host(), 4), (std::vector<Bytes>{{3, 1, 0, 0}, {3, 1, 1, 0}, {3, 0, 1, 0}}));
}

TEST_F(HidUsageTest, ListGoesIntoTheReportOfTheFirstUsage) {
    make({outButton(0x9E, 3), outButton(0xDC, 3)});
    hid.initOutputReportBuffers();
    ASSERT_EQ(hid.setOutputUsages(kVendorPage, {0x9E, 0xDC}, 1), 0);
    // Both usages are set before the one send, so the device never sees a state with just the
    // first of them on.
    EXPECT_EQ(sent(host(), 3), (std::vector<Bytes>{{3, 1, 1}}));
}

TEST_F(HidUsageTest, ValueOnlyUsageFindsItsIdButNoCachedReport) {
    // The id lookup covers button and value usages, but the cache is filled from buttons. The
    // write then finds id 2 without a cached report and returns 0 with nothing sent, so 0 alone
    // does not prove that a report went out.
    make({outButton(0x9E, 1), outValue(0x8F, 2)});
    hid.initOutputReportBuffers();
    uint8_t id = 0;
    EXPECT_EQ(hid.getReportIdForOutputUsage(kVendorPage, 0x8F, &id), 0);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(hid.setOutputUsage(kVendorPage, 0x8F, 1), 0);
    EXPECT_TRUE(sentReports(host()).empty());
    EXPECT_TRUE(eventsOf(host(), ReportEvent::SetUsageInReport).empty());
}

TEST_F(HidUsageTest, RangeValueEntryIsNeverMatched) {
    UsageDecl ranged = outValue(0x8F, 2);
    // Same usage and id as in the test above; only the range flag makes the lookup answer 4.
    ranged.isRange = true;
    make({ranged});
    uint8_t id = 9;
    EXPECT_EQ(hid.getReportIdForOutputUsage(kVendorPage, 0x8F, &id), 4);
    EXPECT_EQ(id, 9) << "the id is written only on success";
}

TEST_F(HidUsageTest, PageTakesPartInTheLookup) {
    UsageDecl other = outButton(0x9E, 5);
    // The usage number is the same on both pages, so a match on the number alone would give 5 for
    // the vendor page too.
    other.page = 0x000B;
    make({other});
    uint8_t id = 0;
    EXPECT_EQ(hid.getReportIdForOutputUsage(kVendorPage, 0x9E, &id), 4);
    EXPECT_EQ(hid.getReportIdForOutputUsage(0x000B, 0x9E, &id), 0);
    EXPECT_EQ(id, 5);
}

TEST_F(HidUsageTest, SecondFillAddsRecordsAndLookupsKeepTheOlder) {
    // Three usages share two ids, so one fill creates two reports. The second fill does not
    // replace them: it creates two more, four are alive, and a lookup by id still returns the
    // first.
    make({outButton(0x9E, 1), outButton(0xDC, 1), outButton(0xF2, 2)});
    hid.initOutputReportBuffers();
    IReport* first1 = cachedReport(hid, 1);
    IReport* first2 = cachedReport(hid, 2);
    ASSERT_NE(first1, nullptr);
    ASSERT_NE(first2, nullptr);
    EXPECT_EQ(host().createdReports, 2) << "one report per id";
    hid.initOutputReportBuffers();
    EXPECT_EQ(host().createdReports, 4);
    EXPECT_EQ(host().liveReports, 4);
    EXPECT_EQ(cachedReport(hid, 1), first1);
    EXPECT_EQ(cachedReport(hid, 2), first2);
    EXPECT_EQ(cachedReport(hid, 3), nullptr);
}

// The cached report is used with the cache locked: a cleanup on another
// thread waits for the use to end instead of releasing the report under it.
TEST_F(HidUsageTest, CachedReportOutlivesTheUseEvenWhenCleanedUpMeanwhile) {
    make({outButton(0x9E, 1)});
    hid.initOutputReportBuffers();
    std::atomic<bool> cleaned{false};
    std::thread cleaner;
    // The callback runs while the cache lock is held. The cleaner thread must not be joined in
    // here: it waits for that same lock, and neither side could go on.
    bool found = hid.getDeviceUsageForReportId(1, [&](IReport& report) {
        cleaner = std::thread([&] {
            hid.cleanupOutputReportUsages();
            cleaned = true;
        });
        // Give the cleaner every chance to run ahead; it must not get past the lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(cleaned.load());
        // The report is still alive and usable although its cleanup was requested 50 ms ago.
        EXPECT_EQ(host().liveReports, 1);
        EXPECT_EQ(report.setUsageInReport(1, kVendorPage, 0x9E, 1), 0);
    });
    // The lock is free once the lookup has returned, so the cleaner can finish. The thread object
    // lives outside the callback because destroying a thread that is still joinable ends the
    // program.
    cleaner.join();
    EXPECT_TRUE(found);
    EXPECT_TRUE(cleaned.load());
    EXPECT_EQ(host().liveReports, 0);
    // With the cache empty the lookup returns false and does not call the function at all.
    EXPECT_FALSE(hid.getDeviceUsageForReportId(1, [](IReport&) { ADD_FAILURE() << "no report left"; }));
}

TEST_F(HidUsageTest, CleanupReleasesEveryReportAndWritesStopUntilRefilled) {
    make({outButton(0x9E, 1)});
    hid.initOutputReportBuffers();
    // The second fill leaves two reports for id 1, and one cleanup has to release both.
    hid.initOutputReportBuffers();
    hid.cleanupOutputReportUsages();
    EXPECT_EQ(host().liveReports, 0);
    // After a cleanup the id is still found in the attributes, so the write returns 0, but there
    // is no cached report to send.
    EXPECT_EQ(hid.setOutputUsage(kVendorPage, 0x9E, 1), 0);
    EXPECT_TRUE(sentReports(host()).empty());
    hid.initOutputReportBuffers();
    EXPECT_EQ(hid.setOutputUsage(kVendorPage, 0x9E, 1), 0);
    EXPECT_EQ(sentReports(host()).size(), 1u);
}

TEST_F(HidUsageTest, DestructionReleasesTheCachedReports) {
    make({outButton(0x9E, 1), outButton(0xDC, 2)});
    {
        // The inner scope ends the life of local while the device still exists, so the release can
        // be seen in the host's count.
        HidUsage local;
        local.attach(device->attributes());
        local.initOutputReportBuffers();
        EXPECT_EQ(host().liveReports, 2);
    }
    EXPECT_EQ(host().liveReports, 0);
}

TEST_F(HidUsageTest, SendStatusPassesThrough) {
    make({outButton(0x9E, 1)});
    hid.initOutputReportBuffers();
    // Status 7 is forced on the send and must come back unchanged, not as a general error.
    host().failSlotWith(34, 7);
    EXPECT_EQ(hid.setOutputUsage(kVendorPage, 0x9E, 1), 7);
}

// ---- Momentary buttons ----

TEST_F(HidUsageTest, PressThenReleaseAreTwoReportsInOrder) {
    make({outButton(0xD3, 4), outButton(0x9E, 4)});
    hid.initOutputReportBuffers();
    // Starts as true so that the false below proves that the call wrote it.
    bool pressFailed = true;
    EXPECT_EQ(hid.pressOutputUsage(kVendorPage, 0xD3, &pressFailed), 0);
    EXPECT_FALSE(pressFailed);
    EXPECT_EQ(sent(host(), 3), (std::vector<Bytes>{{4, 1, 0}, {4, 0, 0}}));
}

TEST_F(HidUsageTest, FailedPressIsTakenBackWithoutSending) {
    make({outButton(0xD3, 4), outButton(0x9E, 4)});
    hid.initOutputReportBuffers();
    host().failSlotWith(34, 7);
    // Starts as false for the same reason: a failed press has to set it.
    bool pressFailed = false;
    EXPECT_EQ(hid.pressOutputUsage(kVendorPage, 0xD3, &pressFailed), 7);
    EXPECT_TRUE(pressFailed);
    host().failSlot(34, false);
    EXPECT_TRUE(sentReports(host()).empty()) << "no release after a failed press";
    // The next unrelated write must not press the button again.
    ASSERT_EQ(hid.setOutputUsage(kVendorPage, 0x9E, 1), 0);
    // The cached report had 0xD3 set when the send failed. Were that not undone, this write would
    // send {4, 1, 1} and press the button after all.
    EXPECT_EQ(sent(host(), 3), (std::vector<Bytes>{{4, 0, 1}}));
}

TEST_F(HidUsageTest, FailedReleaseReportsItsStatus) {
    make({outButton(0xD3, 4)});
    hid.initOutputReportBuffers();
    int sends = 0;
    // The failure is armed from within the first send, so the press gets through and the release
    // fails. pressFailed stays false, and that is how a caller tells the two cases apart when both
    // return a status other than 0.
    host().onOutput = [&](HidReportType, const Bytes&) {
        if (++sends == 1) host().failSlotWith(34, 9);
    };
    bool pressFailed = true;
    EXPECT_EQ(hid.pressOutputUsage(kVendorPage, 0xD3, &pressFailed), 9);
    EXPECT_FALSE(pressFailed);
}

// ---- Feature, output and input accessors ----

TEST_F(HidUsageTest, FeatureWritesReachTheDeviceAndReadBack) {
    // Both usages live in feature report 6. Reading 0xC9 back as 1 after the write of 0xA5 shows
    // that the second write kept the rest of the report.
    make({featureButton(0xC9, 6), featureValue(0xA5, 6)});
    ASSERT_EQ(hid.setFeatureUsage(kVendorPage, 0xC9, 1), 0);
    ASSERT_EQ(hid.setFeatureValue(kVendorPage, 0xA5, 4), 0);
    EXPECT_EQ(host().deviceValue(kVendorPage, 0xC9), 1);
    EXPECT_EQ(host().deviceValue(kVendorPage, 0xA5), 4);
    uint8_t on = 0;
    int value = 0;
    EXPECT_EQ(hid.getFeatureUsage(kVendorPage, 0xC9, &on), 0);
    EXPECT_EQ(hid.getFeatureValue(kVendorPage, 0xA5, &value), 0);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(host().liveReports, 0);
}

TEST_F(HidUsageTest, InputReadsGiveTheDeviceState) {
    make({inButton(0xB5, 1), inValue(0x84, 1)});
    host().setDeviceValue(kVendorPage, 0xB5, 1);
    // 0x215 needs more than one byte, so a value cut to its low byte would read as 0x15.
    host().setDeviceValue(kVendorPage, 0x84, 0x215);
    uint8_t on = 0;
    int value = 0;
    EXPECT_EQ(hid.getInputUsage(kVendorPage, 0xB5, &on), 0);
    EXPECT_EQ(hid.getInputValue(kVendorPage, 0x84, &value), 0);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(value, 0x215);
}

TEST_F(HidUsageTest, OutputValueIsSetAndSent) {
    make({outValue(0x31, 2)});
    // No cache was filled here: the value write creates its own report, sets the value, sends it
    // and releases it. The bytes are id 2, then the value 2.
    ASSERT_EQ(hid.setOutputValue(kVendorPage, 0x31, 2), 0);
    EXPECT_EQ(kinds(host()), (std::vector<ReportEvent::Kind>{ReportEvent::SetValue, ReportEvent::Send}));
    EXPECT_EQ(sent(host(), 3), (std::vector<Bytes>{{2, 2, 0}}));
    EXPECT_EQ(host().liveReports, 0);
}

TEST_F(HidUsageTest, UsageMissingFromTheParsedReportReadsOff) {
    make({featureButton(0xC9, 6)});
    // Starts as 1 to show that a usage the report does not have is actively written as 0. The
    // status is also 0, so the caller cannot tell such a usage from one that is off.
    uint8_t on = 1;
    EXPECT_EQ(hid.getFeatureUsage(kVendorPage, 0xD0, &on), 0);
    EXPECT_EQ(on, 0);
}

TEST_F(HidUsageTest, NullOutputsAndMissingReportsAreRefused) {
    make({featureButton(0xC9, 6), featureValue(0xA5, 6), outButton(0x9E, 1)});
    EXPECT_EQ(hid.getFeatureUsage(kVendorPage, 0xC9, nullptr), 3);
    EXPECT_EQ(hid.getInputUsage(kVendorPage, 0xC9, nullptr), 3);
    EXPECT_EQ(hid.getFeatureValue(kVendorPage, 0xA5, nullptr), 3);
    EXPECT_EQ(hid.getInputValue(kVendorPage, 0xA5, nullptr), 3);
    // A null output is refused before a report is created, even where the usage is not an input,
    // as with the two input calls.
    EXPECT_EQ(host().createdReports, 0);
    // From here on the attributes hand out no reports. The accessors answer 3, also for 0x31,
    // which this device does not declare. The fill caches nothing, and the on/off write still
    // returns 0 because its id lookup needs no report.
    device->attributes()->noReports = true;
    uint8_t on = 0;
    EXPECT_EQ(hid.getFeatureUsage(kVendorPage, 0xC9, &on), 3);
    EXPECT_EQ(hid.setOutputValue(kVendorPage, 0x31, 1), 3);
    EXPECT_EQ(hid.writeOutput({1, 2}), 3);
    hid.initOutputReportBuffers();
    EXPECT_EQ(cachedReport(hid, 1), nullptr);
    EXPECT_EQ(hid.setOutputUsage(kVendorPage, 0x9E, 1), 0);
}

struct StatusCase {
    const char* name;
    int failingSlot;
    // Takes the HidUsage as a parameter because the cases are built before a fixture, and so its
    // hid, exists.
    std::function<int(HidUsage&)> call;
    int expected;
};
// GoogleTest finds this by its name and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class HidUsageHostStatusTest : public HidUsageTest, public ::testing::WithParamInterface<StatusCase> {};

// A host 8 means "not supported" for feature reads and input value reads, but
// an input on/off read passes it on as it is.
TEST_P(HidUsageHostStatusTest, ReadStatusTranslation) {
    make({featureButton(0xC9, 6), featureValue(0xA5, 6), inButton(0xB5, 1), inValue(0x84, 1)});
    host().failSlotWith(GetParam().failingSlot, 8);
    EXPECT_EQ(GetParam().call(hid), GetParam().expected);
    // Checked after the failure: a report created for the call must be released on the error path
    // too.
    EXPECT_EQ(host().liveReports, 0);
}

// The two feature setters fail on slot 39 just like the getters, so a setter reads the report
// before it changes it. On slot 41 the two input reads differ: the on/off read returns 8, the
// value read 5.
INSTANTIATE_TEST_SUITE_P(
    HidUsageAccessors, HidUsageHostStatusTest,
    ::testing::Values(
        StatusCase{"getFeatureUsage", 39, [](HidUsage& h) { uint8_t b = 0; return h.getFeatureUsage(0xFFA2, 0xC9, &b); }, 5},
        StatusCase{"setFeatureUsage", 39, [](HidUsage& h) { return h.setFeatureUsage(0xFFA2, 0xC9, 1); }, 5},
        StatusCase{"getFeatureValue", 39, [](HidUsage& h) { int v = 0; return h.getFeatureValue(0xFFA2, 0xA5, &v); }, 5},
        StatusCase{"setFeatureValue", 39, [](HidUsage& h) { return h.setFeatureValue(0xFFA2, 0xA5, 1); }, 5},
        StatusCase{"getInputUsage", 41, [](HidUsage& h) { uint8_t b = 0; return h.getInputUsage(0xFFA2, 0xB5, &b); }, 8},
        StatusCase{"getInputValue", 41, [](HidUsage& h) { int v = 0; return h.getInputValue(0xFFA2, 0x84, &v); }, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HidUsageTest, FirstFailureEndsTheCallOrder) {
    make({featureButton(0xC9, 6), featureValue(0xA5, 6)});
    host().failSlot(5);  // applyUsages
    EXPECT_EQ(hid.setFeatureUsage(kVendorPage, 0xC9, 1), 1);
    host().failSlot(5, false);
    host().failSlot(11);  // applyValue
    EXPECT_EQ(hid.setFeatureValue(kVendorPage, 0xA5, 1), 1);
    // Neither setter may send after its change could not be applied. The device keeps its old
    // value, 0, and the report created for the attempt is released.
    EXPECT_TRUE(eventsOf(host(), ReportEvent::SendFeature).empty());
    EXPECT_EQ(host().deviceValue(kVendorPage, 0xC9), 0);
    EXPECT_EQ(host().liveReports, 0);
    host().failSlot(11, false);
    host().failSlot(22);  // getValue: the caller's value stays as it was
    int value = 42;
    EXPECT_EQ(hid.getFeatureValue(kVendorPage, 0xA5, &value), 1);
    EXPECT_EQ(value, 42);
}

TEST_F(HidUsageTest, RawReportsAndPipeLookups) {
    // The same pipe usage has one id per direction, 5 for output and 6 for input, so a lookup in
    // the wrong direction shows at once.
    std::vector<UsageDecl> usages = hidPipe(0x05, 0x06);
    make(usages);
    EXPECT_EQ(hid.getOutputReportSize(), 64);
    uint8_t id = 0;
    EXPECT_EQ(hid.getReportIdForUsage(1, 2, &id), 0);
    EXPECT_EQ(id, 0x05);
    EXPECT_EQ(hid.getOutputReportIDForUsage(0, &id), 0);
    EXPECT_EQ(id, 0x05);
    EXPECT_EQ(hid.getInputReportIDForUsage(0, &id), 0);
    EXPECT_EQ(id, 0x06);
    EXPECT_EQ(hid.writeOutput({0x05, 0x11, 0x22}), 0);
    // writeOutput sends exactly the bytes it is given, three here, although the output report size
    // is 64. Zero fill is left to the caller.
    EXPECT_EQ(rawOutputs(host()), (std::vector<Bytes>{{0x05, 0x11, 0x22}}));
    host().onRead = [](HidReportType) { return Bytes{0x06, 0xAA, 0xBB}; };
    // The buffer is filled in place, and its size matches the three bytes the host returns.
    std::vector<uint8_t> in(3, 0);
    EXPECT_EQ(hid.readInputCT(in), 0);
    EXPECT_EQ(in, (std::vector<uint8_t>{0x06, 0xAA, 0xBB}));
    host().failSlotWith(33, 6);
    EXPECT_EQ(hid.writeOutput({1}), 6);
    EXPECT_EQ(host().liveReports, 0);
}

// ---- Concurrency ----

// Writers of the same cached report take turns: each report sent carries
// exactly the change its writer just made, never half of another's.
TEST_F(HidUsageTest, WritersOfOneCachedReportDoNotInterleave) {
    make({outButton(0x9E, 1), outButton(0xDC, 1)});
    hid.initOutputReportBuffers();
    constexpr int kRounds = 300;
    // Both writers wait here for each other, so their loops overlap instead of running one after
    // the other.
    sim::Latch start(2);
    auto writer = [&](uint16_t usage) {
        EXPECT_TRUE(start.arrive_and_wait());
        for (int i = 0; i < kRounds; ++i) hid.setOutputUsage(kVendorPage, usage, static_cast<uint8_t>(i & 1));
    };
    std::thread a(writer, 0x9E), b(writer, 0xDC);
    a.join();
    b.join();
    auto events = host().events();
    // Each write leaves two events, the change and the send: 2 writers x 300 rounds x 2 = 1200. A
    // lost or failed write would make the count fall short.
    ASSERT_EQ(events.size(), 4u * kRounds);
    for (size_t i = 0; i < events.size(); i += 2) {
        ASSERT_EQ(events[i].kind, ReportEvent::SetUsageInReport) << i;
        ASSERT_EQ(events[i + 1].kind, ReportEvent::Send) << i;
        // Byte 0 is the id, then come 0x9E and 0xDC. The sent byte must equal the value set just
        // before it; a writer slipping in between would break the pairing of the events or the
        // kinds checked above.
        size_t pos = events[i].usage == 0x9E ? 1 : 2;
        ASSERT_EQ(events[i + 1].bytes[pos], events[i].value) << i;
    }
}

// Cleanup and refill while others write: no write touches a freed report.
TEST_F(HidUsageTest, CleanupRacingWritersIsSafe) {
    make({outButton(0x9E, 1)});
    hid.initOutputReportBuffers();
    sim::Latch start(3);
    std::thread w1([&] {
        EXPECT_TRUE(start.arrive_and_wait());
        // The status and the number of sends are not checked: a write that meets the empty cache
        // between cleanup and refill sends nothing, and how often that happens depends on timing.
        for (int i = 0; i < 300; ++i) hid.setOutputUsage(kVendorPage, 0x9E, 1);
    });
    std::thread w2([&] {
        EXPECT_TRUE(start.arrive_and_wait());
        for (int i = 0; i < 300; ++i) hid.pressOutputUsage(kVendorPage, 0x9E);
    });
    std::thread c([&] {
        EXPECT_TRUE(start.arrive_and_wait());
        for (int i = 0; i < 100; ++i) {
            // Cleanup comes before the refill in each round, so reports do not pile up: the first
            // round releases the report filled at the start, and the last leaves one behind.
            hid.cleanupOutputReportUsages();
            hid.initOutputReportBuffers();
        }
    });
    w1.join();
    w2.join();
    c.join();
    // Releases the report left by the last refill. It must follow the joins, since a thread still
    // running could fill the cache again; then a count above 0 means a leaked report.
    hid.cleanupOutputReportUsages();
    EXPECT_EQ(host().liveReports, 0);
}

}  // namespace hid_usage_test
