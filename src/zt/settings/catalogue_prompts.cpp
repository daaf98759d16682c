// Tone and prompt modes, button behaviour and mute-tone settings of the base
// or a headset. Two settings have two names each: 0x0412 (connectivity
// prompt, Bluetooth connection indication prompt) and 0x040B (mute tone,
// mute-tone behaviour); the setters of a pair send the same request, the
// getters keep different values.
#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"
#include "zt/settings/accessor_shapes.h"

using namespace zt::settings;

namespace {

// The row helper goes with the host type: flagRow rows are used by the bool accessors here,
// enumeratedRow rows by the int ones. Changing a row's helper means changing the signatures of its
// accessors too.
constexpr Setting kNotificationTonesMode = flagRow(0x0411);
// VoIP and mobile ringtones have an identifier each, so neither setter touches the other's mode.
constexpr Setting kRingtoneModeVoip = flagRow(0x0F3B);
constexpr Setting kRingtoneModeMobile = flagRow(0x0F3C);
// The list names the values a reply may carry through to the host; one outside it, such as 4,
// reads as 0. Because 1 is listed here, this row keeps a value that the Bluetooth row for the same
// identifier drops.
constexpr Setting kConnectivityPromptMode = enumeratedRow(0x0412, {0, 1, 2, 3});
constexpr Setting kCallAnnouncementPromptMode = flagRow(0x0417);
// Just two values, yet listed and not a flag, because the accessors hand the mode over as an int.
constexpr Setting kVolumeChangePromptMode = enumeratedRow(0x0418, {0, 1});
// No built-in reply layout: the value is read from the bytes after the identifier.
constexpr Setting kPowerChangePromptMode = enumeratedRow(0x0415, {0, 1, 2, 3});
constexpr Setting kCallOnHoldPromptMode = flagRow(0x0416);
constexpr Setting kIndependentVolumeControlEnabled = flagRow(0x0419);
constexpr Setting kBatteryInfoPrompt = flagRow(0x041B);
// The connectivity prompt's setting, where 1 reads as 0.
constexpr Setting kBTConnectionIndicationPrompt = enumeratedRow(0x0412, {0, 2, 3});
// Replies 0 to 5 come through as they are, while 6 reads as 0. A new behaviour has to be added to
// this list before the getter can report it.
constexpr Setting kSmartButtonBehavior = enumeratedRow(0x041A, {0, 1, 2, 3, 4, 5});
// The mute tone's setting, where a value above 2 reads as 0 instead of failing.
constexpr Setting kMuteToneBehavior = enumeratedRow(0x040B, {0, 1, 2});
// Has its own identifier, 0x0423, apart from the 0x040B of the mute-tone behaviour, so the two are
// read and written independently.
constexpr Setting kMuteToneNewOnOff = flagRow(0x0423);
constexpr Setting kSpkphMuteReminderMode = enumeratedRow(0x0420, {0, 1, 2, 3});

}  // namespace

