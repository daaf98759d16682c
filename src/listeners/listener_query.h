// The query object of both listeners (IDeviceListener slot 0): each slot casts
// the listener at run time to one of its optional interfaces.
#pragma once

#include "frame/interface_query.h"
#include "listener_interfaces.h"

class DeviceListenerQuery final : public IDeviceListenerQuery, public InterfaceQueryBase<IDeviceListener> {
public:
    bool queryLarkspurListener(void** out) override { return castTo<ILarkspurListener>(out); }
    bool queryDisplayDeviceListener(void** out) override { return castTo<IDisplayDeviceListener>(out); }
    bool queryDeviceListener(void** out) override {
        IDeviceListener* listener = nullptr;
        const bool found = ownerInterface(&listener);
        if (out) *out = listener;
        return found && out;
    }

private:
    template <class T>
    bool castTo(void** out) {
        if (!out) return false;
        T* found = nullptr;
        castOwner(&found);
        *out = found;
        return found != nullptr;
    }
};
