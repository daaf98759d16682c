// Sidetone, the link-quality reports of both ends of the radio link (fixed
// part: the base, portable part: the headset), the ANC timeout and vibration.
#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"
#include "zt/settings/accessor_shapes.h"

using namespace zt::settings;

namespace {

// Sent as one i8; a level above 2 leaves the output as it was, with status 0.
constexpr Setting kSidetone{.id = 0x0410, .kind = Kind::U8, .writeKind = Kind::I8, .read = upTo(2, Outside::Keep)};
// Each end of the link has its own pair of rows: 0x0F55 and 0x0F53 hold flag and period of the
// fixed part, 0x0F54 and 0x0F52 those of the portable part. Rows of a kind share one type, so
// swapping two identifiers still compiles and silently steers the other end of the link.
constexpr Setting kFixedPartLinkQualityEnable = flagRow(0x0F55);
constexpr Setting kPortablePartLinkQualityEnable = flagRow(0x0F54);
// The accessors of both period rows take uint16_t to match the row's width, so 65535 is the
// largest period; a wider integer is narrowed at the call, before this code sees it.
constexpr Setting kFixedPartLinkQualityPeriod = u16Row(0x0F53);
constexpr Setting kPortablePartLinkQualityPeriod = u16Row(0x0F52);
// Minutes to the host, seconds in one byte on the wire: the setter sends the
// low byte of minutes x 60, the getter knows 0, 120 and 240 and reads
// anything else as 0.
constexpr Setting kANCTimeout{.id = 0x040F,
                              .kind = Kind::U8,
                              .read = mapping({{0, 0}, {120, 2}, {240, 4}}, Outside::Use, 0),
                              .write = scaled(60),
                              .preset = Preset::AfterExchange,
                              .presetValue = 0};
// Ring and charge vibration are separate identifiers, so changing one sends nothing about the
// other.
constexpr Setting kVibrateOnRing = flagRow(0x040D);
constexpr Setting kVibrateOnCharge = flagRow(0x040E);

}  // namespace

// Start with a known value in *level: a reply of 3 leaves it untouched and still returns 0, so the
// status alone does not show that a level was delivered.
int ZTDeviceSettings::getSidetoneVolumeX(int* level, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getSidetoneVolumeX");
    return get(*this, kSidetone, level, target);
}
// The bound of 2 belongs to the row's read rule, and the row names no write rule. A caller that
// wants to read its level back has to stay within 0 to 2 itself.
int ZTDeviceSettings::setSidetoneVolumeX(int level, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setSidetoneVolumeX");
    return set(*this, kSidetone, level, target);
}
// The row decides which end of the link the report setting concerns; target is only handed on to
// choose the device that gets the request. The two choices are independent, so keep them apart
// when adding operations.
int ZTDeviceSettings::setFixedPartLinkQualityEnableX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setFixedPartLinkQualityEnableX");
    return set(*this, kFixedPartLinkQualityEnable, enabled, target);
}
int ZTDeviceSettings::getFixedPartLinkQualityEnableX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getFixedPartLinkQualityEnableX");
    return get(*this, kFixedPartLinkQualityEnable, enabled, target);
}
int ZTDeviceSettings::setPortablePartLinkQualityEnableX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setPortablePartLinkQualityEnableX");
    return set(*this, kPortablePartLinkQualityEnable, enabled, target);
}
int ZTDeviceSettings::getPortablePartLinkQualityEnableX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getPortablePartLinkQualityEnableX");
    return get(*this, kPortablePartLinkQualityEnable, enabled, target);
}
// Sends the period alone. The enable flag travels under its own identifier, so setting up reports
// takes two calls, and either can fail while the other has already taken effect.
int ZTDeviceSettings::setFixedPartLinkQualityPeriodX(uint16_t period, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setFixedPartLinkQualityPeriodX");
    return set(*this, kFixedPartLinkQualityPeriod, period, target);
}
int ZTDeviceSettings::getFixedPartLinkQualityPeriodX(uint16_t* period, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getFixedPartLinkQualityPeriodX");
    return get(*this, kFixedPartLinkQualityPeriod, period, target);
}
int ZTDeviceSettings::setPortablePartLinkQualityPeriodX(uint16_t period, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setPortablePartLinkQualityPeriodX");
    return set(*this, kPortablePartLinkQualityPeriod, period, target);
}
int ZTDeviceSettings::getPortablePartLinkQualityPeriodX(uint16_t* period, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getPortablePartLinkQualityPeriodX");
    return get(*this, kPortablePartLinkQualityPeriod, period, target);
}
// The row does the conversion, so minutes are passed on unscaled: 2 goes out as 120 and 4 as 240.
// A result above 255 loses its high bits: 5 gives 300, which is sent as 44.
int ZTDeviceSettings::setANCTimeoutX(int minutes, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setANCTimeoutX");
    return set(*this, kANCTimeout, minutes, target);
}
// Only the mapped replies survive the way back: 120 gives 2 and 240 gives 4. After setting 1
// minute the wire value is 60, which is not in the map, so this reads 0, the same result as for a
// timeout of 0.
int ZTDeviceSettings::getANCTimeoutX(int* minutes, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getANCTimeoutX");
    return get(*this, kANCTimeout, minutes, target);
}
int ZTDeviceSettings::setVibrateOnRingX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setVibrateOnRingX");
    return set(*this, kVibrateOnRing, enabled, target);
}
int ZTDeviceSettings::getVibrateOnRingX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getVibrateOnRingX");
    return get(*this, kVibrateOnRing, enabled, target);
}
int ZTDeviceSettings::setVibrateOnChargeX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setVibrateOnChargeX");
    return set(*this, kVibrateOnCharge, enabled, target);
}
int ZTDeviceSettings::getVibrateOnChargeX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getVibrateOnChargeX");
    return get(*this, kVibrateOnCharge, enabled, target);
}

