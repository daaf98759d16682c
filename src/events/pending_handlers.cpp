// Where the dispatch hands reports and packets that later parts of the events
// object decode (ZT events, vendor usages, MOC and firmware-version reports,
// display data, serial numbers, connected devices). Until then each is a
// no-op that leaves the result 0.
#include "events/device_events.h"

void BaseDeviceEvents2::persistSerialNumber(int, const uint8_t*) {}
