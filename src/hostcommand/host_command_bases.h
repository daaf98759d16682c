// The host-command object's nineteen interfaces in the host's base order, and
// the splitters that give slots sharing a name across two interfaces a body
// each. Every slot's body is BaseHostCommand2's or one of its parts'.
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
};
