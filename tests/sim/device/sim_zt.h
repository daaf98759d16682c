// The test host's own ZT codec: packets, elements and HID fragments as a base
// station writes and reads them. Kept apart from the plug-in's codec so that
// tests of the plug-in do not check its codec against itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim::zt {

using Bytes = std::vector<uint8_t>;
// Seven route nibbles, one per hop from the base; the eighth nibble is always 0.
using Route = std::array<uint8_t, 4>;
inline constexpr Route kRoot{};
// The first headset behind the base.
inline constexpr Route kHeadset{0x21, 0, 0, 0};

enum PacketKind : uint8_t { KindType1 = 1, KindType2 = 2, KindFileTransfer = 3 };

enum MessageType : uint8_t {
    RawEngine = 0,
    HostVersion = 1,
    GetSetting = 2,
    SettingSuccess = 3,
    SettingException = 4,
    PerformCommand = 5,
    CommandSuccess = 6,
    CommandException = 7,
    DeviceVersion = 8,
    Metadata = 9,
    Event = 10,
    CloseSession = 11,
    ProtocolRejection = 12,
};

inline constexpr size_t kMaxLength = 4095;  // 12-bit header length
inline constexpr size_t kMaxCount = 65535;  // 16-bit element counts

// One typed value as it goes on the wire (big-endian, no tags).
struct Element {
    enum class Kind { Bool, U8, I8, I16, U16, I32, U32, I64, U64, Bytes, U16s, String };
    Kind kind = Kind::U8;
    uint64_t number = 0;          // integers, two's complement for signed kinds
    Bytes bytes;                  // Bytes; the 8-bit characters of a String
    std::vector<uint16_t> words;  // U16s

    size_t size() const;
    // Throws std::length_error for a count beyond 65535.
    void appendTo(Bytes& out) const;
    bool operator==(const Element&) const = default;
};

Element boolean(bool v);
Element u8(uint8_t v);
Element i8(int8_t v);
Element i16(int16_t v);
Element u16(uint16_t v);
Element i32(int32_t v);
Element u32(uint32_t v);
Element i64(int64_t v);
Element u64(uint64_t v);
Element bytes(Bytes v);
Element u16s(std::vector<uint16_t> v);
Element string(const std::string& v);

struct Packet {
    uint8_t kind = KindType1;
    uint8_t type = RawEngine;
    Route route{};
    std::vector<Element> elements;
};

// Header (kind, 12-bit length), address with the type in its last nibble,
// elements. A kind-2 packet gets one address byte and a type byte instead.
// Throws std::length_error when the packet would not fit the format.
Bytes encode(const Packet& packet);

// Reads elements from a payload. A failed read returns nothing and consumes nothing.
class Reader {
public:
    explicit Reader(const Bytes& data, size_t offset = 0) : data_(&data), pos_(offset) {}

    std::optional<bool> boolean();
    std::optional<uint8_t> u8();
    std::optional<int16_t> i16();
    std::optional<uint16_t> u16();
    std::optional<uint32_t> u32();
    std::optional<uint64_t> u64();
    std::optional<Bytes> bytes();
    std::optional<std::vector<uint16_t>> u16s();
    // 16-bit units, the high byte of each ignored.
    std::optional<std::string> string();

    size_t remaining() const { return data_->size() - pos_; }

private:
    std::optional<uint64_t> number(size_t width);
    template <class T>
    std::optional<T> fixed();
    std::optional<size_t> count(size_t unit);
    const Bytes* data_;
    size_t pos_;
};

// A received packet: header fields and the raw payload. Request operands are
// read with a Reader, since only their reader knows their layout.
struct Decoded {
    uint8_t kind = 0;
    uint8_t type = 0;
    Route route{};
    uint16_t length = 0;  // L, the bytes after the two header bytes
    Bytes payload;

    // The leading unsigned 16-bit element, when the payload has one.
    std::optional<uint16_t> firstU16() const { return Reader(payload).u16(); }
};

// Fails on fewer bytes than the header and address need, an unknown kind,
// or a length L beyond the bytes given. Bytes after 2 + L are ignored.
std::optional<Decoded> decode(const uint8_t* data, size_t size);
inline std::optional<Decoded> decode(const Bytes& data) { return decode(data.data(), data.size()); }
// The packet's own bytes (header and L bytes) out of the bytes it was decoded
// from: joined chunks lose their fill.
inline Bytes packetBytes(const Bytes& data, const Decoded& decoded) {
    return Bytes(data.begin(), data.begin() + 2 + decoded.length);
}

// Route seen one hop further up: 21 00 00 00 becomes 02 10 00 00.
Route shiftRight(const Route& route);

// Cuts packet bytes into reports [report id, number, count, chunk] of
// reportLength bytes; the last is zero-filled unless pad is false, in which
// case it ends with the packet's last byte. Throws std::invalid_argument for a
// report length below 4 or more than 255 fragments.
std::vector<Bytes> fragment(const Bytes& packet, uint8_t reportId, size_t reportLength, bool pad = true);
// The same reports one at a time, into a buffer of the caller's: how many
// there are (throwing as fragment does), and report i (from 0) written to out,
// which has room for reportLength bytes, answering its length.
size_t fragmentCount(size_t packetSize, size_t reportLength);
size_t writeFragment(const uint8_t* packet, size_t packetSize, size_t i, size_t count, uint8_t reportId,
                     size_t reportLength, bool pad, uint8_t* out);

// Joins fragments strictly: numbers run 1..count without gaps and the count
// stays the same. Anything else drops the packet under construction; a new
// fragment 1 in the middle of a packet starts over and counts as abandoned.
class Reassembler {
public:
    enum class Status { Incomplete, Complete, Error };
    Status add(const uint8_t* report, size_t length);
    Status add(const Bytes& report) { return add(report.data(), report.size()); }
    // The chunks of the last complete packet, fill bytes included.
    const Bytes& packet() const { return packet_; }
    void reset();
    size_t abandoned() const { return abandoned_; }

private:
    Bytes buffer_;
    Bytes packet_;
    uint8_t next_ = 0;  // expected fragment number; 0 = none in progress
    uint8_t count_ = 0;
    size_t abandoned_ = 0;
};

}  // namespace sim::zt
