// A stand-in for the embedded ZT object behind the host-command object's
// forwarded slots: each operation a forwarded slot may reach records its name
// and arguments (pointers as passed, values as received, a target as empty or
// not) and answers one set status.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "frame/xcptnet.h"
#include "zt/session/device_settings.h"

// Keeps a list of the calls made on a ZT settings object, each as a name with plain
// number-or-pointer arguments, so that tests can compare whole calls with ==. Every override of
// RecordingDeviceSettings goes through note(), which converts the arguments with the arg()
// overloads, appends the call and then throws or returns the preset status. A few getters first
// write a preset value through the caller's pointer; the others leave their outputs alone. A test
// sets the public fields, lets the host-command object run and then reads calls.
struct RecordedArg {
    // Stays null for an argument passed by value. A null pointer argument and the value 0
    // therefore both become {nullptr, 0} and compare equal.
    const void* pointer = nullptr;
    long long value = 0;
    // Compares member by member, so two pointers match when the addresses are the same, whatever
    // they point to.
    bool operator==(const RecordedArg&) const = default;
};

// Keeps the address without reading through it, so a null pointer can be recorded and a record can
// still be compared after its target has gone.
inline RecordedArg pointerArg(const void* p) { return {p, 0}; }
inline RecordedArg valueArg(long long v) { return {nullptr, v}; }

// One number for a signal-strength record passed by value.
inline long long packed(const SignalStrengthConfiguration& c) {
    // The leading value takes the lowest bits, and the shifts below leave 8 bits for it. For
    // example a leading value of 5 with flags[0] set, values[0] at 2 and the rest 0 gives 5 + 256
    // + 32768 = 33029.
    long long v = c.leadingValue;
    // The six flags land in bits 8 to 13, one bit each. The cast comes before the shift so that
    // the shift is done in the wide type.
    for (int i = 0; i < 6; ++i) v |= static_cast<long long>(c.flags[i]) << (8 + i);
    // values[0] starts at bit 14 and values[1] at bit 22, which leaves 8 bits for each. A new
    // field would need a range of its own, or two different records could pack to the same number.
    v |= static_cast<long long>(c.values[0]) << 14 | static_cast<long long>(c.values[1]) << 22;
    // The last field starts at bit 30, where a shift in plain int would soon overflow; hence the
    // cast to long long first.
    return v | static_cast<long long>(c.finalValue) << 30;
}

struct RecordedCall {
    // The name of the override as a literal, which tests have to spell in the same way.
    std::string operation;
    // In the order of the method's parameters, so swapped arguments make two calls differ.
    std::vector<RecordedArg> args;
    // Two calls are equal when the name, the number of arguments and each argument in its place
    // agree. This lets a test check a forwarded call in one comparison.
    bool operator==(const RecordedCall&) const = default;
};

class RecordingDeviceSettings final : public ZTDeviceSettings {
public:
    // The base class gets the device as usual. A virtual method not overridden here would run the
    // base's own code and leave no entry in calls.
    explicit RecordingDeviceSettings(IDevice* device) : ZTDeviceSettings(device) {}

    // One status shared by all operations, getters and setters alike. Apart from
    // getHeadsetProductIdX, the getters with a preset value write it even when this is an error,
    // so a test can tell whether the caller uses an output despite the failure.
    int result = 0;
    uint16_t usbProductId = 0;           // what getUSBPID writes
    // The two elements go to the getter's first and second output in that order.
    int muteAlert[2] = {0, 0};           // what getMuteAlert writes
    int16_t thresholdLevel = 0;          // what the threshold getter writes
    // Written by the same getter as thresholdLevel, as its second output.
    uint16_t thresholdSecond = 0;
    uint32_t twaPeriod = 0;              // what the TWA-period getter writes
    // May be longer than the list the caller offers; getConnectionStatus then fills what fits and
    // still reports the whole length.
    std::vector<uint8_t> connectionPorts;  // what getConnectionStatus lists
    int throwCode = 0;  // not 0: each operation throws the plug-in's exception with it
    // Grows in call order, and nothing in this class empties it. A test with several phases clears
    // it itself or looks at the last entry.
    std::vector<RecordedCall> calls;

