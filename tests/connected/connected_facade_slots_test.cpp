// The connected device's facade slots that do more than forward: the fixed
// answers, the signal-strength pair, the mute-alert mapping, the acoustics
// reporting by type, the threshold record and the link quality by kind. Every
// call goes by index, as the host calls.
#include <gtest/gtest.h>

#include "fake_base_settings.h"

namespace connected_facade_slots_test {

using namespace connectedtest;

namespace {

using I = IConnectedDeviceSettings;

// Turns a slot number into a member pointer of the signature the caller spells out. The number
// picks the slot and the signature sets how it is called, so both must match the slot's real
// position and parameters; the compiler has nothing to check them against.
template <class PMF>
PMF at(long index) {
    return slots::atIndex<PMF>(index);
}

using ConnectedFacadeSlots = FacadeFixture;

// Slots 1, 42 and 43 answer from the facade alone: false, 5 and 5. The empty call list shows that
// the 5 is the facade's own status and not one passed on from the base.
TEST_F(ConnectedFacadeSlots, FixedAnswersReachNoAccessor) {
    EXPECT_FALSE((host->*at<bool (I::*)(int)>(1))(7));
    EXPECT_EQ((host->*at<int (I::*)(int)>(42))(7), 5);
    EXPECT_EQ((host->*at<int (I::*)(int)>(43))(7), 5);
    EXPECT_TRUE(standIn.calls.empty());
}

// Slot 0 gives back what getDeviceSettings handed out, never below nothing.
TEST_F(ConnectedFacadeSlots, ReleaseLowersTheUseCountDownToZero) {
    // Two uses are taken and three releases follow, so the count goes 2, 1, 0 and stays at 0. The
    // third release is the edge case: a plain decrement would leave -1.
    facade->addUse();
    facade->addUse();
    (host->*at<void (I::*)()>(0))();
    EXPECT_EQ(facade->getUseCount(), 1);
    (host->*at<void (I::*)()>(0))();
    (host->*at<void (I::*)()>(0))();
    EXPECT_EQ(facade->getUseCount(), 0);
}

// The destructor stands at 193 and the product-id setter right after it.
TEST_F(ConnectedFacadeSlots, DestructorSlotLeavesTheFacadeAndSlot194SetsTheProductId) {
    // The slot hands back the object's own address and must leave the object alive, since the next
    // line calls slot 194 through the same pointer.
    EXPECT_EQ((host->*at<void* (I::*)(unsigned)>(193))(1u), static_cast<void*>(host));
    EXPECT_EQ((host->*at<int (I::*)(uint16_t)>(194))(0x1234), 0);
    ASSERT_EQ(standIn.calls.size(), 1u);
    EXPECT_EQ(standIn.calls[0].name, "setHeadsetProductIdX");
    // An argument passed by value is recorded with a null pointer and its number; one passed by
    // address is recorded with that address. The expected lists below follow the same form.
    EXPECT_EQ(standIn.calls[0].args, (std::vector<Arg>{{nullptr, 0x1234}}));
}

TEST_F(ConnectedFacadeSlots, CurrentSignalStrengthPassesSelectorZeroAndOutputsOfItsOwn) {
    // A status other than 0 makes the pass-through visible: a slot that dropped the accessor's
    // result and answered success would return 0 here, not 2.
    standIn.result = 2;
    EXPECT_EQ((host->*at<int (I::*)()>(46))(), 2);
    ASSERT_EQ(standIn.calls.size(), 1u);
    const Call& c = standIn.calls[0];
    EXPECT_EQ(c.name, "getCurrentSignalStrengthEventsX");
    ASSERT_EQ(c.args.size(), 4u);
    EXPECT_EQ(c.args[0], (Arg{nullptr, 0}));
    // Three outputs of the facade's own, starting at 0, 0 and 2.
    EXPECT_NE(c.args[1].pointer, nullptr);
    // The values noted during the call are compared instead of reading through the pointers,
    // because the outputs belong to the slot and may be gone once it has returned.
    EXPECT_EQ(c.args[1].value, 0);
    EXPECT_EQ(c.args[2].value, 0);
    EXPECT_EQ(c.args[3].value, 2);
    EXPECT_EQ(c.address, kRoute);
}

TEST_F(ConnectedFacadeSlots, SignalStrengthEventsSendTheFixedRecordWithTheFlag) {
    for (uint8_t enabled : {uint8_t{1}, uint8_t{0}}) {
        // Emptied each round, so that the size of 1 and index 0 below speak of this round's call
        // and not of the one before.
        standIn.calls.clear();
        EXPECT_EQ((host->*at<int (I::*)(uint8_t)>(47))(enabled), 0);
        ASSERT_EQ(standIn.calls.size(), 1u);
        EXPECT_EQ(standIn.calls[0].name, "setSignalStrengthEventsX");
        // Byte 0 = 0, byte 1 the flag, bytes 2-6 false true false false false,
        // byte 7 = 1, byte 8 = 50, bytes 10-11 = 10; byte 9 is left out.
        EXPECT_EQ(recordBytes(standIn.calls[0].record),
                  enabled ? "00 01 00 01 00 00 00 01 32 0A 00" : "00 00 00 01 00 00 00 01 32 0A 00");
        EXPECT_EQ(standIn.calls[0].address, kRoute);
    }
}

// Both go to the host command even for a removed device, which logs why it has none.
TEST_F(ConnectedFacadeSlots, SignalStrengthSlotsOfARemovedDeviceLogTheHostCommandLines) {
    remove();
    for (long slot : {46L, 47L}) {
        // Without this the lines left by slot 46 would satisfy the check for slot 47.
        log.clear();
        // The two slots have different signatures, so each needs its own member pointer type and
        // the choice can't be made by number alone.
        const int status = slot == 46 ? (host->*at<int (I::*)()>(46))() : (host->*at<int (I::*)(uint8_t)>(47))(1);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(log.containsInOrder({{2, " Invalid Device", "ZTConnectedDeviceAddress::getHostCommand", "<>"},
                                         {2, " Invalid BaseHostCommand2", "ZTConnectedDeviceAddress::getHostCommand", "<>"}}))
            << slot << log.dump();
    }
    EXPECT_TRUE(standIn.calls.empty());
}

TEST_F(ConnectedFacadeSlots, MuteAlertValueBecomesThePairTheAccessorSends) {
    struct Case {
        int mode;
        long long first, second;
    };
    // Values 2, 3 and 4 share the first number 2 and differ in the second: 1, 2 and 0. A value
    // outside 0 to 4 is not refused but goes out as both numbers, so 7 is sent as 7, 7.
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 1}, {3, 2, 2}, {4, 2, 0}, {7, 7, 7}, {-1, -1, -1}};
    for (const auto& c : cases) {
        standIn.calls.clear();
        EXPECT_EQ((host->*at<int (I::*)(int)>(53))(c.mode), 0);
        ASSERT_EQ(standIn.calls.size(), 1u);
        EXPECT_EQ(standIn.calls[0].name, "setMuteAlertX");
        EXPECT_EQ(standIn.calls[0].args, (std::vector<Arg>{{nullptr, c.first}, {nullptr, c.second}})) << c.mode;
        EXPECT_EQ(standIn.calls[0].address, kRoute);
    }
}

