/*
 * Creates, describes and removes the object that stands for a device reached through a base.
 * Creation registers a fresh object, negotiates the ZT version through the base's host command,
 * waits until setZTMetaData sets the connected flag, and keeps only phones and nodes that list the
 * product-id setting. The getters then ask the base's device settings, and several keep the first
 * good answer under lock_. A Usage of settings_ marks work in progress: removal destroys the
 * object at once when no use is left, otherwise the last use does it through the hook set in the
 * constructor. After either path has run, no member may be touched.
 */
#include "connected/connected_device.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>
#include <vector>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/thread/locks.hpp>

#include "connected/registry.h"
#include "frame/host_type_names.h"
#include "frame/library_thread.h"
#include "frame/log.h"
#include "frame/timing.h"
#include "frame/xcptnet.h"
#include "hostcommand/device_queries.h"
#include "hostcommand/host_command.h"
#include "zt/session/device_settings.h"
#include "zt/session/input_thread.h"
#include "zt/session/process_state.h"

namespace {
constexpr const char* kCreate = "ZTConnectedDevice::createConnectedDevice";
// Looked up in the metadata's settings set. A node that lists it is never taken for a phone, and a
// node that is neither a phone nor lists it is refused at creation.
constexpr uint16_t kUsbProductIdSetting = 0x0A02;
// Counted in DMChar, not bytes, as is the headset name's capacity below.
constexpr size_t kProductNameScratch = 200;
constexpr unsigned kHeadsetNameCapacity = 256;
// Also the smallest buffer getSerialNumber accepts.
constexpr size_t kSerialNumberBytes = 16;

using Lock = boost::lock_guard<boost::recursive_mutex>;

// The address object's identity as the creation's lines show it.
std::string addressText(const void* address) {
    std::ostringstream text;
    text << address;
    return text.str();
}

void logCreation(int level, const std::string& text) {
    if (level == 4) {
        dm::whenLogging([&] {
            std::ostringstream line;
            line << text;
            logStreamInfo(line, kCreate, "<>");
        });
    } else {
        dm::logBuilt(level, text, kCreate);
    }
}

bool listed(const std::set<uint16_t>& ids, uint16_t id) { return ids.count(id) != 0; }

// The host's answer, a status, mapped to the slot's: a null list answer (0)
// is an illegal argument, one not there (1) not found, one done (4) success.
int subscriptionResult(int listResult) {
    switch (listResult) {
        case 0: return DM_RESULT_ILLEGAL_ARGUMENT;
        case 1: return DM_RESULT_NOT_FOUND;
        case 4: return DM_RESULT_SUCCESS;
        // Any other answer, 2 or 3 for example, becomes a plain failure.
        default: return DM_RESULT_FAIL;
    }
}

// Lets a unique_ptr give an address back through Release instead of delete, so that each early
// return in decideHeadset gives the parent address back too.
struct ReleaseAddress {
    void operator()(IConnectedDeviceAddress* address) const {
        if (address) address->Release();
    }
};
}  // namespace

// The address is copied twice, once for the device and once for its settings, so a change to one
// copy does not reach the other. Removal therefore has to clear the host devices in both.
ZTConnectedDevice::ZTConnectedDevice(const ZTConnectedDeviceAddress& address)
    : address_(std::make_shared<ZTConnectedDeviceAddress>(address)),
      settings_(std::make_shared<ZTConnectedDeviceAddress>(address)) {
    // Runs when the last use ends after a removal. The flag tells destroy whether it is being
    // called on the settings' own worker thread, where a direct delete would not do.
    settings_.setIdleAfterRemoval([this](bool onWorker) { destroy(onWorker); });
}

// Failed creation and removal may have unregistered the device already, so the registry call has
// to accept one that is no longer listed.
ZTConnectedDevice::~ZTConnectedDevice() {
    // A device the host deletes itself must not stay findable.
    dm::connected::unregisterDevice(*address_, this);
}

// Deletes the object, so a caller must not touch a member afterwards. On the worker thread the
// delete is passed to another thread, because the destructor would otherwise have the worker join
// itself.
void ZTConnectedDevice::destroy(bool onWorker) {
    if (!onWorker) {
        delete this;
        return;
    }
    try {
        dm::startLibraryThread([this] { delete this; }).detach();
    } catch (...) {
        // No thread to be had: the device stays, counted, rather than join its own thread.
        dm::logLine(2, " No thread to destroy a removed connected device", "ZTConnectedDevice::destroy");
    }
}

