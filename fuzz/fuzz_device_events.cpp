// The event decoders of the events object under arbitrary device input: ZT
// events of every identifier the dispatch knows (from the base, from a device
// the host knows and from one it does not), ordinary input reports of on/off
// usages, MOC reports and firmware-version reports. No decoder may read past
// the bytes that arrived, hang or crash, and the result is a status.
//
// Input: up to 8 chunks [selector][length][that many bytes]. The
// selector's low two bits pick the kind: 0 a ZT event whose first byte picks
// the identifier and the source and whose other bytes are the payload after
// the identifier, 1 an ordinary input report (its first byte picks one of the
// two usage reports), 2 a MOC report, 3 a firmware-version report.
//
// The objects and the events object's worker live for the whole run; every
// input ends with the events object back where the first one began (empty
// reassembly buffer, no usage on), its worker idle, the PC's endpoints as the
// first input found them and the host's records of connected devices
// released, and nothing waits: no base answers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <sanitizer/asan_interface.h>

#include "zt/session/connected_address.h"
#include "events/device_events.h"
#include "frame/timing.h"
#include "hostcommand/host_command.h"
#include "platform/mixer_fake.h"
#include "sim/device/sim_base.h"
#include "sim/host/test_device_ext.h"
#include "sim/host/test_manager.h"
#include "sim/host/vendor_usages.h"
#include "zt/session/connected_device_data.h"

namespace {

constexpr uint16_t kEventIds[] = {
    0x0200, 0x0204, 0x0208, 0x020C, 0x0210, 0x0216, 0x021B, 0x0400, 0x0401, 0x0403, 0x0404, 0x0405, 0x0407,
    0x0408, 0x040A, 0x040B, 0x040C, 0x0410, 0x0411, 0x0800, 0x0804, 0x0806, 0x0816, 0x0A08, 0x0A0C, 0x0A12,
    0x0A16, 0x0A1C, 0x0A20, 0x0A2E, 0x0A32, 0x0C00, 0x0C02, 0x0E03, 0x0E05, 0x0E09, 0x0E22, 0x0F02, 0x0F04,
    0x0F05, 0x0F06, 0x0F08, 0x0F0A, 0x0F0B, 0x0F0C, 0x0F0E, 0x0F10, 0x0F11, 0x0F15, 0x0F16, 0x0F18, 0x0F19,
    0x0F1B, 0x0F1D, 0x0F1F, 0x0F3A, 0x0F3B, 0x0F3C, 0x0F50, 0x0F51,
};
constexpr uint8_t kRoutes[][4] = {{0, 0, 0, 0}, {0x21, 0, 0, 0}, {0x31, 0, 0, 0}, {0x02, 0x10, 0, 0}};
constexpr uint16_t kInputLength = 64;
constexpr int kMaxChunks = 8;
constexpr uint8_t kZtReportId = 0x09;  // the ZT report of sim::makeZtDevice
constexpr size_t kMaxReport = 1 + 255;  // a report id and a chunk's bytes

// The one report handed over at a time, in a block kept for the run: every
// byte of the block but the report's is poisoned, before and after the call,
// so AddressSanitizer stops a read past the report's end (or one after the
// call) as it would in a block of the report's own size, and no input
// allocates for its reports.
class Stage {
public:
    Stage() { ASAN_POISON_MEMORY_REGION(bytes_.get(), kMaxReport); }
    // Room for a report of n bytes (at most kMaxReport), every later byte poisoned.
    uint8_t* open(size_t n) {
        ASAN_UNPOISON_MEMORY_REGION(bytes_.get(), n);
        ASAN_POISON_MEMORY_REGION(bytes_.get() + n, kMaxReport - n);
        return bytes_.get();
    }
    void close() { ASAN_POISON_MEMORY_REGION(bytes_.get(), kMaxReport); }

private:
    std::unique_ptr<uint8_t[]> bytes_{new uint8_t[kMaxReport]};
};

struct Rig {
    Rig() : device(makeDevice()) {
        dm::Timing t;
        t.exchangeStep = dm::Millis{0};
        t.exchangeLimit = dm::Millis{0};
        t.negotiationStep = dm::Millis{0};
        t.metadataWait = dm::Millis{0};
        t.supportQueryTries = 0;
        t.fileTransferLimit = dm::Millis{0};
        t.serialNumberWait = dm::Millis{0};
        t.tuningWait = dm::Millis{0};
        dm::test::setTiming(t);
        device->manager = &manager;
        device->hid->recordEvents = false;  // nothing here reads what the host did
        manager.ext = &ext;
        ext.addDevice(&headset);
        host = new BaseHostCommand2(device.get());
        device->hostCommand = host;
        auto phone = std::make_shared<ZTConnectedDeviceData>();
        phone->address = std::make_shared<ZTType1Address>(ZTBytes{0x20, 0, 0, 0});
        host->mobilePhone().set(phone);
        static_cast<IHostCommand*>(host)->registerCommand(8);  // exclusive: the dial pad is read too
        // The PC's endpoints named after the device: the events object's mixer
        // attaches at the first mute or volume usage and then follows the
        // headset (without them every such usage tried the attach again).
        namespace fake = dm::platform::test;
        fake::editFakeCoreAudio([](fake::FakeCoreAudio& c) {
            for (int flow : {dm::platform::coreaudio::kRender, dm::platform::coreaudio::kCapture}) {
                fake::FakeEndpoint e;
                e.flow = flow;
                e.name = u"Endpoint (Test Headset Base)";
                e.step = 1;
                e.stepCount = 41;
                c.endpoints.push_back(e);
            }
        });
        events = new BaseDeviceEvents2(device.get());
    }
    // What the input fed: only that needs setting back.
    struct Fed {
        bool zt = false;
        bool line = false;
        bool button = false;
    };
    // What an input changed goes back: a fragment 1 of 2 without payload
    // empties the reassembly buffer, reports with every usage off make the
    // previous usage lists empty (what those fire runs now, inside the input),
    // and the jobs the worker was given run before the input ends (only ZT
    // events and usages give it jobs).
    void end(const Fed& fed) {
        if (fed.zt) {
            uint8_t* restart = stage.open(3);
            restart[0] = kZtReportId;
            restart[1] = 1;
            restart[2] = 2;
            input(3);
        }
        for (uint8_t id : {sim::kLineReportId, sim::kButtonReportId}) {
            if (!(id == sim::kLineReportId ? fed.line : fed.button)) continue;
            uint8_t* off = stage.open(kInputLength);
            std::memset(off, 0, kInputLength);
            off[0] = id;
            input(kInputLength);
        }
        if (fed.zt || fed.line || fed.button) dm::test::drainWorker(*events);
        // The endpoints' mute and level as the first input found them, their
        // records of what was set emptied (their room kept).
        namespace fake = dm::platform::test;
        fake::editFakeCoreAudio([](fake::FakeCoreAudio& c) {
            for (auto& e : c.endpoints) {
                e.muted = false;
                e.level = fake::FakeEndpoint{}.level;
                e.levelsSet.clear();
                e.mutesSet.clear();
                e.contexts.clear();
            }
        });
        ext.releaseAll();
    }
    static std::shared_ptr<sim::TestDevice> makeDevice() {
        sim::ZtDeviceOptions o;
        o.extraUsages = sim::eventInputUsages();
        for (uint16_t f : {0x78, 0x34, 0xD0, 0xEF}) o.extraUsages.push_back(sim::featureButton(f, 0x20));
        for (uint16_t f : {0x81, 0x3B, 0xB5, 0xA5}) o.extraUsages.push_back(sim::featureValue(f, 0x21));
        return sim::makeZtDevice(o);
    }
    sim::TestDeviceManager manager;
    sim::TestDeviceExt ext;
    sim::TestConnectedDevice headset{
        new ZTConnectedDeviceAddress(std::make_shared<ZTType1Address>(ZTBytes{0x21, 0, 0, 0})), 0x0AB1};
    std::shared_ptr<sim::TestDevice> device;
    BaseHostCommand2* host = nullptr;
    BaseDeviceEvents2* events = nullptr;
    Stage stage;
    std::vector<uint8_t> packet;

