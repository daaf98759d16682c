// Interfaces of the devices behind a base: their addresses, the devices and
// their settings facades. Facade slots take the parameters of the ZT accessor
// they run, without its trailing target.
#pragma once

#include <cstdint>

#include "disposable.h"
#include "dm_types.h"
#include "event_records.h"
#include "setting_records.h"

// These pure virtual tables are how a host reaches the devices behind a base. Control runs from an
// address, which creates a device, to the device, which hands out its settings facade and takes
// the host's callback; slot 14 of the device leads back to an address. Results that need more than
// the returned int go through pointers the caller supplies. The declaration order is the binary
// contract: a caller finds a method by its slot number, so inserting, removing or reordering a
// virtual silently redirects the calls that come after it. Objects end through their release slot,
// since no interface declares a C++ destructor of its own here.
struct IDevice;
struct IConnectedDevice;
struct IConnectedDeviceSettings;
struct IConnectedDeviceCallback;

namespace detail {
// A declaration is enough here because slot 15 of the device just returns a pointer to this
// template. Code that calls through that pointer needs the full definition first, and the
// parameter list must match that definition exactly.
template <class Interface, class Ptr>
class ObservableBase;
}

// Address and external address are one table; both names reach every slot.
struct IConnectedDeviceAddress : IDisposable {
    // Numbering starts at 1 because the IDisposable base takes slot 0. A virtual added to that
    // base would shift this table and the device table together, but not the settings table, which
    // has no base.
    virtual bool isEqual(IConnectedDeviceAddress* other) = 0;           // 1
    virtual bool contains(IConnectedDeviceAddress* other) = 0;          // 2
    // The clone has its own release to pay, separate from that of the address it was made from.
    // Releasing one therefore does not settle the other.
    virtual IConnectedDeviceAddress* clone() = 0;                       // 3, the caller releases it
    virtual uint8_t getAddressFlag1() = 0;                              // 4
    virtual IDevice* getHostDevice() = 0;                               // 5
    virtual IDevice* getAlternateDevice() = 0;                          // 6
    virtual void setAlternateDevice(IDevice* device) = 0;               // 7
    // The address acts as the factory for its device, while slot 14 of the device returns an
    // address. Each interface names the other, which is why the device type has to be declared
    // before this struct.
    virtual IConnectedDevice* createConnectedDevice() = 0;              // 8
    virtual uint8_t getPort() = 0;                                      // 9
    // When climbing several levels, ask an address for its parent before releasing it, then
    // release it. Each parent obtained this way owes a release of its own, so a climb of two
    // levels ends with two releases.
    virtual IConnectedDeviceAddress* getUpStreamParentAddress() = 0;    // 10, the caller releases it
    // An ordinary virtual that holds the place of a destructor, in the form MSVC uses: flags in,
    // object address out, one table entry. Declaring a real virtual destructor instead would take
    // two entries under the Itanium ABI and make the table depend on the compiler.
    virtual void* deletingDestructor(unsigned flags) = 0;               // 11
};

// Adds no virtual, so the slot numbers are those of the base. A method placed here would become
// slot 12 and exist in objects of this type alone, and the two names would no longer stand for one
// table.
struct IConnectedDeviceExternalAddress : IConnectedDeviceAddress {};

// Implemented by the host; the events object fires slots 2, 3 and 5.
struct IConnectedDeviceCallback {
    // Slots 0, 1 and 4 carry no arguments and are not fired by the events object, but they hold
    // the positions of the record slots. They are pure, so a host class must still define them
    // before it can be instantiated.
    virtual void connectedDeviceCallbackSlot0() = 0;                                 // 0
    virtual void connectedDeviceCallbackSlot1() = 0;                                 // 1
    // The record arrives as a const pointer with no length and no release to pay. A host that
    // needs its contents after returning should copy them during the call instead of keeping the
    // pointer.
    virtual void connectedDeviceCallbackSlot2(const DeviceEventRecord* record) = 0;  // 2
    virtual void connectedDeviceCallbackSlot3(const BaseEventRecord* record) = 0;    // 3
    virtual void connectedDeviceCallbackSlot4() = 0;                                 // 4
    // Slots 2, 3 and 5 each take a different record type, so a handler cannot be moved from one to
    // another by cast. The type in the signature is what tells the host which layout it is
    // reading.
    virtual void connectedDeviceCallbackSlot5(const DeviceNotifyRecord* record) = 0; // 5
};

