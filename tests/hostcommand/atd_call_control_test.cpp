// Call control relayed to the connected phone, end to end: the host-command
// object from GetHostCommand, its IATDCommand and IHostCommandOption tables,
// the simulated base answering through the events object's setInputReport.
// Checked: the request bytes of each command, to the base or to the phone
// behind it, and the result of each kind of answer.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "frame/exports.h"
#include "frame/timing.h"
#include "hostcommand/host_command.h"
#include "recording_device_settings.h"
#include "sim/rigs/host_command_road.h"
#include "sim/host/recording_log.h"
#include "support/wait.h"
#include "zt/wire/address.h"
#include "zt/session/connected_device_data.h"
#include "support/zt_test_util.h"
#include "support/sim_requests.h"

namespace atd_call_control_test {

namespace szt = sim::zt;

namespace {

const szt::Route kPhone{0x21, 0, 0, 0};

// A phone behind the base whose metadata lists the call commands.
ZTTarget phoneAt(ZTBytes route) {
    auto data = std::make_shared<ZTConnectedDeviceData>();
    data->address = std::make_shared<ZTType1Address>(route);
    DeviceMetadata metadata;
    metadata.commands = {0x0E04, 0x0E06, 0x0E0C, 0x0E0E};
    data->metadata = std::make_shared<const DeviceMetadata>(std::move(metadata));
    return data;
}

// The metadata of a device is kept per path for the process: each test its own.
sim::ZtDeviceOptions freshPath() {
    static int n = 0;
    sim::ZtDeviceOptions options;
    options.path = "\\\\?\\hid#atd-road-" + std::to_string(++n);
    return options;
}

struct AtdCallControlRoad : ::testing::Test {
    AtdCallControlRoad() : road(freshPath()) {
        road.base.root().setSetting(0x0C04, {szt::bytes({1}), szt::bytes({1})});
        dm::Timing fast;
        fast.exchangeStep = dm::Millis{20};
        fast.exchangeLimit = dm::Millis{200};
        dm::test::setTiming(fast);
    }
    ~AtdCallControlRoad() override {
        road.close();
        dm::test::resetTiming();
    }
    void open() {
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        command = static_cast<BaseHostCommand2*>(road.command);
        atd = command;
        option = command;
        ASSERT_EQ(road.command->InitDevice(), 0);
        road.base.clearRecords();
    }
    // The get-setting and perform-command requests the base received, as hex.
    std::vector<std::string> requests() const { return zttest::settingRequests(road.base); }

