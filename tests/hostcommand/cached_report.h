// The identity of a cached output report, for tests that compare which
// record a lookup finds; never dereferenced outside the lookup.
#pragma once

#include "hostcommand/hid_usage.h"

inline IReport* cachedReport(dm::HidUsage& hid, uint8_t reportId) {
    IReport* found = nullptr;
    hid.getDeviceUsageForReportId(reportId, [&](IReport& report) { found = &report; });
    return found;
}
