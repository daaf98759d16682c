// Run-time type data of this toolchain's ABI (Itanium) made by hand in a block
// of real memory: class type_infos of the three kinds, each claiming its kind
// through a vtable of its own whose type_info names the runtime's class, and
// objects whose vtables carry the offset to the top, the type_info and
// virtual-base offsets before them. The block is also a Memory that reads
// nothing outside it and counts what it read, so a walk that would run out of
// the data, or read without bound, shows.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/itanium_type_data.h"

namespace itanium_image {

constexpr uintptr_t kWord = sizeof(void*);

class Arena final : public dm::platform::itanium::Memory {
public:
    Arena() : storage_(kWords, 0) {
        classKind_ = kind("N10__cxxabiv117__class_type_infoE");
        singleKind_ = kind("N10__cxxabiv120__si_class_type_infoE");
        multipleKind_ = kind("N10__cxxabiv121__vmi_class_type_infoE");
    }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    bool read(uintptr_t address, void* out, size_t size) const override {
        const uintptr_t begin = reinterpret_cast<uintptr_t>(storage_.data());
        if (address < begin || size > kWords * kWord || address - begin > kWords * kWord - size) return false;
        std::memcpy(out, reinterpret_cast<const void*>(address), size);
        bytesRead_ += size;
        if (address < watchEnd_ && address + size > watchBegin_) watchedRead_ = true;
        return true;
    }
    size_t bytesRead() const { return bytesRead_; }
    // Whether any read since touched [at, at + size).
    void watch(uintptr_t at, size_t size) {
        watchBegin_ = at;
        watchEnd_ = at + size;
        watchedRead_ = false;
    }
    bool watchedRead() const { return watchedRead_; }
    // An address outside the block (readable to the process, not to the Memory).
    uintptr_t outside() const { return reinterpret_cast<uintptr_t>(storage_.data()) + kWords * kWord + 64; }

    uintptr_t alloc(size_t words) {
        if (used_ + words > kWords) throw std::runtime_error("arena full");
        const uintptr_t at = reinterpret_cast<uintptr_t>(storage_.data() + used_);
        used_ += words;
        return at;
    }
    void put(uintptr_t address, uintptr_t value) { std::memcpy(reinterpret_cast<void*>(address), &value, kWord); }
    uintptr_t words(const std::vector<uintptr_t>& values) {
        const uintptr_t at = alloc(values.size());
        for (size_t i = 0; i < values.size(); ++i) put(at + i * kWord, values[i]);
        return at;
    }
    uintptr_t text(const std::string& s) {
        const uintptr_t at = alloc(s.size() / kWord + 1);
        std::memcpy(reinterpret_cast<void*>(at), s.c_str(), s.size() + 1);
        return at;
    }

    // type_info {vtable, name} of a class without bases.
    uintptr_t classInfo(const std::string& mangled) { return words({classKind_, text(mangled)}); }
    // ... with one public, non-virtual base at offset 0.
    uintptr_t singleInfo(const std::string& mangled, uintptr_t base) {
        return words({singleKind_, text(mangled), base});
    }
    struct Base {
        uintptr_t type;
        intptr_t offset;  // in the object; for a virtual base, in the vtable (negative)
        bool isPublic = true;
        bool isVirtual = false;
    };
    // ... with any bases: {vtable, name, flags, count, {type, offset << 8 | flags}...}.
    // `count` other than -1 is written instead of the number of bases.
    uintptr_t multipleInfo(const std::string& mangled, const std::vector<Base>& bases, int64_t count = -1) {
        const uintptr_t name = text(mangled);
        const uintptr_t at = alloc(2 + 8 / kWord + 2 * bases.size());
        put(at, multipleKind_);
        put(at + kWord, name);
        const uint32_t flags = 0, n = count < 0 ? static_cast<uint32_t>(bases.size()) : static_cast<uint32_t>(count);
        std::memcpy(reinterpret_cast<void*>(at + 2 * kWord), &flags, 4);
        std::memcpy(reinterpret_cast<void*>(at + 2 * kWord + 4), &n, 4);
        for (size_t i = 0; i < bases.size(); ++i) {
            const intptr_t offsetFlags = static_cast<intptr_t>(static_cast<uintptr_t>(bases[i].offset) << 8) |
                                         (bases[i].isPublic ? 2 : 0) | (bases[i].isVirtual ? 1 : 0);
            put(at + 2 * kWord + 8 + 2 * i * kWord, bases[i].type);
            put(at + 2 * kWord + 8 + (2 * i + 1) * kWord, static_cast<uintptr_t>(offsetFlags));
        }
        return at;
    }
    // The vtable that makes a type_info one of a class without bases.
    uintptr_t classKind() const { return classKind_; }
    // Where the bases of a multipleInfo begin.
    static uintptr_t basesOf(uintptr_t multipleInfo) { return multipleInfo + 2 * kWord + 8; }
    // A type_info whose own class is the runtime's class named `kindName`.
    uintptr_t infoOfKind(const std::string& kindName, const std::string& mangled) {
        return words({kind(kindName), text(mangled)});
    }

    // A vtable of two slots: the virtual-base offsets (the first at index -3,
    // the next at -4, ...), the offset to the top and the type_info before it.
    // The address of slot 0.
    uintptr_t vtable(intptr_t toTop, uintptr_t typeInfo, const std::vector<intptr_t>& virtualBaseOffsets = {}) {
        std::vector<uintptr_t> w;
        for (size_t i = virtualBaseOffsets.size(); i-- > 0;) w.push_back(static_cast<uintptr_t>(virtualBaseOffsets[i]));
        w.push_back(static_cast<uintptr_t>(toTop));
        w.push_back(typeInfo);
        w.push_back(0x5107);
        w.push_back(0x5108);
        return words(w) + (w.size() - 2) * kWord;
    }
    // Where a virtual base's offset lies in the vtable: index -3 - i.
    static intptr_t virtualBaseSlot(int i) { return -static_cast<intptr_t>((3 + i) * kWord); }

private:
    static constexpr size_t kWords = 8192;

    // A vtable {offset to top, type_info of the runtime's class, slot}; the
    // type_info {vtable, name} of that class.
    uintptr_t kind(const std::string& name) {
        const uintptr_t meta = words({0x5101, text(name)});
        return words({0, meta, 0x5102}) + 2 * kWord;
    }

    std::vector<uintptr_t> storage_;
    size_t used_ = 0;
    mutable size_t bytesRead_ = 0;
    uintptr_t watchBegin_ = 0, watchEnd_ = 0;
    mutable bool watchedRead_ = false;
    uintptr_t classKind_ = 0, singleKind_ = 0, multipleKind_ = 0;
};

}  // namespace itanium_image