    // The n bytes opened on the stage, handed over as one report.
    void input(size_t n) {
        // Through the interface, as the host calls it.
        IDeviceEvents& asHost = *events;
        const int result = asHost.setInputReport(stage.open(n), static_cast<uint32_t>(n));
        stage.close();
        if (result != 0 && result != 1) __builtin_trap();
    }
};

// An event packet into `p` (its room kept): header, address with type 10,
// identifier, then the payload as given.
void eventPacket(std::vector<uint8_t>& p, uint16_t id, const uint8_t* route, const uint8_t* payload, size_t n) {
    const size_t length = 4 + 2 + n;
    p.assign({static_cast<uint8_t>(0x10 | (length >> 8 & 0x0F)), static_cast<uint8_t>(length), route[0], route[1],
              route[2], static_cast<uint8_t>((route[3] & 0xF0) | 0x0A), static_cast<uint8_t>(id >> 8),
              static_cast<uint8_t>(id)});
    p.insert(p.end(), payload, payload + n);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig* rig = new Rig;  // lives for the run, as a host's devices do
    Rig::Fed fed;
    std::size_t at = 0;
    // A bounded number of chunks keeps every input cheap as libFuzzer lets
    // inputs grow: each may fire dozens of handlers that read the device.
    for (int chunks = 0; chunks < kMaxChunks && at + 2 <= size; ++chunks) {
        const uint8_t selector = data[at++];
        std::size_t n = data[at++];
        if (n > size - at) n = size - at;
        const uint8_t* chunk = data + at;
        at += n;
        switch (selector & 3) {
            case 0: {
                if (n == 0) break;
                const uint16_t id = kEventIds[(chunk[0] & 0x3F) % std::size(kEventIds)];
                const uint8_t* route = kRoutes[(chunk[0] >> 6) & 3];
                auto& packet = rig->packet;
                eventPacket(packet, id, route, chunk + 1, n - 1);
                if (packet.size() > 255 * (kInputLength - 3)) break;
                fed.zt = true;
                const size_t count = sim::zt::fragmentCount(packet.size(), kInputLength);
                for (size_t i = 0; i < count; ++i)
                    rig->input(sim::zt::writeFragment(packet.data(), packet.size(), i, count, kZtReportId, kInputLength,
                                                      (selector & 4) != 0, rig->stage.open(kInputLength)));
                break;
            }
            case 1: {
                if (n == 0) break;  // no buffer to hand over
                uint8_t* r = rig->stage.open(n);
                std::memcpy(r, chunk, n);
                r[0] = r[0] & 1 ? sim::kLineReportId : sim::kButtonReportId;
                (r[0] == sim::kLineReportId ? fed.line : fed.button) = true;
                rig->input(n);
                break;
            }
            case 2:
            case 3: {
                uint8_t* r = rig->stage.open(1 + n);
                r[0] = (selector & 3) == 2 ? sim::kMocReportId : sim::kFirmwareReportId;
                if (n) std::memcpy(r + 1, chunk, n);
                rig->input(1 + n);
                break;
            }
        }
    }
    rig->end(fed);
    return 0;
}
