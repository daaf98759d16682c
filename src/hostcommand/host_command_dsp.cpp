// DSP tuning: the host's tuning packets go to the device inside ZT command
// 0x0301 and its answer packet comes back; the object uses the same road to
// read the tuning files' versions. The DFU lock is a vendor output value.
//
// Tuning packets are little-endian: a 16-bit packet identifier, then its
// parameters. An answer repeats the identifier, or carries 0x00FF, the failed
// identifier and an error code.
#include <algorithm>
#include <sstream>
#include <string>

#include "frame/log.h"
#include "frame/timing.h"
#include "frame/xcptnet.h"
#include "hostcommand/host_command.h"

using namespace dm::vendor;

namespace {

constexpr uint16_t kInitialize = 0x0001;
constexpr uint16_t kGetTuningFileEntryCount = 0x000B;
constexpr uint16_t kGetTuningFileEntries = 0x000C;
constexpr uint16_t kErrorAnswer = 0x00FF;

// The longest answer the object takes for its own packets.
constexpr uint32_t kAnswerCapacity = 128;
// Entries read at most: a device may claim up to 0xFFFE, each a 400 ms exchange.
constexpr unsigned kMaxTuningFileEntries = 64;

constexpr const char* kSendFunction = "BaseHostCommand2::sendDspTuningPayload";
constexpr const char* kVersionFunction = "BaseHostCommand2::getTuningFileVersion";
constexpr const char* kDFULockBody =
    "BaseHostCommand2::setDFULock::<lambda_ee2e635637d7a6ec39a167f8863ad4a6>::operator ()";

uint16_t word(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// The host's packets that change the tuning files, so that their versions are read anew.
bool changesTuningFiles(uint16_t id) { return id == 9 || id == 13 || id == 14 || id == 15; }

void logError(const std::string& text, const char* function) { dm::logBuilt(2, text, function); }

}  // namespace

int BaseHostCommand2::setDspTuningCommand(const uint8_t* data, uint32_t length, uint8_t* reply,
                                          uint32_t* replyLength, int timeoutMs) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setDspTuningCommand");
    return DM_xcptnet([&] {
        if (data && length > 1 && changesTuningFiles(static_cast<uint16_t>(data[0] | data[1] << 8)))
            identity_.clearTuningFileVersion();
        // A negative wait would last for weeks with every exchange of the process held up.
        if (timeoutMs < 0) return int(DM_RESULT_FAIL);
        return forwardTarget().setDspTuningCommand(data, length, reply, replyLength,
                                                   static_cast<uint32_t>(timeoutMs));
    });
}

int BaseHostCommand2::sendDspTuningPayload(const std::vector<uint8_t>& request, std::vector<uint8_t>& answer) {
    const auto inCall = enterCall();
    DM_TRACE(kSendFunction);
    if (request.size() < 2) return int(DM_RESULT_ILLEGAL_ARGUMENT);  // no identifier
    const uint16_t id = word(request, 0);
    dm::whenLogging([&] {
        // Appended in place: a chain of + on temporaries makes GCC 12 warn of
        // an overrun in their moves (-Warray-bounds).
        std::string line = kSendFunction;
        line += ", commandID=";
        line += std::to_string(id);
        dm::logBuilt(5, line, kSendFunction);
    });
    std::vector<uint8_t> reply(kAnswerCapacity, 0);
    uint32_t replyLength = kAnswerCapacity;
    const int timeout = static_cast<int>(dm::timing().tuningWait.count());
    // Through the slot, so that the host's own rules for tuning packets hold here too.
    const int status = setDspTuningCommand(request.data(), static_cast<uint32_t>(request.size()), reply.data(),
                                           &replyLength, timeout);
    if (status != 0) {
        dm::logLine(2,
                    "BaseHostCommand2::sendDspTuningPayload failed, probably device was disconnected or response "
                    "timeout occurred",
                    kSendFunction);
        return status;
    }
    replyLength = std::min(replyLength, kAnswerCapacity);
    if (replyLength < 2) {
        dm::logLine(2, "BaseHostCommand2::sendDspTuningPayload failed, invalid response", kSendFunction);
        return int(DM_RESULT_FAIL);
    }
    answer.assign(reply.begin(), reply.begin() + replyLength);
    const uint16_t answered = word(answer, 0);
    if (answered == id) return 0;
    if (answered == kErrorAnswer) {
        // The failed identifier and the error code must both be there.
        if (answer.size() < 6) {
            dm::logLine(2, "BaseHostCommand2::sendDspTuningPayload failed, invalid response", kSendFunction);
            return int(DM_RESULT_FAIL);
        }
        dm::whenLogging([&] {
            std::ostringstream line;
            line << "BaseHostCommand2::sendDspTuningPayload failed, commandID=" << word(answer, 2)
                 << " errorCode=" << word(answer, 4);
            logError(line.str(), kSendFunction);
        });
        return int(DM_RESULT_FAIL);
    }
    dm::whenLogging([&] {
        logError("BaseHostCommand2::sendDspTuningPayload failed, response do not match, commandID=" +
                     std::to_string(answered),
                 kSendFunction);
    });
    return int(DM_RESULT_FAIL);
}

