// ZT events: the base's own and those of the devices behind it, by identifier.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "zt/session/connected_address.h"
#include "events/device_events.h"
#include "events/record_builders.h"
#include "frame/live_objects.h"
#include "frame/xcptnet.h"
#include "hostcommand/device_queries.h"
#include "hostcommand/host_command.h"
#include "zt/wire/battery_bars.h"
#include "zt/wire/packet.h"

using namespace dm::events;

namespace {
// The same name as for the vendor usages, so both kinds of input are logged alike.
constexpr const char* kSetInputReport = "BaseDeviceEvents2::setInputReport";
// Exactly 1/256, for signed 16-bit elements that count in 256ths: 384 becomes 1.5 and -128 becomes
// -0.5. Being a power of two, it adds no rounding in a float.
constexpr float kBy256 = 0.00390625f;
// The most bytes onLinkQualityEvent will copy into the data array of its record, which must be at
// least this long.
constexpr size_t kLinkQualityBytes = 256;

// Events that only tell the host that a device changed.
constexpr uint16_t kNotifyGroup[] = {
    0x0204, 0x0208, 0x020C, 0x0210, 0x0216, 0x021B, 0x0400, 0x0401, 0x0403, 0x0404, 0x0405,
    0x0407, 0x0408, 0x040B, 0x040C, 0x0410, 0x0411, 0x0800, 0x0804, 0x0A08, 0x0A0C, 0x0A12,
    0x0A16, 0x0A20, 0x0A2E, 0x0A32, 0x0F02, 0x0F04, 0x0F06, 0x0F08, 0x0F0A, 0x0F0C, 0x0F0E,
    0x0F10, 0x0F15, 0x0F16, 0x0F18, 0x0F19, 0x0F1B, 0x0F1D, 0x0F1F, 0x0F3A, 0x0F3B, 0x0F3C,
};
// binary_search in dispatchZTEvent needs the order. An id added out of place stops the build here
// instead of being missed at run time.
static_assert(std::is_sorted(std::begin(kNotifyGroup), std::end(kNotifyGroup)));

// An element the payload did not carry reads as one of another kind: 0, false or empty.
template <class T>
T element(const ZTPacket& packet, size_t index) {
    // The handlers below can therefore read elements without checking how many arrived, but they
    // cannot tell a missing element from a zero.
    return getElementValue<T>(packet.carriedElement(index));
}

DeviceEventRecord kindRecord(int kind) { return makeDeviceEventRecord(kind, 0, DMString()); }

// Fills in the path and leaves productId at 0 for the caller, who knows whether the base or a
// device behind it is meant. Without a device the path is empty.
DeviceNotifyRecord notifyRecord(IDevice* device) {
    DeviceNotifyRecord r;
    std::memset(&r, 0, sizeof r);
    // The length passed is one short of the array, and the last character is then set to 0, so the
    // path is terminated even if it was cut.
    if (device) device->getDevicePath(r.path, static_cast<int>(std::size(r.path)) - 1);
    r.path[std::size(r.path) - 1] = 0;
    return r;
}

// Null when there is no manager or the cast yields nothing, so callers test one pointer for both.
IDeviceExtInternal* extOf(IDevice* device, IDeviceManager* manager) {
    return manager ? dm::platform::hostCast<IDeviceExtInternal>(manager->getDeviceExt(device, 0)) : nullptr;
}

// A device without a callback list is passed over.
void fireOn(IConnectedDevice& device, void (IConnectedDeviceCallback::*slot)(const DeviceEventRecord*),
            const DeviceEventRecord& record) {
    if (auto* list = device.getConnectedDeviceCallbacks()) list->nothrow_fire(slot, &record);
}
}  // namespace

