// Test host: the device extension of a host that keeps the devices behind its
// bases the way a device manager does. An address handed over with
// addConnectedDevice (flag 1: the base reports a device, 0: it reports it
// gone) is acted on by the host's own thread, never inside the call: a new
// address is asked to create its device, which the host keeps and answers
// finds with; a gone one has its device released (the device then asks the
// host to drop it). The host owns every address handed to it.
//
//   sim::ConnectedHost host;
//   manager.ext = &host;                     // what getDeviceExt answers
//   base.sendEvent(0x0C00, {sim::zt::u8(1)});
//   host.waitIdle();
//   IConnectedDevice* headset = host.device({0x10, 0, 0, 0});
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "connected_interfaces.h"
#include "frame/timing.h"
#include "host_device.h"

namespace sim {

class ConnectedHost final : public IDeviceBaseExt, public IDeviceExtInternal, public IDeviceExt {
public:
    // Its threads act on the announcements, each taking the next in order.
    explicit ConnectedHost(int threads = 1);
    // Stops its threads, then releases the devices it still keeps and the addresses.
    ~ConnectedHost();
    ConnectedHost(const ConnectedHost&) = delete;
    ConnectedHost& operator=(const ConnectedHost&) = delete;

    // True once every announcement so far has been acted on.
    bool waitIdle(dm::Millis limit = dm::Millis{15000});
    // The kept device at the route, or null (borrowed: valid while kept).
    IConnectedDevice* device(const std::vector<uint8_t>& route) const;
    size_t deviceCount() const;
    // Every kept device, in the order they were created (borrowed).
    std::vector<IConnectedDevice*> devices() const;

    // Creates inside addConnectedDevice, on the caller's thread, as a careless host would.
    bool createInsideAdd = false;
    // What removeChildConnectedDevice answers (a host that keeps answering 0 has children for ever).
    std::atomic<int> removeChildAnswer{1};
    // Runs inside removeConnectedDevice, after the device was dropped (on the caller's thread).
    std::function<void()> onRemove;

    struct Counts {
        int added = 0;             // announcements with flag 1
        int gone = 0;              // announcements with flag 0 acted on (the device released)
        int created = 0;           // creations that gave a device
        int failed = 0;            // creations that gave null
        int removedByDevice = 0;   // removeConnectedDevice calls
        int notified = 0;          // notifyDeviceEvent calls
        int childRemovals = 0;     // removeChildConnectedDevice calls
    };
    Counts counts() const;
    // How long each creation took, in order.
    std::vector<dm::Millis> creationTimes() const;

    // IDeviceBaseExt
    int deviceBaseExtSlot0() override { return 0; }
    // IDeviceExtInternal
    int extInternalSlot0() override { return 0; }
    int extInternalSlot1() override { return 0; }
    int extInternalSlot2() override { return 0; }
    int extInternalSlot3() override { return 0; }
    int extInternalSlot4() override { return 0; }
    int extInternalSlot5() override { return 0; }
    int extInternalSlot6() override { return 0; }
    int findConnectedDevice(IConnectedDeviceAddress* address, IConnectedDevice** out) override;
    int addConnectedDevice(IConnectedDeviceAddress* address, int flag) override;
    int removeChildConnectedDevice(IConnectedDeviceAddress* address, IConnectedDevice** out) override;
    int removeConnectedDevice(IConnectedDeviceAddress* address, int flag) override;
    int notifyDeviceEvent(DeviceNotifyRecord* record) override;
    // IDeviceExt
    int deviceExtSlot0() override { return 0; }
    int getConnectedDevices(IConnectedDeviceList** out) override;

private:
    struct Kept {
        IConnectedDeviceAddress* address;  // the host's own
        IConnectedDevice* device;
    };
    void run();
    void create(IConnectedDeviceAddress* address);
    void gone(IConnectedDeviceAddress* address);
    void keep(IConnectedDeviceAddress* address);  // the host owns it from now on

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<Kept> kept_;
    std::vector<IConnectedDeviceAddress*> owned_;
    Counts counts_;
    std::vector<dm::Millis> creationTimes_;
    int busy_count_ = 0;
    std::vector<std::thread> threads_;
};

}  // namespace sim
