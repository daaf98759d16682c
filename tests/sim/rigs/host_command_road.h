// A simulated ZT device set up the way a host sets up a device: a host-command
// object from GetHostCommand, its settings table through the interface query,
// and a device-events object from GetDeviceEvents whose setInputReport gets the
// device's input reports one at a time on the base's input-report thread.
//
//   sim::HostCommandRoad road;
//   road.base.root().setSetting(0x0F16, {sim::zt::u8(2)});
//   road.open(&GetHostCommand, &GetDeviceEvents);  // or the plug-in's own exports
//   road.settings->getVOIPRing(&ring);
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "events_interfaces.h"
#include "hostcommand_interfaces.h"
#include "sim/device/sim_base.h"

namespace sim {

using GetHostCommandFn = IHostCommandDisposable*(DM_CDECL*)(IDevice*);
using GetDeviceEventsFn = IDeviceEventsDisposable*(DM_CDECL*)(IDevice*);

// The settings table of a host-command object, as a host reaches it: the
// object's IHostCommand, then its interface query. Null when any step fails.
IDeviceSettings* settingsOf(IHostCommandDisposable* command);

struct HostCommandRoad {
    explicit HostCommandRoad(const ZtDeviceOptions& options = {});
    ~HostCommandRoad();  // closes
    HostCommandRoad(const HostCommandRoad&) = delete;
    HostCommandRoad& operator=(const HostCommandRoad&) = delete;

    // False (and nothing left open) when an object or interface is missing.
    bool open(GetHostCommandFn getHostCommand, GetDeviceEventsFn getDeviceEvents);
    // Stops the input reports, then releases the events object and the host command.
    void close();
    // No report is handed to the events object from now on; one that is
    // being handed over goes on (a host's input thread racing its removal).
    void stopInput() { input_.store(nullptr); }

    // One report between the plug-in and the device. The journal is in the
    // order the reports crossed: an output report is entered before the base
    // sees it, an input report before setInputReport gets it.
    struct Crossing {
        enum class Way { Out, In };
        Way way;
        zt::Bytes report;
    };
    std::vector<Crossing> crossings() const;
    void clearCrossings();

    std::shared_ptr<TestDevice> device;
    SimBase base;
    IHostCommandDisposable* command = nullptr;
    IDeviceSettings* settings = nullptr;
    IDeviceEventsDisposable* events = nullptr;

private:
    void deliver(const uint8_t* report, uint32_t length);  // on the pump thread only
    void enter(Crossing::Way way, const uint8_t* report, size_t length);
    std::atomic<IDeviceEvents*> input_{nullptr};
    std::function<void(HidReportType, const Bytes&)> toBase_;
    mutable std::mutex mutex_;
    std::vector<Crossing> crossings_;
};

}  // namespace sim
