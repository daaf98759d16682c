// The nine interface tables of the ZT device-settings object. Short forms
// without X run the X operation for the base itself; the X operations of
// IZTSettings slots 84-123 take the connected device's target last.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "disposable.h"
#include "dm_types.h"
#include "setting_records.h"
#include "settings_interfaces.h"
#include "zt_target.h"

// Set-up part of the primary table; IZTSettings carries on from it.
struct IZTSetup : IDisposable {};

// Continues one single-inheritance table, which is why numbering starts at 1 after the slot taken
// by the disposable base. The target-taking X operations have short counterparts in two places:
// some lower in this table and the others in IZTCommands. The distance between an X slot and its
// short form is constant only within a group, so work it out per group before moving anything.
struct IZTSettings : IZTSetup {
    virtual int InitDevice() = 0;                                                   // 1
    virtual int ExitDevice() = 0;                                                   // 2
    // Returns nothing, unlike InitDevice and ExitDevice, so a caller gets no result to check from
    // this switch.
    virtual void ZTEnable(bool enable) = 0;                                         // 3
    // An ordinary virtual method despite its name. A C++ delete expression does not call it, so
    // whoever destroys the object through this table has to call this slot explicitly.
    virtual void* deletingDestructor(unsigned flags) = 0;                           // 4
    // The packet is a non-const reference, so the callee may change it and a temporary cannot be
    // passed. Copy the packet first if its original content is needed after the call.
    virtual int FileTransferResponse(ZTPacket& packet) = 0;                         // 5
    virtual int FileTransferNoResponse(ZTPacket& packet) = 0;                       // 6
    // The wait is given by the caller for each call and in milliseconds, so two seconds is 2000.
    virtual int TuningRequest(ZTPacket& packet, unsigned timeoutMs) = 0;            // 7
    virtual int setZTData(int direction, const uint8_t* bytes, int length) = 0;     // 8
    // The deque is passed by non-const reference, so do not count on its content after the call.
    // Its storage is not contiguous either: the address of its first element cannot be handed to
    // setZTData as a buffer for the whole content.
    virtual int sendPacket(int direction, std::deque<uint8_t>& bytes) = 0;          // 9
    virtual int getConnectivityPromptMode(int* mode) = 0;                           // 10
    virtual int setConnectivityPromptMode(int mode) = 0;                            // 11
    // A plain flag, although its neighbours with similar names carry an int mode. The setter would
    // accept a mode number silently: 2 converts to true, and the difference between 1 and 2 is
    // lost.
    virtual int getCallAnnouncementPromptMode(bool* enabled) = 0;                   // 12
    virtual int setCallAnnouncementPromptMode(bool enabled) = 0;                    // 13
    virtual int getVolumeChangePromptMode(int* mode) = 0;                           // 14
    virtual int setVolumeChangePromptMode(int mode) = 0;                            // 15
    virtual int getPowerChangePromptMode(int* mode) = 0;                            // 16
    virtual int setPowerChangePromptMode(int mode) = 0;                             // 17
    virtual int getCallOnHoldPromptMode(bool* enabled) = 0;                         // 18
    virtual int setCallOnHoldPromptMode(bool enabled) = 0;                          // 19
    virtual int getIndependentVolumeControlEnabled(bool* enabled) = 0;              // 20
    virtual int setIndependentVolumeControlEnabled(bool enabled) = 0;               // 21
    virtual int getBatteryInfoPrompt(bool* enabled) = 0;                            // 22
    virtual int setBatteryInfoPrompt(bool enabled) = 0;                             // 23
    virtual int getBTConnectionIndicationPrompt(int* mode) = 0;                     // 24
    virtual int setBTConnectionIndicationPrompt(int mode) = 0;                      // 25
    virtual int getSmartButtonBehavior(int* behavior) = 0;                          // 26
    virtual int setSmartButtonBehavior(int behavior) = 0;                           // 27
    virtual int getDaisyChainAudio(int* mode) = 0;                                  // 28
    virtual int setDaisyChainAudio(int mode) = 0;                                   // 29
    virtual int getMuteToneBehavior(int* behavior) = 0;                             // 30
    virtual int setMuteToneBehavior(int behavior) = 0;                              // 31
    virtual int getMuteToneNewOnOff(bool* enabled) = 0;                             // 32
    virtual int setMuteToneNewOnOff(bool enabled) = 0;                              // 33
    virtual int getSpkphMuteReminderMode(int* mode) = 0;                            // 34
    virtual int setSpkphMuteReminderMode(int mode) = 0;                             // 35
    virtual int getSpeakerTracking(bool* enabled) = 0;                              // 36
    virtual int setSpeakerTracking(bool enabled) = 0;                               // 37
    virtual int getSpeakerTrackingMode(int* mode) = 0;                              // 38
    virtual int setSpeakerTrackingMode(int mode) = 0;                               // 39
    virtual int getBTPermission(bool* enabled) = 0;                                 // 40
    virtual int setBTPermission(bool enabled) = 0;                                  // 41
    // Here the mode is a one-byte flag, while getSpeakerTrackingMode writes a full int. Choose the
    // variable by the pointer type and not by the word in the name.
    virtual int getBTPermissionMode(bool* mode) = 0;                                // 42
    virtual int setBTPermissionMode(bool mode) = 0;                                 // 43
    virtual int getBTSecureConnection(bool* enabled) = 0;                           // 44
    virtual int setBTSecureConnection(bool enabled) = 0;                            // 45
    // Clearing is modelled as a flag that can be read and written, unlike clearDeviceList in
    // IDeviceSettings, which is a call without arguments.
    virtual int getClearTrustedDeviceList(bool* flag) = 0;                          // 46
    virtual int setClearTrustedDeviceList(bool flag) = 0;                           // 47
    virtual int getEqualizer(int* equalizer) = 0;                                   // 48
    virtual int setEqualizer(int equalizer) = 0;                                    // 49
    virtual int getTxAudioLevelMeter(bool* enabled) = 0;                            // 50
    virtual int setTxAudioLevelMeter(bool enabled) = 0;                             // 51
    virtual int getStandbyDisconnectBluetooth(bool* enabled) = 0;                   // 52
    virtual int setStandbyDisconnectBluetooth(bool enabled) = 0;                    // 53
    virtual int getAutoReconnectDaisyChain(bool* enabled) = 0;                      // 54
    virtual int setAutoReconnectDaisyChain(bool enabled) = 0;                       // 55
    virtual int getAllCallAnnouncement(bool* enabled) = 0;                          // 56
    virtual int setAllCallAnnouncement(bool enabled) = 0;                           // 57
    // IDeviceSettings declares this method and its setter with the same signatures on slots 22 and
    // 23. In a class that inherits both tables, one override fills both places, so a change to its
    // behaviour shows through either interface.
    virtual int getMuteTone(int* tone) = 0;                                         // 58
    virtual int setMuteTone(int tone) = 0;                                          // 59
    virtual int getActiveCallAudioOnDoff(int* value) = 0;                           // 60
    virtual int setActiveCallAudioOnDoff(int value) = 0;                            // 61
    virtual int getSidetoneVolume(int* level) = 0;                                  // 62
    virtual int setSidetoneVolume(int level) = 0;                                   // 63
    virtual int getNotificationTonesMode(bool* enabled) = 0;                        // 64
    virtual int setNotificationTonesMode(bool enabled) = 0;                         // 65
    // Takes a target although it lies outside the X range and has no X in its name. Both vectors
    // are filled by reference, so caller and implementation must agree on the vector layout and on
    // the allocator.
    virtual int getConnectionTechnologies(std::vector<uint8_t>& technologies, std::vector<uint8_t>& states,
                                          ZTTarget target) = 0;                     // 66
    // With the result in the return value there is no separate channel for failure, so code that
    // treats the int as a status would misread a valid bandwidth. The setter on the next slot
    // takes the same index plus the new value.
    virtual int getAudioBandwidth(int index) = 0;                                   // 67, the value, not a status
    virtual int setAudioBandwidth(int index, int bandwidth) = 0;                    // 68
    // The string comes back by value and belongs to the caller, who frees its storage. Both sides
    // therefore need the same standard library layout and the same heap.
    virtual std::basic_string<DMChar> getFirmwareVersion(int kind) = 0;             // 69
    // The name is not sent in Quib mode.
    virtual int OpenQuibFileForWrite(const char* name, uint32_t first, uint32_t second, uint32_t* handle) = 0;  // 70
    // The handle written here is what WriteNextQuibBlock and CloseQuibFile take by value. Opening
    // comes first, and the handle should be used only after the open call has reported success.
    virtual int OpenQuibFileForRead(const char* name, uint32_t first, uint32_t second, uint32_t* handle) = 0;   // 71
    virtual int CloseQuibFile(uint32_t handle) = 0;                                 // 72
    // The count describes the array behind bytes, while second is a separate number that does not
    // bound it. Both are uint32_t, so the compiler will not notice if they are swapped.
    virtual int WriteNextQuibBlock(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count) = 0;  // 73
    // From here to slot 79 the setter comes before its getter, the reverse of the pairs above.
    // Slots 80 to 83 go back to getter first, so a setter slot cannot be derived from its getter
    // by one rule for the whole table.
    virtual int setVibrateOnRing(bool enabled) = 0;                                 // 74
    virtual int getVibrateOnRing(bool* enabled) = 0;                                // 75
    virtual int setVibrateOnCharge(bool enabled) = 0;                               // 76
    virtual int getVibrateOnCharge(bool* enabled) = 0;                              // 77
    virtual int setANCTimeout(int minutes) = 0;                                     // 78
    virtual int getANCTimeout(int* minutes) = 0;                                    // 79
    virtual int getRingtoneModeVoip(bool* enabled) = 0;                             // 80
    virtual int setRingtoneModeVoip(bool enabled) = 0;                              // 81
    virtual int getRingtoneModeMobile(bool* enabled) = 0;                           // 82
    virtual int setRingtoneModeMobile(bool enabled) = 0;                            // 83
    // Start of the setter-first X group on slots 84 to 107. Their short forms in IZTCommands lie
    // 29 slots higher, for example 84 + 29 = 113 for setHeadsetProductId; slot 98 is the
    // exception.
    virtual int setHeadsetProductIdX(uint16_t productId, ZTTarget target) = 0;      // 84
    // Writes 32 bits although the setter takes 16. The caller must supply a uint32_t, since a cast
    // pointer to a 16-bit variable would let the write run two bytes past it.
    virtual int getHeadsetProductIdX(uint32_t* productId, ZTTarget target) = 0;     // 85
    // The count is a reference, which common ABIs pass as an address. A caller working from slot
    // numbers must therefore hand over a pointer to the count and not the number itself.
    virtual int setHeadsetMorelSerialNumberX(const uint8_t* bytes, const uint32_t& count, ZTTarget target) = 0;  // 86
    // No separate argument gives the size of the buffer, so count is the only one that could carry
    // it. Set it before the call rather than passing an uninitialised variable.
    virtual int getHeadsetMorelSerialNumberX(uint8_t* buffer, uint32_t* count, ZTTarget target) = 0;            // 87
    virtual int setHeadsetInkmarkSerialNumberX(const uint8_t* bytes, const uint32_t& count, ZTTarget target) = 0;  // 88
    virtual int getHeadsetInkmarkSerialNumberX(uint8_t* buffer, uint32_t* count, ZTTarget target) = 0;            // 89
    virtual int setHeadsetInkmarkBuildCodeX(const uint8_t* bytes, const uint32_t& count, ZTTarget target) = 0;    // 90
    virtual int getHeadsetInkmarkBuildCodeX(uint8_t* buffer, uint32_t* count, ZTTarget target) = 0;               // 91
    // Four values of the same type stand side by side, so swapped arguments compile without a
    // warning. Keep the order equal to that of getSetIDX, so that values read there can be written
    // back unchanged.
    virtual int setSetIDX(uint16_t first, uint16_t second, uint16_t third, uint16_t fourth, ZTTarget target) = 0;  // 92
    virtual int getSetIDX(uint16_t* first, uint16_t* second, uint16_t* third, uint16_t* fourth,
                          ZTTarget target) = 0;                                     // 93
    virtual int setSetIDWriteModeX(bool mode, ZTTarget target) = 0;                 // 94
    virtual int getSetIDWriteModeX(bool* mode, ZTTarget target) = 0;                // 95
    virtual int setBootloaderVersionX(uint16_t first, uint16_t second, ZTTarget target) = 0;    // 96
    virtual int getBootloaderVersionX(uint16_t* first, uint16_t* second, ZTTarget target) = 0;  // 97
    // A getter without a setter, unlike the bootloader version before it. Its signature equals
    // that of getBootloaderVersionX, so the wrong slot would still appear to work and return a
    // different version.
    virtual int getLanguageVersionX(uint16_t* first, uint16_t* second, ZTTarget target) = 0;    // 98
    // The component byte is behind a non-const pointer, so it can be changed by the call.
    // Initialise it beforehand and read it again afterwards instead of assuming that it kept its
    // value.
    virtual int getComponentVersionX(uint8_t* component, uint16_t* first, uint16_t* second,
                                     ZTTarget target) = 0;                          // 99
    virtual int setFixedPartLinkQualityEnableX(bool enabled, ZTTarget target) = 0;        // 100
    virtual int getFixedPartLinkQualityEnableX(bool* enabled, ZTTarget target) = 0;       // 101
    virtual int setPortablePartLinkQualityEnableX(bool enabled, ZTTarget target) = 0;     // 102
    virtual int getPortablePartLinkQualityEnableX(bool* enabled, ZTTarget target) = 0;    // 103
    // The period is 16 bits wide and larger numbers wrap silently: 70000 arrives as 70000 - 65536
    // = 4464. Check the range before the call. Switching the reports on is a separate operation on
    // slot 100.
    virtual int setFixedPartLinkQualityPeriodX(uint16_t period, ZTTarget target) = 0;     // 104
    virtual int getFixedPartLinkQualityPeriodX(uint16_t* period, ZTTarget target) = 0;    // 105
    virtual int setPortablePartLinkQualityPeriodX(uint16_t period, ZTTarget target) = 0;  // 106
    virtual int getPortablePartLinkQualityPeriodX(uint16_t* period, ZTTarget target) = 0; // 107
    // Slots 108 to 113 are the target forms of slots 74 to 79 in this same table, a distance of
    // 34: 108 - 34 = 74. The setter-first order is the same in both groups.
    virtual int setVibrateOnRingX(bool enabled, ZTTarget target) = 0;               // 108
    virtual int getVibrateOnRingX(bool* enabled, ZTTarget target) = 0;              // 109
    virtual int setVibrateOnChargeX(bool enabled, ZTTarget target) = 0;             // 110
    virtual int getVibrateOnChargeX(bool* enabled, ZTTarget target) = 0;            // 111
    virtual int setANCTimeoutX(int minutes, ZTTarget target) = 0;                   // 112
    virtual int getANCTimeoutX(int* minutes, ZTTarget target) = 0;                  // 113
    // Getter first again from here on. Slots 114 to 119 have their short forms in IZTCommands on
    // slots 10 to 15, so the distance is 104: 114 - 104 = 10.
    virtual int getAnswerIgnoreVoiceCommandX(bool* enabled, ZTTarget target) = 0;   // 114
    virtual int setAnswerIgnoreVoiceCommandX(bool enabled, ZTTarget target) = 0;    // 115
    virtual int getCallOnHoldX(bool* enabled, ZTTarget target) = 0;                 // 116
    virtual int setCallOnHoldX(bool enabled, ZTTarget target) = 0;                  // 117
    virtual int getAudioPersistenceModeX(bool* enabled, ZTTarget target) = 0;       // 118
    virtual int setAudioPersistenceModeX(bool enabled, ZTTarget target) = 0;        // 119
    // The last four slots pair with 80 to 83 of this table, a distance of 40, and keep the same
    // getter-first order.
    virtual int getRingtoneModeVoipX(bool* enabled, ZTTarget target) = 0;           // 120
    virtual int setRingtoneModeVoipX(bool enabled, ZTTarget target) = 0;            // 121
    virtual int getRingtoneModeMobileX(bool* enabled, ZTTarget target) = 0;         // 122
    virtual int setRingtoneModeMobileX(bool enabled, ZTTarget target) = 0;          // 123
};

