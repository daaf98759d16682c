// The one frame every catalogue accessor of ZTDeviceSettings is built on: a
// row (a constexpr `Setting`) says which setting it is and how its values
// travel; a generic body builds the request, runs the exchange inside the
// exception net and reads the reply. An accessor is a row plus one traced
// method that calls a body.
//
// Adding an accessor
//   1. Declare the method in ZTDeviceSettings (a slot of catalogue_slots.inc,
//      or beside the other X accessors that no table carries).
//   2. Write its row in the theme's file under src/zt/settings/:
//        .id        the get-setting identifier (and the command's)
//        .writeId   the command identifier when it differs from .id
//        .kind      element kind of the reply's value (and of the request's)
//        .writeKind element kind of the command's value when it differs
//        .read      what a getter makes of the wire value (ValueRule below)
//        .write     what a setter makes of its argument (ValueRule below)
//        .preset    output written before the request or once the exchange
//                   returned, whatever its status (.presetValue)
//        .baseOnly  the base through the object's own Response/Request
//        .request / .reply   field lists of multi-element forms
//        .replyFirst  reply element of the first value (default 1)
//        .bodyTrace  trace name of an accessor traced inside its body
//   3. Write the traced method: its trace scope (exact name), then one body.
//      An accessor traced inside its body has no DM_TRACE of its own: the
//      body opens the row's .bodyTrace scope inside the net instead.
//
// Worked example (a getter, its setter with another command, a short form):
//
//   constexpr Setting kAutoPause{.id = 0x020A, .writeId = 0x0208, .kind = Kind::Bool,
//                                .read = switchRead, .write = switchWrite,
//                                .preset = Preset::AfterExchange, .presetValue = 1,
//                                .bodyTrace = "ZTDeviceSettings::getAutoPauseX::<lambda_...>::operator ()"};
//
//   int ZTDeviceSettings::getAutoPauseX(int* value, ZTTarget target) {
//       return get(*this, kAutoPause, value, target);     // traced in its body
//   }
//   int ZTDeviceSettings::setToneVolume(int value) {
//       DM_TRACE("ZTDeviceSettings::setToneVolume");
//       return set(*this, kToneVolume, value);            // base-only row
//   }
//   int ZTDeviceSettings::getAutoPause(int* value) { return getAutoPauseX(value, nullptr); }
//
// Reading rules every body keeps: outputs are written only on success (or as
// the row's preset says); an exchange's non-zero result is returned
// unchanged; a reply element the payload did not carry, or a list without the
// line's byte, is a failed read (1, outputs untouched); an element of another
// kind reads as 0 (empty list, empty text). A reply whose layout has no
// element after the identifier is read from the bytes that follow it, by the
// row's own kind. Host data the ZT format cannot carry is refused with 3
// before any request is built.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "dm_types.h"
#include "zt/session/connected_device_data.h"

class ZTDeviceSettings;
class ZTPacket;

namespace zt::settings {

// Line interfaces, also the index of a line's byte in the per-line lists.
enum class Line : uint8_t { Pstn = 0, Voip = 1, Mobile = 2 };

// Element kinds of request and reply values.
enum class Kind : uint8_t {
    None,      // no value element
    Bool,
    U8,
    I8,
    U16,
    I16,
    U32,
    Byte,      // reply: a bool or a u8 element, read as its byte; request: u8
    LineByte,  // request: the line byte, then the value's u8; reply: a byte list,
               // the value at the line's index
    Bytes,     // vector<u8>
    U16s,      // vector<u16>
    Text,      // string
};

// What happens to a value a rule does not take.
enum class Outside : uint8_t {
    Fail,  // the rule's status (1, or 3 for a refused argument); output untouched, nothing sent
    Keep,  // getter: status 0, output untouched; setter: the value goes out as it is
    Use,   // the rule's fallback is written or sent instead
};

// A value rule, for what a getter reads or what a setter is given. Order:
// refusal (setters), low byte, scale (getters divide first), map or maximum,
// scale (setters multiply last).
struct ValueRule {
    struct Pair {
        int64_t from = 0;
        int64_t to = 0;
    };
    int64_t max = INT64_MAX;      // without a map: values above it are outside
    std::array<Pair, 6> map{};    // when mapped > 0: the values taken and what they become
    uint8_t mapped = 0;
    Outside outside = Outside::Fail;
    int status = DM_RESULT_FAIL;  // of Outside::Fail
    int64_t fallback = 0;         // of Outside::Use
    bool refuses = false;         // setters: this argument value is refused with refusedStatus
    int64_t refused = 0;
    int refusedStatus = DM_RESULT_FAIL;
    bool lowByte = false;         // the rule looks at the low byte only
    int32_t scale = 1;            // getters divide (toward zero), setters multiply

