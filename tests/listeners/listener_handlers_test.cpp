// The listener's handlers, driven the way the device-events object calls them:
// each device event against the listener record it must fire, from the tables
// of listener codes.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "listener_test_support.h"
#include "listeners/device_listener.h"
#include "frame/log.h"
#include "listeners/listener_events.h"
#include "sim/host/recording_log.h"

namespace listener_handlers_test {

using namespace listener_test;

namespace {
// Calls the handlers directly on a listener over a test device, with no simulated base and no
// input thread. Each event is compared with the rows that the registered callback host1 recorded.
class ListenerHandlers : public ::testing::Test {
protected:
    // This body runs after the members are built, so the listener already exists when the device
    // is given its host command and host1 is registered.
    ListenerHandlers() {
        device.hostCommand = &host;
        listener.regCbDeviceListener(&host1);
    }
    // What one event fired, as a list of rows.
    template <class Fire>
    std::vector<Codes> firedBy(Fire fire) {
        // Clearing first makes the result belong to this event alone. The rows are read straight
        // after fire(), which works because the handlers call the callback before they return.
        host1.clear();
        fire();
        return host1.codes();
    }

    sim::RecordingLog log;
    sim::TestDevice device{nullptr, "\\\\?\\hid#headset"};
    RecordingForwardedCommand host{&device};
    BaseDeviceListener2 listener{&device};
    RecordingListenerCallback host1;
};

// The empty braces zero the fields that are not set here, so a handler that reads the wrong one
// sees 0 or false.
ButtonEventRecord buttonRecord(int code, int value = 0, bool flag = false) {
    ButtonEventRecord r{};
    r.code = code;
    r.value = value;
    r.flag = flag;
    return r;
}

DeviceEventRecord headsetRecord(int kind, int param1 = 0) {
    DeviceEventRecord r{};
    r.kind = kind;
    r.param1 = param1;
    return r;
}

using Expect = std::optional<Codes>;
// Turns "one row or none" into a list, so that an unexpected extra record fails the comparison
// just as a missing one does.
std::vector<Codes> one(const Expect& e) { return e ? std::vector<Codes>{*e} : std::vector<Codes>{}; }
}  // namespace

TEST_F(ListenerHandlers, ButtonAndAudioEvents) {
    // Button codes are passed on unchanged, including 0 and 34. The handler does not filter them
    // against a table.
    for (int code : {0, 1, 7, 33, 34}) {
        auto r = buttonRecord(code);
        EXPECT_EQ(firedBy([&] { listener.onButtonPressed(&r); }), std::vector<Codes>{button(code)}) << code;
    }
    // Both records have the code 5, and only the flag decides between state 5 and state 6.
    auto muted = buttonRecord(5, 0, true), unmuted = buttonRecord(5, 0, false);
    EXPECT_EQ(firedBy([&] { listener.onMuteStateChanged(&muted); }), std::vector<Codes>{state(5)});
    EXPECT_EQ(firedBy([&] { listener.onMuteStateChanged(&unmuted); }), std::vector<Codes>{state(6)});
    // 1 and 2 map to themselves, while the other values tried, 0, 3 and -1, fall back to state 0.
    // A record is fired in each case.
    for (auto [value, code] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {0, 0}, {3, 0}, {-1, 0}}) {
        auto r = buttonRecord(8, value);
        EXPECT_EQ(firedBy([&] { listener.onAudioStateChanged(&r); }), std::vector<Codes>{state(code)}) << value;
    }
}

TEST_F(ListenerHandlers, TalkFlashSmartAndBatteryFireNothing) {
    auto r = buttonRecord(7);
    int level = 3;
    // An empty result alone could also mean that the handlers did nothing. The entry lines counted
    // below show that they were entered.
    EXPECT_TRUE(firedBy([&] {
                    listener.onTalkButtonPressed(&r);
                    listener.onFlashButtonPressed(&r);
                    listener.onSmartButtonPressed(&r);
                    listener.onBatteryLevelChanged(&level);
                    listener.audioIntelligenceCallbackSlot2(nullptr);
                }).empty());
    EXPECT_EQ(log.countMatching(6, "entry", "BaseDeviceListener2::onTalkButtonPressed"), 1u);
    EXPECT_EQ(log.countMatching(6, "entry", "BaseDeviceListener2::onBatteryLevelChanged"), 1u);
}

