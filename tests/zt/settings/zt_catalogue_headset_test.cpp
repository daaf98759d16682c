// Headset tones, mute settings and base commands, sidetone and link quality,
// tone, prompt and button modes, speaker tracking, Bluetooth security and the
// daisy chain, through the simulated base: (accessor, argument, what the base
// answers) -> (status, request bytes, output). Slot numbers are those of the
// object's interface tables; identifiers and values are the settings' own.
#include <deque>

#include "catalogue_cases.h"
#include "zt/session/device_settings.h"

namespace zt_catalogue_headset_test {

using namespace cattest;
namespace szt = sim::zt;

namespace {

using ZS = IZTSettings;
using DS = IDeviceSettings;
using ZC = IZTCommands;

// Request bytes for the base: a get-setting, a command with the value bytes given.
std::string getReq(uint16_t id) {
    // The second byte counts what follows it: 06 stands for the three address bytes, the kind byte
    // and the two identifier bytes. The address is 00 00 00, so these strings fit calls without a
    // target; a routed call such as 10 06 21 00 00 02 04 15 has to be spelled out. The text is 23
    // characters, well inside the buffer.
    char b[32];
    std::snprintf(b, sizeof b, "10 06 00 00 00 02 %02X %02X", id >> 8, id & 0xFF);
    return b;
}
std::string cmdReq(uint16_t id, const std::string& value = "") {
    // Value bytes are written as two digits with one space between, so n bytes take 3n - 1
    // characters and (size + 1) / 3 gives n. "FF FF" has 5 characters, hence 2 bytes and a length
    // of 08; an empty value gives 1 / 3 = 0 and the length stays 06. A trailing space or a missing
    // one would put a wrong length into the expected request.
    const int length = 6 + static_cast<int>((value.size() + 1) / 3);
    char b[32];
    std::snprintf(b, sizeof b, "10 %02X 00 00 00 05 %02X %02X", length, id >> 8, id & 0xFF);
    // The separating space is added with the value, so a command of the identifier alone compares
    // without a trailing blank.
    return value.empty() ? std::string(b) : std::string(b) + " " + value;
}

// X operations called through their slot with an empty target.
template <class I, class T>
Call slotXGet(long n, T start = untouched<T>()) {
    // The captures are by value because the call runs later, from a case table, long after the
    // arguments of this function are gone.
    return [=](ZT& zt) {
        I* table = &zt;
        T v = start;
        int s = (table->*slots::atIndex<int (I::*)(T*, ZTTarget)>(n))(&v, nullptr);
        // The output is shown whatever the status was, so a failing case can still tell an output
        // left at its start value from one that was overwritten.
        return Outcome{s, show(v)};
    };
}
template <class I, class V>
Call slotXSet(long n, V value) {
    return [=](ZT& zt) {
        I* table = &zt;
        // A setter has no output to show, so the third part of its expected result is an empty
        // string in the tables.
        return Outcome{(table->*slots::atIndex<int (I::*)(V, ZTTarget)>(n))(value, nullptr), ""};
    };
}

// Generated cases keep their names here.
const char* keep(std::string name) {
    // A deque leaves its elements in place when it grows at the end, so pointers handed out
    // earlier stay valid; a vector would move short strings and leave the cases with dangling
    // names. As a function static it is built on the first call, before the tables that use it are
    // complete, and is therefore destroyed after them.
    static std::deque<std::string> names;
    return names.emplace_back(std::move(name)).c_str();
}

// A flag pair, from its slots and identifier: true and false are written, a
// failed exchange leaves the output, the setter sends the bool.
struct FlagPair {
    // The name becomes the prefix of four case names, so it has to differ from the other pairs in
    // the same list, which is why the target forms end in X.
    const char* name;
    Call get;      // starts false
    Call getTrue;  // starts true, for the failure case
    Call set;      // sets true
    uint16_t id;
};
template <class I>
FlagPair flagSlots(const char* name, long getSlot, long setSlot, uint16_t id) {
    // The getter slot comes first in the argument list even where the setter has the lower number,
    // as with 130 and 129. Both slots must belong to interface I, since the same number means
    // another method in another table.
    return {name, slotGet<I, bool>(getSlot, false), slotGet<I, bool>(getSlot, true), slotSet<I, bool>(setSlot, true),
            id};
}
std::vector<CatalogueCase> flagCases(std::initializer_list<FlagPair> pairs) {
    std::vector<CatalogueCase> out;
    for (const auto& f : pairs) {
        const std::string n = f.name;
        // The output starts false and must end true, so a getter that returned 0 without writing
        // would be caught.
        out.push_back({keep(n + "_True"), f.get, setting(f.id, {szt::boolean(true)}), 0, {getReq(f.id)}, "true"});
        // Here the output starts true, so a getter that cleared it before the exchange would show
        // false. The request is still expected, because the failure comes from the base's answer
        // and not from a check made beforehand.
        out.push_back({keep(n + "_ExceptionUntouched"), f.getTrue, failSetting(f.id), 1, {getReq(f.id)}, "true"});
        // Without the identifier in the base's lists the call ends with 5 before a request is
        // made, and the false it started with stays.
        out.push_back({keep(n + "_NotListed"), f.get, nothing(), 5, {}, "false"});
        out.push_back({keep(n + "_Set"), f.set, commandOk(f.id), 0, {cmdReq(f.id, "01")}, ""});
    }
    return out;
}

// An enumerated pair: each kept value passes, the first value outside reads
// as 0 with status 0, a failed exchange leaves 0, the setter sends the low byte.
struct EnumPair {
    // Values are given in the order name, getter slot, setter slot, identifier, kept values,
    // outside value. The two slots are both plain long, so swapping them would compile and call
    // the wrong method through the wrong signature.
    const char* name;
    long getSlot;
    long setSlot;
    uint16_t id;
    std::vector<uint8_t> kept;
    // This need not lie above the kept values: for a setting that keeps 0, 2 and 3 it is the gap
    // at 1.
    uint8_t outside;
};
template <class I>
std::vector<CatalogueCase> enumCases(std::initializer_list<EnumPair> pairs) {
    std::vector<CatalogueCase> out;
    for (const auto& e : pairs) {
        const std::string n = e.name;
        // The wire value is part of the case name, so a value listed twice would give two cases
        // the same name, which GoogleTest refuses. Kept 0 gives the same result as an outside
        // value; the nonzero ones are what show that the number is passed through.
        for (uint8_t v : e.kept)
            out.push_back({keep(n + "_Wire" + std::to_string(v)),
                           slotGet<I, int>(e.getSlot),
                           setting(e.id, {szt::u8(v)}),
                           0,
                           {getReq(e.id)},
                           std::to_string(v)});
        // An unknown wire value is not an error for these getters. A caller can't tell it from a
        // real 0 by the status, unlike the tone getters that answer 1 and leave the output alone.
        out.push_back({keep(n + "_Wire" + std::to_string(e.outside) + "ReadsZero"),
                       slotGet<I, int>(e.getSlot),
                       setting(e.id, {szt::u8(e.outside)}),
                       0,
                       {getReq(e.id)},
                       "0"});
        // Zero on a failed exchange means the getter clears its output first, the opposite of the
        // flag getters, which leave theirs as it was.
        out.push_back(
            {keep(n + "_ExceptionLeavesZero"), slotGet<I, int>(e.getSlot), failSetting(e.id), 1, {getReq(e.id)}, "0"});
        // The clearing comes even before the list check: nothing is sent, the status is 5 and the
        // output is 0 all the same.
        out.push_back({keep(n + "_NotListedLeavesZero"), slotGet<I, int>(e.getSlot), nothing(), 5, {}, "0"});
        // 0x102 has a low byte of 02 and a nonzero byte above it, so the case shows that the int
        // is cut to one byte without a range check.
        out.push_back({keep(n + "_Set_LowByte"),
                       slotSet<I, int>(e.setSlot, 0x102),
                       commandOk(e.id),
                       0,
                       {cmdReq(e.id, "02")},
                       ""});
        // The cut applies to negative numbers as well: -1 has FF as its low byte, and the setter
        // sends that and reports success.
        out.push_back(
            {keep(n + "_Set_MinusOne"), slotSet<I, int>(e.setSlot, -1), commandOk(e.id), 0, {cmdReq(e.id, "FF")}, ""});
    }
    return out;
}

// --- headset tones, mute settings and base commands --------------------------------

Call muteAlert() {
    return [](ZT& zt) {
        // Both outputs start at 77, which is no valid value here, so the shown pair tells which of
        // them was written. A reply of 1 and 3 gives 1,77: the first value is stored before the
        // second is checked.
        int first = 77, second = 77;
        int s = static_cast<ZC&>(zt).getMuteAlert(&first, &second);
        return Outcome{s, show(first, second)};
    };
}
Call muteAlertSet(int first, int second) {
    // The two ints travel as two value bytes in this order, each cut to its low byte: 0x103 and 9
    // go out as 03 09, with a length byte of 08.
    return [=](ZT& zt) { return Outcome{static_cast<ZC&>(zt).setMuteAlert(first, second), ""}; };
}
Call command0(int (DS::*f)()) {
    // For commands without a value. The expected request is the identifier alone, with the length
    // byte 06, as cmdReq builds it when no value is given.
    return [=](ZT& zt) { return Outcome{(static_cast<DS&>(zt).*f)(), ""}; };
}
Call remoteLock(bool lock) {
    return [=](ZT& zt) {
        // This slot takes its argument as const bool&, and the member pointer type has to say so.
        // With a plain bool the callee would get the value where it expects an address.
        return Outcome{(static_cast<ZC&>(zt).*slots::atIndex<int (ZC::*)(const bool&)>(112))(lock), ""};
    };
}

// Getters in this table check the value they read: a tone value outside the range gives status 1
// and leaves the 77. The ranges differ, so HTopSelector takes 0 and 1 while VolumeTone takes 1 and
// 2 and fails on 0. Setters check nothing and send the low byte: 0x101 goes out as 01, and 7 is
// sent for a volume tone. VolumeTone has its setter at slot 95, below the getter at 96.
const CatalogueCase kHeadsetTones[] = {
    {"HeadsetConnected_True",
     slotGet<ZC, bool>(86, false),
     setting(0x0E09, {szt::boolean(true)}),
     0,
     {getReq(0x0E09)},
     "true"},
    {"HeadsetConnected_ExceptionUntouched", slotGet<ZC, bool>(86), failSetting(0x0E09), 1, {getReq(0x0E09)}, "true"},
    {"HTopSelector_One", slotGet<ZC, int>(87), setting(0x0401, {szt::u8(1)}), 0, {getReq(0x0401)}, "1"},
    {"HTopSelector_Zero", slotGet<ZC, int>(87), setting(0x0401, {szt::u8(0)}), 0, {getReq(0x0401)}, "0"},
    {"HTopSelector_TwoFails", slotGet<ZC, int>(87), setting(0x0401, {szt::u8(2)}), 1, {getReq(0x0401)}, "77"},
    {"HTopSelector_Set_LowByte", slotSet<ZC, int>(88, 0x101), commandOk(0x0401), 0, {cmdReq(0x0401, "01")}, ""},
    {"VolumeTone_One", slotGet<ZC, int>(96), setting(0x0403, {szt::u8(1)}), 0, {getReq(0x0403)}, "1"},
    {"VolumeTone_Two", slotGet<ZC, int>(96), setting(0x0403, {szt::u8(2)}), 0, {getReq(0x0403)}, "2"},
    {"VolumeTone_ZeroFails", slotGet<ZC, int>(96), setting(0x0403, {szt::u8(0)}), 1, {getReq(0x0403)}, "77"},
    {"VolumeTone_ThreeFails", slotGet<ZC, int>(96), setting(0x0403, {szt::u8(3)}), 1, {getReq(0x0403)}, "77"},
    {"VolumeToneX_NotCarried", xget(&ZT::getVolumeToneX), setting(0x0403, {}), 1, {getReq(0x0403)}, "77"},
    {"VolumeTone_Set_NoRange", slotSet<ZC, int>(95, 7), commandOk(0x0403), 0, {cmdReq(0x0403, "07")}, ""},
    {"MuteToneType_Two", slotGet<ZC, int>(97), setting(0x0405, {szt::u8(2)}), 0, {getReq(0x0405)}, "2"},
    {"MuteToneType_ThreeFails", slotGet<ZC, int>(97), setting(0x0405, {szt::u8(3)}), 1, {getReq(0x0405)}, "77"},
    {"MuteToneType_Set", slotSet<ZC, int>(98, 5), commandOk(0x0405), 0, {cmdReq(0x0405, "05")}, ""},
    // The setter writes 0x0218, the getter reads 0x021A.
    {"AutoMuteCall_SetWrites0218", slotSet<ZC, bool>(89, true), commandOk(0x0218), 0, {cmdReq(0x0218, "01")}, ""},
    {"AutoMuteCall_GetReads021A",
     slotGet<ZC, bool>(90, false),
     setting(0x021A, {szt::boolean(true)}),
     0,
     {getReq(0x021A)},
     "true"},
    {"AutoMuteCall_GetNotListedUnder0218",
     slotGet<ZC, bool>(90, false),
     setting(0x0218, {szt::boolean(true)}),
     5,
     {},
     "false"},
    {"MuteAlert_Both", muteAlert(), setting(0x040A, {szt::u8(2), szt::u8(0)}), 0, {getReq(0x040A)}, "2,0"},
    {"MuteAlert_SecondBadKeepsFirst",
     muteAlert(),
     setting(0x040A, {szt::u8(1), szt::u8(3)}),
     1,
     {getReq(0x040A)},
     "1,77"},
    {"MuteAlert_FirstBadWritesNothing",
     muteAlert(),
     setting(0x040A, {szt::u8(3), szt::u8(0)}),
     1,
     {getReq(0x040A)},
     "77,77"},
    {"MuteAlert_SecondNotCarried", muteAlert(), setting(0x040A, {szt::u8(1)}), 1, {getReq(0x040A)}, "1,77"},
    {"MuteAlert_Exception", muteAlert(), failSetting(0x040A), 1, {getReq(0x040A)}, "77,77"},
    {"MuteAlert_Set_NoRange", muteAlertSet(0x103, 9), commandOk(0x040A), 0, {cmdReq(0x040A, "03 09")}, ""},
    // One setting through two tables.
    {"MuteTone_Two", slotGet<ZS, int>(58), setting(0x040B, {szt::u8(2)}), 0, {getReq(0x040B)}, "2"},
    {"MuteTone_ThreeFails", slotGet<ZS, int>(58), setting(0x040B, {szt::u8(3)}), 1, {getReq(0x040B)}, "77"},
    {"MuteTone_DeviceSettingsSlot", slotGet<DS, int>(22), setting(0x040B, {szt::u8(1)}), 0, {getReq(0x040B)}, "1"},
    {"MuteTone_Set_LowByte", slotSet<DS, int>(23, 0x102), commandOk(0x040B), 0, {cmdReq(0x040B, "02")}, ""},
    {"MuteTone_SetThroughSettings", slotSet<ZS, int>(59, 2), commandOk(0x040B), 0, {cmdReq(0x040B, "02")}, ""},
    {"VoiceSilence_Two", slotGet<ZC, int>(93), setting(0x0815, {szt::u8(2)}), 0, {getReq(0x0815)}, "2"},
    {"VoiceSilence_ThreeFails", slotGet<ZC, int>(93), setting(0x0815, {szt::u8(3)}), 1, {getReq(0x0815)}, "77"},
    {"RestoreDefaults_IdAlone", command0(&DS::restoreDefaultSettings), commandOk(0x0F13), 0, {cmdReq(0x0F13)}, ""},
    {"RestoreDefaults_NotListed", command0(&DS::restoreDefaultSettings), nothing(), 5, {}, ""},
    {"ClearDeviceList_IdAlone", command0(&DS::clearDeviceList), commandOk(0x1241), 0, {cmdReq(0x1241)}, ""},
    {"ClearDeviceList_Exception", command0(&DS::clearDeviceList), failCommand(0x1241), 1, {cmdReq(0x1241)}, ""},
    {"SingleRemoteLock_True", remoteLock(true), commandOk(0x0A4C), 0, {cmdReq(0x0A4C, "01")}, ""},
    {"SingleRemoteLock_Exception", remoteLock(false), failCommand(0x0A4C), 1, {cmdReq(0x0A4C, "00")}, ""},
};
// A fixture type of its own gives this table its own suite, so its cases run against its own
// TEST_P and can be selected by a filter.
class CatalogueHeadsetTones : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CatalogueHeadsetTones, StatusWireAndOutput) { run(GetParam()); }
// GoogleTest needs the names produced here to be unique within the suite and made of letters,
// digits and underscores, so new table entries have to keep to that.
INSTANTIATE_TEST_SUITE_P(CatalogueHeadset, CatalogueHeadsetTones, ::testing::ValuesIn(kHeadsetTones), caseName);

// --- sidetone, link quality, ANC timeout and vibration -------------------------------

const CatalogueCase kSidetoneAndLinkQuality[] = {
    {"Sidetone_Two", slotGet<ZS, int>(62), setting(0x0410, {szt::u8(2)}), 0, {getReq(0x0410)}, "2"},
    {"Sidetone_ZeroWritten", slotGet<ZS, int>(62), setting(0x0410, {szt::u8(0)}), 0, {getReq(0x0410)}, "0"},
    {"Sidetone_ThreeLeavesOutput", slotGet<ZS, int>(62), setting(0x0410, {szt::u8(3)}), 0, {getReq(0x0410)}, "77"},
    {"Sidetone_ExceptionUntouched", xget(&ZT::getSidetoneVolumeX), failSetting(0x0410), 1, {getReq(0x0410)}, "77"},
    {"Sidetone_Set_MinusOne", slotSet<ZS, int>(63, -1), commandOk(0x0410), 0, {cmdReq(0x0410, "FF")}, ""},
    {"Sidetone_Set_LowByte", xset(&ZT::setSidetoneVolumeX, 0x102), commandOk(0x0410), 0, {cmdReq(0x0410, "02")}, ""},
    {"FixedPeriod_Value", slotGet<ZC, uint16_t>(134), setting(0x0F53, {szt::u16(0x1234)}), 0, {getReq(0x0F53)}, "4660"},
    {"FixedPeriod_ExceptionUntouched", slotGet<ZC, uint16_t>(134), failSetting(0x0F53), 1, {getReq(0x0F53)}, "77"},
    {"FixedPeriod_Set", slotSet<ZC, uint16_t>(133, 0xFFFF), commandOk(0x0F53), 0, {cmdReq(0x0F53, "FF FF")}, ""},
    {"FixedPeriodX_Slot", slotXGet<ZS, uint16_t>(105), setting(0x0F53, {szt::u16(7)}), 0, {getReq(0x0F53)}, "7"},
    {"PortablePeriod_Value",
     slotGet<ZC, uint16_t>(136),
     setting(0x0F52, {szt::u16(0xFFFE)}),
     0,
     {getReq(0x0F52)},
     "65534"},
    {"PortablePeriod_Set", slotSet<ZC, uint16_t>(135, 0x0102), commandOk(0x0F52), 0, {cmdReq(0x0F52, "01 02")}, ""},
    {"PortablePeriodX_SetSlot",
     slotXSet<ZS, uint16_t>(106, 0x0A0B),
     commandOk(0x0F52),
     0,
     {cmdReq(0x0F52, "0A 0B")},
     ""},
    {"ANCTimeout_120IsTwo", slotGet<ZS, int>(79), setting(0x040F, {szt::u8(120)}), 0, {getReq(0x040F)}, "2"},
    {"ANCTimeout_240IsFour", slotGet<ZS, int>(79), setting(0x040F, {szt::u8(240)}), 0, {getReq(0x040F)}, "4"},
    {"ANCTimeout_ZeroIsZero", slotGet<ZS, int>(79), setting(0x040F, {szt::u8(0)}), 0, {getReq(0x040F)}, "0"},
    {"ANCTimeout_60ReadsZero", slotGet<ZS, int>(79), setting(0x040F, {szt::u8(60)}), 0, {getReq(0x040F)}, "0"},
    {"ANCTimeout_ExceptionLeavesZero", slotGet<ZS, int>(79), failSetting(0x040F), 1, {getReq(0x040F)}, "0"},
    {"ANCTimeout_NotListedLeavesZero", slotXGet<ZS, int>(113), nothing(), 5, {}, "0"},
    {"ANCTimeout_SetFourIs240", slotSet<ZS, int>(78, 4), commandOk(0x040F), 0, {cmdReq(0x040F, "F0")}, ""},
    {"ANCTimeout_SetFiveIs44", slotSet<ZS, int>(78, 5), commandOk(0x040F), 0, {cmdReq(0x040F, "2C")}, ""},
    {"ANCTimeout_SetOneIs60", slotXSet<ZS, int>(112, 1), commandOk(0x040F), 0, {cmdReq(0x040F, "3C")}, ""},
};
// Two rules in this table differ from the other getters. A sidetone of 3 gives status 0 but leaves
// the output at 77. The ANC timeout is converted: 120 reads as 2, 240 as 4, and 60 as 0. Its
// setter multiplies by 60 and sends the low byte, so 4 becomes 240 (F0), 1 becomes 60 (3C), and 5
// becomes 300, which is 0x12C and goes out as 2C.
class CatalogueHeadsetSidetoneAndLinkQuality : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CatalogueHeadsetSidetoneAndLinkQuality, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CatalogueHeadset, CatalogueHeadsetSidetoneAndLinkQuality, ::testing::ValuesIn(kSidetoneAndLinkQuality), caseName);

