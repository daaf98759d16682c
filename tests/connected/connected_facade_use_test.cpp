// The in-use bookkeeping of a connected device's settings facade: guards,
// the worker's jobs, the use count and the removal mark that together decide
// when the device may go.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "fake_base_settings.h"
#include "support/wait.h"

namespace connected_facade_use_test {

using namespace connectedtest;

namespace {

using I = IConnectedDeviceSettings;
using Usage = ConnectedSettingsCore::ZTConnectedDeviceSettingsUsage;

struct ConnectedFacadeUse : FacadeFixture {
    int getData() { return (host->*slots::atIndex<int (I::*)(int)>(40))(2); }
    void releaseSlot() { (host->*slots::atIndex<void (I::*)()>(0))(); }
    // Counts the idle calls after the removal, and on which thread they came.
    void watchIdle() {
        facade->setIdleAfterRemoval([this](bool onWorker) {
            idleOnWorker = onWorker;  // before the count that the test waits for
            ++idleCalls;
        });
    }
    // The worker's jobs may wait on the latches: they end first.
    ~ConnectedFacadeUse() override {
        release.count_down();
        facade.reset();
    }
    // Every accessor waits for release once it has told it runs.
    void holdAccessors() {
        standIn.during = [this](const char*) {
            running.count_down();
            (void)release.wait();
        };
    }
    sim::Latch running{1}, release{1};
    std::atomic<int> idleCalls{0};
    std::atomic<bool> idleOnWorker{false};
};

TEST_F(ConnectedFacadeUse, GuardsOnSeveralThreadsCountUntilTheLastEnds) {
    EXPECT_FALSE(facade->isInUse());
    sim::Latch held(1), done(1);
    std::thread other([&] {
        Usage guard(*facade);
        held.count_down();
        (void)done.wait();
    });
    ASSERT_TRUE(held.wait());
    {
        Usage mine(*facade);
        EXPECT_TRUE(facade->isInUse());
    }
    EXPECT_TRUE(facade->isInUse());
    done.count_down();
    other.join();
    EXPECT_FALSE(facade->isInUse());
}

TEST_F(ConnectedFacadeUse, SlotIsInUseWhileItsAccessorRuns) {
    bool inUseInside = false;
    standIn.during = [&](const char*) { inUseInside = facade->isInUse(); };
    bool enabled = false;
    EXPECT_EQ(host->getWearingSensorEnabled(&enabled), 0);
    EXPECT_TRUE(inUseInside);
    EXPECT_FALSE(facade->isInUse());
}

// A posted read keeps the device until it has run; once the worker is
// stopped, jobs still queued never run and no longer count.
TEST_F(ConnectedFacadeUse, QueuedJobCountsUntilItRunsOrTheWorkerStops) {
    holdAccessors();
    EXPECT_EQ(getData(), 0);
    ASSERT_TRUE(running.wait());
    EXPECT_EQ(getData(), 0);  // queued behind the running one
    facade->stopWorker();
    EXPECT_TRUE(facade->isInUse());  // the running job
    release.count_down();
    EXPECT_TRUE(sim::eventually([&] { return !facade->isInUse(); }));
    facade.reset();
    EXPECT_EQ(standIn.calls.size(), 1u);
}

TEST_F(ConnectedFacadeUse, QueuedJobAloneKeepsTheFacadeInUse) {
    holdAccessors();
    EXPECT_EQ(getData(), 0);
    ASSERT_TRUE(running.wait());
    EXPECT_EQ(getData(), 0);
    release.count_down();
    // Both run, one after the other; the facade is in use till the second ends.
    ASSERT_TRUE(standIn.waitCalls(2));
    EXPECT_TRUE(sim::eventually([&] { return !facade->isInUse(); }));
}

TEST_F(ConnectedFacadeUse, RemovalOfAnUnusedFacadeLeavesNothingInUse) {
    watchIdle();
    bool forgotten = false;
    EXPECT_FALSE(facade->markRemoved([&] { forgotten = true; }));
    EXPECT_TRUE(forgotten);
    EXPECT_TRUE(facade->isRemoved());
    EXPECT_EQ(idleCalls, 0);
}

// A removal while a slot runs: the slot ends on live state, and its end
// reports the facade idle.
TEST_F(ConnectedFacadeUse, RemovalDuringASlotReportsIdleWhenTheSlotEnds) {
    watchIdle();
    bool stillInUse = false;
    standIn.during = [&](const char*) { stillInUse = facade->markRemoved([&] { address->forgetHostDevices(); }); };
    bool enabled = false;
    EXPECT_EQ(host->getAnswerOnDon(&enabled), 0);
    EXPECT_TRUE(stillInUse);
    EXPECT_EQ(idleCalls, 1);
    EXPECT_FALSE(idleOnWorker);
    // Later slots see the removal.
    EXPECT_EQ(host->getAnswerOnDon(&enabled), 1);
    EXPECT_EQ(standIn.calls.size(), 1u);
}

TEST_F(ConnectedFacadeUse, HandedOutFacadeKeepsTheDeviceUntilItsRelease) {
    watchIdle();
    facade->addUse();
    EXPECT_TRUE(facade->markRemoved({}));
    EXPECT_EQ(idleCalls, 0);
    releaseSlot();
    EXPECT_EQ(idleCalls, 1);
    // More releases than hand-outs do not drive the count below zero.
    releaseSlot();
    EXPECT_EQ(facade->getUseCount(), 0);
}

// The device's end is decided once: by the removal when nothing uses the
// facade, else by the end of the last use; a late use never decides it again.
TEST_F(ConnectedFacadeUse, EndOfUseAfterTheRemovalIsReportedOnce) {
    watchIdle();
    facade->addUse();
    EXPECT_TRUE(facade->markRemoved({}));
    releaseSlot();
    EXPECT_EQ(idleCalls, 1);
    { Usage late(*facade); }
    facade->addUse();
    releaseSlot();
    EXPECT_EQ(idleCalls, 1);
}

TEST_F(ConnectedFacadeUse, UseAfterARemovalThatFoundItUnusedReportsNothing) {
    watchIdle();
    EXPECT_FALSE(facade->markRemoved({}));
    bool enabled = false;
    EXPECT_EQ(host->getAnswerOnDon(&enabled), 1);
    { Usage late(*facade); }
    releaseSlot();
    EXPECT_EQ(idleCalls, 0);
}

// Host threads in the slots and a worker read while the device is removed:
// the slots after the removal reach nothing, and its end is reported once.
TEST_F(ConnectedFacadeUse, RemovalAmidHostThreadsEndsTheDeviceOnce) {
    watchIdle();
    facade->addUse();
    std::atomic<bool> removed{false};
    std::atomic<int> afterRemoval{0};
    sim::Latch started(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            started.count_down();
            for (int i = 0; i < 300; ++i) {
                const bool wasRemoved = removed;
                int value = 0;
                const int status = host->getAutoPause(&value);
                if (wasRemoved && status != 1) ++afterRemoval;
                if (i % 50 == 0) getData();
            }
        });
    }
    ASSERT_TRUE(started.wait());
    facade->stopWorker();
    facade->markRemoved([&] { address->forgetHostDevices(); });
    removed = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(afterRemoval, 0);
    EXPECT_EQ(idleCalls, 0);  // still handed out
    releaseSlot();
    EXPECT_TRUE(sim::eventually([&] { return !facade->isInUse(); }));
    EXPECT_EQ(idleCalls, 1);
}

