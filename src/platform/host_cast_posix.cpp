// Elsewhere every host object carries this toolchain's type data.
#if !defined(_WIN32)
#include <cstdint>
#include <cstring>

#include "platform/host_cast.h"
#include "platform/itanium_type_data.h"

namespace dm::platform {
namespace {
// The host's object and the type data it leads to are read as the runtime's
// own cast reads them, without a check the system could answer cheaply: the
// reader bounds the walk itself. Only the first page, never mapped, and a
// range that wraps around are refused (null and near-null pointers).
constexpr uintptr_t kFirstMappable = 0x1000;

class ProcessMemory final : public itanium::Memory {
public:
    bool read(uintptr_t address, void* out, size_t size) const override {
        if (address < kFirstMappable || address > UINTPTR_MAX - size) return false;
        std::memcpy(out, reinterpret_cast<const void*>(address), size);
        return true;
    }
};
}  // namespace

void* castHostObject(void* object, const char* name) {
    if (!object || !name) return nullptr;
    const ProcessMemory memory;
    return reinterpret_cast<void*>(
        itanium::findBase(memory, reinterpret_cast<uintptr_t>(object), itanium::mangledName(name)));
}
}  // namespace dm::platform
#endif
