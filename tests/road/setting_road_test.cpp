// The VOIP ring end to end through the host-command object from GetHostCommand:
// vendor usage 0xFFA2:0xE4 on a device that declares it, the ZT protocol
// through a simulated base on one that does not, its answers coming back
// through the events object's setInputReport.
#include <gtest/gtest.h>

#include <optional>

#include "frame/exports.h"
#include "frame/log.h"
#include "frame/lifetime.h"
#include "hostcommand_interfaces.h"
#include "sim/rigs/host_command_road.h"
#include "sim/host/recording_log.h"
#include "sim/host/vendor_usages.h"
#include "support/zt_test_util.h"

namespace setting_road_test {

using sim::LogLine;
namespace szt = sim::zt;

namespace {

// The lines of the calls themselves: the host command's worker thread traces
// its queue on its own time.
std::vector<LogLine> callLines(const sim::RecordingLog& log) {
    std::vector<LogLine> out;
    for (const auto& l : log.lines())
        if (l.function.rfind("Kessendrale::", 0) != 0) out.push_back(l);
    return out;
}

// A report cut after its first n bytes.
std::string hexHead(const sim::Bytes& report, size_t n) {
    return zttest::toHex(sim::Bytes(report.begin(), report.begin() + std::min(n, report.size())));
}

struct SettingRoadVendor : ::testing::Test {
    SettingRoadVendor() : device({sim::featureValue(0xE4), sim::outValue(0xE4)}) {
        command = GetHostCommand(&device.device);
        settings = sim::settingsOf(command);
    }
    ~SettingRoadVendor() override {
        if (command) command->Release();
    }
    sim::RecordingLog log;  // outlives the host command's worker thread
    sim::VendorDevice device;
    IHostCommandDisposable* command = nullptr;
    IDeviceSettings* settings = nullptr;
};

TEST_F(SettingRoadVendor, ReadIsTheFeatureValueMinusOne) {
    ASSERT_NE(settings, nullptr);
    device.hid->setDeviceValue(0xFFA2, 0xE4, 3);
    log.clear();
    int ring = 77;
    EXPECT_EQ(settings->getVOIPRing(&ring), 0);
    EXPECT_EQ(ring, 2);
    EXPECT_EQ(callLines(log), (std::vector<LogLine>{{6, "entry", "BaseHostCommand2::getVOIPRing", "<>"},
                                                 {6, "entry", "BaseHostCommand2::getFeatureValue", "<>"},
                                                 {5, "exit ", "BaseHostCommand2::getFeatureValue", "<>"},
                                                 {5, "exit ", "BaseHostCommand2::getVOIPRing", "<>"}}));
    EXPECT_EQ(sim::eventsOf(*device.hid, sim::ReportEvent::ReadFeature).size(), 1u);
}

TEST_F(SettingRoadVendor, WriteSendsTheValuePlusOneInAnOutputReport) {
    ASSERT_NE(settings, nullptr);
    log.clear();
    EXPECT_EQ(settings->setVOIPRing(1), 0);
    // Report id 0, then the value of 0xE4, the one output usage, as 16 bits little-endian.
    const auto sent = sim::sentReports(*device.hid);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(hexHead(sent[0], 3), "00 02 00");
    EXPECT_EQ(callLines(log), (std::vector<LogLine>{{6, "entry", "BaseHostCommand2::setVOIPRing", "<>"},
                                                 {6, "entry", "BaseHostCommand2::setOutputValue", "<>"},
                                                 {5, "exit ", "BaseHostCommand2::setOutputValue", "<>"},
                                                 {5, "exit ", "BaseHostCommand2::setVOIPRing", "<>"}}));
}

struct SettingRoadZt : ::testing::Test {
    explicit SettingRoadZt(const sim::ZtDeviceOptions& options = {}) : road(options) {
        // Connection technologies, which the host command reads when it initialises.
        road.base.root().setSetting(0x0C04, {szt::bytes({1}), szt::bytes({1})});
    }
    void open() {
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        settings = road.settings;
        ASSERT_EQ(road.command->InitDevice(), 0);
        road.base.clearRecords();
    }
    // The ZT output reports written since open, each cut after n bytes.
    std::vector<std::string> written(size_t n) {
        std::vector<std::string> out;
        for (const auto& r : road.base.outputReports()) out.push_back(hexHead(r, n));
        return out;
    }
    sim::RecordingLog log;  // outlives the road's threads
    sim::HostCommandRoad road;
    IDeviceSettings* settings = nullptr;
};

const char* const kSending = "ZTDeviceSettings::setZTData::<lambda_1e428986ec21e4178ae5c95bdf064391>::operator ()";

TEST_F(SettingRoadZt, NewerBaseReadsAndWritesSetting0F16) {
    road.base.root().setSetting(0x0F16, {szt::u8(2)});
    road.base.root().setCommand(0x0F16);
    open();
    log.clear();
    int ring = 77;
    EXPECT_EQ(settings->getVOIPRing(&ring), 0);
    EXPECT_EQ(ring, 2);
    EXPECT_TRUE(log.containsInOrder({{6, "entry", "BaseHostCommand2::getVOIPRing", "<>"},
                                     {6, "entry", "ZTDeviceSettings::getVOIPRingX", "<>"},
                                     {4, "ZTPacket sending. H->D: Get setting. ID = 3862", kSending, "<>"},
                                     {5, "BaseDeviceEvents2::setInputReportZTData received",
                                      "BaseDeviceEvents2::setInputReport", "<>"},
                                     {6, "entry", "BaseHostCommand2::setData", "<>"},
                                     {4, "ZTPacket received. D->H: Setting success. ID = 3862", kSending, "<>"},
                                     {4, "Response back from timed wait.1", "ZTDeviceSettings::ResponseX", "<>"},
                                     {5, "exit ", "ZTDeviceSettings::getVOIPRingX", "<>"},
                                     {5, "exit ", "BaseHostCommand2::getVOIPRing", "<>"}}))
        << log.dump();
    log.clear();
    EXPECT_EQ(settings->setVOIPRing(1), 0);
    EXPECT_TRUE(log.containsInOrder({{6, "entry", "BaseHostCommand2::setVOIPRing", "<>"},
                                     {6, "entry", "ZTDeviceSettings::setVOIPRingX", "<>"},
                                     {4, "ZTPacket sending. H_>D: Perform command. ID = 3862", kSending, "<>"},
                                     {4, "ZTPacket received. D->H: Command success. ID = 3862", kSending, "<>"},
                                     {4, "Request back from timed wait.1", "ZTDeviceSettings::RequestX", "<>"},
                                     {5, "exit ", "ZTDeviceSettings::setVOIPRingX", "<>"},
                                     {5, "exit ", "BaseHostCommand2::setVOIPRing", "<>"}}))
        << log.dump();
    // Report id 9, fragment 1 of 1, then the packet; the rest of the report is fill.
    EXPECT_EQ(written(12), (std::vector<std::string>{"09 01 01 10 06 00 00 00 02 0F 16 00",
                                                     "09 01 01 10 07 00 00 00 05 0F 16 01"}));
}

// A reply that stops after the identifier says nothing about the ring: a failed
// read, the host's variable keeping its preset.
TEST_F(SettingRoadZt, IdentifierOnlyReplyIsAFailedRead) {
    road.base.root().setSetting(0x0F16, {});
    open();
    int ring = 77;
    EXPECT_EQ(settings->getVOIPRing(&ring), 1);
    EXPECT_EQ(ring, 0);
    EXPECT_EQ(written(11), (std::vector<std::string>{"09 01 01 10 06 00 00 00 02 0F 16"}));
}

TEST_F(SettingRoadZt, OlderBaseUsesTheLineList0F02) {
    road.base.root().setSetting(0x0F02, {szt::bytes({0, 3, 1})});
    road.base.root().setCommand(0x0F02);
    open();
    int ring = 77;
    EXPECT_EQ(settings->getVOIPRing(&ring), 0);
    EXPECT_EQ(ring, 3);
    EXPECT_EQ(settings->setVOIPRing(1), 0);
    EXPECT_EQ(written(13), (std::vector<std::string>{"09 01 01 10 06 00 00 00 02 0F 02 00 00",
                                                     "09 01 01 10 08 00 00 00 05 0F 02 01 01"}));
}

// The road's journal holds the reply by the time the request returns: a host
// that shows the reports after each call sees them in the order they crossed.
TEST_F(SettingRoadZt, JournalHoldsTheReplyWhenTheReadReturns) {
    road.base.root().setSetting(0x0F16, {szt::u8(2)});
    open();
    road.clearCrossings();
    using Way = sim::HostCommandRoad::Crossing::Way;
    // The race it guards against is short: many reads to meet it.
    for (int i = 0; i < 200; ++i) {
        int ring = 77;
        ASSERT_EQ(settings->getVOIPRing(&ring), 0);
        const auto crossed = road.crossings();  // no wait for the input thread
        ASSERT_EQ(crossed.size(), 2u) << "read " << i;
        EXPECT_EQ(crossed[0].way, Way::Out);
        EXPECT_EQ(hexHead(crossed[0].report, 11), "09 01 01 10 06 00 00 00 02 0F 16");
        EXPECT_EQ(crossed[1].way, Way::In);
        EXPECT_EQ(hexHead(crossed[1].report, 12), "09 01 01 10 07 00 00 00 03 0F 16 02");
        road.clearCrossings();
    }
}

// The getter asks the feature report, the setter the output report, each on its own.
struct SettingRoadOutputUsageOnly : SettingRoadZt {
    SettingRoadOutputUsageOnly() : SettingRoadZt(options()) {}
    static sim::ZtDeviceOptions options() {
        sim::ZtDeviceOptions o;
        o.extraUsages = {sim::outValue(0xE4)};
        return o;
    }
};

TEST_F(SettingRoadOutputUsageOnly, ReadGoesOverZtWriteToTheUsage) {
    road.base.root().setSetting(0x0F16, {szt::u8(1)});
    road.base.root().setCommand(0x0F16);
    open();
    int ring = 77;
    EXPECT_EQ(settings->getVOIPRing(&ring), 0);
    EXPECT_EQ(ring, 1);
    EXPECT_EQ(settings->setVOIPRing(2), 0);
    EXPECT_EQ(written(11), (std::vector<std::string>{"09 01 01 10 06 00 00 00 02 0F 16"}));
    const auto values = sim::eventsOf(*road.device->hid, sim::ReportEvent::SetValue);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].usage, 0xE4);
    EXPECT_EQ(values[0].value, 3);
}