// ---- creation and the registry ----

ZTConnectedDevice* ZTConnectedDevice::createConnectedDevice(ZTConnectedDeviceAddress* address) {
    DM_TRACE(kCreate);
    if (!address) {
        dm::logLine(2, " Invalid address", kCreate);
        return nullptr;
    }
    // The metadata arrives on the input-report thread: waiting for it there
    // would stall every device for the whole wait.
    if (dm::zt::onInputReportThread()) {
        dm::logLine(2, " Refused on the input-report thread", kCreate);
        return nullptr;
    }
    dm::connected::installHooks();
    // Declared before the operation lock: when the base's end waits for this
    // use, it runs once the lock is given back (its worker may need the lock).
    std::optional<ZTConnectedDeviceAddress::HostCommandUse> base;
    // Held until the return, metadata wait included, so a creation on another thread waits for
    // this one to finish. Being declared after base, it is released before base is.
    std::lock_guard<dm::zt::OperationMutex> operation(dm::zt::state().deviceOperationMutex);

    auto* device = new ZTConnectedDevice(*address);
    // Registered before the negotiation starts, because the metadata may arrive while that call is
    // still running and the object has to be findable by then.
    dm::connected::registerDevice(*address, device);
    // Shared exit for failures before the device is accepted. It unregisters first, so that no
    // lookup returns an object about to be deleted; a null line skips the log.
    auto fail = [&](const char* line) -> ZTConnectedDevice* {
        if (line) dm::logLine(2, line, kCreate);
        dm::connected::unregisterDevice(*address, device);
        device->destroy(false);
        return nullptr;
    };

    // Kept in base for the rest of the creation, so the host command stays in use through the wait
    // and the calls after it.
    const auto& host = base.emplace(address->getHostCommand());
    if (!host) return fail(" Invalid BaseHostCommand2");
    int version = 0;
    const int negotiated = host->ztDeviceSettings().ZTHostVersionNegotiation(&version, address->ztAddress());
    // Only these two answers end the creation here. With any other status it goes on to the wait,
    // and the arrival of the metadata decides.
    if (negotiated == DM_RESULT_NOT_SUPPORTED || negotiated == DM_RESULT_NO_RESPONSE)
        return fail(" ZTHostVersionNegotiation respose error");
    // Decided by the flag alone: metadata that came at any moment before the
    // deadline counts, and a spurious wake-up does not end the wait.
    if (!device->waitUntilConnected()) return fail(" ZTHostVersionNegotiation timed out waiting for response");
    // The registration made above covers just the negotiation and the wait, so it is taken back on
    // success as well.
    dm::connected::unregisterDevice(*address, device);

    const std::string text = addressText(address);
    bool accepted = true;
    {
        // This block must end before the destroy below: the usage refers to settings_, a member of
        // the device that would be deleted.
        Usage usage(device->settings_);
        device->setZTProtocolVersion(version);
        const bool phone = device->isMobilePhone();
        if (phone) {
            // The base's call-control commands address the phone from now on.
            if (const auto own = device->baseHostCommand(usage)) own->setATDTarget(device->settings_.makeTarget());
        } else if (!listed(device->settings_.metadata()->settings, kUsbProductIdSetting)) {
            // The refused node's session is closed while the device still exists, since the target
            // is built from its settings.
            host->ztDeviceSettings().ZTCloseSession(device->settings_.makeTarget());
            logCreation(2, "Discovered ZT node that is not a HS or mobile phone or dongle at" + text +
                               ".Could not connect to device");
            accepted = false;
        }
        // The status is not needed: if this fails the map stays empty, and ensureTechnologies asks
        // again at the first query.
        if (accepted) device->populateConnectionTechnologies();
    }
    if (!accepted) {
        device->destroy(false);
        return nullptr;
    }
    logCreation(4, "ZTHostVersionNegotiation to address " + text + " is successful.");
    return device;
}

