// A connected device on the road: the base reports it, the host asks its
// address to create it, the creation negotiates with the device's route and
// waits for its metadata; identity and kind tests; removal.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "connected/connected_device.h"
#include "connected/registry.h"
#include "frame/exports.h"
#include "frame/lifetime.h"
#include "frame/timing.h"
#include "hostcommand/host_command.h"
#include "sim/rigs/connected_road.h"
#include "sim/host/recording_log.h"
#include "support/wait.h"
#include "support/slot_check.h"
#include "support/zt_test_util.h"
#include "support/zt_session_fixture.h"

namespace connected_device_test {

using namespace std::chrono_literals;
namespace szt = sim::zt;

namespace {

// Function name the creation puts on its log lines. creationLines compares it whole, so the same
// text logged by another function does not count.
constexpr const char* kCreate = "ZTConnectedDevice::createConnectedDevice";
// Port 1 is the route 10 00 00 00, which the tests also spell out as ZTType1Address bytes. The
// high half of the first byte is the port at the base and the low half the port of a device behind
// it, so 0x51 is port 1 of the device at port 5.
const szt::Route kPort1 = sim::ConnectedRoad::routeOf(1);

// Lines of the creation whose text is the two parts around an address in pointer format.
size_t creationLines(const sim::RecordingLog& log, int level, const std::string& before, const std::string& after) {
    size_t n = 0;
    for (const auto& line : log.lines()) {
        const std::string& m = line.message;
        // The 3 is "0x" and at least one digit. The length test also keeps the two parts from
        // overlapping and the subtractions below from wrapping. For the success line the parts
        // have 36 and 15 characters, so a message shorter than 54 is passed over.
        if (line.level != level || line.function != kCreate || m.size() < before.size() + 3 + after.size()) continue;
        if (m.compare(0, before.size(), before) != 0 || m.compare(m.size() - after.size(), after.size(), after) != 0) continue;
        const std::string middle = m.substr(before.size(), m.size() - before.size() - after.size());
        // The text between must be 0x followed by lower-case hex digits up to its end: "0x1f0a"
        // adds 1, "0x1F0A" adds 0. The search starts at 2 to step over the prefix, whose x is no
        // digit.
        n += middle.rfind("0x", 0) == 0 && middle.find_first_not_of("0123456789abcdef", 2) == std::string::npos;
    }
    return n;
}

// A fresh road for each test, with waits cut to fractions of a second. gtest builds a new fixture
// object per test, so log, counts and baseline start over, and a test may change the timing
// because the destructor puts it back.
struct ConnectedDeviceRoad : ::testing::Test {
    ConnectedDeviceRoad() {
        dm::Timing t;
        t.exchangeStep = 20ms;
        t.exchangeLimit = 600ms;
        // The tests' time bounds are chosen around this step and the wait below: metadata delayed
        // by 250 ms comes after the 100 ms step and before the 400 ms wait ends. Change them
        // together with those bounds.
        t.negotiationStep = 100ms;
        t.metadataWait = 400ms;
        dm::test::setTiming(t);
    }
    ~ConnectedDeviceRoad() override {
        // Closed while the log and the short waits are still in place. Resetting the timing first
        // could let work still under way pick up the default waits.
        rig.close();
        dm::test::resetTiming();
    }
    void SetUp() override {
        // A fatal assertion needs a function that returns void, so this cannot stand in the
        // constructor. When it fails here, gtest does not run the test body.
        ASSERT_TRUE(rig.open(&GetHostCommand, &GetDeviceEvents)) << log.dump();
        // Taken once the road is open, so what the open plug-in keeps for itself is already
        // counted. A later count equal to this one means that a device and what came with it are
        // gone.
        baseline = dm::liveLibraryObjectCount();
    }
    // Null when the creation failed and also when the host got an object of another type, since
    // dynamic_cast passes null through. The pointer is borrowed: a disconnect can free the device
    // behind it.
    ZTConnectedDevice* connect(uint8_t port) { return dynamic_cast<ZTConnectedDevice*>(rig.connect(port)); }
    BaseHostCommand2& command() { return *static_cast<BaseHostCommand2*>(rig.road.command); }
    // Requests the base passed to the node at the route, of one message type.
    std::vector<sim::Request> requestsTo(const szt::Route& route, uint8_t type) const {
        std::vector<sim::Request> out;
        for (auto& r : rig.road.base.requests())
            if (r.packet.route == route && r.packet.type == type) out.push_back(r);
        return out;
    }
    size_t getSettingRequests(const szt::Route& route, uint16_t id) const {
        size_t n = 0;
        // Counts what was recorded since the last clearRecords, so a creation's own reads are
        // included unless the test clears them first.
        for (auto& r : requestsTo(route, szt::GetSetting)) n += r.id() == id;
        return n;
    }

