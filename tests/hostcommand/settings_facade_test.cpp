// The settings facade: vendor usage when the device declares it in the report
// of the direction, the embedded ZT object's slot otherwise, rule by rule over
// the rows of IDeviceSettings.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "support/fake_device_settings.h"
#include "support/log_texts.h"
#include "frame/exports.h"
#include "hostcommand/host_command.h"
#include "hostcommand/settings_facade.h"
#include "sim/host/recording_log.h"
#include "sim/host/vendor_usages.h"
#include "support/slot_check.h"

namespace settings_facade_test {

using namespace sim;
using dm::FlagSetting;
using dm::IntSetting;
using dm::kVendorPage;
namespace facade = dm::facade;

namespace {

using dmtest::kNoAttributes;
using Form = dm::VendorForm;

// One own setting of IDeviceSettings as the table of the facade gives it: the
// getter's slot (the setter is the next), the usage on page 0xFFA2, the form,
// the preset and whether the setter's body runs in the exception net. The
// production row is only the handle the facade is called with.
struct Row {
    // Doubles as the parameterised test's name, the stem of the ZT slot names ("get" or "set" in
    // front) and the stem of the trace names, so it must match the accessor's spelling exactly.
    const char* name;
    // Position of the getter in the IDeviceSettings table. The setter is called at getSlot + 1, so
    // VOIPRing with 0 is read through slot 0 and written through slot 1.
    long getSlot;
    uint16_t usage;
    Form form;
    // What the host's variable holds when the vendor read does not deliver a value. The failure
    // tests start from a different number, so they also show that the getter overwrites the
    // variable.
    int preset;
    // Decides which function name the setter's missing-attributes line carries: a lambda inside
    // the setter when true, the setter itself when false.
    bool setterInNet;
    // Exactly one of i and f is set, and the test helpers choose the int or the bool overload by
    // testing i. Both point at the facade's own objects, so copying a Row copies no setting.
    const IntSetting* i = nullptr;
    const FlagSetting* f = nullptr;

