// Per-device ZT link state that outlives the host's objects for a device:
// whether the link is initialised and whether ZT is switched off. One per process.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "frame/text.h"
#include "host_device.h"

class ZTController final : public IDeviceManagerCallback {
public:
    // Registers with the manager when one is given; the registration is never withdrawn.
    explicit ZTController(IDeviceManager* manager);
    ~ZTController();
    ZTController(const ZTController&) = delete;
    ZTController& operator=(const ZTController&) = delete;

    // IDeviceManagerCallback, called by the host.
    void onDeviceAdded(IDevice* device, const DMChar* path) override;  // 0
    void onDeviceRemoved(const DMChar* path) override;                 // 1
    void onSystemSuspending() override;                                // 2
    void onSystemResuming() override;                                  // 3

    void onDeviceInit(const DMString& path);
    void onDeviceClose(const DMString& path);
    bool isDeviceInited(const DMString& path);
    void disableZTCommunication(const DMString& path);
    void enableZTCommunication(const DMString& path);
    bool isZTEnabled(const DMString& path);

    // Registers with the first manager that turns up, once; a controller made
    // before any device offered a manager catches up this way.
    void attachManager(IDeviceManager* manager);
    IDeviceManager* manager() const { return manager_.load(); }

private:
    std::map<DMString, bool> initedByPath_;
    std::map<DMString, bool> disabledByPath_;
    std::atomic<IDeviceManager*> manager_{nullptr};
    std::mutex controllerMutex_;  // innermost: nothing else is taken or called under it
};

namespace dm::zt {
// The process's controller, made on first need (without a manager).
std::shared_ptr<ZTController> controller();
// As controller(), and registers it with the manager when it has none yet.
std::shared_ptr<ZTController> controllerFor(IDevice* device);
// The instance if one was made; tests look without creating.
std::shared_ptr<ZTController> existingController();
}  // namespace dm::zt
