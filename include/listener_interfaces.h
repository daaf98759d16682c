// The listeners' interfaces, the host callback they fire and its record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "disposable.h"
#include "dm_types.h"

struct IDeviceListenerQuery;

// 540 bytes, read by position: a category, six codes and the device path.
struct ListenerEventRecord {
    int category;          // 0: 1 button, 2 state, 3 base event, 4 second group, 6 presence
    int button;            // 4
    int stateCode;         // 8
    int eventCode;         // 12
    int dialedKey;         // 16
    int secondGroupCode;   // 20
    int presenceCode;      // 24: -1 outside category 6
    DMChar devicePath[256];  // 28: at most 255 units
};
static_assert(sizeof(ListenerEventRecord) == 540);
static_assert(offsetof(ListenerEventRecord, button) == 4);
static_assert(offsetof(ListenerEventRecord, stateCode) == 8);
static_assert(offsetof(ListenerEventRecord, eventCode) == 12);
static_assert(offsetof(ListenerEventRecord, dialedKey) == 16);
static_assert(offsetof(ListenerEventRecord, secondGroupCode) == 20);
static_assert(offsetof(ListenerEventRecord, presenceCode) == 24);
static_assert(offsetof(ListenerEventRecord, devicePath) == 28);

// Argument of SetDateTime: 7 bytes.
#pragma pack(push, 1)
struct DisplayDateTime {
    uint16_t year;   // 0
    uint8_t month;   // 2
    uint8_t day;     // 3
    uint8_t hour;    // 4
    uint8_t minute;  // 5
    uint8_t second;  // 6
};
#pragma pack(pop)
static_assert(sizeof(DisplayDateTime) == 7);
static_assert(offsetof(DisplayDateTime, month) == 2);
static_assert(offsetof(DisplayDateTime, second) == 6);

// Implemented by the host. Slot 1 writes the 16-byte call identifier into the
// caller's buffer and returns a pointer to it; slots 9 and 11 give
// NUL-terminated names. The even slots are never called.
struct IDisplayCallEntry {
    virtual void callEntrySlot0() = 0;                            // 0
    virtual const uint8_t* callEntrySlot1(uint8_t* callId) = 0;  // 1
    virtual void callEntrySlot2() = 0;                            // 2
    virtual uint32_t callEntrySlot3() = 0;                        // 3
    virtual void callEntrySlot4() = 0;                            // 4
    virtual uint8_t callEntrySlot5() = 0;                         // 5
    virtual void callEntrySlot6() = 0;                            // 6
    virtual uint8_t callEntrySlot7() = 0;                         // 7
    virtual void callEntrySlot8() = 0;                            // 8
    virtual const DMChar* callEntrySlot9() = 0;                   // 9, caller name
    virtual void callEntrySlot10() = 0;                           // 10
    virtual const DMChar* callEntrySlot11() = 0;                  // 11, friendly name
};

// Implemented by the host; slot = category - 1, except category 6 on slot 4.
struct IDeviceListenerCallback {
    virtual void deviceListenerCallbackSlot0(const ListenerEventRecord* record) = 0;  // 0
    virtual void deviceListenerCallbackSlot1(const ListenerEventRecord* record) = 0;  // 1
    virtual void deviceListenerCallbackSlot2(const ListenerEventRecord* record) = 0;  // 2
    virtual void deviceListenerCallbackSlot3(const ListenerEventRecord* record) = 0;  // 3
    virtual void deviceListenerCallbackSlot4(const ListenerEventRecord* record) = 0;  // 4
};

struct IDeviceListenerDisposable : IDisposable {
    virtual void* deletingDestructor(unsigned flags) = 0;  // 1
};

struct IDeviceListener {
    virtual IDeviceListenerQuery* getInterfaceQuery() = 0;                       // 0
    virtual int ring(bool on) = 0;                                               // 1
    virtual int getAudioState(int* state) = 0;                                   // 2
    virtual int setAudioState(int state) = 0;                                    // 3
    virtual int getMute(bool* muted) = 0;                                        // 4
    virtual int setMute(bool mute) = 0;                                          // 5
    virtual int getQuickraise(bool* enabled) = 0;                                // 6
    virtual int setQuickraise(bool enabled) = 0;                                 // 7
    virtual int getAudioMixerState(int unused) = 0;                              // 8
    virtual int setAudioMixerState(int unused) = 0;                              // 9
    virtual int getDefaultLine(int* line) = 0;                                   // 10
    virtual int setDefaultLine(int line) = 0;                                    // 11
    virtual int inCall(bool active) = 0;                                         // 12
    virtual int setActiveLink(int line, bool active) = 0;                        // 13
    virtual int isLineActive(int line, bool* active) = 0;                        // 14
    virtual int hold(int line, bool on) = 0;                                     // 15
    virtual int getHoldState(int line, bool* held) = 0;                          // 16
    virtual int getAudioLinkState(int* state) = 0;                               // 17
    virtual int getAudioLocation(int* location) = 0;                             // 18
    virtual int regCbDeviceListener(IDeviceListenerCallback* callback) = 0;      // 19
    virtual int unregCbDeviceListener(IDeviceListenerCallback* callback) = 0;    // 20
    virtual int setInterfaceMixing(int line, int otherLine, bool enable) = 0;    // 21
};

// Each slot writes the listener's interface (or null) and says whether it is not null.
struct IDeviceListenerQuery {
    virtual bool queryLarkspurListener(void** out) = 0;       // 0
    virtual bool queryDisplayDeviceListener(void** out) = 0;  // 1
    virtual bool queryDeviceListener(void** out) = 0;         // 2
};

struct IDisplayDeviceListener {
    virtual int SetLocale(int locale) = 0;                                       // 0
    virtual int SetPresence(int first, int second) = 0;                          // 1
    virtual int SetDefaultSoftphone(int softphone) = 0;                          // 2
    virtual int SetDateTime(const DisplayDateTime* dateTime) = 0;                // 3
    virtual int SetDateTimeFormat(int locale) = 0;                               // 4
    virtual int SetSoftphoneName(int id, const DMChar* name) = 0;                // 5
    virtual int SetMultiCallState(int count, IDisplayCallEntry** entries) = 0;   // 6
    virtual int displayListenerSlot7() = 0;                                      // 7, the received display value
    virtual const DMChar* displayListenerSlot8() = 0;                            // 8, the confirmed display text
};

// Dial-pad keys of one device, handed to every display listener of it.
struct IDialedKeyReceiver {
    virtual void onDialedKey(const int* key) = 0;  // 0
};

// Called by the host on its own thread.
struct ILarkspurListener {
    virtual void larkspurListenerSlot0(bool on) = 0;  // 0
    virtual void larkspurListenerSlot1(bool on) = 0;  // 1
};
