// The settings facade: vendor usage when the device declares it in the report
// of the direction, the embedded ZT object's slot otherwise, rule by rule over
// the rows of IDeviceSettings.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "fake_device_settings.h"
#include "frame/exports.h"
#include "hostcommand/host_command.h"
#include "hostcommand/settings_facade.h"
#include "sim/log_recorder.h"
#include "sim/vendor_usages.h"
#include "slot_check.h"

using namespace sim;
using dm::FlagSetting;
using dm::IntSetting;
using dm::kVendorPage;
namespace facade = dm::facade;

namespace {

// Drives one settings facade placed between a simulated vendor device and a fake ZT settings
// object, and checks for each call which side it reached, the status it gave, the value left
// behind and the lines logged. Tables of rows feed parameterised suites on a shared fixture: a
// test first builds its device with make or makeWith, then calls get or set, then inspects the
// fake's recorded calls and the device's events. The last tests leave the fixture: they run the
// slots of the real host-command object by index and check the two encoding functions directly.
const char* const kNoAttributes = "DeviceAttributes are not initialized";

// One row of either value type, driven through the same calls.
struct Row {
    const char* name;
    // A row carries one of i and f, the other staying null. The accessors below test i and
    // otherwise dereference f, so a row with neither would crash.
    const IntSetting* i = nullptr;
    const FlagSetting* f = nullptr;

    uint16_t usage() const { return i ? i->usage : f->usage; }
    dm::VendorForm form() const { return i ? i->form : f->form; }
    long long preset() const { return i ? i->preset : f->preset; }
    const char* getName() const { return i ? i->getName : f->getName; }
    const char* getLambda() const { return i ? i->getLambda : f->getLambda; }
    const char* setName() const { return i ? i->setName : f->setName; }
    // May be null: the tests then expect the setter's error line under setName instead.
    const char* setLambda() const { return i ? i->setLambda : f->setLambda; }
    bool button() const { return form() == dm::VendorForm::FlagButton; }
};
// GoogleTest finds this by argument lookup and prints the row's name in a failure instead of its
// raw bytes.
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

// The row keeps the address of s, so s has to outlive the table the row goes into.
Row intRow(const char* name, const IntSetting& s) { return {name, &s, nullptr}; }
Row flagRow(const char* name, const FlagSetting& s) { return {name, nullptr, &s}; }

// The order counts: EachOwnSlotRunsItsRow picks rows by position, for example kEnumerations[10]
// for PowerMode. Add new rows at the end, or adjust the indices there.
const Row kEnumerations[] = {
    intRow("VOIPRing", facade::VOIPRing),
    intRow("VOIPRingVolume", facade::VOIPRingVolume),
    intRow("PSTNRing", facade::PSTNRing),
    intRow("PSTNRingVolume", facade::PSTNRingVolume),
    intRow("MobileRing", facade::MobileRing),
    intRow("MobileRingVolume", facade::MobileRingVolume),
    intRow("MuteTone", facade::MuteTone),
    intRow("ToneVolume", facade::ToneVolume),
    intRow("MuteToneVolume", facade::MuteToneVolume),
    intRow("ActiveCallRing", facade::ActiveCallRing),
    intRow("PowerMode", facade::PowerMode),
    intRow("PhoneLine", facade::PhoneLine),
};
const Row kBandwidths[] = {
    intRow("VOIPBandwidth", facade::VOIPBandwidth),
    intRow("PSTNBandwidth", facade::PSTNBandwidth),
    intRow("MobileBandwidth", facade::MobileBandwidth),
};
const Row kToneControls[] = {
    intRow("VOIPToneControl", facade::VOIPToneControl),
    intRow("PSTNToneControl", facade::PSTNToneControl),
};
// Also picked by position in EachOwnSlotRunsItsRow, where kFlags[4] has to stay ACLPollingEnabled.
const Row kFlags[] = {
    flagRow("OTAEnabled", facade::OTAEnabled),
    flagRow("QuickraiseEnabled", facade::QuickraiseEnabled),
    flagRow("BTInterfaceEnabled", facade::BTInterfaceEnabled),
    flagRow("BTAutoConnectEnabled", facade::BTAutoConnectEnabled),
    flagRow("ACLPollingEnabled", facade::ACLPollingEnabled),
    flagRow("BTVoiceCommandEnabled", facade::BTVoiceCommandEnabled),
    flagRow("A2DPEnabled", facade::A2DPEnabled),
};

std::vector<Row> allRows() {
    std::vector<Row> rows;
    // The arrays differ in length and so in type; as spans they fit one initializer list. Together
    // they give 12 + 3 + 2 + 7 = 24 rows.
    for (auto table : {std::span<const Row>(kEnumerations), std::span<const Row>(kBandwidths),
                       std::span<const Row>(kToneControls), std::span<const Row>(kFlags)})
        rows.insert(rows.end(), table.begin(), table.end());
    return rows;
}

class FacadeTest : public ::testing::TestWithParam<Row> {
protected:
    // A device declaring the row's usage in the given reports.
    void make(std::vector<UsageDecl> usages, bool attach = true) {
        device = std::make_unique<VendorDevice>(std::move(usages));
        // Without this step hid has no attributes, which is the state behind the kNoAttributes
        // error line.
        if (attach) hid.attach(device->attributes());
    }
    void makeWith(bool feature, bool output) {
        std::vector<UsageDecl> usages;
        const auto& r = GetParam();
        // Only the feature side depends on the row's form. The output side is a value usage even
        // for a flag that is read as a button.
        if (feature) usages.push_back(r.button() ? featureButton(r.usage()) : featureValue(r.usage()));
        if (output) usages.push_back(outValue(r.usage()));
        make(usages);
    }
    // Needs make or makeWith first, since device is null until then.
    TestHid& host() { return *device->hid; }

