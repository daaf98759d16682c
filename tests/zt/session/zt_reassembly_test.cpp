/*
 * Feeds hand-built reports to a reassembler and compares the returned step and the collected bytes
 * after them, then checks how a report id maps to an input route. A report is a three-byte header
 * (id, fragment number, fragment count) followed by payload. The reassembler keeps state between
 * calls, so the order of the adds matters: fragment 1 starts afresh, later numbers append, and a
 * number equal to its own count completes. A cap bounds the buffer; passing it empties the buffer
 * and drops later fragments until the next fragment 1. The routing cases share no state and run
 * from one table.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "zt/session/reassembly.h"

namespace zt_reassembly_test {

using dm::events::InputReportIds;
using dm::events::InputRoute;
using dm::events::routeOf;
using dm::events::ZTReassembly;
using Bytes = std::vector<uint8_t>;
using Step = ZTReassembly::Step;

namespace {
constexpr uint8_t kId = 0x09;

// A fragment of the given total length: header, then payload bytes first, base, base+1, ...
Bytes fragment(uint8_t number, uint8_t count, std::size_t length = 64, uint8_t first = 0x10) {
    Bytes r(length, 0);
    r[0] = kId;
    r[1] = number;
    r[2] = count;
    // The cast wraps the pattern at 256: with the default base 0x10, index 63 holds 0x4C, while
    // index 299 of a 300-byte report holds 0x38.
    for (std::size_t i = 3; i < length; ++i) r[i] = static_cast<uint8_t>(first + i - 3);
    return r;
}

Step add(ZTReassembly& z, const Bytes& r) { return z.add(r.data(), r.size()); }

Bytes payloadOf(const Bytes& r) { return Bytes(r.begin() + 3, r.end()); }
}  // namespace

TEST(ZTReassembly, ThreeFragmentsCompleteOnlyWithTheThird) {
    ZTReassembly z(64);
    auto a = fragment(1, 3, 64, 0x00), b = fragment(2, 3, 64, 0x40), c = fragment(3, 3, 64, 0x80);
    EXPECT_EQ(add(z, a), Step::Incomplete);
    EXPECT_EQ(add(z, b), Step::Incomplete);
    EXPECT_EQ(add(z, c), Step::Complete);
    // The three payloads run 0x00-0x3C, 0x40-0x7C and 0x80-0xBC without overlap, so a lost or
    // swapped fragment changes the 183 expected bytes.
    Bytes expected = payloadOf(a);
    for (const auto& r : {b, c}) expected.insert(expected.end(), r.begin() + 3, r.end());
    EXPECT_EQ(z.bytes(), expected);
}

TEST(ZTReassembly, SingleFragmentKeepsItsFillBytes) {
    ZTReassembly z(64);
    Bytes r(64, 0);
    r[0] = kId, r[1] = 1, r[2] = 1, r[3] = 0x12, r[4] = 0x34;
    EXPECT_EQ(add(z, r), Step::Complete);
    // 64 - 3 = 61: the zeros after 0x12 0x34 stay, because the reassembler has no notion of where
    // the packet inside the fragments ends.
    EXPECT_EQ(z.bytes().size(), 61u);
    EXPECT_EQ(z.bytes(), payloadOf(r));
}

TEST(ZTReassembly, FragmentOneEmptiesWhatWasCollected) {
    ZTReassembly z(64);
    add(z, fragment(1, 3, 64, 0x00));
    add(z, fragment(2, 3, 64, 0x40));
    // Seven payload bytes replace the 122 already collected, although that packet was still
    // waiting for its third fragment.
    auto fresh = fragment(1, 1, 10, 0xA0);
    EXPECT_EQ(add(z, fresh), Step::Complete);
    EXPECT_EQ(z.bytes(), payloadOf(fresh));
}

// Numbers need not rise: without a fragment 1 the bytes join whatever the buffer held.
TEST(ZTReassembly, LaterFragmentsWithoutAFirstJoinTheMixture) {
    ZTReassembly z(64);
    auto old = fragment(1, 2, 8, 0x01);
    add(z, old);
    // The count changes from 2 to 3 in mid-stream. Completion depends on the header just received,
    // so 2 of 3 is incomplete and 3 of 3 completes with 5 + 5 + 5 bytes.
    auto b = fragment(2, 3, 8, 0x20), c = fragment(3, 3, 8, 0x30);
    EXPECT_EQ(add(z, b), Step::Incomplete);
    EXPECT_EQ(add(z, c), Step::Complete);
    Bytes expected = payloadOf(old);
    for (const auto& r : {b, c}) expected.insert(expected.end(), r.begin() + 3, r.end());
    EXPECT_EQ(z.bytes(), expected);
}

TEST(ZTReassembly, ReportsShorterThanTheHeaderChangeNothing) {
    ZTReassembly z(64);
    auto kept = fragment(1, 2, 6);
    add(z, kept);
    const uint8_t two[] = {kId, 2};
    EXPECT_EQ(z.add(two, 2), Step::Short);
    EXPECT_EQ(z.add(two, 1), Step::Short);
    EXPECT_EQ(z.add(two, 0), Step::Short);
    // A null pointer is answered as Short even with a length of 40, so the pointer is checked as
    // well as the length.
    EXPECT_EQ(z.add(nullptr, 40), Step::Short);
    EXPECT_EQ(z.bytes(), payloadOf(kept));
}

TEST(ZTReassembly, HeaderOnlyFragmentCompletesWithNothingAdded) {
    ZTReassembly z(64);
    const uint8_t header[] = {kId, 1, 1};
    // Three bytes is the shortest accepted report: a header with an empty payload.
    EXPECT_EQ(z.add(header, 3), Step::Complete);
    EXPECT_TRUE(z.bytes().empty());
}

TEST(ZTReassembly, CapIsWhat255FragmentsOfTheInputReportCarry) {
    // 255 is the highest number the one-byte count can hold. Lengths of 3 or less leave no
    // payload, and the result stays at 0 instead of wrapping below it.
    EXPECT_EQ(ZTReassembly::capFor(64), 255u * 61u);
    EXPECT_EQ(ZTReassembly::capFor(20), 255u * 17u);
    EXPECT_EQ(ZTReassembly::capFor(3), 0u);
    EXPECT_EQ(ZTReassembly::capFor(0), 0u);
}

TEST(ZTReassembly, A255FragmentPacketFitsExactly) {
    ZTReassembly z(64);
    // 254 fragments collect 15494 bytes; the last 61 bring the buffer to 15555, which equals the
    // cap and is still accepted.
    for (int n = 1; n < 255; ++n) ASSERT_EQ(add(z, fragment(static_cast<uint8_t>(n), 255)), Step::Incomplete) << n;
    EXPECT_EQ(add(z, fragment(255, 255)), Step::Complete);
    EXPECT_EQ(z.bytes().size(), z.cap());
}

// A device that never completes a packet cannot grow the buffer without bound.
TEST(ZTReassembly, OverflowEmptiesAndWaitsForAFragmentOne) {
    ZTReassembly z(64);
    // A count of 0 never equals the fragment numbers used here, so nothing completes and the
    // buffer grows by 61 bytes per call up to the cap.
    ASSERT_EQ(add(z, fragment(1, 0)), Step::Incomplete);
    for (int n = 2; n <= 255; ++n) ASSERT_EQ(add(z, fragment(2, 0)), Step::Incomplete) << n;
    EXPECT_EQ(z.bytes().size(), z.cap());
    EXPECT_EQ(add(z, fragment(2, 0)), Step::Dropped);
    EXPECT_TRUE(z.bytes().empty());
    // Even a fragment that would complete is dropped until a fragment 1 arrives.
    EXPECT_EQ(add(z, fragment(3, 3)), Step::Dropped);
    EXPECT_TRUE(z.bytes().empty());
    // Fragment 1 ends the dropping state, and its nine payload bytes are all the buffer then
    // holds.
    auto first = fragment(1, 1, 12);
    EXPECT_EQ(add(z, first), Step::Complete);
    EXPECT_EQ(z.bytes(), payloadOf(first));
}

// The received length counts, not the capability length.
TEST(ZTReassembly, OneReportLongerThanTheCapIsDropped) {
    // The two lengths straddle the cap: 300 - 3 = 297 is over 255, while 258 - 3 = 255 fits
    // exactly.
    ZTReassembly z(4);  // cap 255 bytes
    Bytes big = fragment(1, 1, 300);
    EXPECT_EQ(add(z, big), Step::Dropped);
    EXPECT_TRUE(z.bytes().empty());
    EXPECT_EQ(add(z, fragment(1, 1, 258)), Step::Complete);
    EXPECT_EQ(z.bytes().size(), 255u);
}

struct RouteCase {
    const char* name;
    InputReportIds ids;
    uint8_t reportId;
    InputRoute route;
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class ZTReassemblyInputRouting : public ::testing::TestWithParam<RouteCase> {};

TEST_P(ZTReassemblyInputRouting, Table) { EXPECT_EQ(routeOf(GetParam().ids, GetParam().reportId), GetParam().route); }

namespace {
// Both pipe entries share id 3, so that id matches either of them and must still give HidPipe. The
// other ids differ, which ties each to one route.
InputReportIds allFound() {
    InputReportIds ids;
    ids.firmwareVersion = ids.dfu = ids.hidPipeFirst = ids.moc = ids.ztData = ids.hidPipe = true;
    ids.firmwareVersionId = 1, ids.dfuId = 2, ids.hidPipeFirstId = 3, ids.mocId = 4, ids.ztDataId = 5,
    ids.hidPipeId = 3;
    return ids;
}
// With every id at 0 and every entry found, id 0 matches them all; the expected route shows that
// the firmware version is tested first.
InputReportIds noReportIds() {
    InputReportIds ids = allFound();
    ids.firmwareVersionId = ids.dfuId = ids.hidPipeFirstId = ids.mocId = ids.ztDataId = ids.hidPipeId = 0;
    return ids;
}
// The found flags of the other entries stay unset, so id 0 must fall through to VendorUsages
// whatever their ids hold.
InputReportIds onlyZT() {
    InputReportIds ids;
    ids.ztData = true;
    ids.ztDataId = 5;
    return ids;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    ZTReassemblyCases, ZTReassemblyInputRouting,
    ::testing::Values(RouteCase{"FirmwareVersion", allFound(), 1, InputRoute::FirmwareVersion},
                      RouteCase{"Dfu", allFound(), 2, InputRoute::Dfu},
                      RouteCase{"HidPipe", allFound(), 3, InputRoute::HidPipe},
                      RouteCase{"Moc", allFound(), 4, InputRoute::Moc},
                      RouteCase{"ZTData", allFound(), 5, InputRoute::ZTData},
                      RouteCase{"OtherId", allFound(), 6, InputRoute::VendorUsages},
                      RouteCase{"NoReportIdsAllGoToFirmwareVersion", noReportIds(), 0, InputRoute::FirmwareVersion},
                      RouteCase{"NotFoundNeverMatches", onlyZT(), 0, InputRoute::VendorUsages},
                      RouteCase{"OnlyZTFound", onlyZT(), 5, InputRoute::ZTData}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace zt_reassembly_test