    // Applies the rule; nullopt with `status` set when nothing is to be written or sent.
    std::optional<int64_t> apply(int64_t value, bool reading, int& result) const;
};

// Above max: 1, output untouched.
constexpr ValueRule upTo(int64_t max, Outside outside = Outside::Fail) {
    ValueRule r;
    r.max = max;
    r.outside = outside;
    return r;
}
// Only these values pass unchanged.
constexpr ValueRule oneOf(std::initializer_list<int64_t> values, Outside outside = Outside::Fail,
                          int64_t fallback = 0) {
    ValueRule r;
    for (int64_t v : values) r.map[r.mapped++] = {v, v};
    r.outside = outside;
    r.fallback = fallback;
    return r;
}
// These values become others; the rest are `outside`.
constexpr ValueRule mapping(std::initializer_list<ValueRule::Pair> pairs, Outside outside = Outside::Fail,
                            int64_t fallback = 0) {
    ValueRule r;
    for (const auto& p : pairs) r.map[r.mapped++] = p;
    r.outside = outside;
    r.fallback = fallback;
    return r;
}
// The rule, refusing one argument value with a status before anything is built.
constexpr ValueRule refusing(ValueRule r, int64_t value, int status) {
    r.refuses = true;
    r.refused = value;
    r.refusedStatus = status;
    return r;
}
constexpr ValueRule lowByteOf(ValueRule r) {
    r.lowByte = true;
    return r;
}
constexpr ValueRule scaled(int32_t scale) {
    ValueRule r;
    r.scale = scale;
    return r;
}

// The 3/2 switches: on the wire a bool, to the host 3 (on) or 2 (off); a
// setter sends true exactly for 3.
inline constexpr ValueRule switchRead = mapping({{1, 3}, {0, 2}});
inline constexpr ValueRule switchWrite = mapping({{3, 1}}, Outside::Use, 0);

// When a getter writes its output before the reply is read.
enum class Preset : uint8_t {
    None,
    BeforeRequest,  // first of all, so every failure leaves presetValue
    AfterExchange,  // once the exchange returned, whatever its status
};

// One value element of a multi-element request or reply.
struct Field {
    Kind kind = Kind::None;
    int32_t scale = 1;  // getters divide (toward zero), setters multiply and cut to the kind
};
using Fields = std::array<Field, 10>;

struct Setting {
    uint16_t id = 0;
    uint16_t writeId = 0;  // 0: the command is .id
    Kind kind = Kind::U8;
    Kind writeKind = Kind::None;  // None: .kind (Byte goes out as u8)
    Line line = Line::Voip;       // of LineByte values, and of the legacy identifier
    ValueRule read{};
    ValueRule write{};
    Preset preset = Preset::None;
    int64_t presetValue = 0;
    uint16_t legacyId = 0;  // older devices list this one; its values are LineByte
    bool baseOnly = false;
    Fields request{};  // values sent after the identifier by the multi-element bodies
    Fields reply{};    // values read by getFields, from replyFirst on
    uint8_t replyFirst = 1;
    const char* bodyTrace = nullptr;

