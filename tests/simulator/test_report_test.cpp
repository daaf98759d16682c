// The test host's report object: the usage-list difference and the device
// reads the plug-in asks of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "sim/host/test_device.h"

namespace test_report_test {

namespace {
// Fills the output lists before the call. No case uses it as a usage, so an entry that still holds
// it was never written.
constexpr uint16_t kUntouched = 0xFFFF;

// Lists of three: a 0 ends a list early, a list without one fills all three.
struct DifferenceCase {
    const char* name;
    // The made and broken lists are compared whole, so they also state which entries stay
    // untouched.
    std::vector<uint16_t> previous, current, made, broken;
};
void PrintTo(const DifferenceCase& c, std::ostream* os) { *os << c.name; }

class TestReportDifference : public testing::TestWithParam<DifferenceCase> {};
}  // namespace

TEST_P(TestReportDifference, MadeAndBrokenEachEndWithAZeroWhereThereIsRoom) {
    const auto& c = GetParam();
    // The report has no usages declared, because the difference is worked out from the lists
    // passed in alone.
    sim::TestReport report(std::make_shared<sim::TestHid>(std::vector<sim::UsageDecl>{}), HID_REPORT_INPUT);
    std::vector<uint16_t> made(3, kUntouched), broken(3, kUntouched);
    // The 3 is the room in each of the four lists.
    ASSERT_EQ(report.usageListDifference(c.previous.data(), c.current.data(), made.data(), broken.data(), 3), 0);
    EXPECT_EQ(made, c.made);
    EXPECT_EQ(broken, c.broken);
}

// From 1 2 3 to 2 3 4, usage 4 is made and 1 is broken; each result gets a closing 0 and its third
// entry stays untouched. Three results fill a list and leave no room for the 0. In
// ListsEndAtTheirFirstZero the 2 behind each 0 is not seen, so only 1 is broken.
INSTANTIATE_TEST_SUITE_P(
    TestReportLists, TestReportDifference,
    testing::Values(DifferenceCase{"FullListsOverlapping", {1, 2, 3}, {2, 3, 4}, {4, 0, kUntouched}, {1, 0, kUntouched}},
                    DifferenceCase{"FullAgainstEmpty", {0, 0, 0}, {5, 6, 7}, {5, 6, 7}, {0, kUntouched, kUntouched}},
                    DifferenceCase{"EmptyAgainstFull", {5, 6, 7}, {0, 0, 0}, {0, kUntouched, kUntouched}, {5, 6, 7}},
                    DifferenceCase{"ListsEndAtTheirFirstZero", {1, 0, 2}, {0, 2, 0}, {0, kUntouched, kUntouched},
                                   {1, 0, kUntouched}},
                    DifferenceCase{"SameUsagesInAnotherOrder", {3, 1, 2}, {1, 2, 3}, {0, kUntouched, kUntouched},
                                   {0, kUntouched, kUntouched}}),
    [](const testing::TestParamInfo<DifferenceCase>& info) { return std::string(info.param.name); });

TEST(TestReportRead, FeatureReadTakesEveryFeatureUsageAndRecordsTheSelectedUsagesReport) {
    // Two feature usages and one input usage, each under its own report id, so the id in the event
    // tells which one was selected.
    sim::UsageDecl level{0xFFA0, 0x81, HID_REPORT_FEATURE, 0x21, false};
    sim::UsageDecl flag{0xFFA0, 0x78, HID_REPORT_FEATURE, 0x20, true};
    sim::UsageDecl input{0xFFA0, 0x20, HID_REPORT_INPUT, 0x05, true};
    auto hid = std::make_shared<sim::TestHid>(std::vector<sim::UsageDecl>{level, flag, input}, 64, 8);
    // These values are set on the device, not on a report, so a report can only get them by
    // reading.
    hid->setDeviceValue(0xFFA0, 0x81, 0x1234);
    hid->setDeviceValue(0xFFA0, 0x78, 1);
    hid->setDeviceValue(0xFFA0, 0x20, 1);

    // The values read must be the same whether or not the read is recorded.
    for (bool recording : {true, false}) {
        SCOPED_TRACE(recording ? "recording" : "not recording");
        hid->recordEvents = recording;
        // Both passes share the device, so events of an earlier pass are dropped before this one
        // counts its own.
        hid->clearEvents();
        // A new report starts with no values, so what it holds afterwards came from this read.
        sim::TestReport report(hid, HID_REPORT_FEATURE);
        // The selection decides which report id the event carries, not which usages are read.
        ASSERT_EQ(report.selectValue(0xFFA0, 0x81), 0);
        ASSERT_EQ(report.readFeature(), 0);
        int value = 0;
        ASSERT_EQ(report.getValue(0xFFA0, 0x81, &value), 0);
        EXPECT_EQ(value, 0x1234);
        // Every feature usage now holds the device's value; the input usage is not read.
        EXPECT_EQ(report.state.size(), 2u);
        EXPECT_EQ((report.state[{0xFFA0, 0x78}]), 1);
        // count looks the usage up without adding it, as the square brackets would.
        EXPECT_EQ(report.state.count({0xFFA0, 0x20}), 0u);
        const auto events = hid->events();
        if (!recording) {
            EXPECT_TRUE(events.empty());
            // The checks below need an event to look at.
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, sim::ReportEvent::ReadFeature);
        EXPECT_EQ(events[0].reportId, 0x21);
        // Report 0x21 in the output length: id, then the 16-bit value little-endian.
        EXPECT_EQ(events[0].bytes, (sim::Bytes{0x21, 0x34, 0x12, 0, 0, 0, 0, 0}));
    }
}

}  // namespace test_report_test
