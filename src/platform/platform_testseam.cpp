// The platform layer's test seams: built into the tests' library only, so
// the shipped library holds no code that throws these switches.
#include <mutex>

#include "platform/platform.h"
#include "platform/platform_detail.h"

namespace dm::platform::test {
void failLocaleCall(int which) { detail::failingLocaleCall.store(which); }

void fakeVersion(int major, int minor) {
    std::lock_guard<std::mutex> lock(detail::fakeMutex);
    detail::fakedVersion.emplace(major, minor);
}

void clearVersion() {
    std::lock_guard<std::mutex> lock(detail::fakeMutex);
    detail::fakedVersion.reset();
}
}  // namespace dm::platform::test
