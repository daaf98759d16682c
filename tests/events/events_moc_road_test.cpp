// MOC reports, firmware-version reports and the headset call status, end to
// end from the simulated base through the input-report thread.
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
#include "zt/session/connected_device_data.h"

namespace events_moc_road_test {

namespace {

namespace szt = sim::zt;
using namespace events_expect;

// Opens the simulated road, takes the events object and the host command from it and subscribes
// one recorder. The tests then send through road.base, wait until it is idle and compare what the
// recorder got.
class MocRoad : public ::testing::Test {
protected:
    // Runs from the initialiser of road, before SetUp, and is static because it needs nothing from
    // the fixture.
    static sim::ZtDeviceOptions options() {
        sim::ZtDeviceOptions o;
        o.extraUsages = sim::eventInputUsages();
        return o;
    }
    void SetUp() override {
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        // The road hands out both objects through other interface types, so the casts are dynamic
        // and look up the wanted interface at run time.
        events = dynamic_cast<IDeviceEvents*>(road.events);
        host = dynamic_cast<BaseHostCommand2*>(road.command);
        rec.subscribe(*events);
    }
    void TearDown() override {
        // The order matters: reports still queued are drained while the recorder is subscribed,
        // then it is unsubscribed, and the road closes last, while events still points to a live
        // object.
        road.base.waitIdle();
        rec.unsubscribe(*events);
        road.close();
    }
    void expectFired(const std::vector<Fire>& expected) { events_expect::expectFired(rec, expected); }

