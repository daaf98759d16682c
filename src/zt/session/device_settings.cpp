/*
 * Runs the ZT link of one base: finds its output report and path, negotiates a protocol version
 * with the base or a device behind it, and closes sessions. InitDevice checks the controller's
 * flags for the path before it negotiates. A negotiation holds deviceOperationMutex throughout,
 * sends its request, then waits under responseMutex for the version reply and after it for the
 * metadata, taking receivedPacketsMutex only for short looks at the stored packets. The
 * input-report thread is turned away, since it must not wait for an exchange.
 */
#include "zt/session/device_settings.h"

#include <algorithm>
#include <sstream>

#include "zt/session/reassembly.h"
#include "frame/log.h"
#include "frame/xcptnet.h"
#include "zt/session/controller.h"
#include "zt/session/input_thread.h"
#include "zt/session/process_state.h"
#include "zt/wire/vendor_usages.h"

namespace {
constexpr const char* kNegotiation = "ZTDeviceSettings::ZTHostVersionNegotiation";
// Negotiation with a connected device: checks after the first wait.
constexpr int kNegotiationChecks = 7;

void info(const char* message, const char* function) { dm::logLine(4, message, function); }
void error(const char* message, const char* function) { dm::logLine(2, message, function); }

// deviceOperationMutex, except on the input-report thread, which must never wait
// for a lock that is held across an exchange.
class OperationLock {
public:
    // Deferred, so on the input-report thread the guard stays empty and its destructor unlocks
    // nothing.
    OperationLock() : lock_(dm::zt::state().deviceOperationMutex, std::defer_lock) {
        if (!dm::zt::onInputReportThread()) lock_.lock();
    }

private:
    std::unique_lock<dm::zt::OperationMutex> lock_;
};
}  // namespace

ZTDeviceSettings::ZTDeviceSettings(IDevice* device) : hostDevice(device) {
    rootAddress = std::make_shared<ZTType1Address>();
    std::lock_guard<dm::zt::OperationMutex> operation(dm::zt::state().deviceOperationMutex);
    dm::zt::controllerFor(device);
    if (device) {
        IDeviceAttributes* attributes = nullptr;
        if (device->getDeviceAttributes(&attributes) == 0 && attributes)
            ztOutputReport = attributes->createReport(HID_REPORT_OUTPUT);
        // False when there is no output report: the && keeps findReportId from being called on
        // null. Use ztReportId only when this is true.
        ztReportPresent =
            ztOutputReport && ztOutputReport->findReportId(dm::kVendorPage, dm::kUsageZTData, &ztReportId) == 0;
        DMChar buffer[dm::zt::kDevicePathCapacity] = {};
        // Cut at the same capacity as the paths in the controller's callbacks, so both sides
        // arrive at the same key.
        if (device->getDevicePath(buffer, dm::zt::kDevicePathCapacity) == 0)
            devicePath = boundedWide(buffer, dm::zt::kDevicePathCapacity);
    }
    // Must follow the path lookup: the object waited on is chosen by devicePath.
    responseReceived = &dm::zt::responseReceivedFor(devicePath);
}

// The caller owns the result; standalone_ is what lets Release and deletingDestructor free it.
ZTDeviceSettings* ZTDeviceSettings::createStandalone(IDevice* device) {
    auto* settings = new ZTDeviceSettings(device);
    settings->standalone_ = true;
    return settings;
}

ZTDeviceSettings::~ZTDeviceSettings() {
    DM_TRACE("ZTDeviceSettings::~ZTDeviceSettings");
    if (ztOutputReport) ztOutputReport->release();
}

void ZTDeviceSettings::Release() {
    // The embedded instance belongs to its host-command object.
    if (standalone_) delete this;
}

void* ZTDeviceSettings::deletingDestructor(unsigned flags) {
    // An embedded instance is left intact whatever the flags, as its memory is part of another
    // object.
    if (!standalone_) return this;
    if (flags & 1) {
        delete this;
    } else {
        this->~ZTDeviceSettings();
    }
    return this;
}

bool ZTDeviceSettings::hasZTInputRoom() {
    IDeviceAttributes* attributes = nullptr;
    if (!hostDevice || hostDevice->getDeviceAttributes(&attributes) != 0 || !attributes) return false;
    const DeviceCaps* caps = attributes->getCaps();
    return caps && dm::events::ZTReassembly::capFor(caps->inputReportLength) > 0;
}

