// What a ZTTarget points to: the least the ZT core needs of a connected device.
// The connected-device code extends it.
#pragma once

#include <cstdint>
#include <memory>

#include "zt/session/metadata.h"
#include "zt_target.h"

struct ZTConnectedDeviceData {
    std::shared_ptr<ZTAddress> address;  // destination of requests, key of its replies
    DeviceMetadata metadata;             // the device's own copy

    bool isCommandSupported(uint16_t id) const { return metadata.commands.count(id) != 0; }
    bool isSettingSupported(uint16_t id) const { return metadata.settings.count(id) != 0; }
};
