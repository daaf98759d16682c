// Speaker tracking, Bluetooth permission and security, the daisy chain of
// bases and the audio settings (equaliser, transmit level meter, reconnect
// distance, all-call announcement) of the base or a headset.
#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"
#include "zt/settings/accessor_shapes.h"

using namespace zt::settings;

namespace {

// Each constant here is one row of a table: it holds a setting's identifier and the shape of its
// value, and the X methods below hand their row to get or set together with the caller's target.
// The rows are constexpr in an unnamed namespace, so they are local to this source and keep no
// state between calls. A getter and its setter share one row, so editing a row changes reading and
// writing at once.
constexpr Setting kSpeakerTracking = flagRow(0x041D);
// The braces list this setting's values, 0 to 3, which is why its methods carry an int where the
// flag rows carry a bool. The identifier differs from that of the tracking switch above, so
// writing a mode says nothing about the switch; a caller who wants to change both makes two calls.
constexpr Setting kSpeakerTrackingMode = enumeratedRow(0x080A, {0, 1, 2, 3});
// Permission and permission mode are two settings with their own identifiers, 0x080B and 0x041E.
// Both are flag rows, so passing one where the other belongs would still compile and would address
// the wrong setting.
constexpr Setting kBTPermission = flagRow(0x080B);
// A mode by name but a plain flag by shape: the methods carry a bool, unlike the speaker tracking
// mode with its four numbers.
constexpr Setting kBTPermissionMode = flagRow(0x041E);
constexpr Setting kBTSecureConnection = flagRow(0x0421);
// Read as a bool, written as a u8 holding the flag's byte.
constexpr Setting kClearTrustedDeviceList{.id = 0x041F, .kind = Kind::Bool, .writeKind = Kind::U8};
constexpr Setting kStandbyDisconnectBluetooth = flagRow(0x0424);
// Two values, yet kept as a list and not as a flag, so the methods use an int. An int can also
// hold 2 or -1, which a bool cannot, and the list is what sets 0 and 1 apart from those.
constexpr Setting kDaisyChainAudio = enumeratedRow(0x041C, {0, 1});
constexpr Setting kAutoReconnectDaisyChain = flagRow(0x0425);
// Three values, 0 to 2. A further equaliser number would have to be added to this list, because
// the methods below pass the int on without a range check of their own.
constexpr Setting kEqualizer = enumeratedRow(0x0F45, {0, 1, 2});
constexpr Setting kTxAudioLevelMeter = flagRow(0x0422);
constexpr Setting kReconnectDistance = enumeratedRow(0x0A51, {0, 1, 2});
constexpr Setting kAllCallAnnouncement = flagRow(0x0413);

}  // namespace

// This is the pattern of the getters here: trace the call, let get do the exchange the row
// describes, and return its status unchanged. The pointer is passed on untested, and callers
// should look at the status before they use the value.
int ZTDeviceSettings::getSpeakerTrackingX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getSpeakerTrackingX");
    return get(*this, kSpeakerTracking, enabled, target);
}
// The setters mirror the getters with the same row, taking the value itself in place of a pointer.
// Nothing is remembered here after a write, so a later read goes through get again.
int ZTDeviceSettings::setSpeakerTrackingX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setSpeakerTrackingX");
    return set(*this, kSpeakerTracking, enabled, target);
}
// The result needs an int because a bool would fold the modes 1, 2 and 3 into one answer.
int ZTDeviceSettings::getSpeakerTrackingModeX(int* mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getSpeakerTrackingModeX");
    return get(*this, kSpeakerTrackingMode, mode, target);
}
// Mode 3 is the last one listed in the row. A 4 is not filtered out here; it reaches set as it is,
// along with the row that holds the list.
int ZTDeviceSettings::setSpeakerTrackingModeX(int mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setSpeakerTrackingModeX");
    return set(*this, kSpeakerTrackingMode, mode, target);
}
int ZTDeviceSettings::getBTPermissionX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getBTPermissionX");
    return get(*this, kBTPermission, enabled, target);
}
int ZTDeviceSettings::setBTPermissionX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setBTPermissionX");
    return set(*this, kBTPermission, enabled, target);
}
int ZTDeviceSettings::getBTPermissionModeX(bool* mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getBTPermissionModeX");
    return get(*this, kBTPermissionMode, mode, target);
}
int ZTDeviceSettings::setBTPermissionModeX(bool mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setBTPermissionModeX");
    return set(*this, kBTPermissionMode, mode, target);
}
int ZTDeviceSettings::getBTSecureConnectionX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getBTSecureConnectionX");
    return get(*this, kBTSecureConnection, enabled, target);
}
int ZTDeviceSettings::setBTSecureConnectionX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setBTSecureConnectionX");
    return set(*this, kBTSecureConnection, enabled, target);
}
int ZTDeviceSettings::getClearTrustedDeviceListX(bool* flag, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getClearTrustedDeviceListX");
    return get(*this, kClearTrustedDeviceList, flag, target);
}
// The flag is handed to set whether it is true or false: true is the byte 1 and false the byte 0.
// A call with false is therefore passed on as a write too, not skipped.
int ZTDeviceSettings::setClearTrustedDeviceListX(bool flag, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setClearTrustedDeviceListX");
    return set(*this, kClearTrustedDeviceList, flag, target);
}
int ZTDeviceSettings::getStandbyDisconnectBluetoothX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getStandbyDisconnectBluetoothX");
    return get(*this, kStandbyDisconnectBluetooth, enabled, target);
}
int ZTDeviceSettings::setStandbyDisconnectBluetoothX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setStandbyDisconnectBluetoothX");
    return set(*this, kStandbyDisconnectBluetooth, enabled, target);
}
int ZTDeviceSettings::getDaisyChainAudioX(int* mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getDaisyChainAudioX");
    return get(*this, kDaisyChainAudio, mode, target);
}
int ZTDeviceSettings::setDaisyChainAudioX(int mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setDaisyChainAudioX");
    return set(*this, kDaisyChainAudio, mode, target);
}
int ZTDeviceSettings::getAutoReconnectDaisyChainX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getAutoReconnectDaisyChainX");
    return get(*this, kAutoReconnectDaisyChain, enabled, target);
}
int ZTDeviceSettings::setAutoReconnectDaisyChainX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setAutoReconnectDaisyChainX");
    return set(*this, kAutoReconnectDaisyChain, enabled, target);
}
int ZTDeviceSettings::getEqualizerX(int* equalizer, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getEqualizerX");
    return get(*this, kEqualizer, equalizer, target);
}
int ZTDeviceSettings::setEqualizerX(int equalizer, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setEqualizerX");
    return set(*this, kEqualizer, equalizer, target);
}
int ZTDeviceSettings::getTxAudioLevelMeterX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getTxAudioLevelMeterX");
    return get(*this, kTxAudioLevelMeter, enabled, target);
}
int ZTDeviceSettings::setTxAudioLevelMeterX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setTxAudioLevelMeterX");
    return set(*this, kTxAudioLevelMeter, enabled, target);
}
int ZTDeviceSettings::getReconnectDistanceX(int* distance, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getReconnectDistanceX");
    return get(*this, kReconnectDistance, distance, target);
}
// The parameter is a byte while the getter returns an int. The conversion happens at the call,
// before the row's list comes into play, so an int of 256 arrives here as 0, which is a listed
// value, and 3 arrives as 3, which is not.
int ZTDeviceSettings::setReconnectDistanceX(uint8_t distance, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setReconnectDistanceX");
    return set(*this, kReconnectDistance, distance, target);
}
int ZTDeviceSettings::getAllCallAnnouncementX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getAllCallAnnouncementX");
    return get(*this, kAllCallAnnouncement, enabled, target);
}
int ZTDeviceSettings::setAllCallAnnouncementX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setAllCallAnnouncementX");
    return set(*this, kAllCallAnnouncement, enabled, target);
}

