// IAdvanceSettingsExt's own settings, called by slot index as a host does:
// mute tone and volume tone (vendor usage, else the embedded ZT object), the
// settings that only a vendor usage carries (mute reminder, multiband
// expander, DECT density, base ringer volume: 5 without it; the audio-mix and
// soft-mute switches: 1 without it) and the reserved slots.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/log_texts.h"
#include "host_command_rig.h"
#include "support/slot_check.h"

namespace advance_settings_ext_test {

using namespace sim;

namespace {

using dmtest::kNoAttributes;

// What a slot's value is in the host's hands.
enum class Kind { Int, Word, Flag };

// One setting: the getter's and the setter's slot, its usage and how the
// getter tests it (feature button or value; the setter always tests an output value).
struct Setting {
    const char* name;
    long getSlot;
    long setSlot;
    uint16_t usage;
    Kind kind;
    bool buttonRead;
    int withoutUsage;  // status of both slots without the usage (-1: the ZT object answers)
};
void PrintTo(const Setting& s, std::ostream* os) { *os << s.name; }

const Setting kSettings[] = {
    {"MuteTone", 0, 1, 0x4E, Kind::Int, false, -1},
    {"VolumeTone", 2, 3, 0x69, Kind::Int, true, -1},
    {"MuteReminderInterval", 8, 9, 0x4F, Kind::Word, false, 5},
    {"MultiBandExpander", 12, 13, 0x53, Kind::Int, false, 5},
    {"DECTDensity", 14, 15, 0x5E, Kind::Int, false, 5},
    {"VOIPRxToPSTNMix", 25, 24, 0x55, Kind::Flag, true, 1},
    {"VOIPSoftMute", 27, 26, 0x38, Kind::Flag, true, 1},
    {"VOIPAudioToPSTNMix", 29, 28, 0x51, Kind::Flag, true, 1},
    {"BaseRingerVolume", 72, 73, 0xDF, Kind::Int, false, 5},
};

struct AdvanceSettingsExt : ::testing::Test, HostCommandRig {
    void make(std::vector<UsageDecl> usages, bool attributes = true) {
        HostCommandRig::make(std::move(usages), attributes);
        table = command;
    }
    // A device declaring the setting's usage for both directions.
    void makeWith(const Setting& s) {
        make({s.buttonRead ? featureButton(s.usage) : featureValue(s.usage), outValue(s.usage)});
    }
    void TearDown() override { release(); }

    // The getter by slot; value goes in and comes back as the host's variable holds it.
    int get(const Setting& s, long long& value) {
        switch (s.kind) {
            case Kind::Int: {
                int v = static_cast<int>(value);
                int status = (table->*slots::atIndex<int (IAdvanceSettingsExt::*)(int*)>(s.getSlot))(&v);
                value = v;
                return status;
            }
            case Kind::Word: {
                uint16_t v = static_cast<uint16_t>(value);
                int status = (table->*slots::atIndex<int (IAdvanceSettingsExt::*)(uint16_t*)>(s.getSlot))(&v);
                value = v;
                return status;
            }
            case Kind::Flag: break;
        }
        bool v = value != 0;
        int status = (table->*slots::atIndex<int (IAdvanceSettingsExt::*)(bool*)>(s.getSlot))(&v);
        value = v;
        return status;
    }
    int getNull(const Setting& s) {
        return (table->*slots::atIndex<int (IAdvanceSettingsExt::*)(void*)>(s.getSlot))(nullptr);
    }
    int set(const Setting& s, long long value) {
        switch (s.kind) {
            case Kind::Int:
                return (table->*slots::atIndex<int (IAdvanceSettingsExt::*)(int)>(s.setSlot))(static_cast<int>(value));
            case Kind::Word:
                return (table->*slots::atIndex<int (IAdvanceSettingsExt::*)(uint16_t)>(s.setSlot))(
                    static_cast<uint16_t>(value));
            case Kind::Flag: break;
        }
        return (table->*slots::atIndex<int (IAdvanceSettingsExt::*)(bool)>(s.setSlot))(value != 0);
    }