TEST_F(ListenerHandlers, HeadsetStatesByKind) {
    // Headset kind to state code. The gaps matter as much as the entries: kinds 0 and 8, for
    // example, are not in the table and must fire nothing.
    const std::map<int, int> states = {{1, 8},   {2, 9},   {3, 10},  {4, 11},  {5, 12},  {6, 13},  {7, 14},
                                       {9, 18},  {10, 22}, {11, 7},  {12, 15}, {14, 29}, {15, 30}, {20, 31},
                                       {21, 32}, {22, 33}};
    for (int kind = -1; kind <= 30; ++kind) {
        // Kind 13 has no fixed state. It is decided by param1 and gets its own loop below.
        if (kind == 13) continue;
        auto r = headsetRecord(kind);
        auto it = states.find(kind);
        EXPECT_EQ(firedBy([&] { listener.onHeadsetStateChanged(&r); }),
                  one(it == states.end() ? Expect{} : Expect{state(it->second)}))
            << "kind " << kind;
    }
    // The pairs are not in step: 3 gives 21 and 4 gives 20, so the mapping cannot be replaced by
    // adding an offset. Values outside 0 to 4 fire nothing.
    const std::map<int, int> byParam = {{0, 19}, {1, 16}, {2, 17}, {3, 21}, {4, 20}};
    for (int param1 = -1; param1 <= 7; ++param1) {
        auto r = headsetRecord(13, param1);
        auto it = byParam.find(param1);
        EXPECT_EQ(firedBy([&] { listener.onHeadsetStateChanged(&r); }),
                  one(it == byParam.end() ? Expect{} : Expect{state(it->second)}))
            << "param1 " << param1;
    }
}

TEST_F(ListenerHandlers, BaseEventsByCode) {
    // Base event code to the full expected row. The codes spread over three kinds of record, base
    // event, second group and presence, and neighbours may differ in kind: 16 is second group, 17
    // is presence.
    const std::map<int, Codes> codes = {
        {5, baseEvent(2)},     {6, baseEvent(1)},     {7, baseEvent(10)},    {8, baseEvent(5)},
        {9, baseEvent(4)},     {10, baseEvent(11)},   {20, baseEvent(8)},    {21, baseEvent(12)},
        {22, baseEvent(13)},   {23, baseEvent(7)},    {24, baseEvent(3)},    {25, baseEvent(6)},
        {26, baseEvent(14)},   {11, secondGroup(1)},  {12, secondGroup(2)},  {13, secondGroup(3)},
        {14, secondGroup(4)},  {15, secondGroup(8)},  {16, secondGroup(9)},  {19, secondGroup(10)},
        {27, secondGroup(11)}, {30, secondGroup(12)}, {35, secondGroup(18)}, {36, secondGroup(19)},
        {43, secondGroup(20)}, {44, secondGroup(21)}, {45, secondGroup(22)}, {46, secondGroup(23)},
        {47, secondGroup(24)}, {49, secondGroup(25)}, {50, secondGroup(26)}, {17, presence(4)},
        {18, presence(5)},     {31, presence(6)},
    };
    // The sweep runs past both ends of the table, from -1 to 60, so a new code added to the
    // handler fails here until the table lists it as well.
    for (int code = -1; code <= 60; ++code) {
        BaseEventRecord r{};
        r.code = code;
        auto it = codes.find(code);
        EXPECT_EQ(firedBy([&] { listener.onBaseEventReceived(&r); }),
                  one(it == codes.end() ? Expect{} : Expect{it->second}))
            << "code " << code;
    }
}

TEST_F(ListenerHandlers, PresenceByMobileCallState) {
    // States 2 and 3 share presence code 3, and 4 becomes 7. Unlike an unknown headset kind or
    // base code, an unknown state still fires a record, with the code -1.
    const std::map<int, int> codes = {{0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, 7}};
    for (int s : {-1, 0, 1, 2, 3, 4, 5, 9}) {
        MobilePresenceRecord r{};
        r.state = s;
        auto it = codes.find(s);
        EXPECT_EQ(firedBy([&] { listener.onPresenceChanged(&r); }),
                  std::vector<Codes>{presence(it == codes.end() ? -1 : it->second)})
            << "state " << s;
    }
}

