// The platform layer's parts that are the same on every system.
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/platform.h"
#include "platform/platform_detail.h"

namespace dm::platform {
namespace detail {
// Not used up by a failure: 1 fails each call with capacity 0, 2 each other call, until another
// value is stored.
std::atomic<int> failingLocaleCall{0};
// Held for reads and writes of fakedVersion, so major and minor come from the same fake.
std::mutex fakeMutex;
std::optional<std::pair<int, int>> fakedVersion;
}  // namespace detail

bool windowsVersion(uint32_t& major, uint32_t& minor) {
    {
        std::lock_guard<std::mutex> lock(detail::fakeMutex);
        if (detail::fakedVersion) {
            // Leaves before either output is written, as a failed system call does.
            if (detail::fakedVersion->first < 0) return false;
            major = static_cast<uint32_t>(detail::fakedVersion->first);
            minor = static_cast<uint32_t>(detail::fakedVersion->second);
            return true;
        }
    }
    return detail::systemVersion(major, minor);
}

}  // namespace dm::platform