// Answers two separate questions about a 16-bit id, supported and registered, for three kinds:
// commands, settings and events. The kind is chosen by the method and not by the id, so asking the
// wrong method compiles and gives an answer about another kind. The bool return leaves no room to
// report a failed lookup.
struct IZTMetadata : IDisposable {
    virtual bool isCommandSupported(uint16_t id) = 0;    // 1
    virtual bool isSettingSupported(uint16_t id) = 0;    // 2
    virtual bool isEventSupported(uint16_t id) = 0;      // 3
    // The registered group swaps the first two kinds. Commands go from slot 1 to 5 and settings
    // from 2 to 4, while events go from 3 to 6, so adding 3 to a supported slot is right for
    // events only.
    virtual bool isSettingRegistered(uint16_t id) = 0;   // 4
    virtual bool isCommandRegistered(uint16_t id) = 0;   // 5
    virtual bool isEventRegistered(uint16_t id) = 0;     // 6
};

// Splits an exchange into the call that sends and a notification that the reply has come. As
// Request works on its own copy, the caller's packet stays unchanged and cannot bring the reply
// back.
struct IZTRequest : IDisposable {
    virtual int Request(ZTPacket packet) = 0;            // 1, command exchange on a copy
    // Carries neither a packet nor a result. It can signal that a reply has arrived, but the
    // content has to travel another way.
    virtual void responseIsReceived() = 0;               // 2
};

