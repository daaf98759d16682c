/*
 * Declares HID usages for a simulated device and sifts what that device and the log recorded. The
 * public builders fix a report type and a button or value kind, and decl fills in the rest. On the
 * reading side eventsOf filters by kind, and sentReports and rawOutputs reduce its result to plain
 * bytes.
 */
#include "sim/host/vendor_usages.h"

namespace sim {

namespace {
UsageDecl decl(uint16_t usage, HidReportType type, uint8_t reportId, bool button) {
    UsageDecl d;
    d.usage = usage;
    d.type = type;
    d.reportId = reportId;
    d.button = button;
    // A value gets the full signed 16-bit range; a button keeps the limits UsageDecl starts with.
    if (!button) {
        d.logicalMin = -32768;
        d.logicalMax = 32767;
    }
    return d;
}
}  // namespace

UsageDecl outButton(uint16_t usage, uint8_t reportId) { return decl(usage, HID_REPORT_OUTPUT, reportId, true); }
UsageDecl outValue(uint16_t usage, uint8_t reportId) { return decl(usage, HID_REPORT_OUTPUT, reportId, false); }
UsageDecl featureButton(uint16_t usage, uint8_t reportId) { return decl(usage, HID_REPORT_FEATURE, reportId, true); }
UsageDecl featureValue(uint16_t usage, uint8_t reportId) { return decl(usage, HID_REPORT_FEATURE, reportId, false); }
UsageDecl inButton(uint16_t usage, uint8_t reportId) { return decl(usage, HID_REPORT_INPUT, reportId, true); }
UsageDecl inValue(uint16_t usage, uint8_t reportId) { return decl(usage, HID_REPORT_INPUT, reportId, false); }

std::vector<UsageDecl> hidPipe(uint8_t outputReportId, uint8_t inputReportId) {
    return {decl(0x30, HID_REPORT_OUTPUT, outputReportId, false), decl(0x30, HID_REPORT_INPUT, inputReportId, false)};
}

std::vector<ReportEvent> eventsOf(const TestHid& hid, ReportEvent::Kind kind) {
    std::vector<ReportEvent> out;
    for (auto& e : hid.events())
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<Bytes> sentReports(const TestHid& hid) {
    std::vector<Bytes> out;
    for (auto& e : eventsOf(hid, ReportEvent::Send)) out.push_back(e.bytes);
    return out;
}

std::vector<Bytes> rawOutputs(const TestHid& hid) {
    std::vector<Bytes> out;
    // WriteRaw events can carry other report types, so the type is checked as well as the kind.
    for (auto& e : eventsOf(hid, ReportEvent::WriteRaw))
        if (e.type == HID_REPORT_OUTPUT) out.push_back(e.bytes);
    return out;
}

size_t linesAtLevel(const RecordingLog& log, int level) {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise; the level must be equal, not merely at
    // least as high.
    for (const auto& l : log.lines()) n += l.level == level;
    return n;
}

// hid is declared before device in the struct, so it is already built when device takes its shared
// pointer.
VendorDevice::VendorDevice(std::vector<UsageDecl> usages, uint16_t inputLength, uint16_t outputLength)
    : hid(std::make_shared<TestHid>(std::move(usages), inputLength, outputLength)), device(hid) {
    hid->strictReportIds = true;
}

}  // namespace sim
