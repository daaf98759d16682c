#include "frame/dllwrap.h"
#include "frame/exports.h"
#include "frame/xcptnet.h"
#include "listeners/device_listener.h"
#include "listeners/display_listener.h"
#include "listeners/listener_name.h"

extern "C" IDeviceListenerDisposable* DM_CDECL GetDeviceListener(IDevice* device, const DMChar* name) {
    DM_TRACE("GetDeviceListener");
    // A constructor that throws gives null with the net's line; the wrapper
    // counts in only once the object is whole.
    return xcptnet([device, name]() -> IDeviceListenerDisposable* {
        switch (dm::listeners::listenerKind(name)) {
            case dm::listeners::ListenerKind::Display:
                return new DLLwrap<BaseDisplayDeviceListener2>(device);
            case dm::listeners::ListenerKind::CallControl:
                break;
        }
        return new DLLwrap<BaseDeviceListener2>(device);
    });
}
