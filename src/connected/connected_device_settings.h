// The settings object of a device behind a base, as the host gets it from the
// device's getDeviceSettings: each slot runs one accessor of the base's
// ZTDeviceSettings with a target naming this device.
#pragma once

#include <memory>

#include "connected/connected_device_settings_table.h"

class ZTDeviceSettings;

extern template class ConnectedSettingsTable<ZTDeviceSettings>;

class ZTConnectedDeviceSettings final : public ConnectedSettingsTable<ZTDeviceSettings> {
public:
    // address: the facade's own clone of the device's address.
    explicit ZTConnectedDeviceSettings(std::shared_ptr<ZTConnectedDeviceAddress> address);
};