// Notify-only ids are handled first and the rest go through the switch. A null packet or an
// unlisted id gives 0, so it does not count as a failure; DM_RESULT_FAIL comes from the mute
// alert, presence and battery handlers when they have no device manager to work with.
int BaseDeviceEvents2::dispatchZTEvent(const ZTPacketPtr& packetPtr) {
    if (!packetPtr) return 0;
    const ZTPacket& packet = *packetPtr;
    const uint16_t id = packet.identifier();
    const bool root = fromRoot(packet);
    // No id of this group appears in the switch below. One added to both would be caught here and
    // its case would not run.
    if (std::binary_search(std::begin(kNotifyGroup), std::end(kNotifyGroup), id))
        return notifyConnectedDeviceChange(packet, root);
    switch (id) {
        // An event from a device behind the base goes to that device's callbacks and then also to
        // the headset state listeners. The mute alert and presence handlers differ: they tell one
        // side or the other.
        case 0x0200: {
            const DeviceEventRecord r = kindRecord(element<bool>(packet, 1) ? 6 : 7);
            if (!root)
                withConnectedDevice(packet.getAddress(), [&](IConnectedDevice& d) {
                    fireOn(d, &IConnectedDeviceCallback::connectedDeviceCallbackSlot2, r);
                });
            fireHeadsetState(r);
            return 0;
        }
        case 0x040A: return onMuteAlertEvent(packet, root);
        case 0x0806: {
            const uint8_t level = element<uint8_t>(packet, 3);
            DeviceEventRecord r = kindRecord(13);
            // Swaps 0 and 2 and keeps the rest: 0 is sent as 2, 2 as 0, 1 as 1. A missing element
            // reads as 0 and so goes out as 2.
            r.param1 = level == 0 ? 2 : level == 2 ? 0 : level;
            fireHeadsetState(r);
            return 0;
        }
        case 0x0816: return onPresenceSwitchEvent(packet, root);
        case 0x0A1C: return onBatteryEvent(packet, root);
        // This event and the next take the same path and differ in the flag handed to the host.
        case 0x0C00: addConnectedDeviceFromEvent(packet, 1); return 0;
        case 0x0C02: addConnectedDeviceFromEvent(packet, 0); return 0;
        case 0x0E03:
        case 0x0E05: {
            // Four codes from two choices: 0x0E03 gives 45 when on and 46 when off, 0x0E05 gives
            // 43 and 44.
            const bool on = element<bool>(packet, 1);
            const bool transmit = id == 0x0E03;
            fireBase(transmit ? (on ? 45 : 46) : (on ? 43 : 44));
            dm::logLine(4, transmit ? "Transmit audio state event received" : "Receive audio state event received",
                        kSetInputReport);
            return 0;
        }
        // Taken from the base alone; the same event from a device behind it is ignored.
        case 0x0E09:
            if (root)
                fireHeadsetState(makeNamedDeviceEventRecord(element<bool>(packet, 1) ? 20 : 21,
                                                            getDevicePathString(device_), std::string()));
            return 0;
        case 0x0E22: HandleHeadsetCallStatus(packet); return 0;
        case 0x0F05:
        case 0x0F0B:
        case 0x0F11: onAudioIntelligenceEvent(packet); return 0;
        case 0x0F50: onLinkQualityEvent(packet); return 0;
        default: return 0;
    }
}

// Looks up the device behind the base that `source` names and runs `use` on it before returning,
// so callers may capture locals by reference. The result says whether a host command and a device
// manager were there, not whether the device was found: a failed lookup still gives true.
bool BaseDeviceEvents2::withConnectedDevice(const ZTAddressPtr& source,
                                            const std::function<void(IConnectedDevice&)>& use) {
    const auto hostCommand = this->hostCommand();
    if (!hostCommand) return false;
    IDeviceManager* manager = device_ ? device_->getDeviceManager() : nullptr;
    if (!manager) return false;
    IDeviceExtInternal* ext = extOf(device_, manager);
    if (!ext) return true;
    // Lent to the host for the call only.
    ZTConnectedDeviceAddress key(hostCommand.get(), device_, shiftAddressLeft(source), nullptr, 0);
    IConnectedDevice* found = nullptr;
    // Both tests are needed, since `use` gets a reference and the pointer must not be null.
    if (ext->findConnectedDevice(&key, &found) == 0 && found) use(*found);
    return true;
}

// Tells the host for the base itself, or the callbacks of the device behind it, that something
// changed. What changed is not passed on. Returns 0 even if nobody could be told.
int BaseDeviceEvents2::notifyConnectedDeviceChange(const ZTPacket& packet, bool root) {
    DeviceNotifyRecord r = notifyRecord(device_);
    IDeviceManager* manager = device_ ? device_->getDeviceManager() : nullptr;
    if (!manager) return 0;
    if (root) {
        if (IDeviceExtInternal* ext = extOf(device_, manager)) {
            r.productId = static_cast<uint16_t>(device_->getProductId());
            ext->notifyDeviceEvent(&r);
        }
        return 0;
    }
    withConnectedDevice(packet.getAddress(), [&](IConnectedDevice& d) {
        // The path in the record stays that of the base; the product id is what tells the
        // connected device apart.
        r.productId = static_cast<uint16_t>(d.getProductID());
        if (auto* list = d.getConnectedDeviceCallbacks())
            list->nothrow_fire(&IConnectedDeviceCallback::connectedDeviceCallbackSlot5, &r);
    });
    return 0;
}