bool ZTDeviceSettings::isZTSupported() {
    DM_TRACE("ZTDeviceSettings::isZTSupported");
    if (!hostDevice) return false;
    IDeviceAttributes* attributes = nullptr;
    return hostDevice->getDeviceAttributes(&attributes) == 0 && attributes &&
           attributes->hasUsage(dm::kVendorPage, dm::kUsageZTData);
}

void ZTDeviceSettings::ZTEnable(bool enable) {
    DM_TRACE("ZTDeviceSettings::ZTEnable");
    xcptnet([&] {
        auto controller = dm::zt::controller();
        if (enable) {
            controller->enableZTCommunication(devicePath);
        } else {
            controller->disableZTCommunication(devicePath);
        }
    });
}

int ZTDeviceSettings::InitDevice() {
    // Declared before the operation lock, so it is given up after that lock is released.
    const auto inUse = this->inUse();
    DM_TRACE("ZTDeviceSettings::InitDevice");
    return DM_xcptnet([&]() -> int {
        const char* fn = "ZTDeviceSettings::InitDevice";
        OperationLock operation;
        auto controller = dm::zt::controller();
        // Tested before the enabled flag: a path already inited reports success even while
        // disabled.
        if (controller->isDeviceInited(devicePath)) {
            info("Init: ZT Device already inited.", fn);
            return DM_RESULT_SUCCESS;
        }
        if (!controller->isZTEnabled(devicePath)) {
            info("Init: ZT Device disabled.", fn);
            return DM_RESULT_FAIL;
        }
        info("Init: ZT Device needs init.", fn);
        if (!isZTSupported()) return DM_RESULT_NOT_SUPPORTED;
        // Without room for a fragment's payload no reply could ever be joined:
        // every request would wait its whole limit.
        if (!hasZTInputRoom()) {
            error("Init: ZT input report too short for fragments.", fn);
            return DM_RESULT_FAIL;
        }
        // No address means the base itself. OperationLock is empty on the input-report thread, and
        // the negotiation then turns that thread away.
        return ZTHostVersionNegotiation(&protocolVersion, nullptr);
    });
}

int ZTDeviceSettings::ExitDevice() {
    return DM_xcptnet([&]() -> int {
        const char* fn = "ZTDeviceSettings::ExitDevice";
        OperationLock operation;
        auto controller = dm::zt::controller();
        // The reverse order of InitDevice: a disabled path fails here and keeps its inited mark.
        // Closing just clears that mark; nothing is sent to the device.
        if (!controller->isZTEnabled(devicePath)) {
            info("Exit: ZT Device disabled.", fn);
            return DM_RESULT_FAIL;
        }
        if (controller->isDeviceInited(devicePath)) {
            controller->onDeviceClose(devicePath);
            return DM_RESULT_SUCCESS;
        }
        dm::logLine(3, "Closing a closed device", fn);
        return DM_RESULT_FAIL;
    });
}

// The request goes to the base itself (no address) or to a device behind it;
// the two branches find the reply differently and agree on a version alike.
int ZTDeviceSettings::ZTHostVersionNegotiation(int* version, std::shared_ptr<ZTAddress> address) {
    const auto inUse = this->inUse();
    // Comes before the lock, so that this thread never blocks here on an exchange of another
    // device.
    if (dm::zt::onInputReportThread()) {
        error("Init: refused on the input-report thread.", kNegotiation);
        return DM_RESULT_FAIL;
    }
    auto& s = dm::zt::state();
    // InitDevice already holds this mutex on the same thread, so it has to be recursive.
    std::lock_guard<dm::zt::OperationMutex> operation(s.deviceOperationMutex);
    DeviceWaitingAdder waiting(this);

    ZTPacket request(address);
    request.setType(ZT_MSG_HOST_PROTOCOL_VERSION);
    // The first two values are the host's lowest and highest version; agreeVersion has the same 1
    // and 2 written in, so the two places must change together.
    request.addElement(ZTElement<uint8_t>::create(1));
    request.addElement(ZTElement<uint8_t>::create(2));
    request.addElement(ZTElement<uint8_t>::create(0));
    std::deque<uint8_t> queue;
    if (!serialize(request, queue)) return DM_RESULT_FAIL;

    const bool root = !address;
    // Read before sending: a reply stored before the wait begins then still counts as new. Read
    // afterwards, it could be missed and the wait would run its full step.
    const uint64_t seen = lockedStoreCount(root);
    sendPacket(dm::zt::kDirectionSend, queue);
    std::unique_lock<dm::zt::ResponseMutex> response(s.responseMutex);
    return root ? negotiateWithBase(version, response, seen) : negotiateBehindBase(version, address, response, seen);
}

