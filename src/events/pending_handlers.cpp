// Where the dispatch hands reports that a later part of the events object
// decodes (display data). Until then it is a no-op.
#include "events/device_events.h"

void BaseDeviceEvents2::ProcessMOCDisplayData(const uint8_t*, uint32_t) {}
