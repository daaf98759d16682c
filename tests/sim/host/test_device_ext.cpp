/*
 * Implements a host double that scripts its answers and logs what it was asked. Each recorded
 * interface call fills an ExtCall, copies any address argument while it is still valid, looks up
 * the scripted status for its slot, works out its answer and appends the record to calls_. One
 * non-recursive mutex guards the lists and the status map, so helpers that lock it run outside any
 * locked block, as do the test hooks and the calls into address objects.
 */
#include "sim/host/test_device_ext.h"

#include <algorithm>

namespace sim {

// ---- TestConnectedDevice ----

TestConnectedDevice::TestConnectedDevice(IConnectedDeviceAddress* address, int32_t id)
    : productId(id), address_(address) {}

TestConnectedDevice::~TestConnectedDevice() {
    if (address_) address_->Release();
}

// The pointer is written whatever the status, so with the defaults a caller gets null together
// with 1.
int TestConnectedDevice::getDeviceSettings(IConnectedDeviceSettings** out) {
    if (out) *out = settings;
    return settingsStatus;
}

// The callback list's own codes stay inside: 4 becomes 0 and any other answer becomes 1.
int TestConnectedDevice::regCbConnectedDevice(IConnectedDeviceCallback* callback) {
    return callbacks_.subscribe(callback) == 4 ? 0 : 1;
}

int TestConnectedDevice::unregCbConnectedDevice(IConnectedDeviceCallback* callback) {
    return callbacks_.cancel_subscription(callback) == 4 ? 0 : 1;
}

// Each call makes a fresh clone, so address_ stays with this device for the release in its
// destructor.
IConnectedDeviceAddress* TestConnectedDevice::getAddress() { return address_ ? address_->clone() : nullptr; }

bool TestConnectedDevice::onHostDeviceRemoved(IDevice*, bool* stillInUse) {
    if (stillInUse) *stillInUse = false;
    return true;
}

// ---- TestDeviceExt ----


TestDeviceExt::~TestDeviceExt() { releaseAll(); }

// Scripted statuses, known devices, queued children and hooks survive this; only the records and
// the addresses go.
void TestDeviceExt::releaseAll() {
    std::vector<IConnectedDeviceAddress*> owned, clones;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The records point at the clones and owned addresses released below, so they must go too.
        calls_.clear();
        owned.swap(owned_);
        clones.swap(clones_);
    }
    // Released after the lock is dropped, so a Release that calls back into this object cannot
    // deadlock.
    for (auto* a : owned) a->Release();
    for (auto* a : clones) a->Release();
}

void TestDeviceExt::failSlot(int slot, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (status == 0)
        failing_.erase(slot);
    else
        failing_[slot] = status;
}

int TestDeviceExt::statusOf(int slot) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = failing_.find(slot);
    return it == failing_.end() ? 0 : it->second;
}

void TestDeviceExt::addDevice(TestConnectedDevice* device) {
    std::lock_guard<std::mutex> lock(mutex_);
    devices_.push_back(device);
}

void TestDeviceExt::removeDevice(TestConnectedDevice* device) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Drops every entry for the device, even if it was added more than once.
    devices_.erase(std::remove(devices_.begin(), devices_.end(), device), devices_.end());
}

void TestDeviceExt::queueRemovedChildren(std::vector<IConnectedDevice*> devices) {
    std::lock_guard<std::mutex> lock(mutex_);
    removedChildren_.insert(removedChildren_.end(), devices.begin(), devices.end());
}

std::vector<ExtCall> TestDeviceExt::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<ExtCall> TestDeviceExt::callsTo(int slot) const {
    std::vector<ExtCall> out;
    for (auto& c : calls())
        if (c.slot == slot) out.push_back(c);
    return out;
}

void TestDeviceExt::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

std::vector<IConnectedDeviceAddress*> TestDeviceExt::ownedAddresses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return owned_;
}

// A null address still gives a copy, with all its fields empty, so a record shows that the call
// came with null.
AddressCopy TestDeviceExt::copyOf(IConnectedDeviceAddress* address) {
    AddressCopy copy;
    copy.given = address;
    if (!address) return copy;
    copy.clone = address->clone();
    copy.port = address->getPort();
    copy.flag1 = address->getAddressFlag1();
    copy.hostDevice = address->getHostDevice();
    if (copy.clone) {
        std::lock_guard<std::mutex> lock(mutex_);
        clones_.push_back(copy.clone);
    }
    return copy;
}

