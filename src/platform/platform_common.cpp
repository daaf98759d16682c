// The platform layer's parts that are the same on every system.
#include <mutex>
#include <optional>
#include <utility>

#include "platform/platform.h"
#include "platform/platform_detail.h"

namespace dm::platform {
namespace {
std::mutex fakeMutex;
std::optional<std::pair<int, int>> fakedVersion;
}  // namespace

bool windowsVersion(uint32_t& major, uint32_t& minor) {
    {
        std::lock_guard<std::mutex> lock(fakeMutex);
        if (fakedVersion) {
            if (fakedVersion->first < 0) return false;
            major = static_cast<uint32_t>(fakedVersion->first);
            minor = static_cast<uint32_t>(fakedVersion->second);
            return true;
        }
    }
    return detail::systemVersion(major, minor);
}

namespace test {
void fakeVersion(int major, int minor) {
    std::lock_guard<std::mutex> lock(fakeMutex);
    fakedVersion.emplace(major, minor);
}
void clearVersion() {
    std::lock_guard<std::mutex> lock(fakeMutex);
    fakedVersion.reset();
}
}  // namespace test

}  // namespace dm::platform
