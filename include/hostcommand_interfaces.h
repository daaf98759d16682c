// The host-command object's interfaces, each called by slot. The settings
// interfaces it shares with the ZT device-settings object are in
// settings_interfaces.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "disposable.h"
#include "dm_types.h"
#include "setting_records.h"
#include "settings_interfaces.h"
#include "zt_target.h"

// Declares the tables of methods through which a host-command object is driven. A caller holding
// an IHostCommand asks it for an IHostCommandQuery, and each query slot there hands back one
// further interface or null, so a feature is tested for before it is used. The disposable,
// internal, peripheral and DSP tuning interfaces have no query slot and have to be reached another
// way, such as a cast. Slot order and parameter types are the contract with the other side of the
// call: a changed position or width still compiles but breaks callers built against the old table.
struct IHostCommandQuery;
struct IZTSettings;

// Numbering starts at 1 because slot 0 comes from IDisposable, which must contribute exactly one
// virtual method. A second one there would move everything below by one, for example getLedStatus
// from 16 to 17.
struct IHostCommandDisposable : IDisposable {
    // An ordinary method with a flags argument, so it takes exactly one slot. A real C++ virtual
    // destructor takes two under the Itanium ABI, which would shift the methods that follow.
    virtual void* deletingDestructor(unsigned flags) = 0;                         // 1
    virtual int setZTData(int direction, const uint8_t* bytes, int length) = 0;   // 2
    virtual int getCallStatus(uint8_t* state) = 0;                                // 3
    virtual int clearTombstone() = 0;                                             // 4
    // IATDCommand declares callAnswer and callEnd with the same signatures. A class that derives
    // directly from both interfaces and defines callAnswer once fills both slots with that one
    // body, so separate behaviour needs an intermediate class for one of them.
    virtual int callAnswer() = 0;                                                 // 5, the base itself
    virtual int callEnd() = 0;                                                    // 6, the base itself
    virtual int setTestInterface(bool enabled) = 0;                               // 7
    virtual int setIndirectEventSimulation(uint16_t value, const IndirectEventSimulationRecord* record) = 0;  // 8
    virtual int getUSBPID(uint16_t* productId) = 0;                               // 9
    virtual int getMorelGUID(uint8_t* buffer, uint32_t* length) = 0;              // 10
    virtual int setMorelGUID(const uint8_t* bytes, uint32_t length) = 0;          // 11
    virtual int getHeadsetMorelSerialNumber(uint8_t* buffer, unsigned* size) = 0; // 12
    virtual int setHeadsetMorelSerialNumber(const uint8_t* bytes, uint32_t length) = 0;  // 13
    virtual int getDeviceText(DMChar* buffer, uint32_t size) = 0;                 // 14
    // The callee may grow the vector and the caller frees it, so both sides have to be built with
    // the same standard library layout and share one heap. The same holds for getLedStatus and
    // setOutputUsages.
    virtual int getTombstone(std::vector<uint8_t>& tombstone) = 0;                // 15
    virtual int getLedStatus(std::vector<uint16_t>& leds) = 0;                    // 16
    virtual int isVOIPSupported(bool* supported) = 0;                             // 17
    virtual int isPSTNSupported(bool* supported) = 0;                             // 18
    virtual int isMobileSupported(bool* supported) = 0;                           // 19
    virtual int registerConnectedDevices() = 0;                                   // 20
    virtual int unregisterConnectedDevices() = 0;                                 // 21
    // The call methods of IATDCommand take no target argument, so the target has to be set before
    // they are used.
    virtual int setATDTarget(ZTTarget target) = 0;                                // 22
    // The shared_ptr is passed by value, so the call holds its own reference and the address
    // object cannot be destroyed while it runs.
    virtual int clearATDTarget(std::shared_ptr<ZTAddress> address) = 0;           // 23
    // Holds its place in the table; without it isZTSupported would move from slot 25 to 24, and so
    // on to the end.
    virtual int reservedHostCommand24() = 0;                                      // 24
    virtual bool isZTSupported() = 0;                                             // 25
    virtual int InitDevice() = 0;                                                 // 26
    virtual void enableDisplayPipe() = 0;                                         // 27
    virtual int getDeviceMuteState(int* state) = 0;                               // 28
    virtual int corruptDevice() = 0;                                              // 29
    virtual int setOutputUsage(uint16_t page, uint16_t usage, uint8_t on) = 0;    // 30
    // One page and one on value apply to the whole list. With HID page 8 and usages 9 and 23, a
    // single call covers the Mute and Off-Hook indicators; usages on another page need another
    // call.
    virtual int setOutputUsages(uint16_t page, std::vector<uint16_t> usages, uint8_t on) = 0;  // 31
    virtual int setOutputValue(uint16_t page, uint16_t usage, int value) = 0;     // 32
    // The byte is an input as well as a result, so set it before the call; an uninitialised
    // variable would be read.
    virtual int getFeatureUsage(uint16_t page, uint16_t usage, uint8_t* on) = 0;  // 33, in and out
    virtual int setFeatureUsage(uint16_t page, uint16_t usage, uint8_t on) = 0;   // 34
    virtual int getFeatureValue(uint16_t page, uint16_t usage, int* value) = 0;   // 35
    // As with getFeatureUsage, the byte needs a defined value on entry. getInputValue has no such
    // mark on its int.
    virtual int getInputUsage(uint16_t page, uint16_t usage, uint8_t* on) = 0;    // 36, in and out
    virtual int getInputValue(uint16_t page, uint16_t usage, int* value) = 0;     // 37
    virtual int setFeatureValue(uint16_t page, uint16_t usage, int value) = 0;    // 38
};

