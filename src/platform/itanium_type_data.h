// Reader of this toolchain's own run-time type data (the Itanium C++ ABI, which
// g++ follows on every target here, mingw included): the offset to the top and
// the type_info in the two slots before an object's vtable, and the class
// type_info kinds with their bases. It finds a base of a host object by its
// name, whatever shape the host gave its interfaces; dynamic_cast only finds
// one the plug-in's own declarations lead to. It reads only through a Memory,
// bounds every walk, and calls no OS function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dm::platform::itanium {

class Memory {
public:
    // Copies size bytes from address; false when they may not be read.
    virtual bool read(uintptr_t address, void* out, size_t size) const = 0;

protected:
    ~Memory() = default;
};

// The name a class of the global namespace has in this type data:
// "14IDeviceBaseExt" for "IDeviceBaseExt".
std::string mangledName(std::string_view plain);

// Address of the base named `mangled` of the complete object that `object` is
// a subobject of: the one subobject of that name, reached along public bases.
// 0 when the type data is not of this ABI or is malformed (a base count or a
// depth no class has, a cycle), when there is no such base, when there are two
// (ambiguous), or when the one there is only reached through a non-public base.
uintptr_t findBase(const Memory& memory, uintptr_t object, std::string_view mangled);

}  // namespace dm::platform::itanium
