// ZT types that the interfaces name; the codec and the session code define them.
#pragma once

#include <memory>

class ZTPacket;
class ZTAddress;

// A connected device's metadata snapshot and address; empty target = the base itself.
struct ZTConnectedDeviceData;
using ZTTarget = std::shared_ptr<ZTConnectedDeviceData>;
