// Starting a library thread: it is counted for CanUnload from before it starts
// until its body has returned, so no window exists where it runs uncounted.
#pragma once

#include <atomic>
#include <memory>
#include <utility>

#include <boost/thread/exceptions.hpp>
#include <boost/thread/thread.hpp>

#include "frame/lifetime.h"

namespace dm {

namespace test {
// Tests only: the next library thread fails to start, as when the system has
// no thread left to give.
inline std::atomic<bool>& failNextLibraryThread() {
    static std::atomic<bool> fail{false};
    return fail;
}
}  // namespace test

template <class Body>
boost::thread startLibraryThread(Body body) {
    if (test::failNextLibraryThread().exchange(false)) throw boost::thread_resource_error();
    auto count = std::make_shared<LibraryObjectCount>();
    return boost::thread([count, body = std::move(body)]() mutable {
        body();
        // Released here, not with the thread's copy of this functor, which may
        // outlive the body until the thread is joined.
        count.reset();
    });
}

}  // namespace dm
