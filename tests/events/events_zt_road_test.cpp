// ZT events end to end: the simulated base (or a device behind it) sends an
// event packet, its fragments arrive on the base's input-report thread, and
// the host's subscribers, the connected device's callbacks and the host's
// device extension get what the event table gives.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "zt/session/connected_address.h"
#include "event_records.h"
#include "events_expect.h"
#include "frame/exports.h"
#include "sim/host/recording_event_callback.h"
#include "sim/rigs/host_command_road.h"
#include "sim/host/recording_log.h"
#include "sim/host/test_device_ext.h"
#include "sim/host/test_manager.h"
#include "support/case_names.h"
#include "zt/wire/address.h"

namespace events_zt_road_test {

namespace {

namespace szt = sim::zt;
using namespace events_expect;

using szt::kHeadset;  // a device the host knows
constexpr szt::Route kStranger{0x31, 0, 0, 0};  // one it does not
constexpr int32_t kHeadsetProductId = 0x0AB1;
const std::string kPath = "\\\\?\\hid#vid_047f&pid_0001#1";

DeviceEventRecord state(int kind) { return deviceRecord(kind); }
Bytes stateBytes(int kind, const std::string& text = "") { return headsetState(kind, 0, text); }
Bytes param1(int value) {
    auto r = state(13);
    r.param1 = value;
    return bytesOf(r);
}
Bytes battery(int p2, int p3, int p4, int a, int b) {
    auto r = state(11);
    r.param2 = p2;
    r.param3 = p3;
    r.param4 = p4;
    r.param5 = a;
    r.param6 = b;
    return bytesOf(r);
}
Bytes notify(uint16_t productId) {
    auto r = zeroed<DeviceNotifyRecord>();
    for (size_t i = 0; i < kPath.size(); ++i) r.path[i] = static_cast<DMChar>(kPath[i]);
    r.productId = productId;
    return bytesOf(r);
}

struct EventCase {
    const char* name;
    szt::Route from;
    uint16_t id;
    std::vector<szt::Element> elements;
    std::vector<Fire> fired;            // host subscribers and the headset's callbacks, in order
    std::vector<Bytes> notified = {};   // records the device extension got
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

using szt::boolean;
using szt::u8;
using szt::u16;

const std::vector<EventCase> kEventCases = {
    {"HeadsetStateOnFromTheRoot", szt::kRoot, 0x0200, {boolean(true)}, {{"onHeadsetStateChanged", stateBytes(6)}}},
    {"HeadsetStateOffFromTheRoot", szt::kRoot, 0x0200, {boolean(false)}, {{"onHeadsetStateChanged", stateBytes(7)}}},
    {"HeadsetStateFromAKnownDevice", kHeadset, 0x0200, {boolean(true)},
     {{"connectedDeviceCallbackSlot2", stateBytes(6)}, {"onHeadsetStateChanged", stateBytes(6)}}},
    {"HeadsetStateFromAnUnknownDevice", kStranger, 0x0200, {boolean(true)}, {{"onHeadsetStateChanged", stateBytes(6)}}},
    {"NotifyGroupFromTheRoot", szt::kRoot, 0x0204, {boolean(true)}, {}, {notify(0x0001)}},
    {"NotifyGroupFromAKnownDevice", kHeadset, 0x0F3C, {boolean(true)},
     {{"connectedDeviceCallbackSlot5", notify(kHeadsetProductId)}}},
    {"NotifyGroupFromAnUnknownDevice", kStranger, 0x0A08, {boolean(true)}, {}},
    {"MuteAlertOnFromTheRoot", szt::kRoot, 0x040A, {u8(2), u8(1)}, {{"onHeadsetStateChanged", stateBytes(18)}},
     {notify(0x0001)}},
    {"MuteAlertOtherFromTheRoot", szt::kRoot, 0x040A, {u8(1), u8(0)}, {{"onHeadsetStateChanged", stateBytes(19)}},
     {notify(0x0001)}},
    {"MuteAlertOutOfRange", szt::kRoot, 0x040A, {u8(3), u8(0)}, {}},
    {"MuteAlertSecondOutOfRange", szt::kRoot, 0x040A, {u8(2), u8(3)}, {}},
    {"MuteAlertFromAKnownDevice", kHeadset, 0x040A, {u8(2), u8(0)},
     {{"connectedDeviceCallbackSlot2", stateBytes(18)}, {"connectedDeviceCallbackSlot5", notify(kHeadsetProductId)}}},
    {"SignalLevelZeroIsTwo", szt::kRoot, 0x0806, {u8(9), u8(9), u8(0)}, {{"onHeadsetStateChanged", param1(2)}}},
    {"SignalLevelTwoIsZero", kHeadset, 0x0806, {u8(0), u8(0), u8(2)}, {{"onHeadsetStateChanged", param1(0)}}},
    {"SignalLevelOtherStays", szt::kRoot, 0x0806, {u8(0), u8(0), u8(5)}, {{"onHeadsetStateChanged", param1(5)}}},
    {"PresenceSwitchOneFromTheRoot", szt::kRoot, 0x0816, {u8(1)}, {{"onHeadsetStateChanged", stateBytes(16, kPath)}}},
    {"PresenceSwitchZeroIgnored", szt::kRoot, 0x0816, {u8(0)}, {}},
    {"PresenceSwitchTwoFromAKnownDevice", kHeadset, 0x0816, {u8(2)}, {{"connectedDeviceCallbackSlot2", stateBytes(17)}}},
    {"BatteryFromTheRoot", szt::kRoot, 0x0A1C, {u8(3), u8(5), boolean(true), u16(0x0102), boolean(false)},
     {{"onHeadsetStateChanged", battery(4, 4, 0x0102, 3, 5)}}},
    {"BatteryNotChargingFull", szt::kRoot, 0x0A1C, {u8(4), u8(5), boolean(false), u16(7), boolean(false)},
     {{"onHeadsetStateChanged", battery(5, 2, 7, 4, 5)}}},
    // One level only: the quotient counts as 0 instead of a division by zero.
    {"BatteryOfASingleLevel", szt::kRoot, 0x0A1C, {u8(1), u8(1), boolean(false), u16(0), boolean(false)},
     {{"onHeadsetStateChanged", battery(1, 2, 0, 1, 1)}}},
    // No levels: the divisor is -1 and the bars negative, (3 × 100 / -1) / 25 + 1.
    {"BatteryOfNoLevels", szt::kRoot, 0x0A1C, {u8(3), u8(0), boolean(false), u16(0), boolean(false)},
     {{"onHeadsetStateChanged", battery(-11, 2, 0, 3, 0)}}},
    {"TransmitAudioOn", szt::kRoot, 0x0E03, {boolean(true)}, {{"onBaseEventReceived", base(45)}}},
    {"TransmitAudioOff", kHeadset, 0x0E03, {boolean(false)}, {{"onBaseEventReceived", base(46)}}},
    {"ReceiveAudioOn", szt::kRoot, 0x0E05, {boolean(true)}, {{"onBaseEventReceived", base(43)}}},
    {"ReceiveAudioOff", szt::kRoot, 0x0E05, {boolean(false)}, {{"onBaseEventReceived", base(44)}}},
    {"AudioPathFromTheRoot", szt::kRoot, 0x0E09, {boolean(true)}, {{"onHeadsetStateChanged", stateBytes(20, kPath)}}},
    {"AudioPathOffFromTheRoot", szt::kRoot, 0x0E09, {boolean(false)}, {{"onHeadsetStateChanged", stateBytes(21, kPath)}}},
    {"AudioPathFromADeviceIgnored", kHeadset, 0x0E09, {boolean(true)}, {}},
    {"UnlistedEventIgnored", szt::kRoot, 0x0F51, {u8(1), u16(2), szt::i16(3), u16(4), szt::bytes({1})}, {}},
};

class ZtRoad : public ::testing::Test {
protected:
    void SetUp() override {
        road.device->manager = &manager;
        manager.ext = &ext;
        ext.addDevice(&headset);
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        events = dynamic_cast<IDeviceEvents*>(road.events);
        rec.subscribe(*events);
        headset.regCbConnectedDevice(&rec);
    }
    void TearDown() override {
        road.base.waitIdle();
        headset.unregCbConnectedDevice(&rec);
        if (road.events) rec.unsubscribe(*events);
        road.close();
        ext.removeDevice(&headset);
    }
    void send(uint16_t id, std::vector<szt::Element> elements, const szt::Route& from = szt::kRoot) {
        road.base.sendEvent(id, std::move(elements), from);
        ASSERT_TRUE(road.base.waitIdle());
    }
    // The event as input reports, handed to setInputReport on this thread; the last result.
    int direct(uint16_t id, std::vector<szt::Element> elements, const szt::Route& from = szt::kRoot) {
        int result = -1;
        for (const auto& r : road.base.inputFragments(szt::encode(road.base.node(from).eventPacket(id, elements))))
            result = events->setInputReport(r.data(), static_cast<uint32_t>(r.size()));
        return result;
    }
    static ZTAddressPtr route(const szt::Route& r) { return std::make_shared<ZTType1Address>(ZTBytes(r.begin(), r.end())); }