struct IHostCommand {
    // The way from this interface to the others. The query object's queryHostCommand slot leads
    // back here, so either pointer is enough to reach the other.
    virtual IHostCommandQuery* getInterfaceQuery() = 0;                   // 0
    virtual int setRing(bool on) = 0;                                     // 1
    virtual int getAudioState(int* state) = 0;                            // 2
    virtual int setAudioState(int state) = 0;                             // 3
    virtual int getMute(bool* muted) = 0;                                 // 4
    virtual int registerCommand(int command) = 0;                         // 5
    // The capacity is passed by value, so the callee cannot report a length through it, unlike the
    // count pointers of the text getters in IHostCommandInternal.
    virtual int getVersion(int kind, DMChar* buffer, int capacity) = 0;   // 6
    virtual bool isSupported(int feature) = 0;                            // 7
};

struct IVOIPCall {
    virtual int setVOIPCallActive(bool active) = 0;  // 0
};

// Text getters: a wide buffer and its capacity in characters, in and out.
struct IHostCommandInternal {
    virtual bool isExclusive() = 0;                                        // 0
    virtual bool checkCallActive() = 0;                                    // 1
    // A bool tells two states apart, while setMuteState takes an int: 1 and 2 would both convert
    // to true. getDeviceMuteState writes an int and can carry more.
    virtual bool getMuteState() = 0;                                       // 2
    virtual void setMuteState(int state) = 0;                              // 3
    // Set count again before each call. With a 64-character buffer pass 64; if 5 comes back and
    // the variable is reused unchanged, the next call is told there is room for only 5. Count
    // characters and not sizeof, which is larger for a wide buffer.
    virtual int getBaseVersion(DMChar* buffer, unsigned* count) = 0;       // 4
    // No length is passed, so the text itself has to mark its end with a terminator. This holds
    // for the other text setters here too.
    virtual void setBaseVersion(const DMChar* text) = 0;                   // 5
    virtual int getRemoteVersion(DMChar* buffer, unsigned* count) = 0;     // 6
    virtual void setRemoteVersion(const DMChar* text) = 0;                 // 7
    virtual int getPICVersion(DMChar* buffer, unsigned* count) = 0;        // 8
    virtual void setPICVersion(const DMChar* text) = 0;                    // 9
    virtual int getBTFWVersion(DMChar* buffer, unsigned* count) = 0;       // 10
    virtual void setBTFWVersion(const DMChar* text) = 0;                   // 11
    // This slot, setHeadsetID, setCallerId, setProductId and setVersionNumber have no matching
    // getter in this interface, so a caller cannot read back through it what was stored.
    virtual void setTuningFileVersion(const DMChar* text) = 0;             // 12
    virtual void setHeadsetID(int id) = 0;                                 // 13
    // The value is the return itself, with no out pointer, which leaves no separate channel for an
    // error code.
    virtual int getFeatureSupported() = 0;                                 // 14
    virtual void setFeatureSupported(int value) = 0;                       // 15
    virtual void setCallerId(const DMChar* text) = 0;                      // 16
    virtual void setProductId(int id) = 0;                                 // 17
    virtual void setVersionNumber(int number) = 0;                         // 18
    // The storing side, cacheDialedKey, is in IHostCommandInternal2, so a change to the key's type
    // has to be made in both interfaces.
    virtual int retrieveDialedKey(int* key) = 0;                           // 19
};

