// The end of an object that calls may still be inside: it runs once, when the
// last use leaves; uses by the plug-in's other objects are refused once it is
// asked for; an end that would join its own thread runs on a thread of its own;
// a holder that must outlive the end waits for it.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "frame/lifeline.h"
#include "frame/lifetime.h"
#include "support/wait.h"

namespace lifeline_test {

namespace {

TEST(Lifeline, EndRunsOnceWhenTheLastUseLeaves) {
    dm::Lifeline line;
    int ends = 0;
    auto host = std::make_unique<dm::Lifeline::Use>(line.enter());
    auto other = std::make_unique<dm::Lifeline::Use>(line.enter());
    line.end([&] { ++ends; });
    line.end([&] { ends += 10; });  // asked again: nothing
    EXPECT_TRUE(line.ending());
    EXPECT_FALSE(line.tryEnter());  // another object of the plug-in keeps out
    {
        auto alive = line.enterAlive();  // taking back a subscription is still allowed
        EXPECT_TRUE(alive);
    }
    host.reset();
    EXPECT_EQ(ends, 0);
    other.reset();
    EXPECT_EQ(ends, 1);
}

TEST(Lifeline, EndWithoutUseRunsAtOnceAndThenNothingEnters) {
    auto line = std::make_shared<dm::Lifeline>();
    int ends = 0;
    line->end([&] { ++ends; });
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(line->tryEnter());
    EXPECT_FALSE(line->enterAlive());
    {
        // A call the end itself makes into its object ends nothing again.
        auto nested = line->enter();
    }
    EXPECT_EQ(ends, 1);
}

TEST(Lifeline, HeldObjectIsReachedOnlyThroughAUse) {
    auto line = std::make_shared<dm::Lifeline>();
    int object = 7;
    dm::Held<int> held(line, &object);
    auto first = held.use();
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, 7);
    bool ended = false;
    line->end([&] { ended = true; });
    EXPECT_FALSE(held.use());
    EXPECT_TRUE(held.given());
    EXPECT_FALSE(ended);  // the use keeps it
    { auto gone = std::move(first); }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(dm::Held<int>().use());
}

// The last use leaves on a thread that the end would join: the end runs on a
// library thread, and CanUnload waits for it.
TEST(Lifeline, EndOnItsOwnThreadRunsElsewhere) {
    dm::Lifeline line;
    std::thread::id own;
    std::atomic<std::thread::id> ranOn{};
    sim::Latch mayEnd(1);
    std::thread worker([&] {
        own = std::this_thread::get_id();
        auto use = line.enter();
        line.end(
            [&] {
                ranOn = std::this_thread::get_id();
                EXPECT_TRUE(mayEnd.wait());
            },
            [&] { return std::this_thread::get_id() == own; });
    });
    worker.join();
    EXPECT_TRUE(sim::eventually([&] { return ranOn.load() != std::thread::id{}; }));
    EXPECT_NE(ranOn.load(), own);
    EXPECT_FALSE(dm::canUnload());
    mayEnd.count_down();
    EXPECT_TRUE(sim::eventually([] { return dm::canUnload(); }));
}

// A holder refused while the end runs waits for it: what it hands over runs
// only once the owner says the end has run, and at once after that.
TEST(Lifeline, AfterEndWaitsForTheEndToHaveRun) {
    auto line = std::make_shared<dm::Lifeline>();
    std::vector<int> order;
    line->end([&] {
        order.push_back(1);
        line->afterEnd([&] { order.push_back(3); });  // asked while the end runs
        order.push_back(2);
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    auto kept = std::make_shared<int>(0);
    line->afterEnd([&, kept] { order.push_back(4); });
    EXPECT_EQ(kept.use_count(), 2);  // held until the end has run
    line->endRan();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(kept.use_count(), 1);  // what a holder kept goes with it
    line->afterEnd([&] { order.push_back(5); });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
    bool atOnce = false;
    dm::Held<int>().afterEnd([&] { atOnce = true; });  // no object: nothing to wait for
    EXPECT_TRUE(atOnce);
}

}  // namespace

}  // namespace lifeline_test
