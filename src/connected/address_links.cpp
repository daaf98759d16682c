// The connected-device address's links upward: the device it makes and the
// base's host command it finds. The address itself is a ZT-level value that
// lower rooms hand around; these two need the rooms above it.
#include "zt/session/connected_address.h"

#include "connected/connected_device.h"
#include "hostcommand/host_command.h"

#include "frame/live_objects.h"
#include "frame/log.h"
#include "frame/xcptnet.h"

IConnectedDevice* ZTConnectedDeviceAddress::createConnectedDevice() {
    return xcptnet([&]() -> IConnectedDevice* {
        DM_TRACE("ZTConnectedDeviceAddress::createConnectedDevice");
        if (!own_ || !hasCreator_) return nullptr;
        return ZTConnectedDevice::createConnectedDevice(this);
    });
}

ZTConnectedDeviceAddress::HostCommandUse ZTConnectedDeviceAddress::getHostCommand() const {
    return hostCommandOf(hostDevice_.load());
}

ZTConnectedDeviceAddress::HostCommandUse ZTConnectedDeviceAddress::hostCommandOf(IDevice* hostDevice) {
    constexpr const char* kFunction = "ZTConnectedDeviceAddress::getHostCommand";
    if (!hostDevice) {
        dm::logLine(2, " Invalid Device", kFunction);
        dm::logLine(2, " Invalid BaseHostCommand2", kFunction);
        return {};
    }
    IHostCommand* hostCommand = nullptr;
    dm::Held<BaseHostCommand2> own;
    if (hostDevice->getHostCommand(&hostCommand) == 0) own = dm::heldObject<BaseHostCommand2>(hostCommand);
    if (HostCommandUse use = own.use()) return use;
    // Ours but released (its end asked for or begun): as without one, as the
    // listeners answer.
    if (own.given() || dm::ownObject<BaseHostCommand2>(hostCommand))
        dm::logLine(3, "The host command is released", kFunction);
    else
        dm::logLine(2, " Invalid BaseHostCommand2", kFunction);
    return {};
}
