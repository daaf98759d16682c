// The device-events object: takes the host's input reports of one device,
// reassembles ZT packets, hands replies on to the waiting request and fires
// events to the subscribers of its ten observer lists.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "events/display_decoder.h"
#include "events/event_lists.h"
#include "events_interfaces.h"
#include "zt/session/reassembly.h"
#include "frame/active_obj.h"
#include "frame/interface_query.h"
#include "frame/lifeline.h"
#include "frame/live_objects.h"
#include "host_device.h"
#include "host_hid.h"

class BaseHostCommand2;
struct IAudioMixer;
class ZTPacket;
class ZTAddress;
using ZTAddressPtr = std::shared_ptr<ZTAddress>;
namespace dm::events {
struct UsageRow;
}
using ZTPacketPtr = std::shared_ptr<ZTPacket>;
class BaseDeviceEvents2;

namespace dm::test {
// Tests only (device_events_testseam.cpp, which the shipped library does not
// hold): returns once the object's worker has run every job posted before.
void drainWorker(BaseDeviceEvents2& events);
}  // namespace dm::test

class DeviceEventsQuery final : public IDeviceEventsQuery, public InterfaceQueryBase<IDeviceEvents> {
public:
    bool queryLinkQualityEvents(ILinkQualityEvents** out) override;                              // 0
    bool queryLinkQualityEventsCallback(ILinkQualityEventsCallback** out) override;              // 1
    bool queryAudioIntelligenceEvents(IAudioIntelligenceEvents** out) override;                  // 2
    bool queryAudioIntelligenceEventsCallback(IAudioIntelligenceEventsCallback** out) override;  // 3
    bool queryAudioSenseEvents(IAudioSenseEvents** out) override;                                // 4
    bool queryAudioSenseEventsCallback(IAudioSenseEventsCallback** out) override;                // 5
    bool queryMOCEventsExt(IMOCEventsExt** out) override;                                        // 6
    bool queryMOCEventsExtCallback(IMOCEventsExtCallback** out) override;                        // 7
    bool queryMOCEvents(IMOCEvents** out) override;                                              // 8
    bool queryMOCEventsCallback(IMOCEventsCallback** out) override;                              // 9
    bool queryMobilePresenceEvents(IMobilePresenceEvents** out) override;                        // 10
    bool queryHIDPipeEvents(IHIDPipeEvents** out) override;                                      // 11
    bool queryBaseEvents(IBaseEvents** out) override;                                            // 12
    bool queryDeviceEventsExt(IDeviceEventsExt** out) override;                                  // 13
    bool queryDeviceEvents(IDeviceEvents** out) override;                                        // 14
};

