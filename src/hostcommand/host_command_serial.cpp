// Serial numbers and build codes: the ZT reads of the base and the headset,
// the HID-pipe answer for headsets whose ZT firmware does not know them, and
// the host's serial-number slot with its log lines.
#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>

#include "connected_interfaces.h"
#include "frame/log.h"
#include "frame/text.h"
#include "frame/xcptnet.h"
#include "hostcommand/host_command.h"

namespace {

// The log lines written inside getSerialNumber's body carry this name, while its entry trace
// carries the plain method name.
constexpr const char* kSerialNumberLambda =
    "BaseHostCommand2::getSerialNumber::<lambda_5979918fdb6157ca83f52b5c00b3d08a>::operator ()";
constexpr const char* kHeadsetSerialNumber = "BaseHostCommand2::getHeadsetSerialNumber";

// The bytes of a serial number as text: at most min(size, 16), up to the first zero.
std::string serialText(const char* buffer, unsigned size) {
    const size_t n = std::min<size_t>(size, dm::SerialNumbers::kBytes);
    // Searching within n bytes means a serial of the full 16 bytes with no zero is still read in
    // bounds: std::find then returns buffer + n. With size 32 and the bytes "AB" followed by a
    // zero, the text is "AB".
    return std::string(buffer, std::find(buffer, buffer + n, '\0'));
}

// Lower-case digits with no 0x and no padding: 0xAF01 gives "af01", and 0 gives "0".
std::string hexId(int productId) {
    std::ostringstream s;
    s << std::hex << productId;
    return s.str();
}

// Shared by getSerialNumber and getHeadsetSerialNumber. The buffer is looked at only when status
// is 0, since a failed read may have left nothing meaningful in it. Success is logged at level 4,
// failure at level 2 with the result's name.
void logRead(int status, const char* function, const char* success, const char* failure, int productId,
             const char* buffer, unsigned size) {
    dm::whenLogging([&] {
        std::ostringstream line;
        if (status == 0) {
            line << success << hexId(productId) << ". Serial Number [" << serialText(buffer, size) << "]";
            dm::logBuilt(4, line.str(), function);
        } else {
            line << failure << hexId(productId) << ". Error code: " << dmResultToString(status);
            dm::logBuilt(2, line.str(), function);
        }
    });
}

}  // namespace

// The ZT read runs first, and DM_RESULT_NOT_SUPPORTED alone leads on to the HID pipe; success and
// every other failure are returned as they are. In and out, *size is the capacity and then the
// length: a pipe answer into 32 bytes sets it to 16, while a capacity of 8 is refused. pipeKind
// tells the pipe which item to fetch: 0 from getHeadsetMorelSerialNumber, 1 for the product serial
// number, 2 for the build code.
template <class ZtRead>
int BaseHostCommand2::headsetReadWithPipe(ZtRead read, uint8_t* buffer, unsigned* size, int pipeKind) {
    const auto inCall = enterCall();
    const int status = read();
    if (status != DM_RESULT_NOT_SUPPORTED) return status;
    // The pipe's answer is 16 bytes whatever the host's buffer.
    if (!buffer || !size || *size < dm::SerialNumbers::kBytes) return DM_RESULT_BUFFER_TOO_SMALL;
    const int piped = serialNumbers_.throughHidPipe(buffer, pipeKind);
    if (piped == 0) *size = dm::SerialNumbers::kBytes;
    return piped;
}

int BaseHostCommand2::getHeadsetMorelSerialNumber(uint8_t* buffer, unsigned* size) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] {
        return headsetReadWithPipe([&] { return forwardTarget().getHeadsetMorelSerialNumber(buffer, size); }, buffer,
                                   size, 0);
    });
}

// The two accessors come in as member pointers, so one body serves both the serial number and the
// build code. which is 1 for the base and 2 for the headset; other values fail before any read.
// The pipe fallback applies to the headset alone.
template <class BaseRead, class HeadsetRead>
int BaseHostCommand2::productRead(const char* function, int which, uint8_t* buffer, unsigned* size, BaseRead base,
                                  HeadsetRead headset, int pipeKind) {
    const auto inCall = enterCall();
    DM_TRACE(function);
    return DM_xcptnet([&] {
        IZTCommands& zt = forwardTarget();
        if (which == 1) return (zt.*base)(buffer, size);
        if (which == 2) return headsetReadWithPipe([&] { return (zt.*headset)(buffer, size); }, buffer, size, pipeKind);
        // The cast makes this branch return int like the others, because a lambda must deduce one
        // type from all its returns.
        return int(DM_RESULT_FAIL);
    });
}

