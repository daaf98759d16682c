/*
 * Turns display messages that the device may split over several HID-pipe reports into
 * DisplayEvents for the subscribers. process sorts reports by their type byte: 9, 10 and 11 open a
 * message in start, 16 feeds proceed. start fires at once when the message is whole; otherwise the
 * report waits in its type's list until proceed has counted enough bytes and an assemble method
 * joins them. currentType_, total_ and received_ describe one message at a time, so a continuation
 * counts towards whichever message opened last, and reports must come in arrival order, one call
 * at a time.
 */
#include "events/display_decoder.h"

#include <algorithm>
#include <cstring>

#include "dm_types.h"

using namespace dm::events;

namespace {
constexpr std::size_t kCallCountOffset = 9;
constexpr std::size_t kCallRecordsOffset = 10;
constexpr std::size_t kNameRecordOffset = 9;
constexpr std::size_t kNameOffset = kNameRecordOffset + kDisplayNameRecord;  // 29
// Counted in UTF-16 units; the terminator comes on top, so a name field needs room for 128.
constexpr std::size_t kNameUnits = 127;

// The result is signed: bytes 34 12 give 0x1234, but FF FF give -1.
int16_t le16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Reads bytes 0 to 21 unchecked, so the caller must hand in a full 22-byte record.
DisplayEntry callEntry(const uint8_t* record) {
    DisplayEntry entry{};
    entry.firstByte = record[0];
    std::memcpy(entry.callId, record + 1, sizeof entry.callId);
    entry.value = le32(record + 17);
    entry.lastByte = record[21];
    return entry;
}

// The call list in bytes: a count byte at 9, 22-byte records from 10; no more
// records than the bytes hold, and at most four.
DisplayEvent callListEvent(const uint8_t* bytes, std::size_t size) {
    DisplayEvent event{};
    event.eventType = 1;
    std::size_t count = size > kCallCountOffset ? bytes[kCallCountOffset] : 0;
    // The size test comes first because the subtraction is unsigned and would wrap. A 64-byte
    // report leaves 54 bytes: two whole records, and the last 10 bytes are ignored.
    std::size_t present = size > kCallRecordsOffset ? (size - kCallRecordsOffset) / kDisplayCallRecord : 0;
    count = std::min({count, present, std::size_t(kDisplayMaxEntries)});
    for (std::size_t i = 0; i < count; ++i)
        event.entries[i] = callEntry(bytes + kCallRecordsOffset + i * kDisplayCallRecord);
    event.entryCount = static_cast<int>(count);
    return event;
}

// A caller or friendly name: the record from byte 9 of the first report, the
// name's UTF-16LE units cut to 127 and terminated.
DisplayEvent nameEvent(int eventType, const uint8_t* record, const uint8_t* name, std::size_t nameBytes) {
    DisplayEvent event{};
    event.eventType = eventType;
    event.entryCount = 1;
    DisplayEntry& entry = event.entries[0];
    std::memcpy(entry.callId, record, sizeof entry.callId);
    entry.value = le32(record + 16);
    DMChar* field = eventType == 2 ? entry.callerName : entry.friendlyName;
    // An odd last byte is dropped: 7 bytes make 3 units.
    std::size_t units = std::min(nameBytes / 2, kNameUnits);
    for (std::size_t i = 0; i < units; ++i) field[i] = static_cast<DMChar>(name[2 * i] | name[2 * i + 1] << 8);
    field[units] = 0;
    return event;
}

// The total also counts the 20 record bytes before the name: 100 announces 80 name bytes, 20 or
// less an empty name.
std::size_t nameBytesOf(int total, std::size_t available) {
    long wanted = long(total) - long(kDisplayNameRecord);
    return wanted <= 0 ? 0 : std::min(std::size_t(wanted), available);
}

// Each sequence number one more than the one before (8 bits), except after a 0.
template <class List>
bool inSequence(const List& reports) {
    for (std::size_t i = 1; i < reports.size(); ++i) {
        uint8_t before = reports[i - 1][2];
        // The cast lets 255 be followed by 0.
        if (before != 0 && reports[i][2] != static_cast<uint8_t>(before + 1)) return false;
    }
    return true;
}
}  // namespace

// With 64-byte reports the cap is 65535 / 60 + 1 = 1093. The floor of 5 keeps the divisor at 1 or
// more.
HidPipeDataDecode::HidPipeDataDecode(IDeviceSettings*, int inputReportLength, uint8_t)
    : // Enough continuations of full reports for the largest announced total.
      reportCap_(kDisplayMaxTotal / (std::max(inputReportLength, 5) - kDisplayContinuationHeader) + 1) {}

int HidPipeDataDecode::regCbMOCEventsExt(IMOCEventsExtCallback* callback) {
    return dm::registerCallback(callbacks_, callback);
}

int HidPipeDataDecode::unregCbMOCEventsExt(IMOCEventsExtCallback* callback) {
    return dm::unregisterCallback(callbacks_, callback);
}

