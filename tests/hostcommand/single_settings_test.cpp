// The host-command object's single settings: the four settings packed into
// usage 0xAA (gates, read-modify-write, the write marker, concurrent writers),
// link quality, the vendor flags, DECT mode, orientation, restore defaults,
// battery, mobile call state and model id. Vendor paths run against the test
// host's reports (the output report bytes are checked); ZT paths reach a
// recording stand-in for the embedded ZT object.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/log_texts.h"
#include "frame/dllwrap.h"
#include "host_command_rig.h"
#include "hostcommand/host_command.h"
#include "recording_device_settings.h"
#include "sim/host/recording_log.h"
#include "sim/host/test_manager.h"
#include "sim/host/vendor_usages.h"

namespace single_settings_test {

using namespace sim;

namespace {

using dmtest::kNoAttributes;
constexpr uint16_t kSupportBits = 0xA1;  // feature byte whose bits 0-3 gate the packed settings

// Joins the test framework to the shared rig, which supplies the device, the command object, the
// recorder for ZT calls and the log. A test calls make() or makePacked() before it uses the
// command, and may call it again to go on with a different device.
struct SingleSettings : ::testing::Test, SettingsRig {
    // A device with the packed byte in its feature and output reports and all four gates open.
    void makePacked(int byte, bool output = true) {
        std::vector<UsageDecl> usages{featureValue(kSupportBits), featureValue(0xAA)};
        // Without the output usage the byte can still be read, but the setters have nowhere to
        // write it and go over ZT.
        if (output) usages.push_back(outValue(0xAA));
        make(usages);
        // 0x0F sets bits 0 to 3, one for each packed setting. Tests that need a closed gate
        // overwrite this value afterwards.
        deviceValue(kSupportBits, 0x0F);
        deviceValue(0xAA, byte);
    }
    void TearDown() override { release(); }
};

// ---- The packed byte: writes ----

struct PackedWrite {
    const char* name;
    std::function<int(BaseHostCommand2&)> set;
    // What the device holds before the call. Bits outside the written field must survive from here
    // into the sent byte, apart from the marker.
    int byteBefore;
    uint8_t sent;
};
void PrintTo(const PackedWrite& c, std::ostream* os) { *os << c.name; }

struct SingleSettingsPackedWrites : SingleSettings, ::testing::WithParamInterface<PackedWrite> {};

// The byte holds anti-startle in bit 0, G616 in bit 1, the audio limit in bits 2-3, the TWA period
// in bits 4-6 and the write marker in bit 7. A setter reads the byte, replaces its own field, sets
// the marker and sends the result as one report.
TEST_P(SingleSettingsPackedWrites, ReplaceTheirBitsSetTheMarkerAndSendTheByte) {
    makePacked(GetParam().byteBefore);
    EXPECT_EQ(GetParam().set(*command), 0);
    const auto reports = sentReports(*device->hid);
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_GE(reports[0].size(), 3u);
    EXPECT_EQ(reports[0][0], 0x00);  // report id
    EXPECT_EQ(reports[0][1], GetParam().sent);
    // The byte after the value stays zero, so nothing spills above bit 7, even for a negative
    // argument.
    EXPECT_EQ(reports[0][2], 0x00);
    EXPECT_TRUE(calls().empty());
}

// AudioLimitTwoOn31 starts at 0x31: clearing bits 2-3 changes nothing, 2 shifted left by 2 adds
// 0x08, and the marker 0x80 gives 0xB9. TWAPeriodThreeOnFF clears 0x70 to get 0x8F, then adds 0x30
// for 0xBF. For the cut values, 7 keeps its low two bits and becomes 3, -4 becomes 0, and a period
// of 16 keeps its low three bits and becomes 0.
INSTANTIATE_TEST_SUITE_P(
    SingleSettings, SingleSettingsPackedWrites,
    ::testing::Values(
        PackedWrite{"AntiStartleOn", [](BaseHostCommand2& c) { return c.setAntiStartleEnabled(true); }, 0x00, 0x81},
        PackedWrite{"AntiStartleOff", [](BaseHostCommand2& c) { return c.setAntiStartleEnabled(false); }, 0xFF, 0xFE},
        PackedWrite{"G616On", [](BaseHostCommand2& c) { return c.setG616Enabled(true); }, 0x00, 0x82},
        PackedWrite{"G616Off", [](BaseHostCommand2& c) { return c.setG616Enabled(false); }, 0xFF, 0xFD},
        PackedWrite{"AudioLimitTwoOn31", [](BaseHostCommand2& c) { return c.setAudioLimit(2); }, 0x31, 0xB9},
        PackedWrite{"AudioLimitThree", [](BaseHostCommand2& c) { return c.setAudioLimit(3); }, 0x00, 0x8C},
        // Values wider than the field are cut to it, never spilling into the neighbours.
        PackedWrite{"AudioLimitSevenCut", [](BaseHostCommand2& c) { return c.setAudioLimit(7); }, 0x01, 0x8D},
        PackedWrite{"AudioLimitNegativeCut", [](BaseHostCommand2& c) { return c.setAudioLimit(-4); }, 0x31, 0xB1},
        PackedWrite{"TWAPeriodThreeOnFF", [](BaseHostCommand2& c) { return c.setTWAPeriod(3); }, 0xFF, 0xBF},
        PackedWrite{"TWAPeriodSeven", [](BaseHostCommand2& c) { return c.setTWAPeriod(7); }, 0x03, 0xF3},
        PackedWrite{"TWAPeriodSixteenCut", [](BaseHostCommand2& c) { return c.setTWAPeriod(16); }, 0x0C, 0x8C}),
    [](const auto& info) { return std::string(info.param.name); });

// The refusal looks at the argument before it is cut to the field: 0 is refused here, while 16 is
// accepted above although its field also ends up as 0.
TEST_F(SingleSettings, TWAPeriodZeroIsRefusedWithNothingSent) {
    makePacked(0x00);
    EXPECT_EQ(command->setTWAPeriod(0), 5);
    EXPECT_TRUE(sentReports(*device->hid).empty());
    EXPECT_TRUE(calls().empty());
}

TEST_F(SingleSettings, ClosedGatesAnswerFiveBeforeTouchingTheByte) {
    // All bits are set, so a getter that ignored its gate would show a result other than the
    // defaults checked below.
    makePacked(0xFF);
    deviceValue(kSupportBits, 0x00);
    bool on = true;
    int value = 9;
    EXPECT_EQ(command->getAntiStartleEnabled(&on), 5);
    EXPECT_EQ(command->setAntiStartleEnabled(true), 5);
    EXPECT_EQ(command->getG616Enabled(&on), 5);
    EXPECT_EQ(command->setG616Enabled(true), 5);
    EXPECT_EQ(command->getAudioLimit(&value), 5);
    // A refused getter still writes its default: 0 for the audio limit and, below, 4 for the TWA
    // period. Callers can't rely on their old value surviving a status 5.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(command->setAudioLimit(1), 5);
    EXPECT_EQ(command->getTWAPeriod(&value), 5);
    EXPECT_EQ(value, 4);
    EXPECT_TRUE(sentReports(*device->hid).empty());
    EXPECT_TRUE(calls().empty());
    // The period setter has no gate.
    EXPECT_EQ(command->setTWAPeriod(2), 0);
    // From 0xFF the period bits are cleared to give 0x8F, and 2 shifted left by 4 adds 0x20, which
    // makes 0xAF.
    EXPECT_EQ(firstWritten(0xAA), 0xAF);
}

// Opens one gate at a time and tries all four getters against it, so a getter that tests the wrong
// bit fails in two rounds. Just the statuses count here, and the values read are dropped.
TEST_F(SingleSettings, EachGateOpensOnlyItsSetting) {
    struct Gate {
        int bit;
        std::function<int(BaseHostCommand2&)> get;
    };
    const std::vector<Gate> gates{
        {0, [](BaseHostCommand2& c) { bool b; return c.getAntiStartleEnabled(&b); }},
        {1, [](BaseHostCommand2& c) { bool b; return c.getG616Enabled(&b); }},
        {2, [](BaseHostCommand2& c) { int v; return c.getAudioLimit(&v); }},
        {3, [](BaseHostCommand2& c) { int v; return c.getTWAPeriod(&v); }},
    };
    makePacked(0x00);
    for (const auto& open : gates) {
        // With bit 2, for example, the feature byte is 0x04: the audio limit answers 0 and the
        // other three answer 5.
        deviceValue(kSupportBits, 1 << open.bit);
        for (const auto& g : gates) EXPECT_EQ(g.get(*command), g.bit == open.bit ? 0 : 5) << open.bit << " " << g.bit;
    }
}

// ---- The packed byte: reads ----

TEST_F(SingleSettings, PackedReadsTakeTheirBits) {
    struct Case {
        int byte;
        bool antiStartle, g616;
        int limit, period;
    };
    // 0x8E is 1000 1110 in binary: bit 0 is clear, bit 1 is set, bits 2-3 give 3 and bits 4-6 give
    // 0. Bit 7 is set in two of the bytes and must not leak into the period. A period of 0 is a
    // valid reading, although the setter refuses it.
    for (const Case& c : {Case{0x31, true, false, 0, 3}, Case{0x8E, false, true, 3, 0}, Case{0xC5, true, false, 1, 4}}) {
        makePacked(c.byte);
        // Starts from the opposite of the expected answer, so a getter that writes nothing is
        // caught.
        bool on = !c.antiStartle;
        EXPECT_EQ(command->getAntiStartleEnabled(&on), 0);
        EXPECT_EQ(on, c.antiStartle) << c.byte;
        on = !c.g616;
        EXPECT_EQ(command->getG616Enabled(&on), 0);
        EXPECT_EQ(on, c.g616) << c.byte;
        int value = -1;
        EXPECT_EQ(command->getAudioLimit(&value), 0);
        EXPECT_EQ(value, c.limit) << c.byte;
        EXPECT_EQ(command->getTWAPeriod(&value), 0);
        EXPECT_EQ(value, c.period) << c.byte;
    }
}

TEST_F(SingleSettings, TWAPeriodAboveFourFailsAndLogs) {
    for (int field : {5, 6, 7}) {
        // For field 5 this is 0x50 | 0xC1 = 0xD1, whose bits 4-6 read 5. 0xC1 already sets bit 6,
        // which fits 5, 6 and 7 because they contain that bit; a field below 4 would come out
        // changed.
        makePacked(field << 4 | 0xC1);
        int period = 0;
        EXPECT_EQ(command->getTWAPeriod(&period), 1);
        // The bad value goes into the log, while the caller gets status 1 and the default period
        // 4.
        EXPECT_EQ(period, 4);
        const std::string text = "Unsupported value: " + std::to_string(field) + " for TWA period received from device";
        ASSERT_TRUE((log.count(text) > 0)) << field;
        for (const auto& line : log.lines())
            if (line.message == text) {
                EXPECT_EQ(line.level, 5);
                // Searching backwards from position 0 is a starts-with test, which leaves the rest
                // of the lambda's name open.
                EXPECT_EQ(line.function.rfind("BaseHostCommand2::getTWAPeriod::<lambda_", 0), 0u);
                EXPECT_EQ(line.context, "<>");
            }
    }
}

TEST_F(SingleSettings, FeatureOnlyByteIsReadFromTheUsageAndWrittenOverZt) {
    // The usage is declared as a feature only, so reads and writes take different roads. 0x36 is
    // 0011 0110 in binary: bit 1 is set and bits 2-3 give 1.
    makePacked(0x36, false);
    bool on = false;
    EXPECT_EQ(command->getG616Enabled(&on), 0);
    EXPECT_TRUE(on);
    int limit = 0;
    EXPECT_EQ(command->getAudioLimit(&limit), 0);
    EXPECT_EQ(limit, 1);
    EXPECT_TRUE(calls().empty());
    recorder->result = 0;
    EXPECT_EQ(command->setAntiStartleEnabled(true), 0);
    EXPECT_EQ(command->setG616Enabled(false), 0);
    EXPECT_EQ(command->setAudioLimit(2), 0);
    EXPECT_EQ(command->setTWAPeriod(3), 0);
    EXPECT_TRUE(sentReports(*device->hid).empty());
    // The ZT object receives the plain arguments, unpacked and without the marker, in the order of
    // the calls.
    EXPECT_EQ(calls(), (std::vector<RecordedCall>{zt("setAntiStartleEnabled", {valueArg(1)}),
                                                   zt("setG616Enabled", {valueArg(0)}),
                                                   zt("setAudioLimit", {valueArg(2)}),
                                                   zt("setTWAPeriod", {valueArg(3)})}));
}

TEST_F(SingleSettings, WithoutTheByteTheZtSettingsAnswer) {
    make({featureValue(kSupportBits)});
    deviceValue(kSupportBits, 0x0F);
    // No other path in these tests answers 37, so getting it back shows that the ZT status is
    // returned unchanged.
    recorder->result = 37;
    bool on = false;
    int value = 0;
    EXPECT_EQ(command->getAntiStartleEnabled(&on), 37);
    EXPECT_EQ(command->getG616Enabled(&on), 37);
    EXPECT_EQ(command->getAudioLimit(&value), 37);
    EXPECT_EQ(command->getTWAPeriod(&value), 37);
    // The recorded pointers must be the caller's own, which means the ZT object fills the output
    // directly.
    EXPECT_EQ(calls(), (std::vector<RecordedCall>{zt("getAntiStartleEnabled", {pointerArg(&on)}),
                                                   zt("getG616Enabled", {pointerArg(&on)}),
                                                   zt("getAudioLimit", {pointerArg(&value)}),
                                                   zt("getTWAPeriod", {pointerArg(&value)})}));
}

// Missing attributes look like a closed gate here: status 5 and no log line. The flag settings
// further down answer 1 and log instead. The period setter, which has no gate, answers 5 as well.
TEST_F(SingleSettings, PackedSettingsWithoutAttributesAnswerFive) {
    make({}, false);
    int limit = 9;
    bool on = false;
    EXPECT_EQ(command->getAudioLimit(&limit), 5);
    EXPECT_EQ(limit, 0);
    EXPECT_EQ(command->setTWAPeriod(2), 5);
    EXPECT_EQ(command->getAntiStartleEnabled(&on), 5);
    EXPECT_EQ(command->setG616Enabled(true), 5);
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE((log.count(kNoAttributes) > 0));
}

// Two host threads each flip their own bit of the byte many times: every
// write must leave the other thread's bit as the device holds it.
TEST_F(SingleSettings, ConcurrentWritersOfTwoBitsLoseNoChange) {
    makePacked(0x00);
    // Each writer thread has its own copy, and the output hook reads it to learn who is writing.
    // This works because the hook runs on the thread that called the setter.
    thread_local int ownBit = -1;
    std::atomic<int> foreignChanges{0};
    std::mutex deviceMutex;
    // Mirrors the byte last sent and starts at the same 0x00 as makePacked. The mutex guards it
    // while the threads run; the final check reads it after both have been joined.
    int deviceByte = 0;
    device->hid->onOutput = [&](HidReportType type, const Bytes& bytes) {
        if (type != HID_REPORT_OUTPUT || bytes.size() < 2) return;
        std::lock_guard<std::mutex> lock(deviceMutex);
        // Compares the new byte with the previous one, in the two contested bits only, so the
        // marker isn't counted as a change.
        const int changed = (bytes[1] ^ deviceByte) & 0x03;
        // A lost update shows up here. If the device holds 0x81 and the writer of bit 1 sends 0x82
        // from a stale read, both bits changed, and bit 0 is not its own.
        if (changed & ~(1 << ownBit)) ++foreignChanges;
        deviceByte = bytes[1];
        // Stores the sent byte back as the device's value, so the next read-modify-write starts
        // from it. Without this the setters would keep reading 0x00.
        device->hid->setDeviceValue(0xFFA2, 0xAA, deviceByte);
    };
    constexpr int kRounds = 400;
    std::atomic<int> failures{0};
    auto writer = [&](int bit) {
        ownBit = bit;
        for (int i = 0; i < kRounds; ++i) {
            // Round 399 is odd and writes false, so the loop leaves the bit clear. The extra write
            // after it is what makes the final byte predictable.
            const bool on = i % 2 == 0;
            const int status = bit == 0 ? command->setAntiStartleEnabled(on) : command->setG616Enabled(on);
            if (status != 0) ++failures;
        }
        // End with the bit set.
        if ((bit == 0 ? command->setAntiStartleEnabled(true) : command->setG616Enabled(true)) != 0) ++failures;
    };
    // Both threads use the same command object and capture locals by reference, so they must be
    // joined before the test returns.
    std::thread a(writer, 0), b(writer, 1);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(foreignChanges.load(), 0);
    // Both bits set plus the marker: 0x01 + 0x02 + 0x80.
    EXPECT_EQ(deviceByte, 0x83);
}

// ---- Vendor flags with a ZT accessor ----

struct FlagCase {
    const char* name;
    uint16_t usage;
    std::function<int(BaseHostCommand2&, bool*)> get;
    std::function<int(BaseHostCommand2&, bool)> set;
    const char* ztGet;  // null: no ZT accessor yet, the path answers 5
    const char* ztSet;
    bool targeted;  // the ZT accessor takes an (empty) target
};
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

struct SingleSettingsFlags : SingleSettings, ::testing::WithParamInterface<FlagCase> {};

// Reading and writing use different codes: the button reads 1 or 0, but off is written as 2. A
// written 0 would fail this test.
TEST_P(SingleSettingsFlags, ReadTheFeatureButtonAndWriteOneOrTwo) {
    const auto& c = GetParam();
    make({featureButton(c.usage), outValue(c.usage)});
    deviceValue(c.usage, 1);
    bool on = false;
    EXPECT_EQ(c.get(*command, &on), 0);
    EXPECT_TRUE(on);
    deviceValue(c.usage, 0);
    EXPECT_EQ(c.get(*command, &on), 0);
    EXPECT_FALSE(on);
    EXPECT_EQ(c.set(*command, true), 0);
    EXPECT_EQ(c.set(*command, false), 0);
    const auto writes = valueWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].usage, c.usage);
    EXPECT_EQ(writes[0].value, 1);
    EXPECT_EQ(writes[1].value, 2);
    EXPECT_TRUE(calls().empty());
}

