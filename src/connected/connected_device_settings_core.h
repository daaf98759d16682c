// The bookkeeping of a connected device's settings facade: what keeps the
// device alive while it is used, its metadata and the facade's worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "zt/session/connected_address.h"
#include "connected_interfaces.h"
#include "frame/active_obj.h"
#include "zt/session/connected_device_data.h"

// In-use and use-count bookkeeping, metadata and the worker: everything of
// the facade but its slots.
class ConnectedSettingsCore {
public:
    explicit ConnectedSettingsCore(std::shared_ptr<ZTConnectedDeviceAddress> address);
    ~ConnectedSettingsCore();
    ConnectedSettingsCore(const ConnectedSettingsCore&) = delete;
    ConnectedSettingsCore& operator=(const ConnectedSettingsCore&) = delete;

    // Marks the facade in use for its lifetime. A guard made after the
    // removal says so; the caller then answers as for a removed device.
    class ZTConnectedDeviceSettingsUsage {
    public:
        explicit ZTConnectedDeviceSettingsUsage(ConnectedSettingsCore& core, bool onWorker = false);
        ~ZTConnectedDeviceSettingsUsage();
        ZTConnectedDeviceSettingsUsage(const ZTConnectedDeviceSettingsUsage&) = delete;
        ZTConnectedDeviceSettingsUsage& operator=(const ZTConnectedDeviceSettingsUsage&) = delete;

        bool removed() const { return removed_; }
        // The address's host device (the alternate one when set) as it was
        // when the guard was made; null once removed.
        IDevice* hostDevice() const { return hostDevice_; }
        // The host device without the alternate one, as getHostCommand uses it.
        IDevice* ownHostDevice() const { return ownHostDevice_; }

    private:
        ConnectedSettingsCore& core_;
        bool onWorker_;
        bool removed_ = false;
        IDevice* hostDevice_ = nullptr;
        IDevice* ownHostDevice_ = nullptr;
    };

    // The metadata store of the device's setZTMetaData: a new snapshot
    // replaces the current one, which targets already made keep.
    void setMetadata(const DeviceMetadata& metadata);
    // The metadata as it is now; never null.
    MetadataSnapshot metadata() const;
    // A target of this device: the metadata snapshot as it is now (shared,
    // not copied) and a clone of the ZT address.
    ZTTarget makeTarget() const;

    // getDeviceSettings raises the use count; slot 0 lowers it (never below 0).
    void addUse();
    void releaseUse();
    int32_t getUseCount();
    // A guard is alive, the worker runs a job, or a job waits on a running worker.
    bool isInUse();

    // Posts the worker's stop; jobs still queued are dropped, a running one ends.
    void stopWorker();
    // Posts a job to the worker; it counts as in use until it has run or
    // been dropped.
    void post(std::function<void()> job);

    const std::shared_ptr<ZTConnectedDeviceAddress>& address() const { return address_; }

    // The removal's last step, under the in-use lock as one step: marks the
    // facade removed, runs forget (which clears the host devices of the
    // device's and the facade's addresses) and answers whether the facade is
    // still in use or counted.
    bool markRemoved(const std::function<void()>& forget);
    bool isRemoved();
    // Called once, with no lock of the facade held, when a removed facade
    // stops being used (its last guard ends or its use count reaches 0); not
    // at all when markRemoved found it unused. onWorker
    // tells that the call comes on the facade's own worker thread, which must
    // not destroy the facade.
    void setIdleAfterRemoval(std::function<void(bool onWorker)> hook);

protected:
    // Stops and joins the worker and lets the worker target go; queued jobs are dropped.
    void joinWorker();

private:
    // The in-use lock held; onWorker: asked by the job that is ending.
    bool inUseLocked(bool onWorker);
    bool idleLocked(bool onWorker);
    // The hook, once, when a removed facade has just become idle.
    std::function<void(bool)> takeIdleHookLocked(bool onWorker);

    mutable std::mutex inUseMutex_;
    int inUse_ = 0;  // live guards
    bool removed_ = false;
    bool handedOver_ = false;  // the device's end is decided: the hook runs at most once
    std::mutex countMutex_;
    int32_t useCount_ = 0;
    std::shared_ptr<ZTConnectedDeviceAddress> address_;
    std::shared_ptr<ZTAddress> ztAddress_;  // set at construction only
    mutable std::mutex metadataMutex_;      // metadata_: replaced on the input-report thread
    MetadataSnapshot metadata_;
    std::atomic<int> pendingJobs_{0};
    std::atomic<bool> workerStopped_{false};
    std::function<void(bool)> idleHook_;  // inUseMutex_

protected:
    ZTTarget workerTarget_;  // worker thread and getData only, under workerTargetMutex_
    std::mutex workerTargetMutex_;

private:
    // Last: stopped and joined before anything the jobs reach goes.
    std::unique_ptr<ActiveObjExt> worker_;
};