TEST_F(ConnectedFacadeSlots, MuteAlertPairReadBackBecomesTheHostValue) {
    struct Case {
        int first, second;
        int status;
        int32_t mode;
    };
    // First 0 and 1 stand for themselves whatever the second; a pair no value
    // stands for is a failed read.
    const Case cases[] = {{0, 0, 0, 0}, {0, 2, 0, 0}, {1, 0, 0, 1}, {1, 1, 0, 1}, {2, 0, 0, 4},
                          {2, 1, 0, 2}, {2, 2, 0, 3}, {2, 3, 1, 99}, {3, 3, 1, 99}};
    // The output starts at 99, which no pair maps to, so a failed read can be told from a written
    // one: 2, 3 gives status 1 and leaves 99, while 2, 0 gives status 0 and 4.
    for (const auto& c : cases) {
        standIn.muteAlert[0] = c.first;
        standIn.muteAlert[1] = c.second;
        int32_t mode = 99;
        EXPECT_EQ((host->*at<int (I::*)(int32_t*)>(54))(&mode), c.status) << c.first << "," << c.second;
        EXPECT_EQ(mode, c.mode) << c.first << "," << c.second;
    }
    // The list is not emptied between the cases, so these two checks look at the last read.
    EXPECT_EQ(standIn.calls.back().name, "getMuteAlertX");
    EXPECT_EQ(standIn.calls.back().address, kRoute);
}

TEST_F(ConnectedFacadeSlots, MuteAlertReadFailureLeavesTheValueAndNullIsRefused) {
    // The accessor fails although a pair starting with 2 is in place. The slot has to look at the
    // status before it translates, or the 99 could be overwritten by a value from a failed read.
    standIn.result = 2;
    standIn.muteAlert[0] = 2;
    int32_t mode = 99;
    EXPECT_EQ((host->*at<int (I::*)(int32_t*)>(54))(&mode), 2);
    EXPECT_EQ(mode, 99);
    standIn.calls.clear();
    // A null output is refused with 3 before the accessor is reached, so the empty list below is
    // part of the rule.
    EXPECT_EQ((host->*at<int (I::*)(int32_t*)>(54))(nullptr), 3);
    EXPECT_TRUE(standIn.calls.empty());
}

