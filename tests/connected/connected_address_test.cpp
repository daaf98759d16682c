// The address of a device behind a base.
#include <gtest/gtest.h>

#include <memory>

#include "zt/session/connected_address.h"
#include "sim/host/test_device.h"

namespace connected_address_test {

namespace {

ZTAddressPtr route(ZTBytes bytes) { return std::make_shared<ZTType1Address>(bytes); }

// Answers true to both comparisons, so the false results expected below have to come from the ZT
// address itself, not from asking the other object.
struct Foreign final : IConnectedDeviceAddress {
    void Release() override {}
    bool isEqual(IConnectedDeviceAddress*) override { return true; }
    bool contains(IConnectedDeviceAddress*) override { return true; }
    IConnectedDeviceAddress* clone() override { return nullptr; }
    uint8_t getAddressFlag1() override { return 0; }
    IDevice* getHostDevice() override { return nullptr; }
    IDevice* getAlternateDevice() override { return nullptr; }
    void setAlternateDevice(IDevice*) override {}
    IConnectedDevice* createConnectedDevice() override { return nullptr; }
    uint8_t getPort() override { return 0; }
    IConnectedDeviceAddress* getUpStreamParentAddress() override { return nullptr; }
    void* deletingDestructor(unsigned) override { return nullptr; }
};

TEST(ConnectedAddress, EqualityAndContainmentGoByRoute) {
    ZTConnectedDeviceAddress hop1(route({0x10, 0, 0, 0}));
    ZTConnectedDeviceAddress same(route({0x10, 0, 0, 0}));
    // Routes compare hop by hop, one per nibble: 0x12 is hop 1 then hop 2, so it lies behind 0x10
    // without being equal to it, while 0x20 starts with another hop.
    ZTConnectedDeviceAddress hop12(route({0x12, 0, 0, 0}));
    ZTConnectedDeviceAddress hop2(route({0x20, 0, 0, 0}));
    ZTConnectedDeviceAddress root(route({0, 0, 0, 0}));
    Foreign foreign;
    EXPECT_TRUE(hop1.isEqual(&same));
    EXPECT_FALSE(hop1.isEqual(&hop12));
    EXPECT_FALSE(hop1.isEqual(&foreign));
    EXPECT_FALSE(hop1.contains(&foreign));
    EXPECT_TRUE(hop1.contains(&same));
    EXPECT_TRUE(hop1.contains(&hop12));
    EXPECT_FALSE(hop1.contains(&hop2));
    // An all-zero route names no hop, so a route starting with hop 2 counts as behind it.
    EXPECT_TRUE(root.contains(&hop2));
}

TEST(ConnectedAddress, ClonesAreIndependentCopiesAndParentsComeWithPortZero) {
    sim::TestDevice device;
    auto own = route({0x21, 0, 0, 0});
    auto parent = route({0x20, 0, 0, 0});
    auto* address = new ZTConnectedDeviceAddress(nullptr, &device, own, parent, 1);
    own->assignBytes({0x33, 0, 0, 0});  // the caller's address stays the caller's
    // Built from the route alone, with no device or parent, yet expected to be equal. The check
    // would fail if the address shared the caller's object, which now holds 0x33.
    ZTConnectedDeviceAddress expected(route({0x21, 0, 0, 0}));
    EXPECT_TRUE(expected.isEqual(address));
    EXPECT_EQ(address->getPort(), 1);
    EXPECT_EQ(address->getAddressFlag1(), 0);
    EXPECT_EQ(address->getHostDevice(), &device);

    IConnectedDeviceAddress* copy = address->clone();
    // Released before the copy is read, so the copy's route, port and parent must not depend on
    // the original.
    address->Release();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(expected.isEqual(copy));
    EXPECT_EQ(copy->getPort(), 1);

    IConnectedDeviceAddress* up = copy->getUpStreamParentAddress();
    ASSERT_NE(up, nullptr);
    ZTConnectedDeviceAddress parentKey(route({0x20, 0, 0, 0}));
    EXPECT_TRUE(parentKey.isEqual(up));
    // Port 1 belongs to the child alone. The constructor was given one parent level, so the chain
    // ends here with null.
    EXPECT_EQ(up->getPort(), 0);
    EXPECT_EQ(up->getUpStreamParentAddress(), nullptr);
    up->Release();

    sim::TestDevice other;
    // From here on getHostDevice gives the alternate in place of the device passed at
    // construction.
    copy->setAlternateDevice(&other);
    EXPECT_EQ(copy->getHostDevice(), &other);
    EXPECT_EQ(copy->createConnectedDevice(), nullptr);
    copy->Release();
}

}  // namespace

}  // namespace connected_address_test
