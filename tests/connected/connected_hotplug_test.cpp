// Hot plug as users live it: headsets behind a base come and go while the
// host uses them and the base keeps sending input; a second headset keeps
// working throughout, and nothing of a headset that went stays behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "connected/connected_device.h"
#include "frame/exports.h"
#include "frame/lifetime.h"
#include "frame/timing.h"
#include "hostcommand/host_command.h"
#include "sim/rigs/connected_road.h"
#include "support/wait.h"

namespace connected_hotplug_test {

using namespace std::chrono_literals;
namespace szt = sim::zt;

namespace {

constexpr uint16_t kRing = 0x0F16;
constexpr uint16_t kModel = 0x0A11;

// The node keeps its VOIP ring: a write (command 0x0F16) changes what the
// next read (setting 0x0F16) answers.
void keepRing(sim::Node& node, int initial) {
    auto ring = std::make_shared<std::atomic<int>>(initial);
    node.setSetting(kRing, {szt::u8(static_cast<uint8_t>(initial))});
    node.setCommand(kRing);
    const szt::Route route = node.route();
    node.setHandler([ring, route](const sim::Request& r) -> std::optional<std::vector<szt::Packet>> {
        if (r.id() != kRing) return std::nullopt;
        szt::Reader reader(r.packet.payload);
        reader.u16();
        szt::Packet answer;
        answer.route = route;
        if (r.packet.type == szt::PerformCommand) {
            if (auto v = reader.u8()) ring->store(*v);
            answer.type = szt::CommandSuccess;
            answer.elements = {szt::u16(kRing)};
        } else if (r.packet.type == szt::GetSetting) {
            answer.type = szt::SettingSuccess;
            answer.elements = {szt::u16(kRing), szt::u8(static_cast<uint8_t>(ring->load()))};
        } else {
            return std::nullopt;
        }
        return std::vector<szt::Packet>{answer};
    });
}

struct HotPlug : ::testing::Test {
    HotPlug() {
        // Real waits, except a connected device's metadata wait.
        dm::Timing t;
        t.metadataWait = 2000ms;
        dm::test::setTiming(t);
    }
    ~HotPlug() override { dm::test::resetTiming(); }

    BaseHostCommand2& command() { return *static_cast<BaseHostCommand2*>(rig->road.command); }
    size_t requestsFor(const szt::Route& route, uint16_t id) const {
        size_t n = 0;
        for (const auto& r : rig->road.base.requests()) n += r.packet.route == route && r.id() == id;
        return n;
    }

    // The VOIP ring of a headset through its settings facade, as the host
    // reads and writes it.
    template <class Slot>
    int throughFacade(ZTConnectedDevice& d, Slot slot) {
        IConnectedDeviceSettings* settings = nullptr;
        if (d.getDeviceSettings(&settings) != 0) return -1;
        const int status = slot(*settings);
        settings->Release();
        return status;
    }
    int readRing(ZTConnectedDevice& d, int* value) {
        return throughFacade(d, [&](IConnectedDeviceSettings& s) { return s.getVOIPRing(value); });
    }
    int writeRing(ZTConnectedDevice& d, int value) {
        return throughFacade(d, [&](IConnectedDeviceSettings& s) { return s.setVOIPRing(value); });
    }
    static szt::Route routeOf(ZTConnectedDevice& d) {
        const auto bytes = d.addressObject()->ztAddress()->getBytes();
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }

