// Call-handling settings: TWA period, on-line indicator, phone line, dial
// tone, audio sensing, answer on don, auto transfer, hook-switch lock, auto
// pause, voice prompt and active-call audio on doff.
#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"

using namespace zt::settings;

namespace {

// Maps call-handling settings to constexpr rows that hold the ids, the wire kind, the value rules
// for each direction and what the getter leaves on failure. The methods only choose a row, an
// argument and a target, and the shared get and set do the exchange. Some operations trace through
// their row and so have a separate row per direction, derived from a common one; the others trace
// with DM_TRACE in the method. Short forms call the X methods with a null target, which means the
// base.
#define BODY_TRACE(op, digits) "ZTDeviceSettings::" op "::<lambda_" digits ">::operator ()"

// A period of 0 is refused before anything is built.
constexpr Setting kTWAPeriod{.id = 0x0F10, .read = upTo(4), .write = refusing({}, 0, DM_RESULT_FAIL)};
// The device's 1 means on, every other value off; the host's low byte 1 sends 1.
constexpr Setting kOLI{.id = 0x0409,
                       .read = mapping({{1, 1}}, Outside::Use, 0),
                       .write = lowByteOf(mapping({{1, 1}}, Outside::Use, 0))};
// The limit of 2 belongs to the read direction; the row states no rule of its own for written
// values.
constexpr Setting kPhoneLine{.id = 0x0F08, .read = upTo(2), .baseOnly = true};
// Read and write have separate ids here, 0x0A34 and 0x0A32, so both must be kept in step with the
// device's numbering.
constexpr Setting kDialTone{.id = 0x0A34, .writeId = 0x0A32, .kind = Kind::Bool};
constexpr Setting kAudioSensing{.id = 0x0F1C, .kind = Kind::Bool, .baseOnly = true};
// Both traced rows below are derived from this one and take over its pair of ids, 0x0206 for
// reading and 0x0204 for writing.
constexpr Setting kAnswerOnDon{.id = 0x0206, .writeId = 0x0204, .kind = Kind::Bool};

// The 3/2 switches; a failed exchange leaves the getter's failure value.
constexpr Setting kAutoTransfer{.id = 0x020E, .writeId = 0x020C, .kind = Kind::Bool, .read = switchRead,
                                .write = switchWrite, .preset = Preset::AfterExchange, .presetValue = 1};
// The failure value is 2 here, while the other three switches use 1. A caller that looks at the
// output after a failed exchange must not treat the four alike.
constexpr Setting kLockHookswitch{.id = 0x0212, .writeId = 0x0210, .kind = Kind::Bool, .read = switchRead,
                                  .write = switchWrite, .preset = Preset::AfterExchange, .presetValue = 2};
constexpr Setting kAutoPause{.id = 0x020A, .writeId = 0x0208, .kind = Kind::Bool, .read = switchRead,
                             .write = switchWrite, .preset = Preset::AfterExchange, .presetValue = 1};
// This switch and the hook-switch lock are used directly by both of their methods, which trace
// themselves, so they need no derived rows.
constexpr Setting kVoicePrompt{.id = 0x0A30, .writeId = 0x0A2E, .kind = Kind::Bool, .read = switchRead,
                               .write = switchWrite, .preset = Preset::AfterExchange, .presetValue = 1};

// Wire values above 2 leave the output as it was, with status 0.
constexpr Setting kActiveCallAudioOnDoff{.id = 0x021B, .writeKind = Kind::I8, .read = upTo(2, Outside::Keep)};

// Rows of the operations traced inside their body: one row per direction.
constexpr Setting kGetAudioSensing = tracedIn(kAudioSensing, BODY_TRACE("getAudioSensing", "4d96393944c61fa2510f2be551406baf"));
// Both directions derive from the same row, so a change to the id, kind or base-only mark in
// kAudioSensing reaches getter and setter together. Only the trace name is set per direction.
constexpr Setting kSetAudioSensing = tracedIn(kAudioSensing, BODY_TRACE("setAudioSensing", "fd950a76af7d74e8e7cb91c9365b83b6"));
constexpr Setting kGetAnswerOnDon = tracedIn(kAnswerOnDon, BODY_TRACE("getAnswerOnDonX", "143e20f0372069015b9f095a3301419b"));
constexpr Setting kSetAnswerOnDon = tracedIn(kAnswerOnDon, BODY_TRACE("setAnswerOnDonX", "b6dce1d06d30fbf23f38dba9190dbd70"));
constexpr Setting kGetAutoTransfer = tracedIn(kAutoTransfer, BODY_TRACE("getAutoTransferX", "bb6cb23c0d9904bf04271912b588a4c4"));
// Takes over the switch rules and the write id 0x020C from kAutoTransfer; the preset it also
// inherits concerns the getter.
constexpr Setting kSetAutoTransfer = tracedIn(kAutoTransfer, BODY_TRACE("setAutoTransferX", "1f05e76458d30a749612095139304944"));
constexpr Setting kGetAutoPause = tracedIn(kAutoPause, BODY_TRACE("getAutoPauseX", "b7f172722c7dbc16447ec481a334a7f1"));
constexpr Setting kSetAutoPause = tracedIn(kAutoPause, BODY_TRACE("setAutoPauseX", "1686355577673f0c38bb8a8cb03d9e33"));

#undef BODY_TRACE

}  // namespace