// Returns true once the metadata is in, false at the deadline. lock_ must not be held by the
// caller: it is recursive, the wait gives back one level only, and setZTMetaData could then never
// get in to set the flag.
bool ZTConnectedDevice::waitUntilConnected() {
    const auto deadline = dm::Clock::now() + dm::timing().metadataWait;
    boost::unique_lock<boost::recursive_mutex> lock(lock_);
    while (!connected_) {
        // Worked out anew each round from the fixed deadline, so repeated wake-ups do not lengthen
        // the total wait.
        const auto left = std::chrono::duration_cast<dm::Millis>(deadline - dm::Clock::now());
        if (left.count() <= 0) return false;
        connectedCondition_.timed_wait(lock, boost::posix_time::milliseconds(left.count()));
    }
    return true;
}

ZTConnectedDevice* ZTConnectedDevice::findConnectedDevice(const std::shared_ptr<ZTAddress>& address,
                                                          IDevice* hostDevice) {
    return dm::connected::findRegistered(address, hostDevice);
}

void ZTConnectedDevice::setZTMetaData(const DeviceMetadata& metadata) {
    DM_TRACE("ZTConnectedDevice::setZTMetaData");
    {
        // Metadata and flag change under one lock, so a waiter that sees connected_ also finds the
        // metadata. setConnected locks again on the same thread, which is why the mutex has to be
        // recursive.
        Lock lock(lock_);
        settings_.setMetadata(metadata);
        setConnected(true);
    }
    // Notified after the lock is given back, so the woken thread does not block on it straight
    // away.
    connectedCondition_.notify_all();
}

void ZTConnectedDevice::setZTProtocolVersion(int version) {
    DM_TRACE("ZTConnectedDevice::setZTProtocolVersion");
    Lock lock(lock_);
    version_ = version;
}

// Sets the flag without waking anyone; the notification for a creation in progress comes from
// setZTMetaData.
void ZTConnectedDevice::setConnected(bool connected) {
    DM_TRACE("ZTConnectedDevice::setConnected");
    Lock lock(lock_);
    connected_ = connected;
}

// Reads the same flag as IsConnected, so it turns false on removal even though the metadata was
// received.
bool ZTConnectedDevice::hasMetadata() {
    Lock lock(lock_);
    return connected_;
}

int ZTConnectedDevice::protocolVersion() {
    Lock lock(lock_);
    return version_;
}

// The result is empty when there is no host device or no live host command, so callers test it
// first. They also keep it in a local while they use the base.
ZTConnectedDeviceAddress::HostCommandUse ZTConnectedDevice::baseHostCommand(const Usage& usage) const {
    return ZTConnectedDeviceAddress::hostCommandOf(usage.ownHostDevice());
}

// ---- release and removal ----

void ZTConnectedDevice::Release() {
    xcptnet([&] {
        // With an alternate device that differs from the own host, the call does nothing and the
        // device stays. A null alternate, or one equal to the host, goes on to the removal.
        IDevice* alternate = address_->getAlternateDevice();
        IDevice* host = address_->ownHostDevice();
        if (alternate && alternate != host) return;
        dm::logLine(4, "ZTConnectedDevice Release ", "ZTConnectedDevice::Release");
        bool stillInUse = false;
        // Passing the address's own host satisfies the host check in the removal. The object may
        // be gone on return, so nothing follows.
        onHostDeviceRemoved(host, &stillInUse);
    });
}

