// Connected devices behind the base handed to the host: one address per port
// that the base's connection status lists, and the request to drop them; and
// the connected mobile phone that call control addresses.
#include <vector>

#include "zt/session/connected_address.h"
#include "frame/live_objects.h"
#include "frame/xcptnet.h"
#include "hostcommand/host_command.h"
#include "zt/wire/address.h"

namespace {

constexpr size_t kPortListCapacity = 256;

// The base's connected-device ports (ZT setting 0x0C00): the second list of
// the connection status, cut to the length the base reports. 1 when the read
// fails or reports more than the list holds.
int connectionStatusList(IZTCommands& zt, std::vector<uint8_t>& ports) {
    std::vector<uint8_t> scratch(kPortListCapacity, 0);
    uint32_t scratchCount = static_cast<uint32_t>(scratch.size());
    uint32_t count = static_cast<uint32_t>(ports.size());
    uint8_t flag = 0;
    if (zt.getConnectionStatus(scratch.data(), &scratchCount, ports.data(), &count, &flag) != 0) return DM_RESULT_FAIL;
    if (count > ports.size()) return DM_RESULT_FAIL;
    ports.resize(count);
    return 0;
}

}  // namespace

IDeviceExtInternal* BaseHostCommand2::hostDeviceExt() {
    const auto inCall = enterCall();
    IDeviceManager* manager = hostDevice_ ? hostDevice_->getDeviceManager() : nullptr;
    return manager ? dm::platform::hostCast<IDeviceExtInternal>(manager->getDeviceExt(hostDevice_, 0)) : nullptr;
}

int BaseHostCommand2::registerConnectedDevices() {
    const auto inCall = enterCall();
    return DM_xcptnet([&] {
        if (!hostDevice_ || dm::isProductIdInGroup(hostDevice_->getProductId())) return int(DM_RESULT_FAIL);
        std::vector<uint8_t> ports(kPortListCapacity, 0);
        if (int status = connectionStatusList(forwardTarget(), ports)) return status;
        const ZTAddressPtr root = ztSettings_.getRootAddress();
        for (uint8_t port : ports) {
            ZTBytes route;
            if (!appendPortNibble(root->getBytes(), port, route)) continue;
            if (!hostDevice_->getDeviceManager()) return int(DM_RESULT_FAIL);  // those handed over stay
            IDeviceExtInternal* ext = hostDeviceExt();
            if (!ext) continue;
            ZTAddressPtr clone = root->clone();
            clone->assignBytes(route);
            auto* address = new ZTConnectedDeviceAddress(this, hostDevice_, clone, root, port);
            address->setAddressFlag1(1);
            ext->addConnectedDevice(address, 1);  // the host owns it now; its answer says nothing more
        }
        return 0;
    });
}

int BaseHostCommand2::unregisterConnectedDevices() {
    const auto inCall = enterCall();
    return DM_xcptnet([&] {
        IDeviceExtInternal* ext = hostDeviceExt();
        if (!ext) return int(DM_RESULT_FAIL);
        ZTConnectedDeviceAddress address(this, hostDevice_, ztSettings_.getRootAddress(), nullptr, 0);
        return ext->removeConnectedDevice(&address, 1);
    });
}

int BaseHostCommand2::connectionPorts(std::vector<uint8_t>& ports) {
    const auto inCall = enterCall();
    return connectionStatusList(forwardTarget(), ports);
}

int BaseHostCommand2::findUsbConnectedDevice(IConnectedDevice** out) {
    const auto inCall = enterCall();
    constexpr int kNone = DM_RESULT_NOT_SUPPORTED;
    if (!out || !hostDevice_ || dm::isProductIdInGroup(hostDevice_->getProductId())) return kNone;
    IHostCommand* owner = nullptr;
    hostDevice_->getHostCommand(&owner);
    IDeviceManager* manager = hostDevice_->getDeviceManager();
    if (!owner || !manager) return kNone;
    auto* ext = dm::platform::hostCast<IDeviceExt>(manager->getDeviceExt(hostDevice_, 0));
    if (!ext) return kNone;

    // The host's own list first. Slot 13 of a connected device tells a USB attachment.
    IConnectedDeviceList* list = nullptr;
    if (ext->getConnectedDevices(&list) == 0 && list) {
        IConnectedDevice* found = nullptr;
        for (int i = 0, n = list->count(); i < n && !found; ++i) {
            IConnectedDevice* device = list->next();
            if (device && static_cast<IConnectedDeviceInternal*>(device)->isHeadset()) found = device;
        }
        list->release();
        if (found) {
            *out = found;
            return 0;
        }
    }

    auto* hostCommand = dm::ownObject<BaseHostCommand2>(owner);
    if (!hostCommand || !hostCommand->getZTDeviceSettings()) return kNone;
    std::vector<uint8_t> ports(kPortListCapacity, 0);
    if (connectionStatusList(hostCommand->ztCommands(), ports) != 0) return kNone;
    if (ports.empty()) return 6;
    const ZTAddressPtr root = hostCommand->ztDeviceSettings().getRootAddress();
    for (uint8_t port : ports) {
        ZTBytes route;
        if (!appendPortNibble(root->getBytes(), port, route)) return kNone;
        ZTAddressPtr clone = root->clone();
        if (!clone) return kNone;
        clone->assignBytes(route);
        // A lookup address, ours to release on every way out.
        ZTConnectedDeviceAddress address(hostCommand, hostDevice_, clone, nullptr, 0);
        address.setAddressFlag1(1);
        IConnectedDevice* device = nullptr;
        if (ext->findConnectedDevice(&address, &device) != 0 || !device) return kNone;
        if (static_cast<IConnectedDeviceInternal*>(device)->isHeadset()) {
            *out = device;
            return 0;
        }
    }
    return kNone;
}

int BaseHostCommand2::setATDTarget(ZTTarget target) {
    const auto inCall = enterCall();
    xcptnet([&] { mobilePhone_.set(std::move(target)); });
    return 0;
}

int BaseHostCommand2::clearATDTarget(std::shared_ptr<ZTAddress> address) {
    const auto inCall = enterCall();
    xcptnet([&] { mobilePhone_.clearWithin(address); });
    return 0;
}
