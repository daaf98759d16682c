// The demo host's parts: what its steps share, and how it shows the wire.
//
// The demo is a list of named steps (steps.cpp). A step is a small function
// that drives the plug-in as a host would, prints what crossed and says whether
// the plug-in answered as expected; new steps go into the list without touching
// the others.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "dm_types.h"
#include "hostcommand_interfaces.h"
#include "sim/device/display_peer.h"
#include "sim/rigs/host_command_road.h"
#include "sim/rigs/listener_road.h"
#include "sim/host/vendor_usages.h"

namespace demo {

using SetLoggerFn = int(DM_CDECL*)(LogCallback);
using CanUnloadFn = int(DM_CDECL*)();

struct Exports {
    SetLoggerFn setLogger = nullptr;
    CanUnloadFn canUnload = nullptr;
    sim::GetHostCommandFn getHostCommand = nullptr;
    sim::GetDeviceEventsFn getDeviceEvents = nullptr;
    sim::GetDeviceListenerFn getDeviceListener = nullptr;
};

// A device that speaks vendor usages only: its host-command object is called
// directly and its reports are read and written at once, on the host thread.
struct VendorUsageDevice {
    std::unique_ptr<sim::VendorDevice> device;
    IHostCommandDisposable* command = nullptr;
    IDeviceSettings* settings = nullptr;
};

// What the steps share: the plug-in's exports and the devices they opened.
struct Context {
    Exports plugin;
    LogCallback logger = nullptr;
    VendorUsageDevice vendor;
    // The ZT device of the current steps, behind a simulated base.
    std::unique_ptr<sim::HostCommandRoad> zt;
    // The headset of the call-control steps, with its listener.
    std::unique_ptr<sim::ListenerRoad> callControl;
    // The base with a display, its display listener, and the display end of its HID pipe.
    std::unique_ptr<sim::ListenerRoad> display;
    std::unique_ptr<sim::DisplayPeer> displayPeer;
};

struct Step {
    std::string name;  // as a host developer says it, with the expected answer
    std::function<bool(Context&)> run;
};

// Every step in the order it runs.
std::vector<Step> allSteps();
// A call answered from the headset, muted from the host and from the headset, ended.
std::vector<Step> callControlSteps();
// The host's language on the display, and a display text confirmed by the talk button.
std::vector<Step> displaySteps();
// A headset connects behind a base, its settings are read through its facade, it disconnects.
std::vector<Step> connectedDeviceSteps();

// True when every check is; a braced list runs each of them, in order.
inline bool all(std::initializer_list<bool> checks) {
    bool ok = true;
    for (bool c : checks) ok = ok && c;
    return ok;
}

// Prints "got ..., expected ..." when they differ.
bool expect(const char* what, long long got, long long want);
bool expectText(const char* what, const std::string& got, const std::string& want);
bool expectBytes(const char* what, const std::vector<uint8_t>& got, const std::vector<uint8_t>& want);

std::string hex(const std::vector<uint8_t>& bytes);
// A report that crossed, with its length; then, when it completes a ZT packet,
// the packet decoded on one line (header fields and named elements).
void showReport(sim::HostCommandRoad::Crossing::Way way, const char* what, const std::vector<uint8_t>& report);
// The ZT packet decoded: header fields and the elements named.
std::string describePacket(const std::vector<uint8_t>& packet);
// Waits for the device's input thread, then shows every report that crossed
// since the last call, in the order they crossed; returns their directions,
// "out in" for one report each way.
std::string showWire(sim::HostCommandRoad& road);

}  // namespace demo
