// The timing table's test seam: built into the tests' library only, so the
// shipped library holds no code that changes a wait or a limit.
#include "frame/timing.h"

namespace dm::test {
void setTiming(const Timing& values) { detail::timingInForce = values; }
void resetTiming() { detail::timingInForce = Timing{}; }
}  // namespace dm::test
