// The feature-lock pair of a connected device's facade: getData posts the
// read to the facade's worker and returns at once; setData reads the lock
// mask, keeps the given ids the mask holds and maps newer ids the device does
// not know to their older ones, in the caller's array too.
#include <gtest/gtest.h>

#include "fake_base_settings.h"
#include "support/wait.h"

namespace connected_feature_lock_test {

using namespace connectedtest;

namespace {

using I = IConnectedDeviceSettings;

struct ConnectedFeatureLock : FacadeFixture {
    int getData(int type) { return (host->*slots::atIndex<int (I::*)(int)>(40))(type); }
    int setData(int type, uint16_t* ids, int length) {
        return (host->*slots::atIndex<int (I::*)(int, uint16_t*, int)>(41))(type, ids, length);
    }
    // What setFeatureLockX was given, after the mask read before it.
    std::vector<uint16_t> sent() {
        EXPECT_EQ(standIn.calls.size(), 2u);
        if (standIn.calls.size() != 2u) return {};
        EXPECT_EQ(standIn.calls[0].name, "getFeatureLockMaskX");
        EXPECT_EQ(standIn.calls[1].name, "setFeatureLockX");
        EXPECT_EQ(standIn.calls[1].address, kRoute);
        return standIn.calls[1].list;
    }
    static DeviceMetadata listing(std::set<uint16_t> settings) {
        DeviceMetadata m;
        m.settings = std::move(settings);
        return m;
    }
};

TEST_F(ConnectedFeatureLock, OnlyDataTypeTwoIsTaken) {
    uint16_t ids[] = {0x0F16};
    for (int type : {0, 1, 3}) {
        EXPECT_EQ(getData(type), 5);
        EXPECT_EQ(setData(type, ids, 2), 5);
    }
    EXPECT_TRUE(standIn.callsNow().empty());
}

TEST_F(ConnectedFeatureLock, GetDataReturnsAtOnceAndTheWorkerReadsTheList) {
    sim::Latch release(1);
    standIn.during = [&](const char*) { (void)release.wait(); };
    log.clear();
    EXPECT_EQ(getData(2), 0);  // the worker waits on the latch meanwhile
    EXPECT_TRUE(facade->isInUse());
    release.count_down();
    ASSERT_TRUE(standIn.waitCalls(1));
    auto calls = standIn.callsNow();
    EXPECT_EQ(calls[0].name, "getFeatureLockX");
    ASSERT_EQ(calls[0].args.size(), 2u);
    EXPECT_EQ(calls[0].args[0].value, 0);  // a zeroed buffer ...
    EXPECT_EQ(calls[0].args[1].value, 128);  // ... of 128 entries
    EXPECT_EQ(calls[0].address, kRoute);
    EXPECT_TRUE(sim::eventually([&] { return !facade->isInUse(); }));
    EXPECT_TRUE(log.containsInOrder({{6, "entry", "ZTConnectedDeviceSettings::getData", "<>"},
                                     {5, "exit ", "ZTConnectedDeviceSettings::getData", "<>"}}));
}

// The worker's target is made by the first read and kept.
TEST_F(ConnectedFeatureLock, LaterReadsKeepTheMetadataOfTheFirst) {
    facade->setMetadata(listing({0x0F12}));
    EXPECT_EQ(getData(2), 0);
    ASSERT_TRUE(standIn.waitCalls(1));
    facade->setMetadata(listing({0x0F14}));
    EXPECT_EQ(getData(2), 0);
    ASSERT_TRUE(standIn.waitCalls(2));
    auto calls = standIn.callsNow();
    EXPECT_EQ(calls[0].metadata.settings, (std::set<uint16_t>{0x0F12}));
    EXPECT_EQ(calls[1].metadata.settings, (std::set<uint16_t>{0x0F12}));
}

TEST_F(ConnectedFeatureLock, RemovedDeviceGetsZeroFromGetDataAndNothingIsRead) {
    remove();
    EXPECT_EQ(getData(2), 0);
    EXPECT_TRUE(sim::eventually([&] { return !facade->isInUse(); }));
    facade.reset();  // joins the worker: the job has run or been dropped
    EXPECT_TRUE(standIn.calls.empty());
}

TEST_F(ConnectedFeatureLock, LengthZeroReadsTheMaskAndSendsAnEmptyList) {
    standIn.mask = {0x0F02};
    EXPECT_EQ(setData(2, nullptr, 0), 0);
    EXPECT_EQ(sent(), std::vector<uint16_t>{});
    // The mask is read into 128 zeroed entries.
    EXPECT_EQ(standIn.calls[0].args[0].value, 0);
    EXPECT_EQ(standIn.calls[0].args[1].value, 128);
    EXPECT_EQ(standIn.calls[0].address, kRoute);
}

TEST_F(ConnectedFeatureLock, IdsInTheMaskGoInOrderWithTheirDuplicates) {
    standIn.mask = {0x0F30, 0x0F12, 0x0F40};
    uint16_t ids[] = {0x0F40, 0x0F99, 0x0F12, 0x0F40};
    facade->setMetadata(listing({}));
    standIn.result = 2;
    EXPECT_EQ(setData(2, ids, sizeof ids), 2);
    EXPECT_EQ(sent(), (std::vector<uint16_t>{0x0F40, 0x0F12, 0x0F40}));
}

TEST_F(ConnectedFeatureLock, NewerIdUnknownToTheDeviceGoesAsItsOlderIdAndIsRewritten) {
    standIn.mask = {0x0F02};
    uint16_t ids[] = {0x0F16};
    EXPECT_EQ(setData(2, ids, 2), 0);
    EXPECT_EQ(sent(), std::vector<uint16_t>{0x0F02});
    EXPECT_EQ(ids[0], 0x0F02);
}

TEST_F(ConnectedFeatureLock, NewerIdTheDeviceListsStaysAndIsNotSent) {
    standIn.mask = {0x0F02};
    facade->setMetadata(listing({0x0F16}));
    uint16_t ids[] = {0x0F16};
    EXPECT_EQ(setData(2, ids, 2), 0);
    EXPECT_EQ(sent(), std::vector<uint16_t>{});
    EXPECT_EQ(ids[0], 0x0F16);
}

// All nine newer ids and their older ones; an odd byte leaves the last id out.
TEST_F(ConnectedFeatureLock, EveryNewerIdMapsToItsOlderOne) {
    standIn.mask = {0x0F02, 0x0F04, 0x0F06};
    uint16_t ids[] = {0x0F15, 0x0F16, 0x0F17, 0x0F18, 0x0F19, 0x0F1B, 0x0F1D, 0x0F1F, 0x0F21, 0x0F1A, 0x0F15};
    EXPECT_EQ(setData(2, ids, 2 * 10 + 1), 0);
    EXPECT_EQ(sent(), (std::vector<uint16_t>{0x0F02, 0x0F02, 0x0F02, 0x0F04, 0x0F04, 0x0F04, 0x0F06, 0x0F06, 0x0F06}));
    const uint16_t after[] = {0x0F02, 0x0F02, 0x0F02, 0x0F04, 0x0F04, 0x0F04, 0x0F06, 0x0F06, 0x0F06, 0x0F1A, 0x0F15};
    EXPECT_TRUE(std::equal(std::begin(ids), std::end(ids), std::begin(after)));
}

// The mask is the device's list: its entries past the count are not looked at.
TEST_F(ConnectedFeatureLock, OnlyTheCountedMaskEntriesCount) {
    standIn.mask = {0x0F12};
    uint16_t ids[] = {0x0000};
    EXPECT_EQ(setData(2, ids, 2), 0);
    EXPECT_EQ(sent(), std::vector<uint16_t>{});
}

TEST_F(ConnectedFeatureLock, FailedMaskReadGivesOneAndSendsNothing) {
    uint16_t ids[] = {0x0F12};
    standIn.maskResult = 5;
    EXPECT_EQ(setData(2, ids, 2), 1);
    standIn.maskResult = 0;
    standIn.mask.assign(129, 0x0F12);  // more than the 128 entries read
    EXPECT_EQ(setData(2, ids, 2), 1);
    ASSERT_EQ(standIn.calls.size(), 2u);
    EXPECT_EQ(standIn.calls[1].name, "getFeatureLockMaskX");
}

TEST_F(ConnectedFeatureLock, RemovedDeviceAndBadListsAreRefusedBeforeAnyRead) {
    uint16_t ids[] = {0x0F12};
    EXPECT_EQ(setData(2, nullptr, 2), 3);
    EXPECT_EQ(setData(2, ids, -2), 3);
    remove();
    EXPECT_EQ(setData(2, ids, 2), 1);
    EXPECT_TRUE(standIn.calls.empty());
}

TEST_F(ConnectedFeatureLock, ExceptionsInsideBecomeStatusesWithTheNetLines) {
    uint16_t ids[] = {0x0F12};
    standIn.throwCode = 4;
    log.clear();
    EXPECT_EQ(setData(2, ids, 2), 4);
    EXPECT_TRUE(log.containsInOrder({{5, "DM exception 4: stand-in", "DM_xcptnet", "<>"}})) << log.dump();
    standIn.throwCode = -1;
    log.clear();
    EXPECT_EQ(setData(2, ids, 2), 1);
    EXPECT_TRUE(log.containsInOrder({{5, "std:: exception: stand-in", "DM_xcptnet", "<>"}})) << log.dump();
    // The worker's job is caught the same way and the worker lives on.
    log.clear();
    EXPECT_EQ(getData(2), 0);
    EXPECT_TRUE(sim::eventually([&] { return log.containsInOrder({{5, "std:: exception: stand-in", "DM_xcptnet", "<>"}}); }));
    standIn.throwCode = 0;
    EXPECT_EQ(getData(2), 0);
    EXPECT_TRUE(standIn.waitCalls(1));
}

}  // namespace

}  // namespace connected_feature_lock_test
