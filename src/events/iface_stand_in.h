// Stand-in for the host-facing event interfaces and records until their
// headers arrive in include/; same names and slot orders, to be dropped then.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dm_types.h"

// ---- records ----

struct DeviceEventRecord {
    // Numbers in the field comments are byte offsets. Both sides of the interface read the record
    // by them, so a field may not be moved, resized or inserted.
    int value;             // 0
    char name[64];         // 4
    int kind;              // 68
    int param1;            // 72
    int param2;            // 76
    int param3;            // 80
    int param4;            // 84
    uint8_t reserved[16];  // 88
    // 256 units fill bytes 104 to 615, which holds only while DMChar is two bytes wide.
    DMChar text[256];      // 104
    int levelParam;        // 616
    int param5;            // 620
    int param6;            // 624
};
// The size alone would not notice two fields of equal size swapped; the offset checks below pin
// the fields around the large arrays.
static_assert(sizeof(DeviceEventRecord) == 628);
static_assert(offsetof(DeviceEventRecord, kind) == 68);
static_assert(offsetof(DeviceEventRecord, text) == 104);
static_assert(offsetof(DeviceEventRecord, levelParam) == 616);

// The size is 4 + 112 + 4 + 128 = 248, without padding.
struct BaseEventRecord {
    int count;          // 0
    // Record offset 98 is data[94], so those 16 bytes end at data[109], inside the array.
    uint8_t data[112];  // 4; code 30 carries 16 bytes at record offset 98
    int code;           // 116
    int values[32];     // 120
};
static_assert(sizeof(BaseEventRecord) == 248);
static_assert(offsetof(BaseEventRecord, code) == 116);

// The three pad bytes are named, so initialising the record with empty braces zeroes them as well.
struct ButtonEventRecord {
    int code;
    int value;
    uint8_t flag;
    uint8_t pad[3];
};
static_assert(sizeof(ButtonEventRecord) == 12);

// The padding puts mask at offset 4, where an int is aligned anyway.
struct MOCEventRecord {
    uint8_t state;
    uint8_t pad[3];
    int mask;
};
static_assert(sizeof(MOCEventRecord) == 8);

// Three pointers in the manner of a vector: the bytes run from first up to, not including, last.
// The record has no destructor and frees nothing. Its size follows the pointer width, 16 bytes
// with 4-byte pointers and 32 with 8-byte ones, so no fixed size is asserted.
struct DFUEventRecord {
    const uint8_t* first;
    const uint8_t* last;
    const uint8_t* endOfStorage;
    int kind;
};

// data has a fixed 64 bytes whatever length says, so a length above 64 would point past it into
// kind.
struct HIDPipeEventRecord {
    uint32_t length;   // 0
    uint8_t data[64];  // 4
    int kind;          // 68
};
static_assert(sizeof(HIDPipeEventRecord) == 72);

#pragma pack(push, 2)
// Packing to 2 keeps the size at 14 + 256 = 270; the float's usual alignment of 4 would round it
// up to 272.
struct LinkQualityRecord {
    uint8_t byte0;       // 0
    // With packing 2 the compiler would put value4 at offset 2; these bytes hold it at 4.
    uint8_t pad1[3];     // 1
    float value4;        // 4
    uint16_t value8;     // 8
    uint16_t value10;    // 10
    uint16_t count;      // 12
    uint8_t data[256];   // 14
};
#pragma pack(pop)
static_assert(sizeof(LinkQualityRecord) == 270);
static_assert(offsetof(LinkQualityRecord, value4) == 4);
static_assert(offsetof(LinkQualityRecord, data) == 14);

// The two 16-bit values share one 4-byte slot, so what follows stays aligned without padding.
struct AALAcousticIncidentRecord {
    float value0;         // 0
    uint16_t value4;      // 4
    uint16_t value6;      // 6 active limiters
    uint32_t value8;      // 8 incident duration
    float value12;        // 12
    float value16;        // 16
};
static_assert(sizeof(AALAcousticIncidentRecord) == 20);

// Also 20 bytes, but bytes 4 to 7 are one 32-bit value here and two 16-bit ones in
// AALAcousticIncidentRecord, so the two are not interchangeable.
struct AALTWARecord {
    uint32_t value0;
    uint32_t value4;
    float value8;
    float value12;
    float value16;
};
static_assert(sizeof(AALTWARecord) == 20);

// Four 16-bit values and fifteen floats: 8 + 60 = 68 bytes.
struct TalkweaveReportRecord {
    uint16_t values[4];
    float scaled[15];
};
static_assert(sizeof(TalkweaveReportRecord) == 68);

// The name is in plain chars, unlike the DMChar text of DeviceEventRecord.
struct MobilePresenceRecord {
    char name[64];
    int state;
};
static_assert(sizeof(MobilePresenceRecord) == 68);

