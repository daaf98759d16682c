// What a device says it supports: its commands, settings and events, kept per
// base (by device path) and per connected device.
#pragma once

#include <cstdint>
#include <set>

struct DeviceMetadata {
    std::set<uint16_t> events;
    std::set<uint16_t> commands;
    std::set<uint16_t> settings;
    std::set<uint8_t> bytes;  // the fourth list; kept, not consulted

    bool operator==(const DeviceMetadata&) const = default;
};
