/*
 * Turns a kind code into an empty or zero-valued element, so that the type a payload value is
 * parsed into can be chosen at run time.
 */
#include "zt/wire/element.h"

ZTElementPtr makeElement(int kind) {
    // getElementValue accepts only the exact ZTElement type, so each code's type must agree with
    // its readers: a UINT16 element read as int32_t yields 0, not the converted number.
    switch (kind) {
        case ZT_ELEMENT_BOOL: return std::make_shared<ZTElement<bool>>();
        case ZT_ELEMENT_UINT8: return std::make_shared<ZTElement<std::uint8_t>>();
        case ZT_ELEMENT_INT16: return std::make_shared<ZTElement<std::int16_t>>();
        case ZT_ELEMENT_UINT16: return std::make_shared<ZTElement<std::uint16_t>>();
        case ZT_ELEMENT_INT32: return std::make_shared<ZTElement<std::int32_t>>();
        case ZT_ELEMENT_UINT32: return std::make_shared<ZTElement<std::uint32_t>>();
        case ZT_ELEMENT_INT64: return std::make_shared<ZTElement<std::int64_t>>();
        case ZT_ELEMENT_UINT64: return std::make_shared<ZTElement<std::uint64_t>>();
        case ZT_ELEMENT_BYTES: return std::make_shared<ZTElement<std::vector<std::uint8_t>>>();
        case ZT_ELEMENT_UINT16S: return std::make_shared<ZTElement<std::vector<std::uint16_t>>>();
        case ZT_ELEMENT_STRING: return std::make_shared<ZTElement<std::string>>();
        default: return nullptr;
    }
}
