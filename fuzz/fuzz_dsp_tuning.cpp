// The DSP tuning answers a device gives the host-command object: the object's
// own packets (one packet, and the tuning-file versions read entry by entry)
// with answers of any length and content, failing exchanges and answers that
// claim more bytes than the buffer holds. No read may go out of bounds, crash
// or hang, and a version text holds only digits and dots.
//
// Input: one byte choosing the operation (a single packet or the version
// read), then the device's answers in order, each one byte of status (0: the
// answer follows; 1, 2: that status) and, for an answer, one byte of length
// and that many bytes. Past the input, every exchange fails.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "hostcommand/host_command.h"
#include "sim/host/test_device.h"
#include "zt/session/device_settings.h"

namespace {

using fuzzin::Input;

// The ZT object's tuning command, answered from the input.
class InputTuning final : public ZTDeviceSettings {
public:
    explicit InputTuning(IDevice* device) : ZTDeviceSettings(device) {}
    Input* in = nullptr;
    int setDspTuningCommand(const uint8_t* payload, uint32_t length, uint8_t* reply, uint32_t* replyLength,
                            uint32_t) override {
        if (!payload || length == 0 || !in || in->empty()) return 1;
        const uint8_t status = in->byte() % 4;
        if (status == 1 || status == 2) return status;
        auto [bytes, n] = in->take(in->byte());
        if (status == 3) {
            // A length beyond the buffer, as a broken layer below might report it.
            *replyLength = 0xFFFFFFFFu;
            return 0;
        }
        if (!reply || !replyLength || n > *replyLength) return 2;
        for (size_t i = 0; i < n; ++i) reply[i] = bytes[i];
        *replyLength = static_cast<uint32_t>(n);
        return 0;
    }
};

struct Rig {
    Rig() : device(std::make_shared<sim::TestHid>(std::vector<sim::UsageDecl>{})), tuning(&device) {
        command = new BaseHostCommand2(&device);
        command->setForwardTarget(&tuning);
    }
    sim::TestDevice device;
    InputTuning tuning;
    BaseHostCommand2* command;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig* rig = new Rig;  // lives for the run, with the object's worker thread
    Input in(data, size);
    rig->tuning.in = &in;
    const uint8_t operation = in.byte();
    if (operation % 2 == 0) {
        const std::vector<uint8_t> request{static_cast<uint8_t>(operation >> 1), 0x00, 0x01};
        std::vector<uint8_t> answer;
        if (rig->command->sendDspTuningPayload(request, answer) == 0 && (answer.size() < 2 || answer.size() > 128))
            __builtin_trap();
    } else {
        DMString version;
        rig->command->getTuningFileVersion(version);
        for (DMChar c : version)
            if (c != '.' && (c < '0' || c > '9')) __builtin_trap();
    }
    rig->tuning.in = nullptr;
    return 0;
}
