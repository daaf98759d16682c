// Arbitrary device traffic into the ZT receive path and the readers of its
// replies: fragments joined the way a device's reports arrive, whole packets
// straight into setZTData, with the device waiting or not, metadata for the
// base and for connected devices, and zero-time exchanges whose answer the
// device gives while the request is being written: version negotiation,
// root and connected replies, tuning replies, the catalogue's readers through
// the accessor frame (lists into the caller's buffers among them) and the
// connection technologies.
//
// Input: a sequence of up to 8 operations, each one byte followed by its operands.
// Every input starts from a fresh device-settings object and forgets the
// process-wide packets and metadata of its path at the end, so inputs do not
// build on each other (and the leak check has nothing to scan for).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_zt_device.h"
#include "sim/device/sim_zt.h"
#include "zt/session/connected_hooks.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"

namespace {

using fuzzin::Input;

bool hasConnectedDevice(const ZTAddressPtr& a) { return a && !a->getBytes().empty() && (a->getBytes()[0] & 1); }

// Identifiers the base lists, so that the readers get past their support checks.
constexpr uint16_t kListed[] = {0x0F16, 0x0F02, 0x0F1A, 0x0C04, 0x0F12, 0x0A1E, 0x0E22, 0x0301, 0x0A04,
                                0x0C00, 0x0800, 0x0806, 0x0E1B, 0x0F14, 0x0A38, 0x0A07, 0x0A0F};

constexpr int kMaxOperations = 8;

DeviceMetadata listedMetadata() {
    DeviceMetadata m;
    m.commands.insert(std::begin(kListed), std::end(kListed));
    m.settings.insert(std::begin(kListed), std::end(kListed));
    return m;
}

fuzzin::ZtDevice& device() {
    static fuzzin::ZtDevice* d = [] {
        dm::zt::ConnectedDeviceHooks hooks;
        // Every other route has a connected device.
        hooks.deliverMetadata = [](const ZTAddressPtr& a, IDevice*, const DeviceMetadata&) {
            return hasConnectedDevice(a);
        };
        hooks.metadataArrived = [](const ZTAddressPtr& a, IDevice*) { return hasConnectedDevice(a); };
        dm::zt::setConnectedDeviceHooks(hooks);
        return new fuzzin::ZtDevice(listedMetadata());
    }();
    return *d;
}

ZTTarget targetFrom(Input& in) {
    auto target = std::make_shared<ZTConnectedDeviceData>();
    target->address = std::make_shared<ZTType1Address>(ZTBytes{in.byte(), in.byte(), 0, 0});
    DeviceMetadata metadata;
    for (uint16_t id : kListed) {
        metadata.settings.insert(id);
        metadata.commands.insert(id);
    }
    target->metadata = std::make_shared<const DeviceMetadata>(std::move(metadata));
    return target;
}

// Readers of device lists into the caller's buffers and of multi-element
// records: what they report copied never exceeds what the caller offered.
void readListsAndRecords(ZTDeviceSettings& s, Input& in, const ZTTarget& target) {
    constexpr uint32_t kCap = 32;
    uint8_t bytes[kCap], more[kCap];
    uint16_t words[kCap];
    const uint8_t which = in.byte();
    uint32_t count = in.byte() % (kCap + 1), other = in.byte() % (kCap + 1);
    const bool withBuffer = which & 0x80;
    int status = 1;
    switch (which % 8) {
        case 0: {
            uint8_t state = 0;
            status = s.getConnectionStatus(withBuffer ? bytes : nullptr, &count, more, &other, &state);
            if (status == 0 && other > kCap) __builtin_trap();
            break;
        }
        case 1: {
            SignalStrengthConfiguration c{};
            s.getSignalStrengthConfiguration(in.byte(), &c);
            uint8_t flags[sizeof c.flags];
            std::memcpy(flags, c.flags, sizeof flags);
            for (uint8_t f : flags)
                if (f > 1) __builtin_trap();
            break;
        }
        case 2: {
            uint8_t a = 0, b = 0;
            int state = 0;
            if (s.getCurrentSignalStrengthEventsX(in.byte(), &a, &b, &state, target) == 0 && (state < 0 || state > 2))
                __builtin_trap();
            break;
        }
        case 3: status = s.getSupportedLanguagesX(withBuffer ? words : nullptr, &count, target); break;
        case 4: status = s.getFeatureLockMaskX(words, &count, target); break;
        case 5: status = s.getMorelGUIDX(withBuffer ? bytes : nullptr, &count, target); break;
        case 6: {
            std::vector<uint8_t> tombstone;
            s.getTombstone(tombstone);
            uint16_t first = 0, second = 0;
            uint32_t third = 0;
            s.getFirstDateUsed(&first, &second, &third);
            break;
        }
        case 7: status = s.getUserDefinedStorage(withBuffer ? bytes : nullptr, &count); break;
    }
    if (status == 0 && count > kCap) __builtin_trap();
}

// The catalogue's readers through the accessor frame.
void readCatalogue(ZTDeviceSettings& s, Input& in) {
    using namespace zt::settings;
    const uint8_t how = in.byte();
    const ZTTarget target = how & 0x10 ? targetFrom(in) : nullptr;
    int value = 0;
    switch (how % 7) {
        case 0: s.getVOIPRingX(&value, target); break;
        case 1: s.getVOIPToneControl(&value); break;
        case 2:
            // Rows of other shapes: per-line byte, ranged byte, the bandwidth
            // switch, an enumerated byte, the two mute-alert values, the DSP
            // tuning reply into a small buffer.
            switch (in.byte() % 7) {
                case 0: s.getPSTNRingX(&value, target); break;
                case 1: s.getVOIPRingVolumeX(&value, target); break;
                case 2: s.getMobileRingVolumeX(&value, target); break;
                case 3: s.getSmartButtonBehaviorX(&value, target); break;
                case 4: {
                    int second = 0;
                    s.getMuteAlertX(&value, &second, target);
                    break;
                }
                case 5: {
                    const uint8_t payload[2] = {in.byte(), in.byte()};
                    uint8_t reply[16];
                    const uint32_t capacity = in.byte() % (sizeof reply + 1);
                    uint32_t length = capacity;
                    if (s.setDspTuningCommand(payload, sizeof payload, reply, &length, 0) == 0 && length > capacity)
                        __builtin_trap();
                    break;
                }
                default: s.getPSTNBandwidthX(&value, target); break;
            }
            break;
        case 3: {
            std::vector<uint8_t> technologies, states;
            s.getConnectionTechnologies(technologies, states, target);
            if (technologies.size() != states.size()) __builtin_trap();
            break;
        }
        case 4: s.populateConnectionTechnologies(); break;
        case 5: {
            int state = 0;
            s.connectionTechnologyState(in.byte(), &state);
            break;
        }
        case 6:
            readListsAndRecords(s, in, target);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzin::ZtDevice& d = device();
    ZTDeviceSettings& s = d.begin();
    sim::zt::Reassembler reassembler;
    Input in(data, size);
    bool waiting = false;
    // A bounded number of operations keeps every input cheap; what a longer
    // sequence would add, the device state of a few operations already has.
    for (int ops = 0; ops < kMaxOperations && !in.empty(); ++ops) {
        const uint8_t op = in.byte();
        switch (op % 10) {
            case 0: {  // one input report of up to 64 bytes
                auto [report, length] = in.take(in.byte() % 65);
                if (reassembler.add(report, length) == sim::zt::Reassembler::Status::Complete) {
                    const auto& packet = reassembler.packet();
                    s.setZTData(10, packet.data(), static_cast<int>(packet.size()));
                }
                break;
            }
            case 1: {  // one whole packet
                auto [bytes, length] = in.take(in.word());
                s.setZTData(10, length ? bytes : nullptr, static_cast<int>(length));
                break;
            }
            case 2:
                waiting ? s.removeWaitingDevice() : s.addWaitingDevice();
                waiting = !waiting;
                break;
            case 3: {  // a zero-time exchange with a connected device, looking through its packets
                ZTTarget target = targetFrom(in);
                uint16_t id = in.word();
                DeviceMetadata metadata = *target->metadata;
                metadata.settings.insert(id);
                metadata.commands.insert(id);
                target->metadata = std::make_shared<const DeviceMetadata>(std::move(metadata));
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
                uint16_t id = in.word();
                (void)s.isCommandSupported(id);
                (void)s.isSettingSupported(id);
                (void)s.isEventSupported(id);
                break;
            }
            case 5: {  // what the device answers to the next request
                auto [bytes, length] = in.take(in.word() % 4200);
                d.answer.assign(bytes, bytes + length);
                break;
            }
            case 6: {  // version negotiation with the base or a connected device
                int version = 0;
                ZTAddressPtr address;
                if (op & 16) address = std::make_shared<ZTType1Address>(ZTBytes{in.byte(), in.byte(), 0, 0});
                const int result = s.ZTHostVersionNegotiation(&version, address);
                if (result == 0 && (version < 1 || version > 2)) __builtin_trap();
                break;
            }
            case 7: {  // an exchange with the base: the root reply is matched
                ZTPacket packet;
                const uint16_t id = op & 32 ? in.word() : kListed[in.byte() % std::size(kListed)];
                packet.setType(op & 8 ? ZT_MSG_PERFORM_COMMAND : ZT_MSG_GET_SETTING);
                packet.addElement(ZTElement<uint16_t>::create(id));
                if (op & 8) {
                    s.Request(packet);
                } else if (op & 16) {
                    s.FileTransferResponse(packet);
                } else {
                    s.Response(packet);
                }
                break;
            }
            case 8: {  // a tuning request, tagged by the input
                ZTPacket packet;
                packet.setType(ZT_MSG_PERFORM_COMMAND);
                packet.addElement(ZTElement<uint16_t>::create(0x0301));
                auto [tag, length] = in.take(in.byte() % 4);
                packet.addElement(ZTElement<std::vector<uint8_t>>::create(std::vector<uint8_t>(tag, tag + length)));
                s.TuningRequest(packet, 0);
                break;
            }
            case 9:
                readCatalogue(s, in);
                break;
        }
    }
    if (waiting) s.removeWaitingDevice();
    if (s.isDeviceWaiting()) __builtin_trap();
    if (s.storedPacketCount(std::make_shared<ZTType1Address>(ZTBytes{0x21, 0, 0, 0})) >
        ZTDeviceSettings::kMaxPacketsPerAddress)
        __builtin_trap();
    d.end();
    return 0;
}
