#include "platform/itanium_type_data.h"

#include <array>
#include <cstring>

namespace dm::platform::itanium {
namespace {
constexpr uintptr_t kWord = sizeof(void*);
// Type data visited in one cast: far more than any real hierarchy has, so a
// count or a cycle beyond it is malformed and the walk ends.
constexpr int kMaxVisits = 4096;
constexpr int kMaxDepth = 64;
constexpr size_t kMaxName = 1024;

// What the ABI lays out after a class type_info's {vtable, name}: the single
// base of __si_class_type_info; __vmi_class_type_info's flags, base count and
// bases, each {type_info, offset << 8 | flags}. The offset word is the
// ABI's `long`, pointer-sized on every target here.
constexpr uintptr_t kSiBase = 2 * kWord;
constexpr uintptr_t kVmiCount = 2 * kWord + 4;
constexpr uintptr_t kVmiBases = 2 * kWord + 8;
constexpr uintptr_t kVmiBaseSize = 2 * kWord;
constexpr intptr_t kVirtualBase = 0x1;
constexpr intptr_t kPublicBase = 0x2;
constexpr int kOffsetShift = 8;

enum class Kind { None, Class, Single, Multiple };

template <class T>
bool value(const Memory& m, uintptr_t address, T& out) {
    return m.read(address, &out, sizeof out);
}

bool plus(uintptr_t address, uintptr_t offset, uintptr_t& out) {
    out = address + offset;
    return out >= address;
}

// Read a byte at a time and ended at the first difference, so that a shorter
// name is never read past its end.
bool textIs(const Memory& m, uintptr_t address, std::string_view want) {
    if (address == 0 || address > UINTPTR_MAX - want.size() - 1) return false;
    for (size_t i = 0; i <= want.size(); ++i) {
        char c = 0;
        if (!m.read(address + i, &c, 1)) return false;
        if (i == want.size() ? c != '\0' : c != want[i]) return false;
    }
    return true;
}

// The kind of a class type_info is the class of the type_info object itself:
// its vtable's type_info names it (each module may hold its own copy of the
// runtime, so the name is what counts, not the address).
Kind kindOf(const Memory& m, uintptr_t typeInfo) {
    static constexpr std::array<std::pair<std::string_view, Kind>, 3> kinds{{
        {"N10__cxxabiv117__class_type_infoE", Kind::Class},
        {"N10__cxxabiv120__si_class_type_infoE", Kind::Single},
        {"N10__cxxabiv121__vmi_class_type_infoE", Kind::Multiple},
    }};
    uintptr_t vtable = 0, meta = 0, metaName = 0, at = 0;
    if (!value(m, typeInfo, vtable) || vtable < kWord || !value(m, vtable - kWord, meta) || !plus(meta, kWord, at) ||
        !value(m, at, metaName))
        return Kind::None;
    for (const auto& [name, kind] : kinds)
        if (textIs(m, metaName, name)) return kind;
    return Kind::None;
}

class Walk {
public:
    Walk(const Memory& m, std::string_view name) : m_(m), name_(name) {}

    // The class of `typeInfo` lies at `at`; `reached` tells whether every base
    // on the way to it was public.
    void visit(uintptr_t typeInfo, uintptr_t at, bool reached, int depth) {
        if (malformed_) return;
        uintptr_t text = 0, textAt = 0;
        if (++visits_ > kMaxVisits || depth > kMaxDepth || typeInfo == 0 || !plus(typeInfo, kWord, textAt) ||
            !value(m_, textAt, text))
            return fail();
        const Kind kind = kindOf(m_, typeInfo);
        if (kind == Kind::None) return fail();
        if (textIs(m_, text, name_)) note(at, reached);
        if (kind == Kind::Single) {
            uintptr_t base = 0, baseAt = 0;
            if (!plus(typeInfo, kSiBase, baseAt) || !value(m_, baseAt, base)) return fail();
            visit(base, at, reached, depth + 1);
        } else if (kind == Kind::Multiple) {
            bases(typeInfo, at, reached, depth);
        }
    }

    // The one subobject found, public; 0 otherwise.
    uintptr_t answer() const { return !malformed_ && found_ && !ambiguous_ && public_ ? at_ : 0; }

private:
    void bases(uintptr_t typeInfo, uintptr_t at, bool reached, int depth) {
        uint32_t count = 0;
        uintptr_t countAt = 0, array = 0;
        if (!plus(typeInfo, kVmiCount, countAt) || !value(m_, countAt, count) || !plus(typeInfo, kVmiBases, array))
            return fail();
        // Each base is a visit: a count beyond what is left is malformed, and
        // the array is not read at all.
        if (count > static_cast<uint32_t>(kMaxVisits - visits_)) return fail();
        for (uint32_t i = 0; i < count && !malformed_; ++i) {
            uintptr_t entry = 0, base = 0, flagsAt = 0, baseAt = 0;
            intptr_t offsetFlags = 0;
            if (!plus(array, i * kVmiBaseSize, entry) || !value(m_, entry, base) || !plus(entry, kWord, flagsAt) ||
                !value(m_, flagsAt, offsetFlags))
                return fail();
            const intptr_t offset = offsetFlags >> kOffsetShift;
            if (offsetFlags & kVirtualBase) {
                // The offset locates, in the vtable of the class at `at`, the
                // virtual base's distance from it.
                uintptr_t vtable = 0;
                intptr_t distance = 0;
                if (!value(m_, at, vtable) || !value(m_, vtable + static_cast<uintptr_t>(offset), distance))
                    return fail();
                baseAt = at + static_cast<uintptr_t>(distance);
            } else {
                baseAt = at + static_cast<uintptr_t>(offset);
            }
            visit(base, baseAt, reached && (offsetFlags & kPublicBase) != 0, depth + 1);
        }
    }

    // A virtual base met along several paths is one subobject, public when
    // any of the paths is.
    void note(uintptr_t at, bool reached) {
        if (!found_) {
            found_ = true;
            at_ = at;
            public_ = reached;
        } else if (at == at_) {
            public_ = public_ || reached;
        } else {
            ambiguous_ = true;
        }
    }
    void fail() { malformed_ = true; }

    const Memory& m_;
    std::string_view name_;
    int visits_ = 0;
    bool malformed_ = false, found_ = false, ambiguous_ = false, public_ = false;
    uintptr_t at_ = 0;
};
}  // namespace

std::string mangledName(std::string_view plain) { return std::to_string(plain.size()) + std::string(plain); }

uintptr_t findBase(const Memory& memory, uintptr_t object, std::string_view mangled) {
    if (object == 0 || mangled.empty() || mangled.size() > kMaxName) return 0;
    // vtable[-2]: the distance from this subobject to the complete object;
    // vtable[-1]: the complete object's type_info.
    uintptr_t vtable = 0, typeInfo = 0;
    intptr_t toTop = 0;
    if (!value(memory, object, vtable) || vtable < 2 * kWord || !value(memory, vtable - 2 * kWord, toTop) ||
        !value(memory, vtable - kWord, typeInfo))
        return 0;
    Walk walk(memory, mangled);
    walk.visit(typeInfo, object + static_cast<uintptr_t>(toTop), true, 0);
    const uintptr_t at = walk.answer();
    uintptr_t baseVtable = 0;
    return at != 0 && value(memory, at, baseVtable) ? at : 0;
}

}  // namespace dm::platform::itanium
