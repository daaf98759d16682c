// The device's answers on the HID pipe (report of usage 0xFFA2:0x30): what
// each command byte asks for, and the records of the Tolvane command
// responses. Every read is checked against the bytes received.
#pragma once

#include <cstddef>
#include <cstdint>

#include "event_records.h"

namespace dm::events {

enum class PipeResponse {
    Short,         // too short for the byte that decides
    DfuWhole,      // DFU list, kind 3 (0x1A) or 2 (0x20, 0x5C, 0x80), the whole report
    Ignored,       // commands and message types that carry nothing for subscribers
    Tolvane,       // 0xDE: by the identifier in bytes 2-3
    DisplayData,   // message types 9, 10, 11, 16: the display decoder
    HidPipeEvent,  // message types 15, 17
};

struct PipeAction {
    PipeResponse what;
    int dfuKind = 0;  // DfuWhole only
};

PipeAction classifyPipeResponse(const uint8_t* report, std::size_t length);

// The big-endian identifier of a Tolvane response; length >= 4.
uint16_t tolvaneIdentifier(const uint8_t* report);

// Serial-number kind of a Tolvane identifier (0x0A15, 0x0A17, 0x0A19), else -1.
int serialNumberKindOf(uint16_t identifier);
// Offset and size of the serial-number bytes.
inline constexpr std::size_t kSerialNumberOffset = 5;
inline constexpr std::size_t kSerialNumberBytes = 16;

// Each false when the report is too short for the record; the record is then untouched.
bool readAcousticIncident(const uint8_t* report, std::size_t length, AALAcousticIncidentRecord& out);
bool readTWAReport(const uint8_t* report, std::size_t length, AALTWARecord& out);

enum class LinkQualityRead { Short, TooManyBytes, Ok };
// TooManyBytes: a count above 256 or beyond the report's end.
LinkQualityRead readLinkQuality(const uint8_t* report, std::size_t length, LinkQualityRecord& out);

// Length, the bytes when there are 1 to 64 of them, kind 1.
HIDPipeEventRecord makeHIDPipeEventRecord(const uint8_t* report, std::size_t length);

}  // namespace dm::events