// A table of its own, numbered from 0 again. A pointer to IHostCommandInternal cannot stand in for
// it: slot 1 is checkCallActive there and getMobileCallState here.
struct IHostCommandInternal2 {
    virtual int cacheDialedKey(int key) = 0;                                   // 0
    virtual int getMobileCallState(int* state) = 0;                            // 1
    virtual int getVoicePromptLanguage(DMChar* buffer, unsigned* count) = 0;   // 2
    virtual void setVoicePromptLanguage(const DMChar* text) = 0;               // 3
    virtual int getVoicePromptVersion(DMChar* buffer, unsigned* count) = 0;    // 4
    virtual void setVoicePromptVersion(const DMChar* text) = 0;                // 5
    virtual int getDeviceType(int* type) = 0;                                  // 6
    virtual void setDeviceType(int type) = 0;                                  // 7
};

struct IZTCommandInternal {
    // IZTSettings is only forward-declared here, so this pointer can be passed on or tested for
    // null, but calling through it needs the full definition.
    virtual IZTSettings* getZTDeviceSettings() = 0;  // 0
};

struct IMOCCommand {
    virtual int Hook(bool on) = 0;                 // 0
    virtual int Flash() = 0;                       // 1
    virtual int SetHeadsetMute(bool mute) = 0;     // 2
    virtual bool getMOCHook() = 0;                 // 3
    // Hook, setMOCHook and ForceHook share one signature at slots 0, 4 and 17, so the compiler
    // cannot catch one being used or placed in place of another.
    virtual int setMOCHook(bool on) = 0;           // 4
    virtual bool getMOCMute() = 0;                 // 5
    virtual int setMOCMute(bool on) = 0;           // 6
    virtual bool getMOCRing() = 0;                 // 7
    virtual int setMOCRing(bool on) = 0;           // 8
    virtual bool getMOCSpeaker() = 0;              // 9
    virtual int setMOCSpeaker(bool on) = 0;        // 10
    virtual bool getMOCOnLine() = 0;               // 11
    virtual int setMOCOnLine(bool on) = 0;         // 12
    virtual bool reservedMOC13() = 0;              // 13
    // The unused int is part of the call. Under a convention where the callee clears the stack,
    // such as 32-bit thiscall on Windows, dropping it would leave the stack unbalanced.
    virtual int reservedMOC14(int unused) = 0;     // 14
    virtual bool reservedMOC15() = 0;              // 15
    virtual int reservedMOC16(int unused) = 0;     // 16
    virtual int ForceHook(bool on) = 0;            // 17
    virtual int mocCommandSlot18(int code) = 0;    // 18
    virtual int Reject() = 0;                      // 19
    virtual int CallRedial() = 0;                  // 20
};

struct IMOCCommandExt {
    virtual bool mocCommandExtSlot0() = 0;   // 0
    virtual bool getMOCHold() = 0;           // 1
    virtual int setMOCHold(bool on) = 0;     // 2
    // The three reserved slots at the end still have to exist: a call to slot 5 on a shorter table
    // would read past its end.
    virtual bool reservedMOCExt3() = 0;      // 3
    virtual bool reservedMOCExt4() = 0;      // 4
    virtual bool reservedMOCExt5() = 0;      // 5
};

// IHostCommandQuery has no slot for this interface, so it cannot be asked for the way
// IDisplayDeviceCommand can.
struct IPeripheralDevice {
    virtual bool isPeripheralDevice() = 0;                          // 0
    virtual int getHostDeviceProductId(int* id) = 0;                // 1
    virtual int getHostDeviceVersion(int which, int* version) = 0;  // 2
    virtual int setHostDeviceDFUMode() = 0;                         // 3
};

struct IDisplayDeviceCommand {
    virtual int setHIDPipeMode(int mode) = 0;        // 0
    // The C9 and CE pairs have identical signatures, so swapping them compiles without a warning.
    // Keep the slot numbers 1 to 4 in step with the names.
    virtual int setDisplayUsageC9(bool on) = 0;      // 1
    virtual int getDisplayUsageC9(bool* on) = 0;     // 2
    virtual int setDisplayUsageCE(bool on) = 0;      // 3
    virtual int getDisplayUsageCE(bool* on) = 0;     // 4
};

