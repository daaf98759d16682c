#include "connected/connected_device_settings.h"

#include <utility>

namespace {
// Held by a posted job: its end (run or dropped) takes the job off the count.
struct PendingToken {
    explicit PendingToken(std::atomic<int>& count) : count_(count) { ++count_; }
    ~PendingToken() { --count_; }
    PendingToken(const PendingToken&) = delete;
    PendingToken& operator=(const PendingToken&) = delete;
    std::atomic<int>& count_;
};
}  // namespace

ConnectedSettingsCore::ConnectedSettingsCore(std::shared_ptr<ZTConnectedDeviceAddress> address)
    : address_(std::move(address)), worker_(std::make_unique<ActiveObjExt>()) {
    if (address_) data_.address = address_->ztAddress();
}

ConnectedSettingsCore::~ConnectedSettingsCore() {
    joinWorker();
    std::lock_guard<std::mutex> lock(metadataMutex_);
    data_.metadata = DeviceMetadata{};
}

void ConnectedSettingsCore::joinWorker() {
    // Stops and joins; queued jobs are dropped here, before any state they reach goes.
    worker_.reset();
    std::lock_guard<std::mutex> lock(workerTargetMutex_);
    workerTarget_.reset();
}

ConnectedSettingsCore::ZTConnectedDeviceSettingsUsage::ZTConnectedDeviceSettingsUsage(ConnectedSettingsCore& core,
                                                                                       bool onWorker)
    : core_(core), onWorker_(onWorker) {
    std::lock_guard<std::mutex> lock(core_.inUseMutex_);
    ++core_.inUse_;
    removed_ = core_.removed_;
    if (!removed_ && core_.address_) {
        hostDevice_ = core_.address_->getHostDevice();
        ownHostDevice_ = core_.address_->ownHostDevice();
    }
}

ConnectedSettingsCore::ZTConnectedDeviceSettingsUsage::~ZTConnectedDeviceSettingsUsage() {
    std::function<void(bool)> hook;
    {
        std::lock_guard<std::mutex> lock(core_.inUseMutex_);
        --core_.inUse_;
        if (core_.removed_ && core_.idleLocked(onWorker_)) hook = core_.idleHook_;
    }
    // The hook may destroy the facade: nothing of it is touched after.
    if (hook) hook(onWorker_);
}

void ConnectedSettingsCore::setMetadata(const DeviceMetadata& metadata) {
    std::lock_guard<std::mutex> lock(metadataMutex_);
    data_.metadata = metadata;
}

DeviceMetadata ConnectedSettingsCore::metadata() const {
    std::lock_guard<std::mutex> lock(metadataMutex_);
    return data_.metadata;
}

ZTTarget ConnectedSettingsCore::makeTarget() const {
    auto target = std::make_shared<ZTConnectedDeviceData>();
    std::lock_guard<std::mutex> lock(metadataMutex_);
    target->metadata = data_.metadata;
    if (data_.address) target->address = data_.address->clone();
    return target;
}

void ConnectedSettingsCore::addUse() {
    std::lock_guard<std::mutex> lock(countMutex_);
    ++useCount_;
}

void ConnectedSettingsCore::releaseUse() {
    std::function<void(bool)> hook;
    {
        std::lock_guard<std::mutex> inUse(inUseMutex_);
        {
            std::lock_guard<std::mutex> count(countMutex_);
            // More releases than hand-outs must not pin the device for ever.
            if (useCount_ > 0) --useCount_;
        }
        if (removed_ && idleLocked(false)) hook = idleHook_;
    }
    if (hook) hook(false);
}

int32_t ConnectedSettingsCore::getUseCount() {
    std::lock_guard<std::mutex> lock(countMutex_);
    return useCount_;
}

bool ConnectedSettingsCore::isInUse() {
    std::lock_guard<std::mutex> lock(inUseMutex_);
    return inUseLocked(false);
}

