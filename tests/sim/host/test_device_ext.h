// Test host: the device extension (IDeviceBaseExt, IDeviceExtInternal and
// IDeviceExt in one object, as the test manager's getDeviceExt hands it out)
// and a connected device a test can let it find.
//
// The extension records every call with copies of what it got (addresses are
// lent only for the call, so it keeps its own clone and the address's port,
// flag and host device as read during the call). It takes over the addresses
// given to addConnectedDevice, whatever it answers, and releases them when it
// dies. Any of its slots can be made to fail.
//
//   sim::TestDeviceExt ext;
//   manager.ext = &ext;                          // getDeviceExt answers it
//   ext.addDevice(&headset);                     // found by address equality
//   ext.failSlot(sim::TestDeviceExt::kAdd, 1);   // addConnectedDevice answers 1
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "connected_interfaces.h"
#include "event_records.h"
#include "events/event_lists.h"
#include "host_device.h"

namespace sim {

// What the double read of an address during the call.
struct AddressCopy {
    IConnectedDeviceAddress* given = nullptr;  // as handed in; valid after the call only when owned
    IConnectedDeviceAddress* clone = nullptr;  // the double's own copy (owned), null when clone() gave none
    uint8_t port = 0;
    uint8_t flag1 = 0;
    IDevice* hostDevice = nullptr;
};

struct ExtCall {
    int slot = 0;                                // the IDeviceExtInternal slot (IDeviceExt slots: kExt...)
    std::optional<AddressCopy> address;
    int flag = 0;                                // add and remove
    std::optional<DeviceNotifyRecord> record;    // notifyDeviceEvent
    IConnectedDevice* answered = nullptr;        // find and removeChild: the device written out
    int result = 0;
    std::thread::id thread;
};

// A connected device as a host keeps it: its address (owned), its product id
// and its own list of IConnectedDeviceCallback, which the plug-in fires.
class TestConnectedDevice final : public IConnectedDeviceInternal {
public:
    using Callbacks = ::detail::ObservableBase<IConnectedDeviceCallback, IConnectedDeviceCallback*>;

    // Takes over the address (released with the device); may be null.
    explicit TestConnectedDevice(IConnectedDeviceAddress* address = nullptr, int32_t productId = 0x0131);
    ~TestConnectedDevice();
    TestConnectedDevice(const TestConnectedDevice&) = delete;
    TestConnectedDevice& operator=(const TestConnectedDevice&) = delete;

    IConnectedDeviceAddress* address() const { return address_; }
    Callbacks& callbacks() { return callbacks_; }

    void Release() override {}
    int32_t getProductID() override { return productId; }
    int32_t getVendorID() override { return 0x047F; }
    int getProductName(DMChar*, unsigned) override { return 1; }
    int getSerialNumber(uint8_t*, int32_t) override { return 1; }
    int getFirmwareVersion(int32_t, DMChar*, unsigned) override { return 1; }
    int getDeviceText(DMChar*, uint32_t) override { return 1; }
    int getModelID(uint16_t*) override { return 1; }
    int getDeviceSettings(IConnectedDeviceSettings** out) override;
    int regCbConnectedDevice(IConnectedDeviceCallback* callback) override;
    int unregCbConnectedDevice(IConnectedDeviceCallback* callback) override;
    bool IsConnected() override { return true; }
    bool isMobilePhone() override { return mobilePhone; }
    bool isHeadset() override { return !mobilePhone; }
    IConnectedDeviceAddress* getAddress() override;
    Callbacks* getConnectedDeviceCallbacks() override { return &callbacks_; }
    bool onHostDeviceRemoved(IDevice*, bool* stillInUse) override;
    bool isTechnologyActive(uint8_t) override { return true; }
    void* deletingDestructor(unsigned) override { return this; }

    int32_t productId;
    bool mobilePhone = false;
    // What getDeviceSettings hands out and answers.
    IConnectedDeviceSettings* settings = nullptr;
    int settingsStatus = 1;

private:
    IConnectedDeviceAddress* address_;
    Callbacks callbacks_;
};

// The list IDeviceExt::getConnectedDevices hands out: a copy, released by its slot 0.
class ConnectedDeviceList final : public IConnectedDeviceList {
public:
    explicit ConnectedDeviceList(std::vector<IConnectedDevice*> devices) : devices_(std::move(devices)) {}
    void release() override { delete this; }
    IConnectedDevice* next() override { return at_ < devices_.size() ? devices_[at_++] : nullptr; }
    int count() override { return static_cast<int>(devices_.size()); }

private:
    std::vector<IConnectedDevice*> devices_;
    size_t at_ = 0;
};

class TestDeviceExt final : public IDeviceBaseExt, public IDeviceExtInternal, public IDeviceExt {
public:
    // Slot ids of failSlot and ExtCall::slot: the IDeviceExtInternal slots, and
    // IDeviceExt's own offset by 100. IDeviceExt slot 2 shares the find of
    // IDeviceExtInternal slot 7 (one name, one body) and records as kFind.
    static constexpr int kFind = 7;
    static constexpr int kAdd = 8;
    static constexpr int kRemoveChild = 9;
    static constexpr int kRemove = 10;
    static constexpr int kNotify = 11;
    static constexpr int kExtGetConnectedDevices = 101;  // IDeviceExt slot 1

    TestDeviceExt() = default;
    ~TestDeviceExt();  // releases the addresses it took over and its clones
    TestDeviceExt(const TestDeviceExt&) = delete;
    TestDeviceExt& operator=(const TestDeviceExt&) = delete;

    // The slot answers `status` from now on (0 makes it succeed again); a
    // failing find or removeChild writes no device.
    void failSlot(int slot, int status = 1);

    // Devices the finds answer: the first whose address isEqual the asked one
    // (borrowed; remove them before they die).
    void addDevice(TestConnectedDevice* device);
    void removeDevice(TestConnectedDevice* device);
    // When set, answers the finds instead of the device list.
    std::function<int(IConnectedDeviceAddress*, IConnectedDevice**)> onFind;
    // Devices removeChildConnectedDevice hands out one per call (then 1).
    void queueRemovedChildren(std::vector<IConnectedDevice*> devices);
    // Runs inside addConnectedDevice after the copy was made (on the caller's thread).
    std::function<void(IConnectedDeviceAddress*, int)> onAdd;

    std::vector<ExtCall> calls() const;
    std::vector<ExtCall> callsTo(int slot) const;
    void clearCalls();
    // Releases the addresses taken over and copied so far and forgets every
    // call: a rig that outlives many runs keeps nothing from one to the next.
    void releaseAll();
    // Addresses handed over by addConnectedDevice, in order.
    std::vector<IConnectedDeviceAddress*> ownedAddresses() const;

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
    AddressCopy copyOf(IConnectedDeviceAddress* address);
    int statusOf(int slot) const;
    void push(ExtCall call);

    mutable std::mutex mutex_;
    std::vector<ExtCall> calls_;
    std::map<int, int> failing_;
    std::vector<TestConnectedDevice*> devices_;
    std::vector<IConnectedDevice*> removedChildren_;
    std::vector<IConnectedDeviceAddress*> owned_;   // from addConnectedDevice
    std::vector<IConnectedDeviceAddress*> clones_;  // the copies in calls_
};

}  // namespace sim