    sim::RecordingLog log;  // outlives the road's threads
    sim::ConnectedRoad rig{"connected-device"};
    int baseline = 0;
};

}  // namespace

TEST_F(ConnectedDeviceRoad, CreatedWhenTheBaseReportsItAfterNegotiatingWithItsRoute) {
    rig.headset(1, 0xAC01);
    ZTConnectedDevice* headset = connect(1);
    ASSERT_NE(headset, nullptr) << log.dump();
    EXPECT_TRUE(headset->IsConnected());
    EXPECT_EQ(headset->protocolVersion(), 2);
    // The version request goes to the device's route, 10 00 00 00.
    auto versions = requestsTo(kPort1, szt::HostVersion);
    ASSERT_EQ(versions.size(), 1u);
    // The second byte counts the bytes after it, 7 here. The next four carry the route, except
    // that the last of them is 0x01 here and 0x0B in the close request further down.
    EXPECT_EQ(versions[0].bytes, (szt::Bytes{0x10, 0x07, 0x10, 0x00, 0x00, 0x01, 0x01, 0x02, 0x00}));
    // The metadata came during the negotiation: no wait, and nothing stays registered.
    EXPECT_EQ(dm::connected::registeredCount(), 0u);
    EXPECT_EQ(rig.host->counts().created, 1);
    // Below the fixture's metadataWait of 400 ms, so the creation cannot have sat out the whole
    // wait.
    EXPECT_LT(rig.host->creationTimes().at(0), 400ms);
    // The address that created it, in pointer format.
    EXPECT_EQ(creationLines(log, 4, "ZTHostVersionNegotiation to address ", " is successful."), 1u) << log.dump();
    EXPECT_GT(dm::liveLibraryObjectCount(), baseline);
}

TEST_F(ConnectedDeviceRoad, MetadataLateInTheWaitStillConnects) {
    // Arrives after the negotiation's own short wait, well before the deadline.
    rig.headset(1, 0xAC01).setMetadataTiming(sim::MetadataTiming::Late, 250ms);
    ZTConnectedDevice* headset = connect(1);
    ASSERT_NE(headset, nullptr) << log.dump();
    EXPECT_TRUE(headset->IsConnected());
    EXPECT_EQ(log.countMatching(2, " ZTHostVersionNegotiation timed out waiting for response", kCreate), 0u);
}

TEST_F(ConnectedDeviceRoad, MetadataInTheVersionRepliesBurstCostsNoWait) {
    // Starts from the current timing so that only the one step changes. With a step of 2000 ms, a
    // creation that waited out even a single step would break the 1000 ms bound below.
    dm::Timing t = dm::timing();
    t.negotiationStep = 2000ms;
    dm::test::setTiming(t);
    rig.headset(1, 0xAC01).setMetadataTiming(sim::MetadataTiming::BackToBack);
    ASSERT_NE(connect(1), nullptr) << log.dump();
    EXPECT_LT(rig.host->creationTimes().at(0), 1000ms);
    EXPECT_EQ(log.count("Init: Metadata not received."), 0u);
}

// One way for a creation to fail: how to set up the node before it connects, and the error line
// the creation must then log. arrange is a plain function pointer, so the lambdas given for it
// cannot capture anything.
struct FailedCreation {
    const char* name;
    void (*arrange)(sim::Node&);
    const char* line;
};
void PrintTo(const FailedCreation& c, std::ostream* os) { *os << c.name; }

// Adds just the parameter interface, because ConnectedDeviceRoad already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class ConnectedDeviceFailures : public ConnectedDeviceRoad, public ::testing::WithParamInterface<FailedCreation> {};

TEST_P(ConnectedDeviceFailures, LeaveNothingBehind) {
    sim::Node& node = rig.headset(1, 0xAC01);
    GetParam().arrange(node);
    // Cleared after the node is arranged and before it connects, so the single line counted below
    // belongs to this creation.
    log.clear();
    EXPECT_EQ(connect(1), nullptr);
    EXPECT_EQ(rig.host->counts().failed, 1);
    EXPECT_EQ(log.countMatching(2, GetParam().line, kCreate), 1u) << log.dump();
    EXPECT_EQ(dm::connected::registeredCount(), 0u);
    EXPECT_EQ(dm::liveLibraryObjectCount(), baseline);
}

// A node that ignores the version request and one set to version 3, 4 end at the same error line,
// while a node that negotiates but sends no metadata gets the timeout line. The last argument
// turns the case names into test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ConnectedDeviceCreation, ConnectedDeviceFailures,
    ::testing::Values(
        FailedCreation{"NoMetadata", [](sim::Node& n) { n.setMetadataTiming(sim::MetadataTiming::Never); },
                       " ZTHostVersionNegotiation timed out waiting for response"},
        FailedCreation{"NoVersionAnswer", [](sim::Node& n) { n.ignoreVersionRequests(); },
                       " ZTHostVersionNegotiation respose error"},
        FailedCreation{"VersionOutOfRange", [](sim::Node& n) { n.setVersion(3, 4); },
                       " ZTHostVersionNegotiation respose error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectedDeviceRoad, NeitherHeadsetNorPhoneIsSentACloseSession) {
    // With 0x0A02 missing from its metadata and none of the phone's commands, the node passes
    // neither the headset nor the phone test, although its negotiation went through.
    sim::Node& node = rig.headset(1, 0xAC01);
    node.setSetting(0x0A02, {szt::u16(0xAC01)}, false);  // not listed
    log.clear();
    EXPECT_EQ(connect(1), nullptr);
    auto closes = requestsTo(kPort1, szt::CloseSession);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].bytes, (szt::Bytes{0x10, 0x04, 0x10, 0x00, 0x00, 0x0B}));
    // No blank stands before the address in this text. creationLines wants 0x right after the
    // first part, so a blank added to the message would bring the count to 0.
    EXPECT_EQ(creationLines(log, 2, "Discovered ZT node that is not a HS or mobile phone or dongle at",
                            ".Could not connect to device"),
              1u)
        << log.dump();
    EXPECT_EQ(dm::liveLibraryObjectCount(), baseline);
}

