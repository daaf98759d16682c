#include "frame/lifeline.h"

#include <exception>
#include <utility>

#include "frame/library_thread.h"
#include "frame/log.h"

namespace dm {

void Lifeline::end(std::function<void()> ending, OwnThread ownThread) {
    if (asked_.exchange(true)) return;
    ending_ = std::move(ending);
    ownThread_ = std::move(ownThread);
    uint32_t seen = state_.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        // No use held: the end is decided at once, in the same step.
        next = seen < kOneUse ? (seen | kEnding | kDone) : (seen | kEnding);
    } while (!state_.compare_exchange_weak(seen, next, std::memory_order_acq_rel));
    if ((next & kDone) && !(seen & kDone)) finish();
}

void Lifeline::leave() {
    uint32_t seen = state_.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        // The last use of an ending object decides the end in the same step
        // that lets go of it, so no use can slip in between.
        next = seen == (kOneUse | kEnding) ? (kEnding | kDone) : seen - kOneUse;
    } while (!state_.compare_exchange_weak(seen, next, std::memory_order_acq_rel));
    if ((next & kDone) && !(seen & kDone)) finish();
}

void Lifeline::finish() {
    // The end may destroy this lifeline with its object: both are moved out first.
    std::function<void()> ending = std::move(ending_);
    OwnThread ownThread = std::move(ownThread_);
    if (!ending) return;
    if (!ownThread || !ownThread()) {
        ending();
        return;
    }
    // A thread the end joins cannot run it: a library thread does, counted
    // until it has run, so CanUnload waits for it.
    try {
        startLibraryThread(std::move(ending)).detach();
    } catch (const std::exception&) {
        // Left alive rather than joining its own thread; CanUnload stays 0.
        logLine(2, "The object's end could not be handed to a thread of its own", "Lifeline::finish");
    }
}

void Lifeline::afterEnd(std::function<void()> then) {
    {
        std::lock_guard<std::mutex> lock(afterMutex_);
        if (!ran_) {
            after_.push_back(std::move(then));
            return;
        }
    }
    then();
}

void Lifeline::endRan() {
    std::vector<std::function<void()>> after;
    {
        std::lock_guard<std::mutex> lock(afterMutex_);
        ran_ = true;
        after.swap(after_);
    }
    for (auto& then : after) {
        then();
        then = nullptr;  // what it holds goes now, in order
    }
}

}  // namespace dm
