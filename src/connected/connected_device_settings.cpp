/*
 * Converts mute-alert modes, feature-lock ids and a signal-strength switch into other forms, and
 * instantiates the settings table with the function that finds the base's accessors.
 */
#include "connected/connected_device_settings.h"

#include "hostcommand/host_command.h"
#include "zt/session/device_settings.h"

namespace dm::connected {

// Modes 2 to 4 share the first value 2 and differ only in the second.
MuteAlertPair muteAlertPair(int mode) {
    switch (mode) {
    case 0: return {0, 0};
    case 1: return {1, 0};
    case 2: return {2, 1};
    case 3: return {2, 2};
    case 4: return {2, 0};
    default: return {mode, mode};  // the accessor sends any value as it is
    }
}

// The second value counts only when the first is 2: {2, 0} gives 4. On false, *mode stays
// untouched, as for {5, 5}, which muteAlertPair makes from 5.
bool muteAlertMode(int first, int second, int32_t* mode) {
    if (first == 0 || first == 1) {
        *mode = first;
        return true;
    }
    if (first != 2) return false;
    switch (second) {
    case 0: *mode = 4; return true;
    case 1: *mode = 2; return true;
    case 2: *mode = 3; return true;
    default: return false;
    }
}

// Three ids fold into one, so the mapping cannot be reversed; 0 means no older id, as for 0x0F1A.
uint16_t olderFeatureLockId(uint16_t id) {
    switch (id) {
    case 0x0F15:
    case 0x0F16:
    case 0x0F17: return 0x0F02;
    case 0x0F18:
    case 0x0F19:
    case 0x0F1B: return 0x0F04;
    case 0x0F1D:
    case 0x0F1F:
    case 0x0F21: return 0x0F06;
    default: return 0;
    }
}

// Only flags[0] follows the argument; the other values stay the same when disabled.
SignalStrengthConfiguration signalStrengthRecord(bool enabled) {
    SignalStrengthConfiguration record{};
    record.leadingValue = 0;
    record.flags[0] = enabled;
    record.flags[1] = false;
    record.flags[2] = true;
    record.flags[3] = false;
    record.flags[4] = false;
    record.flags[5] = false;
    record.values[0] = 1;
    record.values[1] = 50;
    record.finalValue = 10;
    return record;
}

}  // namespace dm::connected

// Pairs with the header's extern template, whose includers need this instantiation to link.
template class ConnectedSettingsTable<ZTDeviceSettings>;

namespace {
ZTDeviceSettings* baseAccessors(BaseHostCommand2& hostCommand) { return &hostCommand.ztDeviceSettings(); }
}  // namespace

ZTConnectedDeviceSettings::ZTConnectedDeviceSettings(std::shared_ptr<ZTConnectedDeviceAddress> address)
    : ConnectedSettingsTable<ZTDeviceSettings>(std::move(address), &baseAccessors) {}
