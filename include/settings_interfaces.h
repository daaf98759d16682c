// Settings interfaces that both the host-command object and the embedded ZT
// device-settings object implement, slot for slot. Enumerations and plain
// values are 32-bit ints, flags one-byte bools.
#pragma once

#include <cstdint>

#include "dm_types.h"

// Lays out three tables of pure virtual calls through which device settings are read and changed
// by slot position. Where a setting can be read, the getter as a rule writes through a pointer
// from the caller and keeps the int return apart from the value, while the setter takes the value
// itself. The structs do not derive from one another, so each table starts again at slot 0 and a
// pointer to one cannot stand in for a pointer to another. Inserting, removing or swapping a
// virtual moves the later slots, and callers that were built earlier would then reach the wrong
// method without a compile error.
struct IDeviceSettings {
    // The VOIP and PSTN blocks have the same eight-slot layout, so a PSTN slot is the VOIP slot
    // plus 8: setVOIPRingVolume is 5 and setPSTNRingVolume is 13. Keep both blocks in the same
    // order if either one changes.
    virtual int getVOIPRing(int* value) = 0;                          // 0
    virtual int setVOIPRing(int value) = 0;                           // 1
    virtual int getVOIPBandwidth(int* value) = 0;                     // 2
    virtual int setVOIPBandwidth(int value) = 0;                      // 3
    virtual int getVOIPRingVolume(int* value) = 0;                    // 4
    virtual int setVOIPRingVolume(int value) = 0;                     // 5
    virtual int getVOIPToneControl(int* value) = 0;                   // 6
    virtual int setVOIPToneControl(int value) = 0;                    // 7
    virtual int getPSTNRing(int* value) = 0;                          // 8
    virtual int setPSTNRing(int value) = 0;                           // 9
    virtual int getPSTNBandwidth(int* value) = 0;                     // 10
    virtual int setPSTNBandwidth(int value) = 0;                      // 11
    virtual int getPSTNRingVolume(int* value) = 0;                    // 12
    virtual int setPSTNRingVolume(int value) = 0;                     // 13
    virtual int getPSTNToneControl(int* value) = 0;                   // 14
    virtual int setPSTNToneControl(int value) = 0;                    // 15
    // The mobile block follows the VOIP layout at a distance of 16 for its first six slots only.
    // It has no tone control pair, so 6 + 16 = 22 lands on getMuteTone instead.
    virtual int getMobileRing(int* value) = 0;                        // 16
    virtual int setMobileRing(int value) = 0;                         // 17
    virtual int getMobileBandwidth(int* value) = 0;                   // 18
    virtual int setMobileBandwidth(int value) = 0;                    // 19
    virtual int getMobileRingVolume(int* value) = 0;                  // 20
    virtual int setMobileRingVolume(int value) = 0;                   // 21
    virtual int getMuteTone(int* value) = 0;                          // 22
    virtual int setMuteTone(int value) = 0;                           // 23
    virtual int getToneVolume(int* value) = 0;                        // 24
    virtual int setToneVolume(int value) = 0;                         // 25
    virtual int getMuteToneVolume(int* value) = 0;                    // 26
    virtual int setMuteToneVolume(int value) = 0;                     // 27
    virtual int getActiveCallRing(int* value) = 0;                    // 28
    virtual int setActiveCallRing(int value) = 0;                     // 29
    // Flags are written as a single byte. A host that passes the address of a 32-bit variable must
    // clear it first, because the other three bytes are left as they were.
    virtual int getAntiStartleEnabled(bool* enabled) = 0;             // 30
    virtual int setAntiStartleEnabled(bool enabled) = 0;              // 31
    virtual int getAudioLimit(int* limit) = 0;                        // 32
    virtual int setAudioLimit(int limit) = 0;                         // 33
    virtual int getG616Enabled(bool* enabled) = 0;                    // 34
    virtual int setG616Enabled(bool enabled) = 0;                     // 35
    virtual int getOTAEnabled(bool* enabled) = 0;                     // 36
    virtual int setOTAEnabled(bool enabled) = 0;                      // 37
    virtual int getQuickraiseEnabled(bool* enabled) = 0;              // 38
    virtual int setQuickraiseEnabled(bool enabled) = 0;               // 39
    virtual int getPowerMode(int* mode) = 0;                          // 40
    virtual int setPowerMode(int mode) = 0;                           // 41
    // Takes no output pointer, unlike the other getters in this table, so the int return is the
    // only thing handed straight back to the caller.
    virtual int getData(int type) = 0;                                // 42
    // The untyped pointer lets the compiler accept a buffer of whatever layout, so type, bytes and
    // length must agree at the call. The length is signed, and a larger unsigned size would turn
    // negative when converted.
    virtual int setData(int type, const void* bytes, int length) = 0; // 43
    // This slot and the next are single getters with no setter. As there are two of them, the
    // getters that follow still fall on even slots, such as getTWAPeriod on 46.
    virtual int isPasswordProtected(bool* isProtected) = 0;           // 44
    virtual int getDECTMode(bool* mode) = 0;                          // 45
    virtual int getTWAPeriod(int* period) = 0;                        // 46
    virtual int setTWAPeriod(int period) = 0;                         // 47
    virtual int getPhoneLine(int* line) = 0;                          // 48
    virtual int setPhoneLine(int line) = 0;                           // 49
    virtual int getBTInterfaceEnabled(bool* enabled) = 0;             // 50
    virtual int setBTInterfaceEnabled(bool enabled) = 0;              // 51
    virtual int getBTAutoConnectEnabled(bool* enabled) = 0;           // 52
    virtual int setBTAutoConnectEnabled(bool enabled) = 0;            // 53
    // A single slot that shifts the pairs: the getters after it sit on odd slots, 55 and 57, until
    // clearDeviceList on 59 brings them back to even ones, 60 and 62.
    virtual int restoreDefaultSettings() = 0;                         // 54
    virtual int getACLPollingEnabled(bool* enabled) = 0;              // 55
    virtual int setACLPollingEnabled(bool enabled) = 0;               // 56
    virtual int getBTVoiceCommandEnabled(bool* enabled) = 0;          // 57
    virtual int setBTVoiceCommandEnabled(bool enabled) = 0;           // 58
    virtual int clearDeviceList() = 0;                                // 59
    virtual int getVolumeControlOrientation(int* orientation) = 0;    // 60
    virtual int setVolumeControlOrientation(int orientation) = 0;     // 61
    virtual int getA2DPEnabled(bool* enabled) = 0;                    // 62
    virtual int setA2DPEnabled(bool enabled) = 0;                     // 63
};

