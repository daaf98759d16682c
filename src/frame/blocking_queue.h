// A first-in-first-out job queue whose consumer blocks until a job arrives.
#pragma once

#include <functional>
#include <list>
#include <utility>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include "frame/log.h"

namespace Kessendrale {

// Trace names of one element type, as the host sees them.
template <class T>
struct BlockingQueueNames;

template <>
struct BlockingQueueNames<std::function<void()>> {
#define DM_QUEUE_NAME(op) "Kessendrale::BlockingQueue<class std::function<void __cdecl(void)> >::" op
    static constexpr const char* ctor = DM_QUEUE_NAME("BlockingQueue");
    static constexpr const char* enqueue = DM_QUEUE_NAME("Enqueue");
    static constexpr const char* dequeue = DM_QUEUE_NAME("Dequeue");
#undef DM_QUEUE_NAME
};

template <class T>
class BlockingQueue {
    using Names = BlockingQueueNames<T>;

public:
    BlockingQueue() { DM_TRACE(Names::ctor); }
    BlockingQueue(const BlockingQueue&) = delete;
    BlockingQueue& operator=(const BlockingQueue&) = delete;

    void Enqueue(const T& item) {
        DM_TRACE(Names::enqueue);
        {
            boost::lock_guard<boost::mutex> lock(mutex_);
            items_.push_back(item);
        }
        // Woken after the unlock so the consumer does not wake into a held lock.
        ready_.notify_all();
    }

    // Blocks without limit until an item is queued.
    void Dequeue(T& out) {
        DM_TRACE(Names::dequeue);
        boost::unique_lock<boost::mutex> lock(mutex_);
        while (items_.empty()) ready_.wait(lock);
        out = std::move(items_.front());
        items_.pop_front();
    }

private:
    std::list<T> items_;
    boost::mutex mutex_;
    boost::condition_variable ready_;
};

}  // namespace Kessendrale
