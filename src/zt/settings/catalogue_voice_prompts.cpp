// Voice prompts and call-handling preferences: answering or ignoring by voice
// command, caller-name announcement, call on hold, audio persistence, the
// mute-off prompt and reminder interval, the call-button lock, the languages
// a device offers, the SCO tone, the wearing sensor and voice-recognition
// reject/answer.
#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"

using namespace zt::settings;

namespace {

// The device keeps these two as a byte: any non-zero byte is on.
constexpr Setting kAnswerIgnoreVoiceCommand{.id = 0x040C, .kind = Kind::U8, .writeKind = Kind::I8};
// No separate write kind is given here, unlike in the row above, so the byte kind is the one
// stated for this setting as a whole.
constexpr Setting kCallerNameAnnouncement{.id = 0x0804, .kind = Kind::U8};
// Read as a Bool but written as an I8, so the two directions name different wire kinds while the
// methods use bool for both. Dropping .writeKind would change what is sent, not what is read.
constexpr Setting kCallOnHold{.id = 0x042A, .kind = Kind::Bool, .writeKind = Kind::I8};
constexpr Setting kAudioPersistenceMode{.id = 0x0428, .kind = Kind::Bool, .writeKind = Kind::I8};
constexpr Setting kMuteOffVoicePrompt{.id = 0x0407, .kind = Kind::Bool};
// A full 16-bit number with its own identifier for each direction. The row lists no permitted
// values, and neither the row nor the methods state a unit.
constexpr Setting kMutePromptInterval{.id = 0x0A22, .writeId = 0x0A20, .kind = Kind::U16};
// Shares its identifiers with the hook-switch lock.
constexpr Setting kCallButtonLock{.id = 0x0212, .writeId = 0x0210, .kind = Kind::Bool, .baseOnly = true};
// A list of 16-bit values. It is used by a getter alone, which goes through getList because the
// length is known only once the reply is in.
constexpr Setting kSupportedLanguages{.id = 0x0E1B, .kind = Kind::U16s};
constexpr Setting kSCOTone{.id = 0x0408, .kind = Kind::Bool};
// The write identifier is the higher of the two here, 0x0216 against 0x0214 for reading. In the
// other rows of this table that have a .writeId it is the lower one, so do not reorder this pair
// to match them.
constexpr Setting kWearingSensor{.id = 0x0214, .writeId = 0x0216, .kind = Kind::Bool};
// Marked baseOnly like the call-button lock, and for both settings the methods take no target.
constexpr Setting kVRCallRejectAnswer{.id = 0x0A0A, .writeId = 0x0A08, .kind = Kind::Bool, .baseOnly = true};

}  // namespace

// The wire value is a byte but the caller gets a bool, so a byte of 1 and a byte of 2 both come
// back as true and the exact number is lost.
int ZTDeviceSettings::getAnswerIgnoreVoiceCommandX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getAnswerIgnoreVoiceCommandX");
    return get(*this, kAnswerIgnoreVoiceCommand, enabled, target);
}
// With a bool as input, the signed byte that is written can only be 1 or 0, so its sign never
// matters.
int ZTDeviceSettings::setAnswerIgnoreVoiceCommandX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setAnswerIgnoreVoiceCommandX");
    return set(*this, kAnswerIgnoreVoiceCommand, enabled, target);
}
int ZTDeviceSettings::getCallerNameAnnouncementX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getCallerNameAnnouncementX");
    return get(*this, kCallerNameAnnouncement, enabled, target);
}
int ZTDeviceSettings::setCallerNameAnnouncementX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setCallerNameAnnouncementX");
    return set(*this, kCallerNameAnnouncement, enabled, target);
}
int ZTDeviceSettings::getCallOnHoldX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getCallOnHoldX");
    return get(*this, kCallOnHold, enabled, target);
}
int ZTDeviceSettings::setCallOnHoldX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setCallOnHoldX");
    return set(*this, kCallOnHold, enabled, target);
}
int ZTDeviceSettings::getAudioPersistenceModeX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getAudioPersistenceModeX");
    return get(*this, kAudioPersistenceMode, enabled, target);
}
int ZTDeviceSettings::setAudioPersistenceModeX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setAudioPersistenceModeX");
    return set(*this, kAudioPersistenceMode, enabled, target);
}
int ZTDeviceSettings::getMuteOffVoicePromptX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getMuteOffVoicePromptX");
    return get(*this, kMuteOffVoicePrompt, enabled, target);
}
int ZTDeviceSettings::setMuteOffVoicePromptX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setMuteOffVoicePromptX");
    return set(*this, kMuteOffVoicePrompt, enabled, target);
}
// The output is a uint16_t, the same width as the row's U16 kind, so 65535 fits without loss.
int ZTDeviceSettings::getMutePromptIntervalX(uint16_t* interval, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getMutePromptIntervalX");
    return get(*this, kMutePromptInterval, interval, target);
}
int ZTDeviceSettings::setMutePromptIntervalX(uint16_t interval, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setMutePromptIntervalX");
    return set(*this, kMutePromptInterval, interval, target);
}
// There is no target to choose, in keeping with the baseOnly row, and so no X form of this pair.
int ZTDeviceSettings::getCallButtonLock(bool* locked) {
    DM_TRACE("ZTDeviceSettings::getCallButtonLock");
    return get(*this, kCallButtonLock, locked);
}
int ZTDeviceSettings::setCallButtonLock(bool locked) {
    DM_TRACE("ZTDeviceSettings::setCallButtonLock");
    return set(*this, kCallButtonLock, locked);
}
// A list longer than the caller's count, or no buffer: 3, not the 2 of other lists.
int ZTDeviceSettings::getSupportedLanguagesX(uint16_t* languages, uint32_t* count, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getSupportedLanguagesX");
    // The fifth argument is the result for a list that does not fit. Passing it here, and not in
    // the row, makes the choice local to this call; with DM_RESULT_ILLEGAL_ARGUMENT a caller can
    // tell a short buffer from a failure reported as DM_RESULT_FAIL. The count is passed as a
    // pointer because it carries the caller's limit in.
    return getList(*this, kSupportedLanguages, languages, count, DM_RESULT_ILLEGAL_ARGUMENT, target);
}
int ZTDeviceSettings::getSCOToneX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getSCOToneX");
    return get(*this, kSCOTone, enabled, target);
}
int ZTDeviceSettings::setSCOToneX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setSCOToneX");
    return set(*this, kSCOTone, enabled, target);
}
int ZTDeviceSettings::getWearingSensorEnabledX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getWearingSensorEnabledX");
    return get(*this, kWearingSensor, enabled, target);
}
int ZTDeviceSettings::setWearingSensorEnabledX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setWearingSensorEnabledX");
    return set(*this, kWearingSensor, enabled, target);
}
// A single flag for rejecting and answering together: the row has one value, so the two cannot be
// switched separately through this pair.
int ZTDeviceSettings::getVRCallRejectAnswer(bool* enabled) {
    DM_TRACE("ZTDeviceSettings::getVRCallRejectAnswer");
    return get(*this, kVRCallRejectAnswer, enabled);
}
int ZTDeviceSettings::setVRCallRejectAnswer(bool enabled) {
    DM_TRACE("ZTDeviceSettings::setVRCallRejectAnswer");
    return set(*this, kVRCallRejectAnswer, enabled);
}

