// Test host: the host's device, attribute and report objects, scriptable and recording.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/container/flat_map.hpp>

#include "host_device.h"
#include "host_hid.h"

namespace sim {

// IReport slots that tests make fail.
inline constexpr int kSendSlot = 34;         // IReport::send
inline constexpr int kReadFeatureSlot = 39;  // IReport::readFeature

using Bytes = std::vector<uint8_t>;
using WString = std::basic_string<DMChar>;

WString wide(const std::string& ascii);
std::string narrow(const WString& text);

// One declared usage of the device.
struct UsageDecl {
    uint16_t page = 0xFFA2;
    uint16_t usage = 0;
    HidReportType type = HID_REPORT_OUTPUT;
    uint8_t reportId = 0;
    bool button = true;
    bool constant = false;
    int logicalMin = 0;
    int logicalMax = 1;
    bool isRange = false;  // output value capability entries only
};

// What the host did with a report, in order.
struct ReportEvent {
    enum Kind { SetUsage, SetUsageInReport, SetValue, ApplyValue, Send, SendFeature, WriteRaw, WriteReport, ReadFeature, ReadInput, ReadRaw } kind;
    HidReportType type;
    uint16_t page = 0;
    uint16_t usage = 0;
    int value = 0;
    uint8_t reportId = 0;
    Bytes bytes;  // WriteRaw / WriteReport / Send: the report bytes; ReadFeature / ReadInput: the report read

    ReportEvent(Kind k, HidReportType t, uint16_t p = 0, uint16_t u = 0, int v = 0)
        : kind(k), type(t), page(p), usage(u), value(v) {}
};

class TestReport;

// Shared state of one simulated device's HID side.
class TestHid {
public:
    explicit TestHid(std::vector<UsageDecl> usages, uint16_t inputLength = 64, uint16_t outputLength = 64,
                     uint16_t topPage = 0xFFA2);

    const std::vector<UsageDecl>& usages() const { return usages_; }
    const UsageDecl* find(uint16_t page, uint16_t usage, HidReportType type) const;
    const UsageDecl* findAny(uint16_t page, uint16_t usage) const;

    // Device-side values that feature and input reads return.
    void setDeviceValue(uint16_t page, uint16_t usage, int value);
    int deviceValue(uint16_t page, uint16_t usage) const;
    // The device-side value of every usage declared in reports of the type.
    std::map<std::pair<uint16_t, uint16_t>, int> deviceValues(HidReportType type) const;
    // The usages declared in reports of the type, in declaration order.
    const std::vector<const UsageDecl*>& usagesOf(HidReportType type) const;
    // Calls visit(usage, device-side value) for each of usagesOf(type), under one lock.
    template <class Visit>
    void visitDeviceValues(HidReportType type, Visit visit) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const UsageDecl* u : usagesOf(type)) {
            auto it = deviceValues_.find({u->page, u->usage});
            visit(*u, it == deviceValues_.end() ? 0 : it->second);
        }
    }

    // Every report event of every report, in order.
    std::vector<ReportEvent> events() const;
    void clearEvents();
    void record(ReportEvent e);

    // Called with each whole report written to the device (writeReport, send).
    std::function<void(HidReportType, const Bytes&)> onOutput;
    // Serves readRaw/readInput; empty means "nothing to read".
    std::function<Bytes(HidReportType)> onRead;

    // Make the named IReport slot fail (return non-zero) from now on.
    void failSlot(int slot, bool fail = true);
    bool slotFails(int slot) const;
    // As failSlot, answering the given status where the slot honours it.
    void failSlotWith(int slot, int status);
    int failStatus(int slot) const;

    // findReportId looks only at the report's own type (else any type).
    bool strictReportIds = false;
    // Off: record() keeps nothing (a fuzz rig that never looks at events).
    bool recordEvents = true;

    // Called with each raw output report (writeRaw): the HID pipe.
    std::function<void(const Bytes&)> onRawOutput;

    std::atomic<int> liveReports{0};
    std::atomic<int> createdReports{0};
    DeviceCaps caps{};