// The flag accessors from here on follow one pattern: trace the call, then hand row, value and
// target to the shared get or set and return its status. What differs between them is the row, so
// a wrong row compiles and quietly acts on another setting.
int ZTDeviceSettings::getNotificationTonesModeX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getNotificationTonesModeX");
    return get(*this, kNotificationTonesMode, enabled, target);
}
int ZTDeviceSettings::setNotificationTonesModeX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setNotificationTonesModeX");
    return set(*this, kNotificationTonesMode, enabled, target);
}
int ZTDeviceSettings::getRingtoneModeVoipX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getRingtoneModeVoipX");
    return get(*this, kRingtoneModeVoip, enabled, target);
}
int ZTDeviceSettings::setRingtoneModeVoipX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setRingtoneModeVoipX");
    return set(*this, kRingtoneModeVoip, enabled, target);
}
int ZTDeviceSettings::getRingtoneModeMobileX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getRingtoneModeMobileX");
    return get(*this, kRingtoneModeMobile, enabled, target);
}
int ZTDeviceSettings::setRingtoneModeMobileX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setRingtoneModeMobileX");
    return set(*this, kRingtoneModeMobile, enabled, target);
}
// Prefer this getter to the Bluetooth one when the exact value of 0x0412 matters, as it tells 0
// and 1 apart.
int ZTDeviceSettings::getConnectivityPromptModeX(int* mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getConnectivityPromptModeX");
    return get(*this, kConnectivityPromptMode, mode, target);
}
// Overwrites what setBTConnectionIndicationPromptX stored, and the other way round, since both
// write 0x0412. The last call wins, so a host offering both names should treat them as one
// setting.
int ZTDeviceSettings::setConnectivityPromptModeX(int mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setConnectivityPromptModeX");
    return set(*this, kConnectivityPromptMode, mode, target);
}
int ZTDeviceSettings::getCallAnnouncementPromptModeX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getCallAnnouncementPromptModeX");
    return get(*this, kCallAnnouncementPromptMode, enabled, target);
}
int ZTDeviceSettings::setCallAnnouncementPromptModeX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setCallAnnouncementPromptModeX");
    return set(*this, kCallAnnouncementPromptMode, enabled, target);
}
// The mode is an int holding 0 or 1, so a caller can compare it with those numbers directly; a
// reply of 2 gives 0.
int ZTDeviceSettings::getVolumeChangePromptModeX(int* mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getVolumeChangePromptModeX");
    return get(*this, kVolumeChangePromptMode, mode, target);
}
int ZTDeviceSettings::setVolumeChangePromptModeX(int mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setVolumeChangePromptModeX");
    return set(*this, kVolumeChangePromptMode, mode, target);
}
// A result of 0 has two possible sources: the device sent 0, or it sent a value outside 0 to 3,
// such as 7. The status does not separate the two.
int ZTDeviceSettings::getPowerChangePromptModeX(int* mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getPowerChangePromptModeX");
    return get(*this, kPowerChangePromptMode, mode, target);
}
int ZTDeviceSettings::setPowerChangePromptModeX(int mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setPowerChangePromptModeX");
    return set(*this, kPowerChangePromptMode, mode, target);
}
int ZTDeviceSettings::getCallOnHoldPromptModeX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getCallOnHoldPromptModeX");
    return get(*this, kCallOnHoldPromptMode, enabled, target);
}
int ZTDeviceSettings::setCallOnHoldPromptModeX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setCallOnHoldPromptModeX");
    return set(*this, kCallOnHoldPromptMode, enabled, target);
}
int ZTDeviceSettings::getIndependentVolumeControlEnabledX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getIndependentVolumeControlEnabledX");
    return get(*this, kIndependentVolumeControlEnabled, enabled, target);
}
int ZTDeviceSettings::setIndependentVolumeControlEnabledX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setIndependentVolumeControlEnabledX");
    return set(*this, kIndependentVolumeControlEnabled, enabled, target);
}
int ZTDeviceSettings::getBatteryInfoPromptX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getBatteryInfoPromptX");
    return get(*this, kBatteryInfoPrompt, enabled, target);
}
int ZTDeviceSettings::setBatteryInfoPromptX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setBatteryInfoPromptX");
    return set(*this, kBatteryInfoPrompt, enabled, target);
}
// With 1 stored under 0x0412 this gives 0, while getConnectivityPromptModeX gives 1 for the same
// device state. Stored values 0, 2 and 3 read alike through both.
int ZTDeviceSettings::getBTConnectionIndicationPromptX(int* mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getBTConnectionIndicationPromptX");
    return get(*this, kBTConnectionIndicationPrompt, mode, target);
}
// The missing 1 in the row concerns reading. Passing 1 sends the same request as
// setConnectivityPromptModeX(1), after which the getter of this pair reports 0, so comparing a
// written with a read value fails for that one mode.
int ZTDeviceSettings::setBTConnectionIndicationPromptX(int mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setBTConnectionIndicationPromptX");
    return set(*this, kBTConnectionIndicationPrompt, mode, target);
}
// Returns the number as the device reports it within 0 to 5; no meaning is attached to the single
// values here.
int ZTDeviceSettings::getSmartButtonBehaviorX(int* behavior, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getSmartButtonBehaviorX");
    return get(*this, kSmartButtonBehavior, behavior, target);
}
int ZTDeviceSettings::setSmartButtonBehaviorX(int behavior, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setSmartButtonBehaviorX");
    return set(*this, kSmartButtonBehavior, behavior, target);
}
// A stored 2 gives 2, but a stored 3 gives 0 with no error, so a host that must notice unknown
// values cannot rely on this getter.
int ZTDeviceSettings::getMuteToneBehaviorX(int* behavior, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getMuteToneBehaviorX");
    return get(*this, kMuteToneBehavior, behavior, target);
}
// Writes 0x040B, the identifier that the mute tone uses as well, so this call also changes what
// the mute-tone getter finds.
int ZTDeviceSettings::setMuteToneBehaviorX(int behavior, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setMuteToneBehaviorX");
    return set(*this, kMuteToneBehavior, behavior, target);
}
// Reads only the flag under 0x0423; the mute-tone behaviour needs a call of its own.
int ZTDeviceSettings::getMuteToneNewOnOffX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getMuteToneNewOnOffX");
    return get(*this, kMuteToneNewOnOff, enabled, target);
}
int ZTDeviceSettings::setMuteToneNewOnOffX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setMuteToneNewOnOffX");
    return set(*this, kMuteToneNewOnOff, enabled, target);
}
// Modes 0 to 3 come through unchanged, and a reply of 4 is reported as 0.
int ZTDeviceSettings::getSpkphMuteReminderModeX(int* mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getSpkphMuteReminderModeX");
    return get(*this, kSpkphMuteReminderMode, mode, target);
}
int ZTDeviceSettings::setSpkphMuteReminderModeX(int mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setSpkphMuteReminderModeX");
    return set(*this, kSpkphMuteReminderMode, mode, target);
}