// "16-bit" values here are unsigned; the ZT side takes the first threshold signed.
struct IDeviceSettingsExt {
    virtual int getAcousticsReporting(int kind, bool* on) = 0;                      // 0
    virtual int setAcousticsReporting(int kind, bool on) = 0;                       // 1
    // Needs an array of two uint16_t, 4 bytes. The address of a single variable would let the
    // second value be written past it.
    virtual int getAALReportingThreshold(uint16_t* thresholds) = 0;                 // 2, two values
    // The sign matters only from 32768 up: 0xFFF6 is 65526 here and -10 where the first threshold
    // is taken as signed, while values to 32767 read the same both ways.
    virtual int setAALReportingThreshold(AALThresholdRecord thresholds) = 0;        // 3
    virtual int getTWAReportingPeriod(int* period) = 0;                             // 4
    virtual int setTWAReportingPeriod(int period) = 0;                              // 5
    virtual int getTalkweavePeriod(uint16_t* period) = 0;                           // 6
    virtual int setTalkweavePeriod(uint16_t period) = 0;                            // 7
    virtual int getPartitionInfo(uint16_t* partition, uint16_t* second, uint16_t* third, uint16_t* fourth) = 0;  // 8
    virtual int removePartition(uint16_t partition) = 0;                            // 9
    // The setter comes before the getter here, the reverse of the pairs above. Other pairs further
    // down do the same, so check the slot number instead of relying on a pattern.
    virtual int setLanguage(uint16_t language) = 0;                                 // 10
    virtual int getLanguage(uint16_t* language) = 0;                                // 11
    virtual int getAnswerIgnoreVoiceCommand(bool* enabled) = 0;                     // 12
    virtual int setAnswerIgnoreVoiceCommand(bool enabled) = 0;                      // 13
    virtual int getCallOnHold(bool* enabled) = 0;                                   // 14
    // Takes a signed byte, but getCallOnHold answers a bool, so a value such as 2 or -1 cannot be
    // told from 1 when read back. setAudioPersistenceMode has the same difference.
    virtual int setCallOnHold(int8_t value) = 0;                                    // 15
    virtual int getAudioPersistenceMode(bool* enabled) = 0;                         // 16
    virtual int setAudioPersistenceMode(int8_t value) = 0;                          // 17
    virtual int getCallerNameAnnouncement(bool* enabled) = 0;                       // 18
    virtual int setCallerNameAnnouncement(bool enabled) = 0;                        // 19
    virtual int getMuteOffVoicePrompt(bool* enabled) = 0;                           // 20
    virtual int setMuteOffVoicePrompt(bool enabled) = 0;                            // 21
    virtual int getMutePromptInterval(uint16_t* interval) = 0;                      // 22
    // Sixteen bits hold 0 to 65535. A larger int wraps silently on the way in: 70000 arrives as
    // 4464.
    virtual int setMutePromptInterval(uint16_t interval) = 0;                       // 23
    virtual int getCallButtonLock(bool* locked) = 0;                                // 24
    virtual int setCallButtonLock(bool locked) = 0;                                 // 25
    virtual int getSupportedLanguages(uint16_t* languages, uint32_t* count) = 0;    // 26
    // The structure travels by value, so its size and layout belong to the call itself. Adding a
    // field changes how the argument is passed, and both sides have to be rebuilt together.
    virtual int setSignalStrengthEvents(SignalStrengthConfiguration configuration) = 0;  // 27
    virtual int getCurrentSignalStrengthEvents(uint8_t selector, uint8_t* first, uint8_t* second, int* state) = 0;  // 28
    virtual int setPairingMode(bool enabled) = 0;                                   // 29
    virtual int getPairingMode(bool* enabled) = 0;                                  // 30
    // The two lists have separate counts, so set and read each count with its own list; the status
    // byte belongs to neither.
    virtual int getConnectionStatus(uint8_t* firstList, uint32_t* firstCount, uint8_t* secondList,
                                    uint32_t* secondCount, uint8_t* status) = 0;    // 31
    virtual int getSignalStrengthConfiguration(uint8_t selector, SignalStrengthConfiguration* configuration) = 0;  // 32
    virtual int getAudioStatus(uint8_t* first, uint8_t* second, uint8_t* third, uint8_t* fourth) = 0;  // 33
    virtual int getSCOTone(bool* enabled) = 0;                                      // 34
    virtual int setSCOTone(bool enabled) = 0;                                       // 35
    virtual int setFindHeadsetLEDAlert(bool enabled) = 0;                           // 36
    virtual int getFindHeadsetLEDAlert(bool* enabled) = 0;                          // 37
    virtual int setAudioTransmitGain(uint16_t gain) = 0;                            // 38
    // Mind the argument order. An int converts to bool without an error, so setSpeakerVolume(5,
    // true) compiles and passes a flag of true and a volume of 1.
    virtual int setSpeakerVolume(bool flag, uint16_t volume) = 0;                   // 39
    virtual int getWearingSensorEnabled(bool* enabled) = 0;                         // 40
    virtual int setWearingSensorEnabled(bool enabled) = 0;                          // 41
    virtual int setVRCallRejectAnswer(bool enabled) = 0;                            // 42
    virtual int getVRCallRejectAnswer(bool* enabled) = 0;                           // 43
    virtual int getHeadsetConnectedState(bool* connected) = 0;                      // 44
    virtual int getHTopSelector(int* value) = 0;                                    // 45
    // The setter is narrower than the getter's int: 256 would arrive as 0, so check the range
    // before the call.
    virtual int setHTopSelector(uint8_t value) = 0;                                 // 46
    virtual int setAutoMuteCall(bool enabled) = 0;                                  // 47
    virtual int getAutoMuteCall(bool* enabled) = 0;                                 // 48
    virtual int setMuteAlertMode(int mode) = 0;                                     // 49
    virtual int getMuteAlertMode(int* mode) = 0;                                    // 50
    // This interface has no setter for the mode, so it can be read here but not changed.
    virtual int getVoiceSilenceDetectionMode(int* mode) = 0;                        // 51
    virtual int setOLIFeature(bool enabled) = 0;                                    // 52
    virtual int getOLIFeature(bool* enabled) = 0;                                   // 53
    virtual int getExtendedRangeModeEnabled(bool* enabled) = 0;                     // 54
    virtual int setExtendedRangeModeEnabled(bool enabled) = 0;                      // 55
    // The part argument selects what is meant in all four link quality methods, so a period and
    // its enable flag belong together only when both calls use the same part.
    virtual int getLinkQualityEnable(int part, bool* enabled) = 0;                  // 56
    virtual int setLinkQualityEnable(int part, bool enabled) = 0;                   // 57
    virtual int getLinkQualityPeriod(int part, uint16_t* period) = 0;               // 58
    virtual int setLinkQualityPeriod(int part, uint16_t period) = 0;                // 59
    virtual int setVibrateOnRing(bool enabled) = 0;                                 // 60
    virtual int getVibrateOnRing(bool* enabled) = 0;                                // 61
    virtual int setVibrateOnCharge(bool enabled) = 0;                               // 62
    virtual int getVibrateOnCharge(bool* enabled) = 0;                              // 63
    virtual int setANCTimeout(int value) = 0;                                       // 64
    virtual int getANCTimeout(int* value) = 0;                                      // 65
    virtual int getRingtoneModeVoip(bool* value) = 0;                               // 66
    virtual int setRingtoneModeVoip(bool value) = 0;                                // 67
    virtual int getRingtoneModeMobile(bool* value) = 0;                             // 68
    virtual int setRingtoneModeMobile(bool value) = 0;                              // 69
};