TEST_F(ConnectedFacadeUse, ExtraReleasesDoNotPinALaterRemoval) {
    releaseSlot();
    releaseSlot();
    EXPECT_EQ(facade->getUseCount(), 0);
    EXPECT_FALSE(facade->markRemoved({}));
}

TEST_F(ConnectedFacadeUse, RemovalDuringAWorkerReadReportsIdleFromTheWorker) {
    holdAccessors();
    watchIdle();
    EXPECT_EQ(getData(), 0);
    ASSERT_TRUE(running.wait());
    facade->stopWorker();
    EXPECT_TRUE(facade->markRemoved([&] { address->forgetHostDevices(); }));
    release.count_down();
    EXPECT_TRUE(sim::eventually([&] { return idleCalls == 1; }));
    EXPECT_TRUE(idleOnWorker);
}

// Destroying the facade waits for the running job and drops the queued ones.
TEST_F(ConnectedFacadeUse, DestructionJoinsTheWorkerAndDropsQueuedReads) {
    std::atomic<bool> released{false};
    standIn.during = [&](const char*) {
        running.count_down();
        while (!released) std::this_thread::yield();
    };
    EXPECT_EQ(getData(), 0);
    ASSERT_TRUE(running.wait());
    EXPECT_EQ(getData(), 0);
    EXPECT_EQ(getData(), 0);
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        released = true;
    });
    facade.reset();
    releaser.join();
    EXPECT_EQ(standIn.calls.size(), 1u);
}

// A target keeps the metadata of the moment it was made; targets made
// between two arrivals share one snapshot instead of each copying the lists.
TEST_F(ConnectedFacadeUse, TargetsKeepTheMetadataOfTheirMomentAndCloneTheAddress) {
    DeviceMetadata m;
    m.settings = {0x0A02};
    m.commands = {0x0E04};
    facade->setMetadata(m);
    ZTTarget first = facade->makeTarget();
    ZTTarget alongside = facade->makeTarget();
    m.settings = {0x0F16};
    EXPECT_EQ(first->metadata->settings, (std::set<uint16_t>{0x0A02}));  // the caller's later change is not seen
    facade->setMetadata(m);
    ZTTarget second = facade->makeTarget();
    ASSERT_TRUE(first->metadata && alongside->metadata && second->metadata);
    EXPECT_EQ(first->metadata->settings, (std::set<uint16_t>{0x0A02}));
    EXPECT_TRUE(first->isSettingSupported(0x0A02));
    EXPECT_FALSE(first->isSettingSupported(0x0F16));
    EXPECT_EQ(second->metadata->settings, (std::set<uint16_t>{0x0F16}));
    EXPECT_EQ(second->metadata->commands, (std::set<uint16_t>{0x0E04}));
    EXPECT_TRUE(second->isSettingSupported(0x0F16));
    EXPECT_TRUE(second->isCommandSupported(0x0E04));
    EXPECT_EQ(*facade->metadata(), m);
    EXPECT_EQ(first->metadata.get(), alongside->metadata.get());
    EXPECT_NE(first->metadata.get(), second->metadata.get());
    ASSERT_TRUE(first->address && second->address);
    EXPECT_NE(first->address.get(), second->address.get());
    EXPECT_NE(first->address.get(), address->ztAddress().get());
    EXPECT_EQ(first->address->getBytes(), kRoute);
}

}  // namespace

}  // namespace connected_facade_use_test