    // This is the pattern for most getters: the address is recorded and the target is not written,
    // so the caller's variable keeps its content even when the status is 0.
    int getCallStatus(uint8_t* status) override { return note("getCallStatus", status); }
    int clearTombstone() override { return note("clearTombstone"); }
    int callAnswer() override { return note("callAnswer"); }
    int callEnd() override { return note("callEnd"); }
    // The pattern for simple setters: a bool is recorded as the value 1 or 0.
    int setTestInterface(bool enabled) override { return note("setTestInterface", enabled); }
    // The number is kept as a value, but the record as its address alone, so differences in the
    // record's content do not show in a comparison.
    int setIndirectEventSimulation(uint16_t value, const IndirectEventSimulationRecord* record) override { return note("setIndirectEventSimulation", value, record); }
    int getUSBPID(uint16_t* productId) override {
        // The null check lets a null pointer be recorded like any other. The write comes before
        // note(), so it also happens when the call goes on to fail or throw.
        if (productId) *productId = usbProductId;
        return note("getUSBPID", productId);
    }
    // The length is passed by pointer and stays as the caller set it; nothing is placed in the
    // buffer either.
    int getMorelGUID(uint8_t* buffer, uint32_t* length) override { return note("getMorelGUID", buffer, length); }
    // The bytes are not copied. A test that cares about them has to look at its own buffer, while
    // the length is recorded as a value.
    int setMorelGUID(const uint8_t* bytes, uint32_t length) override { return note("setMorelGUID", bytes, length); }
    int setHeadsetMorelSerialNumber(const uint8_t* bytes, uint32_t count) override { return note("setHeadsetMorelSerialNumber", bytes, count); }
    int getDeviceText(DMChar* buffer, uint32_t size) override { return note("getDeviceText", buffer, size); }
    // The vector arrives by reference and is recorded as the address of the vector object, not of
    // its elements. It is left as it was.
    int getTombstone(std::vector<uint8_t>& tombstone) override { return note("getTombstone", tombstone); }
    int getLedStatus(std::vector<uint16_t>& leds) override { return note("getLedStatus", leds); }
    int isVOIPSupported(bool* supported) override { return note("isVOIPSupported", supported); }
    int isPSTNSupported(bool* supported) override { return note("isPSTNSupported", supported); }
    int isMobileSupported(bool* supported) override { return note("isMobileSupported", supported); }
    int isPasswordProtected(bool* isProtected) override { return note("isPasswordProtected", isProtected); }
    int clearDeviceList() override { return note("clearDeviceList"); }
    // Reserved operations are recorded like the rest, so a forward that lands on the wrong one
    // shows up by name.
    int reservedAdvanceSetting4(int unused) override { return note("reservedAdvanceSetting4", unused); }
    int getAnswerOnDon(bool* enabled) override { return note("getAnswerOnDon", enabled); }
    int setAnswerOnDon(bool enabled) override { return note("setAnswerOnDon", enabled); }
    int getAutoTransfer(int* value) override { return note("getAutoTransfer", value); }
    int setAutoTransfer(int value) override { return note("setAutoTransfer", value); }
    int reservedAdvanceSetting9(int unused) override { return note("reservedAdvanceSetting9", unused); }
    int reservedAdvanceSetting10(int unused) override { return note("reservedAdvanceSetting10", unused); }
    int reservedAdvanceSetting11(int unused) override { return note("reservedAdvanceSetting11", unused); }
    int setAutoReject(int unused) override { return note("setAutoReject", unused); }
    int getLockHookswitch(int* value) override { return note("getLockHookswitch", value); }
    int setLockHookswitch(int value) override { return note("setLockHookswitch", value); }
    int getAutoPause(int* value) override { return note("getAutoPause", value); }
    int setAutoPause(int value) override { return note("setAutoPause", value); }
    int getVoicePrompt(int* value) override { return note("getVoicePrompt", value); }
    int setVoicePrompt(int value) override { return note("setVoicePrompt", value); }
    // The four addresses are kept in parameter order, so a caller that mixes up two outputs of the
    // same type is noticed.
    int getPartitionInfo(uint16_t* partition, uint16_t* second, uint16_t* third, uint16_t* fourth) override { return note("getPartitionInfo", partition, second, third, fourth); }
    // Although it comes in by reference, the partition is recorded as its number: a plain integer
    // picks the value overload of arg().
    int removePartition(const uint16_t& partition) override { return note("removePartition", partition); }
    int getCallOnHold(bool* enabled) override { return note("getCallOnHold", enabled); }
    int setCallOnHold(bool enabled) override { return note("setCallOnHold", enabled); }
    int getAudioPersistenceMode(bool* enabled) override { return note("getAudioPersistenceMode", enabled); }
    int setAudioPersistenceMode(bool enabled) override { return note("setAudioPersistenceMode", enabled); }
    int getCallerNameAnnouncement(bool* enabled) override { return note("getCallerNameAnnouncement", enabled); }
    int setCallerNameAnnouncement(bool enabled) override { return note("setCallerNameAnnouncement", enabled); }
    int getMuteOffVoicePrompt(bool* enabled) override { return note("getMuteOffVoicePrompt", enabled); }
    int setMuteOffVoicePrompt(bool enabled) override { return note("setMuteOffVoicePrompt", enabled); }
    int getMutePromptInterval(uint16_t* interval) override { return note("getMutePromptInterval", interval); }
    // Unsigned values are widened without a change of sign, so 0xFFFF is recorded as 65535 and not
    // as -1.
    int setMutePromptInterval(uint16_t interval) override { return note("setMutePromptInterval", interval); }
    int getCallButtonLock(bool* locked) override { return note("getCallButtonLock", locked); }
    int setCallButtonLock(bool locked) override { return note("setCallButtonLock", locked); }
    int getSupportedLanguages(uint16_t* languages, uint32_t* count) override { return note("getSupportedLanguages", languages, count); }
    // The record comes by value and so has no useful address; it is folded into one number by
    // packed(), and a test builds its expected argument the same way.
    int setSignalStrengthEvents(SignalStrengthConfiguration configuration) override { return note("setSignalStrengthEvents", configuration); }
    // The selector is recorded as a value and the three outputs as addresses, which makes four
    // arguments in all.
    int getCurrentSignalStrengthEvents(uint8_t selector, uint8_t* first, uint8_t* second, int* state) override { return note("getCurrentSignalStrengthEvents", selector, first, second, state); }
    int setPairingMode(bool enabled) override { return note("setPairingMode", enabled); }
    int getPairingMode(bool* enabled) override { return note("getPairingMode", enabled); }
    // Writes connectionPorts as the second list (as many as fit) and its whole length.
    int getConnectionStatus(uint8_t* firstList, uint32_t* firstCount, uint8_t* secondList, uint32_t* secondCount,
                            uint8_t* status) override {
        // The list is written when both its pointer and its count are given. If either is null
        // this step is skipped, and the call is still recorded. The first list, its count and the
        // status byte are not touched.
        if (secondList && secondCount) {
            // On entry the count is the caller's capacity and it bounds the loop, so it may be
            // replaced by the full length only afterwards. With ports {1, 2, 3} and a capacity of
            // 2, the list receives 1 and 2 and the count becomes 3.
            for (size_t i = 0; i < connectionPorts.size() && i < *secondCount; ++i) secondList[i] = connectionPorts[i];
            *secondCount = static_cast<uint32_t>(connectionPorts.size());
        }
        // Records the addresses alone, so the count that was just changed does not affect the
        // comparison.
        return note("getConnectionStatus", firstList, firstCount, secondList, secondCount, status);
    }
    int getSignalStrengthConfiguration(uint8_t selector, SignalStrengthConfiguration* configuration) override { return note("getSignalStrengthConfiguration", selector, configuration); }
    int getAudioStatus(uint8_t* first, uint8_t* second, uint8_t* third, uint8_t* fourth) override { return note("getAudioStatus", first, second, third, fourth); }
    int setFindHeadsetLEDAlert(bool enabled) override { return note("setFindHeadsetLEDAlert", enabled); }
    int getFindHeadsetLEDAlert(bool* enabled) override { return note("getFindHeadsetLEDAlert", enabled); }
    int setAudioTransmitGain(uint16_t gain) override { return note("setAudioTransmitGain", gain); }
    // Flag and volume stay two separate arguments; for true and 300 the record holds 1 and 300.
    int setSpeakerVolume(bool flag, uint16_t volume) override { return note("setSpeakerVolume", flag, volume); }
    int getWearingSensorEnabled(bool* enabled) override { return note("getWearingSensorEnabled", enabled); }
    int setWearingSensorEnabled(bool enabled) override { return note("setWearingSensorEnabled", enabled); }
    int setVRCallRejectAnswer(bool enabled) override { return note("setVRCallRejectAnswer", enabled); }
    int getVRCallRejectAnswer(bool* enabled) override { return note("getVRCallRejectAnswer", enabled); }
    int getHeadsetConnectedState(bool* connected) override { return note("getHeadsetConnectedState", connected); }
    int getHTopSelector(int* selector) override { return note("getHTopSelector", selector); }
    int setHTopSelector(int selector) override { return note("setHTopSelector", selector); }
    int setAutoMuteCall(bool enabled) override { return note("setAutoMuteCall", enabled); }
    int getAutoMuteCall(bool* enabled) override { return note("getAutoMuteCall", enabled); }
    int getVoiceSilenceDetectionMode(int* mode) override { return note("getVoiceSilenceDetectionMode", mode); }
    // A target is reduced to 1 when it is set and 0 when it is empty. Two different non-empty
    // targets therefore record alike.
    int getExtendedRangeModeEnabledX(bool* enabled, ZTTarget target) override { return note("getExtendedRangeModeEnabledX", enabled, target); }
    int setExtendedRangeModeEnabledX(bool enabled, ZTTarget target) override { return note("setExtendedRangeModeEnabledX", enabled, target); }
    int setVibrateOnRing(bool enabled) override { return note("setVibrateOnRing", enabled); }
    int getVibrateOnRing(bool* enabled) override { return note("getVibrateOnRing", enabled); }
    int setVibrateOnCharge(bool enabled) override { return note("setVibrateOnCharge", enabled); }
    int getVibrateOnCharge(bool* enabled) override { return note("getVibrateOnCharge", enabled); }
    int setANCTimeout(int minutes) override { return note("setANCTimeout", minutes); }
    int getANCTimeout(int* minutes) override { return note("getANCTimeout", minutes); }
    int getRingtoneModeVoip(bool* enabled) override { return note("getRingtoneModeVoip", enabled); }
    int setRingtoneModeVoip(bool enabled) override { return note("setRingtoneModeVoip", enabled); }
    int getRingtoneModeMobile(bool* enabled) override { return note("getRingtoneModeMobile", enabled); }
    int setRingtoneModeMobile(bool enabled) override { return note("setRingtoneModeMobile", enabled); }
    // Four numbers of the same type, recorded in order, so a swap in the caller shows whenever the
    // values differ. Tests do best with four distinct ones.
    int setSetID(uint16_t first, uint16_t second, uint16_t third, uint16_t fourth) override { return note("setSetID", first, second, third, fourth); }
    int getSetID(uint16_t* first, uint16_t* second, uint16_t* third, uint16_t* fourth) override { return note("getSetID", first, second, third, fourth); }
    int setSetIDWriteMode(bool mode) override { return note("setSetIDWriteMode", mode); }
    int getSetIDWriteMode(bool* mode) override { return note("getSetIDWriteMode", mode); }
    int setBootloaderVersion(uint16_t first, uint16_t second) override { return note("setBootloaderVersion", first, second); }
    int getBootloaderVersion(uint16_t* first, uint16_t* second) override { return note("getBootloaderVersion", first, second); }
    int getComponentVersion(uint8_t* component, uint16_t* first, uint16_t* second) override { return note("getComponentVersion", component, first, second); }
    // The three battery forms record under names of their own, so a test sees which of them a slot
    // reached and not just that the battery was asked for.
    int getBatteryInfo6(int* bar, int* minutes, int* chargeState, int* level, int* levelAgain, int* levelCount) override { return note("getBatteryInfo6", bar, minutes, chargeState, level, levelAgain, levelCount); }
    int getBatteryInfo4(int* bar, int* minutes, int* chargeState, int* level) override { return note("getBatteryInfo4", bar, minutes, chargeState, level); }
    int getBatteryInfo3(int* bar, int* minutes, int* chargeState) override { return note("getBatteryInfo3", bar, minutes, chargeState); }
    // The argument is recorded even though it is named unused, so a test can check that it came
    // through.
    int reservedHostCommandExt23(int unused) override { return note("reservedHostCommandExt23", unused); }
    int getMuteToneType(int* type) override { return note("getMuteToneType", type); }
    int setMuteToneType(int type) override { return note("setMuteToneType", type); }
    int getActiveCallAudioOnDoff(int* value) override { return note("getActiveCallAudioOnDoff", value); }
    int setActiveCallAudioOnDoff(int value) override { return note("setActiveCallAudioOnDoff", value); }
    int getSidetoneVolume(int* level) override { return note("getSidetoneVolume", level); }
    int setSidetoneVolume(int level) override { return note("setSidetoneVolume", level); }
    int getNotificationTonesMode(bool* enabled) override { return note("getNotificationTonesMode", enabled); }
    int setNotificationTonesMode(bool enabled) override { return note("setNotificationTonesMode", enabled); }
    int getConnectivityPromptMode(int* mode) override { return note("getConnectivityPromptMode", mode); }
    int setConnectivityPromptMode(int mode) override { return note("setConnectivityPromptMode", mode); }
    int getCallAnnouncementPromptMode(bool* enabled) override { return note("getCallAnnouncementPromptMode", enabled); }
    int setCallAnnouncementPromptMode(bool enabled) override { return note("setCallAnnouncementPromptMode", enabled); }
    int getVolumeChangePromptMode(int* mode) override { return note("getVolumeChangePromptMode", mode); }
    int setVolumeChangePromptMode(int mode) override { return note("setVolumeChangePromptMode", mode); }
    int getPowerChangePromptMode(int* mode) override { return note("getPowerChangePromptMode", mode); }
    int setPowerChangePromptMode(int mode) override { return note("setPowerChangePromptMode", mode); }
    int getCallOnHoldPromptMode(bool* enabled) override { return note("getCallOnHoldPromptMode", enabled); }
    int setCallOnHoldPromptMode(bool enabled) override { return note("setCallOnHoldPromptMode", enabled); }
    int getIndependentVolumeControlEnabled(bool* enabled) override { return note("getIndependentVolumeControlEnabled", enabled); }
    int setIndependentVolumeControlEnabled(bool enabled) override { return note("setIndependentVolumeControlEnabled", enabled); }
    int getBatteryInfoPrompt(bool* enabled) override { return note("getBatteryInfoPrompt", enabled); }
    int setBatteryInfoPrompt(bool enabled) override { return note("setBatteryInfoPrompt", enabled); }
    int getBTConnectionIndicationPrompt(int* mode) override { return note("getBTConnectionIndicationPrompt", mode); }
    int setBTConnectionIndicationPrompt(int mode) override { return note("setBTConnectionIndicationPrompt", mode); }
    int getSmartButtonBehavior(int* behavior) override { return note("getSmartButtonBehavior", behavior); }
    int setSmartButtonBehavior(int behavior) override { return note("setSmartButtonBehavior", behavior); }
    int getDaisyChainAudio(int* mode) override { return note("getDaisyChainAudio", mode); }
    int setDaisyChainAudio(int mode) override { return note("setDaisyChainAudio", mode); }
    int getMuteToneBehavior(int* behavior) override { return note("getMuteToneBehavior", behavior); }
    int setMuteToneBehavior(int behavior) override { return note("setMuteToneBehavior", behavior); }
    int getMuteToneNewOnOff(bool* enabled) override { return note("getMuteToneNewOnOff", enabled); }
    int setMuteToneNewOnOff(bool enabled) override { return note("setMuteToneNewOnOff", enabled); }
    int getSpkphMuteReminderMode(int* mode) override { return note("getSpkphMuteReminderMode", mode); }
    int setSpkphMuteReminderMode(int mode) override { return note("setSpkphMuteReminderMode", mode); }
    int getSpeakerTracking(bool* enabled) override { return note("getSpeakerTracking", enabled); }
    int setSpeakerTracking(bool enabled) override { return note("setSpeakerTracking", enabled); }
    int getSpeakerTrackingMode(int* mode) override { return note("getSpeakerTrackingMode", mode); }
    int setSpeakerTrackingMode(int mode) override { return note("setSpeakerTrackingMode", mode); }
    int getBTPermission(bool* enabled) override { return note("getBTPermission", enabled); }
    int setBTPermission(bool enabled) override { return note("setBTPermission", enabled); }
    int getBTPermissionMode(bool* mode) override { return note("getBTPermissionMode", mode); }
    int setBTPermissionMode(bool mode) override { return note("setBTPermissionMode", mode); }
    int getBTSecureConnection(bool* enabled) override { return note("getBTSecureConnection", enabled); }
    int setBTSecureConnection(bool enabled) override { return note("setBTSecureConnection", enabled); }
    int getClearTrustedDeviceList(bool* flag) override { return note("getClearTrustedDeviceList", flag); }
    int setClearTrustedDeviceList(bool flag) override { return note("setClearTrustedDeviceList", flag); }
    int getEqualizer(int* equalizer) override { return note("getEqualizer", equalizer); }
    int setEqualizer(int equalizer) override { return note("setEqualizer", equalizer); }
    int getTxAudioLevelMeter(bool* enabled) override { return note("getTxAudioLevelMeter", enabled); }
    int setTxAudioLevelMeter(bool enabled) override { return note("setTxAudioLevelMeter", enabled); }
    int getReconnectDistanceX(int* distance, ZTTarget target) override { return note("getReconnectDistanceX", distance, target); }
    // The getter works with an int but this setter takes one byte, so the record holds the value
    // after narrowing: a caller's 0x101 arrives here as 1.
    int setReconnectDistanceX(uint8_t distance, ZTTarget target) override { return note("setReconnectDistanceX", distance, target); }
    int getStandbyDisconnectBluetooth(bool* enabled) override { return note("getStandbyDisconnectBluetooth", enabled); }
    int setStandbyDisconnectBluetooth(bool enabled) override { return note("setStandbyDisconnectBluetooth", enabled); }
    int getAutoReconnectDaisyChain(bool* enabled) override { return note("getAutoReconnectDaisyChain", enabled); }
    int setAutoReconnectDaisyChain(bool enabled) override { return note("setAutoReconnectDaisyChain", enabled); }
    int getAllCallAnnouncement(bool* enabled) override { return note("getAllCallAnnouncement", enabled); }
    int setAllCallAnnouncement(bool enabled) override { return note("setAllCallAnnouncement", enabled); }

