// Peripheral devices (the product id and version of the device an adapter
// serves, its DFU mode), the extra identity flags, the volume level, the
// constant-field query, the corrupt marker, and the proximity and headset
// state of the USB-connected device behind the base.
#include <memory>

#include "connected_interfaces.h"
#include "frame/log.h"
#include "frame/xcptnet.h"
#include "hostcommand/host_command.h"

using namespace dm::vendor;

namespace {

constexpr int kFail = DM_RESULT_FAIL;
constexpr int kIllegal = DM_RESULT_ILLEGAL_ARGUMENT;
constexpr int kNotSupported = DM_RESULT_NOT_SUPPORTED;

#define DM_BODY(name, hash) "BaseHostCommand2::" name "::<lambda_" hash ">::operator ()"
constexpr const char* kProductIdBody = DM_BODY("getHostDeviceProductId", "0ee484b6bc5fba4eb3b2292d0862a150");
constexpr const char* kVersionBody = DM_BODY("getHostDeviceVersion", "2739683b89fa66c36c0eef71f1c6be7d");
constexpr const char* kDFUModeBody = DM_BODY("setHostDeviceDFUMode", "303fae37b98fd65da93f5d854c6d990d");
constexpr const char* kTeamsSKUBody = DM_BODY("getTeamsSKU", "f14e5dd8816d20c8ff192180cc2bd328");
constexpr const char* kUSBTypeCBody = DM_BODY("getUSBTypeC", "cd948135882db8cea11f68a4e15f7d88");
constexpr const char* kVolumeLevelBody = DM_BODY("getVolumeLevel", "8a7a62e7476526f0a2bebcea9ac620b5");
constexpr const char* kCorruptBody = DM_BODY("corruptDevice", "34a8929b8636bae3e3f87c3fc53879e6");
constexpr const char* kIsConstantBody = DM_BODY("isConstant", "c99acc3419c66b1a2e1eeca1f1293c56");
#undef DM_BODY

}  // namespace

int BaseHostCommand2::featureValueRead(const char* body, uint16_t usage, int* out) {
    const auto inCall = enterCall();
    if (!hid_.attributesOrLog(body)) return kFail;
    if (!out) return kIllegal;
    if (!hid_.hasValue(usage, HID_REPORT_FEATURE)) return kNotSupported;
    return hid_.getFeatureValue(kVendorPage, usage, out);
}

int BaseHostCommand2::featureFlagRead(const char* body, uint16_t usage, bool* out) {
    const auto inCall = enterCall();
    if (!hid_.attributesOrLog(body)) return kFail;
    if (!out) return kIllegal;
    if (!hid_.hasButton(usage, HID_REPORT_FEATURE)) return kFail;  // these flags answer 1, not 5
    return hid_.getFeatureFlag(kVendorPage, usage, out);
}

int BaseHostCommand2::getHostDeviceProductId(int* id) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getHostDeviceProductId");
    return DM_xcptnet([&] { return featureValueRead(kProductIdBody, kUsageHostDeviceProductId, id); });
}

int BaseHostCommand2::getHostDeviceVersion(int which, int* version) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getHostDeviceVersion");
    return DM_xcptnet([&] {
        if (!hid_.attributesOrLog(kVersionBody)) return kFail;
        // Both kinds read the one usage.
        if (which != 1 && which != 2) return kNotSupported;
        return featureValueRead(kVersionBody, kUsageHostDeviceVersion, version);
    });
}

int BaseHostCommand2::setHostDeviceDFUMode() {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setHostDeviceDFUMode");
    return DM_xcptnet([&] {
        if (!hid_.attributesOrLog(kDFUModeBody)) return kFail;
        if (!hid_.hasButton(kUsageHostDeviceDFUMode, HID_REPORT_OUTPUT)) return kNotSupported;
        // The release's status is not the caller's: the mode is entered by the press.
        bool pressFailed = false;
        const int status = hid_.pressOutputUsage(kVendorPage, kUsageHostDeviceDFUMode, &pressFailed);
        return pressFailed ? status : 0;
    });
}

