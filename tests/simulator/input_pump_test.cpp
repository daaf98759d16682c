// The test host's simulated base station: the input pump that delivers its reports.
#include <gtest/gtest.h>

#include <future>
#include <set>

#include "sim_base_support.h"

namespace input_pump_test {

using namespace simtest;

namespace {

// ---- input pump ----

TEST(InputPump, DeliversInOrderOnItsOwnThread) {
    // Guards the vector and the set while the sink fills them on the pump thread. The checks after
    // waitIdle read both without it, which works because nothing is pushed after that point.
    std::mutex m;
    std::vector<zt::Bytes> got;
    std::set<std::thread::id> threads;
    sim::InputPump pump([&](const uint8_t* r, uint32_t n) {
        std::lock_guard<std::mutex> lock(m);
        got.emplace_back(r, r + n);
        threads.insert(std::this_thread::get_id());
    });
    pump.push(hex("01"));
    // The list form queues two reports in one call, yet the sink is called for each of them, so
    // the total is 1 + 2 + 1 = 4 deliveries.
    pump.push({hex("02"), hex("03 03")});
    pump.push(hex("04"));
    ASSERT_TRUE(pump.waitIdle());
    EXPECT_EQ(got, (std::vector<zt::Bytes>{hex("01"), hex("02"), hex("03 03"), hex("04")}));
    EXPECT_EQ(pump.delivered(), 4u);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

TEST(InputPump, DelayedReportsWaitTheirTurnAndAreOvertaken) {
    std::mutex m;
    std::vector<std::pair<uint8_t, Clock::time_point>> got;
    sim::InputPump pump([&](const uint8_t* r, uint32_t) {
        std::lock_guard<std::mutex> lock(m);
        got.emplace_back(r[0], Clock::now());
    });
    const auto start = Clock::now();
    // Queued first but due 300 ms later, so 0B goes out ahead of it. The start time is taken
    // before this push, so the measured gap cannot come out shorter than the delay.
    pump.push(hex("0A"), 300ms);
    pump.push(hex("0B"));
    ASSERT_TRUE(pump.waitIdle());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, 0x0B);
    EXPECT_EQ(got[1].first, 0x0A);
    EXPECT_GE(got[1].second - start, 300ms);  // never early
}

TEST(InputPump, GroupIsNotSplitByALaterPush) {
    std::promise<void> started, pushed;
    auto pushedFuture = pushed.get_future().share();
    std::vector<uint8_t> got;  // written on the pump thread only until idle
    sim::InputPump pump([&](const uint8_t* r, uint32_t) {
        got.push_back(r[0]);
        // The sink holds the pump thread inside the first report until 04 has been queued. That
        // way 02 and 03 are still undelivered when the later push arrives, and only the pump's
        // ordering decides what comes next.
        if (r[0] == 1) {
            started.set_value();
            pushedFuture.wait();
        }
    });
    pump.push({hex("01"), hex("02"), hex("03")});
    started.get_future().wait();
    pump.push(hex("04"));
    pushed.set_value();
    ASSERT_TRUE(pump.waitIdle());
    EXPECT_EQ(got, (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(InputPump, SurvivesAThrowingSinkAndDropsPendingReportsOnDestruction) {
    std::atomic<int> calls{0};
    {
        sim::InputPump pump([&](const uint8_t* r, uint32_t) {
            ++calls;
            if (r[0] == 1) throw std::runtime_error("sink");
        });
        pump.push(hex("01"));
        pump.push(hex("02"));
        ASSERT_TRUE(pump.waitIdle());
        EXPECT_EQ(pump.sinkExceptions(), 1u);
        // An undelivered delayed report counts as pending and keeps the pump from being idle, so
        // the short wait below has to time out.
        pump.push(hex("03"), std::chrono::hours(1));
        EXPECT_EQ(pump.pending(), 1u);
        EXPECT_FALSE(pump.waitIdle(10ms));
    }  // does not wait for the hour
    // 01 was counted before it threw and 02 after it, while 03 was dropped with the pump.
    EXPECT_EQ(calls.load(), 2);
}

}  // namespace

}  // namespace input_pump_test