// Short forms for the base itself; the vibration and ANC ones reach their X
// operation through its slot of the settings table.
int ZTDeviceSettings::getSidetoneVolume(int* level) { return getSidetoneVolumeX(level, nullptr); }
int ZTDeviceSettings::setSidetoneVolume(int level) { return setSidetoneVolumeX(level, nullptr); }
// The cast makes the call go through the IZTSettings base, so the lookup of the X name starts in
// that interface and not in this class. It needs IZTSettings to stay an unambiguous base with a
// matching declaration of the X operation.
int ZTDeviceSettings::setVibrateOnRing(bool enabled) {
    return static_cast<IZTSettings*>(this)->setVibrateOnRingX(enabled, nullptr);
}
int ZTDeviceSettings::getVibrateOnRing(bool* enabled) {
    return static_cast<IZTSettings*>(this)->getVibrateOnRingX(enabled, nullptr);
}
int ZTDeviceSettings::setVibrateOnCharge(bool enabled) {
    return static_cast<IZTSettings*>(this)->setVibrateOnChargeX(enabled, nullptr);
}
int ZTDeviceSettings::getVibrateOnCharge(bool* enabled) {
    return static_cast<IZTSettings*>(this)->getVibrateOnChargeX(enabled, nullptr);
}
// Minutes pass through unchanged here; the factor of 60 is applied once, by the row that the X
// operation uses. Scaling here as well would multiply twice.
int ZTDeviceSettings::setANCTimeout(int minutes) {
    return static_cast<IZTSettings*>(this)->setANCTimeoutX(minutes, nullptr);
}
int ZTDeviceSettings::getANCTimeout(int* minutes) {
    return static_cast<IZTSettings*>(this)->getANCTimeoutX(minutes, nullptr);
}
// The link-quality short forms call their X operation by its plain name and return its status
// unchanged, so any change to the row or the X form reaches both entry points.
int ZTDeviceSettings::setFixedPartLinkQualityEnable(bool enabled) {
    return setFixedPartLinkQualityEnableX(enabled, nullptr);
}
int ZTDeviceSettings::getFixedPartLinkQualityEnable(bool* enabled) {
    return getFixedPartLinkQualityEnableX(enabled, nullptr);
}
int ZTDeviceSettings::setPortablePartLinkQualityEnable(bool enabled) {
    return setPortablePartLinkQualityEnableX(enabled, nullptr);
}
int ZTDeviceSettings::getPortablePartLinkQualityEnable(bool* enabled) {
    return getPortablePartLinkQualityEnableX(enabled, nullptr);
}
int ZTDeviceSettings::setFixedPartLinkQualityPeriod(uint16_t period) {
    return setFixedPartLinkQualityPeriodX(period, nullptr);
}
int ZTDeviceSettings::getFixedPartLinkQualityPeriod(uint16_t* period) {
    return getFixedPartLinkQualityPeriodX(period, nullptr);
}
int ZTDeviceSettings::setPortablePartLinkQualityPeriod(uint16_t period) {
    return setPortablePartLinkQualityPeriodX(period, nullptr);
}
int ZTDeviceSettings::getPortablePartLinkQualityPeriod(uint16_t* period) {
    return getPortablePartLinkQualityPeriodX(period, nullptr);
}
