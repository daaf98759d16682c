// The settings facade's ZT paths end to end: a device without the vendor
// usages, the host-command object from GetHostCommand, the catalogue
// accessors, a simulated base answering through the events object.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/exports.h"
#include "sim/rigs/host_command_road.h"
#include "sim/host/recording_log.h"
#include "support/slot_check.h"
#include "support/zt_test_util.h"
#include "support/sim_requests.h"

namespace settings_facade_zt_test {

namespace szt = sim::zt;

namespace {

// One row drives one call through the settings table: base prepares the simulated device, slot and
// setter choose the call, and status, wire and output are what must come back. In the rows below
// each getter has an even slot and a matching setter has the odd slot after it.
struct FacadeCase {
    const char* name;
    long slot;       // of IDeviceSettings
    bool setter;
    int value;       // a setter's argument
    // Runs on the base's root node before the road opens, so the answers are in place before the
    // first request.
    std::function<void(sim::Node&)> base;
    int status;
    // The requests expected after initialisation, in order. The comparison is exact, so an extra
    // or missing request fails the row.
    std::vector<std::string> wire;
    int output;      // a getter's output afterwards, from 77
};
void PrintTo(const FacadeCase& c, std::ostream* os) { *os << c.name; }

// The last two bytes are the setting id, high byte first, and the second byte counts the bytes
// after it: 06 here, 07 when a set carries one value byte, 08 when it carries two.
const char* kGetLines = "10 06 00 00 00 02 0F 00";

std::function<void(sim::Node&)> answers(std::vector<std::pair<uint16_t, std::vector<szt::Element>>> settings,
                                        std::vector<uint16_t> commands = {}) {
    // Captures by value because the returned function is kept in the static case table, long after
    // the parameters are gone.
    return [=](sim::Node& n) {
        for (const auto& [id, value] : settings) n.setSetting(id, value);
        for (uint16_t id : commands) n.setCommand(id);
    };
}

// Bandwidth rows ask for 0x0F00 first and go on only if the list names their line: 1 for VOIP, 0
// for PSTN, 2 for Mobile. MobileBandwidthGetAbsentLine lists 0 and 1, so it ends with status 5
// after one request, yet the output is written as 1. A getter and its setter may use different
// ids, as PSTNRing does with 0x0F02 and 0x0F17. PhoneLineGetAboveRange returns status 1 but still
// hands back the 3 it read.
const FacadeCase kCases[] = {
    {"VOIPBandwidthGet", 2, false, 0, answers({{0x0F00, {szt::bytes({1})}}, {0x0F19, {szt::u8(2)}}}), 0,
     {kGetLines, "10 06 00 00 00 02 0F 19"}, 2},
    // The facade sends 1 for the host's 0.
    {"VOIPBandwidthSetZero", 3, true, 0, answers({{0x0F00, {szt::bytes({1})}}}, {0x0F19}), 0,
     {kGetLines, "10 07 00 00 00 05 0F 19 01"}, 0},
    {"VOIPRingVolumeGet", 4, false, 0, answers({{0x0F1F, {szt::u8(1)}}}), 0, {"10 06 00 00 00 02 0F 1F"}, 1},
    {"VOIPRingVolumeSet", 5, true, 2, answers({}, {0x0F1F}), 0, {"10 07 00 00 00 05 0F 1F 02"}, 0},
    {"PSTNRingGet", 8, false, 0, answers({{0x0F02, {szt::bytes({3, 0, 0})}}}), 0, {"10 06 00 00 00 02 0F 02"}, 3},
    {"PSTNRingSet", 9, true, 1, answers({}, {0x0F17}), 0, {"10 07 00 00 00 05 0F 17 01"}, 0},
    {"PSTNBandwidthGet", 10, false, 0, answers({{0x0F00, {szt::bytes({0})}}, {0x0F1B, {szt::u8(1)}}}), 0,
     {kGetLines, "10 06 00 00 00 02 0F 1B"}, 1},
    {"PSTNBandwidthSet", 11, true, 2, answers({{0x0F00, {szt::bytes({0})}}}, {0x0F1B}), 0,
     {kGetLines, "10 07 00 00 00 05 0F 1B 02"}, 0},
    {"PSTNRingVolumeGet", 12, false, 0, answers({{0x0F21, {szt::u8(2)}}}), 0, {"10 06 00 00 00 02 0F 21"}, 2},
    {"PSTNRingVolumeSet", 13, true, 0, answers({}, {0x0F21}), 0, {"10 07 00 00 00 05 0F 21 00"}, 0},
    {"PSTNToneControlGet", 14, false, 0, answers({{0x0F1A, {szt::bytes({5, 1})}}}), 0, {"10 06 00 00 00 02 0F 1A"},
     5},
    {"PSTNToneControlSet", 15, true, 4, answers({}, {0x0F1A}), 0, {"10 08 00 00 00 05 0F 1A 00 04"}, 0},
    {"MobileRingGet", 16, false, 0, answers({{0x0F15, {szt::u8(3)}}}), 0, {"10 06 00 00 00 02 0F 15"}, 3},
    {"MobileRingSet", 17, true, 2, answers({}, {0x0F02}), 0, {"10 08 00 00 00 05 0F 02 02 02"}, 0},
    {"MobileBandwidthGetAbsentLine", 18, false, 0, answers({{0x0F00, {szt::bytes({0, 1})}}, {0x0F18, {szt::u8(1)}}}),
     5, {kGetLines}, 1},
    {"MobileBandwidthSet", 19, true, 1, answers({{0x0F00, {szt::bytes({2})}}}, {0x0F18}), 0,
     {kGetLines, "10 07 00 00 00 05 0F 18 01"}, 0},
    {"MobileRingVolumeGet", 20, false, 0, answers({{0x0F06, {szt::bytes({0, 0, 2})}}}), 0,
     {"10 06 00 00 00 02 0F 06"}, 2},
    {"MobileRingVolumeSet", 21, true, 1, answers({}, {0x0F1D}), 0, {"10 07 00 00 00 05 0F 1D 01"}, 0},
    {"ToneVolumeGet", 24, false, 0, answers({{0x0F28, {szt::u8(2)}}}), 0, {"10 06 00 00 00 02 0F 28"}, 2},
    {"ToneVolumeSet", 25, true, 1, answers({}, {0x0F28}), 0, {"10 07 00 00 00 05 0F 28 01"}, 0},
    {"MuteToneVolumeGet", 26, false, 0, answers({{0x0402, {szt::u8(0)}}}), 0, {"10 06 00 00 00 02 04 02"}, 0},
    {"MuteToneVolumeSet", 27, true, 2, answers({}, {0x0400}), 0, {"10 07 00 00 00 05 04 00 02"}, 0},
    {"ActiveCallRingGet", 28, false, 0, answers({{0x0406, {szt::u8(1)}}}), 0, {"10 06 00 00 00 02 04 06"}, 1},
    {"ActiveCallRingSet", 29, true, 2, answers({}, {0x0404}), 0, {"10 07 00 00 00 05 04 04 02"}, 0},
    {"PhoneLineGet", 48, false, 0, answers({{0x0F08, {szt::u8(2)}}}), 0, {"10 06 00 00 00 02 0F 08"}, 2},
    {"PhoneLineGetAboveRange", 48, false, 0, answers({{0x0F08, {szt::u8(3)}}}), 1, {"10 06 00 00 00 02 0F 08"}, 3},
    {"PhoneLineSet", 49, true, 1, answers({}, {0x0F08}), 0, {"10 07 00 00 00 05 0F 08 01"}, 0},
};

class SettingsFacadeZt : public ::testing::TestWithParam<FacadeCase> {
protected:
    // An ASSERT in here leaves open() and not the test that called it, which is why the test body
    // checks the table pointer itself.
    void open(const std::function<void(sim::Node&)>& arrange) {
        // Connection technologies, which the host command reads when it initialises.
        road.base.root().setSetting(0x0C04, {szt::bytes({1}), szt::bytes({1})});
        arrange(road.base.root());
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        ASSERT_EQ(road.command->InitDevice(), 0);
        // Drops the traffic of InitDevice, so that requests() holds just what the tested call
        // sent.
        road.base.clearRecords();
    }
    std::vector<std::string> requests() const { return zttest::settingRequests(road.base); }
    sim::RecordingLog log;  // outlives the road's threads
    // Members are destroyed in reverse order, so the road must stay declared after the log.
    sim::HostCommandRoad road;
};

TEST_P(SettingsFacadeZt, ReachesTheDevice) {
    const auto& c = GetParam();
    open(c.base);
    IDeviceSettings* table = road.settings;
    ASSERT_NE(table, nullptr);
    // No row expects 77, so a getter that leaves its output untouched fails.
    int value = 77;
    if (c.setter) {
        // The slot is called by position, so the signature given here must match the function in
        // that slot. The setter flag is what keeps int and int* apart.
        EXPECT_EQ((table->*slots::atIndex<int (IDeviceSettings::*)(int)>(c.slot))(c.value), c.status);
    } else {
        EXPECT_EQ((table->*slots::atIndex<int (IDeviceSettings::*)(int*)>(c.slot))(&value), c.status);
        EXPECT_EQ(value, c.output);
    }
    EXPECT_EQ(requests(), c.wire);
}
// The row name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(SettingsFacadeZt, SettingsFacadeZt, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The OLI feature without its vendor usage: ZT setting and command 0x0409 of the base.
TEST(SettingsFacadeZtSingle, OLIFeature) {
    sim::RecordingLog log;
    sim::HostCommandRoad road;
    road.base.root().setSetting(0x0C04, {szt::bytes({1}), szt::bytes({1})});
    // Reads are answered from the setting and writes are accepted through the command, so the
    // round trip needs both registrations.
    road.base.root().setSetting(0x0409, {szt::u8(1)});
    road.base.root().setCommand(0x0409);
    ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
    ASSERT_EQ(road.command->InitDevice(), 0);
    road.base.clearRecords();
    // The extended settings are another interface of the same host-command object, reached by a
    // cast and not through road.settings.
    auto* ext = dynamic_cast<IDeviceSettingsExt*>(road.command);
    ASSERT_NE(ext, nullptr);
    bool on = false;
    // In this interface the setter comes first: slot 52 sets and slot 53 gets, the reverse of the
    // pairs in the table above.
    EXPECT_EQ((ext->*slots::atIndex<int (IDeviceSettingsExt::*)(bool*)>(53))(&on), 0);
    EXPECT_TRUE(on);
    EXPECT_EQ((ext->*slots::atIndex<int (IDeviceSettingsExt::*)(bool)>(52))(true), 0);
    // The read carries the id 04 09 alone. The write repeats it and adds 01 for true.
    EXPECT_EQ(zttest::settingRequests(road.base), (std::vector<std::string>{"10 06 00 00 00 02 04 09", "10 07 00 00 00 05 04 09 01"}));
}

}  // namespace

}  // namespace settings_facade_zt_test
