// Elsewhere every host object carries this toolchain's type data.
#if !defined(_WIN32)
#include "platform/host_cast.h"

namespace dm::platform {
void* castHostObject(void* object, const char* name, void* (*ownCast)(void* object)) {
    return object && name ? ownCast(object) : nullptr;
}
}  // namespace dm::platform
#endif
