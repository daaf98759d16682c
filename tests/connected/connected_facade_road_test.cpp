// A connected device's settings facade end to end: the plug-in's host
// command on a simulated base, a headset behind it at route 21 00 00 00, and
// the facade's slots called by index. The requests must carry the headset's
// route, not the base's, and its answers come back through the events object.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "connected/connected_device_settings.h"
#include "frame/exports.h"
#include "hostcommand/host_command.h"
#include "sim/rigs/host_command_road.h"
#include "sim/host/recording_log.h"
#include "support/slot_check.h"
#include "support/wait.h"
#include "support/zt_test_util.h"

namespace connected_facade_road_test {

namespace szt = sim::zt;

namespace {

using I = IConnectedDeviceSettings;

using szt::kHeadset;

struct ConnectedFacadeRoad : ::testing::Test {
    ConnectedFacadeRoad() {
        road.base.root().setSetting(0x0C04, {szt::bytes({1}), szt::bytes({1})});
    }
    void open(const std::vector<uint16_t>& settings, const std::vector<uint16_t>& commands = {}) {
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        ASSERT_EQ(road.command->InitDevice(), 0);
        DeviceMetadata metadata;
        metadata.settings.insert(settings.begin(), settings.end());
        metadata.commands.insert(commands.begin(), commands.end());
        auto own = std::make_shared<ZTType1Address>(ZTBytes(kHeadset.begin(), kHeadset.end()));
        address = std::make_shared<ZTConnectedDeviceAddress>(dynamic_cast<BaseHostCommand2*>(road.command),
                                                             road.device.get(), own, nullptr, 0);
        facade = std::make_unique<ZTConnectedDeviceSettings>(address);
        facade->setMetadata(metadata);
        host = facade.get();
        road.base.clearRecords();
    }
    ~ConnectedFacadeRoad() override { facade.reset(); }
    sim::Node& headset() { return road.base.node(kHeadset); }
    // The packets the plug-in wrote, whole, as hex.
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& r : road.base.requests()) out.push_back(zttest::toHex(r.bytes));
        return out;
    }
    template <class PMF>
    PMF at(long index) {
        return slots::atIndex<PMF>(index);
    }

    sim::RecordingLog log;  // outlives the road's threads
    sim::HostCommandRoad road;
    std::shared_ptr<ZTConnectedDeviceAddress> address;
    std::unique_ptr<ZTConnectedDeviceSettings> facade;
    IConnectedDeviceSettings* host = nullptr;
};

TEST_F(ConnectedFacadeRoad, AutoPauseIsReadAndWrittenAtTheHeadsetsRoute) {
    headset().setSetting(0x020A, {szt::boolean(true)});
    headset().setCommand(0x0208);
    open({0x020A}, {0x0208});
    int value = 0;
    EXPECT_EQ((host->*at<int (I::*)(int*)>(6))(&value), 0);
    EXPECT_EQ(value, 3);
    EXPECT_EQ((host->*at<int (I::*)(int)>(7))(3), 0);
    // Kind 1, L, the route 21 00 00 with the type in the last nibble, then the payload.
    EXPECT_EQ(sent(), (std::vector<std::string>{"10 06 21 00 00 02 02 0A", "10 07 21 00 00 05 02 08 01"}));
    EXPECT_FALSE(facade->isInUse());
}

TEST_F(ConnectedFacadeRoad, LanguageAndHeadsetStateGoToTheHeadset) {
    headset().setSetting(0x0202, {szt::boolean(false)});
    headset().setSetting(0x0E1A, {szt::u16(0x0409)});
    headset().setCommand(0x0E1A);
    open({0x0202, 0x0E1A}, {0x0E1A});
    int state = 0;
    uint16_t language = 0;
    EXPECT_EQ((host->*at<int (I::*)(int*)>(66))(&state), 0);
    EXPECT_EQ(state, 7);
    EXPECT_EQ((host->*at<int (I::*)(uint16_t*)>(48))(&language), 0);
    EXPECT_EQ(language, 0x0409);
    EXPECT_EQ((host->*at<int (I::*)(uint16_t)>(49))(0x0407), 0);
    EXPECT_EQ(sent(), (std::vector<std::string>{"10 06 21 00 00 02 02 02", "10 06 21 00 00 02 0E 1A",
                                                "10 08 21 00 00 05 0E 1A 04 07"}));
}

TEST_F(ConnectedFacadeRoad, ThresholdRecordCarriesBothValues) {
    headset().setSetting(0x0F03, {szt::i16(-3 * 256), szt::u16(500)});
    headset().setCommand(0x0F03);
    open({0x0F03}, {0x0F03});
    AALThresholdRecord record{0, 0};
    EXPECT_EQ((host->*at<int (I::*)(AALThresholdRecord*)>(75))(&record), 0);
    EXPECT_EQ(record.level, -3);
    EXPECT_EQ(record.second, 500);
    EXPECT_EQ((host->*at<int (I::*)(AALThresholdRecord)>(76))(AALThresholdRecord{-3, 500}), 0);
    EXPECT_EQ(sent(), (std::vector<std::string>{"10 06 21 00 00 02 0F 03", "10 0A 21 00 00 05 0F 03 FD 00 01 F4"}));
}

