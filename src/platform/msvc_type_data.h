// Reader of the run-time type data that the Windows platform's usual C++
// compiler lays out for x86 (32-bit, little-endian, absolute addresses): the
// complete object locator in the slot before an object's vtable, its class
// hierarchy and base-class descriptors, and the decorated type names. It reads
// only through a Memory that checks each range first, so malformed data gives
// "no answer" and never a fault. It calls no OS function: the Windows side of
// the platform layer gives it the process's memory, tests and the fuzz target
// a memory image of their own.
#pragma once

#include <cstdint>
#include <string_view>

namespace dm::platform::msvc {

class Memory {
public:
    // Copies size bytes from address; false when any of them is not readable
    // (or the range wraps around the address space).
    virtual bool read(uint32_t address, void* out, uint32_t size) const = 0;

protected:
    ~Memory() = default;
};

// The slot before the vtable of the object at `object` points to a complete
// object locator of that compiler: signature 0 and a type descriptor whose
// decorated name starts with ".?A".
bool hasLocator(const Memory& memory, uint32_t object);

// Address of the base named `name` (plain, global namespace, class or struct)
// of the complete object that `object` is a subobject of; 0 when the type data
// is malformed, has no such base, or has it more than once (ambiguous).
uint32_t findBase(const Memory& memory, uint32_t object, std::string_view name);

}  // namespace dm::platform::msvc
