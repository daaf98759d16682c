// The identity byte-list reader and its log lines, through the simulated base.
#include <cstring>

#include "catalogue_cases.h"
#include "zt/settings/identity_lists.h"

namespace zt_identity_lists_test {

using namespace cattest;
namespace szt = sim::zt;

namespace {

// Exercises one call, getIdentityBytes, which reads a byte-list setting into the caller's buffer
// and logs the outcome under the function name it is given. Each test sets up the base's answer
// for this id, initialises the rig, reads, and then checks the result, the count, the buffer and
// the log together. The count goes in as the buffer's capacity and comes out as the list's length,
// and only a success changes it.
constexpr zt::settings::Setting kRow{.id = 0x0A17, .kind = zt::settings::Kind::Bytes};
constexpr const char* kFunction = "Test::identityLambda";
constexpr zt::settings::IdentityTexts kTexts{kFunction, "Widget Serial Number"};
// The third text replaces the name in failure lines. Without it, as in the row above, the second
// text serves for both outcomes.
constexpr zt::settings::IdentityTexts kShortFailure{kFunction, "Widget Serial Number", "Serial Number"};

class IdentityLists : public CatalogueTest {
protected:
    // This product id is what the expected messages show as "abc": hexadecimal without the leading
    // zero. A test that needs another id overwrites it before initialising.
    void SetUp() override {
        CatalogueTest::SetUp();
        rig.device->productId = 0x0ABC;
    }
    // Passes the count member itself, so a success overwrites the capacity. A test that reads
    // again has to set it first.
    int read(const zt::settings::IdentityTexts& texts = kTexts) {
        return zt::settings::getIdentityBytes(*rig.settings, kRow, texts, buffer, &count);
    }
    std::vector<sim::LogLine> identityLines() const {
        std::vector<sim::LogLine> out;
        for (const auto& l : log.lines())
            if (l.function == kFunction) out.push_back(l);
        return out;
    }
    uint8_t buffer[16];
    uint32_t count = sizeof buffer;
};

TEST_F(IdentityLists, CopiesAndLogsTheBytesUpToTheFirstZero) {
    rig.base.root().setSetting(0x0A17, {szt::bytes({'A', 'B', 0, '2', 'x'})});
    rig.initWithMetadata();
    // The filler shows that exactly five bytes are written: the sixth must still be 0xEE. The zero
    // in the list ends only the logged text, "AB", while the copy and the count cover all five
    // bytes.
    std::memset(buffer, 0xEE, sizeof buffer);
    ASSERT_EQ(read(), 0);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 6), (std::vector<uint8_t>{'A', 'B', 0, '2', 'x', 0xEE}));
    EXPECT_EQ(identityLines(),
              (std::vector<sim::LogLine>{{4,
                                          "Successfully read Widget Serial Number for device with PID: abc. Widget "
                                          "Serial Number [AB]",
                                          kFunction, "<>"}}));
}

// With no zero in the list, the logged text must be bounded by the count. The buffer behind the
// ten bytes is not initialised here, so a reader looking for a terminator would run into arbitrary
// content.
TEST_F(IdentityLists, TenBytesWithoutZeroAreLoggedWhole) {
    rig.base.root().setSetting(0x0A17, {szt::bytes({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'})});
    rig.initWithMetadata();
    ASSERT_EQ(read(), 0);
    ASSERT_EQ(identityLines().size(), 1u);
    EXPECT_EQ(identityLines()[0].message,
              "Successfully read Widget Serial Number for device with PID: abc. Widget Serial Number [0123456789]");
}

TEST_F(IdentityLists, ExceptionReplyLogsTheFailureWithItsOwnName) {
    rig.base.root().failSetting(0x0A17);
    rig.initWithMetadata();
    // An unusual value, so that a count reset to 0 or left at the buffer size would be noticed.
    count = 7;
    EXPECT_EQ(read(kShortFailure), 1);
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(identityLines(),
              (std::vector<sim::LogLine>{{2,
                                          "Failed to read Serial Number for device with PID: abc. Error code: "
                                          "DM_RESULT_FAIL",
                                          kFunction, "<>"}}));
}

// The whole 32-bit id, lower-case, no leading zeros.
TEST_F(IdentityLists, NotListedLogsNotSupportedWithTheWholeProductId) {
    // The top bit is set, so the id is negative as an int. The message must print it as unsigned.
    rig.device->productId = static_cast<int>(0xFEDC0001u);
    rig.initWithMetadata();
    // No setting was given to the base for this id, which yields 5, unlike the 1 of a base that
    // knows the setting and fails it.
    EXPECT_EQ(read(), 5);
    ASSERT_EQ(identityLines().size(), 1u);
    EXPECT_EQ(identityLines()[0].message,
              "Failed to read Widget Serial Number for device with PID: fedc0001. Error code: "
              "DM_RESULT_NOT_SUPPORTED");
}

// Too small: 2, the count kept, nothing written, no line.
TEST_F(IdentityLists, ListLongerThanTheCountIsTooSmallWithoutALine) {
    rig.base.root().setSetting(0x0A17, {szt::bytes({1, 2, 3, 4, 5, 6})});
    rig.initWithMetadata();
    std::memset(buffer, 0xEE, sizeof buffer);
    // One less than the list's six bytes. The second read with 6 shows that an exact fit is
    // accepted.
    count = 5;
    EXPECT_EQ(read(), 2);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(buffer[0], 0xEE);
    EXPECT_TRUE(identityLines().empty());
    count = 6;
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(buffer[5], 6);
}

// Gives the same result 2 as a buffer that is too small, but before any request is made: the base
// has the setting and would have answered.
TEST_F(IdentityLists, NullBufferOrCountSendsNothing) {
    rig.base.root().setSetting(0x0A17, {szt::bytes({1})});
    rig.initWithMetadata();
    EXPECT_EQ(zt::settings::getIdentityBytes(*rig.settings, kRow, kTexts, nullptr, &count), 2);
    EXPECT_EQ(zt::settings::getIdentityBytes(*rig.settings, kRow, kTexts, buffer, nullptr), 2);
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(identityLines().empty());
}

// A reply that did not carry the list is a failed read.
TEST_F(IdentityLists, ReplyWithoutTheListFails) {
    // The setting exists but its reply has no elements. That counts as a failure with a log line,
    // not as an empty list with count 0.
    rig.base.root().setSetting(0x0A17, {});
    rig.initWithMetadata();
    count = 4;
    EXPECT_EQ(read(), 1);
    EXPECT_EQ(count, 4u);
    ASSERT_EQ(identityLines().size(), 1u);
    EXPECT_EQ(identityLines()[0].message,
              "Failed to read Widget Serial Number for device with PID: abc. Error code: DM_RESULT_FAIL");
}

}  // namespace

}  // namespace zt_identity_lists_test