    // Declared before road, so it is constructed first and destroyed last and can record what the
    // road logs while it starts and stops.
    sim::RecordingLog log;
    sim::HostCommandRoad road{options()};
    sim::RecordingEventCallback rec;
    IDeviceEvents* events = nullptr;
    BaseHostCommand2* host = nullptr;
};

// ---- MOC reports ----

struct MocCase {
    const char* name;
    Bytes report;  // after the report id
    std::vector<Fire> fired;
};
void PrintTo(const MocCase& c, std::ostream* os) { *os << c.name; }

// Gives the same bytes as headsetState(22): apart from the kind, the whole record is zero.
Bytes muteOff() {
    auto r = zeroed<DeviceEventRecord>();
    r.kind = 22;
    return bytesOf(r);
}

// A report is a usage followed by a state byte, and the expected mask depends on the usage alone.
// {0x17, 0x01} gives state 1 with mask 2. State 5 for 0x2A arrives as 1, so the state is reduced
// to zero or one. Mute off is the row with two records, the headset one first. A report without
// its state byte fires nothing.
const std::vector<MocCase> kMocCases = {
    {"MuteOffAnnouncesKind22First", {0x09, 0x00}, {{"onHeadsetStateChanged", muteOff()}, {"mocEventsCallbackSlot2", moc(0, 1)}}},
    {"MuteOn", {0x09, 0x01}, {{"mocEventsCallbackSlot2", moc(1, 1)}}},
    {"Hook", {0x17, 0x01}, {{"mocEventsCallbackSlot2", moc(1, 2)}}},
    {"RingOff", {0x18, 0x00}, {{"mocEventsCallbackSlot2", moc(0, 4)}}},
    {"Speaker", {0x1E, 0x01}, {{"mocEventsCallbackSlot2", moc(1, 8)}}},
    {"Hold", {0x20, 0x01}, {{"mocEventsCallbackSlot2", moc(1, 32)}}},
    {"OnLineAnyNonZeroIsOn", {0x2A, 0x05}, {{"mocEventsCallbackSlot2", moc(1, 16)}}},
    {"UnlistedUsageHasMaskZero", {0x05, 0x01}, {{"mocEventsCallbackSlot2", moc(1, 0)}}},
    {"ShortReportIsIgnored", {0x09}, {}},
};

class MocRoadTable : public MocRoad, public ::testing::WithParamInterface<MocCase> {};

TEST_P(MocRoadTable, FiresTheMocRecord) {
    // The table leaves out the report id, so it is put in front here: {0x09, 0x00} travels as
    // three bytes.
    Bytes report{sim::kMocReportId};
    report.insert(report.end(), GetParam().report.begin(), GetParam().report.end());
    road.base.sendInput(report);
    ASSERT_TRUE(road.base.waitIdle());
    expectFired(GetParam().fired);
}

INSTANTIATE_TEST_SUITE_P(MocRoad, MocRoadTable, ::testing::ValuesIn(kMocCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the order of the lines as well as their presence: receipt is logged by setInputReport,
// then HandleMOCReport names the state, then it says that the listeners are told.
TEST_F(MocRoad, MocReportLogsItsPhrases) {
    road.base.sendMoc(0x09, 1);
    ASSERT_TRUE(road.base.waitIdle());
    const std::string fn = "BaseDeviceEvents2::HandleMOCReport";
    EXPECT_TRUE(log.containsInOrder({{5, "MOC report received", "BaseDeviceEvents2::setInputReport", "<>"},
                                     {5, fn + " MOC_STATE_MUTE", fn, "<>"},
                                     {5, fn + " notifying listeners that MOC report received", fn, "<>"}}));
}

// ---- firmware versions ----

std::string versionOf(BaseHostCommand2& host, int (IHostCommandInternal::*get)(DMChar*, unsigned*)) {
    // The count goes in as the buffer's capacity in characters. A failing getter yields "<fail>",
    // which keeps a failure distinct from a version text that is empty.
    DMChar buffer[32] = {};
    unsigned count = 32;
    // The getters are named as members of IHostCommandInternal, so the host is converted to that
    // base before the member pointer is applied.
    if ((static_cast<IHostCommandInternal&>(host).*get)(buffer, &count) != 0) return "<fail>";
    return sim::narrow(sim::WString(buffer));
}

TEST_F(MocRoad, VersionReportSetsEveryTextAndAnnouncesIt) {
    // The values come back as four lowercase hexadecimal digits with leading zeros: 18 is 0x12 and
    // reads "0012", 300 is 0x12C and reads "012c". The value under 0xB4 is not turned into text
    // but returned as the device type.
    road.base.sendVersions({{0x84, 0x3A1}, {0x85, 18}, {0x86, 300}, {0x91, 0x7FFF}, {0x8D, 1}, {0xB4, 3}});
    ASSERT_TRUE(road.base.waitIdle());
    auto r = zeroed<BaseEventRecord>();
    r.code = 48;
    // One report fires one record with code 48, however many versions it carries.
    expectFired({{"onBaseEventReceived", bytesOf(r)}});
    EXPECT_EQ(versionOf(*host, &IHostCommandInternal::getBaseVersion), "03a1");
    EXPECT_EQ(versionOf(*host, &IHostCommandInternal::getRemoteVersion), "0012");
    EXPECT_EQ(versionOf(*host, &IHostCommandInternal::getPICVersion), "012c");
    EXPECT_EQ(versionOf(*host, &IHostCommandInternal::getBTFWVersion), "7fff");
    int type = 0;
    EXPECT_EQ(static_cast<IHostCommandInternal2&>(*host).getDeviceType(&type), 0);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(log.countMatching(5, "BaseDeviceEvents2::GetVersionVersion info. recevied", "BaseDeviceEvents2::GetVersion"), 1u);
    EXPECT_EQ(log.countMatching(5, "Device FW Version report received", "BaseDeviceEvents2::setInputReport"), 1u);
}

// A report cut after its first value: the usages it lacks set empty texts.
TEST_F(MocRoad, ShortVersionReportEmptiesTheTextsItLacks) {
    road.base.sendVersions({{0x84, 0x3A1}, {0x85, 18}, {0xB4, 3}});
    // The two bytes after the id are read low byte first, so 0x10, 0x02 becomes 0x0210 and
    // replaces the earlier 03a1.
    road.base.sendInput({sim::kFirmwareReportId, 0x10, 0x02});
    ASSERT_TRUE(road.base.waitIdle());
    // The cut report is announced like the full one, hence two records.
    EXPECT_EQ(rec.size(), 2u);
    EXPECT_EQ(versionOf(*host, &IHostCommandInternal::getBaseVersion), "0210");
    EXPECT_EQ(versionOf(*host, &IHostCommandInternal::getRemoteVersion), "");
    // Starts at -1 so that the 0 checked below must have been written by the getter. It also shows
    // that the type 3 of the first report was reset.
    int type = -1;
    static_cast<IHostCommandInternal2&>(*host).getDeviceType(&type);
    EXPECT_EQ(type, 0);
}

// ---- headset call status ----

class MocRoadCallStatus : public MocRoad {
protected:
    // The call status handler has to know which port is the mobile phone. The host command gets a
    // connected device whose address matches port 2, so entries for port 2 count as the phone in
    // the tests below.
    void SetUp() override {
        MocRoad::SetUp();
        auto phone = std::make_shared<ZTConnectedDeviceData>();
        phone->address = std::make_shared<ZTType1Address>(ZTBytes{0x20, 0, 0, 0});  // port 2 of the base
        host->mobilePhone().set(phone);
    }
    struct Port {
        uint8_t number, status;
        std::string text;
    };
    // A count of 0 means the real number of ports; another value is sent as given, which lets a
    // test announce more ports than it sends. The type defaults to an event.
    void sendStatus(std::vector<Port> ports, uint16_t count = 0, uint8_t type = szt::Event) {
        std::vector<szt::Element> e{szt::u16(0x0E22), szt::u16(count ? count : static_cast<uint16_t>(ports.size()))};
        for (const Port& p : ports) {
            e.push_back(szt::u8(p.number));
            e.push_back(szt::u8(p.status));
            e.push_back(szt::string(p.text));
            // Each port carries two strings. The second is a constant that must not show up in a
            // fired record.
            e.push_back(szt::string("second"));
        }
        road.base.send(szt::Packet{szt::KindType1, type, szt::kRoot, e});
        // Waiting here means that one list is fully handled before the next is sent, so tests that
        // call this several times check a sequence of states.
        ASSERT_TRUE(road.base.waitIdle());
    }
};

TEST_F(MocRoadCallStatus, IncomingCallOnThePhonePortFiresItsState) {
    // Both ports are compared with the phone's address: port 1 logs 0 and port 2 logs 1. Status 2
    // is fired as state 1; the numbers on the wire and in the record differ.
    sendStatus({{1, 0, "desk"}, {2, 2, "Alice"}});
    expectFired({{"onPresenceChanged", presence(1, "Alice")}});
    EXPECT_EQ(sim::narrow(sim::WString(host->getATDText())), "Alice");  // the caller id
    EXPECT_EQ(log.countMatching(4, "isMobileZTAddress returned : 0", "BaseDeviceEvents2::IsMobilePhoneZTAddress"), 1u);
    EXPECT_EQ(log.countMatching(4, "isMobileZTAddress returned : 1", "BaseDeviceEvents2::IsMobilePhoneZTAddress"), 1u);
}

// Status 1 is fired as state 3 and status 0 as state 0. The handler has to remember the call,
// because the same idle list is silent before it, fires once after it and is silent again.
TEST_F(MocRoadCallStatus, IdleIsAnnouncedOnceAfterACall) {
    sendStatus({{2, 0, "Bob"}, {1, 0, ""}});  // idle before any call: nothing
    sendStatus({{2, 1, "Bob"}, {1, 0, ""}});  // on call
    sendStatus({{2, 0, "Bob"}, {1, 0, ""}});  // idle once
    sendStatus({{2, 0, "Bob"}, {1, 0, ""}});  // and not again
    expectFired({{"onPresenceChanged", presence(3, "Bob")}, {"onPresenceChanged", presence(0, "Bob")}});
}

// The same list is accepted when it answers a setting instead of arriving as an event. Status 3 is
// fired as state 2.
TEST_F(MocRoadCallStatus, AlsoAsTheReplyToItsSetting) {
    sendStatus({{2, 3, "Carol"}, {1, 0, ""}}, 0, szt::SettingSuccess);
    expectFired({{"onPresenceChanged", presence(2, "Carol")}});
}

TEST_F(MocRoadCallStatus, IgnoredLists) {
    sendStatus({{1, 1, "desk"}, {2, 2, "Alice"}});  // the other port is busy
    sendStatus({{1, 0, ""}, {2, 255, "Alice"}});    // unknown status
    sendStatus({{1, 0, ""}, {3, 2, "Alice"}});      // neither port is the phone
    sendStatus({{2, 2, "Alice"}});                  // one port
    // Three ports are refused although the phone's entry in the middle is valid.
    sendStatus({{1, 0, ""}, {2, 2, "A"}, {3, 0, ""}});
    sendStatus({}, 0);                              // no ports
    EXPECT_EQ(rec.size(), 0u);
    // The two lines come from the list with one port and the empty one; the list of three has its
    // own message below.
    EXPECT_EQ(log.countMatching(4, "HandleHeadsetCallStatus: No ports or Only one port",
                                "BaseDeviceEvents2::HandleHeadsetCallStatus"), 2u);
    EXPECT_EQ(log.countMatching(4, "HandleHeadsetCallStatus: Num ports > 2", "BaseDeviceEvents2::HandleHeadsetCallStatus"),
              1u);
}

// The name field takes 63 characters and a terminator. A name of 64 is left out as a whole, not
// shortened, while the state is still fired.
TEST_F(MocRoadCallStatus, ANameOf64CharactersIsNotCopied) {
    sendStatus({{2, 2, std::string(64, 'x')}, {1, 0, ""}});
    sendStatus({{2, 1, std::string(63, 'y')}, {1, 0, ""}});
    expectFired({{"onPresenceChanged", presence(1, "")}, {"onPresenceChanged", presence(3, std::string(63, 'y'))}});
}

// A count that promises more ports than the bytes carry reads no further than they go.
TEST_F(MocRoadCallStatus, CountBeyondTheBytes) {
    sendStatus({{1, 0, ""}}, 2);
    EXPECT_EQ(rec.size(), 0u);
}

}  // namespace

namespace {
// Without the feature value the volume read fails: the level fired is 0, not
// whatever the stack held, and the PC mixer is left alone.
TEST_F(MocRoad, VolumeChangeWithoutItsFeatureValueFiresLevelZero) {
    road.base.setInputValue(0x3B, 0);
    ASSERT_TRUE(road.base.setInputUsage(0x3B, true));
    ASSERT_TRUE(road.base.waitIdle());
    // The whole record is compared, so a stray level or text would fail here just as a wrong kind
    // would.
    expectFired({{"onHeadsetStateChanged", headsetState(23, 0, "", 0)}});
    EXPECT_EQ(log.count("BaseDeviceEvents2::VolumeLevelChangedIVC: Volume Level set to the Windows Mixer"), 0u);
}
}  // namespace

namespace {
// A device without the feature state behind a connection usage: logged, nothing fired.
TEST_F(MocRoad, ConnectionStateThatCannotBeReadFiresNothing) {
    // The two usages lead to different handlers, so each of the two messages below is expected
    // once in total.
    for (uint16_t usage : {0x78, 0x34}) {
        ASSERT_TRUE(road.base.setInputUsage(usage, true));
        ASSERT_TRUE(road.base.waitIdle());
    }
    EXPECT_EQ(rec.size(), 0u);
    EXPECT_EQ(log.countMatching(2, "Unable to get headset state", "BaseDeviceEvents2::HeadsetQDStateChanged"), 1u);
    EXPECT_EQ(log.countMatching(2, "Unable to get BT Connection state", "BaseDeviceEvents2::BTConnectionChanged"), 1u);
}
}  // namespace

namespace {
// Input of every kind queued at once reaches the subscribers in the order the base sent it.
TEST_F(MocRoad, EveryKindInTheOrderTheBaseSendsIt) {
    // There is no wait between the sends, so the reports pile up and their order is really tested.
    // Seven sends give seven records: pressing 0xB3 fires two, the general slot before the flash
    // slot, and releasing it fires none.
    road.base.sendMoc(0x17, 1);
    road.base.sendEvent(0x0E05, {szt::boolean(true)});
    ASSERT_TRUE(road.base.setInputUsage(0xB3, true));
    road.base.sendVersions({{0x84, 1}});
    road.base.sendEvent(0x0200, {szt::boolean(false)});
    ASSERT_TRUE(road.base.setInputUsage(0xB3, false));  // flash is not in the break table
    road.base.sendMoc(0x17, 0);
    ASSERT_TRUE(road.base.waitIdle());
    expectFired({{"mocEventsCallbackSlot2", moc(1, 2)},
                 {"onBaseEventReceived", base(43)},
                 {"onButtonPressed", button(3)},
                 {"onFlashButtonPressed", button(3)},
                 {"onBaseEventReceived", base(48)},
                 {"onHeadsetStateChanged", headsetState(7)},
                 {"mocEventsCallbackSlot2", moc(0, 2)}});
}
}  // namespace

}  // namespace events_moc_road_test