// --- the flag settings of every theme --------------------------------------------------

const std::vector<CatalogueCase> kFlags = flagCases({
    flagSlots<ZC>("FixedPartLinkQualityEnable", 130, 129, 0x0F55),
    flagSlots<ZC>("PortablePartLinkQualityEnable", 132, 131, 0x0F54),
    flagSlots<ZS>("VibrateOnRing", 75, 74, 0x040D),
    flagSlots<ZS>("VibrateOnCharge", 77, 76, 0x040E),
    flagSlots<ZS>("NotificationTonesMode", 64, 65, 0x0411),
    flagSlots<ZS>("RingtoneModeVoip", 80, 81, 0x0F3B),
    flagSlots<ZS>("RingtoneModeMobile", 82, 83, 0x0F3C),
    flagSlots<ZS>("CallAnnouncementPromptMode", 12, 13, 0x0417),
    flagSlots<ZS>("IndependentVolumeControl", 20, 21, 0x0419),
    flagSlots<ZS>("BatteryInfoPrompt", 22, 23, 0x041B),
    flagSlots<ZS>("MuteToneNewOnOff", 32, 33, 0x0423),
    flagSlots<ZS>("SpeakerTracking", 36, 37, 0x041D),
    flagSlots<ZS>("BTPermission", 40, 41, 0x080B),
    flagSlots<ZS>("BTPermissionMode", 42, 43, 0x041E),
    flagSlots<ZS>("BTSecureConnection", 44, 45, 0x0421),
    flagSlots<ZS>("ClearTrustedDeviceList", 46, 47, 0x041F),
    flagSlots<ZS>("TxAudioLevelMeter", 50, 51, 0x0422),
    flagSlots<ZS>("StandbyDisconnectBluetooth", 52, 53, 0x0424),
    flagSlots<ZS>("AutoReconnectDaisyChain", 54, 55, 0x0425),
    flagSlots<ZS>("AllCallAnnouncement", 56, 57, 0x0413),
    // The X operations' own slots.
    {"VibrateOnRingX", slotXGet<ZS, bool>(109, false), slotXGet<ZS, bool>(109, true), slotXSet<ZS, bool>(108, true),
     0x040D},
    {"VibrateOnChargeX", slotXGet<ZS, bool>(111, false), slotXGet<ZS, bool>(111, true), slotXSet<ZS, bool>(110, true),
     0x040E},
    {"FixedPartLinkQualityEnableX", slotXGet<ZS, bool>(101, false), slotXGet<ZS, bool>(101, true),
     slotXSet<ZS, bool>(100, true), 0x0F55},
    {"PortablePartLinkQualityEnableX", slotXGet<ZS, bool>(103, false), slotXGet<ZS, bool>(103, true),
     slotXSet<ZS, bool>(102, true), 0x0F54},
    {"RingtoneModeVoipX", slotXGet<ZS, bool>(120, false), slotXGet<ZS, bool>(120, true), slotXSet<ZS, bool>(121, true),
     0x0F3B},
    {"RingtoneModeMobileX", slotXGet<ZS, bool>(122, false), slotXGet<ZS, bool>(122, true),
     slotXSet<ZS, bool>(123, true), 0x0F3C},
});
// The list holds 26 pairs and so yields 104 cases. The six target forms are written out as braces
// in FlagPair order, because flagSlots builds calls without a target argument. They repeat
// identifiers of plain forms, such as 0x040D for slots 75 and 109, so both routes are held to the
// same request and result.
class CatalogueHeadsetFlags : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CatalogueHeadsetFlags, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CatalogueHeadset, CatalogueHeadsetFlags, ::testing::ValuesIn(kFlags), caseName);

