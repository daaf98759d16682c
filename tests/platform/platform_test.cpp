/*
 * Checks the Windows version query against the running system, then against a faked version and a
 * faked failure. A fake stays in force across calls, so the fixture clears it after each test.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace platform_test {

namespace {
struct PlatformWindowsVersion : ::testing::Test {
    void TearDown() override { dm::platform::test::clearVersion(); }
};
}  // namespace

TEST_F(PlatformWindowsVersion, SystemAnswersAVersionTheMixerChoiceCanUse) {
    // Neither start value passes the Windows checks below, so both outputs must have been written.
    uint32_t major = 0, minor = 99;
    ASSERT_TRUE(dm::platform::windowsVersion(major, minor));
#if defined(_WIN32)
    EXPECT_GE(major, 5u);
    EXPECT_LT(minor, 99u);
#else
    EXPECT_EQ(major, 10u);
    EXPECT_EQ(minor, 0u);
#endif
}

TEST_F(PlatformWindowsVersion, FakedVersionAndFailureThenBackToTheSystem) {
    uint32_t major = 0, minor = 0;
    dm::platform::test::fakeVersion(5, 1);
    ASSERT_TRUE(dm::platform::windowsVersion(major, minor));
    EXPECT_EQ(major, 5u);
    EXPECT_EQ(minor, 1u);

    // A major of -1 fakes a failed query, not a version.
    dm::platform::test::fakeVersion(-1, 0);
    major = minor = 77;
    EXPECT_FALSE(dm::platform::windowsVersion(major, minor));
    EXPECT_EQ(major, 77u);  // untouched on failure
    EXPECT_EQ(minor, 77u);

    // The last fake made the call fail, so success now shows it is gone.
    dm::platform::test::clearVersion();
    uint32_t systemMajor = 0, systemMinor = 0;
    EXPECT_TRUE(dm::platform::windowsVersion(systemMajor, systemMinor));
    EXPECT_GE(systemMajor, 5u);
}

}  // namespace platform_test
