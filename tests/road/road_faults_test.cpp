// A misbehaving base, end to end: the host reads the VOIP ring through the
// object from GetHostCommand while the simulated base spoils one answer; its
// reports come back through GetDeviceEvents' setInputReport. Each spoilt
// answer gives the read's own result, and the next read, answered properly,
// still works.
#include <gtest/gtest.h>

#include "frame/exports.h"
#include "hostcommand_interfaces.h"
#include "sim/rigs/host_command_road.h"
#include "sim/host/recording_log.h"
#include "support/zt_session_fixture.h"

namespace road_faults_test {

namespace szt = sim::zt;

namespace {

constexpr uint16_t kRing = 0x0F16;
constexpr int kNotAsserted = -1;

struct RoadFault {
    const char* name;
    sim::Fault fault;
    int result;  // of the spoilt read
    int value;   // the host's variable afterwards: the facade's preset 0 when nothing was read
};
void PrintTo(const RoadFault& f, std::ostream* os) { *os << f.name; }

const RoadFault kFaults[] = {
    // The reply itself is whole: an event next to it does not take its place.
    {"EventAfterTheReply", sim::Fault::EventAfter, 0, 2},
    {"EventBeforeTheReply", sim::Fault::EventBefore, 0, 2},
    // Nothing complete, readable or matching arrives: the wait runs out.
    {"IncompleteFragments", sim::Fault::IncompleteFragments, 1, 0},
    {"ShortReports", sim::Fault::ShortReports, 1, 0},
    {"GarbagePacket", sim::Fault::Garbage, 1, 0},
    {"WrongIdentifier", sim::Fault::WrongId, 1, 0},
    {"NoAnswer", sim::Fault::NoAnswer, 1, 0},
    // The header's length is not what the parser goes by: the element is there.
    {"OversizedLength", sim::Fault::OversizedCount, 0, 2},
    // Cut inside its last element: how that element reads is the codec's to
    // say (its own tests); here it is the next read that counts.
    {"TruncatedPacket", sim::Fault::Truncated, kNotAsserted, kNotAsserted},
};

class RoadFaults : public zttest::SessionTest, public ::testing::WithParamInterface<RoadFault> {
protected:
    RoadFaults() {
        road.base.root().setSetting(0x0C04, {szt::bytes({1}), szt::bytes({1})});
        road.base.root().setSetting(kRing, {szt::u8(2)});
    }
    sim::RecordingLog log;  // outlives the road's threads
    sim::HostCommandRoad road;
};

TEST_P(RoadFaults, SpoiltAnswerGivesItsResultAndTheNextReadWorks) {
    const auto& c = GetParam();
    ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
    ASSERT_EQ(road.command->InitDevice(), 0);
    road.base.root().injectFault(sim::FaultPlan(c.fault).forId(kRing).times(1));
    int ring = 77;
    const int result = road.settings->getVOIPRing(&ring);
    if (c.result != kNotAsserted) {
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(ring, c.value);
    }
    EXPECT_TRUE(road.base.waitIdle());
    ring = 77;
    EXPECT_EQ(road.settings->getVOIPRing(&ring), 0) << log.dump();
    EXPECT_EQ(ring, 2);
}

INSTANTIATE_TEST_SUITE_P(RoadFaults, RoadFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace road_faults_test
