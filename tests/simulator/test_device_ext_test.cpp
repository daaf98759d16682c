// The test host's device extension: what it records, what it keeps, how it fails.
#include <gtest/gtest.h>

#include <cstring>

#include "sim/host/test_device_ext.h"
#include "sim/host/test_manager.h"

namespace test_device_ext_test {

namespace {

// An address of one route byte; counts the live ones so ownership shows.
struct FakeAddress final : IConnectedDeviceAddress {
    // clone() comes through here too, so copies are counted like the addresses they came from. The
    // counter must outlive every one of them.
    explicit FakeAddress(int* live, uint8_t route, uint8_t port = 0) : live(live), route(route), port(port) { ++*live; }
    // Both ways to end an address share one path, so the count drops once per object.
    void Release() override { deletingDestructor(1); }
    bool isEqual(IConnectedDeviceAddress* other) override {
        // The cast gives null for a null pointer or another address class, and then the two are
        // unequal. The port takes no part: the same route on two ports is equal.
        auto* o = dynamic_cast<FakeAddress*>(other);
        return o && o->route == route;
    }
    bool contains(IConnectedDeviceAddress*) override { return false; }
    IConnectedDeviceAddress* clone() override { return new FakeAddress(live, route, port); }
    uint8_t getAddressFlag1() override { return 1; }
    IDevice* getHostDevice() override { return nullptr; }
    IDevice* getAlternateDevice() override { return nullptr; }
    void setAlternateDevice(IDevice*) override {}
    IConnectedDevice* createConnectedDevice() override { return nullptr; }
    uint8_t getPort() override { return port; }
    IConnectedDeviceAddress* getUpStreamParentAddress() override { return nullptr; }
    void* deletingDestructor(unsigned) override {
        // The counter is reached through a member, so it must be lowered before the delete.
        --*live;
        delete this;
        return nullptr;
    }
    int* live;
    uint8_t route, port;
};

TEST(TestDeviceExt, ManagerHandsItOutAndThePlugInCastsItToBothInterfaces) {
    sim::TestDeviceExt ext;
    sim::TestDeviceManager manager;
    manager.ext = &ext;
    IDeviceBaseExt* base = manager.getDeviceExt(nullptr, 0);
    // The two interfaces are separate bases of one object and may sit at different addresses, so
    // each cast is compared with the static_cast to the same interface.
    EXPECT_EQ(dynamic_cast<IDeviceExtInternal*>(base), static_cast<IDeviceExtInternal*>(&ext));
    EXPECT_EQ(dynamic_cast<IDeviceExt*>(base), static_cast<IDeviceExt*>(&ext));
}

TEST(TestDeviceExt, KeepsAddedAddressesAndCopiesLentOnes) {
    // Declared outside the block, so that the extension is destroyed before the final count is
    // read.
    int live = 0;
    {
        sim::TestDeviceExt ext;
        IDeviceExtInternal& in = ext;
        // From the call on, the extension owns this address, and the test must not release it.
        auto* added = new FakeAddress(&live, 0x21, 2);
        EXPECT_EQ(in.addConnectedDevice(added, 1), 0);
        auto* lent = new FakeAddress(&live, 0x31);
        IConnectedDevice* out = nullptr;
        // No device was added to look up, so the search answers 1 and leaves the output null.
        EXPECT_EQ(in.findConnectedDevice(lent, &out), 1);
        EXPECT_EQ(out, nullptr);
        lent->Release();  // its maker ends it right after the call
        // Sets the status that add answers from here on. A failing add must still take the
        // address, or the one made in the next line would leak.
        ext.failSlot(sim::TestDeviceExt::kAdd, 3);
        EXPECT_EQ(in.addConnectedDevice(new FakeAddress(&live, 0x41), 0), 3);  // still taken over
        auto calls = ext.calls();
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].slot, sim::TestDeviceExt::kAdd);
        EXPECT_EQ(calls[0].flag, 1);
        EXPECT_EQ(calls[0].address->port, 2);
        EXPECT_EQ(calls[0].address->flag1, 1);
        EXPECT_EQ(calls[1].slot, sim::TestDeviceExt::kFind);
        ASSERT_NE(calls[1].address->clone, nullptr);  // outlives the lent address
        // The clone kept in the record is a FakeAddress, since FakeAddress::clone makes one.
        EXPECT_EQ(static_cast<FakeAddress*>(calls[1].address->clone)->route, 0x31);
        EXPECT_EQ(calls[2].result, 3);
        // The two added addresses, the refused one among them; the lent one is not owned.
        EXPECT_EQ(ext.ownedAddresses().size(), 2u);
        EXPECT_GT(live, 0);
    }
    // Owned addresses and recorded clones must all be gone once the extension and the copied list
    // of calls have ended.
    EXPECT_EQ(live, 0);
}

