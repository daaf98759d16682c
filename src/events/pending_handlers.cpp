// Where the dispatch hands reports and packets that later parts of the events
// object decode (ZT events, vendor usages, MOC and firmware-version reports,
// display data, connected devices). Until then each is a
// no-op that leaves the result 0.
#include "events/device_events.h"

int BaseDeviceEvents2::dispatchZTEvent(const ZTPacketPtr&) { return 0; }
int BaseDeviceEvents2::handleVendorUsages(const uint8_t*, uint32_t) { return 0; }
void BaseDeviceEvents2::GetVersion(const uint8_t*, uint32_t) {}
void BaseDeviceEvents2::HandleMOCReport(const uint8_t*, uint32_t) {}
void BaseDeviceEvents2::HandleHeadsetCallStatus(const ZTPacket&) {}
void BaseDeviceEvents2::ProcessMOCDisplayData(const uint8_t*, uint32_t) {}
void BaseDeviceEvents2::announceToConnectedDevice(const ZTPacket&, BaseEventRecord&) {}
