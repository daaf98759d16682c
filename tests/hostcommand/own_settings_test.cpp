// The host-command object's own settings beside the forwarded slots: the
// IAdvanceSettings facade rows, noise block, acoustic reporting, thresholds,
// periods, language, mute-alert mode and the dialed-key cache. The vendor
// paths run against the test host's reports; the ZT paths reach a recording
// stand-in for the embedded ZT object.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/log_texts.h"
#include "frame/dllwrap.h"
#include "host_command_rig.h"
#include "hostcommand/host_command.h"
#include "recording_device_settings.h"
#include "sim/host/recording_log.h"
#include "sim/host/test_manager.h"
#include "sim/host/vendor_usages.h"

namespace own_settings_test {

using namespace sim;

namespace {

using dmtest::kNoAttributes;

// The usages passed to make decide the way of a call: a declared usage leads to the device's
// reports, a missing one to the recorder for the slots that have a ZT counterpart. Tests set the
// recorder's answers after make.
struct OwnSettings : ::testing::Test, SettingsRig {
    void TearDown() override { release(); }
};

}  // namespace

// ---- IAdvanceSettings 0-3 and the noise block ----

TEST_F(OwnSettings, DialToneReadsOneAsOnAndAnythingElseAsOff) {
    // On the wire 1 is on and 2 is off, so reading 2 gives false and setting false writes 2. With
    // the usage declared, nothing reaches the ZT object.
    make({featureValue(0xE2), outValue(0xE2)});
    bool on = false;
    deviceValue(0xE2, 1);
    EXPECT_EQ(command->getDialTone(&on), 0);
    EXPECT_TRUE(on);
    deviceValue(0xE2, 2);
    EXPECT_EQ(command->getDialTone(&on), 0);
    EXPECT_FALSE(on);
    EXPECT_EQ(command->setDialTone(false), 0);
    EXPECT_EQ(firstWritten(0xE2), 2);
    EXPECT_TRUE(calls().empty());
}

// Here a read of 2 means on, whereas dial tone takes the same 2 as off. Switching on is still
// written as 1.
TEST_F(OwnSettings, AudioSensingReadsAnyNonZeroAsOn) {
    make({featureValue(0xE0), outValue(0xE0)});
    bool on = false;
    deviceValue(0xE0, 2);
    EXPECT_EQ(command->getAudioSensing(&on), 0);
    EXPECT_TRUE(on);
    EXPECT_EQ(command->setAudioSensing(true), 0);
    EXPECT_EQ(firstWritten(0xE0), 1);
}

TEST_F(OwnSettings, AdvanceSettingsWithoutTheUsageGoToTheSameZtSlot) {
    make({});
    bool on = true;
    // The recorder's status has to come back unchanged from all four calls.
    recorder->result = 5;
    EXPECT_EQ(command->getDialTone(&on), 5);
    EXPECT_FALSE(on);  // the preset
    EXPECT_EQ(command->setDialTone(true), 5);
    EXPECT_EQ(command->getAudioSensing(&on), 5);
    EXPECT_EQ(command->setAudioSensing(false), 5);
    EXPECT_EQ(calls(), (std::vector<RecordedCall>{zt("getDialTone", {pointerArg(&on)}), zt("setDialTone", {valueArg(1)}),
                                                   zt("getAudioSensing", {pointerArg(&on)}),
                                                   zt("setAudioSensing", {valueArg(0)})}));
}

// Read through a feature button but written through an output value, so both must be declared.
// Switching off is written as 2.
TEST_F(OwnSettings, NoiseBlockIsVendorOnly) {
    make({featureButton(0x87), outValue(0x87)});
    bool on = false;
    deviceValue(0x87, 1);
    EXPECT_EQ(command->getNoiseBlock(&on), 0);
    EXPECT_TRUE(on);
    EXPECT_EQ(command->setNoiseBlock(false), 0);
    EXPECT_EQ(firstWritten(0x87), 2);

    // Without the usage there is no ZT way for this setting: both calls answer 5, the getter still
    // clears the flag, and the recorder sees nothing.
    make({});
    on = true;
    EXPECT_EQ(command->getNoiseBlock(&on), 5);
    EXPECT_FALSE(on);
    EXPECT_EQ(command->setNoiseBlock(true), 5);
    EXPECT_TRUE(calls().empty());
}

// Missing attributes are not the same as a missing usage: each call answers 1, logs one line under
// its own lambda's name, and does not turn to the ZT object.
TEST_F(OwnSettings, FacadeRowsWithoutAttributesLogAndAnswerOne) {
    make({featureValue(0xE2)}, false);
    bool on = true;
    EXPECT_EQ(command->getDialTone(&on), 1);
    EXPECT_EQ(command->setAudioSensing(true), 1);
    EXPECT_EQ(command->getNoiseBlock(&on), 1);
    EXPECT_EQ(command->setNoiseBlock(true), 1);
    EXPECT_EQ(log.countMatching(2, kNoAttributes,
                                "BaseHostCommand2::getDialTone::<lambda_d3a8fb4d3a351d7ffefbf6ba13b64776>::operator ()"),
              1u);
    EXPECT_EQ(log.countMatching(2, kNoAttributes,
                                "BaseHostCommand2::setNoiseBlock::<lambda_284cf2426dd34d48e640c5ef4a892ee8>::operator ()"),
              1u);
    EXPECT_EQ(log.count(kNoAttributes), 4u);
    EXPECT_TRUE(calls().empty());
}

// ---- Acoustic reporting ----

struct AcousticCase {
    // Kind 1 belongs to usage 0xC5 and kind 2 to 0xEC; kind 3 has only a ZT way. Kind 0 is refused
    // with 5, and the numbers outside 0 to 3 tried here with 1.
    int kind;
    bool usages;  // the device declares 0xC5 and 0xEC
    int status;
    const char* ztOperation;  // null: no ZT call
};

void PrintTo(const AcousticCase& c, std::ostream* os) { *os << "kind " << c.kind << (c.usages ? " with usages" : ""); }

struct OwnSettingsAcousticsGetter : OwnSettings, ::testing::WithParamInterface<AcousticCase> {};

// For a ZT row the recorder must hold exactly one call, given the host's own pointer. A vendor or
// refused row must leave it empty.
TEST_P(OwnSettingsAcousticsGetter, TakesTheWayOfItsKind) {
    const AcousticCase& c = GetParam();
    if (c.usages)
        make({featureButton(0xC5), featureButton(0xEC), outValue(0xC5), outValue(0xEC)});
    else
        make({});
    recorder->result = 0;
    deviceValue(0xC5, 1);
    bool on = false;
    EXPECT_EQ(command->getAcousticsReporting(c.kind, &on), c.status);
    if (c.ztOperation) {
        EXPECT_EQ(calls(), (std::vector<RecordedCall>{zt(c.ztOperation, {pointerArg(&on)})}));
    } else {
        EXPECT_TRUE(calls().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    OwnSettingsKinds, OwnSettingsAcousticsGetter,
    ::testing::Values(AcousticCase{0, true, 5, nullptr}, AcousticCase{1, true, 0, nullptr},
                      AcousticCase{1, false, 0, "getAALTWAReportingEnable"},
                      AcousticCase{2, false, 0, "getAALAcousticIncidentReportingEnable"},
                      AcousticCase{3, true, 0, "getTalkweaveReportingEnable"}, AcousticCase{4, true, 1, nullptr},
                      AcousticCase{-1, true, 1, nullptr}),
    [](const auto& info) {
        // Test names cannot hold a minus sign, so kind -1 with usages becomes
        // KindMinus1WithUsages.
        const int kind = info.param.kind;
        return (kind < 0 ? std::string("KindMinus") + std::to_string(-kind) : "Kind" + std::to_string(kind)) +
               (info.param.usages ? "WithUsages" : "Without");
    });

// Reading and writing choose their way separately. 0xC5 is declared only for reading and 0xEC only
// for writing, so kind 1 is read from the device but its write goes to ZT, while switching kind 2
// off writes 2 to the device.
TEST_F(OwnSettings, AcousticsVendorReadAndWrite) {
    make({featureButton(0xC5), outValue(0xEC)});
    bool on = false;
    deviceValue(0xC5, 1);
    EXPECT_EQ(command->getAcousticsReporting(1, &on), 0);
    EXPECT_TRUE(on);
    EXPECT_EQ(command->setAcousticsReporting(2, false), 0);
    EXPECT_EQ(firstWritten(0xEC), 2);
    EXPECT_EQ(command->setAcousticsReporting(1, true), 0);  // no output 0xC5: ZT
    EXPECT_EQ(command->setAcousticsReporting(3, true), 0);
    EXPECT_EQ(command->setAcousticsReporting(0, true), 5);
    EXPECT_EQ(command->setAcousticsReporting(9, true), 1);
    EXPECT_EQ(calls(), (std::vector<RecordedCall>{zt("setAALTWAReportingEnable", {valueArg(1)}),
                                                   zt("setTalkweaveReportingEnable", {valueArg(1)})}));
}

// Attributes are checked before the kind: kind 0 answers 5 on a working device but 1 here. Unlike
// the facade rows above, these calls log nothing about it.
TEST_F(OwnSettings, AcousticsWithoutAttributesAnswerOneForEveryKind) {
    make({}, false);
    bool on = false;
    for (int kind : {0, 1, 2, 3}) {
        EXPECT_EQ(command->getAcousticsReporting(kind, &on), 1) << kind;
        EXPECT_EQ(command->setAcousticsReporting(kind, on), 1) << kind;
    }
    uint16_t thresholds[2] = {};
    int period = 0;
    EXPECT_EQ(command->getAALReportingThreshold(thresholds), 1);
    EXPECT_EQ(command->getTWAReportingPeriod(&period), 1);
    EXPECT_EQ(log.count(kNoAttributes), 0u);
    EXPECT_TRUE(calls().empty());
}

// ---- Thresholds and periods ----

TEST_F(OwnSettings, ThresholdsFromTheFirstUsageOnlyWhenTheSecondIsMissing) {
    // The value is cut to its low 16 bits, 0x12345 to 0x2345. The second threshold keeps its 7,
    // and the ZT object is not asked for it.
    make({featureValue(0xD4)});
    deviceValue(0xD4, 0x12345);
    uint16_t thresholds[2] = {7, 7};
    EXPECT_EQ(command->getAALReportingThreshold(thresholds), 0);
    EXPECT_EQ(thresholds[0], 0x2345);
    EXPECT_EQ(thresholds[1], 7);
    EXPECT_TRUE(calls().empty());
}

// A negative value keeps its low 16 bits: -256 arrives as 0xFF00.
TEST_F(OwnSettings, ThresholdsFromBothUsages) {
    make({featureValue(0xD4), featureValue(0xD5)});
    deviceValue(0xD4, -256);
    deviceValue(0xD5, 40);
    uint16_t thresholds[2] = {};
    EXPECT_EQ(command->getAALReportingThreshold(thresholds), 0);
    EXPECT_EQ(thresholds[0], 0xFF00);
    EXPECT_EQ(thresholds[1], 40);
}

// The ZT way cuts in the same manner, -2 to 0xFFFE, for the getter. The setter hands -5 on as it
// is.
TEST_F(OwnSettings, ThresholdsOverZtAndTheSetterNeverTouchesAUsage) {
    make({});
    recorder->thresholdLevel = -2;
    recorder->thresholdSecond = 300;
    uint16_t thresholds[2] = {};
    EXPECT_EQ(command->getAALReportingThreshold(thresholds), 0);
    EXPECT_EQ(thresholds[0], 0xFFFE);
    EXPECT_EQ(thresholds[1], 300);

    // This make starts with an empty call list, so the read above is not in it. All four usages
    // are declared, and the setter must still go to ZT and write no value.
    make({featureValue(0xD4), featureValue(0xD5), outValue(0xD4), outValue(0xD5)});
    EXPECT_EQ(command->setAALReportingThreshold(AALThresholdRecord{-5, 9}), 0);
    EXPECT_EQ(calls(), (std::vector<RecordedCall>{zt("setAALAcousticIncidentReportingThresholds", {valueArg(-5), valueArg(9)})}));
    EXPECT_TRUE(valueWrites().empty());
}

// With 0xD7 declared the period is read from the device; without it, from ZT.
TEST_F(OwnSettings, ReportingPeriods) {
    make({featureValue(0xD7)});
    deviceValue(0xD7, 15);
    int period = 0;
    EXPECT_EQ(command->getTWAReportingPeriod(&period), 0);
    EXPECT_EQ(period, 15);

    make({});
    recorder->twaPeriod = 600;
    EXPECT_EQ(command->getTWAReportingPeriod(&period), 0);
    EXPECT_EQ(period, 600);
    EXPECT_EQ(command->setTWAReportingPeriod(30), 0);
    uint16_t weave = 0;
    EXPECT_EQ(command->getTalkweavePeriod(&weave), 0);
    EXPECT_EQ(command->setTalkweavePeriod(0xFFFF), 0);
    ASSERT_EQ(calls().size(), 4u);
    EXPECT_EQ(calls()[0].operation, "getAALTWAReportingTimePeriod");
    EXPECT_EQ(calls()[1], zt("setAALTWAReportingTimePeriod", {valueArg(30)}));
    EXPECT_EQ(calls()[2], zt("getTalkweaveReportingTimePeriod", {pointerArg(&weave)}));
    // 0xFFFF must arrive as 65535 and not as -1, so the period stays unsigned on its way.
    EXPECT_EQ(calls()[3], zt("setTalkweaveReportingTimePeriod", {valueArg(0xFFFF)}));
}

// ---- Language ----

struct LanguageCase {
    const char* text;
    uint16_t expected;  // 0xABCD: left as it was
};

// "Text0x0c0a"; letters and digits only, as test names take.
std::string caseName(const LanguageCase& c) {
    std::string name = "Text";
    for (const char* p = c.text; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    // Without a name of its own the empty text would be shown as just "Text".
    return *c.text ? name : "EmptyText";
}
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

struct OwnSettingsLanguageFromHostText : OwnSettings, ::testing::WithParamInterface<LanguageCase> {};

// Declaring input usage 0x49 selects this way: the language comes from the voice prompt text that
// the host set, not from ZT. At most eight digits count, and the low 16 bits are kept: "123456789"
// is read as 0x12345678 and gives 0x5678.
TEST_P(OwnSettingsLanguageFromHostText, IsReadAsHexadecimal) {
    make({inValue(0x49)});
    command->setVoicePromptLanguage(wide(GetParam().text).c_str());
    // A marker to tell an untouched variable from a written one. "FFFF" leaves it alone although
    // the status is 0, while the empty text writes 0.
    uint16_t language = 0xABCD;
    EXPECT_EQ(command->getLanguage(&language), 0);
    EXPECT_EQ(language, GetParam().expected);
    EXPECT_TRUE(calls().empty());
}

INSTANTIATE_TEST_SUITE_P(OwnSettingsTexts, OwnSettingsLanguageFromHostText,
                         ::testing::Values(LanguageCase{"409", 0x409}, LanguageCase{"FFFF", 0xABCD},
                                           LanguageCase{"", 0}, LanguageCase{"0x0c0a", 0x0C0A},
                                           LanguageCase{"123456789", 0x5678}),
                         dmtest::byCaseName);

// Without the usage both directions go to ZT, the getter with the host's own pointer.
TEST_F(OwnSettings, LanguageWithoutTheInputUsageIsTheZtRead) {
    make({});
    uint16_t language = 0;
    EXPECT_EQ(command->getLanguage(&language), 0);
    EXPECT_EQ(command->setLanguage(0x409), 0);
    EXPECT_EQ(calls(), (std::vector<RecordedCall>{zt("getLanguage", {pointerArg(&language)}),
                                                   zt("setLanguage", {valueArg(0x409)})}));
    // Without attributes the answer is 5 and not the 1 of most settings here, and ZT is not asked.
    make({inValue(0x49)}, false);
    EXPECT_EQ(command->getLanguage(&language), 5);
    EXPECT_TRUE(calls().empty());
}

// ---- Mute-alert mode ----

struct MuteAlertPair {
    // The two values the device reports, which the test puts into the recorder's muteAlert pair in
    // this order.
    int alert, kind;
    int status;
    int mode;  // -9: the host's variable stays
};

std::string caseName(const MuteAlertPair& p) {
    return "Alert" + std::to_string(p.alert) + "_Kind" + std::to_string(p.kind);
}
void PrintTo(const MuteAlertPair& p, std::ostream* os) { *os << "(" << p.alert << ", " << p.kind << ")"; }

struct OwnSettingsMuteAlertRead : OwnSettings, ::testing::WithParamInterface<MuteAlertPair> {};

// The second value matters only when the first is 2: kinds 1, 2 and 0 then give modes 2, 3 and 4.
// A pair without a mode, such as (2, 3) or (3, 0), answers 1 and writes nothing.
TEST_P(OwnSettingsMuteAlertRead, MapsTheDevicePairToOneMode) {
    make({});
    recorder->muteAlert[0] = GetParam().alert;
    recorder->muteAlert[1] = GetParam().kind;
    int mode = -9;
    EXPECT_EQ(command->getMuteAlertMode(&mode), GetParam().status);
    EXPECT_EQ(mode, GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(OwnSettingsPairs, OwnSettingsMuteAlertRead,
                         ::testing::Values(MuteAlertPair{0, 0, 0, 0}, MuteAlertPair{1, 2, 0, 1},
                                           MuteAlertPair{2, 1, 0, 2}, MuteAlertPair{2, 2, 0, 3},
                                           MuteAlertPair{2, 0, 0, 4}, MuteAlertPair{2, 3, 1, -9},
                                           MuteAlertPair{3, 0, 1, -9}),
                         dmtest::byCaseName);

// The recorder holds a pair that would map to mode 1, so a getter that ignored the failed status
// would be caught.
TEST_F(OwnSettings, AFailedMuteAlertReadLeavesTheModeAlone) {
    make({});
    recorder->result = 1;
    recorder->muteAlert[0] = 1;
    int mode = -9;
    EXPECT_EQ(command->getMuteAlertMode(&mode), 1);
    EXPECT_EQ(mode, -9);
}

// Modes 0 to 4 become the pairs that the read maps back to them. A number outside the table is
// passed on twice, so 7 is written as (7, 7).
TEST_F(OwnSettings, MuteAlertModesAreWrittenAsTheirPair) {
    make({});
    // A product id outside the refused range; otherwise modes 2 to 4 would answer 5.
    recorder->usbProductId = 0x0123;
    const std::pair<int, std::pair<int, int>> modes[] = {
        {0, {0, 0}}, {1, {1, 0}}, {2, {2, 1}}, {3, {2, 2}}, {4, {2, 0}}, {7, {7, 7}}};
    for (const auto& [mode, pair] : modes) {
        calls().clear();
        EXPECT_EQ(command->setMuteAlertMode(mode), 0);
        ASSERT_FALSE(calls().empty()) << mode;
        // Only the last call is compared, because modes 2 to 4 ask for the product id before they
        // write.
        EXPECT_EQ(calls().back(), zt("setMuteAlert", {valueArg(pair.first), valueArg(pair.second)})) << mode;
    }
}

// For this product id modes 2, 3 and 4 answer 5 and setMuteAlert is never reached; the loop over
// the calls checks the latter.
TEST_F(OwnSettings, ModelsOfTheRefusedRangeGetNoModeTwoToFour) {
    make({});
    recorder->usbProductId = 0xAF10;
    for (int mode : {2, 3, 4}) EXPECT_EQ(command->setMuteAlertMode(mode), 5) << mode;
    for (const auto& c : calls()) EXPECT_NE(c.operation, "setMuteAlert");
    // Emptied so that the exact comparison below also proves that mode 1 is written without a
    // product id read.
    calls().clear();
    EXPECT_EQ(command->setMuteAlertMode(1), 0);  // modes 0 and 1 ask nothing
    EXPECT_EQ(calls(), (std::vector<RecordedCall>{zt("setMuteAlert", {valueArg(1), valueArg(0)})}));
}

// A product id that could not be read does not count as refused. Mode 3 is still written as (2,
// 2), and the caller gets the status of that write.
TEST_F(OwnSettings, AFailedProductIdReadDoesNotStopTheWrite) {
    make({});
    recorder->result = 1;  // the id read fails, and so does the write
    EXPECT_EQ(command->setMuteAlertMode(3), 1);  // setMuteAlert's own status
    EXPECT_EQ(calls().back(), zt("setMuteAlert", {valueArg(2), valueArg(2)}));
}

// ---- Dialed-key cache ----

TEST_F(OwnSettings, DialedKeyIsKeptUntilRetrievedOnce) {
    // The first read hands out 5 and empties the cache, so the second gives 255, which stands for
    // no key.
    make({});
    EXPECT_EQ(command->cacheDialedKey(5), 0);
    EXPECT_EQ(log.countMatching(5, "Key: 5", "BaseHostCommand2::cacheDialedKey"), 1u);
    int key = 0;
    command->retrieveDialedKey(&key);
    EXPECT_EQ(key, 5);
    command->retrieveDialedKey(&key);
    EXPECT_EQ(key, 255);
}

// Both usages are declared, so the reads are tried on the device and fail. The host's 7 and 8 must
// survive, and a failed read, unlike a missing usage, does not fall back to ZT.
TEST_F(OwnSettings, FailedThresholdReadsLeaveTheThresholdsAndAnswerTheLastStatus) {
    make({featureValue(0xD4), featureValue(0xD5)});
    device->hid->failSlot(39);  // every feature read
    uint16_t thresholds[2] = {7, 8};
    EXPECT_NE(command->getAALReportingThreshold(thresholds), 0);
    EXPECT_EQ(thresholds[0], 7);
    EXPECT_EQ(thresholds[1], 8);
    EXPECT_TRUE(calls().empty());
}

}  // namespace own_settings_test