TEST_F(ConnectedFacadeSlots, AcousticsReportingChoosesTheAccessorByType) {
    struct Case {
        int type;
        const char* getter;
        const char* setter;
    };
    const Case cases[] = {{1, "getAALTWAReportingEnableX", "setAALTWAReportingEnableX"},
                          {2, "getAALAcousticIncidentReportingEnableX", "setAALAcousticIncidentReportingEnableX"},
                          {3, "getTalkweaveReportingEnableX", "setTalkweaveReportingEnableX"}};
    for (const auto& c : cases) {
        standIn.calls.clear();
        // The same status is expected from getter and setter, which shows that both hand on the
        // accessor's result unchanged.
        standIn.result = 2;
        bool flag = false;
        EXPECT_EQ((host->*at<int (I::*)(int, bool*)>(73))(c.type, &flag), 2);
        EXPECT_EQ((host->*at<int (I::*)(int, bool)>(74))(c.type, true), 2);
        ASSERT_EQ(standIn.calls.size(), 2u);
        EXPECT_EQ(standIn.calls[0].name, c.getter);
        // The accessor gets the caller's own pointer, not a temporary whose value is copied back
        // afterwards.
        EXPECT_EQ(standIn.calls[0].args, (std::vector<Arg>{toArg(&flag)}));
        EXPECT_EQ(standIn.calls[1].name, c.setter);
        EXPECT_EQ(standIn.calls[1].args, (std::vector<Arg>{{nullptr, 1}}));
        EXPECT_EQ(standIn.calls[1].address, kRoute);
    }
}

// Refused types enter no frame, but the trace of the call is written.
TEST_F(ConnectedFacadeSlots, AcousticsReportingRefusesTypeZeroWithFiveAndOthersWithOne) {
    // Type 0 gives 5, while 4, just past the last known type, and -1 give 1. The two statuses must
    // stay apart, as the host sees them.
    for (int type : {0, 4, -1}) {
        log.clear();
        bool flag = true;
        const int expected = type == 0 ? 5 : 1;
        EXPECT_EQ((host->*at<int (I::*)(int, bool*)>(73))(type, &flag), expected) << type;
        EXPECT_EQ((host->*at<int (I::*)(int, bool)>(74))(type, false), expected) << type;
        // The flag starts as true, so a getter that cleared its output on refusal would be caught
        // here.
        EXPECT_TRUE(flag);
        // The host command's own worker traces on its own time: only the facade's lines count.
        std::vector<sim::LogLine> lines;
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test on the function name.
        for (const auto& l : log.lines())
            if (l.function.rfind("ZTConnectedDeviceSettings::", 0) == 0) lines.push_back(l);
        // The whole list is compared, not searched: one entry and one exit line per call, getter
        // first. An extra facade line, such as one from entering a frame, would fail the test.
        EXPECT_EQ(lines, (std::vector<sim::LogLine>{
                                   {6, "entry", "ZTConnectedDeviceSettings::getAcousticsReporting", "<>"},
                                   {5, "exit ", "ZTConnectedDeviceSettings::getAcousticsReporting", "<>"},
                                   {6, "entry", "ZTConnectedDeviceSettings::setAcousticsReporting", "<>"},
                                   {5, "exit ", "ZTConnectedDeviceSettings::setAcousticsReporting", "<>"}}));
    }
    EXPECT_TRUE(standIn.calls.empty());
    // Refused calls must leave no use behind, or the facade would go on counting as busy.
    EXPECT_FALSE(facade->isInUse());
}

// The getter hands the accessor two addresses inside the caller's record, at offsets 0 and 2, so
// the order and width of the record's fields are part of the contract. The setter takes the record
// by value and splits it: {-3, 500} arrives as -3 and 500, with the sign kept.
TEST_F(ConnectedFacadeSlots, ThresholdRecordIsTwoOutputsTwoBytesApartAndTwoValues) {
    AALThresholdRecord record{0, 0};
    EXPECT_EQ((host->*at<int (I::*)(AALThresholdRecord*)>(75))(&record), 0);
    EXPECT_EQ((host->*at<int (I::*)(AALThresholdRecord)>(76))(AALThresholdRecord{-3, 500}), 0);
    ASSERT_EQ(standIn.calls.size(), 2u);
    EXPECT_EQ(standIn.calls[0].name, "getAALAcousticIncidentReportingThresholdsX");
    ASSERT_EQ(standIn.calls[0].args.size(), 2u);
    EXPECT_EQ(standIn.calls[0].args[0].pointer, static_cast<const void*>(&record));
    EXPECT_EQ(standIn.calls[0].args[1].pointer, static_cast<const void*>(reinterpret_cast<char*>(&record) + 2));
    EXPECT_EQ(standIn.calls[1].name, "setAALAcousticIncidentReportingThresholdsX");
    EXPECT_EQ(standIn.calls[1].args, (std::vector<Arg>{{nullptr, -3}, {nullptr, 500}}));
    EXPECT_EQ(standIn.calls[1].address, kRoute);
    standIn.calls.clear();
    // The null check has to come before the second address is formed, as that one is computed from
    // the record's own.
    EXPECT_EQ((host->*at<int (I::*)(AALThresholdRecord*)>(75))(nullptr), 3);
    EXPECT_TRUE(standIn.calls.empty());
}

