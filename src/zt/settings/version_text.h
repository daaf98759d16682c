// The language version a device sends as text: two numbers of four decimal
// characters each in the first eight bytes of a byte list.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace zt::settings {

// One four-byte slice read as atoi reads a text (white space, a sign, digits),
// never past its four bytes; a zero byte ends it. Cut to 16 bits.
uint16_t fourCharNumber(std::span<const uint8_t, 4> text);

// Bytes 0-3 and 4-7 as two numbers; bytes after the eighth are ignored.
// Nothing for a list of fewer than eight bytes.
std::optional<std::pair<uint16_t, uint16_t>> languageVersion(std::span<const uint8_t> bytes);

}  // namespace zt::settings