int ZTDeviceSettings::getTWAPeriodX(int* period, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getTWAPeriodX");
    return get(*this, kTWAPeriod, period, target);
}
int ZTDeviceSettings::setTWAPeriodX(int period, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setTWAPeriodX");
    // A period of 0 comes back as DM_RESULT_FAIL without reaching the device, through the refusing
    // rule in the row.
    return set(*this, kTWAPeriod, period, target);
}
int ZTDeviceSettings::getOLIEnableX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getOLIEnableX");
    // With the row's mapping a reply of 1 gives true, while 0, 2 or any other value gives false
    // rather than an error.
    return get(*this, kOLI, enabled, target);
}
int ZTDeviceSettings::setOLIEnableX(int enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setOLIEnableX");
    // The argument is an int, and its low byte alone decides. For example 0x0101 has low byte 1
    // and sends 1, whereas 0x0100 has low byte 0 and 2 is not in the mapping, so both send 0.
    return set(*this, kOLI, enabled, target);
}
int ZTDeviceSettings::getPhoneLine(int* line) {
    DM_TRACE("ZTDeviceSettings::getPhoneLine");
    return get(*this, kPhoneLine, line);
}
int ZTDeviceSettings::setPhoneLine(int line) {
    DM_TRACE("ZTDeviceSettings::setPhoneLine");
    return set(*this, kPhoneLine, line);
}
int ZTDeviceSettings::getDialToneX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getDialToneX");
    return get(*this, kDialTone, enabled, target);
}
int ZTDeviceSettings::setDialToneX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setDialToneX");
    return set(*this, kDialTone, enabled, target);
}

// Traced inside their body.
int ZTDeviceSettings::getAudioSensing(bool* enabled) { return get(*this, kGetAudioSensing, enabled); }
// There is no target parameter, because the row is base only.
int ZTDeviceSettings::setAudioSensing(bool enabled) { return set(*this, kSetAudioSensing, enabled); }
int ZTDeviceSettings::getAnswerOnDonX(bool* enabled, ZTTarget target) {
    // There is no DM_TRACE here because the row carries the trace name; adding one would trace the
    // call a second time.
    return get(*this, kGetAnswerOnDon, enabled, target);
}
int ZTDeviceSettings::setAnswerOnDonX(bool enabled, ZTTarget target) {
    return set(*this, kSetAnswerOnDon, enabled, target);
}
int ZTDeviceSettings::getAutoTransferX(int* value, ZTTarget target) {
    // The output is an int although the row's kind is Bool. After a failed exchange it holds 1, so
    // the status has to be checked before the value is used.
    return get(*this, kGetAutoTransfer, value, target);
}
int ZTDeviceSettings::setAutoTransferX(int value, ZTTarget target) {
    return set(*this, kSetAutoTransfer, value, target);
}
int ZTDeviceSettings::getAutoPauseX(int* value, ZTTarget target) { return get(*this, kGetAutoPause, value, target); }
int ZTDeviceSettings::setAutoPauseX(int value, ZTTarget target) { return set(*this, kSetAutoPause, value, target); }

