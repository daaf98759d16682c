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
    // IHostCommandInternal2
    // IMOCCommand
    bool reservedMOC13() override { return false; }  // 13
    int reservedMOC14(int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 14
    bool reservedMOC15() override { return false; }  // 15
    int reservedMOC16(int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 16
    // IMOCCommandExt
    bool reservedMOCExt3() override { return false; }  // 3
    bool reservedMOCExt4() override { return false; }  // 4
    bool reservedMOCExt5() override { return false; }  // 5
    // IPeripheralDevice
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
    int getOTAEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 36
    int setOTAEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 37
    int getQuickraiseEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 38
    int setQuickraiseEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 39
    int getPowerMode(int* /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 40
    int setPowerMode(int /*mode*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 41
    int getPhoneLine(int* /*line*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 48
    int setPhoneLine(int /*line*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 49
    int getBTInterfaceEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 50
    int setBTInterfaceEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 51
    int getBTAutoConnectEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 52
    int setBTAutoConnectEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 53
    int getACLPollingEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 55
    int setACLPollingEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 56
    int getBTVoiceCommandEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 57
    int setBTVoiceCommandEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 58
    int getA2DPEnabled(bool* /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 62
    int setA2DPEnabled(bool /*enabled*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 63
    // IAdvanceSettings
    // IDeviceSettingsExt
    // IDeviceExtendedInfo
    // IHostCommandExt
    // IDSPTuningCommand
    // IATDCommand
    int reservedATD6(int /*unused*/) override { return DM_RESULT_NOT_SUPPORTED; }  // 6
    // IHostCommandOption
};
