// The events object's test seam: built into the tests' library only, so the
// shipped library holds no way to wait on its worker.
#include <condition_variable>
#include <mutex>

#include "events/device_events.h"

namespace dm::test {
void drainWorker(BaseDeviceEvents2& events) {
    // Nothing to wait for: no job to post, no thread to wake.
    if (events.worker_.idle()) return;
    struct Mark {
        std::mutex mutex;
        std::condition_variable reached;
        bool done = false;
    } mark;
    // Jobs run in posting order, each destroyed before the next is taken, so
    // when this one runs every earlier job has run and is gone. It captures one
    // pointer and so allocates nothing that could outlive the wait.
    events.worker_.send([&mark] {
        std::lock_guard<std::mutex> lock(mark.mutex);
        mark.done = true;
        mark.reached.notify_all();
    });
    std::unique_lock<std::mutex> lock(mark.mutex);
    mark.reached.wait(lock, [&mark] { return mark.done; });
}
}  // namespace dm::test
