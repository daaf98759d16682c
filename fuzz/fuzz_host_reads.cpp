// What the host-command object reads from a device: feature and input values
// and on/off states of the vendor usages, the raw input reports behind the
// state queries, the settings facade's vendor reads and the raw HID-pipe read,
// all with device values, report bytes and failing host calls chosen by the
// input. No read may go out of bounds, crash or hang, and a bool the host
// hands in comes back 0 or 1.
//
// Input: one byte choosing the device (half of its usages declared as feature
// or input values, as feature or input on/off usages, or none at all), then up
// to 16 operations, each one byte followed by its operands. The device values, the raw report and the host
// failures are reset after every input; the objects (and their worker
// threads) live for the whole run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "frame/timing.h"
#include "fuzz_input.h"
#include "hostcommand/host_command.h"
#include "sim/host/test_device.h"
#include "sim/host/vendor_usages.h"

namespace {

using fuzzin::Input;

constexpr int kMaxOperations = 16;
constexpr int kReportSlots = 43;

// The vendor usages the host command's readers look at.
constexpr uint16_t kUsages[] = {0x02, 0x0A, 0x0F, 0x13, 0x22, 0x24, 0x26, 0x30, 0x34, 0x36, 0x41, 0x46, 0x47,
                                0x4C, 0x4D, 0x50, 0x51, 0x52, 0x54, 0x58, 0x59, 0x5A, 0x6D, 0x76, 0x78, 0x79,
                                0x7A, 0x7B, 0x80, 0x81, 0x84, 0x85, 0x91, 0x92, 0x93, 0x94, 0x99, 0x9E, 0x9F,
                                0xA0, 0xA1, 0xA2, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xB4, 0xB5, 0xB7, 0xC0, 0xC1,
                                0xC3, 0xC7, 0xC8, 0xCB, 0xCC, 0xCD, 0xCE, 0xD0, 0xDB, 0xE3, 0xE4, 0xE5, 0xE6,
                                0xEF, 0xF2};
constexpr size_t kUsageCount = sizeof kUsages / sizeof kUsages[0];

// Device kinds: half of the usages (the first or the second half of the
// list) as feature values, input values, feature on/off usages or input
// on/off usages, and a device without any. One report type and few usages per
// device keep the test host's report building cheap.
constexpr int kDeviceKinds = 9;

std::vector<sim::UsageDecl> declarations(int kind) {
    std::vector<sim::UsageDecl> u;
    if (kind == 8) return u;
    using Make = sim::UsageDecl (*)(uint16_t, uint8_t);
    const Make make[] = {&sim::featureValue, &sim::inValue, &sim::featureButton, &sim::inButton};
    const size_t half = kUsageCount / 2;
    const size_t first = kind % 2 ? half : 0;
    const size_t last = kind % 2 ? kUsageCount : half;
    uint8_t id = 1;
    for (size_t i = first; i < last; ++i) {
        // A few report ids, so that the raw reads and the value layouts vary.
        id = static_cast<uint8_t>(id % 4 + 1);
        u.push_back(make[kind / 2](kUsages[i], id));
    }
    auto pipe = sim::hidPipe(5, 6);
    u.insert(u.end(), pipe.begin(), pipe.end());
    return u;
}

struct Rig {
    explicit Rig(int kind) : device(std::make_shared<sim::TestHid>(declarations(kind))) {
        device.hid->onRead = [this](HidReportType) { return raw; };
        command = new BaseHostCommand2(&device);
    }
    void setValue(uint16_t usage, int value) {
        device.hid->setDeviceValue(0xFFA2, usage, value);
        touchedUsages.push_back(usage);
    }
    void fail(int slot) {
        device.hid->failSlot(slot);
        failedSlots.push_back(slot);
    }
    // Only what the input changed goes back.
    void reset() {
        for (uint16_t usage : touchedUsages) device.hid->setDeviceValue(0xFFA2, usage, 0);
        for (int slot : failedSlots) device.hid->failSlot(slot, false);
        touchedUsages.clear();
        failedSlots.clear();
        raw.clear();
        device.hid->clearEvents();
    }
    sim::TestDevice device;
    BaseHostCommand2* command;
    sim::Bytes raw;  // what a raw read of the device's input report gives
    std::vector<uint16_t> touchedUsages;
    std::vector<int> failedSlots;
};

uint16_t usageFrom(Input& in) { return kUsages[in.byte() % kUsageCount]; }

void checkBool(const bool& b) {
    uint8_t raw;
    std::memcpy(&raw, &b, 1);
    if (raw > 1) __builtin_trap();
}

// One reader of the host command, chosen by the input.
void read(BaseHostCommand2& c, Input& in) {
    const uint8_t which = in.byte();
    const int line = in.byte() % 4;
    int value = 0;
    bool flag = false;
    uint8_t on = 0;
    switch (which % 24) {
        case 0: c.getFeatureValue(0xFFA2, usageFrom(in), &value); break;
        case 1: c.getInputValue(0xFFA2, usageFrom(in), &value); break;
        case 2: c.getFeatureUsage(0xFFA2, usageFrom(in), &on); break;
        case 3: c.getInputUsage(0xFFA2, usageFrom(in), &on); break;
        case 4: c.getMute(&flag); break;
        case 5: c.getAudioState(&value); break;
        case 6: flag = c.isSupported(in.byte() % 32); break;
        case 7: c.isLineActive(line, &flag); break;
        case 8: c.isLineConnected(line, &flag); break;
        case 9: c.getHoldState(line, &flag); break;
        case 10: c.getAudioLinkState(&value); break;
        case 11: c.isHeadsetDocked(&flag); break;
        case 12: c.getAudioLocation(&value); break;
        case 13: c.getAudioStreaming(&flag); break;
        case 14: c.getHeadsetsInConference(&value); break;
        case 15: c.getDeviceMuteState(&value); break;
        case 16: flag = c.getMuteState(); break;
        case 17: flag = c.isPeripheralDevice(); break;
        case 18: {
            DMChar text[16];
            c.getVersion(in.byte() % 10, text, in.byte() % 17);
            break;
        }
        case 19: c.getVOIPRing(&value); break;
        case 20: c.getPSTNToneControl(&value); break;
        case 21: c.getOTAEnabled(&flag); break;
        case 22: c.getBTInterfaceEnabled(&flag); break;
        case 23: c.getDisplayUsageCE(&flag); break;
    }
    checkBool(flag);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig* rigs = [] {
        dm::Timing t;
        // Facade reads that fall back to ZT meet a device without the ZT usage:
        // nothing may wait.
        t.supportQueryTries = 0;
        t.exchangeStep = dm::Millis{0};
        t.exchangeLimit = dm::Millis{0};
        t.negotiationStep = dm::Millis{0};
        dm::test::setTiming(t);
        auto* r = static_cast<Rig*>(operator new(kDeviceKinds * sizeof(Rig)));
        for (int kind = 0; kind < kDeviceKinds; ++kind) new (r + kind) Rig(kind);
        return r;
    }();
    if (size == 0) return 0;
    Rig& rig = rigs[data[0] % kDeviceKinds];
    Input in(data + 1, size - 1);
    for (int ops = 0; ops < kMaxOperations && !in.empty(); ++ops) {
        const uint8_t op = in.byte();
        switch (op % 5) {
            case 0: {  // a device value (16 bits, signed)
                const uint16_t usage = usageFrom(in);
                const int value = static_cast<int16_t>(in.word());
                rig.setValue(usage, value);
                break;
            }
            case 1: {  // the raw input report the device gives
                auto [bytes, length] = in.take(in.byte() % 80);
                rig.raw.assign(bytes, bytes + length);
                break;
            }
            case 2:  // a host report call that fails from now on
                rig.fail(in.byte() % kReportSlots);
                break;
            case 3:
                read(*rig.command, in);
                break;
            case 4: {  // the raw HID-pipe read: report id and length from the input
                const uint8_t request[2] = {in.byte(), in.byte()};
                rig.command->setData(4, request, 2);
                break;
            }
        }
    }
    rig.reset();
    return 0;
}
