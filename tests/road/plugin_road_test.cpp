// The main road through the built library alone, loaded by path as a host
// loads it: only its exports and the objects they hand out, with the test host
// and the simulated base on the other side, then unloaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dm_types.h"
#include "sim/host/recording_event_callback.h"
#include "sim/rigs/host_command_road.h"
#include "sim/host/recording_log.h"
#include "sim/host/plugin_loader.h"

namespace plugin_road_test {

namespace {
using SetLoggerFn = int(DM_CDECL*)(LogCallback);
using CanUnloadFn = int(DM_CDECL*)();
}  // namespace

TEST(PluginRoad, SettingsAndEventsThroughTheLoadedLibraryThenUnload) {
    auto lib = std::make_unique<sim::PluginLibrary>(DM_PLUGIN_PATH);
    ASSERT_TRUE(lib->loaded()) << lib->error();
    auto setLogger = lib->symbol<SetLoggerFn>("SetLogger");
    auto canUnload = lib->symbol<CanUnloadFn>("CanUnload");
    auto getHostCommand = lib->symbol<sim::GetHostCommandFn>("GetHostCommand");
    auto getDeviceEvents = lib->symbol<sim::GetDeviceEventsFn>("GetDeviceEvents");
    ASSERT_TRUE(setLogger && canUnload && getHostCommand && getDeviceEvents);
    {
        sim::RecordingLog log(setLogger);
        sim::HostCommandRoad road;
        auto& base = road.base.root();
        base.setSetting(0x0C04, {sim::zt::bytes({1}), sim::zt::bytes({1})});
        base.setSetting(0x0F16, {sim::zt::u8(2)});
        base.setCommand(0x0F16);
        ASSERT_TRUE(road.open(getHostCommand, getDeviceEvents));
        EXPECT_EQ(canUnload(), 0);
        EXPECT_EQ(road.command->InitDevice(), 0);

        // A ZT setting read and written: the replies come back through setInputReport.
        int ring = -1;
        EXPECT_EQ(road.settings->getVOIPRing(&ring), 0);
        EXPECT_EQ(ring, 2);
        road.base.clearRecords();
        EXPECT_EQ(road.settings->setVOIPRing(1), 0);
        const auto requests = road.base.requests();
        ASSERT_EQ(requests.size(), 1u);
        // Perform command 0x0F16 to the base with u8 1.
        EXPECT_EQ(requests[0].bytes, (sim::zt::Bytes{0x10, 0x07, 0x00, 0x00, 0x00, 0x05, 0x0F, 0x16, 0x01}));

        // An event from the base reaches the host's subscriber.
        auto* events = dynamic_cast<IDeviceEvents*>(road.events);
        ASSERT_NE(events, nullptr);
        sim::RecordingEventCallback rec;
        rec.subscribe(*events);
        road.base.sendEvent(0x0200, {sim::zt::boolean(true)});
        ASSERT_TRUE(rec.waitFor(1));
        EXPECT_EQ(rec.slots(), (std::vector<std::string>{"onHeadsetStateChanged"}));
        rec.unsubscribe(*events);

        road.close();
        EXPECT_EQ(canUnload(), 1);
        EXPECT_EQ(log.countMatching(6, "entry", "GetHostCommand"), 1u);
        EXPECT_EQ(log.countMatching(6, "entry", "GetDeviceEvents"), 1u);
        EXPECT_EQ(log.countMatching(6, "entry", "BaseHostCommand2::Release"), 1u);
    }
    lib.reset();

    // Unloaded whole: a second load starts from nothing.
    sim::PluginLibrary again{DM_PLUGIN_PATH};
    ASSERT_TRUE(again.loaded()) << again.error();
    EXPECT_EQ(again.symbol<CanUnloadFn>("CanUnload")(), 1);
}

}  // namespace plugin_road_test