// Which = 1 for the base, 2 for the headset. The two getBootloaderVersion
// slots run one body.
struct IDeviceExtendedInfo {
    // The buffer holds bytes, with no promise of a terminator, so use the size and not a string
    // function to find the end. The setter takes its length by value.
    virtual int getProductSerialNumber(int which, uint8_t* buffer, unsigned* size) = 0;        // 0
    virtual int setProductSerialNumber(int which, const uint8_t* data, unsigned length) = 0;   // 1
    virtual int getProductBuildCode(int which, uint8_t* buffer, unsigned* size) = 0;           // 2
    virtual int setProductBuildCode(int which, const uint8_t* data, unsigned length) = 0;      // 3
    // The selector is called kind and not which, so do not assume that the values 1 and 2 carry
    // over from the serial number methods.
    virtual int getModelID(int kind, int* modelId) = 0;                                        // 4
    // Four parameters of one type, so a swapped pair compiles. Pass them in the order in which
    // getSetID returns them.
    virtual int setSetID(uint16_t first, uint16_t second, uint16_t third, uint16_t fourth) = 0;      // 5
    virtual int getSetID(uint16_t* first, uint16_t* second, uint16_t* third, uint16_t* fourth) = 0;  // 6
    virtual int setSetIDWriteMode(bool enabled) = 0;                                           // 7
    virtual int getSetIDWriteMode(bool* enabled) = 0;                                          // 8
    virtual int setBootloaderVersion(uint16_t first, uint16_t second) = 0;                     // 9
    virtual int getBootloaderVersion(uint16_t* first, uint16_t* second) = 0;                   // 10
    // Two methods with the same name and parameters cannot stand in one class, hence the suffix on
    // the next slot. Both slots are needed to keep getComponentVersion at 12.
    virtual int getBootloaderVersion2(uint16_t* first, uint16_t* second) = 0;                  // 11
    virtual int getComponentVersion(uint8_t* component, uint16_t* first, uint16_t* second) = 0;  // 12
    virtual int getTeamsSKU(bool* flag) = 0;                                                   // 13
    virtual int getUSBTypeC(bool* flag) = 0;                                                   // 14
};

