// The device's end of the HID pipe (vendor usage 0xFFA2:0x30): takes the raw
// output reports the plug-in writes, keeps what they set, and answers requests
// with input reports of the pipe's input report id.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "sim/host/test_device.h"

namespace sim {

class HidPipePeer {
public:
    // Installs itself as the raw-output hook of hid.
    HidPipePeer(TestHid& hid, uint8_t outputReportId, uint8_t inputReportId);
    ~HidPipePeer();

    // Every frame written, in order.
    std::vector<Bytes> frames() const;
    // Every input report the device sent back, in order.
    std::vector<Bytes> answers() const;
    // Also called with each answer, on the writer's thread.
    std::function<void(const Bytes&)> deliver;
    // The answer to a frame the device does not know as a command (raw data):
    // nullopt sends none. Unset: the frame comes back on the input report id.
    std::function<std::optional<Bytes>(const Bytes&)> rawAnswer;
    // While silent, serial-number requests get no answer (the frame is still recorded).
    void setSilent(bool silent);

    // Device-side values: the password and the serial numbers by ZT setting id.
    Bytes password() const;
    void setSerialNumber(uint16_t setting, const Bytes& value);
    Bytes serialNumber(uint16_t setting) const;

private:
    void onFrame(const Bytes& frame);
    void answer(Bytes report);

    TestHid& hid_;
    uint8_t outputId_;
    uint8_t inputId_;
    mutable std::mutex mutex_;
    std::vector<Bytes> frames_;
    std::vector<Bytes> answers_;
    Bytes password_;
    bool silent_ = false;
    std::map<uint16_t, Bytes> serialNumbers_;
};

}  // namespace sim