    // The object's own settings reach these; getters write the values above.
    int getDialTone(bool* enabled) override { return note("getDialTone", enabled); }
    int setDialTone(bool enabled) override { return note("setDialTone", enabled); }
    int getAudioSensing(bool* enabled) override { return note("getAudioSensing", enabled); }
    int setAudioSensing(bool enabled) override { return note("setAudioSensing", enabled); }
    int getTalkweaveReportingEnable(bool* enabled) override { return note("getTalkweaveReportingEnable", enabled); }
    int setTalkweaveReportingEnable(bool enabled) override { return note("setTalkweaveReportingEnable", enabled); }
    int getAALTWAReportingEnable(bool* enabled) override { return note("getAALTWAReportingEnable", enabled); }
    int setAALTWAReportingEnable(bool enabled) override { return note("setAALTWAReportingEnable", enabled); }
    int getAALAcousticIncidentReportingEnable(bool* enabled) override {
        return note("getAALAcousticIncidentReportingEnable", enabled);
    }
    int setAALAcousticIncidentReportingEnable(bool enabled) override {
        return note("setAALAcousticIncidentReportingEnable", enabled);
    }
    // Both outputs are written without a null check, so the caller has to pass two valid pointers.
    // The values are in place before note() runs and thus also accompany an error status.
    int getAALAcousticIncidentReportingThresholds(int16_t* level, uint16_t* second) override {
        *level = thresholdLevel;
        *second = thresholdSecond;
        return note("getAALAcousticIncidentReportingThresholds", level, second);
    }
    // The level is signed and the second value is not: -5 is recorded as -5, while 0xFFFF as the
    // second argument is recorded as 65535.
    int setAALAcousticIncidentReportingThresholds(int16_t level, uint16_t second) override {
        return note("setAALAcousticIncidentReportingThresholds", level, second);
    }
    // The pointer must be valid, since the preset period is stored unconditionally, before the
    // status is decided.
    int getAALTWAReportingTimePeriod(uint32_t* period) override {
        *period = twaPeriod;
        return note("getAALTWAReportingTimePeriod", period);
    }
    int setAALTWAReportingTimePeriod(uint32_t period) override { return note("setAALTWAReportingTimePeriod", period); }
    // Unlike the getter for the AAL TWA period, this one has no preset value and leaves the 16-bit
    // output as it was.
    int getTalkweaveReportingTimePeriod(uint16_t* period) override { return note("getTalkweaveReportingTimePeriod", period); }
    int setTalkweaveReportingTimePeriod(uint16_t period) override { return note("setTalkweaveReportingTimePeriod", period); }
    int setLanguage(uint16_t language) override { return note("setLanguage", language); }
    int getLanguage(uint16_t* language) override { return note("getLanguage", language); }
    int setMuteAlert(int first, int second) override { return note("setMuteAlert", first, second); }
    // Both pointers are written through without a check and must not be null. With muteAlert at
    // {2, 5}, the first output becomes 2 and the second 5, whatever the status.
    int getMuteAlert(int* first, int* second) override {
        *first = muteAlert[0];
        *second = muteAlert[1];
        return note("getMuteAlert", first, second);
    }

