// The full host-call road of a setting: the host thread calls the host-command
// object, the request leaves as output reports, the simulated base answers on
// its own thread through the events object's setInputReport, the reply is
// joined, filed and wakes the caller. Each call is timed on its own: median and 99th percentile. The
// test host's own share of that road is BM_BaseRoundTripAlone
// (zt_exchange_bench.cpp); the plug-in's overhead is the difference.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench_support.h"
#include "frame/exports.h"
#include "frame/timing.h"
#include "hostcommand_interfaces.h"
#include "sim/rigs/host_command_road.h"

namespace {

using benchsupport::Micros;

using benchsupport::reportLatency;

struct Road {
    Road() {
        road.base.root().setSetting(0x0C04, {sim::zt::bytes({1}), sim::zt::bytes({1})});
        road.base.root().setSetting(0x0F16, {sim::zt::u8(2)});
        road.base.root().setCommand(0x0F16);
        road.base.root().setSetting(0x0F1D, {sim::zt::u8(1)});
        if (road.open(&GetHostCommand, &GetDeviceEvents)) road.command->InitDevice();
    }
    sim::HostCommandRoad road;
};

template <class Call>
void timeCalls(benchmark::State& state, Call call) {
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = dm::Clock::now();
        const int status = call();
        us.push_back(Micros(dm::Clock::now() - t0).count());
        if (status != 0) {
            state.SkipWithError("the call failed");
            break;
        }
    }
    reportLatency(state, us);
}

void BM_HostGetVOIPRingOverZT(benchmark::State& state) {
    Road r;
    if (!r.road.settings) return state.SkipWithError("no settings interface");
    int ring = 0;
    timeCalls(state, [&] { return r.road.settings->getVOIPRing(&ring); });
}
BENCHMARK(BM_HostGetVOIPRingOverZT)->UseRealTime();

void BM_HostSetVOIPRingOverZT(benchmark::State& state) {
    Road r;
    if (!r.road.settings) return state.SkipWithError("no settings interface");
    timeCalls(state, [&] { return r.road.settings->setVOIPRing(1); });
}
BENCHMARK(BM_HostSetVOIPRingOverZT)->UseRealTime();

// A catalogue getter through the facade: the mobile ring volume (support
// check, request, reply, range rule). Its overhead is measured against
// BM_BaseRoundTripAlone in the same way; the goal is under 40 us median.
void BM_HostGetMobileRingVolumeOverZT(benchmark::State& state) {
    Road r;
    if (!r.road.settings) return state.SkipWithError("no settings interface");
    int volume = 0;
    timeCalls(state, [&] { return r.road.settings->getMobileRingVolume(&volume); });
}
BENCHMARK(BM_HostGetMobileRingVolumeOverZT)->UseRealTime();

// The vendor path for comparison: one feature read through the test host.
void BM_HostGetVOIPRingOverVendorUsage(benchmark::State& state) {
    sim::ZtDeviceOptions options;
    options.extraUsages = {{0xFFA2, 0xE4, HID_REPORT_FEATURE, 0, false}};
    sim::HostCommandRoad road(options);
    road.device->hid->setDeviceValue(0xFFA2, 0xE4, 3);
    IHostCommandDisposable* command = GetHostCommand(road.device.get());
    IDeviceSettings* settings = sim::settingsOf(command);
    if (settings) {
        int ring = 0;
        timeCalls(state, [&] { return settings->getVOIPRing(&ring); });
    } else {
        state.SkipWithError("no settings interface");
    }
    if (command) command->Release();
}
BENCHMARK(BM_HostGetVOIPRingOverVendorUsage)->UseRealTime();

}  // namespace
