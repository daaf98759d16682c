#include <benchmark/benchmark.h>

#include <latch>
#include <vector>

#include "frame/active_obj.h"
#include "frame/observable.h"

struct IBenchCallback {
    virtual void onValue(int value) = 0;
};
DM_OBSERVABLE_NAMES(struct, IBenchCallback);

namespace {
struct Counter final : IBenchCallback {
    void onValue(int value) override { benchmark::DoNotOptimize(sum += value); }
    long sum = 0;
};

// One fire: snapshot, calls, cleanup (with the no-op logger).
void BM_ObservableFire(benchmark::State& state) {
    std::vector<Counter> subscribers(static_cast<size_t>(state.range(0)));
    detail::ObservableBase<IBenchCallback> list;
    for (auto& s : subscribers) list.subscribe(&s);
    for (auto _ : state) list.nothrow_fire(&IBenchCallback::onValue, 1);
}
BENCHMARK(BM_ObservableFire)->Arg(1)->Arg(4)->Arg(16);

// Posting a batch of jobs to a worker and waiting for the last one.
void BM_ActiveObjJobs(benchmark::State& state) {
    ActiveObj worker;
    const int batch = 1000;
    for (auto _ : state) {
        std::latch done(1);
        for (int i = 1; i < batch; ++i) worker.send([] {});
        worker.send([&] { done.count_down(); });
        done.wait();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_ActiveObjJobs);
}  // namespace
