// Event dispatch from setInputReport to a subscribed callback, one core, the
// host's logger a no-op.
#include <benchmark/benchmark.h>

#include "support/events_test_support.h"

namespace {
using namespace events_test;

// One counter serves all three callback interfaces, so run() can check a single total whichever
// callback a benchmark's reports lead to.
struct CountingSubscriber : IBaseEventsCallback, IDFUEventsCallback, IHIDPipeEventsCallback {
    void onBaseEventReceived(const BaseEventRecord* r) override { benchmark::DoNotOptimize(r->code); ++calls; }
    void dfuEventsCallbackSlot0(const DFUEventRecord* r) override { benchmark::DoNotOptimize(r->kind); ++calls; }
    void onHIDPipeEvent(const HIDPipeEventRecord* r) override { benchmark::DoNotOptimize(r->length); ++calls; }
    int64_t calls = 0;
};

// Members are destroyed in reverse order, after the destructor body: events is released first,
// while the subscriber, host and device it was given still exist.
struct Bench {
    sim::TestDevice device{std::make_shared<sim::TestHid>(eventUsages(), kInputLength)};
    BaseHostCommand2 host{&device};
    CountingSubscriber sub;
    BaseDeviceEvents2* events;
    Bench() {
        device.hostCommand = &host;
        events = new BaseDeviceEvents2(&device);
        events->regCbBaseEvents(&sub);
        events->regCbDFUEvents(&sub);
        events->regCbHIDPipeEvents(&sub);
    }
    ~Bench() { events->Release(); }

    // Each iteration hands over the whole list, and the list must cause exactly one callback.
    // Three fragments of one packet over 1000 iterations make 3000 setInputReport calls but 1000
    // callbacks. The total is read straight after the loop without waiting, so a callback has to
    // run before setInputReport returns.
    void run(benchmark::State& state, const std::vector<Bytes>& reports) {
        for (auto _ : state)
            for (const auto& r : reports) benchmark::DoNotOptimize(events->setInputReport(r.data(), static_cast<uint32_t>(r.size())));
        if (sub.calls != static_cast<int64_t>(state.iterations())) state.SkipWithError("callback not called once per report");
    }
};

// Zero-fills the report to kInputLength; a longer head would be cut to that length.
Bytes padded(std::initializer_list<uint8_t> head) {
    Bytes r(head);
    r.resize(kInputLength, 0);
    return r;
}

void BM_DfuReportToCallback(benchmark::State& state) {
    Bench b;
    b.run(state, {padded({kDfuId, 0x01})});
}
BENCHMARK(BM_DfuReportToCallback);

void BM_HidPipeEventToCallback(benchmark::State& state) {
    Bench b;
    b.run(state, {padded({kPipeId, 0x01, 0x00, 15})});
}
BENCHMARK(BM_HidPipeEventToCallback);

// Reassembly, parse, hand-over and the GUID record: one fragment.
void BM_ZTGuidReplyToCallback(benchmark::State& state) {
    Bench b;
    b.run(state, ztReports(sim::zt::SettingSuccess, {sim::zt::u16(0x0A1E), sim::zt::bytes(Bytes(16, 0xAB))}));
}
BENCHMARK(BM_ZTGuidReplyToCallback);

// The feature-lock list over three fragments: 70 identifiers.
void BM_ZTFeatureLockThreeFragmentsToCallback(benchmark::State& state) {
    std::vector<uint16_t> ids(70);
    // Distinct identifiers, 0x0200 up to 0x0245.
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<uint16_t>(0x0200 + i);
    auto reports = ztReports(sim::zt::SettingSuccess, {sim::zt::u16(0x0F12), sim::zt::u16s(ids)});
    // Checked before the timed loop, so a change in fragment size skips the benchmark instead of
    // timing a different number of reports under the same name.
    if (reports.size() != 3) {
        state.SkipWithError("expected three fragments");
        return;
    }
    Bench b;
    b.run(state, reports);
    // One iteration is one packet, so the time shown covers all three setInputReport calls.
    state.SetLabel("per packet");
}
BENCHMARK(BM_ZTFeatureLockThreeFragmentsToCallback);

}  // namespace