// Without a logger the road builds no line at all: no packet is described, no
// trace exit or wait line formatted; with one the lines are the usual ones.
TEST(SettingRoadQuiet, NothingIsBuiltWithoutALogger) {
    std::optional<sim::RecordingLog> log;  // outlives the road's threads once made
    dm::setLogCallback(nullptr);
    sim::HostCommandRoad road;
    road.base.root().setSetting(0x0C04, {szt::bytes({1}), szt::bytes({1})});
    road.base.root().setSetting(0x0F16, {szt::u8(2)});
    road.base.root().setCommand(0x0F16);
    auto run = [&] {
        int ring = 77;
        EXPECT_EQ(road.settings->getVOIPRing(&ring), 0);
        EXPECT_EQ(ring, 2);
        EXPECT_EQ(road.settings->setVOIPRing(1), 0);
        road.base.sendEvent(0x0A0F);  // an event through setInputReport too
        EXPECT_TRUE(road.base.waitIdle());
    };
    const uint64_t before = dm::test::linesBuilt();
    ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
    ASSERT_EQ(road.command->InitDevice(), 0);
    run();
    EXPECT_EQ(dm::test::linesBuilt(), before);

    log.emplace();
    run();
    EXPECT_GT(dm::test::linesBuilt(), before);
    EXPECT_TRUE(log->containsInOrder({{4, "ZTPacket sending. H->D: Get setting. ID = 3862", kSending, "<>"},
                                      {5, "BaseDeviceEvents2::setInputReportZTData received",
                                       "BaseDeviceEvents2::setInputReport", "<>"},
                                      {4, "ZTPacket received. D->H: Setting success. ID = 3862", kSending, "<>"},
                                      {4, "Response back from timed wait.1", "ZTDeviceSettings::ResponseX", "<>"},
                                      {5, "exit ", "BaseHostCommand2::getVOIPRing", "<>"}}))
        << log->dump();
    road.close();
}

}  // namespace

}  // namespace setting_road_test