// Runs on the thread that made the interface call, which is why the thread id can be taken here.
void TestDeviceExt::push(ExtCall call) {
    call.thread = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
}

// A scripted status wins over both onFind and the device list: after failSlot(kFind, 5) the call
// returns 5, leaves out untouched and never runs the hook.
int TestDeviceExt::findConnectedDevice(IConnectedDeviceAddress* address, IConnectedDevice** out) {
    ExtCall call;
    call.slot = kFind;
    call.address = copyOf(address);
    call.result = statusOf(kFind);
    if (call.result == 0) {
        IConnectedDevice* found = nullptr;
        if (onFind) {
            call.result = onFind(address, &found);
        } else {
            std::vector<TestConnectedDevice*> devices;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Works on a copy of the list so that isEqual runs without the lock held.
                devices = devices_;
            }
            // Stays 1 when no device matches.
            call.result = 1;
            for (auto* d : devices)
                if (address && d->address() && d->address()->isEqual(address)) {
                    found = d;
                    call.result = 0;
                    break;
                }
        }
        if (call.result == 0 && out) *out = found;
        call.answered = call.result == 0 ? found : nullptr;
    }
    const int result = call.result;
    // The record is added last, so calls that onFind makes into this object appear before this
    // one.
    push(std::move(call));
    return result;
}

int TestDeviceExt::addConnectedDevice(IConnectedDeviceAddress* address, int flag) {
    ExtCall call;
    call.slot = kAdd;
    call.address = copyOf(address);
    call.flag = flag;
    call.result = statusOf(kAdd);
    // The host keeps the address whatever it answers: the plug-in never releases it.
    if (address) {
        std::lock_guard<std::mutex> lock(mutex_);
        owned_.push_back(address);
    }
    const int result = call.result;
    push(std::move(call));
    // Runs after the record is stored, with no lock held, and also when the answer is a failure;
    // the hook can already see this add in calls().
    if (onAdd) onAdd(address, flag);
    return result;
}

int TestDeviceExt::removeChildConnectedDevice(IConnectedDeviceAddress* address, IConnectedDevice** out) {
    ExtCall call;
    call.slot = kRemoveChild;
    call.address = copyOf(address);
    call.result = statusOf(kRemoveChild);
    // A scripted failure consumes nothing from the queue. Otherwise the front entry is handed out
    // whatever the address: with A and B queued, three calls answer A, B and then status 1.
    if (call.result == 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (removedChildren_.empty()) {
            call.result = 1;
        } else {
            call.answered = removedChildren_.front();
            removedChildren_.erase(removedChildren_.begin());
            if (out) *out = call.answered;
        }
    }
    const int result = call.result;
    push(std::move(call));
    return result;
}

// Only records the call: devices_ is untouched, so a find still answers the device until
// removeDevice is called.
int TestDeviceExt::removeConnectedDevice(IConnectedDeviceAddress* address, int flag) {
    ExtCall call;
    call.slot = kRemove;
    call.address = copyOf(address);
    call.flag = flag;
    call.result = statusOf(kRemove);
    const int result = call.result;
    push(std::move(call));
    return result;
}

int TestDeviceExt::notifyDeviceEvent(DeviceNotifyRecord* record) {
    ExtCall call;
    call.slot = kNotify;
    // Copied by value because the record belongs to the caller; a null one leaves the field empty.
    if (record) call.record = *record;
    call.result = statusOf(kNotify);
    const int result = call.result;
    push(std::move(call));
    return result;
}

int TestDeviceExt::getConnectedDevices(IConnectedDeviceList** out) {
    ExtCall call;
    call.slot = kExtGetConnectedDevices;
    call.result = statusOf(kExtGetConnectedDevices);
    // The list is a snapshot, so later adds and removes don't change it. The caller owns it and
    // must call release(), which deletes it.
    if (call.result == 0 && out) {
        std::lock_guard<std::mutex> lock(mutex_);
        *out = new ConnectedDeviceList(std::vector<IConnectedDevice*>(devices_.begin(), devices_.end()));
    }
    const int result = call.result;
    push(std::move(call));
    return result;
}

}  // namespace sim