int ZTDeviceSettings::negotiateWithBase(int* version, std::unique_lock<dm::zt::ResponseMutex>& response,
                                        uint64_t seen) {
    auto& s = dm::zt::state();
    const dm::Millis step = dm::timing().negotiationStep;
    if (!waitForStore(response, true, seen, step)) {
        error("Init: Protocol response not received. for root address ", kNegotiation);
        return DM_RESULT_NO_RESPONSE;
    }
    ZTPacket& matched = s.matchedResponsePacket;
    {
        // Lock order: responseMutex is already held and receivedPacketsMutex goes inside it. The
        // packet is copied, so the inner lock can be dropped before the reply is examined.
        std::lock_guard<std::mutex> received(s.receivedPacketsMutex);
        matched = s.rootPacketsByPath[devicePath];
    }
    // The base's latest packet: another kind than the version reply agrees on nothing.
    if (matched.getType() != ZT_MSG_PROTOCOL_VERSION) return DM_RESULT_NO_RESPONSE;
    if (int status = agreeVersion(matched, version)) return status;

    // The base's metadata marks the path inited; it may have come already.
    auto controller = dm::zt::controller();
    const bool inited = dm::zt::waitForResponse(*responseReceived, response, step,
                                                [&] { return controller->isDeviceInited(devicePath); });
    // The version has already been written by now, so a caller can find an agreed version beside a
    // failure status.
    if (!inited) {
        error("Init: Metadata not received.", kNegotiation);
        return DM_RESULT_FAIL;
    }
    return DM_RESULT_SUCCESS;
}

int ZTDeviceSettings::negotiateBehindBase(int* version, const std::shared_ptr<ZTAddress>& address,
                                          std::unique_lock<dm::zt::ResponseMutex>& response, uint64_t seen) {
    auto& s = dm::zt::state();
    const dm::Millis step = dm::timing().negotiationStep;
    // The result is not used: whether or not something was stored in time, the loop below looks
    // for itself.
    waitForStore(response, false, seen, step);
    ZTPacket& matched = s.matchedResponsePacket;
    bool found = false;
    // The first wait and one after each failed check make at most eight waits of one step: with a
    // step of 100 ms, about 800 ms before giving up.
    for (int check = 0; check < kNegotiationChecks && !found; ++check) {
        {
            std::lock_guard<std::mutex> received(s.receivedPacketsMutex);
            // Read under the same lock as the packets, so whatever is stored after this look
            // raises the count past `seen` and ends the next wait.
            seen = storeCount(false);
            auto it = packetsByAddress.find(address);
            if (it == packetsByAddress.end()) {
                error("Init: Protocol response vector not found in receivedPacketForAddress", kNegotiation);
            } else {
                auto& packets = it->second.packets;
                auto reply = std::find_if(packets.begin(), packets.end(),
                                          [](const ZTPacket& p) { return p.getType() == ZT_MSG_PROTOCOL_VERSION; });
                if (reply != packets.end()) {
                    matched = *reply;
                    // Copied first, as erasing invalidates `reply`; removed so that a later
                    // negotiation cannot match this old answer.
                    packets.erase(reply);
                    found = true;
                    break;
                }
                error("Init: Protocol response not received in receivedPacketForAddress ", kNegotiation);
            }
        }
        waitForStore(response, false, seen, step);
    }
    // What arrived during the last wait is not looked at.
    if (!found) return DM_RESULT_NOT_SUPPORTED;
    if (int status = agreeVersion(matched, version)) return status;

    // Metadata that came in the same burst as the version reply has already
    // been handed to the waiting device: no wait for a notification then.
    const auto arrived = dm::zt::connectedDeviceHooks().metadataArrived;
    const bool metadata =
        arrived ? dm::zt::waitForResponse(*responseReceived, response, step, [&] { return arrived(address, hostDevice); })
                : dm::zt::waitForResponse(*responseReceived, response, step);
    if (!metadata) {
        error("Init: Metadata not received.", kNegotiation);
        return DM_RESULT_FAIL;
    }
    return DM_RESULT_SUCCESS;
}

