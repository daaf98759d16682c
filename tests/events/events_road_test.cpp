// The receive road end to end: a request of the device's host command goes
// out to a simulated base, whose answer comes back as input reports on the
// base's input-report thread through setInputReport, is reassembled by the
// events object, handed on and wakes the request.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "events/device_events.h"
#include "support/events_test_support.h"
#include "frame/exports.h"
#include "hostcommand/host_command.h"
#include "support/zt_session_fixture.h"

namespace events_road_test {

using namespace zttest;
namespace szt = sim::zt;

namespace {
constexpr uint16_t kSetting = 0x0F16;
constexpr uint16_t kFeatureLock = 0x0F12;
using szt::kHeadset;
const char* kZTDataReceived = "BaseDeviceEvents2::setInputReportZTData received";

class EventsRoad : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        host = new BaseHostCommand2(device.get());
        device->hostCommand = host;
        events = GetDeviceEvents(device.get());
        ASSERT_NE(events, nullptr);
        input = dynamic_cast<IDeviceEvents*>(events);
        base.connect([this](const uint8_t* report, uint32_t length) {
            last.store(input->setInputReport(report, length));
        });
    }
    // The base's metadata, with what the test listed, as a finished negotiation leaves it.
    void init() {
        base.sendMetadata();
        ASSERT_TRUE(base.waitIdle());
        ASSERT_TRUE(dm::zt::controller()->isDeviceInited(settings().getDevicePath()));
    }
    void TearDown() override {
        base.pump().clear();
        base.connect({});
        base.waitIdle();
        if (events) events->Release();
        host->Release();
        SessionTest::TearDown();
    }
    ZTDeviceSettings& settings() { return host->ztDeviceSettings(); }

    sim::RecordingLog log;  // outlives every thread of the rig
    std::shared_ptr<sim::TestDevice> device = sim::makeZtDevice();
    sim::SimBase base{*device};
    BaseHostCommand2* host = nullptr;
    IDeviceEventsDisposable* events = nullptr;
    IDeviceEvents* input = nullptr;
    std::atomic<int> last{-1};  // result of the latest setInputReport
};

// Counts the base events it gets; may run a body on the input-report thread.
struct BaseEvents : IBaseEventsCallback {
    void onBaseEventReceived(const BaseEventRecord* r) override {
        code = r->code;
        first = r->values[0];
        if (body) body();
        ++calls;
    }
    std::atomic<int> calls{0}, code{0}, first{0};
    std::function<void()> body;
};
}  // namespace

TEST_F(EventsRoad, SettingReplyWakesTheRequest) {
    base.root().setSetting(kSetting, {szt::u8(2)});
    init();
    log.clear();
    ZTPacket packet = getSetting(kSetting);
    ASSERT_EQ(settings().ResponseX(packet, nullptr), 0) << log.dump();
    EXPECT_EQ(packet.getType(), 3);
    EXPECT_EQ(getElementValue<uint8_t>(packet.getElement(1)), 2);
    ASSERT_EQ(base.requests().size(), 1u);
    EXPECT_EQ(base.requests()[0].bytes, (szt::Bytes{0x10, 0x06, 0x00, 0x00, 0x00, 0x02, 0x0F, 0x16}));
    EXPECT_EQ(log.countMatching(5, kZTDataReceived, "BaseDeviceEvents2::setInputReport"), 1u);
    EXPECT_EQ(last.load(), 0);
}

TEST_F(EventsRoad, ThreeFragmentReplyIsJoinedBeforeItWakesTheRequest) {
    std::vector<uint16_t> list(70);
    for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<uint16_t>(0x0200 + i);
    base.root().setSetting(kFeatureLock, {szt::u16s(list)});
    init();
    log.clear();
    ZTPacket packet = getSetting(kFeatureLock);
    ASSERT_EQ(settings().ResponseX(packet, nullptr), 0) << log.dump();
    EXPECT_EQ(getElementValue<std::vector<uint16_t>>(packet.getElement(1)), list);
    EXPECT_EQ(log.countMatching(5, kZTDataReceived, "BaseDeviceEvents2::setInputReport"), 3u);
}

