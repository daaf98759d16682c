// What each system's side of the platform layer supplies to the shared part.
#pragma once

#include <cstdint>

namespace dm::platform::detail {
// The system's own version answer, without the test override.
bool systemVersion(uint32_t& major, uint32_t& minor);
}  // namespace dm::platform::detail
