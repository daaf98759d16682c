/*
 * Checks the text helpers: hex digits written into a caller's buffer, names for status and call
 * state codes, wide text narrowed to ASCII, and the date and time formats of a locale. The hex
 * cases run from a table over a prefilled buffer, so that untouched cells can be told apart. The
 * locale tests compare the returned text together with the log lines of the call. failLocaleCall
 * makes the first or second system query fail and is set back to 0 afterwards.
 */
#include <gtest/gtest.h>

#include "frame/text.h"
#include "platform/platform.h"
#include "sim/host/recording_log.h"
#include "support/case_names.h"

namespace frame_text_test {

using sim::LogLine;

struct HexCase {
    int value;
    // Counts the terminator: 0x1234 fits in 5, while 0x10000 has five digits and would need 6.
    int capacity;
    int result;
    std::u16string text;  // when result is 0
};
// The value is shown unsigned, so -1 reads v4294967295, because a gtest name cannot hold a minus
// sign. All negative capacities read "neg", so two of them with the same value would clash.
std::string caseName(const HexCase& c) {
    return "v" + std::to_string(static_cast<uint32_t>(c.value)) + "_cap" +
           (c.capacity < 0 ? "neg" : std::to_string(c.capacity));
}
void PrintTo(const HexCase& c, std::ostream* os) { *os << caseName(c); }

class TextIntToHexWide : public ::testing::TestWithParam<HexCase> {};

TEST_P(TextIntToHexWide, Table) {
    const auto& c = GetParam();
    DMChar buffer[16];
    // The filler reveals which cells were written. The buffer's 16 cells exceed the largest
    // capacity in the table, 9.
    std::fill(std::begin(buffer), std::end(buffer), DMChar('#'));
    EXPECT_EQ(intToHexWide(c.value, buffer, c.capacity), c.result);
    if (c.result == 0) {
        std::u16string got;
        for (int i = 0; buffer[i] != 0; ++i) got.push_back(static_cast<char16_t>(buffer[i]));
        EXPECT_EQ(got, c.text);
    }
    if (c.capacity <= 0) {  // no room at all: not even a terminator is written
        for (DMChar ch : buffer) EXPECT_EQ(ch, DMChar('#'));
    }
}

// Zero gives an empty text, not "0", and so needs room for the terminator alone. Negative values
// are written as unsigned 32-bit numbers: -1 takes eight digits, which fit in 9 but not in 8.
INSTANTIATE_TEST_SUITE_P(TextCases, TextIntToHexWide,
                         ::testing::Values(HexCase{0x2A, 8, 0, u"2A"}, HexCase{0, 8, 0, u""},
                                           HexCase{0x10000, 5, -1, u""}, HexCase{0x1234, 5, 0, u"1234"},
                                           HexCase{0xABCDEF, 7, 0, u"ABCDEF"}, HexCase{0xF, 1, -1, u""},
                                           HexCase{0, 1, 0, u""}, HexCase{0x1, 0, -1, u""},
                                           HexCase{-1, 9, 0, u"FFFFFFFF"}, HexCase{-1, 8, -1, u""},
                                           HexCase{0x12, -3, -1, u""}),
                         dmtest::byCaseName);

TEST(TextIntToHexWideNull, NullBufferIsRefused) { EXPECT_EQ(intToHexWide(5, nullptr, 8), -1); }

TEST(TextIntToHexWideNull, TooSmallWritesNothingPastCapacity) {
    DMChar buffer[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(intToHexWide(0x12345, buffer, 3), -1);
    // The cell just past the stated capacity of 3 must keep its filler; what the failed call
    // leaves in the first three is not checked.
    EXPECT_EQ(buffer[3], DMChar('#'));
}

// The codes just outside each range, 6 and -1 for statuses, 5 and -1 for call states, must get the
// fallback text.
TEST(TextStatusNames, AllCodes) {
    EXPECT_EQ(dmResultToString(0), "DM_RESULT_SUCCESS");
    EXPECT_EQ(dmResultToString(1), "DM_RESULT_FAIL");
    EXPECT_EQ(dmResultToString(2), "DM_RESULT_BUFFER_TOO_SMALL");
    EXPECT_EQ(dmResultToString(3), "DM_RESULT_ILLEGAL_ARGUMENT");
    EXPECT_EQ(dmResultToString(4), "DM_RESULT_NOT_FOUND");
    EXPECT_EQ(dmResultToString(5), "DM_RESULT_NOT_SUPPORTED");
    EXPECT_EQ(dmResultToString(6), "ERROR");
    EXPECT_EQ(dmResultToString(-1), "ERROR");
    EXPECT_EQ(mobileCallStateToString(0), "MOBILE_CALL_STATE_IDLE");
    EXPECT_EQ(mobileCallStateToString(4), "MOBILE_CALL_STATE_CALLER_ID");
    EXPECT_EQ(mobileCallStateToString(5), "Unknown Mobile call state");
    EXPECT_EQ(mobileCallStateToString(-1), "Unknown Mobile call state");
}

TEST(TextWideToAscii, DropsNonAscii) {
    // Characters outside ASCII vanish without a replacement, so eight become five.
    DMString text = {'C', 0xE9, 'a', 'f', 0xE9, ' ', 0x263A, 'x'};
    EXPECT_EQ(wideToAscii(text), "Caf x");
    EXPECT_EQ(wideToAscii(DMString()), "");
}

TEST(TextLocaleFormats, KnownLocaleLogsItsFormat) {
    sim::RecordingLog log;
    DMString date = GetShortDateFormat(0x0407);
#if !defined(_WIN32)
    EXPECT_EQ(wideToAscii(date), "dd.MM.yyyy");  // the stand-in's table; Windows has its own data
#endif
    ASSERT_FALSE(date.empty());
    // Built from the returned text, so the check holds whatever format the platform supplies.
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{4, "GetShortDateFormat return format=" + wideToAscii(date),
                                                  "GetShortDateFormat", "<>"}}));
    // Drops the date's line, so that the next comparison sees the time call alone.
    log.clear();
    // The time variant asks for the time item, not the date one.
    DMString time = GetShortTimeFormat(0x0407);