TEST_F(ListenerHandlers, LarkspurSlotsFireTheStatesOfTheirHeadsetEvents) {
    EXPECT_EQ(firedBy([&] { listener.larkspurListenerSlot0(true); }), std::vector<Codes>{state(5)});
    EXPECT_EQ(firedBy([&] { listener.larkspurListenerSlot0(false); }), std::vector<Codes>{state(6)});
    EXPECT_EQ(firedBy([&] { listener.larkspurListenerSlot1(true); }), std::vector<Codes>{state(29)});
    EXPECT_EQ(firedBy([&] { listener.larkspurListenerSlot1(false); }), std::vector<Codes>{state(30)});
    // Headset kind 14 and slot 1 with true must give the same state 29, so a host cannot tell
    // which way the event came.
    auto kind14 = headsetRecord(14);
    EXPECT_EQ(firedBy([&] { listener.onHeadsetStateChanged(&kind14); }), std::vector<Codes>{state(29)});
}

TEST_F(ListenerHandlers, NullRecordsFireNothing) {
    // Each handler has to test its pointer before reading a field. For presence this also means
    // that null is not treated as an unknown state, which would fire -1.
    EXPECT_TRUE(firedBy([&] {
                    listener.onButtonPressed(nullptr);
                    listener.onMuteStateChanged(nullptr);
                    listener.onAudioStateChanged(nullptr);
                    listener.onHeadsetStateChanged(nullptr);
                    listener.onBaseEventReceived(nullptr);
                    listener.onPresenceChanged(nullptr);
                    listener.onAALAcousticIncidentReportRecieved(nullptr);
                    listener.onAALTWAReportRecieved(nullptr);
                }).empty());
}

