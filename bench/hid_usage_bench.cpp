// Cost of the vendor usage paths against the test host: the cached output
// report write, a fresh-report value write and a feature read, and one
// HID-pipe frame.
#include <benchmark/benchmark.h>

#include "hostcommand/hid_pipe.h"
#include "sim/host/vendor_usages.h"

namespace {
// Declares the usages that the benchmarks below address by number; a benchmark for another usage
// needs its declaration added here.
std::vector<sim::UsageDecl> usages() {
    std::vector<sim::UsageDecl> u = sim::hidPipe(5, 6);
    u.push_back(sim::outButton(0x9E, 1));
    u.push_back(sim::outButton(0xDC, 1));
    u.push_back(sim::outValue(0x31, 2));
    u.push_back(sim::featureValue(0xA5, 3));
    return u;
}

// hid is attached to the device's attributes, so device is declared first and outlives it.
struct Bench {
    Bench() : device(usages()) {
        hid.attach(device.attributes());
        hid.initOutputReportBuffers();
    }
    sim::VendorDevice device;
    dm::HidUsage hid;
};

void CachedOutputUsage(benchmark::State& state) {
    Bench b;
    uint8_t on = 0;
    for (auto _ : state) {
        // The value alternates 1, 0, 1, so no write repeats the one before it.
        benchmark::DoNotOptimize(b.hid.setOutputUsage(0xFFA2, 0x9E, on ^= 1));
        // Drops the events the test host recorded, so they don't pile up over the iterations.
        // Timing isn't paused, so the clearing is part of the measured time here and in the loops
        // below.
        b.device.hid->clearEvents();
    }
}
BENCHMARK(CachedOutputUsage);

void OutputValue(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.hid.setOutputValue(0xFFA2, 0x31, 2));
        b.device.hid->clearEvents();
    }
}
BENCHMARK(OutputValue);

void FeatureValueRead(benchmark::State& state) {
    Bench b;
    int value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.hid.getFeatureValue(0xFFA2, 0xA5, &value));
        b.device.hid->clearEvents();
    }
}
BENCHMARK(FeatureValueRead);

void PipeFrame(benchmark::State& state) {
    Bench b;
    // Works through b.hid, whose attach and buffer set-up were already done by Bench's
    // constructor.
    dm::HidPipe pipe(b.hid, nullptr);
    uint8_t data[40] = {};
    for (auto _ : state) {
        benchmark::DoNotOptimize(pipe.writeRawHidPipeData(data, sizeof data));
        b.device.hid->clearEvents();
    }
}
BENCHMARK(PipeFrame);
}  // namespace