// Returns true only for the call that carries out the removal. A call for another host, or a
// second one, returns false and reports not in use.
bool ZTConnectedDevice::onHostDeviceRemoved(IDevice* hostDevice, bool* stillInUse) {
    return xcptnet([&] {
        if (stillInUse) *stillInUse = false;
        if (hostDevice != address_->ownHostDevice()) return false;
        // A host that releases the device from inside its own remove calls
        // must not run a second removal.
        if (removing_.exchange(true)) return false;
        setConnected(false);
        // The steps that need the base are skipped when it is gone; the
        // device still goes once it is no longer used.
        // Held to the block's end: a host that releases the base from inside
        // its remove calls has it end there, after them.
        if (const auto host = address_->getHostCommand()) {
            // Undoes the setATDTarget that creation makes for a phone.
            host->clearATDTarget(address_->ztAddress());
            IDeviceManager* manager = hostDevice ? hostDevice->getDeviceManager() : nullptr;
            if (manager) {
                // The worker is stopped before the host is asked to drop the children and the
                // device itself.
                settings_.stopWorker();
                if (auto* ext = dm::platform::hostCast<IDeviceExtInternal>(manager->getDeviceExt(hostDevice, 0))) {
                    // Done before the host's remove calls, so a lookup made during them does not
                    // find this device. When the extension is not there, the destructor does it.
                    dm::connected::unregisterDevice(*address_, this);
                    // Children go before the device itself. Each round asks the host to remove one
                    // more child, and the first non-zero status ends the loop; the cap stops a
                    // host that keeps answering 0.
                    int rounds = 0;
                    for (IConnectedDevice* child = nullptr; rounds < kMaxChildRemovals; ++rounds, child = nullptr)
                        if (ext->removeChildConnectedDevice(address_.get(), &child) != 0) break;
                    if (rounds == kMaxChildRemovals)
                        dm::logLine(3, " The host kept removing child devices; stopped", "ZTConnectedDevice::onHostDeviceRemoved");
                    ext->removeConnectedDevice(address_.get(), 1);
                }
            }
        }
        // Removed, still used and addresses cleared as one step: a slot that
        // starts after it sees the removal.
        const bool used = settings_.markRemoved([this] {
            // Both copies made in the constructor are cleared; otherwise the settings would still
            // point to the host device after the device's own address had let go of it.
            address_->forgetHostDevices();
            if (settings_.address()) settings_.address()->forgetHostDevices();
        });
        // Written before destroy, since the caller's flag is the only word it gets on whether the
        // object outlives this call.
        if (stillInUse) *stillInUse = used;
        // Still used: the last use destroys it (the facade's hook).
        if (!used) destroy(false);
        // A constant on purpose of safety for the lifetime: the object may be deleted by now, here
        // or by its last use on another thread.
        return true;
    });
}

void* ZTConnectedDevice::deletingDestructor(unsigned flags) {
    // Bit 0 decides whether the memory is freed too. Without it only the destructor runs and the
    // storage stays with the caller. The returned pointer is then just a value, not a usable
    // object.
    if (flags & 1) {
        delete this;
    } else {
        this->~ZTConnectedDevice();
    }
    return this;
}

// ---- identity ----

int32_t ZTConnectedDevice::getProductID() {
    return xcptnet([&]() -> int32_t {
        Usage usage(settings_);
        DM_TRACE("ZTConnectedDevice::getProductID");
        return readProductId(usage);
    });
}

// Zero stands for "not known": a failed read returns 0, and the next call asks the base again.
// lock_ is not held during the base call, so a slow reply does not block the other getters.
int ZTConnectedDevice::readProductId(const Usage& usage) {
    {
        Lock lock(lock_);
        if (productId_ != 0) return productId_;
    }
    const auto host = baseHostCommand(usage);
    if (!host) return 0;
    uint16_t id = 0;
    const int32_t value = host->ztDeviceSettings().getUSBPIDX(&id, settings_.makeTarget()) == 0 ? id : 0;
    Lock lock(lock_);
    productId_ = value;
    return value;
}

int32_t ZTConnectedDevice::getVendorID() { return kVendorId; }

// Fills name only on success. The first non-empty name is kept for later calls, while the caller
// gets the one just read.
int ZTConnectedDevice::readProductName(const Usage& usage, DMString& name) {
    const auto host = baseHostCommand(usage);
    if (!host) return DM_RESULT_FAIL;
    ZTDeviceSettings& base = host->ztDeviceSettings();
    std::vector<DMChar> scratch(kProductNameScratch, 0);
    const unsigned capacity = static_cast<unsigned>(scratch.size());
    int status = base.getProductName2X(scratch.data(), capacity, settings_.makeTarget());
    if (status != 0) {
        // Cleared again so that nothing the first attempt wrote can show up behind a shorter name
        // from the second.
        std::fill(scratch.begin(), scratch.end(), 0);
        status = base.getProductNameX(scratch.data(), capacity, settings_.makeTarget());
    }
    if (status != 0) return status;
    name = boundedWide(scratch.data(), scratch.size());
    Lock lock(lock_);
    if (productName_.empty()) productName_ = name;
    return 0;
}