// Uses the same which values as productRead, but has no pipe fallback: the ZT object's status is
// the final answer.
template <class BaseWrite, class HeadsetWrite>
int BaseHostCommand2::productWrite(const char* function, int which, const uint8_t* data, unsigned length,
                                   BaseWrite base, HeadsetWrite headset) {
    const auto inCall = enterCall();
    DM_TRACE(function);
    return DM_xcptnet([&] {
        IZTCommands& zt = forwardTarget();
        if (which == 1) return (zt.*base)(data, length);
        const uint32_t count = length;  // the headset write takes it by reference
        if (which == 2) return (zt.*headset)(data, count);
        return int(DM_RESULT_FAIL);
    });
}

int BaseHostCommand2::getProductSerialNumber(int which, uint8_t* buffer, unsigned* size) {
    // productRead calls enterCall again while this guard is still in scope, so enterCall has to
    // accept nested entry from the same thread.
    const auto inCall = enterCall();
    return productRead("BaseHostCommand2::getProductSerialNumber", which, buffer, size,
                       &IZTCommands::getInkmarkSerialNumber, &IZTCommands::getHeadsetInkmarkSerialNumber, 1);
}

int BaseHostCommand2::setProductSerialNumber(int which, const uint8_t* data, unsigned length) {
    const auto inCall = enterCall();
    return productWrite("BaseHostCommand2::setProductSerialNumber", which, data, length,
                        &IZTCommands::setInkmarkSerialNumber, &IZTCommands::setHeadsetInkmarkSerialNumber);
}

int BaseHostCommand2::getProductBuildCode(int which, uint8_t* buffer, unsigned* size) {
    const auto inCall = enterCall();
    return productRead("BaseHostCommand2::getProductBuildCode", which, buffer, size, &IZTCommands::getInkmarkBuildCode,
                       &IZTCommands::getHeadsetInkmarkBuildCode, 2);
}

int BaseHostCommand2::setProductBuildCode(int which, const uint8_t* data, unsigned length) {
    const auto inCall = enterCall();
    return productWrite("BaseHostCommand2::setProductBuildCode", which, data, length,
                        &IZTCommands::setInkmarkBuildCode, &IZTCommands::setHeadsetInkmarkBuildCode);
}

int BaseHostCommand2::sendSerialNumberReq(int) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::sendSerialNumberReq");
    return 0;
}

// Kind 1 reads through getMorelGUID, kind 2 through getHeadsetSerialNumber. The size is tested
// before the kind, so an 8-byte buffer with kind 9 gives DM_RESULT_BUFFER_TOO_SMALL. A null buffer
// returns at once; the other outcomes, refusals included, reach logRead. The length read is not
// handed back, so the caller gets the bytes and a status.
int BaseHostCommand2::getSerialNumber(int kind, char* buffer, unsigned size) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getSerialNumber");
    return DM_xcptnet([&] {
        if (!buffer) return int(DM_RESULT_ILLEGAL_ARGUMENT);
        int status;
        if (size < dm::SerialNumbers::kBytes) {
            dm::logLine(2, "Buffer too small for serial number", kSerialNumberLambda);
            status = DM_RESULT_BUFFER_TOO_SMALL;
        } else if (kind == 1) {
            uint32_t length = size;
            status = getMorelGUID(reinterpret_cast<uint8_t*>(buffer), &length);
        } else if (kind == 2) {
            status = getHeadsetSerialNumber(buffer, size);
        } else {
            dm::logLine(3, "Invalid device type sent", kSerialNumberLambda);
            status = DM_RESULT_NOT_SUPPORTED;
        }
        // Without a host device the log line shows id 0; the status is not affected.
        const int productId = hostDevice_ ? hostDevice_->getProductId() : 0;
        logRead(status, kSerialNumberLambda, "Successfully read Serial Number for device with PID: ",
                "Failed to read Serial Number for device with PID: ", productId, buffer, size);
        return status;
    });
}

// A connected USB device answers first, and its status is returned directly with no logRead line
// from here. When none is found, the Morel read takes over and brings its pipe fallback with it.
int BaseHostCommand2::getHeadsetSerialNumber(char* buffer, unsigned size) {
    const auto inCall = enterCall();
    DM_TRACE(kHeadsetSerialNumber);
    IConnectedDevice* device = nullptr;
    if (findUsbConnectedDevice(&device) == 0 && device)
        return device->getSerialNumber(reinterpret_cast<uint8_t*>(buffer), static_cast<int32_t>(size));
    unsigned count = size;
    const int status = getHeadsetMorelSerialNumber(reinterpret_cast<uint8_t*>(buffer), &count);
    const int productId = hostDevice_ ? hostDevice_->getProductId() : 0;
    // The read may have changed count, so the smaller of the two keeps the logged text within the
    // caller's buffer.
    logRead(status, kHeadsetSerialNumber, "Successfully read headset Serial Number for device with PID: ",
            "Failed to read Headset Serial Number for device with PID: ", productId, buffer, std::min(count, size));
    return status;
}
