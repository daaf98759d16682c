// Vendor HID usage and report access of the host-command object: report-id
// lookups in the host's capability lists, the cached output reports that keep
// every on/off output usage of a report id as last written, and the feature,
// output and input accessors.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "host_hid.h"
#include "zt/wire/vendor_usages.h"

namespace dm {

// Logged when the host handed the object no device attributes.
extern const char* const kNoAttributesText;

struct ReportRelease {
    void operator()(IReport* report) const { report->release(); }
};
// A host report object released on every way out.
using ReportPtr = std::unique_ptr<IReport, ReportRelease>;

class HidUsage {
public:
    HidUsage() = default;
    ~HidUsage();
    HidUsage(const HidUsage&) = delete;
    HidUsage& operator=(const HidUsage&) = delete;

    // Set once by the owner's constructor, before any other thread sees it.
    void attach(IDeviceAttributes* attributes) { attributes_ = attributes; }
    IDeviceAttributes* attributes() const { return attributes_; }
    // True with attributes; without, logs kNoAttributesText under the function.
    bool attributesOrLog(const char* function) const;

    // Declaration tests on the vendor page; false without attributes.
    bool hasButton(uint16_t usage, HidReportType type) const;
    bool hasValue(uint16_t usage, HidReportType type) const;

    // Host-facing accessors (slots 30-38 of the disposable interface).
    int setOutputUsage(uint16_t page, uint16_t usage, uint8_t on);
    int setOutputUsages(uint16_t page, std::vector<uint16_t> usages, uint8_t on);
    int setOutputValue(uint16_t page, uint16_t usage, int value);
    int getFeatureUsage(uint16_t page, uint16_t usage, uint8_t* on);
    int setFeatureUsage(uint16_t page, uint16_t usage, uint8_t on);
    int getFeatureValue(uint16_t page, uint16_t usage, int* value);
    int getInputUsage(uint16_t page, uint16_t usage, uint8_t* on);
    int getInputValue(uint16_t page, uint16_t usage, int* value);
    int setFeatureValue(uint16_t page, uint16_t usage, int value);

    // getFeatureUsage into a host bool: its current value goes in, the read
    // state comes back only on success; 3 for a null pointer.
    int getFeatureFlag(uint16_t page, uint16_t usage, bool* on);

    // A momentary button: press, then release. A press whose send failed is
    // taken back in the cached report without sending, so that the next write
    // of another usage of that report does not press the button again.
    // pressFailed tells the caller which of the two writes the status belongs to.
    int pressOutputUsage(uint16_t page, uint16_t usage, bool* pressFailed = nullptr);

    int getReportIdForOutputUsage(uint16_t page, uint16_t usage, uint8_t* id);
    // Report ids of the HID-pipe usage; the leading arguments are not used.
    int getReportIdForUsage(int unused1, int unused2, uint8_t* id);
    int getOutputReportIDForUsage(int unused, uint8_t* id);
    int getInputReportIDForUsage(int unused, uint8_t* id);

    // Runs `use` on the cached report of the first record with this id, with
    // the cache locked, so that no cleanup can release the report under it;
    // false (and `use` not run) when there is none.
    bool getDeviceUsageForReportId(uint8_t reportId, const std::function<void(IReport&)>& use);
    void initOutputReportBuffers();
    void cleanupOutputReportUsages();

    int writeOutput(std::vector<uint8_t> bytes);
    int readInputCT(std::vector<uint8_t>& bytes);
    uint16_t getOutputReportSize();

private:
    struct OutputReportSlot {
        int reportId;
        ReportPtr report;
    };

    int writeOnOffUsage(uint16_t page, uint16_t usage, uint8_t on, bool isPress);
    int writeOnOffUsages(uint16_t page, const std::vector<uint16_t>& usages, uint8_t on, bool isPress);
    IReport* findCached(uint8_t reportId) const;
    int pipeReportId(const char* function, HidReportType type, uint8_t* id);

    IDeviceAttributes* attributes_ = nullptr;  // borrowed, never released
    // Held across lookup, setUsageInReport and send of the cached reports, and
    // across their fill and cleanup: writers share these report objects.
    std::mutex cacheMutex_;
    std::vector<OutputReportSlot> outputReportCache_;
};

}  // namespace dm
