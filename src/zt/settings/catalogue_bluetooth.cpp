// Bluetooth settings: interface, auto-connect, ACL polling and voice
// commands on the base, A2DP on the base or a headset.
#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"

using namespace zt::settings;

namespace {

// Reads and writes on/off settings by handing a constexpr row, which holds a setting's id and wire
// form, to the shared get and set. Each base flag has one row per direction, because the row also
// carries the trace name of its operation; both rows of a pair share the id. The A2DP pair uses
// one row for both directions and traces in its X methods, which the short forms reach with a null
// target for the base. The macro joins adjacent string literals, so both of its arguments must be
// literals.
#define BODY_TRACE(op, digits) "ZTDeviceSettings::" op "::<lambda_" digits ">::operator ()"

// Base flags; the setters send their argument's low byte as the bool.
constexpr Setting baseFlag(uint16_t id, const char* bodyTrace) {
    // The row stores only the pointer to the trace name, which stays valid because a string
    // literal lives as long as the program. The methods using these rows take no target, in line
    // with baseOnly.
    return Setting{.id = id, .kind = Kind::Bool, .write = lowByteOf({}), .baseOnly = true, .bodyTrace = bodyTrace};
}
// Getter and setter rows differ only in the trace name, so a changed id has to be changed in both.
constexpr Setting kGetBTInterface = baseFlag(0x0F24, BODY_TRACE("getBTInterfaceEnabled", "d0cd2167b8467f428df0957b2e4ec16e"));
constexpr Setting kSetBTInterface = baseFlag(0x0F24, BODY_TRACE("setBTInterfaceEnabled", "b8c7c341bb7f263d77ef00a416f3854a"));
constexpr Setting kGetBTAutoConnect = baseFlag(0x0F20, BODY_TRACE("getBTAutoConnectEnabled", "0666fc3c9c2ffbf2bd783573f7a05d65"));
constexpr Setting kSetBTAutoConnect = baseFlag(0x0F20, BODY_TRACE("setBTAutoConnectEnabled", "bedcdac52110ead82ee20bd7c2033488"));
constexpr Setting kGetACLPolling = baseFlag(0x0F22, BODY_TRACE("getACLPollingEnabled", "2e41fdec4df80eaf657de3565149650c"));
constexpr Setting kSetACLPolling = baseFlag(0x0F22, BODY_TRACE("setACLPollingEnabled", "ff351ad191f69549aa16562d961cc2af"));
constexpr Setting kGetBTVoiceCommand = baseFlag(0x0F2C, BODY_TRACE("getBTVoiceCommandEnabled", "742e4081ea80b46b7a70d70146ad9784"));
constexpr Setting kSetBTVoiceCommand = baseFlag(0x0F2C, BODY_TRACE("setBTVoiceCommandEnabled", "c352b2cdbbf80445dc3e0f74d07dd213"));

// Reads use 0x0A0E and writes 0x0A0C, so changing id alone moves only the getter. The row is not
// marked base only because the X methods pass a target.
constexpr Setting kA2DP{.id = 0x0A0E, .writeId = 0x0A0C, .kind = Kind::Bool};

#undef BODY_TRACE

}  // namespace

// Traced inside their body.
int ZTDeviceSettings::getBTInterfaceEnabled(bool* enabled) { return get(*this, kGetBTInterface, enabled); }
int ZTDeviceSettings::setBTInterfaceEnabled(bool enabled) { return set(*this, kSetBTInterface, enabled); }
int ZTDeviceSettings::getBTAutoConnectEnabled(bool* enabled) { return get(*this, kGetBTAutoConnect, enabled); }
int ZTDeviceSettings::setBTAutoConnectEnabled(bool enabled) { return set(*this, kSetBTAutoConnect, enabled); }
int ZTDeviceSettings::getACLPollingEnabled(bool* enabled) { return get(*this, kGetACLPolling, enabled); }
int ZTDeviceSettings::setACLPollingEnabled(bool enabled) { return set(*this, kSetACLPolling, enabled); }
int ZTDeviceSettings::getBTVoiceCommandEnabled(bool* enabled) { return get(*this, kGetBTVoiceCommand, enabled); }
int ZTDeviceSettings::setBTVoiceCommandEnabled(bool enabled) { return set(*this, kSetBTVoiceCommand, enabled); }

int ZTDeviceSettings::getA2DPEnabledX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getA2DPEnabledX");
    return get(*this, kA2DP, enabled, target);
}
int ZTDeviceSettings::setA2DPEnabledX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setA2DPEnabledX");
    return set(*this, kA2DP, enabled, target);
}
// The X method does the tracing, so a call through this short form appears under the X name.
int ZTDeviceSettings::getA2DPEnabled(bool* enabled) { return getA2DPEnabledX(enabled, nullptr); }
int ZTDeviceSettings::setA2DPEnabled(bool enabled) { return setA2DPEnabledX(enabled, nullptr); }
