// MOC call control through the host-command object of GetHostCommand, called
// through its IMOCCommand and IMOCCommandExt tables, against the test host's
// reports: the output reports sent (report id, then each declared usage of
// the report in order) and the results of each reply kind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/log_texts.h"
#include "frame/dllwrap.h"
#include "hostcommand/host_command.h"
#include "sim/host/recording_log.h"
#include "sim/host/test_manager.h"
#include "sim/host/vendor_usages.h"

namespace moc_call_control_test {

using namespace sim;

namespace {

using dmtest::kNoAttributes;
using sim::kReadFeatureSlot;
using sim::kSendSlot;

// moc and mocExt are two interface views of the one object behind command; they own nothing, and
// only command is released.
struct MocCallControlCommands : ::testing::Test {
    // Can be called several times in a test, each time with a new device. The old command is
    // released first, because it was built on the device that is about to be replaced. With
    // attributes false, the device fails to supply its attributes.
    void make(std::vector<UsageDecl> usages, bool attributes = true) {
        release();
        device = std::make_unique<VendorDevice>(std::move(usages));
        device->device.failAttributes = !attributes;
        device->device.manager = &manager;
        // Built only after failAttributes and manager are set, so that the command finds the
        // device in its final state from the start.
        command = new DLLwrap<BaseHostCommand2>(&device->device);
        moc = command;
        mocExt = command;
        // Drops the lines logged during construction, so that counts cover only the calls of the
        // test.
        log.clear();
    }
    void TearDown() override { release(); }
    // Clearing the pointer makes a second call harmless, as both make and TearDown come through
    // here.
    void release() {
        if (command) command->Release();
        command = nullptr;
    }
    // The sent output reports cut to their first n bytes.
    std::vector<Bytes> sent(size_t n) const {
        std::vector<Bytes> out;
        for (auto b : sentReports(*device->hid)) {
            // b is a copy, so the recorded reports keep their full length.
            b.resize(n);
            out.push_back(b);
        }
        return out;
    }
    size_t featureReads() const { return eventsOf(*device->hid, ReportEvent::ReadFeature).size(); }

