// A connected device's settings facade getter against the simulated base:
// the host thread calls the facade, the request leaves at the headset's route,
// the base answers on its own thread through the events object, the reply
// wakes the caller. BM_ConnectedRoundTripAlone is the test host's own share of
// the same round trip; the plug-in's overhead is the difference of the
// medians. BM_ConnectedFacadeGetterAddedCost compares the facade with the
// same read straight through the ZT object. BM_ConnectedFacadeFrame is the
// facade's own frame alone (guard, host command, target) in front of an
// accessor that answers at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "bench_support.h"
#include "connected/connected_device_settings.h"
#include "frame/exports.h"
#include "hostcommand/host_command.h"
#include "sim/rigs/host_command_road.h"
#include "zt/session/device_settings.h"

namespace {

using benchsupport::Micros;
const sim::zt::Route kHeadset{0x21, 0, 0, 0};

using benchsupport::reportLatency;

// A metadata list of the size a headset reports.
DeviceMetadata headsetMetadata() {
    DeviceMetadata m;
    for (uint16_t id = 0x0200; id < 0x0240; ++id) m.settings.insert(id);
    for (uint16_t id = 0x0F00; id < 0x0F40; ++id) m.commands.insert(id);
    for (uint16_t id = 0x0A00; id < 0x0A20; ++id) m.events.insert(id);
    return m;
}

// The plug-in on a simulated base with a headset behind it whose auto-pause
// reads 3, and the headset's facade with a headset's metadata.
struct FacadeRoad {
    FacadeRoad() {
        road.base.root().setSetting(0x0C04, {sim::zt::bytes({1}), sim::zt::bytes({1})});
        road.base.node(kHeadset).setSetting(0x020A, {sim::zt::boolean(true)});
        if (!road.open(&GetHostCommand, &GetDeviceEvents) || road.command->InitDevice() != 0) return;
        base = dynamic_cast<BaseHostCommand2*>(road.command);
        auto own = std::make_shared<ZTType1Address>(ZTBytes(kHeadset.begin(), kHeadset.end()));
        auto address = std::make_shared<ZTConnectedDeviceAddress>(base, road.device.get(), own, nullptr, 0);
        facade = std::make_unique<ZTConnectedDeviceSettings>(address);
        facade->setMetadata(headsetMetadata());
    }
    ~FacadeRoad() { facade.reset(); }
    sim::HostCommandRoad road;
    BaseHostCommand2* base = nullptr;
    std::unique_ptr<ZTConnectedDeviceSettings> facade;
};

void BM_ConnectedFacadeGetAutoPause(benchmark::State& state) {
    FacadeRoad rig;
    if (!rig.facade) return state.SkipWithError("no host command");
    IConnectedDeviceSettings* host = rig.facade.get();
    std::vector<double> us;
    for (auto _ : state) {
        int value = 0;
        const auto t0 = dm::Clock::now();
        const int status = host->getAutoPause(&value);
        us.push_back(Micros(dm::Clock::now() - t0).count());
        if (status != 0 || value != 3) {
            state.SkipWithError("the read failed");
            break;
        }
    }
    reportLatency(state, us);
}
BENCHMARK(BM_ConnectedFacadeGetAutoPause)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);

// The facade's added cost per getter, sampled in turn with the same read made
// straight through the base's ZT object (with a target made once), so both
// see the same load: added_us is the difference of the two medians.
void BM_ConnectedFacadeGetterAddedCost(benchmark::State& state) {
    FacadeRoad rig;
    if (!rig.facade) return state.SkipWithError("no host command");
    IConnectedDeviceSettings* host = rig.facade.get();
    ZTDeviceSettings& zt = rig.base->ztDeviceSettings();
    const ZTTarget target = rig.facade->makeTarget();
    std::vector<double> viaFacade, direct;
    bool facadeFirst = false, failed = false;
    for (auto _ : state) {
        facadeFirst = !facadeFirst;
        for (int turn = 0; turn < 2 && !failed; ++turn) {
            const bool throughFacade = (turn == 0) == facadeFirst;
            int value = 0;
            const auto t0 = dm::Clock::now();
            const int status = throughFacade ? host->getAutoPause(&value) : zt.getAutoPauseX(&value, target);
            (throughFacade ? viaFacade : direct).push_back(Micros(dm::Clock::now() - t0).count());
            failed = status != 0 || value != 3;
        }
        if (failed) {
            state.SkipWithError("the read failed");
            break;
        }
    }
    reportLatency(state, direct);
    const double directMedian = state.counters["median_us"];
    state.counters["direct_median_us"] = directMedian;
    state.counters["direct_p99_us"] = state.counters["p99_us"];
    reportLatency(state, viaFacade);
    state.counters["added_us"] = state.counters["median_us"] - directMedian;
    state.SetLabel("median_us, p99_us: through the facade");
}
BENCHMARK(BM_ConnectedFacadeGetterAddedCost)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The same request's report written to the device and its reply joined on the
// base's thread, without the plug-in.
void BM_ConnectedRoundTripAlone(benchmark::State& state) {
    auto device = sim::makeZtDevice();
    sim::SimBase base(*device);
    base.node(kHeadset).setSetting(0x020A, {sim::zt::boolean(true)});
    benchsupport::roundTripAlone(state, *device, base, {0x10, 0x06, 0x21, 0, 0, 0x02, 0x02, 0x0A});
}
BENCHMARK(BM_ConnectedRoundTripAlone)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);

// The accessor the benchmark calls answers at once; the facade's other rows
// reach the device-settings object's own accessors, which it never calls.
struct Immediate : ZTDeviceSettings {
    Immediate() : ZTDeviceSettings(nullptr) {}
    int getAutoPauseX(int* value, ZTTarget target) {
        *value = target ? 3 : 0;
        return 0;
    }
};
Immediate* resolveImmediate(BaseHostCommand2&) {
    static Immediate* immediate = new Immediate;  // kept to the end: no exit-time order to meet
    return immediate;
}

void BM_ConnectedFacadeFrame(benchmark::State& state) {
    auto device = sim::makeZtDevice();
    IHostCommandDisposable* command = GetHostCommand(device.get());
    device->hostCommand = dynamic_cast<IHostCommand*>(command);
    auto own = std::make_shared<ZTType1Address>(ZTBytes(kHeadset.begin(), kHeadset.end()));
    {
        auto address = std::make_shared<ZTConnectedDeviceAddress>(nullptr, device.get(), own, nullptr, 0);
        ConnectedSettingsTable<Immediate> facade(address, &resolveImmediate);
        facade.setMetadata(headsetMetadata());
        IConnectedDeviceSettings* host = &facade;
        for (auto _ : state) {
            int value = 0;
            benchmark::DoNotOptimize(host->getAutoPause(&value));
        }
    }
    device->hostCommand = nullptr;
    command->Release();
}
BENCHMARK(BM_ConnectedFacadeFrame);

}  // namespace