    sim::RecordingLog log;
    sim::TestDeviceManager manager;
    sim::TestDeviceExt ext;
    sim::TestConnectedDevice headset{new ZTConnectedDeviceAddress(route(kHeadset)), kHeadsetProductId};
    sim::HostCommandRoad road;
    sim::RecordingEventCallback rec;
    IDeviceEvents* events = nullptr;
};

class ZtRoadTable : public ZtRoad, public ::testing::WithParamInterface<EventCase> {};

TEST_P(ZtRoadTable, FiresWhatTheTableGives) {
    const EventCase& c = GetParam();
    send(c.id, c.elements, c.from);
    expectFired(rec, c.fired);
    auto notes = ext.callsTo(sim::TestDeviceExt::kNotify);
    ASSERT_EQ(notes.size(), c.notified.size());
    for (size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(bytesOf(*notes[i].record), c.notified[i]) << i;
    EXPECT_TRUE(ext.callsTo(sim::TestDeviceExt::kAdd).empty());
}

INSTANTIATE_TEST_SUITE_P(ZtRoadEvents, ZtRoadTable, ::testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZtRoad, AudioStateEventsLogTheirLines) {
    send(0x0E03, {boolean(true)});
    send(0x0E05, {boolean(false)});
    EXPECT_EQ(log.count("Transmit audio state event received"), 1u);
    EXPECT_EQ(log.count("Receive audio state event received"), 1u);
}

// A device's battery event fires from the events worker, after a fresh lookup there.
TEST_F(ZtRoad, BatteryOfADeviceFiresFromTheWorker) {
    send(0x0200, {boolean(true)});  // the input-report thread, for comparison
    send(0x0A1C, {u8(3), u8(5), boolean(true), u16(9), boolean(false)}, kHeadset);
    ASSERT_TRUE(rec.waitFor(2));
    auto fired = rec.all();
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[1].slot, "connectedDeviceCallbackSlot2");
    EXPECT_EQ(fired[1].bytes, battery(4, 4, 9, 3, 5));
    EXPECT_NE(fired[1].thread, fired[0].thread);
}

// The device leaves before the worker gets to the job: nothing is fired on it.
TEST_F(ZtRoad, BatteryOfADeviceRemovedMeanwhileFiresNothing) {
    sim::Latch entered(1), release(1);
    std::atomic<bool> removed{false};
    // The job's lookup on the worker waits until the device is gone.
    ext.onFind = [&](IConnectedDeviceAddress* a, IConnectedDevice** out) {
        entered.count_down();
        (void)release.wait();
        if (!removed.load() && headset.address()->isEqual(a)) {
            *out = &headset;
            return 0;
        }
        return 1;
    };
    send(0x0A1C, {u8(3), u8(5), boolean(true), u16(9), boolean(false)}, kHeadset);
    ASSERT_TRUE(entered.wait());
    removed.store(true);
    release.count_down();
    ASSERT_TRUE(sim::eventually([&] { return ext.callsTo(sim::TestDeviceExt::kFind).size() == 1; }));
    road.close();  // joins the worker
    EXPECT_EQ(rec.size(), 0u);
}

TEST_F(ZtRoad, LinkQualityTakesUpTo256Bytes) {
    Bytes raw(256);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 7);
    send(0x0F50, {u8(0x11), u16(0x2233), szt::i16(-5), u16(0x4455), szt::bytes(raw)});
    raw.push_back(1);
    send(0x0F50, {u8(0x11), u16(0x2233), szt::i16(-5), u16(0x4455), szt::bytes(raw)});
    auto fired = rec.all();
    ASSERT_EQ(fired.size(), 1u);
    auto r = zeroed<LinkQualityRecord>();
    r.first = 0x11;
    r.value = -5.0f;
    r.second = 0x2233;
    r.third = 0x4455;
    r.count = 256;
    std::memcpy(r.data, raw.data(), 256);
    EXPECT_EQ(fired[0].slot, "linkQualityEventsCallbackSlot0");
    EXPECT_EQ(fired[0].bytes, bytesOf(r));
    EXPECT_EQ(log.countMatching(2, "Too many raw bytes received for Link Quality data.",
                                "BaseDeviceEvents2::setInputReport"), 1u);
}

TEST_F(ZtRoad, AudioIntelligenceReportsScaleBy256) {
    send(0x0F05, {szt::i16(-512), u16(2), u16(3), szt::u32(0x01020304), szt::i16(384), szt::i16(64)});
    send(0x0F0B, {szt::u32(7), szt::u32(8), szt::i16(256), szt::i16(-128), szt::i16(1)});
    std::vector<szt::Element> talk = {u16(1), u16(2), u16(3), u16(4)};
    for (int i = 0; i < 15; ++i) talk.push_back(szt::i16(static_cast<int16_t>(i * 256 - 1024)));
    send(0x0F11, talk);
    auto fired = rec.all();
    ASSERT_EQ(fired.size(), 3u);
    auto aal = zeroed<AALAcousticIncidentRecord>();
    aal.first = -2.0f;
    aal.second = 2;
    aal.activeLimiters = 3;
    aal.incidentDuration = 0x01020304;
    aal.preLimiterSplEstimate = 1.5f;
    aal.gainReduction = 0.25f;
    EXPECT_EQ(fired[0].slot, "onAALAcousticIncidentReportRecieved");
    EXPECT_EQ(fired[0].bytes, bytesOf(aal));
    auto twa = zeroed<AALTWARecord>();
    twa.first = 7;
    twa.second = 8;
    twa.third = 1.0f;
    twa.preLimiterLongTermSplEstimate = -0.5f;
    twa.longTermAverageSplEstimate = 0.00390625f;
    EXPECT_EQ(fired[1].slot, "onAALTWAReportRecieved");
    EXPECT_EQ(fired[1].bytes, bytesOf(twa));
    auto tw = zeroed<TalkweaveReportRecord>();
    for (int i = 0; i < 4; ++i) tw.values[i] = static_cast<uint16_t>(i + 1);
    for (int i = 0; i < 15; ++i) tw.reports[i] = static_cast<float>(i - 4);
    EXPECT_EQ(fired[2].slot, "audioIntelligenceCallbackSlot2");
    EXPECT_EQ(fired[2].bytes, bytesOf(tw));
}

// A base reports a device added behind one of its ports: the host is handed
// an address of the new route that it keeps.
TEST_F(ZtRoad, ConnectionEventsHandTheHostANewAddress) {
    send(0x0C00, {u8(1)});
    send(0x0C02, {u8(3)}, {0x30, 0, 0, 0});
    auto adds = ext.callsTo(sim::TestDeviceExt::kAdd);
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(adds[0].flag, 1);
    EXPECT_EQ(adds[0].address->port, 1);
    ZTConnectedDeviceAddress first(route({0x10, 0, 0, 0}));
    EXPECT_TRUE(first.isEqual(adds[0].address->given));  // the host owns it: still alive
    EXPECT_EQ(adds[0].address->hostDevice, road.device.get());
    IConnectedDeviceAddress* parent = adds[0].address->given->getUpStreamParentAddress();
    ASSERT_NE(parent, nullptr);
    ZTConnectedDeviceAddress rootKey(route(szt::kRoot));
    EXPECT_TRUE(rootKey.isEqual(parent));
    parent->Release();
    EXPECT_EQ(adds[1].flag, 0);
    ZTConnectedDeviceAddress second(route({0x33, 0, 0, 0}));
    EXPECT_TRUE(second.isEqual(adds[1].address->given));
    EXPECT_EQ(rec.size(), 0u);
}

TEST_F(ZtRoad, ConnectionEventsOfIgnoredRoutesOrPortZeroAddNothing) {
    send(0x0C00, {u8(1)}, {0x20, 0, 0, 0});  // 2 then 1: a route the base keeps to itself
    send(0x0C00, {u8(0)});
    EXPECT_TRUE(ext.callsTo(sim::TestDeviceExt::kAdd).empty());
}

TEST_F(ZtRoad, WithoutADeviceManager) {
    road.device->manager = nullptr;
    EXPECT_EQ(direct(0x040A, {u8(2), u8(0)}), 1);
    EXPECT_EQ(direct(0x0816, {u8(1)}, kHeadset), 1);
    EXPECT_EQ(direct(0x0A1C, {u8(1), u8(2), boolean(false), u16(0), boolean(false)}, kHeadset), 1);
    EXPECT_EQ(direct(0x0204, {boolean(true)}), 0);
    EXPECT_EQ(direct(0x0C00, {u8(1)}), 0);
    EXPECT_EQ(rec.size(), 0u);
    EXPECT_EQ(direct(0x0200, {boolean(true)}, kHeadset), 0);  // still the own list
    EXPECT_EQ(rec.slots(), std::vector<std::string>{"onHeadsetStateChanged"});
    EXPECT_TRUE(ext.calls().empty());
}

TEST_F(ZtRoad, WithoutTheDeviceExtensionNothingReachesTheHost) {
    manager.ext = nullptr;
    send(0x0204, {boolean(true)});
    send(0x0C00, {u8(1)});
    send(0x040A, {u8(2), u8(0)});
    EXPECT_EQ(rec.slots(), std::vector<std::string>{"onHeadsetStateChanged"});
    EXPECT_TRUE(ext.calls().empty());
}

// A feature-lock reply from a device behind the base goes to that device.
TEST_F(ZtRoad, FeatureLockReplyOfADeviceGoesToItsCallbacks) {
    road.base.send(szt::Packet{szt::KindType1, szt::SettingSuccess, kHeadset, {u16(0x0F12), szt::u16s({5, 6})}});
    ASSERT_TRUE(road.base.waitIdle());
    auto fired = rec.all();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].slot, "connectedDeviceCallbackSlot3");
    auto r = zeroed<BaseEventRecord>();
    r.count = 32;
    r.code = 1;
    r.values[0] = 5;
    r.values[1] = 6;
    EXPECT_EQ(fired[0].bytes, bytesOf(r));
}

}  // namespace

