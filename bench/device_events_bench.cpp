// From setInputReport to the last of four subscribed callbacks, for a
// vendor-usage event and a one-fragment ZT event; the host's logger is off.
// Counters: median and 99th percentile of that latency, in microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "events/device_events.h"
#include "hostcommand/host_command.h"
#include "sim/device/sim_base.h"
#include "sim/device/sim_zt.h"
#include "sim/host/test_device.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;
constexpr uint16_t kInputLength = 64;

struct Stamp : IBaseEventsCallback {
    void onBaseEventReceived(const BaseEventRecord* r) override {
        benchmark::DoNotOptimize(r->code);
        if (last) at = Clock::now();
        ++calls;
    }
    bool last = false;
    Clock::time_point at;
    int64_t calls = 0;
};

std::shared_ptr<sim::TestDevice> eventDevice() {
    sim::ZtDeviceOptions o;
    o.extraUsages = sim::eventInputUsages();
    return sim::makeZtDevice(o);
}

struct Rig {
    std::shared_ptr<sim::TestDevice> device = eventDevice();
    BaseHostCommand2 host{device.get()};
    Stamp subscribers[4];
    BaseDeviceEvents2* events;
    Rig() {
        device->hostCommand = &host;
        events = new BaseDeviceEvents2(device.get());
        for (auto& s : subscribers) events->regCbBaseEvents(&s);
        subscribers[3].last = true;
    }
    ~Rig() { events->Release(); }

    // Each report fires one base event to every subscriber.
    void run(benchmark::State& state, const std::vector<Bytes>& reports) {
        std::vector<double> micros;
        micros.reserve(1 << 16);
        size_t i = 0;
        for (auto _ : state) {
            const Bytes& r = reports[i++ % reports.size()];
            const auto start = Clock::now();
            events->setInputReport(r.data(), static_cast<uint32_t>(r.size()));
            micros.push_back(std::chrono::duration<double, std::micro>(subscribers[3].at - start).count());
        }
        if (subscribers[3].calls != static_cast<int64_t>(state.iterations())) {
            state.SkipWithError("the last subscriber was not called once per report");
            return;
        }
        std::sort(micros.begin(), micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
};

Bytes usageReport(const sim::TestHid& hid, uint16_t usage, bool on) {
    std::map<std::pair<uint16_t, uint16_t>, int> state{{{0xFFA2, usage}, on ? 1 : 0}};
    return sim::TestReport::encode(hid, HID_REPORT_INPUT, sim::kButtonReportId, state);
}

// 0xD1 made and broken in turn: base events 17 and 18.
void BM_VendorUsageEventToLastOfFour(benchmark::State& state) {
    Rig rig;
    const auto& hid = *rig.device->hid;
    rig.run(state, {usageReport(hid, 0xD1, true), usageReport(hid, 0xD1, false)});
}
BENCHMARK(BM_VendorUsageEventToLastOfFour);

// The transmit-audio event from the base in one fragment: base event 45.
void BM_ZTEventOneFragmentToLastOfFour(benchmark::State& state) {
    sim::zt::Packet p;
    p.type = sim::zt::Event;
    p.elements = {sim::zt::u16(0x0E03), sim::zt::boolean(true)};
    auto reports = sim::zt::fragment(sim::zt::encode(p), 0x09, kInputLength);
    if (reports.size() != 1) {
        state.SkipWithError("expected one fragment");
        return;
    }
    Rig rig;
    rig.run(state, reports);
}
BENCHMARK(BM_ZTEventOneFragmentToLastOfFour);

}  // namespace
