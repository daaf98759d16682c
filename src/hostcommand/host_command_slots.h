// The host-command object's nineteen interfaces in the host's base order, and
// the slots whose operations are not built yet: each answers 5 (false for a
// bool, nothing for a void, null or an empty text for a pointer) until its
// work lands and BaseHostCommand2 overrides it.
#pragma once

#include "hostcommand_interfaces.h"


// IHostCommandDisposable shares slot names with another interface of the object;
// each of its slots gets a body of its own here.
struct DisposableSlots : IHostCommandDisposable {
    int callAnswer() final { return disposableCallAnswer(); }
    int callEnd() final { return disposableCallEnd(); }
    virtual int disposableCallAnswer() = 0;
    virtual int disposableCallEnd() = 0;
};

// IATDCommand shares slot names with another interface of the object;
// each of its slots gets a body of its own here.
struct ATDCommandSlots : IATDCommand {
    int callAnswer() final { return atdCallAnswer(); }
    int callEnd() final { return atdCallEnd(); }
    virtual int atdCallAnswer() = 0;
    virtual int atdCallEnd() = 0;
};

// IDeviceSettings shares slot names with another interface of the object;
// each of its slots gets a body of its own here.
struct DeviceSettingsSlots : IDeviceSettings {
    int getMuteTone(int* value) final { return deviceSettingsGetMuteTone(value); }
    int setMuteTone(int value) final { return deviceSettingsSetMuteTone(value); }
    virtual int deviceSettingsGetMuteTone(int* value) = 0;
    virtual int deviceSettingsSetMuteTone(int value) = 0;
};

// IAdvanceSettingsExt shares slot names with another interface of the object;
// each of its slots gets a body of its own here.
struct AdvanceSettingsExtSlots : IAdvanceSettingsExt {
    int getMuteTone(int* tone) final { return advanceExtGetMuteTone(tone); }
    int setMuteTone(int tone) final { return advanceExtSetMuteTone(tone); }
    virtual int advanceExtGetMuteTone(int* tone) = 0;
    virtual int advanceExtSetMuteTone(int tone) = 0;
};

