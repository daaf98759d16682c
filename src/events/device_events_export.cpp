#include "events/device_events.h"
#include "frame/dllwrap.h"
#include "frame/exports.h"
#include "frame/xcptnet.h"

extern "C" IDeviceEventsDisposable* DM_CDECL GetDeviceEvents(IDevice* device) {
    DM_TRACE("GetDeviceEvents");
    // A constructor that throws gives null with the net's line; the wrapper
    // counts in only once the object is whole.
    return xcptnet([device]() -> IDeviceEventsDisposable* { return new DLLwrap<BaseDeviceEvents2>(device); });
}