HidPipeDataDecode::ReportList* HidPipeDataDecode::listOf(int type) {
    switch (type) {
        case 9: return &callLists_;
        case 10: return &callerNames_;
        case 11: return &friendlyNames_;
        // Type 0 ends here too, which is how proceed ignores continuations while no message is
        // open.
        default: return nullptr;
    }
}

void HidPipeDataDecode::process(const uint8_t* report, std::size_t length) {
    if (!report || length <= 3) return;
    const uint8_t type = report[3];
    if (type == 9 || type == 10 || type == 11) {
        start(type, Report(report, report + length));
    } else if (type == kDisplayContinuation) {
        if (length > kDisplayContinuationHeader) proceed(Report(report, report + length));
    }
}

void HidPipeDataDecode::start(int type, Report report) {
    const std::size_t minimum = type == 9 ? kDisplayFirstHeader : kNameOffset;
    // Leaves before any state changes, so a message already under way can still finish.
    if (report.size() < minimum) return;
    currentType_ = type;
    ReportList& list = *listOf(type);
    // Drops an unfinished message of the same type; the other two lists stay as they are.
    list.clear();
    total_ = le16(report.data() + 5);
    received_ = le16(report.data() + 7);
    const long room = long(report.size()) - long(kDisplayFirstHeader);
    // A 64-byte report has room for 55 bytes after its header. Types 9 and 10 also count as whole
    // when the report claims to carry the full total; a friendly name must really fit.
    const bool whole = total_ <= room || (type != 11 && total_ == received_);
    if (!whole) {
        list.push_back(std::move(report));
        return;
    }
    DisplayEvent event{};
    if (type == 9) {
        event = callListEvent(report.data(), report.size());
    } else {
        event = nameEvent(type == 10 ? 2 : 3, report.data() + kNameRecordOffset, report.data() + kNameOffset,
                          nameBytesOf(total_, report.size() - kNameOffset));
    }
    fire(event);
}

void HidPipeDataDecode::proceed(Report report) {
    ReportList* list = listOf(currentType_);
    if (!list) return;
    received_ += static_cast<int>(report.size() - kDisplayContinuationHeader);
    // A caller name is delivered only when it fits in one report: nothing to keep.
    if (currentType_ == 10) return;
    // Giving up sets type 0, so the rest of the message is ignored until a new first report opens
    // one.
    if (list->size() >= reportCap_) {
        list->clear();
        currentType_ = 0;
        return;
    }
    list->push_back(std::move(report));
    // A total of 100 with 55 bytes in the first report is reached by one continuation with 60
    // payload bytes.
    if (received_ < total_) return;
    if (currentType_ == 9) {
        assembleCallList();
    } else {
        assembleFriendlyName();
    }
}

void HidPipeDataDecode::assembleCallList() {
    ReportList reports;
    // The swap empties the member list even when the message is then dropped.
    reports.swap(callLists_);
    if (!inSequence(reports)) {
        // A gap loses the message; its later continuations are not a message.
        currentType_ = 0;
        return;
    }
    // A call record may straddle two reports, so the payloads are joined before decoding.
    Report joined = reports.front();
    for (std::size_t i = 1; i < reports.size(); ++i)
        joined.insert(joined.end(), reports[i].begin() + kDisplayContinuationHeader, reports[i].end());
    if (joined.size() >= kDisplayFirstHeader) {
        total_ = le16(joined.data() + 5);
        received_ = le16(joined.data() + 7);
    }
    DisplayEvent event = callListEvent(joined.data(), joined.size());
    fire(event);
}

void HidPipeDataDecode::assembleFriendlyName() {
    ReportList reports;
    reports.swap(friendlyNames_);
    if (!inSequence(reports)) {
        currentType_ = 0;
        return;
    }
    const Report& first = reports.front();
    // A stray continuation after a delivered message stands in for the first
    // report; it may be too short to hold the record.
    if (first.size() < kNameOffset) return;
    Report name(first.begin() + kNameOffset, first.end());
    long collected = long(first.size()) - long(kDisplayFirstHeader);
    for (std::size_t i = 1; i < reports.size(); ++i) {
        const Report& next = reports[i];
        // Leaves out filler after the announced end: with a total of 100 and 55 bytes collected, a
        // 60-byte payload gives only 45.
        long take = std::min(long(next.size() - kDisplayContinuationHeader), std::max(long(total_) - collected, 0L));
        name.insert(name.end(), next.begin() + kDisplayContinuationHeader,
                    next.begin() + kDisplayContinuationHeader + take);
        collected += take;
    }
    DisplayEvent event = nameEvent(3, first.data() + kNameRecordOffset, name.data(), nameBytesOf(total_, name.size()));
    fire(event);
}

void HidPipeDataDecode::fire(DisplayEvent& event) {
    // The event is a local of the calling method, so a subscriber must copy what it wants to keep.
    callbacks_.nothrow_fire(&IMOCEventsExtCallback::mocEventsExtCallbackSlot0,
                            static_cast<const DisplayEvent*>(&event));
}
