// The per-device object behind the host's command and settings interfaces. It
// drives the device through vendor HID usages and HID-pipe frames and owns the
// ZT device-settings object through which every ZT exchange of the device runs.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "frame/active_obj.h"
#include "frame/lifeline.h"
#include "frame/live_objects.h"
#include "host_device.h"
#include "hostcommand/data_exchange.h"
#include "hostcommand/device_queries.h"
#include "hostcommand/hid_pipe.h"
#include "hostcommand/hid_usage.h"
#include "hostcommand/forwarded_slots.h"
#include "hostcommand/host_command_query.h"
#include "hostcommand/identity.h"
#include "hostcommand/mobile_phone.h"
#include "hostcommand/serial_numbers.h"
#include "zt/session/device_settings.h"

namespace dm::test {
// Tests only: the next identity slot (identifiers, device type, feature
// flags, dialed key) throws inside its body.
void throwInNextIdentitySlot();
}  // namespace dm::test

class BaseHostCommand2 : public ForwardedSlots {
public:
    explicit BaseHostCommand2(IDevice* device);
    ~BaseHostCommand2() override;
    BaseHostCommand2(const BaseHostCommand2&) = delete;
    BaseHostCommand2& operator=(const BaseHostCommand2&) = delete;

    // IHostCommandDisposable
    void Release() override;
    void* deletingDestructor(unsigned flags) override;
    int setZTData(int direction, const uint8_t* bytes, int length) override;
    int reservedHostCommand24() override { return DM_RESULT_NOT_SUPPORTED; }
    bool isZTSupported() override;
    int InitDevice() override;
    void enableDisplayPipe() override;
    int getDeviceMuteState(int* state) override;
    int setOutputUsage(uint16_t page, uint16_t usage, uint8_t on) override;
    int setOutputUsages(uint16_t page, std::vector<uint16_t> usages, uint8_t on) override;
    int setOutputValue(uint16_t page, uint16_t usage, int value) override;
    int getFeatureUsage(uint16_t page, uint16_t usage, uint8_t* on) override;
    int setFeatureUsage(uint16_t page, uint16_t usage, uint8_t on) override;
    int getFeatureValue(uint16_t page, uint16_t usage, int* value) override;
    int getInputUsage(uint16_t page, uint16_t usage, uint8_t* on) override;
    int getInputValue(uint16_t page, uint16_t usage, int* value) override;
    int setFeatureValue(uint16_t page, uint16_t usage, int value) override;

    // IHostCommand
    IHostCommandQuery* getInterfaceQuery() override { return &query_; }
    int setRing(bool on) override;
    int getAudioState(int* state) override;
    int setAudioState(int state) override;
    int getMute(bool* muted) override;
    int registerCommand(int command) override;
    int getVersion(int kind, DMChar* buffer, int capacity) override;
    bool isSupported(int feature) override;

    // IVOIPCall
    int setVOIPCallActive(bool active) override;

    // IHostCommandInternal
    bool isExclusive() override;
    bool checkCallActive() override;
    bool getMuteState() override;
    void setMuteState(int state) override;
    int getBaseVersion(DMChar* buffer, unsigned* count) override;
    void setBaseVersion(const DMChar* text) override;
    int getRemoteVersion(DMChar* buffer, unsigned* count) override;
    void setRemoteVersion(const DMChar* text) override;
    int getPICVersion(DMChar* buffer, unsigned* count) override;
    void setPICVersion(const DMChar* text) override;
    int getBTFWVersion(DMChar* buffer, unsigned* count) override;
    void setBTFWVersion(const DMChar* text) override;
    void setTuningFileVersion(const DMChar* text) override;
    void setHeadsetID(int id) override;
    int getFeatureSupported() override;
    void setFeatureSupported(int value) override;
    void setCallerId(const DMChar* text) override;
    void setProductId(int id) override;
    void setVersionNumber(int number) override;
    int retrieveDialedKey(int* key) override;

    // IHostCommandInternal2
    int cacheDialedKey(int key) override;
    int getVoicePromptLanguage(DMChar* buffer, unsigned* count) override;
    void setVoicePromptLanguage(const DMChar* text) override;
    int getVoicePromptVersion(DMChar* buffer, unsigned* count) override;
    void setVoicePromptVersion(const DMChar* text) override;
    int getDeviceType(int* type) override;
    void setDeviceType(int type) override;

    // IZTCommandInternal
    IZTSettings* getZTDeviceSettings() override;