    // The single settings beside the packed byte and the vendor flags.
    uint32_t headsetProductId = 0;  // what getHeadsetProductIdX writes
    int getAntiStartleEnabled(bool* enabled) override { return note("getAntiStartleEnabled", enabled); }
    int setAntiStartleEnabled(bool enabled) override { return note("setAntiStartleEnabled", enabled); }
    int getAudioLimit(int* limit) override { return note("getAudioLimit", limit); }
    int setAudioLimit(int limit) override { return note("setAudioLimit", limit); }
    int getG616Enabled(bool* enabled) override { return note("getG616Enabled", enabled); }
    int setG616Enabled(bool enabled) override { return note("setG616Enabled", enabled); }
    int getDECTMode(bool* mode) override { return note("getDECTMode", mode); }
    // Separate from the 32-bit reporting period above: this one deals in an int and writes
    // nothing, so twaPeriod has no effect on it.
    int getTWAPeriod(int* period) override { return note("getTWAPeriod", period); }
    int setTWAPeriod(int period) override { return note("setTWAPeriod", period); }
    int restoreDefaultSettings() override { return note("restoreDefaultSettings"); }
    int getVolumeControlOrientation(int* orientation) override { return note("getVolumeControlOrientation", orientation); }
    int setVolumeControlOrientation(int orientation) override { return note("setVolumeControlOrientation", orientation); }
    int getBatteryLevel(int* level) override { return note("getBatteryLevel", level); }
    int getHeadsetProductIdX(uint32_t* productId, ZTTarget target) override {
        // Here the write depends on the status: with result at 0 the preset id is stored and the
        // pointer must be valid, with any other result the caller's variable stays as it was.
        // throwCode is not looked at, so with result at 0 the id is stored even if note() then
        // throws.
        if (result == 0) *productId = headsetProductId;
        return note("getHeadsetProductIdX", productId, target);
    }
    int getAnswerIgnoreVoiceCommandX(bool* enabled, ZTTarget target) override { return note("getAnswerIgnoreVoiceCommandX", enabled, target); }
    int setAnswerIgnoreVoiceCommandX(bool enabled, ZTTarget target) override { return note("setAnswerIgnoreVoiceCommandX", enabled, target); }
    int getSCOTone(bool* enabled) override { return note("getSCOTone", enabled); }
    int setSCOTone(bool enabled) override { return note("setSCOTone", enabled); }
    int getFixedPartLinkQualityEnableX(bool* enabled, ZTTarget target) override { return note("getFixedPartLinkQualityEnableX", enabled, target); }
    int setFixedPartLinkQualityEnableX(bool enabled, ZTTarget target) override { return note("setFixedPartLinkQualityEnableX", enabled, target); }
    int getPortablePartLinkQualityEnableX(bool* enabled, ZTTarget target) override { return note("getPortablePartLinkQualityEnableX", enabled, target); }
    int setPortablePartLinkQualityEnableX(bool enabled, ZTTarget target) override { return note("setPortablePartLinkQualityEnableX", enabled, target); }
    int getFixedPartLinkQualityPeriodX(uint16_t* period, ZTTarget target) override { return note("getFixedPartLinkQualityPeriodX", period, target); }
    int setFixedPartLinkQualityPeriodX(uint16_t period, ZTTarget target) override { return note("setFixedPartLinkQualityPeriodX", period, target); }
    int getPortablePartLinkQualityPeriodX(uint16_t* period, ZTTarget target) override { return note("getPortablePartLinkQualityPeriodX", period, target); }
    int setPortablePartLinkQualityPeriodX(uint16_t period, ZTTarget target) override { return note("setPortablePartLinkQualityPeriodX", period, target); }

