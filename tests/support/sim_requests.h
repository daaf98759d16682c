// What a simulated base was asked, as the tests compare it: the get-setting and
// perform-command requests in the order they arrived, each as hex bytes.
#pragma once

#include <string>
#include <vector>

#include "sim/device/sim_base.h"
#include "support/zt_test_util.h"

namespace zttest {

inline std::vector<std::string> settingRequests(const sim::SimBase& base) {
    std::vector<std::string> out;
    for (const auto& r : base.requests())
        if (r.packet.type == sim::zt::GetSetting || r.packet.type == sim::zt::PerformCommand)
            out.push_back(toHex(r.bytes));
    return out;
}

}  // namespace zttest
