// The host's HID attribute, capability and report objects, called by slot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dm_types.h"

// Device capabilities, read in place.
struct DeviceCaps {
    // The host supplies this structure through getCaps, so the byte offsets are the contract. The
    // eight 16-bit fields take 16 bytes and the reserved block 48, 64 in total; changing a field's
    // width moves everything behind it.
    uint16_t usagePage;           // 0
    uint16_t usage;               // 2
    uint16_t inputReportLength;   // 4
    uint16_t reserved6;           // 6
    uint16_t reserved8;           // 8
    uint16_t reserved10;          // 10
    uint16_t outputReportLength;  // 12
    uint16_t featureReportLength; // 14
    uint8_t reserved[48];         // 16
};
// These checks stop the build when a checked field moves. They cover offsets and not the total
// size, so a change to the trailing reserved block would pass unnoticed.
static_assert(offsetof(DeviceCaps, usagePage) == 0);
static_assert(offsetof(DeviceCaps, inputReportLength) == 4);
static_assert(offsetof(DeviceCaps, outputReportLength) == 12);

// Output button capability entry, 20 bytes.
struct ButtonCapsEntry {
    uint16_t usagePage;  // 0
    uint8_t reportId;    // 2
    // Fills bytes 3 to 15 so that usage lands on offset 16. The sum 2 + 1 + 13 + 2 + 2 gives the
    // 20 bytes of one entry.
    uint8_t reserved3[13];
    uint16_t usage;      // 16
    uint16_t reserved18;
};
// getOutputButtonCaps returns a pointer and a count, so entry i is read at i * 20: entry 3 starts
// at byte 60. A wrong size would leave entry 0 right and spoil the ones after it.
static_assert(sizeof(ButtonCapsEntry) == 20);
static_assert(offsetof(ButtonCapsEntry, reportId) == 2);
static_assert(offsetof(ButtonCapsEntry, usage) == 16);

// Output value capability entry, 64 bytes.
struct ValueCapsEntry {
    uint16_t usagePage;  // 0
    uint8_t reportId;    // 2
    uint8_t reserved3[9];
    uint8_t isRange;     // 12, non-zero: skipped
    // Fills bytes 13 to 47, which puts usage at 48; usage and the last 14 bytes then end the entry
    // at 64.
    uint8_t reserved13[35];
    uint16_t usage;      // 48
    uint8_t reserved50[14];
};
static_assert(sizeof(ValueCapsEntry) == 64);
static_assert(offsetof(ValueCapsEntry, isRange) == 12);
static_assert(offsetof(ValueCapsEntry, usage) == 48);

// Usage item of the usage table; bit 0 of flags = constant.
struct UsageItem {
    uint32_t reserved0;  // 0
    // Test the bit with a mask and not the whole word: flags of 2 has bit 0 clear and is not
    // constant, while 3 has it set and is.
    uint32_t flags;      // 4
};
static_assert(offsetof(UsageItem, flags) == 4);

// Usage state of a report; state non-zero = on.
struct UsageState {
    uint32_t reserved0;  // 0
    uint32_t reserved4;  // 4
    // Compare with zero and not with 1, since a state of 4 is on just as 1 is.
    uint32_t state;      // 8
};
// The size is left unchecked here and for UsageItem. That is enough while a pointer to one record
// is used; stepping through an array of them would also depend on the size.
static_assert(offsetof(UsageState, state) == 8);

struct IReportCapsTable {
    virtual int capsSlot0() = 0;                                                          // 0
    virtual int capsSlot1() = 0;                                                          // 1
    virtual int capsSlot2() = 0;                                                          // 2
    virtual int capsSlot3() = 0;                                                          // 3
    virtual int capsSlot4() = 0;                                                          // 4
    // The callee sets both outputs: entries then points at const records to read in place, and
    // count bounds the loop over them.
    virtual int getOutputButtonCaps(const ButtonCapsEntry** entries, uint32_t* count) = 0; // 5
    virtual int getOutputValueCaps(const ValueCapsEntry** entries, uint32_t* count) = 0;   // 6
};

struct IUsageItemTable {
    virtual int usageTableSlot0() = 0;                                                  // 0
    virtual int usageTableSlot1() = 0;                                                  // 1
    virtual int usageTableSlot2() = 0;                                                  // 2
    virtual const UsageItem* findUsageItem(uint16_t page, uint16_t usage) = 0;          // 3
    // Takes the same parameters as findUsageItem. C++ cannot declare two such methods under one
    // name in one class, so the suffix is what lets slot 4 have its own declaration.
    virtual const UsageItem* findUsageItem2(uint16_t page, uint16_t usage) = 0;         // 4
};

