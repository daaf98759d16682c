#include "frame/timing.h"

namespace dm {
namespace detail {
Timing timingInForce;
}  // namespace detail

const Timing& timing() { return detail::timingInForce; }
}  // namespace dm
