// The battery bar count of a level among a device's levels: one formula for
// the battery setting (0x0A1A) and the battery event (0x0A1C), which carry the
// level and the level count alike.
#pragma once

#include <cstdint>
#include <optional>

namespace dm::zt {

// (level × 100 / (levelCount − 1)) / 25 in signed 32-bit arithmetic,
// truncating toward zero: 0 to 4 for a level within the count. A count of 0
// makes the divisor −1 and the bars negative, as computed. A count of 1 has no
// divisor: no bars; the setting answers a failure for it, while the event
// still fires, as a device with no charge to tell.
constexpr std::optional<int32_t> batteryBars(int32_t level, int32_t levelCount) {
    const int32_t divisor = levelCount - 1;
    if (divisor == 0) return std::nullopt;
    return level * 100 / divisor / 25;
}

}  // namespace dm::zt
