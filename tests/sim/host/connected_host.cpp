/*
 * Takes device announcements from bases and acts on them on worker threads, with one mutex
 * guarding the job queue, the kept devices and the counters. addConnectedDevice queues a job, run
 * takes it and calls create or gone, and these change the list that the find and list calls read.
 * One condition variable serves both directions: it wakes workers for a job or the stop, and
 * waitIdle when a job ends. Devices are created and released with the mutex free, because they may
 * call back into the host and the mutex is not recursive.
 */
#include "sim/host/connected_host.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "zt/session/connected_address.h"
#include "sim/host/test_device_ext.h"
#include "zt/wire/address.h"

namespace sim {

namespace {
// Null equals nothing, not even another null, so a lookup with a null address finds no device.
bool same(IConnectedDeviceAddress* a, IConnectedDeviceAddress* b) { return a && b && a->isEqual(b); }
}  // namespace

ConnectedHost::ConnectedHost(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

ConnectedHost::~ConnectedHost() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so that a worker between testing its condition and going to sleep
        // cannot miss the wake-up.
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& t : threads_) t.join();
    std::vector<Kept> kept;
    {
        // The list is swapped out first because a device being released may call
        // removeConnectedDevice, which takes this same mutex.
        std::lock_guard<std::mutex> lock(mutex_);
        kept.swap(kept_);
    }
    for (auto& k : kept)
        if (k.device) k.device->Release();
    // One release per hand-over: an address announced twice stands in owned_ twice.
    for (auto* a : owned_) a->Release();
}

void ConnectedHost::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        // Stopping wins over waiting work: jobs still queued are dropped unrun, and their
        // addresses are released through owned_.
        if (stopping_) return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // Raised before the lock is let go. Otherwise waitIdle could see an empty queue while the
        // last job is still running.
        ++busy_count_;
        lock.unlock();
        job();
        lock.lock();
        --busy_count_;
        changed_.notify_all();  // under the lock, for the same reason
    }
}

bool ConnectedHost::waitIdle(dm::Millis limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return jobs_.empty() && busy_count_ == 0; });
}

// Does not lock; the caller holds mutex_.
void ConnectedHost::keep(IConnectedDeviceAddress* address) {
    if (address) owned_.push_back(address);
}

void ConnectedHost::create(IConnectedDeviceAddress* address) {
    const auto start = std::chrono::steady_clock::now();
    IConnectedDevice* device = address->createConnectedDevice();
    // Taken before the lock, so waiting for the mutex does not count as creation time.
    const auto took = std::chrono::duration_cast<dm::Millis>(std::chrono::steady_clock::now() - start);
    std::lock_guard<std::mutex> lock(mutex_);
    creationTimes_.push_back(took);
    if (!device) {
        ++counts_.failed;
        return;
    }
    ++counts_.created;
    // Only from here on do lookups find the device, so a search made during its own creation
    // misses it.
    kept_.push_back({address, device});
}

void ConnectedHost::gone(IConnectedDeviceAddress* address) {
    IConnectedDevice* device = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return same(k.address, address); });
        if (it != kept_.end()) {
            device = it->device;
            // Lookups stop finding it before it goes.
            kept_.erase(it);
        }
    }
    if (device) device->Release();
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted after Release has returned, and also when no kept device matched.
    ++counts_.gone;
}

IConnectedDevice* ConnectedHost::device(const std::vector<uint8_t>& route) const {
    ZTConnectedDeviceAddress key(std::make_shared<ZTType1Address>(route));
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& k : kept_)
        if (k.address->isEqual(&key)) return k.device;
    return nullptr;
}

std::vector<IConnectedDevice*> ConnectedHost::devices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<IConnectedDevice*> out;
    for (const auto& k : kept_) out.push_back(k.device);
    return out;
}

size_t ConnectedHost::deviceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return kept_.size();
}

ConnectedHost::Counts ConnectedHost::counts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_;
}

std::vector<dm::Millis> ConnectedHost::creationTimes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return creationTimes_;
}

// Answers 0 when found and 1 when not, leaving *out untouched on a miss. A null out just asks
// whether the device is there.
int ConnectedHost::findConnectedDevice(IConnectedDeviceAddress* address, IConnectedDevice** out) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& k : kept_)
        if (same(k.address, address)) {
            if (out) *out = k.device;
            return 0;
        }
    return 1;
}

int ConnectedHost::addConnectedDevice(IConnectedDeviceAddress* address, int flag) {
    if (!address) return 1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Ownership comes first, for either flag. The queued job holds a bare pointer, which stays
        // valid because addresses are released only after the threads are joined.
        keep(address);
        if (flag) ++counts_.added;
    }
    if (flag && createInsideAdd) {
        create(address);
        return 0;
    }
    // Notified under the lock: once the job has run, the host may be destroyed.
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back([this, address, flag] { flag ? create(address) : gone(address); });
    changed_.notify_all();
    return 0;
}

int ConnectedHost::removeChildConnectedDevice(IConnectedDeviceAddress*, IConnectedDevice**) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++counts_.childRemovals;
    return removeChildAnswer.load();
}

int ConnectedHost::removeConnectedDevice(IConnectedDeviceAddress* address, int) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++counts_.removedByDevice;
        // Drops the entry without releasing the device. During the Release in gone the entry is
        // already out, so nothing matches then.
        kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return same(k.address, address); }),
                    kept_.end());
    }
    // Called with the mutex free, so the callback may query the host.
    if (onRemove) onRemove();
    return 0;
}

int ConnectedHost::notifyDeviceEvent(DeviceNotifyRecord*) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++counts_.notified;
    return 0;
}

int ConnectedHost::getConnectedDevices(IConnectedDeviceList** out) {
    if (!out) return 1;
    std::vector<IConnectedDevice*> devices;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copies the pointers under the lock; later changes to kept_ do not show in the list
        // handed out.
        for (const auto& k : kept_) devices.push_back(k.device);
    }
    *out = new ConnectedDeviceList(std::move(devices));
    return 0;
}

}  // namespace sim
