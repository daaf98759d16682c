// Hand-offs and scale, each figure next to what it is compared with, from the
// same run:
// - the floor: a two-thread mutex and condition-variable round trip, the
//   least that a request answered on another thread can cost;
// - a ZT setting read through the host-command facade, per request, as a
//   ratio to that floor (sampled in turn with it, so both see the same load);
// - many devices with a requester each against one device alone, for the
//   same time: every request completes with its own device's value, and
//   first come, first served keeps the devices' counts together;
// - the input path per 64-byte fragment, with a logger and without.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "zt/session/connected_address.h"
#include "connected/connected_device.h"
#include "support/events_test_support.h"
#include "frame/exports.h"
#include "frame/log.h"
#include "frame/timing.h"
#include "hostcommand/host_command.h"
#include "sim/rigs/host_command_road.h"
#include "support/wait.h"
#include "zt/session/fair_mutex.h"
#include "zt/session/process_state.h"

namespace {

using Micros = std::chrono::duration<double, std::micro>;
constexpr uint16_t kRing = 0x0F16;
constexpr size_t kBlock = 256;

struct Spread {
    double median = 0;
    double p99 = 0;
};

Spread spread(std::vector<double> us) {
    if (us.empty()) return {};
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)]};
}

// The floor: one thread asks, another wakes, answers and wakes it back.
class EchoThread {
public:
    EchoThread() : thread_([this] { run(); }) {}
    ~EchoThread() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        asked_.notify_one();
        thread_.join();
    }

    void roundTrip() {
        std::unique_lock<std::mutex> lock(mutex_);
        const uint64_t mine = ++questions_;
        lock.unlock();
        asked_.notify_one();
        lock.lock();
        answered_.wait(lock, [&] { return answers_ == mine; });
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            asked_.wait(lock, [&] { return stop_ || questions_ != answers_; });
            if (stop_) return;
            answers_ = questions_;
            lock.unlock();
            answered_.notify_one();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable asked_;
    std::condition_variable answered_;
    uint64_t questions_ = 0;
    uint64_t answers_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

template <class Call>
double timed(Call call) {
    const auto t0 = dm::Clock::now();
    call();
    return Micros(dm::Clock::now() - t0).count();
}

void BM_FloorMutexConditionRoundTrip(benchmark::State& state) {
    EchoThread echo;
    std::vector<double> us;
    for (auto _ : state) us.push_back(timed([&] { echo.roundTrip(); }));
    const Spread s = spread(us);
    state.counters["median_us"] = s.median;
    state.counters["p99_us"] = s.p99;
}
BENCHMARK(BM_FloorMutexConditionRoundTrip)->UseRealTime();

// A device on the host's road: host-command object, events object, the
// base's replies through setInputReport on its own input-report thread.
struct RoadDevice {
    explicit RoadDevice(int index) : road(options(index)) {
        road.base.root().setSetting(0x0C04, {sim::zt::bytes({1}), sim::zt::bytes({1})});
        road.base.root().setSetting(kRing, {sim::zt::u8(static_cast<uint8_t>(index))});
        ok = road.open(&GetHostCommand, &GetDeviceEvents) && road.command->InitDevice() == 0;
        if (ok) zt = &dynamic_cast<BaseHostCommand2*>(dynamic_cast<IHostCommand*>(road.command))->ztDeviceSettings();
    }
    ~RoadDevice() {
        for (auto* d : connected) d->Release();
    }
    // A device behind the base at the port whose ring holds the value.
    bool connect(uint8_t port, uint8_t ring) {
        auto& node = road.base.node({static_cast<uint8_t>(port << 4), 0, 0, 0});
        node.setSetting(0x0A02, {sim::zt::u16(0xAC00)});
        node.setSetting(kRing, {sim::zt::u8(ring)});
        auto* command = dynamic_cast<BaseHostCommand2*>(dynamic_cast<IHostCommand*>(road.command));
        ZTAddressPtr route = zt->getRootAddress()->clone();
        route->assignBytes({static_cast<uint8_t>(port << 4), 0, 0, 0});
        ZTConnectedDeviceAddress address(command, road.device.get(), route, zt->getRootAddress(), port);
        auto* device = dynamic_cast<ZTConnectedDevice*>(address.createConnectedDevice());
        if (device) connected.push_back(device);
        return device != nullptr;
    }
    static sim::ZtDeviceOptions options(int index) {
        sim::ZtDeviceOptions o;
        o.path = "\\\\?\\hid#vid_047f&pid_scale#" + std::to_string(index);
        return o;
    }
    sim::HostCommandRoad road;
    ZTDeviceSettings* zt = nullptr;
    bool ok = false;
    std::vector<ZTConnectedDevice*> connected;
};

// getVOIPRing over ZT, one request per iteration, and after each block of
// requests as many floor round trips; the ratios compare the two distributions.
void BM_SettingReadThroughFacadeToFloor(benchmark::State& state) {
    RoadDevice device(2);
    if (!device.ok || !device.road.settings) return state.SkipWithError("the device did not open");
    EchoThread echo;
    std::vector<double> exchange, floor;
    int ring = 0;
    for (auto _ : state) {
        int status = 0;
        exchange.push_back(timed([&] { status = device.road.settings->getVOIPRing(&ring); }));
        if (status != 0 || ring != 2) return state.SkipWithError("the read failed");
        // In blocks: a thread woken after a long sleep wakes slower, and
        // each side should be measured as warm as it runs.
        if (exchange.size() % kBlock == 0)
            for (size_t k = 0; k < kBlock; ++k) floor.push_back(timed([&] { echo.roundTrip(); }));
    }
    while (floor.size() < exchange.size()) floor.push_back(timed([&] { echo.roundTrip(); }));
    const Spread e = spread(exchange), f = spread(floor);
    state.counters["median_us"] = e.median;
    state.counters["p99_us"] = e.p99;
    state.counters["floor_median_us"] = f.median;
    state.counters["floor_p99_us"] = f.p99;
    state.counters["median_ratio"] = e.median / f.median;  // target <= 2.5
    state.counters["p99_ratio"] = e.p99 / f.p99;
    state.counters["p99_to_floor_median"] = e.p99 / f.median;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingReadThroughFacadeToFloor)->UseRealTime();

// Who asks at once: bases, each with requesters for the base itself or, once
// connected devices exist, for the routes behind it. Two rows take the
// 32-device figure apart: the same 32 devices asked in turn by one thread (what
// 32 devices cost without any wait for the lock), and 32 requesters of one
// device (what the lock's hand-overs cost without 32 devices).
// One more row sets the lock's next in line to sleep at once, as all its
// waiters did before, for the difference in the same run.
struct Topology {
    enum class Askers { OnePerDevice, OneThreadInTurn, AllOfTheFirst };
    const char* name;
    int bases;
    int routesPerBase;  // 0: one requester for the base itself
    Askers askers = Askers::OnePerDevice;
    bool nextInLineAsleep = false;
};
const Topology kTopologies[] = {{"32_devices", 32, 0},
                                {"32_devices_next_in_line_asleep", 32, 0, Topology::Askers::OnePerDevice, true},
                                {"8_bases_4_routes", 8, 4},
                                {"1_base_15_routes", 1, 15},
                                {"32_devices_in_turn_one_thread", 32, 0, Topology::Askers::OneThreadInTurn},
                                {"1_device_32_requesters", 32, 0, Topology::Askers::AllOfTheFirst}};

struct RunResult {
    int64_t completed = 0;
    int64_t failed = 0;
    int64_t misdelivered = 0;  // a reply with another device's value
    double worstMs = 0;
    double seconds = 0;
    double cpuSeconds = 0;  // of the whole process, base threads included
    std::vector<int64_t> perRequester;  // completed exchanges of each
    double perSecond() const { return seconds > 0 ? static_cast<double>(completed) / seconds : 0; }
    void add(const RunResult& r) {
        completed += r.completed;
        failed += r.failed;
        misdelivered += r.misdelivered;
        worstMs = std::max(worstMs, r.worstMs);
        seconds += r.seconds;
        cpuSeconds += r.cpuSeconds;
    }
    double cpuMicrosPerExchange() const { return completed ? cpuSeconds * 1e6 / static_cast<double>(completed) : 0; }
};

// One requester: a base, or a route behind it, whose ring holds `expected`.
struct Requester {
    ZTDeviceSettings* zt;
    ZTTarget target;  // empty: the base itself
    int expected;
};

struct Span {
    double seconds = 0;
    double cpuSeconds = 0;  // of the whole process
};

// Starts n threads that call body(thread) again and again, all released at
// once, until the time is up; the calls under way then still complete.
template <class Body>
Span runFor(size_t n, std::chrono::milliseconds duration, Body body) {
    std::atomic<bool> stop{false};
    sim::Latch start(static_cast<int>(n) + 1);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < n; ++i) {
        threads.emplace_back([&, i] {
            (void)start.arrive_and_wait();
            while (!stop.load(std::memory_order_relaxed)) body(i);
        });
    }
    (void)start.arrive_and_wait();
    const auto t0 = dm::Clock::now();
    const std::clock_t cpu0 = std::clock();
    std::this_thread::sleep_for(duration);
    stop = true;
    for (auto& t : threads) t.join();
    return {std::chrono::duration<double>(dm::Clock::now() - t0).count(),
            static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC};
}

