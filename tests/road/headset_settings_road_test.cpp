// Headset feature settings end to end: the host's IAdvanceSettingsExt from
// GetHostCommand, the ZT accessors behind it, the packets in the output
// reports and the answers back through the events object's setInputReport.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/exports.h"
#include "hostcommand_interfaces.h"
#include "sim/rigs/host_command_road.h"
#include "sim/host/recording_log.h"
#include "support/zt_test_util.h"

namespace headset_settings_road_test {

namespace szt = sim::zt;

namespace {

struct HeadsetSettingsRoad : ::testing::Test {
    HeadsetSettingsRoad() {
        // Connection technologies, which the host command reads when it initialises.
        road.base.root().setSetting(0x0C04, {szt::bytes({1}), szt::bytes({1})});
    }
    void open() {
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        ASSERT_EQ(road.command->InitDevice(), 0);
        auto* hostCommand = dynamic_cast<IHostCommand*>(road.command);
        ASSERT_NE(hostCommand, nullptr);
        IHostCommandQuery* query = hostCommand->getInterfaceQuery();
        ASSERT_NE(query, nullptr);
        ASSERT_TRUE(query->queryAdvanceSettingsExt(&ext));
        ASSERT_NE(ext, nullptr);
        road.base.clearRecords();
    }
    // The ZT output reports written since open, each cut after n bytes.
    std::vector<std::string> written(size_t n) {
        std::vector<std::string> out;
        for (const auto& r : road.base.outputReports())
            out.push_back(zttest::toHex(sim::Bytes(r.begin(), r.begin() + std::min(n, r.size()))));
        return out;
    }
    sim::RecordingLog log;  // outlives the road's threads
    sim::HostCommandRoad road;
    IAdvanceSettingsExt* ext = nullptr;
};

TEST_F(HeadsetSettingsRoad, MuteToneTypeAndBehaviourReadTheirRules) {
    road.base.root().setSetting(0x0405, {szt::u8(3)});
    road.base.root().setSetting(0x040B, {szt::u8(3)});
    road.base.root().setCommand(0x040B);
    open();
    int type = 77, behaviour = 77;
    // Above 2: the mute tone type fails untouched, the behaviour reads as 0.
    EXPECT_EQ(ext->getMuteToneType(&type), 1);
    EXPECT_EQ(type, 77);
    EXPECT_EQ(ext->getMuteToneBehavior(&behaviour), 0);
    EXPECT_EQ(behaviour, 0);
    EXPECT_EQ(ext->setMuteToneBehavior(2), 0);
    // Report id 9, fragment 1 of 1, then the packet.
    EXPECT_EQ(written(12), (std::vector<std::string>{"09 01 01 10 06 00 00 00 02 04 05 00",
                                                     "09 01 01 10 06 00 00 00 02 04 0B 00",
                                                     "09 01 01 10 07 00 00 00 05 04 0B 02"}));
}

TEST_F(HeadsetSettingsRoad, StandbyDisconnectBluetoothBothWays) {
    road.base.root().setSetting(0x0424, {szt::boolean(true)});
    road.base.root().setCommand(0x0424);
    open();
    bool enabled = false;
    EXPECT_EQ(ext->getStandbyDisconnectBluetooth(&enabled), 0);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(ext->setStandbyDisconnectBluetooth(false), 0);
    EXPECT_EQ(written(12),
              (std::vector<std::string>{"09 01 01 10 06 00 00 00 02 04 24 00", "09 01 01 10 07 00 00 00 05 04 24 00"}));
}

}  // namespace

}  // namespace headset_settings_road_test
