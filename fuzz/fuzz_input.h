// Operands read from a fuzz input: past its end every byte is 0 and every
// run is shorter, so an operation never reads beyond the input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

}  // namespace fuzzin