    // IMOCCommand
    int Hook(bool on) override;
    int Flash() override;
    int SetHeadsetMute(bool mute) override;
    bool getMOCHook() override;
    int setMOCHook(bool on) override;
    bool getMOCMute() override;
    int setMOCMute(bool on) override;
    bool getMOCRing() override;
    int setMOCRing(bool on) override;
    bool getMOCSpeaker() override;
    int setMOCSpeaker(bool on) override;
    bool getMOCOnLine() override;
    int setMOCOnLine(bool on) override;
    // Reserved: nothing asked, nothing sent.
    bool reservedMOC13() override { return false; }
    int reservedMOC14(int) override { return DM_RESULT_NOT_SUPPORTED; }
    bool reservedMOC15() override { return false; }
    int reservedMOC16(int) override { return DM_RESULT_NOT_SUPPORTED; }
    int ForceHook(bool on) override;
    int mocCommandSlot18(int code) override;
    int Reject() override;
    int CallRedial() override;

    // IMOCCommandExt
    bool mocCommandExtSlot0() override;
    bool getMOCHold() override;
    int setMOCHold(bool on) override;
    bool reservedMOCExt3() override { return false; }
    bool reservedMOCExt4() override { return false; }
    bool reservedMOCExt5() override { return false; }

    // IPeripheralDevice
    bool isPeripheralDevice() override;
    int getHostDeviceProductId(int* id) override;
    int getHostDeviceVersion(int which, int* version) override;
    int setHostDeviceDFUMode() override;

    // Extended information and the remaining small vendor-usage operations
    int getTeamsSKU(bool* flag) override;      // IDeviceExtendedInfo
    int getUSBTypeC(bool* flag) override;      // IDeviceExtendedInfo
    bool isConstant(uint16_t usage) override;  // IHostCommandExt
    int getProximity() override;               // IHostCommandExt
    int enableProximity(int value) override;   // IHostCommandExt
    int getHeadsetState(bool* state) override; // IHostCommandExt
    int corruptDevice() override;              // IHostCommandDisposable
    // The device's volume level (feature value 0x3B), for the events object.
    int getVolumeLevel(int* level);

    // IDisplayDeviceCommand
    int setHIDPipeMode(int mode) override;
    int setDisplayUsageC9(bool on) override;
    int getDisplayUsageC9(bool* on) override;
    int setDisplayUsageCE(bool on) override;
    int getDisplayUsageCE(bool* on) override;

    // IDeviceSettings
    int getData(int type) override;
    int setData(int type, const void* bytes, int length) override;

    // IDeviceSettingsExt: the object's own settings (the rest forward, forwarded_slots.inc)
    int getAcousticsReporting(int kind, bool* on) override;
    int setAcousticsReporting(int kind, bool on) override;
    int getAALReportingThreshold(uint16_t* thresholds) override;
    int setAALReportingThreshold(AALThresholdRecord thresholds) override;
    int getTWAReportingPeriod(int* period) override;
    int setTWAReportingPeriod(int period) override;
    int getTalkweavePeriod(uint16_t* period) override;
    int setTalkweavePeriod(uint16_t period) override;
    int setLanguage(uint16_t language) override;
    int getLanguage(uint16_t* language) override;
    int setMuteAlertMode(int mode) override;
    int getMuteAlertMode(int* mode) override;
    int getAnswerIgnoreVoiceCommand(bool* enabled) override;
    int setAnswerIgnoreVoiceCommand(bool enabled) override;
    int getSCOTone(bool* enabled) override;
    int setSCOTone(bool enabled) override;
    int setOLIFeature(bool enabled) override;
    int getOLIFeature(bool* enabled) override;
    int getLinkQualityEnable(int part, bool* enabled) override;
    int setLinkQualityEnable(int part, bool enabled) override;
    int getLinkQualityPeriod(int part, uint16_t* period) override;
    int setLinkQualityPeriod(int part, uint16_t period) override;

    // IDeviceSettings: the packed byte 0xAA and the single settings
    int getAntiStartleEnabled(bool* enabled) override;
    int setAntiStartleEnabled(bool enabled) override;
    int getAudioLimit(int* limit) override;
    int setAudioLimit(int limit) override;
    int getG616Enabled(bool* enabled) override;
    int setG616Enabled(bool enabled) override;
    int getDECTMode(bool* mode) override;
    int getTWAPeriod(int* period) override;
    int setTWAPeriod(int period) override;
    int restoreDefaultSettings() override;
    int getVolumeControlOrientation(int* orientation) override;
    int setVolumeControlOrientation(int orientation) override;

    // Single settings of other interfaces
    int getBatteryLevel(int* level) override;       // IHostCommandExt
    int getMobileCallState(int* state) override;    // IHostCommandInternal2
    int getModelID(int kind, int* modelId) override;  // IDeviceExtendedInfo

