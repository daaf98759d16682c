// Vendor usages end to end: the simulated base changes the state of its input
// usages, sends the input report of each change on its input-report thread,
// and the host's subscribers get the records the usage tables give.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "event_records.h"
#include "events_expect.h"
#include "frame/exports.h"
#include "hostcommand/host_command.h"
#include "sim/host/recording_event_callback.h"
#include "sim/rigs/host_command_road.h"
#include "sim/host/recording_log.h"
#include "sim/host/vendor_usages.h"

namespace events_usage_road_test {

namespace {

using namespace events_expect;

// One step of the device: a usage switched on or off.
struct Step {
    // The vendor usage number that run() hands to setInputUsage. The base was given its usages in
    // options(), and one it refuses ends the run with a failure that prints the number in hex.
    uint16_t usage;
    bool on;
};

// One row of the table: the steps are played in order on a freshly opened road, and the records
// they cause are compared as one list, so a row also pins what must not fire.
struct UsageCase {
    const char* name;
    std::vector<Step> steps;
    // The records expected from all the steps together, not one per step. A step that fires
    // nothing leaves no mark here, and one step may add two records.
    std::vector<Fire> fired;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

// Three patterns recur. Some usages fire when made and stay silent when broken: 0xB7 on gives talk
// and then button 7, and off adds nothing, so the first two rows expect the same two records. Some
// fire a different code each way: 0xE9 gives 13 when made and 14 when broken. Others repeat one
// code both ways: 0x21 gives 19 twice. A new row needs a unique name of letters, digits or
// underscores, because it becomes part of the test name.
const std::vector<UsageCase> kUsageCases = {
    {"TalkMadeFiresTalkThenButton", {{0xB7, true}}, {{"onTalkButtonPressed", button(7)}, {"onButtonPressed", button(7)}}},
    {"TalkBrokenFiresNothing", {{0xB7, true}, {0xB7, false}}, {{"onTalkButtonPressed", button(7)}, {"onButtonPressed", button(7)}}},
    {"FlashFiresButtonThenFlash", {{0xB3, true}}, {{"onButtonPressed", button(3)}, {"onFlashButtonPressed", button(3)}}},
    {"UnlistedUsageIsButtonZero", {{0x20, true}}, {{"onButtonPressed", button(0)}}},
    {"VolumeKeys", {{0xB1, true}, {0xB2, true}}, {{"onButtonPressed", button(1)}, {"onButtonPressed", button(2)}}},
    {"MuteAndMuteHeld", {{0xB5, true}, {0xB6, true}}, {{"onButtonPressed", button(5)}, {"onButtonPressed", button(6)}}},
    {"RedialRejectPrevious", {{0x9F, true}, {0xDD, true}, {0xDE, true}},
     {{"onButtonPressed", button(34)}, {"onButtonPressed", button(33)}, {"onButtonPressed", button(12)}}},
    {"AvrcpKeys", {{0xB9, true}, {0xBA, true}, {0xBB, true}, {0xBC, true}, {0xBD, true}, {0xBF, true}},
     {{"onButtonPressed", button(9)}, {"onButtonPressed", button(10)}, {"onButtonPressed", button(13)},
      {"onButtonPressed", button(14)}, {"onButtonPressed", button(11)}, {"onButtonPressed", button(15)}}},
    {"PstnIncomingCallMadeAndBroken", {{0xD1, true}, {0xD1, false}},
     {{"onBaseEventReceived", base(17)}, {"onBaseEventReceived", base(18)}}},
    {"RoutingChangesMadeAndBroken", {{0xE9, true}, {0xEA, true}, {0xEB, true}, {0xE9, false}, {0xEA, false}, {0xEB, false}},
     {{"onBaseEventReceived", base(13)}, {"onBaseEventReceived", base(15)}, {"onBaseEventReceived", base(11)},
      {"onBaseEventReceived", base(14)}, {"onBaseEventReceived", base(16)}, {"onBaseEventReceived", base(12)}}},
    {"PstnMixEnabledAndDisabled", {{0x51, true}, {0x51, false}},
     {{"onBaseEventReceived", base(49)}, {"onBaseEventReceived", base(50)}}},
    {"TalkStatesOnlyWhenMade",
     {{0x60, true}, {0x61, true}, {0x62, true}, {0x63, true}, {0x64, true}, {0x65, true}, {0x60, false}},
     {{"onBaseEventReceived", base(6)}, {"onBaseEventReceived", base(5)}, {"onBaseEventReceived", base(24)},
      {"onBaseEventReceived", base(9)}, {"onBaseEventReceived", base(8)}, {"onBaseEventReceived", base(25)}}},
    {"HeldStates", {{0x66, true}, {0x67, true}, {0x6A, true}, {0x6B, true}, {0x6C, true}, {0x6F, true}, {0x70, true},
                    {0x72, true}, {0x73, true}},
     {{"onBaseEventReceived", base(23)}, {"onBaseEventReceived", base(20)}, {"onBaseEventReceived", base(7)},
      {"onBaseEventReceived", base(29)}, {"onBaseEventReceived", base(28)}, {"onBaseEventReceived", base(31)},
      {"onBaseEventReceived", base(21)}, {"onBaseEventReceived", base(22)}, {"onBaseEventReceived", base(10)}}},
    {"BothWaysBaseEvents",
     {{0x21, true}, {0x21, false}, {0x56, true}, {0x56, false}, {0x5E, true}, {0x5E, false}, {0x6D, true}, {0x6D, false}},
     {{"onBaseEventReceived", base(19)}, {"onBaseEventReceived", base(19)}, {"onBaseEventReceived", base(40)},
      {"onBaseEventReceived", base(40)}, {"onBaseEventReceived", base(39)}, {"onBaseEventReceived", base(39)},
      {"onBaseEventReceived", base(47)}, {"onBaseEventReceived", base(47)}}},
    {"RadioBaseEventsBothWays",
     {{0xA4, true}, {0xA4, false}, {0xA6, true}, {0xA6, false}, {0xD5, true}, {0xD5, false}},
     {{"onBaseEventReceived", base(37)}, {"onBaseEventReceived", base(37)}, {"onBaseEventReceived", base(3)},
      {"onBaseEventReceived", base(3)}, {"onBaseEventReceived", base(4)}, {"onBaseEventReceived", base(4)}}},
    {"HeadsetBaseEventsBothWays",
     {{0xC1, true}, {0xC1, false}, {0xC3, true}, {0xC3, false}, {0xC7, true}, {0xC7, false}},
     {{"onBaseEventReceived", base(34)}, {"onBaseEventReceived", base(34)}, {"onBaseEventReceived", base(38)},
      {"onBaseEventReceived", base(38)}, {"onBaseEventReceived", base(27)}, {"onBaseEventReceived", base(27)}}},
    {"HeadsetRangeMadeAndBroken", {{0x82, true}, {0x82, false}},
     {{"onHeadsetStateChanged", headsetState(1)}, {"onHeadsetStateChanged", headsetState(2)}}},
    {"WindowsMicrophoneBothWays", {{0xF9, true}, {0xF9, false}},
     {{"mocEventsCallbackSlot2", moc(1, 128)}, {"mocEventsCallbackSlot2", moc(0, 128)}}},
    {"DialPadAcknowledgeBothWays", {{0x9E, true}, {0x9E, false}},
     {{"mocEventsCallbackSlot2", moc(1, 4096)}, {"mocEventsCallbackSlot2", moc(1, 4096)}}},
    {"AudioLinkBothWays", {{0xA5, true}, {0xA5, false}},
     {{"onAudioStateChanged", button(8, 1)}, {"onAudioStateChanged", button(8, 2)}}},
    {"MocTracesFireNothing", {{0x8A, true}, {0x8B, true}, {0xF8, true}, {0x8A, false}, {0x8B, false}, {0xF8, false}}, {}},
    // Each report id keeps its own list: a change in one report breaks nothing in the other.
    {"ReportIdsKeepTheirOwnState", {{0xB7, true}, {0x21, true}, {0xB7, false}, {0x21, false}},
     {{"onTalkButtonPressed", button(7)}, {"onButtonPressed", button(7)}, {"onBaseEventReceived", base(19)},
      {"onBaseEventReceived", base(19)}}},
};

// Opens the whole road for each test, with one recording subscriber attached, so usage states and
// recorded events do not carry over from one test to the next.
class UsageRoad : public ::testing::Test {
protected:
    // Static because it runs in the initializer of road, before the fixture is fully built.
    static sim::ZtDeviceOptions options() {
        sim::ZtDeviceOptions o;
        // This assignment replaces the list, so it has to come before the loops that append to it.
        o.extraUsages = sim::eventInputUsages();
        // The feature side of usages whose handlers look up the device's state instead of trusting
        // the report alone. 0x78 and 0x34 are on/off features, while the next line adds features
        // that carry a number.
        for (uint16_t f : {0x78, 0x34}) o.extraUsages.push_back(sim::featureButton(f, 0x20));
        for (uint16_t f : {0x81, 0x3B, 0xB5}) o.extraUsages.push_back(sim::featureValue(f, 0x21));
        return o;
    }
    void SetUp() override {
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        // Cross-cast from the interface the road holds to the one rec subscribes through. Both
        // pointers refer to the same object, which goes away with the road.
        events = dynamic_cast<IDeviceEvents*>(road.events);
        rec.subscribe(*events);
    }
    // The order matters: first let reports in flight finish, then detach the recorder while the
    // events object still exists, and close the road last.
    void TearDown() override {
        road.base.waitIdle();
        rec.unsubscribe(*events);
        road.close();
    }
    // One change at a time: the handlers read the state the base has when its report arrives.
    void run(const std::vector<Step>& steps) {
        // A failed assertion here leaves run() but not the calling test, which goes on to its own
        // checks with the remaining steps unplayed.
        for (const Step& s : steps) {
            ASSERT_TRUE(road.base.setInputUsage(s.usage, s.on)) << std::hex << s.usage;
            // Without this wait the next change could overtake the handler, and a test could read
            // rec before the record is there. It covers the input-report thread, not work passed
            // on to the events worker.
            ASSERT_TRUE(road.base.waitIdle());
        }
    }