TEST_F(ConnectedDeviceRoad, APhoneBecomesTheBasesCallControlTarget) {
    // Set up without rig.headset: the three commands are what the phone test finds here. The next
    // test adds the same three to a headset and expects the opposite answer.
    sim::Node& node = rig.road.base.node(kPort1);
    node.setCommand(0x0E04);
    node.setCommand(0x0E06);
    node.setCommand(0x0E08);
    ZTConnectedDevice* phone = connect(1);
    ASSERT_NE(phone, nullptr) << log.dump();
    EXPECT_TRUE(phone->isMobilePhone());
    // A new address object with the same four bytes is recognised, so the target is compared by
    // content and not by pointer.
    EXPECT_TRUE(command().isMobileZTAddress(std::make_shared<ZTType1Address>(ZTBytes{0x10, 0, 0, 0})));
    // Its removal clears the target again.
    rig.disconnect(1);
    // The command is asked, and phone is left alone, because the disconnect may already have freed
    // it.
    EXPECT_FALSE(command().isMobileZTAddress(std::make_shared<ZTType1Address>(ZTBytes{0x10, 0, 0, 0})));
}

TEST_F(ConnectedDeviceRoad, AHeadsetIsNotTheCallControlTarget) {
    sim::Node& node = rig.headset(1, 0xAC01);
    node.setCommand(0x0E04);
    node.setCommand(0x0E06);
    node.setCommand(0x0E08);
    ZTConnectedDevice* headset = connect(1);
    ASSERT_NE(headset, nullptr);
    EXPECT_FALSE(headset->isMobilePhone());
    EXPECT_FALSE(command().isMobileZTAddress(std::make_shared<ZTType1Address>(ZTBytes{0x10, 0, 0, 0})));
}

TEST_F(ConnectedDeviceRoad, ACreationOnTheInputReportThreadFailsAtOnce) {
    rig.headset(1, 0xAC01);
    rig.host->createInsideAdd = true;  // the connection event's own thread
    EXPECT_EQ(connect(1), nullptr);
    EXPECT_EQ(rig.host->counts().failed, 1);
    // Shorter than the fixture's 100 ms negotiationStep, so the creation did not wait even one
    // step. No version request left either, as the next line checks.
    EXPECT_LT(rig.host->creationTimes().at(0), 100ms);
    EXPECT_TRUE(requestsTo(kPort1, szt::HostVersion).empty());
}