// The record is read by position: every byte of it.
TEST_F(ListenerHandlers, MuteRecordBytes) {
    auto r = buttonRecord(5, 0, true);
    listener.onMuteStateChanged(&r);
    ASSERT_EQ(host1.size(), 1u);
    // A copy of the record, so that its bytes can be compared after the callback has returned.
    const ListenerEventRecord got = host1.all()[0].record;
    // 28 bytes of 32-bit fields followed by 512 bytes of path. Starting from zero means that the
    // bytes not set below are expected to be zero too.
    unsigned char expected[540] = {};
    auto put32 = [&](size_t at, int32_t v) {
        // Writes the value low byte first. The cast to unsigned comes before the shift, so -1
        // gives four FF bytes.
        for (int i = 0; i < 4; ++i) expected[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
    };
    // Offset 0 holds 2, offset 8 the state code 5 for muted, and offset 24 the presence code,
    // which is -1 here because the record is not about presence.
    put32(0, 2);
    put32(8, 5);
    put32(24, -1);
    const char* path = "\\\\?\\hid#headset";
    // The path uses two bytes per character. These are ASCII, so only the low byte is set and the
    // high one stays 0.
    for (size_t i = 0; path[i]; ++i) expected[28 + 2 * i] = static_cast<unsigned char>(path[i]);
    // Comparing the whole block also covers the unused tail of the path. A moved field, added
    // padding or leftover bytes after the path would fail here.
    EXPECT_EQ(std::memcmp(&got, expected, sizeof expected), 0);
}

TEST_F(ListenerHandlers, EverySubscriberInOrderAndAThrowingOneStopsOnlyThatFire) {
    struct FakeThrowingCallback : RecordingListenerCallback {
        void deviceListenerCallbackSlot1(const ListenerEventRecord* r) override {
            // Records before it throws, so its count of 1 shows that it was reached.
            RecordingListenerCallback::deviceListenerCallbackSlot1(r);
            throw std::runtime_error("host callback failed");
        }
    } thrower;
    RecordingListenerCallback host2;
    listener.regCbDeviceListener(&thrower);
    // host1 was registered by the fixture, so the order is host1, thrower, host2. The exception
    // must cost only those after the thrower.
    listener.regCbDeviceListener(&host2);
    auto r = buttonRecord(5, 0, true);
    // The exception is caught inside the listener. If it got out, it would reach the events object
    // that called the handler, and here it would end the test.
    listener.onMuteStateChanged(&r);  // returns normally
    EXPECT_EQ(host1.size(), 1u);
    EXPECT_EQ(thrower.size(), 1u);
    EXPECT_EQ(host2.size(), 0u);
    auto b = buttonRecord(7);
    // The interruption does not outlast that fire: host2 is still registered and receives this
    // later event.
    listener.onButtonPressed(&b);
    EXPECT_EQ(host2.codes(), std::vector<Codes>{button(7)});
}

TEST_F(ListenerHandlers, AudioIntelligenceReportsAreLoggedOnly) {
    AALAcousticIncidentRecord incident{};
    incident.activeLimiters = 3;
    incident.incidentDuration = 1200;
    // The fractions used here, .5 and .25, are exact in binary, so the logged text has no rounding
    // digits.
    incident.preLimiterSplEstimate = 87.5f;
    incident.gainReduction = 2.25f;
    AALTWARecord twa{};
    twa.preLimiterLongTermSplEstimate = 70.5f;
    twa.longTermAverageSplEstimate = 65;
    EXPECT_TRUE(firedBy([&] {
                    listener.onAALAcousticIncidentReportRecieved(&incident);
                    listener.onAALTWAReportRecieved(&twa);
                }).empty());
    // The message is matched together with its level 4 and the method name, so a changed wording,
    // number format or order of values fails here. The dump shows the lines actually logged.
    EXPECT_EQ(log.countMatching(4,
                                "AAL acoustic incident report: active limiters: 3incident duration: 1200, pre limiter "
                                "SPL estimate: 87.5, gain Reduction: 2.25",
                                "BaseDeviceListener2::onAALAcousticIncidentReportRecieved"),
              1u)
        << log.dump();
    EXPECT_EQ(log.countMatching(4,
                                "AAL TWA report: pre Limiter Long Term SPL Estimate: 70.5, "
                                "estimateOfTheLongTermAverageSPL: 65",
                                "BaseDeviceListener2::onAALTWAReportRecieved"),
              1u)
        << log.dump();
}

TEST(ListenerHandlersRecords, DialedKeyAndEmptyPath) {
    const auto r = dm::listeners::makeDialedKeyRecord(9, DMString());
    EXPECT_EQ(r.category, 3);
    EXPECT_EQ(r.eventCode, 14);
    EXPECT_EQ(r.dialedKey, 9);
    EXPECT_EQ(r.presenceCode, -1);
    EXPECT_EQ(r.button + r.stateCode + r.secondGroupCode, 0);
    // With an empty path the whole array must be zero, not just its first unit, because the record
    // is handed over as a fixed block.
    for (DMChar c : r.devicePath) EXPECT_EQ(c, 0);
}

// Without a host logger the listener's built lines (the report texts, the
// mute request's value) are not made at all.
TEST(ListenerHandlersLines, NoneIsBuiltWithoutALogger) {
    // The fixture is not used here because its RecordingLog would put a logger in place. The
    // assertion that follows makes sure that none is left from an earlier test.
    dm::setLogCallback(nullptr);
    ASSERT_FALSE(dm::loggerInstalled());
    sim::TestDevice device{nullptr, "\\\\?\\hid#headset"};
    RecordingForwardedCommand host{&device};
    // Here the host command is set before the listener is built, and setMute further down has a
    // command to go to.
    device.hostCommand = &host;
    BaseDeviceListener2 listener{&device};
    AALAcousticIncidentRecord incident{};
    AALTWARecord twa{};
    // The counter is taken before the calls and compared as a difference, since other tests in the
    // same process may already have raised it.
    const uint64_t before = dm::test::linesBuilt();
    listener.onAALAcousticIncidentReportRecieved(&incident);
    listener.onAALTWAReportRecieved(&twa);
    listener.setMute(true);
    EXPECT_EQ(dm::test::linesBuilt(), before) << "a line was built for nobody";
}

}  // namespace listener_handlers_test
