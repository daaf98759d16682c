// A device whose input reports carry the events object's special reports, a
// host command that records what the events object hands it, and one
// subscriber of every callback kind that records what it was given.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "events/device_events.h"
#include "support/foreign_host_command.h"
#include "hostcommand/host_command.h"
#include "sim/device/sim_zt.h"
#include "sim/host/test_device.h"

namespace events_test {

using Bytes = std::vector<uint8_t>;

// Input report ids of the device.
constexpr uint8_t kFirmwareId = 0x01;
constexpr uint8_t kDfuId = 0x02;
constexpr uint8_t kPipeId = 0x03;
constexpr uint8_t kMocId = 0x04;
constexpr uint8_t kZTId = 0x09;
constexpr uint8_t kUsageReportId = 0x07;
constexpr uint16_t kInputLength = 64;

inline std::vector<sim::UsageDecl> eventUsages(bool firmware84 = true, bool firmware85 = false) {
    std::vector<sim::UsageDecl> u;
    auto in = [&](uint16_t usage, uint8_t id) {
        sim::UsageDecl d;
        d.usage = usage;
        d.type = HID_REPORT_INPUT;
        d.reportId = id;
        u.push_back(d);
    };
    if (firmware84) in(0x84, kFirmwareId);
    if (firmware85) in(0x85, 0x05);
    in(0x88, kDfuId);
    in(0x30, kPipeId);
    in(0x8C, kMocId);
    in(0xBE, kZTId);
    in(0xB7, kUsageReportId);
    return u;
}

// The plug-in's own host command, recording what the events object hands it
// before passing it on.
class RecordingHostCommand : public BaseHostCommand2 {
public:
    explicit RecordingHostCommand(IDevice* device) : BaseHostCommand2(device) {}
    int setData(int type, const void* bytes, int length) override {
        {
            std::lock_guard<std::mutex> lock(mutex);
            const auto* b = static_cast<const uint8_t*>(bytes);
            handedOn.push_back({type, Bytes(b, b + length)});
        }
        if (onSetData) onSetData();
        return BaseHostCommand2::setData(type, bytes, length);
    }