// The host speaks versions 1 to 2: the highest both speak, else -1 and 5.
int ZTDeviceSettings::agreeVersion(const ZTPacket& reply, int* version) {
    const auto lowestSent = reply.carriedValue<uint8_t>(0);
    const auto highestSent = reply.carriedValue<uint8_t>(1);
    // A reply that ended before its versions agrees on nothing.
    if (!lowestSent || !highestSent) return DM_RESULT_FAIL;
    const int lowest = *lowestSent;
    const int highest = *highestSent;
    // The highest common version is the smaller of the two upper ends, provided the ranges meet. A
    // device range of 1 to 4 gives min(4, 2) = 2, and 0 to 1 gives 1; 3 to 5 starts above 2 and
    // gives -1.
    const int agreed = (highest < 1 || lowest > 2) ? -1 : std::min(highest, 2);
    // Also written when there is no common version, as -1; a reply cut short leaves it untouched.
    if (version) *version = agreed;
    return agreed == -1 ? DM_RESULT_NOT_SUPPORTED : DM_RESULT_SUCCESS;
}

int ZTDeviceSettings::ZTCloseSession(ZTTarget target) {
    return DM_xcptnet([&]() -> int {
        // A target without an address means the base, addressed by rootAddress rather than by null
        // as in the negotiation.
        std::shared_ptr<ZTAddress> address = target && target->address ? target->address : rootAddress;
        dm::whenLogging([&] {
            std::ostringstream line;
            line << "Sending ZT Close session to address." << static_cast<const void*>(address.get());
            logStreamInfo(line, "ZTDeviceSettings::ZTCloseSession", "<>");
        });
        DeviceWaitingAdder waiting(this);
        ZTPacket packet(address);
        packet.setType(ZT_MSG_CLOSE_SESSION);
        std::deque<uint8_t> queue;
        if (!serialize(packet, queue)) return DM_RESULT_FAIL;
        // A deque is not contiguous, and setZTData takes a pointer and a length.
        std::vector<uint8_t> bytes(queue.begin(), queue.end());
        return setZTData(dm::zt::kDirectionSend, bytes.data(), static_cast<int>(bytes.size()));
    });
}

std::shared_ptr<ZTAddress> ZTDeviceSettings::getRootAddress() const { return rootAddress; }

void ZTDeviceSettings::addWaitingDevice() {
    auto& s = dm::zt::state();
    std::lock_guard<std::recursive_mutex> lock(s.waitingDevicesMutex);
    s.waitingDevices.push_back(hostDevice);
}

void ZTDeviceSettings::removeWaitingDevice() {
    auto& s = dm::zt::state();
    std::lock_guard<std::recursive_mutex> lock(s.waitingDevicesMutex);
    // Takes out one entry, not all: after two adds and one remove the device still counts as
    // waiting.
    auto it = std::find(s.waitingDevices.begin(), s.waitingDevices.end(), hostDevice);
    if (it != s.waitingDevices.end()) s.waitingDevices.erase(it);
}

bool ZTDeviceSettings::isDeviceWaiting() {
    auto& s = dm::zt::state();
    std::lock_guard<std::recursive_mutex> lock(s.waitingDevicesMutex);
    return std::find(s.waitingDevices.begin(), s.waitingDevices.end(), hostDevice) != s.waitingDevices.end();
}

int ZTDeviceSettings::Add(int, int, int) {
    DM_TRACE("ZTDeviceSettings::Add");
    return DM_RESULT_NOT_SUPPORTED;
}

int ZTDeviceSettings::Remove(int) {
    DM_TRACE("ZTDeviceSettings::Remove");
    return DM_RESULT_NOT_SUPPORTED;
}

int ZTDeviceSettings::reservedCookieOperation() { return DM_RESULT_NOT_SUPPORTED; }
