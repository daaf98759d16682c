// Arbitrary input-report sequences into the ZT receive path: fragments joined
// the way a device's reports arrive, whole packets straight into setZTData,
// with the device waiting or not, metadata for the base and for connected
// devices, and zero-time exchanges that look through what was filed.
//
// Input: a sequence of operations, each one byte followed by its operands.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "frame/timing.h"
#include "sim/sim_zt.h"
#include "sim/test_device.h"
#include "sim/sim_base.h"
#include "zt/connected_hooks.h"
#include "zt/device_settings.h"
#include "zt/process_state.h"

namespace {

ZTConnectedDevice* const kConnected = reinterpret_cast<ZTConnectedDevice*>(0x1000);

struct Harness {
    Harness() {
        dm::Timing t;
        t.exchangeStep = dm::Millis{0};
        t.exchangeLimit = dm::Millis{0};
        t.negotiationStep = dm::Millis{0};
        t.supportQueryTries = 0;
        t.fileTransferLimit = dm::Millis{0};
        dm::test::setTiming(t);
        dm::zt::ConnectedDeviceHooks hooks;
        // Every other route has a connected device.
        hooks.find = [](const ZTAddressPtr& a, IDevice*) {
            return a && !a->getBytes().empty() && (a->getBytes()[0] & 1) ? kConnected : nullptr;
        };
        hooks.setMetadata = [](ZTConnectedDevice* d, const DeviceMetadata&) {
            if (d != kConnected) __builtin_trap();
        };
        dm::zt::setConnectedDeviceHooks(hooks);
        device = sim::makeZtDevice();
        settings = std::make_unique<ZTDeviceSettings>(device.get());
    }
    std::shared_ptr<sim::TestDevice> device;
    std::unique_ptr<ZTDeviceSettings> settings;
};

Harness& harness() {
    static Harness h;
    return h;
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
    // Up to n bytes, fewer at the end of the input.
    std::pair<const uint8_t*, size_t> take(size_t n) {
        const uint8_t* at = data_ + pos_;
        n = std::min(n, size_ - pos_);
        pos_ += n;
        return {at, n};
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Harness& h = harness();
    ZTDeviceSettings& s = *h.settings;
    sim::zt::Reassembler reassembler;
    Input in(data, size);
    bool waiting = false;
    while (!in.empty()) {
        const uint8_t op = in.byte();
        switch (op % 5) {
            case 0: {  // one input report of up to 64 bytes
                auto [report, length] = in.take(in.byte() % 65);
                if (reassembler.add(report, length) == sim::zt::Reassembler::Status::Complete) {
                    const auto& packet = reassembler.packet();
                    s.setZTData(10, packet.data(), static_cast<int>(packet.size()));
                }
                break;
            }
            case 1: {  // one whole packet
                size_t n = in.byte();
                n = n << 8 | in.byte();
                auto [bytes, length] = in.take(n);
                s.setZTData(10, length ? bytes : nullptr, static_cast<int>(length));
                break;
            }
            case 2:
                waiting ? s.removeWaitingDevice() : s.addWaitingDevice();
                waiting = !waiting;
                break;
            case 3: {  // a zero-time exchange with a connected device, looking through its packets
                auto target = std::make_shared<ZTConnectedDeviceData>();
                target->address = std::make_shared<ZTType1Address>(ZTBytes{in.byte(), in.byte(), 0, 0});
                uint16_t id = static_cast<uint16_t>(in.byte() << 8 | in.byte());
                target->metadata.settings.insert(id);
                target->metadata.commands.insert(id);
                ZTPacket packet(target->address);
                packet.setType(op & 8 ? ZT_MSG_PERFORM_COMMAND : ZT_MSG_GET_SETTING);
                packet.addElement(ZTElement<uint16_t>::create(id));
                if (op & 8) {
                    s.RequestX(packet, target);
                } else if (op & 16) {
                    s.FileTransferResponseX(packet, target);
                } else {
                    s.ResponseX(packet, target);
                }
                break;
            }
            case 4: {  // support queries after whatever metadata came
                uint16_t id = static_cast<uint16_t>(in.byte() << 8 | in.byte());
                (void)s.isCommandSupported(id);
                (void)s.isSettingSupported(id);
                (void)s.isEventSupported(id);
                break;
            }
        }
    }
    if (waiting) s.removeWaitingDevice();
    if (s.isDeviceWaiting()) __builtin_trap();
    if (s.storedPacketCount(std::make_shared<ZTType1Address>(ZTBytes{0x21, 0, 0, 0})) >
        ZTDeviceSettings::kMaxPacketsPerAddress)
        __builtin_trap();
    h.device->hid->clearEvents();
    return 0;
}
