// The test host's simulated base station: the faults it can be scripted with.
#include <gtest/gtest.h>

#include "sim_base_support.h"

namespace sim_base_fault_test {

using namespace simtest;

namespace {

// ---- faults ----

struct FaultCase {
    // Becomes the suffix of the test name, so it has to be unique within the suite and made of
    // letters and digits.
    const char* name;
    sim::FaultPlan plan;
    std::vector<zt::Element> value;  // of setting 0x0A1E
    // Runs once the base is idle, so it can also assert that something did not arrive.
    std::function<void(const Collector&)> check;
};
// googletest finds this by argument-dependent lookup and prints the name in place of a byte dump
// of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class SimBaseFault : public testing::TestWithParam<FaultCase> {};

// The unspoiled reply for the value 1, 2, 3. The high nibble of the first byte is the kind and the
// next 12 bits are the length, here 0x00B = 11 bytes after the first two. Then come three route
// bytes, type 03, the identifier 0A 1E, the list count 00 03 and the list itself.
const char* kGuidReply = "10 0B 00 00 00 03 0A 1E 00 03 01 02 03";

TEST_P(SimBaseFault, SpoilsTheAnswerAsClaimed) {
    Attached t;
    t.base.root().setSetting(0x0A1E, GetParam().value);
    t.base.root().injectFault(GetParam().plan);
    writeRequest(*t.device, packet(zt::GetSetting, {zt::u16(0x0A1E)}));
    // Waits for idle instead of for a number of packets, because some faults leave no complete
    // packet to wait for.
    ASSERT_TRUE(t.base.waitIdle());
    GetParam().check(t.in);
}

// Cuts each packet to its first n bytes, since collected packets still carry the fill of their
// last report. A packet shorter than n stays whole and then fails the comparison by its size.
std::vector<zt::Bytes> heads(const Collector& in, size_t n) {
    std::vector<zt::Bytes> out;
    for (const auto& p : in.packets()) out.push_back(head(p.bytes, n));
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    SimBaseFaults, SimBaseFault,
    testing::Values(
        FaultCase{"None", {}, {zt::bytes({1, 2, 3})},
                  [](const Collector& in) { EXPECT_EQ(heads(in, 13), std::vector<zt::Bytes>{hex(kGuidReply)}); }},
        FaultCase{"NoAnswer", sim::FaultPlan(sim::Fault::NoAnswer), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) { EXPECT_TRUE(in.reports().empty()); }},
        FaultCase{"WrongId", sim::FaultPlan(sim::Fault::WrongId), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      // Only the identifier is off by one, 0A 1F for 0A 1E; length, type and value
                      // are those of the normal reply.
                      EXPECT_EQ(heads(in, 13), std::vector<zt::Bytes>{hex("10 0B 00 00 00 03 0A 1F 00 03 01 02 03")});
                  }},
        FaultCase{"Duplicate", sim::FaultPlan(sim::Fault::Duplicate), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      // Both copies are whole packets with the same start, so the collector joins
                      // them separately.
                      EXPECT_EQ(heads(in, 13), (std::vector<zt::Bytes>{hex(kGuidReply), hex(kGuidReply)}));
                  }},
        FaultCase{"EventBefore", sim::FaultPlan(sim::Fault::EventBefore), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      auto got = in.packets();
                      ASSERT_EQ(got.size(), 2u);
                      // An event packet, type 0A, with identifier 0A 0F and no elements: 3 route
                      // bytes, the type and 2 identifier bytes make the length 6.
                      EXPECT_EQ(head(got[0].bytes, 8), hex("10 06 00 00 00 0A 0A 0F"));
                      EXPECT_EQ(head(got[1].bytes, 13), hex(kGuidReply));
                  }},
        FaultCase{"EventAfter", sim::FaultPlan(sim::Fault::EventAfter), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      auto got = in.packets();
                      ASSERT_EQ(got.size(), 2u);
                      EXPECT_EQ(head(got[0].bytes, 13), hex(kGuidReply));
                      EXPECT_EQ(head(got[1].bytes, 8), hex("10 06 00 00 00 0A 0A 0F"));
                  }},
        FaultCase{"IncompleteFragments", sim::FaultPlan(sim::Fault::IncompleteFragments), {zt::bytes(zt::Bytes(100, 7))},
                  [](const Collector& in) {
                      auto reports = in.reports();
                      // The packet is 8 bytes up to the identifier, 2 of list count and 100 of
                      // data. Two chunks, 61 + 49, hold all of it, but the third byte of each
                      // report announces 3 fragments, so the collector never completes a packet.
                      ASSERT_EQ(reports.size(), 2u);  // 110 packet bytes in 61-byte chunks
                      EXPECT_EQ(head(reports[0], 3), hex("09 01 03"));
                      EXPECT_EQ(head(reports[1], 3), hex("09 02 03"));
                      EXPECT_TRUE(in.packets().empty());
                  }},
        FaultCase{"ShortReports", sim::FaultPlan(sim::Fault::ShortReports), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      // The report ends before the byte that gives the number of fragments, so no
                      // packet can be joined from it.
                      EXPECT_EQ(in.reports(), std::vector<zt::Bytes>{hex("09 01")});
                      EXPECT_TRUE(in.packets().empty());
                  }},
        FaultCase{"Truncated", sim::FaultPlan(sim::Fault::Truncated), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      // Compared whole, without head, because this report must also come without
                      // fill. The length still says 11 while only 10 bytes follow it.
                      EXPECT_EQ(in.reports(), std::vector<zt::Bytes>{hex("09 01 01 10 0B 00 00 00 03 0A 1E 00 03 01 02")});
                      ASSERT_EQ(in.packets().size(), 1u);
                      EXPECT_FALSE(in.packets()[0].decoded());  // L is one byte beyond
                  }},
        FaultCase{"Garbage", sim::FaultPlan(sim::Fault::Garbage), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      ASSERT_EQ(in.packets().size(), 1u);
                      // The kind sits in the high nibble of the first byte, and decoding gives
                      // nothing for a packet of kind 0xF.
                      EXPECT_EQ(in.packets()[0].bytes[0] >> 4, 0xF);
                      EXPECT_FALSE(in.packets()[0].decoded());
                  }},
        FaultCase{"OversizedListCount", sim::FaultPlan(sim::Fault::OversizedCount), {zt::u8(4), zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      ASSERT_EQ(in.packets().size(), 1u);
                      // Only the list count is spoiled, FF FF where 00 03 belongs. The length
                      // 0x00C = 12 still matches the bytes sent, so the packet decodes and the
                      // damage shows up only when the list is read.
                      EXPECT_EQ(head(in.packets()[0].bytes, 14), hex("10 0C 00 00 00 03 0A 1E 04 FF FF 01 02 03"));
                      auto d = in.packets()[0].decoded();
                      ASSERT_TRUE(d);
                      // Starts at offset 3 of the payload, past the two identifier bytes and the
                      // single byte 04, right at the spoiled count.
                      zt::Reader r(d->payload, 3);
                      EXPECT_FALSE(r.bytes());
                  }},
        FaultCase{"OversizedLength", sim::FaultPlan(sim::Fault::OversizedCount), {zt::u8(4)},
                  [](const Collector& in) {
                      ASSERT_EQ(in.packets().size(), 1u);
                      // This value has no list whose count could be spoiled, so the same fault
                      // goes to the packet length instead: 1F FF is kind 1 with length 0xFFF =
                      // 4095, far more than one report holds.
                      EXPECT_EQ(head(in.packets()[0].bytes, 9), hex("1F FF 00 00 00 03 0A 1E 04"));
                      EXPECT_FALSE(in.packets()[0].decoded());
                  }},
        FaultCase{"GarbageThenAnswer", sim::FaultPlan(sim::Fault::Garbage).thenAnswer(), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      auto got = in.packets();
                      // With thenAnswer the spoiled packet does not replace the normal reply but
                      // precedes it.
                      ASSERT_EQ(got.size(), 2u);
                      EXPECT_FALSE(got[0].decoded());
                      EXPECT_EQ(head(got[1].bytes, 13), hex(kGuidReply));
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimBaseFaultPlans, LateAnswerArrivesAfterItsDelayAndTheNextOneOvertakesIt) {
    Attached t;
    t.base.root().setSetting(0x0F16, {zt::u8(1)});
    t.base.root().setSetting(0x0F1A, {});
    // The plan is tied to 0x0F16, so the reply for 0x0F1A is not held back and passes the delayed
    // one.
    t.base.root().injectFault(sim::FaultPlan(sim::Fault::Late).forId(0x0F16).after(300ms));
    const auto start = Clock::now();
    writeRequest(*t.device, packet(zt::GetSetting, {zt::u16(0x0F16)}));
    writeRequest(*t.device, packet(zt::GetSetting, {zt::u16(0x0F1A)}));
    ASSERT_TRUE(t.in.waitPackets(2));
    auto got = t.in.packets();
    EXPECT_EQ(got[0].decoded()->firstU16(), 0x0F1A);
    EXPECT_EQ(got[1].decoded()->firstU16(), 0x0F16);
    // Measured from before the first request was written, so the interval covers at least the
    // whole delay.
    EXPECT_GE(got[1].at - start, 300ms);
}