// --- the enumerated settings -----------------------------------------------------------

const std::vector<CatalogueCase> kEnumerated = enumCases<ZS>({
    {"ConnectivityPromptMode", 10, 11, 0x0412, {0, 1, 2, 3}, 4},
    {"VolumeChangePromptMode", 14, 15, 0x0418, {0, 1}, 2},
    // Wire 1 is outside, where the connectivity prompt keeps it.
    {"BTConnectionIndicationPrompt", 24, 25, 0x0412, {0, 2, 3}, 1},
    {"SmartButtonBehavior", 26, 27, 0x041A, {0, 1, 2, 3, 4, 5}, 6},
    {"DaisyChainAudio", 28, 29, 0x041C, {0, 1}, 2},
    // Wire 3 reads as 0 here, where the mute tone fails with 1.
    {"MuteToneBehavior", 30, 31, 0x040B, {0, 1, 2}, 3},
    {"SpkphMuteReminderMode", 34, 35, 0x0420, {0, 1, 2, 3}, 4},
    {"SpeakerTrackingMode", 38, 39, 0x080A, {0, 1, 2, 3}, 4},
    {"Equalizer", 48, 49, 0x0F45, {0, 1, 2}, 3},
});
// A setting yields five cases besides one for each kept value. Identifier 0x0412 appears twice
// with different kept values: a wire value of 1 reads as 1 through slot 10 and as 0 through slot
// 24. Changing what one of them keeps must not change the other.
class CatalogueHeadsetEnumerated : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CatalogueHeadsetEnumerated, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CatalogueHeadset, CatalogueHeadsetEnumerated, ::testing::ValuesIn(kEnumerated), caseName);

