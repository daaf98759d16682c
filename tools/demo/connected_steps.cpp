// The demo's connected-device steps: a headset connects behind the simulated
// base, the host (its own thread) asks the announced address to create it,
// its settings are read through its settings facade, and it disconnects.
#include <cstdio>
#include <memory>

#include "demo.h"
#include "sim/rigs/connected_road.h"

namespace demo {
namespace {

// Takes one headset behind the simulated base through connecting, two reads and disconnecting. The
// steps share a single rig held in a function-local static, so they depend on list order: openBase
// builds the rig, the middle steps use it, and releaseBase destroys it. The read steps keep no
// device pointer between them but ask the host's device list again. Their checks compare returned
// values with what openBase put on the headset.
constexpr uint8_t kPort = 1;  // the headset hangs at port 1: route 10 00 00 00
constexpr int kHeadsetRing = 2;

// Returns a reference to the owning pointer itself, which is how openBase and releaseBase replace
// it. It is null before the first and after the second.
std::unique_ptr<sim::ConnectedRoad>& rig() {
    static std::unique_ptr<sim::ConnectedRoad> r;
    return r;
}

// Gives the first listed device, or null without a rig or a device. The caller does not own it and
// should not keep it past a disconnect, when the host releases it.
IConnectedDevice* headset() {
    auto devices = rig() ? rig()->host->devices() : std::vector<IConnectedDevice*>{};
    return devices.empty() ? nullptr : devices.front();
}

bool openBase(Context& c) {
    rig() = std::make_unique<sim::ConnectedRoad>("demo-connected");
    sim::Node& node = rig()->headset(kPort, 0xAC01, "Demo Headset");
    // Stored before the base opens; readThroughFacade expects this same 2 back.
    node.setSetting(0x0F16, {sim::zt::u8(kHeadsetRing)});
    const bool open = rig()->open(c.plugin.getHostCommand, c.plugin.getDeviceEvents);
    std::printf("      the base's connection events reach the host's device extension, whose own thread acts on them\n");
    showWire(rig()->road);
    // showWire clears the road's crossings but not the base's own records, so those are dropped
    // separately.
    rig()->road.base.clearRecords();
    return expect("host command, device events, InitDevice", open, 1);
}

bool headsetConnects(Context&) {
    if (!rig()) return expect("base", 0, 1);
    rig()->connect(kPort);
    IConnectedDevice* d = headset();
    std::printf("      event 0x0C00 (port %d) -> addConnectedDevice; the host calls the address's createConnectedDevice\n",
                kPort);
    showWire(rig()->road);
    rig()->road.base.clearRecords();
    // With no device, d && yields 0, which is reported as a mismatch instead of dereferencing
    // null.
    return all({expect("connected devices", static_cast<long long>(rig()->host->deviceCount()), 1),
                expect("IsConnected", d && d->IsConnected(), 1)});
}

bool readThroughFacade(Context&) {
    IConnectedDevice* d = headset();
    if (!d) return expect("connected device", 0, 1);
    IConnectedDeviceSettings* settings = nullptr;
    // A non-zero status and a null facade both end here; the fixed pair 1 and 0 makes expect print
    // and return false.
    if (d->getDeviceSettings(&settings) != 0 || !settings) return expect("getDeviceSettings", 1, 0);
    // Starts at a value the check cannot accept, so a getter that returns 0 without writing still
    // fails.
    int ring = -1;
    const int status = settings->getVOIPRing(&ring);
    settings->Release();
    std::printf("      getDeviceSettings, getVOIPRing -> %d, ring %d, Release\n", status, ring);
    const std::string ways = showWire(rig()->road);
    rig()->road.base.clearRecords();
    return all({expect("status", status, 0), expect("VOIP ring", ring, kHeadsetRing),
                expectText("reports, in order", ways, "out in")});
}

bool readProductName(Context&) {
    IConnectedDevice* d = headset();
    if (!d) return expect("connected device", 0, 1);
    // Zero-filled, so the copy loop below finds an end even if nothing is written.
    DMChar name[32] = {};
    const int status = d->getProductName(name, 32);
    std::string text;
    for (const DMChar* p = name; *p; ++p) text += static_cast<char>(*p);
    std::printf("      getProductName -> %d, \"%s\"\n", status, text.c_str());
    showWire(rig()->road);
    rig()->road.base.clearRecords();
    return all({expect("status", status, 0), expectText("name", text, "Demo Headset")});
}

bool headsetDisconnects(Context&) {
    if (!rig()) return expect("base", 0, 1);
    const bool acted = rig()->disconnect(kPort);
    std::printf("      event 0x0C02 (port %d) -> the host releases the device, which asks the host to drop it\n", kPort);
    showWire(rig()->road);
    return all({expect("acted on", acted, 1),
                expect("connected devices", static_cast<long long>(rig()->host->deviceCount()), 0),
                expect("devices dropped at the device's request", rig()->host->counts().removedByDevice, 1)});
}

bool releaseBase(Context&) {
    rig().reset();
    return true;
}

}  // namespace

std::vector<Step> connectedDeviceSteps() {
    return {
        {"device 6 (a base with headsets behind it): GetHostCommand, GetDeviceEvents, InitDevice", openBase},
        {"a headset connects behind the base: one connected device, connected", headsetConnects},
        {"read the headset's VOIP ring through its settings facade: " + std::to_string(kHeadsetRing),
         readThroughFacade},
        {"read the headset's product name: Demo Headset", readProductName},
        {"the headset disconnects: no connected device left", headsetDisconnects},
        {"release device 6's objects", releaseBase},
    };
}

}  // namespace demo
