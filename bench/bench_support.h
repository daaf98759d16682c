// Shared by the benchmarks: per-call latency figures, and the simulated
// base's own round trip of one request report (the test host's share of an
// exchange, which the plug-in's overhead is measured against).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "frame/timing.h"
#include "sim/device/sim_base.h"

namespace benchsupport {

using Micros = std::chrono::duration<double, std::micro>;

// Median and 99th percentile of the calls' times, as counters.
inline void reportLatency(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.SetItemsProcessed(static_cast<int64_t>(us.size()));
}

// Writes the request (report id, fragment 1 of 1, then the packet) to the
// device once an iteration and waits for the base's whole reply, without the
// plug-in; the base must be set up to answer it.
inline void roundTripAlone(benchmark::State& state, sim::TestDevice& device, sim::SimBase& base,
                           std::vector<uint8_t> packet) {
    std::mutex m;
    std::condition_variable cv;
    uint64_t replies = 0;
    sim::zt::Reassembler reassembler;
    base.connect([&](const uint8_t* report, uint32_t length) {
        if (reassembler.add(report, length) != sim::zt::Reassembler::Status::Complete) return;
        std::lock_guard<std::mutex> lock(m);
        ++replies;
        cv.notify_all();
    });
    IDeviceAttributes* attributes = nullptr;
    device.getDeviceAttributes(&attributes);
    IReport* out = attributes->createReport(HID_REPORT_OUTPUT);
    // The report at its whole length, then filled: a packet inserted behind a
    // three-byte vector makes GCC 12 see an overrun in the move (-Warray-bounds).
    std::vector<uint8_t> report(std::max<size_t>(base.outputLength(), 3), 0);
    report[0] = base.outputReportId();
    report[1] = 1;  // fragment 1
    report[2] = 1;  // of 1
    std::copy_n(packet.begin(), std::min(packet.size(), report.size() - 3), report.begin() + 3);
    std::vector<double> us;
    for (auto _ : state) {
        uint64_t before;
        {
            std::lock_guard<std::mutex> lock(m);
            before = replies;
        }
        const auto t0 = dm::Clock::now();
        out->writeReport(report.data(), static_cast<uint32_t>(report.size()));
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return replies != before; });
        us.push_back(Micros(dm::Clock::now() - t0).count());
    }
    reportLatency(state, us);
    out->release();
    base.connect({});
    base.waitIdle();
}

}  // namespace benchsupport