    // Mute and volume tone of IAdvanceSettingsExt, and the DSP tuning command:
    // tuning, when set, answers in place of result (after the call is noted).
    int getMuteTone(int* tone) override { return note("getMuteTone", tone); }
    int setMuteTone(int tone) override { return note("setMuteTone", tone); }
    int getVolumeTone(int* tone) override { return note("getVolumeTone", tone); }
    // The bool is not written, so a test of a forwarded read checks the status and that the
    // caller's own address arrived.
    int getHeadsetState(bool* state) override { return note("getHeadsetState", state); }
    int getOLIEnableX(bool* enabled, ZTTarget target) override { return note("getOLIEnableX", enabled, target); }
    // The setter takes an int where the getter fills a bool, so the record keeps the number as
    // received: 2 stays 2 and is not reduced to 1.
    int setOLIEnableX(int enabled, ZTTarget target) override { return note("setOLIEnableX", enabled, target); }
    int setVolumeTone(int tone) override { return note("setVolumeTone", tone); }
    // Receives the caller's real pointers, so unlike the record it can inspect the payload and
    // fill in the reply and its length. When it is empty, the preset status is returned.
    std::function<int(const uint8_t*, uint32_t, uint8_t*, uint32_t*, uint32_t)> tuning;
    int setDspTuningCommand(const uint8_t* payload, uint32_t length, uint8_t* reply, uint32_t* replyLength,
                            uint32_t timeoutMs) override {
        // Recording comes first, so the call is in the list even when tuning gives the answer. If
        // throwCode is set, note() throws here and tuning is not reached.
        const int status = note("setDspTuningCommand", payload, length, reply, replyLength, timeoutMs);
        return tuning ? tuning(payload, length, reply, replyLength, timeoutMs) : status;
    }

private:
    // Takes pointers to any type, const or not, and is preferred over the integer overload because
    // it is the more specific match.
    template <class T>
    static RecordedArg arg(T* p) { return pointerArg(p); }
    // Binds to a non-const vector, the form in which the list getters receive their output, and
    // yields the same address a test gets from its own vector.
    template <class T>
    static RecordedArg arg(std::vector<T>& v) { return pointerArg(&v); }
    static RecordedArg arg(const SignalStrengthConfiguration& c) { return valueArg(packed(c)); }
    // Tests just whether the target is set, so the record holds no reference to it and does not
    // prolong its life.
    static RecordedArg arg(const ZTTarget& target) { return valueArg(target ? 1 : 0); }
    // Covers bool and all integer widths. The constraint keeps floating-point and enum arguments
    // out of this overload, so they are not silently cut down to a number.
    template <class T>
        requires std::is_integral_v<T>
    static RecordedArg arg(T v) { return valueArg(static_cast<long long>(v)); }

    // Takes any number of arguments, including none, which gives an empty list. Inside, each one
    // is a named variable and so an lvalue, which is what lets the vector overload bind to it.
    template <class... A>
    int note(const char* operation, A&&... a) {
        // The braces evaluate the conversions from left to right, so the list keeps the order of
        // the parameters.
        calls.push_back({operation, {arg(a)...}});
        // Thrown after the call has been stored, so a test can check both how the exception is
        // handled and which operation was reached. With throwCode set, result is not returned.
        if (throwCode) throw DevMgrExc("recorded", throwCode);
        return result;
    }
};