namespace {

// Events the base sends just before or just after its answer to a request:
// the request still gets its reply, and each event reaches the subscribers.
struct AroundCase {
    const char* name;
    sim::Fault fault;
};
void PrintTo(const AroundCase& c, std::ostream* os) { *os << c.name; }
const AroundCase kAround[] = {{"Before", sim::Fault::EventBefore}, {"After", sim::Fault::EventAfter}};

struct ZtRoadEventAroundReply : ::testing::TestWithParam<AroundCase> {};

TEST_P(ZtRoadEventAroundReply, FiresAndTheReplyStillArrives) {
    sim::RecordingLog log;
    sim::HostCommandRoad road;
    road.base.root().setSetting(0x0C04, {szt::bytes({1}), szt::bytes({1})});
    road.base.root().setSetting(0x0F16, {szt::u8(2)});
    ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
    ASSERT_EQ(road.command->InitDevice(), 0);
    sim::RecordingEventCallback rec;
    auto* events = dynamic_cast<IDeviceEvents*>(road.events);
    rec.subscribe(*events);
    road.base.root().setFaultEvent(0x0E03, {szt::boolean(true)});
    road.base.root().injectFault(sim::FaultPlan(GetParam().fault).forId(0x0F16).times(1));
    int ring = 77;
    EXPECT_EQ(road.settings->getVOIPRing(&ring), 0);
    EXPECT_EQ(ring, 2);
    ASSERT_TRUE(rec.waitFor(1));
    ASSERT_TRUE(road.base.waitIdle());
    auto r = zeroed<BaseEventRecord>();
    r.code = 45;
    auto fired = rec.all();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].bytes, bytesOf(r));
    rec.unsubscribe(*events);
    road.close();
}

