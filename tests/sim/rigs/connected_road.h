// A base on the host's road (GetHostCommand, GetDeviceEvents, input reports
// to setInputReport) whose host keeps the devices behind it: the base's
// connection events reach the host, whose thread creates and releases the
// connected devices.
//
//   sim::ConnectedRoad rig;
//   ASSERT_TRUE(rig.open(&GetHostCommand, &GetDeviceEvents));
//   rig.headset(1, 0xAC01);                  // a node at route 10 00 00 00
//   IConnectedDevice* headset = rig.connect(1);
//   rig.disconnect(1);
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "connected_interfaces.h"
#include "sim/host/connected_host.h"
#include "sim/rigs/host_command_road.h"
#include "sim/host/test_manager.h"

namespace sim {

struct ConnectedRoad {
    // Each road a device path of its own: metadata is kept per path for the process.
    // hostThreads: how many threads of the host act on the announcements.
    explicit ConnectedRoad(const std::string& pathTag = "connected", int hostThreads = 1);
    ~ConnectedRoad();  // closes
    ConnectedRoad(const ConnectedRoad&) = delete;
    ConnectedRoad& operator=(const ConnectedRoad&) = delete;

    // Opens the road and initialises the base's ZT link.
    bool open(GetHostCommandFn getHostCommand, GetDeviceEventsFn getDeviceEvents);
    // Stops the input, releases the road's objects, then every kept device.
    void close();

    static zt::Route routeOf(uint8_t port) { return zt::Route{static_cast<uint8_t>(port << 4), 0, 0, 0}; }
    // A headset behind the base at the port: it lists and answers its USB
    // product id (0x0A02) and a product name (0x0A00).
    Node& headset(uint8_t port, uint16_t productId, const std::string& name = "Headset");
    // The base reports the device at the port (0x0C00) or its leaving (0x0C02);
    // returns once the host has acted on it.
    IConnectedDevice* connect(uint8_t port);
    bool disconnect(uint8_t port);
    // The kept device at the port below the base (in-process only: it makes a
    // lookup address of the plug-in's own).
    IConnectedDevice* device(uint8_t port) const;

    TestDeviceManager manager;
    HostCommandRoad road;
    std::unique_ptr<ConnectedHost> host;
};

}  // namespace sim
