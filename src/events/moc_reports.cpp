// MOC reports and the firmware-version report.
#include <cstdio>
#include <sstream>
#include <string>

#include "events/device_events.h"
#include "events/record_builders.h"
#include "frame/text.h"
#include "hostcommand/host_command.h"
#include "zt/wire/packet.h"
#include "zt/wire/vendor_usages.h"

using namespace dm::events;
using namespace dm::vendor;

namespace {

// One row per usage: the value compared with byte 1 of a report, the phrase traced for it and the
// bit handed to listeners.
struct MocUsage {
    uint16_t usage;
    const char* phrase;
    int mask;
};
// Each mask is a single bit of its own, so a listener can tell the usages apart. Row order does
// not matter, because HandleMOCReport scans the whole table.
constexpr MocUsage kMocUsages[] = {
    {kUsageMOCMute, " MOC_STATE_MUTE", 1},  {kUsageMOCHook, " MOC_STATE_HOOK", 2},
    {kUsageMOCRing, " MOC_STATE_RING", 4},  {kUsageMOCSpeaker, " MOC_STATE_SPEAKER", 8},
    {kUsageMOCHold, " MOC_STATE_HOLD", 32}, {kUsageMOCOnLine, " MOC_STATE_ONLINE", 16},
};

// A port's call status as the state of a mobile call.
int mobileCallStateOfStatus(uint8_t status) {
    // Any value outside 1 to 3 counts as idle, 0 and 4 alike. HandleHeadsetCallStatus drops 255
    // before it gets here.
    switch (status) {
        case 1: return MOBILE_CALL_STATE_ONCALL;
        case 2: return MOBILE_CALL_STATE_INCOMING;
        case 3: return MOBILE_CALL_STATE_OUTGOING;
        default: return MOBILE_CALL_STATE_IDLE;
    }
}

// Lower-case hexadecimal, at least four digits.
DMString versionText(int value) {
    // The format pads but never cuts: 0x12 gives "0012" and 0x12345 gives "12345". A 32-bit value
    // needs at most eight digits and the terminator, so 16 bytes hold it.
    char text[16];
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(value));
    return asciiToWide(text);
}
}  // namespace

// Byte 1 selects the usage and byte 2 is its state, any non-zero value meaning on. The report must
// point to at least length bytes.
void BaseDeviceEvents2::HandleMOCReport(const uint8_t* report, uint32_t length) {
    constexpr const char* kName = "BaseDeviceEvents2::HandleMOCReport";
    DM_TRACE(kName);
    if (length < kMinMocReport) return;
    const uint8_t usage = report[1];
    const bool on = report[2] != 0;
    // Stays 0 for a usage without a row; listeners are still notified, with an empty mask.
    int mask = 0;
    for (const MocUsage& u : kMocUsages)
        if (u.usage == usage) {
            tracePhrase(kName, u.phrase);
            mask = u.mask;
        }
    // Mute going off raises a headset state record of kind 22 as well, ahead of the MOC record.
    if (usage == kUsageMOCMute && !on) fireHeadsetState(makeDeviceEventRecord(22, 0, DMString()));
    tracePhrase(kName, " notifying listeners that MOC report received");
    fireMOC(on, mask);
}

// Mask 128 lies outside the bits of kMocUsages, so listeners can tell this change from a received
// report.
void BaseDeviceEvents2::MOCMicrophoneChange(bool state) {
    DM_TRACE("BaseDeviceEvents2::MOCMicrophoneChange");
    fireMOC(state, 128);
}

void BaseDeviceEvents2::MOCDTMFAck() {
    DM_TRACE("BaseDeviceEvents2::MOCDTMFAck");
    fireMOC(true, 4096);
}

// The record lives on this stack frame, so a listener that wants it after the call has to copy it.
void BaseDeviceEvents2::fireMOC(bool state, int mask) {
    MOCEventRecord r{};
    r.state = state ? 1 : 0;
    r.mask = mask;
    mocEvents_.nothrow_fire(&IMOCEventsCallback::mocEventsCallbackSlot2, &r);
}

