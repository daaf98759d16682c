// Rows of the common accessor shapes, for the generic get and set bodies of
// the accessor frame. Each maker gives the whole row of one shape, so a theme
// file states only the identifier and what differs.
#pragma once

#include <initializer_list>

#include "zt/settings/accessor_frame.h"

namespace zt::settings {

// One bool both ways; the getter writes the flag on success only.
constexpr Setting flagRow(uint16_t id) { return Setting{.id = id, .kind = Kind::Bool}; }

// One u8 both ways (the setter sends the argument's low byte). Once the
// exchange returned, whatever its status, the getter's output is 0; a value
// of the kept set replaces it, any other reads as 0 and is no failure.
constexpr Setting enumeratedRow(uint16_t id, std::initializer_list<int64_t> kept) {
    return Setting{.id = id,
                   .kind = Kind::U8,
                   .read = oneOf(kept, Outside::Use, 0),
                   .preset = Preset::AfterExchange,
                   .presetValue = 0};
}

// One u8 both ways; a reply above max fails with 1 and nothing written.
constexpr Setting rangeRow(uint16_t id, int64_t max, bool baseOnly = false) {
    return Setting{.id = id, .kind = Kind::U8, .read = upTo(max), .baseOnly = baseOnly};
}

// One u16 both ways, passed through unchanged.
constexpr Setting u16Row(uint16_t id) { return Setting{.id = id, .kind = Kind::U16}; }

}  // namespace zt::settings