private:
    static uint64_t key(uint16_t page, uint16_t usage, int type) {
        return uint64_t{page} << 32 | uint64_t{usage} << 16 | static_cast<uint16_t>(type);
    }
    std::vector<UsageDecl> usages_;
    // Built once from usages_, which never changes: the first declaration of
    // each (page, usage, type) and of each (page, usage), and the usages of
    // each report type.
    std::unordered_map<uint64_t, const UsageDecl*> byKey_;
    std::unordered_map<uint64_t, const UsageDecl*> byUsage_;
    std::vector<const UsageDecl*> byType_[3];
    mutable std::mutex mutex_;
    std::map<std::pair<uint16_t, uint16_t>, int> deviceValues_;
    std::vector<ReportEvent> events_;
    std::set<int> failingSlots_;
    std::map<int, int> failStatus_;
};

class TestDeviceAttributes final : public IDeviceAttributes, public IReportCapsTable, public IUsageItemTable {
public:
    explicit TestDeviceAttributes(std::shared_ptr<TestHid> hid);

    const DeviceCaps* getCaps() override;
    int attributesSlot1() override { return 0; }
    IReportCapsTable* getReportCaps() override;
    IUsageItemTable* getUsageItems() override;
    int attributesSlot4() override { return 0; }
    int attributesSlot5() override { return 0; }
    bool hasUsage(uint16_t page, uint16_t usage) override;
    int attributesSlot7() override { return 0; }
    bool hasButtonUsage(uint16_t page, uint16_t usage, HidReportType type) override;
    bool hasUsageOfType(uint16_t usage, HidReportType type) override;
    bool hasValueUsage(uint16_t page, uint16_t usage, HidReportType type) override;
    int attributesSlot11() override { return 0; }
    IReport* createReport(HidReportType type) override;

    int capsSlot0() override { return 0; }
    int capsSlot1() override { return 0; }
    int capsSlot2() override { return 0; }
    int capsSlot3() override { return 0; }
    int capsSlot4() override { return 0; }
    int getOutputButtonCaps(const ButtonCapsEntry** entries, uint32_t* count) override;
    int getOutputValueCaps(const ValueCapsEntry** entries, uint32_t* count) override;

    int usageTableSlot0() override { return 0; }
    int usageTableSlot1() override { return 0; }
    int usageTableSlot2() override { return 0; }
    const UsageItem* findUsageItem(uint16_t page, uint16_t usage) override;
    const UsageItem* findUsageItem2(uint16_t page, uint16_t usage) override;

    std::shared_ptr<TestHid> hid;
    bool noUsageTable = false;
    bool noCaps = false;  // getCaps answers null
    bool noReports = false;  // createReport answers null

private:
    std::vector<ButtonCapsEntry> buttonCaps_;
    std::vector<ValueCapsEntry> valueCaps_;
    std::map<std::pair<uint16_t, uint16_t>, UsageItem> items_;
};

class TestReport final : public IReport {
public:
    TestReport(std::shared_ptr<TestHid> hid, HidReportType type);
    ~TestReport();

    void release() override;
    int setUsage(uint16_t page, uint16_t usage, uint8_t on) override;
    int selectValue(uint16_t page, uint16_t usage) override;
    int reportSlot3() override { return 0; }
    const UsageState* findUsage(uint16_t usage) override;
    int applyUsages() override;
    int setUsageInReport(uint8_t reportId, uint16_t page, uint16_t usage, uint8_t on) override;
    int reportSlot7() override { return 0; }
    int reportSlot8() override { return 0; }
    int reportSlot9() override { return 0; }
    int reportSlot10() override { return 0; }
    int applyValue(int value) override;
    int setValue(uint16_t page, uint16_t usage, int value) override;
    int reportSlot13() override { return 0; }
    int reportSlot14() override { return 0; }
    int reportSlot15() override { return 0; }
    int findReportId(uint16_t page, uint16_t usage, uint8_t* reportId) override;
    uint32_t getMaxUsageListLength(uint16_t page) override;
    int getUsages(uint16_t page, uint16_t* list, uint32_t* count, const uint8_t* report, uint32_t length) override;
    int reportSlot19() override { return 0; }
    int parseUsages() override;
    int reportSlot21() override { return 0; }
    int getValue(uint16_t page, uint16_t usage, int* value) override;
    int reportSlot23() override { return 0; }
    int reportSlot24() override { return 0; }
    int reportSlot25() override { return 0; }
    int reportSlot26() override { return 0; }
    int reportSlot27() override { return 0; }
    int getReportValue(uint16_t page, uint16_t usage, const uint8_t* report, uint32_t length, int* value) override;
    int reportSlot29() override { return 0; }
    int reportSlot30() override { return 0; }
    int reportSlot31() override { return 0; }
    int usageListDifference(const uint16_t* previous, const uint16_t* current, uint16_t* made, uint16_t* broken,
                            uint32_t length) override;
    int writeRaw(const uint8_t* bytes, uint32_t length) override;
    int send() override;
    int writeReport(const uint8_t* bytes, uint32_t length) override;
    int reportSlot36() override { return 0; }
    int sendFeature() override;
    int getReportBuffer(uint8_t** buffer, uint32_t* length) override;
    int readFeature() override;
    int reportSlot40() override { return 0; }
    int readInput() override;
    int readRaw(uint8_t* buffer, uint32_t length) override;

