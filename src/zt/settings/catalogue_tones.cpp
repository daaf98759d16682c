// Tone volumes, the ring heard during an active call, and acoustic protection
// (anti-startle, audio limit, G616, extended range).
#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"

using namespace zt::settings;

namespace {

// The limit is given once, as upTo(2) under .read, with no separate .write entry. The row is
// marked baseOnly, and its methods accordingly take no target; in this table the rows without that
// mark belong to X methods that do take one.
constexpr Setting kToneVolume{.id = 0x0F28, .read = upTo(2), .baseOnly = true};
// Read and written under different identifiers.
constexpr Setting kMuteToneVolume{.id = 0x0402, .writeId = 0x0400, .read = upTo(2), .baseOnly = true};
// Reading uses 0x0406 and writing 0x0404. The order of the two matters: .id is the read side once
// .writeId is given, so swapping them would send each request under the other's identifier.
constexpr Setting kActiveCallRing{.id = 0x0406, .writeId = 0x0404, .read = upTo(2)};
// Flags read false on every failure.
constexpr Setting kAntiStartle{.id = 0x0F0A, .kind = Kind::Bool, .preset = Preset::BeforeRequest, .baseOnly = true};
// One identifier serves both directions. No preset is asked for, so unlike with the flags around
// it, a caller should not count on a defined value in the output after a failed read.
constexpr Setting kAudioLimit{.id = 0x0F0E, .read = upTo(2)};
// The same preset as the anti-startle flag, but without baseOnly, so a headset can be named as the
// target.
constexpr Setting kG616{.id = 0x0F0C, .kind = Kind::Bool, .preset = Preset::BeforeRequest};
// Enabled 1, disabled 2 on the wire; any other value is a failed read.
constexpr Setting kExtendedRange{.id = 0x0F3A,
                                 .read = mapping({{1, 1}, {2, 0}}),
                                 .write = mapping({{1, 1}, {0, 2}}),
                                 .preset = Preset::BeforeRequest};

}  // namespace

int ZTDeviceSettings::getToneVolume(int* value) {
    DM_TRACE("ZTDeviceSettings::getToneVolume");
    return get(*this, kToneVolume, value);
}
int ZTDeviceSettings::setToneVolume(int value) {
    DM_TRACE("ZTDeviceSettings::setToneVolume");
    return set(*this, kToneVolume, value);
}
int ZTDeviceSettings::getMuteToneVolume(int* value) {
    DM_TRACE("ZTDeviceSettings::getMuteToneVolume");
    return get(*this, kMuteToneVolume, value);
}
int ZTDeviceSettings::setMuteToneVolume(int value) {
    DM_TRACE("ZTDeviceSettings::setMuteToneVolume");
    return set(*this, kMuteToneVolume, value);
}
int ZTDeviceSettings::getActiveCallRingX(int* value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getActiveCallRingX");
    return get(*this, kActiveCallRing, value, target);
}
int ZTDeviceSettings::setActiveCallRingX(int value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setActiveCallRingX");
    return set(*this, kActiveCallRing, value, target);
}
// Because the flag is preset to false before the request, false can mean either off or a failed
// read. The returned status tells the two apart.
int ZTDeviceSettings::getAntiStartleEnabled(bool* enabled) {
    DM_TRACE("ZTDeviceSettings::getAntiStartleEnabled");
    return get(*this, kAntiStartle, enabled);
}
int ZTDeviceSettings::setAntiStartleEnabled(bool enabled) {
    DM_TRACE("ZTDeviceSettings::setAntiStartleEnabled");
    return set(*this, kAntiStartle, enabled);
}
int ZTDeviceSettings::getAudioLimitX(int* limit, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getAudioLimitX");
    return get(*this, kAudioLimit, limit, target);
}
int ZTDeviceSettings::setAudioLimitX(int limit, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setAudioLimitX");
    return set(*this, kAudioLimit, limit, target);
}
int ZTDeviceSettings::getG616EnabledX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getG616EnabledX");
    return get(*this, kG616, enabled, target);
}
int ZTDeviceSettings::setG616EnabledX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setG616EnabledX");
    return set(*this, kG616, enabled, target);
}
// The read mapping turns the wire value 1 into true and 2 into false. A wire value of 0 is not in
// the mapping, so it counts as a failure and not as off; the output is then false from the preset,
// and the status has to be checked.
int ZTDeviceSettings::getExtendedRangeModeEnabledX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getExtendedRangeModeEnabledX");
    return get(*this, kExtendedRange, enabled, target);
}
// The write mapping is the reverse of the read one: true is 1 and goes out as 1, false is 0 and
// goes out as 2. The two mappings must be changed together, or a value written here would read
// back differently.
int ZTDeviceSettings::setExtendedRangeModeEnabledX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setExtendedRangeModeEnabledX");
    return set(*this, kExtendedRange, enabled, target);
}

// Short forms for the base itself.
int ZTDeviceSettings::getActiveCallRing(int* value) { return getActiveCallRingX(value, nullptr); }
// These forms supply nullptr as the target and return the X method's status as it is, so ranges,
// mappings and presets are the same on both routes.
int ZTDeviceSettings::setActiveCallRing(int value) { return setActiveCallRingX(value, nullptr); }
int ZTDeviceSettings::getAudioLimit(int* limit) { return getAudioLimitX(limit, nullptr); }
int ZTDeviceSettings::setAudioLimit(int limit) { return setAudioLimitX(limit, nullptr); }
int ZTDeviceSettings::getG616Enabled(bool* enabled) { return getG616EnabledX(enabled, nullptr); }
int ZTDeviceSettings::setG616Enabled(bool enabled) { return setG616EnabledX(enabled, nullptr); }
