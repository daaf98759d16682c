// Casts of objects the host hands in to one of the interfaces they implement.
// The real host is built by another compiler, whose run-time type data this
// toolchain's dynamic_cast cannot read: on Windows the cast reads that data
// itself (checking every address before it reads it), and keeps the
// compiler's own cast for objects that carry this toolchain's data. Elsewhere
// the compiler's cast is the whole of it.
#pragma once

namespace dm::platform {

// Object at `object` cast to the interface named `name` (plain, in the global
// namespace, e.g. "IDeviceExt"); ownCast is the compiler's cast for an object of
// this toolchain. Null for null, for a name the object does not derive from
// (or derives from twice), and for any object whose type data cannot be read.
void* castHostObject(void* object, const char* name, void* (*ownCast)(void* object));

// The name the other compiler records for an interface: its own name, given
// once for each interface that is cast (frame/host_type_names.h).
template <class T>
inline constexpr const char* hostTypeName = nullptr;
#define DM_HOST_TYPE_NAME(T) \
    template <>              \
    inline constexpr const char* hostTypeName<T> = #T

template <class To, class From>
To* hostCast(From* p) {
    static_assert(hostTypeName<To> != nullptr, "an interface without a host type name");
    auto own = [](void* object) -> void* { return dynamic_cast<To*>(static_cast<From*>(object)); };
    return static_cast<To*>(castHostObject(static_cast<void*>(p), hostTypeName<To>, own));
}

}  // namespace dm::platform