// Short forms for the base itself; the first three pairs go through the X
// operation's own slot.
int ZTDeviceSettings::getAnswerIgnoreVoiceCommand(bool* enabled) {
    // The cast binds an IZTSettings reference to this same object, so nothing is copied, and the X
    // method is looked up in the interface and not in ZTDeviceSettings. The nullptr target selects
    // the base.
    return static_cast<IZTSettings&>(*this).getAnswerIgnoreVoiceCommandX(enabled, nullptr);
}
int ZTDeviceSettings::setAnswerIgnoreVoiceCommand(bool enabled) {
    return static_cast<IZTSettings&>(*this).setAnswerIgnoreVoiceCommandX(enabled, nullptr);
}
// Same route as the voice-command pair above. Calling the X method without the cast would look the
// name up in this class instead, so keep the cast if the call is to go by way of the interface.
int ZTDeviceSettings::getCallOnHold(bool* enabled) {
    return static_cast<IZTSettings&>(*this).getCallOnHoldX(enabled, nullptr);
}
int ZTDeviceSettings::setCallOnHold(bool enabled) {
    return static_cast<IZTSettings&>(*this).setCallOnHoldX(enabled, nullptr);
}
int ZTDeviceSettings::getAudioPersistenceMode(bool* enabled) {
    return static_cast<IZTSettings&>(*this).getAudioPersistenceModeX(enabled, nullptr);
}
int ZTDeviceSettings::setAudioPersistenceMode(bool enabled) {
    return static_cast<IZTSettings&>(*this).setAudioPersistenceModeX(enabled, nullptr);
}
// From here on the short forms call the X method directly, without the interface cast. Their
// tracing happens in the X method, so a log line carries the X name on this route as well.
int ZTDeviceSettings::getCallerNameAnnouncement(bool* enabled) { return getCallerNameAnnouncementX(enabled, nullptr); }
int ZTDeviceSettings::setCallerNameAnnouncement(bool enabled) { return setCallerNameAnnouncementX(enabled, nullptr); }
int ZTDeviceSettings::getMuteOffVoicePrompt(bool* enabled) { return getMuteOffVoicePromptX(enabled, nullptr); }
int ZTDeviceSettings::setMuteOffVoicePrompt(bool enabled) { return setMuteOffVoicePromptX(enabled, nullptr); }
int ZTDeviceSettings::getMutePromptInterval(uint16_t* interval) { return getMutePromptIntervalX(interval, nullptr); }
int ZTDeviceSettings::setMutePromptInterval(uint16_t interval) { return setMutePromptIntervalX(interval, nullptr); }
// Buffer and count pass through unchanged, so the result for a list that is too long is the same
// as in the X form.
int ZTDeviceSettings::getSupportedLanguages(uint16_t* languages, uint32_t* count) {
    return getSupportedLanguagesX(languages, count, nullptr);
}
int ZTDeviceSettings::getSCOTone(bool* enabled) { return getSCOToneX(enabled, nullptr); }
int ZTDeviceSettings::setSCOTone(bool enabled) { return setSCOToneX(enabled, nullptr); }
int ZTDeviceSettings::getWearingSensorEnabled(bool* enabled) { return getWearingSensorEnabledX(enabled, nullptr); }
int ZTDeviceSettings::setWearingSensorEnabled(bool enabled) { return setWearingSensorEnabledX(enabled, nullptr); }
