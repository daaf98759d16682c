// A simulated ZT device whose base answers through the host-command object's
// receive path: the input pump joins each packet's fragments and hands the
// packet to IDeviceSettings::setData with data type 10, on the pump's thread,
// where a host's input-report thread would call the events object.
//
//   sim::HostCommandRoad road;
//   road.base.root().setSetting(0x0F16, {sim::zt::u8(2)});
//   IHostCommandDisposable* command = GetHostCommand(road.device.get());
//   road.attach(settingsOf(command));
//   ...
//   road.detach();
//   command->Release();
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "settings_interfaces.h"
#include "sim/sim_base.h"

namespace sim {

struct HostCommandRoad {
    explicit HostCommandRoad(const ZtDeviceOptions& options = {});
    // Stops delivering before the base goes.
    ~HostCommandRoad();
    HostCommandRoad(const HostCommandRoad&) = delete;
    HostCommandRoad& operator=(const HostCommandRoad&) = delete;

    // Where packets go from now on.
    void attach(IDeviceSettings* settings) { sink_.store(settings); }
    // Drops packets from now on and waits until no delivery runs: call it
    // before the host-command object is released.
    void detach();

    // The packets handed on so far, each cut to its own length.
    std::vector<zt::Bytes> delivered() const;
    void clearDelivered();

    std::shared_ptr<TestDevice> device;
    SimBase base;

private:
    void deliver(const uint8_t* report, uint32_t length);  // on the pump thread only
    zt::Reassembler reassembler_;
    std::atomic<IDeviceSettings*> sink_{nullptr};
    mutable std::mutex mutex_;
    std::vector<zt::Bytes> delivered_;
};

}  // namespace sim
