// A minimal PE32 image for the tests of the PE readers: one section at RVA
// 0x1000 (file offset 0x200, 0x200 bytes) that one data directory points into;
// the test writes the directory's contents.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace pe_image {

struct Image {
    std::vector<unsigned char> f = std::vector<unsigned char>(0x400, 0);

    // directory: 0 exports, 1 imports.
    Image(const char* section, unsigned directory, uint32_t size) {
        f[0] = 'M', f[1] = 'Z';
        put32(0x3C, 0x40);
        text(0x40, "PE");
        put16(0x44, 0x14C);                        // i386
        put16(0x46, 1);                            // sections
        put16(0x54, 0xE0);                         // optional header size
        put16(0x58, 0x10B);                        // PE32
        put32(0x58 + 92, 16);                      // directory count
        put32(0x58 + 96 + 8 * directory, 0x1000);  // the directory
        put32(0x58 + 100 + 8 * directory, size);
        text(0x138, section);
        put32(0x138 + 8, 0x200);   // virtual size
        put32(0x138 + 12, 0x1000); // virtual address
        put32(0x138 + 16, 0x200);  // raw size
        put32(0x138 + 20, 0x200);  // raw offset
    }
    void put32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
    void put16(size_t at, uint16_t v) {
        f[at] = static_cast<unsigned char>(v);
        f[at + 1] = static_cast<unsigned char>(v >> 8);
    }
    void text(size_t at, const char* s) { std::memcpy(f.data() + at, s, std::strlen(s) + 1); }
};

}  // namespace pe_image
