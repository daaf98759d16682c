// Plain records that settings operations take from and give to the host.
// The host reads them by position, so every offset is pinned here.
#pragma once

#include <cstddef>
#include <cstdint>

// Signal-strength event settings; passed by value and by pointer.
struct SignalStrengthConfiguration {
    uint8_t leadingValue;   // 0
    bool flags[6];          // 1
    uint8_t values[2];      // 7
    uint8_t reserved9;      // 9, alignment only
    uint16_t finalValue;    // 10; the device sends it signed, the bits are the same
};
static_assert(sizeof(SignalStrengthConfiguration) == 12);
static_assert(offsetof(SignalStrengthConfiguration, flags) == 1);
static_assert(offsetof(SignalStrengthConfiguration, values) == 7);
static_assert(offsetof(SignalStrengthConfiguration, finalValue) == 10);

// The two acoustic-incident thresholds: a signed level, then an unsigned value.
struct AALThresholdRecord {
    int16_t level;    // 0
    uint16_t second;  // 2
};
static_assert(sizeof(AALThresholdRecord) == 4);
static_assert(offsetof(AALThresholdRecord, second) == 2);

// Indirect event simulation input, read only; the counts say how many list
// entries are meant (at most 100 each).
struct IndirectEventSimulationRecord {
    uint32_t values[3];        // 0
    uint8_t bytes[2];          // 12
    uint16_t firstList[100];   // 14
    uint16_t firstCount;       // 214
    uint16_t secondList[100];  // 216
    uint16_t secondCount;      // 416
    uint16_t reserved418;      // 418, alignment only
    uint32_t finalValue;       // 420
};
static_assert(sizeof(IndirectEventSimulationRecord) == 424);
static_assert(offsetof(IndirectEventSimulationRecord, firstList) == 14);
static_assert(offsetof(IndirectEventSimulationRecord, firstCount) == 214);
static_assert(offsetof(IndirectEventSimulationRecord, secondCount) == 416);
static_assert(offsetof(IndirectEventSimulationRecord, finalValue) == 420);
