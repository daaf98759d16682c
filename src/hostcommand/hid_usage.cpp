/*
 * Reads and writes HID usages through short-lived host reports and keeps a cache of output reports
 * for on/off usages. Feature, input, value and raw calls run their steps inside withReport, which
 * creates a report, stops at the first non-zero status and releases it. On/off output writes
 * instead find the report id in the capability lists, then change and send the cached report under
 * cacheMutex_. attach must come before initOutputReportBuffers, and that before any on/off output
 * write can reach the device.
 */
#include "hostcommand/hid_usage.h"

#include <algorithm>
#include <cstring>

#include "frame/log.h"

namespace dm {

const char* const kNoAttributesText = "DeviceAttributes are not initialized";

namespace {
// The host answers 8 when the device does not support the read.
int mapUnsupported(int status) { return status == 8 ? DM_RESULT_NOT_SUPPORTED : status; }

// Runs steps on a fresh host report of the given type; 1 without attributes,
// 3 when the host hands back no report.
template <class Steps>
int withReport(IDeviceAttributes* attributes, HidReportType type, Steps steps) {
    if (!attributes) return DM_RESULT_FAIL;
    // The report lives only for this call; steps must not keep the reference, as the release
    // follows their return.
    ReportPtr report(attributes->createReport(type));
    if (!report) return DM_RESULT_ILLEGAL_ARGUMENT;
    return steps(*report);
}

// Feature writes: stage the change, read the report, apply the change, send.
template <class Stage, class Apply>
int writeFeature(IDeviceAttributes* attributes, Stage stage, Apply apply) {
    // Any non-zero status ends the chain, so nothing is sent unless stage, read and apply all
    // succeeded. Reading before applying puts the change on top of the content just read; the
    // other order would let the read come after it.
    return withReport(attributes, HID_REPORT_FEATURE, [&](IReport& r) {
        if (int s = stage(r)) return s;
        if (int s = r.readFeature()) return mapUnsupported(s);
        if (int s = apply(r)) return s;
        return r.sendFeature();
    });
}

// Feature and input reads of an on/off usage differ only in the report type and
// in whether a host 8 is mapped.
int readOnOff(IDeviceAttributes* attributes, HidReportType type, uint16_t page, uint16_t usage, uint8_t* on) {
    if (!on) return DM_RESULT_ILLEGAL_ARGUMENT;
    return withReport(attributes, type, [&](IReport& r) {
        // The caller's current *on is staged as the usage's state before the read, so *on is an
        // input as well as the result.
        if (int s = r.setUsage(page, usage, *on)) return s;
        if (type == HID_REPORT_FEATURE) {
            if (int s = r.readFeature()) return mapUnsupported(s);
        } else if (int s = r.readInput()) {
            return s;
        }
        // The usage states are looked up only after parsing what was read. A usage missing from
        // the parsed list counts as off, not as an error.
        if (int s = r.parseUsages()) return s;
        const UsageState* state = r.findUsage(usage);
        *on = state && state->state != 0 ? 1 : 0;
        return 0;
    });
}

// Feature and input value reads; the value is written only on success.
int readValue(IDeviceAttributes* attributes, HidReportType type, uint16_t page, uint16_t usage, int* value) {
    if (!value) return DM_RESULT_ILLEGAL_ARGUMENT;
    return withReport(attributes, type, [&](IReport& r) {
        if (int s = r.selectValue(page, usage)) return s;
        // Here a host 8 is mapped for both report types, whereas readOnOff passes it through for
        // input reports.
        if (int s = type == HID_REPORT_FEATURE ? r.readFeature() : r.readInput()) return mapUnsupported(s);
        int v = 0;
        if (int s = r.getValue(page, usage, &v)) return s;
        *value = v;
        return 0;
    });
}
}  // namespace

// Destroying the cache releases the reports still in it; the borrowed attributes are left alone.
HidUsage::~HidUsage() = default;

bool HidUsage::attributesOrLog(const char* function) const {
    if (attributes_) return true;
    logLine(2, kNoAttributesText, function);
    return false;
}

bool HidUsage::hasButton(uint16_t usage, HidReportType type) const {
    return attributes_ && attributes_->hasButtonUsage(kVendorPage, usage, type);
}

bool HidUsage::hasValue(uint16_t usage, HidReportType type) const {
    return attributes_ && attributes_->hasValueUsage(kVendorPage, usage, type);
}

int HidUsage::setOutputUsage(uint16_t page, uint16_t usage, uint8_t on) {
    return writeOnOffUsage(page, usage, on, false);
}

int HidUsage::writeOnOffUsage(uint16_t page, uint16_t usage, uint8_t on, bool isPress) {
    DM_TRACE("BaseHostCommand2::setOutputUsage");
    return writeOnOffUsages(page, {usage}, on, isPress);
}

int HidUsage::setOutputUsages(uint16_t page, std::vector<uint16_t> usages, uint8_t on) {
    // isPress is false, so a failed send leaves the new states in the cached report and a later
    // send of that report carries them.
    return writeOnOffUsages(page, usages, on, false);
}

int HidUsage::writeOnOffUsages(uint16_t page, const std::vector<uint16_t>& usages, uint8_t on, bool isPress) {
    DM_TRACE("BaseHostCommand2::setOutputUsages");
    if (usages.empty()) return DM_RESULT_ILLEGAL_ARGUMENT;
    uint8_t id = 0;
    // The id comes from the first usage alone and is used for all of them, so a list must stay
    // within one report. An unknown first usage ends the call before the lock is taken.
    if (int s = getReportIdForOutputUsage(page, usages.front(), &id)) return s;
    // Taken after the id lookup, which does not touch the cache, and held until the send is over.
    // Otherwise another writer could change the report between setting the states and sending
    // them.
    std::lock_guard<std::mutex> lock(cacheMutex_);
    IReport* report = findCached(id);
    // No cached report for the id means status 0 with nothing sent. This covers the time before
    // the cache is filled and after cleanup, and ids found only among the value capabilities,
    // since the fill looks at buttons alone.
    if (!report) return 0;
    for (uint16_t u : usages) report->setUsageInReport(id, page, u, on);
    int status = report->send();
    // Only a failed press with on set is undone, and only in memory; a failed release keeps its 0
    // state.
    if (status != 0 && isPress && on)
        for (uint16_t u : usages) report->setUsageInReport(id, page, u, 0);
    return status;
}

int HidUsage::pressOutputUsage(uint16_t page, uint16_t usage, bool* pressFailed) {
    if (pressFailed) *pressFailed = false;
    // When the press fails no release is sent. When the release fails its status comes back with
    // *pressFailed still false.
    if (int s = writeOnOffUsage(page, usage, 1, true)) {
        if (pressFailed) *pressFailed = true;
        return s;
    }
    return setOutputUsage(page, usage, 0);
}

int HidUsage::setOutputValue(uint16_t page, uint16_t usage, int value) {
    DM_TRACE("BaseHostCommand2::setOutputValue");
    return withReport(attributes_, HID_REPORT_OUTPUT, [&](IReport& r) {
        if (int s = r.setValue(page, usage, value)) return s;
        return r.send();
    });
}

int HidUsage::getFeatureUsage(uint16_t page, uint16_t usage, uint8_t* on) {
    DM_TRACE("BaseHostCommand2::getFeatureUsage");
    return readOnOff(attributes_, HID_REPORT_FEATURE, page, usage, on);
}

int HidUsage::setFeatureUsage(uint16_t page, uint16_t usage, uint8_t on) {
    DM_TRACE("BaseHostCommand2::setFeatureUsage");
    return writeFeature(
        attributes_, [&](IReport& r) { return r.setUsage(page, usage, on); }, [](IReport& r) { return r.applyUsages(); });
}

int HidUsage::getFeatureValue(uint16_t page, uint16_t usage, int* value) {
    DM_TRACE("BaseHostCommand2::getFeatureValue");
    return readValue(attributes_, HID_REPORT_FEATURE, page, usage, value);
}

int HidUsage::getFeatureFlag(uint16_t page, uint16_t usage, bool* on) {
    // Checked before the memcpy below, which reads through the pointer.
    if (!on) return DM_RESULT_ILLEGAL_ARGUMENT;
    uint8_t byte = 0;
    std::memcpy(&byte, on, 1);  // the host's byte as it is, without a bool load
    int status = getFeatureUsage(page, usage, &byte);
    if (status == 0) *on = byte != 0;
    return status;
}

int HidUsage::getInputUsage(uint16_t page, uint16_t usage, uint8_t* on) {
    DM_TRACE("BaseHostCommand2::getInputUsage");
    return readOnOff(attributes_, HID_REPORT_INPUT, page, usage, on);
}

int HidUsage::getInputValue(uint16_t page, uint16_t usage, int* value) {
    DM_TRACE("BaseHostCommand2::getInputValue");
    return readValue(attributes_, HID_REPORT_INPUT, page, usage, value);
}

int HidUsage::setFeatureValue(uint16_t page, uint16_t usage, int value) {
    DM_TRACE("BaseHostCommand2::setFeatureValue");
    return writeFeature(
        attributes_, [&](IReport& r) { return r.selectValue(page, usage); },
        [&](IReport& r) { return r.applyValue(value); });
}

int HidUsage::getReportIdForOutputUsage(uint16_t page, uint16_t usage, uint8_t* id) {
    DM_TRACE("BaseHostCommand2::getReportIdForOutputUsage");
    // Missing attributes give DM_RESULT_NOT_FOUND here, while pipeReportId answers DM_RESULT_FAIL
    // for the same state.
    if (!attributesOrLog("BaseHostCommand2::getReportIdForOutputUsage")) return DM_RESULT_NOT_FOUND;
    if (!id) return DM_RESULT_ILLEGAL_ARGUMENT;
    IReportCapsTable* caps = attributes_->getReportCaps();
    if (!caps) return DM_RESULT_ILLEGAL_ARGUMENT;
    const ButtonCapsEntry* buttons = nullptr;
    uint32_t count = 0;
    // Button capabilities are searched first and the first match wins. A failing or empty button
    // list is no error; the search goes on with the values.
    if (caps->getOutputButtonCaps(&buttons, &count) == 0 && buttons) {
        for (uint32_t i = 0; i < count; ++i)
            if (buttons[i].usagePage == page && buttons[i].usage == usage) {
                *id = buttons[i].reportId;
                return 0;
            }
    }
    caps = attributes_->getReportCaps();
    if (!caps) return DM_RESULT_ILLEGAL_ARGUMENT;
    const ValueCapsEntry* values = nullptr;
    // Reset so that a value query that leaves the count alone cannot reuse the button count.
    count = 0;
    // Range entries are skipped, because a single usage is compared; only entries with isRange 0
    // can match.
    if (caps->getOutputValueCaps(&values, &count) == 0 && values) {
        for (uint32_t i = 0; i < count; ++i)
            if (values[i].isRange == 0 && values[i].usagePage == page && values[i].usage == usage) {
                *id = values[i].reportId;
                return 0;
            }
    }
    return DM_RESULT_NOT_FOUND;
}

int HidUsage::pipeReportId(const char* function, HidReportType type, uint8_t* id) {
    if (!attributesOrLog(function)) return DM_RESULT_FAIL;
    if (!id) return DM_RESULT_ILLEGAL_ARGUMENT;
    // Creates a report just to ask it for the id. The function name is passed in so that a
    // missing-attributes log line names the public method called.
    return withReport(attributes_, type, [&](IReport& r) { return r.findReportId(kVendorPage, kUsageHidPipe, id); });
}

int HidUsage::getReportIdForUsage(int, int, uint8_t* id) {
    DM_TRACE("BaseHostCommand2::getReportIdForUsage");
    return pipeReportId("BaseHostCommand2::getReportIdForUsage", HID_REPORT_OUTPUT, id);
}

int HidUsage::getOutputReportIDForUsage(int, uint8_t* id) {
    DM_TRACE("BaseHostCommand2::getOutputReportIDForUsage");
    return pipeReportId("BaseHostCommand2::getOutputReportIDForUsage", HID_REPORT_OUTPUT, id);
}

int HidUsage::getInputReportIDForUsage(int, uint8_t* id) {
    DM_TRACE("BaseHostCommand2::getInputReportIDForUsage");
    return pipeReportId("BaseHostCommand2::getInputReportIDForUsage", HID_REPORT_INPUT, id);
}

IReport* HidUsage::findCached(uint8_t reportId) const {
    // The caller must hold cacheMutex_, and the pointer is good only while it is held, since
    // cleanup releases the reports. With duplicate ids the oldest slot wins.
    for (const auto& slot : outputReportCache_)
        if (slot.reportId == reportId) return slot.report.get();
    return nullptr;
}

bool HidUsage::getDeviceUsageForReportId(uint8_t reportId, const std::function<void(IReport&)>& use) {
    DM_TRACE("BaseHostCommand2::getDeviceUsageForReportId");
    std::lock_guard<std::mutex> lock(cacheMutex_);
    IReport* report = findCached(reportId);
    if (!report) return false;
    // The mutex is not recursive, so the callback must not call back into on/off output writes,
    // the fill or the cleanup. An empty callback is skipped and the result is still true.
    if (use) use(*report);
    return true;
}

void HidUsage::initOutputReportBuffers() {
    DM_TRACE("BaseHostCommand2::initOutputReportBuffers");
    if (!attributesOrLog("BaseHostCommand2::initOutputReportBuffers")) return;
    std::lock_guard<std::mutex> lock(cacheMutex_);
    IReportCapsTable* caps = attributes_->getReportCaps();
    if (!caps) return;
    const ButtonCapsEntry* buttons = nullptr;
    uint32_t count = 0;
    if (caps->getOutputButtonCaps(&buttons, &count) != 0 || !buttons || count == 0) return;
    std::vector<uint8_t> ids;
    // One report per distinct id: button entries with ids 1, 1, 2 give two slots. Usages of one id
    // must share a report for their states to be sent together.
    for (uint32_t i = 0; i < count; ++i)
        if (std::find(ids.begin(), ids.end(), buttons[i].reportId) == ids.end()) ids.push_back(buttons[i].reportId);
    for (uint8_t id : ids) {
        ReportPtr report(attributes_->createReport(HID_REPORT_OUTPUT));
        // Slots are appended without clearing. After a second fill the earlier reports still
        // answer findCached, so their written states carry on until cleanup.
        if (report) outputReportCache_.push_back({id, std::move(report)});
    }
}

void HidUsage::cleanupOutputReportUsages() {
    DM_TRACE("BaseHostCommand2::cleanupOutputReportUsages");
    std::lock_guard<std::mutex> lock(cacheMutex_);
    // Releases the reports through ReportPtr; the lock keeps this from happening while a writer is
    // between lookup and send.
    outputReportCache_.clear();
}

int HidUsage::writeOutput(std::vector<uint8_t> bytes) {
    DM_TRACE("BaseHostCommand2::writeOutput");
    return withReport(attributes_, HID_REPORT_OUTPUT, [&](IReport& r) {
        return r.writeRaw(bytes.data(), static_cast<uint32_t>(bytes.size()));
    });
}

int HidUsage::readInputCT(std::vector<uint8_t>& bytes) {
    DM_TRACE("BaseHostCommand2::readInputCT");
    return withReport(attributes_, HID_REPORT_INPUT, [&](IReport& r) {
        // The vector's size is the read length and is not changed, so the caller sizes it and
        // fills in byte 0 beforehand, as readRawData does.
        return r.readRaw(bytes.data(), static_cast<uint32_t>(bytes.size()));
    });
}

uint16_t HidUsage::getOutputReportSize() {
    DM_TRACE("BaseHostCommand2::getOutputReportSize");
    if (!attributes_) return 0;
    const DeviceCaps* caps = attributes_->getCaps();
    // Zero stands for missing attributes or caps, which callers meet as a limit too small for
    // their head bytes.
    return caps ? caps->outputReportLength : 0;
}

}  // namespace dm
