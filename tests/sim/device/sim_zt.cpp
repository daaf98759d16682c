/*
 * Turns ZT packets into bytes and back, and cuts those bytes into numbered HID reports and joins
 * them again. On the way out, encode() writes the header, address and elements, and fragment()
 * spreads the result over reports. On the way in, Reassembler::add() takes reports in order until
 * a packet is complete, decode() splits off the header and address, and a Reader walks the
 * payload. Element bytes carry no kind, so the reader must ask for the same kinds in the same
 * order as they were written. Multi-byte numbers and counts go high byte first.
 */
#include "sim/device/sim_zt.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace sim::zt {

namespace {

// Writes the low width bytes of value, high byte first: 0x0F16 in width 2 gives 0F 16. Width 0
// writes nothing.
void putBig(Bytes& out, uint64_t value, size_t width) {
    for (size_t i = width; i-- > 0;) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void putCount(Bytes& out, size_t count) {
    if (count > kMaxCount) throw std::length_error("element count beyond 16 bits");
    putBig(out, count, 2);
}

Element number(Element::Kind kind, uint64_t value) {
    Element e;
    e.kind = kind;
    e.number = value;
    return e;
}

size_t widthOf(Element::Kind kind) {
    switch (kind) {
        case Element::Kind::Bool:
        case Element::Kind::U8:
        case Element::Kind::I8: return 1;
        case Element::Kind::I16:
        case Element::Kind::U16: return 2;
        case Element::Kind::I32:
        case Element::Kind::U32: return 4;
        case Element::Kind::I64:
        case Element::Kind::U64: return 8;
        default: return 0;
    }
}

}  // namespace

// Must agree with what appendTo() writes. The lists have a two-byte count in front, and a string
// takes two bytes per character.
size_t Element::size() const {
    switch (kind) {
        case Kind::Bytes: return 2 + bytes.size();
        case Kind::String: return 2 + 2 * bytes.size();
        case Kind::U16s: return 2 + 2 * words.size();
        default: return widthOf(kind);
    }
}

void Element::appendTo(Bytes& out) const {
    switch (kind) {
        case Kind::Bool: out.push_back(number ? 1 : 0); break;
        case Kind::Bytes:
            putCount(out, bytes.size());
            out.insert(out.end(), bytes.begin(), bytes.end());
            break;
        case Kind::U16s:
            putCount(out, words.size());
            for (uint16_t w : words) putBig(out, w, 2);
            break;
        case Kind::String:
            // The count is in characters, not bytes: "A" becomes 00 01 00 41.
            putCount(out, bytes.size());
            for (uint8_t c : bytes) {
                out.push_back(c & 0x80 ? 0xFF : 0x00);  // the character sign-extended
                out.push_back(c);
            }
            break;
        default: putBig(out, number, widthOf(kind)); break;
    }
}

Element boolean(bool v) { return number(Element::Kind::Bool, v ? 1 : 0); }
Element u8(uint8_t v) { return number(Element::Kind::U8, v); }
// Signed values are widened to 64 bits with their sign, and putBig() then keeps the low bytes, so
// i16(-2) is stored as FF ... FE and sent as FF FE.
Element i8(int8_t v) { return number(Element::Kind::I8, static_cast<uint64_t>(static_cast<int64_t>(v))); }
Element i16(int16_t v) { return number(Element::Kind::I16, static_cast<uint64_t>(static_cast<int64_t>(v))); }
Element u16(uint16_t v) { return number(Element::Kind::U16, v); }
Element i32(int32_t v) { return number(Element::Kind::I32, static_cast<uint64_t>(static_cast<int64_t>(v))); }
Element u32(uint32_t v) { return number(Element::Kind::U32, v); }
Element i64(int64_t v) { return number(Element::Kind::I64, static_cast<uint64_t>(v)); }
Element u64(uint64_t v) { return number(Element::Kind::U64, v); }

Element bytes(Bytes v) {
    Element e;
    e.kind = Element::Kind::Bytes;
    e.bytes = std::move(v);
    return e;
}

Element u16s(std::vector<uint16_t> v) {
    Element e;
    e.kind = Element::Kind::U16s;
    e.words = std::move(v);
    return e;
}

Element string(const std::string& v) {
    Element e;
    e.kind = Element::Kind::String;
    e.bytes.assign(v.begin(), v.end());
    return e;
}

Bytes encode(const Packet& packet) {
    Bytes body;
    for (const auto& e : packet.elements) e.appendTo(body);
    // The address and type bytes count in the length as the elements do.
    const uint8_t type = packet.type & 0x0F;
    // A KindType2 packet has no route and its address takes two bytes. The other kinds share the
    // fourth address byte between the last route nibble and the type: route 21 00 00 00 with type
    // 5 gives 21 00 00 05.
    const Bytes address = packet.kind == KindType2
                              ? Bytes{0x00, type}
                              : Bytes{packet.route[0], packet.route[1], packet.route[2],
                                      static_cast<uint8_t>((packet.route[3] & 0xF0) | type)};
    const size_t length = address.size() + body.size();
    if (length > kMaxLength) throw std::length_error("packet beyond 12-bit length");
    // The first byte holds the kind above the top four bits of the length. Kind 1 with length
    // 0x123 gives 11 23; these two bytes are not part of the length.
    Bytes out{static_cast<uint8_t>(packet.kind << 4 | length >> 8), static_cast<uint8_t>(length)};
    out.insert(out.end(), address.begin(), address.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Too few bytes left gives nullopt and leaves the position where it was.
std::optional<uint64_t> Reader::number(size_t width) {
    if (remaining() < width) return std::nullopt;
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i) v = v << 8 | (*data_)[pos_ + i];
    pos_ += width;
    return v;
}

// A count and the items it announces must both be present.
std::optional<size_t> Reader::count(size_t unit) {
    if (remaining() < 2) return std::nullopt;
    size_t n = static_cast<size_t>((*data_)[pos_]) << 8 | (*data_)[pos_ + 1];
    // Three items of two bytes need six bytes after the count; with five left the read fails and
    // the position stays before the count. On success only the count is consumed, and callers may
    // read n items without further checks.
    if (remaining() - 2 < n * unit) return std::nullopt;
    pos_ += 2;
    return n;
}

// The size of T is the width in the packet, and the cast restores the sign: FF FE read as int16_t
// is -2.
template <class T>
std::optional<T> Reader::fixed() {
    auto v = number(sizeof(T));
    if (!v) return std::nullopt;
    return static_cast<T>(*v);
}

std::optional<bool> Reader::boolean() {
    auto v = number(1);
    if (!v) return std::nullopt;
    return *v != 0;
}

std::optional<uint8_t> Reader::u8() { return fixed<uint8_t>(); }
std::optional<int16_t> Reader::i16() { return fixed<int16_t>(); }
std::optional<uint16_t> Reader::u16() { return fixed<uint16_t>(); }
std::optional<uint32_t> Reader::u32() { return fixed<uint32_t>(); }
std::optional<uint64_t> Reader::u64() { return fixed<uint64_t>(); }

std::optional<Bytes> Reader::bytes() {
    auto n = count(1);
    if (!n) return std::nullopt;
    Bytes out(data_->begin() + pos_, data_->begin() + pos_ + *n);
    pos_ += *n;
    return out;
}

std::optional<std::vector<uint16_t>> Reader::u16s() {
    auto n = count(2);
    if (!n) return std::nullopt;
    std::vector<uint16_t> out;
    for (size_t i = 0; i < *n; ++i) out.push_back(static_cast<uint16_t>(*number(2)));
    return out;
}

std::optional<std::string> Reader::string() {
    auto n = count(2);
    if (!n) return std::nullopt;
    std::string out;
    // Keeps the low byte of each pair, which undoes the sign extension of appendTo(): FF E9
    // becomes E9.
    for (size_t i = 0; i < *n; ++i) out.push_back(static_cast<char>(static_cast<uint8_t>(*number(2))));
    return out;
}

std::optional<Decoded> decode(const uint8_t* data, size_t size) {
    if (!data || size < 2) return std::nullopt;
    Decoded d;
    d.kind = data[0] >> 4;
    d.length = static_cast<uint16_t>((data[0] & 0x0F) << 8 | data[1]);
    size_t head = 0;  // address and type bytes after the two header bytes
    if (d.kind == KindType1 || d.kind == KindFileTransfer)
        head = 4;
    else if (d.kind == KindType2)
        head = 2;
    else
        return std::nullopt;
    // Bytes beyond the length are accepted, because the last report may be zero-filled: of 61
    // bytes with length 10, only the first 12 are used. A length too small for the address, or
    // larger than the data, is refused.
    if (d.length < head || size - 2 < d.length) return std::nullopt;
    if (head == 4) {
        d.route = {data[2], data[3], data[4], static_cast<uint8_t>(data[5] & 0xF0)};
        d.type = data[5] & 0x0F;
    } else {
        d.type = data[3] & 0x0F;
    }
    d.payload.assign(data + 2 + head, data + 2 + d.length);
    return d;
}

// Moves the route one nibble right, so 21 00 00 00 becomes 02 10 00 00. The mask keeps the type
// nibble clear, so the seventh route nibble drops out.
Route shiftRight(const Route& r) {
    return {static_cast<uint8_t>(r[0] >> 4), static_cast<uint8_t>(r[0] << 4 | r[1] >> 4),
            static_cast<uint8_t>(r[1] << 4 | r[2] >> 4), static_cast<uint8_t>((r[2] << 4 | r[3] >> 4) & 0xF0)};
}

size_t fragmentCount(size_t packetSize, size_t reportLength) {
    if (reportLength < 4) throw std::invalid_argument("report too short for a fragment");
    const size_t chunk = reportLength - 3;
    // Rounds up: 64-byte reports carry 61 packet bytes each, so 62 bytes need two. An empty packet
    // still takes one report.
    const size_t count = packetSize == 0 ? 1 : (packetSize + chunk - 1) / chunk;
    if (count > 255) throw std::invalid_argument("more than 255 fragments");
    return count;
}

size_t writeFragment(const uint8_t* packet, size_t packetSize, size_t i, size_t count, uint8_t reportId,
                     size_t reportLength, bool pad, uint8_t* out) {
    const size_t chunk = reportLength - 3;
    const size_t from = i * chunk;
    // The inner min keeps the subtraction from wrapping when the fragment starts past the packet's
    // end; n is then 0.
    const size_t n = std::min(chunk, packetSize - std::min(packetSize, from));
    out[0] = reportId;
    out[1] = static_cast<uint8_t>(i + 1);
    out[2] = static_cast<uint8_t>(count);
    if (n) std::memcpy(out + 3, packet + from, n);
    if (!pad) return 3 + n;
    std::memset(out + 3 + n, 0, reportLength - 3 - n);
    return reportLength;
}

std::vector<Bytes> fragment(const Bytes& packet, uint8_t reportId, size_t reportLength, bool pad) {
    const size_t count = fragmentCount(packet.size(), reportLength);
    std::vector<Bytes> out;
    for (size_t i = 0; i < count; ++i) {
        // writeFragment() may fill the whole report length, so the buffer starts at that size and
        // shrinks to what was written when pad is false.
        Bytes report(reportLength);
        report.resize(writeFragment(packet.data(), packet.size(), i, count, reportId, reportLength, pad, report.data()));
        out.push_back(std::move(report));
    }
    return out;
}

void Reassembler::reset() {
    buffer_.clear();
    next_ = 0;
    count_ = 0;
}

// Fragments must arrive as 1, 2, ... with the same count throughout. An error drops what was
// collected, so the later fragments of that packet are errors too, until a fragment 1 starts
// afresh.
Reassembler::Status Reassembler::add(const uint8_t* report, size_t length) {
    if (!report || length < 3) {
        reset();
        return Status::Error;
    }
    const uint8_t number = report[1], count = report[2];
    if (number == 0 || count == 0 || number > count) {
        reset();
        return Status::Error;
    }
    if (number == 1) {
        if (next_ != 0) ++abandoned_;  // a new packet before the last one was complete
        reset();
        count_ = count;
    } else if (number != next_ || count != count_) {
        reset();
        return Status::Error;
    }
    // Fill bytes of a padded last report are kept here; the packet's own length tells decode()
    // where to stop.
    buffer_.insert(buffer_.end(), report + 3, report + length);
    if (number < count) {
        // number is below count, so this is at most 255 and can't wrap to 0, which means no packet
        // is under way.
        next_ = static_cast<uint8_t>(number + 1);
        return Status::Incomplete;
    }
    packet_ = std::move(buffer_);
    reset();
    return Status::Complete;
}

}  // namespace sim::zt
