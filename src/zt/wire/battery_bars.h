// The battery bar count of a level among a device's levels, as the battery
// setting and the battery event report it.
#pragma once

namespace dm::zt {

// (level × 100 / (levels − 1)) / 25, truncating. A device with a single level
// would divide by zero: its quotient counts as 0.
constexpr int batteryBars(int level, int levels) {
    const int divisor = levels - 1;
    const int percent = divisor == 0 ? 0 : level * 100 / divisor;
    return percent / 25;
}

}  // namespace dm::zt
