/*
 * Checks the two address kinds and the free functions that edit a route held as bytes. A type 1
 * address holds four bytes whose nibbles, read from the top, are the hops of a route, with the low
 * nibble of the fourth byte kept out of it; a type 2 address holds no bytes. Cases give routes as
 * hex text, which goes through hex() on the way in and toHex() on the way out, so expectations
 * read as wire bytes. The match and port tables feed parameterized tests, and each case struct has
 * its own caseName, which PrintTo writes as well.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include "zt/wire/address.h"
#include "support/zt_test_util.h"
#include "support/case_names.h"

namespace zt_address_test {

using namespace zttest;

namespace {
// Shared pointers are what shiftAddressLeft and the map key take, so the tests build their
// addresses in that form.
std::shared_ptr<ZTType1Address> type1(const std::string& h) { return std::make_shared<ZTType1Address>(hex(h)); }
}  // namespace

TEST(ZTAddressType1, NewIsTheBaseOnTheWire) {
    ZTType1Address a;
    EXPECT_EQ(bytesOf(a), "00 00 00 00");
    EXPECT_EQ(a.size(), 4);
    // The hash is Adler-32 of the four zero bytes: the low sum stays 1 and the high sum gains 1
    // for each byte, giving 4, hence 0x0004 over 0x0001.
    EXPECT_EQ(a.addressHash(), 0x00040001u);
}

TEST(ZTAddressType1, DeserializeTakesThreeBytesAndTheHighNibbleOfTheFourth) {
    ZTType1Address a;
    auto q = queueOf("12 34 56 78 9A");
    EXPECT_EQ(a.deserialize(q), 0);
    EXPECT_EQ(toHex(a.getBytes()), "12 34 56 70");
    // The fourth byte stays queued whole, because its low nibble (8 here) is still to be read by
    // whatever follows the address.
    EXPECT_EQ(toHex(q), "78 9A");
}

// A short read has to leave both the address and the queue as they were; a partial read would lose
// the three bytes.
TEST(ZTAddressType1, DeserializeOfThreeBytesFailsAndConsumesNothing) {
    ZTType1Address a;
    auto q = queueOf("12 34 56");
    EXPECT_EQ(a.deserialize(q), 1);
    EXPECT_EQ(toHex(a.getBytes()), "00 00 00 00");
    EXPECT_EQ(q.size(), 3u);
}

TEST(ZTAddressType1, AssignBytesKeepsExactlyFour) {
    ZTType1Address a;
    a.assignBytes(hex("21 30 00 00 55"));
    EXPECT_EQ(toHex(a.getBytes()), "21 30 00 00");
    // The 30 of the previous assignment must not survive: short input is padded with zeros, not
    // laid over the old bytes.
    a.assignBytes(hex("21"));
    EXPECT_EQ(toHex(a.getBytes()), "21 00 00 00");
    a.assignBytes({});
    EXPECT_EQ(toHex(a.getBytes()), "00 00 00 00");
    EXPECT_EQ(a.size(), 4);
    EXPECT_EQ(bytesOf(a), "00 00 00 00");
}

TEST(ZTAddressType2, HasNoBytesAndSkipsOneOnRead) {
    ZTType2Address a;
    EXPECT_EQ(bytesOf(a), "");
    EXPECT_EQ(a.size(), 0);
    // Adler-32 of no bytes is its starting value, 1.
    EXPECT_EQ(a.addressHash(), 1u);
    ZTByteQueue empty;
    // The skipped byte is optional: an empty queue still gives 0, unlike the type 1 read, which
    // needs four bytes present.
    EXPECT_EQ(a.deserialize(empty), 0);
    auto q = queueOf("07 08");
    EXPECT_EQ(a.deserialize(q), 0);
    EXPECT_EQ(toHex(q), "08");
    // Assigned bytes are dropped, so the address stays empty whatever it is given.
    a.assignBytes(hex("21 00 00 00"));
    EXPECT_TRUE(a.getBytes().empty());
}

TEST(ZTAddress, EqualityCloneAndHash) {
    auto a = type1("21 30 00 00");
    auto b = a->clone();
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(a->equals(*b));
    EXPECT_EQ(a->addressHash(), b->addressHash());
    EXPECT_EQ(a->addressHash(), adler32(a->getBytes().data(), 4));
    EXPECT_FALSE(a->equals(*type1("21 00 00 00")));
    ZTType2Address t2a, t2b;
    EXPECT_TRUE(t2a.equals(t2b));
    // Equality is asked in both directions, since each kind has to refuse the other by itself.
    EXPECT_FALSE(t2a.equals(ZTType1Address()));
    EXPECT_FALSE(ZTType1Address().equals(t2a));
    EXPECT_TRUE(t2a.clone()->equals(t2b));
    EXPECT_EQ(t2a.clone()->size(), 0);
}

TEST(ZTAddress, Adler32OfKnownText) {
    const std::string text = "Wikipedia";  // the RFC's algorithm, textbook value
    // The low half can be checked by hand: the nine character codes add up to 919, plus the
    // starting 1 is 920, or 0x0398.
    EXPECT_EQ(adler32(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0x11E60398u);
}

TEST(ZTAddress, UsableAsUnorderedMapKey) {
    // Both functors look through the pointer at the address, so two objects with equal bytes are
    // one key; the default functors would compare pointers and give four entries below.
    std::unordered_map<ZTAddressPtr, int, ZTAddressHash, ZTAddressEqual> map;
    map[type1("21 00 00 00")] = 1;
    map[std::make_shared<ZTType2Address>()] = 2;
    map[type1("21 00 00 00")] = 3;  // same key, other object
    map[std::make_shared<ZTType2Address>()] = 4;
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(type1("21 00 00 00")), 3);
    EXPECT_EQ(map.count(type1("12 00 00 00")), 0u);
    EXPECT_EQ(map.at(std::make_shared<ZTType2Address>()), 4);
    // The functor has to accept null pointers: two nulls are equal, and null differs from an
    // address.
    EXPECT_TRUE(ZTAddressEqual()(nullptr, nullptr));
    EXPECT_FALSE(ZTAddressEqual()(nullptr, type1("00")));
}

// ---- Route-prefix match: (pattern, candidate, result) ----

struct MatchCase {
    std::string pattern, candidate;
    bool result;
};

std::string caseName(const MatchCase& c) {
    // Both routes go into the name because patterns repeat in the table, and gtest needs distinct
    // names within a suite.
    return "Pattern" + dmtest::hexWord(c.pattern) + (c.result ? "_Matches" : "_Misses") + dmtest::hexWord(c.candidate);
}
void PrintTo(const MatchCase& c, std::ostream* os) { *os << caseName(c); }
class ZTAddressRouteMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(ZTAddressRouteMatch, PatternMatchesItselfAndEverythingBelow) {
    const auto& c = GetParam();
    EXPECT_EQ(type1(c.pattern)->matches(*type1(c.candidate)), c.result);
}

// The pattern's zero nibbles after its last hop are open. Pattern 20 has the single hop 2, so 23
// lies below it while 30 differs in the first hop. The relation is one way: 21 30 does not match
// its parent 21 00, and the all-zero pattern has no hop to differ in.
INSTANTIATE_TEST_SUITE_P(ZTAddressTable, ZTAddressRouteMatch,
                         ::testing::Values(MatchCase{"21 00 00 00", "21 00 00 00", true},
                                           MatchCase{"21 00 00 00", "21 30 00 00", true},
                                           MatchCase{"21 00 00 00", "21 34 50 00", true},
                                           MatchCase{"21 00 00 00", "22 10 00 00", false},
                                           MatchCase{"21 00 00 00", "12 00 00 00", false},
                                           MatchCase{"20 00 00 00", "23 00 00 00", true},
                                           MatchCase{"20 00 00 00", "30 00 00 00", false},
                                           MatchCase{"21 30 00 00", "21 00 00 00", false},
                                           MatchCase{"12 34 56 70", "12 34 56 70", true},
                                           MatchCase{"12 34 56 70", "12 34 56 10", false},
                                           MatchCase{"00 00 00 00", "00 00 00 00", true},
                                           MatchCase{"00 00 00 00", "FF FF FF F0", true}),
                         dmtest::byCaseName);

TEST(ZTAddressRouteMatch, KindAndLengthMustAgree) {
    ZTType2Address t2;
    // The all-zero pattern takes any type 1 candidate in the table above, yet still refuses a type
    // 2 address.
    EXPECT_FALSE(ZTType1Address().matches(t2));
    EXPECT_FALSE(type1("21 00 00 00")->matches(t2));
    EXPECT_TRUE(t2.matches(ZTType2Address()));
    EXPECT_FALSE(t2.matches(ZTType1Address()));
}

// ---- Route arithmetic ----

TEST(ZTAddressShiftRouteLeft, DropsALeadingZeroNibbleOnly) {
    auto r = hex("02 10 00 00");
    shiftRouteLeft(r);
    EXPECT_EQ(toHex(r), "21 00 00 00");
    r = hex("21 00 00 00");
    shiftRouteLeft(r);
    EXPECT_EQ(toHex(r), "21 00 00 00");
    r = hex("01 23 45 67");
    shiftRouteLeft(r);
    EXPECT_EQ(toHex(r), "12 34 56 00");  // the type nibble never moves into the route
    // Fewer than four bytes are left alone, even with a leading zero nibble.
    r = hex("02 10");
    shiftRouteLeft(r);
    EXPECT_EQ(toHex(r), "02 10");
}

TEST(ZTAddressShiftAddressLeft, ClonesAndLeavesTheArgument) {
    auto a = type1("02 10 00 00");
    auto s = shiftAddressLeft(a);
    EXPECT_EQ(toHex(s->getBytes()), "21 00 00 00");
    EXPECT_EQ(toHex(a->getBytes()), "02 10 00 00");
    EXPECT_EQ(shiftAddressLeft(std::make_shared<ZTType2Address>())->size(), 0);
    // Null passes through as null, so a caller may hand on an address it does not have.
    EXPECT_EQ(shiftAddressLeft(nullptr), nullptr);
}

struct PortCase {
    std::string route;
    int port;
    bool result;
    std::string out;  // when true
};
std::string caseName(const PortCase& c) {
    return "Route" + dmtest::hexWord(c.route) + "_Port" + std::to_string(c.port) +
           (c.result ? "_Gives" + dmtest::hexWord(c.out) : "_Refused");
}
void PrintTo(const PortCase& c, std::ostream* os) { *os << caseName(c); }

class ZTAddressAppendPortNibble : public ::testing::TestWithParam<PortCase> {};

TEST_P(ZTAddressAppendPortNibble, BuildsTheChildRoute) {
    const auto& c = GetParam();
    // The junk byte shows that a successful call replaces the output instead of appending to it.
    ZTBytes out{0xEE};
    EXPECT_EQ(appendPortNibble(hex(c.route), c.port, out), c.result);
    if (c.result) {
        EXPECT_EQ(toHex(out), c.out);
    }
}

// A leading zero nibble is shifted out first, then the port takes the first free nibble and
// anything after it is cleared. So 01 00 00 00 becomes 10 00 00 00 and with port 5 gives 15 00 00
// 00, while 10 20 00 00 with port 1 loses its 2. For 01 23 45 67 the shift gives 12 34 56 00,
// which leaves the seventh nibble for the port.
INSTANTIATE_TEST_SUITE_P(
    ZTAddressTable, ZTAddressAppendPortNibble,
    ::testing::Values(PortCase{"21 00 00 00", 3, true, "21 30 00 00"}, PortCase{"00 00 00 00", 2, true, "20 00 00 00"},
                      PortCase{"01 00 00 00", 5, true, "15 00 00 00"}, PortCase{"10 20 00 00", 1, true, "11 00 00 00"},
                      PortCase{"12 34 56 00", 7, true, "12 34 56 70"},
                      PortCase{"21 00 00 00", 0x13, true, "21 30 00 00"},  // ports above 15 keep their low nibble
                      PortCase{"12 34 56 78", 1, false, ""},              // full
                      PortCase{"12 05 00 00", 1, false, ""},              // malformed
                      PortCase{"", 1, false, ""},
                      // A seventh hop would land in the type nibble.
                      PortCase{"12 34 56 70", 1, false, ""}, PortCase{"01 23 45 67", 1, true, "12 34 56 10"},
                      // Port nibble 0 would name the parent itself.
                      PortCase{"21 00 00 00", 0, false, ""}, PortCase{"21 00 00 00", 0x10, false, ""},
                      PortCase{"00 00 00 00", 0, false, ""}),
    dmtest::byCaseName);

TEST(ZTAddressIsIgnoredRoute, ExactlyTheFourRoutes) {
    for (const char* r : {"21 00 00 00", "24 00 00 00", "23 10 00 00", "22 10 00 00"})
        EXPECT_TRUE(isIgnoredRoute(hex(r))) << r;
    // Each miss is close to a hit: a fifth byte, a child of an ignored route, and a route cut to
    // three bytes. The comparison is therefore on the whole route, not on a prefix.
    for (const char* r : {"21 00 00 00 00", "24 10 00 00", "21 00 00", "00 00 00 00", ""})
        EXPECT_FALSE(isIgnoredRoute(hex(r))) << r;
}

}  // namespace zt_address_test
