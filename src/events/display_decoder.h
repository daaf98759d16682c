// Display messages from the device (call lists, caller and friendly names),
// carried in HID-pipe reports: a first report and continuations. Reassembles
// them and fires the display event to the IMOCEventsExtCallback subscribers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "event_records.h"
#include "events_interfaces.h"
#include "frame/observable.h"

struct IDeviceSettings;

DM_OBSERVABLE_NAMES(struct, IMOCEventsExtCallback);

namespace dm::events {

// Display frame layout, both directions.
inline constexpr std::size_t kDisplayFirstHeader = 9;         // id, 0xFF, seq, type, 1, total, this
inline constexpr std::size_t kDisplayContinuationHeader = 4;  // id, 0xFF, seq, 0x10
inline constexpr uint8_t kDisplayContinuation = 0x10;
inline constexpr std::size_t kDisplayCallRecord = 22;
inline constexpr std::size_t kDisplayNameRecord = 20;         // call id and value before the name
inline constexpr int kDisplayMaxEntries = 4;
inline constexpr int kDisplayMaxTotal = 0xFFFF;

}  // namespace dm::events

class HidPipeDataDecode final : public IMOCEventsExt {
public:
    // The settings interface and the report id are what the events object
    // has at hand; the decoder needs neither, only the report length for its cap.
    HidPipeDataDecode(IDeviceSettings* settings, int inputReportLength, uint8_t reportId);

    int regCbMOCEventsExt(IMOCEventsExtCallback* callback) override;    // 0
    int unregCbMOCEventsExt(IMOCEventsExtCallback* callback) override;  // 1

    // One HID-pipe report of message type 9, 10, 11 or 16; length is what arrived.
    void process(const uint8_t* report, std::size_t length);

    // Reports kept per list before a message is given up.
    std::size_t reportCap() const { return reportCap_; }

private:
    using Report = std::vector<uint8_t>;
    using ReportList = std::vector<Report>;

    void start(int type, Report report);
    void proceed(Report report);
    void assembleCallList();
    void assembleFriendlyName();
    void fire(DisplayEvent& event);
    ReportList* listOf(int type);

    int currentType_ = 0;
    ReportList callLists_;
    ReportList callerNames_;
    ReportList friendlyNames_;
    detail::ObservableBase<IMOCEventsExtCallback> callbacks_;
    int total_ = 0;
    int received_ = 0;
    std::size_t reportCap_;
};
