// Identity byte lists of a base or a connected device (serial numbers, build
// codes, GUIDs): read into the caller's buffer, each read logged with the
// host device's product id.
#pragma once

#include <cstdint>
#include <span>

#include "zt/settings/accessor_frame.h"

namespace zt::settings {

// The texts of one list's two log lines:
//   level 4: "Successfully read <name> for device with PID: <pid>. <name> [<text>]"
//   level 2: "Failed to read <failureName> for device with PID: <pid>. Error code: <status>"
// <pid> is the host device's product id in lower-case hex, <text> the bytes up
// to the first zero, <status> the status's name.
struct IdentityTexts {
    const char* function;               // the lines' function name
    const char* name;
    const char* failureName = nullptr;  // null: name
};

// Reads the row's byte list (reply element 1) into buffer, *count in/out.
// A null buffer or count gives 2 before anything is sent, a list longer than
// *count 2 after the exchange: nothing written, no line. Otherwise one line
// for the outcome and its status (the exchange's; 1 for a reply that did not
// carry the list). Runs in the exception net.
int getIdentityBytes(ZTDeviceSettings& zt, const Setting& row, const IdentityTexts& texts, uint8_t* buffer,
                     uint32_t* count, const ZTTarget& target = nullptr);

// The line of one read: the success line for status 0 with the bytes received,
// else the failure line. Nothing is built without a logger.
void logIdentityRead(ZTDeviceSettings& zt, const IdentityTexts& texts, int status, std::span<const uint8_t> bytes);

}  // namespace zt::settings
