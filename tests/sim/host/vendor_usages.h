// Declarations of vendor usages on page 0xFFA2 for the test host, and views of
// what the plug-in did with the device's reports.
#pragma once

#include <memory>
#include <vector>

#include "sim/host/recording_log.h"
#include "sim/host/test_device.h"

namespace sim {

UsageDecl outButton(uint16_t usage, uint8_t reportId = 0);
UsageDecl outValue(uint16_t usage, uint8_t reportId = 0);
UsageDecl featureButton(uint16_t usage, uint8_t reportId = 0);
UsageDecl featureValue(uint16_t usage, uint8_t reportId = 0);
UsageDecl inButton(uint16_t usage, uint8_t reportId = 0);
UsageDecl inValue(uint16_t usage, uint8_t reportId = 0);
// The HID-pipe usage 0xFFA2:0x30 in an output and an input report.
std::vector<UsageDecl> hidPipe(uint8_t outputReportId, uint8_t inputReportId);

// The events of one kind, in order.
std::vector<ReportEvent> eventsOf(const TestHid& hid, ReportEvent::Kind kind);
// Each output report sent (IReport::send), in order: press and release show as
// two reports. Each report is its id followed by the declared usages' states.
std::vector<Bytes> sentReports(const TestHid& hid);
// Each raw output report written (IReport::writeRaw), in order.
std::vector<Bytes> rawOutputs(const TestHid& hid);

// How many lines of the given level were logged.
size_t linesAtLevel(const RecordingLog& log, int level);

// A device with the given usages, its attributes and the host device object;
// its report-id lookups see only the report type asked for.
struct VendorDevice {
    explicit VendorDevice(std::vector<UsageDecl> usages, uint16_t inputLength = 64, uint16_t outputLength = 64);
    std::shared_ptr<TestHid> hid;
    TestDevice device;
    TestDeviceAttributes* attributes() { return device.attributes.get(); }
};

}  // namespace sim
