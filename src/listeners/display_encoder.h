// Display data from the host to a display device: each operation builds one
// message body and the writer cuts it into display HID-pipe reports, each
// sent through IDeviceSettings::setData(3) (raw data).
#pragma once

#include <cstdint>
#include <vector>

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

#include "dm_types.h"
#include "frame/text.h"
#include "listener_interfaces.h"

struct IDeviceSettings;

namespace dm::listeners {

// Display message types, host to device.
enum HidPipeMessageType : uint8_t {
    kDisplayLocale = 6,
    kDisplayDateTime = 7,
    kDisplayPresence = 8,
    kDisplayCallList = 9,
    kDisplayCallerName = 10,
    kDisplayFriendlyName = 11,
    kDisplayDateTimeFormat = 12,
    kDisplayDefaultSoftphone = 13,
    kDisplaySoftphoneName = 14,
};

// The longest host text copied from a call entry, in units (a body holds at most 0xFFFF bytes).
inline constexpr std::size_t kDisplayTextUnits = 0x7FFF;

}  // namespace dm::listeners

class HidPipeDataEncode {
public:
    // A report length below the 9-byte first header, or no output object,
    // makes every operation answer 1 without sending.
    HidPipeDataEncode(int reportLength, IDeviceSettings* output, uint8_t reportId);
    HidPipeDataEncode(const HidPipeDataEncode&) = delete;
    HidPipeDataEncode& operator=(const HidPipeDataEncode&) = delete;

    int SetLocale(int locale);
    int SetDateTime(const DisplayDateTime* dateTime);
    int SetPresence(int first, int second);
    int SetMultiCallState(int count, IDisplayCallEntry** entries);
    int SetDateTimeFormat(int locale);
    int SetDefaultSoftphone(int softphone);
    int SetSoftphoneName(int id, const DMString& name);

    // The reports of one message, as write() sends them.
    static std::vector<std::vector<uint8_t>> frames(uint8_t reportId, int reportLength, uint8_t type,
                                                    const std::vector<uint8_t>& body);

private:
    using Body = std::vector<uint8_t>;
    int write(uint8_t type, const Body& body);
    int SendCallerName(IDisplayCallEntry* entry);
    int SendFriendlyName(IDisplayCallEntry* entry);
    int sendName(IDisplayCallEntry* entry, uint8_t type, const DMChar* name);

    int reportLength_;
    IDeviceSettings* output_;  // borrowed
    uint8_t reportId_;
    boost::mutex mutex_;
};
