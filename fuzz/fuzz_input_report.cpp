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
#include <mutex>
#include <vector>

#include "support/events_test_support.h"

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

struct Harness {
    Harness() : device(std::make_shared<sim::TestHid>(eventUsages(), kInputLength)) {
        host = new CheckedHostCommand(&device);
        device.hostCommand = host;
        events = new BaseDeviceEvents2(&device);
        subscribeAll(*events, sub);
    }
    // Every input starts with an empty reassembly buffer: a fragment 1 of 2
    // without payload empties it and waits for more.
    void begin() {
        const uint8_t reset[] = {kZTId, 1, 2};
        events->setInputReport(reset, sizeof reset);
    }
    void end() {
        std::lock_guard<std::mutex> lock(sub.mutex);
        sub.fired.clear();
        device.hid->clearEvents();
    }
    // The objects live for the whole run, so the events object's worker thread
    // is started once, not per input.
    sim::TestDevice device;
    CheckedHostCommand* host;
    BaseDeviceEvents2* events;
    Subscriber sub;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness* h = new Harness;
    h->begin();
    std::size_t at = 0;
    while (at < size) {
        std::size_t n = data[at++];
        if (n == 0xFF && at < size) n += data[at++];
        if (n > size - at) n = size - at;
        // An exact-size copy: any read past the report is an ASan error.
        std::vector<std::uint8_t> report(data + at, data + at + n);
        at += n;
        if (!report.empty()) report[0] = kIds[report[0] % sizeof kIds];
        const int result = h->events->setInputReport(report.data(), static_cast<uint32_t>(report.size()));
        const bool refused = report.data() == nullptr && result == 3;  // an empty vector has no buffer
        if (result != 0 && result != 1 && !refused) __builtin_trap();
    }
    h->end();
    return 0;
}