// 512 + 2 = 514 bytes. No member needs an alignment above 2, so no packing is required.
struct DeviceNotifyRecord {
    DMChar path[256];
    uint16_t productId;
};
static_assert(sizeof(DeviceNotifyRecord) == 514);

// ---- callback interfaces ----

struct IDeviceEventsCallback {
    // The order of declaration sets the slot in the virtual table, which callers built separately
    // rely on. A new method in the middle would shift the later slots and send calls to the wrong
    // handler.
    virtual void onTalkButtonPressed(ButtonEventRecord* record) = 0;   // 0
    virtual void onButtonPressed(ButtonEventRecord* record) = 0;       // 1
    virtual void onMuteStateChanged(ButtonEventRecord* record) = 0;    // 2
    virtual void onAudioStateChanged(ButtonEventRecord* record) = 0;   // 3
    virtual void onFlashButtonPressed(ButtonEventRecord* record) = 0;  // 4
    virtual void onSmartButtonPressed(ButtonEventRecord* record) = 0;  // 5
};
struct IDeviceEventsExtCallback {
    // Gets a pointer to a bare int, not a record.
    virtual void onBatteryLevelChanged(int* level) = 0;                // 0
    virtual void onHeadsetStateChanged(DeviceEventRecord* record) = 0;  // 1
};
struct IBaseEventsCallback {
    // One slot serves the base events; the record's code tells them apart.
    virtual void onBaseEventReceived(BaseEventRecord* record) = 0;  // 0
};
struct IMobilePresenceEventsCallback {
    virtual void onPresenceChanged(MobilePresenceRecord* record) = 0;  // 0
};
struct IMOCEventsCallback {
    // The three slots share a record type, so the compiler cannot notice if two are swapped.
    virtual void mocEventsCallbackSlot0(MOCEventRecord* record) = 0;  // 0
    virtual void mocEventsCallbackSlot1(MOCEventRecord* record) = 0;  // 1
    virtual void mocEventsCallbackSlot2(MOCEventRecord* record) = 0;  // 2
};
struct IAudioSenseEventsCallback {
    // The untyped pointer leaves the cast to the subscriber, with no check by the compiler.
    virtual void audioSenseEventsCallbackSlot0(void* record) = 0;  // 0
};
struct IHIDPipeEventsCallback {
    virtual void onHIDPipeEvent(HIDPipeEventRecord* record) = 0;  // 0
};
struct IAudioIntelligenceEventsCallback {
    // Each slot has its own record type, so an override with the wrong record fails to compile.
    virtual void onAALAcousticIncidentReportRecieved(AALAcousticIncidentRecord* record) = 0;  // 0
    virtual void onAALTWAReportRecieved(AALTWARecord* record) = 0;                            // 1
    virtual void audioIntelligenceCallbackSlot2(TalkweaveReportRecord* record) = 0;           // 2
};
struct ILinkQualityEventsCallback {
    virtual void linkQualityEventsCallbackSlot0(LinkQualityRecord* record) = 0;  // 0
};
struct IDFUEventsCallback {
    virtual void dfuEventsCallbackSlot0(DFUEventRecord* record) = 0;  // 0
};
struct IMOCEventsExtCallback {
    // The display decoder passes a DisplayEvent here, whose eventType is 1 for a call list, 2 for
    // a caller name and 3 for a friendly name.
    virtual void mocEventsExtCallbackSlot0(void* record) = 0;  // 0
};

// ---- the events object's interfaces ----

struct IDisposable {
    // Slot 0 in derived interfaces too, which is why IDeviceEventsDisposable counts from 1.
    virtual void Release() = 0;  // 0
};

struct IDeviceEventsDisposable : IDisposable {
    virtual void AudioMixerIncreaseVolume() = 0;            // 1
    virtual void AudioMixerDecreaseVolume() = 0;            // 2
    virtual void AudioMixerMicrophoneMute(bool mute) = 0;   // 3
    virtual void setVolumeLevel(float level) = 0;           // 4
    // An ordinary method instead of a virtual destructor, whose slots differ between compilers:
    // the Itanium ABI gives it two entries.
    virtual void* deletingDestructor(unsigned flags) = 0;   // 5
};

// Declared ahead because getInterfaceQuery returns a pointer to it before its definition below.
struct IDeviceEventsQuery;

