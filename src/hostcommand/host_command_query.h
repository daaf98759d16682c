// The host-command object's interface query (slot 0 of IHostCommand).
#pragma once

#include "frame/interface_query.h"
#include "hostcommand_interfaces.h"

// Maps each query slot to an interface of the owning object. The castOwner targets are all bases
// of HostCommandSlots, some through a splitter such as ATDCommandSlots, so dropping a base there
// means changing its slot here. IHostCommandQuery fixes the slot order; reordering these overrides
// does not move a slot.
class HostCommandQuery : public IHostCommandQuery, public InterfaceQueryBase<IHostCommand> {
public:
    bool queryZTCommandInternal(IZTCommandInternal** out) override { return castOwner(out); }
    bool queryAdvanceSettingsExt(IAdvanceSettingsExt** out) override { return castOwner(out); }
    bool queryHostCommandOption(IHostCommandOption** out) override { return castOwner(out); }
    bool queryDeviceExtendedInfo(IDeviceExtendedInfo** out) override { return castOwner(out); }
    bool queryDeviceSettingsExt(IDeviceSettingsExt** out) override { return castOwner(out); }
    // HostCommandSlots does not have this interface among its bases, nor IMarsilCommand or
    // IExtendedVersion, so these three answer none.
    bool queryAudioSense(IAudioSense** out) override { return none(out); }
    bool queryVOIPCall(IVOIPCall** out) override { return castOwner(out); }
    bool queryATDCommand(IATDCommand** out) override { return castOwner(out); }
    bool queryMarsilCommand(IMarsilCommand** out) override { return none(out); }
    bool queryMOCCommandExt(IMOCCommandExt** out) override { return castOwner(out); }
    bool queryMOCCommand(IMOCCommand** out) override { return castOwner(out); }
    bool queryAdvanceSettings(IAdvanceSettings** out) override { return castOwner(out); }
    bool queryDeviceSettings(IDeviceSettings** out) override { return castOwner(out); }
    bool queryHostCommandExt(IHostCommandExt** out) override { return castOwner(out); }
    bool queryDisplayDeviceCommand(IDisplayDeviceCommand** out) override { return castOwner(out); }
    bool queryExtendedVersion(IExtendedVersion** out) override { return none(out); }
    // IHostCommand is the type InterfaceQueryBase is instantiated with, so this slot uses
    // ownerInterface instead of a cast to another interface.
    bool queryHostCommand(IHostCommand** out) override { return ownerInterface(out); }
};
