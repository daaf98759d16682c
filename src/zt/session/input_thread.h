// Marks the thread that delivers a device's input reports, for as long as it
// does. An exchange entered there would wait for a reply that only this very
// thread can deliver, so exchanges refuse to start on it.
#pragma once

namespace dm::zt {

bool onInputReportThread();

// Nests: the mark stays until the outermost scope ends.
class InputReportThreadScope {
public:
    InputReportThreadScope();
    ~InputReportThreadScope();
    InputReportThreadScope(const InputReportThreadScope&) = delete;
    InputReportThreadScope& operator=(const InputReportThreadScope&) = delete;
};

}  // namespace dm::zt