// The length pointer is overwritten by the call. With a 256-byte reply buffer and a 12-byte answer
// it holds 12 afterwards, so put 256 back before the next command.
struct IDSPTuningCommand {
    // replyLength: the reply buffer's capacity on entry, the answer's length after.
    virtual int setDspTuningCommand(const uint8_t* data, uint32_t length, uint8_t* reply, uint32_t* replyLength,
                                    int timeoutMs) = 0;  // 0
    virtual int setDFULock(bool lock) = 0;               // 1
};

// Call control of the connected phone the host chose (the stored target).
struct IATDCommand {
    virtual int callAnswer() = 0;                                  // 0
    virtual int callEnd() = 0;                                     // 1
    virtual int Redial() = 0;                                      // 2
    // The number is text and not an integer, which keeps leading zeros and a plus sign. The second
    // argument is ignored but has to be passed.
    virtual int MakeCall(const DMChar* number, int unused) = 0;    // 3
    virtual int createATDAddress() = 0;                            // 4
    // Returns a pointer instead of filling a buffer, so the text stays in the callee's storage. It
    // is not the caller's to free, and has to be copied if it is to be changed.
    virtual const DMChar* getATDText() = 0;                        // 5
    virtual int reservedATD6(int unused) = 0;                      // 6
};

struct IHostCommandOption {
    // The option number picks the action, so a new option needs no new slot. getOptionState takes
    // an option number as well and writes its answer through state, apart from the return value.
    virtual int runOption(int option, int unused) = 0;                                // 0
    virtual int getOptionState(int option, int* state, int unused1, int unused2) = 0; // 1
};