TEST_F(EventsRoad, RootFeatureLockIsAnnouncedAndReachesItsRequester) {
    BaseEvents sub;
    ASSERT_EQ(dynamic_cast<IBaseEvents*>(events)->regCbBaseEvents(&sub), 0);
    base.root().setSetting(kFeatureLock, {szt::u16s({0x0F16, 0x0204})});
    init();
    ZTPacket packet = getSetting(kFeatureLock);
    ASSERT_EQ(settings().ResponseX(packet, nullptr), 0);
    EXPECT_EQ(getElementValue<std::vector<uint16_t>>(packet.getElement(1)), (std::vector<uint16_t>{0x0F16, 0x0204}));
    ASSERT_TRUE(base.waitIdle());
    EXPECT_EQ(sub.calls.load(), 1);
    EXPECT_EQ(sub.code.load(), 1);
    EXPECT_EQ(sub.first.load(), 0x0F16);
    dynamic_cast<IBaseEvents*>(events)->unregCbBaseEvents(&sub);
}

// A connected device's feature-lock reply while the host has no device
// manager: only the announcement is lost; the requester still gets its reply.
TEST_F(EventsRoad, ConnectedFeatureLockWithoutDeviceManagerStillWakesTheRequest) {
    ASSERT_EQ(device->manager, nullptr);
    base.node(kHeadset).setSetting(kFeatureLock, {szt::u16s({1, 2, 3})});
    init();
    DeviceMetadata headset;
    headset.settings = {kFeatureLock};
    auto headsetAddress = address({0x21, 0, 0, 0});
    ZTPacket packet = getSetting(kFeatureLock, headsetAddress);
    ASSERT_EQ(settings().ResponseX(packet, target(headsetAddress, headset)), 0);
    EXPECT_EQ(getElementValue<std::vector<uint16_t>>(packet.getElement(1)), (std::vector<uint16_t>{1, 2, 3}));
    ASSERT_TRUE(base.waitIdle());
    EXPECT_EQ(last.load(), 1);
}

// A subscriber fired on the input-report thread that starts an exchange is
// refused at once: it could only wait for a reply this very thread delivers.
TEST_F(EventsRoad, ExchangeFromACallbackOnTheInputReportThreadIsRefused) {
    BaseEvents sub;
    std::promise<int> inner;
    sub.body = [&] {
        ZTPacket again = getSetting(kSetting);
        inner.set_value(settings().ResponseX(again, nullptr));
    };
    ASSERT_EQ(dynamic_cast<IBaseEvents*>(events)->regCbBaseEvents(&sub), 0);
    base.root().setSetting(kFeatureLock, {szt::u16s({7})});
    base.root().setSetting(kSetting, {szt::u8(1)});
    init();
    ZTPacket packet = getSetting(kFeatureLock);
    const auto start = dm::Clock::now();
    ASSERT_EQ(settings().ResponseX(packet, nullptr), 0);
    auto result = inner.get_future();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(result.get(), 1);
    EXPECT_LT(dm::Clock::now() - start, dm::timing().exchangeLimit);
    EXPECT_EQ(base.requests().size(), 1u) << "the refused exchange sent nothing";
    dynamic_cast<IBaseEvents*>(events)->unregCbBaseEvents(&sub);
}

TEST_F(EventsRoad, EventPacketIsNotHandedToTheSession) {
    init();
    log.clear();
    base.sendEvent(0x0E03, {szt::boolean(true)});
    ASSERT_TRUE(base.waitIdle());
    EXPECT_EQ(log.countMatching(5, kZTDataReceived, "BaseDeviceEvents2::setInputReport"), 1u);
    EXPECT_EQ(log.count("Event received"), 0u) << log.dump();
    EXPECT_EQ(last.load(), 0);
}

}  // namespace events_road_test
