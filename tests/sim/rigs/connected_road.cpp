#include "sim/rigs/connected_road.h"

#include <vector>

#include "hostcommand_interfaces.h"
#include "support/wait.h"

namespace sim {

namespace {
ZtDeviceOptions optionsFor(const std::string& tag) {
    static int n = 0;
    ZtDeviceOptions options;
    options.path = "\\\\?\\hid#" + tag + "-" + std::to_string(++n);
    return options;
}
std::vector<uint8_t> bytesOf(const zt::Route& route) { return {route.begin(), route.end()}; }
}  // namespace

ConnectedRoad::ConnectedRoad(const std::string& pathTag, int hostThreads)
    : road(optionsFor(pathTag)), host(std::make_unique<ConnectedHost>(hostThreads)) {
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

// The input stops first, so nothing calls the host while it goes; the
// devices it still keeps are released after the base's objects.
void ConnectedRoad::close() {
    if (host) host->waitIdle();
    road.close();
    manager.ext = nullptr;
    host.reset();
}

Node& ConnectedRoad::headset(uint8_t port, uint16_t productId, const std::string& name) {
    Node& node = road.base.node(routeOf(port));
    node.setSetting(0x0A02, {zt::u16(productId)});
    node.setSetting(0x0A00, {zt::string(name)});
    return node;
}

// Waits for the host, not for the base's input to go quiet: other input may
// keep coming, and a late reply may stand in the queue.
IConnectedDevice* ConnectedRoad::connect(uint8_t port) {
    const auto before = host->counts();
    road.base.sendEvent(0x0C00, {zt::u8(port)});
    const bool acted = eventually([&] {
        const auto now = host->counts();
        return now.created + now.failed > before.created + before.failed;
    }, dm::Millis{15000});
    return acted ? device(port) : nullptr;
}

bool ConnectedRoad::disconnect(uint8_t port) {
    const int before = host->counts().gone;
    road.base.sendEvent(0x0C02, {zt::u8(port)});
    return eventually([&] { return host->counts().gone > before; }, dm::Millis{15000}) && host->waitIdle();
}

IConnectedDevice* ConnectedRoad::device(uint8_t port) const { return host ? host->device(bytesOf(routeOf(port))) : nullptr; }

}  // namespace sim
