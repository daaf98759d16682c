#include "frame/dllwrap.h"
#include "frame/exports.h"
#include "frame/xcptnet.h"
#include "hostcommand/host_command.h"

extern "C" IHostCommandDisposable* DM_CDECL GetHostCommand(IDevice* device) {
    DM_TRACE("GetHostCommand");
    // A constructor that throws gives null with the net's line; the wrapper
    // counts in only once the object is whole.
    return xcptnet([device]() -> IHostCommandDisposable* { return new DLLwrap<BaseHostCommand2>(device); });
}
