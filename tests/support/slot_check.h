// Reads and calls interface slots by vtable index, the way a host built by
// another compiler does. Both targets use the Itanium C++ ABI, where a pointer to
// a virtual member is 1 + the slot's byte offset in the vtable.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace slots {

struct MemberPointerRep {
    std::uintptr_t ptr;
    std::ptrdiff_t adj;
};

template <class PMF>
long indexOf(PMF pmf) {
    static_assert(sizeof(PMF) == sizeof(MemberPointerRep), "Itanium member pointer layout");
    const auto rep = std::bit_cast<MemberPointerRep>(pmf);
    if ((rep.ptr & 1) == 0 || rep.adj != 0) return -1;  // not a virtual of the primary table
    return static_cast<long>((rep.ptr - 1) / sizeof(void*));
}

// A member pointer of the given signature that calls whatever stands at slot N.
// Made by bit_cast, not copied into an uninitialised one: the optimiser then
// sees every byte of it set (a memcpy into it leaves GCC warning at each call).
template <class PMF>
PMF atIndex(long index) {
    static_assert(sizeof(PMF) == sizeof(MemberPointerRep), "Itanium member pointer layout");
    return std::bit_cast<PMF>(
        MemberPointerRep{static_cast<std::uintptr_t>(1 + index * static_cast<long>(sizeof(void*))), 0});
}

struct Row {
    const char* interfaceName;
    long slot;
    const char* name;
    long actual;
};

// Every slot of an interface must be listed, once, in order.
template <class I>
constexpr long slotCount() {
    return -1;
}

}  // namespace slots

// The signature is the slot's as the table gives it: a member of another
// result or parameter type does not convert, so the row fails to compile.
namespace slots {
template <class I, class Signature>
constexpr Signature I::*typed(Signature I::*pmf) {
    return pmf;
}
}  // namespace slots

#define SLOT_ROW(I, N, NAME, ...) \
    ::slots::Row{#I, N, #NAME, ::slots::indexOf(::slots::typed<I, __VA_ARGS__>(&I::NAME))}