    // Declared before road, so it is in place before the road is built and is destroyed after it,
    // catching lines logged during both.
    sim::RecordingLog log;
    sim::HostCommandRoad road{options()};
    // Declared after road and therefore destroyed before it, which is why TearDown has to
    // unsubscribe it rather than leave that to the destructors.
    sim::RecordingEventCallback rec;
    IDeviceEvents* events = nullptr;
};

// Adds the table parameter to the fixture; the plain tests below use UsageRoad directly and choose
// their own steps.
class UsageRoadTable : public UsageRoad, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageRoadTable, FiresTheRecordsOfTheTable) {
    const UsageCase& c = GetParam();
    run(c.steps);
    expectFired(rec, c.fired);
    // Proves the callbacks were not made from within setInputUsage on the test's own thread. For a
    // row that expects no records the loop has nothing to check.
    for (const auto& f : rec.all()) EXPECT_NE(f.thread, std::this_thread::get_id());  // the input-report thread
}

INSTANTIATE_TEST_SUITE_P(UsageRoadUsages, UsageRoadTable, ::testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The log texts are compared blank for blank. Two expectations differ by one trailing blank,
// "RFLink" and "RF Link" are separate lines, and "AVRCP Pause" follows the function name with no
// blank between. Tidying any of these strings breaks the test.
TEST_F(UsageRoad, PhrasesKeepTheirBlanks) {
    // Both directions of 0xEB and 0xA0 are played because each direction logs its own spelling.
    run({{0xEB, true}, {0xEB, false}, {0x51, true}, {0xA0, true}, {0xA0, false}, {0xBA, true}});
    const std::string fn = "BaseDeviceEvents2::setInputReport";
    EXPECT_EQ(log.countMatching(5, fn + " Pstn routing changed ", fn), 1u);
    EXPECT_EQ(log.countMatching(5, fn + " Pstn routing changed", fn), 1u);
    EXPECT_EQ(log.countMatching(5, fn + " VOIP Audio to PSTN Mix enabled ", fn), 1u);
    EXPECT_EQ(log.countMatching(5, fn + " RFLink", fn), 1u);
    EXPECT_EQ(log.countMatching(5, fn + " RF Link", fn), 1u);
    EXPECT_EQ(log.countMatching(5, fn + "AVRCP Pause", fn), 1u);
}

// These usages fire no record, as the row MocTracesFireNothing shows, so the log is the one place
// where their handling can be seen.
TEST_F(UsageRoad, MocTraceUsagesOpenTheirScopes) {
    run({{0x8A, true}, {0xF8, true}});
    EXPECT_EQ(log.countMatching(6, "entry", "BaseDeviceEvents2::MOCStateChange"), 1u);
    EXPECT_EQ(log.countMatching(6, "entry", "BaseDeviceEvents2::MOCWindowsSpeakerChange"), 1u);
    EXPECT_EQ(log.countMatching(5, "BaseDeviceEvents2::setInputReport MOC state changed", "BaseDeviceEvents2::setInputReport"), 1u);
}

// Handlers that read the device's state through the host command.
TEST_F(UsageRoad, HeadsetAndBluetoothConnectionFollowTheFeatureState) {
    run({{0x78, true}, {0x78, false}, {0x34, true}, {0x34, false}});
    auto fired = rec.all();
    // An assertion rather than an expectation, since the lines below index into the list and would
    // read past its end if a record were missing.
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired[0].bytes, base(35));
    EXPECT_EQ(fired[1].bytes, base(36));
    EXPECT_EQ(fired[2].bytes, base(41));
    EXPECT_EQ(fired[3].bytes, base(42));
    EXPECT_EQ(log.countMatching(5, "BaseDeviceEvents2::HeadsetQDStateChanged Headset Connect",
                                "BaseDeviceEvents2::HeadsetQDStateChanged"), 1u);
    EXPECT_EQ(log.countMatching(5, "BaseDeviceEvents2::BTConnectionChanged BT Disconnect",
                                "BaseDeviceEvents2::BTConnectionChanged"), 1u);
}

TEST_F(UsageRoad, ConferenceAndVolumeCarryTheirValues) {
    // 0x81 gives one record and 0x3B one for each direction. The last argument of the expected
    // volume records follows the switch: 1 when made, 0 when broken.
    run({{0x81, true}, {0x3B, true}, {0x3B, false}});
    auto fired = rec.all();
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0].bytes, headsetState(5, 1, road.device->path));  // the feature value the base reports
    EXPECT_EQ(fired[1].bytes, headsetState(23, 0, "", 1));
    EXPECT_EQ(fired[2].bytes, headsetState(23, 0, "", 0));
    // The text names VolumeLevelChangedIVC while the function it is logged under is
    // VolumeLevelChanged; both spellings are expected. The count is 2 because 0x3B changes twice.
    EXPECT_EQ(log.countMatching(5, "BaseDeviceEvents2::VolumeLevelChangedIVC: Volume Level set to the Windows Mixer",
                                "BaseDeviceEvents2::VolumeLevelChanged"), 2u);
}

