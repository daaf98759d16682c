// Typed values of a ZT payload and the serialisation interface they share with
// addresses, payloads and packets. Every wire integer is big-endian.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "dm_types.h"

// Bytes on their way to or from the wire: appended at the back, consumed at the front.
using ZTByteQueue = std::deque<std::uint8_t>;

// Kind codes of the schema tables.
enum ZTElementKind : int {
    ZT_ELEMENT_BOOL = 1,
    ZT_ELEMENT_UINT8 = 2,
    ZT_ELEMENT_INT16 = 3,
    ZT_ELEMENT_UINT16 = 4,
    ZT_ELEMENT_INT32 = 5,
    ZT_ELEMENT_UINT32 = 6,
    ZT_ELEMENT_INT64 = 7,
    ZT_ELEMENT_UINT64 = 8,
    ZT_ELEMENT_BYTES = 9,
    ZT_ELEMENT_UINT16S = 10,
    ZT_ELEMENT_STRING = 11,
};

// Largest item count of a vector or string element: the count field has 16 bits.
inline constexpr std::size_t kZTMaxElementCount = 0xFFFF;

class zt_serializable {
public:
    // Appends the object's bytes; 1 (and nothing appended) when it does not fit the format.
    virtual int serialize(ZTByteQueue& queue) const = 0;
    // Consumes the object's bytes from the front; 0 success, 1 too few bytes.
    virtual int deserialize(ZTByteQueue& queue) = 0;
    // Number of bytes serialize appends.
    virtual int size() const = 0;

protected:
    // Owned through shared pointers made from the concrete class, never deleted through this.
    ~zt_serializable() = default;
};

using ZTElementPtr = std::shared_ptr<zt_serializable>;

namespace ztwire {

template <int N>
inline void putBE(ZTByteQueue& q, std::uint64_t v) {
    for (int shift = 8 * (N - 1); shift >= 0; shift -= 8) q.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Reads N bytes, most significant first; the caller has checked that they are there.
template <int N>
inline std::uint64_t takeBE(ZTByteQueue& q) {
    std::uint64_t v = 0;
    for (int i = 0; i < N; ++i) {
        v = (v << 8) | q.front();
        q.pop_front();
    }
    return v;
}

inline int clampSize(std::size_t n) { return n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n); }

}  // namespace ztwire

template <typename T>
class ZTElement final : public zt_serializable {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t> ||
                      std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::uint16_t> ||
                      std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t> ||
                      std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t> ||
                      std::is_same_v<T, std::vector<std::uint8_t>> || std::is_same_v<T, std::vector<std::uint16_t>> ||
                      std::is_same_v<T, std::string>,
                  "not a ZT element type");

public:
    ZTElement() = default;
    explicit ZTElement(T value) : value_(std::move(value)) {}

    static ZTElementPtr create(T value) { return std::make_shared<ZTElement>(std::move(value)); }

    const T& value() const { return value_; }
    void setValue(T value) { value_ = std::move(value); }

    int serialize(ZTByteQueue& q) const override {
        if constexpr (std::is_same_v<T, bool>) {
            q.push_back(value_ ? 1 : 0);
        } else if constexpr (std::is_integral_v<T>) {
            ztwire::putBE<sizeof(T)>(q, static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value_)));
        } else {
            if (value_.size() > kZTMaxElementCount) return DM_RESULT_FAIL;
            ztwire::putBE<2>(q, value_.size());
            for (auto item : value_) {
                if constexpr (std::is_same_v<T, std::string>) {
                    // One 16-bit unit per character, the character sign-extended.
                    const auto c = static_cast<std::uint8_t>(item);
                    q.push_back(c & 0x80 ? 0xFF : 0x00);
                    q.push_back(c);
                } else {
                    ztwire::putBE<sizeof(item)>(q, item);
                }
            }
        }
        return DM_RESULT_SUCCESS;
    }

    int deserialize(ZTByteQueue& q) override {
        if constexpr (std::is_same_v<T, bool>) {
            if (q.empty()) return DM_RESULT_FAIL;
            value_ = q.front() != 0;
            q.pop_front();
        } else if constexpr (std::is_integral_v<T>) {
            if (q.size() < sizeof(T)) return DM_RESULT_FAIL;
            value_ = static_cast<T>(static_cast<std::make_unsigned_t<T>>(ztwire::takeBE<sizeof(T)>(q)));
        } else {
            if (q.size() < 2) return DM_RESULT_FAIL;
            // A vector is cleared before its count is read; a string keeps its old text on failure.
            if constexpr (!std::is_same_v<T, std::string>) value_.clear();
            const auto count = static_cast<std::size_t>(ztwire::takeBE<2>(q));
            constexpr std::size_t unit = std::is_same_v<T, std::vector<std::uint8_t>> ? 1 : 2;
            // Checked before anything is allocated: the count is the device's word only.
            if (q.size() < count * unit) return DM_RESULT_FAIL;
            T v;
            v.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                if constexpr (std::is_same_v<T, std::string>) {
                    q.pop_front();  // high byte of the unit is not looked at
                    v.push_back(static_cast<char>(q.front()));
                    q.pop_front();
                } else {
                    v.push_back(static_cast<typename T::value_type>(ztwire::takeBE<unit>(q)));
                }
            }
            value_ = std::move(v);
        }
        return DM_RESULT_SUCCESS;
    }

    int size() const override {
        if constexpr (std::is_integral_v<T>) {
            return static_cast<int>(sizeof(T));
        } else {
            constexpr std::size_t unit = std::is_same_v<T, std::vector<std::uint8_t>> ? 1 : 2;
            const std::size_t n = value_.size();
            return n > (static_cast<std::size_t>(INT_MAX) - 2) / unit ? INT_MAX : static_cast<int>(n * unit + 2);
        }
    }

private:
    T value_{};
};

// A new element of the type a kind code names, holding its default; null for other codes.
ZTElementPtr makeElement(int kind);

// The element's value when its dynamic class is exactly ZTElement<T>, else T's default.
template <typename T>
T getElementValue(const ZTElementPtr& element) {
    if (const auto* e = dynamic_cast<const ZTElement<T>*>(element.get())) return e->value();
    return T{};
}