    uint16_t commandId() const { return writeId ? writeId : id; }
    Kind commandKind() const { return writeKind != Kind::None ? writeKind : kind; }
};

// The row of an operation traced inside its body, under that name.
constexpr Setting tracedIn(Setting row, const char* bodyTrace) {
    row.bodyTrace = bodyTrace;
    return row;
}

// --- reading replies ---------------------------------------------------------

// The value at a reply element by its kind; nothing when the payload did not
// carry the element or its list has no byte for the line. A reply whose
// layout ends before the index is read from the bytes after the layout.
std::optional<int64_t> readValue(const ZTPacket& reply, std::size_t index, Kind kind, Line line = Line::Voip);
// Several values from `first` on, all or nothing.
std::optional<std::vector<int64_t>> readValues(const ZTPacket& reply, std::size_t first, std::span<const Field> fields);
// Lists and texts; an element of another kind reads as empty.
std::optional<std::vector<uint8_t>> readBytes(const ZTPacket& reply, std::size_t index);
std::optional<std::vector<uint16_t>> readU16s(const ZTPacket& reply, std::size_t index);
std::optional<std::string> readText(const ZTPacket& reply, std::size_t index);

// Appends one value element of a kind (LineByte: the line byte first).
void appendValue(ZTPacket& request, Kind kind, Line line, int64_t value);

// Largest host data a request with a type-1 address carries after its
// identifier: the header's 12-bit length holds the address and the payload.
inline constexpr std::size_t kMaxRequestPayloadBytes = 4095 - 4 - 2;
// Whether a request whose elements after the identifier take that many bytes fits.
constexpr bool fitsOneRequest(std::size_t valueBytes) { return valueBytes <= kMaxRequestPayloadBytes; }

// --- the bodies ----------------------------------------------------------------

// The get-setting exchange of a row with its request values; the reply
// replaces the request in `packet`. Runs no net of its own.
int exchangeGet(ZTDeviceSettings& zt, const Setting& row, const ZTTarget& target, ZTPacket& packet,
                std::initializer_list<int64_t> request = {});
// Runs a body in the exception net, inside the row's own trace scope when it has one.
template <class Body>
int runBody(const Setting& row, Body body);

// Single-value getter: reply element 1 by .kind through .read, into any
// integer or bool output.
template <class T>
int get(ZTDeviceSettings& zt, const Setting& row, T* out, const ZTTarget& target = nullptr);
// Single-value setter: the argument through .write, sent as .commandKind().
int set(ZTDeviceSettings& zt, const Setting& row, int64_t value, const ZTTarget& target = nullptr);
// A command without a value.
int command(ZTDeviceSettings& zt, const Setting& row, const ZTTarget& target = nullptr);

// Multi-element getter: request values by .request, reply values by .reply
// into the outputs in order; all outputs or none.
template <class... T>
int getFields(ZTDeviceSettings& zt, const Setting& row, const ZTTarget& target,
              std::initializer_list<int64_t> request, T*... out);
// Multi-element setter: the values by .request, in order.
int setFields(ZTDeviceSettings& zt, const Setting& row, const ZTTarget& target, std::initializer_list<int64_t> values);

// List getters: the list in reply element 1 replaces the caller's vector.
int getList(ZTDeviceSettings& zt, const Setting& row, std::vector<uint8_t>& out, const ZTTarget& target = nullptr);
int getList(ZTDeviceSettings& zt, const Setting& row, std::vector<uint16_t>& out, const ZTTarget& target = nullptr);
// Into a caller's buffer with an in/out count: a null buffer or a list longer
// than the count gives `tooSmall` (2 or 3) with nothing written.
int getList(ZTDeviceSettings& zt, const Setting& row, uint8_t* buffer, uint32_t* count, int tooSmall,
            const ZTTarget& target = nullptr);
int getList(ZTDeviceSettings& zt, const Setting& row, uint16_t* buffer, uint32_t* count, int tooSmall,
            const ZTTarget& target = nullptr);
// Where a text getter's copy ends. Both texts must fit whole with a
// terminator; they differ only in what the host finds past an inner zero: a
// product name's buffer holds every character, the device text's nothing
// beyond its first zero.
enum class TextEnd {
    Whole,      // the product names: every character, zeros inside too, then a terminator
    FirstZero,  // the device text: up to and with its first zero
};
// Text getter into 16-bit characters, each byte sign-extended (0x80 to 0xFF
// get the high byte 0xFF); a null buffer or a text not shorter than the
// capacity gives 2 with the buffer untouched.
int getText(ZTDeviceSettings& zt, const Setting& row, DMChar* buffer, unsigned capacity,
            const ZTTarget& target = nullptr, TextEnd end = TextEnd::Whole);
// List and text setters; 3 when the data does not fit one request.
int setList(ZTDeviceSettings& zt, const Setting& row, std::span<const uint8_t> items, const ZTTarget& target = nullptr);
int setList(ZTDeviceSettings& zt, const Setting& row, std::span<const uint16_t> items, const ZTTarget& target = nullptr);
int setText(ZTDeviceSettings& zt, const Setting& row, const std::string& text, const ZTTarget& target = nullptr);

// Getter with a legacy fallback (X): 5 when the target lists neither
// identifier (nothing sent), 1 for any failed exchange or read or a value
// beyond the rule, else 0 with the value written.
int getWithLegacy(ZTDeviceSettings& zt, const Setting& row, int* out, const ZTTarget& target);
// Setter with a legacy fallback (X): 5 when the target lists neither
// command, else the exchange's result.
int setWithLegacy(ZTDeviceSettings& zt, const Setting& row, int value, const ZTTarget& target);

}  // namespace zt::settings

#include "zt/settings/accessor_frame_bodies.h"
