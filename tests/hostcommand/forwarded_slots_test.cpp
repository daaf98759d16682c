// The host-command slots that hand the call to the embedded ZT object: each
// slot, called by its index as a host calls it, must reach the named ZT
// operation once, with the host's pointers unchanged and its values as the
// operation takes them, and return the operation's status. The table is the
// forwarding list of the host-command object, written out by hand.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frame/dllwrap.h"
#include "hostcommand/host_command.h"
#include "recording_device_settings.h"
#include "sim/host/recording_log.h"
#include "sim/device/sim_base.h"
#include "sim/host/test_manager.h"
#include "sim/host/vendor_usages.h"
#include "support/slot_check.h"

namespace forwarded_slots_test {

using namespace sim;

namespace {

using H = BaseHostCommand2;
using Args = std::vector<RecordedArg>;

// The host's variables a case hands in.
struct Outs {
    // Each field is storage whose address a row hands to a slot. The test compares addresses, so
    // the call and the expected arguments have to use the same Outs object.
    bool flag = false;
    int number = 0;
    // Six are needed by IHostCommandExt slot 14. Slots 15 and 16 pass the first four and the first
    // three.
    int ints[6] = {};
    // Slot 11 of IHostCommandDisposable passes this array with length 5, so shrinking it makes
    // that row claim more bytes than exist.
    uint8_t bytes[5] = {};
    // Four separate elements let the rows with four uint16_t outputs give each output its own
    // address, so two swapped pointers show up as a mismatch.
    uint16_t words[4] = {};
    uint32_t counts[2] = {};
    // The size has to stay at least the capacity of 8 that the getDeviceText row passes.
    DMChar text[8] = {};
    std::vector<uint8_t> byteList;
    std::vector<uint16_t> wordList;
    // Used in two ways: slot 27 of IDeviceSettingsExt passes it by value and compares its
    // contents, slot 32 passes its address and compares that.
    SignalStrengthConfiguration signal{};
    IndirectEventSimulationRecord simulation{};
};

// Calls slot N of the object's interface I, whose signature is Sig.
template <class I, class Sig, class... A>
int at(H& host, long slot, A&&... a) {
    I* table = &host;
    // The index is a run-time number, so the compiler cannot check Sig against the method behind
    // it. A row with the wrong signature still compiles and then calls with mismatched arguments.
    auto pmf = slots::atIndex<Sig I::*>(slot);
    // Forwarding keeps lvalues as lvalues, which the slots taking a std::vector by reference need:
    // the recorded address must be that of the vector in Outs.
    return (table->*pmf)(std::forward<A>(a)...);
}

// One row of the table. Both members are plain function pointers, so the lambdas assigned to them
// cannot capture. Whatever they share goes through Outs: call runs first and may fill it, then
// args builds the expected arguments from the same object.
struct ForwardedCase {
    const char* interfaceName;
    long slot;
    int (*call)(H&, Outs&);
    const char* operation;  // of the ZT object
    Args (*args)(Outs&);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ForwardedCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ForwardedCase& c, std::ostream* os) { *os << c.interfaceName << " slot " << c.slot; }

// Builds names such as IDeviceSettings_44. GoogleTest wants unique names made of letters, digits
// and underscores. The operation name would not do as a key, since getBootloaderVersion is reached
// from both slot 10 and slot 11 of IDeviceExtendedInfo.
std::string caseName(const ::testing::TestParamInfo<ForwardedCase>& info) {
    return std::string(info.param.interfaceName) + "_" + std::to_string(info.param.slot);
}

// A getter with one output of type T in the Outs field F.
#define OUT(I, N, T, F, OP) \
    ForwardedCase{#I, N, [](H& h, Outs& o) { return at<I, int(T*)>(h, N, &o.F); }, OP, [](Outs& o) { return Args{pointerArg(&o.F)}; }}
// A setter of one value V of type T, which the operation receives as E.
#define IN(I, N, T, V, OP, E) \
    ForwardedCase{#I, N, [](H& h, Outs&) { return at<I, int(T)>(h, N, static_cast<T>(V)); }, OP, [](Outs&) { return Args{valueArg(E)}; }}
// For slots without parameters. The expected list is empty, so an argument added on the way down
// fails the row.
#define NONE(I, N, OP) ForwardedCase{#I, N, [](H& h, Outs&) { return at<I, int()>(h, N); }, OP, [](Outs&) { return Args{}; }}
// For the reserved slots and setAutoReject: one int is passed, and 77 must arrive as 77.
#define ANY(I, N, OP) IN(I, N, int, 77, OP, 77)
// A second argument that the host does not pass. The slots using it take one argument from the
// host, yet the operation must be recorded with two, the last one being 0.
#define EMPTY_TARGET valueArg(0)

// Values are picked so that a wrong conversion shows. 0xB7 must arrive as 183, where sign
// extension of the byte would give -73, and 0xBEEF as 48879, not -16657. Signed bytes go the other
// way: -7 must stay -7 for setSidetoneVolume. Where the operation takes a flag, a non-zero value
// becomes 1, as with -2 for setCallOnHold. A new row also changes the count checked in
// TheTableNamesEachSlotOnce.
const ForwardedCase kForwardedRows[] = {
    // IHostCommandDisposable
    OUT(IHostCommandDisposable, 3, uint8_t, bytes[0], "getCallStatus"),
    NONE(IHostCommandDisposable, 4, "clearTombstone"),
    NONE(IHostCommandDisposable, 5, "callAnswer"),
    NONE(IHostCommandDisposable, 6, "callEnd"),
    IN(IHostCommandDisposable, 7, bool, true, "setTestInterface", 1),
    ForwardedCase{"IHostCommandDisposable", 8,
         [](H& h, Outs& o) {
             // The two bytes of 0x0A1C differ and both are non-zero, so cutting the value to 8
             // bits (0x1C) or swapping its bytes (0x1C0A) would be noticed. The record itself is
             // compared by address only.
             return at<IHostCommandDisposable, int(uint16_t, const IndirectEventSimulationRecord*)>(
                 h, 8, uint16_t{0x0A1C}, &o.simulation);
         },
         "setIndirectEventSimulation", [](Outs& o) { return Args{valueArg(0x0A1C), pointerArg(&o.simulation)}; }},
    OUT(IHostCommandDisposable, 9, uint16_t, words[0], "getUSBPID"),
    ForwardedCase{"IHostCommandDisposable", 10,
         [](H& h, Outs& o) { return at<IHostCommandDisposable, int(uint8_t*, uint32_t*)>(h, 10, o.bytes, &o.counts[0]); },
         "getMorelGUID", [](Outs& o) { return Args{pointerArg(o.bytes), pointerArg(&o.counts[0])}; }},
    ForwardedCase{"IHostCommandDisposable", 11,
         [](H& h, Outs& o) {
             // The buffer is an input here, and the length 5 covers the whole bytes array.
             return at<IHostCommandDisposable, int(const uint8_t*, uint32_t)>(h, 11, o.bytes, uint32_t{5});
         },
         "setMorelGUID", [](Outs& o) { return Args{pointerArg(o.bytes), valueArg(5)}; }},
    ForwardedCase{"IHostCommandDisposable", 13,
         [](H& h, Outs& o) {
             // Has the same signature as slot 11 but passes length 4. The operation name and the
             // length both tell the two rows apart.
             return at<IHostCommandDisposable, int(const uint8_t*, uint32_t)>(h, 13, o.bytes, uint32_t{4});
         },
         "setHeadsetMorelSerialNumber", [](Outs& o) { return Args{pointerArg(o.bytes), valueArg(4)}; }},
    ForwardedCase{"IHostCommandDisposable", 14,
         [](H& h, Outs& o) { return at<IHostCommandDisposable, int(DMChar*, uint32_t)>(h, 14, o.text, uint32_t{8}); },
         "getDeviceText", [](Outs& o) { return Args{pointerArg(o.text), valueArg(8)}; }},
    ForwardedCase{"IHostCommandDisposable", 15,
         [](H& h, Outs& o) { return at<IHostCommandDisposable, int(std::vector<uint8_t>&)>(h, 15, o.byteList); },
         "getTombstone", [](Outs& o) { return Args{pointerArg(&o.byteList)}; }},
    ForwardedCase{"IHostCommandDisposable", 16,
         [](H& h, Outs& o) { return at<IHostCommandDisposable, int(std::vector<uint16_t>&)>(h, 16, o.wordList); },
         "getLedStatus", [](Outs& o) { return Args{pointerArg(&o.wordList)}; }},
    OUT(IHostCommandDisposable, 17, bool, flag, "isVOIPSupported"),
    OUT(IHostCommandDisposable, 18, bool, flag, "isPSTNSupported"),
    OUT(IHostCommandDisposable, 19, bool, flag, "isMobileSupported"),

    // IDeviceSettings
    OUT(IDeviceSettings, 44, bool, flag, "isPasswordProtected"),
    NONE(IDeviceSettings, 59, "clearDeviceList"),

    // IAdvanceSettings
    ANY(IAdvanceSettings, 4, "reservedAdvanceSetting4"),
    OUT(IAdvanceSettings, 5, bool, flag, "getAnswerOnDon"),
    IN(IAdvanceSettings, 6, bool, true, "setAnswerOnDon", 1),
    OUT(IAdvanceSettings, 7, int, number, "getAutoTransfer"),
    IN(IAdvanceSettings, 8, int, 3, "setAutoTransfer", 3),
    ANY(IAdvanceSettings, 9, "reservedAdvanceSetting9"),
    ANY(IAdvanceSettings, 10, "reservedAdvanceSetting10"),
    ANY(IAdvanceSettings, 11, "reservedAdvanceSetting11"),
    ANY(IAdvanceSettings, 12, "setAutoReject"),
    OUT(IAdvanceSettings, 13, int, number, "getLockHookswitch"),
    IN(IAdvanceSettings, 14, int, 3, "setLockHookswitch", 3),
    OUT(IAdvanceSettings, 15, int, number, "getAutoPause"),
    IN(IAdvanceSettings, 16, int, 2, "setAutoPause", 2),
    OUT(IAdvanceSettings, 17, int, number, "getVoicePrompt"),
    IN(IAdvanceSettings, 18, int, 3, "setVoicePrompt", 3),

    // IDeviceSettingsExt
    ForwardedCase{"IDeviceSettingsExt", 8,
         [](H& h, Outs& o) {
             // Four outputs of the same type: the compiler would accept them in any order, so only
             // the distinct addresses prove that the order is kept.
             return at<IDeviceSettingsExt, int(uint16_t*, uint16_t*, uint16_t*, uint16_t*)>(
                 h, 8, &o.words[0], &o.words[1], &o.words[2], &o.words[3]);
         },
         "getPartitionInfo",
         [](Outs& o) {
             return Args{pointerArg(&o.words[0]), pointerArg(&o.words[1]), pointerArg(&o.words[2]),
                         pointerArg(&o.words[3])};
         }},
    IN(IDeviceSettingsExt, 9, uint16_t, 0x1234, "removePartition", 0x1234),
    OUT(IDeviceSettingsExt, 14, bool, flag, "getCallOnHold"),
    IN(IDeviceSettingsExt, 15, int8_t, -2, "setCallOnHold", 1),
    OUT(IDeviceSettingsExt, 16, bool, flag, "getAudioPersistenceMode"),
    IN(IDeviceSettingsExt, 17, int8_t, 1, "setAudioPersistenceMode", 1),
    OUT(IDeviceSettingsExt, 18, bool, flag, "getCallerNameAnnouncement"),
    IN(IDeviceSettingsExt, 19, bool, true, "setCallerNameAnnouncement", 1),
    OUT(IDeviceSettingsExt, 20, bool, flag, "getMuteOffVoicePrompt"),
    IN(IDeviceSettingsExt, 21, bool, true, "setMuteOffVoicePrompt", 1),
    OUT(IDeviceSettingsExt, 22, uint16_t, words[0], "getMutePromptInterval"),
    IN(IDeviceSettingsExt, 23, uint16_t, 0xBEEF, "setMutePromptInterval", 0xBEEF),
    OUT(IDeviceSettingsExt, 24, bool, flag, "getCallButtonLock"),
    IN(IDeviceSettingsExt, 25, bool, true, "setCallButtonLock", 1),
    ForwardedCase{"IDeviceSettingsExt", 26,
         [](H& h, Outs& o) { return at<IDeviceSettingsExt, int(uint16_t*, uint32_t*)>(h, 26, o.words, &o.counts[0]); },
         "getSupportedLanguages", [](Outs& o) { return Args{pointerArg(o.words), pointerArg(&o.counts[0])}; }},
    ForwardedCase{"IDeviceSettingsExt", 27,
         [](H& h, Outs& o) {
             // The structure is filled inside the call, before args packs the same object.
             // Evaluating args first would compare against a zeroed structure.
             o.signal.leadingValue = 3;
             // Two separate flags are set and their neighbours stay false, so a packing that
             // shifts or reverses the flags gives a different result.
             o.signal.flags[1] = o.signal.flags[5] = true;
             o.signal.values[0] = 9;
             // 200 does not fit a signed byte, and it differs from the 9 in the element before it,
             // so a swap or a sign error is visible.
             o.signal.values[1] = 200;
             o.signal.finalValue = 0xFFF6;
             // The structure travels by value, so the operation sees a copy and its address proves
             // nothing. The row therefore compares packed contents, a single value argument.
             return at<IDeviceSettingsExt, int(SignalStrengthConfiguration)>(h, 27, o.signal);
         },
         "setSignalStrengthEvents", [](Outs& o) { return Args{valueArg(packed(o.signal))}; }},
    ForwardedCase{"IDeviceSettingsExt", 28,
         [](H& h, Outs& o) {
             // The first argument is an input and is expected as the value 2. The other three are
             // outputs, two bytes and one int, expected as addresses.
             return at<IDeviceSettingsExt, int(uint8_t, uint8_t*, uint8_t*, int*)>(h, 28, uint8_t{2}, &o.bytes[0],
                                                                                    &o.bytes[1], &o.number);
         },
         "getCurrentSignalStrengthEvents",
         [](Outs& o) { return Args{valueArg(2), pointerArg(&o.bytes[0]), pointerArg(&o.bytes[1]), pointerArg(&o.number)}; }},
    IN(IDeviceSettingsExt, 29, bool, true, "setPairingMode", 1),
    OUT(IDeviceSettingsExt, 30, bool, flag, "getPairingMode"),
    ForwardedCase{"IDeviceSettingsExt", 31,
         [](H& h, Outs& o) {
             // Byte and 32-bit outputs alternate. Those of equal width use different elements, so
             // exchanging the two counters or any of the three bytes breaks the match.
             return at<IDeviceSettingsExt, int(uint8_t*, uint32_t*, uint8_t*, uint32_t*, uint8_t*)>(
                 h, 31, &o.bytes[0], &o.counts[0], &o.bytes[1], &o.counts[1], &o.bytes[2]);
         },
         "getConnectionStatus",
         [](Outs& o) {
             return Args{pointerArg(&o.bytes[0]), pointerArg(&o.counts[0]), pointerArg(&o.bytes[1]),
                         pointerArg(&o.counts[1]), pointerArg(&o.bytes[2])};
         }},
    ForwardedCase{"IDeviceSettingsExt", 32,
         [](H& h, Outs& o) {
             // Unlike slot 27, the structure is an output passed by pointer, so its address is
             // what must come through unchanged.
             return at<IDeviceSettingsExt, int(uint8_t, SignalStrengthConfiguration*)>(h, 32, uint8_t{1}, &o.signal);
         },
         "getSignalStrengthConfiguration", [](Outs& o) { return Args{valueArg(1), pointerArg(&o.signal)}; }},
    ForwardedCase{"IDeviceSettingsExt", 33,
         [](H& h, Outs& o) {
             // Uses the first four of the five bytes, each as its own output.
             return at<IDeviceSettingsExt, int(uint8_t*, uint8_t*, uint8_t*, uint8_t*)>(h, 33, &o.bytes[0], &o.bytes[1],
                                                                                       &o.bytes[2], &o.bytes[3]);
         },
         "getAudioStatus",
         [](Outs& o) {
             return Args{pointerArg(&o.bytes[0]), pointerArg(&o.bytes[1]), pointerArg(&o.bytes[2]),
                         pointerArg(&o.bytes[3])};
         }},
    IN(IDeviceSettingsExt, 36, bool, true, "setFindHeadsetLEDAlert", 1),
    OUT(IDeviceSettingsExt, 37, bool, flag, "getFindHeadsetLEDAlert"),
    IN(IDeviceSettingsExt, 38, uint16_t, 0x8001, "setAudioTransmitGain", 0x8001),
    ForwardedCase{"IDeviceSettingsExt", 39,
         [](H& h, Outs&) { return at<IDeviceSettingsExt, int(bool, uint16_t)>(h, 39, true, uint16_t{0x0102}); },
         "setSpeakerVolume", [](Outs&) { return Args{valueArg(1), valueArg(0x0102)}; }},
    OUT(IDeviceSettingsExt, 40, bool, flag, "getWearingSensorEnabled"),
    IN(IDeviceSettingsExt, 41, bool, true, "setWearingSensorEnabled", 1),
    IN(IDeviceSettingsExt, 42, bool, true, "setVRCallRejectAnswer", 1),
    OUT(IDeviceSettingsExt, 43, bool, flag, "getVRCallRejectAnswer"),
    OUT(IDeviceSettingsExt, 44, bool, flag, "getHeadsetConnectedState"),
    OUT(IDeviceSettingsExt, 45, int, number, "getHTopSelector"),
    IN(IDeviceSettingsExt, 46, uint8_t, 0xB7, "setHTopSelector", 0xB7),
    IN(IDeviceSettingsExt, 47, bool, true, "setAutoMuteCall", 1),
    OUT(IDeviceSettingsExt, 48, bool, flag, "getAutoMuteCall"),
    OUT(IDeviceSettingsExt, 51, int, number, "getVoiceSilenceDetectionMode"),
    ForwardedCase{"IDeviceSettingsExt", 54, [](H& h, Outs& o) { return at<IDeviceSettingsExt, int(bool*)>(h, 54, &o.flag); },
         "getExtendedRangeModeEnabledX", [](Outs& o) { return Args{pointerArg(&o.flag), EMPTY_TARGET}; }},
    ForwardedCase{"IDeviceSettingsExt", 55, [](H& h, Outs&) { return at<IDeviceSettingsExt, int(bool)>(h, 55, true); },
         "setExtendedRangeModeEnabledX", [](Outs&) { return Args{valueArg(1), EMPTY_TARGET}; }},
    IN(IDeviceSettingsExt, 60, bool, true, "setVibrateOnRing", 1),
    OUT(IDeviceSettingsExt, 61, bool, flag, "getVibrateOnRing"),
    IN(IDeviceSettingsExt, 62, bool, true, "setVibrateOnCharge", 1),
    OUT(IDeviceSettingsExt, 63, bool, flag, "getVibrateOnCharge"),
    IN(IDeviceSettingsExt, 64, int, 45, "setANCTimeout", 45),
    OUT(IDeviceSettingsExt, 65, int, number, "getANCTimeout"),
    OUT(IDeviceSettingsExt, 66, bool, flag, "getRingtoneModeVoip"),
    IN(IDeviceSettingsExt, 67, bool, true, "setRingtoneModeVoip", 1),
    OUT(IDeviceSettingsExt, 68, bool, flag, "getRingtoneModeMobile"),
    IN(IDeviceSettingsExt, 69, bool, true, "setRingtoneModeMobile", 1),

    // IDeviceExtendedInfo
    ForwardedCase{"IDeviceExtendedInfo", 5,
         [](H& h, Outs&) {
             // Four different numbers fix the order of the arguments. 0xFFFF must arrive as 65535,
             // which a signed 16-bit step on the way would turn into -1.
             return at<IDeviceExtendedInfo, int(uint16_t, uint16_t, uint16_t, uint16_t)>(
                 h, 5, uint16_t{1}, uint16_t{2}, uint16_t{3}, uint16_t{0xFFFF});
         },
         "setSetID", [](Outs&) { return Args{valueArg(1), valueArg(2), valueArg(3), valueArg(0xFFFF)}; }},
    ForwardedCase{"IDeviceExtendedInfo", 6,
         [](H& h, Outs& o) {
             return at<IDeviceExtendedInfo, int(uint16_t*, uint16_t*, uint16_t*, uint16_t*)>(
                 h, 6, &o.words[0], &o.words[1], &o.words[2], &o.words[3]);
         },
         "getSetID",
         [](Outs& o) {
             return Args{pointerArg(&o.words[0]), pointerArg(&o.words[1]), pointerArg(&o.words[2]),
                         pointerArg(&o.words[3])};
         }},
    IN(IDeviceExtendedInfo, 7, bool, true, "setSetIDWriteMode", 1),
    OUT(IDeviceExtendedInfo, 8, bool, flag, "getSetIDWriteMode"),
    ForwardedCase{"IDeviceExtendedInfo", 9,
         [](H& h, Outs&) {
             // 7 and 0x0900 (2304) cannot be confused if the two arguments are exchanged, and
             // 0x0900 would become 0 if cut to a byte.
             return at<IDeviceExtendedInfo, int(uint16_t, uint16_t)>(h, 9, uint16_t{7}, uint16_t{0x0900});
         },
         "setBootloaderVersion", [](Outs&) { return Args{valueArg(7), valueArg(0x0900)}; }},
    ForwardedCase{"IDeviceExtendedInfo", 10,
         [](H& h, Outs& o) {
             return at<IDeviceExtendedInfo, int(uint16_t*, uint16_t*)>(h, 10, &o.words[0], &o.words[1]);
         },
         "getBootloaderVersion", [](Outs& o) { return Args{pointerArg(&o.words[0]), pointerArg(&o.words[1])}; }},
    // The same operation as slot 10.
    ForwardedCase{"IDeviceExtendedInfo", 11,
         [](H& h, Outs& o) {
             // Passes the second pair of words, where slot 10 passes the first. The operation is
             // the same, so the addresses are what separate the two rows.
             return at<IDeviceExtendedInfo, int(uint16_t*, uint16_t*)>(h, 11, &o.words[2], &o.words[3]);
         },
         "getBootloaderVersion", [](Outs& o) { return Args{pointerArg(&o.words[2]), pointerArg(&o.words[3])}; }},
    ForwardedCase{"IDeviceExtendedInfo", 12,
         [](H& h, Outs& o) {
             // The output order is one byte, then two words. The words are distinct elements, so
             // an exchange between them is caught.
             return at<IDeviceExtendedInfo, int(uint8_t*, uint16_t*, uint16_t*)>(h, 12, &o.bytes[0], &o.words[0],
                                                                                &o.words[1]);
         },
         "getComponentVersion",
         [](Outs& o) { return Args{pointerArg(&o.bytes[0]), pointerArg(&o.words[0]), pointerArg(&o.words[1])}; }},

    // IHostCommandExt
    ForwardedCase{"IHostCommandExt", 14,
         [](H& h, Outs& o) {
             // The six outputs are consecutive ints, so each expected address is the start plus
             // its position.
             int* i = o.ints;
             return at<IHostCommandExt, int(int*, int*, int*, int*, int*, int*)>(h, 14, i, i + 1, i + 2, i + 3, i + 4,
                                                                                i + 5);
         },
         "getBatteryInfo6",
         [](Outs& o) {
             int* i = o.ints;
             return Args{pointerArg(i), pointerArg(i + 1), pointerArg(i + 2),
                         pointerArg(i + 3), pointerArg(i + 4), pointerArg(i + 5)};
         }},
    ForwardedCase{"IHostCommandExt", 15,
         [](H& h, Outs& o) {
             // The same array as slot 14, but only its first four elements. The recorder uses a
             // different operation name for each number of outputs, so a slot that reaches the
             // wrong variant fails on the name.
             int* i = o.ints;
             return at<IHostCommandExt, int(int*, int*, int*, int*)>(h, 15, i, i + 1, i + 2, i + 3);
         },
         "getBatteryInfo4",
         [](Outs& o) {
             int* i = o.ints;
             return Args{pointerArg(i), pointerArg(i + 1), pointerArg(i + 2), pointerArg(i + 3)};
         }},
    ForwardedCase{"IHostCommandExt", 16,
         [](H& h, Outs& o) {
             int* i = o.ints;
             return at<IHostCommandExt, int(int*, int*, int*)>(h, 16, i, i + 1, i + 2);
         },
         "getBatteryInfo3",
         [](Outs& o) {
             int* i = o.ints;
             return Args{pointerArg(i), pointerArg(i + 1), pointerArg(i + 2)};
         }},
    ANY(IHostCommandExt, 23, "reservedHostCommandExt23"),

    // IAdvanceSettingsExt
    OUT(IAdvanceSettingsExt, 10, int, number, "getMuteToneType"),
    IN(IAdvanceSettingsExt, 11, uint8_t, 0xB7, "setMuteToneType", 0xB7),
    OUT(IAdvanceSettingsExt, 16, int, number, "getActiveCallAudioOnDoff"),
    IN(IAdvanceSettingsExt, 17, int8_t, -2, "setActiveCallAudioOnDoff", -2),
    OUT(IAdvanceSettingsExt, 18, int, number, "getSidetoneVolume"),
    IN(IAdvanceSettingsExt, 19, int8_t, -7, "setSidetoneVolume", -7),
    OUT(IAdvanceSettingsExt, 20, bool, flag, "getNotificationTonesMode"),
    IN(IAdvanceSettingsExt, 21, bool, true, "setNotificationTonesMode", 1),
    OUT(IAdvanceSettingsExt, 30, int, number, "getConnectivityPromptMode"),
    IN(IAdvanceSettingsExt, 31, uint8_t, 0xB7, "setConnectivityPromptMode", 0xB7),
    OUT(IAdvanceSettingsExt, 32, bool, flag, "getCallAnnouncementPromptMode"),
    IN(IAdvanceSettingsExt, 33, bool, true, "setCallAnnouncementPromptMode", 1),
    OUT(IAdvanceSettingsExt, 34, int, number, "getVolumeChangePromptMode"),
    IN(IAdvanceSettingsExt, 35, uint8_t, 4, "setVolumeChangePromptMode", 4),
    OUT(IAdvanceSettingsExt, 36, int, number, "getPowerChangePromptMode"),
    IN(IAdvanceSettingsExt, 37, uint8_t, 5, "setPowerChangePromptMode", 5),
    OUT(IAdvanceSettingsExt, 38, bool, flag, "getCallOnHoldPromptMode"),
    IN(IAdvanceSettingsExt, 39, bool, true, "setCallOnHoldPromptMode", 1),
    OUT(IAdvanceSettingsExt, 40, bool, flag, "getIndependentVolumeControlEnabled"),
    IN(IAdvanceSettingsExt, 41, bool, true, "setIndependentVolumeControlEnabled", 1),
    OUT(IAdvanceSettingsExt, 42, bool, flag, "getBatteryInfoPrompt"),
    IN(IAdvanceSettingsExt, 43, bool, true, "setBatteryInfoPrompt", 1),
    OUT(IAdvanceSettingsExt, 44, int, number, "getBTConnectionIndicationPrompt"),
    IN(IAdvanceSettingsExt, 45, uint8_t, 6, "setBTConnectionIndicationPrompt", 6),
    OUT(IAdvanceSettingsExt, 46, int, number, "getSmartButtonBehavior"),
    IN(IAdvanceSettingsExt, 47, uint8_t, 7, "setSmartButtonBehavior", 7),
    OUT(IAdvanceSettingsExt, 48, int, number, "getDaisyChainAudio"),
    IN(IAdvanceSettingsExt, 49, uint8_t, 8, "setDaisyChainAudio", 8),
    OUT(IAdvanceSettingsExt, 50, int, number, "getMuteToneBehavior"),
    IN(IAdvanceSettingsExt, 51, uint8_t, 9, "setMuteToneBehavior", 9),
    OUT(IAdvanceSettingsExt, 52, bool, flag, "getMuteToneNewOnOff"),
    IN(IAdvanceSettingsExt, 53, bool, true, "setMuteToneNewOnOff", 1),
    OUT(IAdvanceSettingsExt, 54, int, number, "getSpkphMuteReminderMode"),
    IN(IAdvanceSettingsExt, 55, uint8_t, 10, "setSpkphMuteReminderMode", 10),
    OUT(IAdvanceSettingsExt, 56, bool, flag, "getSpeakerTracking"),
    IN(IAdvanceSettingsExt, 57, bool, true, "setSpeakerTracking", 1),
    OUT(IAdvanceSettingsExt, 58, int, number, "getSpeakerTrackingMode"),
    IN(IAdvanceSettingsExt, 59, uint8_t, 11, "setSpeakerTrackingMode", 11),
    OUT(IAdvanceSettingsExt, 60, bool, flag, "getBTPermission"),
    IN(IAdvanceSettingsExt, 61, bool, true, "setBTPermission", 1),
    OUT(IAdvanceSettingsExt, 62, bool, flag, "getBTPermissionMode"),
    IN(IAdvanceSettingsExt, 63, bool, true, "setBTPermissionMode", 1),
    OUT(IAdvanceSettingsExt, 64, bool, flag, "getBTSecureConnection"),
    IN(IAdvanceSettingsExt, 65, bool, true, "setBTSecureConnection", 1),
    OUT(IAdvanceSettingsExt, 66, bool, flag, "getClearTrustedDeviceList"),
    // The operation takes a flag: any non-zero byte is on.
    IN(IAdvanceSettingsExt, 67, uint8_t, 2, "setClearTrustedDeviceList", 1),
    OUT(IAdvanceSettingsExt, 68, int, number, "getEqualizer"),
    IN(IAdvanceSettingsExt, 69, uint8_t, 12, "setEqualizer", 12),
    OUT(IAdvanceSettingsExt, 70, bool, flag, "getTxAudioLevelMeter"),
    IN(IAdvanceSettingsExt, 71, bool, true, "setTxAudioLevelMeter", 1),
    ForwardedCase{"IAdvanceSettingsExt", 74, [](H& h, Outs& o) { return at<IAdvanceSettingsExt, int(int*)>(h, 74, &o.number); },
         "getReconnectDistanceX", [](Outs& o) { return Args{pointerArg(&o.number), EMPTY_TARGET}; }},
    ForwardedCase{"IAdvanceSettingsExt", 75,
         [](H& h, Outs&) { return at<IAdvanceSettingsExt, int(uint8_t)>(h, 75, uint8_t{2}); },
         "setReconnectDistanceX", [](Outs&) { return Args{valueArg(2), EMPTY_TARGET}; }},
    OUT(IAdvanceSettingsExt, 76, bool, flag, "getStandbyDisconnectBluetooth"),
    IN(IAdvanceSettingsExt, 77, bool, true, "setStandbyDisconnectBluetooth", 1),
    OUT(IAdvanceSettingsExt, 78, bool, flag, "getAutoReconnectDaisyChain"),
    IN(IAdvanceSettingsExt, 79, bool, true, "setAutoReconnectDaisyChain", 1),
    OUT(IAdvanceSettingsExt, 80, bool, flag, "getAllCallAnnouncement"),
    IN(IAdvanceSettingsExt, 81, bool, true, "setAllCallAnnouncement", 1),
};

// A host-command object whose forwarded slots reach a recording stand-in.
struct ForwardingFixture {
    // The recorder is built on the address of the device inside the fixture, which is why device
    // has to be declared, and so constructed, before recorder.
    ForwardingFixture() : device({}), recorder(&device.device) {
        device.device.manager = &manager;
        command = new DLLwrap<BaseHostCommand2>(&device.device);
        // From here on the forwarded slots reach the recorder. Without this call they go to the
        // embedded object, which is what the test of the reserved operations relies on.
        command->setForwardTarget(&recorder);
    }
    // The command is reference counted, so it is released and not deleted. Members are destroyed
    // only after this body, so the recorder, device, manager and log still exist during the
    // release.
    ~ForwardingFixture() { command->Release(); }

    // Declared first, so it is built before the other members and destroyed after them.
    RecordingLog log;
    TestDeviceManager manager;
    VendorDevice device;
    RecordingDeviceSettings recorder;
    BaseHostCommand2* command = nullptr;
};

// GoogleTest builds a new fixture for each row, so the recorder starts with no calls and the check
// for exactly one call needs no reset.
struct ForwardedSlotsRow : ::testing::TestWithParam<ForwardedCase> {
    ForwardingFixture f;
};

}  // namespace

// Runs one row from end to end: make the call, check the returned status, then check the single
// recorded call by name and arguments.
TEST_P(ForwardedSlotsRow, ReachesItsOperationOnceAndReturnsItsStatus) {
    const ForwardedCase& c = GetParam();
    Outs outs;
    f.recorder.result = 37;  // no status the object would make itself
    // This must come before args is evaluated below, because a row may fill outs during its call,
    // as slot 27 of IDeviceSettingsExt does.
    EXPECT_EQ(c.call(*f.command, outs), 37);
    // Fatal on purpose: the next two lines index calls[0], which does not exist if the slot
    // reached nothing.
    ASSERT_EQ(f.recorder.calls.size(), 1u);
    EXPECT_EQ(f.recorder.calls[0].operation, c.operation);
    // The expected addresses are taken from the same local outs that the call used. A fresh Outs
    // would have other addresses and fail the pointer rows.
    EXPECT_EQ(f.recorder.calls[0].args, c.args(outs));
}

// Through a lambda: with other files' caseName beside it (a unity batch) the
// bare name is an overload set, which the macro cannot take.
INSTANTIATE_TEST_SUITE_P(ForwardedSlotsEveryRow, ForwardedSlotsRow, ::testing::ValuesIn(kForwardedRows),
                         [](const ::testing::TestParamInfo<ForwardedCase>& info) { return caseName(info); });

TEST(ForwardedSlots, TheTableNamesEachSlotOnce) {
    // Keyed by std::string, so interface names are compared as text and not as pointers.
    std::set<std::pair<std::string, long>> seen;
    for (const ForwardedCase& c : kForwardedRows) EXPECT_TRUE(seen.insert({c.interfaceName, c.slot}).second) << c.interfaceName << c.slot;
    // The sum over the interfaces in table order: 16 + 2 + 15 + 48 + 8 + 4 + 58 = 151. It catches
    // a dropped row, which the duplicate check alone would not.
    EXPECT_EQ(seen.size(), 151u);
}

TEST(ForwardedSlots, AnExceptionBelowBecomesItsStatus) {
    ForwardingFixture f;
    // Makes the recorder throw with code 4. The exception must not leave the slot: the host gets 4
    // as an ordinary return value.
    f.recorder.throwCode = 4;
    bool on = false;
    // Called by name and not by index. It is the method that the table lists as slot 5 of
    // IAdvanceSettings.
    EXPECT_EQ(f.command->getAnswerOnDon(&on), 4);
    // The failure must be logged exactly once, with both the code and the text of the exception.
    EXPECT_EQ(f.log.count("DM exception 4: recorded"), 1u);
}

// These four slots lie before the first forwarded slot of this interface, which is 10. They answer
// by themselves, in contrast to the reserved slots of IAdvanceSettings, which are forwarded and
// appear in the table.
TEST(ForwardedSlots, ReservedAdvanceExtensionSlotsAnswerNineAndReachNothing) {
    ForwardingFixture f;
    for (long slot = 4; slot <= 7; ++slot) {
        // The extra parentheses are needed: the comma between the template arguments would
        // otherwise split the macro's argument.
        EXPECT_EQ((at<IAdvanceSettingsExt, int(int)>(*f.command, slot, 123)), 9) << slot;
    }
    // One check after the loop covers the four calls, since they share a fixture.
    EXPECT_TRUE(f.recorder.calls.empty());
}

// The embedded object itself: its reserved operations and setAutoReject answer
// 5 without a byte on the wire.
TEST(ForwardedSlots, ReservedOperationsOfTheEmbeddedObjectAnswerFiveWithoutTraffic) {
    RecordingLog log;
    TestDeviceManager manager;
    auto device = makeZtDevice();
    device->manager = &manager;
    // Attached before the command object is created, so reports sent during its construction would
    // count as traffic too.
    SimBase base(*device);
    // No forward target is set here, so the slots run the embedded object's own operations. The
    // command gets a plain pointer and the local device keeps ownership.
    BaseHostCommand2* command = new DLLwrap<BaseHostCommand2>(device.get());
    // Slot 12 is setAutoReject, the others are reserved operations. The L suffix makes the list
    // elements long, the type that at takes for a slot.
    for (long slot : {4L, 9L, 10L, 11L, 12L}) {
        // Three arguments, including a negative one, show that the answer 5 does not depend on the
        // value passed.
        for (int argument : {0, 1, -1}) EXPECT_EQ((at<IAdvanceSettings, int(int)>(*command, slot, argument)), 5) << slot;
    }
    EXPECT_EQ((at<IHostCommandExt, int(int)>(*command, 23, 0)), 5);
    // Read before the release, so anything sent during the release is not part of this check.
    EXPECT_TRUE(base.outputReports().empty());
    // Has to happen while device, which the command was given, is still alive. The checks above
    // are non-fatal, so this line is reached even when one of them fails.
    command->Release();
}

TEST(ForwardedSlots, AddressSlotsGiveTheSameMembersForTheObjectsLife) {
    ForwardingFixture f;
    IZTCommandInternal* internal = f.command;
    IZTSettings* first = (internal->*slots::atIndex<IZTSettings* (IZTCommandInternal::*)()>(0))();
    // The cast converts the embedded object to the interface type first. An object with several
    // bases can have a different address for each, so both sides must be the same base.
    EXPECT_EQ(first, static_cast<IZTSettings*>(&f.command->ztDeviceSettings()));
    EXPECT_EQ((internal->*slots::atIndex<IZTSettings* (IZTCommandInternal::*)()>(0))(), first);
    IHostCommand* hc = f.command;
    IHostCommandQuery* query = (hc->*slots::atIndex<IHostCommandQuery* (IHostCommand::*)()>(0))();
    // Fatal, because query is used to make a call further down.
    ASSERT_NE(query, nullptr);
    EXPECT_EQ((hc->*slots::atIndex<IHostCommandQuery* (IHostCommand::*)()>(0))(), query);
    // Starts as null, so the comparison at the end can pass only if the query wrote the pointer.
    IAdvanceSettings* advance = nullptr;
    EXPECT_TRUE(query->queryAdvanceSettings(&advance));
    // The answer must be the command object's own IAdvanceSettings part, so a host that goes
    // through the query reaches the same object as one that holds the command directly.
    EXPECT_EQ(advance, static_cast<IAdvanceSettings*>(f.command));
}

}  // namespace forwarded_slots_test
