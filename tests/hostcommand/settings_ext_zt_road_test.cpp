// The host command's settings whose ZT path reaches the voice-prompt,
// signal-strength, identity, Talkweave and feature-lock accessors, end to end:
// a device without the vendor usages, the host-command object from
// GetHostCommand, its interfaces through the interface query, a simulated base
// answering through the events object.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frame/exports.h"
#include "frame/timing.h"
#include "sim/rigs/host_command_road.h"
#include "sim/host/recording_log.h"
#include "support/blocker.h"
#include "support/wait.h"
#include "zt/session/device_settings.h"
#include "support/zt_test_util.h"
#include "support/sim_requests.h"

namespace settings_ext_zt_road_test {

namespace szt = sim::zt;

namespace {

struct Outcome {
    int status;
    std::string output;
};
struct Tables {
    IDeviceSettingsExt& ext;
    IHostCommandDisposable& command;
};
struct RoadCase {
    const char* name;
    std::function<Outcome(Tables&)> call;
    std::function<void(sim::Node&)> base;
    int status;
    std::vector<std::string> wire;
    std::string output;
};
void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

std::function<void(sim::Node&)> answers(std::vector<std::pair<uint16_t, std::vector<szt::Element>>> settings,
                                        std::vector<uint16_t> commands = {}) {
    return [=](sim::Node& n) {
        for (const auto& [id, value] : settings) n.setSetting(id, value);
        for (uint16_t id : commands) n.setCommand(id);
    };
}
std::function<void(sim::Node&)> fails(uint16_t setting) {
    return [=](sim::Node& n) { n.failSetting(setting); };
}

std::string flag(bool b) { return b ? "true" : "false"; }

// A failed step must not leave the worker held inside the base's write.
struct LetGoAtEnd {
    sim::Blocker& blocker;
    ~LetGoAtEnd() { blocker.letGo(); }
};

template <class F>
std::function<Outcome(Tables&)> getFlag(F f) {
    return [=](Tables& t) {
        bool v = false;
        int s = f(t, &v);
        return Outcome{s, flag(v)};
    };
}
template <class F>
std::function<Outcome(Tables&)> status(F f) {
    return [=](Tables& t) { return Outcome{f(t), ""}; };
}

using Ext = IDeviceSettingsExt;

const RoadCase kCases[] = {
    // Kind 3 is always Talkweave, over ZT.
    {"AcousticsReportingTalkweaveGet", getFlag([](Tables& t, bool* v) { return t.ext.getAcousticsReporting(3, v); }),
     answers({{0x0F0D, {szt::boolean(true)}}}), 0, {"10 06 00 00 00 02 0F 0D"}, "true"},
    {"AcousticsReportingTalkweaveSet", status([](Tables& t) { return t.ext.setAcousticsReporting(3, true); }),
     answers({}, {0x0F0D}), 0, {"10 07 00 00 00 05 0F 0D 01"}, ""},
    {"TalkweavePeriodGet",
     [](Tables& t) {
         uint16_t v = 77;
         int s = t.ext.getTalkweavePeriod(&v);
         return Outcome{s, std::to_string(v)};
     },
     answers({{0x0F0F, {szt::u16(0x0102)}}}), 0, {"10 06 00 00 00 02 0F 0F"}, "258"},
    {"TalkweavePeriodSet", status([](Tables& t) { return t.ext.setTalkweavePeriod(0x0304); }), answers({}, {0x0F0F}), 0,
     {"10 08 00 00 00 05 0F 0F 03 04"}, ""},
    {"AnswerIgnoreGet", getFlag([](Tables& t, bool* v) { return t.ext.getAnswerIgnoreVoiceCommand(v); }),
     answers({{0x040C, {szt::u8(3)}}}), 0, {"10 06 00 00 00 02 04 0C"}, "true"},
    {"AnswerIgnoreGetException", getFlag([](Tables& t, bool* v) { return t.ext.getAnswerIgnoreVoiceCommand(v); }),
     fails(0x040C), 1, {"10 06 00 00 00 02 04 0C"}, "false"},
    {"AnswerIgnoreSet", status([](Tables& t) { return t.ext.setAnswerIgnoreVoiceCommand(true); }),
     answers({}, {0x040C}), 0, {"10 07 00 00 00 05 04 0C 01"}, ""},
    {"CallOnHoldGet", getFlag([](Tables& t, bool* v) { return t.ext.getCallOnHold(v); }),
     answers({{0x042A, {szt::boolean(true)}}}), 0, {"10 06 00 00 00 02 04 2A"}, "true"},
    // Any non-zero host byte is on, sent as 1.
    {"CallOnHoldSet", status([](Tables& t) { return t.ext.setCallOnHold(int8_t{-3}); }), answers({}, {0x042A}), 0,
     {"10 07 00 00 00 05 04 2A 01"}, ""},
    {"AudioPersistenceSet", status([](Tables& t) { return t.ext.setAudioPersistenceMode(int8_t{0}); }),
     answers({}, {0x0428}), 0, {"10 07 00 00 00 05 04 28 00"}, ""},
    {"CallerNameGet", getFlag([](Tables& t, bool* v) { return t.ext.getCallerNameAnnouncement(v); }),
     answers({{0x0804, {szt::u8(2)}}}), 0, {"10 06 00 00 00 02 08 04"}, "true"},
    {"CallerNameSet", status([](Tables& t) { return t.ext.setCallerNameAnnouncement(true); }), answers({}, {0x0804}), 0,
     {"10 07 00 00 00 05 08 04 01"}, ""},
    {"MuteOffPromptSet", status([](Tables& t) { return t.ext.setMuteOffVoicePrompt(true); }), answers({}, {0x0407}), 0,
     {"10 07 00 00 00 05 04 07 01"}, ""},
    {"MutePromptIntervalSet", status([](Tables& t) { return t.ext.setMutePromptInterval(0x0A0B); }),
     answers({}, {0x0A20}), 0, {"10 08 00 00 00 05 0A 20 0A 0B"}, ""},
    {"CallButtonLockGet", getFlag([](Tables& t, bool* v) { return t.ext.getCallButtonLock(v); }),
     answers({{0x0212, {szt::boolean(true)}}}), 0, {"10 06 00 00 00 02 02 12"}, "true"},
    {"SupportedLanguages",
     [](Tables& t) {
         uint16_t list[3] = {77, 77, 77};
         uint32_t count = 2;
         int s = t.ext.getSupportedLanguages(list, &count);
         return Outcome{s, std::to_string(count) + ":" + std::to_string(list[0]) + "," + std::to_string(list[1])};
     },
     answers({{0x0E1B, {szt::u16s({9, 7, 5})}}}), 3, {"10 06 00 00 00 02 0E 1B"}, "2:77,77"},
    {"CurrentSignalStrength",
     [](Tables& t) {
         uint8_t a = 0, b = 0;
         int state = 77;
         int s = t.ext.getCurrentSignalStrengthEvents(6, &a, &b, &state);
         return Outcome{s, std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(state)};
     },
     answers({{0x0800, {szt::u8(40), szt::u8(50), szt::u8(9)}}}), 0, {"10 07 00 00 00 02 08 00 06"}, "40,50,2"},
    {"PairingModeSet", status([](Tables& t) { return t.ext.setPairingMode(true); }), answers({}, {0x0A24}), 0,
     {"10 07 00 00 00 05 0A 24 01"}, ""},
    {"ConnectionStatus",
     [](Tables& t) {
         uint8_t first[4] = {}, second[4] = {}, state = 0;
         uint32_t a = 4, b = 4;
         int s = t.ext.getConnectionStatus(first, &a, second, &b, &state);
         return Outcome{s, std::to_string(state) + ":" + zttest::toHex(std::vector<uint8_t>(first, first + a)) + "|" +
                               zttest::toHex(std::vector<uint8_t>(second, second + b))};
     },
     answers({{0x0C00, {szt::bytes({1, 2}), szt::bytes({3}), szt::u8(6)}}}),
     0, {"10 06 00 00 00 02 0C 00"}, "6:01 02|03"},
    {"SignalConfiguration",
     [](Tables& t) {
         SignalStrengthConfiguration c{};
         int s = t.ext.getSignalStrengthConfiguration(1, &c);
         return Outcome{s, std::to_string(c.leadingValue) + "," + std::to_string(c.finalValue)};
     },
     answers({{0x0806,
               {szt::u8(4), szt::boolean(false), szt::boolean(false), szt::boolean(false), szt::boolean(false),
                szt::boolean(false), szt::boolean(false), szt::u8(0), szt::u8(0), szt::i16(-1)}}}),
     0, {"10 07 00 00 00 02 08 06 01"}, "4,65535"},
    {"SCOToneGet", getFlag([](Tables& t, bool* v) { return t.ext.getSCOTone(v); }),
     answers({{0x0408, {szt::boolean(true)}}}), 0, {"10 06 00 00 00 02 04 08"}, "true"},
    {"SCOToneSet", status([](Tables& t) { return t.ext.setSCOTone(false); }), answers({}, {0x0408}), 0,
     {"10 07 00 00 00 05 04 08 00"}, ""},
    {"SCOToneNotListed", getFlag([](Tables& t, bool* v) { return t.ext.getSCOTone(v); }), answers({}), 5, {}, "false"},
    {"FindHeadsetLEDAlertGet", getFlag([](Tables& t, bool* v) { return t.ext.getFindHeadsetLEDAlert(v); }),
     answers({{0x0808, {szt::boolean(true)}}}), 0, {"10 06 00 00 00 02 08 08"}, "true"},
    {"SpeakerVolume", status([](Tables& t) { return t.ext.setSpeakerVolume(false, 0x0203); }), answers({}, {0x0808}), 0,
     {"10 09 00 00 00 05 08 08 00 02 03"}, ""},
    {"WearingSensorSet", status([](Tables& t) { return t.ext.setWearingSensorEnabled(true); }), answers({}, {0x0216}),
     0, {"10 07 00 00 00 05 02 16 01"}, ""},
    {"VRCallRejectGet", getFlag([](Tables& t, bool* v) { return t.ext.getVRCallRejectAnswer(v); }),
     answers({{0x0A0A, {szt::boolean(true)}}}), 0, {"10 06 00 00 00 02 0A 0A"}, "true"},
    {"USBPID",
     [](Tables& t) {
         uint16_t pid = 0;
         int s = t.command.getUSBPID(&pid);
         return Outcome{s, std::to_string(pid)};
     },
     answers({{0x0A02, {szt::u16(0x0AB1)}}}), 0, {"10 06 00 00 00 02 0A 02"}, "2737"},
    {"MorelGUID",
     [](Tables& t) {
         uint8_t guid[4] = {};
         uint32_t length = 4;
         int s = t.command.getMorelGUID(guid, &length);
         return Outcome{s, zttest::toHex(std::vector<uint8_t>(guid, guid + length))};
     },
     answers({{0x0A1E, {szt::bytes({0xDE, 0xAD})}}}), 0, {"10 06 00 00 00 02 0A 1E"}, "DE AD"},
    {"Tombstone",
     [](Tables& t) {
         std::vector<uint8_t> tomb;
         int s = t.command.getTombstone(tomb);
         return Outcome{s, zttest::toHex(tomb)};
     },
     answers({{0x0A38, {szt::bytes({1, 2, 3})}}}), 0, {"10 06 00 00 00 02 0A 38"}, "01 02 03"},
    {"ClearTombstone", status([](Tables& t) { return t.command.clearTombstone(); }), answers({}, {0x0A3A}), 0,
     {"10 06 00 00 00 05 0A 3A"}, ""},
    {"TestInterface", status([](Tables& t) { return t.command.setTestInterface(true); }), answers({}, {0x1000}), 0,
     {"10 07 00 00 00 05 10 00 01"}, ""},
};

class SettingsExtZtRoad : public ::testing::Test {
protected:
    void open(const std::function<void(sim::Node&)>& arrange) {
        // Connection technologies, which the host command reads when it initialises.
        road.base.root().setSetting(0x0C04, {szt::bytes({1}), szt::bytes({1})});
        arrange(road.base.root());
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        ASSERT_EQ(road.command->InitDevice(), 0);
        auto* hostCommand = dynamic_cast<IHostCommand*>(road.command);
        ASSERT_NE(hostCommand, nullptr);
        IHostCommandQuery* query = hostCommand->getInterfaceQuery();
        ASSERT_NE(query, nullptr);
        ASSERT_TRUE(query->queryDeviceSettingsExt(&ext));
        road.base.clearRecords();
    }
    std::vector<std::string> requests() const { return zttest::settingRequests(road.base); }
    // A read whose answer is lost then ends within a fraction of a second;
    // set before the road's threads start, which read the table.
    void shortExchanges() {
        dm::Timing t;
        t.exchangeStep = std::chrono::milliseconds(50);
        t.exchangeLimit = std::chrono::milliseconds(500);
        dm::test::setTiming(t);
    }
    // CanUnload once a read that may still wait for its answer has ended: the
    // bound lies far above the read's limit however loaded the machine is.
    static bool unloadable() {
        return sim::eventually([] { return CanUnload() == 1; }, dm::timing().exchangeLimit + sim::kWaitLimit);
    }
    void TearDown() override { dm::test::resetTiming(); }
    sim::RecordingLog log;  // outlives the road's threads
    sim::HostCommandRoad road;
    IDeviceSettingsExt* ext = nullptr;
};

class SettingsExtZtRoadRows : public SettingsExtZtRoad, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(SettingsExtZtRoadRows, ReachesTheDevice) {
    const auto& c = GetParam();
    open(c.base);
    ASSERT_NE(ext, nullptr);
    Tables tables{*ext, *road.command};
    const Outcome got = c.call(tables);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.output, c.output);
    EXPECT_EQ(requests(), c.wire);
}
INSTANTIATE_TEST_SUITE_P(SettingsExtZtRoadHostSettings, SettingsExtZtRoadRows, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the feature lock through setData and getData ---------------------------------------

const char* kGetMask = "10 06 00 00 00 02 0F 14";
const uint16_t kHostIds[] = {3, 9, 0x0203};  // as the host lays them out

// Only the ids the device's mask lists go out, in the host's order.
TEST_F(SettingsExtZtRoad, SetDataTwoWritesTheMaskedIds) {
    open(answers({{0x0F14, {szt::u16s({1, 0x0203, 3})}}}, {0x0F12}));
    ASSERT_EQ(road.settings->setData(2, kHostIds, sizeof kHostIds), 0);
    EXPECT_EQ(requests(), (std::vector<std::string>{kGetMask, "10 0C 00 00 00 05 0F 12 00 02 00 03 02 03"}));
}

TEST_F(SettingsExtZtRoad, SetDataTwoWithoutMaskedIdsWritesAnEmptyList) {
    open(answers({{0x0F14, {szt::u16s({7})}}}, {0x0F12}));
    ASSERT_EQ(road.settings->setData(2, kHostIds, sizeof kHostIds), 0);
    EXPECT_EQ(requests(), (std::vector<std::string>{kGetMask, "10 08 00 00 00 05 0F 12 00 00"}));
}

TEST_F(SettingsExtZtRoad, SetDataTwoFailsWhenTheMaskIsNotRead) {
    open(fails(0x0F14));
    road.base.root().setCommand(0x0F12);
    EXPECT_EQ(road.settings->setData(2, kHostIds, sizeof kHostIds), 1);
    EXPECT_EQ(requests(), (std::vector<std::string>{kGetMask}));
}

// A mask longer than the host command's 128 ids is too small for it: 1, nothing written.
TEST_F(SettingsExtZtRoad, SetDataTwoFailsOnAMaskBeyondItsBuffer) {
    open(answers({{0x0F14, {szt::u16s(std::vector<uint16_t>(129, 3))}}}, {0x0F12}));
    EXPECT_EQ(road.settings->setData(2, kHostIds, sizeof kHostIds), 1);
    EXPECT_EQ(requests(), (std::vector<std::string>{kGetMask}));
}

// The embedded device-settings object's setData hands its call to the host command.
TEST_F(SettingsExtZtRoad, DeviceSettingsSetDataReachesTheHostCommand) {
    open(answers({{0x0F14, {szt::u16s({9})}}}, {0x0F12}));
    IZTCommandInternal* internal = nullptr;
    ASSERT_TRUE(dynamic_cast<IHostCommand*>(road.command)->getInterfaceQuery()->queryZTCommandInternal(&internal));
    auto* zt = dynamic_cast<ZTDeviceSettings*>(internal->getZTDeviceSettings());
    ASSERT_NE(zt, nullptr);
    IDeviceSettings& table = *zt;
    ASSERT_EQ(table.setData(2, kHostIds, sizeof kHostIds), 0);
    EXPECT_EQ(requests(), (std::vector<std::string>{kGetMask, "10 0A 00 00 00 05 0F 12 00 01 00 09"}));
}

// getData answers at once; the worker reads the list. The base holds the read
// inside its write, so getData can only have come back because another thread
// sends it. The host closes the road while the read is still inside: the
// library stays loaded until the read has ended at its limit (the answer can
// no longer arrive), however late that is on a loaded machine.
TEST_F(SettingsExtZtRoad, GetDataTwoReadsTheLockOnTheWorker) {
    shortExchanges();
    sim::Blocker blocker;
    open(answers({{0x0F12, {szt::u16s({4, 5})}}}));
    road.base.root().setHandler([&blocker](const sim::Request& request) -> std::optional<std::vector<szt::Packet>> {
        if (request.id() == 0x0F12) blocker.call()();
        return std::nullopt;  // the table's answer
    });
    const LetGoAtEnd letGo{blocker};
    ASSERT_EQ(road.settings->getData(2), 0);
    ASSERT_TRUE(blocker.waitEntered());
    EXPECT_EQ(requests(), (std::vector<std::string>{"10 06 00 00 00 02 0F 12"}));
    road.close();
    EXPECT_EQ(CanUnload(), 0);  // the worker's read is still inside
    blocker.letGo();
    EXPECT_TRUE(unloadable());
}

// The same read answered while the host closes the road: the answer may come
// in time or be dropped with the input; either way the library ends up free
// to unload once the read is over.
TEST_F(SettingsExtZtRoad, GetDataTwoReadMeetsTheClose) {
    shortExchanges();
    open(answers({{0x0F12, {szt::u16s({4, 5})}}}));
    ASSERT_EQ(road.settings->getData(2), 0);
    ASSERT_TRUE(sim::eventually([&] { return !requests().empty(); }));
    EXPECT_EQ(requests(), (std::vector<std::string>{"10 06 00 00 00 02 0F 12"}));
    // As a host does before it unloads the library: the worker's read may still
    // be going, and it must end before the process takes the library's state down.
    road.close();
    EXPECT_TRUE(unloadable());
}

}  // namespace

}  // namespace settings_ext_zt_road_test