// Each thread reads the rings of its requesters, one after the other, all
// threads at once; counts are per requester.
RunResult runRequesters(const std::vector<std::vector<Requester>>& threadsOf, std::chrono::milliseconds duration) {
    std::vector<std::vector<int64_t>> completedOf(threadsOf.size());
    for (size_t i = 0; i < threadsOf.size(); ++i) completedOf[i].assign(threadsOf[i].size(), 0);
    std::vector<RunResult> each(threadsOf.size());
    std::vector<size_t> turnOf(threadsOf.size(), 0);
    const Span span = runFor(threadsOf.size(), duration, [&](size_t i) {
        RunResult& r = each[i];
        size_t& turn = turnOf[i];
        const Requester& who = threadsOf[i][turn];
        ZTPacket packet(who.target ? who.target->address : nullptr);
        packet.setType(ZT_MSG_GET_SETTING);
        packet.addElement(ZTElement<uint16_t>::create(kRing));
        int status = 0;
        const double ms = timed([&] { status = who.zt->ResponseX(packet, who.target); }) / 1000.0;
        r.worstMs = std::max(r.worstMs, ms);
        if (status != 0) {
            ++r.failed;
        } else if (getElementValue<uint8_t>(packet.getElement(1)) != who.expected) {
            ++r.misdelivered;
        } else {
            ++r.completed;
            ++completedOf[i][turn];
        }
        turn = (turn + 1) % threadsOf[i].size();
    });
    RunResult total;
    total.seconds = span.seconds;
    total.cpuSeconds = span.cpuSeconds;
    for (size_t i = 0; i < threadsOf.size(); ++i) {
        total.add(each[i]);
        total.perRequester.insert(total.perRequester.end(), completedOf[i].begin(), completedOf[i].end());
    }
    return total;
}

