// The one frame every catalogue accessor of ZTDeviceSettings is built on: a row
// says which setting it is and how its value travels; a generic body builds
// the request, runs the exchange and reads the reply. The named accessor opens
// its own trace scope (its trace name is a literal of its own) and calls one
// of the bodies below, which run inside the exception net.
//
//   constexpr Setting kVoipRing{.id = 0x0F16, .line = Line::Voip, .rule = upTo(3), .legacyId = 0x0F02};
//
//   int ZTDeviceSettings::getVOIPRingX(int* value, ZTTarget target) {
//       DM_TRACE("ZTDeviceSettings::getVOIPRingX");
//       return zt::settings::getWithLegacy(*this, kVoipRing, value, target);
//   }
#pragma once

#include <cstdint>
#include <optional>

#include "zt/connected_device_data.h"

class ZTDeviceSettings;
class ZTPacket;

namespace zt::settings {

// Line interfaces, also the index of a line's byte in the per-line lists.
enum class Line : uint8_t { Pstn = 0, Voip = 1, Mobile = 2 };

// How a value travels after the identifier.
enum class Wire : uint8_t {
    U8,       // request: the value's low byte; reply: element 1 as u8
    LineByte  // request: the line byte, then the value's low byte; reply: element 1
              // as a byte list, the value at the line's index
};

// What a getter accepts of the wire value: above max is a failed read
// (1, output untouched).
struct ValueRule {
    uint32_t max = UINT32_MAX;
};
constexpr ValueRule upTo(uint32_t max) { return ValueRule{max}; }

struct Setting {
    uint16_t id;
    Wire wire = Wire::U8;
    Line line = Line::Voip;  // of LineByte values, and of the legacy identifier
    ValueRule rule{};
    // Older devices list this identifier instead; its values are LineByte.
    uint16_t legacyId = 0;
};

// The value a reply carries in element 1, or nothing when the element is
// missing (also when the payload ended before it) or its list has no byte for
// the line. An element of another kind
// reads as 0 (an empty list for LineByte).
std::optional<uint32_t> readValue(const ZTPacket& reply, Wire wire, Line line);
// Appends the value element(s) of a set request.
void appendValue(ZTPacket& request, Wire wire, Line line, int value);

// Getter with a legacy fallback (X): 5 when the target lists neither
// identifier (nothing sent), 1 for any failed exchange or read or a value
// beyond the rule, else 0 with the value written.
int getWithLegacy(ZTDeviceSettings& zt, const Setting& row, int* out, const ZTTarget& target);
// Setter with a legacy fallback (X): 5 when the target lists neither
// command, else the exchange's result.
int setWithLegacy(ZTDeviceSettings& zt, const Setting& row, int value, const ZTTarget& target);

// Plain X accessors: the exchange makes the support check; its non-zero
// result is returned unchanged.
int getX(ZTDeviceSettings& zt, const Setting& row, int* out, const ZTTarget& target);
int setX(ZTDeviceSettings& zt, const Setting& row, int value, const ZTTarget& target);

// Root-only accessors: the base, through Response and Request.
int getRoot(ZTDeviceSettings& zt, const Setting& row, int* out);
int setRoot(ZTDeviceSettings& zt, const Setting& row, int value);

}  // namespace zt::settings