TEST_F(ConnectedDeviceRoad, AnAddressWithoutItsCreatorMakesNothing) {
    rig.road.base.clearRecords();
    // Only the route is given: the address knows neither the host command nor the base device, so
    // there is nothing to create through.
    ZTConnectedDeviceAddress address(std::make_shared<ZTType1Address>(ZTBytes{0x10, 0, 0, 0}));
    EXPECT_EQ(address.createConnectedDevice(), nullptr);
    EXPECT_TRUE(rig.road.base.requests().empty());
    EXPECT_EQ(ZTConnectedDevice::createConnectedDevice(nullptr), nullptr);
    // The log is not cleared between the two creations, so together they write this line once.
    EXPECT_EQ(log.countMatching(2, " Invalid address", kCreate), 1u);
}

TEST_F(ConnectedDeviceRoad, ProductNameIsReadOnceAndCopiedWhenItFits) {
    rig.headset(1, 0xAC01, "Headset");  // 7 characters
    ZTConnectedDevice* headset = connect(1);
    ASSERT_NE(headset, nullptr);
    DMChar buffer[16];
    // The pattern shows whether a refused call wrote anything: after the call with room for 7, the
    // first character must still be '#'.
    std::fill(std::begin(buffer), std::end(buffer), DMChar('#'));
    EXPECT_EQ(headset->getProductName(buffer, 7), 2);
    EXPECT_EQ(buffer[0], DMChar('#'));
    // Seven characters and the terminator fill exactly 8, the smallest size that is accepted.
    EXPECT_EQ(headset->getProductName(buffer, 8), 0);
    EXPECT_EQ(DMString(buffer), DMString(DM_TEXT("Headset")));
    EXPECT_EQ(headset->getProductName(nullptr, 8), 2);
    // 0x0A18 first, then 0x0A00; later calls answer from the cache.
    EXPECT_EQ(getSettingRequests(kPort1, 0x0A00), 1u);
    EXPECT_EQ(headset->getProductName(buffer, 8), 0);
    EXPECT_EQ(getSettingRequests(kPort1, 0x0A00), 1u);
}

TEST_F(ConnectedDeviceRoad, SerialNumberNeedsSixteenBytesOfRoom) {
    rig.headset(1, 0xAC01);
    ZTConnectedDevice* headset = connect(1);
    ASSERT_NE(headset, nullptr);
    // Drops the creation's own traffic, so the empty record below proves that buffer and size are
    // checked before anything is sent.
    rig.road.base.clearRecords();
    uint8_t buffer[16] = {};
    EXPECT_EQ(headset->getSerialNumber(buffer, 15), 2);
    EXPECT_EQ(headset->getSerialNumber(nullptr, 16), 2);
    EXPECT_TRUE(rig.road.base.requests().empty());
    // With 16 bytes the size check is passed. What comes back then depends on whether the device
    // can supply the number, so only the refusal code 2 is ruled out.
    EXPECT_NE(headset->getSerialNumber(buffer, 16), 2);
}

TEST_F(ConnectedDeviceRoad, TechnologiesAreReadOnceAndAnUnreportedOneCountsAsActive) {
    sim::Node& node = rig.headset(1, 0xAC01);
    // Two lists of equal length, technologies and their states: 1 is in state 0, 2 in 3, 4 in 8
    // and 5 in 9. Only state 0 counts as active, and 7, which is not listed, is answered as state
    // 0.
    node.setSetting(0x0C04, {szt::bytes({1, 2, 4, 5}), szt::bytes({0, 3, 8, 9})});
    ZTConnectedDevice* headset = connect(1);
    ASSERT_NE(headset, nullptr);
    // The creation read them already.
    EXPECT_EQ(getSettingRequests(kPort1, 0x0C04), 1u);
    EXPECT_TRUE(headset->isTechnologyActive(1));
    EXPECT_FALSE(headset->isTechnologyActive(2));
    EXPECT_FALSE(headset->isTechnologyActive(4));
    EXPECT_FALSE(headset->isTechnologyActive(5));
    EXPECT_TRUE(headset->isTechnologyActive(7));
    // A start value that is no state in the lists, so the 3 below must have been written by the
    // call. For 7 the variable still holds that 3, which shows that the 0 is written too.
    int state = -1;
    EXPECT_EQ(headset->connectionTechnologyState(2, &state), 0);
    EXPECT_EQ(state, 3);
    EXPECT_EQ(headset->connectionTechnologyState(7, &state), 0);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(getSettingRequests(kPort1, 0x0C04), 1u);
}

