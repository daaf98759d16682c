/*
 * Joins a simulated base, the plug-in's device and a host into one connected setup for tests. The
 * constructor links them through the manager, and open starts the command side. connect and
 * disconnect send an event from the base and return once both the base and the host have settled.
 */
#include "sim/connected_road.h"

#include <vector>

#include "hostcommand_interfaces.h"

namespace sim {

namespace {
ZtDeviceOptions optionsFor(const std::string& tag) {
    // The counter gives two devices with the same tag different paths, such as #a-1 and #a-2.
    static int n = 0;
    ZtDeviceOptions options;
    options.path = "\\\\?\\hid#" + tag + "-" + std::to_string(++n);
    return options;
}
std::vector<uint8_t> bytesOf(const zt::Route& route) { return {route.begin(), route.end()}; }
}  // namespace

ConnectedRoad::ConnectedRoad(const std::string& pathTag) : road(optionsFor(pathTag)), host(std::make_unique<ConnectedHost>()) {
    road.device->manager = &manager;
    manager.ext = host.get();
    // Read when the host command initialises the base.
    road.base.root().setSetting(0x0C04, {zt::bytes({}), zt::bytes({})});
}

ConnectedRoad::~ConnectedRoad() { close(); }

bool ConnectedRoad::open(GetHostCommandFn getHostCommand, GetDeviceEventsFn getDeviceEvents) {
    if (!road.open(getHostCommand, getDeviceEvents)) return false;
    return road.command->InitDevice() == 0;
}

void ConnectedRoad::close() {
    if (host) {
        // The manager's pointer is cleared before the host is destroyed, so it is not left
        // dangling. A second close skips this block.
        host->waitIdle();
        manager.ext = nullptr;
        host.reset();
    }
    road.close();
}

Node& ConnectedRoad::headset(uint8_t port, uint16_t productId, const std::string& name) {
    Node& node = road.base.node(routeOf(port));
    node.setSetting(0x0A02, {zt::u16(productId)});
    node.setSetting(0x0A00, {zt::string(name)});
    return node;
}

IConnectedDevice* ConnectedRoad::connect(uint8_t port) {
    road.base.sendEvent(0x0C00, {zt::u8(port)});
    // Base first: its event is what gives the host work, so waiting on the host first could return
    // too early.
    road.base.waitIdle();
    host->waitIdle();
    return device(port);
}

bool ConnectedRoad::disconnect(uint8_t port) {
    road.base.sendEvent(0x0C02, {zt::u8(port)});
    road.base.waitIdle();
    return host->waitIdle();
}

IConnectedDevice* ConnectedRoad::device(uint8_t port) const { return host ? host->device(bytesOf(routeOf(port))) : nullptr; }

}  // namespace sim