    std::unique_ptr<sim::ConnectedRoad> rig = std::make_unique<sim::ConnectedRoad>("hot-plug");
};

}  // namespace

TEST_F(HotPlug, AHeadsetComesGoesAndComesBackWhileASecondKeepsWorking) {
    ASSERT_TRUE(rig->open(&GetHostCommand, &GetDeviceEvents));
    sim::Node& first = rig->headset(1, 0xAC01, "First");
    sim::Node& second = rig->headset(2, 0xAC02, "Second");
    keepRing(first, 1);
    keepRing(second, 3);
    // The first headset's model id takes its time: a host thread sits in that slot.
    first.setSetting(kModel, {szt::u16(0x0101)});
    first.injectFault(sim::FaultPlan(sim::Fault::Late).forId(kModel).after(1500ms));

    auto* headsetB = dynamic_cast<ZTConnectedDevice*>(rig->connect(2));
    ASSERT_NE(headsetB, nullptr);
    const int withSecondOnly = dm::liveLibraryObjectCount();
    auto* headsetA = dynamic_cast<ZTConnectedDevice*>(rig->connect(1));
    ASSERT_NE(headsetA, nullptr);

    // Used: read, written, read back.
    int ring = -1;
    ASSERT_EQ(readRing(*headsetA, &ring), 0);
    EXPECT_EQ(ring, 1);
    ASSERT_EQ(writeRing(*headsetA, 2), 0);
    ASSERT_EQ(readRing(*headsetA, &ring), 0);
    EXPECT_EQ(ring, 2);

    // The second headset is used all along, and the base keeps sending input.
    std::atomic<bool> stop{false};
    std::atomic<int> secondReads{0}, secondFailures{0};
    std::thread user([&] {
        while (!stop) {
            int value = -1;
            if (readRing(*headsetB, &value) != 0 || value != 3) ++secondFailures;
            if (writeRing(*headsetB, 3) != 0) ++secondFailures;
            DMChar name[16];
            // Compared as a view: two string temporaries here made GCC 12 see a
            // free of a stack object (-Wfree-nonheap-object, i686).
            if (headsetB->getProductName(name, 16) != 0 || std::basic_string_view<DMChar>(name) != DM_TEXT("Second"))
                ++secondFailures;
            ++secondReads;
        }
    });
    std::thread input([&] {
        for (int i = 0; !stop; ++i) {
            rig->road.base.sendEvent(0x0E03, {szt::boolean(i % 2 == 0)});                      // the base's own
            rig->road.base.sendEvent(0x0200, {szt::boolean(i % 2 == 0)}, rig->routeOf(2));     // the second headset's
            std::this_thread::sleep_for(2ms);
        }
    });

    // A host thread inside one of the first headset's slots while it goes.
    std::atomic<int> slotStatus{-1};
    std::thread inside([&] {
        uint16_t model = 0;
        slotStatus = headsetA->getModelID(&model);
    });
    ASSERT_TRUE(sim::eventually([&] { return requestsFor(rig->routeOf(1), kModel) == 1; }));
    ASSERT_TRUE(rig->disconnect(1));
    EXPECT_EQ(rig->device(1), nullptr);
    // Removed but not freed: the slot still runs in it.
    EXPECT_FALSE(headsetA->IsConnected());
    EXPECT_GT(dm::liveLibraryObjectCount(), withSecondOnly);
    inside.join();
    EXPECT_EQ(slotStatus, 0);
    // Its last use ended: it is gone, worker and all.
    EXPECT_TRUE(sim::eventually([&] { return dm::liveLibraryObjectCount() == withSecondOnly; }));

    // It comes back: a new device, answering with what the headset kept.
    auto* again = dynamic_cast<ZTConnectedDevice*>(rig->connect(1));
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(readRing(*again, &ring), 0);
    EXPECT_EQ(ring, 2);

    std::this_thread::sleep_for(100ms);
    stop = true;
    user.join();
    input.join();
    EXPECT_GT(secondReads.load(), 0);
    EXPECT_EQ(secondFailures.load(), 0);

    rig->close();
    EXPECT_EQ(rig->road.device->hid->liveReports.load(), 0);
    EXPECT_TRUE(dm::canUnload());
}

TEST_F(HotPlug, CanUnloadWaitsForTheLastConnectedDeviceAndItsWorker) {
    ASSERT_TRUE(rig->open(&GetHostCommand, &GetDeviceEvents));
    rig->headset(1, 0xAC01);
    auto* headset = dynamic_cast<ZTConnectedDevice*>(rig->connect(1));
    ASSERT_NE(headset, nullptr);
    // The host still holds the facade when it lets everything else go.
    IConnectedDeviceSettings* settings = nullptr;
    ASSERT_EQ(headset->getDeviceSettings(&settings), 0);
    rig->close();
    EXPECT_EQ(dm::liveWrapperCount(), 0);
    EXPECT_FALSE(dm::canUnload());
    settings->Release();
    EXPECT_TRUE(dm::canUnload());
    EXPECT_EQ(rig->road.device->hid->liveReports.load(), 0);
}

TEST_F(HotPlug, ReconnectingOverAndOverLeavesNothingBehind) {
    ASSERT_TRUE(rig->open(&GetHostCommand, &GetDeviceEvents));
    rig->headset(1, 0xAC01);
    keepRing(rig->road.base.node(rig->routeOf(1)), 1);
    const int before = dm::liveLibraryObjectCount();
    for (int round = 0; round < 10; ++round) {
        auto* headset = dynamic_cast<ZTConnectedDevice*>(rig->connect(1));
        ASSERT_NE(headset, nullptr) << "round " << round;
        int ring = -1;
        EXPECT_EQ(readRing(*headset, &ring), 0);
        EXPECT_EQ(ring, 1);
        ASSERT_TRUE(rig->disconnect(1));
        EXPECT_EQ(dm::liveLibraryObjectCount(), before) << "round " << round;
    }
    EXPECT_EQ(rig->host->counts().created, 10);
}

TEST_F(HotPlug, ADeviceWhoseLastUseEndsOnItsWorkerGoesWithoutJoiningItself) {
    ASSERT_TRUE(rig->open(&GetHostCommand, &GetDeviceEvents));
    rig->headset(1, 0xAC01);
    const int before = dm::liveLibraryObjectCount();
    auto* headset = dynamic_cast<ZTConnectedDevice*>(rig->connect(1));
    ASSERT_NE(headset, nullptr);
    // A worker job (as the feature-lock read is) still runs when the device goes.
    sim::Latch running(1), removed(1);
    ConnectedSettingsCore& core = headset->settings();
    core.post([&core, &running, &removed] {
        ZTConnectedDeviceSettings::ZTConnectedDeviceSettingsUsage usage(core, true);
        running.count_down();
        (void)removed.wait();
    });
    ASSERT_TRUE(running.wait());
    ASSERT_TRUE(rig->disconnect(1));
    EXPECT_GT(dm::liveLibraryObjectCount(), before);
    removed.count_down();
    // Freed by a thread of its own, worker joined.
    EXPECT_TRUE(sim::eventually([&] { return dm::liveLibraryObjectCount() == before; }));
}

}  // namespace connected_hotplug_test
