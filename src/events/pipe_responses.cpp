/*
 * Sorts the device's pipe answers by their command or message-type byte and decodes their
 * big-endian fields into records. A caller classifies the report first, then picks the matching
 * reader; for Tolvane answers the identifier in bytes 2-3 makes that choice. The functions keep no
 * state, and the readers check the length before touching a field.
 */
#include "events/pipe_responses.h"

#include <cstring>

#include "zt/session/reassembly.h"

namespace dm::events {

namespace {
// One 256th, so a 16-bit field reads as 8.8 fixed point: bytes 01 80 are 384, which gives 1.5.
constexpr float kPer256 = 0.00390625f;

uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}
float scaled(const uint8_t* p) { return static_cast<float>(be16(p)) * kPer256; }

constexpr std::size_t kMinAcousticIncident = 19;  // last field: bytes 17-18
constexpr std::size_t kMinTWAReport = 19;
constexpr std::size_t kLinkQualityData = 14;
constexpr std::size_t kMaxLinkQualityBytes = 256;
}  // namespace

// The command in byte 1 decides first; only a command not listed here is judged by the message
// type in byte 3. Each stage has its own minimum length, so a short report can still be classified
// by its command.
PipeAction classifyPipeResponse(const uint8_t* report, std::size_t length) {
    if (!report || length < kMinPipeCommand) return {PipeResponse::Short};
    switch (report[1]) {
        case 0x1A:
            return {PipeResponse::DfuWhole, 3};
        case 0x20:
        case 0x5C:
        case 0x80:
            return {PipeResponse::DfuWhole, 2};
        case 0x11:
        case 0x16:
        case 0x19:
        case 0x50:
        case 0x52:
        case 0x5F:
            return {PipeResponse::Ignored};
        case 0xDE:
            return {length < kMinPipeResponseId ? PipeResponse::Short : PipeResponse::Tolvane};
        default:
            break;
    }
    if (length < kMinPipeMessageType) return {PipeResponse::Short};
    switch (report[3]) {
        case 9:
        case 10:
        case 11:
        case 16:
            return {PipeResponse::DisplayData};
        case 15:
        case 17:
            return {PipeResponse::HidPipeEvent};
        default:
            return {PipeResponse::Ignored};
    }
}

// Does no length check: call it only after classifyPipeResponse has answered Tolvane.
uint16_t tolvaneIdentifier(const uint8_t* report) { return be16(report + 2); }

int serialNumberKindOf(uint16_t identifier) {
    switch (identifier) {
        case 0x0A15:
            return 0;
        case 0x0A17:
            return 1;
        case 0x0A19:
            return 2;
        default:
            return -1;
    }
}

bool readAcousticIncident(const uint8_t* r, std::size_t length, AALAcousticIncidentRecord& out) {
    if (!r || length < kMinAcousticIncident) return false;
    AALAcousticIncidentRecord rec{};
    rec.first = scaled(r + 5);
    rec.second = be16(r + 7);
    rec.activeLimiters = be16(r + 9);
    rec.incidentDuration = be32(r + 11);
    rec.preLimiterSplEstimate = scaled(r + 15);
    rec.gainReduction = scaled(r + 17);
    out = rec;
    return true;
}

bool readTWAReport(const uint8_t* r, std::size_t length, AALTWARecord& out) {
    if (!r || length < kMinTWAReport) return false;
    AALTWARecord rec{};
    rec.first = be32(r + 5);
    rec.second = be32(r + 9);
    rec.third = scaled(r + 13);
    rec.preLimiterLongTermSplEstimate = scaled(r + 15);
    rec.longTermAverageSplEstimate = scaled(r + 17);
    out = rec;
    return true;
}

LinkQualityRead readLinkQuality(const uint8_t* r, std::size_t length, LinkQualityRecord& out) {
    if (!r || length < kLinkQualityData) return LinkQualityRead::Short;
    const uint16_t count = be16(r + 12);
    // The cap bounds the copy into the record, and the sum bounds the read: a 20-byte report may
    // carry 6 bytes (14 + 6), but a count of 7 is refused.
    if (count > kMaxLinkQualityBytes || kLinkQualityData + count > length) return LinkQualityRead::TooManyBytes;
    LinkQualityRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.first = r[5];
    rec.second = be16(r + 6);
    // A plain conversion, without the 1/256 scale of the other float fields.
    rec.value = static_cast<float>(be16(r + 8));
    rec.third = be16(r + 10);
    rec.count = count;
    std::memcpy(rec.data, r + kLinkQualityData, count);
    out = rec;
    return LinkQualityRead::Ok;
}

HIDPipeEventRecord makeHIDPipeEventRecord(const uint8_t* report, std::size_t length) {
    HIDPipeEventRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.length = static_cast<uint32_t>(length);
    // An oversized report is not cut: its bytes stay zero while length still gives the full size.
    if (report && length >= 1 && length <= sizeof rec.data) std::memcpy(rec.data, report, length);
    rec.kind = 1;
    return rec;
}

}  // namespace dm::events
