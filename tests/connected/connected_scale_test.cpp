// Many connected devices at once: 32 behind one base, or 4 behind each of 8
// bases, each announced, created, used by a host thread of its own and
// announced gone, all at the same time. Every request completes with its own
// device's answer; the worst wait of a request is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "connected/connected_device.h"
#include "frame/exports.h"
#include "frame/lifetime.h"
#include "frame/timing.h"
#include "sim/rigs/connected_road.h"
#include "support/wait.h"

namespace connected_scale_test {

using namespace std::chrono_literals;
namespace szt = sim::zt;

namespace {

#if defined(__SANITIZE_THREAD__)
// ThreadSanitizer slows instrumented code many times over, so that build makes 5 reads per device.
// The totals are computed from this constant, so expectations follow it: 32 devices give 160
// requests here and 800 otherwise.
constexpr int kReadsPerDevice = 5;
#else
constexpr int kReadsPerDevice = 25;
#endif

struct Topology {
    const char* name;
    int bases;
    int devicesPerBase;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Topology;
// without it a failing parameter would be printed as raw bytes.
void PrintTo(const Topology& t, std::ostream* os) { *os << t.name; }

// Where the i-th device of a base hangs: ports 1 to 15 below the base, then
// below the devices at ports 5 and 6 (two hops), as a base with dongles has them.
struct Place {
    szt::Route parent;
    uint8_t port;
    szt::Route route;
};
// The index picks the hub and the port: 0 to 14 are ports 1 to 15 of the base, 15 to 29 hang below
// port 5, and from 30 on below port 6. For i = 31 that is hub 6, port 2 and first route byte 0x62.
// Keep i at 44 or lower: 45 would give port 16, which no longer fits the low four bits and would
// alter the hub.
Place placeOf(int i) {
    if (i < 15) return {szt::kRoot, static_cast<uint8_t>(i + 1), sim::ConnectedRoad::routeOf(static_cast<uint8_t>(i + 1))};
    const uint8_t hub = i < 30 ? 5 : 6;
    const uint8_t port = static_cast<uint8_t>(i < 30 ? i - 15 + 1 : i - 30 + 1);
    return {sim::ConnectedRoad::routeOf(hub), port, szt::Route{static_cast<uint8_t>(hub << 4 | port), 0, 0, 0}};
}

// One per device. Each user thread writes only its own element and the main thread reads after the
// joins, so no lock is needed.
struct Outcome {
    int completed = 0;
    int failed = 0;
    int crossed = 0;  // an answer that carries another device's value
    dm::Millis worst{0};
};

class ConnectedScale : public ::testing::TestWithParam<Topology> {
protected:
    void SetUp() override {
        dm::Timing t;
        // With all devices arriving at once, one may wait long for its turn, so the metadata wait
        // is raised to ten seconds; TearDown puts the timing back for the tests that follow.
        t.metadataWait = 10000ms;
        dm::test::setTiming(t);
    }
    void TearDown() override { dm::test::resetTiming(); }
};

}  // namespace

TEST_P(ConnectedScale, EveryRequestCompletesWithItsOwnDevicesAnswer) {
    const Topology topology = GetParam();
    std::vector<std::unique_ptr<sim::ConnectedRoad>> bases;
    for (int b = 0; b < topology.bases; ++b) {
        bases.push_back(std::make_unique<sim::ConnectedRoad>("scale", 4));
        ASSERT_TRUE(bases.back()->open(&GetHostCommand, &GetDeviceEvents));
    }
    // Taken once the bases are open, so their own objects are part of the baseline and only what
    // the devices add has to disappear again.
    const int before = dm::liveLibraryObjectCount();
    const int total = topology.bases * topology.devicesPerBase;
    for (int b = 0; b < topology.bases; ++b)
        for (int i = 0; i < topology.devicesPerBase; ++i) {
            // Unique over all bases and not 0: device 3 of base 7 gets 704. The value set for
            // 0x0A02 repeats from base to base, so this code is what exposes an answer from the
            // wrong device.
            const uint16_t code = static_cast<uint16_t>(b * 100 + i + 1);
            sim::Node& node = bases[b]->road.base.node(placeOf(i).route);
            node.setSetting(0x0A02, {szt::u16(static_cast<uint16_t>(0xAC00 + i))});
            node.setSetting(0x0A11, {szt::u16(code)});
        }

    // Sized before the threads start, as they hold references into it that a later growth would
    // break.
    std::vector<Outcome> outcomes(static_cast<size_t>(total));
    // The count must equal the number of threads, since each blocks until the last has arrived.
    sim::Latch start(total);
    std::vector<std::thread> users;
    const auto began = std::chrono::steady_clock::now();
    for (int b = 0; b < topology.bases; ++b)
        for (int i = 0; i < topology.devicesPerBase; ++i)
            users.emplace_back([&, b, i] {
                sim::ConnectedRoad& rig = *bases[b];
                const Place place = placeOf(i);
                const uint16_t code = static_cast<uint16_t>(b * 100 + i + 1);
                Outcome& out = outcomes[static_cast<size_t>(b * topology.devicesPerBase + i)];
                const std::vector<uint8_t> route(place.route.begin(), place.route.end());
                (void)start.arrive_and_wait();
                // The event comes from the parent, with the port below it. Threads run in no fixed
                // order, so a device below port 5 may be announced before the one at port 5.
                rig.road.base.sendEvent(0x0C00, {szt::u8(place.port)}, place.parent);
                IConnectedDevice* device = nullptr;
                if (!sim::eventually([&] { return (device = rig.host->device(route)) != nullptr; }, 60000ms)) {
                    out.failed = kReadsPerDevice;
                    return;
                }
                for (int k = 0; k < kReadsPerDevice; ++k) {
                    // Reset for each read, so that a value left by the previous answer cannot pass
                    // for a new one.
                    uint16_t model = 0;
                    const auto t0 = std::chrono::steady_clock::now();
                    const int status = device->getModelID(&model);
                    const auto waited = std::chrono::duration_cast<dm::Millis>(std::chrono::steady_clock::now() - t0);
                    out.worst = std::max(out.worst, waited);
                    if (status != 0)
                        ++out.failed;
                    else if (model != code)
                        ++out.crossed;
                    else
                        ++out.completed;
                }
                rig.road.base.sendEvent(0x0C02, {szt::u8(place.port)}, place.parent);
            });
    for (auto& u : users) u.join();
    // Comes after the joins: a failing ASSERT returns at once, and destroying a thread that is
    // still joinable would end the process.
    for (auto& rig : bases) ASSERT_TRUE(sim::eventually([&] { return rig->host->counts().gone == topology.devicesPerBase; }, 60000ms));
    const auto took = std::chrono::duration_cast<dm::Millis>(std::chrono::steady_clock::now() - began);

    Outcome all;
    for (const auto& o : outcomes) {
        all.completed += o.completed;
        all.failed += o.failed;
        all.crossed += o.crossed;
        all.worst = std::max(all.worst, o.worst);
    }
    std::cout << "[ figures ] " << topology.name << ": " << total << " devices, " << all.completed << " of "
              << total * kReadsPerDevice << " requests completed, worst wait " << all.worst.count() << " ms, all in "
              << took.count() << " ms\n";
    EXPECT_EQ(all.completed, total * kReadsPerDevice);
    EXPECT_EQ(all.failed, 0);
    EXPECT_EQ(all.crossed, 0);
    for (auto& rig : bases) {
        const auto counts = rig->host->counts();
        EXPECT_EQ(counts.created, topology.devicesPerBase);
        EXPECT_EQ(counts.failed, 0);
        EXPECT_EQ(rig->host->deviceCount(), 0u);
    }
    // Checked while the bases are still open, so the devices must have given up their objects by
    // themselves; canUnload is asked only after every base is closed.
    EXPECT_EQ(dm::liveLibraryObjectCount(), before);
    for (auto& rig : bases) rig->close();
    EXPECT_TRUE(dm::canUnload());
}

INSTANTIATE_TEST_SUITE_P(ConnectedScaleTopologies, ConnectedScale,
                         ::testing::Values(Topology{"OneBase32Devices", 1, 32}, Topology{"EightBases4Devices", 8, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace connected_scale_test