    // Only this form is declared as a button usage in the feature report. The other flag forms are
    // declared as value usages, like the integers.
    bool button() const { return form == Form::FlagButton; }
    std::string getName() const { return std::string("BaseHostCommand2::get") + name; }
    std::string setName() const { return std::string("BaseHostCommand2::set") + name; }
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

Row intRow(const char* name, long slot, uint16_t usage, Form form, int preset, bool setterInNet,
           const IntSetting& s) {
    return {name, slot, usage, form, preset, setterInNet, &s, nullptr};
}
// Flags share a preset of 0, which is off, and their setters all log from inside a lambda, so
// neither is a parameter here.
Row flagRow(const char* name, long slot, uint16_t usage, Form form, const FlagSetting& s) {
    return {name, slot, usage, form, 0, true, nullptr, &s};
}

constexpr bool kInNet = true, kDirect = false;

// The setters differ in where they log: the ring and mute-tone rows marked kInNet do so from a
// lambda, the others directly. PhoneLine is the one row here whose preset is 3 instead of 0.
const Row kEnumerations[] = {
    intRow("VOIPRing", 0, 0xE4, Form::Enumeration, 0, kInNet, facade::VOIPRing),
    intRow("VOIPRingVolume", 4, 0x93, Form::Enumeration, 0, kDirect, facade::VOIPRingVolume),
    intRow("PSTNRing", 8, 0xE3, Form::Enumeration, 0, kInNet, facade::PSTNRing),
    intRow("PSTNRingVolume", 12, 0x92, Form::Enumeration, 0, kDirect, facade::PSTNRingVolume),
    intRow("MobileRing", 16, 0xE5, Form::Enumeration, 0, kInNet, facade::MobileRing),
    intRow("MobileRingVolume", 20, 0x99, Form::Enumeration, 0, kDirect, facade::MobileRingVolume),
    intRow("MuteTone", 22, 0xE6, Form::Enumeration, 0, kInNet, facade::MuteTone),
    intRow("ToneVolume", 24, 0x91, Form::Enumeration, 0, kDirect, facade::ToneVolume),
    intRow("MuteToneVolume", 26, 0x94, Form::Enumeration, 0, kDirect, facade::MuteToneVolume),
    intRow("ActiveCallRing", 28, 0x9F, Form::Enumeration, 0, kDirect, facade::ActiveCallRing),
    intRow("PowerMode", 40, 0xA6, Form::Enumeration, 0, kDirect, facade::PowerMode),
    intRow("PhoneLine", 48, 0xC3, Form::Enumeration, 3, kDirect, facade::PhoneLine),
};
const Row kBandwidths[] = {
    intRow("VOIPBandwidth", 2, 0x59, Form::Plain, 1, kDirect, facade::VOIPBandwidth),
    intRow("PSTNBandwidth", 10, 0x58, Form::Plain, 1, kDirect, facade::PSTNBandwidth),
    intRow("MobileBandwidth", 18, 0x5A, Form::Plain, 1, kDirect, facade::MobileBandwidth),
};
const Row kToneControls[] = {
    intRow("VOIPToneControl", 6, 0xA8, Form::ToneControl, 3, kDirect, facade::VOIPToneControl),
    intRow("PSTNToneControl", 14, 0xA7, Form::ToneControl, 3, kDirect, facade::PSTNToneControl),
};
// kFlagReads picks rows from this table by index (0, 1, 2 and 6). Inserting or reordering rows
// changes which form those cases exercise.
const Row kFlags[] = {
    flagRow("OTAEnabled", 36, 0xA4, Form::FlagButton, facade::OTAEnabled),
    flagRow("QuickraiseEnabled", 38, 0xA2, Form::FlagNonZero, facade::QuickraiseEnabled),
    flagRow("BTInterfaceEnabled", 50, 0xCB, Form::FlagOne, facade::BTInterfaceEnabled),
    flagRow("BTAutoConnectEnabled", 52, 0xCC, Form::FlagButton, facade::BTAutoConnectEnabled),
    flagRow("ACLPollingEnabled", 55, 0xC8, Form::FlagButton, facade::ACLPollingEnabled),
    flagRow("BTVoiceCommandEnabled", 57, 0xCD, Form::FlagButton, facade::BTVoiceCommandEnabled),
    flagRow("A2DPEnabled", 62, 0x41, Form::FlagButton, facade::A2DPEnabled),
};

std::vector<Row> allRows() {
    std::vector<Row> rows;
    // The tables have different lengths and so different array types; wrapping each in a span
    // gives the loop one element type.
    for (auto table : {std::span<const Row>(kEnumerations), std::span<const Row>(kBandwidths),
                       std::span<const Row>(kToneControls), std::span<const Row>(kFlags)})
        rows.insert(rows.end(), table.begin(), table.end());
    return rows;
}

// A lambda body's trace name: its method's name, "::<lambda_", 32 hexadecimal
// digits and ">::operator ()".
bool isLambdaOf(const std::string& function, const std::string& method) {
    const std::string head = method + "::<lambda_", tail = ">::operator ()";
    // Checking the exact length first keeps the compare at head.size() + 32 and the digit loop
    // inside the string, and rules out extra text at either end.
    if (function.size() != head.size() + 32 + tail.size()) return false;
    if (function.compare(0, head.size(), head) != 0) return false;
    if (function.compare(head.size() + 32, tail.size(), tail) != 0) return false;
    // The digits differ from lambda to lambda, so only their kind is checked. The cast matters
    // because isxdigit is undefined for a negative char.
    for (size_t k = head.size(); k < head.size() + 32; ++k)
        if (!std::isxdigit(static_cast<unsigned char>(function[k]))) return false;
    return true;
}

// Where the missing-attributes line of a getter or setter is logged.
bool namesGetBody(const Row& r, const std::string& function) { return isLambdaOf(function, r.getName()); }
// A setter outside the net must log under exactly its own name; a lambda name is not accepted for
// it, nor the plain name for one inside the net.
bool namesSetBody(const Row& r, const std::string& function) {
    return r.setterInNet ? isLambdaOf(function, r.setName()) : function == r.setName();
}

// Counts only level 2 lines with the missing-attributes text whose function satisfies the
// predicate, so a getter's line and a setter's line can be counted apart in the same log.
size_t noAttributeLines(const RecordingLog& log, const std::function<bool(const std::string&)>& where) {
    size_t n = 0;
    for (const auto& l : log.lines())
        if (l.level == 2 && l.message == kNoAttributes && where(l.function)) ++n;
    return n;
}

// Runs one Row against a facade over a simulated vendor device and a fake ZT table. A test calls
// make or makeWith first, since host() dereferences the device they create. It then uses get, set
// and getNull, which hide whether the row is an integer or a flag, and checks the device's events
// and zt.calls to see which path was taken.
class FacadeTest : public ::testing::TestWithParam<Row> {
protected:
    // A device declaring the row's usage in the given reports.
    void make(std::vector<UsageDecl> usages, bool attach = true) {
        device = std::make_unique<VendorDevice>(std::move(usages));
        // Without the attach the usage object has no attributes, which is a different case from a
        // device that has them but lacks the usage: the first is an error, the second goes to the
        // ZT slot.
        if (attach) hid.attach(device->attributes());
    }
    void makeWith(bool feature, bool output) {
        std::vector<UsageDecl> usages;
        const auto& r = GetParam();
        // The feature usage must be of the kind the row's form asks for, or the getter would go to
        // the ZT slot. The output usage below is a value usage for every form, flags included.
        if (feature) usages.push_back(r.button() ? featureButton(r.usage) : featureValue(r.usage));
        if (output) usages.push_back(outValue(r.usage));
        make(usages);
    }
    TestHid& host() { return *device->hid; }