// Both elements must be 0 to 2, or the event is dropped. Kind 18 needs a = 2 with b = 0 or 1; the
// other pairs give 19, so (2, 1) is 18 while (2, 2) and (1, 0) are 19.
int BaseDeviceEvents2::onMuteAlertEvent(const ZTPacket& packet, bool root) {
    const uint8_t a = element<uint8_t>(packet, 1), b = element<uint8_t>(packet, 2);
    if (a > 2 || b > 2) return 0;
    const DeviceEventRecord r = kindRecord(a == 2 && b <= 1 ? 18 : 19);
    DeviceNotifyRecord notify = notifyRecord(device_);
    IDeviceManager* manager = device_ ? device_->getDeviceManager() : nullptr;
    if (!manager) return DM_RESULT_FAIL;
    if (root) {
        // Fired before the host interface is looked up, so listeners hear of it even when there is
        // none.
        fireHeadsetState(r);
        if (IDeviceExtInternal* ext = extOf(device_, manager)) {
            notify.productId = static_cast<uint16_t>(device_->getProductId());
            ext->notifyDeviceEvent(&notify);
        }
        return 0;
    }
    // The device's listeners get two calls, first the record with the kind and then the
    // notification with the product id.
    withConnectedDevice(packet.getAddress(), [&](IConnectedDevice& d) {
        fireOn(d, &IConnectedDeviceCallback::connectedDeviceCallbackSlot2, r);
        notify.productId = static_cast<uint16_t>(d.getProductID());
        if (auto* list = d.getConnectedDeviceCallbacks())
            list->nothrow_fire(&IConnectedDeviceCallback::connectedDeviceCallbackSlot5, &notify);
    });
    return 0;
}

// Value 1 becomes kind 16 and 2 becomes 17. Other values are ignored, among them the 0 of a
// missing element. The record for the base carries its path, the one for a connected device an
// empty string.
int BaseDeviceEvents2::onPresenceSwitchEvent(const ZTPacket& packet, bool root) {
    const uint8_t v = element<uint8_t>(packet, 1);
    if (v != 1 && v != 2) return 0;
    const int kind = v == 1 ? 16 : 17;
    if (root) {
        fireHeadsetState(makeDeviceEventRecord(kind, 0, getDevicePathString(device_)));
        return 0;
    }
    const DeviceEventRecord r = kindRecord(kind);
    const bool managed = withConnectedDevice(packet.getAddress(), [&](IConnectedDevice& d) {
        fireOn(d, &IConnectedDeviceCallback::connectedDeviceCallbackSlot2, r);
    });
    // A device that was not found still counts as handled; the failure stands for a missing host
    // command or manager.
    return managed ? 0 : DM_RESULT_FAIL;
}

int BaseDeviceEvents2::onBatteryEvent(const ZTPacket& packet, bool root) {
    const uint8_t level = element<uint8_t>(packet, 1), levels = element<uint8_t>(packet, 2);
    DeviceEventRecord r = kindRecord(11);
    // A single level has no bars: the record still goes out, with bar value 1.
    r.param2 = dm::zt::batteryBars(level, levels).value_or(0) + 1;
    // Sent as 4 or 2, not as 1 or 0.
    r.param3 = element<bool>(packet, 3) ? 4 : 2;
    r.param4 = element<uint16_t>(packet, 4);
    r.param5 = level;
    // The raw level and the number of levels go along with the bar value, so a listener can work
    // out its own scale.
    r.param6 = levels;
    if (root) {
        fireHeadsetState(r);
        return 0;
    }
    // Tested before queuing, because the outcome of the job cannot be returned from here.
    if (!device_ || !device_->getDeviceManager()) return DM_RESULT_FAIL;
    // The device may be gone by the time the worker runs: the job keeps only
    // its address and looks it up again there.
    ZTAddressPtr source = packet.getAddress() ? packet.getAddress()->clone() : nullptr;
    // The record and the address pointer are captured by value, since this function may have
    // returned when the job runs. The inner lambdas can borrow them from the job.
    worker_.send([this, source, r] {
        if (lifeline_->ending()) return;  // found queued by the end: the host has released the object
        xcptnet([&] {
            withConnectedDevice(source, [&](IConnectedDevice& d) {
                fireOn(d, &IConnectedDeviceCallback::connectedDeviceCallbackSlot2, r);
            });
        });
    });
    return 0;
}