// Device and internal device are one table; both names reach every slot.
struct IConnectedDevice : IDisposable {
    virtual int32_t getProductID() = 0;                                                     // 1
    virtual int32_t getVendorID() = 0;                                                      // 2
    virtual int getProductName(DMChar* buffer, unsigned capacity) = 0;                      // 3
    // The size is signed here, while the text getters around it take unsigned capacities. A
    // negative value can therefore arrive, and it would turn into a huge length if converted to
    // unsigned without a check.
    virtual int getSerialNumber(uint8_t* buffer, int32_t size) = 0;                         // 4
    virtual int getFirmwareVersion(int32_t type, DMChar* buffer, unsigned capacity) = 0;    // 5
    virtual int getDeviceText(DMChar* buffer, uint32_t size) = 0;                           // 6
    virtual int getModelID(uint16_t* modelId) = 0;                                          // 7
    // The facade comes back through the out pointer because the returned int is the status.
    // IConnectedDeviceSettings does not derive from IDisposable, so its slot 0 is its own Release
    // and the pointer cannot be handled as an IDisposable.
    virtual int getDeviceSettings(IConnectedDeviceSettings** out) = 0;                      // 8, given back with its slot 0
    // The callback interface has no release or destructor slot, so whoever holds the pointer has
    // no way to free it through this interface. The host keeps ownership, must keep the object
    // alive while it is registered, and must pass the same pointer to slot 10 before destroying
    // it.
    virtual int regCbConnectedDevice(IConnectedDeviceCallback* callback) = 0;               // 9
    virtual int unregCbConnectedDevice(IConnectedDeviceCallback* callback) = 0;             // 10
    virtual bool IsConnected() = 0;                                                         // 11
    virtual bool isMobilePhone() = 0;                                                       // 12
    virtual bool isHeadset() = 0;                                                           // 13
    virtual IConnectedDeviceAddress* getAddress() = 0;                                      // 14, the caller releases it
    virtual detail::ObservableBase<IConnectedDeviceCallback, IConnectedDeviceCallback*>*
    getConnectedDeviceCallbacks() = 0;                                                      // 15
    // There are two separate answers: the returned bool and the one written through stillInUse.
    // Supply a real variable for the second and read both, as neither can be worked out from the
    // other.
    virtual bool onHostDeviceRemoved(IDevice* hostDevice, bool* stillInUse) = 0;            // 16
    virtual bool isTechnologyActive(uint8_t technology) = 0;                                // 17
    virtual void* deletingDestructor(unsigned flags) = 0;                                   // 18
};

struct IConnectedDeviceInternal : IConnectedDevice {};

