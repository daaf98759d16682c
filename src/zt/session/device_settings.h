// The host side of the ZT protocol for one device: initialisation and version
// negotiation, fragmented sending, receipt and filing of packets, the
// request/reply exchanges and the device's metadata. The settings catalogue
// adds its accessors on top.
#pragma once

#include "frame/lifeline.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "frame/text.h"
#include "frame/timing.h"
#include "host_device.h"
#include "host_hid.h"
#include "zt/session/connected_device_data.h"
#include "zt/session/metadata.h"
#include "zt/wire/packet.h"
#include "zt/session/process_state.h"
#include "zt_settings_interfaces.h"

namespace dm::zt {
// The direction argument of setZTData and sendPacket.
constexpr int kDirectionReceive = 10;  // a reassembled packet from the device
constexpr int kDirectionSend = 11;     // a serialised packet for the device
}  // namespace dm::zt

namespace dm::test {
// Tests only: the next support query of any device throws inside its body.
void throwInNextSupportQuery();
}  // namespace dm::test

// X accessors that no interface table of the object carries; the host-command
// object runs them itself with an empty target.
struct IZTDirectAccessors {
    virtual int getExtendedRangeModeEnabledX(bool* enabled, ZTTarget target) = 0;
    virtual int setExtendedRangeModeEnabledX(bool enabled, ZTTarget target) = 0;
    virtual int getReconnectDistanceX(int* distance, ZTTarget target) = 0;
    virtual int setReconnectDistanceX(uint8_t distance, ZTTarget target) = 0;
    virtual int getOLIEnableX(bool* enabled, ZTTarget target) = 0;
    virtual int setOLIEnableX(int enabled, ZTTarget target) = 0;
};

