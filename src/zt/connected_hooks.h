// What the ZT core asks of the connected devices, installed by the
// connected-device code. Until it is, no connected device is ever found.
#pragma once

#include <memory>

#include "host_device.h"
#include "zt/metadata.h"

class ZTAddress;
class ZTConnectedDevice;

namespace dm::zt {

struct ConnectedDeviceHooks {
    // The device at the address that belongs to the host device, or null; takes
    // and releases the registry's lock.
    ZTConnectedDevice* (*find)(const std::shared_ptr<ZTAddress>& address, IDevice* hostDevice) = nullptr;
    // Hands the device its metadata and wakes its creator; called under metadataMutex.
    void (*setMetadata)(ZTConnectedDevice* device, const DeviceMetadata& metadata) = nullptr;
};

void setConnectedDeviceHooks(const ConnectedDeviceHooks& hooks);
ConnectedDeviceHooks connectedDeviceHooks();

}  // namespace dm::zt