    // The getter's status; the host's variable afterwards in value.
    int get(long long& value, long long initial = 77) {
        const auto& r = GetParam();
        if (r.i) {
            // The default of 77 is none of the presets, so a getter that leaves the variable alone
            // is noticed.
            int v = static_cast<int>(initial);
            int s = facade.get(*r.i, &v);
            value = v;
            return s;
        }
        // Any non-zero initial value starts a flag as on. With the defaults it therefore starts
        // opposite to its preset of off.
        bool v = initial != 0;
        int s = facade.get(*r.f, &v);
        value = v;
        return s;
    }
    int getNull() { return GetParam().i ? facade.get(*GetParam().i, nullptr) : facade.get(*GetParam().f, nullptr); }
    // For a flag any non-zero value means on, so set(1) is usable for every row.
    int set(long long value) {
        const auto& r = GetParam();
        return r.i ? facade.set(*r.i, static_cast<int>(value)) : facade.set(*r.f, value != 0);
    }
    void deviceValue(int v) { host().setDeviceValue(kVendorPage, GetParam().usage, v); }
    // The values written to the row's output usage.
    std::vector<int> written() {
        std::vector<int> out;
        // Looks at output reports and this row's usage only, in the order the events were
        // recorded, so the tests can compare whole sequences of writes.
        for (const auto& e : eventsOf(host(), ReportEvent::SetValue))
            if (e.type == HID_REPORT_OUTPUT && e.usage == GetParam().usage) out.push_back(e.value);
        return out;
    }
    std::string slot(const char* prefix) {
        std::string name = GetParam().name;
        return prefix + name;
    }

