// The device, Bluetooth, battery and identity accessors of the settings
// catalogue, one table per theme, through the simulated base: (accessor,
// argument, what the base answers) -> (status, request bytes, output).
// Slot numbers are those of the object's interface tables.
#include "catalogue_cases.h"
#include "zt/session/device_settings.h"

namespace zt_catalogue_device_test {

using namespace cattest;
namespace szt = sim::zt;

namespace {

using DS = IDeviceSettings;
using HE = IHostCommandExt;
using ZC = IZTCommands;

// --- device modes and power -----------------------------------------------------

Call powerStateGet(uint8_t selector, bool viaSlot) {
    // Captures by value because the returned callable runs later, when the table's test executes,
    // long after this function's parameters are gone. A capture by reference would dangle.
    return [=](ZT& zt) {
        // 77 is a marker that the base never answers with in these rows, so an outcome of 77 shows
        // that the accessor left the host's variable alone.
        uint16_t v = 77;
        // The same read can enter through the IZTCommands interface or through the X form called
        // directly on the object. Rows choose with viaSlot, and both are expected to put the
        // selector in the last byte of the request, as in 08 14 04 for selector 4.
        int s = viaSlot ? static_cast<ZC&>(zt).getDevicePowerState(selector, &v)
                        : zt.getDevicePowerStateX(selector, &v, nullptr);
        return Outcome{s, show(v)};
    };
}
// A setter has nothing to hand back, so the output is the empty string and such a row is decided
// by its status and the bytes sent. State 0x21 must appear as the final byte of the frame.
Call powerStateSet(uint8_t state) {
    return [=](ZT& zt) { return Outcome{static_cast<ZC&>(zt).setDevicePowerState(state), ""}; };
}

// In a frame the second byte counts the bytes after it, 02 marks a read and 05 a write, and the
// identifier follows high byte first: OTAEnabled_Set has 07 for 00 00 00 05 0F 26 01. Failure rows
// pin down each getter's habit. Model ID, OTA and quickraise clear the output first, so 77 or true
// becomes 0 or false, while power mode and password leave it untouched. Wide setter arguments are
// cut to the low byte, 0x102 going out as 02. Power mode is range checked on reading, where 3
// fails, but not on writing, where 9 is sent.
const CatalogueCase kDeviceModes[] = {
    {"ModelID_Value", xget(&ZT::getModelIDX), setting(0x0A11, {szt::u16(0x1234)}), 0, {"10 06 00 00 00 02 0A 11"},
     "4660"},
    {"ModelID_NoAnswerLeavesZero", xget(&ZT::getModelIDX), silent(setting(0x0A11, {szt::u16(1)})), 1,
     {"10 06 00 00 00 02 0A 11"}, "0"},
    {"ModelID_NotListedLeavesZero", xget(&ZT::getModelIDX), nothing(), 5, {}, "0"},
    {"OTAEnabled_True", slotGet<DS, bool>(36, false), setting(0x0F26, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 0F 26"}, "true"},
    {"OTAEnabled_ExceptionLeavesFalse", slotGet<DS, bool>(36), failSetting(0x0F26), 1, {"10 06 00 00 00 02 0F 26"},
     "false"},
    {"OTAEnabled_Set", slotSet<DS, bool>(37, true), commandOk(0x0F26), 0, {"10 07 00 00 00 05 0F 26 01"}, ""},
    {"Quickraise_True", slotGet<DS, bool>(38, false), setting(0x0F1E, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 0F 1E"}, "true"},
    {"Quickraise_ExceptionLeavesFalse", slotGet<DS, bool>(38), failSetting(0x0F1E), 1, {"10 06 00 00 00 02 0F 1E"},
     "false"},
    {"Quickraise_Set", slotSet<DS, bool>(39, true), commandOk(0x0F1E), 0, {"10 07 00 00 00 05 0F 1E 01"}, ""},
    // The empty target puts the base-only form's bytes on the wire.
    {"QuickraiseX_SameBytes", xget(&ZT::getQuickraiseEnabledX), setting(0x0F1E, {szt::boolean(false)}), 0,
     {"10 06 00 00 00 02 0F 1E"}, "false"},
    {"QuickraiseX_NoAnswerLeavesFalse", xget(&ZT::getQuickraiseEnabledX), silent(setting(0x0F1E, {szt::boolean(true)})),
     1, {"10 06 00 00 00 02 0F 1E"}, "false"},
    {"QuickraiseX_Set_LowByte", xset(&ZT::setQuickraiseEnabledX, 0x100), commandOk(0x0F1E), 0,
     {"10 07 00 00 00 05 0F 1E 00"}, ""},
    {"PowerMode_Two", slotGet<DS, int>(40), setting(0x0F2A, {szt::u8(2)}), 0, {"10 06 00 00 00 02 0F 2A"}, "2"},
    {"PowerMode_ThreeFails", slotGet<DS, int>(40), setting(0x0F2A, {szt::u8(3)}), 1, {"10 06 00 00 00 02 0F 2A"},
     "77"},
    {"PowerMode_IdentifierOnly", get(&ZT::getPowerMode), setting(0x0F2A, {}), 1, {"10 06 00 00 00 02 0F 2A"}, "77"},
    {"PowerMode_Set_LowByte", slotSet<DS, int>(41, 0x102), commandOk(0x0F2A), 0, {"10 07 00 00 00 05 0F 2A 02"}, ""},
    {"PowerMode_Set_NoRange", set(&ZT::setPowerMode, 9), commandOk(0x0F2A), 0, {"10 07 00 00 00 05 0F 2A 09"}, ""},
    {"Password_AnyNonZeroByte", slotGet<DS, bool>(44, false), setting(0x0F18, {szt::u8(0x80)}), 0,
     {"10 06 00 00 00 02 0F 18"}, "true"},
    {"Password_ZeroByte", slotGet<DS, bool>(44), setting(0x0F18, {szt::u8(0)}), 0, {"10 06 00 00 00 02 0F 18"},
     "false"},
    {"Password_ExceptionUntouched", slotGet<DS, bool>(44), failSetting(0x0F18), 1, {"10 06 00 00 00 02 0F 18"}, "true"},
    {"DECTMode_NotSupported", slotGet<DS, bool>(45), setting(0x0F18, {szt::u8(1)}), 5, {}, "true"},
    {"PowerState_SelectorAndElementTwo", powerStateGet(4, true), setting(0x0814, {szt::u8(9), szt::u16(0xBEEF)}), 0,
     {"10 07 00 00 00 02 08 14 04"}, "48879"},
    {"PowerState_ElementTwoNotCarried", powerStateGet(1, false), setting(0x0814, {szt::u8(9)}), 1,
     {"10 07 00 00 00 02 08 14 01"}, "77"},
    {"PowerState_Exception", powerStateGet(1, false), failSetting(0x0814), 1, {"10 07 00 00 00 02 08 14 01"}, "77"},
    {"PowerState_Set", powerStateSet(0x21), commandOk(0x0814), 0, {"10 07 00 00 00 05 08 14 21"}, ""},
    {"OTADFUReady_True", slotGet<ZC, bool>(5, false), setting(0x0818, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 08 18"}, "true"},
    {"OTADFUReady_ExceptionUntouched", xget(&ZT::getOTADFUReadyX, false), failSetting(0x0818), 1,
     {"10 06 00 00 00 02 08 18"}, "false"},
};
// A separate class per table keeps each theme under its own suite name. It also lets the
// instantiations share the prefix CatalogueDevice, which would clash if it were used twice on one
// suite.
class CatalogueDeviceModes : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CatalogueDeviceModes, StatusWireAndOutput) { run(GetParam()); }
// GoogleTest needs the names from the generator to be unique within an instantiation and made of
// letters, digits and underscores, so keep to that when naming a new row.
INSTANTIATE_TEST_SUITE_P(CatalogueDevice, CatalogueDeviceModes, ::testing::ValuesIn(kDeviceModes), caseName);

// Nothing is sent and nothing is guarded before initialisation either.
using CatalogueDevice = CatalogueTest;

// The rig is deliberately not initialised here. Together with the DECTMode_NotSupported row, where
// the base does hold a setting, this shows that status 5 depends neither on initialisation nor on
// what the base could answer.
TEST_F(CatalogueDevice, DECTModeAnswersFiveUninitialised) {
    bool mode = true;
    EXPECT_EQ(rig.settings->getDECTMode(&mode), 5);
    // The output started as true, so a getter that cleared it before refusing would be caught
    // here.
    EXPECT_TRUE(mode);
    EXPECT_TRUE(requests().empty());
}

// --- Bluetooth ------------------------------------------------------------------

const CatalogueCase kBluetooth[] = {
    {"BTInterface_True", slotGet<DS, bool>(50, false), setting(0x0F24, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 0F 24"}, "true"},
    {"BTInterface_IdentifierOnly", slotGet<DS, bool>(50), setting(0x0F24, {}), 1, {"10 06 00 00 00 02 0F 24"}, "true"},
    {"BTInterface_Set", slotSet<DS, bool>(51, true), commandOk(0x0F24), 0, {"10 07 00 00 00 05 0F 24 01"}, ""},
    {"BTAutoConnect_False", slotGet<DS, bool>(52), setting(0x0F20, {szt::boolean(false)}), 0,
     {"10 06 00 00 00 02 0F 20"}, "false"},
    {"BTAutoConnect_ExceptionUntouched", slotGet<DS, bool>(52), failSetting(0x0F20), 1, {"10 06 00 00 00 02 0F 20"},
     "true"},
    {"BTAutoConnect_Set", slotSet<DS, bool>(53, false), commandOk(0x0F20), 0, {"10 07 00 00 00 05 0F 20 00"}, ""},
    {"ACLPolling_True", slotGet<DS, bool>(55, false), setting(0x0F22, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 0F 22"}, "true"},
    {"ACLPolling_Set", slotSet<DS, bool>(56, true), commandOk(0x0F22), 0, {"10 07 00 00 00 05 0F 22 01"}, ""},
    {"ACLPolling_Set_CommandException", slotSet<DS, bool>(56, true), failCommand(0x0F22), 1,
     {"10 07 00 00 00 05 0F 22 01"}, ""},
    {"BTVoiceCommand_True", slotGet<DS, bool>(57, false), setting(0x0F2C, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 0F 2C"}, "true"},
    {"BTVoiceCommand_NoAnswer", get(&ZT::getBTVoiceCommandEnabled), silent(setting(0x0F2C, {szt::boolean(false)})), 1,
     {"10 06 00 00 00 02 0F 2C"}, "true"},
    {"BTVoiceCommand_Set", slotSet<DS, bool>(58, true), commandOk(0x0F2C), 0, {"10 07 00 00 00 05 0F 2C 01"}, ""},
    {"A2DP_ReadsItsSetting", slotGet<DS, bool>(62, false), setting(0x0A0E, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 0A 0E"}, "true"},
    {"A2DP_WritesItsCommand", slotSet<DS, bool>(63, true), commandOk(0x0A0C), 0, {"10 07 00 00 00 05 0A 0C 01"}, ""},
    {"A2DPX_NotListed", xget(&ZT::getA2DPEnabledX), setting(0x0A0C, {szt::boolean(true)}), 5, {}, "true"},
    {"A2DPX_Set", xset(&ZT::setA2DPEnabledX, false), commandOk(0x0A0C), 0, {"10 07 00 00 00 05 0A 0C 00"}, ""},
};
// The A2DP rows show an asymmetry to preserve: the slot getter reads 0x0A0E while both setters
// write 0x0A0C. The X getter answers 5 and sends nothing even when the base holds 0x0A0C, and
// leaves the caller's true in place. The IdentifierOnly row covers a reply that carries no value,
// which counts as a failure with status 1 and not as false.
class CatalogueDeviceBluetooth : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CatalogueDeviceBluetooth, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CatalogueDevice, CatalogueDeviceBluetooth, ::testing::ValuesIn(kBluetooth), caseName);

// Checks the function names in the log, which the tables do not cover, using one getter that
// succeeds and one setter that the base refuses.
TEST_F(CatalogueDevice, BluetoothBaseFlagsLogUnderTheirLambdaName) {
    rig.base.root().setSetting(0x0F24, {szt::boolean(true)});
    rig.base.root().failCommand(0x0F22);
    rig.initWithMetadata();
    // Drops whatever initialisation logged, so the counts below cover just the two calls that
    // follow.
    log.clear();
    bool enabled = false;
    ASSERT_EQ(rig.settings->getBTInterfaceEnabled(&enabled), 0);
    EXPECT_NE(rig.settings->setACLPollingEnabled(true), 0);
    // This is only the start of the name, because the digits after the underscore are not fixed
    // for the getter. The setter's name below is compared in full, digits included.
    const std::string getName = "ZTDeviceSettings::getBTInterfaceEnabled::<lambda_";
    const char* setName = "ZTDeviceSettings::setACLPollingEnabled::<lambda_ff351ad191f69549aa16562d961cc2af>::operator ()";
    const auto lines = log.lines();
    size_t lambdaEntries = 0;
    // rfind with position 0 is a starts-with test. The length check then allows for 32 identifier
    // characters plus the 14 of ">::operator ()", so a longer or shorter name with the same start
    // is not counted.
    for (const auto& l : lines)
        if (l.message == "entry" && l.function.rfind(getName, 0) == 0 && l.function.size() == getName.size() + 32 + 14)
            ++lambdaEntries;
    EXPECT_EQ(lambdaEntries, 1u) << log.dump();
    // The plain method name must not get an entry line of its own, otherwise one call would be
    // logged twice under two names.
    EXPECT_EQ(log.countMatching(6, "entry", "ZTDeviceSettings::getBTInterfaceEnabled"), 0u);
    // The refused setter must still log its exit after its entry. The trailing space in "exit "
    // pads the word to the length of "entry" and is part of the message, so it has to stay.
    EXPECT_TRUE(log.containsInOrder({{6, "entry", setName, "<>"}, {5, "exit ", setName, "<>"}})) << log.dump();
}

// --- battery and headset state ---------------------------------------------------

std::vector<szt::Element> battery(uint8_t level, uint8_t count, bool charging = false, uint16_t value = 300) {
    // The order of the elements matters, since the rows expect fields by position: level, count,
    // charging flag, 16-bit value and a final flag that stays false here. Rows that need a
    // truncated reply build their own shorter list.
    return {szt::u8(level), szt::u8(count), szt::boolean(charging), szt::u16(value), szt::boolean(false)};
}
// Six outputs start at 77 so that a partial write would show. On success they come back as bars
// plus one, the 16-bit value, 4 when charging or 2 when not, the raw level twice, and the count.
// Level 4 of 5 while charging gives 5,65534,4,4,4,5.
Call batteryInfo6() {
    return [](ZT& zt) {
        int a = 77, b = 77, c = 77, d = 77, e = 77, f = 77;
        int s = static_cast<HE&>(zt).getBatteryInfo6(&a, &b, &c, &d, &e, &f);
        return Outcome{s, show(a, b, c, d, e, f)};
    };
}
// The four-output form returns the first three values of the six-output form and then the raw
// level, so level 2 of 5, charging, with value 7 reads 3,7,4,2.
Call batteryInfo4() {
    return [](ZT& zt) {
        int a = 77, b = 77, c = 77, d = 77;
        int s = static_cast<HE&>(zt).getBatteryInfo4(&a, &b, &c, &d);
        return Outcome{s, show(a, b, c, d)};
    };
}
Call batteryInfo3() {
    return [](ZT& zt) {
        int a = 77, b = 77, c = 77;
        int s = static_cast<HE&>(zt).getBatteryInfo3(&a, &b, &c);
        return Outcome{s, show(a, b, c)};
    };
}
// No reply field is returned to the host, so only the status can be checked. The successful row
// supplies five elements and still expects an empty output.
Call headsetCallStatus() {
    return [](ZT& zt) { return Outcome{zt.getHeadsetCallStatusX(nullptr), ""}; };
}
// The level getter and the three info forms each send this one read, so they differ only in how
// they turn the same reply into outputs.
const char* kGetBattery = "10 06 00 00 00 02 0A 1A";

// The level rows fit level * 4 / (count - 1), which scales to 0..4 bars: 1 of 3 gives 4 / 2 = 2. A
// count of 1 would divide by zero and must fail with status 1. When an info read fails, no output
// is written, even if the first elements did arrive. For the headset state the X form maps true to
// 6 and false to 7 and clears its output to 0 first, whereas the slot form keeps the host's bool.
const CatalogueCase kBattery[] = {
    {"Level_FourOfFive", slotGet<HE, int>(0), setting(0x0A1A, battery(4, 5)), 0, {kGetBattery}, "4"},
    {"Level_TwoOfFive", xget(&ZT::getBatteryLevelX), setting(0x0A1A, battery(2, 5)), 0, {kGetBattery}, "2"},
    {"Level_ZeroOfFive", xget(&ZT::getBatteryLevelX), setting(0x0A1A, battery(0, 5)), 0, {kGetBattery}, "0"},
    {"Level_OneOfThree", xget(&ZT::getBatteryLevelX), setting(0x0A1A, battery(1, 3)), 0, {kGetBattery}, "2"},
    // A count of 0 divides by -1.
    {"Level_CountZeroIsNegative", xget(&ZT::getBatteryLevelX), setting(0x0A1A, battery(3, 0)), 0, {kGetBattery}, "-12"},
    {"Level_CountOneFails", xget(&ZT::getBatteryLevelX), setting(0x0A1A, battery(3, 1)), 1, {kGetBattery}, "0"},
    {"Level_NoAnswerLeavesZero", slotGet<HE, int>(0), silent(setting(0x0A1A, battery(4, 5))), 1, {kGetBattery}, "0"},
    {"Level_CountNotCarried", xget(&ZT::getBatteryLevelX), setting(0x0A1A, {szt::u8(4)}), 1, {kGetBattery}, "0"},
    {"Info6_FourOfFiveCharging", batteryInfo6(), setting(0x0A1A, battery(4, 5, true, 0xFFFE)), 0, {kGetBattery},
     "5,65534,4,4,4,5"},
    {"Info6_ZeroOfFive", batteryInfo6(), setting(0x0A1A, battery(0, 5)), 0, {kGetBattery}, "1,300,2,0,0,5"},
    // -12 bars + 1, cut to 16 bits.
    {"Info6_CountZero", batteryInfo6(), setting(0x0A1A, battery(3, 0)), 0, {kGetBattery}, "65525,300,2,3,3,0"},
    {"Info6_CountOneFails", batteryInfo6(), setting(0x0A1A, battery(3, 1)), 1, {kGetBattery}, "77,77,77,77,77,77"},
    {"Info6_ValueNotCarried", batteryInfo6(), setting(0x0A1A, {szt::u8(2), szt::u8(5), szt::boolean(true)}), 1,
     {kGetBattery}, "77,77,77,77,77,77"},
    {"Info6_Exception", batteryInfo6(), failSetting(0x0A1A), 1, {kGetBattery}, "77,77,77,77,77,77"},
    {"Info4_TwoOfFive", batteryInfo4(), setting(0x0A1A, battery(2, 5, true, 7)), 0, {kGetBattery}, "3,7,4,2"},
    {"Info3_TwoOfFive", batteryInfo3(), setting(0x0A1A, battery(2, 5)), 0, {kGetBattery}, "3,300,2"},
    {"Info3_NoAnswer", batteryInfo3(), silent(setting(0x0A1A, battery(2, 5))), 1, {kGetBattery}, "77,77,77"},
    {"CallStatus_AnswerDropped", headsetCallStatus(),
     setting(0x0E22, {szt::u16(1), szt::u8(2), szt::u8(3), szt::string("a"), szt::string("b")}), 0,
     {"10 06 00 00 00 02 0E 22"}, ""},
    {"CallStatus_Exception", headsetCallStatus(), failSetting(0x0E22), 1, {"10 06 00 00 00 02 0E 22"}, ""},
    {"StateX_TrueIsSix", xget(&ZT::getHeadsetStateX), setting(0x0202, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 02 02"}, "6"},
    {"StateX_FalseIsSeven", xget(&ZT::getHeadsetStateX), setting(0x0202, {szt::boolean(false)}), 0,
     {"10 06 00 00 00 02 02 02"}, "7"},
    {"StateX_NoAnswerLeavesZero", xget(&ZT::getHeadsetStateX), silent(setting(0x0202, {szt::boolean(true)})), 1,
     {"10 06 00 00 00 02 02 02"}, "0"},
    {"StateX_NotCarriedLeavesZero", xget(&ZT::getHeadsetStateX), setting(0x0202, {}), 1, {"10 06 00 00 00 02 02 02"},
     "0"},
    {"State_SlotTrue", slotGet<HE, bool>(22, false), setting(0x0202, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 02 02"}, "true"},
    {"State_SlotFalse", slotGet<HE, bool>(22), setting(0x0202, {szt::boolean(false)}), 0, {"10 06 00 00 00 02 02 02"},
     "false"},
    // A failed read leaves the host's bool as it was, from either value.
    {"State_SlotFailureLeavesTrue", slotGet<HE, bool>(22, true), failSetting(0x0202), 1, {"10 06 00 00 00 02 02 02"},
     "true"},
    {"State_SlotFailureLeavesFalse", slotGet<HE, bool>(22, false), failSetting(0x0202), 1, {"10 06 00 00 00 02 02 02"},
     "false"},
};
class CatalogueDeviceBattery : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CatalogueDeviceBattery, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CatalogueDevice, CatalogueDeviceBattery, ::testing::ValuesIn(kBattery), caseName);

// The host's bool is one byte: the bytes after it stay as they were.
TEST_F(CatalogueDevice, HeadsetStateWritesOneByteThroughTheHostBool) {
    rig.base.root().setSetting(0x0202, {szt::boolean(true)});
    rig.initWithMetadata();
    // Both values are tried because each must overwrite the 0xAA in the first byte. The setting is
    // replaced after initialisation, so the second pass also shows that the getter reads the base
    // afresh.
    for (bool flag : {true, false}) {
        rig.base.root().setSetting(0x0202, {szt::boolean(flag)});
        // The 0xAA fill makes a write that is too wide visible: storing the state as a four-byte
        // integer would turn the three neighbouring bytes into 00.
        alignas(4) unsigned char bytes[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        bool* state = reinterpret_cast<bool*>(bytes);
        HE& host = *rig.settings;
        ASSERT_EQ(host.getHeadsetState(state), 0);
        EXPECT_EQ(bytes[0], flag ? 1 : 0);
        EXPECT_EQ(bytes[1], 0xAA);
        EXPECT_EQ(bytes[2], 0xAA);
        EXPECT_EQ(bytes[3], 0xAA);
    }
}

TEST_F(CatalogueDevice, BatteryNullOutputsSendNothing) {
    // The base is given valid answers first, so the refusals below come from the null pointers and
    // not from missing settings.
    rig.base.root().setSetting(0x0A1A, battery(4, 5));
    rig.base.root().setSetting(0x0202, {szt::boolean(true)});
    rig.initWithMetadata();
    int a = 0, b = 0;
    EXPECT_EQ(rig.settings->getBatteryLevelX(nullptr, nullptr), 3);
    // Two valid outputs do not help: one missing output refuses the whole call with status 3
    // before a request is sent.
    EXPECT_EQ(rig.settings->getBatteryInfoX(&a, &b, nullptr, nullptr), 3);
    EXPECT_EQ(static_cast<HE&>(*rig.settings).getHeadsetState(nullptr), 3);
    EXPECT_TRUE(requests().empty());
}

// --- partitions and language ----------------------------------------------------

Call partitionInfo(uint16_t partition) {
    return [=](ZT& zt) {
        // The partition number is both input and output, so the call needs a writable local copy;
        // the captured value is const inside the lambda. Showing p first reveals whether the reply
        // replaced it.
        uint16_t p = partition, b = 77, c = 77, d = 77;
        int s = static_cast<ZC&>(zt).getPartitionInfo(&p, &b, &c, &d);
        return Outcome{s, show(p, b, c, d)};
    };
}

// 16-bit arguments travel high byte first, so 0x1234 is sent as 12 34, and the three arguments of
// mountPartition go out in call order, giving a length byte of 0C. Reading partition info and
// removing a partition share the identifier 0E 1C and differ only in 02 against 05, so a mix-up
// there would turn a query into a removal. If the fourth value is absent from the reply, none of
// the outputs change and the requested partition 3 is kept.
const CatalogueCase kPartitions[] = {
    {"Info_ReplyReplacesPartition", partitionInfo(3),
     setting(0x0E1C, {szt::u16(7), szt::u16(8), szt::u16(9), szt::u16(10)}), 0, {"10 08 00 00 00 02 0E 1C 00 03"},
     "7,8,9,10"},
    {"Info_FailureKeepsPartition", partitionInfo(3), failSetting(0x0E1C), 1, {"10 08 00 00 00 02 0E 1C 00 03"},
     "3,77,77,77"},
    {"Info_FourthNotCarried", partitionInfo(3), setting(0x0E1C, {szt::u16(7), szt::u16(8), szt::u16(9)}), 1,
     {"10 08 00 00 00 02 0E 1C 00 03"}, "3,77,77,77"},
    {"Remove_SameIdentifier", zc([](ZC& z) { return z.removePartition(3); }), commandOk(0x0E1C), 0,
     {"10 08 00 00 00 05 0E 1C 00 03"}, ""},
    {"SetTarget", zc([](ZC& z) { return z.setTargetPartition(0x1234); }), commandOk(0x0E24), 0,
     {"10 08 00 00 00 05 0E 24 12 34"}, ""},
    {"GetTarget", slotGet<ZC, uint16_t>(6), setting(0x0E24, {szt::u16(0xABCD)}), 0, {"10 06 00 00 00 02 0E 24"},
     "43981"},
    {"GetTarget_Exception", xget(&ZT::getTargetPartitionX), failSetting(0x0E24), 1, {"10 06 00 00 00 02 0E 24"}, "77"},
    {"Mount_ArgumentOrder", zc([](ZC& z) { return z.mountPartition(1, 2, 3); }), commandOk(0x0E26), 0,
     {"10 0C 00 00 00 05 0E 26 00 01 00 02 00 03"}, ""},
    {"SetLanguage", slotSet<ZC, uint16_t>(8, 0x0409), commandOk(0x0E1A), 0, {"10 08 00 00 00 05 0E 1A 04 09"}, ""},
    {"GetLanguage", slotGet<ZC, uint16_t>(9), setting(0x0E1A, {szt::u16(0x0409)}), 0, {"10 06 00 00 00 02 0E 1A"},
     "1033"},
    {"GetLanguage_NotListed", xget(&ZT::getLanguageX), nothing(), 5, {}, "77"},
};
class CatalogueDevicePartitions : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CatalogueDevicePartitions, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CatalogueDevice, CatalogueDevicePartitions, ::testing::ValuesIn(kPartitions), caseName);

}  // namespace

}  // namespace zt_catalogue_device_test
