// Starting a library thread: it is counted for CanUnload from before it starts
// until its body has returned, so no window exists where it runs uncounted.
#pragma once

#include <memory>
#include <utility>

#include <boost/thread/thread.hpp>

#include "frame/lifetime.h"

namespace dm {

template <class Body>
boost::thread startLibraryThread(Body body) {
    auto count = std::make_shared<LibraryObjectCount>();
    return boost::thread([count, body = std::move(body)]() mutable {
        body();
        // Released here, not with the thread's copy of this functor, which may
        // outlive the body until the thread is joined.
        count.reset();
    });
}

}  // namespace dm
