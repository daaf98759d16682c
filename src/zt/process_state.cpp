#include "zt/process_state.h"

#include "zt/controller.h"

namespace dm::zt {
namespace {
// One object, so its members are built in declaration order and torn down in reverse.
ProcessState processState;
}  // namespace

ProcessState& state() { return processState; }
}  // namespace dm::zt