    // Connected devices handed to the host
    int registerConnectedDevices() override;
    int unregisterConnectedDevices() override;
    int setATDTarget(ZTTarget target) override;
    int clearATDTarget(std::shared_ptr<ZTAddress> address) override;

    // Serial numbers and build codes (which: 1 the base, 2 the headset)
    int getHeadsetMorelSerialNumber(uint8_t* buffer, unsigned* size) override;
    int getProductSerialNumber(int which, uint8_t* buffer, unsigned* size) override;
    int setProductSerialNumber(int which, const uint8_t* data, unsigned length) override;
    int getProductBuildCode(int which, uint8_t* buffer, unsigned* size) override;
    int setProductBuildCode(int which, const uint8_t* data, unsigned length) override;
    int sendSerialNumberReq(int unused) override;
    int getSerialNumber(int kind, char* buffer, unsigned size) override;
    // An answer over the HID pipe, from the events object on the input-report thread.
    void persistSerialNumber(int kind, const uint8_t* data) { serialNumbers_.persist(kind, data); }
    // A device behind the base attached through USB: from the host's list,
    // else at a port the base reports. 0 with *out set (the host's object);
    // 6 when the base reports no ports; 5 otherwise.
    int findUsbConnectedDevice(IConnectedDevice** out);
    // The base's connected-device ports, cut to the count it reports (the
    // vector's size is the capacity going in); 1 when the read fails.
    int connectionPorts(std::vector<uint8_t>& ports);
    // The ZT object this object's reads go to (the forwarded slots' target).
    IZTCommands& ztCommands() { return forwardTarget(); }

    // IHostCommandExt
    int getHeadsetsInConference(int* count) override;
    int setDeviceMute(bool mute) override;
    int getHeadsetType(int* type) override;
    int sendVersionRequest() override;
    int setActiveLink(int line, bool active) override;
    int isLineActive(int line, bool* active) override;
    int isLineConnected(int line, bool* connected) override;
    int hold(int line, bool on) override;
    int getHoldState(int line, bool* held) override;
    int getAudioLinkState(int* state) override;
    int isHeadsetDocked(bool* docked) override;
    int getProductName(DMChar* buffer, unsigned capacity) override;
    int getAudioLocation(int* location) override;
    int getAudioStreaming(bool* streaming) override;
    int setInterfaceMixing(int line, int otherLine, bool enable) override;

    // IDSPTuningCommand
    int setDspTuningCommand(const uint8_t* data, uint32_t length, uint8_t* reply, uint32_t* replyLength,
                            int timeoutMs) override;
    int setDFULock(bool lock) override;
    // The object's own tuning packets: the versions of the tuning files joined
    // by "." (1 when none could be read), and one packet with its answer.
    int getTuningFileVersion(DMString& version);
    int sendDspTuningPayload(const std::vector<uint8_t>& request, std::vector<uint8_t>& answer);

    // IATDCommand: the call commands go to the phone target (empty: the base itself)
    int atdCallAnswer() override;
    int atdCallEnd() override;
    int Redial() override;
    int MakeCall(const DMChar* number, int unused) override;
    int createATDAddress() override;
    const DMChar* getATDText() override;
    int reservedATD6(int) override { return DM_RESULT_NOT_SUPPORTED; }

    // IHostCommandOption
    int runOption(int option, int unused) override;
    int getOptionState(int option, int* state, int unused1, int unused2) override;

    // The calls in progress: Release's end waits for the last one.
    dm::Lifeline& lifeline() { return *lifeline_; }
    std::shared_ptr<dm::Lifeline> sharedLifeline() const { return lifeline_; }
    // The worker's thread, which the end joins.
    bool endsOnOwnThread() { return worker_.onWorkerThread(); }

    // For the other objects of the device and the rest of the plug-in.
    ZTDeviceSettings& ztDeviceSettings() { return ztSettings_; }
    dm::HidUsage& hidUsage() { return hid_; }
    dm::HidPipe& hidPipe() { return pipe_; }
    dm::DeviceQueries& deviceQueries() { return queries_; }
    dm::HostIdentity& identity() { return identity_; }
    IDevice* hostDevice() const { return hostDevice_; }
    int getDeviceFirmwareVersion();
    bool isWireless() { return queries_.isWireless(); }
    bool isCorded() { return queries_.isCorded(); }
    bool getAudioEnabled() { return queries_.getAudioEnabled(); }
    int isVolumeSyncNeeded(bool* needed) { return queries_.isVolumeSyncNeeded(needed); }
    int getHeadsetPlugged(bool* plugged) { return queries_.getHeadsetPlugged(plugged); }
    int getBTConnection(bool* connected) { return queries_.getBTConnection(connected); }
    // The call-status state of the connected mobile phone.
    dm::MobilePhoneTarget& mobilePhone() { return mobilePhone_; }
    bool isMobileZTAddress(const ZTAddressPtr& address) { return mobilePhone_.isMobileZTAddress(address); }
    void setCallStatusFlag(bool flag) { mobilePhone_.setCallStatusFlag(flag); }
    bool getCallStatusFlag() { return mobilePhone_.getCallStatusFlag(); }