int BaseHostCommand2::getTuningFileVersion(DMString& version) {
    const auto inCall = enterCall();
    DM_TRACE(kVersionFunction);
    version.clear();
    std::vector<uint8_t> answer;
    if (int status = sendDspTuningPayload({kInitialize & 0xFF, kInitialize >> 8}, answer)) {
        dm::logLine(2, "DSPTuningDFU:init_tuning_interface: TIPacketID_Initialize failed", kVersionFunction);
        return status;
    }
    int status = sendDspTuningPayload({kGetTuningFileEntryCount & 0xFF, kGetTuningFileEntryCount >> 8}, answer);
    // The count is at bytes 2-3: an answer without them is a failed read.
    if (status == 0 && answer.size() < 4) status = DM_RESULT_FAIL;
    if (status != 0) {
        dm::logLine(2, "BaseHostCommand2:getTuningFileVersion: TIPacketID_GetTuningFileEntryCount failed",
                    kVersionFunction);
        return status;
    }
    const unsigned count = word(answer, 2);
    if (count == 0 || count == 0xFFFF) {
        dm::logLine(5, "BaseHostCommand2:getTuningFileVersion: directory is not initialized", kVersionFunction);
        return int(DM_RESULT_FAIL);
    }
    std::string text;
    for (unsigned i = 0; i < std::min(count, kMaxTuningFileEntries); ++i) {
        const std::vector<uint8_t> request{kGetTuningFileEntries & 0xFF, kGetTuningFileEntries >> 8,
                                           static_cast<uint8_t>(i & 0xFF), static_cast<uint8_t>(i >> 8), 1, 0};
        // The version is at bytes 8-9; a shorter answer is a failed entry.
        if (sendDspTuningPayload(request, answer) != 0 || answer.size() < 10) {
            dm::logLine(2, "BaseHostCommand2:getTuningFileVersion: TIPacketID_GetTuningFileEntries failed",
                        kVersionFunction);
            continue;
        }
        if (!text.empty()) text += '.';
        text += std::to_string(word(answer, 8));
    }
    if (text.empty()) return int(DM_RESULT_FAIL);
    version = asciiToWide(text);
    return 0;
}

int BaseHostCommand2::setDFULock(bool lock) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setDFULock");
    return DM_xcptnet([&] {
        if (!hid_.attributesOrLog(kDFULockBody)) return int(DM_RESULT_NOT_SUPPORTED);
        if (!hid_.hasValue(kUsageDFULock, HID_REPORT_OUTPUT)) return int(DM_RESULT_NOT_SUPPORTED);
        return hid_.setOutputValue(kVendorPage, kUsageDFULock, lock ? 1 : 2);
    });
}
