// Voice prompts and call-handling preferences, signal strength and pairing,
// the feature lock and Talkweave reporting, through the simulated base:
// (accessor, argument, what the base answers) -> (status, request bytes,
// output). Slot numbers are those of the object's interface tables.
#include <cstring>
#include <numeric>

#include "catalogue_cases.h"
#include "zt/session/device_settings.h"

namespace zt_catalogue_prompts_radio_test {

using namespace cattest;
namespace szt = sim::zt;

namespace {

using ZC = IZTCommands;
using ZS = IZTSettings;

// An X operation through its own IZTSettings slot, with an empty target.
Call xslotGet(long n, bool start = true) {
    // Calls by slot number instead of by name, so a method moved within the IZTSettings table
    // fails its row. The start value should be the opposite of the expected answer, otherwise a
    // getter that writes nothing would pass. CallOnHold_IdentifierOnly uses it the other way
    // round: true must survive the failure.
    return [=](ZT& zt) {
        ZS* table = &zt;
        bool v = start;
        // The signature given to atIndex has to match the method in that slot. The number is a
        // run-time value, so the compiler can't check the pairing.
        int s = (table->*slots::atIndex<int (ZS::*)(bool*, ZTTarget)>(n))(&v, nullptr);
        return Outcome{s, show(v)};
    };
}
Call xslotSet(long n, bool value) {
    return [=](ZT& zt) {
        ZS* table = &zt;
        // The null target addresses the host device itself, which the expected requests show as 00
        // in the third byte.
        return Outcome{(table->*slots::atIndex<int (ZS::*)(bool, ZTTarget)>(n))(value, nullptr), ""};
    };
}

// A 16-bit list getter into five entries that start at 77: "status count:entries".
using U16ListGetter = int (ZC::*)(uint16_t*, uint32_t*);
Call u16List(U16ListGetter f, uint32_t count, bool withBuffer = true) {
    return [=](ZT& zt) {
        // Five entries for lists of four leave one at 77, which shows that the copy stops at the
        // end of the list. Rows that pass a buffer must keep the count at 5 or below.
        uint16_t buffer[5] = {77, 77, 77, 77, 77};
        uint32_t n = count;
        // The count is both the room offered and the number of entries returned.
        // Mask_CountFiveCopiesFour passes 5 and expects 4, while refused or failed calls must
        // leave it as it was.
        int s = (static_cast<ZC&>(zt).*f)(withBuffer ? buffer : nullptr, &n);
        return Outcome{s, show(n) + ":" + show(buffer[0], buffer[1], buffer[2], buffer[3], buffer[4])};
    };
}
// The language list reports a short buffer with 3, where the feature lock getters built on the
// same helper report 2. In both cases the count stays at what the caller passed.
Call languages(uint32_t count, bool withBuffer = true) { return u16List(&ZC::getSupportedLanguages, count, withBuffer); }

// In the output these read 1033, 1031, 1036 and 1040. They are not in ascending order, so the row
// that copies them would notice a sorted result.
std::vector<szt::Element> four() { return {szt::u16s({0x0409, 0x0407, 0x040C, 0x0410})}; }

// --- voice prompts and call-handling preferences ----------------------------------

const CatalogueCase kVoicePrompts[] = {
    // The voice-command and caller-name settings are bytes: non-zero is on.
    {"AnswerIgnore_ByteTwoIsOn", slotGet<ZC, bool>(10, false), setting(0x040C, {szt::u8(2)}), 0,
     {"10 06 00 00 00 02 04 0C"}, "true"},
    {"AnswerIgnore_ByteZeroIsOff", xslotGet(114), setting(0x040C, {szt::u8(0)}), 0, {"10 06 00 00 00 02 04 0C"},
     "false"},
    {"AnswerIgnore_Set", slotSet<ZC, bool>(11, true), commandOk(0x040C), 0, {"10 07 00 00 00 05 04 0C 01"}, ""},
    {"AnswerIgnoreX_SetOff", xslotSet(115, false), commandOk(0x040C), 0, {"10 07 00 00 00 05 04 0C 00"}, ""},
    {"CallerName_ByteTwoIsOn", slotGet<ZC, bool>(16, false), setting(0x0804, {szt::u8(2)}), 0,
     {"10 06 00 00 00 02 08 04"}, "true"},
    {"CallerName_ByteZeroIsOff", xget(&ZT::getCallerNameAnnouncementX), setting(0x0804, {szt::u8(0)}), 0,
     {"10 06 00 00 00 02 08 04"}, "false"},
    // On goes out as 1, not 0xFF.
    {"CallerName_SetOnIsOne", slotSet<ZC, bool>(17, true), commandOk(0x0804), 0, {"10 07 00 00 00 05 08 04 01"}, ""},
    {"CallOnHold_On", slotGet<ZC, bool>(12, false), setting(0x042A, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 04 2A"}, "true"},
    {"CallOnHold_IdentifierOnly", xslotGet(116), setting(0x042A, {}), 1, {"10 06 00 00 00 02 04 2A"}, "true"},
    {"CallOnHold_SetOnIsOneByte", slotSet<ZC, bool>(13, true), commandOk(0x042A), 0, {"10 07 00 00 00 05 04 2A 01"},
     ""},
    {"CallOnHoldX_Set", xslotSet(117, false), commandOk(0x042A), 0, {"10 07 00 00 00 05 04 2A 00"}, ""},
    {"AudioPersistence_Off", slotGet<ZC, bool>(14), setting(0x0428, {szt::boolean(false)}), 0,
     {"10 06 00 00 00 02 04 28"}, "false"},
    {"AudioPersistenceX_On", xslotGet(118, false), setting(0x0428, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 04 28"}, "true"},
    {"AudioPersistence_Set", slotSet<ZC, bool>(15, true), commandOk(0x0428), 0, {"10 07 00 00 00 05 04 28 01"}, ""},
    {"AudioPersistenceX_SetException", xslotSet(119, true), failCommand(0x0428), 1, {"10 07 00 00 00 05 04 28 01"},
     ""},
    {"MuteOffPrompt_On", slotGet<ZC, bool>(18, false), setting(0x0407, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 04 07"}, "true"},
    {"MuteOffPrompt_Set", slotSet<ZC, bool>(19, false), commandOk(0x0407), 0, {"10 07 00 00 00 05 04 07 00"}, ""},
    {"MuteOffPromptX_NotListed", xget(&ZT::getMuteOffVoicePromptX), setting(0x0408, {szt::boolean(false)}), 5, {},
     "true"},
    {"MutePromptInterval_ReadsItsSetting", slotGet<ZC, uint16_t>(20), setting(0x0A22, {szt::u16(0xBEEF)}), 0,
     {"10 06 00 00 00 02 0A 22"}, "48879"},
    {"MutePromptInterval_Exception", xget(&ZT::getMutePromptIntervalX), failSetting(0x0A22), 1,
     {"10 06 00 00 00 02 0A 22"}, "77"},
    {"MutePromptInterval_WritesItsCommand", slotSet<ZC, uint16_t>(21, 0x1234), commandOk(0x0A20), 0,
     {"10 08 00 00 00 05 0A 20 12 34"}, ""},
    // Shares the hook-switch lock's identifiers.
    {"CallButtonLock_ReadsItsSetting", slotGet<ZC, bool>(22, false), setting(0x0212, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 02 12"}, "true"},
    {"CallButtonLock_WritesItsCommand", slotSet<ZC, bool>(23, true), commandOk(0x0210), 0,
     {"10 07 00 00 00 05 02 10 01"}, ""},
    {"CallButtonLock_NoAnswer", get(&ZT::getCallButtonLock), silent(setting(0x0212, {szt::boolean(false)})), 1,
     {"10 06 00 00 00 02 02 12"}, "true"},
    {"Languages_CountThreeOfFourIsThree", languages(3), setting(0x0E1B, four()), 3, {"10 06 00 00 00 02 0E 1B"},
     "3:77,77,77,77,77"},
    {"Languages_CountFourCopiesInOrder", languages(4), setting(0x0E1B, four()), 0, {"10 06 00 00 00 02 0E 1B"},
     "4:1033,1031,1036,1040,77"},
    {"Languages_EmptyList", languages(4), setting(0x0E1B, {szt::u16s({})}), 0, {"10 06 00 00 00 02 0E 1B"},
     "0:77,77,77,77,77"},
    {"Languages_NullBufferIsThree", languages(4, false), setting(0x0E1B, four()), 3, {}, "4:77,77,77,77,77"},
    {"Languages_Exception", languages(4), failSetting(0x0E1B), 1, {"10 06 00 00 00 02 0E 1B"}, "4:77,77,77,77,77"},
    {"Languages_ListNotCarried", languages(4), setting(0x0E1B, {}), 1, {"10 06 00 00 00 02 0E 1B"},
     "4:77,77,77,77,77"},
    {"SCOTone_On", slotGet<ZC, bool>(46, false), setting(0x0408, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 04 08"}, "true"},
    {"SCOTone_ExceptionUntouched", xget(&ZT::getSCOToneX, false), failSetting(0x0408), 1, {"10 06 00 00 00 02 04 08"},
     "false"},
    {"SCOTone_Set", slotSet<ZC, bool>(47, true), commandOk(0x0408), 0, {"10 07 00 00 00 05 04 08 01"}, ""},
    {"WearingSensor_ReadsItsSetting", slotGet<ZC, bool>(55, false), setting(0x0214, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 02 14"}, "true"},
    {"WearingSensor_WritesItsCommand", slotSet<ZC, bool>(56, true), commandOk(0x0216), 0,
     {"10 07 00 00 00 05 02 16 01"}, ""},
    {"WearingSensorX_SetNotListed", xset(&ZT::setWearingSensorEnabledX, true), commandOk(0x0214), 5, {}, ""},
    {"VRCallReject_WritesItsCommand", slotSet<ZC, bool>(57, true), commandOk(0x0A08), 0,
     {"10 07 00 00 00 05 0A 08 01"}, ""},
    {"VRCallReject_ReadsItsSetting", slotGet<ZC, bool>(58), setting(0x0A0A, {szt::boolean(false)}), 0,
     {"10 06 00 00 00 02 0A 0A"}, "false"},
};
// Several rows of this table pin a read and a write that use different identifiers: the mute
// prompt interval is read at 0x0A22 and written at 0x0A20, and the wearing sensor is read at
// 0x0214 and written at 0x0216. The NotListed rows script the other identifier of such a pair, or
// a neighbouring one, and expect 5 without a request, so a mix-up can't go unnoticed.
class CataloguePromptsRadioVoicePrompts : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CataloguePromptsRadioVoicePrompts, StatusWireAndOutput) { run(GetParam()); }
// ValuesIn takes the rows straight from the array, so a new row becomes a test without any change
// here. Row names serve as test names and have to be unique within a table.
INSTANTIATE_TEST_SUITE_P(CataloguePromptsRadio, CataloguePromptsRadioVoicePrompts, ::testing::ValuesIn(kVoicePrompts), caseName);

// --- signal strength, pairing and connection status --------------------------------

SignalStrengthConfiguration sampleConfiguration() {
    // The neighbouring fields hold different values so that a swap shows on the wire: 11, then the
    // flags 01 00 01 00 00 01, then 22 33 and FF FE. These are eleven bytes, which with the six up
    // to the identifier give the 0x11 in the length field.
    SignalStrengthConfiguration c{};
    c.leadingValue = 0x11;
    // The pattern is not the same when read backwards, so flags sent in reverse order would be
    // noticed.
    const bool flags[6] = {true, false, true, false, false, true};
    std::memcpy(c.flags, flags, sizeof flags);
    c.values[0] = 0x22;
    c.values[1] = 0x33;
    c.finalValue = 0xFFFE;
    return c;
}
// The flags as their raw bytes, so that an untouched record shows.
std::string showConfiguration(const SignalStrengthConfiguration& c) {
    // An untouched record holds 0x4D in its flags, which is not a valid bool. Reading it as one
    // would be undefined, so the bytes are copied out and printed as numbers.
    uint8_t f[6];
    std::memcpy(f, c.flags, sizeof f);
    return show(c.leadingValue, f[0], f[1], f[2], f[3], f[4], f[5], c.values[0], c.values[1], c.finalValue);
}
// Ten elements in the field order of the record, with the same first nine values as
// sampleConfiguration. The last one travels as a signed 16-bit value and lands in an unsigned
// field, so -2 has to come out as 65534.
std::vector<szt::Element> configurationReply(int16_t last) {
    return {szt::u8(0x11),       szt::boolean(true),  szt::boolean(false), szt::boolean(true),
            szt::boolean(false), szt::boolean(false), szt::boolean(true),  szt::u8(0x22),
            szt::u8(0x33),       szt::i16(last)};
}
// Nine good elements and a missing tenth. The getter must then fail with 1 and leave the record
// alone, although most of its fields could have been filled.
std::vector<szt::Element> configurationWithoutLast() {
    auto reply = configurationReply(1);
    reply.pop_back();
    return reply;
}
// The same record through the ZC interface or through the X method with a null target. The two
// rows expect identical request bytes, which ties the plain method to the X one.
Call setSignal(bool viaSlot) {
    return [=](ZT& zt) {
        const auto c = sampleConfiguration();
        int s = viaSlot ? static_cast<ZC&>(zt).setSignalStrengthEvents(c) : zt.setSignalStrengthEventsX(c, nullptr);
        return Outcome{s, ""};
    };
}
// The selector goes out as one byte behind the identifier, so the length field is 7 instead of the
// 6 of a plain read. The state arrives as a byte and is returned as an int: 0 and 1 pass
// unchanged, while 7 comes back as 2.
Call currentSignal(uint8_t selector) {
    return [=](ZT& zt) {
        uint8_t a = 77, b = 77;
        int state = 77;
        int s = static_cast<ZC&>(zt).getCurrentSignalStrengthEvents(selector, &a, &b, &state);
        return Outcome{s, show(a, b, state)};
    };
}
Call signalConfiguration(uint8_t selector) {
    return [=](ZT& zt) {
        SignalStrengthConfiguration c{};
        // The 16-bit final value then reads 0x4D4D, or 19789, which is why the failure rows end in
        // that number and not in 77.
        std::memset(&c, 0x4D, sizeof c);  // 77 in every byte
        int s = static_cast<ZC&>(zt).getSignalStrengthConfiguration(selector, &c);
        return Outcome{s, showConfiguration(c)};
    };
}
// "status,first count,second count:first bytes|second bytes" of buffers of eight bytes at 0xEE.
Call connectionStatus(uint32_t firstCount, uint32_t secondCount, bool firstBuffer = true) {
    // Just the first buffer can be left out, which is enough to tell the null rules apart: with an
    // empty first list a null buffer is accepted, with one byte to deliver it counts as too small.
    return [=](ZT& zt) {
        uint8_t first[8], second[8];
        std::memset(first, 0xEE, sizeof first);
        std::memset(second, 0xEE, sizeof second);
        // Both counts are overwritten with the sizes needed once the answer has been read, even
        // when the call returns 1, so a caller can allocate and try again. If the answer is
        // incomplete or an exception comes, they keep the values passed in.
        uint32_t a = firstCount, b = secondCount;
        uint8_t status = 77;
        int s = static_cast<ZC&>(zt).getConnectionStatus(firstBuffer ? first : nullptr, &a, second, &b, &status);
        return Outcome{s, show(status, a, b) + ":" + toHex(std::vector<uint8_t>(first, first + 8)) + "|" +
                              toHex(std::vector<uint8_t>(second, second + 8))};
    };
}
Call speakerVolume(bool flag, uint16_t volume) {
    // The flag is one byte and the volume two, high byte first: true and 10 become 01 00 0A. The
    // LED alert writes to the same identifier 0x0808 with the flag alone, so the payload length is
    // what tells the two requests apart.
    return [=](ZT& zt) { return Outcome{static_cast<ZC&>(zt).setSpeakerVolume(flag, volume), ""}; };
}
// The order of the elements is the order in which the getter reads them: first list, second list,
// status byte. Leaving out the status, as Connection_StatusNotCarried does, makes the whole read
// fail.
std::vector<szt::Element> lists(szt::Bytes first, szt::Bytes second, uint8_t status) {
    return {szt::bytes(std::move(first)), szt::bytes(std::move(second)), szt::u8(status)};
}
const char* kGetStatus = "10 06 00 00 00 02 0C 00";
const char* kUntouched = "EE EE EE EE EE EE EE EE";

// Connection_TooSmallTellsTheCounts shows that the two sizes are judged together. With room for 4
// and 4 and lists of 2 and 6 bytes the first list would fit, yet its buffer must stay at EE as
// well. The output is therefore 9,2,6 with two untouched buffers. Copying the first list before
// checking the second would break this row.
const CatalogueCase kSignalPairing[] = {
    {"SignalEvents_RecordInFieldOrder", setSignal(true), commandOk(0x0800), 0,
     {"10 11 00 00 00 05 08 00 11 01 00 01 00 00 01 22 33 FF FE"}, ""},
    {"SignalEventsX_Exception", setSignal(false), failCommand(0x0800), 1,
     {"10 11 00 00 00 05 08 00 11 01 00 01 00 00 01 22 33 FF FE"}, ""},
    {"CurrentSignal_StateSevenIsTwo", currentSignal(3), setting(0x0800, {szt::u8(5), szt::u8(6), szt::u8(7)}), 0,
     {"10 07 00 00 00 02 08 00 03"}, "5,6,2"},
    {"CurrentSignal_StateOne", currentSignal(0), setting(0x0800, {szt::u8(0), szt::u8(255), szt::u8(1)}), 0,
     {"10 07 00 00 00 02 08 00 00"}, "0,255,1"},
    {"CurrentSignal_StateZero", currentSignal(1), setting(0x0800, {szt::u8(9), szt::u8(8), szt::u8(0)}), 0,
     {"10 07 00 00 00 02 08 00 01"}, "9,8,0"},
    {"CurrentSignal_StateNotCarried", currentSignal(1), setting(0x0800, {szt::u8(9), szt::u8(8)}), 1,
     {"10 07 00 00 00 02 08 00 01"}, "77,77,77"},
    {"CurrentSignal_Exception", currentSignal(1), failSetting(0x0800), 1, {"10 07 00 00 00 02 08 00 01"},
     "77,77,77"},
    // The device's -2 keeps its 16 bits.
    {"Configuration_FieldsInOrder", signalConfiguration(2), setting(0x0806, configurationReply(-2)), 0,
     {"10 07 00 00 00 02 08 06 02"}, "17,1,0,1,0,0,1,34,51,65534"},
    {"Configuration_LastNotCarried", signalConfiguration(2),
     setting(0x0806, configurationWithoutLast()), 1,
     {"10 07 00 00 00 02 08 06 02"}, "77,77,77,77,77,77,77,77,77,19789"},
    {"Configuration_Exception", signalConfiguration(2), failSetting(0x0806), 1, {"10 07 00 00 00 02 08 06 02"},
     "77,77,77,77,77,77,77,77,77,19789"},
    {"PairingMode_WritesItsCommand", slotSet<ZC, bool>(28, true), commandOk(0x0A24), 0,
     {"10 07 00 00 00 05 0A 24 01"}, ""},
    {"PairingMode_ReadsItsSetting", slotGet<ZC, bool>(29, false), setting(0x0A26, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 0A 26"}, "true"},
    {"PairingMode_NotListed", slotGet<ZC, bool>(29), setting(0x0A24, {szt::boolean(false)}), 5, {}, "true"},
    // Too small: 1, the status byte and the counts needed, no buffer written.
    {"Connection_TooSmallTellsTheCounts", connectionStatus(4, 4), setting(0x0C00, lists({1, 2}, {3, 4, 5, 6, 7, 8}, 9)),
     1, {kGetStatus}, std::string("9,2,6:") + kUntouched + "|" + kUntouched},
    {"Connection_FitsCopiesBoth", connectionStatus(2, 6), setting(0x0C00, lists({1, 2}, {3, 4, 5, 6, 7, 8}, 9)), 0,
     {kGetStatus}, "9,2,6:01 02 EE EE EE EE EE EE|03 04 05 06 07 08 EE EE"},
    {"Connection_FirstTooSmall", connectionStatus(1, 8), setting(0x0C00, lists({1, 2}, {3}, 0)), 1, {kGetStatus},
     std::string("0,2,1:") + kUntouched + "|" + kUntouched},
    {"Connection_NullBufferIsTooSmall", connectionStatus(8, 8, false), setting(0x0C00, lists({1}, {3}, 4)), 1,
     {kGetStatus}, std::string("4,1,1:") + kUntouched + "|" + kUntouched},
    {"Connection_NullBufferForAnEmptyList", connectionStatus(0, 8, false), setting(0x0C00, lists({}, {3}, 4)), 0,
     {kGetStatus}, std::string("4,0,1:") + kUntouched + "|03 EE EE EE EE EE EE EE"},
    {"Connection_StatusNotCarried", connectionStatus(8, 8), setting(0x0C00, {szt::bytes({1}), szt::bytes({2})}), 1,
     {kGetStatus}, std::string("77,8,8:") + kUntouched + "|" + kUntouched},
    {"Connection_Exception", connectionStatus(8, 8), failSetting(0x0C00), 1, {kGetStatus},
     std::string("77,8,8:") + kUntouched + "|" + kUntouched},
    {"LEDAlert_SetFlagAlone", slotSet<ZC, bool>(48, true), commandOk(0x0808), 0, {"10 07 00 00 00 05 08 08 01"}, ""},
    {"LEDAlert_Get", slotGet<ZC, bool>(49, false), setting(0x0808, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 08 08"}, "true"},
    {"SpeakerVolume_FlagAndValue", speakerVolume(true, 10), commandOk(0x0808), 0,
     {"10 09 00 00 00 05 08 08 01 00 0A"}, ""},
};
// A fixture class of its own gives this table its own suite name, since gtest takes the class name
// for the parameterized suite.
class CataloguePromptsRadioSignalPairing : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CataloguePromptsRadioSignalPairing, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CataloguePromptsRadio, CataloguePromptsRadioSignalPairing, ::testing::ValuesIn(kSignalPairing), caseName);

using CataloguePromptsRadio = CatalogueTest;

TEST_F(CataloguePromptsRadio, SignalAndConnectionNullOutputsSendNothing) {
    // The base is given good answers for the three settings, so a status of 3 can come from
    // nothing but the null argument. Without them the calls might fail for another reason and the
    // test would prove little.
    rig.base.root().setSetting(0x0800, {szt::u8(1), szt::u8(2), szt::u8(3)});
    rig.base.root().setSetting(0x0806, configurationReply(1));
    rig.base.root().setSetting(0x0C00, lists({1}, {2}, 3));
    rig.initWithMetadata();
    ZC& zc = *rig.settings;
    uint8_t a = 0, b = 0, status = 0, list[4];
    int state = 0;
    uint32_t n = 4, m = 4;
    // One required output is null in each call while the others are valid. The check has to come
    // before the request, as the empty request list at the end confirms.
    EXPECT_EQ(zc.getCurrentSignalStrengthEvents(1, nullptr, &b, &state), 3);
    EXPECT_EQ(zc.getCurrentSignalStrengthEvents(1, &a, &b, nullptr), 3);
    EXPECT_EQ(zc.getSignalStrengthConfiguration(1, nullptr), 3);
    // A null count is refused with 3. A null list buffer is a different matter: the rows above
    // treat it as a buffer without room and return 1.
    EXPECT_EQ(zc.getConnectionStatus(list, nullptr, list, &m, &status), 3);
    EXPECT_EQ(zc.getConnectionStatus(list, &n, list, &m, nullptr), 3);
    EXPECT_TRUE(requests().empty());
}

// --- feature lock and Talkweave reporting ---------------------------------------------

Call featureLockMask(uint32_t count, bool withBuffer = true) { return u16List(&ZC::getFeatureLockMask, count, withBuffer); }
// Lock and mask are separate lists: this one is read at 0x0F12, the mask at 0x0F14. Mask_NotListed
// scripts 0x0F12 alone and expects 5, so the mask getter may not fall back on the lock.
Call featureLock(uint32_t count, bool withBuffer = true) { return u16List(&ZC::getFeatureLock, count, withBuffer); }
// The count is signed here, and negative values, zero and a null list all go out as an empty list
// with the length 00 00. A null list wins over the count: SetLock_NullListIsEmpty passes 5 and
// still sends no entries. A positive count must not exceed the vector, because the callee reads
// that many entries.
Call setFeatureLock(std::vector<uint16_t> list, int32_t count, bool withList = true) {
    return [=](ZT& zt) {
        return Outcome{static_cast<ZC&>(zt).setFeatureLock(withList ? list.data() : nullptr, count), ""};
    };
}
// 0x0203 prints as 515 and would read 770 with its bytes swapped. 0xFFFF and 0x8000 would turn
// negative if they were handled as signed values.
std::vector<szt::Element> lockList() { return {szt::u16s({0x0001, 0x0203, 0xFFFF, 0x8000})}; }

// Lock_EmptyListNullBufferIsTwo expects no request: the null buffer is refused before it is known
// that the list is empty and would need no room. With a real buffer the same empty answer is a
// success that sets the count to 0.
const CatalogueCase kFeatureLock[] = {
    {"TalkweaveEnable_On", slotGet<ZC, bool>(75, false), setting(0x0F0D, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 0F 0D"}, "true"},
    {"TalkweaveEnable_Exception", xget(&ZT::getTalkweaveReportingEnableX), failSetting(0x0F0D), 1,
     {"10 06 00 00 00 02 0F 0D"}, "true"},
    {"TalkweaveEnable_Set", slotSet<ZC, bool>(76, true), commandOk(0x0F0D), 0, {"10 07 00 00 00 05 0F 0D 01"}, ""},
    {"TalkweavePeriod_Get", slotGet<ZC, uint16_t>(77), setting(0x0F0F, {szt::u16(0xA55A)}), 0,
     {"10 06 00 00 00 02 0F 0F"}, "42330"},
    {"TalkweavePeriod_NotCarried", xget(&ZT::getTalkweaveReportingTimePeriodX), setting(0x0F0F, {}), 1,
     {"10 06 00 00 00 02 0F 0F"}, "77"},
    {"TalkweavePeriod_SetAnyValue", slotSet<ZC, uint16_t>(78, 0xFFFF), commandOk(0x0F0F), 0,
     {"10 08 00 00 00 05 0F 0F FF FF"}, ""},
    {"Mask_CountThreeOfFourIsTwo", featureLockMask(3), setting(0x0F14, lockList()), 2, {"10 06 00 00 00 02 0F 14"},
     "3:77,77,77,77,77"},
    {"Mask_CountFourCopies", featureLockMask(4), setting(0x0F14, lockList()), 0, {"10 06 00 00 00 02 0F 14"},
     "4:1,515,65535,32768,77"},
    {"Mask_CountFiveCopiesFour", featureLockMask(5), setting(0x0F14, lockList()), 0, {"10 06 00 00 00 02 0F 14"},
     "4:1,515,65535,32768,77"},
    {"Mask_NotListed", featureLockMask(5), setting(0x0F12, lockList()), 5, {}, "5:77,77,77,77,77"},
    {"Lock_ReadsItsList", featureLock(4), setting(0x0F12, lockList()), 0, {"10 06 00 00 00 02 0F 12"},
     "4:1,515,65535,32768,77"},
    {"Lock_EmptyListNullBufferIsTwo", featureLock(4, false), setting(0x0F12, {szt::u16s({})}), 2, {},
     "4:77,77,77,77,77"},
    {"Lock_EmptyListSetsCountZero", featureLock(4), setting(0x0F12, {szt::u16s({})}), 0, {"10 06 00 00 00 02 0F 12"},
     "0:77,77,77,77,77"},
    {"Lock_Exception", featureLock(4), failSetting(0x0F12), 1, {"10 06 00 00 00 02 0F 12"}, "4:77,77,77,77,77"},
    {"SetLock_ListInOrder", setFeatureLock({0x0102, 0x0304}, 2), commandOk(0x0F12), 0,
     {"10 0C 00 00 00 05 0F 12 00 02 01 02 03 04"}, ""},
    {"SetLock_CountCutsTheList", setFeatureLock({0x0102, 0x0304}, 1), commandOk(0x0F12), 0,
     {"10 0A 00 00 00 05 0F 12 00 01 01 02"}, ""},
    {"SetLock_NullListIsEmpty", setFeatureLock({}, 5, false), commandOk(0x0F12), 0, {"10 08 00 00 00 05 0F 12 00 00"},
     ""},
    {"SetLock_CountZeroIsEmpty", setFeatureLock({1}, 0), commandOk(0x0F12), 0, {"10 08 00 00 00 05 0F 12 00 00"}, ""},
    {"SetLock_NegativeCountIsEmpty", setFeatureLock({1}, -1), commandOk(0x0F12), 0, {"10 08 00 00 00 05 0F 12 00 00"},
     ""},
    {"SetLock_Exception", setFeatureLock({7}, 1), failCommand(0x0F12), 1, {"10 0A 00 00 00 05 0F 12 00 01 00 07"}, ""},
};
class CataloguePromptsRadioFeatureLock : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CataloguePromptsRadioFeatureLock, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CataloguePromptsRadio, CataloguePromptsRadioFeatureLock, ::testing::ValuesIn(kFeatureLock), caseName);

// 2043 values fill a request; one more is refused before anything is read or sent.
TEST_F(CataloguePromptsRadio, FeatureLockLongestListGoesOutOneMoreIsRefused) {
    rig.base.root().setCommand(0x0F12);
    rig.initWithMetadata();
    // One entry more than a request can take, so the refused call with 2044 is given a valid list
    // and fails for its count alone. The sum for 2043 is 6 bytes up to the identifier, 2 for the
    // count and 4086 for the values, together 4094. One more value would need 4096, above the 4095
    // that the length field can hold.
    std::vector<uint16_t> ids(2044);
    // Numbered from 1, so each value equals its position. The last value sent must be 2043, which
    // shows that the list was neither shifted nor cut short.
    std::iota(ids.begin(), ids.end(), uint16_t{1});
    EXPECT_EQ(rig.settings->setFeatureLockX(ids.data(), 2044, nullptr), 3);
    EXPECT_TRUE(requests().empty());
    // A count far beyond the list is refused without reading past it.
    EXPECT_EQ(rig.settings->setFeatureLockX(ids.data(), INT32_MAX, nullptr), 3);
    EXPECT_TRUE(requests().empty());
    // The same vector as in the refused call, one entry shorter. ASSERT is used because the checks
    // below index into the request this call should have sent.
    ASSERT_EQ(rig.settings->setFeatureLockX(ids.data(), 2043, nullptr), 0);
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 1u);
    const auto bytes = hex(sent[0]);
    // Two bytes for the length field itself and the 4094 it announces as 0xFFE. Checking the size
    // first keeps the iterator arithmetic below within the vector.
    ASSERT_EQ(bytes.size(), 2u + 4094u);
    EXPECT_EQ(toHex(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12)), "1F FE 00 00 00 05 0F 12 07 FB 00 01");
    // 07 FB is 2043. It appears at the front as the count and here as the last value, two separate
    // facts that share a number.
    EXPECT_EQ(toHex(std::vector<uint8_t>(bytes.end() - 2, bytes.end())), "07 FB");
}

// --- a connected device ------------------------------------------------------------------

TEST_F(CataloguePromptsRadio, PreferenceRadioAndLockAccessorsAddressTheTarget) {
    // Nothing is scripted on the root, so the host device offers none of these settings. A call
    // that ignored its target could not succeed by accident.
    rig.initWithMetadata();
    const szt::Route headset{0x21, 0, 0, 0};
    auto& node = rig.base.node(headset);
    node.setSetting(0x0804, {szt::u8(1)});
    node.setSetting(0x0F12, {szt::u16s({5})});
    node.setSetting(0x0800, {szt::u8(1), szt::u8(2), szt::u8(1)});
    node.setCommand(0x0A20);
    node.setCommand(0x0800);
    // The target's own lists decide what may be asked of it, with reads checked against settings
    // and writes against commands. 0x0800 stands in both because the signal strength is read and
    // written under the same identifier.
    DeviceMetadata md;
    md.settings = {0x0804, 0x0F12, 0x0800};
    md.commands = {0x0A20, 0x0800};
    auto t = target(address({0x21, 0, 0, 0}), md);
    bool on = false;
    EXPECT_EQ(rig.settings->getCallerNameAnnouncementX(&on, t), 0);
    EXPECT_TRUE(on);
    // The write needs 0x0A20 in the command list. The read identifier 0x0A22 is not listed and
    // isn't required for it.
    EXPECT_EQ(rig.settings->setMutePromptIntervalX(9, t), 0);
    uint16_t lock[2] = {0, 0};
    // Room for two and a list of one: the count has to come back as 1, so it reports what was
    // delivered and not the room.
    uint32_t count = 2;
    EXPECT_EQ(rig.settings->getFeatureLockX(lock, &count, t), 0);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(lock[0], 5);
    uint8_t first = 0, second = 0;
    int state = 0;
    // The selector 4 ends up as the last byte of the fourth request below, behind the identifier.
    EXPECT_EQ(rig.settings->getCurrentSignalStrengthEventsX(4, &first, &second, &state, t), 0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(rig.settings->setSignalStrengthEventsX(sampleConfiguration(), t), 0);
    // Not in the target's own lists: 5 without a request.
    EXPECT_EQ(rig.settings->getSCOToneX(&on, t), 5);
    // Five requests for six calls, in calling order. The 21 in the third byte is the target's
    // address, where requests to the host device have 00. The rest is laid out as in the host
    // rows.
    EXPECT_EQ(requests(), (std::vector<std::string>{"10 06 21 00 00 02 08 04", "10 08 21 00 00 05 0A 20 00 09",
                                                    "10 06 21 00 00 02 0F 12", "10 07 21 00 00 02 08 00 04",
                                                    "10 11 21 00 00 05 08 00 11 01 00 01 00 00 01 22 33 FF FE"}));
}

}  // namespace

}  // namespace zt_catalogue_prompts_radio_test
