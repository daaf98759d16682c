// Device modes and power: model identifier, OTA, Quickraise, power mode,
// password flag, device power state and OTA DFU readiness.
#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"

using namespace zt::settings;

namespace {

// Cleared-output getters: a failure leaves 0 behind.
constexpr Setting kModelID{.id = 0x0A11, .kind = Kind::U16, .preset = Preset::BeforeRequest, .presetValue = 0};
// Clearing happens before the request, so a failed read looks the same as a disabled setting
// unless the caller checks the status.
constexpr Setting kOTAEnabled{.id = 0x0F26, .kind = Kind::Bool, .write = lowByteOf({}),
                              .preset = Preset::BeforeRequest, .presetValue = 0, .baseOnly = true};
// The X setter takes an int, of which only the low byte counts: 0x0100 is non-zero but its low
// byte is 0, so it sends off.
constexpr Setting kQuickraiseX{.id = 0x0F1E, .kind = Kind::Bool, .write = lowByteOf({}),
                               .preset = Preset::BeforeRequest, .presetValue = 0};
// Copies the X row at compile time and changes only baseOnly, so the id, write rule and preset are
// maintained in one place for both variants.
constexpr Setting kQuickraise = [] {
    Setting row = kQuickraiseX;
    row.baseOnly = true;
    return row;
}();
// The low-byte rule applies to writing, so 0x0101 goes out as 1. The limit of 2 applies to the
// value read back.
constexpr Setting kPowerMode{.id = 0x0F2A, .read = upTo(2), .write = lowByteOf({}), .baseOnly = true};
// The first reply row of 0x0F18 is a u8: its byte is the flag, whatever the kind.
constexpr Setting kPasswordProtected{.id = 0x0F18, .kind = Kind::Byte, .read = mapping({{0, 0}}, Outside::Use, 1),
                                     .baseOnly = true};
// The state goes out as a u8; the reply's state is element 2, after a u8 element 1.
constexpr Setting kDevicePowerState{.id = 0x0814, .request = {Field{Kind::U8}}, .reply = {Field{Kind::U16}},
                                    .replyFirst = 2};
constexpr Setting kOTADFUReady{.id = 0x0818, .kind = Kind::Bool};

}  // namespace

int ZTDeviceSettings::getModelIDX(uint16_t* modelId, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getModelIDX");
    // Since the output is cleared first, a 0 may mean a failed request; the status tells the two
    // apart.
    return get(*this, kModelID, modelId, target);
}
int ZTDeviceSettings::getOTAEnabled(bool* enabled) {
    DM_TRACE("ZTDeviceSettings::getOTAEnabled");
    return get(*this, kOTAEnabled, enabled);
}
int ZTDeviceSettings::setOTAEnabled(bool enabled) {
    DM_TRACE("ZTDeviceSettings::setOTAEnabled");
    return set(*this, kOTAEnabled, enabled);
}
int ZTDeviceSettings::getQuickraiseEnabled(bool* enabled) {
    DM_TRACE("ZTDeviceSettings::getQuickraiseEnabled");
    return get(*this, kQuickraise, enabled);
}
int ZTDeviceSettings::setQuickraiseEnabled(bool enabled) {
    DM_TRACE("ZTDeviceSettings::setQuickraiseEnabled");
    // Uses the base-only copy of the row, while the X setter uses the original with its target.
    return set(*this, kQuickraise, enabled);
}
int ZTDeviceSettings::getQuickraiseEnabledX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getQuickraiseEnabledX");
    return get(*this, kQuickraiseX, enabled, target);
}
int ZTDeviceSettings::setQuickraiseEnabledX(int enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setQuickraiseEnabledX");
    return set(*this, kQuickraiseX, enabled, target);
}
int ZTDeviceSettings::getPowerMode(int* mode) {
    DM_TRACE("ZTDeviceSettings::getPowerMode");
    return get(*this, kPowerMode, mode);
}
int ZTDeviceSettings::setPowerMode(int mode) {
    DM_TRACE("ZTDeviceSettings::setPowerMode");
    return set(*this, kPowerMode, mode);
}
int ZTDeviceSettings::isPasswordProtected(bool* isProtected) {
    DM_TRACE("ZTDeviceSettings::isPasswordProtected");
    // The row maps 0 to 0 and every other byte to 1, so a reply byte of 5 reads as protected just
    // as 1 does.
    return get(*this, kPasswordProtected, isProtected);
}
// Not supported by this family; nothing to guard.
int ZTDeviceSettings::getDECTMode(bool* /*mode*/) {
    // Sends nothing and leaves the output untouched, so callers must go by the status.
    DM_TRACE("ZTDeviceSettings::getDECTMode");
    return DM_RESULT_NOT_SUPPORTED;
}
int ZTDeviceSettings::setDevicePowerStateX(const uint8_t& state, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setDevicePowerStateX");
    // The single value in braces fills the row's one u8 request field. The row's reply field is
    // used by the getter, not here.
    return setFields(*this, kDevicePowerState, target, {state});
}
int ZTDeviceSettings::getDevicePowerStateX(const uint8_t& selector, uint16_t* state, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getDevicePowerStateX");
    // The selector travels in the same u8 request field that the setter uses for the state. The
    // u16 result is taken from element 2, because replyFirst skips the u8 in element 1; starting
    // at 1 would read the wrong element.
    return getFields(*this, kDevicePowerState, target, {selector}, state);
}
int ZTDeviceSettings::getOTADFUReadyX(bool* ready, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getOTADFUReadyX");
    return get(*this, kOTADFUReady, ready, target);
}

int ZTDeviceSettings::setDevicePowerState(const uint8_t& state) { return setDevicePowerStateX(state, nullptr); }
int ZTDeviceSettings::getDevicePowerState(const uint8_t& selector, uint16_t* state) {
    // The selector is passed on by reference and the null target addresses the base.
    return getDevicePowerStateX(selector, state, nullptr);
}
int ZTDeviceSettings::getOTADFUReady(bool* ready) { return getOTADFUReadyX(ready, nullptr); }
