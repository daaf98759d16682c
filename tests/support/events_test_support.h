// A device whose input reports carry the events object's special reports, a
// host command that records what the events object hands it, and the
// registration of the one event recorder on the object itself.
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
#include "sim/host/recording_event_callback.h"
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

// Every register operation of the object itself (not through its interface
// query, as sim::RecordingEventCallback::subscribe goes) for one recorder.
inline void subscribeAll(BaseDeviceEvents2& e, sim::RecordingEventCallback& s) {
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