// The headset's failure is the slot's failure; the base is not asked instead.
TEST_F(ConnectedFacadeRoad, HeadsetsFailureComesBackAsItIs) {
    headset().failSetting(0x0E1A);
    open({0x0E1A});
    uint16_t language = 77;
    EXPECT_EQ((host->*at<int (I::*)(uint16_t*)>(48))(&language), 1);
    EXPECT_EQ(language, 77);
    EXPECT_EQ(sent(), (std::vector<std::string>{"10 06 21 00 00 02 0E 1A"}));
}

// New metadata replaces the old while getters run on two other threads. A
// call made wholly after an arrival answers by that metadata: listed, the
// headset's value from the wire; not listed, 5 without a request.
TEST_F(ConnectedFacadeRoad, MetadataReplacedWhileGettersRunIsFollowedOnceItHasArrived) {
    headset().setSetting(0x020A, {szt::boolean(true)});
    open({0x020A});
    DeviceMetadata listed, unlisted;
    listed.settings = {0x020A};
    unlisted.settings = {0x0202};
    unlisted.commands = {0x0208};
    // Even: arrival round / 2 is in place (the even arrivals list the
    // setting); odd: an arrival is under way.
    std::atomic<unsigned> round{0};
    std::atomic<bool> stop{false};
    std::atomic<int> checked{0}, wrong{0}, odd{0}, read{0};
    auto getter = [&] {
        while (!stop) {
            const unsigned before = round.load();
            int value = 0;
            const int status = (host->*at<int (I::*)(int*)>(6))(&value);
            const unsigned after = round.load();
            if (status == 0 && value == 3) {
                ++read;
            } else if (status != 5) {
                ++odd;
            }
            if (before != after || before % 2 != 0) continue;
            const bool isListed = before / 2 % 2 == 0;
            if (status != (isListed ? 0 : 5)) ++wrong;
            ++checked;
        }
    };
    std::thread first(getter), second(getter);
    constexpr int kArrivals = 60;
    for (int i = 0; i < kArrivals; ++i) {
        ++round;
        facade->setMetadata(i % 2 == 0 ? unlisted : listed);
        const int seen = checked.load();
        ++round;
        // A call or two under each metadata before the next arrives.
        if (!sim::eventually([&] { return checked.load() >= seen + 2; })) break;
    }
    stop = true;
    first.join();
    second.join();
    EXPECT_GE(checked.load(), 2 * kArrivals);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(odd.load(), 0);
    // Only the listed reads reached the wire, each at the headset's route.
    const auto requests = sent();
    EXPECT_EQ(requests.size(), static_cast<size_t>(read.load()));
    for (const auto& r : requests) ASSERT_EQ(r, "10 06 21 00 00 02 02 0A");
    // The last arrival lists the setting again.
    int value = 0;
    EXPECT_EQ((host->*at<int (I::*)(int*)>(6))(&value), 0);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(sent().size(), requests.size() + 1);
}

TEST_F(ConnectedFacadeRoad, RemovedDeviceSendsNothing) {
    headset().setSetting(0x020A, {szt::boolean(true)});
    open({0x020A});
    facade->markRemoved([&] { address->forgetHostDevices(); });
    int value = 0;
    EXPECT_EQ((host->*at<int (I::*)(int*)>(6))(&value), 1);
    EXPECT_EQ((host->*at<int (I::*)(uint8_t)>(47))(1), 1);
    EXPECT_EQ((host->*at<int (I::*)(int)>(40))(2), 0);
    facade.reset();  // the read job has run or been dropped
    EXPECT_TRUE(sent().empty());
}

TEST_F(ConnectedFacadeRoad, MuteAlertThreeIsThePairTwoTwoBothWays) {
    headset().setSetting(0x040A, {szt::u8(2), szt::u8(2)});
    headset().setCommand(0x040A);
    open({0x040A}, {0x040A});
    EXPECT_EQ((host->*at<int (I::*)(int)>(53))(3), 0);
    int32_t mode = 0;
    EXPECT_EQ((host->*at<int (I::*)(int32_t*)>(54))(&mode), 0);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(sent(), (std::vector<std::string>{"10 08 21 00 00 05 04 0A 02 02", "10 06 21 00 00 02 04 0A"}));
}

TEST_F(ConnectedFacadeRoad, SignalStrengthEventsSendTheFixedRecord) {
    headset().setCommand(0x0800);
    open({}, {0x0800});
    EXPECT_EQ((host->*at<int (I::*)(uint8_t)>(47))(1), 0);
    EXPECT_EQ(sent(), (std::vector<std::string>{"10 11 21 00 00 05 08 00 00 01 00 01 00 00 00 01 32 00 0A"}));
}

TEST_F(ConnectedFacadeRoad, FeatureLockOfANewerIdGoesAsItsOlderOne) {
    headset().setSetting(0x0F14, {szt::u16s({0x0F02, 0x0F04})});
    headset().setCommand(0x0F12);
    open({0x0F14}, {0x0F12});
    uint16_t ids[] = {0x0F16, 0x0F04};
    EXPECT_EQ((host->*at<int (I::*)(int, uint16_t*, int)>(41))(2, ids, 4), 0);
    EXPECT_EQ(ids[0], 0x0F02);
    EXPECT_EQ(sent(), (std::vector<std::string>{"10 06 21 00 00 02 0F 14",
                                                "10 0C 21 00 00 05 0F 12 00 02 0F 04 0F 02"}));
}

}  // namespace

}  // namespace connected_facade_road_test