    RecordingLog log;
    TestDeviceManager manager;
    std::unique_ptr<VendorDevice> device;
    BaseHostCommand2* command = nullptr;
    IMOCCommand* moc = nullptr;
    IMOCCommandExt* mocExt = nullptr;
};

// ---- Output values ----

TEST_F(MocCallControlCommands, HookAndForceHookWriteOneOrTwo) {
    // Off is written as 2 and not as 0: with report id 3, true sends {3, 1, 0} and false sends {3,
    // 2, 0}. ForceHook sends the same bytes as Hook.
    make({outValue(0xD2, 3)});
    EXPECT_EQ(moc->Hook(true), 0);
    EXPECT_EQ(moc->Hook(false), 0);
    EXPECT_EQ(moc->ForceHook(true), 0);
    EXPECT_EQ(moc->ForceHook(false), 0);
    EXPECT_EQ(sent(3), (std::vector<Bytes>{{3, 1, 0}, {3, 2, 0}, {3, 1, 0}, {3, 2, 0}}));
}

// The usage must be declared as a value; the same number declared as a button counts as missing
// and answers 5. Without attributes the answer is 1, and nothing is logged.
TEST_F(MocCallControlCommands, HookWithoutItsUsageOrAttributes) {
    make({outButton(0xD2)});  // a button, not a value
    EXPECT_EQ(moc->Hook(true), 5);
    EXPECT_EQ(moc->ForceHook(false), 5);
    make({}, false);
    EXPECT_EQ(moc->Hook(true), 1);
    EXPECT_EQ(log.count(kNoAttributes), 0u);
}

// The values are the other way round from Hook: true writes 2 and false writes 1.
TEST_F(MocCallControlCommands, HeadsetMuteWritesTwoForMute) {
    make({outValue(0xB5, 2)});
    EXPECT_EQ(moc->SetHeadsetMute(true), 0);
    EXPECT_EQ(moc->SetHeadsetMute(false), 0);
    EXPECT_EQ(sent(3), (std::vector<Bytes>{{2, 2, 0}, {2, 1, 0}}));
}

// Unlike Hook, this slot logs both failures, under the name of the lambda inside it: level 5 for
// the missing usage, level 2 for the missing attributes.
TEST_F(MocCallControlCommands, HeadsetMuteWithoutTheUsageLogsAndAnswersFive) {
    const std::string body = "BaseHostCommand2::SetHeadsetMute::<lambda_4d5d322a26facc2b25fe9999c8fe0ce1>::operator ()";
    make({});
    EXPECT_EQ(moc->SetHeadsetMute(true), 5);
    EXPECT_EQ(log.countMatching(5, "Mute Output usage not found!", body), 1u);
    EXPECT_TRUE(sent(1).empty());
    make({}, false);
    EXPECT_EQ(moc->SetHeadsetMute(true), 1);
    EXPECT_EQ(log.countMatching(2, kNoAttributes, body), 1u);
}

// Three codes are translated, 0 to 10, 10 to 12 and 25 to 17, while 3 and 17 pass unchanged. Codes
// 25 and 17 therefore look the same on the wire.
TEST_F(MocCallControlCommands, SlotEighteenMapsItsCodes) {
    make({outValue(0x9C, 4)});
    for (auto [code, wire] : std::vector<std::pair<int, uint8_t>>{{0, 10}, {10, 12}, {25, 17}, {3, 3}, {17, 17}}) {
        // Each round starts with an empty event list, so that the comparison sees only the write
        // for this code.
        device->hid->clearEvents();
        EXPECT_EQ(moc->mocCommandSlot18(code), 0);
        EXPECT_EQ(sent(3), (std::vector<Bytes>{{4, wire, 0}})) << code;
    }
    make({});
    EXPECT_EQ(moc->mocCommandSlot18(0), 5);
    make({}, false);
    EXPECT_EQ(moc->mocCommandSlot18(0), 1);
}

// ---- Momentary buttons ----

struct Button {
    const char* name;
    uint16_t usage;
    std::function<int(IMOCCommand&)> press;
    // The status when the button is not declared. It differs by slot: 1 for Flash and Reject, 5
    // for CallRedial.
    int withoutUsage;
};
void PrintTo(const Button& b, std::ostream* os) { *os << b.name; }

struct MocCallControlButtons : MocCallControlCommands, ::testing::WithParamInterface<Button> {};

// One call sends two reports, the press with 1 and the release with 0. Usage 0x70 shares report 5
// and fills the third byte, which must stay 0.
TEST_P(MocCallControlButtons, PressThenRelease) {
    make({outButton(GetParam().usage, 5), outButton(0x70, 5)});
    EXPECT_EQ(GetParam().press(*moc), 0);
    EXPECT_EQ(sent(3), (std::vector<Bytes>{{5, 1, 0}, {5, 0, 0}}));
}

// The number is declared as a value here, which does not count as the button. Without attributes
// each of the three answers 1.
TEST_P(MocCallControlButtons, WithoutTheUsageOrAttributes) {
    make({outValue(GetParam().usage)});
    EXPECT_EQ(GetParam().press(*moc), GetParam().withoutUsage);
    make({}, false);
    EXPECT_EQ(GetParam().press(*moc), 1);
    EXPECT_TRUE(sent(1).empty());
}

// A failed press answers the host's status without a release, and is taken
// back in the cached report: the next write of that report does not press again.
TEST_P(MocCallControlButtons, FailedPressIsNotSentAgainByTheNextWrite) {
    make({outButton(GetParam().usage, 5), outButton(0x70, 5)});
    device->hid->failSlotWith(kSendSlot, 7);
    EXPECT_EQ(GetParam().press(*moc), 7);
    device->hid->failSlot(kSendSlot, false);
    device->hid->clearEvents();
    // Writing 0x70 sends the whole cached report 5. The expected bytes are {5, 0, 1}; a press left
    // behind in the cache would make them {5, 1, 1}.
    EXPECT_EQ(command->setOutputUsage(0xFFA2, 0x70, 1), 0);
    EXPECT_EQ(sent(3), (std::vector<Bytes>{{5, 0, 1}}));
}

INSTANTIATE_TEST_SUITE_P(MocCallControlCommands, MocCallControlButtons,
                         ::testing::Values(Button{"Flash", 0xD3, [](IMOCCommand& m) { return m.Flash(); }, 1},
                                           Button{"Reject", 0xDD, [](IMOCCommand& m) { return m.Reject(); }, 1},
                                           Button{"CallRedial", 0xDB, [](IMOCCommand& m) { return m.CallRedial(); }, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// The line belongs to a Flash whose send failed. Reject, whose usage is missing here, answers 1
// and adds no such line.
TEST_F(MocCallControlCommands, FailedFlashIsLogged) {
    make({outButton(0xD3)});
    device->hid->failSlotWith(kSendSlot, 7);
    EXPECT_EQ(moc->Flash(), 7);
    EXPECT_EQ(log.countMatching(5, "MOC Flash OUTPUT failed.",
                                "BaseHostCommand2::Flash::<lambda_34d08509de15d7d7f5d1af891f36cb8e>::operator ()"),
              1u);
    EXPECT_EQ(moc->Reject(), 1);  // no usage
    EXPECT_EQ(log.count("MOC Flash OUTPUT failed."), 1u);
}

// ---- MOC state flags ----

struct Flag {
    const char* name;
    uint16_t usage;
    std::function<bool(BaseHostCommand2&)> get;
    std::function<int(BaseHostCommand2&, bool)> set;  // null: no setter of its own
};
void PrintTo(const Flag& f, std::ostream* os) { *os << f.name; }

struct MocCallControlFlags : MocCallControlCommands, ::testing::WithParamInterface<Flag> {};

// Usage 0x71 lies in the same feature report. With the flag at 0 and its neighbour at 1 the getter
// must answer false, so it has to pick out its own bit and not just see a report that is not zero.
TEST_P(MocCallControlFlags, ReadAndWriteTheirFeatureUsage) {
    const auto& f = GetParam();
    make({featureButton(f.usage, 6), featureButton(0x71, 6)});
    device->hid->setDeviceValue(0xFFA2, f.usage, 1);
    EXPECT_TRUE(f.get(*command));
    device->hid->setDeviceValue(0xFFA2, f.usage, 0);
    device->hid->setDeviceValue(0xFFA2, 0x71, 1);
    EXPECT_FALSE(f.get(*command));
    // Rows without a setter end here, after the read checks.
    if (!f.set) return;
    EXPECT_EQ(f.set(*command, true), 0);
    EXPECT_EQ(device->hid->deviceValue(0xFFA2, f.usage), 1);
    EXPECT_EQ(f.set(*command, false), 0);
    EXPECT_EQ(device->hid->deviceValue(0xFFA2, f.usage), 0);
}

// The device holds 1, so a false answer can only come from the failed read. A device without
// attributes gives false as well.
TEST_P(MocCallControlFlags, FailedReadsAreFalse) {
    const auto& f = GetParam();
    make({featureButton(f.usage)});
    device->hid->setDeviceValue(0xFFA2, f.usage, 1);
    device->hid->failSlot(kReadFeatureSlot);
    EXPECT_FALSE(f.get(*command));
    make({}, false);
    EXPECT_FALSE(f.get(*command));
}

INSTANTIATE_TEST_SUITE_P(
    MocCallControlCommands, MocCallControlFlags,
    ::testing::Values(
        Flag{"Hook", 0x17, [](BaseHostCommand2& c) { return c.getMOCHook(); },
             [](BaseHostCommand2& c, bool on) { return c.setMOCHook(on); }},
        Flag{"Mute", 0x09, [](BaseHostCommand2& c) { return c.getMOCMute(); }, nullptr},
        Flag{"Ring", 0x18, [](BaseHostCommand2& c) { return c.getMOCRing(); },
             [](BaseHostCommand2& c, bool on) { return c.setMOCRing(on); }},
        Flag{"Speaker", 0x1E, [](BaseHostCommand2& c) { return c.getMOCSpeaker(); },
             [](BaseHostCommand2& c, bool on) { return c.setMOCSpeaker(on); }},
        Flag{"OnLine", 0x2A, [](BaseHostCommand2& c) { return c.getMOCOnLine(); },
             [](BaseHostCommand2& c, bool on) { return c.setMOCOnLine(on); }},
        Flag{"ExtSlot0", 0x3F, [](BaseHostCommand2& c) { return c.mocCommandExtSlot0(); }, nullptr},
        Flag{"Hold", 0x20, [](BaseHostCommand2& c) { return c.getMOCHold(); },
             [](BaseHostCommand2& c, bool on) { return c.setMOCHold(on); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers success without touching the device, although the usage is declared both as feature and
// as output. This is why the Mute row above has no setter.
TEST_F(MocCallControlCommands, MuteSetterSendsNothing) {
    make({featureButton(0x09), outButton(0x09)});
    EXPECT_EQ(moc->setMOCMute(true), 0);
    EXPECT_TRUE(device->hid->events().empty());
}

// Only 0x17 is declared, so the getters answer false without reading a feature report. The setter
// answers 5 even without attributes, where the call commands above answer 1.
TEST_F(MocCallControlCommands, HoldIsGuardedByItsUsage) {
    make({featureButton(0x17)});
    EXPECT_FALSE(mocExt->getMOCHold());
    EXPECT_FALSE(mocExt->mocCommandExtSlot0());
    EXPECT_EQ(featureReads(), 0u);
    EXPECT_EQ(mocExt->setMOCHold(true), 5);
    make({}, false);
    EXPECT_EQ(mocExt->setMOCHold(true), 5);
    EXPECT_FALSE(mocExt->getMOCHold());
}

// These slots have fixed answers, false or 5 depending on the return type, and cause no device
// event at all.
TEST_F(MocCallControlCommands, ReservedSlots) {
    make({featureButton(0x17)});
    EXPECT_FALSE(moc->reservedMOC13());
    EXPECT_EQ(moc->reservedMOC14(1), 5);
    EXPECT_FALSE(moc->reservedMOC15());
    EXPECT_EQ(moc->reservedMOC16(1), 5);
    EXPECT_FALSE(mocExt->reservedMOCExt3());
    EXPECT_FALSE(mocExt->reservedMOCExt4());
    EXPECT_FALSE(mocExt->reservedMOCExt5());
    EXPECT_TRUE(device->hid->events().empty());
}

}  // namespace

}  // namespace moc_call_control_test
