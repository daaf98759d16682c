// Peripheral device and extended information: the host device's product id
// and version, its DFU mode, the extra identity flags, the volume level, the
// constant-field query and the corrupt marker against the test host's
// reports; proximity and headset state through the USB-connected device's
// settings (a fake facade), and the base's own headset state over ZT.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/log_texts.h"
#include "fake_connected_settings.h"
#include "frame/exports.h"
#include "host_command_rig.h"
#include "sim/rigs/host_command_road.h"
#include "sim/host/test_device_ext.h"
#include "support/slot_check.h"
#include "support/zt_test_util.h"

namespace peripheral_device_test {

using namespace sim;
namespace szt = sim::zt;

namespace {

using dmtest::kNoAttributes;
using sim::kReadFeatureSlot;
using sim::kSendSlot;

// Drives the peripheral-device and extended-information slots of the host-command object on a
// simulated HID device and checks the status, the caller's output variable and the traffic each
// call causes. Tests in the fixture call make() before they touch command; attachUsbHeadset() then
// decides whether headset questions go to the fake settings or to the recording ZT object of the
// base. A table of feature reads runs through four shared cases, and the other slots have tests of
// their own. The last two tests leave the fixture aside and use HostCommandRoad, so that real ZT
// requests can be compared.
struct PeripheralDevice : ::testing::Test, HostCommandRig {
    void make(std::vector<UsageDecl> usages, bool attributes = true) {
        // The rig's own make has to run first, because device and command are used right below.
        // Some tests call make twice to change the declared usages halfway, so both links are set
        // again on each call.
        HostCommandRig::make(std::move(usages), attributes);
        manager.ext = &ext;
        device->device.hostCommand = command;
    }
    void TearDown() override { release(); }
    // Undoes the additions of this fixture before the rig's own release, so the device no longer
    // holds the command pointer when the rig takes its objects down.
    void release() {
        // This runs after tests that attached no headset too, so removing an unknown device has to
        // be harmless.
        ext.removeDevice(&usbHeadset);
        if (device) device->device.hostCommand = nullptr;
        HostCommandRig::release();
    }
    // A USB-connected headset behind the base whose settings are the fake.
    void attachUsbHeadset(int settingsStatus = 0, bool withSettings = true) {
        // Null settings together with status 0 make a case of their own: the device reports
        // success but hands out no object. A status other than 0 is the case where handing out
        // fails.
        usbHeadset.settings = withSettings ? &settings : nullptr;
        usbHeadset.settingsStatus = settingsStatus;
        ext.addDevice(&usbHeadset);
    }
    // Counts the level 2 lines with the missing-attributes text that were logged under exactly the
    // given body, so a line from another function does not satisfy a test.
    size_t noAttributeLines(const std::string& function) const {
        return log.countMatching(2, kNoAttributes, function);
    }