// Short forms for the base itself; the ringtone ones reach their X operation
// through its slot of the settings table.
int ZTDeviceSettings::getNotificationTonesMode(bool* enabled) { return getNotificationTonesModeX(enabled, nullptr); }
int ZTDeviceSettings::setNotificationTonesMode(bool enabled) { return setNotificationTonesModeX(enabled, nullptr); }
// The cast to IZTSettings selects the X operation as that interface declares it. The parameter
// lists of the two declarations have to stay in step, or this form stops compiling while the
// direct X call still works.
int ZTDeviceSettings::getRingtoneModeVoip(bool* enabled) {
    return static_cast<IZTSettings*>(this)->getRingtoneModeVoipX(enabled, nullptr);
}
int ZTDeviceSettings::setRingtoneModeVoip(bool enabled) {
    return static_cast<IZTSettings*>(this)->setRingtoneModeVoipX(enabled, nullptr);
}
int ZTDeviceSettings::getRingtoneModeMobile(bool* enabled) {
    return static_cast<IZTSettings*>(this)->getRingtoneModeMobileX(enabled, nullptr);
}
int ZTDeviceSettings::setRingtoneModeMobile(bool enabled) {
    return static_cast<IZTSettings*>(this)->setRingtoneModeMobileX(enabled, nullptr);
}
// From here on the short forms call the X operation by name, without the cast. Status and output
// come straight from it, so range rules belong in the rows and not here.
int ZTDeviceSettings::getConnectivityPromptMode(int* mode) { return getConnectivityPromptModeX(mode, nullptr); }
int ZTDeviceSettings::setConnectivityPromptMode(int mode) { return setConnectivityPromptModeX(mode, nullptr); }
int ZTDeviceSettings::getCallAnnouncementPromptMode(bool* enabled) {
    return getCallAnnouncementPromptModeX(enabled, nullptr);
}
int ZTDeviceSettings::setCallAnnouncementPromptMode(bool enabled) {
    return setCallAnnouncementPromptModeX(enabled, nullptr);
}
int ZTDeviceSettings::getVolumeChangePromptMode(int* mode) { return getVolumeChangePromptModeX(mode, nullptr); }
int ZTDeviceSettings::setVolumeChangePromptMode(int mode) { return setVolumeChangePromptModeX(mode, nullptr); }
int ZTDeviceSettings::getPowerChangePromptMode(int* mode) { return getPowerChangePromptModeX(mode, nullptr); }
int ZTDeviceSettings::setPowerChangePromptMode(int mode) { return setPowerChangePromptModeX(mode, nullptr); }
int ZTDeviceSettings::getCallOnHoldPromptMode(bool* enabled) { return getCallOnHoldPromptModeX(enabled, nullptr); }
int ZTDeviceSettings::setCallOnHoldPromptMode(bool enabled) { return setCallOnHoldPromptModeX(enabled, nullptr); }
int ZTDeviceSettings::getIndependentVolumeControlEnabled(bool* enabled) {
    return getIndependentVolumeControlEnabledX(enabled, nullptr);
}
int ZTDeviceSettings::setIndependentVolumeControlEnabled(bool enabled) {
    return setIndependentVolumeControlEnabledX(enabled, nullptr);
}
int ZTDeviceSettings::getBatteryInfoPrompt(bool* enabled) { return getBatteryInfoPromptX(enabled, nullptr); }
int ZTDeviceSettings::setBatteryInfoPrompt(bool enabled) { return setBatteryInfoPromptX(enabled, nullptr); }
// Shares its stored value with getConnectivityPromptMode, so for a base holding 1 the two short
// forms answer 0 and 1.
int ZTDeviceSettings::getBTConnectionIndicationPrompt(int* mode) {
    return getBTConnectionIndicationPromptX(mode, nullptr);
}
int ZTDeviceSettings::setBTConnectionIndicationPrompt(int mode) {
    return setBTConnectionIndicationPromptX(mode, nullptr);
}
int ZTDeviceSettings::getSmartButtonBehavior(int* behavior) { return getSmartButtonBehaviorX(behavior, nullptr); }
int ZTDeviceSettings::setSmartButtonBehavior(int behavior) { return setSmartButtonBehaviorX(behavior, nullptr); }
// The pointer is handed on as it came, with no check at this level.
int ZTDeviceSettings::getMuteToneBehavior(int* behavior) { return getMuteToneBehaviorX(behavior, nullptr); }
int ZTDeviceSettings::setMuteToneBehavior(int behavior) { return setMuteToneBehaviorX(behavior, nullptr); }
int ZTDeviceSettings::getMuteToneNewOnOff(bool* enabled) { return getMuteToneNewOnOffX(enabled, nullptr); }
int ZTDeviceSettings::setMuteToneNewOnOff(bool enabled) { return setMuteToneNewOnOffX(enabled, nullptr); }
// Asks the base only; for a headset's reminder mode call the X form with that headset as target.
int ZTDeviceSettings::getSpkphMuteReminderMode(int* mode) { return getSpkphMuteReminderModeX(mode, nullptr); }
int ZTDeviceSettings::setSpkphMuteReminderMode(int mode) { return setSpkphMuteReminderModeX(mode, nullptr); }