bool ConnectedSettingsCore::inUseLocked(bool onWorker) {
    if (inUse_ > 0) return true;
    // On the worker thread the caller is the job that ends.
    if (onWorker) return false;
    if (worker_ && worker_->isBusy()) return true;
    // A queued job counts until it has run; after the stop it never will.
    return !workerStopped_ && pendingJobs_ > 0;
}

bool ConnectedSettingsCore::idleLocked(bool onWorker) {
    if (inUseLocked(onWorker)) return false;
    std::lock_guard<std::mutex> count(countMutex_);
    return useCount_ == 0;
}

void ConnectedSettingsCore::stopWorker() {
    workerStopped_ = true;
    if (worker_) worker_->stop();
}

void ConnectedSettingsCore::post(std::function<void()> job) {
    auto token = std::make_shared<PendingToken>(pendingJobs_);
    worker_->queue().Enqueue([token, job = std::move(job)] { job(); });
}

bool ConnectedSettingsCore::markRemoved(const std::function<void()>& forget) {
    std::lock_guard<std::mutex> lock(inUseMutex_);
    removed_ = true;
    if (forget) forget();
    return !idleLocked(false);
}

bool ConnectedSettingsCore::isRemoved() {
    std::lock_guard<std::mutex> lock(inUseMutex_);
    return removed_;
}

void ConnectedSettingsCore::setIdleAfterRemoval(std::function<void(bool onWorker)> hook) {
    std::lock_guard<std::mutex> lock(inUseMutex_);
    idleHook_ = std::move(hook);
}

ZTConnectedDeviceSettings::ZTConnectedDeviceSettings(std::shared_ptr<ZTConnectedDeviceAddress> address)
    : ConnectedSettingsCore(std::move(address)) {}

// The worker's jobs run this object's code: they end before it goes.
ZTConnectedDeviceSettings::~ZTConnectedDeviceSettings() { joinWorker(); }

void ZTConnectedDeviceSettings::Release() { releaseUse(); }

void* ZTConnectedDeviceSettings::deletingDestructor(unsigned flags) {
    // The facade is a member of its device, which ends it; the host never
    // deletes it through its table.
    (void)flags;
    return this;
}