// Switch values of slots 7, 8 and 13 to 18: 3 on, 2 off.
struct IAdvanceSettings {
    virtual int getDialTone(bool* enabled) = 0;                       // 0
    virtual int setDialTone(bool enabled) = 0;                        // 1
    virtual int getAudioSensing(bool* enabled) = 0;                   // 2
    virtual int setAudioSensing(bool enabled) = 0;                    // 3
    // Holds its place in the table so that getAnswerOnDon stays on slot 5. Removing it would move
    // the rest of the table up by one.
    virtual int reservedAdvanceSetting4(int unused) = 0;              // 4
    virtual int getAnswerOnDon(bool* enabled) = 0;                    // 5
    virtual int setAnswerOnDon(bool enabled) = 0;                     // 6
    // The result is an int and not a flag, so it must be compared with 3 or 2. Testing it for
    // non-zero would read the off value 2 as on.
    virtual int getAutoTransfer(int* value) = 0;                      // 7
    // A bool passed here converts silently to 1 or 0, and neither is a switch value. Map true to 3
    // and false to 2 before the call.
    virtual int setAutoTransfer(int value) = 0;                       // 8
    virtual int reservedAdvanceSetting9(int unused) = 0;              // 9
    virtual int reservedAdvanceSetting10(int unused) = 0;             // 10
    virtual int reservedAdvanceSetting11(int unused) = 0;             // 11
    virtual int setAutoReject(int unused) = 0;                        // 12
    virtual int getLockHookswitch(int* value) = 0;                    // 13
    virtual int setLockHookswitch(int value) = 0;                     // 14
    virtual int getAutoPause(int* value) = 0;                         // 15
    virtual int setAutoPause(int value) = 0;                          // 16
    virtual int getVoicePrompt(int* value) = 0;                       // 17
    virtual int setVoicePrompt(int value) = 0;                        // 18
};

// The three getBatteryInfo forms keep distinct names: compilers order
// overloaded virtuals differently, and the host calls by position.
struct IHostCommandExt {
    virtual int getBatteryLevel(int* level) = 0;                                   // 0
    virtual int getHeadsetsInConference(int* count) = 0;                           // 1
    virtual int setDeviceMute(bool mute) = 0;                                      // 2
    virtual int getHeadsetType(int* type) = 0;                                     // 3
    virtual int sendVersionRequest() = 0;                                          // 4
    // The line calls share their signatures with IDeviceListener but not their slots:
    // setActiveLink is 5 here and 13 there, hold is 8 here and 15 there. The distance changes
    // because isLineConnected sits between them in this table only.
    virtual int setActiveLink(int line, bool active) = 0;                          // 5
    virtual int isLineActive(int line, bool* active) = 0;                          // 6
    virtual int isLineConnected(int line, bool* connected) = 0;                    // 7
    virtual int hold(int line, bool on) = 0;                                       // 8
    virtual int getHoldState(int line, bool* held) = 0;                            // 9
    virtual int getAudioLinkState(int* state) = 0;                                 // 10
    virtual int isHeadsetDocked(bool* docked) = 0;                                 // 11
    // The caller owns the buffer and states its capacity. The text is made of DMChar units,
    // whereas getSerialNumber fills plain char, so the two buffers are not interchangeable.
    virtual int getProductName(DMChar* buffer, unsigned capacity) = 0;             // 12
    virtual int getAudioLocation(int* location) = 0;                               // 13
    // The number in the name counts the output pointers. The shorter forms drop pointers from the
    // end, so bar, minutes and chargeState keep their positions in all three.
    virtual int getBatteryInfo6(int* bar, int* minutes, int* chargeState, int* level,
                                int* levelAgain, int* levelCount) = 0;             // 14
    virtual int getBatteryInfo4(int* bar, int* minutes, int* chargeState, int* level) = 0;  // 15
    virtual int getBatteryInfo3(int* bar, int* minutes, int* chargeState) = 0;     // 16
    virtual int sendSerialNumberReq(int unused) = 0;                               // 17
    virtual int getSerialNumber(int kind, char* buffer, unsigned size) = 0;        // 18
    // Returns the answer itself as a bool, so a failure cannot be told apart from a plain false.
    virtual bool isConstant(uint16_t usage) = 0;                                   // 19
    virtual int getProximity() = 0;                                                // 20
    virtual int enableProximity(int value) = 0;                                    // 21
    // One byte through the host's pointer: true when the headset state is 6.
    virtual int getHeadsetState(bool* state) = 0;                                  // 22
    virtual int reservedHostCommandExt23(int unused) = 0;                          // 23
    virtual int getAudioStreaming(bool* streaming) = 0;                            // 24
    virtual int setInterfaceMixing(int line, int otherLine, bool enable) = 0;      // 25
};
