// Bar count of a battery report: the device counts its level in steps from 0
// up to levelCount - 1.
#pragma once

#include <cstdint>
#include <optional>

namespace zt::settings {

// (level * 100 / (levelCount - 1)) / 25, truncating; a count of 0 gives the
// negative bars of a divisor of -1. A count of 1 has no divisor: nothing.
constexpr std::optional<int32_t> batteryBars(int32_t level, int32_t levelCount) {
    const int32_t divisor = levelCount - 1;
    if (divisor == 0) return std::nullopt;
    return (level * 100 / divisor) / 25;
}

}  // namespace zt::settings
