/*
 * Maps a ZT address to the borrowed device object registered for it, so that metadata arriving
 * from the core reaches that object. A device is registered under its address, the core's two
 * hooks then store metadata in it or ask whether it has some, and unregistering drops the entry.
 * The registry's mutex is held for each access to the map, and metadataMutex is taken second,
 * inside it.
 */
#include "connected/registry.h"

#include <mutex>
#include <unordered_map>

#include "zt/session/connected_address.h"
#include "connected/connected_device.h"
#include "zt/session/connected_hooks.h"
#include "zt/session/process_state.h"

namespace dm::connected {
namespace {

using Key = std::shared_ptr<ZTConnectedDeviceAddress>;

struct KeyHash {
    size_t operator()(const Key& key) const {
        return key && key->ztAddress() ? key->ztAddress()->addressHash() : 0;
    }
};
// A null key equals nothing, not even another null, so a lookup with one finds no entry.
struct KeyEqual {
    bool operator()(const Key& a, const Key& b) const { return a && b && a->isEqual(b.get()); }
};

struct Registry {
    Registry() : devices(8) { devices.max_load_factor(1.0f); }
    std::unordered_map<Key, ZTConnectedDevice*, KeyHash, KeyEqual> devices;
};

// Built at load; guarded by connectedDeviceRegistryMutex of the process state.
Registry connectedDeviceRegistry;

std::recursive_mutex& registryMutex() { return dm::zt::state().connectedDeviceRegistryMutex; }

Key keyOf(const ZTAddressPtr& address) { return std::make_shared<ZTConnectedDeviceAddress>(address); }

// The caller holds the registry's mutex. The address alone is not enough: a device whose own
// address names another host device counts as not found.
ZTConnectedDevice* findLocked(const ZTAddressPtr& address, IDevice* hostDevice) {
    if (!address) return nullptr;
    auto it = connectedDeviceRegistry.devices.find(keyOf(address));
    if (it == connectedDeviceRegistry.devices.end() || !it->second) return nullptr;
    ZTConnectedDeviceAddress* own = it->second->addressObject();
    return own && own->ownHostDevice() == hostDevice ? it->second : nullptr;
}

bool deliver(const ZTAddressPtr& address, IDevice* hostDevice, const DeviceMetadata& metadata) {
    return deliverMetadata(address, hostDevice, metadata);
}

bool arrived(const ZTAddressPtr& address, IDevice* hostDevice) {
    std::lock_guard<std::recursive_mutex> lock(registryMutex());
    ZTConnectedDevice* device = findLocked(address, hostDevice);
    return device && device->hasMetadata();
}

}  // namespace

void registerDevice(const ZTConnectedDeviceAddress& address, ZTConnectedDevice* device) {
    auto key = std::make_shared<ZTConnectedDeviceAddress>(address.ztAddress());
    std::lock_guard<std::recursive_mutex> lock(registryMutex());
    // For an equal address the map keeps the first key object and replaces just the device, which
    // is why findLocked asks the device, not the key, for its host device.
    connectedDeviceRegistry.devices[key] = device;
}

void unregisterDevice(const ZTConnectedDeviceAddress& address, const ZTConnectedDevice* device) {
    std::lock_guard<std::recursive_mutex> lock(registryMutex());
    auto it = connectedDeviceRegistry.devices.find(keyOf(address.ztAddress()));
    // The device is compared because a later registration may have taken over the entry, which
    // must then stay.
    if (it != connectedDeviceRegistry.devices.end() && it->second == device) connectedDeviceRegistry.devices.erase(it);
}

ZTConnectedDevice* findRegistered(const ZTAddressPtr& address, IDevice* hostDevice) {
    std::lock_guard<std::recursive_mutex> lock(registryMutex());
    return findLocked(address, hostDevice);
}

bool deliverMetadata(const ZTAddressPtr& address, IDevice* hostDevice, const DeviceMetadata& metadata) {
    std::lock_guard<std::recursive_mutex> lock(registryMutex());
    ZTConnectedDevice* device = findLocked(address, hostDevice);
    if (!device) return false;
    std::lock_guard<std::mutex> metadataLock(dm::zt::state().metadataMutex);
    device->setZTMetaData(metadata);
    return true;
}

size_t registeredCount() {
    std::lock_guard<std::recursive_mutex> lock(registryMutex());
    return connectedDeviceRegistry.devices.size();
}

void installHooks() {
    // The hook's own function address serves as the mark that the hooks are in place.
    if (dm::zt::connectedDeviceHooks().deliverMetadata == &deliver) return;
    dm::zt::ConnectedDeviceHooks hooks;
    hooks.deliverMetadata = &deliver;
    hooks.metadataArrived = &arrived;
    dm::zt::setConnectedDeviceHooks(hooks);
}

}  // namespace dm::connected
