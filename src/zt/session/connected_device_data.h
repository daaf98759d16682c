// What a ZTTarget points to: the least the ZT core needs of a connected device.
// The connected-device code extends it.
#pragma once

#include <cstdint>
#include <memory>

#include "zt/session/metadata.h"
#include "zt_target.h"

// A device's metadata as it was at one moment. Never changed once made: new
// metadata replaces the snapshot, so targets made before keep the old one.
using MetadataSnapshot = std::shared_ptr<const DeviceMetadata>;

struct ZTConnectedDeviceData {
    std::shared_ptr<ZTAddress> address;  // destination of requests, key of its replies
    MetadataSnapshot metadata;           // the device's own; null lists nothing

    bool isCommandSupported(uint16_t id) const { return metadata && metadata->commands.count(id) != 0; }
    bool isSettingSupported(uint16_t id) const { return metadata && metadata->settings.count(id) != 0; }
};