    // The getter's status; the host's variable afterwards in value.
    int get(long long& value, long long initial = 77) {
        // What value holds on entry is not used: the facade sees a local that starts at initial.
        // The default 77 is no row's preset, so an int variable the facade never wrote shows up.
        const auto& r = GetParam();
        if (r.i) {
            int v = static_cast<int>(initial);
            int s = facade.get(*r.i, &v);
            value = v;
            return s;
        }
        // A nonzero initial becomes true. As the flags' preset is 0, a preset that was really
        // written shows as a change to false.
        bool v = initial != 0;
        int s = facade.get(*r.f, &v);
        value = v;
        return s;
    }
    // The setting's type selects the overload, so nullptr becomes an int pointer in one branch and
    // a bool pointer in the other.
    int getNull() { return GetParam().i ? facade.get(*GetParam().i, nullptr) : facade.get(*GetParam().f, nullptr); }
    int set(long long value) {
        const auto& r = GetParam();
        return r.i ? facade.set(*r.i, static_cast<int>(value)) : facade.set(*r.f, value != 0);
    }
    void deviceValue(int v) { host().setDeviceValue(kVendorPage, GetParam().usage(), v); }
    // The values written to the row's output usage.
    std::vector<int> written() {
        std::vector<int> out;
        // Filtered by report type and usage, so an empty result speaks for this row's output usage
        // only; sentReports covers whole reports.
        for (const auto& e : eventsOf(host(), ReportEvent::SetValue))
            if (e.type == HID_REPORT_OUTPUT && e.usage == GetParam().usage()) out.push_back(e.value);
        return out;
    }
    // Builds the name the fake records, such as "get" + "VOIPRing" = "getVOIPRing". Row names must
    // therefore match the slot names exactly.
    std::string slot(const char* prefix) {
        std::string name = GetParam().name;
        return prefix + name;
    }