#if !defined(_WIN32)
    EXPECT_EQ(wideToAscii(time), "HH:mm:ss");
#endif
    ASSERT_FALSE(time.empty());
    EXPECT_NE(time, date);
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{4, "GetShortTimeFormat return format=" + wideToAscii(time),
                                                  "GetShortTimeFormat", "<>"}}));
    // These are the values of LOCALE_SSHORTDATE and LOCALE_STIMEFORMAT on Windows; another number
    // would ask the system for a different item.
    EXPECT_EQ(dm::platform::kLocaleShortDate, 0x1Fu);
    EXPECT_EQ(dm::platform::kLocaleTimeFormat, 0x1003u);
}

TEST(TextLocaleFormats, RejectedLocaleGivesEmptyTextAndTwoLines) {
    sim::RecordingLog log;
    EXPECT_TRUE(GetShortDateFormat(0x7FFF0000).empty());
    // A failure does not end the logging: the error at level 2 is followed by the usual result
    // line, with nothing after the equals sign.
    EXPECT_EQ(log.lines(),
              (std::vector<LogLine>{{2, "GetShortDateFormat GetLocaleInfo[1] FAILED. err=87", "GetShortDateFormat", "<>"},
                                    {4, "GetShortDateFormat return format=", "GetShortDateFormat", "<>"}}));
}

TEST(TextLocaleFormats, SecondCallFailureIsReported) {
    sim::RecordingLog log;
    // The first query succeeds and the second fails, which has its own message that also reports
    // the size.
    dm::platform::test::failLocaleCall(2);
    EXPECT_TRUE(GetShortTimeFormat(0x0409).empty());
    dm::platform::test::failLocaleCall(0);
    EXPECT_EQ(log.lines(),
              (std::vector<LogLine>{
                  {2, "GetShortTimeFormat GetLocaleInfo[2] FAILED. size=0, err=87", "GetShortTimeFormat", "<>"},
                  {4, "GetShortTimeFormat return format=", "GetShortTimeFormat", "<>"}}));
}

TEST(TextLocaleFormats, FirstCallFailureIsReported) {
    sim::RecordingLog log;
    dm::platform::test::failLocaleCall(1);
    EXPECT_TRUE(GetShortDateFormat(0x0409).empty());
    dm::platform::test::failLocaleCall(0);
    // Looks at the first line alone; at() throws if nothing was logged, which fails the test
    // cleanly.
    EXPECT_EQ(log.lines().at(0).message, "GetShortDateFormat GetLocaleInfo[1] FAILED. err=87");
}

}  // namespace frame_text_test
