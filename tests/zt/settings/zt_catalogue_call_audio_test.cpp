// The call and audio accessors of the settings catalogue, one table per theme,
// through the simulated base: (accessor, argument, what the base answers) ->
// (status, request bytes, output). Slot numbers are those of the object's
// interface tables.
#include "catalogue_cases.h"
#include "zt/session/device_settings.h"

namespace zt_catalogue_call_audio_test {

using namespace cattest;
namespace szt = sim::zt;

namespace {

using DS = IDeviceSettings;
using AS = IAdvanceSettings;
using HE = IHostCommandExt;
using ZC = IZTCommands;
using ZS = IZTSettings;

// Host text from a UTF-16 literal, whatever the target's 16-bit unit type.
DMString host(std::u16string_view text) { return DMString(text.begin(), text.end()); }

// Request bytes: header, root address with the type nibble, identifier, values.
const char* kGetLines = "10 06 00 00 00 02 0F 00";

// --- lines: ring, ring volume, bandwidth, tone control --------------------------

const CatalogueCase kLines[] = {
    {"PSTNRing_NewSetting", slotGet<DS, int>(8), setting(0x0F17, {szt::u8(2)}), 0, {"10 06 00 00 00 02 0F 17"}, "2"},
    {"PSTNRing_LegacyByteZero", xget(&ZT::getPSTNRingX), setting(0x0F02, {szt::bytes({3, 1, 2})}), 0,
     {"10 06 00 00 00 02 0F 02"}, "3"},
    {"PSTNRing_Set_Legacy", xset(&ZT::setPSTNRingX, 3), commandOk(0x0F02), 0, {"10 08 00 00 00 05 0F 02 00 03"}, ""},
    {"PSTNRing_Set_New", slotSet<DS, int>(9, 1), commandOk(0x0F17), 0, {"10 07 00 00 00 05 0F 17 01"}, ""},
    {"MobileRing_AboveRange", slotGet<DS, int>(16), setting(0x0F15, {szt::u8(4)}), 1, {"10 06 00 00 00 02 0F 15"},
     "77"},
    {"MobileRing_LegacyByteTwo", xget(&ZT::getMobileRingX), setting(0x0F02, {szt::bytes({0, 0, 1})}), 0,
     {"10 06 00 00 00 02 0F 02"}, "1"},
    // A list without the line's byte is a failed read.
    {"MobileRing_LegacyListShort", xget(&ZT::getMobileRingX), setting(0x0F02, {szt::bytes({0, 1})}), 1,
     {"10 06 00 00 00 02 0F 02"}, "77"},
    {"MobileRing_Set_LowByte", slotSet<DS, int>(17, 0x102), commandOk(0x0F15), 0, {"10 07 00 00 00 05 0F 15 02"}, ""},
    {"MobileRing_Set_NeitherListed", xset(&ZT::setMobileRingX, 1), commandOk(0x0F16), 5, {}, ""},
    {"VOIPRingVolume_Value", slotGet<DS, int>(4), setting(0x0F1F, {szt::u8(2)}), 0, {"10 06 00 00 00 02 0F 1F"}, "2"},
    {"VOIPRingVolume_AboveRange", xget(&ZT::getVOIPRingVolumeX), setting(0x0F1F, {szt::u8(3)}), 1,
     {"10 06 00 00 00 02 0F 1F"}, "77"},
    {"VOIPRingVolume_Set", slotSet<DS, int>(5, 2), commandOk(0x0F1F), 0, {"10 07 00 00 00 05 0F 1F 02"}, ""},
    {"PSTNRingVolume_Legacy", slotGet<DS, int>(12), setting(0x0F06, {szt::bytes({1, 2, 0})}), 0,
     {"10 06 00 00 00 02 0F 06"}, "1"},
    {"PSTNRingVolume_SettingException", xget(&ZT::getPSTNRingVolumeX), failSetting(0x0F21), 1,
     {"10 06 00 00 00 02 0F 21"}, "77"},
    {"PSTNRingVolume_Set", slotSet<DS, int>(13, 0), commandOk(0x0F21), 0, {"10 07 00 00 00 05 0F 21 00"}, ""},
    {"MobileRingVolume_NoAnswer", slotGet<DS, int>(20), silent(setting(0x0F1D, {szt::u8(1)})), 1,
     {"10 06 00 00 00 02 0F 1D"}, "77"},
    {"MobileRingVolume_Set_Legacy", slotSet<DS, int>(21, 2), commandOk(0x0F06), 0, {"10 08 00 00 00 05 0F 06 02 02"},
     ""},
    // Bandwidth: the line query first; 0, a failure and an unlisted setting are all 5 with 0.
    {"VOIPBandwidth_Zero", slotGet<DS, int>(2),
     all({setting(0x0F00, {szt::bytes({0, 1})}), setting(0x0F19, {szt::u8(0)})}), 5,
     {kGetLines, "10 06 00 00 00 02 0F 19"}, "0"},
    {"VOIPBandwidth_Two", xget(&ZT::getVOIPBandwidthX),
     all({setting(0x0F00, {szt::bytes({1})}), setting(0x0F19, {szt::u8(2)})}), 0,
     {kGetLines, "10 06 00 00 00 02 0F 19"}, "2"},
    {"VOIPBandwidth_AboveRange", xget(&ZT::getVOIPBandwidthX),
     all({setting(0x0F00, {szt::bytes({1})}), setting(0x0F19, {szt::u8(3)})}), 1,
     {kGetLines, "10 06 00 00 00 02 0F 19"}, "77"},
    {"VOIPBandwidth_SettingException", xget(&ZT::getVOIPBandwidthX),
     all({setting(0x0F00, {szt::bytes({1})}), failSetting(0x0F19)}), 5, {kGetLines, "10 06 00 00 00 02 0F 19"}, "0"},
    {"VOIPBandwidth_ValueNotCarried", xget(&ZT::getVOIPBandwidthX),
     all({setting(0x0F00, {szt::bytes({1})}), setting(0x0F19, {})}), 1, {kGetLines, "10 06 00 00 00 02 0F 19"}, "77"},
    {"MobileBandwidth_LineAbsent", xget(&ZT::getMobileBandwidthX),
     all({setting(0x0F00, {szt::bytes({0, 1})}), setting(0x0F18, {szt::u8(1)})}), 5, {kGetLines}, "77"},
    // Lines not listed: the query fails and the read goes on.
    {"PSTNBandwidth_QueryFailsReadGoesOn", slotGet<DS, int>(10), setting(0x0F1B, {szt::u8(1)}), 0,
     {"10 06 00 00 00 02 0F 1B"}, "1"},
    {"MobileBandwidth_Legacy", slotGet<DS, int>(18), setting(0x0F04, {szt::bytes({1, 2, 2})}), 0,
     {"10 06 00 00 00 02 0F 04"}, "2"},
    {"MobileBandwidth_NothingListed", xget(&ZT::getMobileBandwidthX), nothing(), 5, {}, "0"},
    {"VOIPBandwidth_Set", slotSet<DS, int>(3, 2), all({setting(0x0F00, {szt::bytes({1})}), commandOk(0x0F19)}), 0,
     {kGetLines, "10 07 00 00 00 05 0F 19 02"}, ""},
    {"VOIPBandwidth_Set_Legacy", xset(&ZT::setVOIPBandwidthX, 2),
     all({setting(0x0F00, {szt::bytes({1})}), commandOk(0x0F04)}), 0, {kGetLines, "10 08 00 00 00 05 0F 04 01 02"},
     ""},
    {"MobileBandwidth_Set_LineAbsent", slotSet<DS, int>(19, 1),
     all({setting(0x0F00, {szt::bytes({0, 1})}), commandOk(0x0F18)}), 5, {kGetLines}, ""},
    // The query fails, and so does the getter it falls back on: nothing is set.
    {"PSTNBandwidth_Set_QueryAndGetterFail", slotSet<DS, int>(11, 1), all({failSetting(0x0F00), commandOk(0x0F1B)}),
     5, {kGetLines, kGetLines}, ""},
    {"PSTNBandwidth_Set_QueryFailsGetterReads", xset(&ZT::setPSTNBandwidthX, 2),
     all({failSetting(0x0F00), setting(0x0F1B, {szt::u8(1)}), commandOk(0x0F1B)}), 0,
     {kGetLines, kGetLines, "10 06 00 00 00 02 0F 1B", "10 07 00 00 00 05 0F 1B 02"}, ""},
    // Tone control: the list follows the identifier, which is all the layout has.
    {"PSTNToneControl_ByteZero", slotGet<DS, int>(14), setting(0x0F1A, {szt::bytes({4, 7})}), 0,
     {"10 06 00 00 00 02 0F 1A"}, "4"},
    {"VOIPToneControl_AboveRange", slotGet<DS, int>(6), setting(0x0F1A, {szt::bytes({4, 7})}), 1,
     {"10 06 00 00 00 02 0F 1A"}, "77"},
    {"PSTNToneControl_IdentifierOnly", get(&ZT::getPSTNToneControl), setting(0x0F1A, {}), 1,
     {"10 06 00 00 00 02 0F 1A"}, "77"},
    {"PSTNToneControl_NotListed", get(&ZT::getPSTNToneControl), nothing(), 5, {}, "77"},
    {"PSTNToneControl_Set", slotSet<DS, int>(15, 5), commandOk(0x0F1A), 0, {"10 08 00 00 00 05 0F 1A 00 05"}, ""},
    {"VOIPToneControl_Set_Exception", slotSet<DS, int>(7, 6), failCommand(0x0F1A), 1,
     {"10 08 00 00 00 05 0F 1A 01 06"}, ""},
};

// Runs kLines. Where the base lists the line's own setting, that one is used; otherwise the older
// one shared by the lines. The shared list is indexed by line, 0 for PSTN, 1 for VOIP and 2 for
// mobile, so {3, 1, 2} reads as a PSTN ring of 3. A write to the shared command sends the line
// byte ahead of the value: 0F 02 00 03 sets PSTN to 3. A list too short to reach the line's byte
// counts as a failed read, with status 1 and the output left at 77.
class CatalogueCallAudioLines : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
// The bandwidth rows ask for the line list first. A list {0, 1} has no mobile line, so the mobile
// getter stops with 5 after that single request and leaves 77. For a line that is present, a value
// of 0 gives 5 with output 0, and a value of 3 gives 1 with the output untouched. A setter whose
// line query fails calls the getter, which queries the lines again: that is why kGetLines appears
// twice, and the value is sent just when that getter succeeds.
TEST_P(CatalogueCallAudioLines, StatusWireAndOutput) { run(GetParam()); }
// Each table has a suite of its own but shares this prefix, so the filter CatalogueCallAudio*
// selects them together with the plain tests of this group.
INSTANTIATE_TEST_SUITE_P(CatalogueCallAudio, CatalogueCallAudioLines, ::testing::ValuesIn(kLines), caseName);

// --- tone volumes, active-call ring, acoustic protection ---------------------------

const CatalogueCase kTones[] = {
    // 0x0F28's layout ends with the identifier: the byte after it is the value.
    {"ToneVolume_Value", slotGet<DS, int>(24), setting(0x0F28, {szt::u8(2)}), 0, {"10 06 00 00 00 02 0F 28"}, "2"},
    {"ToneVolume_AboveRange", get(&ZT::getToneVolume), setting(0x0F28, {szt::u8(3)}), 1, {"10 06 00 00 00 02 0F 28"},
     "77"},
    {"ToneVolume_IdentifierOnly", get(&ZT::getToneVolume), setting(0x0F28, {}), 1, {"10 06 00 00 00 02 0F 28"}, "77"},
    {"ToneVolume_Set", slotSet<DS, int>(25, 0x101), commandOk(0x0F28), 0, {"10 07 00 00 00 05 0F 28 01"}, ""},
    {"MuteToneVolume_ReadsItsSetting", slotGet<DS, int>(26), setting(0x0402, {szt::u8(1)}), 0,
     {"10 06 00 00 00 02 04 02"}, "1"},
    {"MuteToneVolume_SetWritesItsCommand", slotSet<DS, int>(27, 1), commandOk(0x0400), 0,
     {"10 07 00 00 00 05 04 00 01"}, ""},
    {"ActiveCallRing_AboveRange", slotGet<DS, int>(28), setting(0x0406, {szt::u8(3)}), 1, {"10 06 00 00 00 02 04 06"},
     "77"},
    {"ActiveCallRing_Value", xget(&ZT::getActiveCallRingX), setting(0x0406, {szt::u8(2)}), 0,
     {"10 06 00 00 00 02 04 06"}, "2"},
    {"ActiveCallRing_Set", slotSet<DS, int>(29, 2), commandOk(0x0404), 0, {"10 07 00 00 00 05 04 04 02"}, ""},
    {"AntiStartle_True", slotGet<DS, bool>(30, false), setting(0x0F0A, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 0F 0A"}, "true"},
    {"AntiStartle_ExceptionLeavesFalse", get(&ZT::getAntiStartleEnabled), failSetting(0x0F0A), 1,
     {"10 06 00 00 00 02 0F 0A"}, "false"},
    {"AntiStartle_Set", slotSet<DS, bool>(31, true), commandOk(0x0F0A), 0, {"10 07 00 00 00 05 0F 0A 01"}, ""},
    {"AudioLimit_Value", slotGet<DS, int>(32), setting(0x0F0E, {szt::u8(2)}), 0, {"10 06 00 00 00 02 0F 0E"}, "2"},
    {"AudioLimit_Exception", xget(&ZT::getAudioLimitX), failSetting(0x0F0E), 1, {"10 06 00 00 00 02 0F 0E"}, "77"},
    {"AudioLimit_Set", slotSet<DS, int>(33, 0x1FF), commandOk(0x0F0E), 0, {"10 07 00 00 00 05 0F 0E FF"}, ""},
    {"G616_NotListedLeavesFalse", slotGet<DS, bool>(34), nothing(), 5, {}, "false"},
    {"G616_True", xget(&ZT::getG616EnabledX, false), setting(0x0F0C, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 0F 0C"}, "true"},
    {"G616_Set", slotSet<DS, bool>(35, false), commandOk(0x0F0C), 0, {"10 07 00 00 00 05 0F 0C 00"}, ""},
    {"ExtendedRange_One", xget(&ZT::getExtendedRangeModeEnabledX, false), setting(0x0F3A, {szt::u8(1)}), 0,
     {"10 06 00 00 00 02 0F 3A"}, "true"},
    {"ExtendedRange_Two", xget(&ZT::getExtendedRangeModeEnabledX), setting(0x0F3A, {szt::u8(2)}), 0,
     {"10 06 00 00 00 02 0F 3A"}, "false"},
    {"ExtendedRange_Zero", xget(&ZT::getExtendedRangeModeEnabledX), setting(0x0F3A, {szt::u8(0)}), 1,
     {"10 06 00 00 00 02 0F 3A"}, "false"},
    {"ExtendedRange_Set_Disabled", xset(&ZT::setExtendedRangeModeEnabledX, false), commandOk(0x0F3A), 0,
     {"10 07 00 00 00 05 0F 3A 02"}, ""},
    {"ExtendedRange_Set_Enabled", xset(&ZT::setExtendedRangeModeEnabledX, true), commandOk(0x0F3A), 0,
     {"10 07 00 00 00 05 0F 3A 01"}, ""},
};

// Runs kTones. Several accessors read one identifier and write another: the mute tone is read from
// 0x0402 and written to 0x0400, the active-call ring from 0x0406 and to 0x0404, so both must be
// listed for a full round trip. The extended range byte is not a plain flag: 1 is true, 2 is
// false, and 0 fails with 1. The setter follows the same coding and sends 02 for false.
class CatalogueCallAudioTones : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
// A bool output starts as true unless the row passes another start value. Rows that expect true
// therefore start from false, so a pass proves the write. AntiStartle_ExceptionLeavesFalse starts
// from true and ends as false with status 1, which shows that the getter clears its output even
// when the exchange fails. Integer setters cut to the low byte: 0x101 goes out as 01 and 0x1FF as
// FF.
TEST_P(CatalogueCallAudioTones, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CatalogueCallAudio, CatalogueCallAudioTones, ::testing::ValuesIn(kTones), caseName);

// --- call handling -------------------------------------------------------------

const CatalogueCase kCallHandling[] = {
    {"TWAPeriod_Value", slotGet<DS, int>(46), setting(0x0F10, {szt::u8(4)}), 0, {"10 06 00 00 00 02 0F 10"}, "4"},
    {"TWAPeriod_AboveRange", xget(&ZT::getTWAPeriodX), setting(0x0F10, {szt::u8(5)}), 1, {"10 06 00 00 00 02 0F 10"},
     "77"},
    {"TWAPeriod_Set_ZeroRefused", slotSet<DS, int>(47, 0), commandOk(0x0F10), 1, {}, ""},
    {"TWAPeriod_Set_NoRange", xset(&ZT::setTWAPeriodX, 9), commandOk(0x0F10), 0, {"10 07 00 00 00 05 0F 10 09"}, ""},
    {"OLI_TwoIsOff", xget(&ZT::getOLIEnableX), setting(0x0409, {szt::u8(2)}), 0, {"10 06 00 00 00 02 04 09"}, "false"},
    {"OLI_OneIsOn", xget(&ZT::getOLIEnableX, false), setting(0x0409, {szt::u8(1)}), 0, {"10 06 00 00 00 02 04 09"},
     "true"},
    {"OLI_Set_LowByteOne", xset(&ZT::setOLIEnableX, 0x101), commandOk(0x0409), 0, {"10 07 00 00 00 05 04 09 01"}, ""},
    {"OLI_Set_TwoSendsZero", xset(&ZT::setOLIEnableX, 2), commandOk(0x0409), 0, {"10 07 00 00 00 05 04 09 00"}, ""},
    {"PhoneLine_Value", slotGet<DS, int>(48), setting(0x0F08, {szt::u8(2)}), 0, {"10 06 00 00 00 02 0F 08"}, "2"},
    {"PhoneLine_AboveRange", get(&ZT::getPhoneLine), setting(0x0F08, {szt::u8(3)}), 1, {"10 06 00 00 00 02 0F 08"},
     "77"},
    {"PhoneLine_Set", slotSet<DS, int>(49, 7), commandOk(0x0F08), 0, {"10 07 00 00 00 05 0F 08 07"}, ""},
    {"DialTone_ReadsItsSetting", slotGet<AS, bool>(0, false), setting(0x0A34, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 0A 34"}, "true"},
    {"DialTone_SetWritesItsCommand", slotSet<AS, bool>(1, true), commandOk(0x0A32), 0, {"10 07 00 00 00 05 0A 32 01"},
     ""},
    // 0x0F1C's layout ends with the identifier: the flag is the byte after it.
    {"AudioSensing_True", slotGet<AS, bool>(2, false), setting(0x0F1C, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 0F 1C"}, "true"},
    {"AudioSensing_IdentifierOnly", get(&ZT::getAudioSensing), setting(0x0F1C, {}), 1, {"10 06 00 00 00 02 0F 1C"},
     "true"},
    {"AudioSensing_Set", slotSet<AS, bool>(3, true), commandOk(0x0F1C), 0, {"10 07 00 00 00 05 0F 1C 01"}, ""},
    {"AnswerOnDon_False", slotGet<AS, bool>(5), setting(0x0206, {szt::boolean(false)}), 0,
     {"10 06 00 00 00 02 02 06"}, "false"},
    {"AnswerOnDon_Set", slotSet<AS, bool>(6, true), commandOk(0x0204), 0, {"10 07 00 00 00 05 02 04 01"}, ""},
    {"AutoTransfer_NoAnswerLeavesOne", slotGet<AS, int>(7), silent(setting(0x020E, {szt::boolean(true)})), 1,
     {"10 06 00 00 00 02 02 0E"}, "1"},
    {"AutoTransfer_TrueIsThree", xget(&ZT::getAutoTransferX), setting(0x020E, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 02 0E"}, "3"},
    {"AutoTransfer_Set_Three", slotSet<AS, int>(8, 3), commandOk(0x020C), 0, {"10 07 00 00 00 05 02 0C 01"}, ""},
    {"AutoTransfer_Set_Two", xset(&ZT::setAutoTransferX, 2), commandOk(0x020C), 0, {"10 07 00 00 00 05 02 0C 00"},
     ""},
    {"AutoReject_NotSupported", slotSet<AS, int>(12, 1), nothing(), 5, {}, ""},
    {"LockHookswitch_ExceptionLeavesTwo", slotGet<AS, int>(13), failSetting(0x0212), 1, {"10 06 00 00 00 02 02 12"},
     "2"},
    {"LockHookswitch_TrueIsThree", xget(&ZT::getLockHookswitchX), setting(0x0212, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 02 12"}, "3"},
    {"LockHookswitch_Set", slotSet<AS, int>(14, 3), commandOk(0x0210), 0, {"10 07 00 00 00 05 02 10 01"}, ""},
    {"AutoPause_FalseIsTwo", slotGet<AS, int>(15), setting(0x020A, {szt::boolean(false)}), 0,
     {"10 06 00 00 00 02 02 0A"}, "2"},
    {"AutoPause_ExceptionLeavesOne", xget(&ZT::getAutoPauseX), failSetting(0x020A), 1, {"10 06 00 00 00 02 02 0A"},
     "1"},
    {"AutoPause_Set_Seven", slotSet<AS, int>(16, 7), commandOk(0x0208), 0, {"10 07 00 00 00 05 02 08 00"}, ""},
    {"VoicePrompt_TrueIsThree", slotGet<AS, int>(17), setting(0x0A30, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 0A 30"}, "3"},
    {"VoicePrompt_Set_Two", slotSet<AS, int>(18, 2), commandOk(0x0A2E), 0, {"10 07 00 00 00 05 0A 2E 00"}, ""},
    {"VoicePrompt_Set_Seven", xset(&ZT::setVoicePromptX, 7), commandOk(0x0A2E), 0, {"10 07 00 00 00 05 0A 2E 00"},
     ""},
    {"VoicePrompt_Set_Three", xset(&ZT::setVoicePromptX, 3), commandOk(0x0A2E), 0, {"10 07 00 00 00 05 0A 2E 01"},
     ""},
    {"AudioOnDoff_ThreeLeavesOutput", slotGet<ZS, int>(60), setting(0x021B, {szt::u8(3)}), 0,
     {"10 06 00 00 00 02 02 1B"}, "77"},
    {"AudioOnDoff_Two", xget(&ZT::getActiveCallAudioOnDoffX), setting(0x021B, {szt::u8(2)}), 0,
     {"10 06 00 00 00 02 02 1B"}, "2"},
    {"AudioOnDoff_Set_SignedByte", slotSet<ZS, int>(61, 0xFF), commandOk(0x021B), 0, {"10 07 00 00 00 05 02 1B FF"},
     ""},
};

// Runs kCallHandling. Four of these settings are booleans on the wire but integers for the host:
// true reads as 3 and false as 2, and a setter sends 01 for 3 and 00 for other values, such as 2
// or 7. After a failed read the output holds a preset that depends on the accessor: 1 for auto
// transfer and auto pause, but 2 for the hookswitch lock, which a caller cannot tell from a real
// false without looking at the status.
class CatalogueCallAudioCallHandling : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
// Some rows pin a status that does not tell the whole story. A byte of 3 for AudioOnDoff gives 0
// and yet leaves the 77 in place, while 2 is stored. Ranges checked on reading are not applied on
// writing: a TWA period of 5 fails as a reply, but 9 is sent, and a phone line of 7 is sent
// although 3 is refused as a reply. A TWA period of 0 is the exception, turned down with 1 before
// any request.
TEST_P(CatalogueCallAudioCallHandling, StatusWireAndOutput) { run(GetParam()); }
// The OLI pair is not symmetrical. Reading takes 1 as on and 2 as off, but writing 2 sends 00. The
// setter looks at the low byte, so 0x101 counts as 1 and sends 01, unlike the switch setters,
// which send 00 for other values.
INSTANTIATE_TEST_SUITE_P(CatalogueCallAudio, CatalogueCallAudioCallHandling, ::testing::ValuesIn(kCallHandling), caseName);

// --- product names and fixed answers ---------------------------------------------

Call productName(unsigned capacity) {
    // The row keeps this closure and calls it long after productName has returned, so the capacity
    // is captured by value.
    return [=](ZT& zt) {
        // The conversion to the interface pointer selects the base subobject whose table the slot
        // number refers to. Calling through the ZT object directly would not show which interface
        // holds the slot.
        HE* table = &zt;
        DMChar buffer[16];
        // Every unit starts as 0x23, so a 23 in the printed result marks a unit that the call did
        // not write.
        std::fill(std::begin(buffer), std::end(buffer), DMChar(u'#'));
        // The number alone picks the function, so the signature spelled out here has to be that of
        // slot 12. If the table changes, both must be changed together.
        int s = (table->*slots::atIndex<int (HE::*)(DMChar*, unsigned)>(12))(buffer, capacity);
        std::ostringstream out;
        // Prints as many units as the caller claimed to have, at most the 16 that exist. The cast
        // makes the stream print numbers rather than characters, which keeps a terminator visible
        // as 0 and a sign-extended byte as ffe9.
        for (unsigned i = 0; i < capacity && i < 16; ++i) out << std::hex << static_cast<unsigned>(buffer[i]) << ' ';
        return Outcome{s, out.str()};
    };
}
Call productName2() {
    return [](ZT& zt) {
        DMChar buffer[4] = {DMChar(u'#'), DMChar(u'#'), DMChar(u'#'), DMChar(u'#')};
        int s = zt.getProductName2X(buffer, 4, nullptr);
        // The string ends at the terminator that the call has to write, since the buffer itself
        // starts without one. A wrong text is reported as "?", which matches no expected output.
        return Outcome{s, DMString(buffer) == host(u"ab") ? "ab" : "?"};
    };
}
template <class T>
Call fixedAnswer(long n) {
    return [=](ZT& zt) {
        HE* table = &zt;
        // Starts from the marker value of the type, so a constant in the result proves that the
        // call wrote it.
        T v = untouched<T>();
        // These slots write their constant and still answer 5: AudioLinkState gives 3 and
        // AudioLocation gives 1 with nothing listed and nothing sent. A caller that looks at the
        // status alone would miss the value.
        int s = (table->*slots::atIndex<int (HE::*)(T*)>(n))(&v);
        return Outcome{s, show(v)};
    };
}
Call lineFixedAnswer(long n) {
    return [=](ZT& zt) {
        HE* table = &zt;
        // Starts as true because the expected answer is false.
        bool v = true;
        int s = (table->*slots::atIndex<int (HE::*)(int, bool*)>(n))(1, &v);
        return Outcome{s, show(v)};
    };
}
Call noArgumentAnswer(long n) {
    return [=](ZT& zt) {
        HE* table = &zt;
        // There is no output to show, so the empty text stands for it and the row checks the
        // status and the absence of requests.
        return Outcome{(table->*slots::atIndex<int (HE::*)()>(n))(), ""};
    };
}

// The capacity includes the terminator. Ten characters with a capacity of 10 give 2 and leave ten
// times 23; with 11 they fit and end in 0. The request has gone out in both cases, because the
// length is known from the reply. The inner-zero row passes the length 5 explicitly, since a
// string built from the literal alone would stop at "ab". Its eight units are the five characters,
// the terminator and two that stay untouched.
const CatalogueCase kProduct[] = {
    {"ProductName_TenCharsCapacityTen", productName(10), setting(0x0A00, {szt::string("Headset 10")}), 2,
     {"10 06 00 00 00 02 0A 00"}, "23 23 23 23 23 23 23 23 23 23 "},
    {"ProductName_TenCharsCapacityEleven", productName(11), setting(0x0A00, {szt::string("Headset 10")}), 0,
     {"10 06 00 00 00 02 0A 00"}, "48 65 61 64 73 65 74 20 31 30 0 "},
    {"ProductName_HighByteSignExtended", productName(3), setting(0x0A00, {szt::string("\xE9")}), 0,
     {"10 06 00 00 00 02 0A 00"}, "ffe9 0 23 "},
    // Unlike the device text, a product name is copied whole, a zero inside it too.
    {"ProductName_InnerZeroCopiedWhole", productName(8), setting(0x0A00, {szt::string(std::string("ab\0cd", 5))}), 0,
     {"10 06 00 00 00 02 0A 00"}, "61 62 0 63 64 0 23 23 "},
    {"ProductName_Empty", productName(2), setting(0x0A00, {szt::string("")}), 0, {"10 06 00 00 00 02 0A 00"},
     "0 23 "},
    // A reply whose text the payload did not carry is a failed read.
    {"ProductName_TextNotCarried", productName(2), setting(0x0A00, {szt::u8(1)}), 1, {"10 06 00 00 00 02 0A 00"},
     "23 23 "},
    {"ProductName_Exception", productName(4), failSetting(0x0A00), 1, {"10 06 00 00 00 02 0A 00"}, "23 23 23 23 "},
    {"ProductName2_ItsOwnSetting", productName2(), setting(0x0A18, {szt::string("ab")}), 0,
     {"10 06 00 00 00 02 0A 18"}, "ab"},
    {"HeadsetsInConference", fixedAnswer<int>(1), nothing(), 5, {}, "0"},
    {"HeadsetType", fixedAnswer<int>(3), nothing(), 5, {}, "0"},
    {"AudioLinkState", fixedAnswer<int>(10), nothing(), 5, {}, "3"},
    {"AudioLocation", fixedAnswer<int>(13), nothing(), 5, {}, "1"},
    {"IsLineActive", lineFixedAnswer(6), nothing(), 5, {}, "false"},
    {"HoldState", lineFixedAnswer(9), nothing(), 5, {}, "false"},
    {"SendVersionRequest", noArgumentAnswer(4), nothing(), 5, {}, ""},
    {"Proximity", noArgumentAnswer(20), nothing(), 5, {}, ""},
};

// Runs kProduct, in which rows that talk to the base stand next to fixed answers. For the latter
// an empty request list is part of the check, so an accessor that starts to query the base fails
// here even if its result stays the same.
class CatalogueCallAudioProduct : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CatalogueCallAudioProduct, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CatalogueCallAudio, CatalogueCallAudioProduct, ::testing::ValuesIn(kProduct), caseName);

using CatalogueCallAudio = CatalogueTest;

TEST_F(CatalogueCallAudio, IsConstantIsFalseAndFixedAnswersTakeNullOutputs) {
    // The session is up but no setting is configured, so the calls below cannot depend on a reply.
    rig.initWithMetadata();
    HE* table = rig.settings.get();
    EXPECT_FALSE((table->*slots::atIndex<bool (HE::*)(uint16_t)>(19))(0x20));
    // The null output is skipped and the status stays 5; it does not become the 3 that other
    // accessors give for a null argument.
    EXPECT_EQ((table->*slots::atIndex<int (HE::*)(int*)>(10))(nullptr), 5);
    // The null buffer is noticed before the listing is looked at: 0x0A00 is not configured here,
    // which would otherwise give 5.
    EXPECT_EQ(rig.settings->getProductNameX(nullptr, 10, nullptr), 2);
    EXPECT_TRUE(requests().empty());
}

// --- audio bandwidth table and volume-control orientation ---------------------------

// IZTSettings slots 67 and 68; the getter answers the bandwidth itself.
Call audioBandwidth(int index) {
    return [=](ZT& zt) {
        ZS* table = &zt;
        // The number returned takes the status column of the table, so in these rows that column
        // holds a bandwidth. The 5 of AudioBandwidth_MiddleEntry is the second byte of {4, 5, 6}
        // and not the status for an unlisted setting.
        return Outcome{(table->*slots::atIndex<int (ZS::*)(int)>(67))(index), ""};
    };
}
Call setAudioBandwidth(int index, int bandwidth) {
    return [=](ZT& zt) {
        ZS* table = &zt;
        // Unlike the getter, this slot returns a status, so 0 means sent.
        return Outcome{(table->*slots::atIndex<int (ZS::*)(int, int)>(68))(index, bandwidth), ""};
    };
}

// The getter has no way to tell a failure from a bandwidth of 0: an index of 3, a table of one
// byte asked for entry 2, and a missing answer all give 0. The setter sends the index and the low
// byte of the value, so (2, 0x105) becomes 02 05, and index 7 is replaced by 00. The orientation
// is shifted by one between wire and host: byte 0 reads as 1 and byte 1 as 2, which leaves 0 free
// to mean that nothing was read. Writing 0 is refused with 3.
const CatalogueCase kAudioTable[] = {
    {"AudioBandwidth_MiddleEntry", audioBandwidth(1), setting(0x0F04, {szt::bytes({4, 5, 6})}), 5,
     {"10 06 00 00 00 02 0F 04"}, ""},
    {"AudioBandwidth_OtherIndex", audioBandwidth(3), setting(0x0F04, {szt::bytes({4, 5, 6})}), 0,
     {"10 06 00 00 00 02 0F 04"}, ""},
    {"AudioBandwidth_ShortTable", audioBandwidth(2), setting(0x0F04, {szt::bytes({4})}), 0,
     {"10 06 00 00 00 02 0F 04"}, ""},
    {"AudioBandwidth_NoAnswer", audioBandwidth(0), silent(setting(0x0F04, {szt::bytes({4})})), 0,
     {"10 06 00 00 00 02 0F 04"}, ""},
    {"AudioBandwidth_Set", setAudioBandwidth(2, 0x105), commandOk(0x0F04), 0, {"10 08 00 00 00 05 0F 04 02 05"}, ""},
    {"AudioBandwidth_Set_OtherIndexSendsZero", setAudioBandwidth(7, 1), commandOk(0x0F04), 0,
     {"10 08 00 00 00 05 0F 04 00 01"}, ""},
    // The reply's byte counts whatever its kind: the base's own layout is u8.
    {"Orientation_ByteOneIsTwo", slotGet<DS, int>(60), setting(0x0F2E, {szt::u8(1)}), 0, {"10 06 00 00 00 02 0F 2E"},
     "2"},
    {"Orientation_ByteZeroIsOne", get(&ZT::getVolumeControlOrientation), setting(0x0F2E, {szt::u8(0)}), 0,
     {"10 06 00 00 00 02 0F 2E"}, "1"},
    {"Orientation_ExceptionLeavesZero", get(&ZT::getVolumeControlOrientation), failSetting(0x0F2E), 1,
     {"10 06 00 00 00 02 0F 2E"}, "0"},
    {"Orientation_Set_ZeroRefused", slotSet<DS, int>(61, 0), commandOk(0x0F2E), 3, {}, ""},
    {"Orientation_Set_OneIsFalse", set(&ZT::setVolumeControlOrientation, 1), commandOk(0x0F2E), 0,
     {"10 07 00 00 00 05 0F 2E 00"}, ""},
    {"Orientation_Set_TwoIsTrue", set(&ZT::setVolumeControlOrientation, 2), commandOk(0x0F2E), 0,
     {"10 07 00 00 00 05 0F 2E 01"}, ""},
    {"Orientation_Set_FiveIsTrue", set(&ZT::setVolumeControlOrientation, 5), commandOk(0x0F2E), 0,
     {"10 07 00 00 00 05 0F 2E 01"}, ""},
};

class CatalogueCallAudioTable : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CatalogueCallAudioTable, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CatalogueCallAudio, CatalogueCallAudioTable, ::testing::ValuesIn(kAudioTable), caseName);

// --- call control and call status -------------------------------------------------

Call makeCall(std::u16string_view number) {
    // Copies the view into a string that the closure then owns. The call needs a terminated text
    // that is still alive when the row is run, and a view promises neither.
    const DMString text = host(number);
    // A null target addresses the base itself, which is why these requests carry 00 00 00 as
    // address; the last test of this group passes a real target and gets its address instead.
    return [=](ZT& zt) { return Outcome{zt.MakeCallX(text.c_str(), 0, nullptr), ""}; };
}
Call makeCallNull() {
    // A helper of its own, because a string view must not be built from a null pointer and so
    // cannot carry this case through makeCall.
    return [](ZT& zt) { return Outcome{zt.MakeCallX(nullptr, 0, nullptr), ""}; };
}
Call callCommand(int (ZT::*f)(ZTTarget)) {
    // The inner parentheses are required: a call binds tighter than the member pointer operator.
    return [=](ZT& zt) { return Outcome{(zt.*f)(nullptr), ""}; };
}
Call slotCommand(long n) {
    return [=](ZT& zt) {
        ZC* table = &zt;
        // Reaches the command through its slot in the interface table, where callCommand uses the
        // member of the class. The table mixes both, so the slot order and the named members are
        // each covered.
        return Outcome{(table->*slots::atIndex<int (ZC::*)()>(n))(), ""};
    };
}
Call audioStatus() {
    return [](ZT& zt) {
        ZC* table = &zt;
        // Four separate markers, so that a partial write would show. A reply of three bytes gives
        // 1 and "77,77,77,77": the first three are not stored on their own.
        uint8_t a = 77, b = 77, c = 77, d = 77;
        int s = (table->*slots::atIndex<int (ZC::*)(uint8_t*, uint8_t*, uint8_t*, uint8_t*)>(44))(&a, &b, &c, &d);
        return Outcome{s, show(a, b, c, d)};
    };
}
Call ledStatus() {
    return [](ZT& zt) {
        ZC* table = &zt;
        // One element is put in beforehand to tell two outcomes apart: a successful read replaces
        // it, giving "1;65535;", and a failed one keeps "77;".
        std::vector<uint16_t> leds{77};
        int s = (table->*slots::atIndex<int (ZC::*)(std::vector<uint16_t>&)>(45))(leds);
        std::string out;
        // Ends each value with a semicolon, so an empty list prints as an empty text and differs
        // from a list holding a zero.
        for (auto v : leds) out += std::to_string(v) + ";";
        return Outcome{s, out};
    };
}

// A number is sent as a two-byte count followed by two bytes a character. "+1 (2)" has six, so the
// length byte is 4 + 2 + 2 + 12 = 20, or 14 in hex. Characters of 128 and above are dropped before
// counting: 1, an accented e and 2 go out with count 2. If nothing is left, the command is still
// sent with count 0, whereas a null number is refused with 3 and sends nothing.
const CatalogueCase kCallControl[] = {
    {"CallAnswer", slotCommand(31), commandOk(0x0E04), 0, {"10 06 00 00 00 05 0E 04"}, ""},
    {"CallAnswer_Exception", callCommand(&ZT::callAnswerX), failCommand(0x0E04), 1, {"10 06 00 00 00 05 0E 04"}, ""},
    {"CallEnd_NoAnswerSentOnce", slotCommand(32), silent(commandOk(0x0E06)), 1, {"10 06 00 00 00 05 0E 06"}, ""},
    {"Redial", callCommand(&ZT::RedialX), commandOk(0x0E0E), 0, {"10 06 00 00 00 05 0E 0E"}, ""},
    {"Redial_NotListed", callCommand(&ZT::RedialX), nothing(), 5, {}, ""},
    {"MakeCall_Number", makeCall(u"+1 (2)"), commandOk(0x0E0C), 0,
     {"10 14 00 00 00 05 0E 0C 00 06 00 2B 00 31 00 20 00 28 00 32 00 29"}, ""},
    {"MakeCall_AccentDropped", makeCall(u"1\u00E92"), commandOk(0x0E0C), 0,
     {"10 0C 00 00 00 05 0E 0C 00 02 00 31 00 32"}, ""},
    {"MakeCall_OnlyHighCharactersIsEmpty", makeCall(u"\u00E9\u4E2D"), commandOk(0x0E0C), 0,
     {"10 08 00 00 00 05 0E 0C 00 00"}, ""},
    {"MakeCall_NullNumber", makeCallNull(), commandOk(0x0E0C), 3, {}, ""},
    {"CallStatus", slotGet<ZC, uint8_t>(25), setting(0x0E02, {szt::u8(4), szt::string("x")}), 0,
     {"10 06 00 00 00 02 0E 02"}, "4"},
    {"CallStatus_NotCarried", get(&ZT::getCallStatus), setting(0x0E02, {}), 1, {"10 06 00 00 00 02 0E 02"}, "77"},
    {"CallStatus_Exception", get(&ZT::getCallStatus), failSetting(0x0E02), 1, {"10 06 00 00 00 02 0E 02"}, "77"},
    {"MobileSupported_Absent", xget(&ZT::isMobileSupportedX), setting(0x0F00, {szt::bytes({0, 1})}), 0, {kGetLines},
     "false"},
    {"MobileSupported_Present", slotGet<ZC, bool>(54, false), setting(0x0F00, {szt::bytes({2})}), 0, {kGetLines},
     "true"},
    {"PSTNSupported_ExceptionUntouched", slotGet<ZC, bool>(53), failSetting(0x0F00), 1, {kGetLines}, "true"},
    {"PSTNSupported_Present", xget(&ZT::isPSTNSupportedX, false), setting(0x0F00, {szt::bytes({1, 0})}), 0,
     {kGetLines}, "true"},
    {"VOIPSupported_EmptyList", slotGet<ZC, bool>(52), setting(0x0F00, {szt::bytes({})}), 0, {kGetLines}, "false"},
    {"VOIPSupported_Present", xget(&ZT::isVOIPSupportedX, false), setting(0x0F00, {szt::bytes({1})}), 0, {kGetLines},
     "true"},
    {"AudioTransmitGain", slotSet<ZC, uint16_t>(50, 0x1234), commandOk(0x0E08), 0, {"10 08 00 00 00 05 0E 08 12 34"},
     ""},
    {"AudioStatus_FourBytes", audioStatus(), setting(0x0E1E, {szt::u8(1), szt::u8(2), szt::u8(3), szt::u8(4)}), 0,
     {"10 06 00 00 00 02 0E 1E"}, "1,2,3,4"},
    // Elements the payload did not carry are missing: nothing is written.
    {"AudioStatus_ThreeOfFour", audioStatus(), setting(0x0E1E, {szt::u8(1), szt::u8(2), szt::u8(3)}), 1,
     {"10 06 00 00 00 02 0E 1E"}, "77,77,77,77"},
    {"AudioStatus_Exception", audioStatus(), failSetting(0x0E1E), 1, {"10 06 00 00 00 02 0E 1E"}, "77,77,77,77"},
    {"LedStatus_List", ledStatus(), setting(0x0E20, {szt::u16s({1, 0xFFFF})}), 0, {"10 06 00 00 00 02 0E 20"},
     "1;65535;"},
    {"LedStatus_ExceptionKeepsVector", ledStatus(), failSetting(0x0E20), 1, {"10 06 00 00 00 02 0E 20"}, "77;"},
};

// Runs kCallControl. The line support rows search the list from 0x0F00 for the line's number, 0
// for PSTN, 1 for VOIP and 2 for mobile, and its position does not matter: {1, 0} contains PSTN.
// An empty list is a valid answer, status 0 with false. A failed query gives 1 and leaves the
// output, so the true in PSTNSupported_ExceptionUntouched is the start value and says nothing
// about the line.
class CatalogueCallAudioCallControl : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
// CallEnd_NoAnswerSentOnce expects a single request although the base stays silent, so a command
// without an answer must not be repeated. CallStatus takes the first element of its reply and
// ignores the text behind it.
TEST_P(CatalogueCallAudioCallControl, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CatalogueCallAudio, CatalogueCallAudioCallControl, ::testing::ValuesIn(kCallControl), caseName);

// A number that does not fit one packet is refused before anything is built.
TEST_F(CatalogueCallAudio, MakeCallLongestNumberGoesOutOneMoreIsRefused) {
    // Listed before the session comes up, so that the 3 below is about the length and not about a
    // missing command.
    rig.base.root().setCommand(0x0E0C);
    rig.initWithMetadata();
    // 2044 characters need 4 + 2 + 2 + 2 * 2044 = 4096 bytes, one more than the 12-bit length can
    // express.
    DMString number(2044, DMChar(u'5'));
    EXPECT_EQ(rig.settings->MakeCallX(number.c_str(), 0, nullptr), 3);
    EXPECT_TRUE(requests().empty());
    // 2043 characters bring the length to 4094, the largest that fits, as one more character adds
    // two bytes.
    number.pop_back();
    EXPECT_EQ(rig.settings->MakeCallX(number.c_str(), 0, nullptr), 0);
    ASSERT_EQ(requests().size(), 1u);
    // Characters of 128 and above do not count.
    number.insert(0, host(u"\u00E9\u00E9"));
    // The text now has 2045 units but still 2043 that are sent. It passes because the limit is
    // applied after the high characters are dropped; a check on the raw length would refuse it.
    EXPECT_EQ(rig.settings->MakeCallX(number.c_str(), 0, nullptr), 0);
    EXPECT_EQ(requests().size(), 2u);
}

// --- acoustic exposure reporting --------------------------------------------------

Call thresholds() {
    return [](ZT& zt) {
        ZC* table = &zt;
        // Both outputs start at 77, so the short reply has to leave "77,77": the level is not
        // stored when the second value is missing.
        int16_t level = 77;
        uint16_t second = 77;
        // The level travels as an i16 scaled by 256 and is divided on reading: 0x5580 is 21888,
        // and 21888 / 256 = 85.5 is cut to 85. For -384 the result is -1, since the division
        // truncates toward zero.
        int s = (table->*slots::atIndex<int (ZC::*)(int16_t*, uint16_t*)>(69))(&level, &second);
        return Outcome{s, show(level, second)};
    };
}
Call setThresholds(int16_t level, uint16_t second) {
    return [=](ZT& zt) {
        ZC* table = &zt;
        // The level is multiplied by 256 and its low 16 bits are sent: 85 gives 55 00, and 200
        // gives C8 00, which no longer fits a signed 16-bit value. The second value goes out
        // unscaled.
        return Outcome{(table->*slots::atIndex<int (ZC::*)(int16_t, uint16_t)>(70))(level, second), ""};
    };
}

// The reporting period is 32 bits wide. A reply with just a u16 is too short for it and gives 1
// with the output untouched, instead of a value made from two bytes. 0xCAFEF00D has its top bit
// set and must print as 3405705229, so the value may not pass through a signed 32-bit type on its
// way. Writing 3600 sends 00 00 0E 10, highest byte first.
const CatalogueCase kExposure[] = {
    {"IncidentReporting_True", slotGet<ZC, bool>(67, false), setting(0x0F01, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 0F 01"}, "true"},
    {"IncidentReporting_Set", slotSet<ZC, bool>(68, true), commandOk(0x0F01), 0, {"10 07 00 00 00 05 0F 01 01"}, ""},
    {"Thresholds_Read", thresholds(), setting(0x0F03, {szt::i16(0x5580), szt::u16(30)}), 0,
     {"10 06 00 00 00 02 0F 03"}, "85,30"},
    {"Thresholds_NegativeTruncatesTowardZero", thresholds(), setting(0x0F03, {szt::i16(-384), szt::u16(1)}), 0,
     {"10 06 00 00 00 02 0F 03"}, "-1,1"},
    {"Thresholds_SecondNotCarried", thresholds(), setting(0x0F03, {szt::i16(0x5580)}), 1,
     {"10 06 00 00 00 02 0F 03"}, "77,77"},
    {"Thresholds_Exception", thresholds(), failSetting(0x0F03), 1, {"10 06 00 00 00 02 0F 03"}, "77,77"},
    {"Thresholds_Set", setThresholds(85, 30), commandOk(0x0F03), 0, {"10 0A 00 00 00 05 0F 03 55 00 00 1E"}, ""},
    {"Thresholds_Set_LevelWraps", setThresholds(200, 0xFFFF), commandOk(0x0F03), 0,
     {"10 0A 00 00 00 05 0F 03 C8 00 FF FF"}, ""},
    {"TWAPeriod_CutValue", slotGet<ZC, uint32_t>(73), setting(0x0F09, {szt::u16(1)}), 1, {"10 06 00 00 00 02 0F 09"},
     "77"},
    {"TWAReporting_ExceptionUntouched", slotGet<ZC, bool>(71), failSetting(0x0F07), 1, {"10 06 00 00 00 02 0F 07"},
     "true"},
    {"TWAReporting_Set", slotSet<ZC, bool>(72, false), commandOk(0x0F07), 0, {"10 07 00 00 00 05 0F 07 00"}, ""},
    {"TWAPeriod_Read", slotGet<ZC, uint32_t>(73), setting(0x0F09, {szt::u32(0xCAFEF00D)}), 0,
     {"10 06 00 00 00 02 0F 09"}, "3405705229"},
    {"TWAPeriod_Set", slotSet<ZC, uint32_t>(74, 3600), commandOk(0x0F09), 0, {"10 0A 00 00 00 05 0F 09 00 00 0E 10"},
     ""},
    {"TWAPeriod_NotListed", xget(&ZT::getAALTWAReportingTimePeriodX), nothing(), 5, {}, "77"},
};

// Runs kExposure. The boolean getters here do not clear their output on failure:
// TWAReporting_ExceptionUntouched keeps the true it started with, unlike the anti-startle getter
// in kTones. A caller has to check the status before using the flag.
class CatalogueCallAudioExposure : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CatalogueCallAudioExposure, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CatalogueCallAudio, CatalogueCallAudioExposure, ::testing::ValuesIn(kExposure), caseName);

// --- traces ---------------------------------------------------------------------

// Operations traced inside their body log their lines under the body's name,
// within the net; the others under the operation's name.
TEST_F(CatalogueCallAudio, BodyTracedOperationsLogUnderTheirLambdaName) {
    // Configured for the two operations that reach the base. The third, setAutoReject, answers 5
    // by itself and needs no entry.
    rig.base.root().setSetting(0x020E, {szt::boolean(true)});
    rig.base.root().setCommand(0x0F1C);
    rig.initWithMetadata();
    // Removes what the start of the session has logged, so the order check begins with the first
    // call below.
    log.clear();
    int value = 0;
    // The calls must succeed in this order, because the expected lines below follow it; an
    // assertion stops the test before a missing call turns into a confusing trace mismatch.
    ASSERT_EQ(rig.settings->getAutoTransferX(&value, nullptr), 0);
    ASSERT_EQ(rig.settings->setAudioSensing(true), 0);
    ASSERT_EQ(rig.settings->setAutoReject(1), 5);
    // The names are compared as whole strings, the hexadecimal part included, so they have to be
    // kept exactly as the catalogue rows spell them.
    const char* getName =
        "ZTDeviceSettings::getAutoTransferX::<lambda_bb6cb23c0d9904bf04271912b588a4c4>::operator ()";
    const char* setName = "ZTDeviceSettings::setAudioSensing::<lambda_fd950a76af7d74e8e7cb91c9365b83b6>::operator ()";
    // Entry lines are at level 6 and exit lines at level 5. The last pair carries the plain
    // operation name, which shows that the traced-inside-the-body form is a choice made for each
    // operation.
    EXPECT_TRUE(log.containsInOrder({{6, "entry", getName, "<>"},
                                     {5, "exit ", getName, "<>"},
                                     {6, "entry", setName, "<>"},
                                     {5, "exit ", setName, "<>"},
                                     {6, "entry", "ZTDeviceSettings::setAutoReject", "<>"},
                                     {5, "exit ", "ZTDeviceSettings::setAutoReject", "<>"}}))
        << log.dump();
    // Rules out a second scope under the plain name. The lambda's name begins with this same text,
    // so a count of zero also relies on the match covering the full name and not a prefix.
    EXPECT_EQ(log.countMatching(6, "entry", "ZTDeviceSettings::getAutoTransferX"), 0u);
}

// --- a connected device ------------------------------------------------------------

TEST_F(CatalogueCallAudio, XAccessorsAddressTheTargetAndItsLists) {
    // The base itself is left without settings. A request that fell back to it would not get the
    // answers expected here.
    rig.initWithMetadata();
    const szt::Route headset{0x21, 0, 0, 0};
    // The line list of the headset holds 2, the mobile line, so the bandwidth read may go on after
    // its line query.
    rig.base.node(headset).setSetting(0x0F00, {szt::bytes({2})});
    rig.base.node(headset).setSetting(0x0F18, {szt::u8(2)});
    rig.base.node(headset).setCommand(0x0E0C);
    // The lists come with the target and are filled by hand: configuring the node makes it answer,
    // but the accessors consult these lists to decide whether to send. Both 0x0F00 and 0x0F18 are
    // needed, the first for the line query and the second for the value.
    DeviceMetadata md;
    md.settings = {0x0F00, 0x0F18};
    md.commands = {0x0E0C};
    auto t = target(address({0x21, 0, 0, 0}), md);
    int bandwidth = 77;
    EXPECT_EQ(rig.settings->getMobileBandwidthX(&bandwidth, t), 0);
    EXPECT_EQ(bandwidth, 2);
    // The temporary string lives until the end of the full expression, which covers the call.
    EXPECT_EQ(rig.settings->MakeCallX(host(u"7").c_str(), 0, t), 0);
    // Not in the target's own lists: 5 without a request.
    EXPECT_EQ(rig.settings->callEndX(t), 5);
    // The address byte 21 replaces the 00 of the base in each packet. The bandwidth read accounts
    // for the first two and the call for the third, whose length 0A is 4 + 2 + 2 + 2. No fourth
    // packet may follow, since callEndX was turned down.
    EXPECT_EQ(requests(), (std::vector<std::string>{"10 06 21 00 00 02 0F 00", "10 06 21 00 00 02 0F 18",
                                                    "10 0A 21 00 00 05 0E 0C 00 01 00 37"}));
}

}  // namespace

}  // namespace zt_catalogue_call_audio_test