TEST_F(ConnectedDeviceRoad, HeadsetTestAsksTheBaseForItsPortsTechnology) {
    // The base reports technology 1 (this device's port) in state 3.
    rig.road.base.root().setSetting(0x0C04, {szt::bytes({1, 2}), szt::bytes({3, 0})});
    // The base's setting was changed after SetUp had opened the road, so the command is made to
    // read it again before any device asks for its port.
    ASSERT_EQ(command().ztDeviceSettings().populateConnectionTechnologies(), 0);
    rig.headset(1, 0xAC01);
    rig.headset(2, 0xAC02);
    ZTConnectedDevice* first = connect(1);
    ZTConnectedDevice* second = connect(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The port number is looked up as a technology: port 1 is in state 3, which makes a headset,
    // and port 2 is in state 0, which does not.
    EXPECT_TRUE(first->isHeadset());
    EXPECT_FALSE(second->isHeadset());
    // Decided once.
    rig.road.base.root().setSetting(0x0C04, {szt::bytes({1}), szt::bytes({0})});
    EXPECT_TRUE(first->isHeadset());
}

TEST_F(ConnectedDeviceRoad, SubscriptionsMapTheListsAnswers) {
    rig.headset(1, 0xAC01);
    ZTConnectedDevice* headset = connect(1);
    ASSERT_NE(headset, nullptr);
    // Empty slots are enough because only the pointer's registration is tested. The object is a
    // local, so it has to be unregistered before the test ends.
    struct Callback final : IConnectedDeviceCallback {
        void connectedDeviceCallbackSlot0() override {}
        void connectedDeviceCallbackSlot1() override {}
        void connectedDeviceCallbackSlot2(const DeviceEventRecord*) override {}
        void connectedDeviceCallbackSlot3(const BaseEventRecord*) override {}
        void connectedDeviceCallbackSlot4() override {}
        void connectedDeviceCallbackSlot5(const DeviceNotifyRecord*) override {}
    } callback;
    // Answers in use here: 0 done, 1 already registered, 3 null pointer, 4 not registered. A
    // second registration is refused and not counted, so one removal is enough to end it.
    EXPECT_EQ(headset->regCbConnectedDevice(nullptr), 3);
    EXPECT_EQ(headset->regCbConnectedDevice(&callback), 0);
    EXPECT_EQ(headset->regCbConnectedDevice(&callback), 1);
    EXPECT_EQ(headset->unregCbConnectedDevice(&callback), 0);
    EXPECT_EQ(headset->unregCbConnectedDevice(&callback), 4);
    EXPECT_EQ(headset->unregCbConnectedDevice(nullptr), 3);
}

TEST_F(ConnectedDeviceRoad, ReleaseWithAnotherAlternateDeviceDoesNothing) {
    rig.headset(1, 0xAC01);
    ZTConnectedDevice* headset = connect(1);
    ASSERT_NE(headset, nullptr);
    sim::TestDevice other;
    // While another device is set as the alternate, Release must neither disconnect the device nor
    // tell the host.
    headset->addressObject()->setAlternateDevice(&other);
    headset->Release();
    EXPECT_TRUE(headset->IsConnected());
    EXPECT_EQ(rig.host->counts().removedByDevice, 0);
    // other dies at the end of this body, before the fixture closes the road. Left set, the
    // address would point at a dead object during the close and Release would still do nothing.
    headset->addressObject()->setAlternateDevice(nullptr);
}

TEST_F(ConnectedDeviceRoad, RemovalTellsTheHostAndFreesTheDevice) {
    rig.headset(1, 0xAC01);
    ZTConnectedDevice* headset = connect(1);
    ASSERT_NE(headset, nullptr);
    ASSERT_GT(dm::liveLibraryObjectCount(), baseline);
    // A removal for another base's device changes nothing.
    sim::TestDevice other;
    // Starts as true so that the false checked below must have been written by the refused
    // removal.
    bool stillInUse = true;
    EXPECT_FALSE(headset->onHostDeviceRemoved(&other, &stillInUse));
    EXPECT_FALSE(stillInUse);
    EXPECT_TRUE(headset->IsConnected());
    EXPECT_TRUE(rig.disconnect(1));
    EXPECT_EQ(rig.host->counts().removedByDevice, 1);
    // From here on headset dangles: only the rig, the host's counts and the live count may be
    // asked.
    EXPECT_EQ(rig.device(1), nullptr);
    EXPECT_EQ(dm::liveLibraryObjectCount(), baseline);
}

TEST_F(ConnectedDeviceRoad, AFacadeHandedOutKeepsTheRemovedDeviceUntilGivenBack) {
    rig.headset(1, 0xAC01);
    ZTConnectedDevice* headset = connect(1);
    ASSERT_NE(headset, nullptr);
    IConnectedDeviceSettings* settings = nullptr;
    EXPECT_EQ(headset->getDeviceSettings(nullptr), 3);
    ASSERT_EQ(headset->getDeviceSettings(&settings), 0);
    ASSERT_EQ(settings, &headset->settings());
    EXPECT_EQ(headset->settings().getUseCount(), 1);
    bool stillInUse = false;
    // The use count of 1 splits the removal in two: the device disconnects now and reports that it
    // is still in use, but its memory stays until the facade is released.
    EXPECT_TRUE(headset->onHostDeviceRemoved(rig.road.device.get(), &stillInUse));
    EXPECT_TRUE(stillInUse);
    EXPECT_FALSE(headset->IsConnected());
    EXPECT_GT(dm::liveLibraryObjectCount(), baseline);
    // A second removal (the host releasing it again) does nothing.
    headset->Release();
    EXPECT_GT(dm::liveLibraryObjectCount(), baseline);
    // Its addresses name no base any more, and its slots fail without reaching it.
    IConnectedDeviceAddress* copy = headset->getAddress();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getHostDevice(), nullptr);
    copy->Release();
    rig.road.base.clearRecords();
    uint16_t model = 0;
    EXPECT_EQ(headset->getModelID(&model), 1);
    EXPECT_TRUE(rig.road.base.requests().empty());
    // The last use goes, and the device with it. Neither settings nor headset may be touched after
    // this.
    settings->Release();
    EXPECT_EQ(dm::liveLibraryObjectCount(), baseline);
}

