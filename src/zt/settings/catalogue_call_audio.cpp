// Call and audio settings of the catalogue: one row per setting, one thin
// traced method per accessor.
#include "frame/log.h"
#include "zt/device_settings.h"
#include "zt/settings/accessor_frame.h"

using namespace zt::settings;

namespace {

// Ring tone of the VOIP line; older bases keep every line's ring in one list.
constexpr Setting kVoipRing{.id = 0x0F16, .line = Line::Voip, .read = upTo(3), .legacyId = 0x0F02};
// Tone control of the VOIP line, base only.
constexpr Setting kVoipToneControl{.id = 0x0F1A, .kind = Kind::LineByte, .line = Line::Voip, .read = upTo(6), .baseOnly = true};

}  // namespace

int ZTDeviceSettings::getVOIPRingX(int* value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getVOIPRingX");
    return getWithLegacy(*this, kVoipRing, value, target);
}

int ZTDeviceSettings::setVOIPRingX(int value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setVOIPRingX");
    return setWithLegacy(*this, kVoipRing, value, target);
}

int ZTDeviceSettings::getVOIPToneControl(int* value) {
    DM_TRACE("ZTDeviceSettings::getVOIPToneControl");
    return get(*this, kVoipToneControl, value);
}

int ZTDeviceSettings::setVOIPToneControl(int value) {
    DM_TRACE("ZTDeviceSettings::setVOIPToneControl");
    return set(*this, kVoipToneControl, value);
}

// Short forms for the base itself.
int ZTDeviceSettings::getVOIPRing(int* value) { return getVOIPRingX(value, nullptr); }
int ZTDeviceSettings::setVOIPRing(int value) { return setVOIPRingX(value, nullptr); }