// 214 slots; the destructor stands at 193. The getBatteryInfo forms keep
// distinct names in slots 68-70 (three, four and six outputs).
struct IConnectedDeviceSettings {
    // Nothing is returned, so a caller cannot learn whether the object is still alive. Treat the
    // pointer as dead after the call, even where another holder may keep the object going. Using
    // delete on an interface pointer is no substitute, since the interface has no virtual
    // destructor.
    virtual void Release() = 0;                                                     // 0, lowers the use count
    // The unused argument is part of the call. Under 32-bit MSVC the callee pops the arguments of
    // a member function, so dropping the parameter would leave the stack unbalanced for a caller
    // that still pushes it.
    virtual bool connectedSettingsSlot1(int unused) = 0;                            // 1
    virtual int getWearingSensorEnabled(bool* enabled) = 0;                         // 2
    virtual int setWearingSensorEnabled(bool enabled) = 0;                          // 3
    virtual int getAnswerOnDon(bool* enabled) = 0;                                  // 4
    virtual int setAnswerOnDon(bool enabled) = 0;                                   // 5
    virtual int getAutoPause(int* value) = 0;                                       // 6
    virtual int setAutoPause(int value) = 0;                                        // 7
    virtual int getLockHookswitch(int* value) = 0;                                  // 8
    virtual int setLockHookswitch(int value) = 0;                                   // 9
    virtual int getMuteOffVoicePrompt(bool* enabled) = 0;                           // 10
    virtual int setMuteOffVoicePrompt(bool enabled) = 0;                            // 11
    virtual int getMutePromptInterval(uint16_t* interval) = 0;                      // 12
    virtual int setMutePromptInterval(uint16_t interval) = 0;                       // 13
    virtual int getCallerNameAnnouncement(bool* enabled) = 0;                       // 14
    virtual int setCallerNameAnnouncement(bool enabled) = 0;                        // 15
    virtual int getA2DPEnabled(bool* enabled) = 0;                                  // 16
    virtual int setA2DPEnabled(bool enabled) = 0;                                   // 17
    virtual int getPSTNBandwidth(int* value) = 0;                                   // 18
    virtual int setPSTNBandwidth(int value) = 0;                                    // 19
    virtual int getMobileBandwidth(int* value) = 0;                                 // 20
    virtual int setMobileBandwidth(int value) = 0;                                  // 21
    virtual int getVOIPBandwidth(int* value) = 0;                                   // 22
    virtual int setVOIPBandwidth(int value) = 0;                                    // 23
    // An example of how facade and accessor correspond: ZTDeviceSettings has getVOIPRingX(&value,
    // target), and this slot takes the value pointer alone. The facade therefore has to supply the
    // target of the device it stands for.
    virtual int getVOIPRing(int* value) = 0;                                        // 24
    virtual int setVOIPRing(int value) = 0;                                         // 25
    virtual int getVOIPRingVolume(int* value) = 0;                                  // 26
    virtual int setVOIPRingVolume(int value) = 0;                                   // 27
    virtual int getMobileRing(int* value) = 0;                                      // 28
    virtual int setMobileRing(int value) = 0;                                       // 29
    virtual int getMobileRingVolume(int* value) = 0;                                // 30
    virtual int setMobileRingVolume(int value) = 0;                                 // 31
    virtual int getPSTNRing(int* value) = 0;                                        // 32
    virtual int setPSTNRing(int value) = 0;                                         // 33
    virtual int getPSTNRingVolume(int* value) = 0;                                  // 34
    virtual int setPSTNRingVolume(int value) = 0;                                   // 35
    virtual int getActiveCallRing(int* value) = 0;                                  // 36
    virtual int setActiveCallRing(int value) = 0;                                   // 37
    virtual int getDialTone(bool* enabled) = 0;                                     // 38
    virtual int setDialTone(bool enabled) = 0;                                      // 39
    // There is no buffer parameter, so the returned int is all that this call itself hands to the
    // caller. Slot 41 differs in taking an array and its length.
    virtual int getData(int type) = 0;                                              // 40
    // The ids are remapped in the caller's array itself.
    virtual int setData(int type, uint16_t* ids, int length) = 0;                   // 41, length in bytes
    // Slots 42 and 43 keep getInkmarkSerialNumber at 44. They are pure like the rest, so an
    // implementation needs a body for both, with the int parameter kept.
    virtual int reservedConnectedSettings42(int unused) = 0;                        // 42
    virtual int reservedConnectedSettings43(int unused) = 0;                        // 43
    virtual int getInkmarkSerialNumber(uint8_t* buffer, uint32_t* length) = 0;      // 44
    virtual int getInkmarkBuildCode(uint8_t* buffer, uint32_t* length) = 0;         // 45
    virtual int getCurrentSignalStrengthEvents() = 0;                               // 46
    // The parameter is uint8_t, not bool, so a value other than 0 or 1 arrives unchanged: 2 stays
    // 2 here, whereas a bool slot such as 39 would receive true. Changing the type to bool would
    // lose that.
    virtual int setSignalStrengthEvents(uint8_t enabled) = 0;                       // 47, one byte
    virtual int getLanguage(uint16_t* language) = 0;                                // 48
    virtual int setLanguage(uint16_t language) = 0;                                 // 49
    // The accessor with a trailing X takes the room offered in count and leaves the copied number
    // there, so the variable has to be set again before each call. For a buffer of 32 words, a
    // successful call reports at most 32.
    virtual int getSupportedLanguages(uint16_t* languages, uint32_t* count) = 0;    // 50
    // From here to slot 56 the setter stands before the getter, the reverse of the pairs above.
    // Swapping a pair to look uniform still compiles, but an existing caller of the getter would
    // then reach the setter with an address in place of the bool.
    virtual int setAutoMuteCall(bool enabled) = 0;                                  // 51
    virtual int getAutoMuteCall(bool* enabled) = 0;                                 // 52
    virtual int setMuteAlert(int mode) = 0;                                         // 53
    // One output, where getMuteAlertX of ZTDeviceSettings fills two ints before its target. An
    // implementation that forwards to that accessor needs a local variable for the second.
    virtual int getMuteAlert(int32_t* mode) = 0;                                    // 54
    virtual int setOLIEnable(bool enabled) = 0;                                     // 55
    virtual int getOLIEnable(bool* enabled) = 0;                                    // 56
    virtual int getAudioLimit(int* limit) = 0;                                      // 57
    virtual int setAudioLimit(int limit) = 0;                                       // 58
    virtual int getTWAPeriod(int* period) = 0;                                      // 59
    virtual int setTWAPeriod(int period) = 0;                                       // 60
    virtual int getG616Enabled(bool* enabled) = 0;                                  // 61
    virtual int setG616Enabled(bool enabled) = 0;                                   // 62
    virtual int getExtendedRangeModeEnabled(bool* enabled) = 0;                     // 63
    virtual int setExtendedRangeModeEnabled(bool enabled) = 0;                      // 64
    virtual int restoreDefaultSettings() = 0;                                       // 65
    // Both answers are nonzero, so testing the state as a truth value cannot tell them apart.
    // Compare it with the exact number.
    virtual int getHeadsetState(int* state) = 0;                                    // 66, 6 or 7
    virtual int clearDeviceList() = 0;                                              // 67
    // Under one shared name, MSVC would group these overloads and lay them out in reverse order,
    // so the form with six outputs would land in slot 68. Distinct names keep the table as written
    // with any compiler.
    virtual int getBatteryInfo3(int* bar, int* minutes, int* chargeState) = 0;      // 68
    virtual int getBatteryInfo4(int* bar, int* minutes, int* chargeState, int* level) = 0;  // 69
    virtual int getBatteryInfo6(int* bar, int* minutes, int* chargeState, int* level, int* levelAgain,
                                int* levelCount) = 0;                               // 70
    virtual int getBatteryLevel(int* level) = 0;                                    // 71
    // Unlike the getters around it, this one has no output pointer. Value and failure share the
    // returned int, so it should not be read as a plain status.
    virtual int getHeadsetCallStatus() = 0;                                         // 72
    virtual int getAcousticsReporting(int type, bool* enabled) = 0;                 // 73
    virtual int setAcousticsReporting(int type, bool enabled) = 0;                  // 74
    virtual int getAALReportingThreshold(AALThresholdRecord* thresholds) = 0;       // 75
    // The record travels by value, unlike in slot 75, so its size and layout belong to the calling
    // convention. A field added to AALThresholdRecord changes how this argument is passed, and
    // both sides must be rebuilt together.
    virtual int setAALReportingThreshold(AALThresholdRecord thresholds) = 0;        // 76
    virtual int getTWAReportingPeriod(uint32_t* period) = 0;                        // 77
    virtual int setTWAReportingPeriod(uint32_t period) = 0;                         // 78
    virtual int getTalkweavePeriod(uint16_t* period) = 0;                           // 79
    // The period has 16 bits here but 32 in slot 78 and int in slot 60. A value carried over from
    // those can be cut: 70000 would arrive as 70000 - 65536 = 4464. Check the range before the
    // call.
    virtual int setTalkweavePeriod(uint16_t period) = 0;                            // 80
    virtual int getVoicePrompt(int* value) = 0;                                     // 81
    virtual int setVoicePrompt(int value) = 0;                                      // 82
    virtual int getSCOTone(bool* enabled) = 0;                                      // 83
    virtual int setSCOTone(bool enabled) = 0;                                       // 84
    virtual int getAutoTransfer(int* value) = 0;                                    // 85
    virtual int setAutoTransfer(int value) = 0;                                     // 86
    virtual int getMuteTone(int* tone) = 0;                                         // 87
    virtual int setMuteTone(int tone) = 0;                                          // 88
    virtual int getActiveCallAudioOnDoff(int* value) = 0;                           // 89
    virtual int setActiveCallAudioOnDoff(int value) = 0;                            // 90
    virtual int getVolumeTone(int* tone) = 0;                                       // 91
    virtual int setVolumeTone(int tone) = 0;                                        // 92
    virtual int getSidetoneVolume(int* level) = 0;                                  // 93
    virtual int setSidetoneVolume(int level) = 0;                                   // 94
    virtual int getPartitionInfo(uint16_t* partition, uint16_t* second, uint16_t* third, uint16_t* fourth) = 0;  // 95
    // A const reference is passed as an address, so a binary caller hands over a pointer to the
    // 16-bit number, not the number. Changing it to a value parameter would still compile at every
    // C++ call but break callers built earlier.
    virtual int removePartition(const uint16_t& partition) = 0;                     // 96
    virtual int setTargetPartition(const uint16_t& partition) = 0;                  // 97
    virtual int mountPartition(const uint16_t& first, const uint16_t& second, const uint16_t& third) = 0;  // 98
    virtual int ResetFileSystem() = 0;                                              // 99
    // The handle comes out through the last pointer and goes in as the first argument of the
    // write, query and close slots below, which sets the order: open, write, close. Plain and Quib
    // handles are both uint32_t, so the compiler does not notice when one is given to the other's
    // slots.
    virtual int OpenFileForWrite(const char* name, uint32_t first, uint32_t second, uint32_t* handle) = 0;      // 100
    virtual int OpenQuibFileForWrite(const char* name, uint32_t first, uint32_t second, uint32_t* handle) = 0;  // 101
    virtual int OpenQuibFileForRead(const char* name, uint32_t first, uint32_t second, uint32_t* handle) = 0;   // 102
    virtual int WriteNextBlock(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count) = 0;      // 103
    virtual int WriteNextQuibBlock(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count) = 0;  // 104
    // The signature is the same as that of slots 103 and 104, so a mistaken swap among the three
    // compiles without a warning. The slot number is all that separates them.
    virtual int WriteNextBlockNoAck(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count) = 0; // 105
    virtual int queryFileValue(uint32_t handle, uint32_t* value) = 0;               // 106
    virtual int CloseFile(uint32_t handle) = 0;                                     // 107
    // The crc is supplied by the caller, which must therefore have it ready before closing. Slot
    // 107 closes without one.
    virtual int CloseFileWithCRC(uint32_t handle, uint32_t crc) = 0;                // 108
    virtual int CloseQuibFile(uint32_t handle) = 0;                                 // 109
    virtual int getDevicePowerState(const uint8_t& selector, uint16_t* state) = 0;  // 110
    // The state has 8 bits here but 16 in slot 110. Writing back a value that was read keeps just
    // its low byte: 0x0102 would arrive as 0x02.
    virtual int setDevicePowerState(const uint8_t& state) = 0;                      // 111
    virtual int getStackVersion(uint8_t* first, uint16_t* second, uint16_t* third) = 0;  // 112
    virtual int setSingleRemoteLock(const bool& lock) = 0;                          // 113
    virtual int getOTADFUReady(bool* ready) = 0;                                    // 114
    // Kind 2 (the portable part) only.
    virtual int getLinkQualityEnable(int kind, bool* enabled) = 0;                  // 115
    virtual int setLinkQualityEnable(int kind, bool enabled) = 0;                   // 116
    virtual int getLinkQualityPeriod(int kind, uint16_t* period) = 0;               // 117
    virtual int setLinkQualityPeriod(int kind, uint16_t period) = 0;                // 118
    virtual int setVibrateOnRing(bool enabled) = 0;                                 // 119
    virtual int getVibrateOnRing(bool* enabled) = 0;                                // 120
    virtual int setVibrateOnCharge(bool enabled) = 0;                               // 121
    virtual int getVibrateOnCharge(bool* enabled) = 0;                              // 122
    virtual int setANCTimeout(int minutes) = 0;                                     // 123
    virtual int getANCTimeout(int* minutes) = 0;                                    // 124
    virtual int getAnswerIgnoreVoiceCommand(bool* enabled) = 0;                     // 125
    virtual int setAnswerIgnoreVoiceCommand(bool enabled) = 0;                      // 126
    virtual int getCallOnHold(bool* enabled) = 0;                                   // 127
    virtual int setCallOnHold(bool enabled) = 0;                                    // 128
    virtual int getAudioPersistenceMode(bool* enabled) = 0;                         // 129
    virtual int setAudioPersistenceMode(bool enabled) = 0;                          // 130
    virtual int getNotificationTonesMode(bool* enabled) = 0;                        // 131
    virtual int setNotificationTonesMode(bool enabled) = 0;                         // 132
    virtual int getQuickraiseEnabled(bool* enabled) = 0;                            // 133
    // Takes int although its getter yields bool, so numbers other than 0 and 1 can reach the
    // implementation. A bool argument converts to 0 or 1 and needs no cast.
    virtual int setQuickraiseEnabled(int enabled) = 0;                              // 134
    // The four numbers stand in the same order as in slot 136, so a set read there can be written
    // back argument by argument. They share one type, so exchanging two of them goes unnoticed by
    // the compiler.
    virtual int setSetID(uint16_t first, uint16_t second, uint16_t third, uint16_t fourth) = 0;      // 135
    virtual int getSetID(uint16_t* first, uint16_t* second, uint16_t* third, uint16_t* fourth) = 0;  // 136
    virtual int setSetIDWriteMode(bool mode) = 0;                                   // 137
    virtual int getSetIDWriteMode(bool* mode) = 0;                                  // 138
    virtual int getConnectivityPromptMode(int* mode) = 0;                           // 139
    virtual int setConnectivityPromptMode(int mode) = 0;                            // 140
    // This prompt mode is a bool, while slots 139, 143 and 145 use int. The name does not reveal
    // the type, and forcing an int's address into a bool pointer would have one byte written and
    // leave the others stale.
    virtual int getCallAnnouncementPromptMode(bool* enabled) = 0;                   // 141
    virtual int setCallAnnouncementPromptMode(bool enabled) = 0;                    // 142
    virtual int getVolumeChangePromptMode(int* mode) = 0;                           // 143
    virtual int setVolumeChangePromptMode(int mode) = 0;                            // 144
    virtual int getPowerChangePromptMode(int* mode) = 0;                            // 145
    virtual int setPowerChangePromptMode(int mode) = 0;                             // 146
    virtual int getCallOnHoldPromptMode(bool* enabled) = 0;                         // 147
    virtual int setCallOnHoldPromptMode(bool enabled) = 0;                          // 148
    virtual int getIndependentVolumeControlEnabled(bool* enabled) = 0;              // 149
    virtual int setIndependentVolumeControlEnabled(bool enabled) = 0;               // 150
    virtual int getBatteryInfoPrompt(bool* enabled) = 0;                            // 151
    virtual int setBatteryInfoPrompt(bool enabled) = 0;                             // 152
    virtual int getBTConnectionIndicationPrompt(int* mode) = 0;                     // 153
    virtual int setBTConnectionIndicationPrompt(int mode) = 0;                      // 154
    virtual int getSmartButtonBehavior(int* behavior) = 0;                          // 155
    virtual int setSmartButtonBehavior(int behavior) = 0;                           // 156
    virtual int getDaisyChainAudio(int* mode) = 0;                                  // 157
    virtual int setDaisyChainAudio(int mode) = 0;                                   // 158
    virtual int getMuteToneBehavior(int* behavior) = 0;                             // 159
    virtual int setMuteToneBehavior(int behavior) = 0;                              // 160
    virtual int getMuteToneNewOnOff(bool* enabled) = 0;                             // 161
    virtual int setMuteToneNewOnOff(bool enabled) = 0;                              // 162
    virtual int getSpkphMuteReminderMode(int* mode) = 0;                            // 163
    virtual int setSpkphMuteReminderMode(int mode) = 0;                             // 164
    virtual int getSpeakerTracking(bool* enabled) = 0;                              // 165
    virtual int setSpeakerTracking(bool enabled) = 0;                               // 166
    virtual int getSpeakerTrackingMode(int* mode) = 0;                              // 167
    virtual int setSpeakerTrackingMode(int mode) = 0;                               // 168
    virtual int getBTPermission(bool* enabled) = 0;                                 // 169
    virtual int setBTPermission(bool enabled) = 0;                                  // 170
    // Both this slot and 169 yield a bool, so exchanging them compiles. The word Mode does not
    // imply an int here, as it does in slot 167.
    virtual int getBTPermissionMode(bool* mode) = 0;                                // 171
    virtual int setBTPermissionMode(bool mode) = 0;                                 // 172
    virtual int getBTSecureConnection(bool* enabled) = 0;                           // 173
    virtual int setBTSecureConnection(bool enabled) = 0;                            // 174
    virtual int getClearTrustedDeviceList(bool* flag) = 0;                          // 175
    virtual int setClearTrustedDeviceList(bool flag) = 0;                           // 176
    virtual int getEqualizer(int* equalizer) = 0;                                   // 177
    virtual int setEqualizer(int equalizer) = 0;                                    // 178
    virtual int getTxAudioLevelMeter(bool* enabled) = 0;                            // 179
    virtual int setTxAudioLevelMeter(bool enabled) = 0;                             // 180
    virtual int getReconnectDistance(int* distance) = 0;                            // 181
    virtual int setReconnectDistance(int distance) = 0;                             // 182
    virtual int getRingtoneModeVoip(bool* enabled) = 0;                             // 183
    virtual int setRingtoneModeVoip(bool enabled) = 0;                              // 184
    virtual int getRingtoneModeMobile(bool* enabled) = 0;                           // 185
    virtual int setRingtoneModeMobile(bool enabled) = 0;                            // 186
    virtual int getStandbyDisconnectBluetooth(bool* enabled) = 0;                   // 187
    virtual int setStandbyDisconnectBluetooth(bool enabled) = 0;                    // 188
    virtual int getAutoReconnectDaisyChain(bool* enabled) = 0;                      // 189
    virtual int setAutoReconnectDaisyChain(bool enabled) = 0;                       // 190
    virtual int getAllCallAnnouncement(bool* enabled) = 0;                          // 191
    virtual int setAllCallAnnouncement(bool enabled) = 0;                           // 192
    // The destructor entry stands in the middle of the table, and 20 more slots follow it. A real
    // virtual destructor would take two entries under the Itanium ABI and push setHeadsetProductId
    // from 194 to 195, so this stays an ordinary method.
    virtual void* deletingDestructor(unsigned flags) = 0;                           // 193
    virtual int setHeadsetProductId(uint16_t productId) = 0;                        // 194
    // The getter writes 32 bits, while slot 194 accepts 16. Give it a full uint32_t, and check
    // that the value is at most 65535 before passing it back to the setter.
    virtual int getHeadsetProductId(uint32_t* productId) = 0;                       // 195
    // The count is a const reference, so an address is passed even though the call does not change
    // it. In slot 197 it is a plain pointer that the call may write through, so a shared constant
    // will not do there.
    virtual int setHeadsetMorelSerialNumber(const uint8_t* bytes, const uint32_t& count) = 0;    // 196
    virtual int getHeadsetMorelSerialNumber(uint8_t* buffer, uint32_t* count) = 0;              // 197
    virtual int setHeadsetInkmarkSerialNumber(const uint8_t* bytes, const uint32_t& count) = 0;  // 198
    virtual int getHeadsetInkmarkSerialNumber(uint8_t* buffer, uint32_t* count) = 0;            // 199
    virtual int setHeadsetInkmarkBuildCode(const uint8_t* bytes, const uint32_t& count) = 0;     // 200
    virtual int getHeadsetInkmarkBuildCode(uint8_t* buffer, uint32_t* count) = 0;               // 201
    // Slots 202 to 209 name the part in the method and so take no kind, whereas slots 115 to 118
    // take one and accept just the portable part. Settings of the fixed part therefore go through
    // this group.
    virtual int setFixedPartLinkQualityEnable(bool enabled) = 0;                    // 202
    virtual int getFixedPartLinkQualityEnable(bool* enabled) = 0;                   // 203
    virtual int setPortablePartLinkQualityEnable(bool enabled) = 0;                 // 204
    virtual int getPortablePartLinkQualityEnable(bool* enabled) = 0;                // 205
    virtual int setFixedPartLinkQualityPeriod(uint16_t period) = 0;                 // 206
    virtual int getFixedPartLinkQualityPeriod(uint16_t* period) = 0;                // 207
    virtual int setPortablePartLinkQualityPeriod(uint16_t period) = 0;              // 208
    virtual int getPortablePartLinkQualityPeriod(uint16_t* period) = 0;             // 209
    virtual int setBootloaderVersion(uint16_t first, uint16_t second) = 0;          // 210
    virtual int getBootloaderVersion(uint16_t* first, uint16_t* second) = 0;        // 211
    virtual int getLanguageVersion(uint16_t* first, uint16_t* second) = 0;          // 212
    // The component is a writable pointer, not an input selector like the const reference in slot
    // 110. This is the last entry, so a new method can go after it without moving the others.
    // Calling such a method on an object built with this table would read past its end.
    virtual int getComponentVersion(uint8_t* component, uint16_t* first, uint16_t* second) = 0;  // 213
};
