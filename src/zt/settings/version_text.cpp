/*
 * Parses two decimal numbers from the front of a byte list, each from its own four-byte slice, so
 * a run of digits cannot carry over from the first number into the second.
 */
#include "zt/settings/version_text.h"

namespace zt::settings {

namespace {
// The C locale's white space.
bool isSpace(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }
}  // namespace

uint16_t fourCharNumber(std::span<const uint8_t, 4> text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int value = 0;  // at most four digits
    for (; i < text.size() && isDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
    // A negative number wraps modulo 65536, so "-1" followed by a zero byte gives 65535; a slice
    // without digits gives 0.
    return static_cast<uint16_t>(negative ? -value : value);
}

std::optional<std::pair<uint16_t, uint16_t>> languageVersion(std::span<const uint8_t> bytes) {
    if (bytes.size() < 8) return std::nullopt;
    return std::pair{fourCharNumber(bytes.subspan<0, 4>()), fourCharNumber(bytes.subspan<4, 4>())};
}

}  // namespace zt::settings
