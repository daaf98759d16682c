#include "connected/connected_device_settings_core.h"

#include <utility>

namespace {
// Held by a posted job: its end (run or dropped) takes the job off the count.
struct PendingToken {
    explicit PendingToken(std::atomic<int>& count) : count_(count) { ++count_; }
    ~PendingToken() { --count_; }
    PendingToken(const PendingToken&) = delete;
    PendingToken& operator=(const PendingToken&) = delete;
    std::atomic<int>& count_;
};
}  // namespace

ConnectedSettingsCore::ConnectedSettingsCore(std::shared_ptr<ZTConnectedDeviceAddress> address)
    : address_(std::move(address)),
      metadata_(std::make_shared<const DeviceMetadata>()),
      worker_(std::make_unique<ActiveObjExt>()) {
    if (address_) ztAddress_ = address_->ztAddress();
}

ConnectedSettingsCore::~ConnectedSettingsCore() {
    joinWorker();
    // Targets still held elsewhere keep their snapshot; the facade lets its own go.
    MetadataSnapshot last;
    std::lock_guard<std::mutex> lock(metadataMutex_);
    last.swap(metadata_);
}

void ConnectedSettingsCore::joinWorker() {
    // Stops and joins; queued jobs are dropped here, before any state they reach goes.
    worker_.reset();
    std::lock_guard<std::mutex> lock(workerTargetMutex_);
    workerTarget_.reset();
}

ConnectedSettingsCore::ZTConnectedDeviceSettingsUsage::ZTConnectedDeviceSettingsUsage(ConnectedSettingsCore& core,
                                                                                       bool onWorker)
    : core_(core), onWorker_(onWorker) {
    std::lock_guard<std::mutex> lock(core_.inUseMutex_);
    ++core_.inUse_;
    removed_ = core_.removed_;
    if (!removed_ && core_.address_) {
        hostDevice_ = core_.address_->getHostDevice();
        ownHostDevice_ = core_.address_->ownHostDevice();
    }
}

ConnectedSettingsCore::ZTConnectedDeviceSettingsUsage::~ZTConnectedDeviceSettingsUsage() {
    std::function<void(bool)> hook;
    {
        std::lock_guard<std::mutex> lock(core_.inUseMutex_);
        --core_.inUse_;
        hook = core_.takeIdleHookLocked(onWorker_);
    }
    // The hook may destroy the facade: nothing of it is touched after.
    if (hook) hook(onWorker_);
}

void ConnectedSettingsCore::setMetadata(const DeviceMetadata& metadata) {
    // Copied once, outside the lock; the old snapshot goes (when no target
    // holds it) after the lock is released.
    MetadataSnapshot next = std::make_shared<const DeviceMetadata>(metadata);
    std::lock_guard<std::mutex> lock(metadataMutex_);
    metadata_.swap(next);
}

MetadataSnapshot ConnectedSettingsCore::metadata() const {
    std::lock_guard<std::mutex> lock(metadataMutex_);
    return metadata_;
}

ZTTarget ConnectedSettingsCore::makeTarget() const {
    auto target = std::make_shared<ZTConnectedDeviceData>();
    if (ztAddress_) target->address = ztAddress_->clone();
    target->metadata = metadata();
    return target;
}

void ConnectedSettingsCore::addUse() {
    std::lock_guard<std::mutex> lock(countMutex_);
    ++useCount_;
}

void ConnectedSettingsCore::releaseUse() {
    std::function<void(bool)> hook;
    {
        std::lock_guard<std::mutex> inUse(inUseMutex_);
        {
            std::lock_guard<std::mutex> count(countMutex_);
            // More releases than hand-outs must not pin the device for ever.
            if (useCount_ > 0) --useCount_;
        }
        hook = takeIdleHookLocked(false);
    }
    if (hook) hook(false);
}

int32_t ConnectedSettingsCore::getUseCount() {
    std::lock_guard<std::mutex> lock(countMutex_);
    return useCount_;
}

bool ConnectedSettingsCore::isInUse() {
    std::lock_guard<std::mutex> lock(inUseMutex_);
    return inUseLocked(false);
}

bool ConnectedSettingsCore::inUseLocked(bool onWorker) {
    if (inUse_ > 0) return true;
    // On the worker thread the caller is the job that ends.
    if (onWorker) return false;
    if (worker_ && worker_->isBusy()) return true;
    // A queued job counts until it has run; after the stop it never will.
    return !workerStopped_ && pendingJobs_ > 0;
}

bool ConnectedSettingsCore::idleLocked(bool onWorker) {
    if (inUseLocked(onWorker)) return false;
    std::lock_guard<std::mutex> count(countMutex_);
    return useCount_ == 0;
}

void ConnectedSettingsCore::stopWorker() {
    workerStopped_ = true;
    if (worker_) worker_->stop();
}

void ConnectedSettingsCore::post(std::function<void()> job) {
    auto token = std::make_shared<PendingToken>(pendingJobs_);
    worker_->queue().Enqueue([token, job = std::move(job)] { job(); });
}

bool ConnectedSettingsCore::markRemoved(const std::function<void()>& forget) {
    std::lock_guard<std::mutex> lock(inUseMutex_);
    removed_ = true;
    if (forget) forget();
    const bool used = !idleLocked(false);
    // Not used: the caller ends the device now, so no later end of a use may.
    if (!used) handedOver_ = true;
    return used;
}

std::function<void(bool)> ConnectedSettingsCore::takeIdleHookLocked(bool onWorker) {
    if (!removed_ || handedOver_ || !idleLocked(onWorker)) return {};
    handedOver_ = true;
    return idleHook_;
}

bool ConnectedSettingsCore::isRemoved() {
    std::lock_guard<std::mutex> lock(inUseMutex_);
    return removed_;
}

void ConnectedSettingsCore::setIdleAfterRemoval(std::function<void(bool onWorker)> hook) {
    std::lock_guard<std::mutex> lock(inUseMutex_);
    idleHook_ = std::move(hook);
}
