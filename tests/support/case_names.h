// Short, stable names of parameterised cases: in the test name (name
// generators) and wherever GoogleTest prints a parameter (PrintTo), so that no
// name holds a byte dump of the parameter, or the addresses inside it.
//
//   void PrintTo(const MyCase& c, std::ostream* os) { *os << c.name; }
//   INSTANTIATE_TEST_SUITE_P(Table, MyTest, ::testing::ValuesIn(kCases), dmtest::byName);
//   // a case without a name member: std::string caseName(const MyCase&) beside it, then
//   INSTANTIATE_TEST_SUITE_P(Table, MyTest, ::testing::ValuesIn(kCases), dmtest::byCaseName);
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace dmtest {

// Hex digits of "21 30 00 00" as one word: "21300000"; empty text gives "Empty".
inline std::string hexWord(std::string_view hex) {
    std::string out;
    for (char c : hex)
        if (c != ' ') out += c;
    return out.empty() ? "Empty" : out;
}

// "Minus1" for -1: test names take letters, digits and underscores only.
inline std::string number(long long v) { return v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v); }

// The parameter's own name member.
inline constexpr auto byName = [](const auto& info) { return std::string(info.param.name); };
// caseName(parameter), found beside the parameter's type.
inline constexpr auto byCaseName = [](const auto& info) { return caseName(info.param); };

}  // namespace dmtest