struct IDeviceEvents {
    virtual IDeviceEventsQuery* getInterfaceQuery() = 0;                       // 0
    virtual int regCbDeviceEvents(IDeviceEventsCallback* callback) = 0;        // 1
    virtual int unregCbDeviceEvents(IDeviceEventsCallback* callback) = 0;      // 2
    // The inbound side: raw report bytes enter here and come out as callbacks.
    virtual int setInputReport(const uint8_t* report, uint32_t length) = 0;    // 3
};
struct IDeviceEventsExt {
    // The events object inherits this and its sibling interfaces side by side, so each has its own
    // table pointer at its own address. Going from one to another takes a proper C++ conversion or
    // a query; reinterpreting the pointer would call through the wrong table.
    virtual int regCbDeviceEventsExt(IDeviceEventsExtCallback* callback) = 0;    // 0
    virtual int unregCbDeviceEventsExt(IDeviceEventsExtCallback* callback) = 0;  // 1
};
struct IBaseEvents {
    virtual int regCbBaseEvents(IBaseEventsCallback* callback) = 0;    // 0
    virtual int unregCbBaseEvents(IBaseEventsCallback* callback) = 0;  // 1
};
struct IMobilePresenceEvents {
    virtual int regCbMobilePresenceEvents(IMobilePresenceEventsCallback* callback) = 0;    // 0
    virtual int unregCbMobilePresenceEvents(IMobilePresenceEventsCallback* callback) = 0;  // 1
};
struct IMOCEvents {
    virtual int regCbMOCEvents(IMOCEventsCallback* callback) = 0;    // 0
    virtual int unregCbMOCEvents(IMOCEventsCallback* callback) = 0;  // 1
};
struct IHIDPipeEvents {
    virtual int regCbHIDPipeEvents(IHIDPipeEventsCallback* callback) = 0;    // 0
    virtual int unregCbHIDPipeEvents(IHIDPipeEventsCallback* callback) = 0;  // 1
};
struct IAudioSenseEvents {
    virtual int regCbAudioSenseEvents(IAudioSenseEventsCallback* callback) = 0;    // 0
    virtual int unregCbAudioSenseEvents(IAudioSenseEventsCallback* callback) = 0;  // 1
};
struct IAudioIntelligenceEvents {
    virtual int regCbAudioIntelligenceEvents(IAudioIntelligenceEventsCallback* callback) = 0;    // 0
    virtual int unregCbAudioIntelligenceEvents(IAudioIntelligenceEventsCallback* callback) = 0;  // 1
};
struct IMOCEventsExt {
    virtual int regCbMOCEventsExt(IMOCEventsExtCallback* callback) = 0;    // 0
    virtual int unregCbMOCEventsExt(IMOCEventsExtCallback* callback) = 0;  // 1
};
// Has no entry in IDeviceEventsQuery, unlike the other registration interfaces here.
struct IDFUEvents {
    virtual int regCbDFUEvents(IDFUEventsCallback* callback) = 0;    // 0
    virtual int unregCbDFUEvents(IDFUEventsCallback* callback) = 0;  // 1
};
struct ILinkQualityEvents {
    virtual int regCbLinkQualityEvents(ILinkQualityEventsCallback* callback) = 0;    // 0
    virtual int unregCbLinkQualityEvents(ILinkQualityEventsCallback* callback) = 0;  // 1
};

// Hands out the interfaces by one typed method each, so a caller needs no casts. The first five
// kinds pair the registration interface with its callback interface; from slot 10 on there is only
// the registration side.
struct IDeviceEventsQuery {
    virtual bool queryLinkQualityEvents(ILinkQualityEvents** out) = 0;                              // 0
    virtual bool queryLinkQualityEventsCallback(ILinkQualityEventsCallback** out) = 0;              // 1
    virtual bool queryAudioIntelligenceEvents(IAudioIntelligenceEvents** out) = 0;                  // 2
    virtual bool queryAudioIntelligenceEventsCallback(IAudioIntelligenceEventsCallback** out) = 0;  // 3
    virtual bool queryAudioSenseEvents(IAudioSenseEvents** out) = 0;                                // 4
    virtual bool queryAudioSenseEventsCallback(IAudioSenseEventsCallback** out) = 0;                // 5
    virtual bool queryMOCEventsExt(IMOCEventsExt** out) = 0;                                        // 6
    virtual bool queryMOCEventsExtCallback(IMOCEventsExtCallback** out) = 0;                        // 7
    virtual bool queryMOCEvents(IMOCEvents** out) = 0;                                              // 8
    virtual bool queryMOCEventsCallback(IMOCEventsCallback** out) = 0;                              // 9
    virtual bool queryMobilePresenceEvents(IMobilePresenceEvents** out) = 0;                        // 10
    virtual bool queryHIDPipeEvents(IHIDPipeEvents** out) = 0;                                      // 11
    virtual bool queryBaseEvents(IBaseEvents** out) = 0;                                            // 12
    virtual bool queryDeviceEventsExt(IDeviceEventsExt** out) = 0;                                  // 13
    virtual bool queryDeviceEvents(IDeviceEvents** out) = 0;                                        // 14
};