// Builds the route of the new device from the sender's address and the port it reports, then hands
// it to the host. Events that lack a host command, a device or a sender are dropped, as are those
// for product ids in the group and for ignored routes.
void BaseDeviceEvents2::addConnectedDeviceFromEvent(const ZTPacket& packet, int flag) {
    const auto hostCommand = this->hostCommand();
    if (!hostCommand || !device_ || dm::isProductIdInGroup(device_->getProductId())) return;
    const ZTAddressPtr& source = packet.getAddress();
    if (!source) return;
    const uint8_t port = element<uint8_t>(packet, 1);
    ZTBytes route;
    if (!appendPortNibble(source->getBytes(), port, route) || isIgnoredRoute(route)) return;
    IDeviceExtInternal* ext = extOf(device_, device_->getDeviceManager());
    // Must stay ahead of the allocation below: without an interface nobody would take over the
    // address.
    if (!ext) return;
    // A copy, because assignBytes replaces the route and the packet's own address must keep its
    // bytes.
    ZTAddressPtr own = source->clone();
    own->assignBytes(route);
    // The host keeps the address.
    auto* address = new ZTConnectedDeviceAddress(hostCommand.get(), device_, own, shiftAddressLeft(source), port);
    ext->addConnectedDevice(address, flag);
}

// Turns the payload into one of three records. Signed elements are scaled by 1/256, unsigned ones
// are taken as they are.
void BaseDeviceEvents2::onAudioIntelligenceEvent(const ZTPacket& packet) {
    switch (packet.identifier()) {
        case 0x0F05: {
            AALAcousticIncidentRecord r{};
            r.first = element<int16_t>(packet, 1) * kBy256;
            r.second = element<uint16_t>(packet, 2);
            r.activeLimiters = element<uint16_t>(packet, 3);
            r.incidentDuration = element<uint32_t>(packet, 4);
            r.preLimiterSplEstimate = element<int16_t>(packet, 5) * kBy256;
            r.gainReduction = element<int16_t>(packet, 6) * kBy256;
            audioIntelligenceEvents_.nothrow_fire(&IAudioIntelligenceEventsCallback::onAALAcousticIncidentReportRecieved,
                                                  &r);
            return;
        }
        case 0x0F0B: {
            AALTWARecord r{};
            r.first = element<uint32_t>(packet, 1);
            r.second = element<uint32_t>(packet, 2);
            r.third = element<int16_t>(packet, 3) * kBy256;
            r.preLimiterLongTermSplEstimate = element<int16_t>(packet, 4) * kBy256;
            r.longTermAverageSplEstimate = element<int16_t>(packet, 5) * kBy256;
            audioIntelligenceEvents_.nothrow_fire(&IAudioIntelligenceEventsCallback::onAALTWAReportRecieved, &r);
            return;
        }
        // Reached by 0x0F11, the one id that dispatchZTEvent sends here without a case above.
        default: {
            TalkweaveReportRecord r{};
            // Values start at element 1 and reports at element 5. The array sizes in the record
            // decide how many elements are read.
            for (size_t i = 0; i < std::size(r.values); ++i) r.values[i] = element<uint16_t>(packet, 1 + i);
            for (size_t i = 0; i < std::size(r.reports); ++i) r.reports[i] = element<int16_t>(packet, 5 + i) * kBy256;
            audioIntelligenceEvents_.nothrow_fire(&IAudioIntelligenceEventsCallback::audioIntelligenceCallbackSlot2, &r);
            return;
        }
    }
}

// The raw bytes are checked first, so an oversized event fires nothing instead of a shortened
// record. Exactly 256 bytes still pass.
void BaseDeviceEvents2::onLinkQualityEvent(const ZTPacket& packet) {
    const auto raw = element<std::vector<uint8_t>>(packet, 5);
    if (raw.size() > kLinkQualityBytes) {
        dm::logLine(2, "Too many raw bytes received for Link Quality data.", kSetInputReport);
        return;
    }
    LinkQualityRecord r;
    std::memset(&r, 0, sizeof r);
    r.first = element<uint8_t>(packet, 1);
    // Element 3 is signed and becomes a float without the 1/256 scaling used for the audio
    // reports.
    r.value = static_cast<float>(element<int16_t>(packet, 3));
    r.second = element<uint16_t>(packet, 2);
    r.third = element<uint16_t>(packet, 4);
    // Tells listeners how much of `data` arrived; the bytes after it are zero from the memset. At
    // most 256, so the cast loses nothing.
    r.count = static_cast<uint16_t>(raw.size());
    std::copy(raw.begin(), raw.end(), r.data);
    linkQualityEvents_.nothrow_fire(&ILinkQualityEventsCallback::linkQualityEventsCallbackSlot0, &r);
}

// Passes a base event record to the device the packet came from. The lookup result is dropped, so
// nothing is reported back if there is no such device.
void BaseDeviceEvents2::announceToConnectedDevice(const ZTPacket& packet, BaseEventRecord& record) {
    withConnectedDevice(packet.getAddress(), [&](IConnectedDevice& d) {
        if (auto* list = d.getConnectedDeviceCallbacks())
            list->nothrow_fire(&IConnectedDeviceCallback::connectedDeviceCallbackSlot3, &record);
    });
}