// The largest distance of a requester's count from the mean, as a share of the mean.
double spreadOf(const std::vector<int64_t>& counts) {
    if (counts.empty()) return 0;
    double mean = 0;
    for (int64_t c : counts) mean += static_cast<double>(c);
    mean /= static_cast<double>(counts.size());
    if (mean <= 0) return 1;
    double worst = 0;
    for (int64_t c : counts) worst = std::max(worst, std::abs(static_cast<double>(c) - mean) / mean);
    return worst;
}

double medianOf(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

constexpr int kRounds = 8;

// For one row: the next in line for the exchange lock sleeps at once.
class NextInLineAsleep {
public:
    explicit NextInLineAsleep(bool asleep) : asleep_(asleep) {
        if (!asleep_) return;
        dm::Timing t = dm::timing();
        t.exchangeLockSpin = std::chrono::microseconds(0);
        dm::test::setTiming(t);
    }
    ~NextInLineAsleep() {
        if (asleep_) dm::test::resetTiming();
    }
    NextInLineAsleep(const NextInLineAsleep&) = delete;
    NextInLineAsleep& operator=(const NextInLineAsleep&) = delete;

private:
    bool asleep_;
};

// The exchange lock's hand-overs and the wake-ups of sleeping requesters.
struct LockCounts {
    uint64_t handOvers = 0, wakeups = 0, early = 0;
    static LockCounts of(const dm::zt::FairRecursiveMutex& lock) {
        return {lock.handOvers(), lock.wakeups(), lock.earlyWakeups()};
    }
    LockCounts operator-(const LockCounts& o) const {
        return {handOvers - o.handOvers, wakeups - o.wakeups, early - o.early};
    }
    LockCounts& operator+=(const LockCounts& o) {
        handOvers += o.handOvers;
        wakeups += o.wakeups;
        early += o.early;
        return *this;
    }
    // Per hand-over: all wake-ups, the early ones (of the next in line while
    // the owner works), and those for the turn itself, which sit on the
    // critical path (the next in line was asleep when its turn came).
    void report(benchmark::State& state) const {
        const double n = handOvers ? static_cast<double>(handOvers) : 1;
        state.counters["lock_wakeups_per_handover"] = static_cast<double>(wakeups) / n;
        state.counters["lock_early_wakeups_per_handover"] = static_cast<double>(early) / n;
        state.counters["lock_handovers_to_sleeper"] = static_cast<double>(wakeups > early ? wakeups - early : 0) / n;
    }
};

// Each device's ring holds its own index (the raw byte; the facade's range does
// not apply here), so a reply at the wrong requester shows. The first device
// alone and then all requesters at once, for the argument's milliseconds each,
// in rounds whose order alternates (alone first, then together first), after
// a round of each that only warms up; the figures are the rounds' medians. On
// a shared machine a round's rate depends much on where the scheduler put the
// threads, so a single round of each says little.
void BM_ManyRequesters(benchmark::State& state, Topology topology) {
    const std::chrono::milliseconds duration{state.range(0)};
    const NextInLineAsleep asleep(topology.nextInLineAsleep);
    std::vector<std::unique_ptr<RoadDevice>> owned;
    std::vector<Requester> all;
    for (int i = 0; i < topology.bases; ++i) {
        owned.push_back(std::make_unique<RoadDevice>(i));
        RoadDevice& base = *owned.back();
        if (!base.ok) return state.SkipWithError("a device did not open");
        if (topology.routesPerBase == 0) all.push_back({base.zt, nullptr, i});
        for (int r = 0; r < topology.routesPerBase; ++r) {
            const int value = static_cast<int>(all.size());
            if (!base.connect(static_cast<uint8_t>(r + 1), static_cast<uint8_t>(value)))
                return state.SkipWithError("a connected device was not created");
            all.push_back({base.zt, base.connected.back()->settings().makeTarget(), value});
        }
    }
    std::vector<std::vector<Requester>> together;
    switch (topology.askers) {
    case Topology::Askers::OnePerDevice:
        for (const Requester& r : all) together.push_back({r});
        break;
    case Topology::Askers::OneThreadInTurn:
        together.push_back(all);
        break;
    case Topology::Askers::AllOfTheFirst:
        together.assign(all.size(), {all[0]});
        break;
    }
    const std::vector<std::vector<Requester>> alone{{all[0]}};

    RunResult one, many;
    std::vector<double> oneRates, manyRates, roundRatios;
    double worstRoundSpread = 0;
    std::vector<int64_t> perRequester(all.size(), 0);  // over all rounds
    auto& lock = dm::zt::state().deviceOperationMutex;
    LockCounts counts;
    auto runTogether = [&] {
        const LockCounts before = LockCounts::of(lock);
        RunResult r = runRequesters(together, duration);
        counts += LockCounts::of(lock) - before;
        return r;
    };
    // Warming up: threads made, first placements, the devices' data touched.
    one.add(runRequesters(alone, duration));
    many.add(runTogether());
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            RunResult single, all_;
            if (round % 2 == 0) {
                single = runRequesters(alone, duration);
                all_ = runTogether();
            } else {
                all_ = runTogether();
                single = runRequesters(alone, duration);
            }
            worstRoundSpread = std::max(worstRoundSpread, spreadOf(all_.perRequester));
            for (size_t k = 0; k < perRequester.size(); ++k)
                perRequester[k] += all_.perRequester[k];
            oneRates.push_back(single.perSecond());
            manyRates.push_back(all_.perSecond());
            roundRatios.push_back(single.perSecond() > 0 ? all_.perSecond() / single.perSecond() : 0);
            one.add(single);
            many.add(all_);
        }
    }
    const double onePerSecond = medianOf(oneRates);
    const double manyPerSecond = medianOf(manyRates);
    state.counters["one_device_per_s"] = onePerSecond;
    state.counters["all_per_s"] = manyPerSecond;
    state.counters["ratio"] = onePerSecond > 0 ? manyPerSecond / onePerSecond : 0;  // target >= 0.8
    // Of the rounds' own ratios, each round's two runs side by side.
    state.counters["round_ratio_min"] = *std::min_element(roundRatios.begin(), roundRatios.end());
    state.counters["round_ratio_max"] = *std::max_element(roundRatios.begin(), roundRatios.end());
    // Of the worst round: target <= 0.1.
    // Over all rounds together (target <= 0.1), and of the worst round, whose
    // counts are small enough that a requester thread the machine kept off
    // its processor for a few milliseconds shows.
    state.counters["device_spread"] = spreadOf(perRequester);
    state.counters["worst_round_spread"] = worstRoundSpread;
    state.counters["fewest_per_device"] = static_cast<double>(*std::min_element(perRequester.begin(), perRequester.end()));
    state.counters["most_per_device"] = static_cast<double>(*std::max_element(perRequester.begin(), perRequester.end()));
    counts.report(state);
    // Processor time of the whole process per exchange (the base threads', the
    // requesters' and the system's for them), over all rounds: what the
    // scheduler's placement changes least.
    state.counters["one_device_cpu_us"] = one.cpuMicrosPerExchange();
    state.counters["all_cpu_us"] = many.cpuMicrosPerExchange();
    state.counters["worst_ms"] = many.worstMs;
    state.counters["one_device_worst_ms"] = one.worstMs;
    state.counters["completed"] = static_cast<double>(many.completed);
    state.counters["failed"] = static_cast<double>(many.failed + one.failed);
    state.counters["misdelivered"] = static_cast<double>(many.misdelivered + one.misdelivered);
    if (many.failed || one.failed || many.misdelivered || one.misdelivered)
        state.SkipWithError("a request failed or a reply reached another requester");
}

