// Records the device-events object hands to subscribers, one pointer per call,
// valid for that call only. The host reads them by position: the layouts are
// those of a 32-bit little-endian target with 4-byte int and 2-byte wide
// characters, and every padding byte is an explicit field so builders can zero it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dm_types.h"

struct DeviceEventRecord {
    int value;               // 0: headsets in conference for kind 5
    char name[64];           // 4: at most 63 characters
    int kind;                // 68
    int param1;              // 72
    int param2;              // 76
    int param3;              // 80
    int param4;              // 84
    uint8_t reserved[16];    // 88
    DMChar text[256];        // 104: at most 255 characters
    int levelParam;          // 616: volume level for kind 23
    int param5;              // 620
    int param6;              // 624
};
static_assert(sizeof(DeviceEventRecord) == 628);
static_assert(offsetof(DeviceEventRecord, name) == 4);
static_assert(offsetof(DeviceEventRecord, kind) == 68);
static_assert(offsetof(DeviceEventRecord, param1) == 72);
static_assert(offsetof(DeviceEventRecord, param4) == 84);
static_assert(offsetof(DeviceEventRecord, reserved) == 88);
static_assert(offsetof(DeviceEventRecord, text) == 104);
static_assert(offsetof(DeviceEventRecord, levelParam) == 616);
static_assert(offsetof(DeviceEventRecord, param5) == 620);
static_assert(offsetof(DeviceEventRecord, param6) == 624);

struct BaseEventRecord {
    int count;               // 0: 32 for the feature-lock list, 16 for the GUID
    uint8_t bytes[112];      // 4: GUID bytes at offset 98 for code 30
    int code;                // 116
    int values[32];          // 120: the feature-lock list for code 1
};
static_assert(sizeof(BaseEventRecord) == 248);
static_assert(offsetof(BaseEventRecord, bytes) == 4);
static_assert(offsetof(BaseEventRecord, code) == 116);
static_assert(offsetof(BaseEventRecord, values) == 120);

struct ButtonEventRecord {
    int code;              // 0
    int value;             // 4
    bool flag;             // 8: muted, for mute changes
    uint8_t reserved[3];   // 9
};
static_assert(sizeof(ButtonEventRecord) == 12);
static_assert(offsetof(ButtonEventRecord, value) == 4);
static_assert(offsetof(ButtonEventRecord, flag) == 8);

// The state lives in the low byte of a 32-bit slot whose upper bytes are zero.
struct MOCEventRecord {
    uint8_t state;         // 0
    uint8_t reserved[3];   // 1
    int mask;              // 4
};
static_assert(sizeof(MOCEventRecord) == 8);
static_assert(offsetof(MOCEventRecord, mask) == 4);

// The bytes belong to the events object and live only during the call; the
// three pointers are those of a vector (first, one past the last, end of storage).
struct DFUEventRecord {
    const uint8_t* first;
    const uint8_t* last;
    const uint8_t* endOfStorage;
    int kind;
};
static_assert(offsetof(DFUEventRecord, first) == 0);
// Pointer-sized fields match the host's layout only on the 32-bit target.
static_assert(sizeof(void*) != 4 || sizeof(DFUEventRecord) == 16);
static_assert(sizeof(void*) != 4 || offsetof(DFUEventRecord, last) == 4);
static_assert(sizeof(void*) != 4 || offsetof(DFUEventRecord, endOfStorage) == 8);
static_assert(sizeof(void*) != 4 || offsetof(DFUEventRecord, kind) == 12);

struct HIDPipeEventRecord {
    uint32_t length;       // 0: the input report's length
    uint8_t data[64];      // 4: the report's bytes when the length is 1 to 64
    int kind;              // 68
};
static_assert(sizeof(HIDPipeEventRecord) == 72);
static_assert(offsetof(HIDPipeEventRecord, data) == 4);
static_assert(offsetof(HIDPipeEventRecord, kind) == 68);

// 270 bytes: natural alignment would round it to 272.
#pragma pack(push, 2)
struct LinkQualityRecord {
    uint8_t first;         // 0
    uint8_t reserved[3];   // 1
    float value;           // 4
    uint16_t second;       // 8
    uint16_t third;        // 10
    uint16_t count;        // 12: valid bytes in data
    uint8_t data[256];     // 14
};
#pragma pack(pop)
static_assert(sizeof(LinkQualityRecord) == 270);
static_assert(offsetof(LinkQualityRecord, value) == 4);
static_assert(offsetof(LinkQualityRecord, second) == 8);
static_assert(offsetof(LinkQualityRecord, third) == 10);
static_assert(offsetof(LinkQualityRecord, count) == 12);
static_assert(offsetof(LinkQualityRecord, data) == 14);

struct AALAcousticIncidentRecord {
    float first;                  // 0
    uint16_t second;              // 4
    uint16_t activeLimiters;      // 6
    uint32_t incidentDuration;    // 8
    float preLimiterSplEstimate;  // 12
    float gainReduction;          // 16
};
static_assert(sizeof(AALAcousticIncidentRecord) == 20);
static_assert(offsetof(AALAcousticIncidentRecord, activeLimiters) == 6);
static_assert(offsetof(AALAcousticIncidentRecord, incidentDuration) == 8);
static_assert(offsetof(AALAcousticIncidentRecord, gainReduction) == 16);

struct AALTWARecord {
    uint32_t first;                         // 0
    uint32_t second;                        // 4
    float third;                            // 8
    float preLimiterLongTermSplEstimate;    // 12
    float longTermAverageSplEstimate;       // 16
};
static_assert(sizeof(AALTWARecord) == 20);
static_assert(offsetof(AALTWARecord, third) == 8);
static_assert(offsetof(AALTWARecord, longTermAverageSplEstimate) == 16);

struct TalkweaveReportRecord {
    uint16_t values[4];    // 0
    float reports[15];     // 8
};
static_assert(sizeof(TalkweaveReportRecord) == 68);
static_assert(offsetof(TalkweaveReportRecord, reports) == 8);

struct MobilePresenceRecord {
    char name[64];         // 0: at most 63 characters
    int state;             // 64: MobileCallState
};
static_assert(sizeof(MobilePresenceRecord) == 68);
static_assert(offsetof(MobilePresenceRecord, state) == 64);

struct DeviceNotifyRecord {
    DMChar path[256];      // 0
    uint16_t productId;    // 512
};
static_assert(sizeof(DeviceNotifyRecord) == 514);
static_assert(offsetof(DeviceNotifyRecord, productId) == 512);

// One call of a display device's call list, caller name or friendly name.
struct DisplayEntry {
    uint8_t callId[16];          // 0
    uint32_t value;              // 16
    int firstByte;               // 20: 0 for names
    int lastByte;                // 24: 0 for names
    DMChar callerName[128];      // 28: at most 127 characters
    DMChar friendlyName[128];    // 284: at most 127 characters
};
static_assert(sizeof(DisplayEntry) == 540);
static_assert(offsetof(DisplayEntry, value) == 16);
static_assert(offsetof(DisplayEntry, firstByte) == 20);
static_assert(offsetof(DisplayEntry, lastByte) == 24);
static_assert(offsetof(DisplayEntry, callerName) == 28);
static_assert(offsetof(DisplayEntry, friendlyName) == 284);

struct DisplayEvent {
    int eventType;               // 0: 1 call list, 2 caller name, 3 friendly name
    int entryCount;              // 4: at most 4
    DisplayEntry entries[4];     // 8
};
static_assert(sizeof(DisplayEvent) == 2168);
static_assert(offsetof(DisplayEvent, entries) == 8);