INSTANTIATE_TEST_SUITE_P(ZtRoadFaults, ZtRoadEventAroundReply, ::testing::ValuesIn(kAround), dmtest::byName);

}  // namespace

// Counts and lengths a broken base gets wrong: nothing is read past the bytes.
// A list whose count goes beyond the packet does not parse: the event goes on
// with the list empty, as with any element it did not carry.
TEST_F(ZtRoad, CountsBeyondTheBytesReadNothingPastThem) {
    const szt::Bytes cut{0x10, 0x0F, 0, 0, 0, 0x0A, 0x0F, 0x50, 0x11, 0x22, 0x33, 0xFF, 0xFB, 0x44, 0x55, 0x00, 0x03, 0x01};
    road.base.sendReports(road.base.inputFragments(cut, false));  // the last fragment ends with the packet
    road.base.sendBytes(cut);  // fill bytes follow: the list may not take them
    road.base.sendReports({{0x09, 1, 1}});  // a fragment without payload
    road.base.sendReports({{0x09}});        // the report id alone
    road.base.sendInput({0x09, 1, 1, 0x10, 0x7F});  // a header announcing far more than arrives
    ASSERT_TRUE(road.base.waitIdle());
    auto fired = rec.all();
    ASSERT_EQ(fired.size(), 2u);
    auto r = zeroed<LinkQualityRecord>();
    r.first = 0x11;
    r.second = 0x2233;
    r.value = -5.0f;
    r.third = 0x4455;
    EXPECT_EQ(fired[0].bytes, bytesOf(r));
    EXPECT_EQ(fired[1].bytes, bytesOf(r));
}