TEST_F(ConnectedDeviceRoad, MetadataReachesOnlyTheDeviceOfItsOwnBase) {
    // The device never sends its metadata: the test hands it over as the ZT
    // core would, first as if from another base.
    rig.headset(1, 0xAC01).setMetadataTiming(sim::MetadataTiming::Never);
    dm::Timing t = dm::timing();
    // Long enough for the test to try two wrong deliveries before the right one while the creation
    // is still waiting.
    t.metadataWait = 3000ms;
    dm::test::setTiming(t);
    // connect blocks until the metadata arrives, so it needs its own thread. If an assertion below
    // ends the test early, the future's destructor waits for the thread, which still uses the
    // fixture.
    std::future<ZTConnectedDevice*> created = std::async(std::launch::async, [&] { return connect(1); });
    // Metadata is matched against registered creations, so a delivery made before the registration
    // would find nobody.
    ASSERT_TRUE(sim::eventually([] { return dm::connected::registeredCount() == 1; }));
    const auto route = std::make_shared<ZTType1Address>(ZTBytes{0x10, 0, 0, 0});
    DeviceMetadata metadata;
    // 0x0A02 has to be listed, or the creation would not take the node for a headset and would
    // fail after all.
    metadata.settings = {0x0A02, 0x0A00};
    sim::TestDevice otherBase;
    // Route and base must both match. This one has the right route and the wrong base, the next
    // the right base and the wrong route; both are refused and leave the creation waiting.
    EXPECT_FALSE(dm::connected::deliverMetadata(route, &otherBase, metadata));
    EXPECT_FALSE(dm::connected::deliverMetadata(std::make_shared<ZTType1Address>(ZTBytes{0x20, 0, 0, 0}),
                                                rig.road.device.get(), metadata));
    EXPECT_TRUE(dm::connected::deliverMetadata(route, rig.road.device.get(), metadata));
    ASSERT_TRUE(sim::ready(created));
    ZTConnectedDevice* headset = created.get();
    ASSERT_NE(headset, nullptr) << log.dump();
    EXPECT_EQ(headset->settings().metadata()->settings, (std::set<uint16_t>{0x0A02, 0x0A00}));
    EXPECT_EQ(dm::connected::registeredCount(), 0u);
}

TEST_F(ConnectedDeviceRoad, AHostThatReleasesTheDeviceFromItsRemoveCallRemovesItOnce) {
    rig.headset(1, 0xAC01);
    ZTConnectedDevice* headset = connect(1);
    ASSERT_NE(headset, nullptr);
    // Release comes in while the removal is still running. The removal must already be marked by
    // then, or it would start again and the host would be told twice.
    rig.host->onRemove = [&] { headset->Release(); };
    EXPECT_TRUE(rig.disconnect(1));
    // The lambda refers to the local headset, which is freed by now, so it must not stay with the
    // host.
    rig.host->onRemove = nullptr;
    EXPECT_EQ(rig.host->counts().removedByDevice, 1);
    EXPECT_EQ(dm::liveLibraryObjectCount(), baseline);
}