// Not final: tests put a recording subclass behind the host-command object's
// forwarded slots.
class ZTDeviceSettings : public IZTSettings,
                               public IZTMetadata,
                               public IZTRequest,
                               public IZTResponse,
                               public IDeviceSettings,
                               public IAdvanceSettings,
                               public IHostCommandExt,
                               public IDeviceCookie,
                               public IZTCommands,
                               public IZTDirectAccessors {
public:
    // The instance a host-command object embeds: its owner destroys it, Release does not.
    explicit ZTDeviceSettings(IDevice* device);
    // An instance of its own on the heap, freed by Release.
    static ZTDeviceSettings* createStandalone(IDevice* device);
    virtual ~ZTDeviceSettings();
    ZTDeviceSettings(const ZTDeviceSettings&) = delete;
    ZTDeviceSettings& operator=(const ZTDeviceSettings&) = delete;

    // Set-up, negotiation and close.
    void Release() override;
    int InitDevice() override;
    int ExitDevice() override;
    void ZTEnable(bool enable) override;
    void* deletingDestructor(unsigned flags) override;
    bool isZTSupported();
    // The device's capabilities leave room for ZT fragments in its input report.
    bool hasZTInputRoom();
    int ZTHostVersionNegotiation(int* version, std::shared_ptr<ZTAddress> address);
    int ZTCloseSession(ZTTarget target);

    // Transport.
    int setZTData(int direction, const uint8_t* bytes, int length) override;
    int sendPacket(int direction, std::deque<uint8_t>& queue) override;
    int writeFragmentedReport(const uint8_t* bytes, size_t length);
    void responseIsReceived() override;
    bool isRootAddress(const ZTPacket& packet) const;

    // Exchanges.
    int RequestX(ZTPacket packet, ZTTarget target);
    int ResponseX(ZTPacket& packet, ZTTarget target);
    int FileTransferResponseX(ZTPacket& packet, ZTTarget target);
    int FileTransferNoResponseX(ZTPacket& packet, ZTTarget target);
    int TuningRequest(ZTPacket& packet, unsigned timeoutMs) override;
    int Request(ZTPacket packet) override;
    int Response(ZTPacket& packet) override;
    int FileTransferResponse(ZTPacket& packet) override;
    int FileTransferNoResponse(ZTPacket& packet) override;

    void addWaitingDevice();
    void removeWaitingDevice();
    bool isDeviceWaiting();

    // Holds the device in the waiting list for its lifetime.
    class DeviceWaitingAdder {
    public:
        explicit DeviceWaitingAdder(ZTDeviceSettings* settings) : settings_(settings) { settings_->addWaitingDevice(); }
        ~DeviceWaitingAdder() { settings_->removeWaitingDevice(); }
        DeviceWaitingAdder(const DeviceWaitingAdder&) = delete;
        DeviceWaitingAdder& operator=(const DeviceWaitingAdder&) = delete;

    private:
        ZTDeviceSettings* settings_;
    };

    // Metadata and support queries.
    int populateMetadata(const ZTPacket& packet);
    bool isCommandSupported(uint16_t id) override;
    bool isSettingSupported(uint16_t id) override;
    bool isEventSupported(uint16_t id) override;
    bool isSettingRegistered(uint16_t id) override;
    bool isCommandRegistered(uint16_t id) override;
    bool isEventRegistered(uint16_t id) override;
    bool isSettingSupportedAt(const ZTTarget& target, uint16_t id);
    bool isCommandSupportedAt(const ZTTarget& target, uint16_t id);

    // Connection technologies of the base.
    int getConnectionTechnologies(std::vector<uint8_t>& technologies, std::vector<uint8_t>& states,
                                  ZTTarget target) override;
    int populateConnectionTechnologies();
    int connectionTechnologyState(int technology, int* state);

    // Cookie operations: no effect.
    int Add(int unused1, int unused2, int unused3) override;
    int Remove(int unused) override;
    int reservedCookieOperation() override;

    // The settings catalogue.
#include "zt/settings/catalogue_slots.inc"

    // Catalogue X accessors that no table carries (zt/settings/); their short
    // forms are slots above.
    // Lines: ring, ring volume and bandwidth.
    int getVOIPRingX(int* value, ZTTarget target);
    int setVOIPRingX(int value, ZTTarget target);
    int getPSTNRingX(int* value, ZTTarget target);
    int setPSTNRingX(int value, ZTTarget target);
    int getMobileRingX(int* value, ZTTarget target);
    int setMobileRingX(int value, ZTTarget target);
    int getVOIPRingVolumeX(int* value, ZTTarget target);
    int setVOIPRingVolumeX(int value, ZTTarget target);
    int getPSTNRingVolumeX(int* value, ZTTarget target);
    int setPSTNRingVolumeX(int value, ZTTarget target);
    int getMobileRingVolumeX(int* value, ZTTarget target);
    int setMobileRingVolumeX(int value, ZTTarget target);
    int getVOIPBandwidthX(int* value, ZTTarget target);
    int setVOIPBandwidthX(int value, ZTTarget target);
    int getPSTNBandwidthX(int* value, ZTTarget target);
    int setPSTNBandwidthX(int value, ZTTarget target);
    int getMobileBandwidthX(int* value, ZTTarget target);
    int setMobileBandwidthX(int value, ZTTarget target);
    // Tones and acoustic protection.
    int getActiveCallRingX(int* value, ZTTarget target);
    int setActiveCallRingX(int value, ZTTarget target);
    int getAudioLimitX(int* limit, ZTTarget target);
    int setAudioLimitX(int limit, ZTTarget target);
    int getG616EnabledX(bool* enabled, ZTTarget target);
    int setG616EnabledX(bool enabled, ZTTarget target);
    int getExtendedRangeModeEnabledX(bool* enabled, ZTTarget target) override;
    int setExtendedRangeModeEnabledX(bool enabled, ZTTarget target) override;
    // Call handling.
    int getTWAPeriodX(int* period, ZTTarget target);
    int setTWAPeriodX(int period, ZTTarget target);
    int getOLIEnableX(bool* enabled, ZTTarget target) override;
    int setOLIEnableX(int enabled, ZTTarget target) override;
    int getOLIEnable(bool* enabled);
    int setOLIEnable(bool enabled);
    int getDialToneX(bool* enabled, ZTTarget target);
    int setDialToneX(bool enabled, ZTTarget target);
    int getAnswerOnDonX(bool* enabled, ZTTarget target);
    int setAnswerOnDonX(bool enabled, ZTTarget target);
    int getAutoTransferX(int* value, ZTTarget target);
    int setAutoTransferX(int value, ZTTarget target);
    int getLockHookswitchX(int* value, ZTTarget target);
    int setLockHookswitchX(int value, ZTTarget target);
    int getAutoPauseX(int* value, ZTTarget target);
    int setAutoPauseX(int value, ZTTarget target);
    int getVoicePromptX(int* value, ZTTarget target);
    int setVoicePromptX(int value, ZTTarget target);
    int getActiveCallAudioOnDoffX(int* value, ZTTarget target);
    int setActiveCallAudioOnDoffX(int value, ZTTarget target);
    // Product names.
    int getProductNameX(DMChar* buffer, unsigned capacity, ZTTarget target);
    int getProductName2X(DMChar* buffer, unsigned capacity, ZTTarget target);
    // Call control and line state.
    int callAnswerX(ZTTarget target);
    int callEndX(ZTTarget target);
    int RedialX(ZTTarget target);
    int MakeCallX(const DMChar* number, uint32_t reserved, ZTTarget target);
    int isVOIPSupportedX(bool* supported, ZTTarget target);
    int isPSTNSupportedX(bool* supported, ZTTarget target);
    int isMobileSupportedX(bool* supported, ZTTarget target);
    int setAudioTransmitGainX(uint16_t gain, ZTTarget target);
    // Acoustic exposure reporting.
    int getAALAcousticIncidentReportingEnableX(bool* enabled, ZTTarget target);
    int setAALAcousticIncidentReportingEnableX(bool enabled, ZTTarget target);
    int getAALAcousticIncidentReportingThresholdsX(int16_t* level, uint16_t* second, ZTTarget target);
    int setAALAcousticIncidentReportingThresholdsX(int16_t level, uint16_t second, ZTTarget target);
    int getAALTWAReportingEnableX(bool* enabled, ZTTarget target);
    int setAALTWAReportingEnableX(bool enabled, ZTTarget target);
    int getAALTWAReportingTimePeriodX(uint32_t* period, ZTTarget target);
    int setAALTWAReportingTimePeriodX(uint32_t period, ZTTarget target);
    // Device modes and power.
    int getModelIDX(uint16_t* modelId, ZTTarget target);
    int getQuickraiseEnabledX(bool* enabled, ZTTarget target);
    int setQuickraiseEnabledX(int enabled, ZTTarget target);
    int setDevicePowerStateX(const uint8_t& state, ZTTarget target);
    int getDevicePowerStateX(const uint8_t& selector, uint16_t* state, ZTTarget target);
    int getOTADFUReadyX(bool* ready, ZTTarget target);
    // Bluetooth.
    int getA2DPEnabledX(bool* enabled, ZTTarget target);
    int setA2DPEnabledX(bool enabled, ZTTarget target);
    // Battery and headset state.
    int getBatteryLevelX(int* bars, ZTTarget target);
    int getBatteryInfoX(int* bar, int* value, int* chargeState, int* level, int* levelAgain, int* levelCount,
                        ZTTarget target);
    int getBatteryInfoX(int* bar, int* value, int* chargeState, int* level, ZTTarget target);
    int getBatteryInfoX(int* bar, int* value, int* chargeState, ZTTarget target);
    int getHeadsetCallStatusX(ZTTarget target);
    int getHeadsetStateX(int* state, ZTTarget target);
    // Partitions and language.
    int getPartitionInfoX(uint16_t* partition, uint16_t* second, uint16_t* third, uint16_t* fourth, ZTTarget target);
    int removePartitionX(const uint16_t& partition, ZTTarget target);
    int setTargetPartitionX(const uint16_t& partition, ZTTarget target);
    int getTargetPartitionX(uint16_t* partition, ZTTarget target);
    int mountPartitionX(const uint16_t& first, const uint16_t& second, const uint16_t& third, ZTTarget target);
    int setLanguageX(uint16_t language, ZTTarget target);
    int getLanguageX(uint16_t* language, ZTTarget target);
    // Headset tones, mute settings and base commands.
    int getVolumeToneX(int* tone, ZTTarget target);
    int setVolumeToneX(int tone, ZTTarget target);
    int setAutoMuteCallX(bool enabled, ZTTarget target);
    int getAutoMuteCallX(bool* enabled, ZTTarget target);
    int setMuteAlertX(int first, int second, ZTTarget target);
    int getMuteAlertX(int* first, int* second, ZTTarget target);
    int getMuteToneX(int* tone, ZTTarget target);
    int setMuteToneX(int tone, ZTTarget target);
    int restoreDefaultSettingsX(ZTTarget target);
    int clearDeviceListX(ZTTarget target);
    int setSingleRemoteLockX(const bool& lock, ZTTarget target);
    // Sidetone (link quality, vibration and ANC are table slots).
    int getSidetoneVolumeX(int* level, ZTTarget target);
    int setSidetoneVolumeX(int level, ZTTarget target);
    // Tone, prompt, button and mute-tone modes.
    int getNotificationTonesModeX(bool* enabled, ZTTarget target);
    int setNotificationTonesModeX(bool enabled, ZTTarget target);
    int getConnectivityPromptModeX(int* mode, ZTTarget target);
    int setConnectivityPromptModeX(int mode, ZTTarget target);
    int getCallAnnouncementPromptModeX(bool* enabled, ZTTarget target);
    int setCallAnnouncementPromptModeX(bool enabled, ZTTarget target);
    int getVolumeChangePromptModeX(int* mode, ZTTarget target);
    int setVolumeChangePromptModeX(int mode, ZTTarget target);
    int getPowerChangePromptModeX(int* mode, ZTTarget target);
    int setPowerChangePromptModeX(int mode, ZTTarget target);
    int getCallOnHoldPromptModeX(bool* enabled, ZTTarget target);
    int setCallOnHoldPromptModeX(bool enabled, ZTTarget target);
    int getIndependentVolumeControlEnabledX(bool* enabled, ZTTarget target);
    int setIndependentVolumeControlEnabledX(bool enabled, ZTTarget target);
    int getBatteryInfoPromptX(bool* enabled, ZTTarget target);
    int setBatteryInfoPromptX(bool enabled, ZTTarget target);
    int getBTConnectionIndicationPromptX(int* mode, ZTTarget target);
    int setBTConnectionIndicationPromptX(int mode, ZTTarget target);
    int getSmartButtonBehaviorX(int* behavior, ZTTarget target);
    int setSmartButtonBehaviorX(int behavior, ZTTarget target);
    int getMuteToneBehaviorX(int* behavior, ZTTarget target);
    int setMuteToneBehaviorX(int behavior, ZTTarget target);
    int getMuteToneNewOnOffX(bool* enabled, ZTTarget target);
    int setMuteToneNewOnOffX(bool enabled, ZTTarget target);
    int getSpkphMuteReminderModeX(int* mode, ZTTarget target);
    int setSpkphMuteReminderModeX(int mode, ZTTarget target);
    // Speaker tracking and Bluetooth security.
    int getSpeakerTrackingX(bool* enabled, ZTTarget target);
    int setSpeakerTrackingX(bool enabled, ZTTarget target);
    int getSpeakerTrackingModeX(int* mode, ZTTarget target);
    int setSpeakerTrackingModeX(int mode, ZTTarget target);
    int getBTPermissionX(bool* enabled, ZTTarget target);
    int setBTPermissionX(bool enabled, ZTTarget target);
    int getBTPermissionModeX(bool* mode, ZTTarget target);
    int setBTPermissionModeX(bool mode, ZTTarget target);
    int getBTSecureConnectionX(bool* enabled, ZTTarget target);
    int setBTSecureConnectionX(bool enabled, ZTTarget target);
    int getClearTrustedDeviceListX(bool* flag, ZTTarget target);
    int setClearTrustedDeviceListX(bool flag, ZTTarget target);
    int getStandbyDisconnectBluetoothX(bool* enabled, ZTTarget target);
    int setStandbyDisconnectBluetoothX(bool enabled, ZTTarget target);
    // Daisy chain and audio.
    int getDaisyChainAudioX(int* mode, ZTTarget target);
    int setDaisyChainAudioX(int mode, ZTTarget target);
    int getAutoReconnectDaisyChainX(bool* enabled, ZTTarget target);
    int setAutoReconnectDaisyChainX(bool enabled, ZTTarget target);
    int getEqualizerX(int* equalizer, ZTTarget target);
    int setEqualizerX(int equalizer, ZTTarget target);
    int getTxAudioLevelMeterX(bool* enabled, ZTTarget target);
    int setTxAudioLevelMeterX(bool enabled, ZTTarget target);
    int getAllCallAnnouncementX(bool* enabled, ZTTarget target);
    int setAllCallAnnouncementX(bool enabled, ZTTarget target);
    // Device file system (the short forms are slots above).
    int OpenFileForReadX(const char* name, uint32_t first, uint32_t second, uint32_t* handle, ZTTarget target);
    int OpenFileForWriteX(const char* name, uint32_t first, uint32_t second, uint32_t* handle, ZTTarget target);
    int CloseFileX(uint32_t handle, ZTTarget target);
    int CloseFileWithCRCX(uint32_t handle, uint32_t crc, ZTTarget target);
    int ReadNextBlockX(uint32_t handle, ZTTarget target);
    int WriteNextBlockX(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count, ZTTarget target);
    int WriteNextBlockNoAckX(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count,
                             ZTTarget target);
    int queryFileValueX(uint32_t handle, uint32_t* value, ZTTarget target);
    int ResetFileSystemX(ZTTarget target);
    int OpenQuibFileForWriteX(const char* name, uint32_t first, uint32_t second, uint32_t* handle,
                              ZTTarget target);
    int OpenQuibFileForReadX(const char* name, uint32_t first, uint32_t second, uint32_t* handle, ZTTarget target);
    int CloseQuibFileX(uint32_t handle, ZTTarget target);
    int WriteNextQuibBlockX(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count,
                            ZTTarget target);
    // Base identity and versions.
    int getInkmarkSerialNumberX(uint8_t* buffer, uint32_t* length, ZTTarget target);
    int getInkmarkBuildCodeX(uint8_t* buffer, uint32_t* length, ZTTarget target);
    DMString getFirmwareVersionX(ZTTarget target);
    int getStackVersionX(uint8_t* first, uint16_t* second, uint16_t* third, ZTTarget target);
    int getDeviceTextX(DMChar* buffer, uint32_t size, ZTTarget target);
    // Run directly by the host-command object.
    int getReconnectDistanceX(int* distance, ZTTarget target) override;
    int setReconnectDistanceX(uint8_t distance, ZTTarget target) override;

    // Voice prompts and call-handling preferences.
    int getCallerNameAnnouncementX(bool* enabled, ZTTarget target);
    int setCallerNameAnnouncementX(bool enabled, ZTTarget target);
    int getMuteOffVoicePromptX(bool* enabled, ZTTarget target);
    int setMuteOffVoicePromptX(bool enabled, ZTTarget target);
    int getMutePromptIntervalX(uint16_t* interval, ZTTarget target);
    int setMutePromptIntervalX(uint16_t interval, ZTTarget target);
    int getSupportedLanguagesX(uint16_t* languages, uint32_t* count, ZTTarget target);
    int getSCOToneX(bool* enabled, ZTTarget target);
    int setSCOToneX(bool enabled, ZTTarget target);
    int getWearingSensorEnabledX(bool* enabled, ZTTarget target);
    int setWearingSensorEnabledX(bool enabled, ZTTarget target);
    // Signal strength.
    int setSignalStrengthEventsX(SignalStrengthConfiguration configuration, ZTTarget target);
    int getCurrentSignalStrengthEventsX(uint8_t selector, uint8_t* first, uint8_t* second, int* state,
                                        ZTTarget target);
    // Identity.
    int getUSBPIDX(uint16_t* productId, ZTTarget target);
    int getMorelGUIDX(uint8_t* buffer, uint32_t* length, ZTTarget target);
    // Feature lock and Talkweave reporting.
    int getTalkweaveReportingEnableX(bool* enabled, ZTTarget target);
    int setTalkweaveReportingEnableX(bool enabled, ZTTarget target);
    int getTalkweaveReportingTimePeriodX(uint16_t* period, ZTTarget target);
    int setTalkweaveReportingTimePeriodX(uint16_t period, ZTTarget target);
    int getFeatureLockMaskX(uint16_t* buffer, uint32_t* count, ZTTarget target);
    int getFeatureLockX(uint16_t* buffer, uint32_t* count, ZTTarget target);
    int setFeatureLockX(const uint16_t* list, int32_t count, ZTTarget target);

    std::shared_ptr<ZTAddress> getRootAddress() const;
    // Packets filed for a connected device and not claimed yet.
    size_t storedPacketCount(const ZTAddressPtr& address) const;
    const DMString& getDevicePath() const { return devicePath; }
    IDevice* getHostDevice() const { return hostDevice; }

    // How an exchange judges a packet it finds.
    struct Verdict {
        bool isReply = false;
        int result = 1;
        bool handBack = false;  // the reply replaces the caller's packet
    };

    // Newest packets kept per connected-device address; older unclaimed ones are dropped.
    static constexpr size_t kMaxPacketsPerAddress = 32;
    // Source addresses kept at once; a new one pushes out the one heard from longest ago.
    static constexpr size_t kMaxAddresses = 64;

public:
    // The owner whose end waits for an exchange in progress (its lifeline
    // outlives this object); none for an object of its own.
    void setLifeline(dm::Lifeline* line) { lifeline_ = line; }

private:
    dm::Lifeline::Use inUse() { return lifeline_ ? lifeline_->enter() : dm::Lifeline::Use(); }
    struct FiledPackets {
        std::vector<ZTPacket> packets;  // in arrival order
        uint64_t lastStore = 0;         // connectedStores when the newest came
    };
    using PacketsByAddress = std::unordered_map<ZTAddressPtr, FiledPackets, ZTAddressHash, ZTAddressEqual>;

    // The two branches of ZTHostVersionNegotiation after the request went out,
    // the caller holding responseMutex, and the agreement step they share.
    int negotiateWithBase(int* version, std::unique_lock<dm::zt::ResponseMutex>& response, uint64_t seen);
    int negotiateBehindBase(int* version, const std::shared_ptr<ZTAddress>& address,
                            std::unique_lock<dm::zt::ResponseMutex>& response, uint64_t seen);
    static int agreeVersion(const ZTPacket& reply, int* version);

    // Whether the base's metadata lists the identifier in the given set.
    bool listedInMetadata(std::set<uint16_t> DeviceMetadata::*list, uint16_t id);

    struct ExchangeRules;
    int exchange(ZTPacket& packet, const ZTTarget& target, const ExchangeRules& rules);
    // The tests every exchange makes before it takes deviceOperationMutex; a
    // value means the exchange ends with it. One that waits for a reply is
    // refused on the input-report thread.
    std::optional<int> prepareExchange(const char* function, const char* disabledLine, bool waits);

    // Stores filed so far for the base (per path) or for its connected devices
    // (per object); a change means something new arrived. The caller holds
    // receivedPacketsMutex.
    uint64_t storeCount(bool root) const;
    // Waits on the response condition (the caller holds responseMutex once)
    // until the count moves past seen or the time is up; true when it moved.
    bool waitForStore(std::unique_lock<dm::zt::ResponseMutex>& lock, bool root, uint64_t seen, dm::Millis limit);
    uint64_t lockedStoreCount(bool root) const;

    // False when the packet does not fit the ZT format; nothing may be sent then.
    static bool serialize(const ZTPacket& packet, std::deque<uint8_t>& queue);
    void fileReceived(ZTPacket packet);

    IDevice* hostDevice;
    DMString devicePath;
    uint8_t ztReportId = 0;
    bool ztReportPresent = false;
    IReport* ztOutputReport = nullptr;
    std::shared_ptr<ZTAddress> rootAddress;
    std::map<int, int> connectionTechnologies;
    std::mutex connectionTechnologiesMutex;
    PacketsByAddress packetsByAddress;  // receivedPacketsMutex
    uint64_t connectedStores = 0;       // receivedPacketsMutex
    int protocolVersion = 0;
    std::mutex sendMutex;  // one packet's fragments at a time on the output report
    std::vector<uint8_t> fragmentBuffer;  // sendMutex
    // The condition of this device path's packets (shared with any other object of the same path).
    dm::zt::ResponseSignal* responseReceived = nullptr;
    bool standalone_ = false;
    dm::Lifeline* lifeline_ = nullptr;  // the owner's: an exchange in progress keeps it alive
};