int ZTConnectedDevice::getProductName(DMChar* buffer, unsigned capacity) {
    return DM_xcptnet([&] {
        Usage usage(settings_);
        DM_TRACE("ZTConnectedDevice::getProductName");
        if (!buffer) return int(DM_RESULT_BUFFER_TOO_SMALL);
        DMString name;
        {
            Lock lock(lock_);
            name = productName_;
        }
        if (name.empty())
            if (int status = readProductName(usage, name)) return status;
        // Room for the terminator is required: a name of 5 characters needs a capacity of 6, and
        // with 5 the call fails before writing anything.
        if (name.size() >= capacity) return int(DM_RESULT_BUFFER_TOO_SMALL);
        std::copy(name.begin(), name.end(), buffer);
        buffer[name.size()] = 0;
        return 0;
    });
}

int ZTConnectedDevice::getSerialNumber(uint8_t* buffer, int32_t size) {
    return DM_xcptnet([&] {
        Usage usage(settings_);
        DM_TRACE("ZTConnectedDevice::getSerialNumber");
        if (!buffer || size < static_cast<int32_t>(kSerialNumberBytes)) return int(DM_RESULT_BUFFER_TOO_SMALL);
        {
            Lock lock(lock_);
            if (serialNumber_) {
                std::memcpy(buffer, serialNumber_->data(), kSerialNumberBytes);
                return 0;
            }
        }
        const auto host = baseHostCommand(usage);
        if (!host) return int(DM_RESULT_FAIL);
        // The reply goes into a local block first, so a failed read leaves the caller's buffer
        // untouched.
        std::array<uint8_t, kSerialNumberBytes> block{};  // zeroed: a short reply leaves no stale bytes
        uint32_t length = static_cast<uint32_t>(block.size());
        if (int status = host->ztDeviceSettings().getMorelGUIDX(block.data(), &length, settings_.makeTarget()))
            return status;
        {
            Lock lock(lock_);
            if (!serialNumber_) serialNumber_ = block;
        }
        // The smaller of the two sizes is copied, so a reported length above 16 cannot read past
        // the block.
        std::memcpy(buffer, block.data(), std::min<size_t>(length, block.size()));
        return 0;
    });
}

// Type 3 is cached after the first non-empty answer, type 9 builds its text from the four set-id
// values, and other types ask the base each time. The host command is needed even when the text is
// cached.
int ZTConnectedDevice::getFirmwareVersion(int32_t type, DMChar* buffer, unsigned capacity) {
    return DM_xcptnet([&] {
        Usage usage(settings_);
        const auto host = baseHostCommand(usage);
        if (!host) return int(DM_RESULT_FAIL);
        ZTDeviceSettings& base = host->ztDeviceSettings();
        DMString text;
        if (type == 3) {
            {
                Lock lock(lock_);
                text = firmwareVersion_;
            }
            if (text.empty()) {
                text = base.getFirmwareVersionX(settings_.makeTarget());
                Lock lock(lock_);
                if (firmwareVersion_.empty()) firmwareVersion_ = text;
            }
        } else if (type == 9) {
            uint16_t values[4] = {};
            if (base.getSetIDX(&values[0], &values[1], &values[2], &values[3], settings_.makeTarget()) == 0) {
                std::ostringstream joined;
                // Hexadecimal without padding: 1, 10, 255 and 0 give "1.a.ff.0".
                joined << std::hex << values[0] << '.' << values[1] << '.' << values[2] << '.' << values[3];
                text = asciiToWide(joined.str());
            }
        } else {
            text = base.getFirmwareVersionX(settings_.makeTarget());
        }
        // Also catches a failed set-id read, which leaves the text empty.
        if (text.empty()) return int(DM_RESULT_FAIL);
        if (!buffer || text.size() >= capacity) return int(DM_RESULT_BUFFER_TOO_SMALL);
        // The terminator comes from this fill, as the copy below writes none. The check above
        // leaves at least one zero after the text.
        std::fill(buffer, buffer + capacity, DMChar(0));
        std::copy(text.begin(), text.end(), buffer);
        return 0;
    });
}

int ZTConnectedDevice::getDeviceText(DMChar* buffer, uint32_t size) {
    return DM_xcptnet([&] {
        Usage usage(settings_);
        const auto host = baseHostCommand(usage);
        if (!host) return int(DM_RESULT_FAIL);
        return host->ztDeviceSettings().getDeviceTextX(buffer, size, settings_.makeTarget());
    });
}