class HostCommandSlots : public DisposableSlots,
                         public IHostCommand,
                         public IVOIPCall,
                         public IHostCommandInternal,
                         public IHostCommandInternal2,
                         public IZTCommandInternal,
                         public IMOCCommand,
                         public IMOCCommandExt,
                         public IPeripheralDevice,
                         public IDisplayDeviceCommand,
                         public DeviceSettingsSlots,
                         public IAdvanceSettings,
                         public IDeviceSettingsExt,
                         public IDeviceExtendedInfo,
                         public IHostCommandExt,
                         public IDSPTuningCommand,
                         public ATDCommandSlots,
                         public IHostCommandOption,
                         public AdvanceSettingsExtSlots {
public:
    virtual ~HostCommandSlots() = default;

    // IHostCommandDisposable
    int getCallStatus(uint8_t* /*state*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 3
    int clearTombstone() override { return DM_RESULT_NOT_SUPPORTED; }  // 4
    int disposableCallAnswer() override { return DM_RESULT_NOT_SUPPORTED; }  // 5
    int disposableCallEnd() override { return DM_RESULT_NOT_SUPPORTED; }  // 6
    int setTestInterface(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 7
    int setIndirectEventSimulation(uint16_t /*value*/, const IndirectEventSimulationRecord* /*record*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 8
    int getUSBPID(uint16_t* /*productId*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 9
    int getMorelGUID(uint8_t* /*buffer*/, uint32_t* /*length*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 10
    int setMorelGUID(const uint8_t* /*bytes*/, uint32_t /*length*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 11
    int getHeadsetMorelSerialNumber(uint8_t* /*buffer*/, unsigned* /*size*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 12
    int setHeadsetMorelSerialNumber(const uint8_t* /*bytes*/, uint32_t /*length*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 13
    int getDeviceText(DMChar* /*buffer*/, uint32_t /*size*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 14
    int getTombstone(std::vector<uint8_t>& /*tombstone*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 15
    int getLedStatus(std::vector<uint16_t>& /*leds*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 16
    int isVOIPSupported(bool* /*supported*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 17
    int isPSTNSupported(bool* /*supported*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 18
    int isMobileSupported(bool* /*supported*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 19
    int registerConnectedDevices() override { return DM_RESULT_NOT_SUPPORTED; }  // 20
    int unregisterConnectedDevices() override { return DM_RESULT_NOT_SUPPORTED; }  // 21
    int setATDTarget(ZTTarget /*target*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 22
    int clearATDTarget(std::shared_ptr<ZTAddress> /*address*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 23
    int corruptDevice() override { return DM_RESULT_NOT_SUPPORTED; }  // 29
    // IHostCommandInternal2
    int cacheDialedKey(int /*key*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 0
    int getMobileCallState(int* /*state*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 1
    // IMOCCommand
    int Hook(bool /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 0
    int Flash() override { return DM_RESULT_NOT_SUPPORTED; }  // 1
    int SetHeadsetMute(bool /*mute*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 2
    bool getMOCHook() override { return false; }  // 3
    int setMOCHook(bool /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 4
    bool getMOCMute() override { return false; }  // 5
    int setMOCMute(bool /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 6
    bool getMOCRing() override { return false; }  // 7
    int setMOCRing(bool /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 8
    bool getMOCSpeaker() override { return false; }  // 9
    int setMOCSpeaker(bool /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 10
    bool getMOCOnLine() override { return false; }  // 11
    int setMOCOnLine(bool /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 12
    bool reservedMOC13() override { return false; }  // 13
    int reservedMOC14(int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 14
    bool reservedMOC15() override { return false; }  // 15
    int reservedMOC16(int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 16
    int ForceHook(bool /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 17
    int mocCommandSlot18(int /*code*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 18
    int Reject() override { return DM_RESULT_NOT_SUPPORTED; }  // 19
    int CallRedial() override { return DM_RESULT_NOT_SUPPORTED; }  // 20
    // IMOCCommandExt
    bool mocCommandExtSlot0() override { return false; }  // 0
    bool getMOCHold() override { return false; }  // 1
    int setMOCHold(bool /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 2
    bool reservedMOCExt3() override { return false; }  // 3
    bool reservedMOCExt4() override { return false; }  // 4
    bool reservedMOCExt5() override { return false; }  // 5
    // IPeripheralDevice
    int getHostDeviceProductId(int* /*id*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 1
    int getHostDeviceVersion(int /*which*/, int* /*version*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 2
    int setHostDeviceDFUMode() override { return DM_RESULT_NOT_SUPPORTED; }  // 3
    // IDeviceSettings
    int getVOIPRing(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 0
    int setVOIPRing(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 1
    int getVOIPBandwidth(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 2
    int setVOIPBandwidth(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 3
    int getVOIPRingVolume(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 4
    int setVOIPRingVolume(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 5
    int getVOIPToneControl(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 6
    int setVOIPToneControl(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 7
    int getPSTNRing(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 8
    int setPSTNRing(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 9
    int getPSTNBandwidth(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 10
    int setPSTNBandwidth(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 11
    int getPSTNRingVolume(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 12
    int setPSTNRingVolume(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 13
    int getPSTNToneControl(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 14
    int setPSTNToneControl(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 15
    int getMobileRing(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 16
    int setMobileRing(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 17
    int getMobileBandwidth(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 18
    int setMobileBandwidth(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 19
    int getMobileRingVolume(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 20
    int setMobileRingVolume(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 21
    int deviceSettingsGetMuteTone(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 22
    int deviceSettingsSetMuteTone(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 23
    int getToneVolume(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 24
    int setToneVolume(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 25
    int getMuteToneVolume(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 26
    int setMuteToneVolume(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 27
    int getActiveCallRing(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 28
    int setActiveCallRing(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 29
    int getAntiStartleEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 30
    int setAntiStartleEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 31
    int getAudioLimit(int* /*limit*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 32
    int setAudioLimit(int /*limit*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 33
    int getG616Enabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 34
    int setG616Enabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 35
    int getOTAEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 36
    int setOTAEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 37
    int getQuickraiseEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 38
    int setQuickraiseEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 39
    int getPowerMode(int* /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 40
    int setPowerMode(int /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 41
    int isPasswordProtected(bool* /*isProtected*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 44
    int getDECTMode(bool* /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 45
    int getTWAPeriod(int* /*period*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 46
    int setTWAPeriod(int /*period*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 47
    int getPhoneLine(int* /*line*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 48
    int setPhoneLine(int /*line*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 49
    int getBTInterfaceEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 50
    int setBTInterfaceEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 51
    int getBTAutoConnectEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 52
    int setBTAutoConnectEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 53
    int restoreDefaultSettings() override { return DM_RESULT_NOT_SUPPORTED; }  // 54
    int getACLPollingEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 55
    int setACLPollingEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 56
    int getBTVoiceCommandEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 57
    int setBTVoiceCommandEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 58
    int clearDeviceList() override { return DM_RESULT_NOT_SUPPORTED; }  // 59
    int getVolumeControlOrientation(int* /*orientation*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 60
    int setVolumeControlOrientation(int /*orientation*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 61
    int getA2DPEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 62
    int setA2DPEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 63
    // IAdvanceSettings
    int getDialTone(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 0
    int setDialTone(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 1
    int getAudioSensing(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 2
    int setAudioSensing(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 3
    int reservedAdvanceSetting4(int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 4
    int getAnswerOnDon(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 5
    int setAnswerOnDon(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 6
    int getAutoTransfer(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 7
    int setAutoTransfer(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 8
    int reservedAdvanceSetting9(int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 9
    int reservedAdvanceSetting10(int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 10
    int reservedAdvanceSetting11(int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 11
    int setAutoReject(int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 12
    int getLockHookswitch(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 13
    int setLockHookswitch(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 14
    int getAutoPause(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 15
    int setAutoPause(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 16
    int getVoicePrompt(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 17
    int setVoicePrompt(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 18
    // IDeviceSettingsExt
    int getAcousticsReporting(int /*kind*/, bool* /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 0
    int setAcousticsReporting(int /*kind*/, bool /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 1
    int getAALReportingThreshold(uint16_t* /*thresholds*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 2
    int setAALReportingThreshold(AALThresholdRecord /*thresholds*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 3
    int getTWAReportingPeriod(int* /*period*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 4
    int setTWAReportingPeriod(int /*period*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 5
    int getTalkweavePeriod(uint16_t* /*period*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 6
    int setTalkweavePeriod(uint16_t /*period*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 7
    int getPartitionInfo(uint16_t* /*partition*/, uint16_t* /*second*/, uint16_t* /*third*/, uint16_t* /*fourth*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 8
    int removePartition(uint16_t /*partition*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 9
    int setLanguage(uint16_t /*language*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 10
    int getLanguage(uint16_t* /*language*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 11
    int getAnswerIgnoreVoiceCommand(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 12
    int setAnswerIgnoreVoiceCommand(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 13
    int getCallOnHold(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 14
    int setCallOnHold(int8_t /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 15
    int getAudioPersistenceMode(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 16
    int setAudioPersistenceMode(int8_t /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 17
    int getCallerNameAnnouncement(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 18
    int setCallerNameAnnouncement(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 19
    int getMuteOffVoicePrompt(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 20
    int setMuteOffVoicePrompt(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 21
    int getMutePromptInterval(uint16_t* /*interval*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 22
    int setMutePromptInterval(uint16_t /*interval*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 23
    int getCallButtonLock(bool* /*locked*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 24
    int setCallButtonLock(bool /*locked*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 25
    int getSupportedLanguages(uint16_t* /*languages*/, uint32_t* /*count*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 26
    int setSignalStrengthEvents(SignalStrengthConfiguration /*configuration*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 27
    int getCurrentSignalStrengthEvents(uint8_t /*selector*/, uint8_t* /*first*/, uint8_t* /*second*/, int* /*state*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 28
    int setPairingMode(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 29
    int getPairingMode(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 30
    int getConnectionStatus(uint8_t* /*firstList*/, uint32_t* /*firstCount*/, uint8_t* /*secondList*/, uint32_t* /*secondCount*/, uint8_t* /*status*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 31
    int getSignalStrengthConfiguration(uint8_t /*selector*/, SignalStrengthConfiguration* /*configuration*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 32
    int getAudioStatus(uint8_t* /*first*/, uint8_t* /*second*/, uint8_t* /*third*/, uint8_t* /*fourth*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 33
    int getSCOTone(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 34
    int setSCOTone(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 35
    int setFindHeadsetLEDAlert(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 36
    int getFindHeadsetLEDAlert(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 37
    int setAudioTransmitGain(uint16_t /*gain*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 38
    int setSpeakerVolume(bool /*flag*/, uint16_t /*volume*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 39
    int getWearingSensorEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 40
    int setWearingSensorEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 41
    int setVRCallRejectAnswer(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 42
    int getVRCallRejectAnswer(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 43
    int getHeadsetConnectedState(bool* /*connected*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 44
    int getHTopSelector(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 45
    int setHTopSelector(uint8_t /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 46
    int setAutoMuteCall(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 47
    int getAutoMuteCall(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 48
    int setMuteAlertMode(int /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 49
    int getMuteAlertMode(int* /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 50
    int getVoiceSilenceDetectionMode(int* /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 51
    int setOLIFeature(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 52
    int getOLIFeature(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 53
    int getExtendedRangeModeEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 54
    int setExtendedRangeModeEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 55
    int getLinkQualityEnable(int /*part*/, bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 56
    int setLinkQualityEnable(int /*part*/, bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 57
    int getLinkQualityPeriod(int /*part*/, uint16_t* /*period*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 58
    int setLinkQualityPeriod(int /*part*/, uint16_t /*period*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 59
    int setVibrateOnRing(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 60
    int getVibrateOnRing(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 61
    int setVibrateOnCharge(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 62
    int getVibrateOnCharge(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 63
    int setANCTimeout(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 64
    int getANCTimeout(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 65
    int getRingtoneModeVoip(bool* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 66
    int setRingtoneModeVoip(bool /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 67
    int getRingtoneModeMobile(bool* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 68
    int setRingtoneModeMobile(bool /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 69
    // IDeviceExtendedInfo
    int getProductSerialNumber(int /*which*/, uint8_t* /*buffer*/, unsigned* /*size*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 0
    int setProductSerialNumber(int /*which*/, const uint8_t* /*data*/, unsigned /*length*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 1
    int getProductBuildCode(int /*which*/, uint8_t* /*buffer*/, unsigned* /*size*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 2
    int setProductBuildCode(int /*which*/, const uint8_t* /*data*/, unsigned /*length*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 3
    int getModelID(int /*kind*/, int* /*modelId*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 4
    int setSetID(uint16_t /*first*/, uint16_t /*second*/, uint16_t /*third*/, uint16_t /*fourth*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 5
    int getSetID(uint16_t* /*first*/, uint16_t* /*second*/, uint16_t* /*third*/, uint16_t* /*fourth*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 6
    int setSetIDWriteMode(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 7
    int getSetIDWriteMode(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 8
    int setBootloaderVersion(uint16_t /*first*/, uint16_t /*second*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 9
    int getBootloaderVersion(uint16_t* /*first*/, uint16_t* /*second*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 10
    int getBootloaderVersion2(uint16_t* /*first*/, uint16_t* /*second*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 11
    int getComponentVersion(uint8_t* /*component*/, uint16_t* /*first*/, uint16_t* /*second*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 12
    int getTeamsSKU(bool* /*flag*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 13
    int getUSBTypeC(bool* /*flag*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 14
    // IHostCommandExt
    int getBatteryLevel(int* /*level*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 0
    int getBatteryInfo6(int* /*bar*/, int* /*minutes*/, int* /*chargeState*/, int* /*level*/, int* /*levelAgain*/, int* /*levelCount*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 14
    int getBatteryInfo4(int* /*bar*/, int* /*minutes*/, int* /*chargeState*/, int* /*level*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 15
    int getBatteryInfo3(int* /*bar*/, int* /*minutes*/, int* /*chargeState*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 16
    int sendSerialNumberReq(int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 17
    int getSerialNumber(int /*kind*/, char* /*buffer*/, unsigned /*size*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 18
    bool isConstant(uint16_t /*usage*/) override { return false; }  // 19
    int getProximity() override { return DM_RESULT_NOT_SUPPORTED; }  // 20
    int enableProximity(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 21
    int getHeadsetState(bool* /*state*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 22
    // IDSPTuningCommand
    int setDspTuningCommand(const uint8_t* /*data*/, uint32_t /*length*/, uint8_t* /*reply*/, uint32_t* /*replyLength*/, int /*timeoutMs*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 0
    int setDFULock(bool /*lock*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 1
    // IATDCommand
    int atdCallAnswer() override { return DM_RESULT_NOT_SUPPORTED; }  // 0
    int atdCallEnd() override { return DM_RESULT_NOT_SUPPORTED; }  // 1
    int Redial() override { return DM_RESULT_NOT_SUPPORTED; }  // 2
    int MakeCall(const DMChar* /*number*/, int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 3
    int createATDAddress() override { return DM_RESULT_NOT_SUPPORTED; }  // 4
    int reservedATD6(int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 6
    // IHostCommandOption
    int runOption(int /*option*/, int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 0
    int getOptionState(int /*option*/, int* /*state*/, int /*unused1*/, int /*unused2*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 1
    // IAdvanceSettingsExt
    int advanceExtGetMuteTone(int* /*tone*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 0
    int advanceExtSetMuteTone(int /*tone*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 1
    int getVolumeTone(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 2
    int setVolumeTone(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 3
    int reservedAdvanceSettingExt4(int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 4
    int reservedAdvanceSettingExt5(int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 5
    int reservedAdvanceSettingExt6(int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 6
    int reservedAdvanceSettingExt7(int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 7
    int getMuteReminderInterval(uint16_t* /*interval*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 8
    int setMuteReminderInterval(uint16_t /*interval*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 9
    int getMuteToneType(int* /*type*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 10
    int setMuteToneType(uint8_t /*type*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 11
    int getMultiBandExpander(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 12
    int setMultiBandExpander(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 13
    int getDECTDensity(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 14
    int setDECTDensity(int /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 15
    int getActiveCallAudioOnDoff(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 16
    int setActiveCallAudioOnDoff(int8_t /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 17
    int getSidetoneVolume(int* /*volume*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 18
    int setSidetoneVolume(int8_t /*volume*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 19
    int getNotificationTonesMode(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 20
    int setNotificationTonesMode(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 21
    int getNoiseBlock(bool* /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 22
    int setNoiseBlock(bool /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 23
    int setVOIPRxToPSTNMix(bool /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 24
    int getVOIPRxToPSTNMix(bool* /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 25
    int setVOIPSoftMute(bool /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 26
    int getVOIPSoftMute(bool* /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 27
    int setVOIPAudioToPSTNMix(bool /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 28
    int getVOIPAudioToPSTNMix(bool* /*on*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 29
    int getConnectivityPromptMode(int* /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 30
    int setConnectivityPromptMode(uint8_t /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 31
    int getCallAnnouncementPromptMode(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 32
    int setCallAnnouncementPromptMode(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 33
    int getVolumeChangePromptMode(int* /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 34
    int setVolumeChangePromptMode(uint8_t /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 35
    int getPowerChangePromptMode(int* /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 36
    int setPowerChangePromptMode(uint8_t /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 37
    int getCallOnHoldPromptMode(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 38
    int setCallOnHoldPromptMode(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 39
    int getIndependentVolumeControlEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 40
    int setIndependentVolumeControlEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 41
    int getBatteryInfoPrompt(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 42
    int setBatteryInfoPrompt(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 43
    int getBTConnectionIndicationPrompt(int* /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 44
    int setBTConnectionIndicationPrompt(uint8_t /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 45
    int getSmartButtonBehavior(int* /*behavior*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 46
    int setSmartButtonBehavior(uint8_t /*behavior*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 47
    int getDaisyChainAudio(int* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 48
    int setDaisyChainAudio(uint8_t /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 49
    int getMuteToneBehavior(int* /*behavior*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 50
    int setMuteToneBehavior(uint8_t /*behavior*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 51
    int getMuteToneNewOnOff(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 52
    int setMuteToneNewOnOff(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 53
    int getSpkphMuteReminderMode(int* /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 54
    int setSpkphMuteReminderMode(uint8_t /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 55
    int getSpeakerTracking(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 56
    int setSpeakerTracking(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 57
    int getSpeakerTrackingMode(int* /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 58
    int setSpeakerTrackingMode(uint8_t /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 59
    int getBTPermission(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 60
    int setBTPermission(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 61
    int getBTPermissionMode(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 62
    int setBTPermissionMode(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 63
    int getBTSecureConnection(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 64
    int setBTSecureConnection(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 65
    int getClearTrustedDeviceList(bool* /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 66
    int setClearTrustedDeviceList(uint8_t /*value*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 67
    int getEqualizer(int* /*preset*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 68
    int setEqualizer(uint8_t /*preset*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 69
    int getTxAudioLevelMeter(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 70
    int setTxAudioLevelMeter(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 71
    int getBaseRingerVolume(int* /*volume*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 72
    int setBaseRingerVolume(int /*volume*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 73
    int getReconnectDistance(int* /*distance*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 74
    int setReconnectDistance(uint8_t /*distance*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 75
    int getStandbyDisconnectBluetooth(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 76
    int setStandbyDisconnectBluetooth(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 77
    int getAutoReconnectDaisyChain(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 78
    int setAutoReconnectDaisyChain(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 79
    int getAllCallAnnouncement(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 80
    int setAllCallAnnouncement(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 81
};
