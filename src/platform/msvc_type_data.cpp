#include "platform/msvc_type_data.h"

#include <array>
#include <cstring>
#include <string>

namespace dm::platform::msvc {
namespace {
// More base classes than any real hierarchy has: a count beyond is malformed.
constexpr uint32_t kMaxBases = 4096;
constexpr size_t kMaxName = 1024;

bool word(const Memory& m, uint32_t address, uint32_t& value) {
    std::array<uint8_t, 4> b{};
    if (!m.read(address, b.data(), 4)) return false;
    value = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    return true;
}

template <size_t N>
bool words(const Memory& m, uint32_t address, std::array<uint32_t, N>& out) {
    std::array<uint8_t, 4 * N> b{};
    if (!m.read(address, b.data(), 4 * N)) return false;
    for (size_t i = 0; i < N; ++i)
        out[i] = uint32_t{b[4 * i]} | uint32_t{b[4 * i + 1]} << 8 | uint32_t{b[4 * i + 2]} << 16 |
                 uint32_t{b[4 * i + 3]} << 24;
    return true;
}

// The slot before the vtable: the locator (or the type_info of the other layout).
bool slotBeforeVtable(const Memory& m, uint32_t object, uint32_t& slot, uint32_t& vtable) {
    return word(m, object, vtable) && vtable >= 4 && word(m, vtable - 4, slot);
}

bool startsWith(const Memory& m, uint32_t address, std::string_view prefix) {
    std::string buffer(prefix.size(), '\0');
    return m.read(address, buffer.data(), static_cast<uint32_t>(buffer.size())) && buffer == prefix;
}

// The type descriptor's decorated name is ".?AU<name>@@" (struct) or
// ".?AV<name>@@" (class). Equal names are readable whole, so a read that fails
// means "not this name".
bool namedAs(const Memory& m, uint32_t typeDescriptor, std::string_view name) {
    if (name.empty() || name.size() > kMaxName || typeDescriptor > UINT32_MAX - 8) return false;
    std::string decorated(name.size() + 7, '\0');
    if (!m.read(typeDescriptor + 8, decorated.data(), static_cast<uint32_t>(decorated.size()))) return false;
    return decorated.compare(0, 3, ".?A") == 0 && (decorated[3] == 'U' || decorated[3] == 'V') &&
           decorated.compare(4, name.size(), name) == 0 && decorated.compare(4 + name.size(), 3, std::string_view("@@\0", 3)) == 0;
}

struct Locator {
    uint32_t signature, offset, cdOffset, type, hierarchy;
};

bool locatorOf(const Memory& m, uint32_t object, Locator& out) {
    uint32_t slot = 0, vtable = 0;
    std::array<uint32_t, 5> w{};
    if (!slotBeforeVtable(m, object, slot, vtable) || !words(m, slot, w)) return false;
    out = {w[0], w[1], w[2], w[3], w[4]};
    return out.signature == 0 && out.type <= UINT32_MAX - 8 && startsWith(m, out.type + 8, ".?A");
}
}  // namespace

bool hasLocator(const Memory& memory, uint32_t object) {
    Locator locator{};
    return locatorOf(memory, object, locator);
}

uint32_t findBase(const Memory& memory, uint32_t object, std::string_view name) {
    Locator locator{};
    if (!locatorOf(memory, object, locator)) return 0;
    std::array<uint32_t, 4> hierarchy{};  // signature, attributes, base count, base array
    if (!words(memory, locator.hierarchy, hierarchy) || hierarchy[0] != 0) return 0;
    const uint32_t count = hierarchy[2], bases = hierarchy[3];
    if (count == 0 || count > kMaxBases) return 0;

    const uint32_t complete = object - locator.offset;
    bool found = false;
    std::array<uint32_t, 6> base{};  // type, contained bases, mdisp, pdisp, vdisp, attributes
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t descriptor = 0;
        std::array<uint32_t, 6> candidate{};
        if (!word(memory, bases + 4 * i, descriptor) || !words(memory, descriptor, candidate)) return 0;
        if (!namedAs(memory, candidate[0], name)) continue;
        if (found) return 0;  // ambiguous
        found = true;
        base = candidate;
    }
    if (!found) return 0;

    const auto mdisp = static_cast<int32_t>(base[2]), pdisp = static_cast<int32_t>(base[3]);
    const auto vdisp = static_cast<int32_t>(base[4]);
    uint32_t at = 0;
    if (pdisp == -1) {
        at = complete + static_cast<uint32_t>(mdisp);
    } else {
        // A virtual base: the vbtable behind the vbptr at pdisp holds its offset.
        uint32_t vbtable = 0, offset = 0;
        const uint32_t vbptr = complete + static_cast<uint32_t>(pdisp);
        if (!word(memory, vbptr, vbtable) || !word(memory, vbtable + static_cast<uint32_t>(vdisp), offset)) return 0;
        at = vbptr + offset + static_cast<uint32_t>(mdisp);
    }
    uint32_t vtable = 0;
    return at != 0 && word(memory, at, vtable) ? at : 0;
}

}  // namespace dm::platform::msvc
