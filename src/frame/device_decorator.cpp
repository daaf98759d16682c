/*
 * Turns the host's status-and-out-pointer calls into plain returns: a null device and a nonzero
 * status end in the same exception, while status 0 passes on whatever pointer the host wrote, null
 * included.
 */
#include "frame/device_decorator.h"

#include "frame/xcptnet.h"

IHostCommand* DeviceDecorator::getHostCommand() const {
    IHostCommand* out = nullptr;
    if (!device || device->getHostCommand(&out) != 0) throw DevMgrExc("Failed to get Host Command", 1);
    return out;
}

IDeviceAttributes* DeviceDecorator::getDeviceAttributes() const {
    IDeviceAttributes* out = nullptr;
    if (!device || device->getDeviceAttributes(&out) != 0) throw DevMgrExc("Failed to get Device Attributes", 1);
    return out;
}

IDeviceEvents* DeviceDecorator::getDeviceEvents() const {
    IDeviceEvents* out = nullptr;
    if (!device || device->getDeviceEvents(&out) != 0) throw DevMgrExc("Failed to get Device Events", 1);
    return out;
}
