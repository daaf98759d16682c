// Casts of objects the host hands in to one of the interfaces they implement,
// by the interface's name in the type data the object carries: the host
// declares the interfaces in a shape of its own (an interface may derive from
// another that the plug-in declares apart), which the compiler's dynamic_cast,
// led by the plug-in's declarations, does not find. On Windows the host may be
// built by another compiler, whose type data is read as well; every address is
// checked there before it is read.
#pragma once

namespace dm::platform {

// Object at `object` cast to the interface named `name` (plain, in the global
// namespace, e.g. "IDeviceExt"). Null for null, for a name the object does not
// derive from publicly (or derives from twice), and for any object whose type
// data cannot be read.
void* castHostObject(void* object, const char* name);

// The name of an interface that is cast, given once for each
// (frame/host_type_names.h).
template <class T>
inline constexpr const char* hostTypeName = nullptr;
#define DM_HOST_TYPE_NAME(T) \
    template <>              \
    inline constexpr const char* hostTypeName<T> = #T

template <class To, class From>
To* hostCast(From* p) {
    static_assert(hostTypeName<To> != nullptr, "an interface without a host type name");
    return static_cast<To*>(castHostObject(static_cast<void*>(p), hostTypeName<To>));
}

}  // namespace dm::platform
