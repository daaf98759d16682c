// Helpers of the ZT codec tests: hex bytes in, readable packets out.
#pragma once

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "zt/wire/element.h"
#include "zt/wire/packet.h"

namespace zttest {

// "10 06 0F" -> bytes; blanks are ignored.
inline std::vector<std::uint8_t> hex(const std::string& text) {
    std::vector<std::uint8_t> out;
    // Blanks go first, so pairs are counted over the digits alone and "1 0" reads the same as
    // "10".
    std::string digits;
    for (char c : text)
        if (c != ' ') digits.push_back(c);
    // The bound i + 1 < size drops an unpaired last digit: "10 0" becomes the digits 100 and gives
    // the single byte 0x10. A pair such as "ZZ" makes std::stoul throw std::invalid_argument.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// The reverse of hex for whole bytes: two upper-case digits each, one blank between them and none
// at the ends, so expected texts can be compared exactly. An empty range gives an empty string.
template <typename Range>
std::string toHex(const Range& bytes) {
    std::string out;
    // Two digits and the terminator fit an unsigned byte. A signed element below zero would widen
    // to eight digits and be cut by snprintf.
    char buf[4];
    for (auto b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(b));
        if (!out.empty()) out += ' ';
        out += buf;
    }
    return out;
}

inline ZTByteQueue queueOf(const std::string& text) {
    // The bytes need a name: begin() and end() must come from the same vector, not from two calls
    // of hex.
    auto bytes = hex(text);
    return ZTByteQueue(bytes.begin(), bytes.end());
}

inline std::string bytesOf(const zt_serializable& s) {
    ZTByteQueue q;
    // A refused packet gives a word that no hex text can equal, and whatever had reached the queue
    // by then is dropped.
    if (s.serialize(q) != 0) return "refused";
    return toHex(q);
}

// One element as "kind:value", integers in upper-case hex of their width.
inline std::string render(const ZTElementPtr& e) {
    // Kept apart from the "?" at the end, which marks an element that exists but matches none of
    // the listed types.
    if (!e) return "null";
    std::ostringstream s;
    // The star in the format takes width as the least number of digits, padded with zeros: 5 with
    // width 2 prints as "u8:05".
    auto num = [&s](const char* name, unsigned long long v, int width) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s:%0*llX", name, width, v);
        s << buf;
    };
    // Signed values are cast to the unsigned type of their own width before they widen to 64 bits.
    // An int16 of -3 therefore prints as "i16:FFFD", not as sixteen digits.
    if (auto* p = dynamic_cast<const ZTElement<bool>*>(e.get())) s << "bool:" << (p->value() ? 1 : 0);
    else if (auto* p = dynamic_cast<const ZTElement<std::uint8_t>*>(e.get())) num("u8", p->value(), 2);
    else if (auto* p = dynamic_cast<const ZTElement<std::int8_t>*>(e.get())) num("i8", std::uint8_t(p->value()), 2);
    else if (auto* p = dynamic_cast<const ZTElement<std::uint16_t>*>(e.get())) num("u16", p->value(), 4);
    else if (auto* p = dynamic_cast<const ZTElement<std::int16_t>*>(e.get())) num("i16", std::uint16_t(p->value()), 4);
    else if (auto* p = dynamic_cast<const ZTElement<std::uint32_t>*>(e.get())) num("u32", p->value(), 8);
    else if (auto* p = dynamic_cast<const ZTElement<std::int32_t>*>(e.get())) num("i32", std::uint32_t(p->value()), 8);
    else if (auto* p = dynamic_cast<const ZTElement<std::uint64_t>*>(e.get())) num("u64", p->value(), 16);
    else if (auto* p = dynamic_cast<const ZTElement<std::int64_t>*>(e.get())) num("i64", std::uint64_t(p->value()), 16);
    else if (auto* p = dynamic_cast<const ZTElement<std::vector<std::uint8_t>>*>(e.get())) s << "bytes:[" << toHex(p->value()) << "]";
    else if (auto* p = dynamic_cast<const ZTElement<std::vector<std::uint16_t>>*>(e.get())) {
        s << "u16s:[";
        for (std::size_t i = 0; i < p->value().size(); ++i) {
            char buf[8];
            // The blank goes before each value but the first, so {0x0102, 0xFFFF, 0} shows as
            // "u16s:[0102 FFFF 0000]".
            std::snprintf(buf, sizeof buf, "%s%04X", i ? " " : "", p->value()[i]);
            s << buf;
        }
        s << "]";
    } else if (auto* p = dynamic_cast<const ZTElement<std::string>*>(e.get())) {
        s << "str:\"";
        for (char c : p->value()) {
            if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F) s << c;
            else {
                char buf[8];
                // Without the cast a signed char 0xC4 would print as FFFFFFC4.
                std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(c));
                s << buf;
            }
        }
        s << "\"";
    } else s << "?";
    return s.str();
}

// "k1 t3 @00000000 | u16:0F16 u8:05"; a type-2 address shows as @T2.
inline std::string render(const ZTPacket& p) {
    std::ostringstream s;
    s << "k" << p.getKind() << " t" << p.getType() << " @";
    if (dynamic_cast<const ZTType2Address*>(p.getAddress().get())) s << "T2";
    else {
        std::string h = toHex(p.getAddress()->getBytes());
        // Blanks are taken out so that the address stays one token of the line.
        for (char c : h)
            if (c != ' ') s << c;
    }
    if (p.elementCount() > 0) {
        s << " |";
        for (std::size_t i = 0; i < p.elementCount(); ++i) s << " " << render(p.getElement(i));
    }
    return s.str();
}

// A value of each kind that is not the default, so a wrong layout shows.
inline ZTElementPtr sampleElement(int kind) {
    // Negative values, top bits and unequal bytes make a lost sign, a swapped byte order or a cut
    // width visible: -70000 does not fit 16 bits, and -(1LL << 40) does not fit 32.
    switch (kind) {
        case ZT_ELEMENT_BOOL: return ZTElement<bool>::create(true);
        case ZT_ELEMENT_UINT8: return ZTElement<std::uint8_t>::create(0x81);
        case ZT_ELEMENT_INT16: return ZTElement<std::int16_t>::create(-3);
        case ZT_ELEMENT_UINT16: return ZTElement<std::uint16_t>::create(0xBEEF);
        case ZT_ELEMENT_INT32: return ZTElement<std::int32_t>::create(-70000);
        case ZT_ELEMENT_UINT32: return ZTElement<std::uint32_t>::create(0xCAFEF00D);
        case ZT_ELEMENT_INT64: return ZTElement<std::int64_t>::create(-(1LL << 40));
        case ZT_ELEMENT_UINT64: return ZTElement<std::uint64_t>::create(1ULL << 63);
        case ZT_ELEMENT_BYTES: return ZTElement<std::vector<std::uint8_t>>::create({1, 0xFE});
        case ZT_ELEMENT_UINT16S: return ZTElement<std::vector<std::uint16_t>>::create({0x0102, 0xFFFF, 0});
        case ZT_ELEMENT_STRING: return ZTElement<std::string>::create("Hi\xC4");
        // A kind not listed gives a null element, which render shows as "null".
        default: return nullptr;
    }
}

}  // namespace zttest