    // Usage state as set on this report (buttons 0/1, values as set); a read
    // fills in every usage of its type, so a flat map: one block, not a node each.
    boost::container::flat_map<std::pair<uint16_t, uint16_t>, int> state;

    // Layout used to code usages into report bytes: byte 0 report id, then one
    // byte per declared usage of that report id and type, in declaration order
    // (values as 16-bit little-endian).
    static Bytes encode(const TestHid& hid, HidReportType type, uint8_t reportId,
                        const std::map<std::pair<uint16_t, uint16_t>, int>& values);
    static bool decode(const TestHid& hid, HidReportType type, const uint8_t* report, uint32_t length,
                       uint16_t page, uint16_t usage, int* value);

private:
    bool fails(int slot) const { return hid_->slotFails(slot); }
    // readFeature and readInput: take the device's values of that report type.
    int readDevice(int slot, HidReportType from, ReportEvent::Kind kind);
    std::shared_ptr<TestHid> hid_;
    HidReportType type_;
    std::pair<uint16_t, uint16_t> selected_{0, 0};
    // setUsage stages; applyUsages puts the staged usages into the read report.
    std::map<std::pair<uint16_t, uint16_t>, int> staged_;
    Bytes buffer_;
    UsageState found_{};
};

// The host's device object.
class TestDevice : public IDevice {
public:
    explicit TestDevice(std::shared_ptr<TestHid> hid = nullptr, const std::string& path = "\\\\?\\hid#vid_047f&pid_0001#1");

    int deviceSlot0() override { return slot0Calls++, 0; }
    int getProductId() override { return productId; }
    int deviceSlot2() override { return 0; }
    int getVersionNumber() override { return versionNumber; }
    int getDevicePath(DMChar* buffer, int capacity) override;
    int deviceSlot5() override { return 0; }
    int getDeviceName(DMChar* buffer, int capacity) override;
    int deviceSlot7() override { return 0; }
    int deviceSlot8() override { return 0; }
    int deviceSlot9() override { return 0; }
    bool beginRequest() override;
    void endRequest() override;
    int deviceSlot12() override { return 0; }
    int getDeviceAttributes(IDeviceAttributes** out) override;
    int getHostCommand(IHostCommand** out) override;
    int getDeviceEvents(IDeviceEvents** out) override;
    int deviceSlot16() override { return 0; }
    int deviceSlot17() override { return 0; }
    int deviceSlot18() override { return 0; }
    int deviceSlot19() override { return 0; }
    int deviceSlot20() override { return 0; }
    int deviceSlot21() override { return 0; }
    IDeviceManager* getDeviceManager() override { return manager; }

    std::shared_ptr<TestHid> hid;
    std::unique_ptr<TestDeviceAttributes> attributes;
    std::string path;
    std::string name = "Test Headset Base";
    int productId = 0x0001;
    int versionNumber = 0x0100;
    bool failAttributes = false;
    bool failPath = false;
    IDeviceManager* manager = nullptr;
    // The plug-in's objects for this device, as the host would hand them back.
    IHostCommand* hostCommand = nullptr;
    IDeviceEvents* deviceEvents = nullptr;

    std::atomic<int> slot0Calls{0};
    std::atomic<int> beginRequests{0};
    std::atomic<int> endRequests{0};
    bool refuseRequests = false;  // beginRequest answers false
};

}  // namespace sim