    // Where the forwarded slots and the ZT paths of the object's own settings
    // go: the embedded object unless a test puts a recording stand-in there
    // (it must outlive its use here). Not for use while other threads call in.
    void setForwardTarget(ZTDeviceSettings* target) {
        forwardTarget_ = target ? target : &ztSettings_;
        facade_.retarget(*forwardTarget_, forwardTarget_, forwardTarget_);
    }

protected:
    dm::SettingsFacade& settingsFacade() override { return facade_; }
    dm::Lifeline::Use enterSlot() override { return enterCall(); }
    ZTDeviceSettings& forwardTarget() override { return *forwardTarget_; }

private:
    // Held by every slot for its whole body.
    dm::Lifeline::Use enterCall() { return lifeline_->enter(); }
    // A ZT headset read; on 5 the HID pipe's answer of the kind, which needs a
    // buffer of 16 bytes.
    template <class ZtRead>
    int headsetReadWithPipe(ZtRead read, uint8_t* buffer, unsigned* size, int pipeKind);
    // The IDeviceExtendedInfo serial-number and build-code bodies: the base's
    // or the headset's ZT operation by which, 1 for any other.
    template <class BaseRead, class HeadsetRead>
    int productRead(const char* function, int which, uint8_t* buffer, unsigned* size, BaseRead base,
                    HeadsetRead headset, int pipeKind);
    template <class BaseWrite, class HeadsetWrite>
    int productWrite(const char* function, int which, const uint8_t* data, unsigned length, BaseWrite base,
                     HeadsetWrite headset);
    int getHeadsetSerialNumber(char* buffer, unsigned size);
    // The packed byte 0xAA: a read of the field after the gate (*useZt: the
    // device lacks the feature usage), and the read-modify-write of a field
    // (*useZt: it lacks the feature or the output usage).
    int packedRead(int gate, bool* useZt, int* field, int shift, int mask);
    int packedWrite(int shift, int mask, int value, bool* useZt);
    // A flag read as a feature button and written as an output value 1 or 2;
    // zt runs when the device lacks the usage. body names the missing-attributes line.
    int flagGet(const char* body, uint16_t usage, bool* out, const std::function<int()>& zt);
    // MOC call control: the hook value, a momentary button (missing: the status
    // without the usage; failLine logged when the press fails), a flag read.
    int mocHook(bool on);
    int mocButton(uint16_t usage, int missing, const char* failLine, const char* body);
    bool mocFlag(uint16_t usage);
    bool mocGuardedFlag(uint16_t usage);
    int flagSet(const char* body, uint16_t usage, bool on, const std::function<int()>& zt);
    // A feature value (5 without it) or a feature flag (1 without it); body
    // names the missing-attributes line.
    int featureValueRead(const char* body, uint16_t usage, int* out);
    int featureFlagRead(const char* body, uint16_t usage, bool* out);
    IDeviceExtInternal* hostDeviceExt();
    int versionText(int kind, DMChar* buffer, int capacity);
    int hostNumber(int value, DMChar* buffer, int capacity);

    // First: the events object and the listeners hold it past the object's end.
    std::shared_ptr<dm::Lifeline> lifeline_ = std::make_shared<dm::Lifeline>();
    dm::LiveObject live_{this};  // known as ours until just before the lifeline goes
    IDevice* hostDevice_;
    ZTDeviceSettings ztSettings_;
    dm::HidUsage hid_;  // the device attributes and the cached output reports
    dm::HostIdentity identity_;
    dm::HidPipe pipe_;
    dm::DeviceQueries queries_;
    dm::DataExchange data_;
    dm::MobilePhoneTarget mobilePhone_;
    dm::SerialNumbers serialNumbers_{hid_, pipe_};
    dm::SettingsFacade facade_{hid_, ztSettings_, &ztSettings_, &ztSettings_};
    DMString devicePath_;
    std::mutex packedMutex_;  // across the read and the write of the packed byte
    ZTDeviceSettings* forwardTarget_ = &ztSettings_;
    HostCommandQuery query_;
    ActiveObjExt worker_;  // last: stopped and joined first
};