    sim::RecordingLog log;  // outlives the road's threads
    sim::HostCommandRoad road;
    BaseHostCommand2* command = nullptr;
    IATDCommand* atd = nullptr;
    IHostCommandOption* option = nullptr;
};

struct Command {
    const char* name;
    uint16_t id;
    std::function<int(IATDCommand&)> run;
    std::string toBase;  // the request's bytes for an empty target
};
void PrintTo(const Command& c, std::ostream* os) { *os << c.name; }

const std::u16string kNumber = u"+1 (2)";
DMString number() { return DMString(kNumber.begin(), kNumber.end()); }

struct AtdCallControlCommands : AtdCallControlRoad, ::testing::WithParamInterface<Command> {};

TEST_P(AtdCallControlCommands, WithoutATargetGoToTheBase) {
    road.base.root().setCommand(GetParam().id);
    open();
    EXPECT_EQ(GetParam().run(*atd), 0);
    EXPECT_EQ(requests(), (std::vector<std::string>{GetParam().toBase}));
}

TEST_P(AtdCallControlCommands, FailedAndUnansweredCommandsAnswerOne) {
    road.base.root().failCommand(GetParam().id);
    open();
    EXPECT_EQ(GetParam().run(*atd), 1);
    road.base.root().setCommand(GetParam().id);
    road.base.root().injectFault(sim::Fault::NoAnswer);
    EXPECT_EQ(GetParam().run(*atd), 1);
    EXPECT_EQ(requests().size(), 2u);
}

TEST_P(AtdCallControlCommands, GoToThePhoneTarget) {
    road.base.node(kPhone).setCommand(GetParam().id);
    open();
    ASSERT_EQ(command->setATDTarget(phoneAt({0x21, 0, 0, 0})), 0);
    EXPECT_EQ(GetParam().run(*atd), 0);
    const auto sent = road.base.requests();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().packet.route, kPhone);
    EXPECT_EQ(sent.back().id(), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(
    AtdCallControlRoad, AtdCallControlCommands,
    ::testing::Values(
        Command{"CallAnswer", 0x0E04, [](IATDCommand& a) { return a.callAnswer(); }, "10 06 00 00 00 05 0E 04"},
        Command{"CallEnd", 0x0E06, [](IATDCommand& a) { return a.callEnd(); }, "10 06 00 00 00 05 0E 06"},
        Command{"Redial", 0x0E0E, [](IATDCommand& a) { return a.Redial(); }, "10 06 00 00 00 05 0E 0E"},
        Command{"MakeCall", 0x0E0C, [](IATDCommand& a) { return a.MakeCall(number().c_str(), 0); },
                "10 14 00 00 00 05 0E 0C 00 06 00 2B 00 31 00 20 00 28 00 32 00 29"}),
    [](const auto& info) { return std::string(info.param.name); });

// The phone lock is not held across the exchange: a target change and the
// call-status flag go through while a command still waits for its answer.
TEST_F(AtdCallControlRoad, TargetChangesWhileACommandWaits) {
    road.base.root().setCommand(0x0E04);
    open();
    road.base.root().injectFault(sim::FaultPlan(sim::Fault::NoAnswer));
    dm::Timing slow = dm::timing();
    slow.exchangeLimit = dm::Millis{3000};
    dm::test::setTiming(slow);
    std::atomic<bool> done{false};
    std::thread caller([&] {
        EXPECT_EQ(atd->callAnswer(), 1);
        done = true;
    });
    ASSERT_TRUE(sim::eventually([&] { return !road.base.requests().empty(); }));
    EXPECT_EQ(command->setATDTarget(phoneAt({0x21, 0, 0, 0})), 0);
    command->setCallStatusFlag(true);
    EXPECT_TRUE(command->getCallStatusFlag());
    EXPECT_FALSE(done.load());
    caller.join();
}

TEST_F(AtdCallControlRoad, CreateAddressWithoutATargetAnswersFive) {
    open();
    EXPECT_EQ(atd->createATDAddress(), 5);
    EXPECT_TRUE(road.base.requests().empty());
}

TEST_F(AtdCallControlRoad, OptionsAndReservedSlot) {
    open();
    int state = 42;
    EXPECT_EQ(option->runOption(4, 0), 5);
    EXPECT_EQ(option->getOptionState(2, &state, 0, 0), 5);
    EXPECT_EQ(state, 42);
    EXPECT_EQ(atd->reservedATD6(0), 5);
    EXPECT_EQ(option->getOptionState(1, nullptr, 0, 0), 3);
}

// The connection-status read is the catalogue's; a stand-in lists the ports.
TEST_F(AtdCallControlRoad, PortCountOfTheConnectionStatus) {
    open();
    RecordingDeviceSettings recorder(road.device.get());
    command->setForwardTarget(&recorder);
    recorder.connectionPorts = {1, 2, 3};
    int state = 42;
    EXPECT_EQ(option->getOptionState(1, &state, 0, 0), 0);
    EXPECT_EQ(state, 3);
    recorder.result = 1;
    state = 42;
    EXPECT_EQ(option->getOptionState(1, &state, 0, 0), 1);
    EXPECT_EQ(state, 42);
    command->setForwardTarget(nullptr);
}

// Option 3 stops the worker for good, so the waiting call comes first.
TEST_F(AtdCallControlRoad, BusyStateWhileAnotherThreadWaitsForAReply) {
    road.base.root().setCommand(0x0E06);
    open();
    dm::Timing slow = dm::timing();
    slow.exchangeLimit = dm::Millis{2000};
    dm::test::setTiming(slow);
    road.base.root().injectFault(sim::Fault::NoAnswer);
    std::thread caller([&] { atd->callEnd(); });
    ASSERT_TRUE(sim::eventually([&] { return !road.base.requests().empty(); }));
    int state = 42;
    EXPECT_EQ(option->getOptionState(3, &state, 0, 0), 0);
    EXPECT_EQ(state, 1);
    caller.join();
    state = 42;
    EXPECT_EQ(option->getOptionState(3, &state, 0, 0), 0);
    EXPECT_EQ(state, 0);
}

}  // namespace

}  // namespace atd_call_control_test