TEST(SimBaseFaultPlans, FaultScopeLimitsItToAnIdentifierAndACount) {
    Attached t;
    t.base.root().setSetting(0x0F16, {zt::u8(1)});
    t.base.root().setSetting(0x0F1A, {});
    t.base.root().injectFault(sim::FaultPlan(sim::Fault::NoAnswer).forId(0x0F16).times(1));
    // 0x0F1A is outside the plan and is answered. The first 0x0F16 uses up the single count, and
    // the second is answered normally, which leaves two replies to three requests.
    for (uint16_t id : {0x0F1A, 0x0F16, 0x0F16}) writeRequest(*t.device, packet(zt::GetSetting, {zt::u16(id)}));
    ASSERT_TRUE(t.base.waitIdle());
    auto got = t.in.packets();
    ASSERT_EQ(got.size(), 2u);  // the first 0x0F16 went unanswered
    EXPECT_EQ(got[0].decoded()->firstU16(), 0x0F1A);
    EXPECT_EQ(got[1].decoded()->firstU16(), 0x0F16);
}

TEST(SimBaseFaultPlans, FaultsApplyToTheVersionReplyAndSilenceTheMetadata) {
    Attached t;
    t.base.root().injectFault(sim::Fault::NoAnswer);
    writeRequest(*t.device, packet(zt::HostVersion, {zt::u8(1), zt::u8(2), zt::u8(0)}));
    ASSERT_TRUE(t.base.waitIdle());
    // Checks raw reports, not just packets, so neither a version reply nor metadata nor a stray
    // fragment can go unnoticed.
    EXPECT_TRUE(t.in.reports().empty());

    // The second request gets its reply, so the earlier NoAnswer plan is no longer in force once
    // this one is injected.
    t.base.root().injectFault(sim::Fault::EventBefore);
    t.base.root().setMetadataTiming(sim::MetadataTiming::BackToBack);
    writeRequest(*t.device, packet(zt::HostVersion, {zt::u8(1), zt::u8(2), zt::u8(0)}));
    // The event goes ahead of the version reply and the metadata still comes last, so three
    // packets are due.
    ASSERT_TRUE(t.in.waitPackets(3));
    auto got = t.in.packets();
    EXPECT_EQ(got[0].decoded()->type, zt::Event);
    EXPECT_EQ(got[1].decoded()->type, zt::DeviceVersion);
    EXPECT_EQ(got[2].decoded()->type, zt::Metadata);
}

}  // namespace

}  // namespace sim_base_fault_test
