// The host-command object's version texts and product name from a ZT base,
// end to end: the host asks, the ZT accessors read the simulated base.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/exports.h"
#include "hostcommand_interfaces.h"
#include "sim/rigs/host_command_road.h"
#include "sim/host/recording_log.h"
#include "sim/host/vendor_usages.h"
#include "support/zt_test_util.h"

namespace host_command_versions_zt_test {

namespace szt = sim::zt;

namespace {

// A wireless base (link, audio and its input usage), so that kind 2 is not the corded host number.
sim::ZtDeviceOptions wirelessBase() {
    sim::ZtDeviceOptions o;
    o.extraUsages = {sim::outValue(0x54, 2), sim::featureValue(0xA5, 3), sim::inButton(0xA0, 4)};
    return o;
}

class HostCommandVersionsZt : public ::testing::Test {
protected:
    void open() {
        // Connection technologies, which the host command reads when it initialises.
        road.base.root().setSetting(0x0C04, {szt::bytes({1}), szt::bytes({1})});
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        ASSERT_EQ(road.command->InitDevice(), 0);
        road.base.clearRecords();
        command = dynamic_cast<IHostCommand*>(road.command);
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(command->getInterfaceQuery()->queryHostCommandExt(&ext));
    }
    std::vector<std::string> requests() const {
        std::vector<std::string> out;
        for (const auto& r : road.base.requests())
            if (r.packet.type == szt::GetSetting) out.push_back(zttest::toHex(r.bytes));
        return out;
    }
    std::string version(int kind, int* status, int capacity = 16) {
        DMChar buffer[16] = {'x', 0};
        *status = command->getVersion(kind, buffer, capacity);
        return std::string(buffer, std::find(buffer, buffer + 16, DMChar{0}));
    }
    std::string productName(int* status, unsigned capacity = 16) {
        DMChar buffer[16] = {'x', 0};
        *status = ext->getProductName(buffer, capacity);
        return std::string(buffer, std::find(buffer, buffer + 16, DMChar{0}));
    }

    sim::RecordingLog log;  // outlives the road's threads
    sim::HostCommandRoad road{wirelessBase()};
    IHostCommand* command = nullptr;
    IHostCommandExt* ext = nullptr;
};

// Kind 2 of a base without the version usage: the firmware version over ZT, in decimal.
TEST_F(HostCommandVersionsZt, FirmwareVersionFromTheBase) {
    road.base.root().setSetting(0x0A04, {szt::u16(7), szt::u16(1234)});
    road.device->versionNumber = 0x31;
    open();
    int status = -1;
    EXPECT_EQ(version(2, &status), "1234");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(requests(), (std::vector<std::string>{"10 06 00 00 00 02 0A 04"}));
    version(2, &status, 4);
    EXPECT_EQ(status, 2) << "four digits and the terminator";
}

// Without a ZT firmware version the host number stands in.
TEST_F(HostCommandVersionsZt, FirmwareVersionFailureGivesTheHostNumber) {
    road.base.root().failSetting(0x0A04);
    road.device->versionNumber = 0x31;
    open();
    int status = -1;
    EXPECT_EQ(version(2, &status), "31");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(requests(), (std::vector<std::string>{"10 06 00 00 00 02 0A 04"}));
}

// Kind 8 without the bootloader usage: the first bootloader number, as the host number's hex.
TEST_F(HostCommandVersionsZt, BootloaderVersionFromTheBase) {
    road.base.root().setSetting(0x0A23, {szt::u16(0x01AB), szt::u16(9)});
    open();
    int status = -1;
    EXPECT_EQ(version(8, &status), "1AB");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(requests(), (std::vector<std::string>{"10 06 00 00 00 02 0A 23"}));
    version(8, &status, 3);
    EXPECT_EQ(status, 1) << "three digits do not leave room for the terminator";
}

TEST_F(HostCommandVersionsZt, BootloaderFailureIsItsStatus) {
    road.base.root().failSetting(0x0A23);
    open();
    int status = -1;
    EXPECT_EQ(version(8, &status), "x");
    EXPECT_EQ(status, 1);
}

// The second product-name setting first, then the first.
TEST_F(HostCommandVersionsZt, ProductNameFromTheSecondSettingFirst) {
    road.base.root().setSetting(0x0A18, {szt::string("Base Two")});
    road.base.root().setSetting(0x0A00, {szt::string("Base One")});
    open();
    int status = -1;
    EXPECT_EQ(productName(&status), "Base Two");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(requests(), (std::vector<std::string>{"10 06 00 00 00 02 0A 18"}));
}

TEST_F(HostCommandVersionsZt, ProductNameFallsBackToTheFirstSetting) {
    road.base.root().failSetting(0x0A18);
    road.base.root().setSetting(0x0A00, {szt::string("Base One")});
    open();
    int status = -1;
    EXPECT_EQ(productName(&status), "Base One");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(requests(), (std::vector<std::string>{"10 06 00 00 00 02 0A 18", "10 06 00 00 00 02 0A 00"}));
    // The capacity is passed on: too small is the first setting's 2.
    EXPECT_EQ(productName(&status, 8), "x");
    EXPECT_EQ(status, 2);
}

TEST_F(HostCommandVersionsZt, ProductNameWithoutEitherSetting) {
    open();
    int status = -1;
    EXPECT_EQ(productName(&status), "x");
    EXPECT_EQ(status, 5);
    EXPECT_TRUE(requests().empty());
}

}  // namespace

}  // namespace host_command_versions_zt_test