Call reconnectDistance() {
    return [](ZT& zt) {
        int v = 77;
        // Called by name through its interface instead of by slot. The 77 it starts with shows
        // that the output is cleared: it reads 0 both for the unknown value 3 and when the setting
        // is not listed.
        int s = static_cast<IZTDirectAccessors&>(zt).getReconnectDistanceX(&v, nullptr);
        return Outcome{s, show(v)};
    };
}
Call reconnectDistanceSet(uint8_t v) {
    // The parameter is already a uint8_t, so there is no wider value to cut, but the range is
    // still unchecked: 7 is sent as 07 although the getter reads 3 as 0.
    return [=](ZT& zt) { return Outcome{static_cast<IZTDirectAccessors&>(zt).setReconnectDistanceX(v, nullptr), ""}; };
}

const CatalogueCase kSharedIdsAndNoLayout[] = {
    {"ReconnectDistance_Two", reconnectDistance(), setting(0x0A51, {szt::u8(2)}), 0, {getReq(0x0A51)}, "2"},
    {"ReconnectDistance_ThreeReadsZero", reconnectDistance(), setting(0x0A51, {szt::u8(3)}), 0, {getReq(0x0A51)}, "0"},
    {"ReconnectDistance_NotListedLeavesZero", reconnectDistance(), nothing(), 5, {}, "0"},
    {"ReconnectDistance_SetSeven", reconnectDistanceSet(7), commandOk(0x0A51), 0, {cmdReq(0x0A51, "07")}, ""},
    // The two names of 0x0412 and of 0x040B put the same request on the wire.
    {"ConnectivityPromptSetTwo",
     xset(&ZT::setConnectivityPromptModeX, 2),
     commandOk(0x0412),
     0,
     {cmdReq(0x0412, "02")},
     ""},
    {"BTConnectionIndicationSetTwo",
     xset(&ZT::setBTConnectionIndicationPromptX, 2),
     commandOk(0x0412),
     0,
     {cmdReq(0x0412, "02")},
     ""},
    {"MuteToneBehaviorSetTwo", xset(&ZT::setMuteToneBehaviorX, 2), commandOk(0x040B), 0, {cmdReq(0x040B, "02")}, ""},
    {"MuteToneXSetTwo", xset(&ZT::setMuteToneX, 2), commandOk(0x040B), 0, {cmdReq(0x040B, "02")}, ""},
};
// In the pairs that share an identifier, the names differ in how a value is read back, not in how
// it is written: setting 2 under either name gives the same eight bytes followed by 02.
class CatalogueHeadsetSharedIds : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CatalogueHeadsetSharedIds, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CatalogueHeadset, CatalogueHeadsetSharedIds, ::testing::ValuesIn(kSharedIdsAndNoLayout), caseName);

