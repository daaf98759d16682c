// Creating a connected device whose metadata the simulated base answers at
// once, in the burst of its version reply: the host thread asks the address,
// the version request leaves, the reply and the metadata come back on the
// base's input-report thread, the device is checked and handed out. Each
// creation is timed on its own (its removal is not). One round trip of the
// test host alone is BM_BaseRoundTripAlone (zt_exchange_bench.cpp); the
// plug-in's time is the difference.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "zt/session/connected_address.h"
#include "connected/connected_device.h"
#include "frame/exports.h"
#include "frame/timing.h"
#include "hostcommand/host_command.h"
#include "sim/rigs/connected_road.h"

namespace {

using Micros = std::chrono::duration<double, std::micro>;

void BM_ConnectedDeviceCreation(benchmark::State& state) {
    sim::ConnectedRoad rig("bench-connected");
    if (!rig.open(&GetHostCommand, &GetDeviceEvents)) return state.SkipWithError("the road did not open");
    rig.headset(1, 0xAC01).setMetadataTiming(sim::MetadataTiming::BackToBack);
    auto* command = static_cast<BaseHostCommand2*>(rig.road.command);
    const ZTAddressPtr root = command->ztDeviceSettings().getRootAddress();
    ZTAddressPtr route = root->clone();
    route->assignBytes({0x10, 0, 0, 0});
    ZTConnectedDeviceAddress address(command, rig.road.device.get(), route, root, 1);

    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = dm::Clock::now();
        IConnectedDevice* device = address.createConnectedDevice();
        us.push_back(Micros(dm::Clock::now() - t0).count());
        if (!device) {
            state.SkipWithError("no device was created");
            break;
        }
        state.PauseTiming();
        device->Release();
        rig.road.base.waitIdle();
        state.ResumeTiming();
    }
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}
BENCHMARK(BM_ConnectedDeviceCreation)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
