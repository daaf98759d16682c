/*
 * Plays a headset with call and mute controls on top of a HostCommandRoad. Presses become input
 * usages on the base, while an output hook watches for mute writes and updates the headset's
 * stored mute state, which headsetMuted reads back. open adds a listener once the road's objects
 * exist, and close takes them down in reverse.
 */
#include "sim/rigs/listener_road.h"

#include "sim/host/vendor_usages.h"

namespace sim {

namespace {
constexpr uint16_t kPage = 0xFFA2;
constexpr uint16_t kMute = 0xB5;
constexpr uint16_t kMuteChanged = 0x9C;
constexpr uint16_t kTalk = 0xB7;
constexpr uint16_t kAudioLink = 0xA5;
constexpr uint16_t kVoipTalk = 0x61;
}  // namespace

ZtDeviceOptions ListenerRoad::headsetOptions() {
    ZtDeviceOptions o;
    o.extraUsages = eventInputUsages();
    // The mute usage is declared twice: as a feature button that holds the state and as an output
    // value that changes it. The separate report ids tell them apart.
    o.extraUsages.push_back(featureButton(kMute, kMuteStateReportId));
    o.extraUsages.push_back(outValue(kMute, kMuteWriteReportId));
    return o;
}

ListenerRoad::ListenerRoad() : road(headsetOptions()) {
    TestHid& hid = *road.device->hid;
    // The copied hook is the one road installed, which journals the report and passes it to the
    // base. Calling it last means the mute state is already updated by then.
    auto previous = hid.onOutput;  // the base's own hook
    hid.onOutput = [this, previous](HidReportType type, const Bytes& report) {
        int value = 0;
        if (type == HID_REPORT_OUTPUT && !report.empty() && report[0] == kMuteWriteReportId &&
            TestReport::decode(*road.device->hid, type, report.data(), static_cast<uint32_t>(report.size()), kPage,
                               kMute, &value)) {
            // A written 2 mutes; any other decoded value, such as 1, unmutes.
            setHeadsetMuted(value == 2);
        }
        if (previous) previous(type, report);
    };
}

// The destructor of road then puts the base's hook back, which also drops the one capturing this.
ListenerRoad::~ListenerRoad() { close(); }

bool ListenerRoad::open(GetHostCommandFn getHostCommand, GetDeviceEventsFn getDeviceEvents,
                        GetDeviceListenerFn getDeviceListener, const DMChar* listenerName) {
    if (!road.open(getHostCommand, getDeviceEvents)) return false;
    // The host's device object hands the events object to the listener.
    road.device->deviceEvents = dynamic_cast<IDeviceEvents*>(road.events);
    listenerObject = getDeviceListener(road.device.get(), listenerName);
    listener = dynamic_cast<IDeviceListener*>(listenerObject);
    if (!listener) {
        close();
        return false;
    }
    return true;
}

void ListenerRoad::close() {
    // Reports already sent are handled while the listener still exists. It is released before
    // road.close() because it was given the events object that call releases.
    road.base.waitIdle();
    if (listenerObject) listenerObject->Release();
    listenerObject = nullptr;
    listener = nullptr;
    road.close();
    road.device->deviceEvents = nullptr;
}

void ListenerRoad::pressTalk() {
    road.base.setInputUsage(kTalk, true);
    road.base.setInputUsage(kTalk, false);
}

void ListenerRoad::pressMute() {
    // The handlers read the headset's state when its report arrives: the
    // reports before this one see the state they were sent with.
    road.base.waitIdle();
    // The state changes before the report goes out, since the handlers read it on arrival.
    setHeadsetMuted(!headsetMuted());
    // Each change of usage 0x9C, made or broken, reports a mute change.
    muteChanged_ = !muteChanged_;
    road.base.setInputUsage(kMuteChanged, muteChanged_);
}

void ListenerRoad::setAudioLink(bool on) { road.base.setInputUsage(kAudioLink, on); }

void ListenerRoad::setVoipTalk(bool on) { road.base.setInputUsage(kVoipTalk, on); }

bool ListenerRoad::headsetMuted() const { return road.device->hid->deviceValue(kPage, kMute) == 1; }

// The stored state uses 1 and 0, unlike the write's 2 and 1: a write of 2 is stored as 1, a write
// of 1 as 0.
void ListenerRoad::setHeadsetMuted(bool muted) { road.device->hid->setDeviceValue(kPage, kMute, muted ? 1 : 0); }

std::vector<Bytes> ListenerRoad::muteWrites() const {
    std::vector<Bytes> writes;
    for (const Bytes& report : sentReports(*road.device->hid)) {
        // The first byte of a sent report is its id, so reports for other usages are left out.
        if (!report.empty() && report[0] == kMuteWriteReportId) writes.push_back(report);
    }
    return writes;
}

}  // namespace sim