// 0x0415 and 0x0416 are in no built-in table: the base's own lists never keep
// them, so for the base these accessors answer 5 with nothing sent.
using CatalogueHeadset = CatalogueTest;

TEST_F(CatalogueHeadset, PowerChangeAndCallOnHoldPromptsAreNotSupportedByTheBase) {
    // The base is given both settings and both commands before the session starts, so the 5 below
    // can't come from a base that has nothing to answer with.
    rig.base.root().setSetting(0x0415, {szt::u8(1)});
    rig.base.root().setSetting(0x0416, {szt::boolean(true)});
    rig.base.root().setCommand(0x0415);
    rig.base.root().setCommand(0x0416);
    rig.initWithMetadata();
    int mode = 77;
    bool enabled = true;
    EXPECT_EQ(static_cast<ZS&>(*rig.settings).getPowerChangePromptMode(&mode), 5);
    // The refused enumerated getter has still cleared its output, while the refused flag getter
    // further down leaves its true in place.
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(static_cast<ZS&>(*rig.settings).setPowerChangePromptMode(1), 5);
    EXPECT_EQ(static_cast<ZS&>(*rig.settings).getCallOnHoldPromptMode(&enabled), 5);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(static_cast<ZS&>(*rig.settings).setCallOnHoldPromptMode(false), 5);
    EXPECT_TRUE(requests().empty());
}

