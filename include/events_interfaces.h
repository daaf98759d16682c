// The device-events object's interfaces and the callback interfaces it fires.
// A callback receives one pointer to a record that lives only during the call.
#pragma once

#include <cstdint>

#include "disposable.h"
#include "event_records.h"

// Declares the abstract boundary between the device-events object and the code that listens to it.
// A client starts from IDeviceEvents, calls getInterfaceQuery, asks the query object for an event
// family and registers a callback there; events then come back as calls on that callback. The
// position of each virtual function is the contract, so reordering or inserting one breaks callers
// built against the old slots. None of these types has a virtual destructor, so an object must not
// be deleted through them.
struct IDeviceEventsQuery;

// The inherited Release takes slot 0, which is why the numbering here begins at 1. A function
// added to IDisposable would shift every slot below.
struct IDeviceEventsDisposable : IDisposable {
    virtual void AudioMixerIncreaseVolume() = 0;            // 1
    virtual void AudioMixerDecreaseVolume() = 0;            // 2
    virtual void AudioMixerMicrophoneMute(bool mute) = 0;   // 3
    virtual void setVolumeLevel(float level) = 0;           // 4
    // An ordinary virtual function rather than a C++ destructor, so it takes exactly one slot; a
    // real virtual destructor takes two under the Itanium ABI.
    virtual void* deletingDestructor(unsigned flags) = 0;   // 5
};

// Callbacks the host (and the plug-in's listeners) subscribe.
struct IDeviceEventsCallback {
    virtual void onTalkButtonPressed(const ButtonEventRecord* record) = 0;    // 0
    virtual void onButtonPressed(const ButtonEventRecord* record) = 0;        // 1
    virtual void onMuteStateChanged(const ButtonEventRecord* record) = 0;     // 2
    virtual void onAudioStateChanged(const ButtonEventRecord* record) = 0;    // 3
    virtual void onFlashButtonPressed(const ButtonEventRecord* record) = 0;   // 4
    // Still pure virtual, so a subscriber must define it or its class stays abstract.
    virtual void onSmartButtonPressed(const ButtonEventRecord* record) = 0;   // 5, never fired
};

struct IDeviceEventsExtCallback {
    // Points to a single int, not to a record, so nothing beyond that one value may be read.
    virtual void onBatteryLevelChanged(const int* level) = 0;                 // 0
    virtual void onHeadsetStateChanged(const DeviceEventRecord* record) = 0;  // 1
};

struct IBaseEventsCallback {
    // The record's code decides which fields count. For code 30 the GUID sits at record offset 98,
    // which is bytes[94] because bytes starts at 4; its 16 bytes end at index 110, inside the 112.
    virtual void onBaseEventReceived(const BaseEventRecord* record) = 0;  // 0
};

struct IMobilePresenceEventsCallback {
    virtual void onPresenceChanged(const MobilePresenceRecord* record) = 0;  // 0
};

// Slots 0 and 1 are never fired.
struct IMOCEventsCallback {
    // Holds its position so that the fired function stays at slot 2; implementers must define it
    // all the same.
    virtual void mocEventsCallbackSlot0() = 0;                           // 0
    virtual void mocEventsCallbackSlot1() = 0;                           // 1
    virtual void mocEventsCallbackSlot2(const MOCEventRecord* record) = 0;  // 2
};

struct IHIDPipeEventsCallback {
    // Check length before reading data: a 65-byte report gives length 65, but data holds report
    // bytes only for lengths 1 to 64.
    virtual void onHIDPipeEvent(const HIDPipeEventRecord* record) = 0;  // 0
};

// Can be subscribed, is never fired; no slot is known.
struct IAudioSenseEventsCallback {};

struct IAudioIntelligenceEventsCallback {
    virtual void onAALAcousticIncidentReportRecieved(const AALAcousticIncidentRecord* record) = 0;  // 0
    virtual void onAALTWAReportRecieved(const AALTWARecord* record) = 0;                            // 1
    virtual void audioIntelligenceCallbackSlot2(const TalkweaveReportRecord* record) = 0;           // 2
};

struct ILinkQualityEventsCallback {
    virtual void linkQualityEventsCallbackSlot0(const LinkQualityRecord* record) = 0;  // 0
};

struct IDFUEventsCallback {
    // The payload size is last minus first; endOfStorage marks capacity, not content. Copy the
    // bytes before returning if they are needed later.
    virtual void dfuEventsCallbackSlot0(const DFUEventRecord* record) = 0;  // 0
};

struct IMOCEventsExtCallback {
    // Read only the first entryCount entries; the array has room for 4.
    virtual void mocEventsExtCallbackSlot0(const DisplayEvent* event) = 0;  // 0
};

// Register results: 0 added, 1 already subscribed, 3 null callback, 4 not subscribed.
struct IDeviceEvents {
    virtual IDeviceEventsQuery* getInterfaceQuery() = 0;                   // 0
    // The callback type offers no way to end the object through this pointer, so its lifetime
    // stays with the subscriber, which should unregister before destroying it.
    virtual int regCbDeviceEvents(IDeviceEventsCallback* callback) = 0;    // 1
    virtual int unregCbDeviceEvents(IDeviceEventsCallback* callback) = 0;  // 2
    virtual int setInputReport(const uint8_t* report, uint32_t length) = 0;  // 3
};

struct IDeviceEventsExt {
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
    // The callback type has no members or virtual functions, so the pointer can serve only as an
    // identity for matching subscriptions.
    virtual int regCbAudioSenseEvents(IAudioSenseEventsCallback* callback) = 0;    // 0
    virtual int unregCbAudioSenseEvents(IAudioSenseEventsCallback* callback) = 0;  // 1
};

struct IAudioIntelligenceEvents {
    virtual int regCbAudioIntelligenceEvents(IAudioIntelligenceEventsCallback* callback) = 0;    // 0
    virtual int unregCbAudioIntelligenceEvents(IAudioIntelligenceEventsCallback* callback) = 0;  // 1
};

// Implemented by the display decoder too; the events object forwards to it.
struct IMOCEventsExt {
    virtual int regCbMOCEventsExt(IMOCEventsExtCallback* callback) = 0;    // 0
    virtual int unregCbMOCEventsExt(IMOCEventsExtCallback* callback) = 0;  // 1
};

struct IDFUEvents {
    virtual int regCbDFUEvents(IDFUEventsCallback* callback) = 0;    // 0
    virtual int unregCbDFUEvents(IDFUEventsCallback* callback) = 0;  // 1
};

struct ILinkQualityEvents {
    virtual int regCbLinkQualityEvents(ILinkQualityEventsCallback* callback) = 0;    // 0
    virtual int unregCbLinkQualityEvents(ILinkQualityEventsCallback* callback) = 0;  // 1
};

// Each slot writes the owner's interface (or null) and says whether it is not null.
struct IDeviceEventsQuery {
    // The out parameter is written on failure too: an owner without this interface gives null and
    // false, so an earlier value does not survive.
    virtual bool queryLinkQualityEvents(ILinkQualityEvents** out) = 0;                              // 0
    // Yields the receiving side of the family, the type its register call accepts, not the
    // interface to subscribe on.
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
    // Leads back to the interface that hands out this query object, so a holder of either one can
    // ask for the other.
    virtual bool queryDeviceEvents(IDeviceEvents** out) = 0;                                        // 14
};