void BaseDeviceEvents2::GetVersion(const uint8_t* report, uint32_t length) {
    const auto hostCommand = this->hostCommand();
    constexpr const char* kName = "BaseDeviceEvents2::GetVersion";
    DM_TRACE(kName);
    // Null when the device is missing or offers no attributes or report; every read below then
    // fails and the defaults stand. The handle releases the report on return.
    ReportHandle du{createInputReport(device_)};
    // Texts stay empty and the device type 0 for the usages the report lacks.
    auto read = [&](uint16_t usage, int& value) {
        value = 0;
        return du && du->getReportValue(kVendorPage, usage, report, length, &value) == 0;
    };
    // The order is a contract with the setters below, which pick texts by index: a usage inserted
    // in the middle would shift every later text to the wrong setter.
    static constexpr uint16_t kTextUsages[] = {
        kUsageBaseVersion,       kUsageRemoteVersion,       kUsagePICVersion,         kUsageBTFWVersion,
        kUsageTuningFileVersion, kUsageVoicePromptLanguage, kUsageVoicePromptVersion,
    };
    DMString texts[std::size(kTextUsages)];
    for (size_t i = 0; i < std::size(kTextUsages); ++i) {
        int value = 0;
        // A usage present with value 0 gives "0000", while an absent one leaves the text empty.
        if (read(kTextUsages[i], value)) texts[i] = versionText(value);
    }
    int deviceType = 0;
    // Discards whatever a failed read may have left in the value.
    if (!read(kUsageDeviceType, deviceType)) deviceType = 0;
    if (hostCommand) {
        IHostCommandInternal& in = *hostCommand;
        IHostCommandInternal2& in2 = *hostCommand;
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
    // Fired after the setters, so a subscriber that reacts to code 48 finds the new values stored.
    // It goes out even without a host command.
    fireBase(48);
}

// Builds the port's address by appending the port to the packet's address bytes, then asks the
// host command about it. No host command, no address or a failed append all answer false.
bool BaseDeviceEvents2::IsMobilePhoneZTAddress(const ZTPacket& packet, uint8_t port) {
    const auto hostCommand = this->hostCommand();
    if (!hostCommand || !packet.getAddress()) return false;
    ZTBytes route;
    if (!appendPortNibble(packet.getAddress()->getBytes(), port, route)) return false;
    // The longer route goes into a clone, so the packet keeps its own address object.
    ZTAddressPtr phone = packet.getAddress()->clone();
    phone->assignBytes(route);
    const bool answer = hostCommand->isMobileZTAddress(phone);
    dm::whenLogging([&] {
        std::ostringstream line;
        line << "isMobileZTAddress returned : " << (answer ? 1 : 0);
        logStreamInfo(line, "BaseDeviceEvents2::IsMobilePhoneZTAddress", "<>");
    });
    return answer;
}

void BaseDeviceEvents2::HandleHeadsetCallStatus(const ZTPacket& packet) {
    constexpr const char* kName = "BaseDeviceEvents2::HandleHeadsetCallStatus";
    const auto hostCommand = this->hostCommand();
    if (!hostCommand) return;
    // Elements the payload did not carry read as 0 and empty.
    auto u8At = [&](size_t i) { return getElementValue<uint8_t>(packet.carriedElement(i)); };
    // Element 1 is the port count; the two blocks of four elements follow at 2 to 5 and 6 to 9.
    const uint16_t ports = getElementValue<uint16_t>(packet.carriedElement(1));
    if (ports < 2) {
        dm::logLine(4, "HandleHeadsetCallStatus: No ports or Only one port", kName);
        return;
    }
    if (ports > 2) {
        dm::logLine(4, "HandleHeadsetCallStatus: Num ports > 2", kName);
        return;
    }
    // Port blocks: number, status, text, second text.
    size_t block;
    if (IsMobilePhoneZTAddress(packet, u8At(2)))
        block = 2;
    else if (IsMobilePhoneZTAddress(packet, u8At(6)))
        block = 6;
    else
        return;
    const uint8_t mobile = u8At(block + 1);
    // Status of the port that is not the phone: element 7 when the phone's block starts at 2,
    // element 3 when it starts at 6.
    const uint8_t other = u8At(block == 2 ? 7 : 3);
    // The phone's status counts only while the other port reads 0: mobile 2 with other 0 goes on,
    // mobile 2 with other 1 is dropped.
    if (mobile == 255 || other == 255 || other != 0) return;
    // An idle status after an idle status is not repeated.
    if (mobile == 0 && !hostCommand->getCallStatusFlag()) return;
    const int state = mobileCallStateOfStatus(mobile);
    const std::string text = getElementValue<std::string>(packet.carriedElement(block + 2));
    const DMString wideText = asciiToWide(text);
    // The caller id takes the whole text, whereas the record's name stays empty when the text is
    // too long for it.
    static_cast<IHostCommandInternal&>(*hostCommand).setCallerId(wideText.c_str());
    const MobilePresenceRecord r = makeMobilePresenceRecord(state, text);
    // Remembers a non-idle status so that the next idle one passes once: statuses 2, 0, 0 fire
    // twice, and the last is dropped above.
    hostCommand->setCallStatusFlag(mobile != 0);
    mobilePresenceEvents_.nothrow_fire(&IMobilePresenceEventsCallback::onPresenceChanged, &r);
}
