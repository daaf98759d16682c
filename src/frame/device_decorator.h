// Reaches the host's other objects of a device; asks the host anew on every call.
#pragma once

#include "host_device.h"

class DeviceDecorator {
public:
    explicit DeviceDecorator(IDevice* device) : device(device) {}
    virtual ~DeviceDecorator() = default;

    // Each throws DevMgrExc with code 1 when the host refuses.
    IHostCommand* getHostCommand() const;
    IDeviceAttributes* getDeviceAttributes() const;
    IDeviceEvents* getDeviceEvents() const;

    IDevice* device;  // borrowed
};
