// Builders of the fixed-layout records the events object fires, and the two
// small device reads its handlers share.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "event_records.h"
#include "frame/text.h"
#include "host_device.h"
#include "host_hid.h"

namespace dm::events {

// Every byte not set here is zero; text is cut to 255 characters.
DeviceEventRecord makeDeviceEventRecord(int kind, int value, const DMString& text);
// Kind 23 with the level in levelParam.
DeviceEventRecord makeVolumeEventRecord(int level);
// The name is cut to 63 characters, the text to 255.
DeviceEventRecord makeNamedDeviceEventRecord(int kind, const DMString& text, const std::string& name);
// The name is copied only when it has 1 to 63 characters.
MobilePresenceRecord makeMobilePresenceRecord(int state, const std::string& name);
// Count 0, the code, every other byte zero.
BaseEventRecord makeBaseEventRecord(int code);
// Count 32, code 1, the first 32 identifiers of the list, zero beyond.
BaseEventRecord makeBaseEventRecordFromList(std::span<const uint16_t> list);

// The device path as read with capacity 200 (longer paths are cut); empty
// when the host refuses or there is no device.
DMString getDevicePathString(IDevice* device);
// A new input report object of the device, or null without attributes or
// report; the caller releases it.
IReport* createInputReport(IDevice* device);

// A host report object released when the handle goes.
struct ReleaseReport {
    void operator()(IReport* report) const { report->release(); }
};
using ReportHandle = std::unique_ptr<IReport, ReleaseReport>;

// A phrase through the trace stream (level 5): the function's name, then the phrase.
void tracePhrase(const char* function, const char* phrase);

}  // namespace dm::events
