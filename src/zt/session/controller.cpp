/*
 * Keeps two flags for a device path, inited and disabled, in maps that one mutex guards, so they
 * survive the objects that set them. The host's add and remove callbacks reset or drop them;
 * settings objects set and read them through the remaining methods. The process's single
 * controller is made on first use and joins the first device manager it is offered, from which the
 * callbacks then come.
 */
#include "zt/session/controller.h"

#include "frame/log.h"
#include "frame/xcptnet.h"
#include "zt/session/process_state.h"

namespace {
// Host paths become map keys with the same bound the device-settings object reads them with.
DMString pathKey(const DMChar* path) { return boundedWide(path, dm::zt::kDevicePathCapacity); }
}  // namespace

ZTController::ZTController(IDeviceManager* manager) {
    DM_TRACE("ZTController::ZTController");
    attachManager(manager);
}

ZTController::~ZTController() = default;

void ZTController::attachManager(IDeviceManager* manager) {
    if (!manager) return;
    IDeviceManager* none = nullptr;
    // Of several threads offering a manager, only the one that swaps out null registers; later
    // managers are ignored, so the controller registers once.
    if (manager_.compare_exchange_strong(none, manager)) manager->registerCallback(this);
}

void ZTController::onDeviceAdded(IDevice* device, const DMChar* path) {
    DM_TRACE("ZTController::onDeviceAdded");
    xcptnet([&] {
        if (!device || !path) return;
        // Called before the lock: the host may call back into the plug-in here.
        device->deviceSlot0();
        DMString key = pathKey(path);
        std::lock_guard<std::mutex> lock(controllerMutex_);
        // A device that comes back starts afresh: not inited, and with any earlier disabling
        // forgotten.
        initedByPath_[key] = false;
        disabledByPath_.erase(key);
    });
}

void ZTController::onDeviceRemoved(const DMChar* path) {
    DM_TRACE("ZTController::onDeviceRemoved");
    xcptnet([&] {
        if (!path) return;
        DMString key = pathKey(path);
        std::lock_guard<std::mutex> lock(controllerMutex_);
        initedByPath_.erase(key);
        disabledByPath_.erase(key);
    });
}

void ZTController::onSystemSuspending() { DM_TRACE("ZTController::onSystemSuspending"); }

void ZTController::onSystemResuming() { DM_TRACE("ZTController::onSystemResuming"); }

void ZTController::onDeviceInit(const DMString& path) {
    DM_TRACE("ZTController::onDeviceInit");
    std::lock_guard<std::mutex> lock(controllerMutex_);
    initedByPath_[path] = true;
}

void ZTController::onDeviceClose(const DMString& path) {
    DM_TRACE("ZTController::onDeviceClose");
    std::lock_guard<std::mutex> lock(controllerMutex_);
    // The disabled flag stays as it is: closing a link does not enable it again.
    initedByPath_[path] = false;
}

bool ZTController::isDeviceInited(const DMString& path) {
    DM_TRACE("ZTController::isDeviceInited");
    std::lock_guard<std::mutex> lock(controllerMutex_);
    // A path not seen before reads as false, and the lookup stores that false entry for it.
    return initedByPath_[path];
}

void ZTController::disableZTCommunication(const DMString& path) {
    DM_TRACE("ZTController::disableZTCommunication");
    std::lock_guard<std::mutex> lock(controllerMutex_);
    disabledByPath_[path] = true;
}

void ZTController::enableZTCommunication(const DMString& path) {
    DM_TRACE("ZTController::enableZTCommunication");
    std::lock_guard<std::mutex> lock(controllerMutex_);
    disabledByPath_[path] = false;
}

bool ZTController::isZTEnabled(const DMString& path) {
    DM_TRACE("ZTController::isZTEnabled");
    std::lock_guard<std::mutex> lock(controllerMutex_);
    // No entry means enabled: a path is off only while an explicit disable stands.
    auto it = disabledByPath_.find(path);
    return it == disabledByPath_.end() || !it->second;
}

namespace dm::zt {
namespace {
std::shared_ptr<ZTController> instance(IDeviceManager* manager) {
    ProcessState& s = state();
    std::shared_ptr<ZTController> controller;
    {
        std::lock_guard<std::mutex> lock(s.ztControllerInstanceMutex);
        // Made without a manager, so the constructor makes no call to the host while this lock is
        // held.
        if (!s.ztControllerInstance) s.ztControllerInstance = std::make_shared<ZTController>(nullptr);
        // The copy keeps the controller alive for the caller after the lock is gone.
        controller = s.ztControllerInstance;
    }
    // Registration calls the host: outside the instance lock.
    if (manager) controller->attachManager(manager);
    return controller;
}
}  // namespace

std::shared_ptr<ZTController> controller() { return instance(nullptr); }

std::shared_ptr<ZTController> controllerFor(IDevice* device) {
    return instance(device ? device->getDeviceManager() : nullptr);
}

std::shared_ptr<ZTController> existingController() {
    ProcessState& s = state();
    std::lock_guard<std::mutex> lock(s.ztControllerInstanceMutex);
    return s.ztControllerInstance;
}
}  // namespace dm::zt
