// Objects and run-time type data laid out as the Windows platform's usual
// compiler lays them out for x86, in a block of memory at a 32-bit address:
// vtables with the complete object locator in the slot before them, type
// descriptors with decorated names, class hierarchy and base-class
// descriptors. On Windows the block is real memory (followed by a reserved,
// unreadable page); elsewhere it is an image read through a Memory of its own,
// with the same unreadable page after it.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/msvc_type_data.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace msvc_image {

constexpr uint32_t kPage = 0x1000;

class Image final : public dm::platform::msvc::Memory {
public:
    Image() {
#if defined(_WIN32)
        // Page 0 readable, page 1 reserved only, page 2 a guard page.
        void* block = VirtualAlloc(nullptr, 3 * kPage, MEM_RESERVE, PAGE_NOACCESS);
        if (!block || !VirtualAlloc(block, kPage, MEM_COMMIT, PAGE_READWRITE) ||
            !VirtualAlloc(static_cast<char*>(block) + 2 * kPage, kPage, MEM_COMMIT, PAGE_READWRITE | PAGE_GUARD))
            throw std::runtime_error("VirtualAlloc");
        bytes_ = static_cast<uint8_t*>(block);
        base_ = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block));
#else
        storage_.assign(kPage, 0);
        bytes_ = storage_.data();
        base_ = 0x00410000;
#endif
    }
    ~Image() {
#if defined(_WIN32)
        VirtualFree(bytes_, 0, MEM_RELEASE);
#endif
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    uint32_t base() const { return base_; }
    uint32_t unreadable() const { return base_ + kPage; }       // reserved, never committed
    uint32_t guardPage() const { return base_ + 2 * kPage; }    // a guard page on Windows

    bool read(uint32_t address, void* out, uint32_t size) const override {
        if (address < base_ || size > kPage || address - base_ > kPage - size) return false;
        std::memcpy(out, bytes_ + (address - base_), size);
        return true;
    }

    // size bytes, 4-aligned, from the block.
    uint32_t alloc(uint32_t size) {
        uint32_t at = (used_ + 3) & ~3u;
        if (at + size > end_) throw std::runtime_error("image full");
        used_ = at + size;
        return base_ + at;
    }
    void put(uint32_t address, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_[address - base_ + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    uint32_t words(const std::vector<uint32_t>& values) {
        uint32_t at = alloc(static_cast<uint32_t>(4 * values.size()));
        for (size_t i = 0; i < values.size(); ++i) put(at + 4 * static_cast<uint32_t>(i), values[i]);
        return at;
    }

    // { type_info vtable, spare 0, decorated name }.
    uint32_t typeDescriptor(const std::string& decorated) {
        uint32_t at = alloc(8 + static_cast<uint32_t>(decorated.size()) + 1);
        put(at, 0x00401234);
        put(at + 4, 0);
        std::memcpy(bytes_ + (at + 8 - base_), decorated.c_str(), decorated.size() + 1);
        return at;
    }
    // A type descriptor whose name's terminator is the last readable byte.
    uint32_t typeDescriptorAtEnd(const std::string& decorated) {
        uint32_t size = 8 + static_cast<uint32_t>(decorated.size()) + 1;
        end_ = kPage - size;
        uint32_t at = base_ + end_;
        put(at, 0x00401234);
        put(at + 4, 0);
        std::memcpy(bytes_ + end_ + 8, decorated.c_str(), decorated.size() + 1);
        return at;
    }
    // { type, contained bases, mdisp, pdisp, vdisp, attributes }.
    uint32_t baseDescriptor(uint32_t type, uint32_t contained, int32_t mdisp, int32_t pdisp = -1, int32_t vdisp = 0,
                            uint32_t attributes = 0) {
        return words({type, contained, static_cast<uint32_t>(mdisp), static_cast<uint32_t>(pdisp),
                      static_cast<uint32_t>(vdisp), attributes});
    }
    // { signature 0, attributes, count, bases } with the array of descriptors.
    uint32_t hierarchy(const std::vector<uint32_t>& bases, uint32_t attributes = 0) {
        uint32_t array = words(bases);
        return words({0, attributes, static_cast<uint32_t>(bases.size()), array});
    }
    // { signature 0, offset, cdOffset, type, hierarchy }.
    uint32_t locator(uint32_t offset, uint32_t type, uint32_t hierarchy, uint32_t signature = 0) {
        return words({signature, offset, 0, type, hierarchy});
    }
    // A vtable of `slots` entries with the locator before it: the address of slot 0.
    uint32_t vtable(uint32_t locator, int slots = 2) {
        std::vector<uint32_t> w{locator};
        for (int i = 0; i < slots; ++i) w.push_back(0x00405000 + 4 * i);
        return words(w) + 4;
    }

private:
    uint8_t* bytes_ = nullptr;
    uint32_t base_ = 0;
    uint32_t used_ = 0;
    uint32_t end_ = kPage;  // below the descriptor placed at the end
    std::vector<uint8_t> storage_;
};

}  // namespace msvc_image