const bool kManyRequestersRegistered = [] {
    for (const Topology& t : kTopologies)
        benchmark::RegisterBenchmark((std::string("BM_ManyRequesters/") + t.name).c_str(), BM_ManyRequesters, t)
            ->Arg(250)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

// The floor of the many-requesters figure: requesters that take a lock of the
// exchange lock's kind and, holding it, make a floor round trip each with an
// echo thread of its own, as each device has its own input thread; one alone
// against 32 at once, in rounds as above. What 32 requesters lose here against
// one is lost before any of the plug-in's work: the hand-over's wake-up, if
// the next in line sleeps when its turn comes, and the threads that each
// exchange wakes after a long sleep. With the next in line asleep, and awake.
void BM_FloorFairLockHandOvers(benchmark::State& state) {
    constexpr int kRequesters = 32;
    const std::chrono::milliseconds duration{state.range(0)};
    const NextInLineAsleep asleep(state.range(1) != 0);
    dm::zt::FairRecursiveMutex lock;
    std::vector<std::unique_ptr<EchoThread>> echoes;
    for (int i = 0; i < kRequesters; ++i) echoes.push_back(std::make_unique<EchoThread>());
    struct Rate {
        double perSecond;
        double cpuMicros;
        std::vector<int64_t> counts;
    };
    auto run = [&](int n) {
        std::vector<int64_t> counts(static_cast<size_t>(n), 0);
        const Span span = runFor(static_cast<size_t>(n), duration, [&](size_t i) {
            std::lock_guard<dm::zt::FairRecursiveMutex> held(lock);
            echoes[i]->roundTrip();
            ++counts[i];
        });
        int64_t total = 0;
        for (int64_t c : counts) total += c;
        return Rate{static_cast<double>(total) / span.seconds,
                    total ? span.cpuSeconds * 1e6 / static_cast<double>(total) : 0, counts};
    };
    (void)run(1);
    (void)run(kRequesters);
    const LockCounts before = LockCounts::of(lock);
    std::vector<double> one, many, oneCpu, manyCpu;
    double spread = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const bool aloneFirst = round % 2 == 0;
            const Rate first = run(aloneFirst ? 1 : kRequesters);
            const Rate second = run(aloneFirst ? kRequesters : 1);
            const Rate& alone = aloneFirst ? first : second;
            const Rate& together = aloneFirst ? second : first;
            one.push_back(alone.perSecond);
            many.push_back(together.perSecond);
            oneCpu.push_back(alone.cpuMicros);
            manyCpu.push_back(together.cpuMicros);
            spread = std::max(spread, spreadOf(together.counts));
        }
    }
    state.counters["one_per_s"] = medianOf(one);
    state.counters["all_per_s"] = medianOf(many);
    state.counters["ratio"] = medianOf(one) > 0 ? medianOf(many) / medianOf(one) : 0;
    state.counters["one_cpu_us"] = medianOf(oneCpu);
    state.counters["all_cpu_us"] = medianOf(manyCpu);
    state.counters["device_spread"] = spread;
    (LockCounts::of(lock) - before).report(state);
}
BENCHMARK(BM_FloorFairLockHandOvers)
    ->ArgsProduct({{150}, {0, 1}})
    ->ArgNames({"ms", "next_in_line_asleep"})
    ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- the input path ----