// The slots are not built yet: each answers 1.
bool ZTConnectedDeviceSettings::connectedSettingsSlot1(int /*unused*/) { return false; }
int ZTConnectedDeviceSettings::getWearingSensorEnabled(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setWearingSensorEnabled(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getAnswerOnDon(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setAnswerOnDon(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getAutoPause(int* /*value*/) { return 1; }
int ZTConnectedDeviceSettings::setAutoPause(int /*value*/) { return 1; }
int ZTConnectedDeviceSettings::getLockHookswitch(int* /*value*/) { return 1; }
int ZTConnectedDeviceSettings::setLockHookswitch(int /*value*/) { return 1; }
int ZTConnectedDeviceSettings::getMuteOffVoicePrompt(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setMuteOffVoicePrompt(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getMutePromptInterval(uint16_t* /*interval*/) { return 1; }
int ZTConnectedDeviceSettings::setMutePromptInterval(uint16_t /*interval*/) { return 1; }
int ZTConnectedDeviceSettings::getCallerNameAnnouncement(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setCallerNameAnnouncement(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getA2DPEnabled(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setA2DPEnabled(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getPSTNBandwidth(int* /*value*/) { return 1; }
int ZTConnectedDeviceSettings::setPSTNBandwidth(int /*value*/) { return 1; }
int ZTConnectedDeviceSettings::getMobileBandwidth(int* /*value*/) { return 1; }
int ZTConnectedDeviceSettings::setMobileBandwidth(int /*value*/) { return 1; }
int ZTConnectedDeviceSettings::getVOIPBandwidth(int* /*value*/) { return 1; }
int ZTConnectedDeviceSettings::setVOIPBandwidth(int /*value*/) { return 1; }
int ZTConnectedDeviceSettings::getVOIPRing(int* /*value*/) { return 1; }
int ZTConnectedDeviceSettings::setVOIPRing(int /*value*/) { return 1; }
int ZTConnectedDeviceSettings::getVOIPRingVolume(int* /*value*/) { return 1; }
int ZTConnectedDeviceSettings::setVOIPRingVolume(int /*value*/) { return 1; }
int ZTConnectedDeviceSettings::getMobileRing(int* /*value*/) { return 1; }
int ZTConnectedDeviceSettings::setMobileRing(int /*value*/) { return 1; }
int ZTConnectedDeviceSettings::getMobileRingVolume(int* /*value*/) { return 1; }
int ZTConnectedDeviceSettings::setMobileRingVolume(int /*value*/) { return 1; }
int ZTConnectedDeviceSettings::getPSTNRing(int* /*value*/) { return 1; }
int ZTConnectedDeviceSettings::setPSTNRing(int /*value*/) { return 1; }
int ZTConnectedDeviceSettings::getPSTNRingVolume(int* /*value*/) { return 1; }
int ZTConnectedDeviceSettings::setPSTNRingVolume(int /*value*/) { return 1; }
int ZTConnectedDeviceSettings::getActiveCallRing(int* /*value*/) { return 1; }
int ZTConnectedDeviceSettings::setActiveCallRing(int /*value*/) { return 1; }
int ZTConnectedDeviceSettings::getDialTone(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setDialTone(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getData(int /*type*/) { return 1; }
int ZTConnectedDeviceSettings::setData(int /*type*/, uint16_t* /*ids*/, int /*length*/) { return 1; }
int ZTConnectedDeviceSettings::reservedConnectedSettings42(int /*unused*/) { return 1; }
int ZTConnectedDeviceSettings::reservedConnectedSettings43(int /*unused*/) { return 1; }
int ZTConnectedDeviceSettings::getInkmarkSerialNumber(uint8_t* /*buffer*/, uint32_t* /*length*/) { return 1; }
int ZTConnectedDeviceSettings::getInkmarkBuildCode(uint8_t* /*buffer*/, uint32_t* /*length*/) { return 1; }
int ZTConnectedDeviceSettings::getCurrentSignalStrengthEvents() { return 1; }
int ZTConnectedDeviceSettings::setSignalStrengthEvents(uint8_t /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getLanguage(uint16_t* /*language*/) { return 1; }
int ZTConnectedDeviceSettings::setLanguage(uint16_t /*language*/) { return 1; }
int ZTConnectedDeviceSettings::getSupportedLanguages(uint16_t* /*languages*/, uint32_t* /*count*/) { return 1; }
int ZTConnectedDeviceSettings::setAutoMuteCall(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getAutoMuteCall(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setMuteAlert(int /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::getMuteAlert(int32_t* /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::setOLIEnable(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getOLIEnable(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getAudioLimit(int* /*limit*/) { return 1; }
int ZTConnectedDeviceSettings::setAudioLimit(int /*limit*/) { return 1; }
int ZTConnectedDeviceSettings::getTWAPeriod(int* /*period*/) { return 1; }
int ZTConnectedDeviceSettings::setTWAPeriod(int /*period*/) { return 1; }
int ZTConnectedDeviceSettings::getG616Enabled(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setG616Enabled(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getExtendedRangeModeEnabled(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setExtendedRangeModeEnabled(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::restoreDefaultSettings() { return 1; }
int ZTConnectedDeviceSettings::getHeadsetState(int* /*state*/) { return 1; }
int ZTConnectedDeviceSettings::clearDeviceList() { return 1; }
int ZTConnectedDeviceSettings::getBatteryInfo3(int* /*bar*/, int* /*minutes*/, int* /*chargeState*/) { return 1; }
int ZTConnectedDeviceSettings::getBatteryInfo4(int* /*bar*/, int* /*minutes*/, int* /*chargeState*/, int* /*level*/) { return 1; }
int ZTConnectedDeviceSettings::getBatteryInfo6(int* /*bar*/, int* /*minutes*/, int* /*chargeState*/, int* /*level*/, int* /*levelAgain*/, int* /*levelCount*/) { return 1; }
int ZTConnectedDeviceSettings::getBatteryLevel(int* /*level*/) { return 1; }
int ZTConnectedDeviceSettings::getHeadsetCallStatus() { return 1; }
int ZTConnectedDeviceSettings::getAcousticsReporting(int /*type*/, bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setAcousticsReporting(int /*type*/, bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getAALReportingThreshold(AALThresholdRecord* /*thresholds*/) { return 1; }
int ZTConnectedDeviceSettings::setAALReportingThreshold(AALThresholdRecord /*thresholds*/) { return 1; }
int ZTConnectedDeviceSettings::getTWAReportingPeriod(uint32_t* /*period*/) { return 1; }
int ZTConnectedDeviceSettings::setTWAReportingPeriod(uint32_t /*period*/) { return 1; }
int ZTConnectedDeviceSettings::getTalkweavePeriod(uint16_t* /*period*/) { return 1; }
int ZTConnectedDeviceSettings::setTalkweavePeriod(uint16_t /*period*/) { return 1; }
int ZTConnectedDeviceSettings::getVoicePrompt(int* /*value*/) { return 1; }
int ZTConnectedDeviceSettings::setVoicePrompt(int /*value*/) { return 1; }
int ZTConnectedDeviceSettings::getSCOTone(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setSCOTone(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getAutoTransfer(int* /*value*/) { return 1; }
int ZTConnectedDeviceSettings::setAutoTransfer(int /*value*/) { return 1; }
int ZTConnectedDeviceSettings::getMuteTone(int* /*tone*/) { return 1; }
int ZTConnectedDeviceSettings::setMuteTone(int /*tone*/) { return 1; }
int ZTConnectedDeviceSettings::getActiveCallAudioOnDoff(int* /*value*/) { return 1; }
int ZTConnectedDeviceSettings::setActiveCallAudioOnDoff(int /*value*/) { return 1; }
int ZTConnectedDeviceSettings::getVolumeTone(int* /*tone*/) { return 1; }
int ZTConnectedDeviceSettings::setVolumeTone(int /*tone*/) { return 1; }
int ZTConnectedDeviceSettings::getSidetoneVolume(int* /*level*/) { return 1; }
int ZTConnectedDeviceSettings::setSidetoneVolume(int /*level*/) { return 1; }
int ZTConnectedDeviceSettings::getPartitionInfo(uint16_t* /*partition*/, uint16_t* /*second*/, uint16_t* /*third*/, uint16_t* /*fourth*/) { return 1; }
int ZTConnectedDeviceSettings::removePartition(const uint16_t& /*partition*/) { return 1; }
int ZTConnectedDeviceSettings::setTargetPartition(const uint16_t& /*partition*/) { return 1; }
int ZTConnectedDeviceSettings::mountPartition(const uint16_t& /*first*/, const uint16_t& /*second*/, const uint16_t& /*third*/) { return 1; }
int ZTConnectedDeviceSettings::ResetFileSystem() { return 1; }
int ZTConnectedDeviceSettings::OpenFileForWrite(const char* /*name*/, uint32_t /*first*/, uint32_t /*second*/, uint32_t* /*handle*/) { return 1; }
int ZTConnectedDeviceSettings::OpenQuibFileForWrite(const char* /*name*/, uint32_t /*first*/, uint32_t /*second*/, uint32_t* /*handle*/) { return 1; }
int ZTConnectedDeviceSettings::OpenQuibFileForRead(const char* /*name*/, uint32_t /*first*/, uint32_t /*second*/, uint32_t* /*handle*/) { return 1; }
int ZTConnectedDeviceSettings::WriteNextBlock(uint32_t /*handle*/, uint32_t /*second*/, const uint8_t* /*bytes*/, uint32_t /*count*/) { return 1; }
int ZTConnectedDeviceSettings::WriteNextQuibBlock(uint32_t /*handle*/, uint32_t /*second*/, const uint8_t* /*bytes*/, uint32_t /*count*/) { return 1; }
int ZTConnectedDeviceSettings::WriteNextBlockNoAck(uint32_t /*handle*/, uint32_t /*second*/, const uint8_t* /*bytes*/, uint32_t /*count*/) { return 1; }
int ZTConnectedDeviceSettings::queryFileValue(uint32_t /*handle*/, uint32_t* /*value*/) { return 1; }
int ZTConnectedDeviceSettings::CloseFile(uint32_t /*handle*/) { return 1; }
int ZTConnectedDeviceSettings::CloseFileWithCRC(uint32_t /*handle*/, uint32_t /*crc*/) { return 1; }
int ZTConnectedDeviceSettings::CloseQuibFile(uint32_t /*handle*/) { return 1; }
int ZTConnectedDeviceSettings::getDevicePowerState(const uint8_t& /*selector*/, uint16_t* /*state*/) { return 1; }
int ZTConnectedDeviceSettings::setDevicePowerState(const uint8_t& /*state*/) { return 1; }
int ZTConnectedDeviceSettings::getStackVersion(uint8_t* /*first*/, uint16_t* /*second*/, uint16_t* /*third*/) { return 1; }
int ZTConnectedDeviceSettings::setSingleRemoteLock(const bool& /*lock*/) { return 1; }
int ZTConnectedDeviceSettings::getOTADFUReady(bool* /*ready*/) { return 1; }
int ZTConnectedDeviceSettings::getLinkQualityEnable(int /*kind*/, bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setLinkQualityEnable(int /*kind*/, bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getLinkQualityPeriod(int /*kind*/, uint16_t* /*period*/) { return 1; }
int ZTConnectedDeviceSettings::setLinkQualityPeriod(int /*kind*/, uint16_t /*period*/) { return 1; }
int ZTConnectedDeviceSettings::setVibrateOnRing(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getVibrateOnRing(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setVibrateOnCharge(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getVibrateOnCharge(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setANCTimeout(int /*minutes*/) { return 1; }
int ZTConnectedDeviceSettings::getANCTimeout(int* /*minutes*/) { return 1; }
int ZTConnectedDeviceSettings::getAnswerIgnoreVoiceCommand(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setAnswerIgnoreVoiceCommand(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getCallOnHold(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setCallOnHold(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getAudioPersistenceMode(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setAudioPersistenceMode(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getNotificationTonesMode(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setNotificationTonesMode(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getQuickraiseEnabled(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setQuickraiseEnabled(int /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setSetID(uint16_t /*first*/, uint16_t /*second*/, uint16_t /*third*/, uint16_t /*fourth*/) { return 1; }
int ZTConnectedDeviceSettings::getSetID(uint16_t* /*first*/, uint16_t* /*second*/, uint16_t* /*third*/, uint16_t* /*fourth*/) { return 1; }
int ZTConnectedDeviceSettings::setSetIDWriteMode(bool /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::getSetIDWriteMode(bool* /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::getConnectivityPromptMode(int* /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::setConnectivityPromptMode(int /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::getCallAnnouncementPromptMode(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setCallAnnouncementPromptMode(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getVolumeChangePromptMode(int* /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::setVolumeChangePromptMode(int /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::getPowerChangePromptMode(int* /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::setPowerChangePromptMode(int /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::getCallOnHoldPromptMode(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setCallOnHoldPromptMode(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getIndependentVolumeControlEnabled(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setIndependentVolumeControlEnabled(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getBatteryInfoPrompt(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setBatteryInfoPrompt(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getBTConnectionIndicationPrompt(int* /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::setBTConnectionIndicationPrompt(int /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::getSmartButtonBehavior(int* /*behavior*/) { return 1; }
int ZTConnectedDeviceSettings::setSmartButtonBehavior(int /*behavior*/) { return 1; }
int ZTConnectedDeviceSettings::getDaisyChainAudio(int* /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::setDaisyChainAudio(int /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::getMuteToneBehavior(int* /*behavior*/) { return 1; }
int ZTConnectedDeviceSettings::setMuteToneBehavior(int /*behavior*/) { return 1; }
int ZTConnectedDeviceSettings::getMuteToneNewOnOff(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setMuteToneNewOnOff(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getSpkphMuteReminderMode(int* /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::setSpkphMuteReminderMode(int /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::getSpeakerTracking(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setSpeakerTracking(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getSpeakerTrackingMode(int* /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::setSpeakerTrackingMode(int /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::getBTPermission(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setBTPermission(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getBTPermissionMode(bool* /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::setBTPermissionMode(bool /*mode*/) { return 1; }
int ZTConnectedDeviceSettings::getBTSecureConnection(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setBTSecureConnection(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getClearTrustedDeviceList(bool* /*flag*/) { return 1; }
int ZTConnectedDeviceSettings::setClearTrustedDeviceList(bool /*flag*/) { return 1; }
int ZTConnectedDeviceSettings::getEqualizer(int* /*equalizer*/) { return 1; }
int ZTConnectedDeviceSettings::setEqualizer(int /*equalizer*/) { return 1; }
int ZTConnectedDeviceSettings::getTxAudioLevelMeter(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setTxAudioLevelMeter(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getReconnectDistance(int* /*distance*/) { return 1; }
int ZTConnectedDeviceSettings::setReconnectDistance(int /*distance*/) { return 1; }
int ZTConnectedDeviceSettings::getRingtoneModeVoip(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setRingtoneModeVoip(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getRingtoneModeMobile(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setRingtoneModeMobile(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getStandbyDisconnectBluetooth(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setStandbyDisconnectBluetooth(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getAutoReconnectDaisyChain(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setAutoReconnectDaisyChain(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getAllCallAnnouncement(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setAllCallAnnouncement(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setHeadsetProductId(uint16_t /*productId*/) { return 1; }
int ZTConnectedDeviceSettings::getHeadsetProductId(uint32_t* /*productId*/) { return 1; }
int ZTConnectedDeviceSettings::setHeadsetMorelSerialNumber(const uint8_t* /*bytes*/, const uint32_t& /*count*/) { return 1; }
int ZTConnectedDeviceSettings::getHeadsetMorelSerialNumber(uint8_t* /*buffer*/, uint32_t* /*count*/) { return 1; }
int ZTConnectedDeviceSettings::setHeadsetInkmarkSerialNumber(const uint8_t* /*bytes*/, const uint32_t& /*count*/) { return 1; }
int ZTConnectedDeviceSettings::getHeadsetInkmarkSerialNumber(uint8_t* /*buffer*/, uint32_t* /*count*/) { return 1; }
int ZTConnectedDeviceSettings::setHeadsetInkmarkBuildCode(const uint8_t* /*bytes*/, const uint32_t& /*count*/) { return 1; }
int ZTConnectedDeviceSettings::getHeadsetInkmarkBuildCode(uint8_t* /*buffer*/, uint32_t* /*count*/) { return 1; }
int ZTConnectedDeviceSettings::setFixedPartLinkQualityEnable(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getFixedPartLinkQualityEnable(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setPortablePartLinkQualityEnable(bool /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::getPortablePartLinkQualityEnable(bool* /*enabled*/) { return 1; }
int ZTConnectedDeviceSettings::setFixedPartLinkQualityPeriod(uint16_t /*period*/) { return 1; }
int ZTConnectedDeviceSettings::getFixedPartLinkQualityPeriod(uint16_t* /*period*/) { return 1; }
int ZTConnectedDeviceSettings::setPortablePartLinkQualityPeriod(uint16_t /*period*/) { return 1; }
int ZTConnectedDeviceSettings::getPortablePartLinkQualityPeriod(uint16_t* /*period*/) { return 1; }
int ZTConnectedDeviceSettings::setBootloaderVersion(uint16_t /*first*/, uint16_t /*second*/) { return 1; }
int ZTConnectedDeviceSettings::getBootloaderVersion(uint16_t* /*first*/, uint16_t* /*second*/) { return 1; }
int ZTConnectedDeviceSettings::getLanguageVersion(uint16_t* /*first*/, uint16_t* /*second*/) { return 1; }
int ZTConnectedDeviceSettings::getComponentVersion(uint8_t* /*component*/, uint16_t* /*first*/, uint16_t* /*second*/) { return 1; }
