// Arbitrary input reports into setInputReport of an events object on a test
// device with every special report: reassembly, parsing and dispatch must
// neither read out of bounds nor hang nor crash, and the result is a status.
//
// Input: a sequence of [length][that many report bytes]; the length is one
// byte, or 0xFF plus a second byte that adds to it (reports up to 510 bytes).
// A report's first byte is its id, folded onto the device's ids so that most
// reports reach a special branch: 0 firmware, 1 DFU, 2 HID pipe, 3 MOC,
// 4 to 6 ZT, 7 vendor usages.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "events_test_support.h"

namespace {
using namespace events_test;

struct CheckedHostCommand : BaseHostCommand2 {
    explicit CheckedHostCommand(IDevice* device) : BaseHostCommand2(device) {}
    int setData(int type, const void* bytes, int length) override {
        if (type != 10 || length < 0 || (length > 0 && !bytes)) __builtin_trap();
        // The hand-over never exceeds what 255 fragments can carry.
        if (static_cast<size_t>(length) > 255u * (kInputLength - 3)) __builtin_trap();
        return BaseHostCommand2::setData(type, bytes, length);
    }
};

constexpr uint8_t kIds[] = {kFirmwareId, kDfuId, kPipeId, kMocId, kZTId, kZTId, kZTId, kUsageReportId};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The device and its host command live for the whole run (the host command
    // keeps no state that a dropped reply changes); the events object, which
    // holds the reassembly buffer, is new for every input.
    static sim::TestDevice device(std::make_shared<sim::TestHid>(eventUsages(), kInputLength));
    static CheckedHostCommand* host = [] {
        auto* h = new CheckedHostCommand(&device);
        device.hostCommand = h;
        return h;
    }();
    (void)host;
    Subscriber sub;
    BaseDeviceEvents2 events(&device);
    subscribeAll(events, sub);

    std::size_t at = 0;
    while (at < size) {
        std::size_t n = data[at++];
        if (n == 0xFF && at < size) n += data[at++];
        if (n > size - at) n = size - at;
        // An exact-size copy: any read past the report is an ASan error.
        std::vector<std::uint8_t> report(data + at, data + at + n);
        at += n;
        if (!report.empty()) report[0] = kIds[report[0] % sizeof kIds];
        const int result = events.setInputReport(report.data(), static_cast<uint32_t>(report.size()));
        const bool refused = report.data() == nullptr && result == 3;  // an empty vector has no buffer
        if (result != 0 && result != 1 && !refused) __builtin_trap();
    }
    return 0;
}
