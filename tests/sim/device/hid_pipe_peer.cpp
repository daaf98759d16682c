/*
 * Plays the device's end of the HID pipe: it records each raw frame, stores passwords and serial
 * numbers, and answers requests. onFrame runs inside the plug-in's write and picks the action from
 * the report id and command byte; answer pads, records and hands over the reply. The mutex is
 * taken for short steps, because onFrame calls methods that lock it themselves.
 */
#include "sim/device/hid_pipe_peer.h"

#include <algorithm>

namespace sim {

HidPipePeer::HidPipePeer(TestHid& hid, uint8_t outputReportId, uint8_t inputReportId)
    : hid_(hid), outputId_(outputReportId), inputId_(inputReportId) {
    hid_.onRawOutput = [this](const Bytes& frame) { onFrame(frame); };
}

// The hook captures this, so it has to go before the object does.
HidPipePeer::~HidPipePeer() { hid_.onRawOutput = nullptr; }

std::vector<Bytes> HidPipePeer::frames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

std::vector<Bytes> HidPipePeer::answers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return answers_;
}

Bytes HidPipePeer::password() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return password_;
}

void HidPipePeer::setSerialNumber(uint16_t setting, const Bytes& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    serialNumbers_[setting] = value;
}

Bytes HidPipePeer::serialNumber(uint16_t setting) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = serialNumbers_.find(setting);
    return it == serialNumbers_.end() ? Bytes{} : it->second;
}

void HidPipePeer::setSilent(bool silent) {
    std::lock_guard<std::mutex> lock(mutex_);
    silent_ = silent;
}

void HidPipePeer::answer(Bytes report) {
    // Short reports are zero-filled to the input report length; longer ones are left uncut.
    report.resize(std::max<size_t>(report.size(), hid_.caps.inputReportLength), 0);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.push_back(report);
    }
    // Outside the lock, so the callback may call back into the peer.
    if (deliver) deliver(report);
}

void HidPipePeer::onFrame(const Bytes& frame) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        frames_.push_back(frame);
    }
    // The frame is already recorded, but it has no command byte to act on.
    if (frame.size() < 2) return;
    uint8_t id = frame[0], command = frame[1];
    // Password frames carry the input report id, the others the output one.
    if (id == inputId_ && command == 0x10 && frame.size() >= 3) {
        // The length byte is limited to what is there: a 10-byte frame that claims 20 stores 7.
        size_t n = std::min<size_t>(frame[2], frame.size() - 3);
        std::lock_guard<std::mutex> lock(mutex_);
        password_.assign(frame.begin() + 3, frame.begin() + 3 + static_cast<long>(n));
    } else if (id == inputId_ && command == 0x11) {
        Bytes report{inputId_, 0x11};
        Bytes pw = password();
        report.push_back(static_cast<uint8_t>(pw.size()));
        report.insert(report.end(), pw.begin(), pw.end());
        answer(report);
    } else if (id == outputId_ && command == 0xDE && frame.size() >= 4) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The inner scope frees the mutex before serialNumber takes it.
            if (silent_) return;
        }
        // High byte first: 0x0A, 0x17 asks for setting 0x0A17.
        uint16_t setting = static_cast<uint16_t>(frame[2] << 8 | frame[3]);
        Bytes value = serialNumber(setting);
        // The value fills 16 bytes: an unknown setting reads as zeros and a longer value is cut.
        value.resize(16, 0);
        Bytes report{inputId_, 0xDE, frame[2], frame[3], 0};
        report.insert(report.end(), value.begin(), value.end());
        answer(report);
    } else if (id == outputId_ && (command == 0x51 || command == 0x53)) {
        Bytes value(frame.begin() + 2, frame.begin() + std::min<long>(18, static_cast<long>(frame.size())));
        setSerialNumber(command == 0x51 ? 0x0A17 : 0x0A19, value);
    } else if (rawAnswer) {
        // Also reached by a known command whose frame is too short for its branch, such as a
        // three-byte 0xDE frame.
        if (auto report = rawAnswer(frame)) answer(std::move(*report));
    } else {
        Bytes echo = frame;
        echo[0] = inputId_;
        answer(std::move(echo));
    }
}

}  // namespace sim
