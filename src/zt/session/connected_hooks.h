// What the ZT core asks of the connected devices, installed by the
// connected-device code. Until it is, no connected device is ever found.
#pragma once

#include <memory>

#include "host_device.h"
#include "zt/session/metadata.h"

class ZTAddress;

namespace dm::zt {

struct ConnectedDeviceHooks {
    // Finds the device at the address that belongs to the host device and
    // hands it its metadata (waking its creator); true when one was found.
    // Holds the registry's lock throughout, and metadataMutex inside it, so
    // the device cannot be destroyed in between. The caller holds neither.
    bool (*deliverMetadata)(const std::shared_ptr<ZTAddress>& address, IDevice* hostDevice,
                            const DeviceMetadata& metadata) = nullptr;
    // Whether the device whose creation waits at the address has its metadata
    // (a negotiation's wait for it then ends, or does not start). Takes the
    // registry's lock; called with responseMutex held.
    bool (*metadataArrived)(const std::shared_ptr<ZTAddress>& address, IDevice* hostDevice) = nullptr;
};

void setConnectedDeviceHooks(const ConnectedDeviceHooks& hooks);
ConnectedDeviceHooks connectedDeviceHooks();

}  // namespace dm::zt
