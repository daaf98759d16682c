#include "frame/timing.h"

#include <atomic>

namespace dm {
namespace {
Timing defaults;
Timing current;
}  // namespace

const Timing& timing() { return current; }

namespace test {
void setTiming(const Timing& values) { current = values; }
void resetTiming() { current = defaults; }
}  // namespace test
}  // namespace dm