TEST_F(ConnectedDeviceRoad, AHostThatAlwaysHasChildrenToRemoveIsAskedABoundedNumberOfTimes) {
    rig.headset(1, 0xAC01);
    ASSERT_NE(connect(1), nullptr);
    // With 0 as the answer the device asks again for another child to remove. Since this host
    // never stops giving it, only kMaxChildRemovals ends the loop.
    rig.host->removeChildAnswer = 0;
    EXPECT_TRUE(rig.disconnect(1));
    EXPECT_EQ(rig.host->counts().childRemovals, ZTConnectedDevice::kMaxChildRemovals);
    EXPECT_EQ(rig.host->counts().removedByDevice, 1);
    EXPECT_EQ(dm::liveLibraryObjectCount(), baseline);
}

// The identity accessors come with the catalogue; each part runs once its
// accessor answers (not "not supported") for a device that lists the setting.
TEST_F(ConnectedDeviceRoad, IdentityIsReadOnceAndKept) {
    sim::Node& node = rig.headset(1, 0xAC01);
    const szt::Bytes guid{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};
    node.setSetting(0x0A1E, {szt::bytes(guid)});
    node.setSetting(0x0A1D, {szt::u16(1), szt::u16(2), szt::u16(10), szt::u16(255)});
    node.setSetting(0x0A04, {szt::u16(5), szt::u16(300)});
    ZTConnectedDevice* headset = connect(1);
    ASSERT_NE(headset, nullptr);
    ZTDeviceSettings& zt = command().ztDeviceSettings();
    const ZTTarget target = headset->settings().makeTarget();
    int parts = 0;

    uint16_t id = 0;
    // The accessor is probed first and the requests are counted afterwards, so the probe's own
    // read does not disturb the comparison.
    if (zt.getUSBPIDX(&id, target) != 5) {
        ++parts;
        const size_t reads = getSettingRequests(kPort1, 0x0A02);
        EXPECT_EQ(headset->getProductID(), 0xAC01);
        EXPECT_EQ(headset->getProductID(), 0xAC01);
        EXPECT_EQ(getSettingRequests(kPort1, 0x0A02), reads);  // read at creation, kept since
    }
    uint8_t probe[16] = {};
    uint32_t length = 16;
    if (zt.getMorelGUIDX(probe, &length, target) != 5) {
        ++parts;
        uint8_t serial[16] = {};
        ASSERT_EQ(headset->getSerialNumber(serial, 16), 0);
        EXPECT_EQ(szt::Bytes(serial, serial + 16), guid);
        const size_t reads = getSettingRequests(kPort1, 0x0A1E);
        // Wiped so that the second call has to fill the buffer again, this time without a request.
        std::fill(std::begin(serial), std::end(serial), 0);
        ASSERT_EQ(headset->getSerialNumber(serial, 16), 0);
        EXPECT_EQ(szt::Bytes(serial, serial + 16), guid);
        EXPECT_EQ(getSettingRequests(kPort1, 0x0A1E), reads);
    }
    uint16_t a = 0, b = 0, c = 0, d = 0;
    if (zt.getSetIDX(&a, &b, &c, &d, target) != 5) {
        ++parts;
        DMChar text[16];
        ASSERT_EQ(headset->getFirmwareVersion(9, text, 16), 0);
        // Selector 9 joins the four numbers of 0x0A1D with dots in lower-case hex without padding:
        // 1, 2, 10 and 255 become 1.2.a.ff.
        EXPECT_EQ(DMString(text), DMString(DM_TEXT("1.2.a.ff")));
        EXPECT_EQ(headset->getFirmwareVersion(9, text, 8), 2);  // eight characters need nine
    }
    if (!zt.getFirmwareVersionX(target).empty()) {
        ++parts;
        DMChar text[8];
        ASSERT_EQ(headset->getFirmwareVersion(3, text, 8), 0);
        // Selector 3 gives the second number of 0x0A04, 300, in decimal. Three digits and the
        // terminator need 4, so the size of 3 further down is refused.
        EXPECT_EQ(DMString(text), DMString(DM_TEXT("300")));
        const size_t reads = getSettingRequests(kPort1, 0x0A04);
        ASSERT_EQ(headset->getFirmwareVersion(3, text, 8), 0);
        EXPECT_EQ(getSettingRequests(kPort1, 0x0A04), reads);
        EXPECT_EQ(headset->getFirmwareVersion(3, text, 3), 2);
    }
    // Reported as skipped, because a run in which no part was entered has checked nothing beyond
    // the creation.
    if (parts == 0) GTEST_SKIP() << "the identity accessors are not built here";
}

