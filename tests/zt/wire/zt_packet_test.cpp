#include <gtest/gtest.h>

#include <functional>

#include "sim/host/recording_log.h"
#include "zt/wire/packet.h"
#include "support/zt_test_util.h"
#include "support/case_names.h"

namespace zt_packet_test {

using namespace zttest;
using sim::LogLine;
using sim::RecordingLog;
using Bytes8 = std::vector<std::uint8_t>;
using Words = std::vector<std::uint16_t>;

namespace {

ZTPacket request(int type, std::uint16_t id, const std::string& route = "00 00 00 00") {
    ZTPacket p(std::make_shared<ZTType1Address>(hex(route)));
    p.setType(type);
    p.addElement(ZTElement<std::uint16_t>::create(id));
    return p;
}

}  // namespace

// ---- Serialising: (packet, exact wire bytes) ----

struct BuildCase {
    const char* name;
    std::function<ZTPacket()> make;
    std::string wire;  // "refused" when serialize refuses
};

void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }
class PacketSerialize : public ::testing::TestWithParam<BuildCase> {};

TEST_P(PacketSerialize, ExactWireBytes) {
    const auto& c = GetParam();
    ZTPacket p = c.make();
    ZTByteQueue q{0x77};  // bytes already queued stay in front
    const int result = p.serialize(q);
    if (c.wire == "refused") {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(toHex(q), "77");
    } else {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(toHex(q), "77 " + c.wire);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ZTPacketTable, PacketSerialize,
    ::testing::Values(
        BuildCase{"get_setting_to_base", [] { return request(ZT_MSG_GET_SETTING, 0x0F16); },
                  "10 06 00 00 00 02 0F 16"},
        BuildCase{"host_protocol_version",
                  [] {
                      ZTPacket p;
                      p.setType(ZT_MSG_HOST_PROTOCOL_VERSION);
                      for (std::uint8_t v : {1, 2, 0}) p.addElement(ZTElement<std::uint8_t>::create(v));
                      return p;
                  },
                  "10 07 00 00 00 01 01 02 00"},
        BuildCase{"close_session_to_route",
                  [] {
                      ZTPacket p(std::make_shared<ZTType1Address>(hex("21 00 00 00")));
                      p.setType(ZT_MSG_CLOSE_SESSION);
                      return p;
                  },
                  "10 04 21 00 00 0B"},
        BuildCase{"perform_command_every_maker",
                  [] {
                      ZTPacket p = request(ZT_MSG_PERFORM_COMMAND, 0x0301, "21 30 00 00");
                      p.addElement(ZTElement<bool>::create(true));
                      p.addElement(ZTElement<std::int8_t>::create(-1));
                      p.addElement(ZTElement<std::int16_t>::create(-2));
                      p.addElement(ZTElement<std::uint32_t>::create(0x01020304));
                      p.addElement(ZTElement<std::string>::create("A"));
                      p.addElement(ZTElement<Bytes8>::create({0xAA}));
                      p.addElement(ZTElement<Words>::create({0x1234}));
                      return p;
                  },
                  "10 19 21 30 00 05 03 01 01 FF FF FE 01 02 03 04 00 01 00 41 00 01 AA 00 01 12 34"},
        BuildCase{"file_transfer_kind_3",
                  [] {
                      ZTPacket p = request(ZT_MSG_RAW_ENGINE, 0x4000);
                      p.setKind(ZT_KIND_FILE_TRANSFER);
                      p.addElement(ZTElement<std::uint32_t>::create(7));
                      return p;
                  },
                  "30 0A 00 00 00 00 40 00 00 00 00 07"},
        BuildCase{"type_keeps_four_bits", [] { return request(0x1F, 1); }, "10 06 00 00 00 0F 00 01"},
        BuildCase{"type_replaces_a_set_low_nibble",
                  [] {
                      ZTPacket p = request(ZT_MSG_GET_SETTING, 1);
                      p.getAddress()->assignBytes(hex("12 34 56 7F"));
                      return p;
                  },
                  "10 06 12 34 56 72 00 01"},
        BuildCase{"destination_of_type_2_gives_the_base",
                  [] {
                      ZTPacket p(std::make_shared<ZTType2Address>());
                      p.setType(ZT_MSG_GET_SETTING);
                      return p;
                  },
                  "10 04 00 00 00 02"},
        BuildCase{"largest_length_4095",
                  [] {
                      ZTPacket p = request(ZT_MSG_PERFORM_COMMAND, 0x0301);
                      p.addElement(ZTElement<Bytes8>::create(Bytes8(4087, 0)));
                      return p;
                  },
                  [] {
                      std::string s = "1F FF 00 00 00 05 03 01 0F F7";
                      for (int i = 0; i < 4087; ++i) s += " 00";
                      return s;
                  }()},
        BuildCase{"length_4096_refused",
                  [] {
                      ZTPacket p = request(ZT_MSG_PERFORM_COMMAND, 0x0301);
                      p.addElement(ZTElement<Bytes8>::create(Bytes8(4088, 0)));
                      return p;
                  },
                  "refused"},
        BuildCase{"string_over_format_refused",
                  [] {
                      ZTPacket p = request(ZT_MSG_PERFORM_COMMAND, 0x0301);
                      p.addElement(ZTElement<std::string>::create(std::string(70000, 'x')));
                      return p;
                  },
                  "refused"},
        BuildCase{"kind_2_refused",
                  [] {
                      ZTPacket p = request(ZT_MSG_GET_SETTING, 1);
                      p.setKind(ZT_KIND_TYPE2_ADDRESS);
                      return p;
                  },
                  "refused"},
        BuildCase{"kind_0_refused",
                  [] {
                      ZTPacket p = request(ZT_MSG_GET_SETTING, 1);
                      p.setKind(0);
                      return p;
                  },
                  "refused"}),
    [](const auto& info) { return std::string(info.param.name); });

// With a type-1 address and an identifier, one list element may hold 4087
// bytes, 2043 words or 2043 characters; one more is refused.
TEST(PacketSerialize, LengthLimitPerListKind) {
    const std::vector<std::pair<ZTElementPtr, int>> cases = {
        {ZTElement<Bytes8>::create(Bytes8(4087)), 0},      {ZTElement<Bytes8>::create(Bytes8(4088)), 1},
        {ZTElement<Words>::create(Words(2043)), 0},        {ZTElement<Words>::create(Words(2044)), 1},
        {ZTElement<std::string>::create(std::string(2043, 'a')), 0},
        {ZTElement<std::string>::create(std::string(2044, 'a')), 1}};
    for (const auto& [element, result] : cases) {
        ZTPacket p = request(ZT_MSG_PERFORM_COMMAND, 0x0301);
        p.addElement(element);
        ZTByteQueue q;
        EXPECT_EQ(p.serialize(q), result) << element->size();
        EXPECT_EQ(q.size(), result == 0 ? 8u + element->size() : 0u);
    }
}

TEST(PacketSerialize, ParsedKind2PacketIsNotSentBack) {
    auto p = parsePacket(hex("20 04 55 03 0F 16 05"));
    ASSERT_NE(p, nullptr);
    Bytes8 out{1};
    EXPECT_FALSE(serializePacket(*p, out));
    EXPECT_TRUE(out.empty());
}

TEST(PacketSerialize, SizeIsLMinusOne) {
    EXPECT_EQ(request(ZT_MSG_GET_SETTING, 1).size(), 5);
    EXPECT_EQ(ZTPacket().size(), 3);
}

// ---- Parsing: (bytes in, packet or failure, bytes left over) ----

struct ParseCase {
    const char* name;
    std::string in;
    std::string packet;  // render() of the result, or "fail"
    std::string left;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
class PacketParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PacketParse, Table) {
    const auto& c = GetParam();
    auto q = queueOf(c.in);
    ZTPacket p;
    const int result = p.deserialize(q);
    if (c.packet == "fail") {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(render(p), "k1 t0 @00000000");  // untouched
    } else {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(render(p), c.packet);
    }
    EXPECT_EQ(toHex(q), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    ZTPacketTable, PacketParse,
    ::testing::Values(
        // Message types and their payload classes.
        ParseCase{"t0_raw_engine", "10 06 00 00 00 00 AB CD", "k1 t0 @00000000", "AB CD"},
        ParseCase{"t1_host_protocol_version", "10 07 00 00 00 01 01 02 00", "k1 t1 @00000000", "01 02 00"},
        ParseCase{"t2_get_setting_element_0_only", "10 08 00 00 00 02 0F 16 AA BB", "k1 t2 @00000000 | u16:0F16",
                  "AA BB"},
        ParseCase{"t3_setting_success", "10 07 00 00 00 03 0F 16 05", "k1 t3 @00000000 | u16:0F16 u8:05", ""},
        ParseCase{"t3_two_elements", "10 0A 00 00 00 03 0A 04 00 01 00 02", "k1 t3 @00000000 | u16:0A04 u16:0001 u16:0002",
                  ""},
        ParseCase{"t3_unknown_identifier", "10 07 00 00 00 03 12 34 05", "k1 t3 @00000000 | u16:1234", "05"},
        ParseCase{"t3_high_byte_of_string_skipped", "10 0C 00 00 00 03 0A 00 00 02 FF E9 00 41",
                  "k1 t3 @00000000 | u16:0A00 str:\"\\xE9A\"", ""},
        ParseCase{"t4_setting_exception", "10 08 00 00 00 04 00 14 12 34", "k1 t4 @00000000 | u16:0014 u16:1234", ""},
        ParseCase{"t5_perform_command_element_0_only", "10 07 21 00 00 05 03 01 AA", "k1 t5 @21000000 | u16:0301",
                  "AA"},
        ParseCase{"t6_command_success", "10 08 00 00 00 06 0F 1A 01 02", "k1 t6 @00000000 | u16:0F1A u8:01 u8:02",
                  ""},
        ParseCase{"t6_command_success_id_only", "10 06 00 00 00 06 10 04", "k1 t6 @00000000 | u16:1004", ""},
        ParseCase{"t7_command_exception", "10 16 00 00 00 07 08 06 00 00 00 00 00 00 00 01 FF FF FF FF FF FF FF FF",
                  "k1 t7 @00000000 | u16:0806 i64:0000000000000001 i64:FFFFFFFFFFFFFFFF", ""},
        ParseCase{"t8_protocol_version", "10 06 00 00 00 08 01 02", "k1 t8 @00000000 | u8:01 u8:02", ""},
        ParseCase{"t9_metadata", "10 13 00 00 00 09 00 02 00 01 00 02 00 01 0F 16 00 00 00 01 07",
                  "k1 t9 @00000000 | u16s:[0001 0002] u16s:[0F16] u16s:[] bytes:[07]", ""},
        ParseCase{"t10_event_from_route", "10 06 21 30 00 0A 0A 0F", "k1 t10 @21300000 | u16:0A0F", ""},
        ParseCase{"t10_event_layout", "10 09 00 00 00 0A 00 60 01 00", "k1 t10 @00000000 | u16:0060 bool:1 bool:0",
                  ""},
        ParseCase{"t11_close_session", "10 04 21 00 00 0B", "k1 t11 @21000000", ""},
        ParseCase{"t12_protocol_rejection", "10 05 00 00 00 0C 01", "k1 t12 @00000000", "01"},
        ParseCase{"t13_no_meaning", "10 04 00 00 00 0D", "k1 t13 @00000000", ""},
        ParseCase{"t15_no_meaning", "10 05 00 00 00 0F 09", "k1 t15 @00000000", "09"},
        // Kinds.
        ParseCase{"kind_2_skips_its_address_byte", "20 04 55 03 0F 16 05", "k1 t3 @T2 | u16:0F16 u8:05", ""},
        ParseCase{"kind_3_file_transfer_whatever_the_type", "30 0A 00 00 00 03 80 00 00 00 00 10",
                  "k3 t3 @00000000 | u16:8000 u32:00000010", ""},
        ParseCase{"kind_3_three_elements", "30 10 21 00 00 00 40 06 00 00 00 01 00 00 00 02 00 03",
                  "k3 t0 @21000000 | u16:4006 u32:00000001 u32:00000002 u16:0003", ""},
        ParseCase{"kind_3_unknown_code", "30 06 00 00 00 00 12 34", "k3 t0 @00000000 | u16:1234", ""},
        // The received length is not used.
        ParseCase{"length_field_ignored", "1F FF 00 00 00 02 0F 16", "k1 t2 @00000000 | u16:0F16", ""},
        ParseCase{"bytes_after_payload_stay", "10 07 00 00 00 03 0F 16 05 EE", "k1 t3 @00000000 | u16:0F16 u8:05",
                  "EE"},
        // Short payloads keep initial values.
        ParseCase{"short_identifier", "10 05 00 00 00 03 0F", "k1 t3 @00000000 | u16:0000", "0F"},
        ParseCase{"short_value", "10 08 00 00 00 03 0A 04 00 01", "k1 t3 @00000000 | u16:0A04 u16:0001 u16:0000", ""},
        ParseCase{"no_payload_bytes", "10 04 00 00 00 03", "k1 t3 @00000000 | u16:0000", ""},
        ParseCase{"huge_count_in_few_bytes", "10 09 00 00 00 03 00 57 FF FF 01",
                  "k1 t3 @00000000 | u16:0057 bytes:[]", "01"},
        ParseCase{"metadata_huge_counts", "10 0A 00 00 00 09 FF FF FF FF FF FF",
                  "k1 t9 @00000000 | u16s:[] u16s:[] u16s:[] bytes:[]", ""},
        // Headset call-status list of 0x0E22.
        ParseCase{"call_status_event", "10 14 00 00 00 0A 0E 22 00 01 01 02 00 01 00 41 00 00",
                  "k1 t10 @00000000 | u16:0E22 u16:0001 u8:01 u8:02 str:\"A\" str:\"\"", ""},
        ParseCase{"call_status_setting_two_records",
                  "10 1A 00 00 00 03 0E 22 00 02 01 02 00 00 00 00 03 04 00 01 00 42 00 00",
                  "k1 t3 @00000000 | u16:0E22 u16:0002 u8:01 u8:02 str:\"\" str:\"\" u8:03 u8:04 str:\"B\" str:\"\"",
                  ""},
        ParseCase{"call_status_count_0", "10 08 00 00 00 0A 0E 22 00 00", "k1 t10 @00000000 | u16:0E22 u16:0000", ""},
        ParseCase{"call_status_count_ffff_in_eight_bytes", "10 0C 00 00 00 0A 0E 22 FF FF 01 02 00 00 00 00",
                  "k1 t10 @00000000 | u16:0E22 u16:FFFF u8:01 u8:02 str:\"\" str:\"\"", ""},
        ParseCase{"call_status_tail_under_a_record", "10 0C 00 00 00 0A 0E 22 00 05 01 02 00 00 00",
                  "k1 t10 @00000000 | u16:0E22 u16:0005", "01 02 00 00 00"},
        ParseCase{"call_status_not_in_command_success", "10 08 00 00 00 06 0E 22 00 01",
                  "k1 t6 @00000000 | u16:0E22", "00 01"},
        // Failures.
        ParseCase{"kind_4", "40 00 00", "fail", "00"},
        ParseCase{"kind_0", "00 05 00 00 00 03 01", "fail", "00 00 00 03 01"},
        ParseCase{"two_bytes", "10 06", "fail", "10 06"},
        ParseCase{"empty", "", "fail", ""},
        ParseCase{"kind_2_no_type_byte", "20 02 07", "fail", ""},
        ParseCase{"short_address", "10 05 00 00 00", "fail", "00 00 00"},
        ParseCase{"address_without_type_byte_is_short", "10 04 21 00 00", "fail", "21 00 00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PacketParse, ExceptionInsideIsLoggedAndFails) {
    RecordingLog log;
    auto q = queueOf("10 07 00 00 00 03 0F 16 05");
    ZTPacket p;
    dm::test::failNextPacketParse();
    EXPECT_EQ(p.deserialize(q), 1);
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{2, "Deserialization failed", "ZTPacket::deserialize", "<>"}}));
    EXPECT_EQ(render(p), "k1 t0 @00000000");
    // Only the next parse fails.
    EXPECT_EQ(p.deserialize(q), 0);
    EXPECT_EQ(render(p), "k1 t3 @00000000 | u16:0F16 u8:05");
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(PacketParse, HelperParsesFromBytes) {
    auto p = parsePacket(hex("10 07 00 00 00 03 0F 16 05"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getType(), ZT_MSG_SETTING_SUCCESS);
    EXPECT_EQ(p->identifier(), 0x0F16);
    EXPECT_EQ(getElementValue<std::uint8_t>(p->getElement(1)), 5);
    EXPECT_EQ(parsePacket(hex("40 00 00")), nullptr);
    EXPECT_EQ(parsePacket({}), nullptr);
}

TEST(PacketParse, CountFieldNeverBuysMoreElementsThanBytes) {
    // 0x0E22 with a count of 0xFFFF: records stop at a sixth of the bytes that follow.
    for (std::size_t tail : {0u, 5u, 6u, 7u, 60u, 601u}) {
        Bytes8 in = hex("10 00 00 00 00 0A 0E 22 FF FF");
        in.resize(in.size() + tail, 0);
        auto p = parsePacket(in);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->elementCount(), 2 + 4 * (tail / 6)) << tail;
    }
}

// ---- Carried elements: how many the bytes really held ----

struct CarriedCase {
    const char* name;
    std::string in;
    std::size_t elements;  // the payload's list, initial values included
    std::size_t carried;
};
void PrintTo(const CarriedCase& c, std::ostream* os) { *os << c.name; }

class PacketCarried : public ::testing::TestWithParam<CarriedCase> {};

TEST_P(PacketCarried, CountsTheWholeElementsFromTheFirst) {
    const auto& c = GetParam();
    auto p = parsePacket(hex(c.in));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->elementCount(), c.elements);
    EXPECT_EQ(p->carriedCount(), c.carried);
}

INSTANTIATE_TEST_SUITE_P(
    ZTPacketTable, PacketCarried,
    ::testing::Values(
        CarriedCase{"setting_with_value", "10 07 00 00 00 03 0F 16 05", 2, 2},
        CarriedCase{"identifier_only", "10 06 00 00 00 03 0F 16", 2, 1},
        CarriedCase{"half_an_identifier", "10 05 00 00 00 03 0F", 1, 0},
        CarriedCase{"no_payload_bytes", "10 04 00 00 00 03", 1, 0},
        CarriedCase{"second_of_two_values_short", "10 09 00 00 00 03 0A 04 00 01 00", 3, 2},
        CarriedCase{"unknown_identifier", "10 07 00 00 00 03 12 34 05", 1, 1},
        CarriedCase{"protocol_version_lowest_only", "10 05 00 00 00 08 01", 2, 1},
        CarriedCase{"protocol_version_whole", "10 06 00 00 00 08 01 02", 2, 2},
        CarriedCase{"metadata_without_byte_list", "10 0A 00 00 00 09 00 00 00 00 00 00", 4, 3},
        // Lists that parse after a short one are not counted: their bytes belong to it.
        CarriedCase{"metadata_whole_lists_after_a_short_one", "10 0C 00 00 00 09 00 03 00 00 00 00", 4, 0},
        CarriedCase{"call_status_records_stop_with_the_bytes", "10 0C 00 00 00 0A 0E 22 00 05 01 02 00 00 00", 2, 2},
        CarriedCase{"call_status_record_whole", "10 0E 00 00 00 0A 0E 22 00 01 01 02 00 00 00 00", 6, 6},
        CarriedCase{"call_status_count_short", "10 07 00 00 00 0A 0E 22 00", 2, 1},
        CarriedCase{"get_setting_identifier_short", "10 05 00 00 00 02 0F", 1, 0},
        CarriedCase{"file_transfer_whole", "30 0A 00 00 00 03 80 00 00 00 00 10", 2, 2},
        CarriedCase{"file_transfer_value_short", "30 09 00 00 00 03 80 00 00 00 00", 2, 1},
        CarriedCase{"raw_engine_has_no_elements", "10 06 00 00 00 00 AB CD", 0, 0},
        // The length in the header ends the payload: report fill after it carries nothing.
        CarriedCase{"report_fill_after_identifier", "10 06 00 00 00 03 0F 16 00 00 00", 2, 1},
        CarriedCase{"length_ends_inside_a_value", "10 08 00 00 00 03 0A 04 00 01 00 02", 3, 2},
        CarriedCase{"length_ends_inside_the_identifier", "10 05 00 00 00 03 0F 16 05", 2, 0},
        CarriedCase{"length_beyond_the_bytes", "1F FF 00 00 00 03 0F 16 05", 2, 2},
        CarriedCase{"metadata_list_past_the_length", "10 0A 00 00 00 09 00 00 00 00 00 01 0F 16 00 00", 4, 2},
        CarriedCase{"kind_2_length_counts_address_and_type_byte", "20 05 55 03 0F 16 05", 2, 2},
        CarriedCase{"kind_2_fill_after_identifier", "20 04 55 03 0F 16 05", 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PacketCarried, ReadersSeeOnlyCarriedElements) {
    auto p = parsePacket(hex("10 06 00 00 00 03 0F 16"));
    ASSERT_NE(p, nullptr);
    // The codec keeps the element at its initial value; a reader asks whether it came.
    ASSERT_NE(p->getElement(1), nullptr);
    EXPECT_EQ(p->carriedElement(1), nullptr);
    EXPECT_EQ(p->carriedValue<std::uint8_t>(1), std::nullopt);
    EXPECT_EQ(p->carriedValue<std::uint16_t>(0), 0x0F16);
    // A carried element of another type reads as that type's default.
    EXPECT_EQ(p->carriedValue<std::uint8_t>(0), 0);
    // A copy shares the payload and so its count.
    ZTPacket copy = *p;
    EXPECT_EQ(copy.carriedCount(), 1u);
}

TEST(PacketCarried, BuiltPacketCarriesEveryElement) {
    ZTPacket p = request(ZT_MSG_PERFORM_COMMAND, 0x0F16);
    p.addElement(ZTElement<std::uint8_t>::create(3));
    EXPECT_EQ(p.carriedCount(), 2u);
    EXPECT_EQ(p.carriedValue<std::uint8_t>(1), 3);
    EXPECT_EQ(ZTPacket().carriedCount(), 0u);
    // A parsed packet that is added to counts the new element only after a whole prefix.
    auto parsed = parsePacket(hex("10 06 00 00 00 03 0F 16"));
    ASSERT_NE(parsed, nullptr);
    parsed->addElement(ZTElement<std::uint8_t>::create(1));
    EXPECT_EQ(parsed->carriedCount(), 1u);
}

// ---- Packet object ----

TEST(ZTPacket, NewPacketIsKind1Type0ToTheBase) {
    ZTPacket p;
    EXPECT_EQ(p.getKind(), 1);
    EXPECT_EQ(p.getType(), 0);
    ASSERT_NE(p.getAddress(), nullptr);
    EXPECT_TRUE(p.getAddress()->equals(ZTType1Address()));
    EXPECT_EQ(p.getPayload(), nullptr);
    EXPECT_EQ(p.elementCount(), 0u);
    EXPECT_EQ(bytesOf(p), "10 04 00 00 00 00");
}

TEST(ZTPacket, DestinationBytesAreCopiedNotShared) {
    auto dest = std::make_shared<ZTType1Address>(hex("21 30 00 00"));
    ZTPacket p(dest);
    EXPECT_NE(p.getAddress(), dest);
    EXPECT_TRUE(p.getAddress()->equals(*dest));
    dest->assignBytes(hex("22 00 00 00"));
    EXPECT_EQ(toHex(p.getAddress()->getBytes()), "21 30 00 00");
    EXPECT_TRUE(ZTPacket(nullptr).getAddress()->equals(ZTType1Address()));
}

TEST(ZTPacket, GetElementOutsideTheListIsEmpty) {
    ZTPacket p;
    EXPECT_EQ(p.getElement(0), nullptr);
    EXPECT_EQ(p.identifier(), 0);
    p.addElement(ZTElement<std::uint16_t>::create(1));
    p.addElement(ZTElement<std::uint8_t>::create(2));
    EXPECT_NE(p.getElement(1), nullptr);
    EXPECT_EQ(p.getElement(2), nullptr);
    EXPECT_EQ(p.getElement(5), nullptr);
    EXPECT_EQ(p.getElement(static_cast<std::size_t>(-1)), nullptr);
    EXPECT_EQ(getElementValue<std::uint8_t>(p.getElement(5)), 0);
}

TEST(ZTPacket, CopiesShareAddressAndPayload) {
    ZTPacket a = request(ZT_MSG_GET_SETTING, 0x0F16);
    ZTPacket b = a;
    b.setType(ZT_MSG_PERFORM_COMMAND);
    b.addElement(ZTElement<std::uint8_t>::create(9));
    EXPECT_EQ(a.getType(), ZT_MSG_GET_SETTING);
    EXPECT_EQ(a.elementCount(), 2u);
    EXPECT_EQ(a.getAddress(), b.getAddress());
    ZTPacket c;
    c = a;
    EXPECT_EQ(c.getPayload(), a.getPayload());
    ZTPacket d = std::move(c);
    EXPECT_EQ(d.getPayload(), a.getPayload());
}

TEST(ZTPacket, NullElementsAreSkippedOnTheWire) {
    ZTPacket p = request(ZT_MSG_PERFORM_COMMAND, 0x0301);
    p.addElement(nullptr);
    p.addElement(ZTElement<std::uint8_t>::create(1));
    EXPECT_EQ(bytesOf(p), "10 07 00 00 00 05 03 01 01");
}

// ---- Trace texts ----

struct DescribeCase {
    int type;
    const char* text;
};
std::string caseName(const DescribeCase& c) { return "Type" + std::to_string(c.type); }
void PrintTo(const DescribeCase& c, std::ostream* os) { *os << caseName(c); }

class PacketDescribe : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(PacketDescribe, TextOfTheMessageType) {
    ZTPacket p = request(GetParam().type, 4100);
    EXPECT_EQ(p.describe(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(ZTPacketTable, PacketDescribe,
                         ::testing::Values(DescribeCase{0, "D->H: Raw Engine Message"},
                                           DescribeCase{1, "H->D: Host protocol version"},
                                           DescribeCase{2, "H->D: Get setting. ID = 4100"},
                                           DescribeCase{3, "D->H: Setting success. ID = 4100"},
                                           DescribeCase{4, "D->H: Setting exception. ID = 4100"},
                                           DescribeCase{5, "H_>D: Perform command. ID = 4100"},
                                           DescribeCase{6, "D->H: Command success. ID = 4100"},
                                           DescribeCase{7, "D->H: Command exception. ID = 4100"},
                                           DescribeCase{8, "D->H: Protocol version"},
                                           DescribeCase{9, "D->H: Metadata "}, DescribeCase{10, "D->H: Event"},
                                           DescribeCase{11, "Close session"},
                                           DescribeCase{12, "D->H: Protocol rejection"},
                                           DescribeCase{13, "Unknown packet"}, DescribeCase{14, "Unknown packet"},
                                           DescribeCase{15, "Unknown packet"}),
                         dmtest::byCaseName);

TEST(PacketDescribe, ParsedCommandSuccessAndMissingIdentifier) {
    EXPECT_EQ(parsePacket(hex("10 06 00 00 00 06 10 04"))->describe(), "D->H: Command success. ID = 4100");
    EXPECT_EQ(parsePacket(hex("10 06 00 00 00 03 FF FF"))->describe(), "D->H: Setting success. ID = 65535");
    ZTPacket empty;
    empty.setType(ZT_MSG_GET_SETTING);
    EXPECT_EQ(empty.describe(), "H->D: Get setting. ID = 0");
}

}  // namespace zt_packet_test
