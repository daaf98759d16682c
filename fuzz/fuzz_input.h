// Operands read from a fuzz input: past its end every byte is 0 and every
// run is shorter, so an operation never reads beyond the input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace fuzzin {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
    uint16_t word() {
        const uint8_t high = byte();
        return static_cast<uint16_t>(high << 8 | byte());
    }
    // Up to n bytes, fewer at the end of the input.
    std::pair<const uint8_t*, size_t> take(size_t n) {
        const uint8_t* at = data_ + pos_;
        n = std::min(n, size_ - pos_);
        pos_ += n;
        return {at, n};
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The Memory of a type-data reader (`Memory`, reading `Address`es) over an
// image of the input mapped at `base`: every other address is unreadable.
template <class Memory, class Address, class Size>
class ImageMemory final : public Memory {
public:
    ImageMemory(Address base, const uint8_t* bytes, size_t size)
        : base_(base), bytes_(bytes), size_(static_cast<Size>(size)) {}
    bool read(Address address, void* out, Size size) const override {
        if (address < base_ || size > size_ || address - base_ > size_ - size) return false;
        std::memcpy(out, bytes_ + (address - base_), size);
        return true;
    }

private:
    Address base_;
    const uint8_t* bytes_;
    Size size_;
};

// The input of a type-data target: a 4-byte little-endian offset of the
// object in the image, one byte choosing one of `names` names to look for,
// then the image itself (at most 1 MiB).
struct TypeDataCase {
    uint32_t offset;
    size_t name;
    const uint8_t* image;
    size_t size;
};
inline bool typeDataCase(const uint8_t* data, size_t size, size_t names, TypeDataCase& out) {
    if (size < 5 || size > (1u << 20)) return false;
    out = {uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 | uint32_t{data[3]} << 24,
           data[4] % names, data + 5, size - 5};
    return true;
}

}  // namespace fuzzin
