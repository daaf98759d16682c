/*
 * A per-thread nesting count tells whether the calling thread is inside a scope; scopes on other
 * threads don't count.
 */
#include "zt/session/input_thread.h"

namespace dm::zt {
namespace {
thread_local int inputReportDepth = 0;
}

bool onInputReportThread() { return inputReportDepth > 0; }

InputReportThreadScope::InputReportThreadScope() { ++inputReportDepth; }
InputReportThreadScope::~InputReportThreadScope() { --inputReportDepth; }

}  // namespace dm::zt