// A device whose lists name them: without a reply layout the value is read
// from the bytes after the identifier, and a reply of the identifier alone is
// a failed read.
TEST_F(CatalogueHeadset, PowerChangeAndCallOnHoldPromptsReadAfterTheIdentifier) {
    rig.initWithMetadata();
    const szt::Route headset{0x21, 0, 0, 0};
    DeviceMetadata md;
    // The lists are written by hand here and handed over with the target, which is what lets these
    // two identifiers pass the check that the base fails.
    md.settings = {0x0415, 0x0416};
    md.commands = {0x0415, 0x0416};
    auto t = target(address({0x21, 0, 0, 0}), md);
    auto& node = rig.base.node(headset);
    node.setCommand(0x0415);
    node.setCommand(0x0416);
    struct Step {
        std::vector<szt::Element> power;
        int status;
        int mode;
    };
    // The three replies cover a kept value, a value outside (4 reads as 0 with status 0) and a
    // reply without a value, which is status 1. In the last step the 0 is the cleared output, not
    // something that was read.
    for (const Step& step : {Step{{szt::u8(3)}, 0, 3}, Step{{szt::u8(4)}, 0, 0}, Step{{}, 1, 0}}) {
        node.setSetting(0x0415, step.power);
        // Set back to 77 in each step, so a result of the step before can't pass for this one.
        int mode = 77;
        EXPECT_EQ(rig.settings->getPowerChangePromptModeX(&mode, t), step.status);
        EXPECT_EQ(mode, step.mode);
    }
    node.setSetting(0x0416, {szt::boolean(true)});
    bool enabled = false;
    EXPECT_EQ(rig.settings->getCallOnHoldPromptModeX(&enabled, t), 0);
    EXPECT_TRUE(enabled);
    // From here the setting answers with its identifier and no value. The read fails, and the flag
    // keeps the true it got from the successful read above.
    node.setSetting(0x0416, {});
    EXPECT_EQ(rig.settings->getCallOnHoldPromptModeX(&enabled, t), 1);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(rig.settings->setPowerChangePromptModeX(0x102, t), 0);
    EXPECT_EQ(rig.settings->setCallOnHoldPromptModeX(true, t), 0);
    const std::string get15 = "10 06 21 00 00 02 04 15";
    // The failed reads are in the list too, since they fail on the reply after the request has
    // gone out. The target's address byte 21 stands where the base's requests have 00, and 0x102
    // is again cut to 02.
    EXPECT_EQ(requests(),
              (std::vector<std::string>{get15, get15, get15, "10 06 21 00 00 02 04 16", "10 06 21 00 00 02 04 16",
                                        "10 07 21 00 00 05 04 15 02", "10 07 21 00 00 05 04 16 01"}));
}

