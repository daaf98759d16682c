// Which listener GetDeviceListener creates for the host's name.
#pragma once

#include "dm_types.h"

namespace dm::listeners {

enum class ListenerKind { CallControl, Display };

// Display only for exactly "BaseDisplayDeviceListener2" (whole name,
// case-sensitive); null and every other name give call control. Reads the
// host's text no further than its first difference.
ListenerKind listenerKind(const DMChar* name);

}  // namespace dm::listeners
