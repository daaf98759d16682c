// MOC reports and the firmware-version report.
#include <cstdio>

#include "events/device_events.h"
#include "events/record_builders.h"
#include "frame/text.h"
#include "hostcommand/host_command.h"

using namespace dm::events;

namespace {
constexpr uint16_t kVendorPage = 0xFFA2;

struct MocUsage {
    uint8_t usage;
    const char* phrase;
    int mask;
};
constexpr MocUsage kMocUsages[] = {
    {0x09, " MOC_STATE_MUTE", 1},    {0x17, " MOC_STATE_HOOK", 2},   {0x18, " MOC_STATE_RING", 4},
    {0x1E, " MOC_STATE_SPEAKER", 8}, {0x20, " MOC_STATE_HOLD", 32}, {0x2A, " MOC_STATE_ONLINE", 16},
};
constexpr uint8_t kMocMute = 0x09;

// Lower-case hexadecimal, at least four digits.
DMString versionText(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(value));
    DMString out;
    for (const char* c = text; *c; ++c) out.push_back(static_cast<DMChar>(*c));
    return out;
}
}  // namespace

void BaseDeviceEvents2::HandleMOCReport(const uint8_t* report, uint32_t length) {
    constexpr const char* kName = "BaseDeviceEvents2::HandleMOCReport";
    DM_TRACE(kName);
    if (length < kMinMocReport) return;
    const uint8_t usage = report[1];
    const bool on = report[2] != 0;
    int mask = 0;
    for (const MocUsage& u : kMocUsages)
        if (u.usage == usage) {
            tracePhrase(kName, u.phrase);
            mask = u.mask;
        }
    if (usage == kMocMute && !on) fireHeadsetState(makeDeviceEventRecord(22, 0, DMString()));
    tracePhrase(kName, " notifying listeners that MOC report received");
    fireMOC(on, mask);
}

void BaseDeviceEvents2::MOCMicrophoneChange(bool state) {
    DM_TRACE("BaseDeviceEvents2::MOCMicrophoneChange");
    fireMOC(state, 128);
}

void BaseDeviceEvents2::MOCDTMFAck() {
    DM_TRACE("BaseDeviceEvents2::MOCDTMFAck");
    fireMOC(true, 4096);
}

void BaseDeviceEvents2::fireMOC(bool state, int mask) {
    MOCEventRecord r{};
    r.state = state ? 1 : 0;
    r.mask = mask;
    mocEvents_.nothrow_fire(&IMOCEventsCallback::mocEventsCallbackSlot2, &r);
}

void BaseDeviceEvents2::GetVersion(const uint8_t* report, uint32_t length) {
    constexpr const char* kName = "BaseDeviceEvents2::GetVersion";
    DM_TRACE(kName);
    ReportHandle du{createInputReport(device_)};
    // Texts stay empty and the device type 0 for the usages the report lacks.
    auto read = [&](uint16_t usage, int& value) {
        value = 0;
        return du && du->getReportValue(kVendorPage, usage, report, length, &value) == 0;
    };
    static constexpr uint16_t kTextUsages[] = {0x84, 0x85, 0x86, 0x91, 0x8D, 0x49, 0x71};
    DMString texts[std::size(kTextUsages)];
    for (size_t i = 0; i < std::size(kTextUsages); ++i) {
        int value = 0;
        if (read(kTextUsages[i], value)) texts[i] = versionText(value);
    }
    int deviceType = 0;
    if (!read(0xB4, deviceType)) deviceType = 0;
    if (hostCommand_) {
        IHostCommandInternal& in = *hostCommand_;
        IHostCommandInternal2& in2 = *hostCommand_;
        in.setBaseVersion(texts[0].c_str());
        in.setRemoteVersion(texts[1].c_str());
        in.setPICVersion(texts[2].c_str());
        in.setBTFWVersion(texts[3].c_str());
        in.setTuningFileVersion(texts[4].c_str());
        in2.setVoicePromptLanguage(texts[5].c_str());
        in2.setVoicePromptVersion(texts[6].c_str());
        in2.setDeviceType(deviceType);
    }
    tracePhrase(kName, "Version info. recevied");
    fireBase(48);
}