// Kind 2 is the one that reaches the four accessors; 1, 0, 3 and -2 all give 5. This differs from
// the acoustics slots, where an unknown type other than 0 gives 1.
TEST_F(ConnectedFacadeSlots, LinkQualityByKindTakesOnlyThePortablePart) {
    bool flag = false;
    uint16_t period = 0;
    EXPECT_EQ((host->*at<int (I::*)(int, bool*)>(115))(2, &flag), 0);
    EXPECT_EQ((host->*at<int (I::*)(int, bool)>(116))(2, true), 0);
    EXPECT_EQ((host->*at<int (I::*)(int, uint16_t*)>(117))(2, &period), 0);
    EXPECT_EQ((host->*at<int (I::*)(int, uint16_t)>(118))(2, 321), 0);
    ASSERT_EQ(standIn.calls.size(), 4u);
    EXPECT_EQ(standIn.calls[0].name, "getPortablePartLinkQualityEnableX");
    EXPECT_EQ(standIn.calls[0].args, (std::vector<Arg>{toArg(&flag)}));
    EXPECT_EQ(standIn.calls[1].name, "setPortablePartLinkQualityEnableX");
    EXPECT_EQ(standIn.calls[1].args, (std::vector<Arg>{{nullptr, 1}}));
    EXPECT_EQ(standIn.calls[2].name, "getPortablePartLinkQualityPeriodX");
    EXPECT_EQ(standIn.calls[2].args, (std::vector<Arg>{toArg(&period)}));
    EXPECT_EQ(standIn.calls[3].name, "setPortablePartLinkQualityPeriodX");
    EXPECT_EQ(standIn.calls[3].args, (std::vector<Arg>{{nullptr, 321}}));
    EXPECT_EQ(standIn.calls[3].address, kRoute);
    // Emptied so that the check after the loop covers the refused kinds alone.
    standIn.calls.clear();
    for (int kind : {1, 0, 3, -2}) {
        EXPECT_EQ((host->*at<int (I::*)(int, bool*)>(115))(kind, &flag), 5);
        EXPECT_EQ((host->*at<int (I::*)(int, bool)>(116))(kind, true), 5);
        EXPECT_EQ((host->*at<int (I::*)(int, uint16_t*)>(117))(kind, &period), 5);
        EXPECT_EQ((host->*at<int (I::*)(int, uint16_t)>(118))(kind, 321), 5);
    }
    EXPECT_TRUE(standIn.calls.empty());
}

// A removed device still refuses a wrong type or kind with 5; the others give 1.
TEST_F(ConnectedFacadeSlots, RemovedDeviceKeepsTheRefusalsAndFailsTheRest) {
    // The expected statuses fix the order of the checks: the type or kind is judged first, then
    // whether the device is still there. Slot 73 therefore gives 5 for type 0 but 1 for type 1,
    // and slot 115 gives 5 for kind 1 but 1 for kind 2.
    remove();
    bool flag = false;
    AALThresholdRecord record{0, 0};
    int32_t mode = 0;
    EXPECT_EQ((host->*at<int (I::*)(int, bool*)>(73))(0, &flag), 5);
    EXPECT_EQ((host->*at<int (I::*)(int, bool*)>(115))(1, &flag), 5);
    EXPECT_EQ((host->*at<int (I::*)(int, bool*)>(73))(1, &flag), 1);
    EXPECT_EQ((host->*at<int (I::*)(int, bool)>(74))(3, true), 1);
    EXPECT_EQ((host->*at<int (I::*)(AALThresholdRecord*)>(75))(&record), 1);
    EXPECT_EQ((host->*at<int (I::*)(AALThresholdRecord)>(76))(record), 1);
    EXPECT_EQ((host->*at<int (I::*)(int, bool*)>(115))(2, &flag), 1);
    EXPECT_EQ((host->*at<int (I::*)(int)>(53))(3), 1);
    EXPECT_EQ((host->*at<int (I::*)(int32_t*)>(54))(&mode), 1);
    // Neither the refusals nor the failures may reach the base once the device has been removed.
    EXPECT_TRUE(standIn.calls.empty());
}

}  // namespace

}  // namespace connected_facade_slots_test
