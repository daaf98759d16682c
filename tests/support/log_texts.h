// Log lines of the plug-in that the tests of several files look for.
#pragma once

namespace dmtest {

// A host-command operation before the device's attributes were read.
inline constexpr const char* kNoAttributes = "DeviceAttributes are not initialized";

}  // namespace dmtest