int ZTDeviceSettings::setAutoReject(int /*unused*/) {
    DM_TRACE("ZTDeviceSettings::setAutoReject");
    // Nothing is sent and the argument is ignored; callers get the same status for every value.
    return DM_RESULT_NOT_SUPPORTED;
}

int ZTDeviceSettings::getLockHookswitchX(int* value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getLockHookswitchX");
    // After a failed exchange the output holds 2, a value a bool could not represent, so the int
    // type matters here.
    return get(*this, kLockHookswitch, value, target);
}
int ZTDeviceSettings::setLockHookswitchX(int value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setLockHookswitchX");
    return set(*this, kLockHookswitch, value, target);
}
int ZTDeviceSettings::getVoicePromptX(int* value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getVoicePromptX");
    // Reads through 0x0A30; a failed exchange leaves 1 in the output, so that value means
    // something only together with status 0.
    return get(*this, kVoicePrompt, value, target);
}
int ZTDeviceSettings::setVoicePromptX(int value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setVoicePromptX");
    return set(*this, kVoicePrompt, value, target);
}
int ZTDeviceSettings::getActiveCallAudioOnDoffX(int* value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getActiveCallAudioOnDoffX");
    // Success does not prove that the output was written: a wire value of 3 returns 0 and leaves
    // the caller's variable alone. Callers should initialise it first, to a value outside 0 to 2
    // if they need to notice this case.
    return get(*this, kActiveCallAudioOnDoff, value, target);
}
int ZTDeviceSettings::setActiveCallAudioOnDoffX(int value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setActiveCallAudioOnDoffX");
    // The value goes out as a signed byte, as the row's writeKind says. The limit of 2 applies to
    // reading only.
    return set(*this, kActiveCallAudioOnDoff, value, target);
}

// Short forms for the base itself.
int ZTDeviceSettings::getTWAPeriod(int* period) { return getTWAPeriodX(period, nullptr); }
int ZTDeviceSettings::setTWAPeriod(int period) { return setTWAPeriodX(period, nullptr); }
int ZTDeviceSettings::getOLIEnable(bool* enabled) { return getOLIEnableX(enabled, nullptr); }
// The bool becomes 0 or 1 on its way to the int parameter of the X method, so true sends 1 and
// false sends 0.
int ZTDeviceSettings::setOLIEnable(bool enabled) { return setOLIEnableX(enabled, nullptr); }
int ZTDeviceSettings::getDialTone(bool* enabled) { return getDialToneX(enabled, nullptr); }
int ZTDeviceSettings::setDialTone(bool enabled) { return setDialToneX(enabled, nullptr); }
int ZTDeviceSettings::getAnswerOnDon(bool* enabled) { return getAnswerOnDonX(enabled, nullptr); }
int ZTDeviceSettings::setAnswerOnDon(bool enabled) { return setAnswerOnDonX(enabled, nullptr); }
int ZTDeviceSettings::getAutoTransfer(int* value) { return getAutoTransferX(value, nullptr); }
int ZTDeviceSettings::setAutoTransfer(int value) { return setAutoTransferX(value, nullptr); }
// Inherits the X method's failure value of 2, unlike the neighbouring short forms for auto
// transfer and auto pause, which leave 1.
int ZTDeviceSettings::getLockHookswitch(int* value) { return getLockHookswitchX(value, nullptr); }
int ZTDeviceSettings::setLockHookswitch(int value) { return setLockHookswitchX(value, nullptr); }
int ZTDeviceSettings::getAutoPause(int* value) { return getAutoPauseX(value, nullptr); }
int ZTDeviceSettings::setAutoPause(int value) { return setAutoPauseX(value, nullptr); }
int ZTDeviceSettings::getVoicePrompt(int* value) { return getVoicePromptX(value, nullptr); }
int ZTDeviceSettings::setVoicePrompt(int value) { return setVoicePromptX(value, nullptr); }
// The same caution as for the X method applies: an out-of-range reply returns 0 and leaves value
// as it was.
int ZTDeviceSettings::getActiveCallAudioOnDoff(int* value) { return getActiveCallAudioOnDoffX(value, nullptr); }
int ZTDeviceSettings::setActiveCallAudioOnDoff(int value) { return setActiveCallAudioOnDoffX(value, nullptr); }