    // Declared first and so destroyed last, after the facade and the device that may still log to
    // it.
    RecordingLog log;
    std::unique_ptr<VendorDevice> device;
    dm::HidUsage hid;
    FakeDeviceSettings zt;
    // Built before a test attaches the device or sets zt.result. Both changes must still reach it,
    // so it has to work on these very objects, and it is declared after them to be destroyed
    // before them.
    dm::SettingsFacade facade{hid, zt};
};

std::string rowName(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

// ---- Rules every row follows ----

using EveryRow = FacadeTest;

// The getter asks for the usage in a feature report only: an output usage
// alone sends it to the ZT slot, with the host's own pointer.
using SettingsFacadeEveryRow = EveryRow;

// The status 6 set on the fake must come back unchanged, and no feature read may be attempted on
// the device.
TEST_P(SettingsFacadeEveryRow, GetterWithoutFeatureUsageIsTheZtSlots) {
    makeWith(false, true);
    zt.result = 6;
    long long value = 0;
    EXPECT_EQ(get(value), 6);
    ASSERT_EQ(zt.calls.size(), 1u);
    EXPECT_EQ(zt.calls[0].slot, slot("get"));
    EXPECT_NE(zt.calls[0].pointer, nullptr);
    EXPECT_EQ(value, GetParam().i ? 42 : 1);  // what the ZT slot wrote
    EXPECT_TRUE(eventsOf(host(), ReportEvent::ReadFeature).empty());
}

// The value 1 is used because each form passes it to the ZT slot as 1. A 0 would not do for the
// bandwidth rows, where the ZT path turns it into 1.
TEST_P(SettingsFacadeEveryRow, SetterWithoutOutputUsageIsTheZtSlots) {
    makeWith(true, false);
    zt.result = 6;
    EXPECT_EQ(set(1), 6);
    ASSERT_EQ(zt.calls.size(), 1u);
    EXPECT_EQ(zt.calls[0].slot, slot("set"));
    EXPECT_EQ(zt.calls[0].value, 1);
    EXPECT_TRUE(written().empty());
}

// Missing attributes are an error with status 1 and not a reason to try the ZT slot. The getter
// still replaces the initial 77 with the preset.
TEST_P(SettingsFacadeEveryRow, WithoutAttributesOneErrorLineAndNoZt) {
    make({}, false);
    long long value = 0;
    EXPECT_EQ(get(value), 1);
    EXPECT_EQ(value, GetParam().preset);
    EXPECT_EQ(set(1), 1);
    EXPECT_TRUE(zt.calls.empty());
    const Row& r = GetParam();
    EXPECT_EQ(noAttributeLines(log, [&](const std::string& fn) { return namesGetBody(r, fn); }), 1u) << log.dump();
    EXPECT_EQ(noAttributeLines(log, [&](const std::string& fn) { return namesSetBody(r, fn); }), 1u) << log.dump();
    // Together with the two counts above, this shows that the getter and the setter add no other
    // error line.
    EXPECT_EQ(linesAtLevel(log, 2), 2u);
}

// Once the vendor usage is declared, a failed read does not fall back to ZT. Tone-control rows
// answer 5 here as well, so the read failure takes precedence over the 9 they give after a
// successful read.
TEST_P(SettingsFacadeEveryRow, FailedVendorReadKeepsThePreset) {
    makeWith(true, true);
    host().failSlotWith(39, 8);  // readFeature: the host's 8 reaches the caller as 5
    long long value = 0;
    EXPECT_EQ(get(value, 55), 5);
    EXPECT_EQ(value, GetParam().preset);
    EXPECT_TRUE(zt.calls.empty());
}

// The pointer is checked before the path is used: the status is 3, with neither a feature read nor
// a ZT call.
TEST_P(SettingsFacadeEveryRow, NullHostPointerIsRefused) {
    makeWith(true, true);
    EXPECT_EQ(getNull(), 3);
    EXPECT_TRUE(zt.calls.empty());
    EXPECT_TRUE(eventsOf(host(), ReportEvent::ReadFeature).empty());
}

// The statuses are ignored because tone control answers 9 even on a working device. Entry and exit
// must be traced once for each call whatever the outcome.
TEST_P(SettingsFacadeEveryRow, TracedUnderTheSlotsName) {
    makeWith(true, true);
    long long value = 0;
    get(value);
    set(1);
    for (const std::string& fn : {GetParam().getName(), GetParam().setName()}) {
        EXPECT_EQ(log.countMatching(6, "entry", fn), 1u) << fn;
        EXPECT_EQ(log.countMatching(5, "exit ", fn), 1u) << fn;
    }
}

INSTANTIATE_TEST_SUITE_P(SettingsFacade, SettingsFacadeEveryRow, ::testing::ValuesIn(allRows()), rowName);

// ---- Enumerations: host = device - 1, device = host + 1, in 64 bits wrapped to 32 ----

using Enumeration = FacadeTest;

using SettingsFacadeEnumeration = Enumeration;

TEST_P(SettingsFacadeEnumeration, ReadIsTheValueMinusOne) {
    makeWith(true, false);
    // The names bound here hide the fixture's device and host() inside the loop; deviceValue still
    // works on the members. A device value of 0 is not an error: it reads as -1 with status 0.
    // INT_MIN - 1 wraps to INT_MAX.
    for (auto [device, host] : {std::pair{2, 1}, {0, -1}, {1, 0}, {INT_MIN, INT_MAX}}) {
        deviceValue(device);
        long long value = 0;
        EXPECT_EQ(get(value), 0) << device;
        EXPECT_EQ(value, host) << device;
    }
}

TEST_P(SettingsFacadeEnumeration, WriteIsTheValuePlusOne) {
    makeWith(false, true);
    // An output usage alone is enough for the vendor path. The three values are written as 2, 0
    // and, by wrapping, INT_MIN.
    for (int v : {1, -1, INT_MAX}) EXPECT_EQ(set(v), 0) << v;
    EXPECT_EQ(written(), (std::vector<int>{2, 0, INT_MIN}));
    EXPECT_TRUE(zt.calls.empty());
}

// The ZT path takes the host's value as it is.
TEST_P(SettingsFacadeEnumeration, ZtPathPassesTheValueUnchanged) {
    // With no usage declared the offset of one must not be applied: 0 stays 0, and INT_MAX does
    // not wrap.
    makeWith(false, false);
    EXPECT_EQ(set(0), 0);
    EXPECT_EQ(set(INT_MAX), 0);
    ASSERT_EQ(zt.calls.size(), 2u);
    EXPECT_EQ(zt.calls[0].value, 0);
    EXPECT_EQ(zt.calls[1].value, INT_MAX);
}

INSTANTIATE_TEST_SUITE_P(SettingsFacade, SettingsFacadeEnumeration, ::testing::ValuesIn(kEnumerations), rowName);

// ---- Plain values: the bandwidths ----

using Bandwidth = FacadeTest;

using SettingsFacadeBandwidth = Bandwidth;

TEST_P(SettingsFacadeBandwidth, VendorValuesPassUnchanged) {
    makeWith(true, true);
    deviceValue(7);
    long long value = 0;
    EXPECT_EQ(get(value), 0);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(set(0), 0);
    EXPECT_EQ(set(5), 0);
    // 0x12345 needs more than 16 bits, so a write that cut the value to two bytes would show.
    EXPECT_EQ(set(0x12345), 0);
    EXPECT_EQ(written(), (std::vector<int>{0, 5, 0x12345}));
}

// Only the ZT path sends 1 for a host 0.
TEST_P(SettingsFacadeBandwidth, ZtPathSendsOneForZero) {
    // The feature usage is declared but the output usage is not, so the setter goes to the ZT
    // slot. There 0 becomes 1, while 5 passes as it is.
    makeWith(true, false);
    EXPECT_EQ(set(0), 0);
    EXPECT_EQ(set(5), 0);
    ASSERT_EQ(zt.calls.size(), 2u);
    EXPECT_EQ(zt.calls[0].value, 1);
    EXPECT_EQ(zt.calls[1].value, 5);
}

INSTANTIATE_TEST_SUITE_P(SettingsFacade, SettingsFacadeBandwidth, ::testing::ValuesIn(kBandwidths), rowName);

// ---- Tone control: the vendor usage does not carry it ----

using ToneControl = FacadeTest;

using SettingsFacadeToneControl = ToneControl;

// The device is read once and its 2 is discarded: the host gets status 9 and the preset 3. The
// declared usage still keeps the call away from the ZT slot.
TEST_P(SettingsFacadeToneControl, VendorReadAnswers9AndLeavesThree) {
    makeWith(true, true);
    deviceValue(2);
    long long value = 0;
    EXPECT_EQ(get(value), 9);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(eventsOf(host(), ReportEvent::ReadFeature).size(), 1u);
    EXPECT_TRUE(zt.calls.empty());
}

// The refusal comes before anything is put in a report, so there is neither a set value nor a sent
// report.
TEST_P(SettingsFacadeToneControl, VendorWriteAnswers9AndWritesNothing) {
    makeWith(true, true);
    EXPECT_EQ(set(4), 9);
    EXPECT_TRUE(written().empty());
    EXPECT_TRUE(sentReports(host()).empty());
    EXPECT_TRUE(zt.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(SettingsFacade, SettingsFacadeToneControl, ::testing::ValuesIn(kToneControls), rowName);

// ---- Flags: written 1 on, 2 off; read by their form ----

using Flag = FacadeTest;

using SettingsFacadeFlag = Flag;

// The form affects reading only. A flag read as non-zero or as exactly one is written 1 or 2 just
// like a button flag.
TEST_P(SettingsFacadeFlag, WrittenOneForOnTwoForOff) {
    makeWith(false, true);
    EXPECT_EQ(set(1), 0);
    EXPECT_EQ(set(0), 0);
    EXPECT_EQ(written(), (std::vector<int>{1, 2}));
}

// A button-read flag asks for a button usage; a value usage of the same id
// leaves it to the ZT slot, and the other way round.
TEST_P(SettingsFacadeFlag, FeatureTestMatchesTheForm) {
    const auto& r = GetParam();
    // Declares the opposite kind under the right id. OTAEnabled, for example, reads 0xA4 as a
    // button, so a value usage 0xA4 does not count and its getter goes to the ZT slot.
    make({r.button() ? featureValue(r.usage) : featureButton(r.usage)});
    long long value = 0;
    get(value);
    ASSERT_EQ(zt.calls.size(), 1u);
    EXPECT_EQ(zt.calls[0].slot, slot("get"));
}

INSTANTIATE_TEST_SUITE_P(SettingsFacade, SettingsFacadeFlag, ::testing::ValuesIn(kFlags), rowName);

struct FlagReadCase {
    const char* name;
    // A copy of the table's row, so kFlags must be defined above this list and be initialised
    // before it.
    Row row;
    int deviceValue;
    bool on;
};
void PrintTo(const FlagReadCase& c, std::ostream* os) { *os << c.name; }

// A device value of 2 separates the two value forms: it is on for FlagNonZero (row 1) and off for
// FlagOne (row 2). Rows 0 and 6 are button flags.
const FlagReadCase kFlagReads[] = {
    {"ButtonOn", kFlags[0], 1, true},
    {"ButtonOff", kFlags[6], 0, false},
    {"NonZeroTwoIsOn", kFlags[1], 2, true},
    {"NonZeroZeroIsOff", kFlags[1], 0, false},
    {"OneIsOn", kFlags[2], 1, true},
    {"OneZeroIsOff", kFlags[2], 0, false},
    {"OneTwoIsOff", kFlags[2], 2, false},
};

// Takes a FlagReadCase as its parameter, so it cannot use FacadeTest, whose parameter is a Row.
// The test builds its own device and facade.
class SettingsFacadeFlagRead : public ::testing::TestWithParam<FlagReadCase> {};

TEST_P(SettingsFacadeFlagRead, StatusZeroAndTheFormsReading) {
    const auto& c = GetParam();
    VendorDevice device({c.row.button() ? featureButton(c.row.usage) : featureValue(c.row.usage)});
    dm::HidUsage hid;
    hid.attach(device.attributes());
    FakeDeviceSettings zt;
    dm::SettingsFacade facade(hid, zt);
    device.hid->setDeviceValue(kVendorPage, c.row.usage, c.deviceValue);
    // Starts as the opposite of the expected result, so a getter that returns 0 without writing
    // fails the next check.
    bool on = !c.on;
    EXPECT_EQ(facade.get(*c.row.f, &on), 0);
    EXPECT_EQ(on, c.on);
    EXPECT_TRUE(zt.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(SettingsFacade, SettingsFacadeFlagRead, ::testing::ValuesIn(kFlagReads),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The host-command object's slots ----

struct SlotCalls {
    // Borrowed from the host-command object, so it must not be used after that object's Release.
    IDeviceSettings* table;
    // The getter's status; what it wrote in value (flags as 0 or 1).
    int get(const Row& r, long long& value) const {
        // The slot is called by its index, with no check of its signature. The row must therefore
        // hold the right kind of setting: int* for integer rows, bool* for flags.
        if (r.i) {
            int v = 77;
            const int s = (table->*slots::atIndex<int (IDeviceSettings::*)(int*)>(r.getSlot))(&v);
            value = v;
            return s;
        }
        bool on = false;
        const int s = (table->*slots::atIndex<int (IDeviceSettings::*)(bool*)>(r.getSlot))(&on);
        value = on;
        return s;
    }
    int set(const Row& r, int value) const {
        return r.i ? (table->*slots::atIndex<int (IDeviceSettings::*)(int)>(r.getSlot + 1))(value)
                   : (table->*slots::atIndex<int (IDeviceSettings::*)(bool)>(r.getSlot + 1))(value != 0);
    }
};

// Each own slot of IDeviceSettings runs its row: without device attributes the
// lines it logs name the row's getter and setter and their bodies.
TEST(SettingsFacadeSlots, EachOwnSlotRunsItsRow) {
    RecordingLog log;  // outlives the host command's worker thread
    VendorDevice device({});
    // Set before the object is created, so that the host command never gets attributes and every
    // slot ends in its error line.
    device.device.failAttributes = true;
    IHostCommandDisposable* command = GetHostCommand(&device.device);
    ASSERT_NE(command, nullptr);
    SlotCalls calls{dynamic_cast<IDeviceSettings*>(command)};
    ASSERT_NE(calls.table, nullptr);
    for (const auto& r : allRows()) {
        // Cleared for each row, so the six lines checked below belong to this row's getter and
        // setter alone.
        log.clear();
        long long value = 0;
        EXPECT_EQ(calls.get(r, value), 1) << r.name;
        EXPECT_EQ(value, r.preset) << r.name;
        EXPECT_EQ(calls.set(r, 1), 1) << r.name;
        // The object's worker thread traces too; only the slots' own lines count.
        std::vector<LogLine> lines;
        // rfind with position 0 matches only at the start of the name, making this a prefix test.
        for (const auto& l : log.lines())
            if (l.function.rfind("BaseHostCommand2::", 0) == 0) lines.push_back(l);
        ASSERT_EQ(lines.size(), 6u) << r.name << "\n" << log.dump();
        EXPECT_EQ(lines[0], (LogLine{6, "entry", r.getName(), "<>"})) << r.name;
        EXPECT_EQ(lines[1].level, 2) << r.name;
        EXPECT_EQ(lines[1].message, kNoAttributes) << r.name;
        EXPECT_TRUE(namesGetBody(r, lines[1].function)) << lines[1].function;
        EXPECT_EQ(lines[2], (LogLine{5, "exit ", r.getName(), "<>"})) << r.name;
        EXPECT_EQ(lines[3], (LogLine{6, "entry", r.setName(), "<>"})) << r.name;
        EXPECT_EQ(lines[4].level, 2) << r.name;
        EXPECT_EQ(lines[4].message, kNoAttributes) << r.name;
        EXPECT_TRUE(namesSetBody(r, lines[4].function)) << lines[4].function;
        EXPECT_EQ(lines[5], (LogLine{5, "exit ", r.setName(), "<>"})) << r.name;
    }
    // Releases the object while the device and the log it was using are still alive; both are
    // locals destroyed after this.
    command->Release();
}

// The same slots on a device that declares every usage of the table: each
// reads and writes its own usage, by its own form.
TEST(SettingsFacadeSlots, EachOwnSlotReadsAndWritesItsUsage) {
    RecordingLog log;
    std::vector<UsageDecl> usages;
    for (const auto& r : allRows()) {
        // Two declarations for each row, so that both directions take the vendor path: the feature
        // usage in the kind its form needs, and the output usage as a value.
        usages.push_back(r.button() ? featureButton(r.usage) : featureValue(r.usage));
        usages.push_back(outValue(r.usage));
    }
    VendorDevice device(usages);
    IHostCommandDisposable* command = GetHostCommand(&device.device);
    ASSERT_NE(command, nullptr);
    SlotCalls calls{dynamic_cast<IDeviceSettings*>(command)};
    ASSERT_NE(calls.table, nullptr);
    for (const auto& r : allRows()) {
        // A distinct value per usage, wider than a byte, so a slot reading a
        // neighbour's usage or cutting the value shows.
        const int deviceValue = r.button() ? 1 : 0x10000 + r.usage;
        device.hid->setDeviceValue(kVendorPage, r.usage, deviceValue);
        // The device keeps its events across rows, so this count marks where the current row's
        // writes begin.
        const size_t before = eventsOf(*device.hid, ReportEvent::SetValue).size();
        long long value = 0;
        const int got = calls.get(r, value);
        // The base differs from the one used for reading, so a value left over from the read
        // cannot pass as the written one. For VOIPRing (0xE4) the device holds 0x100E4 and the
        // host reads 0x100E3; the host then sets 0x200E4 and the device gets 0x200E5.
        const int set = calls.set(r, 0x20000 + r.usage);
        std::vector<std::pair<uint16_t, int>> written;
        const auto events = eventsOf(*device.hid, ReportEvent::SetValue);
        // Usages are kept with the values and not filtered by row, so a setter that wrote a
        // neighbour's usage, or wrote twice, would fail the comparison.
        for (size_t k = before; k < events.size(); ++k)
            if (events[k].type == HID_REPORT_OUTPUT) written.emplace_back(events[k].usage, events[k].value);
        using W = std::vector<std::pair<uint16_t, int>>;
        switch (r.form) {
            case Form::Enumeration:
                EXPECT_EQ(got, 0) << r.name;
                EXPECT_EQ(value, deviceValue - 1) << r.name;
                EXPECT_EQ(set, 0) << r.name;
                EXPECT_EQ(written, (W{{r.usage, 0x20000 + r.usage + 1}})) << r.name;
                break;
            case Form::Plain:
                EXPECT_EQ(got, 0) << r.name;
                EXPECT_EQ(value, deviceValue) << r.name;
                EXPECT_EQ(set, 0) << r.name;
                EXPECT_EQ(written, (W{{r.usage, 0x20000 + r.usage}})) << r.name;
                break;
            // The status 9 and the preset 3 apply although the usage is declared in both reports,
            // and nothing is written.
            case Form::ToneControl:
                EXPECT_EQ(got, 9) << r.name;
                EXPECT_EQ(value, 3) << r.name;
                EXPECT_EQ(set, 9) << r.name;
                EXPECT_EQ(written, W{}) << r.name;
                break;
            default:  // flags: all read on here, written 1 for on
                EXPECT_EQ(got, 0) << r.name;
                // BTInterfaceEnabled holds 0x100CB, which is not 1, so FlagOne reads it as off.
                // QuickraiseEnabled's 0x100A2 is non-zero and so on, and button flags were given
                // 1.
                EXPECT_EQ(value, r.form == Form::FlagOne ? 0 : 1) << r.name;
                EXPECT_EQ(set, 0) << r.name;
                EXPECT_EQ(written, (W{{r.usage, 1}})) << r.name;
                break;
        }
    }
    command->Release();
}

// ---- The encodings themselves ----

TEST(SettingsFacadeEncoding, EnumerationsWrapInsteadOfOverflowing) {
    EXPECT_EQ(dm::hostEnumeration(INT_MIN), INT_MAX);
    EXPECT_EQ(dm::deviceEnumeration(INT_MAX), INT_MIN);
    EXPECT_EQ(dm::hostEnumeration(0), -1);
    EXPECT_EQ(dm::deviceEnumeration(-1), 0);
}

}  // namespace

}  // namespace settings_facade_test
