// The battery bar formula that the battery setting and the battery event
// share: (level × 100 / (count − 1)) / 25, truncating toward zero.
#include <gtest/gtest.h>

#include <optional>

#include "support/case_names.h"
#include "zt/wire/battery_bars.h"

namespace battery_bars_test {

namespace {

struct BarCase {
    const char* name;
    int level;
    int count;
    std::optional<int> bars;
};
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

const BarCase kBars[] = {
    {"FullOfFive", 4, 5, 4},
    {"ThreeOfFive", 3, 5, 3},
    {"TwoOfFive", 2, 5, 2},
    {"OneOfFive", 1, 5, 1},  // 100 / 4 = 25
    {"ZeroOfFive", 0, 5, 0},
    {"OneOfThree", 1, 3, 2},  // 100 / 2 = 50
    {"OneOfTwoIsFull", 1, 2, 4},
    {"TwoOfSevenTruncates", 2, 7, 1},   // 200 / 6 = 33
    {"FiveOfSevenTruncates", 5, 7, 3},  // 500 / 6 = 83
    {"FullOfTheLargestCount", 254, 255, 4},
    {"LevelBeyondTheCount", 255, 5, 255},  // as computed: 25500 / 4 / 25
    {"CountOfOneHasNoDivisor", 3, 1, std::nullopt},
    {"ZeroOfOneHasNoDivisor", 0, 1, std::nullopt},
    {"CountOfZeroIsNegative", 3, 0, -12},  // the divisor is -1
    {"HighestLevelOfCountZero", 255, 0, -1020},
    {"ZeroOfCountZero", 0, 0, 0},
};

class BatteryBars : public ::testing::TestWithParam<BarCase> {};

TEST_P(BatteryBars, FollowTheFormula) {
    const BarCase& c = GetParam();
    EXPECT_EQ(dm::zt::batteryBars(c.level, c.count), c.bars);
}

INSTANTIATE_TEST_SUITE_P(BatteryBarsTable, BatteryBars, ::testing::ValuesIn(kBars), dmtest::byName);

// Usable where a constant is needed.
static_assert(dm::zt::batteryBars(4, 5) == 4);

}  // namespace

}  // namespace battery_bars_test