// X operations address the target's route and consult its own lists.
TEST_F(CatalogueHeadset, HeadsetFeatureXAccessorsAddressTheTarget) {
    rig.initWithMetadata();
    const szt::Route headset{0x21, 0, 0, 0};
    // The values are set on the headset's node and not on the root, so reading 3 back shows that
    // the answer came from the target.
    rig.base.node(headset).setSetting(0x080A, {szt::u8(3)});
    rig.base.node(headset).setSetting(0x040A, {szt::u8(1), szt::u8(2)});
    rig.base.node(headset).setCommand(0x040F);
    DeviceMetadata md;
    md.settings = {0x080A, 0x040A};
    md.commands = {0x040F};
    auto t = target(address({0x21, 0, 0, 0}), md);
    int mode = 77, first = 77, second = 77;
    EXPECT_EQ(rig.settings->getSpeakerTrackingModeX(&mode, t), 0);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(rig.settings->getMuteAlertX(&first, &second, t), 0);
    EXPECT_EQ(show(first, second), "1,2");
    // The minutes-to-wire conversion holds for a target as well: 2 times 60 is 120, the 78 at the
    // end of the last expected request.
    EXPECT_EQ(rig.settings->setANCTimeoutX(2, t), 0);
    // Not in the target's lists: 5 with nothing sent, and the enumerated output still 0.
    mode = 77;
    // The identifier is missing from md.settings, and that alone decides the result. The request
    // list below has no entry for it.
    EXPECT_EQ(rig.settings->getEqualizerX(&mode, t), 5);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(requests(), (std::vector<std::string>{"10 06 21 00 00 02 08 0A", "10 06 21 00 00 02 04 0A",
                                                    "10 07 21 00 00 05 04 0F 78"}));
}

// Each accessor traces under its own name; short forms add no lines of their own.
TEST_F(CatalogueHeadset, HeadsetFeatureAccessorsTraceUnderTheirNames) {
    rig.base.root().setSetting(0x040A, {szt::u8(1), szt::u8(1)});
    rig.base.root().setSetting(0x0412, {szt::u8(1)});
    // The reply FF 00 is accepted for whatever tuning number is sent, so the payload of the call
    // below needs no matching answer.
    rig.base.root().setCommand(0x0301, {szt::bytes({0xFF, 0x00})});
    rig.initWithMetadata();
    // Drops the lines written while the session was set up, so the counts below cover the three
    // calls alone.
    log.clear();
    int a = 0, b = 0;
    ASSERT_EQ(static_cast<ZC&>(*rig.settings).getMuteAlert(&a, &b), 0);
    ASSERT_EQ(static_cast<ZS&>(*rig.settings).getBTConnectionIndicationPrompt(&a), 0);
    const uint8_t payload[] = {1, 0};
    uint8_t reply[4];
    // The length goes in as the room in the reply buffer and comes back as the number of bytes in
    // the reply.
    uint32_t length = sizeof reply;
    ASSERT_EQ(rig.settings->setDspTuningCommand(payload, 2, reply, &length, 300), 0);
    for (const char* name : {"ZTDeviceSettings::getMuteAlertX", "ZTDeviceSettings::getBTConnectionIndicationPromptX",
                             "ZTDeviceSettings::setDspTuningCommand"}) {
        EXPECT_EQ(log.countMatching(6, "entry", name), 1u) << name << "\n" << log.dump();
        EXPECT_EQ(log.countMatching(5, "exit ", name), 1u) << name;
    }
    // The short name is the beginning of the X name, which was just counted once. A count of 0
    // here therefore also relies on the matching telling whole names apart from prefixes.
    EXPECT_EQ(log.countMatching(6, "entry", "ZTDeviceSettings::getMuteAlert"), 0u);
    EXPECT_EQ(log.countMatching(6, "entry", "ZTDeviceSettings::getBTConnectionIndicationPrompt"), 0u);
}

// Null outputs are refused before anything is sent.
TEST_F(CatalogueHeadset, HeadsetFeatureGettersRefuseNullOutputs) {
    // Both settings are present and readable, so the status has to come from the null check: 3,
    // and not the 5 of an unlisted setting.
    rig.base.root().setSetting(0x040A, {szt::u8(1), szt::u8(1)});
    rig.base.root().setSetting(0x0412, {szt::u8(1)});
    rig.initWithMetadata();
    int a = 0;
    // One missing output is enough, whichever of the two it is. The last argument is the empty
    // target, which is allowed to be null.
    EXPECT_EQ(rig.settings->getMuteAlertX(&a, nullptr, nullptr), 3);
    EXPECT_EQ(rig.settings->getMuteAlertX(nullptr, &a, nullptr), 3);
    EXPECT_EQ(rig.settings->getConnectivityPromptModeX(nullptr, nullptr), 3);
    EXPECT_TRUE(requests().empty());
}

// --- the DSP tuning command ---------------------------------------------------------

// The reply buffer starts as 77s; the output shows the reply length, then the buffer's first bytes.
Call dsp(std::vector<uint8_t> payload, uint32_t capacity = 8, uint32_t timeoutMs = 200, bool nullReply = false) {
    // The capacity is only what the call is told; the buffer itself has 8 bytes, so a case must
    // not ask for more. With a capacity of 2 a write beyond the limit would still land in the
    // buffer and show up among the four bytes printed.
    return [=](ZT& zt) {
        std::vector<uint8_t> reply(8, 77);
        uint32_t length = capacity;
        int s =
            zt.setDspTuningCommand(payload.empty() ? nullptr : payload.data(), static_cast<uint32_t>(payload.size()),
                                   nullReply ? nullptr : reply.data(), &length, timeoutMs);
        // The length is printed after the call, so a failure shows the capacity that went in, such
        // as 8:4D 4D 4D 4D, where 4D is the 77 of the untouched buffer.
        return Outcome{s, std::to_string(length) + ":" + toHex(std::vector<uint8_t>(reply.begin(), reply.begin() + 4))};
    };
}
Arrange tuningReply(std::vector<uint8_t> bytes) {
    // Copies the bytes into the arrangement, because it is applied to the node later, when the
    // case runs.
    return [=](sim::Node& n) { n.setCommand(0x0301, {szt::bytes(bytes)}); };
}

