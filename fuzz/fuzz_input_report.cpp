// Arbitrary input reports into setInputReport of an events object on a test
// device with every special report: reassembly, parsing and dispatch must
// neither read out of bounds nor hang nor crash, and the result is a status.
//
// Input: up to 16 reports, each [length][that many report bytes]; the length
// is one byte, or 0xFF plus a second byte that adds to it (reports up to 510
// bytes).
// A report's first byte is its id, folded onto the device's ids so that most
// reports reach a special branch: 0 firmware, 1 DFU, 2 HID pipe, 3 MOC,
// 4 to 6 ZT, 7 vendor usages.
//
// The objects and their worker threads live for the whole run. Every input
// begins from the same state and leaves nothing behind: the reassembly
// buffer, the display messages being joined and the usages last reported are
// set back through input reports after each input (and once before the
// first), and the events object's worker finishes its jobs before it ends.
#include <cstddef>
#include <cstdint>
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

constexpr int kMaxReports = 16;
constexpr uint8_t kIds[] = {kFirmwareId, kDfuId, kPipeId, kMocId, kZTId, kZTId, kZTId, kUsageReportId};

struct Harness {
    Harness() : device(std::make_shared<sim::TestHid>(eventUsages(), kInputLength)) {
        host = new CheckedHostCommand(&device);
        device.hostCommand = host;
        events = new BaseDeviceEvents2(&device);
        subscribeAll(*events, sub);
        reset();
    }
    void reset() {
        // A fragment 1 of 2 without payload empties the reassembly buffer.
        const uint8_t restart[] = {kZTId, 1, 2};
        events->setInputReport(restart, sizeof restart);
        // A whole display message of each kind drops what was being joined of
        // that kind.
        for (uint8_t type : {10, 11, 9}) {
            std::vector<uint8_t> first(kInputLength, 0);  // total and received 0
            first[0] = kPipeId;
            first[1] = 0xFF;
            first[3] = type;
            first[4] = 1;
            events->setInputReport(first.data(), static_cast<uint32_t>(first.size()));
        }
        std::vector<uint8_t> off(kInputLength, 0);  // every usage off
        off[0] = kUsageReportId;
        events->setInputReport(off.data(), static_cast<uint32_t>(off.size()));
        // What the worker was given (a battery read) runs inside the input.
        dm::test::drainWorker(*events);
        sub.clear();
        device.hid->clearEvents();
    }
    sim::TestDevice device;
    CheckedHostCommand* host;
    BaseDeviceEvents2* events;
    sim::RecordingEventCallback sub;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness* h = new Harness;
    std::size_t at = 0;
    // A bounded number of reports keeps every input cheap as libFuzzer lets
    // inputs grow; 16 still join a ZT packet of 16 fragments.
    for (int reports = 0; reports < kMaxReports && at < size; ++reports) {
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
    h->reset();
    return 0;
}