int ZTConnectedDevice::getModelID(uint16_t* modelId) {
    return DM_xcptnet([&] {
        Usage usage(settings_);
        const auto host = baseHostCommand(usage);
        if (!host) return int(DM_RESULT_FAIL);
        return host->ztDeviceSettings().getModelIDX(modelId, settings_.makeTarget());
    });
}

// ---- facade, callbacks, state ----

int ZTConnectedDevice::getDeviceSettings(IConnectedDeviceSettings** out) {
    return DM_xcptnet([&] {
        DM_TRACE("ZTConnectedDevice::getDeviceSettings");
        if (!out) return int(DM_RESULT_ILLEGAL_ARGUMENT);
        // The pointer handed out counts as a use, so a removal in the meantime leaves the object
        // alive until that use is given back.
        settings_.addUse();
        *out = &settings_;
        return 0;
    });
}

int ZTConnectedDevice::regCbConnectedDevice(IConnectedDeviceCallback* callback) {
    if (!callback) return DM_RESULT_ILLEGAL_ARGUMENT;
    return DM_xcptnet([&] { return subscriptionResult(callbacks_.subscribe(callback)); });
}

int ZTConnectedDevice::unregCbConnectedDevice(IConnectedDeviceCallback* callback) {
    if (!callback) return DM_RESULT_ILLEGAL_ARGUMENT;
    return DM_xcptnet([&] { return subscriptionResult(callbacks_.cancel_subscription(callback)); });
}

bool ZTConnectedDevice::IsConnected() {
    return xcptnet([&] {
        DM_TRACE("ZTConnectedDevice::IsConnected");
        Lock lock(lock_);
        return connected_;
    });
}

bool ZTConnectedDevice::isMobilePhone() {
    return xcptnet([&] {
        // A non-zero product id rules a phone out. An id that could not be read is 0 as well, so
        // the metadata then decides.
        if (getProductID() != 0) return false;
        const MetadataSnapshot metadata = settings_.metadata();
        const auto& c = metadata->commands;
        // Two commands are required, plus either a pair or a single alternative: 0E04, 0E06 and
        // 0E08 pass, whereas 0E04, 0E06 and 0E0C without 0E0E do not.
        const bool callControl = listed(c, 0x0E04) && listed(c, 0x0E06) &&
                                 ((listed(c, 0x0E0C) && listed(c, 0x0E0E)) || listed(c, 0x0E08));
        return callControl && !listed(metadata->settings, kUsbProductIdSetting);
    });
}

bool ZTConnectedDevice::isHeadset() {
    return xcptnet([&] {
        Usage usage(settings_);
        {
            Lock lock(lock_);
            // headset_ has three values: 0 for no, 1 for yes, 2 for undecided. Undecided is
            // answered with false but not stored, so the next call tries again.
            if (headset_ != 2) return headset_ == 1;
        }
        int decision = 2;
        // Called without lock_, because it asks the base and possibly another device, which takes
        // its own lock.
        decideHeadset(usage, decision);
        Lock lock(lock_);
        if (decision != 2) headset_ = decision;
        return decision == 1;
    });
}