// The payload goes out behind a two-byte count, high byte first: three bytes give 00 03, and the
// frame length is 6 + 2 + 3 = 0B. The tuning number is read low byte first, so 12 34 is 0x3412 and
// a reply of 34 12 does not match. Status 2 means the reply did not fit or had no buffer; the
// length then stays at the capacity and is not raised to the size needed.
const CatalogueCase kDspTuning[] = {
    // The reply repeats the tuning number (first byte low).
    {"EchoedTagCopied",
     dsp({0x12, 0x34, 0x56}),
     tuningReply({0x12, 0x34, 0xAA}),
     0,
     {"10 0B 00 00 00 05 03 01 00 03 12 34 56"},
     "3:12 34 AA 4D"},
    // FF 00 answers any tuning number.
    {"AnyTagAccepted",
     dsp({0x12, 0x34}),
     tuningReply({0xFF, 0x00, 0x01}),
     0,
     {"10 0A 00 00 00 05 03 01 00 02 12 34"},
     "3:FF 00 01 4D"},
    {"ReplyFillsBufferExactly",
     dsp({0x12, 0x34}, 2),
     tuningReply({0xFF, 0x00}),
     0,
     {"10 0A 00 00 00 05 03 01 00 02 12 34"},
     "2:FF 00 4D 4D"},
    // A 1-byte payload goes out; its tag is that byte, the high byte 0.
    {"OneBytePayloadSent",
     dsp({0x07}),
     tuningReply({0x07, 0x00}),
     0,
     {"10 09 00 00 00 05 03 01 00 01 07"},
     "2:07 00 4D 4D"},
    {"ReplyLongerThanBuffer",
     dsp({0x12, 0x34}, 2),
     tuningReply({0x12, 0x34, 0xAA}),
     2,
     {"10 0A 00 00 00 05 03 01 00 02 12 34"},
     "2:4D 4D 4D 4D"},
    {"NullReplyBuffer",
     dsp({0x12, 0x34}, 8, 200, true),
     tuningReply({0x12, 0x34}),
     2,
     {"10 0A 00 00 00 05 03 01 00 02 12 34"},
     "8:4D 4D 4D 4D"},
    // Another tuning number answers another request: the wait runs out.
    {"OtherTagTimesOut",
     dsp({0x12, 0x34}, 8, 150),
     tuningReply({0x34, 0x12}),
     1,
     {"10 0A 00 00 00 05 03 01 00 02 12 34"},
     "8:4D 4D 4D 4D"},
    {"CommandException",
     dsp({0x12, 0x34}),
     failCommand(0x0301),
     1,
     {"10 0A 00 00 00 05 03 01 00 02 12 34"},
     "8:4D 4D 4D 4D"},
    {"NotListed", dsp({0x12, 0x34}), nothing(), 5, {}, "8:4D 4D 4D 4D"},
    {"EmptyPayloadRefused", dsp({}), tuningReply({0xFF, 0x00}), 1, {}, "8:4D 4D 4D 4D"},
};
class CatalogueHeadsetDspTuning : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CatalogueHeadsetDspTuning, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CatalogueHeadset, CatalogueHeadsetDspTuning, ::testing::ValuesIn(kDspTuning), caseName);

// A payload of pointer and length 0, and one the format cannot carry, are refused before anything is built.
TEST_F(CatalogueHeadset, DspTuningRefusesWhatOneRequestCannotCarry) {
    rig.base.root().setCommand(0x0301, {szt::bytes({0xFF, 0x00})});
    uint8_t reply[8];
    uint32_t length = sizeof reply;
    // One byte more than a request can hold. The frame length has 12 bits, at most 4095, and 8 of
    // those go to address, kind, identifier and payload count, which leaves 4087.
    std::vector<uint8_t> tooLong(4088, 0x11);
    // Refused before anything: not even the session is opened for it.
    EXPECT_EQ(rig.settings->setDspTuningCommand(tooLong.data(), 4088, reply, &length, 200), 1);
    // Asked of the base directly and before the session is set up, so this also rules out requests
    // that would open one.
    EXPECT_TRUE(rig.base.requests().empty());
    rig.initWithMetadata();
    const uint8_t one = 1;
    // The pointer is valid here and the length alone is 0, which must be enough for a refusal.
    EXPECT_EQ(rig.settings->setDspTuningCommand(&one, 0, reply, &length, 200), 1);
    std::vector<uint8_t> payload(4088, 0x11);
    // The refusals leave length at 8, so the same variable still states the buffer's capacity for
    // the call that succeeds below.
    EXPECT_EQ(rig.settings->setDspTuningCommand(payload.data(), 4088, reply, &length, 200), 1);
    EXPECT_TRUE(requests().empty());
    // Down to 4087 bytes, the largest payload that fits, so the limit is tested from both sides.
    payload.pop_back();
    EXPECT_EQ(rig.settings->setDspTuningCommand(payload.data(), 4087, reply, &length, 400), 0);
    ASSERT_EQ(requests().size(), 1u);
    // The first two bytes hold the format digit 1 and the length FFF, which is 6 + 2 + 4087 =
    // 4095. The count 0F F7 is 4087. Eleven bytes take 32 characters, so the comparison stops
    // after the first payload byte.
    EXPECT_EQ(requests()[0].substr(0, 32), "1F FF 00 00 00 05 03 01 0F F7 11");
    EXPECT_EQ(length, 2u);
}

}  // namespace

}  // namespace zt_catalogue_headset_test