// The counterpart of IZTRequest for callers that need the reply content. One packet object serves
// both directions, so keep a copy if the request must be sent again or compared with its reply.
struct IZTResponse : IDisposable {
    virtual int Response(ZTPacket& packet) = 0;          // 1, the reply replaces the request
};

// Has no disposable base, so Add sits on slot 0, unlike the two interfaces above, whose own
// methods start at 1. An object cannot be disposed of through this pointer.
struct IDeviceCookie {
    virtual int Add(int unused1, int unused2, int unused3) = 0;  // 0
    virtual int Remove(int unused) = 0;                          // 1
    virtual int reservedCookieOperation() = 0;                   // 2
};

// Slots 38/116 and 126/127 are one operation each, reached through two slots.
struct IZTCommands {
    virtual int getPartitionInfo(uint16_t* partition, uint16_t* second, uint16_t* third, uint16_t* fourth) = 0;  // 0
    // Small values are passed by const reference here and in several of the next slots. A caller
    // that goes by slot must pass an address: the number 3 put in its place would be taken as a
    // pointer.
    virtual int removePartition(const uint16_t& partition) = 0;                    // 1
    virtual int setTargetPartition(const uint16_t& partition) = 0;                 // 2
    virtual int setDevicePowerState(const uint8_t& state) = 0;                     // 3
    // Reads 16 bits although setDevicePowerState writes only 8, so the result needs a uint16_t.
    // The selector is an input and is also passed by reference.
    virtual int getDevicePowerState(const uint8_t& selector, uint16_t* state) = 0; // 4
    virtual int getOTADFUReady(bool* ready) = 0;                                   // 5
    // The getter for slot 2, four slots further on. The partition pair is not adjacent, so a rule
    // such as setter plus one does not find it.
    virtual int getTargetPartition(uint16_t* partition) = 0;                       // 6
    virtual int mountPartition(const uint16_t& first, const uint16_t& second, const uint16_t& third) = 0;  // 7
    virtual int setLanguage(uint16_t language) = 0;                                // 8
    virtual int getLanguage(uint16_t* language) = 0;                               // 9
    virtual int getAnswerIgnoreVoiceCommand(bool* enabled) = 0;                    // 10
    virtual int setAnswerIgnoreVoiceCommand(bool enabled) = 0;                     // 11
    virtual int getCallOnHold(bool* enabled) = 0;                                  // 12
    virtual int setCallOnHold(bool enabled) = 0;                                   // 13
    virtual int getAudioPersistenceMode(bool* enabled) = 0;                        // 14
    virtual int setAudioPersistenceMode(bool enabled) = 0;                         // 15
    virtual int getCallerNameAnnouncement(bool* enabled) = 0;                      // 16
    virtual int setCallerNameAnnouncement(bool enabled) = 0;                       // 17
    virtual int getMuteOffVoicePrompt(bool* enabled) = 0;                          // 18
    virtual int setMuteOffVoicePrompt(bool enabled) = 0;                           // 19
    virtual int getMutePromptInterval(uint16_t* interval) = 0;                     // 20
    virtual int setMutePromptInterval(uint16_t interval) = 0;                      // 21
    virtual int getCallButtonLock(bool* locked) = 0;                               // 22
    virtual int setCallButtonLock(bool locked) = 0;                                // 23
    // Each language takes two bytes, so an array for ten of them needs 20 bytes. Use one unit for
    // count consistently, and do not confuse the number of elements with the number of bytes.
    virtual int getSupportedLanguages(uint16_t* languages, uint32_t* count) = 0;   // 24
    virtual int getCallStatus(uint8_t* status) = 0;                                // 25
    // The whole 12-byte record is copied into the call, so later changes to the caller's record
    // have no effect on it. Slot 43 fills the same record through a pointer. A change to its
    // layout therefore affects both slots.
    virtual int setSignalStrengthEvents(SignalStrengthConfiguration configuration) = 0;  // 26
    // The outputs differ in width: first and second are single bytes, state is a full int. Three
    // byte variables would be too small for the last one.
    virtual int getCurrentSignalStrengthEvents(uint8_t selector, uint8_t* first, uint8_t* second, int* state) = 0;  // 27
    virtual int setPairingMode(bool enabled) = 0;                                  // 28
    virtual int getPairingMode(bool* enabled) = 0;                                 // 29
    virtual int clearTombstone() = 0;                                              // 30
    virtual int callAnswer() = 0;                                                  // 31
    virtual int callEnd() = 0;                                                     // 32
    virtual int setTestInterface(bool enabled) = 0;                                // 33
    // The record is read through a const pointer and stays with the caller. With firstCount at 3,
    // the meant entries are firstList[0] to firstList[2], bytes 14 to 19 of the record; keep the
    // counts within 100 so that they stay inside the arrays.
    virtual int setIndirectEventSimulation(uint16_t value, const IndirectEventSimulationRecord* record) = 0;  // 34
    virtual int getUSBPID(uint16_t* productId) = 0;                                // 35
    virtual int getMorelGUID(uint8_t* buffer, uint32_t* length) = 0;               // 36
    virtual int setMorelGUID(const uint8_t* bytes, uint32_t length) = 0;           // 37
    virtual int getHeadsetMorelSerialNumber(uint8_t* buffer, uint32_t* count) = 0; // 38
    // Takes the count by value, whereas setHeadsetMorelSerialNumber2 on slot 115 takes it by
    // reference. The two are not interchangeable at the binary level, even though the source calls
    // look alike.
    virtual int setHeadsetMorelSerialNumber(const uint8_t* bytes, uint32_t count) = 0;  // 39
    virtual int getDeviceText(DMChar* buffer, uint32_t size) = 0;                  // 40
    virtual int getTombstone(std::vector<uint8_t>& tombstone) = 0;                 // 41
    // Two lists come back with a counter each, followed by one status byte. Give each list its own
    // buffer and counter, since the counts need not be equal.
    virtual int getConnectionStatus(uint8_t* firstList, uint32_t* firstCount, uint8_t* secondList,
                                    uint32_t* secondCount, uint8_t* status) = 0;   // 42
    virtual int getSignalStrengthConfiguration(uint8_t selector, SignalStrengthConfiguration* configuration) = 0;  // 43
    virtual int getAudioStatus(uint8_t* first, uint8_t* second, uint8_t* third, uint8_t* fourth) = 0;  // 44
    virtual int getLedStatus(std::vector<uint16_t>& leds) = 0;                     // 45
    virtual int getSCOTone(bool* enabled) = 0;                                     // 46
    virtual int setSCOTone(bool enabled) = 0;                                      // 47
    virtual int setFindHeadsetLEDAlert(bool enabled) = 0;                          // 48
    virtual int getFindHeadsetLEDAlert(bool* enabled) = 0;                         // 49
    // This gain and the speaker volume on the next slot have no getter in this table. A caller
    // that wants to restore the earlier value has to remember it.
    virtual int setAudioTransmitGain(uint16_t gain) = 0;                           // 50
    virtual int setSpeakerVolume(bool flag, uint16_t volume) = 0;                  // 51
    // Reports through a pointer and keeps the int return separate, unlike the bool queries of
    // IZTMetadata. Look at the return before trusting the flag, and initialise the flag
    // beforehand.
    virtual int isVOIPSupported(bool* supported) = 0;                              // 52
    virtual int isPSTNSupported(bool* supported) = 0;                              // 53
    virtual int isMobileSupported(bool* supported) = 0;                            // 54
    virtual int getWearingSensorEnabled(bool* enabled) = 0;                        // 55
    virtual int setWearingSensorEnabled(bool enabled) = 0;                         // 56
    virtual int setVRCallRejectAnswer(bool enabled) = 0;                           // 57
    virtual int getVRCallRejectAnswer(bool* enabled) = 0;                          // 58
    // The three date pairs on slots 59 to 64 share one shape: two 16-bit values and one of 32
    // bits. The compiler cannot tell the pairs apart, so a wrong slot would read or overwrite
    // another date unnoticed.
    virtual int getFirstDateUsed(uint16_t* first, uint16_t* second, uint32_t* third) = 0;      // 59
    virtual int setFirstDateUsed(uint16_t first, uint16_t second, uint32_t third) = 0;         // 60
    virtual int getLastDateUsed(uint16_t* first, uint16_t* second, uint32_t* third) = 0;       // 61
    virtual int setLastDateUsed(uint16_t first, uint16_t second, uint32_t third) = 0;          // 62
    virtual int getLastDateConnected(uint16_t* first, uint16_t* second, uint32_t* third) = 0;  // 63
    virtual int setLastDateConnected(uint16_t first, uint16_t second, uint32_t third) = 0;     // 64
    virtual int getUserDefinedStorage(uint8_t* buffer, uint32_t* length) = 0;      // 65
    virtual int setUserDefinedStorage(const uint8_t* bytes, uint32_t length) = 0;  // 66
    virtual int getAALAcousticIncidentReportingEnable(bool* enabled) = 0;          // 67
    virtual int setAALAcousticIncidentReportingEnable(bool enabled) = 0;           // 68
    // The level is signed and the second value is not, matching the fields of AALThresholdRecord.
    // Read as unsigned, a level of -1 would become 65535, so keep the int16_t type all the way.
    virtual int getAALAcousticIncidentReportingThresholds(int16_t* level, uint16_t* second) = 0;  // 69
    virtual int setAALAcousticIncidentReportingThresholds(int16_t level, uint16_t second) = 0;    // 70
    virtual int getAALTWAReportingEnable(bool* enabled) = 0;                       // 71
    virtual int setAALTWAReportingEnable(bool enabled) = 0;                        // 72
    virtual int getAALTWAReportingTimePeriod(uint32_t* period) = 0;                // 73
    virtual int setAALTWAReportingTimePeriod(uint32_t period) = 0;                 // 74
    virtual int getTalkweaveReportingEnable(bool* enabled) = 0;                    // 75
    virtual int setTalkweaveReportingEnable(bool enabled) = 0;                     // 76
    // Only 16 bits wide, while the TWA period above has 32. A shared helper must not pass one on
    // as the other: 65536 fits there but becomes 0 here.
    virtual int getTalkweaveReportingTimePeriod(uint16_t* period) = 0;             // 77
    virtual int setTalkweaveReportingTimePeriod(uint16_t period) = 0;              // 78
    virtual int getFeatureLockMask(uint16_t* buffer, uint32_t* count) = 0;         // 79
    // The count is signed here but unsigned in the getter on slot 81. A count read there needs an
    // explicit conversion, and the list is in 16-bit elements.
    virtual int setFeatureLock(const uint16_t* list, int32_t count) = 0;           // 80
    virtual int getFeatureLock(uint16_t* buffer, uint32_t* count) = 0;             // 81
    virtual int getInkmarkSerialNumber(uint8_t* buffer, uint32_t* length) = 0;     // 82
    virtual int setInkmarkSerialNumber(const uint8_t* bytes, uint32_t length) = 0; // 83
    virtual int getInkmarkBuildCode(uint8_t* buffer, uint32_t* length) = 0;        // 84
    virtual int setInkmarkBuildCode(const uint8_t* bytes, uint32_t length) = 0;    // 85
    virtual int getHeadsetConnectedState(bool* connected) = 0;                     // 86
    virtual int getHTopSelector(int* selector) = 0;                                // 87
    virtual int setHTopSelector(int selector) = 0;                                 // 88
    virtual int setAutoMuteCall(bool enabled) = 0;                                 // 89
    virtual int getAutoMuteCall(bool* enabled) = 0;                                // 90
    // Both values go in one call. To change one and keep the other, read the pair through
    // getMuteAlert first and pass the unchanged value back.
    virtual int setMuteAlert(int first, int second) = 0;                           // 91
    virtual int getMuteAlert(int* first, int* second) = 0;                         // 92
    virtual int getVoiceSilenceDetectionMode(int* mode) = 0;                       // 93
    // The reply returns through the caller's buffer, separate from the payload. The buffer has no
    // other size argument than replyLength, so set that to a definite value before the call. The
    // timeout is in milliseconds.
    virtual int setDspTuningCommand(const uint8_t* payload, uint32_t length, uint8_t* reply,
                                    uint32_t* replyLength, uint32_t timeoutMs) = 0;  // 94
    virtual int setVolumeTone(int tone) = 0;                                       // 95
    virtual int getVolumeTone(int* tone) = 0;                                      // 96
    virtual int getMuteToneType(int* type) = 0;                                    // 97
    virtual int setMuteToneType(int type) = 0;                                     // 98
    virtual int OpenFileForRead(const char* name, uint32_t first, uint32_t second, uint32_t* handle) = 0;   // 99
    virtual int OpenFileForWrite(const char* name, uint32_t first, uint32_t second, uint32_t* handle) = 0;  // 100
    virtual int CloseFile(uint32_t handle) = 0;                                    // 101
    // The caller supplies the checksum, so it must be complete before the file is closed.
    // CloseFile is the form to use when there is none to pass.
    virtual int CloseFileWithCRC(uint32_t handle, uint32_t crc) = 0;               // 102
    virtual int reservedFileOperation1(uint32_t unused) = 0;                       // 103
    virtual int reservedFileOperation2(uint32_t unused1, uint32_t unused2) = 0;    // 104
    // Takes just the handle and no buffer, so the block read does not come back through the
    // arguments. The handle is the one written by OpenFileForRead.
    virtual int ReadNextBlock(uint32_t handle) = 0;                                // 105
    // Has the same parameters as WriteNextBlockNoAck on slot 109, so the compiler will not catch a
    // mix-up of the two. Keep one open handle across the blocks of a file and close it after the
    // last one.
    virtual int WriteNextBlock(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count) = 0;  // 106
    // Carries the X in its name but takes no target, so the rule for the X operations of
    // IZTSettings does not apply to it.
    virtual int queryFileValueX(uint32_t handle, uint32_t* value) = 0;             // 107, the base's
    virtual int ResetFileSystem() = 0;                                             // 108
    virtual int WriteNextBlockNoAck(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count) = 0;  // 109
    virtual int reservedFileOperation3(uint32_t unused) = 0;                       // 110
    virtual int getStackVersion(uint8_t* first, uint16_t* second, uint16_t* third) = 0;  // 111
    // The flag is passed by reference, unlike the other switches in this table. A caller by slot
    // must pass the address of a one-byte bool.
    virtual int setSingleRemoteLock(const bool& lock) = 0;                         // 112
    virtual int setHeadsetProductId(uint16_t productId) = 0;                       // 113
    virtual int getHeadsetProductId(uint32_t* productId) = 0;                      // 114
    // The digit keeps this name distinct from slot 39. As an overload, a count by value and one by
    // const reference would be ambiguous for an ordinary call.
    virtual int setHeadsetMorelSerialNumber2(const uint8_t* bytes, const uint32_t& count) = 0;  // 115
    virtual int getHeadsetMorelSerialNumber2(uint8_t* buffer, uint32_t* count) = 0;            // 116
    virtual int setHeadsetInkmarkSerialNumber(const uint8_t* bytes, const uint32_t& count) = 0; // 117
    virtual int getHeadsetInkmarkSerialNumber(uint8_t* buffer, uint32_t* count) = 0;           // 118
    virtual int setHeadsetInkmarkBuildCode(const uint8_t* bytes, const uint32_t& count) = 0;    // 119
    virtual int getHeadsetInkmarkBuildCode(uint8_t* buffer, uint32_t* count) = 0;              // 120
    virtual int setSetID(uint16_t first, uint16_t second, uint16_t third, uint16_t fourth) = 0;       // 121
    virtual int getSetID(uint16_t* first, uint16_t* second, uint16_t* third, uint16_t* fourth) = 0;   // 122
    virtual int setSetIDWriteMode(bool mode) = 0;                                  // 123
    virtual int getSetIDWriteMode(bool* mode) = 0;                                 // 124
    virtual int setBootloaderVersion(uint16_t first, uint16_t second) = 0;         // 125
    virtual int getBootloaderVersion(uint16_t* first, uint16_t* second) = 0;       // 126
    // This second slot keeps getComponentVersion on 128, which is 99 + 29. It is also where the
    // distance of 29 breaks: 98 + 29 = 127, but slot 98 reads the language version.
    virtual int getBootloaderVersion2(uint16_t* first, uint16_t* second) = 0;      // 127
    virtual int getComponentVersion(uint8_t* component, uint16_t* first, uint16_t* second) = 0;  // 128
    virtual int setFixedPartLinkQualityEnable(bool enabled) = 0;                   // 129
    virtual int getFixedPartLinkQualityEnable(bool* enabled) = 0;                  // 130
    virtual int setPortablePartLinkQualityEnable(bool enabled) = 0;                // 131
    virtual int getPortablePartLinkQualityEnable(bool* enabled) = 0;               // 132
    virtual int setFixedPartLinkQualityPeriod(uint16_t period) = 0;                // 133
    virtual int getFixedPartLinkQualityPeriod(uint16_t* period) = 0;               // 134
    virtual int setPortablePartLinkQualityPeriod(uint16_t period) = 0;             // 135
    // The last slot of the table. New operations can be added after it without moving the existing
    // ones, whereas an insertion higher up would shift those below and break callers that go by
    // position.
    virtual int getPortablePartLinkQualityPeriod(uint16_t* period) = 0;            // 136
};
