// The host's device extension in each shape a host may declare it in: the
// plug-in's own (IDeviceBaseExt, IDeviceExtInternal and IDeviceExt apart),
// an IDeviceExtInternal that derives from IDeviceBaseExt, and the same among
// more bases (one before them, IDeviceExt virtual, a private one). On the
// road every shape works alike: the base's connection events reach the host,
// which creates and releases the devices; the base's notifications reach it;
// the base's connected devices are registered with it and dropped; and the
// host's list of devices answers the USB headset's name. On Windows each
// shape also comes with the other compiler's type data, as that compiler's
// host would give it.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "frame/exports.h"
#include "frame/text.h"
#include "hostcommand/host_command.h"
#include "sim/rigs/connected_road.h"
#include "support/wait.h"
#include "support/shaped_host_ext.h"

namespace connected_host_shapes_test {

namespace szt = sim::zt;
using support::ExtShape;

namespace {

struct Host {
    ExtShape shape;
    bool otherCompiler;
    std::string name() const { return support::nameOf(shape) + (otherCompiler ? "OtherCompilersData" : ""); }
};
void PrintTo(const Host& host, std::ostream* os) { *os << host.name(); }

struct HostShapes : ::testing::TestWithParam<Host> {
    HostShapes() {
        rig = std::make_unique<sim::ConnectedRoad>("host-shapes-" + GetParam().name());
        shaped = std::make_unique<support::ShapedHostExt>(GetParam().shape, *rig->host);
#if defined(_WIN32)
        if (GetParam().otherCompiler) shaped->otherCompilersData();
#endif
        rig->manager.ext = shaped->ext();
    }
    ~HostShapes() override {
        rig->close();  // nothing calls the extension after this
        shaped.reset();
    }
    BaseHostCommand2& command() { return *static_cast<BaseHostCommand2*>(rig->road.command); }

    std::unique_ptr<sim::ConnectedRoad> rig;
    std::unique_ptr<support::ShapedHostExt> shaped;
};

}  // namespace

TEST_P(HostShapes, ConnectionEventsAndNotificationsReachTheHost) {
    ASSERT_TRUE(rig->open(&GetHostCommand, &GetDeviceEvents));
    rig->headset(1, 0xAC01);
    IConnectedDevice* headset = rig->connect(1);
    ASSERT_NE(headset, nullptr);
    EXPECT_EQ(headset->getProductID(), 0xAC01);
    EXPECT_EQ(rig->host->counts().added, 1);

    // A notification of the base itself (a setting changed).
    const int notified = rig->host->counts().notified;
    rig->road.base.sendEvent(0x0A08, {});
    EXPECT_TRUE(sim::eventually([&] { return rig->host->counts().notified == notified + 1; }));

    ASSERT_TRUE(rig->disconnect(1));
    EXPECT_EQ(rig->device(1), nullptr);
    EXPECT_EQ(rig->host->counts().gone, 1);
}

TEST_P(HostShapes, TheBasesDevicesAreRegisteredListedAndDropped) {
    // Technology 1 (port 1's) in state 3 makes port 1's device the headset;
    // the connection status lists ports 1 and 2.
    rig->road.base.root().setSetting(0x0C04, {szt::bytes({1, 2}), szt::bytes({3, 0})});
    rig->road.base.root().setSetting(0x0C00, {szt::bytes({1, 2}), szt::bytes({1, 2}), szt::u8(0)});
    ASSERT_TRUE(rig->open(&GetHostCommand, &GetDeviceEvents));
    rig->headset(1, 0xAC01, "Shaped");
    rig->headset(2, 0xAC02);
    ASSERT_EQ(command().registerConnectedDevices(), 0);
    ASSERT_TRUE(rig->host->waitIdle());
    EXPECT_EQ(rig->host->counts().added, 2);
    EXPECT_EQ(rig->host->counts().created, 2);
    ASSERT_NE(rig->device(1), nullptr);
    ASSERT_NE(rig->device(2), nullptr);

    // The host's list of devices (IDeviceExt) names the USB headset.
    DMChar name[32] = {};
    ASSERT_EQ(command().getProductName(name, 32), 0);
    EXPECT_EQ(DMString(name), DMString(DM_TEXT("Shaped")));

    EXPECT_EQ(command().unregisterConnectedDevices(), 0);
    EXPECT_EQ(rig->host->counts().removedByDevice, 1);
}

const Host hosts[] = {
    {ExtShape::Siblings, false},
    {ExtShape::Derived, false},
    {ExtShape::Surrounded, false},
#if defined(_WIN32)
    {ExtShape::Siblings, true},
    {ExtShape::Derived, true},
    {ExtShape::Surrounded, true},
#endif
};

INSTANTIATE_TEST_SUITE_P(HostShapesCast, HostShapes, ::testing::ValuesIn(hosts),
                         [](const ::testing::TestParamInfo<Host>& info) { return info.param.name(); });

}  // namespace connected_host_shapes_test
