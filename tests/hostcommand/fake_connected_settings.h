// A connected device's settings facade for the host-command object's tests:
// the signal-strength pair and the headset state record their calls and
// answer set values; Release counts; every other slot answers 5 (false, null).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "connected_interfaces.h"

// Stands in for a connected device's settings so that tests can see which calls the host-command
// object makes on them. Three slots and Release leave a trace in public fields that a test reads
// directly, and the answers of those three are set through fields of the same kind before the
// call. The remaining slots keep no state and touch no argument. The fake does not destroy itself,
// so the test that creates it must keep it alive for as long as the object under test may call it.
class FakeConnectedSettings final : public IConnectedDeviceSettings {
public:
    // One value serves the three recorded slots at once, so a test that needs different statuses
    // has to change it between calls.
    int result = 0;            // what the three recorded slots answer
    // Written whenever the caller passes a pointer, whatever result says, so a test can pair a
    // failing status with a filled-in state.
    int headsetState = 6;      // what getHeadsetState writes
    // A count and not a flag, so a test can tell a missing release from a double one.
    int releases = 0;
    // Names of the recorded slots in call order. Release is not listed here, so its place relative
    // to the others cannot be read from this list.
    std::vector<std::string> calls;
    // Holds entries for the setter alone, so positions do not line up with calls: get, set(1),
    // set(0) gives three names but the two values 1 and 0.
    std::vector<int> values;   // setSignalStrengthEvents' byte, in call order

    // Frees nothing: the object stays usable after being released, and a test can still read its
    // records.
    void Release() override { ++releases; }
    int getCurrentSignalStrengthEvents() override {
        calls.push_back("getCurrentSignalStrengthEvents");
        return result;
    }
    int setSignalStrengthEvents(uint8_t enabled) override {
        calls.push_back("setSignalStrengthEvents");
        // The byte is widened to int unchanged, so 2 stays 2 and is not folded into a true of 1.
        values.push_back(enabled);
        return result;
    }
    // The call is recorded before the pointer is looked at, so a null pointer still counts as a
    // call and still returns result; it merely skips the write.
    int getHeadsetState(int* state) override {
        calls.push_back("getHeadsetState");
        if (state) *state = headsetState;
        return result;
    }