TEST(TestDeviceExt, FindsAKnownDeviceByAddressAndFailsOnDemand) {
    int live = 0;
    sim::TestDeviceExt ext;
    sim::TestConnectedDevice headset(new FakeAddress(&live, 0x21), 0x0AB1);
    ext.addDevice(&headset);
    IDeviceExtInternal& in = ext;
    // A second object with the same route, so a match cannot come from comparing pointers.
    auto* asked = new FakeAddress(&live, 0x21);
    IConnectedDevice* out = nullptr;
    EXPECT_EQ(in.findConnectedDevice(asked, &out), 0);
    EXPECT_EQ(out, &headset);
    // Without a status the slot fails with 1, as the next call shows.
    ext.failSlot(sim::TestDeviceExt::kFind);
    // Cleared first, or the headset from the earlier call would still be there after the failure.
    out = nullptr;
    EXPECT_EQ(in.findConnectedDevice(asked, &out), 1);
    EXPECT_EQ(out, nullptr);
    // A status of 0 lets the slot succeed again.
    ext.failSlot(sim::TestDeviceExt::kFind, 0);
    IDeviceExt& outer = ext;
    // The outer interface's search is recorded under the same slot, which makes three calls in all
    // below.
    EXPECT_EQ(outer.findConnectedDevice(asked, &out), 0);
    IConnectedDeviceList* list = nullptr;
    ASSERT_EQ(outer.getConnectedDevices(&list), 0);
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(list->next(), &headset);
    EXPECT_EQ(list->next(), nullptr);
    // The caller ends the list it was given.
    list->release();
    asked->Release();
    auto calls = ext.callsTo(sim::TestDeviceExt::kFind);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].answered, &headset);
    EXPECT_EQ(calls[1].answered, nullptr);
    // The headset is declared after the extension and so is destroyed first; it is taken out
    // before that.
    ext.removeDevice(&headset);
}

TEST(TestDeviceExt, RecordsNotifyRecordsAndHandsOutRemovedChildren) {
    sim::TestDeviceExt ext;
    sim::TestConnectedDevice a, b;
    // Children come out in the order queued, one per call.
    ext.queueRemovedChildren({&a, &b});
    IDeviceExtInternal& in = ext;
    IConnectedDevice* out = nullptr;
    EXPECT_EQ(in.removeChildConnectedDevice(nullptr, &out), 0);
    EXPECT_EQ(out, &a);
    EXPECT_EQ(in.removeChildConnectedDevice(nullptr, &out), 0);
    EXPECT_EQ(out, &b);
    // The queue is empty now, so the call answers 1, yet it is recorded like the two before it.
    EXPECT_EQ(in.removeChildConnectedDevice(nullptr, &out), 1);
    DeviceNotifyRecord record{};
    record.path[0] = u'X';
    record.productId = 0x1234;
    EXPECT_EQ(in.notifyDeviceEvent(&record), 0);
    record.productId = 0;  // the copy is the double's own
    auto notes = ext.callsTo(sim::TestDeviceExt::kNotify);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].record->productId, 0x1234);
    EXPECT_EQ(notes[0].record->path[0], u'X');
    // The record also holds the calling thread, here the test's own.
    EXPECT_EQ(notes[0].thread, std::this_thread::get_id());
    EXPECT_EQ(ext.callsTo(sim::TestDeviceExt::kRemoveChild).size(), 3u);
}

}  // namespace

}  // namespace test_device_ext_test