TEST_F(UsageRoad, MuteChangedFiresTheDeviceMuteState) {
    // Here 0xB5 is the feature value added in options(), not the input usage 0xB5 that the table
    // turns into button 5. It must be set before the change is sent, because the handler reads it
    // while run() is waiting: 2 gives a record with true, 1 gives one with false.
    road.device->hid->setDeviceValue(0xFFA2, 0xB5, 2);  // muted
    run({{0x9C, true}});
    road.device->hid->setDeviceValue(0xFFA2, 0xB5, 1);
    run({{0x9C, false}});
    auto fired = rec.all();
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].slot, "onMuteStateChanged");
    EXPECT_EQ(fired[0].bytes, button(5, 0, true));
    EXPECT_EQ(fired[1].bytes, button(5, 0, false));
}

// The battery level may take a ZT exchange, whose reply only the input-report
// thread delivers: the handler runs on the events worker.
TEST_F(UsageRoad, BatteryChangeFiresFromTheWorker) {
    run({{0x80, true}});
    // waitIdle() inside run() does not cover the events worker, so the battery record has to be
    // awaited separately before the talk key is sent.
    ASSERT_TRUE(rec.waitFor(1));
    run({{0xB7, true}});
    // Three records in all: one for the battery, then the talk and button records that 0xB7 fires
    // together.
    ASSERT_TRUE(rec.waitFor(3));
    auto fired = rec.all();
    // Looked up by slot rather than by index, so the check does not depend on the order in which
    // two threads deliver.
    auto battery = std::find_if(fired.begin(), fired.end(), [](auto& f) { return f.slot == "onBatteryLevelChanged"; });
    auto talk = std::find_if(fired.begin(), fired.end(), [](auto& f) { return f.slot == "onTalkButtonPressed"; });
    ASSERT_NE(battery, fired.end());
    ASSERT_NE(talk, fired.end());
    // The talk record stands for the input-report thread; a different id shows that the battery
    // handler ran elsewhere.
    EXPECT_NE(battery->thread, talk->thread);
    EXPECT_EQ(battery->bytes, bytesOf(0));  // the level read fails (the base does not list it): its 0
}