TEST_F(ConnectedDeviceRoad, HeadsetTestBehindAnotherDeviceAsksThatDevice) {
    // A dongle at port 5 reports its port 1 in state 3: the device behind it is a headset.
    rig.headset(5, 0xAC05).setSetting(0x0C04, {szt::bytes({1, 2}), szt::bytes({3, 8})});
    const szt::Route behind{0x51, 0, 0, 0}, other{0x52, 0, 0, 0};
    // Both nodes need a product id to be accepted as devices; whether they are headsets is decided
    // by the dongle's list alone.
    for (const auto& route : {behind, other}) rig.road.base.node(route).setSetting(0x0A02, {szt::u16(0xAC51)});
    ASSERT_NE(connect(5), nullptr);
    rig.road.base.sendEvent(0x0C00, {szt::u8(1)}, sim::ConnectedRoad::routeOf(5));
    rig.road.base.sendEvent(0x0C00, {szt::u8(2)}, sim::ConnectedRoad::routeOf(5));
    // The dongle and the two devices behind it make three.
    ASSERT_TRUE(sim::eventually([&] { return rig.host->counts().created == 3; }));
    ASSERT_TRUE(rig.host->waitIdle());
    auto* headset = rig.host->device({0x51, 0, 0, 0});
    auto* notHeadset = rig.host->device({0x52, 0, 0, 0});
    ASSERT_NE(headset, nullptr);
    ASSERT_NE(notHeadset, nullptr);
    // The low half of 0x51 is port 1, in state 3 at the dongle; that of 0x52 is port 2, in state
    // 8. The answer comes from the dongle's list, not from the base's.
    EXPECT_TRUE(headset->isHeadset());
    EXPECT_FALSE(notHeadset->isHeadset());
}

TEST_F(ConnectedDeviceRoad, AnAddressWhoseBaseHasNoHostCommandMakesNothing) {
    sim::TestDevice stranger;  // its host command is not the plug-in's
    ZTConnectedDeviceAddress address(&command(), &stranger, std::make_shared<ZTType1Address>(ZTBytes{0x10, 0, 0, 0}),
                                     nullptr, 1);
    log.clear();
    EXPECT_EQ(address.createConnectedDevice(), nullptr);
    // Two lines for one failure: the address reports that it found no host command, and the
    // creation then reports why it stopped.
    EXPECT_EQ(log.countMatching(2, " Invalid BaseHostCommand2", "ZTConnectedDeviceAddress::getHostCommand"), 1u);
    EXPECT_EQ(log.countMatching(2, " Invalid BaseHostCommand2", kCreate), 1u);
    EXPECT_EQ(dm::connected::registeredCount(), 0u);
    EXPECT_EQ(dm::liveLibraryObjectCount(), baseline);
}

TEST_F(ConnectedDeviceRoad, TheHostReachesTheDeviceBySlot) {
    rig.headset(1, 0xAC01, "Headset");
    ZTConnectedDevice* headset = connect(1);
    ASSERT_NE(headset, nullptr);
    // Called through the interface by slot number, so a virtual function added, removed or moved
    // in IConnectedDevice makes these calls land elsewhere. Each signature must match the slot's
    // real one.
    IConnectedDevice* d = headset;
    EXPECT_EQ((d->*slots::atIndex<int32_t (IConnectedDevice::*)()>(2))(), ZTConnectedDevice::kVendorId);
    DMChar name[16] = {};
    EXPECT_EQ((d->*slots::atIndex<int (IConnectedDevice::*)(DMChar*, unsigned)>(3))(name, 16), 0);
    EXPECT_EQ(DMString(name), DMString(DM_TEXT("Headset")));
    EXPECT_TRUE((d->*slots::atIndex<bool (IConnectedDevice::*)()>(11))());
    EXPECT_EQ((d->*slots::atIndex<ZTConnectedDevice::Callbacks* (IConnectedDevice::*)()>(15))(),
              headset->getConnectedDeviceCallbacks());
    IConnectedDeviceSettings* settings = nullptr;
    EXPECT_EQ((d->*slots::atIndex<int (IConnectedDevice::*)(IConnectedDeviceSettings**)>(8))(&settings), 0);
    EXPECT_EQ(settings, &headset->settings());
    // Given back before slot 0 is called; a facade still in use would keep the device alive and
    // the live count above the baseline.
    settings->Release();
    // Slot 0 removes it: the host forgets it and it goes.
    (d->*slots::atIndex<void (IConnectedDevice::*)()>(0))();
    EXPECT_EQ(rig.host->counts().removedByDevice, 1);
    EXPECT_EQ(dm::liveLibraryObjectCount(), baseline);
}

}  // namespace connected_device_test