// Every event of the notify group tells the host which device changed, and nothing else.
TEST_F(ZtRoad, EveryNotifyGroupEventNotifiesTheHost) {
    const uint16_t group[] = {0x0204, 0x0208, 0x020C, 0x0210, 0x0216, 0x021B, 0x0400, 0x0401, 0x0403, 0x0404, 0x0405,
                              0x0407, 0x0408, 0x040B, 0x040C, 0x0410, 0x0411, 0x0800, 0x0804, 0x0A08, 0x0A0C, 0x0A12,
                              0x0A16, 0x0A20, 0x0A2E, 0x0A32, 0x0F02, 0x0F04, 0x0F06, 0x0F08, 0x0F0A, 0x0F0C, 0x0F0E,
                              0x0F10, 0x0F15, 0x0F16, 0x0F18, 0x0F19, 0x0F1B, 0x0F1D, 0x0F1F, 0x0F3A, 0x0F3B, 0x0F3C};
    for (uint16_t id : group) {
        ext.clearCalls();
        send(id, {});
        auto notes = ext.callsTo(sim::TestDeviceExt::kNotify);
        ASSERT_EQ(notes.size(), 1u) << std::hex << id;
        EXPECT_EQ(bytesOf(*notes[0].record), notify(0x0001)) << std::hex << id;
    }
    EXPECT_EQ(rec.size(), 0u);
}

// A device whose packets carry its route one nibble to the right is still the
// device the host knows, and the parent of what it announces is its own route.
TEST_F(ZtRoad, ShiftedSourcesAreTheDevicesSeenFromTheBase) {
    road.base.node(kHeadset).setShiftedSource(true);  // 02 10 00 00
    send(0x0200, {boolean(false)}, kHeadset);
    EXPECT_EQ(rec.slots(), (std::vector<std::string>{"connectedDeviceCallbackSlot2", "onHeadsetStateChanged"}));
    send(0x0C02, {u8(3)}, kHeadset);
    auto adds = ext.callsTo(sim::TestDeviceExt::kAdd);
    ASSERT_EQ(adds.size(), 1u);
    ZTConnectedDeviceAddress added(route({0x21, 0x30, 0, 0}));
    EXPECT_TRUE(added.isEqual(adds[0].address->given));
    IConnectedDeviceAddress* parent = adds[0].address->given->getUpStreamParentAddress();
    ASSERT_NE(parent, nullptr);
    ZTConnectedDeviceAddress headsetKey(route(kHeadset));
    EXPECT_TRUE(headsetKey.isEqual(parent));
    parent->Release();
}

}  // namespace events_zt_road_test