// First asks what the upstream parent reports for this device's port, then falls back on product
// id and name. When it returns false, decision is left as it was.
bool ZTConnectedDevice::decideHeadset(const Usage& usage, int& decision) {
    IDevice* hostDevice = usage.ownHostDevice();
    IDeviceManager* manager = hostDevice ? hostDevice->getDeviceManager() : nullptr;
    if (!manager) return false;
    auto* ext = dm::platform::hostCast<IDeviceExtInternal>(manager->getDeviceExt(hostDevice, 0));
    std::unique_ptr<IConnectedDeviceAddress, ReleaseAddress> parent(address_->getUpStreamParentAddress());
    if (parent) {
        auto* parentAddress = dm::ownObject<ZTConnectedDeviceAddress>(parent.get());
        // A parent that is not our own address type ends the attempt undecided; the name is not
        // tried.
        if (!parentAddress || !parentAddress->ztAddress()) return false;
        const auto host = baseHostCommand(usage);
        if (!host) return false;
        const uint8_t port = address_->getPort();
        int state = 0;
        // Starts as a failure, so an upstream device that cannot be found leads on to the name
        // check.
        int status = DM_RESULT_FAIL;
        const ZTAddressPtr root = host->ztDeviceSettings().getRootAddress();
        // If the parent is the root address, the base itself knows the port's state; otherwise the
        // connected device in between is looked up and asked.
        if (root && parentAddress->ztAddress()->equals(*root)) {
            status = host->ztDeviceSettings().connectionTechnologyState(port, &state);
        } else {
            if (!ext) return false;
            IConnectedDevice* found = nullptr;
            if (ext->findConnectedDevice(parent.get(), &found) == 0)
                if (auto* upstream = dm::ownObject<ZTConnectedDevice>(found))
                    status = upstream->connectionTechnologyState(port, &state);
        }
        if (status == 0) {
            // A port the upstream device does not list comes back as state 0 with success, so it
            // settles the answer as "no headset" instead of leaving it open.
            decision = state == 3 && !isMobilePhone() ? 1 : 0;
            return true;
        }
    }
    if (dm::isProductIdInGroup(readProductId(usage))) {
        DMChar name[kHeadsetNameCapacity] = {};
        if (getProductName(name, kHeadsetNameCapacity) == 0) {
            // Case is ignored: "USB" gives 0, and any other name gives 1.
            decision = boost::algorithm::iequals(wideToAscii(boundedWide(name, kHeadsetNameCapacity)), "usb") ? 0 : 1;
            return true;
        }
    }
    return false;
}

IConnectedDeviceAddress* ZTConnectedDevice::getAddress() {
    // Each call makes a new address object, which the receiver has to give back.
    return xcptnet([&]() -> IConnectedDeviceAddress* { return new ZTConnectedDeviceAddress(*address_); });
}

ZTConnectedDevice::Callbacks* ZTConnectedDevice::getConnectedDeviceCallbacks() { return &callbacks_; }

// ---- connection technologies ----

int ZTConnectedDevice::populateConnectionTechnologies() {
    DM_TRACE("ZTConnectedDevice::populateConnectionTechnologies");
    Usage usage(settings_);
    const auto host = baseHostCommand(usage);
    if (!host) return DM_RESULT_FAIL;
    std::vector<uint8_t> technologies, states;
    if (int status = host->ztDeviceSettings().getConnectionTechnologies(technologies, states, settings_.makeTarget()))
        return status;
    Lock lock(lock_);
    // Pairs the two lists by index up to the shorter one: with 3 technologies and 2 states, the
    // third is not recorded. Entries already in the map are overwritten, not removed.
    for (size_t i = 0, n = std::min(technologies.size(), states.size()); i < n; ++i) technologies_[technologies[i]] = states[i];
    return 0;
}

// An empty map means "not loaded yet", so a device that reports no technologies is asked again
// each time. The unnamed parameter makes callers hold a usage.
int ZTConnectedDevice::ensureTechnologies(const Usage&) {
    {
        Lock lock(lock_);
        if (!technologies_.empty()) return 0;
    }
    return populateConnectionTechnologies();
}

int ZTConnectedDevice::connectionTechnologyState(int technology, int* state) {
    return DM_xcptnet([&] {
        Usage usage(settings_);
        if (int status = ensureTechnologies(usage)) return status;
        if (!state) return int(DM_RESULT_ILLEGAL_ARGUMENT);
        Lock lock(lock_);
        // Only the low byte is looked up, so 0x103 finds the entry for 3. A technology not listed
        // gives state 0 and success.
        auto it = technologies_.find(static_cast<uint8_t>(technology));
        *state = it == technologies_.end() ? 0 : it->second;
        return 0;
    });
}

bool ZTConnectedDevice::isTechnologyActive(uint8_t technology) {
    return xcptnet([&] {
        Usage usage(settings_);
        if (ensureTechnologies(usage) != 0) return false;
        Lock lock(lock_);
        auto it = technologies_.find(technology);
        // An unlisted technology counts as active here, although connectionTechnologyState reports
        // 0 for it. Only a failed load, or a listed state of 3, 8 or 9, gives false.
        if (it == technologies_.end()) return true;
        return it->second != 3 && it->second != 8 && it->second != 9;
    });
}
