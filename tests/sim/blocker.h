// A job or callback that tells when it has started, then waits to be let go:
// holds another thread inside a call for as long as a test needs.
#pragma once

#include <functional>
#include <latch>

namespace sim {

struct Blocker {
    // The call: signals entered, waits for release, then runs the tail.
    std::function<void()> call(std::function<void()> tail = nullptr) {
        return [this, tail] {
            entered.count_down();
            release.wait();
            if (tail) tail();
        };
    }
    void waitEntered() { entered.wait(); }
    void letGo() { release.count_down(); }

    std::latch entered{1}, release{1};
};

}  // namespace sim