class BaseDeviceEvents2 : public IDeviceEventsDisposable,
                          public IDeviceEvents,
                          public IDeviceEventsExt,
                          public IBaseEvents,
                          public IMobilePresenceEvents,
                          public IMOCEvents,
                          public IHIDPipeEvents,
                          public IAudioSenseEvents,
                          public IAudioIntelligenceEvents,
                          public IMOCEventsExt,
                          public IDFUEvents,
                          public ILinkQualityEvents {
public:
    // Throws std::runtime_error "Getting host command failed!" when the
    // device's host command is missing or not this plug-in's own.
    explicit BaseDeviceEvents2(IDevice* device);
    virtual ~BaseDeviceEvents2();
    BaseDeviceEvents2(const BaseDeviceEvents2&) = delete;
    BaseDeviceEvents2& operator=(const BaseDeviceEvents2&) = delete;

    // IDeviceEventsDisposable
    void Release() override;                             // 0
    void AudioMixerIncreaseVolume() override;            // 1
    void AudioMixerDecreaseVolume() override;            // 2
    void AudioMixerMicrophoneMute(bool mute) override;   // 3
    void setVolumeLevel(float level) override;           // 4
    void* deletingDestructor(unsigned flags) override;   // 5

    // IDeviceEvents
    IDeviceEventsQuery* getInterfaceQuery() override;
    int regCbDeviceEvents(IDeviceEventsCallback* callback) override;
    int unregCbDeviceEvents(IDeviceEventsCallback* callback) override;
    int setInputReport(const uint8_t* report, uint32_t length) override;

    int regCbDeviceEventsExt(IDeviceEventsExtCallback* callback) override;
    int unregCbDeviceEventsExt(IDeviceEventsExtCallback* callback) override;
    int regCbBaseEvents(IBaseEventsCallback* callback) override;
    int unregCbBaseEvents(IBaseEventsCallback* callback) override;
    int regCbMobilePresenceEvents(IMobilePresenceEventsCallback* callback) override;
    int unregCbMobilePresenceEvents(IMobilePresenceEventsCallback* callback) override;
    int regCbMOCEvents(IMOCEventsCallback* callback) override;
    int unregCbMOCEvents(IMOCEventsCallback* callback) override;
    int regCbHIDPipeEvents(IHIDPipeEventsCallback* callback) override;
    int unregCbHIDPipeEvents(IHIDPipeEventsCallback* callback) override;
    int regCbAudioSenseEvents(IAudioSenseEventsCallback* callback) override;
    int unregCbAudioSenseEvents(IAudioSenseEventsCallback* callback) override;
    int regCbAudioIntelligenceEvents(IAudioIntelligenceEventsCallback* callback) override;
    int unregCbAudioIntelligenceEvents(IAudioIntelligenceEventsCallback* callback) override;
    int regCbMOCEventsExt(IMOCEventsExtCallback* callback) override;
    int unregCbMOCEventsExt(IMOCEventsExtCallback* callback) override;
    int regCbDFUEvents(IDFUEventsCallback* callback) override;
    int unregCbDFUEvents(IDFUEventsCallback* callback) override;
    int regCbLinkQualityEvents(ILinkQualityEventsCallback* callback) override;
    int unregCbLinkQualityEvents(ILinkQualityEventsCallback* callback) override;

    const dm::events::InputReportIds& reportIds() const { return reportIds_; }

    // The calls in progress: Release's end waits for the last one.
    dm::Lifeline& lifeline() { return *lifeline_; }
    std::shared_ptr<dm::Lifeline> sharedLifeline() const { return lifeline_; }
    // The worker's thread, which the end joins.
    bool endsOnOwnThread() { return worker_.onWorkerThread(); }

    friend void dm::test::drainWorker(BaseDeviceEvents2& events);

private:
    // A use of the host command; empty once the host has released it.
    dm::Held<BaseHostCommand2>::Use hostCommand() const { return hostCommand_.use(); }
    int dispatchZTEvent(const ZTPacketPtr& packet);                         // ZT events
    int handleVendorUsages(const uint8_t* report, uint32_t length);         // on/off usage differences
    void GetVersion(const uint8_t* report, uint32_t length);                // firmware-version report
    void HandleMOCReport(const uint8_t* report, uint32_t length);           // MOC report, length >= 3
    void HandleHeadsetCallStatus(const ZTPacket& packet);                   // ZT reply or event 0x0E22
    void ProcessMOCDisplayData(const uint8_t* report, uint32_t length);     // display messages
    void persistSerialNumber(int kind, const uint8_t* serialNumber);        // 16 bytes
    void announceToConnectedDevice(const ZTPacket& packet, BaseEventRecord& record);

    // Vendor-usage handlers: each reads the device through the host command
    // and fires its own record.
    void applyUsageRow(const dm::events::UsageRow& row, const uint8_t* report, uint32_t length);
    void GetDialPadKey(const uint8_t* report, uint32_t length);
    void MuteChanged();
    void MuteChanged(bool muted);
    void HeadsetQDStateChanged();
    void BTConnectionChanged();
    void InterfaceLinkChanged(int line);
    void RFLinkChanged();
    void RFLinkChanged(bool on);
    bool HasVolumeSync();
    void BatteryPowerChanged();
    void ConferenceHeadsetChanged();
    void VolumeLevelChanged();
    void HeadsetDockChanged();
    void HeadsetRangeChanged(int kind);
    void MobilePresenceChanged();
    void fireButton(int code);
    void fireBase(int code);
    void fireHeadsetState(const DeviceEventRecord& record);
    // MOC state records.
    void MOCMicrophoneChange(bool state);
    void MOCDTMFAck();
    void fireMOC(bool state, int mask);
    bool IsMobilePhoneZTAddress(const ZTPacket& packet, uint8_t port);
    // ZT events from the base and from the devices behind it.
    int notifyConnectedDeviceChange(const ZTPacket& packet, bool root);
    int onMuteAlertEvent(const ZTPacket& packet, bool root);
    int onPresenceSwitchEvent(const ZTPacket& packet, bool root);
    int onBatteryEvent(const ZTPacket& packet, bool root);
    void addConnectedDeviceFromEvent(const ZTPacket& packet, int flag);
    void onAudioIntelligenceEvent(const ZTPacket& packet);
    void onLinkQualityEvent(const ZTPacket& packet);
    // The connected device the address (a packet's source) names, found through
    // the host; `use` runs only when the host knows it. False without a device
    // manager.
    bool withConnectedDevice(const ZTAddressPtr& source, const std::function<void(IConnectedDevice&)>& use);

    void InitReportIDs();
    // The PC audio mixer, made and attached on first use in exclusive use;
    // runs use on it under mixerMutex_ when there is one.
    template <class Use>
    void withMixer(Use use);
    void InitAudioMixer();
    void endAudioMixer();
    int dispatchInputReport(const uint8_t* report, uint32_t length);
    int onZTFragment(const uint8_t* report, uint32_t length);
    int onZTReply(const ZTPacket& packet);
    int onHidPipeResponse(const uint8_t* report, uint32_t length);
    int onTolvaneResponse(const uint8_t* report, uint32_t length);
    void fireDfu(int kind, const uint8_t* bytes, uint32_t length);
    void fireGuid(const ZTPacket& packet);
    bool fromRoot(const ZTPacket& packet);

    // First: listeners hold it past the object's end.
    std::shared_ptr<dm::Lifeline> lifeline_ = std::make_shared<dm::Lifeline>();
    dm::LiveObject live_{this};                       // known as ours until just before the lifeline goes
    IDevice* device_;                                 // borrowed
    // The host may release it first: reached only through a use.
    dm::Held<BaseHostCommand2> hostCommand_;
    dm::events::ZTReassembly reassembly_{0};
    // The on/off usages last reported per input report id; input-report thread only.
    std::map<int, std::vector<uint16_t>> previousUsageLists_;
    dm::events::EventList<IDeviceEventsCallback> deviceEvents_;
    dm::events::EventList<IDeviceEventsExtCallback> deviceEventsExt_;
    dm::events::EventList<IBaseEventsCallback> baseEvents_;
    dm::events::EventList<IMobilePresenceEventsCallback> mobilePresenceEvents_;
    dm::events::EventList<IMOCEventsCallback> mocEvents_;
    dm::events::EventList<IAudioSenseEventsCallback> audioSenseEvents_;
    dm::events::EventList<IHIDPipeEventsCallback> hidPipeEvents_;
    dm::events::EventList<IAudioIntelligenceEventsCallback> audioIntelligenceEvents_;
    dm::events::EventList<ILinkQualityEventsCallback> linkQualityEvents_;
    dm::events::EventList<IDFUEventsCallback> dfuEvents_;
    IDeviceAttributes* attributes_ = nullptr;         // borrowed
    // Reached from the host thread and the input-report thread: made, called
    // and ended only under the mutex, which no callback runs inside.
    std::mutex mixerMutex_;
    IAudioMixer* mixer_ = nullptr;                    // owned
    dm::events::InputReportIds reportIds_;
    DeviceEventsQuery query_;
    std::shared_ptr<HidPipeDataDecode> displayDecoder_;  // with a HID-pipe report only
    ActiveObj worker_;  // last: stopped and joined before anything it may use goes
};