struct IAdvanceSettingsExt {
    virtual int getMuteTone(int* tone) = 0;                                // 0
    virtual int setMuteTone(int tone) = 0;                                 // 1
    virtual int getVolumeTone(int* value) = 0;                             // 2
    virtual int setVolumeTone(int value) = 0;                              // 3
    // Four placeholders keep getMuteReminderInterval at slot 8; without them it would fall to 4
    // and callers would reach the wrong settings.
    virtual int reservedAdvanceSettingExt4(int unused) = 0;                // 4
    virtual int reservedAdvanceSettingExt5(int unused) = 0;                // 5
    virtual int reservedAdvanceSettingExt6(int unused) = 0;                // 6
    virtual int reservedAdvanceSettingExt7(int unused) = 0;                // 7
    virtual int getMuteReminderInterval(uint16_t* interval) = 0;           // 8
    virtual int setMuteReminderInterval(uint16_t interval) = 0;            // 9
    virtual int getMuteToneType(int* type) = 0;                            // 10
    // A uint8_t setter beside an int getter: 255 is the largest value that goes in unchanged, and
    // 256 becomes 0. Many mode pairs below have the same shape.
    virtual int setMuteToneType(uint8_t type) = 0;                         // 11
    virtual int getMultiBandExpander(int* value) = 0;                      // 12
    virtual int setMultiBandExpander(int value) = 0;                       // 13
    virtual int getDECTDensity(int* value) = 0;                            // 14
    virtual int setDECTDensity(int value) = 0;                             // 15
    virtual int getActiveCallAudioOnDoff(int* value) = 0;                  // 16
    // A signed byte, unlike the uint8_t setters: the byte 0xFF widens to -1 here and to 255 there,
    // so the types are not interchangeable.
    virtual int setActiveCallAudioOnDoff(int8_t value) = 0;                // 17
    virtual int getSidetoneVolume(int* volume) = 0;                        // 18
    // The range is -128 to 127. A volume of 200 would arrive as -56, so limit it before the call.
    virtual int setSidetoneVolume(int8_t volume) = 0;                      // 19
    virtual int getNotificationTonesMode(bool* enabled) = 0;               // 20
    virtual int setNotificationTonesMode(bool enabled) = 0;                // 21
    virtual int getNoiseBlock(bool* on) = 0;                               // 22
    virtual int setNoiseBlock(bool on) = 0;                                // 23
    // Slots 24 to 29 run setter first, then getter, against the order in the rest of this
    // interface. Putting them in line with the others would swap each pair's slots.
    virtual int setVOIPRxToPSTNMix(bool on) = 0;                           // 24
    virtual int getVOIPRxToPSTNMix(bool* on) = 0;                          // 25
    virtual int setVOIPSoftMute(bool on) = 0;                              // 26
    virtual int getVOIPSoftMute(bool* on) = 0;                             // 27
    virtual int setVOIPAudioToPSTNMix(bool on) = 0;                        // 28
    virtual int getVOIPAudioToPSTNMix(bool* on) = 0;                       // 29
    virtual int getConnectivityPromptMode(int* mode) = 0;                  // 30
    virtual int setConnectivityPromptMode(uint8_t mode) = 0;               // 31
    virtual int getCallAnnouncementPromptMode(bool* enabled) = 0;          // 32
    virtual int setCallAnnouncementPromptMode(bool enabled) = 0;           // 33
    virtual int getVolumeChangePromptMode(int* mode) = 0;                  // 34
    virtual int setVolumeChangePromptMode(uint8_t mode) = 0;               // 35
    virtual int getPowerChangePromptMode(int* mode) = 0;                   // 36
    virtual int setPowerChangePromptMode(uint8_t mode) = 0;                // 37
    virtual int getCallOnHoldPromptMode(bool* enabled) = 0;                // 38
    virtual int setCallOnHoldPromptMode(bool enabled) = 0;                 // 39
    virtual int getIndependentVolumeControlEnabled(bool* enabled) = 0;     // 40
    virtual int setIndependentVolumeControlEnabled(bool enabled) = 0;      // 41
    virtual int getBatteryInfoPrompt(bool* enabled) = 0;                   // 42
    virtual int setBatteryInfoPrompt(bool enabled) = 0;                    // 43
    virtual int getBTConnectionIndicationPrompt(int* mode) = 0;            // 44
    virtual int setBTConnectionIndicationPrompt(uint8_t mode) = 0;         // 45
    virtual int getSmartButtonBehavior(int* behavior) = 0;                 // 46
    virtual int setSmartButtonBehavior(uint8_t behavior) = 0;              // 47
    virtual int getDaisyChainAudio(int* value) = 0;                        // 48
    virtual int setDaisyChainAudio(uint8_t value) = 0;                     // 49
    virtual int getMuteToneBehavior(int* behavior) = 0;                    // 50
    virtual int setMuteToneBehavior(uint8_t behavior) = 0;                 // 51
    virtual int getMuteToneNewOnOff(bool* enabled) = 0;                    // 52
    virtual int setMuteToneNewOnOff(bool enabled) = 0;                     // 53
    virtual int getSpkphMuteReminderMode(int* mode) = 0;                   // 54
    virtual int setSpkphMuteReminderMode(uint8_t mode) = 0;                // 55
    virtual int getSpeakerTracking(bool* enabled) = 0;                     // 56
    virtual int setSpeakerTracking(bool enabled) = 0;                      // 57
    virtual int getSpeakerTrackingMode(int* mode) = 0;                     // 58
    virtual int setSpeakerTrackingMode(uint8_t mode) = 0;                  // 59
    virtual int getBTPermission(bool* enabled) = 0;                        // 60
    virtual int setBTPermission(bool enabled) = 0;                         // 61
    virtual int getBTPermissionMode(bool* enabled) = 0;                    // 62
    virtual int setBTPermissionMode(bool enabled) = 0;                     // 63
    virtual int getBTSecureConnection(bool* enabled) = 0;                  // 64
    virtual int setBTSecureConnection(bool enabled) = 0;                   // 65
    virtual int getClearTrustedDeviceList(bool* value) = 0;                // 66
    // Takes a byte while the getter gives a bool, so the number that was set cannot be recovered
    // from what is read back.
    virtual int setClearTrustedDeviceList(uint8_t value) = 0;              // 67
    virtual int getEqualizer(int* preset) = 0;                             // 68
    virtual int setEqualizer(uint8_t preset) = 0;                          // 69
    virtual int getTxAudioLevelMeter(bool* enabled) = 0;                   // 70
    virtual int setTxAudioLevelMeter(bool enabled) = 0;                    // 71
    virtual int getBaseRingerVolume(int* volume) = 0;                      // 72
    virtual int setBaseRingerVolume(int volume) = 0;                       // 73
    virtual int getReconnectDistance(int* distance) = 0;                   // 74
    virtual int setReconnectDistance(uint8_t distance) = 0;                // 75
    virtual int getStandbyDisconnectBluetooth(bool* enabled) = 0;          // 76
    virtual int setStandbyDisconnectBluetooth(bool enabled) = 0;           // 77
    virtual int getAutoReconnectDaisyChain(bool* enabled) = 0;             // 78
    virtual int setAutoReconnectDaisyChain(bool enabled) = 0;              // 79
    virtual int getAllCallAnnouncement(bool* enabled) = 0;                 // 80
    // Add new methods after this one. Slots 0 to 81 then keep their numbers and existing callers
    // go on working.
    virtual int setAllCallAnnouncement(bool enabled) = 0;                  // 81
};

