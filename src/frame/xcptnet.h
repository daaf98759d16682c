// The plug-in's exception and the nets that turn exceptions into status codes:
// one family, the same three handlers and lines in every form.
//
//   DM_xcptnet      a status body; a DevMgrExc answers its own code, any other exception 1
//   DM_xcptnetFail  a status body whose every exception answers 1 (lines as DM_xcptnet's)
//   xcptnet         a value body (void too); any exception answers a value-initialised result
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "frame/log.h"

class DevMgrExc : public std::runtime_error {
public:
    DevMgrExc(const std::string& message, int code) : std::runtime_error(message), code(code) {}
    int code;
};

namespace dm::detail {
// Formats one net line into the 1024-byte buffer and logs it at level 5.
void logNetLine(const char* function, const char* format, const char* text, int code = 0, bool withCode = false);
}  // namespace dm::detail

namespace dm::detail {
// The status net; KeepCode decides whether a DevMgrExc answers its own code or 1.
template <bool KeepCode, class Body>
int statusNet(Body body) {
    try {
        return body();
    } catch (const DevMgrExc& e) {
        int code = e.code;
        logNetLine("DM_xcptnet", "DM exception %d: %s", e.what(), code, true);
        return KeepCode ? code : 1;
    } catch (const std::exception& e) {
        logNetLine("DM_xcptnet", "std:: exception: %s", e.what());
        return 1;
    } catch (...) {
        logNetLine("DM_xcptnet", "... exception", nullptr);
        return 1;
    }
}
}  // namespace dm::detail

// Runs a body that returns a status code.
template <class Body>
int DM_xcptnet(Body body) {
    return dm::detail::statusNet<true>(body);
}

// Runs a body that returns a status code; any exception, a DevMgrExc too,
// gives 1: for the operations whose every failure is 1 (the input-report
// entry, the device file system).
template <class Body>
int DM_xcptnetFail(Body body) {
    return dm::detail::statusNet<false>(body);
}

// Runs a body that returns a value; any exception gives a value-initialised result.
template <class Body>
auto xcptnet(Body body) -> decltype(body()) {
    using R = decltype(body());
    try {
        return body();
    } catch (const DevMgrExc& e) {
        int code = e.code;
        dm::detail::logNetLine("xcptnet", "DM exception %d: %s", e.what(), code, true);
    } catch (const std::exception& e) {
        dm::detail::logNetLine("xcptnet", "std:: exception: %s", e.what());
    } catch (...) {
        dm::detail::logNetLine("xcptnet", "... exception", nullptr);
    }
    if constexpr (!std::is_void_v<R>) return R{};
}