// Short forms for the base itself.
int ZTDeviceSettings::getSpeakerTracking(bool* enabled) { return getSpeakerTrackingX(enabled, nullptr); }
// The short forms pass nullptr as the target and leave the rest to the X method. They have no
// trace line of their own, so the log shows the X name even when the caller used the short one. A
// change to an X method reaches its short form without further edits.
int ZTDeviceSettings::setSpeakerTracking(bool enabled) { return setSpeakerTrackingX(enabled, nullptr); }
int ZTDeviceSettings::getSpeakerTrackingMode(int* mode) { return getSpeakerTrackingModeX(mode, nullptr); }
int ZTDeviceSettings::setSpeakerTrackingMode(int mode) { return setSpeakerTrackingModeX(mode, nullptr); }
int ZTDeviceSettings::getBTPermission(bool* enabled) { return getBTPermissionX(enabled, nullptr); }
int ZTDeviceSettings::setBTPermission(bool enabled) { return setBTPermissionX(enabled, nullptr); }
int ZTDeviceSettings::getBTPermissionMode(bool* mode) { return getBTPermissionModeX(mode, nullptr); }
int ZTDeviceSettings::setBTPermissionMode(bool mode) { return setBTPermissionModeX(mode, nullptr); }
int ZTDeviceSettings::getBTSecureConnection(bool* enabled) { return getBTSecureConnectionX(enabled, nullptr); }
int ZTDeviceSettings::setBTSecureConnection(bool enabled) { return setBTSecureConnectionX(enabled, nullptr); }
int ZTDeviceSettings::getClearTrustedDeviceList(bool* flag) { return getClearTrustedDeviceListX(flag, nullptr); }
int ZTDeviceSettings::setClearTrustedDeviceList(bool flag) { return setClearTrustedDeviceListX(flag, nullptr); }
int ZTDeviceSettings::getStandbyDisconnectBluetooth(bool* enabled) {
    return getStandbyDisconnectBluetoothX(enabled, nullptr);
}
int ZTDeviceSettings::setStandbyDisconnectBluetooth(bool enabled) {
    return setStandbyDisconnectBluetoothX(enabled, nullptr);
}
int ZTDeviceSettings::getDaisyChainAudio(int* mode) { return getDaisyChainAudioX(mode, nullptr); }
int ZTDeviceSettings::setDaisyChainAudio(int mode) { return setDaisyChainAudioX(mode, nullptr); }
int ZTDeviceSettings::getAutoReconnectDaisyChain(bool* enabled) {
    return getAutoReconnectDaisyChainX(enabled, nullptr);
}
int ZTDeviceSettings::setAutoReconnectDaisyChain(bool enabled) { return setAutoReconnectDaisyChainX(enabled, nullptr); }
int ZTDeviceSettings::getEqualizer(int* equalizer) { return getEqualizerX(equalizer, nullptr); }
int ZTDeviceSettings::setEqualizer(int equalizer) { return setEqualizerX(equalizer, nullptr); }
int ZTDeviceSettings::getTxAudioLevelMeter(bool* enabled) { return getTxAudioLevelMeterX(enabled, nullptr); }
int ZTDeviceSettings::setTxAudioLevelMeter(bool enabled) { return setTxAudioLevelMeterX(enabled, nullptr); }
int ZTDeviceSettings::getAllCallAnnouncement(bool* enabled) { return getAllCallAnnouncementX(enabled, nullptr); }
int ZTDeviceSettings::setAllCallAnnouncement(bool enabled) { return setAllCallAnnouncementX(enabled, nullptr); }