int BaseHostCommand2::getTeamsSKU(bool* flag) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getTeamsSKU");
    return DM_xcptnet([&] { return featureFlagRead(kTeamsSKUBody, kUsageTeamsSKU, flag); });
}

int BaseHostCommand2::getUSBTypeC(bool* flag) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getUSBTypeC");
    return DM_xcptnet([&] { return featureFlagRead(kUSBTypeCBody, kUsageUSBTypeC, flag); });
}

int BaseHostCommand2::getVolumeLevel(int* level) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getVolumeLevel");
    return DM_xcptnet([&] { return featureValueRead(kVolumeLevelBody, kUsageVolumeLevel, level); });
}

int BaseHostCommand2::corruptDevice() {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::corruptDevice");
    return DM_xcptnet([&] {
        if (!hid_.attributesOrLog(kCorruptBody)) return kFail;
        if (!hid_.hasButton(kUsageCorruptDevice, HID_REPORT_OUTPUT)) return kNotSupported;
        // Set and left set: what the device makes of it is its own.
        return hid_.setOutputUsage(kVendorPage, kUsageCorruptDevice, 1);
    });
}

bool BaseHostCommand2::isConstant(uint16_t usage) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::isConstant");
    return xcptnet([&] {
        IDeviceAttributes* attributes = hid_.attributes();
        if (!hid_.attributesOrLog(kIsConstantBody)) return false;
        if (isZTSupported()) return false;
        IUsageItemTable* items = attributes->getUsageItems();
        if (!items) return false;
        const UsageItem* item = items->findUsageItem(kVendorPage, usage);
        if (!item) item = items->findUsageItem2(kVendorPage, usage);
        return item && (item->flags & 1) != 0;
    });
}

// ---- The USB-connected device's settings ----

namespace {

struct SettingsRelease {
    void operator()(IConnectedDeviceSettings* s) const { s->Release(); }
};

// The settings of the USB-connected device behind the base, given back on
// every way out; their use count keeps the device alive meanwhile.
struct UsbDeviceSettings {
    bool found = false;  // such a device exists
    int status = 0;      // of its getDeviceSettings
    std::unique_ptr<IConnectedDeviceSettings, SettingsRelease> settings;
};

UsbDeviceSettings usbDeviceSettings(BaseHostCommand2& command) {
    UsbDeviceSettings out;
    IConnectedDevice* device = nullptr;
    if (command.findUsbConnectedDevice(&device) != 0 || !device) return out;
    out.found = true;
    IConnectedDeviceSettings* settings = nullptr;
    out.status = device->getDeviceSettings(&settings);
    // Ours to give back only when handed out with success.
    if (out.status == 0) out.settings.reset(settings);
    return out;
}

}  // namespace

int BaseHostCommand2::getProximity() {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getProximity");
    return DM_xcptnet([&] {
        auto usb = usbDeviceSettings(*this);
        if (usb.status != 0 || !usb.settings) return kNotSupported;
        return usb.settings->getCurrentSignalStrengthEvents();
    });
}

int BaseHostCommand2::enableProximity(int value) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::enableProximity");
    return DM_xcptnet([&] {
        auto usb = usbDeviceSettings(*this);
        if (usb.status != 0 || !usb.settings) return kNotSupported;
        return usb.settings->setSignalStrengthEvents(static_cast<uint8_t>(value));
    });
}

int BaseHostCommand2::getHeadsetState(bool* state) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] {
        if (!state) return kIllegal;
        auto usb = usbDeviceSettings(*this);
        // Without a USB-connected device, the base's own headset state.
        if (!usb.found) return forwardTarget().getHeadsetState(state);
        if (usb.status != 0) return usb.status;
        if (!usb.settings) return 0;
        // The device answers 6 or 7 as an int; the host's slot is a one-byte bool.
        int value = 0;
        const int status = usb.settings->getHeadsetState(&value);
        if (status == 0) *state = (value == 6);  // a failed read leaves the host's bool
        return status;
    });
}