// Query targets that nothing in the plug-in implements; their queries answer null.
struct IAudioSense;
// These types stay incomplete: a pointer to one can be passed and compared with null, but no
// method can be called through it.
struct IMarsilCommand;
struct IExtendedVersion;

// Each slot writes the owner's interface (or null) and says whether it is not null.
struct IHostCommandQuery {
    // Where one object derives from several interfaces, each base may sit at its own address. Set
    // out through a normal conversion to the interface type; copying the raw object pointer would
    // make calls use the wrong table.
    virtual bool queryZTCommandInternal(IZTCommandInternal** out) = 0;        // 0
    virtual bool queryAdvanceSettingsExt(IAdvanceSettingsExt** out) = 0;      // 1
    virtual bool queryHostCommandOption(IHostCommandOption** out) = 0;        // 2
    virtual bool queryDeviceExtendedInfo(IDeviceExtendedInfo** out) = 0;      // 3
    virtual bool queryDeviceSettingsExt(IDeviceSettingsExt** out) = 0;        // 4
    // Keep this slot, queryMarsilCommand and queryExtendedVersion although they answer null.
    // Callers still ask, and the queries after them depend on the positions.
    virtual bool queryAudioSense(IAudioSense** out) = 0;                      // 5
    virtual bool queryVOIPCall(IVOIPCall** out) = 0;                          // 6
    virtual bool queryATDCommand(IATDCommand** out) = 0;                      // 7
    virtual bool queryMarsilCommand(IMarsilCommand** out) = 0;                // 8
    virtual bool queryMOCCommandExt(IMOCCommandExt** out) = 0;                // 9
    virtual bool queryMOCCommand(IMOCCommand** out) = 0;                      // 10
    // The order does not follow the declarations above: IMOCCommandExt is at 9 and IMOCCommand at
    // 10. Their out parameters differ in type, but a call by slot number has no such check.
    virtual bool queryAdvanceSettings(IAdvanceSettings** out) = 0;            // 11
    virtual bool queryDeviceSettings(IDeviceSettings** out) = 0;              // 12
    virtual bool queryHostCommandExt(IHostCommandExt** out) = 0;              // 13
    virtual bool queryDisplayDeviceCommand(IDisplayDeviceCommand** out) = 0;  // 14
    virtual bool queryExtendedVersion(IExtendedVersion** out) = 0;            // 15
    // Interface pointers from different queries can differ in value while belonging to one object,
    // so do not compare them as raw addresses to decide whether the object is the same.
    virtual bool queryHostCommand(IHostCommand** out) = 0;                    // 16
};