    LogRecorder log;
    // Declared before hid, so it is destroyed after it: hid has been given this device's
    // attributes.
    std::unique_ptr<VendorDevice> device;
    dm::HidUsage hid;
    FakeDeviceSettings zt;
    // Built before make attaches the device, so the tests rely on the facade working on this very
    // hid and zt, not on copies. Both must stay declared above it.
    dm::SettingsFacade facade{hid, zt};
};

// Becomes part of the test's name, so row names must be unique within a suite and hold only
// characters GoogleTest accepts there.
std::string rowName(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

// ---- Rules every row follows ----

using EveryRow = FacadeTest;

// The getter asks for the usage in a feature report only: an output usage
// alone sends it to the ZT slot, with the host's own pointer.
TEST_P(EveryRow, GetterWithoutFeatureUsageIsTheZtSlots) {
    makeWith(false, true);
    // No other test here expects status 6, so getting it back shows that the fake's result was
    // passed through.
    zt.result = 6;
    long long value = 0;
    EXPECT_EQ(get(value), 6);
    ASSERT_EQ(zt.calls.size(), 1u);
    EXPECT_EQ(zt.calls[0].slot, slot("get"));
    EXPECT_NE(zt.calls[0].pointer, nullptr);
    EXPECT_EQ(value, GetParam().i ? 42 : 1);  // what the ZT slot wrote
    EXPECT_TRUE(eventsOf(host(), ReportEvent::ReadFeature).empty());
}

TEST_P(EveryRow, SetterWithoutOutputUsageIsTheZtSlots) {
    makeWith(true, false);
    zt.result = 6;
    EXPECT_EQ(set(1), 6);
    ASSERT_EQ(zt.calls.size(), 1u);
    EXPECT_EQ(zt.calls[0].slot, slot("set"));
    EXPECT_EQ(zt.calls[0].value, 1);
    EXPECT_TRUE(written().empty());
}

TEST_P(EveryRow, WithoutAttributesOneErrorLineAndNoZt) {
    // The device exists but is not attached. This is a different case from an attached device
    // without the usage, which goes to the ZT slot.
    make({}, false);
    long long value = 0;
    EXPECT_EQ(get(value), 1);
    EXPECT_EQ(value, GetParam().preset());
    EXPECT_EQ(set(1), 1);
    EXPECT_TRUE(zt.calls.empty());
    const char* setLines = GetParam().setLambda() ? GetParam().setLambda() : GetParam().setName();
    EXPECT_EQ(log.countMatching(2, kNoAttributes, GetParam().getLambda()), 1u) << log.dump();
    EXPECT_EQ(log.countMatching(2, kNoAttributes, setLines), 1u) << log.dump();
    // One line from the getter and one from the setter: the total rules out further errors under
    // other function names.
    EXPECT_EQ(linesAtLevel(log, 2), 2u);
}

TEST_P(EveryRow, FailedVendorReadKeepsThePreset) {
    makeWith(true, true);
    host().failSlotWith(39, 8);  // readFeature: the host's 8 reaches the caller as 5
    long long value = 0;
    // Starts from 55, which is no preset, so finding the preset afterwards proves that the getter
    // stored it before or despite the failed read.
    EXPECT_EQ(get(value, 55), 5);
    EXPECT_EQ(value, GetParam().preset());
    EXPECT_TRUE(zt.calls.empty());
}

TEST_P(EveryRow, NullHostPointerIsRefused) {
    makeWith(true, true);
    // The feature usage is declared, so a read would be possible; the refusal with 3 has to come
    // before the device or the ZT slot is touched.
    EXPECT_EQ(getNull(), 3);
    EXPECT_TRUE(zt.calls.empty());
    EXPECT_TRUE(eventsOf(host(), ReportEvent::ReadFeature).empty());
}

TEST_P(EveryRow, TracedUnderTheSlotsName) {
    makeWith(true, true);
    long long value = 0;
    get(value);
    set(1);
    for (const char* fn : {GetParam().getName(), GetParam().setName()}) {
        EXPECT_EQ(log.countMatching(6, "entry", fn), 1u) << fn;
        EXPECT_EQ(log.countMatching(5, "exit ", fn), 1u) << fn;
    }
}

INSTANTIATE_TEST_SUITE_P(Facade, EveryRow, ::testing::ValuesIn(allRows()), rowName);

// ---- Enumerations: host = device - 1, device = host + 1, in 64 bits wrapped to 32 ----

using Enumeration = FacadeTest;

TEST_P(Enumeration, ReadIsTheValueMinusOne) {
    makeWith(true, false);
    // The last pair is the wrap: INT_MIN - 1 is -2147483649 in 64 bits, and its low 32 bits read
    // as 2147483647, INT_MAX. A device 0 gives -1 with status 0, not an error.
    for (auto [device, host] : {std::pair{2, 1}, {0, -1}, {1, 0}, {INT_MIN, INT_MAX}}) {
        deviceValue(device);
        long long value = 0;
        EXPECT_EQ(get(value), 0) << device;
        EXPECT_EQ(value, host) << device;
    }
}

TEST_P(Enumeration, WriteIsTheValuePlusOne) {
    makeWith(false, true);
    // INT_MAX + 1 is 2147483648 in 64 bits, which becomes INT_MIN in 32. The host's -1 is written
    // as 0.
    for (int v : {1, -1, INT_MAX}) EXPECT_EQ(set(v), 0) << v;
    EXPECT_EQ(written(), (std::vector<int>{2, 0, INT_MIN}));
    EXPECT_TRUE(zt.calls.empty());
}

// The ZT path takes the host's value as it is.
TEST_P(Enumeration, ZtPathPassesTheValueUnchanged) {
    // With neither usage declared the setter has only the ZT slot. Here 0 stays 0, unlike the
    // bandwidths, and INT_MAX does not wrap.
    makeWith(false, false);
    EXPECT_EQ(set(0), 0);
    EXPECT_EQ(set(INT_MAX), 0);
    ASSERT_EQ(zt.calls.size(), 2u);
    EXPECT_EQ(zt.calls[0].value, 0);
    EXPECT_EQ(zt.calls[1].value, INT_MAX);
}

INSTANTIATE_TEST_SUITE_P(Facade, Enumeration, ::testing::ValuesIn(kEnumerations), rowName);

// What a getter leaves in the host's variable when it reads nothing (the
// behaviour is EveryRow's; these are the values).
TEST(FacadePresets, PhoneLineAndToneControlThreeBandwidthsOneTheRestZero) {
    for (const auto& r : allRows()) {
        const std::string name = r.name;
        // PhoneLine is compared whole, the others by a part of their name. ToneVolume and MuteTone
        // do not contain "ToneControl", so they fall through to 0.
        const long long expected = name == "PhoneLine" || name.find("ToneControl") != std::string::npos ? 3
                                   : name.find("Bandwidth") != std::string::npos                       ? 1
                                                                                                      : 0;
        EXPECT_EQ(r.preset(), expected) << name;
    }
}

// ---- Plain values: the bandwidths ----

using Bandwidth = FacadeTest;

TEST_P(Bandwidth, VendorValuesPassUnchanged) {
    makeWith(true, true);
    deviceValue(7);
    long long value = 0;
    EXPECT_EQ(get(value), 0);
    EXPECT_EQ(value, 7);
    // A host 0 is written as 0 here; the replacement by 1 must not leak into the vendor path.
    EXPECT_EQ(set(0), 0);
    EXPECT_EQ(set(5), 0);
    EXPECT_EQ(written(), (std::vector<int>{0, 5}));
}

// Only the ZT path sends 1 for a host 0.
TEST_P(Bandwidth, ZtPathSendsOneForZero) {
    // Declares the feature usage only, which leaves the setter without an output usage and sends
    // it to the ZT slot.
    makeWith(true, false);
    EXPECT_EQ(set(0), 0);
    EXPECT_EQ(set(5), 0);
    ASSERT_EQ(zt.calls.size(), 2u);
    EXPECT_EQ(zt.calls[0].value, 1);
    EXPECT_EQ(zt.calls[1].value, 5);
}

INSTANTIATE_TEST_SUITE_P(Facade, Bandwidth, ::testing::ValuesIn(kBandwidths), rowName);

// ---- Tone control: the vendor usage does not carry it ----

using ToneControl = FacadeTest;

TEST_P(ToneControl, VendorReadAnswers9AndLeavesThree) {
    makeWith(true, true);
    // The device holds 2, so the 3 found afterwards is the preset and not the value read.
    deviceValue(2);
    long long value = 0;
    EXPECT_EQ(get(value), 9);
    EXPECT_EQ(value, 3);
    // The usage is still read once before 9 is returned: the refusal follows the read and does not
    // replace it.
    EXPECT_EQ(eventsOf(host(), ReportEvent::ReadFeature).size(), 1u);
    EXPECT_TRUE(zt.calls.empty());
}

TEST_P(ToneControl, VendorWriteAnswers9AndWritesNothing) {
    makeWith(true, true);
    EXPECT_EQ(set(4), 9);
    EXPECT_TRUE(written().empty());
    // Stronger than the line above: no report of any kind left the host.
    EXPECT_TRUE(sentReports(host()).empty());
    EXPECT_TRUE(zt.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Facade, ToneControl, ::testing::ValuesIn(kToneControls), rowName);

// ---- Flags: written 1 on, 2 off; read by their form ----

using Flag = FacadeTest;

TEST_P(Flag, WrittenOneForOnTwoForOff) {
    makeWith(false, true);
    EXPECT_EQ(set(1), 0);
    // Off has its own code, 2. Writing 0 for it would break the expected {1, 2}.
    EXPECT_EQ(set(0), 0);
    EXPECT_EQ(written(), (std::vector<int>{1, 2}));
}

// A button-read flag asks for a button usage; a value usage of the same id
// leaves it to the ZT slot, and the other way round.
TEST_P(Flag, FeatureTestMatchesTheForm) {
    const auto& r = GetParam();
    // Declares the right usage id in the opposite form, so a lookup by id alone would find it and
    // never reach the ZT slot.
    make({r.button() ? featureValue(r.usage()) : featureButton(r.usage())});
    long long value = 0;
    get(value);
    ASSERT_EQ(zt.calls.size(), 1u);
    EXPECT_EQ(zt.calls[0].slot, slot("get"));
}

INSTANTIATE_TEST_SUITE_P(Facade, Flag, ::testing::ValuesIn(kFlags), rowName);

// The expected reading, on, serves twice: FlagRead also starts the host's variable from its
// opposite.
struct FlagReadCase {
    const char* name;
    Row row;
    int deviceValue;
    bool on;
};
void PrintTo(const FlagReadCase& c, std::ostream* os) { *os << c.name; }

// A device value of 2 separates the two value forms: QuickraiseEnabled takes any nonzero value
// tried here as on, while BTInterfaceEnabled takes 1 as on and reads 2 as off.
const FlagReadCase kFlagReads[] = {
    {"ButtonOn", flagRow("OTAEnabled", facade::OTAEnabled), 1, true},
    {"ButtonOff", flagRow("A2DPEnabled", facade::A2DPEnabled), 0, false},
    {"NonZeroTwoIsOn", flagRow("QuickraiseEnabled", facade::QuickraiseEnabled), 2, true},
    {"NonZeroZeroIsOff", flagRow("QuickraiseEnabled", facade::QuickraiseEnabled), 0, false},
    {"OneIsOn", flagRow("BTInterfaceEnabled", facade::BTInterfaceEnabled), 1, true},
    {"OneZeroIsOff", flagRow("BTInterfaceEnabled", facade::BTInterfaceEnabled), 0, false},
    {"OneTwoIsOff", flagRow("BTInterfaceEnabled", facade::BTInterfaceEnabled), 2, false},
};

// Takes a FlagReadCase as parameter, not a Row, so it cannot share FacadeTest and each test builds
// its own device, hid and facade.
class FlagRead : public ::testing::TestWithParam<FlagReadCase> {};

TEST_P(FlagRead, StatusZeroAndTheFormsReading) {
    const auto& c = GetParam();
    VendorDevice device({c.row.button() ? featureButton(c.row.usage()) : featureValue(c.row.usage())});
    dm::HidUsage hid;
    hid.attach(device.attributes());
    FakeDeviceSettings zt;
    dm::SettingsFacade facade(hid, zt);
    device.hid->setDeviceValue(kVendorPage, c.row.usage(), c.deviceValue);
    // Starting from the opposite makes the check below fail if the getter returns 0 without
    // writing.
    bool on = !c.on;
    EXPECT_EQ(facade.get(*c.row.f, &on), 0);
    EXPECT_EQ(on, c.on);
    EXPECT_TRUE(zt.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Facade, FlagRead, ::testing::ValuesIn(kFlagReads),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The host-command object's slots ----

// Each own slot of IDeviceSettings runs its row: without device attributes the
// line it logs names the row's getter or setter.
TEST(FacadeSlots, EachOwnSlotRunsItsRow) {
    struct SlotPair {
        long get;
        Row row;
    };
    // Each number is the getter's index in IDeviceSettings, its setter being the next one:
    // ACLPollingEnabled is read at 55 and set at 56. All 24 rows appear once. Inserting or moving
    // a virtual method in the interface shifts these numbers.
    const SlotPair pairs[] = {
        {0, kEnumerations[0]},  {2, kBandwidths[0]},   {4, kEnumerations[1]},  {6, kToneControls[0]},
        {8, kEnumerations[2]},  {10, kBandwidths[1]},  {12, kEnumerations[3]}, {14, kToneControls[1]},
        {16, kEnumerations[4]}, {18, kBandwidths[2]},  {20, kEnumerations[5]}, {22, kEnumerations[6]},
        {24, kEnumerations[7]}, {26, kEnumerations[8]}, {28, kEnumerations[9]}, {36, kFlags[0]},
        {38, kFlags[1]},        {40, kEnumerations[10]}, {48, kEnumerations[11]}, {50, kFlags[2]},
        {52, kFlags[3]},        {55, kFlags[4]},       {57, kFlags[5]},        {62, kFlags[6]},
    };
    LogRecorder log;  // outlives the host command's worker thread
    VendorDevice device({});
    // Set before the object is created, so that it comes up without attributes and every slot
    // below ends in the same error line.
    device.device.failAttributes = true;
    IHostCommandDisposable* command = GetHostCommand(&device.device);
    ASSERT_NE(command, nullptr);
    // A cast across to another interface of the same object. It gives null if the object lacks
    // that interface, and it adds nothing to release: only command is released.
    auto* table = dynamic_cast<IDeviceSettings*>(command);
    ASSERT_NE(table, nullptr);
    for (const auto& p : pairs) {
        // Leaves only the current pair's lines for the exact comparison below.
        log.clear();
        int value = 0;
        bool on = false;
        // The member pointer's type has to match the slot, int* for an enumeration and bool* for a
        // flag, because the index alone says nothing about the signature.
        const int got = p.row.i ? (table->*slots::atIndex<int (IDeviceSettings::*)(int*)>(p.get))(&value)
                                : (table->*slots::atIndex<int (IDeviceSettings::*)(bool*)>(p.get))(&on);
        const int set = p.row.i ? (table->*slots::atIndex<int (IDeviceSettings::*)(int)>(p.get + 1))(1)
                                : (table->*slots::atIndex<int (IDeviceSettings::*)(bool)>(p.get + 1))(true);
        EXPECT_EQ(got, 1) << p.row.name;
        EXPECT_EQ(set, 1) << p.row.name;
        const char* setLine = p.row.setLambda() ? p.row.setLambda() : p.row.setName();
        // The object's worker thread traces too; only the slots' own lines count.
        std::vector<LogLine> lines;
        for (const auto& l : log.lines())
            if (l.function.rfind("BaseHostCommand2::", 0) == 0) lines.push_back(l);
        // Compares the complete sequence, so an index that reaches a neighbouring slot fails by
        // its function name even though the status would be 1 as well.
        EXPECT_EQ(lines, (std::vector<LogLine>{{6, "entry", p.row.getName(), "<>"},
                                                     {2, kNoAttributes, p.row.getLambda(), "<>"},
                                                     {5, "exit ", p.row.getName(), "<>"},
                                                     {6, "entry", p.row.setName(), "<>"},
                                                     {2, kNoAttributes, setLine, "<>"},
                                                     {5, "exit ", p.row.setName(), "<>"}}))
            << p.row.name;
    }
    command->Release();
}

// ---- The encodings themselves ----

TEST(FacadeEncoding, EnumerationsWrapInsteadOfOverflowing) {
    // The functions undo each other even at the edge: INT_MIN becomes INT_MAX and returns to
    // INT_MIN, just as 0 becomes -1 and returns to 0.
    EXPECT_EQ(dm::hostEnumeration(INT_MIN), INT_MAX);
    EXPECT_EQ(dm::deviceEnumeration(INT_MAX), INT_MIN);
    EXPECT_EQ(dm::hostEnumeration(0), -1);
    EXPECT_EQ(dm::deviceEnumeration(-1), 0);
}

}  // namespace