std::atomic<size_t> loggedBytes{0};
void DM_CDECL countingLogger(int, const char* message, const char*, const char*) {
    loggedBytes.fetch_add(std::strlen(message), std::memory_order_relaxed);
}

// A setting reply of the given number of 64-byte fragments, the device waiting
// for it, so each packet is joined, parsed, handed on, filed and notified.
void BM_ZTInputPerFragment(benchmark::State& state) {
    using namespace events_test;
    const int fragments = static_cast<int>(state.range(0));
    const bool logger = state.range(1) != 0;
    sim::TestDevice device{std::make_shared<sim::TestHid>(eventUsages(), kInputLength)};
    BaseHostCommand2 host{&device};
    device.hostCommand = &host;
    auto* events = new BaseDeviceEvents2(&device);
    // Element 1 fills the packet so that it takes exactly that many fragments.
    const size_t payload = static_cast<size_t>(fragments) * (kInputLength - 3) - 16;
    const auto reports = ztReports(sim::zt::SettingSuccess, {sim::zt::u16(kRing), sim::zt::bytes(Bytes(payload, 0x5A))});
    if (reports.size() != static_cast<size_t>(fragments)) {
        events->Release();
        return state.SkipWithError("the packet does not take the planned fragments");
    }
    host.ztDeviceSettings().addWaitingDevice();
    if (logger) dm::setLogCallback(&countingLogger);
    for (auto _ : state)
        for (const auto& r : reports) benchmark::DoNotOptimize(events->setInputReport(r.data(), kInputLength));
    dm::setLogCallback(nullptr);
    host.ztDeviceSettings().removeWaitingDevice();
    events->Release();
    state.SetItemsProcessed(state.iterations() * fragments);
    state.counters["s_per_fragment"] = benchmark::Counter(static_cast<double>(state.iterations() * fragments),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(logger ? "logger" : "no logger");
}
BENCHMARK(BM_ZTInputPerFragment)->ArgsProduct({{1, 16}, {0, 1}})->ArgNames({"fragments", "logger"});

}  // namespace
