// A headset mute press: its input report handed to setInputReport, through the
// events object's decoding and the listener's handler, to the host's listener
// callback. One thread, the host's logger a no-op; median and 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "frame/exports.h"
#include "sim/rigs/listener_road.h"

namespace {
using Clock = std::chrono::steady_clock;

struct TimedCallback : IDeviceListenerCallback {
    void deviceListenerCallbackSlot0(const ListenerEventRecord*) override {}
    void deviceListenerCallbackSlot1(const ListenerEventRecord* r) override {
        benchmark::DoNotOptimize(r->stateCode);
        at = Clock::now();
        ++calls;
    }
    void deviceListenerCallbackSlot2(const ListenerEventRecord*) override {}
    void deviceListenerCallbackSlot3(const ListenerEventRecord*) override {}
    void deviceListenerCallbackSlot4(const ListenerEventRecord*) override {}
    Clock::time_point at;
    int64_t calls = 0;
};

void BM_MutePressReportToListenerCallback(benchmark::State& state) {
    sim::ListenerRoad road;
    if (!road.open(&GetHostCommand, &GetDeviceEvents, &GetDeviceListener)) {
        state.SkipWithError("road did not open");
        return;
    }
    TimedCallback host;
    road.listener->regCbDeviceListener(&host);
    auto* input = dynamic_cast<IDeviceEvents*>(road.road.events);
    // Usage 0x9C ("mute changed") made, then broken: each is one mute change.
    const auto& hid = *road.road.device->hid;
    const sim::Bytes made = sim::TestReport::encode(hid, HID_REPORT_INPUT, sim::kButtonReportId, {{{0xFFA2, 0x9C}, 1}});
    const sim::Bytes broken = sim::TestReport::encode(hid, HID_REPORT_INPUT, sim::kButtonReportId, {});
    std::vector<double> micros;
    micros.reserve(1 << 20);
    bool on = false;
    for (auto _ : state) {
        on = !on;
        const sim::Bytes& report = on ? made : broken;
        const auto start = Clock::now();
        input->setInputReport(report.data(), static_cast<uint32_t>(report.size()));
        micros.push_back(std::chrono::duration<double, std::micro>(host.at - start).count());
    }
    if (host.calls != static_cast<int64_t>(state.iterations())) state.SkipWithError("callback not called once per report");
    if (!micros.empty()) {
        std::sort(micros.begin(), micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
    road.close();
}
BENCHMARK(BM_MutePressReportToListenerCallback);

}  // namespace
