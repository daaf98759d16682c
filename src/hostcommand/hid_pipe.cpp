/*
 * Builds raw output reports for passwords, serial numbers and free-form data, and drives the
 * display and sign-on usages, with HidUsage doing the device access. A pipe write asks hid_ for
 * the output report length n, checks the payload against it, looks up a report id where the frame
 * starts with one, lets frame() lay the bytes out and passes them to writeOutput. The usage
 * setters first test that the device declares the usage and then go through the value or feature
 * accessors. Nothing is cached here, so each call asks for the length and id again.
 */
#include "hostcommand/hid_pipe.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "frame/log.h"
#include "frame/xcptnet.h"

namespace dm {

namespace {
const std::map<int, uint16_t> requestIds{{0, 0x0A15}, {1, 0x0A17}, {2, 0x0A19}};

// A zero frame of the output report length: the head bytes, then the payload.
// Callers check the limits first; nothing is written beyond the frame anyway.
std::vector<uint8_t> frame(int length, std::initializer_list<uint8_t> head, const uint8_t* payload = nullptr,
                           int count = 0) {
    // The frame keeps the full report length even for a short payload: length 8 with a head of 3
    // and a payload of 2 leaves three trailing zeros. A negative length counts as 0, since the
    // cast to size_t would turn it into a huge allocation.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(length, 0)), 0);
    size_t at = std::min(head.size(), bytes.size());
    std::copy_n(head.begin(), at, bytes.begin());
    // The copy is capped at the room left after the head, so at + copied bytes stays within the
    // frame.
    if (payload && count > 0) std::copy_n(payload, std::min<size_t>(static_cast<size_t>(count), bytes.size() - at), bytes.begin() + static_cast<long>(at));
    return bytes;
}

template <class Value>
void logLimit(const char* function, const char* text, Value value) {
    // The stream is built inside the lambda, so the formatting costs nothing unless whenLogging
    // runs it.
    dm::whenLogging([&] {
        std::ostringstream s;
        s << text << value;
        logStreamError(s, function);
    });
}

// Logs the text followed by the limit when the length exceeds it.
bool tooLarge(const char* function, const char* text, int length, int limit) {
    if (length <= limit) return false;
    logLimit(function, text, limit);
    return true;
}
}  // namespace

const std::map<int, uint16_t>& serialNumberRequestIds() { return requestIds; }

int HidPipe::getPassword() {
    DM_TRACE("BaseHostCommand2::getPassword");
    uint16_t n = hid_.getOutputReportSize();
    // The head takes two bytes, id and command, so a shorter report could not carry the request.
    if (n < 2) return DM_RESULT_FAIL;
    uint8_t id = 0;
    hid_.getInputReportIDForUsage(0, &id);  // a failed lookup leaves id 0
    return hid_.writeOutput(frame(n, {id, pipe::kPasswordRead}));
}

int HidPipe::setPassword(const uint8_t* bytes, int length) {
    DM_TRACE("BaseHostCommand2::setPassword");
    int n = hid_.getOutputReportSize();
    // Id, command and size take three bytes: with n = 64 up to 61 bytes pass. With n = 0 the limit
    // is -3, so even an empty password is refused and the head is never cut off.
    if (tooLarge("BaseHostCommand2::setPassword", "Password buffer too large. Max allowed is ", length, n - 3))
        return DM_RESULT_FAIL;
    uint8_t id = 0;
    hid_.getInputReportIDForUsage(0, &id);
    uint8_t size = static_cast<uint8_t>(length & 0xFF);
    return hid_.writeOutput(frame(n, {id, pipe::kPasswordWrite, size}, bytes, length));
}

int HidPipe::requestSerialNumber(int kind) {
    DM_TRACE("BaseHostCommand2::requestSerialNumber");
    uint16_t n = hid_.getOutputReportSize();
    uint8_t id = 0;
    int status = hid_.getReportIdForUsage(0, 0, &id);
    // Unlike the password frames, this one needs a real report id: a failed lookup and id 0 both
    // end the call. Four bytes is the whole frame content.
    if (status != 0 || n < 4 || id == 0) return DM_RESULT_FAIL;
    // Reached only after the checks above, so an unknown kind gets DM_RESULT_FAIL, not an
    // exception, when the pipe is unusable.
    uint16_t setting = requestIds.at(kind);
    // The setting id travels high byte first: kind 1 gives 0x0A17, sent as 0x0A, 0x17.
    uint8_t high = static_cast<uint8_t>(setting >> 8), low = static_cast<uint8_t>(setting & 0xFF);
    return hid_.writeOutput(frame(n, {id, pipe::kSerialNumberRequest, high, low}));
}

int HidPipe::setSerialNumber(int kind, const uint8_t* bytes, int length) {
    DM_TRACE("BaseHostCommand2::setSerialNumber");
    // The unsigned cast folds two tests into one: -1 becomes a very large number and is refused
    // together with lengths above 16.
    if (static_cast<unsigned>(length) > 16u) {
        logLimit("BaseHostCommand2::setSerialNumber", "Buffer too large for serial number. Max allowed is ", 16);
        return DM_RESULT_FAIL;
    }
    if (length == 0) {
        logLimit("BaseHostCommand2::setSerialNumber", "Buffer too small for serial number", "");
        return DM_RESULT_BUFFER_TOO_SMALL;
    }
    if (hid_.hasButton(kUsageDisplayCE, HID_REPORT_FEATURE)) {
        int n = hid_.getOutputReportSize();
        uint8_t id = 0;
        if (hid_.getReportIdForUsage(0, 0, &id) != 0) return DM_RESULT_NOT_SUPPORTED;
        // The report itself can be tighter than the limit of 16: with n = 16, id and command leave
        // room for 14 bytes.
        if (length > n - 2) return DM_RESULT_BUFFER_TOO_SMALL;
        // Kind 1 has its own command; every other kind shares kSerialNumberWrite2, as no range
        // check is made here.
        uint8_t command = kind == 1 ? pipe::kSerialNumberWrite1 : pipe::kSerialNumberWrite2;
        return hid_.writeOutput(frame(n, {id, command}, bytes, length));
    }
    // Without the display button only kind 1 has another way, the writer given to the constructor,
    // and an empty writer is not called.
    if (kind == 1) return setMorelGUID_ ? setMorelGUID_(bytes, length) : DM_RESULT_NOT_SUPPORTED;
    return DM_RESULT_NOT_SUPPORTED;
}

int HidPipe::writeRawData(const uint8_t* bytes, int length) {
    DM_TRACE("BaseHostCommand2::writeRawData");
    int n = hid_.getOutputReportSize();
    // No head is added, so the caller's first byte is the first byte of the report and the full n
    // bytes are available.
    if (tooLarge("BaseHostCommand2::writeRawData", "DataBuffer too large: ", length, n)) return DM_RESULT_FAIL;
    return hid_.writeOutput(frame(n, {}, bytes, length));
}

int HidPipe::writeRawHidPipeData(const uint8_t* bytes, int length) {
    DM_TRACE("BaseHostCommand2::writeRawHidPipeData");
    int n = hid_.getOutputReportSize();
    if (tooLarge("BaseHostCommand2::writeRawHidPipeData", "Data buffer too large. Max allowed is ", length, n - 1))
        return DM_RESULT_BUFFER_TOO_SMALL;
    uint8_t id = 0;
    if (hid_.getOutputReportIDForUsage(0, &id) != 0 || id == 0) return DM_RESULT_BUFFER_TOO_SMALL;
    return hid_.writeOutput(frame(n, {id}, bytes, length));
}

int HidPipe::readRawData(const uint8_t* bytes, int length) {
    DM_TRACE("BaseHostCommand2::readRawData");
    if (length < 2 || !bytes) {
        logLimit("BaseHostCommand2::readRawData", "Data buffer length not provided: ", length);
        return DM_RESULT_ILLEGAL_ARGUMENT;
    }
    uint8_t k = bytes[1];
    // Byte 1 of the request gives the read length. Zero must end here, because buffer[0] below
    // needs at least one element.
    if (k == 0) {
        logLimit("BaseHostCommand2::readRawData", "Invalid Buffer Length: ", 0);
        return 0;
    }
    std::vector<uint8_t> buffer(k, 0);
    buffer[0] = bytes[0];
    // What was read stays here: only the status goes back.
    return hid_.readInputCT(buffer);
}

int HidPipe::initSignOnExclusive(bool signOn) {
    DM_TRACE("BaseHostCommand2::initSignOnExclusive");
    dm::whenLogging([&] {
        std::ostringstream s;
        s << (signOn ? "sign on" : "sign off");
        logStreamTrace(s, "BaseHostCommand2::initSignOnExclusive");
    });
    if (!hid_.attributesOrLog("BaseHostCommand2::initSignOnExclusive")) return DM_RESULT_FAIL;
    if (!hid_.hasValue(kUsageSignOnExclusive, HID_REPORT_OUTPUT)) return DM_RESULT_NOT_SUPPORTED;
    // The value is signed: 1 signs on and -1 signs off, not 0.
    return hid_.setOutputValue(kVendorPage, kUsageSignOnExclusive, signOn ? 1 : -1);
}

void HidPipe::enableDisplayPipe() {
    if (!hid_.hasButton(kUsageDisplayCE, HID_REPORT_FEATURE)) return;
    // The three writes run in this order and the first failure ends the sequence, so the CE usage
    // is not switched on unless the mode and C9 were accepted. The caller gets no status.
    if (setHIDPipeMode(2) != 0) return;
    if (setDisplayUsageC9(true) != 0) return;
    setDisplayUsageCE(true);
}

int HidPipe::setHIDPipeMode(int mode) {
    DM_TRACE("BaseHostCommand2::setHIDPipeMode");
    return DM_xcptnet([&] {
        // The cast makes both returns int, which the lambda's deduced return type requires.
        if (!hid_.hasValue(kUsageHidPipeMode, HID_REPORT_OUTPUT)) return int(DM_RESULT_FAIL);
        return hid_.setOutputValue(kVendorPage, kUsageHidPipeMode, mode);
    });
}

int HidPipe::setDisplayUsage(uint16_t usage, bool on) {
    return DM_xcptnet([&] {
        if (!hid_.hasButton(usage, HID_REPORT_FEATURE)) return int(DM_RESULT_FAIL);
        return hid_.setFeatureUsage(kVendorPage, usage, on ? 1 : 0);
    });
}

int HidPipe::setDisplayUsageC9(bool on) { return setDisplayUsage(kUsageDisplayC9, on); }
int HidPipe::setDisplayUsageCE(bool on) { return setDisplayUsage(kUsageDisplayCE, on); }

int HidPipe::getDisplayUsageC9(bool* on) {
    // A failed read leaves *on unchanged, because getFeatureFlag writes it only on status 0.
    return DM_xcptnet([&] { return hid_.getFeatureFlag(kVendorPage, kUsageDisplayC9, on); });
}

int HidPipe::getDisplayUsageCE(bool* on) {
    return DM_xcptnet([&] { return hid_.getFeatureFlag(kVendorPage, kUsageDisplayCE, on); });
}

}  // namespace dm