    TestDeviceExt ext;
    TestConnectedDevice usbHeadset;  // slot 13 answers true
    FakeConnectedSettings settings;
};

// ---- Feature reads ----

struct FeatureRead {
    // Becomes the suffix of the generated test name, so it has to be unique in the table and made
    // of characters that are valid in a gtest name.
    const char* name;
    uint16_t usage;
    // Picks the button or the value form of the declared usage, and with it the expected reading:
    // 1 for a button, 0x1234 for a value.
    bool button;
    int missing;  // status without the usage
    // The function name in the log line written when the device has no attributes. It names the
    // lambda inside the method, not the method itself.
    const char* body;
    std::function<int(BaseHostCommand2&, int*)> read;  // a flag is read through a bool
};
// gtest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of a dump of the struct's bytes.
void PrintTo(const FeatureRead& r, std::ostream* os) { *os << r.name; }

// Adapts a bool slot to the int signature of the table. The incoming int seeds the bool and the
// bool is copied back whatever the status, so an untouched flag returns as it came: 1 becomes true
// and then 1 again. That holds for 0 and 1, the values the tests start from; a 9 would come back
// as 1.
int flagRead(int (BaseHostCommand2::*slot)(bool*), BaseHostCommand2& c, int* out) {
    bool flag = *out != 0;
    int status = (c.*slot)(&flag);
    *out = flag;
    return status;
}

// Each row runs through all the parameterised tests below, so a new read needs just one more row.
// Both version rows share a usage and a body and differ in the selector passed, 1 or 2. The
// product id and version are called through IPeripheralDevice, which exercises that interface's
// slots.
const FeatureRead kReads[] = {
    {"HostDeviceProductId", 0x3C, false, 5,
     "BaseHostCommand2::getHostDeviceProductId::<lambda_0ee484b6bc5fba4eb3b2292d0862a150>::operator ()",
     [](BaseHostCommand2& c, int* v) { return static_cast<IPeripheralDevice&>(c).getHostDeviceProductId(v); }},
    {"HostDeviceVersionOne", 0x3D, false, 5,
     "BaseHostCommand2::getHostDeviceVersion::<lambda_2739683b89fa66c36c0eef71f1c6be7d>::operator ()",
     [](BaseHostCommand2& c, int* v) { return static_cast<IPeripheralDevice&>(c).getHostDeviceVersion(1, v); }},
    {"HostDeviceVersionTwo", 0x3D, false, 5,
     "BaseHostCommand2::getHostDeviceVersion::<lambda_2739683b89fa66c36c0eef71f1c6be7d>::operator ()",
     [](BaseHostCommand2& c, int* v) { return static_cast<IPeripheralDevice&>(c).getHostDeviceVersion(2, v); }},
    {"VolumeLevel", 0x3B, false, 5,
     "BaseHostCommand2::getVolumeLevel::<lambda_8a7a62e7476526f0a2bebcea9ac620b5>::operator ()",
     [](BaseHostCommand2& c, int* v) { return c.getVolumeLevel(v); }},
    // The two flags answer 1, not 5, without their usage.
    {"TeamsSKU", 0x3A, true, 1, "BaseHostCommand2::getTeamsSKU::<lambda_f14e5dd8816d20c8ff192180cc2bd328>::operator ()",
     [](BaseHostCommand2& c, int* v) { return flagRead(&BaseHostCommand2::getTeamsSKU, c, v); }},
    {"USBTypeC", 0x37, true, 1, "BaseHostCommand2::getUSBTypeC::<lambda_cd948135882db8cea11f68a4e15f7d88>::operator ()",
     [](BaseHostCommand2& c, int* v) { return flagRead(&BaseHostCommand2::getUSBTypeC, c, v); }},
};

struct PeripheralDeviceFeatureReads : PeripheralDevice, ::testing::WithParamInterface<FeatureRead> {};

TEST_P(PeripheralDeviceFeatureReads, ReadTheirUsage) {
    const auto& r = GetParam();
    // A neighbour with another value, so a read of the wrong usage shows.
    make({r.button ? featureButton(r.usage) : featureValue(r.usage), featureValue(0x3E)});
    // 0x1234 needs two bytes, so a read cut down to its low byte would show up as 0x34.
    deviceValue(r.usage, r.button ? 1 : 0x1234);
    deviceValue(0x3E, 0x55);
    int value = 0;
    EXPECT_EQ(r.read(*command, &value), 0);
    EXPECT_EQ(value, r.button ? 1 : 0x1234);
    // Exactly one report is fetched: the neighbouring usage costs no extra read.
    EXPECT_EQ(featureReads(), 1u);
}

// For usage 0x3C the device declares an output value 0x3C and a feature button 0x13C, so a lookup
// that ignored the report type would find the first item and fail here.
TEST_P(PeripheralDeviceFeatureReads, WithoutTheirUsageNothingIsReadOrWritten) {
    const auto& r = GetParam();
    // The usage in the other kind and the other report does not count.
    make({r.button ? outButton(r.usage) : outValue(r.usage), r.button ? featureValue(r.usage + 0x100) : featureButton(r.usage + 0x100)});
    // Starting from 1 rather than 0 shows an output that was cleared on the way out.
    int value = 1;
    EXPECT_EQ(r.read(*command, &value), r.missing);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(featureReads(), 0u);
    // A missing usage must not make the call fall through to the ZT object either.
    EXPECT_TRUE(recorder->calls.empty());
}

// Without attributes every row answers 1, also those whose status for a missing usage is 5. The
// second count makes sure that the body's line is the single one at level 2.
TEST_P(PeripheralDeviceFeatureReads, WithoutAttributesTheirBodysLineAndOne) {
    const auto& r = GetParam();
    make({}, false);
    int value = 1;
    EXPECT_EQ(r.read(*command, &value), 1);
    EXPECT_EQ(noAttributeLines(r.body), 1u) << log.dump();
    EXPECT_EQ(linesAtLevel(log, 2), 1u);
}

// The usage is present here, so the status comes from the failed read itself, and the caller's 1
// must survive it.
TEST_P(PeripheralDeviceFeatureReads, FailedReadPassesTheHostsStatus) {
    const auto& r = GetParam();
    make({r.button ? featureButton(r.usage) : featureValue(r.usage)});
    device->hid->failSlotWith(kReadFeatureSlot, 8);  // the host's 8 reaches the caller as 5
    int value = 1;
    EXPECT_EQ(r.read(*command, &value), 5);
    EXPECT_EQ(value, 1);
}

// The generator names each case after its row, which gives readable names such as
// HostDeviceProductId instead of an index.
INSTANTIATE_TEST_SUITE_P(PeripheralDevice, PeripheralDeviceFeatureReads, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeripheralDevice, HostDeviceVersionOfAnotherKindIsNotRead) {
    make({featureValue(0x3D)});
    IPeripheralDevice& peripheral = *command;
    // 0 and 3 lie just outside the accepted selectors 1 and 2, and -1 covers a negative one. The
    // usage itself is declared, so the 5 can come from the selector alone.
    for (int which : {0, 3, -1}) {
        int value = 9;
        EXPECT_EQ(peripheral.getHostDeviceVersion(which, &value), 5) << which;
        EXPECT_EQ(value, 9);
    }
    EXPECT_EQ(featureReads(), 0u);
}

TEST_F(PeripheralDevice, NullOutputsAreRefusedUnread) {
    // All five usages are declared, so a 3 below can come from the null check and not from a
    // missing usage, which would answer 5 or 1.
    make({featureValue(0x3C), featureValue(0x3D), featureValue(0x3B), featureButton(0x3A), featureButton(0x37)});
    EXPECT_EQ(command->getHostDeviceProductId(nullptr), 3);
    EXPECT_EQ(command->getHostDeviceVersion(1, nullptr), 3);
    EXPECT_EQ(command->getVolumeLevel(nullptr), 3);
    EXPECT_EQ(command->getTeamsSKU(nullptr), 3);
    EXPECT_EQ(command->getUSBTypeC(nullptr), 3);
    EXPECT_EQ(command->getHeadsetState(nullptr), 3);
    EXPECT_EQ(featureReads(), 0u);
    EXPECT_TRUE(recorder->calls.empty());
}

// ---- The host device's DFU mode and the corrupt marker ----

TEST_F(PeripheralDevice, DFUModePressesAndReleasesItsOutput) {
    // In the expected reports the first byte is the report number 4, followed by one byte for each
    // button in the order declared. {4, 1, 0} is thus the press of 0x3C and {4, 0, 0} its release,
    // with 0x98 untouched in both.
    make({outButton(0x3C, 4), outButton(0x98, 4)});
    EXPECT_EQ(command->setHostDeviceDFUMode(), 0);
    EXPECT_EQ(sent(3), (std::vector<Bytes>{{4, 1, 0}, {4, 0, 0}}));
}

TEST_F(PeripheralDevice, DFUModeAnswersThePressEvenWhenTheReleaseFails) {
    make({outButton(0x3C)});
    int reports = 0;
    device->hid->onOutput = [&](HidReportType, const Bytes&) {
        // The failure is armed from inside the first report, so the press has already gone out and
        // the release is what fails. The counter stays at 1 because the failed send does not reach
        // this hook.
        if (++reports == 1) device->hid->failSlotWith(kSendSlot, 7);
    };
    EXPECT_EQ(command->setHostDeviceDFUMode(), 0);
    EXPECT_EQ(reports, 1);
}

// The press is taken back in the cached report: the next write of that report does not press again.
TEST_F(PeripheralDevice, DFUModeFailedPressIsNotSentAgain) {
    make({outButton(0x3C, 4), outButton(0x70, 4)});
    device->hid->failSlotWith(kSendSlot, 7);
    EXPECT_EQ(command->setHostDeviceDFUMode(), 7);
    device->hid->failSlot(kSendSlot, false);
    // Drops what was recorded so far, so that sent() below holds the later write alone.
    device->hid->clearEvents();
    EXPECT_EQ(command->setOutputUsage(0xFFA2, 0x70, 1), 0);
    // Had the failed press stayed in the cached report, the first button's byte would still be set
    // and this would read {4, 1, 1}.
    EXPECT_EQ(sent(3), (std::vector<Bytes>{{4, 0, 1}}));
}

// Set and never released: the next write of its report carries it again.
TEST_F(PeripheralDevice, CorruptDeviceSetsItsOutputAndLeavesItSet) {
    make({outButton(0x98, 4), outButton(0x70, 4)});
    EXPECT_EQ(command->corruptDevice(), 0);
    EXPECT_EQ(command->setOutputUsage(0xFFA2, 0x70, 1), 0);
    EXPECT_EQ(sent(3), (std::vector<Bytes>{{4, 1, 0}, {4, 1, 1}}));
}

TEST_F(PeripheralDevice, OutputsWithoutTheirUsageOrAttributes) {
    make({featureValue(0x3C), outValue(0x98)});  // neither is an output button
    EXPECT_EQ(command->setHostDeviceDFUMode(), 5);
    EXPECT_EQ(command->corruptDevice(), 5);
    EXPECT_TRUE(sentReports(*device->hid).empty());
    // The same two calls on a device without attributes: the status changes from 5 to 1 and each
    // body logs its own line.
    make({}, false);
    EXPECT_EQ(command->setHostDeviceDFUMode(), 1);
    EXPECT_EQ(command->corruptDevice(), 1);
    EXPECT_EQ(noAttributeLines(
                  "BaseHostCommand2::setHostDeviceDFUMode::<lambda_303fae37b98fd65da93f5d854c6d990d>::operator ()"),
              1u);
    EXPECT_EQ(noAttributeLines("BaseHostCommand2::corruptDevice::<lambda_34a8929b8636bae3e3f87c3fc53879e6>::operator ()"),
              1u);
}

// ---- Constant fields ----

TEST_F(PeripheralDevice, IsConstantReadsTheUsageItemsFlag) {
    UsageDecl constant = featureValue(0x45);
    constant.constant = true;
    make({constant, featureValue(0x46)});
    EXPECT_TRUE(command->isConstant(0x45));
    EXPECT_FALSE(command->isConstant(0x46));
    EXPECT_FALSE(command->isConstant(0x47));  // no item
    // The attributes are still there but their usage table is not, so even the constant item 0x45
    // can no longer be found.
    device->attributes()->noUsageTable = true;
    EXPECT_FALSE(command->isConstant(0x45));
}

TEST_F(PeripheralDevice, IsConstantIsFalseOnAZtDevice) {
    UsageDecl constant = featureValue(0x45);
    constant.constant = true;
    // This added output is what sets the device apart from the one in the test above. The constant
    // item is declared just as before, yet the answer turns to false.
    UsageDecl zt = outValue(0xBE, 9);
    make({constant, zt});
    EXPECT_FALSE(command->isConstant(0x45));
    make({}, false);
    EXPECT_FALSE(command->isConstant(0x45));
    EXPECT_EQ(noAttributeLines("BaseHostCommand2::isConstant::<lambda_c99acc3419c66b1a2e1eeca1f1293c56>::operator ()"),
              1u);
}

TEST_F(PeripheralDevice, TracedUnderTheirNames) {
    // With no usages declared the calls have little to work on, but entry and exit must still be
    // logged once each.
    make({});
    int value = 0;
    bool flag = false;
    command->getHostDeviceProductId(&value);
    command->getHostDeviceVersion(1, &value);
    command->setHostDeviceDFUMode();
    command->getTeamsSKU(&flag);
    command->getUSBTypeC(&flag);
    command->getVolumeLevel(&value);
    command->corruptDevice();
    command->isConstant(1);
    command->getProximity();
    command->enableProximity(1);
    for (const char* name : {"getHostDeviceProductId", "getHostDeviceVersion", "setHostDeviceDFUMode", "getTeamsSKU",
                             "getUSBTypeC", "getVolumeLevel", "corruptDevice", "isConstant", "getProximity",
                             "enableProximity"}) {
        const std::string fn = std::string("BaseHostCommand2::") + name;
        EXPECT_EQ(log.countMatching(6, "entry", fn), 1u) << fn;
        EXPECT_EQ(log.countMatching(5, "exit ", fn), 1u) << fn;
    }
    log.clear();
    command->getHeadsetState(&flag);  // not traced
    EXPECT_EQ(log.countMatching(6, "entry", "BaseHostCommand2::getHeadsetState"), 0u);
}

// ---- Proximity and headset state of the USB-connected device ----

TEST_F(PeripheralDevice, ProximityGoesToTheUsbDevicesSettings) {
    make({});
    attachUsbHeadset();
    // A status other than 0 shows that the facade's answer is passed on as it is.
    settings.result = 4;
    EXPECT_EQ(command->getProximity(), 4);
    EXPECT_EQ(command->enableProximity(0x101), 4);  // the slot takes one byte
    EXPECT_EQ(settings.calls, (std::vector<std::string>{"getCurrentSignalStrengthEvents", "setSignalStrengthEvents"}));
    EXPECT_EQ(settings.values, std::vector<int>{1});
    // One release for each of the two calls: settings that were handed out with success are given
    // back every time.
    EXPECT_EQ(settings.releases, 2);
    EXPECT_TRUE(recorder->calls.empty() || recorder->calls[0].operation == "getConnectionStatus");
}

TEST_F(PeripheralDevice, ProximityWithoutSettingsIsFive) {
    make({});
    EXPECT_EQ(command->getProximity(), 5);  // no USB-connected device
    EXPECT_EQ(command->enableProximity(1), 5);
    attachUsbHeadset(4);
    EXPECT_EQ(command->getProximity(), 5);  // getDeviceSettings fails
    EXPECT_EQ(command->enableProximity(1), 5);
    EXPECT_EQ(settings.releases, 0);  // not handed out with success: not ours
    // Taken out first so that the same headset object is not added to ext a second time.
    ext.removeDevice(&usbHeadset);
    attachUsbHeadset(0, false);
    EXPECT_EQ(command->getProximity(), 5);
    EXPECT_EQ(command->enableProximity(1), 5);
    EXPECT_TRUE(settings.calls.empty());
}

TEST_F(PeripheralDevice, HeadsetStateOfTheUsbDeviceWritesOneByte) {
    make({});
    attachUsbHeadset();
    IHostCommandExt& ext22 = *command;
    // The state is compared as a whole int. 6 gives true and 7 gives false; 0x106 also gives
    // false, although its low byte is 6.
    for (int state : {6, 7, 0x106}) {
        settings.headsetState = state;
        uint8_t host[3] = {0xAA, 0xAA, 0xAA};
        // The bool sits between two guard bytes, so a write wider than one byte would spoil
        // host[2].
        bool* flag = reinterpret_cast<bool*>(&host[1]);
        EXPECT_EQ((ext22.*slots::atIndex<int (IHostCommandExt::*)(bool*)>(22))(flag), 0) << state;
        EXPECT_EQ(host[0], 0xAA);
        EXPECT_EQ(host[1], state == 6 ? 1 : 0) << state;
        EXPECT_EQ(host[2], 0xAA);
    }
    settings.result = 1;
    bool flag = true;
    EXPECT_EQ(command->getHeadsetState(&flag), 1);
    EXPECT_TRUE(flag);  // a failed read leaves the host's bool
    // Three reads in the loop and the failed one: a failure after the hand-out still releases the
    // settings.
    EXPECT_EQ(settings.releases, 4);
    EXPECT_TRUE(recorder->calls.empty() || recorder->calls[0].operation == "getConnectionStatus");
}

TEST_F(PeripheralDevice, HeadsetStateWithoutTheDevicesSettings) {
    make({});
    // Unlike the proximity calls, which turn this failure into 5, the headset state returns the
    // device's own 4.
    attachUsbHeadset(4);
    bool flag = true;
    EXPECT_EQ(command->getHeadsetState(&flag), 4);  // the device's status
    ext.removeDevice(&usbHeadset);
    attachUsbHeadset(0, false);
    EXPECT_EQ(command->getHeadsetState(&flag), 0);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(settings.calls.empty());
}

TEST_F(PeripheralDevice, HeadsetStateWithoutAUsbDeviceIsTheBases) {
    make({});
    recorder->result = 3;
    bool flag = true;
    EXPECT_EQ(command->getHeadsetState(&flag), 3);
    ASSERT_FALSE(recorder->calls.empty());
    // The last call is compared because others may come before it. The recorded address must be
    // that of the caller's bool, so a local variable in between would fail here.
    EXPECT_EQ(recorder->calls.back(), (RecordedCall{"getHeadsetState", {pointerArg(&flag)}}));
}

// The base's headset state end to end: ZT setting 0x0202 of the base.
TEST(PeripheralDeviceRoad, HeadsetStateOfABaseWithoutAUsbDevice) {
    RecordingLog log;
    HostCommandRoad road;
    road.base.root().setSetting(0x0C04, {szt::bytes({1}), szt::bytes({1})});
    road.base.root().setSetting(0x0202, {szt::boolean(true)});
    ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
    ASSERT_EQ(road.command->InitDevice(), 0);
    // Forgets the requests made by InitDevice, leaving those of the call under test.
    road.base.clearRecords();
    auto* ext = dynamic_cast<IHostCommandExt*>(road.command);
    ASSERT_NE(ext, nullptr);
    bool state = false;
    EXPECT_EQ(ext->getHeadsetState(&state), 0);
    EXPECT_TRUE(state);
    std::vector<std::string> wire;
    for (const auto& r : road.base.requests())
        if (r.packet.type == szt::GetSetting) wire.push_back(zttest::toHex(r.bytes));
    // A single read goes out, and its last two bytes, 02 02, are the setting 0x0202.
    EXPECT_EQ(wire, std::vector<std::string>{"10 06 00 00 00 02 02 02"});
}

// A failed read of the base's headset state leaves the host's bool as it was,
// whichever value the host left there.
TEST(PeripheralDeviceRoad, FailedHeadsetStateReadLeavesTheHostsBool) {
    RecordingLog log;
    HostCommandRoad road;
    road.base.root().setSetting(0x0C04, {szt::bytes({1}), szt::bytes({1})});
    road.base.root().failSetting(0x0202);
    ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
    ASSERT_EQ(road.command->InitDevice(), 0);
    auto* ext = dynamic_cast<IHostCommandExt*>(road.command);
    ASSERT_NE(ext, nullptr);
    // Both start values are needed: code that stored false on failure would pass with false alone,
    // and code that stored true would pass with true alone.
    for (bool before : {true, false}) {
        bool state = before;
        EXPECT_NE(ext->getHeadsetState(&state), 0);
        EXPECT_EQ(state, before);
    }
}

}  // namespace

}  // namespace peripheral_device_test
