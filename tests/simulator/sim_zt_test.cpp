// The test host's simulated base station: its own codec and fragments.
#include <gtest/gtest.h>

#include "sim_base_support.h"

namespace sim_zt_test {

using namespace simtest;

namespace {

// ---- codec ----

struct WireCase {
    // Becomes the test's name suffix through the generator below, so it must be unique in the
    // table and hold only letters, digits and underscores.
    const char* name;
    zt::Packet packet;
    // The whole expected packet as spaced hex text, header included, which hex() turns into bytes.
    const char* bytes;
};
// Without this overload GoogleTest would print a failing case as a dump of the struct's raw bytes.
void PrintTo(const WireCase& c, std::ostream* os) { *os << c.name; }

class SimZtWire : public testing::TestWithParam<WireCase> {};

// One row checks both directions: the packet must encode to exactly these bytes, and the same
// bytes must decode to the packet's kind, type, route and payload.
TEST_P(SimZtWire, EncodesToTheFormatsBytesAndDecodesBack) {
    const auto& c = GetParam();
    const zt::Bytes wire = hex(c.bytes);
    EXPECT_EQ(zt::encode(c.packet), wire);

    auto d = zt::decode(wire);
    // An ASSERT, because the lines after it dereference d.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind, c.packet.kind);
    EXPECT_EQ(d->type, c.packet.type);
    EXPECT_EQ(d->route, c.packet.route);
    // The length counts what follows the two leading bytes: "10 06 00 00 00 02 0F 16" is 8 bytes
    // long and says 6.
    EXPECT_EQ(d->length, wire.size() - 2);
    // decode leaves the payload as raw bytes, so the expected elements are encoded before the
    // comparison.
    EXPECT_EQ(d->payload, encoded(c.packet.elements));
}

// The first nibble is the kind and the next three are the length. In "10 04 21 00 00 0B" the
// length is 4, the route is 21 00 00 and the last nibble, B, is the type. The kind-two row has two
// bytes instead of four before its payload, so the same event gives length 4, not 6.
INSTANTIATE_TEST_SUITE_P(
    SimZtExamples, SimZtWire,
    testing::Values(WireCase{"GetSettingVoipRing", packet(zt::GetSetting, {zt::u16(0x0F16)}), "10 06 00 00 00 02 0F 16"},
                    WireCase{"HostVersion", packet(zt::HostVersion, {zt::u8(1), zt::u8(2), zt::u8(0)}),
                             "10 07 00 00 00 01 01 02 00"},
                    WireCase{"CloseSessionToRoute", packet(zt::CloseSession, {}, {0x21, 0, 0, 0}), "10 04 21 00 00 0B"},
                    WireCase{"SettingSuccess", packet(zt::SettingSuccess, {zt::u16(0x0F16), zt::u8(5)}),
                             "10 07 00 00 00 03 0F 16 05"},
                    WireCase{"EventFromConnectedRoute", packet(zt::Event, {zt::u16(0x0A0F)}, {0x21, 0x30, 0, 0}),
                             "10 06 21 30 00 0A 0A 0F"},
                    WireCase{"FileTransferReset", packet(1, {zt::u16(0x0008)}, zt::kRoot, zt::KindFileTransfer),
                             "30 06 00 00 00 01 00 08"},
                    WireCase{"KindTwoEvent", packet(zt::Event, {zt::u16(0x0A0F)}, zt::kRoot, zt::KindType2),
                             "20 04 00 0A 0A 0F"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ElementCase {
    const char* name;
    zt::Element element;
    const char* bytes;
};
void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.name; }

class SimZtElement : public testing::TestWithParam<ElementCase> {};

// size() is checked against the bytes really appended, so the two cannot drift apart.
TEST_P(SimZtElement, WritesBigEndianWithSizeToMatch) {
    zt::Bytes out;
    GetParam().element.appendTo(out);
    EXPECT_EQ(out, hex(GetParam().bytes));
    EXPECT_EQ(GetParam().element.size(), out.size());
}

// Lists and strings start with a 16-bit count of items, not of bytes: two 16-bit values give 00 02
// and then four bytes. The character E9 is negative as a signed char, so widening it to 16 bits
// gives FF E9.
INSTANTIATE_TEST_SUITE_P(
    SimZtKinds, SimZtElement,
    testing::Values(ElementCase{"U32", zt::u32(0x01020304), "01 02 03 04"},
                    ElementCase{"U16List", zt::u16s({0x0102, 0x0304}), "00 02 01 02 03 04"},
                    ElementCase{"String", zt::string("AB"), "00 02 00 41 00 42"},
                    ElementCase{"StringHighCharacterSignExtended", zt::string("\xE9"), "00 01 FF E9"},
                    ElementCase{"NegativeI16", zt::i16(-2), "FF FE"},
                    ElementCase{"NegativeI8", zt::i8(-1), "FF"},
                    ElementCase{"BoolTrue", zt::boolean(true), "01"},
                    ElementCase{"ByteList", zt::bytes({0xAA}), "00 01 AA"},
                    ElementCase{"U64", zt::u64(0x0102030405060708ull), "01 02 03 04 05 06 07 08"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimZtReader, ReadsStringsByTheLowByteOfEachUnit) {
    // The sign-extended and the zero-extended form of one character must read back as the same
    // string.
    for (const char* wire : {"00 01 FF E9", "00 01 00 E9"}) {
        zt::Bytes b = hex(wire);
        EXPECT_EQ(zt::Reader(b).string(), std::string("\xE9")) << wire;
    }
    // 300 is 0x012C, so this length needs both bytes of the count.
    zt::Bytes long300;
    zt::string(std::string(300, 'x')).appendTo(long300);
    EXPECT_EQ(head(long300, 2), hex("01 2C"));
    EXPECT_EQ(zt::Reader(long300).string(), std::string(300, 'x'));
}

TEST(SimZtReader, RefusesCountsBeyondTheBytesAndConsumesNothing) {
    // The count promises three items but only two bytes follow, so each of the three list reads
    // must fail and leave the position at the count.
    zt::Bytes b = hex("00 03 AA BB");
    zt::Reader r(b);
    EXPECT_FALSE(r.bytes());
    EXPECT_FALSE(r.u16s());
    EXPECT_FALSE(r.string());
    EXPECT_EQ(r.u16(), 3);  // the count is still there
    EXPECT_EQ(r.u16(), 0xAABB);
    // With all four bytes read, even a single byte is refused.
    EXPECT_FALSE(r.u8());

    zt::Bytes one = hex("0F");
    // Each line builds its own Reader, so the second starts again at the first byte.
    EXPECT_FALSE(zt::Reader(one).u16());
    EXPECT_EQ(zt::Reader(one).u8(), 0x0F);
}

TEST(SimZtDecode, RefusesShortUnknownAndOverlongPackets) {
    // In order: kind nibble 4; nothing after the length; length 2 with one byte left; length 7
    // with six left; length 3, too short for the four address bytes; no bytes at all.
    for (const char* wire : {"40 00 00", "10 06", "20 02 07", "10 07 00 00 00 03 0F 16", "10 03 00 00 00", ""}) {
        EXPECT_FALSE(zt::decode(hex(wire))) << wire;
    }
}

TEST(SimZtDecode, IgnoresFillAfterTheLength) {
    auto d = zt::decode(hex("10 07 00 00 00 03 0F 16 05 00 00 00"));
    ASSERT_TRUE(d);
    // Length 7 covers four address bytes and three of payload, so the three zeros behind them are
    // dropped.
    EXPECT_EQ(d->payload, hex("0F 16 05"));
    EXPECT_EQ(d->firstU16(), 0x0F16);
    // The low nibble of the fourth address byte is the type, not route.
    auto t = zt::decode(hex("10 06 21 30 00 0A 0A 0F"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->route, (zt::Route{0x21, 0x30, 0, 0}));
}

TEST(SimZtEncode, RefusesPacketsBeyondTheFormat) {
    // 4 address bytes + 2 count bytes + n: L = 4095 is the most.
    EXPECT_EQ(zt::encode(packet(zt::Event, {zt::bytes(zt::Bytes(4089))})).size(), 4097u);
    // One byte more makes the length 4096, which no longer fits its three nibbles.
    EXPECT_THROW(zt::encode(packet(zt::Event, {zt::bytes(zt::Bytes(4090))})), std::length_error);
    zt::Bytes out;
    // The list's own 16-bit count ends at 65535, so the element refuses before any packet is
    // built.
    EXPECT_THROW(zt::bytes(zt::Bytes(65536)).appendTo(out), std::length_error);
}

// Each byte's low nibble moves into the high nibble of the next byte. The fourth byte's low nibble
// is left 0, since on the wire that place holds the type: 12 34 56 70 gives 01 23 45 60, and the 7
// is dropped.
TEST(SimZtRoute, ShiftsRightOneNibble) {
    EXPECT_EQ(zt::shiftRight({0x21, 0, 0, 0}), (zt::Route{0x02, 0x10, 0, 0}));
    EXPECT_EQ(zt::shiftRight({0x12, 0x34, 0x56, 0x70}), (zt::Route{0x01, 0x23, 0x45, 0x60}));
}

// ---- fragments ----

TEST(SimZtFragment, CutsIntoFullReportsWithNumberAndCount) {
    // A 64-byte report has three header bytes (report id, fragment number, fragment count), which
    // leaves 61 for data, so 61 bytes just fit in one.
    auto one = zt::fragment(zt::Bytes(61, 0xAB), 9, 64);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(head(one[0], 3), hex("09 01 01"));

    // The 62nd byte needs a second report, and the count in the first one rises to 2 as well.
    auto two = zt::fragment(zt::Bytes(62, 0xAB), 9, 64);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(head(two[0], 3), hex("09 01 02"));
    zt::Bytes second = hex("09 02 02 AB");
    // The rest of the last report is zeros up to the full report length.
    second.resize(64, 0);
    EXPECT_EQ(two[1], second);

    // Empty input still gives one report, numbered 1 of 1.
    auto empty = zt::fragment({}, 9, 64);
    ASSERT_EQ(empty.size(), 1u);
    zt::Bytes zeros = hex("09 01 01");
    zeros.resize(64, 0);
    EXPECT_EQ(empty[0], zeros);

    // The last argument turns the padding off, so the final report ends after its data.
    auto unpadded = zt::fragment(zt::Bytes(62, 0xAB), 9, 64, false);
    EXPECT_EQ(unpadded[1], hex("09 02 02 AB"));
}

TEST(SimZtFragment, RefusesReportsWithoutRoomAndTooManyFragments) {
    // Three bytes hold the header and nothing else.
    EXPECT_THROW(zt::fragment(zt::Bytes(1), 9, 3), std::invalid_argument);
    // At one data byte per report 255 fragments are needed, the most that the one-byte count can
    // state; 256 bytes would need one more.
    EXPECT_EQ(zt::fragment(zt::Bytes(255), 9, 4).size(), 255u);
    EXPECT_THROW(zt::fragment(zt::Bytes(256), 9, 4), std::invalid_argument);
}

TEST(SimZtReassembler, JoinsFragmentsInOrder) {
    zt::Bytes bytes(150);
    // All 150 values differ, so a swapped or repeated fragment would show.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
    auto reports = zt::fragment(bytes, 9, 64);
    ASSERT_EQ(reports.size(), 3u);
    zt::Reassembler r;
    EXPECT_EQ(r.add(reports[0]), zt::Reassembler::Status::Incomplete);
    EXPECT_EQ(r.add(reports[1]), zt::Reassembler::Status::Incomplete);
    EXPECT_EQ(r.add(reports[2]), zt::Reassembler::Status::Complete);
    EXPECT_EQ(head(r.packet(), 150), bytes);
    // The joined packet keeps the padding of the last report, 183 bytes for 150 of data; the
    // length inside a real packet is what lets decode drop it.
    EXPECT_EQ(r.packet().size(), 3u * 61);
}

struct SequenceCase {
    const char* name;
    std::vector<const char*> reports;
};
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class SimZtReassemblerRefuses : public testing::TestWithParam<SequenceCase> {};

TEST_P(SimZtReassemblerRefuses, MalformedSequences) {
    zt::Reassembler r;
    zt::Reassembler::Status last = zt::Reassembler::Status::Incomplete;
    // Only the status of the last report is kept, so the reports leading up to it may answer
    // Incomplete.
    for (const char* report : GetParam().reports) last = r.add(hex(report));
    EXPECT_EQ(last, zt::Reassembler::Status::Error);
    // Whatever came before, a fresh packet still joins.
    EXPECT_EQ(r.add(hex("09 01 01 AA")), zt::Reassembler::Status::Complete);
    EXPECT_EQ(r.packet(), hex("AA"));
}

// The bytes are report id, number, count, data. Gap jumps from 1 of 3 to 3 of 3, and CountChanges
// goes on with the right number but says 2 where the first report said 3.
INSTANTIATE_TEST_SUITE_P(
    SimZtSequences, SimZtReassemblerRefuses,
    testing::Values(SequenceCase{"NoFirstFragment", {"09 02 02 AA"}},
                    SequenceCase{"Gap", {"09 01 03 AA", "09 03 03 BB"}},
                    SequenceCase{"CountChanges", {"09 01 03 AA", "09 02 02 BB"}},
                    SequenceCase{"ShortReport", {"09 01"}},
                    SequenceCase{"NumberZero", {"09 00 00 AA"}},
                    SequenceCase{"NumberAboveCount", {"09 03 02 AA"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A first fragment in mid-packet is no error: the unfinished AA is dropped and counted, and BB
// stands alone.
TEST(SimZtReassembler, NewFirstFragmentAbandonsThePacketInProgress) {
    zt::Reassembler r;
    EXPECT_EQ(r.add(hex("09 01 02 AA")), zt::Reassembler::Status::Incomplete);
    EXPECT_EQ(r.add(hex("09 01 01 BB")), zt::Reassembler::Status::Complete);
    EXPECT_EQ(r.packet(), hex("BB"));
    EXPECT_EQ(r.abandoned(), 1u);
}

}  // namespace

}  // namespace sim_zt_test
