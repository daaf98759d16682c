// The interfaces the plug-in reaches by a cast of an object the host hands in.
#pragma once

#include "events_interfaces.h"
#include "host_device.h"
#include "hostcommand_interfaces.h"
#include "platform/host_cast.h"
#include "settings_interfaces.h"

namespace dm::platform {
DM_HOST_TYPE_NAME(IDeviceExt);
DM_HOST_TYPE_NAME(IDeviceExtInternal);
DM_HOST_TYPE_NAME(IHostCommand);
DM_HOST_TYPE_NAME(IHostCommandExt);
DM_HOST_TYPE_NAME(IHostCommandInternal);
DM_HOST_TYPE_NAME(IVOIPCall);
DM_HOST_TYPE_NAME(IDeviceSettings);
DM_HOST_TYPE_NAME(IDeviceEventsExt);
DM_HOST_TYPE_NAME(IBaseEvents);
DM_HOST_TYPE_NAME(IMobilePresenceEvents);
DM_HOST_TYPE_NAME(IHIDPipeEvents);
}  // namespace dm::platform
