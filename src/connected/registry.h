// The process-wide registry of connected devices whose metadata a creation
// waits for: the ZT core finds a device here when a metadata packet arrives
// from behind a base. It borrows the devices; an entry lives only from the
// creation's registration step until that creation has waited.
#pragma once

#include <cstddef>
#include <memory>

#include "host_device.h"
#include "zt/wire/address.h"
#include "zt/session/metadata.h"

class ZTConnectedDevice;
class ZTConnectedDeviceAddress;

namespace dm::connected {

// The entry of the address takes the device (an equal address's entry too).
void registerDevice(const ZTConnectedDeviceAddress& address, ZTConnectedDevice* device);
// Removes the address's entry when it holds this device.
void unregisterDevice(const ZTConnectedDeviceAddress& address, const ZTConnectedDevice* device);
// The registered device at the address whose address belongs to the host device, or null.
ZTConnectedDevice* findRegistered(const ZTAddressPtr& address, IDevice* hostDevice);
// Finds the device and hands it its metadata, all under the registry's lock,
// so that a creation that gives up cannot destroy the device in between.
// The caller holds nothing; metadataMutex is taken inside.
bool deliverMetadata(const ZTAddressPtr& address, IDevice* hostDevice, const DeviceMetadata& metadata);
// Entries now (tests).
size_t registeredCount();

// Lets the ZT core reach the registry; idempotent.
void installHooks();

}  // namespace dm::connected
