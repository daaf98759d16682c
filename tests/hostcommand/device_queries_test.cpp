/*
 * Checks DeviceQueries against a simulated vendor device whose declared usages, values and
 * failures a test sets up. make() builds the device and a fresh DeviceQueries, value() sets what
 * the device will report, and the query's status, output and written usages are then compared. Two
 * setups recur and give different answers: attributes present but no usages, mostly status 5, and
 * no attributes at all, mostly status 1. Where the device lacks a usage, some queries turn to the
 * ZtFallbacks callbacks, which record that they were asked.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <set>

#include "support/log_texts.h"
#include "hostcommand/device_queries.h"
#include "sim/host/recording_log.h"
#include "sim/host/vendor_usages.h"
#include "support/case_names.h"

namespace device_queries_test {

using namespace sim;
using dm::DeviceQueries;

namespace {
using dmtest::kNoAttributes;

// The device's usages that make it wireless.
std::vector<UsageDecl> wireless() { return {outValue(0x54), featureValue(0xA5), inButton(0xA0)}; }

// The first list is taken by value, so the caller's list is not extended.
std::vector<UsageDecl> plus(std::vector<UsageDecl> a, const std::vector<UsageDecl>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// make() may run several times in one test. It replaces the device and q, so values, injected
// failures and recorded events are gone afterwards and have to be set again. The log, ztSettings,
// settingsAsked and ztHeadsetTypeCalls belong to the fixture and carry over.
struct DeviceQueriesTest : ::testing::Test {
    // No usages given: a host device without attributes.
    void make(std::optional<std::vector<UsageDecl>> usages = std::nullopt) {
        device = std::make_unique<VendorDevice>(usages.value_or(std::vector<UsageDecl>{}));
        // An empty list and no list are different cases: the first attaches attributes without
        // usages, the second attaches null although the host device still exists.
        hid.attach(usages ? device->attributes() : nullptr);
        dm::ZtFallbacks zt;
        zt.isSettingSupported = [this](uint16_t s) {
            // Recording the question, not just answering it, lets tests prove that the metadata
            // was left alone when the device could answer.
            settingsAsked.push_back(s);
            return ztSettings.count(s) != 0;
        };
        zt.getHeadsetType = [this](int* type) {
            ++ztHeadsetTypeCalls;
            *type = 0;
            // Status 5 with type 0 is a recognisable answer, so a test can see that it came from
            // this callback.
            return 5;
        };
        q = std::make_unique<DeviceQueries>(hid, identity, &device->device, zt);
    }
    // The value lives in the current device, so this has to follow make().
    void value(uint16_t usage, int v) { device->hid->setDeviceValue(0xFFA2, usage, v); }
    TestHid& host() { return *device->hid; }
    std::vector<ReportEvent> writes() { return eventsOf(host(), ReportEvent::SetValue); }
    size_t errorLines() const { return linesAtLevel(log, 2); }

    RecordingLog log;
    std::unique_ptr<VendorDevice> device;
    dm::HidUsage hid;
    // Built on hid, so it must be declared after it. It outlives repeated make() calls, and so
    // does a device type set on it.
    dm::HostIdentity identity{hid};
    std::unique_ptr<DeviceQueries> q;
    std::set<uint16_t> ztSettings;
    std::vector<uint16_t> settingsAsked;
    int ztHeadsetTypeCalls = 0;
};

std::vector<std::pair<uint16_t, int>> usageValues(const std::vector<ReportEvent>& events) {
    std::vector<std::pair<uint16_t, int>> out;
    for (const auto& e : events) out.push_back({e.usage, e.value});
    return out;
}
}  // namespace

// ---- isSupported ----

TEST_F(DeviceQueriesTest, FixedFeatureAnswers) {
    // These answers are fixed: they must not change with the presence of attributes.
    for (bool attributes : {false, true}) {
        if (attributes)
            make(std::vector<UsageDecl>{});
        else
            make();
        EXPECT_TRUE(q->isSupported(4));
        for (int f : {0, 9, 11, 14, 15, 27, -1}) EXPECT_FALSE(q->isSupported(f)) << f;
    }
}

TEST_F(DeviceQueriesTest, CapabilityBitsComeFromTheDeviceBeforeTheMetadata) {
    make(std::vector<UsageDecl>{featureValue(0xA1)});
    // 5 is binary 0101. Bits 0 and 2 are set, so features 1 and 3 are supported; bits 1 and 3 are
    // clear, so 2 and 12 are not.
    value(0xA1, 5);
    // The metadata would say yes to these four, so the false answers below can only come from the
    // device.
    ztSettings = {0x0F0A, 0x0F0C, 0x0F0E, 0x0F10};
    EXPECT_TRUE(q->isSupported(1));
    EXPECT_FALSE(q->isSupported(2));
    EXPECT_TRUE(q->isSupported(3));
    EXPECT_FALSE(q->isSupported(12));
    EXPECT_TRUE(settingsAsked.empty());
    // Slot 39 is the feature report read. Its failure answers false and does not fall back to the
    // metadata.
    host().failSlot(39);
    EXPECT_FALSE(q->isSupported(1)) << "a failed read is false";
}

TEST_F(DeviceQueriesTest, CapabilityBitsFallBackToTheMetadata) {
    make(std::vector<UsageDecl>{});
    // The order of the questions below shows the mapping: feature 1 asks 0F0A, 2 asks 0F0C, 3 asks
    // 0F0E and 12 asks 0F10. Only the second and fourth are present.
    ztSettings = {0x0F0C, 0x0F10};
    EXPECT_FALSE(q->isSupported(1));
    EXPECT_TRUE(q->isSupported(2));
    EXPECT_FALSE(q->isSupported(3));
    EXPECT_TRUE(q->isSupported(12));
    EXPECT_EQ(settingsAsked, (std::vector<uint16_t>{0x0F0A, 0x0F0C, 0x0F0E, 0x0F10}));
    make();
    settingsAsked.clear();
    EXPECT_FALSE(q->isSupported(2)) << "no attributes: false without asking";
    EXPECT_TRUE(settingsAsked.empty());
}

TEST_F(DeviceQueriesTest, FeatureFiveAsksTheMetadataOnlyWithoutAttributes) {
    // The metadata is the same for the whole test, so what changes the answers is the attributes.
    // Features 5 and 7 behave in opposite ways: 5 uses the metadata only without attributes, 7
    // only with them.
    ztSettings = {0x0206, 0x0A1A};
    make(std::vector<UsageDecl>{});
    EXPECT_FALSE(q->isSupported(5));
    EXPECT_FALSE(q->isSupported(21));
    EXPECT_TRUE(q->isSupported(7)) << "feature 7 falls back with attributes";
    // A declared usage 0x76 is enough for feature 5; no value is set for it.
    make(std::vector<UsageDecl>{featureValue(0x76)});
    EXPECT_TRUE(q->isSupported(5));
    make();
    EXPECT_TRUE(q->isSupported(5));
    EXPECT_FALSE(q->isSupported(7));
}

// Feature 22 is the state of on/off usage 0x36, not its presence: off and a
// failed read both answer false.
TEST_F(DeviceQueriesTest, Feature22ReadsUsage36) {
    make(std::vector<UsageDecl>{featureButton(0x36)});
    value(0x36, 1);
    EXPECT_TRUE(q->isSupported(22));
    value(0x36, 0);
    EXPECT_FALSE(q->isSupported(22));
    // Switched back on first, so that the false below comes from the failed read and not from the
    // off state.
    value(0x36, 1);
    host().failSlotWith(39, 8);  // the feature report read
    EXPECT_FALSE(q->isSupported(22));
}

// One row of the parameterised test: the device is built from the usages alone, and the answer for
// the feature is compared with expected.
struct FeatureCase {
    int feature;
    std::vector<UsageDecl> usages;
    bool expected;
};

// "Feature8_FeatureValue81_Yes": the feature, the usages the device declares, the answer.
std::string caseName(const FeatureCase& c) {
    // Indexed by the usage's report type, 0 to 2; the caller checks the range and writes "Other"
    // for anything above.
    static const char* const types[] = {"Input", "Output", "Feature"};
    std::string out = "Feature" + std::to_string(c.feature);
    if (c.usages.empty()) out += "_NoUsages";
    for (const auto& u : c.usages) {
        // A 16-bit usage prints as at most four hex digits, so eight bytes leave room for the
        // terminator.
        char usage[8];
        std::snprintf(usage, sizeof usage, "%02X", u.usage);
        out += std::string("_") + (u.type <= 2 ? types[u.type] : "Other") + (u.button ? "Button" : "Value") + usage;
    }
    return out + (c.expected ? "_Yes" : "_No");
}
// GoogleTest finds this by argument lookup and prints the case name on a failure instead of the
// raw bytes of the struct.
void PrintTo(const FeatureCase& c, std::ostream* os) { *os << caseName(c); }

class DeviceQueriesFeatureTest : public DeviceQueriesTest, public ::testing::WithParamInterface<FeatureCase> {};

TEST_P(DeviceQueriesFeatureTest, AnswerFromTheUsages) {
    make(GetParam().usages);
    // Feature 22 answers by value, not by presence, so its usage must read on. The row without
    // usages shows that a value alone, with nothing declared, is still false.
    value(0x36, 1);
    EXPECT_EQ(q->isSupported(GetParam().feature), GetParam().expected);
}

// Several rows differ only in kind: 0x81 counts for feature 8 as a value but not as a button, and
// 0xCE for feature 18 the other way round. Feature 13 needs a second output besides 0x54. The
// names built from the rows must stay unique, or GoogleTest rejects the suite.
INSTANTIATE_TEST_SUITE_P(
    DeviceQueriesUsages, DeviceQueriesFeatureTest,
    ::testing::Values(FeatureCase{6, {}, true}, FeatureCase{6, wireless(), false},
                      FeatureCase{7, {featureValue(0x80)}, true}, FeatureCase{8, {featureValue(0x81)}, true},
                      FeatureCase{8, {featureButton(0x81)}, false}, FeatureCase{10, {featureButton(0xCE)}, true},
                      FeatureCase{18, {featureButton(0xCE)}, true}, FeatureCase{18, {featureValue(0xCE)}, false},
                      FeatureCase{13, {outValue(0x54), outValue(0x50)}, true}, FeatureCase{13, {outValue(0x54)}, false},
                      FeatureCase{19, {}, true}, FeatureCase{22, {featureButton(0x36)}, true},
                      FeatureCase{22, {}, false}, FeatureCase{23, {featureButton(0x51)}, true},
                      FeatureCase{24, {outValue(0x52)}, true}, FeatureCase{25, {outValue(0x52)}, false},
                      FeatureCase{25, {outValue(0x50)}, true}, FeatureCase{26, {outValue(0x54)}, true}),
    dmtest::byCaseName);

TEST_F(DeviceQueriesTest, TopLevelPageDecidesFeature19) {
    make(std::vector<UsageDecl>{});
    // The same device without usages supports feature 19 on its default page, so the changed
    // top-level page alone turns the answer to false.
    host().caps.usagePage = 0x000C;
    EXPECT_FALSE(q->isSupported(19));
}

// ---- Classification ----

TEST_F(DeviceQueriesTest, WirelessNeedsAllThreeParts) {
    struct Case {
        std::vector<UsageDecl> usages;
        bool wireless;
    };
    // The second row shows that input button 0xA5 serves as well as 0xA0. The next three rows
    // leave out one part at a time, and the last has 0x54 as a button where a value is required.
    for (const auto& c : std::vector<Case>{{wireless(), true},
                                           {{outValue(0x54), featureValue(0xA5), inButton(0xA5)}, true},
                                           {{outValue(0x54), featureValue(0xA5)}, false},
                                           {{outValue(0x54), inButton(0xA0)}, false},
                                           {{featureValue(0xA5), inButton(0xA0)}, false},
                                           {{outButton(0x54), featureValue(0xA5), inButton(0xA0)}, false}}) {
        make(c.usages);
        EXPECT_EQ(q->isWireless(), c.wireless);
        // With a host device present, corded is the exact opposite of wireless.
        EXPECT_EQ(q->isCorded(), !c.wireless);
    }
}

TEST_F(DeviceQueriesTest, CordedDeviceAudioState) {
    make(std::vector<UsageDecl>{});
    // Starts at a value the query never answers here, so that 1 must have been written by the
    // call.
    int state = 7;
    EXPECT_EQ(q->getAudioState(&state), 0);
    EXPECT_EQ(state, 1);
    // A corded device has a fixed state: reading works, setting is unsupported and writes nothing.
    EXPECT_EQ(q->setAudioState(1), 5);
    EXPECT_TRUE(writes().empty());
}

TEST_F(DeviceQueriesTest, WirelessDeviceAudioState) {
    make(wireless());
    int state = 0;
    // Reading swaps the two numbers: a raw 2 on 0xA5 gives state 1, and a raw 1 gives state 2.
    // Writing does not swap: states 1 and 2 go to 0x54 unchanged, and 3 is refused with 5 before
    // any write.
    value(0xA5, 2);
    EXPECT_EQ(q->getAudioState(&state), 0);
    EXPECT_EQ(state, 1);
    value(0xA5, 1);
    EXPECT_EQ(q->getAudioState(&state), 0);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(q->setAudioState(1), 0);
    EXPECT_EQ(q->setAudioState(2), 0);
    EXPECT_EQ(q->setAudioState(3), 5);
    EXPECT_EQ(usageValues(writes()), (std::vector<std::pair<uint16_t, int>>{{0x54, 1}, {0x54, 2}}));
}

TEST_F(DeviceQueriesTest, PredicatesWithoutAttributesAnswerFalseAndLog) {
    make();
    EXPECT_FALSE(q->isZTSupported());
    EXPECT_FALSE(q->isWireless());
    EXPECT_FALSE(q->isMultipleInterfaceSupported());
    EXPECT_FALSE(q->isInterfaceSupported(24));
    EXPECT_FALSE(q->isBTDFUSupported());
    EXPECT_FALSE(q->hasCallControlUsages());
    EXPECT_FALSE(q->isHeadsetWithNoCallControl());
    EXPECT_FALSE(q->isOCMuteLocal());
    EXPECT_FALSE(q->isSecondaryDevice());
    EXPECT_FALSE(q->getAudioEnabled());
    EXPECT_EQ(q->setAudioEnabled(true), 1);
    // isZTSupported and getAudioEnabled are missing from this list because they answer false
    // silently. That is why exactly nine error lines are expected below.
    for (const char* name : {"isWireless", "isMultipleInterfaceSupported", "isInterfaceSupported", "isBTDFUSupported",
                             "hasCallControlUsages", "isHeadsetWithNoCallControl", "isOCMuteLocal", "isSecondaryDevice",
                             "setAudioEnabled"})
        EXPECT_EQ(log.countMatching(2, kNoAttributes, std::string("BaseHostCommand2::") + name), 1u) << name;
    EXPECT_EQ(errorLines(), 9u) << log.dump();
}

TEST_F(DeviceQueriesTest, CordedNeedsAHostDevice) {
    make();
    EXPECT_TRUE(q->isCorded());
    // Without attributes a device counts as corded, but only if there is a host device. With a
    // null one, both wireless and corded are false, so neither can be derived from the other
    // alone.
    DeviceQueries orphan(hid, identity, nullptr, {});
    EXPECT_FALSE(orphan.isCorded());
}

TEST_F(DeviceQueriesTest, ZtAndSecondaryDevice) {
    make(std::vector<UsageDecl>{outValue(0xBE), featureButton(0x13)});
    EXPECT_TRUE(q->isZTSupported());
    // Declaring 0x13 is not enough; the device is secondary only while that usage reads on.
    EXPECT_FALSE(q->isSecondaryDevice());
    value(0x13, 1);
    EXPECT_TRUE(q->isSecondaryDevice());
    EXPECT_TRUE(q->isPeripheralDevice());
    EXPECT_TRUE(q->isSupported(16));
    // 0xBE declared as an output button does not count; it has to be an output value.
    make(std::vector<UsageDecl>{outButton(0xBE)});
    EXPECT_FALSE(q->isZTSupported());
}

TEST_F(DeviceQueriesTest, HeadsetWithoutCallControl) {
    std::vector<UsageDecl> callControl{inButton(0xB7), inButton(0xB5), outButton(0x9E)};
    // The second argument of inValue is the report id. The value 3 on 0xB4 would mean a headset
    // without call control, but the three call-control usages take precedence.
    make(plus(callControl, {inValue(0xB4, 3)}));
    value(0xB4, 3);
    EXPECT_FALSE(q->isHeadsetWithNoCallControl()) << "call-control usages present";
    make(std::vector<UsageDecl>{inValue(0xB4, 3)});
    value(0xB4, 3);
    EXPECT_TRUE(q->isHeadsetWithNoCallControl());
    EXPECT_TRUE(q->isSupported(20));
    value(0xB4, 2);
    EXPECT_FALSE(q->isHeadsetWithNoCallControl());
    // Slot 42 is the raw input read. The failure stays in force, so setting the value to 3 again
    // does not help.
    host().failSlot(42);
    value(0xB4, 3);
    EXPECT_FALSE(q->isHeadsetWithNoCallControl()) << "a failed raw read is false";
    // The report buffer is released on the failing path too.
    EXPECT_EQ(host().liveReports, 0);
}

// Only the buffer and the raw read decide; the selection's and the decoding's
// statuses are not looked at (a value that did not decode stays 0).
TEST_F(DeviceQueriesTest, HeadsetWithoutCallControlLooksOnlyAtBufferAndRawRead) {
    // Report id 0, so that the raw read does not depend on the selection.
    make(std::vector<UsageDecl>{inValue(0xB4, 0)});
    value(0xB4, 3);
    host().failSlot(2);  // selectValue
    // The selection failed, yet the raw read succeeded and the value decodes to 3, so the answer
    // is true.
    EXPECT_TRUE(q->isHeadsetWithNoCallControl());
    // Clears the first failure, so that the next result depends on the decoding alone. There the
    // value stays 0, which is not 3.
    host().failSlot(2, false);
    host().failSlot(28);  // getReportValue
    EXPECT_FALSE(q->isHeadsetWithNoCallControl());
    EXPECT_EQ(host().liveReports, 0);
}

TEST_F(DeviceQueriesTest, HeadsetWithoutCallControlFallsBackToTheDeviceType) {
    make(std::vector<UsageDecl>{inValue(0xB4, 3)});
    host().failSlot(38);  // no report buffer
    // Without a buffer the device cannot be read, so the stored device type decides; it is not 3
    // yet.
    EXPECT_FALSE(q->isHeadsetWithNoCallControl());
    identity.setDeviceType(3);
    EXPECT_TRUE(q->isHeadsetWithNoCallControl());
}

TEST_F(DeviceQueriesTest, LocalMute) {
    make(std::vector<UsageDecl>{inValue(0xDB, 4)});
    value(0xDB, 1);
    EXPECT_TRUE(q->isOCMuteLocal());
    EXPECT_TRUE(q->isSupported(17));
    value(0xDB, 0);
    EXPECT_FALSE(q->isOCMuteLocal());
    value(0xDB, 1);
    // A value that fails to decode counts as not muted, although the device reports 1.
    host().failSlot(28);
    EXPECT_FALSE(q->isOCMuteLocal());
}

TEST_F(DeviceQueriesTest, ProductIdGroup) {
    // Called without a group, so no product id can be found in it.
    EXPECT_FALSE(dm::isProductIdInGroup(0));
    const int group[] = {0xAE11, 0x0422};
    EXPECT_TRUE(dm::isProductIdInGroup(0x0422, group));
    EXPECT_FALSE(dm::isProductIdInGroup(0x0423, group));
}

// ---- Mute state ----

TEST_F(DeviceQueriesTest, MuteFromTheOnOffFeatureUsage) {
    make(std::vector<UsageDecl>{featureButton(0xB5)});
    int state = 9;
    bool muted = false;
    // An on/off usage maps on to state 2 and off to 0; getMute turns state 2 into true.
    value(0xB5, 1);
    EXPECT_EQ(q->getDeviceMuteState(&state), 0);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(q->getMute(&muted), 0);
    EXPECT_TRUE(muted);
    value(0xB5, 0);
    EXPECT_EQ(q->getDeviceMuteState(&state), 0);
    EXPECT_EQ(state, 0);
    host().failSlotWith(39, 6);
    // Preset to true to show that a failed read passes its status 6 on and still resets the output
    // to false.
    muted = true;
    EXPECT_EQ(q->getMute(&muted), 6);
    EXPECT_FALSE(muted);
}

TEST_F(DeviceQueriesTest, MuteFromTheValueFeatureUsage) {
    make(std::vector<UsageDecl>{featureValue(0xB5)});
    // Only the raw values 2 and 3 mean muted. A 1 is not muted, and values outside the known
    // range, such as 4 and 9, still succeed and read as not muted.
    for (auto [raw, muted] : std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, true}, {3, true}, {4, false}, {9, false}}) {
        value(0xB5, raw);
        // Starts as the opposite of the expected answer, so a call that leaves the output alone
        // would fail the test.
        bool out = !muted;
        EXPECT_EQ(q->getMute(&out), 0) << raw;
        EXPECT_EQ(out, muted) << raw;
    }
}

TEST_F(DeviceQueriesTest, MuteWithoutUsageOrAttributes) {
    make(std::vector<UsageDecl>{});
    int state = 9;
    EXPECT_EQ(q->getDeviceMuteState(&state), 5);
    EXPECT_EQ(state, 0);
    make();
    EXPECT_EQ(q->getDeviceMuteState(&state), 1);
    // The null check comes before the attribute check: the answer is 3, although the same device
    // gives 1 for a real pointer.
    EXPECT_EQ(q->getDeviceMuteState(nullptr), 3);
    EXPECT_EQ(q->getMute(nullptr), 3);
}

TEST_F(DeviceQueriesTest, DeviceMuteWritesTwoForMute) {
    make(std::vector<UsageDecl>{outValue(0xB5)});
    EXPECT_EQ(q->setDeviceMute(true), 0);
    EXPECT_EQ(q->setDeviceMute(false), 0);
    // Unmute is written as 1, not 0. Reading an on/off usage uses 2 and 0 instead, so the written
    // and the read numbers should not be mixed.
    EXPECT_EQ(usageValues(writes()), (std::vector<std::pair<uint16_t, int>>{{0xB5, 2}, {0xB5, 1}}));
    make(std::vector<UsageDecl>{});
    EXPECT_EQ(q->setDeviceMute(true), 5);
}

// ---- Device state ----

TEST_F(DeviceQueriesTest, HeadsetsInConferenceAboveFourReadAsNone) {
    make(std::vector<UsageDecl>{featureValue(0x81)});
    int count = 9;
    // A count outside 0 to 4 is replaced by 0 and the call still succeeds, so 7 and -1 both read
    // as none. The audio link state in the next test treats its upper bound differently and fails.
    value(0x81, 7);
    EXPECT_EQ(q->getHeadsetsInConference(&count), 0);
    EXPECT_EQ(count, 0);
    value(0x81, -1);
    EXPECT_EQ(q->getHeadsetsInConference(&count), 0);
    EXPECT_EQ(count, 0);
    value(0x81, 3);
    EXPECT_EQ(q->getHeadsetsInConference(&count), 0);
    EXPECT_EQ(count, 3);
}

TEST_F(DeviceQueriesTest, AudioLinkStateAboveFiveFails) {
    make(std::vector<UsageDecl>{featureValue(0xA5)});
    int state = 9;
    // 6 is one past the highest state: the status becomes 1 and the output 0. The bound itself, 5,
    // is accepted.
    value(0xA5, 6);
    EXPECT_EQ(q->getAudioLinkState(&state), 1);
    EXPECT_EQ(state, 0);
    value(0xA5, 5);
    EXPECT_EQ(q->getAudioLinkState(&state), 0);
    EXPECT_EQ(state, 5);
}

TEST_F(DeviceQueriesTest, HeadsetTypeFromTheDeviceOrTheZtLayer) {
    make(std::vector<UsageDecl>{featureValue(0xC1)});
    value(0xC1, 4);
    int type = 0;
    EXPECT_EQ(q->getHeadsetType(&type), 0);
    EXPECT_EQ(type, 4);
    make(std::vector<UsageDecl>{});
    type = 9;
    EXPECT_EQ(q->getHeadsetType(&type), 5);
    EXPECT_EQ(type, 0);
    // The counter carries over from the first device, so a total of one proves that the fallback
    // was not asked while 0xC1 could answer.
    EXPECT_EQ(ztHeadsetTypeCalls, 1);
}

TEST_F(DeviceQueriesTest, FlagReads) {
    make(std::vector<UsageDecl>{featureButton(0xD0), featureButton(0x6D), featureButton(0xEF), featureButton(0x78),
                                featureButton(0x34), featureButton(0xC7)});
    bool docked = false, streaming = false, sync = false, plugged = false, bt = false;
    int location = 9;
    EXPECT_EQ(q->isHeadsetDocked(&docked), 0);
    // This flag is inverted: nothing has been set yet, so 0xD0 reads off, and that means docked.
    // Switching it on below turns the answer to false.
    EXPECT_TRUE(docked) << "docked while the usage reads off";
    for (uint16_t u : {0xD0, 0x6D, 0xEF, 0x78, 0x34, 0xC7}) value(u, 1);
    EXPECT_EQ(q->isHeadsetDocked(&docked), 0);
    EXPECT_FALSE(docked);
    EXPECT_EQ(q->getAudioStreaming(&streaming), 0);
    EXPECT_EQ(q->isVolumeSyncNeeded(&sync), 0);
    EXPECT_EQ(q->getHeadsetPlugged(&plugged), 0);
    EXPECT_EQ(q->getBTConnection(&bt), 0);
    EXPECT_EQ(q->getAudioLocation(&location), 0);
    EXPECT_TRUE(streaming && sync && plugged && bt);
    EXPECT_EQ(location, 1);
}

// Attributes are present here, so these calls answer 5. The same calls without attributes answer
// 1.
TEST_F(DeviceQueriesTest, MissingUsageIsUnsupported) {
    make(std::vector<UsageDecl>{});
    bool flag = true;
    int n = 9;
    EXPECT_EQ(q->isHeadsetDocked(&flag), 5);
    EXPECT_EQ(q->getAudioStreaming(&flag), 5);
    EXPECT_EQ(q->getBTConnection(&flag), 5);
    EXPECT_EQ(q->getAudioLocation(&n), 5);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(q->getHeadsetsInConference(&n), 5);
    EXPECT_EQ(q->getAudioLinkState(&n), 5);
    EXPECT_EQ(q->hold(0, true), 5);
    EXPECT_EQ(q->setInterfaceMixing(0, 1, true), 5);
    EXPECT_EQ(q->getHoldState(0, &flag), 5);
    EXPECT_EQ(q->isLineActive(0, &flag), 5);
    // The missing usage is noticed before the device is touched: no read or write was recorded.
    EXPECT_TRUE(host().events().empty());
}

// The operations whose lambda logs the missing attributes, and those that stay silent.
TEST_F(DeviceQueriesTest, StateOperationsWithoutAttributes) {
    make();
    bool flag = false;
    int n = 0;
    // The names are part of the expected log text, suffix included, so they have to match what the
    // library logs character by character.
    const std::vector<std::pair<std::string, std::function<int()>>> logged{
        {"getHeadsetsInConference::<lambda_74750c7f0fb80b6f229070da8b7439a6>", [&] { return q->getHeadsetsInConference(&n); }},
        {"getHeadsetType::<lambda_e013a8ec3b5f63987b25222a12d4ff27>", [&] { return q->getHeadsetType(&n); }},
        {"getAudioLinkState::<lambda_aa1b1a9ef723ca58cda702dd45b09e27>", [&] { return q->getAudioLinkState(&n); }},
        {"isHeadsetDocked::<lambda_7be24ada82da33c82d5810fb7ebf6a46>", [&] { return q->isHeadsetDocked(&flag); }},
        {"getAudioLocation::<lambda_0e157a7c5eef9fef6f416408f42d46d6>", [&] { return q->getAudioLocation(&n); }},
        {"getAudioStreaming::<lambda_e4f623abe15e0d0628d6dd64b3be7a67>", [&] { return q->getAudioStreaming(&flag); }},
        {"setInterfaceMixing::<lambda_3a4c3f17fb35d73a86cbc955136fa280>", [&] { return q->setInterfaceMixing(0, 1, true); }},
        {"isVolumeSyncNeeded::<lambda_d19e32c471b765f06a218765efdab278>", [&] { return q->isVolumeSyncNeeded(&flag); }},
        {"getHeadsetPlugged::<lambda_4860aaf8780a1f99cc760e2a8df8ff22>", [&] { return q->getHeadsetPlugged(&flag); }},
        {"getBTConnection::<lambda_f396d0c49e0093400da1a7f12e3b2e15>", [&] { return q->getBTConnection(&flag); }},
    };
    for (const auto& [name, call] : logged) {
        // Cleared for each call, so the single expected line cannot come from an earlier one.
        log.clear();
        EXPECT_EQ(call(), 1) << name;
        EXPECT_EQ(log.countMatching(2, kNoAttributes, "BaseHostCommand2::" + name + "::operator ()"), 1u) << name;
    }
    // These five return the same status 1 but must not log an error, unlike the ones in the table.
    log.clear();
    EXPECT_EQ(q->setDeviceMute(true), 1);
    EXPECT_EQ(q->setActiveLink(0, true), 1);
    EXPECT_EQ(q->isLineActive(0, &flag), 1);
    EXPECT_EQ(q->hold(0, true), 1);
    EXPECT_EQ(q->getHoldState(0, &flag), 1);
    EXPECT_EQ(errorLines(), 0u) << log.dump();
    EXPECT_EQ(q->isLineConnected(0, &flag), 5);
    EXPECT_EQ(q->isLineConnected(5, &flag), 3);
    EXPECT_EQ(q->isLineConnected(2, &flag), 1);
}

TEST_F(DeviceQueriesTest, NullOutputsAreIllegal) {
    // The usages exist for some of these calls, so the 3 comes from the null pointer and not from
    // a missing usage. The empty event list shows that it is checked before any device access.
    make(std::vector<UsageDecl>{featureValue(0x81), featureButton(0xD0)});
    EXPECT_EQ(q->getHeadsetsInConference(nullptr), 3);
    EXPECT_EQ(q->getHeadsetType(nullptr), 3);
    EXPECT_EQ(q->isLineActive(0, nullptr), 3);
    EXPECT_EQ(q->isLineConnected(2, nullptr), 3);
    EXPECT_EQ(q->getHoldState(0, nullptr), 3);
    EXPECT_EQ(q->getAudioLinkState(nullptr), 3);
    EXPECT_EQ(q->isHeadsetDocked(nullptr), 3);
    EXPECT_EQ(q->getAudioLocation(nullptr), 3);
    EXPECT_EQ(q->getAudioState(nullptr), 3);
    EXPECT_TRUE(host().events().empty());
}

TEST_F(DeviceQueriesTest, ActiveLinkWritesEveryUsageOfTheLine) {
    make(std::vector<UsageDecl>{outValue(0x47)});
    EXPECT_EQ(q->setActiveLink(0, true), 0);
    EXPECT_EQ(usageValues(writes()), (std::vector<std::pair<uint16_t, int>>{{0x47, 1}}));
    host().clearEvents();
    make(std::vector<UsageDecl>{outValue(0x50), outValue(0x46), outValue(0x54)});
    EXPECT_EQ(q->setActiveLink(2, false), 0);
    EXPECT_EQ(q->setActiveLink(1, true), 0);
    EXPECT_EQ(q->setActiveLink(0, true), 5);
    EXPECT_EQ(q->setActiveLink(3, true), 5);
    EXPECT_EQ(usageValues(writes()), (std::vector<std::pair<uint16_t, int>>{{0x50, 2}, {0x46, 2}, {0x54, 1}}));
}

TEST_F(DeviceQueriesTest, ActiveLinkAnswersTheLastWrite) {
    make(std::vector<UsageDecl>{outValue(0x52), outValue(0x47)});
    int sends = 0;
    host().onOutput = [&](HidReportType, const Bytes&) {
        // The failure is switched on from inside the first send, so it strikes the later write.
        // The answer is that write's status 7, not the first one's success.
        if (++sends == 1) host().failSlotWith(34, 7);
    };
    EXPECT_EQ(q->setActiveLink(0, true), 7);
    EXPECT_EQ(writes().size(), 2u) << "the second usage is written after the first";
}

TEST_F(DeviceQueriesTest, LineActiveFromLinkAndCompanion) {
    make(std::vector<UsageDecl>{featureValue(0x52), featureButton(0x4D)});
    bool active = true;
    // A link value of 2 means active, but only while the companion usage 0x4D reads on.
    value(0x52, 2);
    EXPECT_EQ(q->isLineActive(0, &active), 0);
    EXPECT_FALSE(active) << "companion off";
    value(0x4D, 1);
    EXPECT_EQ(q->isLineActive(0, &active), 0);
    EXPECT_TRUE(active);
    value(0x52, 1);
    EXPECT_EQ(q->isLineActive(0, &active), 0);
    EXPECT_FALSE(active);
    // Any answer here must be read with its starting value: 3 is neither 1 nor 2, so the call
    // succeeds without touching the output, and true stays true.
    value(0x52, 3);
    active = true;
    EXPECT_EQ(q->isLineActive(0, &active), 0);
    EXPECT_TRUE(active) << "other values leave it";
    // If the companion is not declared at all, the link value decides alone.
    make(std::vector<UsageDecl>{featureValue(0x52)});
    value(0x52, 2);
    active = false;
    EXPECT_EQ(q->isLineActive(0, &active), 0);
    EXPECT_TRUE(active) << "no companion usage";
    EXPECT_EQ(q->isLineActive(4, &active), 5);
}

// Each line reads its own link and companion usages: line 0 0x52 with 0x4D,
// line 2 0x50 with 0x4C; the other line's companion, off here, is not read.
TEST_F(DeviceQueriesTest, LineActiveReadsItsOwnCompanion) {
    struct LineUsage {
        int line;
        uint16_t link, companion, otherCompanion;
    };
    for (auto u : {LineUsage{0, 0x52, 0x4D, 0x4C}, LineUsage{2, 0x50, 0x4C, 0x4D}}) {
        make(std::vector<UsageDecl>{featureValue(u.link), featureButton(u.companion), featureButton(u.otherCompanion)});
        value(u.link, 2);
        value(u.companion, 1);
        value(u.otherCompanion, 0);
        bool active = false;
        EXPECT_EQ(q->isLineActive(u.line, &active), 0) << u.line;
        EXPECT_TRUE(active) << u.line;
        // Swapping the two companions while the link stays at 2 must flip the answer; reading the
        // wrong line's companion would give true here.
        value(u.companion, 0);
        value(u.otherCompanion, 1);
        EXPECT_EQ(q->isLineActive(u.line, &active), 0) << u.line;
        EXPECT_FALSE(active) << u.line;
    }
}

TEST_F(DeviceQueriesTest, LineActiveFromAnOnOffLink) {
    make(std::vector<UsageDecl>{featureButton(0x54)});
    bool active = false;
    value(0x54, 1);
    EXPECT_EQ(q->isLineActive(1, &active), 0);
    EXPECT_TRUE(active);
}

TEST_F(DeviceQueriesTest, HoldStateAndHold) {
    make(std::vector<UsageDecl>{featureButton(0x22), featureValue(0x24), outValue(0x26)});
    bool held = false;
    value(0x22, 1);
    EXPECT_EQ(q->getHoldState(1, &held), 0);
    EXPECT_TRUE(held);
    value(0x24, 1);
    EXPECT_EQ(q->getHoldState(0, &held), 0);
    EXPECT_TRUE(held);
    value(0x24, 2);
    EXPECT_EQ(q->getHoldState(0, &held), 0);
    EXPECT_FALSE(held);
    EXPECT_EQ(q->getHoldState(3, &held), 5);
    EXPECT_EQ(q->hold(2, true), 0);
    EXPECT_EQ(q->hold(2, false), 0);
    // Line numbers without a usage, negative ones included, are answered as unsupported and write
    // nothing.
    EXPECT_EQ(q->hold(-1, false), 5);
    EXPECT_EQ(usageValues(writes()), (std::vector<std::pair<uint16_t, int>>{{0x26, 1}, {0x26, 2}}));
}

TEST_F(DeviceQueriesTest, LineConnectedIsLineTwoOnly) {
    make(std::vector<UsageDecl>{featureButton(0x34)});
    bool connected = false;
    value(0x34, 1);
    EXPECT_EQ(q->isLineConnected(2, &connected), 0);
    EXPECT_TRUE(connected);
    EXPECT_EQ(q->isLineConnected(0, &connected), 5);
    EXPECT_EQ(q->isLineConnected(1, &connected), 5);
    EXPECT_EQ(q->isLineConnected(5, &connected), 3);
    make(std::vector<UsageDecl>{});
    EXPECT_EQ(q->isLineConnected(2, &connected), 3);
}

TEST_F(DeviceQueriesTest, InterfaceMixingPairs) {
    make(std::vector<UsageDecl>{outValue(0x79), outValue(0x7A), outValue(0x7B)});
    // An interface cannot be mixed with itself, and 3 is not a known interface; both give 5
    // although the three usages are declared.
    EXPECT_EQ(q->setInterfaceMixing(1, 1, true), 5);
    EXPECT_EQ(q->setInterfaceMixing(0, 3, true), 5);
    EXPECT_EQ(q->setInterfaceMixing(2, 0, false), 0);
    EXPECT_EQ(q->setInterfaceMixing(1, 0, true), 0);
    EXPECT_EQ(q->setInterfaceMixing(1, 2, true), 0);
    // The pair picks the usage and the flag picks the value, 1 for on and 2 for off: 2 with 0 is
    // 0x7B, 1 with 0 is 0x79 and 1 with 2 is 0x7A.
    EXPECT_EQ(usageValues(writes()), (std::vector<std::pair<uint16_t, int>>{{0x7B, 2}, {0x79, 1}, {0x7A, 1}}));
}

}  // namespace device_queries_test
