// The settings catalogue is not built yet: each of its slots answers "not supported".
#include "zt/device_settings.h"

int ZTDeviceSettings::getConnectivityPromptMode(int* /*mode*/) { return 5; }
int ZTDeviceSettings::setConnectivityPromptMode(int /*mode*/) { return 5; }
int ZTDeviceSettings::getCallAnnouncementPromptMode(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setCallAnnouncementPromptMode(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getVolumeChangePromptMode(int* /*mode*/) { return 5; }
int ZTDeviceSettings::setVolumeChangePromptMode(int /*mode*/) { return 5; }
int ZTDeviceSettings::getPowerChangePromptMode(int* /*mode*/) { return 5; }
int ZTDeviceSettings::setPowerChangePromptMode(int /*mode*/) { return 5; }
int ZTDeviceSettings::getCallOnHoldPromptMode(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setCallOnHoldPromptMode(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getIndependentVolumeControlEnabled(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setIndependentVolumeControlEnabled(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getBatteryInfoPrompt(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setBatteryInfoPrompt(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getBTConnectionIndicationPrompt(int* /*mode*/) { return 5; }
int ZTDeviceSettings::setBTConnectionIndicationPrompt(int /*mode*/) { return 5; }
int ZTDeviceSettings::getSmartButtonBehavior(int* /*behavior*/) { return 5; }
int ZTDeviceSettings::setSmartButtonBehavior(int /*behavior*/) { return 5; }
int ZTDeviceSettings::getDaisyChainAudio(int* /*mode*/) { return 5; }
int ZTDeviceSettings::setDaisyChainAudio(int /*mode*/) { return 5; }
int ZTDeviceSettings::getMuteToneBehavior(int* /*behavior*/) { return 5; }
int ZTDeviceSettings::setMuteToneBehavior(int /*behavior*/) { return 5; }
int ZTDeviceSettings::getMuteToneNewOnOff(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setMuteToneNewOnOff(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getSpkphMuteReminderMode(int* /*mode*/) { return 5; }
int ZTDeviceSettings::setSpkphMuteReminderMode(int /*mode*/) { return 5; }
int ZTDeviceSettings::getSpeakerTracking(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setSpeakerTracking(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getSpeakerTrackingMode(int* /*mode*/) { return 5; }
int ZTDeviceSettings::setSpeakerTrackingMode(int /*mode*/) { return 5; }
int ZTDeviceSettings::getBTPermission(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setBTPermission(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getBTPermissionMode(bool* /*mode*/) { return 5; }
int ZTDeviceSettings::setBTPermissionMode(bool /*mode*/) { return 5; }
int ZTDeviceSettings::getBTSecureConnection(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setBTSecureConnection(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getClearTrustedDeviceList(bool* /*flag*/) { return 5; }
int ZTDeviceSettings::setClearTrustedDeviceList(bool /*flag*/) { return 5; }
int ZTDeviceSettings::getEqualizer(int* /*equalizer*/) { return 5; }
int ZTDeviceSettings::setEqualizer(int /*equalizer*/) { return 5; }
int ZTDeviceSettings::getTxAudioLevelMeter(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setTxAudioLevelMeter(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getStandbyDisconnectBluetooth(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setStandbyDisconnectBluetooth(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getAutoReconnectDaisyChain(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setAutoReconnectDaisyChain(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getAllCallAnnouncement(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setAllCallAnnouncement(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getMuteTone(int* /*tone*/) { return 5; }
int ZTDeviceSettings::setMuteTone(int /*tone*/) { return 5; }
int ZTDeviceSettings::getSidetoneVolume(int* /*level*/) { return 5; }
int ZTDeviceSettings::setSidetoneVolume(int /*level*/) { return 5; }
int ZTDeviceSettings::getNotificationTonesMode(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setNotificationTonesMode(bool /*enabled*/) { return 5; }
std::basic_string<DMChar> ZTDeviceSettings::getFirmwareVersion(int /*kind*/) { return {}; }
int ZTDeviceSettings::OpenQuibFileForWrite(const char* /*name*/, uint32_t /*first*/, uint32_t /*second*/, uint32_t* /*handle*/) { return 5; }
int ZTDeviceSettings::OpenQuibFileForRead(const char* /*name*/, uint32_t /*first*/, uint32_t /*second*/, uint32_t* /*handle*/) { return 5; }
int ZTDeviceSettings::CloseQuibFile(uint32_t /*handle*/) { return 5; }
int ZTDeviceSettings::WriteNextQuibBlock(uint32_t /*handle*/, uint32_t /*second*/, const uint8_t* /*bytes*/, uint32_t /*count*/) { return 5; }
int ZTDeviceSettings::setVibrateOnRing(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getVibrateOnRing(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setVibrateOnCharge(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getVibrateOnCharge(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setANCTimeout(int /*minutes*/) { return 5; }
int ZTDeviceSettings::getANCTimeout(int* /*minutes*/) { return 5; }
int ZTDeviceSettings::getRingtoneModeVoip(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setRingtoneModeVoip(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getRingtoneModeMobile(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setRingtoneModeMobile(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::setHeadsetProductIdX(uint16_t /*productId*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getHeadsetProductIdX(uint32_t* /*productId*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setHeadsetMorelSerialNumberX(const uint8_t* /*bytes*/, const uint32_t& /*count*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getHeadsetMorelSerialNumberX(uint8_t* /*buffer*/, uint32_t* /*count*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setHeadsetInkmarkSerialNumberX(const uint8_t* /*bytes*/, const uint32_t& /*count*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getHeadsetInkmarkSerialNumberX(uint8_t* /*buffer*/, uint32_t* /*count*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setHeadsetInkmarkBuildCodeX(const uint8_t* /*bytes*/, const uint32_t& /*count*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getHeadsetInkmarkBuildCodeX(uint8_t* /*buffer*/, uint32_t* /*count*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setSetIDX(uint16_t /*first*/, uint16_t /*second*/, uint16_t /*third*/, uint16_t /*fourth*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getSetIDX(uint16_t* /*first*/, uint16_t* /*second*/, uint16_t* /*third*/, uint16_t* /*fourth*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setSetIDWriteModeX(bool /*mode*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getSetIDWriteModeX(bool* /*mode*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setBootloaderVersionX(uint16_t /*first*/, uint16_t /*second*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getBootloaderVersionX(uint16_t* /*first*/, uint16_t* /*second*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getLanguageVersionX(uint16_t* /*first*/, uint16_t* /*second*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getComponentVersionX(uint8_t* /*component*/, uint16_t* /*first*/, uint16_t* /*second*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setFixedPartLinkQualityEnableX(bool /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getFixedPartLinkQualityEnableX(bool* /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setPortablePartLinkQualityEnableX(bool /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getPortablePartLinkQualityEnableX(bool* /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setFixedPartLinkQualityPeriodX(uint16_t /*period*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getFixedPartLinkQualityPeriodX(uint16_t* /*period*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setPortablePartLinkQualityPeriodX(uint16_t /*period*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getPortablePartLinkQualityPeriodX(uint16_t* /*period*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setVibrateOnRingX(bool /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getVibrateOnRingX(bool* /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setVibrateOnChargeX(bool /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getVibrateOnChargeX(bool* /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setANCTimeoutX(int /*minutes*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getANCTimeoutX(int* /*minutes*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getAnswerIgnoreVoiceCommandX(bool* /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setAnswerIgnoreVoiceCommandX(bool /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getCallOnHoldX(bool* /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setCallOnHoldX(bool /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getAudioPersistenceModeX(bool* /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setAudioPersistenceModeX(bool /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getRingtoneModeVoipX(bool* /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setRingtoneModeVoipX(bool /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getRingtoneModeMobileX(bool* /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setRingtoneModeMobileX(bool /*enabled*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setData(int /*type*/, const void* /*bytes*/, int /*length*/) { return 5; }
int ZTDeviceSettings::restoreDefaultSettings() { return 5; }
int ZTDeviceSettings::clearDeviceList() { return 5; }
int ZTDeviceSettings::getAnswerIgnoreVoiceCommand(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setAnswerIgnoreVoiceCommand(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getCallOnHold(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setCallOnHold(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getAudioPersistenceMode(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setAudioPersistenceMode(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getCallerNameAnnouncement(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setCallerNameAnnouncement(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getMuteOffVoicePrompt(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setMuteOffVoicePrompt(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getMutePromptInterval(uint16_t* /*interval*/) { return 5; }
int ZTDeviceSettings::setMutePromptInterval(uint16_t /*interval*/) { return 5; }
int ZTDeviceSettings::getCallButtonLock(bool* /*locked*/) { return 5; }
int ZTDeviceSettings::setCallButtonLock(bool /*locked*/) { return 5; }
int ZTDeviceSettings::getSupportedLanguages(uint16_t* /*languages*/, uint32_t* /*count*/) { return 5; }
int ZTDeviceSettings::setSignalStrengthEvents(SignalStrengthConfiguration /*configuration*/) { return 5; }
int ZTDeviceSettings::getCurrentSignalStrengthEvents(uint8_t /*selector*/, uint8_t* /*first*/, uint8_t* /*second*/, int* /*state*/) { return 5; }
int ZTDeviceSettings::setPairingMode(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getPairingMode(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::clearTombstone() { return 5; }
int ZTDeviceSettings::setTestInterface(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::setIndirectEventSimulation(uint16_t /*value*/, const IndirectEventSimulationRecord* /*record*/) { return 5; }
int ZTDeviceSettings::getUSBPID(uint16_t* /*productId*/) { return 5; }
int ZTDeviceSettings::getMorelGUID(uint8_t* /*buffer*/, uint32_t* /*length*/) { return 5; }
int ZTDeviceSettings::setMorelGUID(const uint8_t* /*bytes*/, uint32_t /*length*/) { return 5; }
int ZTDeviceSettings::getHeadsetMorelSerialNumber(uint8_t* /*buffer*/, uint32_t* /*count*/) { return 5; }
int ZTDeviceSettings::setHeadsetMorelSerialNumber(const uint8_t* /*bytes*/, uint32_t /*count*/) { return 5; }
int ZTDeviceSettings::getDeviceText(DMChar* /*buffer*/, uint32_t /*size*/) { return 5; }
int ZTDeviceSettings::getTombstone(std::vector<uint8_t>& /*tombstone*/) { return 5; }
int ZTDeviceSettings::getConnectionStatus(uint8_t* /*firstList*/, uint32_t* /*firstCount*/, uint8_t* /*secondList*/, uint32_t* /*secondCount*/, uint8_t* /*status*/) { return 5; }
int ZTDeviceSettings::getSignalStrengthConfiguration(uint8_t /*selector*/, SignalStrengthConfiguration* /*configuration*/) { return 5; }
int ZTDeviceSettings::getSCOTone(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setSCOTone(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::setFindHeadsetLEDAlert(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getFindHeadsetLEDAlert(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setSpeakerVolume(bool /*flag*/, uint16_t /*volume*/) { return 5; }
int ZTDeviceSettings::getWearingSensorEnabled(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setWearingSensorEnabled(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::setVRCallRejectAnswer(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getVRCallRejectAnswer(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::getFirstDateUsed(uint16_t* /*first*/, uint16_t* /*second*/, uint32_t* /*third*/) { return 5; }
int ZTDeviceSettings::setFirstDateUsed(uint16_t /*first*/, uint16_t /*second*/, uint32_t /*third*/) { return 5; }
int ZTDeviceSettings::getLastDateUsed(uint16_t* /*first*/, uint16_t* /*second*/, uint32_t* /*third*/) { return 5; }
int ZTDeviceSettings::setLastDateUsed(uint16_t /*first*/, uint16_t /*second*/, uint32_t /*third*/) { return 5; }
int ZTDeviceSettings::getLastDateConnected(uint16_t* /*first*/, uint16_t* /*second*/, uint32_t* /*third*/) { return 5; }
int ZTDeviceSettings::setLastDateConnected(uint16_t /*first*/, uint16_t /*second*/, uint32_t /*third*/) { return 5; }
int ZTDeviceSettings::getUserDefinedStorage(uint8_t* /*buffer*/, uint32_t* /*length*/) { return 5; }
int ZTDeviceSettings::setUserDefinedStorage(const uint8_t* /*bytes*/, uint32_t /*length*/) { return 5; }
int ZTDeviceSettings::getTalkweaveReportingEnable(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setTalkweaveReportingEnable(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getTalkweaveReportingTimePeriod(uint16_t* /*period*/) { return 5; }
int ZTDeviceSettings::setTalkweaveReportingTimePeriod(uint16_t /*period*/) { return 5; }
int ZTDeviceSettings::getFeatureLockMask(uint16_t* /*buffer*/, uint32_t* /*count*/) { return 5; }
int ZTDeviceSettings::setFeatureLock(const uint16_t* /*list*/, int32_t /*count*/) { return 5; }
int ZTDeviceSettings::getFeatureLock(uint16_t* /*buffer*/, uint32_t* /*count*/) { return 5; }
int ZTDeviceSettings::getInkmarkSerialNumber(uint8_t* /*buffer*/, uint32_t* /*length*/) { return 5; }
int ZTDeviceSettings::setInkmarkSerialNumber(const uint8_t* /*bytes*/, uint32_t /*length*/) { return 5; }
int ZTDeviceSettings::getInkmarkBuildCode(uint8_t* /*buffer*/, uint32_t* /*length*/) { return 5; }
int ZTDeviceSettings::setInkmarkBuildCode(const uint8_t* /*bytes*/, uint32_t /*length*/) { return 5; }
int ZTDeviceSettings::getHeadsetConnectedState(bool* /*connected*/) { return 5; }
int ZTDeviceSettings::getHTopSelector(int* /*selector*/) { return 5; }
int ZTDeviceSettings::setHTopSelector(int /*selector*/) { return 5; }
int ZTDeviceSettings::setAutoMuteCall(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getAutoMuteCall(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setMuteAlert(int /*first*/, int /*second*/) { return 5; }
int ZTDeviceSettings::getMuteAlert(int* /*first*/, int* /*second*/) { return 5; }
int ZTDeviceSettings::getVoiceSilenceDetectionMode(int* /*mode*/) { return 5; }
int ZTDeviceSettings::setDspTuningCommand(const uint8_t* /*payload*/, uint32_t /*length*/, uint8_t* /*reply*/, uint32_t* /*replyLength*/, uint32_t /*timeoutMs*/) { return 5; }
int ZTDeviceSettings::setVolumeTone(int /*tone*/) { return 5; }
int ZTDeviceSettings::getVolumeTone(int* /*tone*/) { return 5; }
int ZTDeviceSettings::getMuteToneType(int* /*type*/) { return 5; }
int ZTDeviceSettings::setMuteToneType(int /*type*/) { return 5; }
int ZTDeviceSettings::OpenFileForRead(const char* /*name*/, uint32_t /*first*/, uint32_t /*second*/, uint32_t* /*handle*/) { return 5; }
int ZTDeviceSettings::OpenFileForWrite(const char* /*name*/, uint32_t /*first*/, uint32_t /*second*/, uint32_t* /*handle*/) { return 5; }
int ZTDeviceSettings::CloseFile(uint32_t /*handle*/) { return 5; }
int ZTDeviceSettings::CloseFileWithCRC(uint32_t /*handle*/, uint32_t /*crc*/) { return 5; }
int ZTDeviceSettings::ReadNextBlock(uint32_t /*handle*/) { return 5; }
int ZTDeviceSettings::WriteNextBlock(uint32_t /*handle*/, uint32_t /*second*/, const uint8_t* /*bytes*/, uint32_t /*count*/) { return 5; }
int ZTDeviceSettings::queryFileValueX(uint32_t /*handle*/, uint32_t* /*value*/) { return 5; }
int ZTDeviceSettings::ResetFileSystem() { return 5; }
int ZTDeviceSettings::WriteNextBlockNoAck(uint32_t /*handle*/, uint32_t /*second*/, const uint8_t* /*bytes*/, uint32_t /*count*/) { return 5; }
int ZTDeviceSettings::getStackVersion(uint8_t* /*first*/, uint16_t* /*second*/, uint16_t* /*third*/) { return 5; }
int ZTDeviceSettings::setSingleRemoteLock(const bool& /*lock*/) { return 5; }
int ZTDeviceSettings::setHeadsetProductId(uint16_t /*productId*/) { return 5; }
int ZTDeviceSettings::getHeadsetProductId(uint32_t* /*productId*/) { return 5; }
int ZTDeviceSettings::setHeadsetMorelSerialNumber2(const uint8_t* /*bytes*/, const uint32_t& /*count*/) { return 5; }
int ZTDeviceSettings::getHeadsetMorelSerialNumber2(uint8_t* /*buffer*/, uint32_t* /*count*/) { return 5; }
int ZTDeviceSettings::setHeadsetInkmarkSerialNumber(const uint8_t* /*bytes*/, const uint32_t& /*count*/) { return 5; }
int ZTDeviceSettings::getHeadsetInkmarkSerialNumber(uint8_t* /*buffer*/, uint32_t* /*count*/) { return 5; }
int ZTDeviceSettings::setHeadsetInkmarkBuildCode(const uint8_t* /*bytes*/, const uint32_t& /*count*/) { return 5; }
int ZTDeviceSettings::getHeadsetInkmarkBuildCode(uint8_t* /*buffer*/, uint32_t* /*count*/) { return 5; }
int ZTDeviceSettings::setSetID(uint16_t /*first*/, uint16_t /*second*/, uint16_t /*third*/, uint16_t /*fourth*/) { return 5; }
int ZTDeviceSettings::getSetID(uint16_t* /*first*/, uint16_t* /*second*/, uint16_t* /*third*/, uint16_t* /*fourth*/) { return 5; }
int ZTDeviceSettings::setSetIDWriteMode(bool /*mode*/) { return 5; }
int ZTDeviceSettings::getSetIDWriteMode(bool* /*mode*/) { return 5; }
int ZTDeviceSettings::setBootloaderVersion(uint16_t /*first*/, uint16_t /*second*/) { return 5; }
int ZTDeviceSettings::getBootloaderVersion(uint16_t* /*first*/, uint16_t* /*second*/) { return 5; }
int ZTDeviceSettings::getBootloaderVersion2(uint16_t* /*first*/, uint16_t* /*second*/) { return 5; }
int ZTDeviceSettings::getComponentVersion(uint8_t* /*component*/, uint16_t* /*first*/, uint16_t* /*second*/) { return 5; }
int ZTDeviceSettings::setFixedPartLinkQualityEnable(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getFixedPartLinkQualityEnable(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setPortablePartLinkQualityEnable(bool /*enabled*/) { return 5; }
int ZTDeviceSettings::getPortablePartLinkQualityEnable(bool* /*enabled*/) { return 5; }
int ZTDeviceSettings::setFixedPartLinkQualityPeriod(uint16_t /*period*/) { return 5; }
int ZTDeviceSettings::getFixedPartLinkQualityPeriod(uint16_t* /*period*/) { return 5; }
int ZTDeviceSettings::setPortablePartLinkQualityPeriod(uint16_t /*period*/) { return 5; }
int ZTDeviceSettings::getPortablePartLinkQualityPeriod(uint16_t* /*period*/) { return 5; }
int ZTDeviceSettings::getReconnectDistanceX(int* /*distance*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setReconnectDistanceX(uint8_t /*distance*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getUSBPIDX(uint16_t* /*productId*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getMorelGUIDX(uint8_t* /*buffer*/, uint32_t* /*length*/, ZTTarget /*target*/) { return 5; }
std::basic_string<DMChar> ZTDeviceSettings::getFirmwareVersionX(ZTTarget /*target*/) { return {}; }
int ZTDeviceSettings::getDeviceTextX(DMChar* /*buffer*/, uint32_t /*size*/, ZTTarget /*target*/) { return 5; }
