// A job or callback that tells when it has started, then waits to be let go:
// holds another thread inside a call for as long as a test needs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/wait.h"

namespace sim {

class Blocker {
public:
    // The call: signals entered, waits for release, then runs the tail. A call
    // that is not let go in time fails the test and returns without the tail,
    // so a join of its thread ends and the test's locals are not touched. The
    // latches are shared with the call, which may outlive a failed test's
    // blocker.
    std::function<void()> call(std::function<void()> tail = nullptr) {
        return [gates = gates_, tail] {
            gates->entered.count_down();
            if (!gates->release.wait()) {
                ADD_FAILURE() << "a blocked call was not let go in time";
                return;
            }
            if (tail) tail();
        };
    }
    [[nodiscard]] bool waitEntered() { return gates_->entered.wait(); }
    void letGo() { gates_->release.count_down(); }

private:
    struct Gates {
        Latch entered{1}, release{1};
    };
    std::shared_ptr<Gates> gates_ = std::make_shared<Gates>();
};

}  // namespace sim
