// The host-command slots that only hand the call to the embedded ZT object:
// each row of forwarded_slots.inc becomes one override here. A forwarder keeps
// no state and writes no line; it runs the ZT operation inside the exception
// net (the traced operation has its own) and returns its status unchanged.
//
// To forward another slot, add its row to forwarded_slots.inc.
#pragma once

#include <utility>

#include "frame/xcptnet.h"
#include "hostcommand/settings_facade_slots.h"
#include "zt/session/device_settings.h"

// The status of IAdvanceSettingsExt's four reserved slots.
inline constexpr int kReservedAdvanceSettingExtResult = 9;

class ForwardedSlots : public SettingsFacadeSlots {
public:
#define DM_FORWARD(INTERFACE, SLOT, METHOD, PARAMETERS, OPERATION, ARGUMENTS) \
    int METHOD PARAMETERS override { return forward(&OPERATION, [&](auto& zt, auto op) { return (zt.*op) ARGUMENTS; }); }
#include "hostcommand/forwarded_slots.inc"
#undef DM_FORWARD

    // Reserved: one body, nothing forwarded.
    int reservedAdvanceSettingExt4(int) override { return kReservedAdvanceSettingExtResult; }
    int reservedAdvanceSettingExt5(int) override { return kReservedAdvanceSettingExtResult; }
    int reservedAdvanceSettingExt6(int) override { return kReservedAdvanceSettingExtResult; }
    int reservedAdvanceSettingExt7(int) override { return kReservedAdvanceSettingExtResult; }

protected:
    // The object the rows reach: the embedded ZT object, or a stand-in.
    virtual ZTDeviceSettings& forwardTarget() = 0;

private:
    // Calls op on the target's interface that declares it.
    template <class Interface, class Signature, class Call>
    int forward(Signature Interface::*op, Call call) {
        const auto inCall = enterSlot();
        return DM_xcptnet([&] { return call(static_cast<Interface&>(forwardTarget()), op); });
    }
};
