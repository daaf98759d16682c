/*
 * Checks the wire form of every element kind in both directions, and the factory and typed reader
 * around it. Encoding cases compare the queued bytes and the reported size; decoding cases compare
 * the result code, the value and the bytes left in the queue, where 0 is success and 1 is failure.
 * Values are compared through render(), which gives type and value as text, because the tests hold
 * elements by base pointer. Cases carry a function that builds the element, so each test run works
 * on a fresh object.
 */
#include <gtest/gtest.h>

#include <functional>

#include "zt/wire/element.h"
#include "support/zt_test_util.h"

namespace zt_element_test {

using namespace zttest;
using Bytes8 = std::vector<std::uint8_t>;
using Words = std::vector<std::uint16_t>;

// ---- Encoding: (value, exact wire bytes, size) ----

struct EncodeCase {
    const char* name;
    // A function instead of a finished element: the parameter table may be copied and reused, and
    // a shared element would carry state from one run to the next.
    std::function<ZTElementPtr()> make;
    // Serves twice, as the expected bytes and, through its length, as the expected size().
    std::string wire;
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }
class ElementEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(ElementEncode, WritesBigEndianBytes) {
    const auto& c = GetParam();
    auto e = c.make();
    EXPECT_EQ(bytesOf(*e), c.wire);
    // size() has to count the two-byte prefix of lists and strings too, not just their contents.
    EXPECT_EQ(e->size(), static_cast<int>(hex(c.wire).size()));
}

// Negative numbers go out in two's complement: -0x01020304 is FE FD FC FC. Lists and strings start
// with a count of items, not bytes, so "AB" is count 2 followed by four bytes. A character is
// widened as a signed value, which turns E9 into FF E9.
INSTANTIATE_TEST_SUITE_P(
    ElementTable, ElementEncode,
    ::testing::Values(
        EncodeCase{"bool_true", [] { return ZTElement<bool>::create(true); }, "01"},
        EncodeCase{"bool_false", [] { return ZTElement<bool>::create(false); }, "00"},
        EncodeCase{"u8", [] { return ZTElement<std::uint8_t>::create(0xAB); }, "AB"},
        EncodeCase{"i8", [] { return ZTElement<std::int8_t>::create(-2); }, "FE"},
        EncodeCase{"i16", [] { return ZTElement<std::int16_t>::create(-2); }, "FF FE"},
        EncodeCase{"u16", [] { return ZTElement<std::uint16_t>::create(0x0F16); }, "0F 16"},
        EncodeCase{"i32", [] { return ZTElement<std::int32_t>::create(-0x01020304); }, "FE FD FC FC"},
        EncodeCase{"u32", [] { return ZTElement<std::uint32_t>::create(0x01020304); }, "01 02 03 04"},
        EncodeCase{"i64", [] { return ZTElement<std::int64_t>::create(-1); }, "FF FF FF FF FF FF FF FF"},
        EncodeCase{"u64", [] { return ZTElement<std::uint64_t>::create(0x0102030405060708ULL); },
                   "01 02 03 04 05 06 07 08"},
        EncodeCase{"bytes", [] { return ZTElement<Bytes8>::create({0xAA, 0xBB, 0xCC}); }, "00 03 AA BB CC"},
        EncodeCase{"bytes_empty", [] { return ZTElement<Bytes8>::create({}); }, "00 00"},
        EncodeCase{"u16s", [] { return ZTElement<Words>::create({0x0102, 0x0304}); }, "00 02 01 02 03 04"},
        EncodeCase{"string_ascii", [] { return ZTElement<std::string>::create("AB"); }, "00 02 00 41 00 42"},
        EncodeCase{"string_high_byte_sign_extended", [] { return ZTElement<std::string>::create("\xE9"); },
                   "00 01 FF E9"},
        EncodeCase{"string_empty", [] { return ZTElement<std::string>::create(""); }, "00 00"}),
    [](const auto& info) { return std::string(info.param.name); });

// 300 is 0x012C, so both count bytes are nonzero and a swapped order would show. The size is 2 for
// the count plus 300 times 2.
TEST(ElementEncode, LongStringCountIsTwoBytesHighFirst) {
    auto e = ZTElement<std::string>::create(std::string(300, 'x'));
    ZTByteQueue q;
    ASSERT_EQ(e->serialize(q), 0);
    // Has to be an ASSERT, since the lines below index into the queue.
    ASSERT_EQ(q.size(), 602u);
    EXPECT_EQ(q[0], 0x01);
    EXPECT_EQ(q[1], 0x2C);
    EXPECT_EQ(e->size(), 602);
}

TEST(ElementEncode, CountBeyondSixteenBitsIsRefused) {
    // The queue starts with a byte of its own, so a count or partial payload written before the
    // refusal would be seen behind it.
    ZTByteQueue q{0x42};
    EXPECT_EQ(ZTElement<Bytes8>::create(Bytes8(0x10000, 1))->serialize(q), 1);
    EXPECT_EQ(ZTElement<Words>::create(Words(0x10000, 1))->serialize(q), 1);
    EXPECT_EQ(ZTElement<std::string>::create(std::string(0x10000, 'a'))->serialize(q), 1);
    EXPECT_EQ(toHex(q), "42");  // nothing appended
    // 0xFFFF is the largest count that fits; one more, 0x10000, is the first one refused above.
    ZTByteQueue ok;
    EXPECT_EQ(ZTElement<Bytes8>::create(Bytes8(0xFFFF, 1))->serialize(ok), 0);
    EXPECT_EQ(ok.size(), 0xFFFFu + 2);
}

// ---- Decoding: (kind, bytes in, result, value, bytes left over) ----

struct DecodeCase {
    const char* name;
    std::function<ZTElementPtr()> make;  // element before reading
    std::string in;
    // Also fixes what a failure leaves behind, since value and left are compared whether or not
    // the read succeeds.
    int result;
    std::string value;
    // Fixed-size elements leave everything on failure; a list or string whose contents are short
    // has already taken its two count bytes.
    std::string left;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
class ElementDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ElementDecode, ReadsOrFailsWithinTheBytes) {
    const auto& c = GetParam();
    auto e = c.make();
    auto q = queueOf(c.in);
    EXPECT_EQ(e->deserialize(q), c.result);
    EXPECT_EQ(render(e), c.value);
    EXPECT_EQ(toHex(q), c.left);
}

// An element as the factory makes it, at its initial value. Cases that must show an old value
// being kept or cleared build their own with create().
ZTElementPtr kind(int k) { return makeElement(k); }

// A count is checked against the bytes present before any item is read: 00 03 AA BB asks for three
// bytes and finds two, so the read fails with AA BB still queued. The old contents then differ by
// kind: a byte list is emptied, a string keeps its text. Half a count, as in bytes_no_count,
// consumes nothing and changes nothing. The i8 case uses create() because the factory has no code
// for that type.
INSTANTIATE_TEST_SUITE_P(
    ElementTable, ElementDecode,
    ::testing::Values(
        DecodeCase{"bool_nonzero_is_true", [] { return kind(ZT_ELEMENT_BOOL); }, "7F 01", 0, "bool:1", "01"},
        DecodeCase{"bool_zero", [] { return ZTElement<bool>::create(true); }, "00", 0, "bool:0", ""},
        DecodeCase{"bool_empty_keeps_value", [] { return ZTElement<bool>::create(true); }, "", 1, "bool:1", ""},
        DecodeCase{"u8", [] { return kind(ZT_ELEMENT_UINT8); }, "05 06", 0, "u8:05", "06"},
        DecodeCase{"u8_empty_keeps_value", [] { return ZTElement<std::uint8_t>::create(9); }, "", 1, "u8:09", ""},
        DecodeCase{"i8", [] { return ZTElement<std::int8_t>::create(0); }, "FE", 0, "i8:FE", ""},
        DecodeCase{"i16", [] { return kind(ZT_ELEMENT_INT16); }, "FF FE 00", 0, "i16:FFFE", "00"},
        DecodeCase{"u16", [] { return kind(ZT_ELEMENT_UINT16); }, "0F 16", 0, "u16:0F16", ""},
        DecodeCase{"u16_one_byte_consumes_nothing", [] { return kind(ZT_ELEMENT_UINT16); }, "0F", 1, "u16:0000",
                   "0F"},
        DecodeCase{"i32", [] { return kind(ZT_ELEMENT_INT32); }, "FE FD FC FC", 0, "i32:FEFDFCFC", ""},
        DecodeCase{"u32", [] { return kind(ZT_ELEMENT_UINT32); }, "01 02 03 04 05", 0, "u32:01020304", "05"},
        DecodeCase{"u32_short", [] { return kind(ZT_ELEMENT_UINT32); }, "01 02 03", 1, "u32:00000000",
                   "01 02 03"},
        DecodeCase{"i64", [] { return kind(ZT_ELEMENT_INT64); }, "80 00 00 00 00 00 00 01", 0,
                   "i64:8000000000000001", ""},
        DecodeCase{"u64_short", [] { return kind(ZT_ELEMENT_UINT64); }, "01 02 03 04 05 06 07", 1,
                   "u64:0000000000000000", "01 02 03 04 05 06 07"},
        DecodeCase{"u64", [] { return kind(ZT_ELEMENT_UINT64); }, "01 02 03 04 05 06 07 08", 0,
                   "u64:0102030405060708", ""},
        DecodeCase{"bytes", [] { return kind(ZT_ELEMENT_BYTES); }, "00 02 AA BB CC", 0, "bytes:[AA BB]", "CC"},
        DecodeCase{"bytes_short_consumes_count_and_clears",
                   [] { return ZTElement<Bytes8>::create({1, 2}); }, "00 03 AA BB", 1, "bytes:[]", "AA BB"},
        DecodeCase{"bytes_huge_count_in_few_bytes", [] { return kind(ZT_ELEMENT_BYTES); }, "FF FF 01 02", 1,
                   "bytes:[]", "01 02"},
        DecodeCase{"bytes_no_count", [] { return ZTElement<Bytes8>::create({7}); }, "00", 1, "bytes:[07]", "00"},
        DecodeCase{"u16s", [] { return kind(ZT_ELEMENT_UINT16S); }, "00 02 01 02 03 04", 0, "u16s:[0102 0304]",
                   ""},
        DecodeCase{"u16s_odd_bytes_short", [] { return kind(ZT_ELEMENT_UINT16S); }, "00 02 01 02 03", 1,
                   "u16s:[]", "01 02 03"},
        DecodeCase{"u16s_huge_count", [] { return kind(ZT_ELEMENT_UINT16S); }, "FF FF 00 01", 1, "u16s:[]",
                   "00 01"},
        DecodeCase{"string", [] { return kind(ZT_ELEMENT_STRING); }, "00 02 00 41 00 42", 0, "str:\"AB\"", ""},
        DecodeCase{"string_high_byte_ignored_FF", [] { return kind(ZT_ELEMENT_STRING); }, "00 01 FF E9", 0,
                   "str:\"\\xE9\"", ""},
        DecodeCase{"string_high_byte_ignored_00", [] { return kind(ZT_ELEMENT_STRING); }, "00 01 00 E9", 0,
                   "str:\"\\xE9\"", ""},
        DecodeCase{"string_high_byte_ignored_any", [] { return kind(ZT_ELEMENT_STRING); }, "00 01 12 41", 0,
                   "str:\"A\"", ""},
        DecodeCase{"string_short_keeps_old_text", [] { return ZTElement<std::string>::create("old"); },
                   "00 02 00 41", 1, "str:\"old\"", "00 41"},
        DecodeCase{"string_huge_count", [] { return kind(ZT_ELEMENT_STRING); }, "FF FF 00 41", 1, "str:\"\"",
                   "00 41"}),
    [](const auto& info) { return std::string(info.param.name); });

// The string holds bytes above 7F on purpose: they are written with a high byte of FF, and the
// reader drops the high byte, so the text comes back unchanged.
TEST(ElementDecode, EncodedValuesReadBack) {
    const std::vector<ZTElementPtr> values = {
        ZTElement<bool>::create(true),          ZTElement<std::uint8_t>::create(200),
        ZTElement<std::int16_t>::create(-300),  ZTElement<std::uint16_t>::create(65000),
        ZTElement<std::int32_t>::create(-7),    ZTElement<std::uint32_t>::create(0xDEADBEEF),
        ZTElement<std::int64_t>::create(-5),    ZTElement<std::uint64_t>::create(~0ULL),
        ZTElement<Bytes8>::create({0, 255, 7}), ZTElement<Words>::create({0xFFFF, 0, 1}),
        ZTElement<std::string>::create("a\x80\xFFz")};
    // Runs parallel to values: the code at an index must name the type of the value at that index,
    // or the read takes the wrong width.
    const int kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (std::size_t i = 0; i < values.size(); ++i) {
        ZTByteQueue q;
        ASSERT_EQ(values[i]->serialize(q), 0);
        auto back = makeElement(kinds[i]);
        ASSERT_EQ(back->deserialize(q), 0);
        EXPECT_TRUE(q.empty());
        EXPECT_EQ(render(back), render(values[i]));
    }
}

// ---- Factory and readers ----

TEST(ElementMake, EveryKindCodeAndNothingElse) {
    // Ordered by kind code, so code k is found at k - 1. The texts also fix the initial values,
    // which is what remains when a read fails.
    const char* expected[] = {"bool:0", "u8:00", "i16:0000", "u16:0000", "i32:00000000", "u32:00000000",
                              "i64:0000000000000000", "u64:0000000000000000", "bytes:[]", "u16s:[]", "str:\"\""};
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(render(makeElement(k)), expected[k - 1]) << k;
    // The codes on either side of the range, and a negative one, give null instead of an element.
    EXPECT_EQ(makeElement(0), nullptr);
    EXPECT_EQ(makeElement(12), nullptr);
    EXPECT_EQ(makeElement(-1), nullptr);
}

TEST(ElementGetValue, ExactTypeOnlyNeverConverts) {
    auto b = ZTElement<bool>::create(true);
    auto s16 = ZTElement<std::int16_t>::create(5);
    auto str = ZTElement<std::string>::create("hi");
    EXPECT_TRUE(getElementValue<bool>(b));
    // A true bool read as uint8 gives 0, not 1. The reader falls back to the type's default on a
    // mismatch, so its result alone cannot tell a wrong type from a real zero.
    EXPECT_EQ(getElementValue<std::uint8_t>(b), 0);
    EXPECT_EQ(getElementValue<std::uint16_t>(s16), 0);
    EXPECT_EQ(getElementValue<std::int16_t>(s16), 5);
    EXPECT_EQ(getElementValue<std::string>(str), "hi");
    EXPECT_TRUE(getElementValue<Bytes8>(str).empty());
    // Null reads like a wrong type, as the default value, so callers may pass an element they did
    // not find.
    EXPECT_EQ(getElementValue<std::uint32_t>(nullptr), 0u);
    EXPECT_EQ(getElementValue<std::string>(nullptr), "");
    EXPECT_TRUE(getElementValue<Words>(nullptr).empty());
}

}  // namespace zt_element_test
