// Get-setting exchanges through the device-settings object against simulated
// base stations that answer at once from their own input-report threads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "bench_support.h"
#include "support/wait.h"
#include "sim/rigs/zt_rig.h"

namespace {

constexpr uint16_t kSetting = 0x0F16;

ZTPacket getSetting() {
    ZTPacket p;
    p.setType(ZT_MSG_GET_SETTING);
    p.addElement(ZTElement<uint16_t>::create(kSetting));
    return p;
}

std::unique_ptr<sim::ZtRig> readyRig(int index) {
    sim::ZtDeviceOptions o;
    o.path = "\\\\?\\hid#vid_047f&pid_bench#" + std::to_string(index);
    auto rig = std::make_unique<sim::ZtRig>(o);
    rig->base.root().setSetting(kSetting, {sim::zt::u8(2)});
    rig->initWithMetadata();
    return rig;
}

// One exchange: request out as fragments, reply in on the base's thread, requester woken.
void BM_GetSettingExchange(benchmark::State& state) {
    auto rig = readyRig(0);
    for (auto _ : state) {
        ZTPacket packet = getSetting();
        if (rig->settings->ResponseX(packet, nullptr) != 0) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetSettingExchange)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The same round trip without the plug-in: the request's report written to the
// device, the base's reply fragments delivered on its thread, a waiter woken.
// What the exchange costs beyond this is the plug-in's overhead.
void BM_BaseRoundTripAlone(benchmark::State& state) {
    auto device = sim::makeZtDevice();
    sim::SimBase base(*device);
    base.root().setSetting(kSetting, {sim::zt::u8(2)});
    benchsupport::roundTripAlone(state, *device, base, {0x10, 0x06, 0, 0, 0, 0x02, 0x0F, 0x16});
}
BENCHMARK(BM_BaseRoundTripAlone)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// Eight devices, one requester thread each, all at once: every request
// completes and no requester falls behind the others.
void BM_EightDevicesInParallel(benchmark::State& state) {
    constexpr int kDevices = 8;
    const int perThread = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<sim::ZtRig>> rigs;
    for (int i = 0; i < kDevices; ++i) rigs.push_back(readyRig(100 + i));
    int64_t completed = 0, failed = 0;
    double worstMs = 0;
    for (auto _ : state) {
        sim::Latch start(kDevices);
        std::vector<int> ok(kDevices, 0);
        std::vector<double> worst(kDevices, 0);
        std::vector<std::thread> threads;
        for (int i = 0; i < kDevices; ++i) {
            threads.emplace_back([&, i] {
                (void)start.arrive_and_wait();
                for (int n = 0; n < perThread; ++n) {
                    ZTPacket packet = getSetting();
                    auto t0 = dm::Clock::now();
                    if (rigs[i]->settings->ResponseX(packet, nullptr) == 0) ++ok[i];
                    std::chrono::duration<double, std::milli> took = dm::Clock::now() - t0;
                    worst[i] = std::max(worst[i], took.count());
                }
            });
        }
        for (auto& t : threads) t.join();
        for (int i = 0; i < kDevices; ++i) {
            completed += ok[i];
            failed += perThread - ok[i];
            worstMs = std::max(worstMs, worst[i]);
        }
    }
    if (failed) state.SkipWithError("a request did not complete");
    state.counters["completed"] = static_cast<double>(completed);
    state.counters["failed"] = static_cast<double>(failed);
    state.counters["worst_ms"] = worstMs;
    state.SetItemsProcessed(completed);
}
BENCHMARK(BM_EightDevicesInParallel)->Arg(50)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