TEST_F(UsageRoad, DialPadOnlyInExclusiveUse) {
    // The key value is set first because the change of 0x9D is what makes the handler read it.
    road.base.setInputValue(0x9B, 17);
    run({{0x9D, true}});
    EXPECT_EQ(rec.size(), 0u);
    ASSERT_EQ(dynamic_cast<IHostCommand*>(road.command)->registerCommand(8), 1);  // exclusive, nothing else
    // Breaking the usage announces the key just as making it does. The earlier make was dropped,
    // so the single record below belongs to this step.
    run({{0x9D, false}});
    auto fired = rec.all();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].bytes, base(26));
    // Starts at -1, a value no key maps to, so a call that leaves it untouched shows up. The
    // reported 17 comes back as 25.
    int key = -1;
    EXPECT_EQ(static_cast<IHostCommandInternal*>(dynamic_cast<BaseHostCommand2*>(road.command))->retrieveDialedKey(&key), 0);
    EXPECT_EQ(key, 25);
}

// The key values the device reports, as the host command caches them; 0 is no key.
TEST_F(UsageRoad, DialPadKeysAreMappedBeforeCaching) {
    ASSERT_EQ(dynamic_cast<IHostCommand*>(road.command)->registerCommand(8), 1);
    auto* internal = static_cast<IHostCommandInternal*>(dynamic_cast<BaseHostCommand2*>(road.command));
    // Pairs of reported and cached value: 10 becomes 0, 12 becomes 10 and 17 becomes 25, while 11,
    // 1 and 9 pass unchanged.
    const std::pair<int, int> keys[] = {{10, 0}, {12, 10}, {17, 25}, {11, 11}, {1, 1}, {9, 9}};
    // Flipped every round so that each key comes with a real change of 0x9D. After six rounds it
    // is true again, and the final step with value 0 is a change as well.
    bool on = true;
    for (auto [reported, cached] : keys) {
        road.base.setInputValue(0x9B, reported);
        run({{0x9D, on}});
        on = !on;
        int key = -1;
        internal->retrieveDialedKey(&key);
        EXPECT_EQ(key, cached) << reported;
    }
    road.base.setInputValue(0x9B, 0);
    // Drops what the six keys recorded, so the count below speaks for the value 0 alone.
    rec.clear();
    run({{0x9D, on}});
    EXPECT_EQ(rec.size(), 0u);  // no key: nothing cached or announced
}

TEST_F(UsageRoad, FaultyReportsFireNothing) {
    // sendInput() puts hand-made bytes on the wire, past the state keeping of setInputUsage(). No
    // usage was on beforehand, so the short report, read as all off, is no change either.
    road.base.sendInput({sim::kButtonReportId});              // id only
    road.base.sendInput({0x55, 0x01, 0x01, 0x01});            // an id the device does not have
    road.base.sendInput({sim::kButtonReportId, 0, 0});        // cut short: the usages it lacks stay off
    // That nothing fired can be judged only once all three reports have been handled.
    ASSERT_TRUE(road.base.waitIdle());
    EXPECT_EQ(rec.size(), 0u);
}

}  // namespace

}  // namespace events_usage_road_test