    IAdvanceSettingsExt* table = nullptr;
};

// ---- Reads: the device's value, the host's value, the status ----

struct Read {
    const char* name;
    Setting setting;
    int deviceValue;
    int status;
    long long hostValue;  // from 77 (a flag from false)
};
void PrintTo(const Read& r, std::ostream* os) { *os << r.name; }

struct AdvanceSettingsExtReads : AdvanceSettingsExt, ::testing::WithParamInterface<Read> {};

TEST_P(AdvanceSettingsExtReads, MapTheUsageValue) {
    const Read& r = GetParam();
    makeWith(r.setting);
    deviceValue(r.setting.usage, r.deviceValue);
    long long value = r.setting.kind == Kind::Flag ? 0 : 77;
    EXPECT_EQ(get(r.setting, value), r.status);
    EXPECT_EQ(value, r.hostValue);
    EXPECT_EQ(featureReads(), 1u);
    EXPECT_TRUE(recorder->calls.empty());
}

const Setting& setting(const char* name) {
    for (const auto& s : kSettings)
        if (std::string(s.name) == name) return s;
    throw std::invalid_argument(name);
}

INSTANTIATE_TEST_SUITE_P(
    AdvanceSettingsExt, AdvanceSettingsExtReads,
    ::testing::Values(
        // Host 0, 1, 2 are carried as 3, 2, 1; anything else leaves the host's value.
        Read{"MuteToneThreeIsZero", setting("MuteTone"), 3, 0, 0},
        Read{"MuteToneTwoIsOne", setting("MuteTone"), 2, 0, 1},
        Read{"MuteToneOneIsTwo", setting("MuteTone"), 1, 0, 2},
        Read{"MuteToneZeroLeavesTheValue", setting("MuteTone"), 0, 0, 77},
        Read{"MuteToneFourLeavesTheValue", setting("MuteTone"), 4, 0, 77},
        Read{"VolumeToneOnIsOne", setting("VolumeTone"), 1, 0, 1},
        Read{"VolumeToneOffIsTwo", setting("VolumeTone"), 0, 0, 2},
        Read{"ReminderThirtyOneIsZero", setting("MuteReminderInterval"), 31, 0, 0},
        Read{"ReminderThirty", setting("MuteReminderInterval"), 30, 0, 30},
        // Low 16 bits first, then the 31 rule.
        Read{"ReminderLowBitsOnly", setting("MuteReminderInterval"), 0x12345, 0, 0x2345},
        Read{"ReminderLowBitsThirtyOne", setting("MuteReminderInterval"), 0x1001F, 0, 0},
        Read{"MultiBandExpanderUnchanged", setting("MultiBandExpander"), 0x12345, 0, 0x12345},
        Read{"DECTDensityUnchanged", setting("DECTDensity"), -3, 0, -3},
        Read{"RxToPSTNMixOn", setting("VOIPRxToPSTNMix"), 1, 0, 1},
        Read{"SoftMuteOn", setting("VOIPSoftMute"), 1, 0, 1},
        Read{"AudioToPSTNMixOn", setting("VOIPAudioToPSTNMix"), 1, 0, 1},
        Read{"BaseRingerVolumeUnchanged", setting("BaseRingerVolume"), 0x10203, 0, 0x10203}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Writes: the host's value, the value on the output usage ----

struct Write {
    const char* name;
    Setting setting;
    long long hostValue;
    int sent;
};
void PrintTo(const Write& w, std::ostream* os) { *os << w.name; }

struct AdvanceSettingsExtWrites : AdvanceSettingsExt, ::testing::WithParamInterface<Write> {};

TEST_P(AdvanceSettingsExtWrites, SendTheUsageValue) {
    const Write& w = GetParam();
    makeWith(w.setting);
    EXPECT_EQ(set(w.setting, w.hostValue), 0);
    EXPECT_EQ(written(w.setting.usage), std::vector<int>{w.sent});
    EXPECT_TRUE(recorder->calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    AdvanceSettingsExt, AdvanceSettingsExtWrites,
    ::testing::Values(
        Write{"MuteToneZeroIsThree", setting("MuteTone"), 0, 3},
        Write{"MuteToneOneIsTwo", setting("MuteTone"), 1, 2},
        Write{"MuteToneTwoIsOne", setting("MuteTone"), 2, 1},
        Write{"MuteToneSevenIsZero", setting("MuteTone"), 7, 0},
        Write{"MuteToneNegativeIsZero", setting("MuteTone"), -1, 0},
        Write{"VolumeToneUnchanged", setting("VolumeTone"), 2, 2},
        Write{"VolumeToneFiveUnchanged", setting("VolumeTone"), 5, 5},
        Write{"ReminderZeroIsThirtyOne", setting("MuteReminderInterval"), 0, 31},
        Write{"ReminderUnchanged", setting("MuteReminderInterval"), 45, 45},
        Write{"ReminderWidest", setting("MuteReminderInterval"), 0xFFFF, 0xFFFF},
        Write{"MultiBandExpanderUnchanged", setting("MultiBandExpander"), -7, -7},
        Write{"DECTDensityUnchanged", setting("DECTDensity"), 0x10001, 0x10001},
        Write{"RxToPSTNMixOnIsOne", setting("VOIPRxToPSTNMix"), 1, 1},
        Write{"RxToPSTNMixOffIsTwo", setting("VOIPRxToPSTNMix"), 0, 2},
        Write{"SoftMuteOnIsOne", setting("VOIPSoftMute"), 1, 1},
        Write{"SoftMuteOffIsTwo", setting("VOIPSoftMute"), 0, 2},
        Write{"AudioToPSTNMixOnIsOne", setting("VOIPAudioToPSTNMix"), 1, 1},
        Write{"AudioToPSTNMixOffIsTwo", setting("VOIPAudioToPSTNMix"), 0, 2},
        Write{"BaseRingerVolumeUnchanged", setting("BaseRingerVolume"), 9, 9}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Rules of every setting ----

struct AdvanceSettingsExtEverySetting : AdvanceSettingsExt, ::testing::WithParamInterface<Setting> {};

// The getter tests a feature usage, the setter an output value: a device with
// only the other report's usage takes the setting's way without its usage.
TEST_P(AdvanceSettingsExtEverySetting, WithoutItsUsageTheZtObjectOrItsStatus) {
    const Setting& s = GetParam();
    make({outValue(s.usage)});  // not the getter's report
    recorder->result = 6;
    long long value = s.kind == Kind::Flag ? 1 : 77;
    const int got = get(s, value);
    make({s.buttonRead ? featureButton(s.usage) : featureValue(s.usage)});  // not the setter's report
    recorder->result = 6;
    const int put = set(s, s.kind == Kind::Flag ? 1 : 2);
    EXPECT_TRUE(written(s.usage).empty());
    EXPECT_EQ(featureReads(), 0u);
    if (s.withoutUsage >= 0) {
        EXPECT_EQ(got, s.withoutUsage);
        EXPECT_EQ(put, s.withoutUsage);
        EXPECT_EQ(value, s.kind == Kind::Flag ? 1 : 77);
        EXPECT_TRUE(recorder->calls.empty());
        return;
    }
    // The ZT short forms address the base itself, with the host's value.
    EXPECT_EQ(got, 6);
    EXPECT_EQ(put, 6);
    const std::string op = s.name;
    EXPECT_EQ(recorder->calls, (std::vector<RecordedCall>{{"set" + op, {valueArg(2)}}}));
}

// The ZT getter gets the host's own pointer.
TEST_F(AdvanceSettingsExt, ZtGettersWriteThroughTheHostsPointer) {
    make({});
    int tone = 77, volume = 77;
    EXPECT_EQ(table->getMuteTone(&tone), 0);
    EXPECT_EQ(table->getVolumeTone(&volume), 0);
    EXPECT_EQ(recorder->calls, (std::vector<RecordedCall>{{"getMuteTone", {pointerArg(&tone)}},
                                                          {"getVolumeTone", {pointerArg(&volume)}}}));
    EXPECT_EQ(tone, 77);
    EXPECT_EQ(volume, 0);  // the volume tone's preset
}

TEST_P(AdvanceSettingsExtEverySetting, WithoutAttributesOneLineEachAndOne) {
    const Setting& s = GetParam();
    make({}, false);
    long long value = s.kind == Kind::Flag ? 1 : 77;
    const int got = get(s, value);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(value, s.kind == Kind::Flag ? 1 : (s.getSlot == 2 ? 0 : 77));  // only the volume tone presets
    EXPECT_EQ(set(s, 1), 1);
    EXPECT_TRUE(recorder->calls.empty());
    const std::string getBody = std::string("BaseHostCommand2::get") + s.name + "::<lambda_";
    const std::string setBody = std::string("BaseHostCommand2::set") + s.name + "::<lambda_";
    size_t gets = 0, sets = 0;
    for (const auto& l : log.lines()) {
        if (l.level != 2) continue;
        EXPECT_EQ(l.message, kNoAttributes);
        if (l.function.rfind(getBody, 0) == 0) ++gets;
        if (l.function.rfind(setBody, 0) == 0) ++sets;
    }
    EXPECT_EQ(gets, 1u) << log.dump();
    EXPECT_EQ(sets, 1u) << log.dump();
    EXPECT_EQ(linesAtLevel(log, 2), 2u);
}

// A failed read leaves the host's variable, except for the volume tone's
// preset 0 and the base ringer volume, which stores the word it read into (0).
TEST_P(AdvanceSettingsExtEverySetting, FailedReadPassesTheHostStatus) {
    const Setting& s = GetParam();
    makeWith(s);
    device->hid->failSlotWith(39, 8);  // readFeature: the host's 8 reaches the caller as 5
    long long value = s.kind == Kind::Flag ? 1 : 77;
    EXPECT_EQ(get(s, value), 5);
    long long expected = s.kind == Kind::Flag ? 1 : 77;
    if (s.getSlot == 2 || s.getSlot == 72) expected = 0;
    EXPECT_EQ(value, expected);
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_P(AdvanceSettingsExtEverySetting, NullOutputIsRefusedUnread) {
    const Setting& s = GetParam();
    makeWith(s);
    EXPECT_EQ(getNull(s), 3);
    EXPECT_EQ(featureReads(), 0u);
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_P(AdvanceSettingsExtEverySetting, TracedUnderItsName) {
    const Setting& s = GetParam();
    makeWith(s);
    long long value = 0;
    get(s, value);
    set(s, 1);
    for (const std::string& fn : {std::string("BaseHostCommand2::get") + s.name,
                                  std::string("BaseHostCommand2::set") + s.name}) {
        EXPECT_EQ(log.countMatching(6, "entry", fn), 1u) << fn;
        EXPECT_EQ(log.countMatching(5, "exit ", fn), 1u) << fn;
    }
}

INSTANTIATE_TEST_SUITE_P(AdvanceSettingsExt, AdvanceSettingsExtEverySetting, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The device's usages belong to their own settings ----

// Every usage declared, each with its own value: each slot reads and writes only its own.
TEST_F(AdvanceSettingsExt, EachSlotReachesItsOwnUsage) {
    std::vector<UsageDecl> usages;
    for (const auto& s : kSettings) {
        usages.push_back(s.buttonRead ? featureButton(s.usage) : featureValue(s.usage));
        usages.push_back(outValue(s.usage));
    }
    make(usages);
    for (const auto& s : kSettings) deviceValue(s.usage, s.buttonRead ? 1 : 0x100 + s.usage);
    for (const auto& s : kSettings) {
        device->hid->clearEvents();
        long long value = 0;
        EXPECT_EQ(get(s, value), 0) << s.name;
        const auto reads = eventsOf(*device->hid, ReportEvent::ReadFeature);
        EXPECT_EQ(reads.size(), 1u) << s.name;
        if (s.kind != Kind::Flag && !s.buttonRead && s.getSlot != 0) {
            EXPECT_EQ(value, 0x100 + s.usage) << s.name;
        }
        EXPECT_EQ(set(s, 2), 0) << s.name;
        const auto writes = eventsOf(*device->hid, ReportEvent::SetValue);
        ASSERT_EQ(writes.size(), 1u) << s.name;
        EXPECT_EQ(writes[0].usage, s.usage) << s.name;
    }
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(AdvanceSettingsExt, ExceptionInTheZtObjectBecomesItsCode) {
    make({});
    recorder->throwCode = 4;
    int value = 77;
    EXPECT_EQ(table->getMuteTone(&value), 4);
    EXPECT_EQ(table->setMuteTone(1), 4);
    EXPECT_EQ(table->getVolumeTone(&value), 4);
    EXPECT_EQ(table->setVolumeTone(1), 4);
}

TEST_F(AdvanceSettingsExt, ReservedSlotsAnswerNineUntouched) {
    make({featureValue(0x4E), outValue(0x4E)});
    for (long slot = 4; slot <= 7; ++slot)
        EXPECT_EQ((table->*slots::atIndex<int (IAdvanceSettingsExt::*)(int)>(slot))(1), 9) << slot;
    EXPECT_TRUE(device->hid->events().empty());
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace

}  // namespace advance_settings_ext_test