    // Returns bool, so the 5 of the other slots cannot be used here: it would convert to true and
    // read as a yes.
    bool connectedSettingsSlot1(int) override { return false; }
    // From here on getters leave their output pointer untouched, so a caller sees whatever it put
    // in the variable before the call. These slots record nothing either, so a call to one of them
    // cannot be found in calls afterwards.
    int getWearingSensorEnabled(bool*) override { return 5; }
    int setWearingSensorEnabled(bool) override { return 5; }
    int getAnswerOnDon(bool*) override { return 5; }
    int setAnswerOnDon(bool) override { return 5; }
    int getAutoPause(int*) override { return 5; }
    int setAutoPause(int) override { return 5; }
    int getLockHookswitch(int*) override { return 5; }
    int setLockHookswitch(int) override { return 5; }
    int getMuteOffVoicePrompt(bool*) override { return 5; }
    int setMuteOffVoicePrompt(bool) override { return 5; }
    // Pointer widths follow the interface, uint16_t here and int or bool beside it. override turns
    // a mismatch into a compile error instead of a separate method that the interface would not
    // reach.
    int getMutePromptInterval(uint16_t*) override { return 5; }
    int setMutePromptInterval(uint16_t) override { return 5; }
    int getCallerNameAnnouncement(bool*) override { return 5; }
    int setCallerNameAnnouncement(bool) override { return 5; }
    int getA2DPEnabled(bool*) override { return 5; }
    int setA2DPEnabled(bool) override { return 5; }
    int getPSTNBandwidth(int*) override { return 5; }
    int setPSTNBandwidth(int) override { return 5; }
    int getMobileBandwidth(int*) override { return 5; }
    int setMobileBandwidth(int) override { return 5; }
    int getVOIPBandwidth(int*) override { return 5; }
    int setVOIPBandwidth(int) override { return 5; }
    int getVOIPRing(int*) override { return 5; }
    int setVOIPRing(int) override { return 5; }
    int getVOIPRingVolume(int*) override { return 5; }
    int setVOIPRingVolume(int) override { return 5; }
    int getMobileRing(int*) override { return 5; }
    int setMobileRing(int) override { return 5; }
    int getMobileRingVolume(int*) override { return 5; }
    int setMobileRingVolume(int) override { return 5; }
    int getPSTNRing(int*) override { return 5; }
    int setPSTNRing(int) override { return 5; }
    int getPSTNRingVolume(int*) override { return 5; }
    int setPSTNRingVolume(int) override { return 5; }
    int getActiveCallRing(int*) override { return 5; }
    int setActiveCallRing(int) override { return 5; }
    int getDialTone(bool*) override { return 5; }
    int setDialTone(bool) override { return 5; }
    int getData(int) override { return 5; }
    int setData(int, uint16_t*, int) override { return 5; }
    int reservedConnectedSettings42(int) override { return 5; }
    int reservedConnectedSettings43(int) override { return 5; }
    int getInkmarkSerialNumber(uint8_t*, uint32_t*) override { return 5; }
    int getInkmarkBuildCode(uint8_t*, uint32_t*) override { return 5; }
    int getLanguage(uint16_t*) override { return 5; }
    int setLanguage(uint16_t) override { return 5; }
    int getSupportedLanguages(uint16_t*, uint32_t*) override { return 5; }
    int setAutoMuteCall(bool) override { return 5; }
    int getAutoMuteCall(bool*) override { return 5; }
    int setMuteAlert(int) override { return 5; }
    // int32_t* here against int in the setter: take a signature from the interface rather than
    // deriving it from its partner.
    int getMuteAlert(int32_t*) override { return 5; }
    int setOLIEnable(bool) override { return 5; }
    int getOLIEnable(bool*) override { return 5; }
    int getAudioLimit(int*) override { return 5; }
    int setAudioLimit(int) override { return 5; }
    int getTWAPeriod(int*) override { return 5; }
    int setTWAPeriod(int) override { return 5; }
    int getG616Enabled(bool*) override { return 5; }
    int setG616Enabled(bool) override { return 5; }
    int getExtendedRangeModeEnabled(bool*) override { return 5; }
    int setExtendedRangeModeEnabled(bool) override { return 5; }
    int restoreDefaultSettings() override { return 5; }
    int clearDeviceList() override { return 5; }
    // Three separate slots with three, four and six outputs. All of them stay unwritten, so a
    // caller that ignores the 5 works on with its own initial values.
    int getBatteryInfo3(int*, int*, int*) override { return 5; }
    int getBatteryInfo4(int*, int*, int*, int*) override { return 5; }
    int getBatteryInfo6(int*, int*, int*, int*, int*, int*) override { return 5; }
    int getBatteryLevel(int*) override { return 5; }
    int getHeadsetCallStatus() override { return 5; }
    int getAcousticsReporting(int, bool*) override { return 5; }
    int setAcousticsReporting(int, bool) override { return 5; }
    int getAALReportingThreshold(AALThresholdRecord*) override { return 5; }
    int setAALReportingThreshold(AALThresholdRecord) override { return 5; }
    int getTWAReportingPeriod(uint32_t*) override { return 5; }
    int setTWAReportingPeriod(uint32_t) override { return 5; }
    int getTalkweavePeriod(uint16_t*) override { return 5; }
    int setTalkweavePeriod(uint16_t) override { return 5; }
    int getVoicePrompt(int*) override { return 5; }
    int setVoicePrompt(int) override { return 5; }
    int getSCOTone(bool*) override { return 5; }
    int setSCOTone(bool) override { return 5; }
    int getAutoTransfer(int*) override { return 5; }
    int setAutoTransfer(int) override { return 5; }
    int getMuteTone(int*) override { return 5; }
    int setMuteTone(int) override { return 5; }
    int getActiveCallAudioOnDoff(int*) override { return 5; }
    int setActiveCallAudioOnDoff(int) override { return 5; }
    int getVolumeTone(int*) override { return 5; }
    int setVolumeTone(int) override { return 5; }
    int getSidetoneVolume(int*) override { return 5; }
    int setSidetoneVolume(int) override { return 5; }
    int getPartitionInfo(uint16_t*, uint16_t*, uint16_t*, uint16_t*) override { return 5; }
    int removePartition(const uint16_t&) override { return 5; }
    int setTargetPartition(const uint16_t&) override { return 5; }
    int mountPartition(const uint16_t&, const uint16_t&, const uint16_t&) override { return 5; }
    int ResetFileSystem() override { return 5; }
    // The trailing uint32_t pointer is left unwritten, so no number obtained here can be handed to
    // the write and close slots below; those answer 5 for whatever they are given.
    int OpenFileForWrite(const char*, uint32_t, uint32_t, uint32_t*) override { return 5; }
    int OpenQuibFileForWrite(const char*, uint32_t, uint32_t, uint32_t*) override { return 5; }
    int OpenQuibFileForRead(const char*, uint32_t, uint32_t, uint32_t*) override { return 5; }
    // The data pointer is not read, so null or a short buffer has no effect here, and block
    // contents cannot be checked afterwards.
    int WriteNextBlock(uint32_t, uint32_t, const uint8_t*, uint32_t) override { return 5; }
    int WriteNextQuibBlock(uint32_t, uint32_t, const uint8_t*, uint32_t) override { return 5; }
    int WriteNextBlockNoAck(uint32_t, uint32_t, const uint8_t*, uint32_t) override { return 5; }
    int queryFileValue(uint32_t, uint32_t*) override { return 5; }
    int CloseFile(uint32_t) override { return 5; }
    int CloseFileWithCRC(uint32_t, uint32_t) override { return 5; }
    int CloseQuibFile(uint32_t) override { return 5; }
    int getDevicePowerState(const uint8_t&, uint16_t*) override { return 5; }
    int setDevicePowerState(const uint8_t&) override { return 5; }
    int getStackVersion(uint8_t*, uint16_t*, uint16_t*) override { return 5; }
    int setSingleRemoteLock(const bool&) override { return 5; }
    int getOTADFUReady(bool*) override { return 5; }
    int getLinkQualityEnable(int, bool*) override { return 5; }
    int setLinkQualityEnable(int, bool) override { return 5; }
    int getLinkQualityPeriod(int, uint16_t*) override { return 5; }
    int setLinkQualityPeriod(int, uint16_t) override { return 5; }
    int setVibrateOnRing(bool) override { return 5; }
    int getVibrateOnRing(bool*) override { return 5; }
    int setVibrateOnCharge(bool) override { return 5; }
    int getVibrateOnCharge(bool*) override { return 5; }
    int setANCTimeout(int) override { return 5; }
    int getANCTimeout(int*) override { return 5; }
    int getAnswerIgnoreVoiceCommand(bool*) override { return 5; }
    int setAnswerIgnoreVoiceCommand(bool) override { return 5; }
    int getCallOnHold(bool*) override { return 5; }
    int setCallOnHold(bool) override { return 5; }
    int getAudioPersistenceMode(bool*) override { return 5; }
    int setAudioPersistenceMode(bool) override { return 5; }
    int getNotificationTonesMode(bool*) override { return 5; }
    int setNotificationTonesMode(bool) override { return 5; }
    int getQuickraiseEnabled(bool*) override { return 5; }
    // Takes int although the getter above writes a bool; the types are the interface's and
    // override holds them to it.
    int setQuickraiseEnabled(int) override { return 5; }
    // Four plain values here, four pointers in the getter. Nothing is stored, so writing an ID and
    // reading it back leaves the caller's four variables as they were.
    int setSetID(uint16_t, uint16_t, uint16_t, uint16_t) override { return 5; }
    int getSetID(uint16_t*, uint16_t*, uint16_t*, uint16_t*) override { return 5; }
    int setSetIDWriteMode(bool) override { return 5; }
    int getSetIDWriteMode(bool*) override { return 5; }
    // To make a slot like this one scriptable, give it a field for its answer and an entry in
    // calls, as the three recorded slots have, and check the tests that count on its 5.
    int getConnectivityPromptMode(int*) override { return 5; }
    int setConnectivityPromptMode(int) override { return 5; }
    int getCallAnnouncementPromptMode(bool*) override { return 5; }
    int setCallAnnouncementPromptMode(bool) override { return 5; }
    int getVolumeChangePromptMode(int*) override { return 5; }
    int setVolumeChangePromptMode(int) override { return 5; }
    int getPowerChangePromptMode(int*) override { return 5; }
    int setPowerChangePromptMode(int) override { return 5; }
    int getCallOnHoldPromptMode(bool*) override { return 5; }
    int setCallOnHoldPromptMode(bool) override { return 5; }
    int getIndependentVolumeControlEnabled(bool*) override { return 5; }
    int setIndependentVolumeControlEnabled(bool) override { return 5; }
    int getBatteryInfoPrompt(bool*) override { return 5; }
    int setBatteryInfoPrompt(bool) override { return 5; }
    int getBTConnectionIndicationPrompt(int*) override { return 5; }
    int setBTConnectionIndicationPrompt(int) override { return 5; }
    int getSmartButtonBehavior(int*) override { return 5; }
    int setSmartButtonBehavior(int) override { return 5; }
    int getDaisyChainAudio(int*) override { return 5; }
    int setDaisyChainAudio(int) override { return 5; }
    int getMuteToneBehavior(int*) override { return 5; }
    int setMuteToneBehavior(int) override { return 5; }
    int getMuteToneNewOnOff(bool*) override { return 5; }
    int setMuteToneNewOnOff(bool) override { return 5; }
    int getSpkphMuteReminderMode(int*) override { return 5; }
    int setSpkphMuteReminderMode(int) override { return 5; }
    int getSpeakerTracking(bool*) override { return 5; }
    int setSpeakerTracking(bool) override { return 5; }
    int getSpeakerTrackingMode(int*) override { return 5; }
    int setSpeakerTrackingMode(int) override { return 5; }
    int getBTPermission(bool*) override { return 5; }
    int setBTPermission(bool) override { return 5; }
    int getBTPermissionMode(bool*) override { return 5; }
    int setBTPermissionMode(bool) override { return 5; }
    int getBTSecureConnection(bool*) override { return 5; }
    int setBTSecureConnection(bool) override { return 5; }
    int getClearTrustedDeviceList(bool*) override { return 5; }
    int setClearTrustedDeviceList(bool) override { return 5; }
    int getEqualizer(int*) override { return 5; }
    int setEqualizer(int) override { return 5; }
    int getTxAudioLevelMeter(bool*) override { return 5; }
    int setTxAudioLevelMeter(bool) override { return 5; }
    int getReconnectDistance(int*) override { return 5; }
    int setReconnectDistance(int) override { return 5; }
    int getRingtoneModeVoip(bool*) override { return 5; }
    int setRingtoneModeVoip(bool) override { return 5; }
    int getRingtoneModeMobile(bool*) override { return 5; }
    int setRingtoneModeMobile(bool) override { return 5; }
    int getStandbyDisconnectBluetooth(bool*) override { return 5; }
    int setStandbyDisconnectBluetooth(bool) override { return 5; }
    int getAutoReconnectDaisyChain(bool*) override { return 5; }
    int setAutoReconnectDaisyChain(bool) override { return 5; }
    int getAllCallAnnouncement(bool*) override { return 5; }
    int setAllCallAnnouncement(bool) override { return 5; }
    // Returns the object without destroying it or freeing memory, whatever the argument. The fake
    // therefore stays with the test that created it, be it a local or a member, and its counters
    // remain readable afterwards.
    void* deletingDestructor(unsigned) override { return this; }
    int setHeadsetProductId(uint16_t) override { return 5; }
    // The pointer is to uint32_t while the setter takes uint16_t, so the caller's variable has to
    // be of the wider type.
    int getHeadsetProductId(uint32_t*) override { return 5; }
    int setHeadsetMorelSerialNumber(const uint8_t*, const uint32_t&) override { return 5; }
    int getHeadsetMorelSerialNumber(uint8_t*, uint32_t*) override { return 5; }
    int setHeadsetInkmarkSerialNumber(const uint8_t*, const uint32_t&) override { return 5; }
    int getHeadsetInkmarkSerialNumber(uint8_t*, uint32_t*) override { return 5; }
    int setHeadsetInkmarkBuildCode(const uint8_t*, const uint32_t&) override { return 5; }
    int getHeadsetInkmarkBuildCode(uint8_t*, uint32_t*) override { return 5; }
    // The fixed and portable part have slots of their own, without the leading int that
    // setLinkQualityEnable and its getter take.
    int setFixedPartLinkQualityEnable(bool) override { return 5; }
    int getFixedPartLinkQualityEnable(bool*) override { return 5; }
    int setPortablePartLinkQualityEnable(bool) override { return 5; }
    int getPortablePartLinkQualityEnable(bool*) override { return 5; }
    int setFixedPartLinkQualityPeriod(uint16_t) override { return 5; }
    int getFixedPartLinkQualityPeriod(uint16_t*) override { return 5; }
    int setPortablePartLinkQualityPeriod(uint16_t) override { return 5; }
    int getPortablePartLinkQualityPeriod(uint16_t*) override { return 5; }
    int setBootloaderVersion(uint16_t, uint16_t) override { return 5; }
    int getBootloaderVersion(uint16_t*, uint16_t*) override { return 5; }
    int getLanguageVersion(uint16_t*, uint16_t*) override { return 5; }
    // Same parameter types as getStackVersion, so the compiler cannot notice the two being mixed
    // up; here both give 5 and write nothing.
    int getComponentVersion(uint8_t*, uint16_t*, uint16_t*) override { return 5; }
};
