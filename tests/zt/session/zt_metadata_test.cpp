// Device metadata, the support queries and the base's connection technologies.
#include <future>

#include "zt/session/connected_hooks.h"
#include "support/wait.h"
#include "support/zt_session_fixture.h"

namespace zt_metadata_test {

using namespace zttest;

namespace {

// Passed as the third argument of countMatching, which ties each expected text to this function's
// own log lines.
const char* kPopulateFn = "ZTDeviceSettings::populateMetadata";

// Builds a metadata packet with its four parameters in a fixed order: commands, settings, events,
// extra bytes. The first three share one type and tests pass bare brace lists, so swapping two of
// them still compiles and merely tests the wrong thing.
szt::Packet metadataFrom(szt::Route route, std::vector<uint16_t> commands, std::vector<uint16_t> settings,
                         std::vector<uint16_t> events, szt::Bytes extra = {}) {
    return {szt::KindType1, szt::Metadata, route,
            {szt::u16s(std::move(commands)), szt::u16s(std::move(settings)), szt::u16s(std::move(events)),
             szt::bytes(std::move(extra))}};
}

}  // namespace

using Metadata = SessionTest;

// Each id list pairs a registered id with an unregistered one. The log prints ids in decimal:
// 0x1234 is 4660, 0x7777 is 30583 and 0x7778 is 30584.
TEST_F(Metadata, MetadataKeepsRegisteredIdentifiersAndWarnsAboutOthers) {
    ZtRig rig;
    // Clears what building the rig may have logged, because the test counts every level 3 line
    // further down.
    log.clear();
    rig.receive(metadataFrom(szt::kRoot, {0x0E04, 0x7778}, {0x0F16, 0x7777}, {0x0050, 0x1234}, {1, 2}));
    EXPECT_TRUE(rig.settings->isEventSupported(0x0050));
    EXPECT_FALSE(rig.settings->isEventSupported(0x1234));
    EXPECT_TRUE(rig.settings->isSettingSupported(0x0F16));
    EXPECT_FALSE(rig.settings->isSettingSupported(0x7777));
    EXPECT_TRUE(rig.settings->isCommandSupported(0x0E04));
    EXPECT_FALSE(rig.settings->isCommandSupported(0x7778));
    EXPECT_EQ(log.countMatching(3, "Device supports unregistered event 4660", kPopulateFn), 1u);
    EXPECT_EQ(log.countMatching(3, "Device supports unregistered setting 30583", kPopulateFn), 1u);
    // Unregistered commands are dropped without a word.
    EXPECT_EQ(log.countMatching(3, "Device supports unregistered command 30584", kPopulateFn), 0u);
    // Counts level 3 lines whatever their text, so a command warning worded differently would
    // still raise the total above the expected two.
    size_t warnings = 0;
    for (const auto& l : log.lines()) warnings += l.level == 3;
    EXPECT_EQ(warnings, 2u);
    EXPECT_EQ(dm::zt::state().deviceMetadataByPath[rig.path()].bytes, (std::set<uint8_t>{1, 2}));
    EXPECT_TRUE(dm::zt::controller()->isDeviceInited(rig.path()));
}

// The second packet has empty command and event lists. Those must wipe the earlier entries:
// merging, or skipping empty lists, would leave 0x0E04 or 0x0050 supported.
TEST_F(Metadata, LaterMetadataReplacesEverything) {
    ZtRig rig;
    rig.receive(metadataFrom(szt::kRoot, {0x0E04}, {0x0F16}, {0x0050}));
    rig.receive(metadataFrom(szt::kRoot, {}, {0x0F17}, {}));
    EXPECT_FALSE(rig.settings->isCommandSupported(0x0E04));
    EXPECT_FALSE(rig.settings->isSettingSupported(0x0F16));
    EXPECT_TRUE(rig.settings->isSettingSupported(0x0F17));
    EXPECT_FALSE(rig.settings->isEventSupported(0x0050));
}

TEST_F(Metadata, SettingQueryWithoutAnyMetadataGivesUpFalse) {
    ZtRig rig;
    EXPECT_FALSE(rig.settings->isSettingSupported(0x0F16));
    EXPECT_EQ(dm::zt::state().deviceMetadataByPath.size(), 1u) << "the query enters its path";
}

TEST_F(Metadata, ACommandQueryEntersThePathSoSettingQueriesNoLongerWait) {
    auto t = shortTiming();
    t.supportQueryStep = std::chrono::hours(1);  // a sleep would hang the test
    dm::test::setTiming(t);
    ZtRig rig;
    // This query has to come first. It leaves an entry for the path with nothing in it, and the
    // setting query then finds that entry and answers false at once instead of sleeping for the
    // hour-long step.
    EXPECT_FALSE(rig.settings->isCommandSupported(0x0E04));
    EXPECT_FALSE(rig.settings->isSettingSupported(0x0F16));
}

TEST_F(Metadata, SettingQueryAnswersOnceMetadataArrives) {
    ZtRig rig;
    // Released by the task just before its query, so it proves the thread is running, not that it
    // already sleeps. Either order passes: if the packet wins, the query finds the metadata on its
    // first look.
    sim::Latch sleeping(1);
    auto t = shortTiming();
    t.supportQueryStep = 20ms;
    // With 20 ms steps, 1000 tries allow about 20 seconds, so a slow machine doesn't make the
    // query give up before the packet is handled.
    t.supportQueryTries = 1000;
    dm::test::setTiming(t);
    // The lambda uses rig and sleeping by reference. The future is declared after both, so its
    // destructor, which waits for the task, runs before either is destroyed.
    auto answer = std::async(std::launch::async, [&] {
        sleeping.count_down();
        return rig.settings->isSettingSupported(0x0F16);
    });
    EXPECT_TRUE(sleeping.wait());
    rig.receive(metadataFrom(szt::kRoot, {}, {0x0F16}, {}));
    EXPECT_TRUE(answer.get());
}

// ---- connected devices ----

namespace {
// Holds what a hook was called with. The address and host device are noted even when the hook
// reports no device; the metadata and the count change only on a delivery.
struct HookRecord {
    std::vector<uint8_t> lookedUp;
    IDevice* hostDevice = nullptr;
    DeviceMetadata delivered;
    int deliveries = 0;
};
// The hooks are plain function pointers and can't capture, so they reach the test's record through
// this global. It must point to a live record before a packet is received with hooks installed.
HookRecord* record = nullptr;

// The unary plus turns each lambda into an ordinary function pointer. Without it the two branches
// would be unrelated closure types and the conditional wouldn't compile.
void installHooks(bool found) {
    dm::zt::ConnectedDeviceHooks hooks;
    hooks.deliverMetadata = found ? +[](const ZTAddressPtr& a, IDevice* d, const DeviceMetadata& m) {
        record->lookedUp = a->getBytes();
        record->hostDevice = d;
        record->delivered = m;
        ++record->deliveries;
        return true;
    }
                                  : +[](const ZTAddressPtr& a, IDevice* d, const DeviceMetadata&) {
                                        record->lookedUp = a->getBytes();
                                        record->hostDevice = d;
                                        return false;
                                    };
    dm::zt::setConnectedDeviceHooks(hooks);
}
}  // namespace

TEST_F(Metadata, ConnectedMetadataGoesToTheConnectedDevice) {
    ZtRig rig;
    HookRecord r;
    record = &r;
    installHooks(true);
    rig.receive(metadataFrom({0x02, 0x10, 0, 0}, {0x0E04}, {0x0F16}, {0x0050}));
    // The packet came from 02 10 00 00 but the lookup uses 21 00 00 00: the same digits moved up
    // by one hex digit, so a shifted source is normalised before the hook sees it.
    EXPECT_EQ(r.lookedUp, (std::vector<uint8_t>{0x21, 0, 0, 0}));
    EXPECT_EQ(r.hostDevice, rig.device.get());
    ASSERT_EQ(r.deliveries, 1);
    EXPECT_EQ(r.delivered.settings, (std::set<uint16_t>{0x0F16}));
    EXPECT_EQ(r.delivered.commands, (std::set<uint16_t>{0x0E04}));
    // Nothing of it reaches the base's own state.
    EXPECT_FALSE(dm::zt::controller()->isDeviceInited(rig.path()));
    EXPECT_TRUE(dm::zt::state().deviceMetadataByPath.empty());
    // The record is a local of this test, so the hooks that write to it are removed before it goes
    // out of scope.
    dm::zt::setConnectedDeviceHooks({});
}

// Covers two ways of finding no device: a hook that returns false, then no hook installed. In
// neither case may the metadata fall back to the base's own state.
TEST_F(Metadata, ConnectedMetadataWithoutADeviceIsDropped) {
    ZtRig rig;
    HookRecord r;
    record = &r;
    installHooks(false);
    rig.receive(metadataFrom({0x21, 0, 0, 0}, {}, {0x0F16}, {}));
    EXPECT_EQ(r.deliveries, 0);
    dm::zt::setConnectedDeviceHooks({});
    rig.receive(metadataFrom({0x21, 0, 0, 0}, {}, {0x0F16}, {}));  // no hooks at all
    EXPECT_FALSE(dm::zt::controller()->isDeviceInited(rig.path()));
    EXPECT_TRUE(dm::zt::state().deviceMetadataByPath.empty());
}

TEST_F(Metadata, SupportAtATargetAsksOnlyTheTarget) {
    ZtRig rig;
    rig.receive(metadataFrom(szt::kRoot, {0x0E04}, {0x0F16}, {}));
    DeviceMetadata headset;
    headset.settings = {0x0F17};
    // The base and the target support different settings, so an answer taken from the wrong one
    // shows up. A null target, used below, means the base itself.
    auto t = target(address({0x21, 0, 0, 0}), headset);
    EXPECT_TRUE(rig.settings->isSettingSupportedAt(t, 0x0F17));
    EXPECT_FALSE(rig.settings->isSettingSupportedAt(t, 0x0F16));
    EXPECT_FALSE(rig.settings->isCommandSupportedAt(t, 0x0E04));
    EXPECT_TRUE(rig.settings->isSettingSupportedAt(nullptr, 0x0F16));
    EXPECT_TRUE(rig.settings->isCommandSupportedAt(nullptr, 0x0E04));
}

// ---- connection technologies ----

namespace {
// Position i in codes belongs with position i in states. The expected result applies both to
// reading the lists and to populating the kept table.
struct TechnologyCase {
    const char* name;
    szt::Bytes codes;
    szt::Bytes states;
    bool listed;
    int expected;
};
void PrintTo(const TechnologyCase& c, std::ostream* os) { *os << c.name; }
class MetadataTechnologies : public SessionTest, public ::testing::WithParamInterface<TechnologyCase> {};
}  // namespace

TEST_P(MetadataTechnologies, ReadAndKept) {
    const auto& c = GetParam();
    ZtRig rig;
    rig.base.root().setSetting(0x0C04, {szt::bytes(c.codes), szt::bytes(c.states)}, c.listed);
    rig.initWithMetadata();
    // The 9 is a marker no case uses: on failure both vectors must still hold it, which shows that
    // the outputs are left untouched rather than cleared.
    std::vector<uint8_t> codes{9}, states{9};
    EXPECT_EQ(rig.settings->getConnectionTechnologies(codes, states, nullptr), c.expected);
    if (c.expected == 0) {
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(states, c.states);
    } else {
        EXPECT_EQ(codes, std::vector<uint8_t>{9});
        EXPECT_EQ(states, std::vector<uint8_t>{9});
    }
    EXPECT_EQ(rig.settings->populateConnectionTechnologies(), c.expected);
    // Starts at -1 so that the later check for 0 proves that an unknown code writes the output as
    // well as returning 1.
    int state = -1;
    if (c.expected == 0 && !c.codes.empty()) {
        EXPECT_EQ(rig.settings->connectionTechnologyState(c.codes[0], &state), 0);
        EXPECT_EQ(state, c.states[0]);
    }
    // No case uses code 0x77, so it is unknown whether or not populating worked. A null output
    // gives 3 instead, even for the same unknown code.
    EXPECT_EQ(rig.settings->connectionTechnologyState(0x77, &state), 1);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(rig.settings->connectionTechnologyState(0x77, nullptr), 3);
}

// Lists of unequal length, three codes against two states, fail with 1, while two empty lists
// count as a valid answer with 0.
INSTANTIATE_TEST_SUITE_P(MetadataReplies, MetadataTechnologies,
                         ::testing::Values(TechnologyCase{"Pairs", {1, 2}, {7, 8}, true, 0},
                                           TechnologyCase{"None", {}, {}, true, 0},
                                           TechnologyCase{"ThreeCodesTwoStates", {1, 2, 3}, {7, 8}, true, 1},
                                           TechnologyCase{"NotListed", {1}, {7}, false, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Metadata, ConnectionTechnologiesAreReadWhileBeingWritten) {
    ZtRig rig;
    rig.base.root().setSetting(0x0C04, {szt::bytes({1, 2}), szt::bytes({7, 8})});
    rig.initWithMetadata();
    // Both threads arrive here before going on, so the five writes and the 2000 lookups start
    // together and have a chance to overlap.
    sim::Latch start(2);
    auto writer = std::async(std::launch::async, [&] {
        EXPECT_TRUE(start.arrive_and_wait());
        int failures = 0;
        for (int i = 0; i < 5; ++i) failures += rig.settings->populateConnectionTechnologies() != 0;
        return failures;
    });
    EXPECT_TRUE(start.arrive_and_wait());
    int state = 0;
    // Results are ignored here, since a lookup may run before the first write has stored code 2.
    for (int i = 0; i < 2000; ++i) rig.settings->connectionTechnologyState(2, &state);
    // Getting the result waits for the writer to finish, so the table is filled for the last
    // lookup: code 2 is second in its list and maps to the second state, 8.
    EXPECT_EQ(writer.get(), 0);
    EXPECT_EQ(rig.settings->connectionTechnologyState(2, &state), 0);
    EXPECT_EQ(state, 8);
}

}  // namespace zt_metadata_test