struct IReport {
    // A report from createReport is given up through this slot. The type has no virtual
    // destructor, so delete on an IReport pointer would be undefined behaviour.
    virtual void release() = 0;                                                        // 0
    virtual int setUsage(uint16_t page, uint16_t usage, uint8_t on) = 0;               // 1
    virtual int selectValue(uint16_t page, uint16_t usage) = 0;                        // 2
    virtual int reportSlot3() = 0;                                                     // 3
    virtual const UsageState* findUsage(uint16_t usage) = 0;                           // 4
    virtual int applyUsages() = 0;                                                     // 5
    virtual int setUsageInReport(uint8_t reportId, uint16_t page, uint16_t usage, uint8_t on) = 0;  // 6
    virtual int reportSlot7() = 0;                                                     // 7
    virtual int reportSlot8() = 0;                                                     // 8
    virtual int reportSlot9() = 0;                                                     // 9
    virtual int reportSlot10() = 0;                                                    // 10
    // Takes a value but no page or usage, so the usage it acts on has to come from the report's
    // own state, such as an earlier selectValue. setValue carries all three in one call.
    virtual int applyValue(int value) = 0;                                             // 11
    virtual int setValue(uint16_t page, uint16_t usage, int value) = 0;                // 12
    virtual int reportSlot13() = 0;                                                    // 13
    virtual int reportSlot14() = 0;                                                    // 14
    virtual int reportSlot15() = 0;                                                    // 15
    virtual int findReportId(uint16_t page, uint16_t usage, uint8_t* reportId) = 0;    // 16
    virtual uint32_t getMaxUsageListLength(uint16_t page) = 0;                         // 17
    // The list is the caller's array, and getMaxUsageListLength for the same page gives the size
    // to allocate. The count is passed by address and can change, so set it again before reusing
    // the array.
    virtual int getUsages(uint16_t page, uint16_t* list, uint32_t* count, const uint8_t* report, uint32_t length) = 0;  // 18
    virtual int reportSlot19() = 0;                                                    // 19
    virtual int parseUsages() = 0;                                                     // 20
    virtual int reportSlot21() = 0;                                                    // 21
    virtual int getValue(uint16_t page, uint16_t usage, int* value) = 0;               // 22
    virtual int reportSlot23() = 0;                                                    // 23
    virtual int reportSlot24() = 0;                                                    // 24
    virtual int reportSlot25() = 0;                                                    // 25
    virtual int reportSlot26() = 0;                                                    // 26
    virtual int reportSlot27() = 0;                                                    // 27
    virtual int getReportValue(uint16_t page, uint16_t usage, const uint8_t* report, uint32_t length, int* value) = 0;  // 28
    virtual int reportSlot29() = 0;                                                    // 29
    virtual int reportSlot30() = 0;                                                    // 30
    virtual int reportSlot31() = 0;                                                    // 31
    // One length serves all four lists, so each array needs room for that many 16-bit entries:
    // with a length of 8, 16 bytes each.
    virtual int usageListDifference(const uint16_t* previous, const uint16_t* current, uint16_t* made,
                                    uint16_t* broken, uint32_t length) = 0;            // 32
    virtual int writeRaw(const uint8_t* bytes, uint32_t length) = 0;                   // 33
    virtual int send() = 0;                                                            // 34
    virtual int writeReport(const uint8_t* bytes, uint32_t length) = 0;                // 35
    virtual int reportSlot36() = 0;                                                    // 36
    virtual int sendFeature() = 0;                                                     // 37
    // Writes an address into the caller's pointer, so the bytes stay in the report's storage.
    // readRaw differs in filling an array that the caller provides.
    virtual int getReportBuffer(uint8_t** buffer, uint32_t* length) = 0;               // 38
    virtual int readFeature() = 0;                                                     // 39
    virtual int reportSlot40() = 0;                                                    // 40
    virtual int readInput() = 0;                                                       // 41
    virtual int readRaw(uint8_t* buffer, uint32_t length) = 0;                         // 42
};

struct IDeviceAttributes {
    virtual const DeviceCaps* getCaps() = 0;                                          // 0
    virtual int attributesSlot1() = 0;                                                // 1
    virtual IReportCapsTable* getReportCaps() = 0;                                    // 2
    virtual IUsageItemTable* getUsageItems() = 0;                                     // 3
    virtual int attributesSlot4() = 0;                                                // 4
    virtual int attributesSlot5() = 0;                                                // 5
    virtual bool hasUsage(uint16_t page, uint16_t usage) = 0;                         // 6
    virtual int attributesSlot7() = 0;                                                // 7
    virtual bool hasButtonUsage(uint16_t page, uint16_t usage, HidReportType type) = 0;  // 8
    // Without a page the usage number alone is ambiguous in HID: usage 1 is Pointer on page 1 but
    // Num Lock on page 8. Use hasButtonUsage or hasValueUsage where the page matters.
    virtual bool hasUsageOfType(uint16_t usage, HidReportType type) = 0;              // 9
    virtual bool hasValueUsage(uint16_t page, uint16_t usage, HidReportType type) = 0;   // 10
    virtual int attributesSlot11() = 0;                                               // 11
    virtual IReport* createReport(HidReportType type) = 0;                            // 12
};