    struct Call {
        int type;
        Bytes bytes;
    };
    std::mutex mutex;
    std::vector<Call> handedOn;
    std::function<void()> onSetData;
};

using dmtest::ForeignHostCommand;

// One subscriber of every kind; records slot name and record bytes in order.
class Subscriber : public IDeviceEventsCallback,
                   public IDeviceEventsExtCallback,
                   public IBaseEventsCallback,
                   public IMobilePresenceEventsCallback,
                   public IMOCEventsCallback,
                   public IAudioSenseEventsCallback,
                   public IHIDPipeEventsCallback,
                   public IAudioIntelligenceEventsCallback,
                   public ILinkQualityEventsCallback,
                   public IDFUEventsCallback,
                   public IMOCEventsExtCallback {
public:
    struct Fired {
        std::string slot;
        Bytes record;  // the record's bytes; a DFU record's data bytes follow its kind
    };

    template <class R>
    void add(const char* slot, const R* r) {
        Bytes b(reinterpret_cast<const uint8_t*>(r), reinterpret_cast<const uint8_t*>(r) + sizeof(R));
        std::lock_guard<std::mutex> lock(mutex);
        // Built in place: GCC 12 for i686 takes the move of a temporary's
        // short name for a read past the temporary (-Warray-bounds, wrongly).
        Fired& f = fired.emplace_back();
        f.slot = slot;
        f.record = std::move(b);
    }

    void onTalkButtonPressed(const ButtonEventRecord* r) override { add("onTalkButtonPressed", r); }
    void onButtonPressed(const ButtonEventRecord* r) override { add("onButtonPressed", r); }
    void onMuteStateChanged(const ButtonEventRecord* r) override { add("onMuteStateChanged", r); }
    void onAudioStateChanged(const ButtonEventRecord* r) override { add("onAudioStateChanged", r); }
    void onFlashButtonPressed(const ButtonEventRecord* r) override { add("onFlashButtonPressed", r); }
    void onSmartButtonPressed(const ButtonEventRecord* r) override { add("onSmartButtonPressed", r); }
    void onBatteryLevelChanged(const int* level) override { add("onBatteryLevelChanged", level); }
    void onHeadsetStateChanged(const DeviceEventRecord* r) override { add("onHeadsetStateChanged", r); }
    void onBaseEventReceived(const BaseEventRecord* r) override {
        add("onBaseEventReceived", r);
        if (throwOnBaseEvent) throw std::runtime_error("subscriber failed");
    }
    void onPresenceChanged(const MobilePresenceRecord* r) override { add("onPresenceChanged", r); }
    void mocEventsCallbackSlot0() override { add("mocEventsCallbackSlot0", this); }
    void mocEventsCallbackSlot1() override { add("mocEventsCallbackSlot1", this); }
    void mocEventsCallbackSlot2(const MOCEventRecord* r) override { add("mocEventsCallbackSlot2", r); }
    void onHIDPipeEvent(const HIDPipeEventRecord* r) override { add("onHIDPipeEvent", r); }
    void onAALAcousticIncidentReportRecieved(const AALAcousticIncidentRecord* r) override {
        add("onAALAcousticIncidentReportRecieved", r);
    }
    void onAALTWAReportRecieved(const AALTWARecord* r) override { add("onAALTWAReportRecieved", r); }
    void audioIntelligenceCallbackSlot2(const TalkweaveReportRecord* r) override { add("audioIntelligenceCallbackSlot2", r); }
    void linkQualityEventsCallbackSlot0(const LinkQualityRecord* r) override { add("linkQualityEventsCallbackSlot0", r); }
    void dfuEventsCallbackSlot0(const DFUEventRecord* r) override {
        Bytes b(reinterpret_cast<const uint8_t*>(&r->kind), reinterpret_cast<const uint8_t*>(&r->kind) + sizeof(int));
        if (r->first) b.insert(b.end(), r->first, r->last);
        std::lock_guard<std::mutex> lock(mutex);
        fired.push_back({"dfuEventsCallbackSlot0", std::move(b)});
    }
    void mocEventsExtCallbackSlot0(const DisplayEvent* e) override { add("mocEventsExtCallbackSlot0", e); }

    std::vector<Fired> all() {
        std::lock_guard<std::mutex> lock(mutex);
        return fired;
    }
    template <class R>
    R last() {
        std::lock_guard<std::mutex> lock(mutex);
        R r;
        std::memcpy(&r, fired.back().record.data(), sizeof r);
        return r;
    }

    std::mutex mutex;
    std::vector<Fired> fired;
    bool throwOnBaseEvent = false;
};

// Every register operation of the object for one subscriber.
inline void subscribeAll(BaseDeviceEvents2& e, Subscriber& s) {
    e.regCbDeviceEvents(&s);
    e.regCbDeviceEventsExt(&s);
    e.regCbBaseEvents(&s);
    e.regCbMobilePresenceEvents(&s);
    e.regCbMOCEvents(&s);
    e.regCbHIDPipeEvents(&s);
    e.regCbAudioSenseEvents(&s);
    e.regCbAudioIntelligenceEvents(&s);
    e.regCbDFUEvents(&s);
    e.regCbLinkQualityEvents(&s);
}

constexpr sim::zt::Route kConnected{0x21, 0, 0, 0};

// A ZT packet from the root (or another route) as the device's input reports.
inline std::vector<Bytes> ztReports(uint8_t type, std::vector<sim::zt::Element> elements,
                                    const sim::zt::Route& from = sim::zt::kRoot, uint16_t length = kInputLength) {
    sim::zt::Packet p;
    p.type = type;
    p.route = from;
    p.elements = std::move(elements);
    return sim::zt::fragment(sim::zt::encode(p), kZTId, length);
}

}  // namespace events_test