TEST_P(SingleSettingsFlags, WithoutTheUsageGoOverZt) {
    const auto& c = GetParam();
    make({});
    recorder->result = 37;
    bool on = false;
    // The ZT status comes back as it is when an accessor exists; otherwise the command answers 5
    // by itself and the recorder sees no call.
    const int expected = c.ztGet ? 37 : 5;
    EXPECT_EQ(c.get(*command, &on), expected);
    EXPECT_EQ(c.set(*command, true), expected);
    if (!c.ztGet) {
        EXPECT_TRUE(calls().empty());
        return;
    }
    // The recorder keeps arguments as numbers: true is 1, and the empty target is an extra 0 at
    // the end. Each argument list must match the accessor's parameters in order and count.
    std::vector<RecordedArg> getArgs{pointerArg(&on)}, setArgs{valueArg(1)};
    if (c.targeted) {
        getArgs.push_back(valueArg(0));
        setArgs.push_back(valueArg(0));
    }
    EXPECT_EQ(calls(), (std::vector<RecordedCall>{zt(c.ztGet, getArgs), zt(c.ztSet, setArgs)}));
}

TEST_P(SingleSettingsFlags, WithoutAttributesLogAndAnswerOne) {
    const auto& c = GetParam();
    make({}, false);
    bool on = false;
    EXPECT_EQ(c.get(*command, &on), 1);
    EXPECT_EQ(c.set(*command, true), 1);
    // One line from the getter and one from the setter.
    EXPECT_EQ(log.count(kNoAttributes), 2u);
    EXPECT_TRUE(calls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    SingleSettings, SingleSettingsFlags,
    ::testing::Values(
        FlagCase{"AnswerIgnoreVoiceCommand", 0x57,
                 [](BaseHostCommand2& c, bool* b) { return c.getAnswerIgnoreVoiceCommand(b); },
                 [](BaseHostCommand2& c, bool b) { return c.setAnswerIgnoreVoiceCommand(b); },
                 "getAnswerIgnoreVoiceCommandX", "setAnswerIgnoreVoiceCommandX", true},
        FlagCase{"SCOTone", 0x68, [](BaseHostCommand2& c, bool* b) { return c.getSCOTone(b); },
                 [](BaseHostCommand2& c, bool b) { return c.setSCOTone(b); }, "getSCOTone", "setSCOTone", false},
        FlagCase{"OLIFeature", 0x5F, [](BaseHostCommand2& c, bool* b) { return c.getOLIFeature(b); },
                 [](BaseHostCommand2& c, bool b) { return c.setOLIFeature(b); }, "getOLIEnableX", "setOLIEnableX",
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// Walks one getter through its three sources by rebuilding the device: the vendor button, the ZT
// accessor, and no attributes at all.
TEST_F(SingleSettings, DECTModeReadsItsButtonOrAsksZt) {
    make({featureButton(0xD6)});
    deviceValue(0xD6, 1);
    bool mode = false;
    EXPECT_EQ(command->getDECTMode(&mode), 0);
    EXPECT_TRUE(mode);
    make({});
    recorder->result = 5;
    // Set to true beforehand so that the false below proves the output is cleared when ZT answers
    // 5.
    mode = true;
    EXPECT_EQ(command->getDECTMode(&mode), 5);
    EXPECT_FALSE(mode);
    EXPECT_EQ(calls(), (std::vector<RecordedCall>{zt("getDECTMode", {pointerArg(&mode)})}));
    make({}, false);
    EXPECT_EQ(command->getDECTMode(&mode), 1);
    EXPECT_TRUE((log.count(kNoAttributes) > 0));
}

// ---- Link quality ----

TEST_F(SingleSettings, LinkQualityPartsChooseTheirZtAccessor) {
    // With no vendor usages declared, part 1 goes to the fixed-part accessors and part 2 to the
    // portable-part ones. The trailing 0 in each recorded call is the empty target.
    make({});
    recorder->result = 0;
    bool on = false;
    uint16_t period = 0;
    EXPECT_EQ(command->getLinkQualityEnable(1, &on), 0);
    EXPECT_EQ(command->getLinkQualityEnable(2, &on), 0);
    EXPECT_EQ(command->setLinkQualityEnable(1, true), 0);
    EXPECT_EQ(command->setLinkQualityEnable(2, false), 0);
    EXPECT_EQ(command->getLinkQualityPeriod(1, &period), 0);
    EXPECT_EQ(command->getLinkQualityPeriod(2, &period), 0);
    EXPECT_EQ(command->setLinkQualityPeriod(1, 0x1234), 0);
    EXPECT_EQ(command->setLinkQualityPeriod(2, 0xFFFF), 0);
    EXPECT_EQ(calls(), (std::vector<RecordedCall>{
                           zt("getFixedPartLinkQualityEnableX", {pointerArg(&on), valueArg(0)}),
                           zt("getPortablePartLinkQualityEnableX", {pointerArg(&on), valueArg(0)}),
                           zt("setFixedPartLinkQualityEnableX", {valueArg(1), valueArg(0)}),
                           zt("setPortablePartLinkQualityEnableX", {valueArg(0), valueArg(0)}),
                           zt("getFixedPartLinkQualityPeriodX", {pointerArg(&period), valueArg(0)}),
                           zt("getPortablePartLinkQualityPeriodX", {pointerArg(&period), valueArg(0)}),
                           zt("setFixedPartLinkQualityPeriodX", {valueArg(0x1234), valueArg(0)}),
                           zt("setPortablePartLinkQualityPeriodX", {valueArg(0xFFFF), valueArg(0)})}));
}

TEST_F(SingleSettings, LinkQualityOtherPartsAnswerFive) {
    // The enable usage is present, so the 5 comes from the part number and not from a missing
    // usage. The period usage is left out on purpose of the check: with it declared, the period
    // getter answers for other parts too.
    make({featureButton(0xED), outValue(0xED)});
    bool on = false;
    uint16_t period = 0;
    for (int part : {0, 3, -1}) {
        EXPECT_EQ(command->getLinkQualityEnable(part, &on), 5);
        EXPECT_EQ(command->setLinkQualityEnable(part, true), 5);
        EXPECT_EQ(command->getLinkQualityPeriod(part, &period), 5);
        EXPECT_EQ(command->setLinkQualityPeriod(part, 1), 5);
    }
    EXPECT_TRUE(valueWrites().empty());
    EXPECT_TRUE(calls().empty());
}

TEST_F(SingleSettings, LinkQualityVendorUsages) {
    make({featureButton(0xED), outValue(0xED), featureValue(0xD8)});
    // Getter and setter share this one usage: part 2 is read from it and part 1 is written to it.
    // The part only has to be 1 or 2.
    deviceValue(0xED, 1);
    deviceValue(0xD8, 0x12345);
    bool on = false;
    EXPECT_EQ(command->getLinkQualityEnable(2, &on), 0);
    EXPECT_TRUE(on);
    EXPECT_EQ(command->setLinkQualityEnable(1, false), 0);
    EXPECT_EQ(firstWritten(0xED), 2);
    uint16_t period = 0;
    // The period usage is read for any part, its low 16 bits kept.
    EXPECT_EQ(command->getLinkQualityPeriod(7, &period), 0);
    // 0x12345 doesn't fit the 16-bit output, and its low half is 0x2345.
    EXPECT_EQ(period, 0x2345);
    EXPECT_TRUE(calls().empty());
}

TEST_F(SingleSettings, LinkQualityWithoutAttributes) {
    make({}, false);
    bool on = false;
    uint16_t period = 0;
    EXPECT_EQ(command->getLinkQualityEnable(1, &on), 1);
    EXPECT_EQ(command->setLinkQualityEnable(1, true), 1);
    EXPECT_EQ(command->getLinkQualityPeriod(1, &period), 1);
    // These accessors answer 1 without writing the usual log line, unlike the flag settings.
    EXPECT_FALSE((log.count(kNoAttributes) > 0));
    recorder->result = 0;
    EXPECT_EQ(command->setLinkQualityPeriod(1, 9), 0);  // never looks at the attributes
    EXPECT_EQ(calls().size(), 1u);
}

// ---- Orientation, restore defaults, battery, call state, model id ----

TEST_F(SingleSettings, OrientationOnlyForListedHeadsetTypes) {
    // The headset type comes from the vendor usage 0xC1 read by getHeadsetType.
    make({featureButton(0x56), outValue(0x56), featureValue(0xC1)});
    deviceValue(0x56, 1);
    int type = 0;
    int orientation = -1;
    deviceValue(0xC1, 12);
    ASSERT_EQ(command->getHeadsetType(&type), 0);
    ASSERT_EQ(type, 12);
    // Type 12 isn't listed, so the button is ignored although it is declared and set, and the
    // output is cleared to 0.
    EXPECT_EQ(command->getVolumeControlOrientation(&orientation), 5);
    EXPECT_EQ(orientation, 0);
    for (int listed : {8, 21, 139}) {
        // The type changes here without another getHeadsetType call, so the orientation getter has
        // to pick up the current type by itself.
        deviceValue(0xC1, listed);
        orientation = -1;
        deviceValue(0x56, 1);
        EXPECT_EQ(command->getVolumeControlOrientation(&orientation), 0);
        // A set button reads as orientation 4 and a clear one as 3.
        EXPECT_EQ(orientation, 4);
        deviceValue(0x56, 0);
        EXPECT_EQ(command->getVolumeControlOrientation(&orientation), 0);
        EXPECT_EQ(orientation, 3);
    }
    // Writing maps back with the flag codes: 4 is sent as 1 and 3 as 2. Any other value, such as
    // 1, is refused with 5 and sends nothing, hence two writes for three calls.
    EXPECT_EQ(command->setVolumeControlOrientation(4), 0);
    EXPECT_EQ(command->setVolumeControlOrientation(3), 0);
    EXPECT_EQ(command->setVolumeControlOrientation(1), 5);
    const auto writes = valueWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].value, 1);
    EXPECT_EQ(writes[1].value, 2);
}

TEST_F(SingleSettings, OrientationOverZtPassesValuesThrough) {
    make({});
    recorder->result = 0;
    int orientation = -1;
    EXPECT_EQ(command->getVolumeControlOrientation(&orientation), 0);
    // The value 1, refused on the vendor path, is handed to ZT unchecked, so the range is up to
    // the other side.
    EXPECT_EQ(command->setVolumeControlOrientation(1), 0);
    EXPECT_EQ(calls(), (std::vector<RecordedCall>{zt("getVolumeControlOrientation", {pointerArg(&orientation)}),
                                                   zt("setVolumeControlOrientation", {valueArg(1)})}));
    make({}, false);
    EXPECT_EQ(command->getVolumeControlOrientation(&orientation), 5);
    EXPECT_EQ(command->setVolumeControlOrientation(4), 5);
}

TEST_F(SingleSettings, RestoreDefaultsPressesItsButtonAndLeavesItSet) {
    // The second button is there to show that pressing 0x7F leaves its neighbour in the report
    // off.
    make({outButton(0x7F), outButton(0x70)});
    EXPECT_EQ(command->restoreDefaultSettings(), 0);
    auto reports = sentReports(*device->hid);
    // A single report means that no second one follows to release the button.
    ASSERT_EQ(reports.size(), 1u);
    // Report id, then the declared buttons in order: 0x7F on, 0x70 off.
    EXPECT_EQ(reports[0][1], 1);
    EXPECT_EQ(reports[0][2], 0);
    EXPECT_TRUE(calls().empty());

    make({});
    recorder->result = 0;
    EXPECT_EQ(command->restoreDefaultSettings(), 0);
    EXPECT_EQ(calls(), (std::vector<RecordedCall>{zt("restoreDefaultSettings", {})}));
}

TEST_F(SingleSettings, RestoreDefaultsWithoutAttributesLogsAndFails) {
    make({}, false);
    EXPECT_EQ(command->restoreDefaultSettings(), 1);
    EXPECT_TRUE((log.count(kNoAttributes) > 0));
    EXPECT_TRUE(calls().empty());
}

TEST_F(SingleSettings, BatteryLevelAboveFourReadsAsFive) {
    make({featureValue(0x80)});
    // Readings 0 to 4 are kept, and the rest become 5, including the negative one, so a plain
    // upper limit would not be enough.
    for (auto [read, stored] : std::vector<std::pair<int, int>>{{0, 0}, {4, 4}, {5, 5}, {9, 5}, {255, 5}, {-1, 5}}) {
        deviceValue(0x80, read);
        int level = -7;
        EXPECT_EQ(command->getBatteryLevel(&level), 0);
        EXPECT_EQ(level, stored) << read;
    }
    make({});
    recorder->result = 0;
    int level = -7;
    EXPECT_EQ(command->getBatteryLevel(&level), 0);
    EXPECT_EQ(calls(), (std::vector<RecordedCall>{zt("getBatteryLevel", {pointerArg(&level)})}));
    make({}, false);
    EXPECT_EQ(command->getBatteryLevel(&level), 1);
    // Without attributes the call fails with 1, yet the output is still cleared.
    EXPECT_EQ(level, 0);
    EXPECT_TRUE((log.count(kNoAttributes) > 0));
}

TEST_F(SingleSettings, MobileCallStateIsTheUsageValue) {
    make({featureValue(0x32)});
    deviceValue(0x32, 3);
    int state = -1;
    EXPECT_EQ(command->getMobileCallState(&state), 0);
    EXPECT_EQ(state, 3);
    make({});
    // This setting has no ZT fallback: a missing usage gives 5, a cleared output and no recorded
    // call.
    EXPECT_EQ(command->getMobileCallState(&state), 5);
    EXPECT_EQ(state, 0);
    EXPECT_TRUE(calls().empty());
    make({}, false);
    EXPECT_EQ(command->getMobileCallState(&state), 1);
    EXPECT_TRUE((log.count(kNoAttributes) > 0));
}

TEST_F(SingleSettings, ModelIdKindTwoAsksTheHeadsetOverZt) {
    make({featureValue(0x7D)});
    // Differs from the product id given to the recorder, so the result tells which source
    // answered.
    deviceValue(0x7D, 0x1111);
    recorder->result = 0;
    recorder->headsetProductId = 0xAC12;
    int id = -1;
    EXPECT_EQ(command->getModelID(2, &id), 0);
    EXPECT_EQ(id, 0xAC12);
    // Kind 1 is served from the usage, which is why two successful reads leave one recorded call.
    EXPECT_EQ(command->getModelID(1, &id), 0);
    EXPECT_EQ(id, 0x1111);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].operation, "getHeadsetProductIdX");

    make({});
    recorder->result = 0;
    recorder->headsetProductId = 0xAC13;
    // Without the usage, kind 0 also goes to the headset over ZT.
    EXPECT_EQ(command->getModelID(0, &id), 0);
    EXPECT_EQ(id, 0xAC13);
    recorder->result = 1;
    EXPECT_EQ(command->getModelID(2, &id), 1);
    // On failure the id is cleared, even though the recorder still holds 0xAC13.
    EXPECT_EQ(id, 0);

    make({}, false);
    // Status 5 together with the log line, where the battery and call-state getters answer 1.
    EXPECT_EQ(command->getModelID(1, &id), 5);
    EXPECT_TRUE((log.count(kNoAttributes) > 0));
    // The ZT calls made earlier in this test are gone because make() starts a new record.
    EXPECT_TRUE(calls().empty());
}

TEST_F(SingleSettings, NullOutputsAreRefused) {
    // The battery and link-period usages aren't declared, so without the null check those getters
    // would turn to ZT. The empty call list shows that the check comes first.
    makePacked(0xFF);
    EXPECT_EQ(command->getAntiStartleEnabled(nullptr), 3);
    EXPECT_EQ(command->getAudioLimit(nullptr), 3);
    EXPECT_EQ(command->getTWAPeriod(nullptr), 3);
    EXPECT_EQ(command->getBatteryLevel(nullptr), 3);
    EXPECT_EQ(command->getModelID(2, nullptr), 3);
    EXPECT_EQ(command->getLinkQualityPeriod(1, nullptr), 3);
    EXPECT_TRUE(calls().empty());
}

}  // namespace

}  // namespace single_settings_test
