#include "frame/observable.h"

namespace detail {
namespace {
// The subscriber calls this thread is inside, innermost first.
thread_local call_frame* innermostCall = nullptr;
}  // namespace

call_frame::call_frame(const subscription_flags* flags) : flags_(flags), outer_(innermostCall) {
    innermostCall = this;
}

call_frame::~call_frame() { innermostCall = outer_; }

bool is_calling(const subscription_flags* flags) {
    for (const call_frame* f = innermostCall; f; f = f->outer_)
        if (f->flags_ == flags) return true;
    return false;
}
}  // namespace detail

namespace dm {
int translateSubscribeResult(int listResult) {
    switch (listResult) {
        case 0: return DM_RESULT_ILLEGAL_ARGUMENT;
        case 1: return DM_RESULT_NOT_FOUND;
        case 4: return DM_RESULT_SUCCESS;
        default: return DM_RESULT_FAIL;
    }
}
}  // namespace dm
