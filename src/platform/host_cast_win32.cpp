// Windows side of the host cast: the process's memory, checked page by page.
#if defined(_WIN32)
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "platform/host_cast.h"
#include "platform/msvc_type_data.h"

static_assert(sizeof(void*) == 4, "the other compiler's x86 type data holds 32-bit addresses");

namespace dm::platform {
namespace {
constexpr DWORD kReadable =
    PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

// Committed, readable and not a guard page, for every byte of the range.
bool readable(uint32_t address, uint32_t size) {
    if (address == 0 || address + size < address) return false;
    uint32_t at = address;
    const uint32_t end = address + size;
    while (at < end) {
        MEMORY_BASIC_INFORMATION info{};
        if (VirtualQuery(reinterpret_cast<const void*>(at), &info, sizeof info) == 0) return false;
        if (info.State != MEM_COMMIT || (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) || !(info.Protect & kReadable))
            return false;
        const uint32_t regionEnd = reinterpret_cast<uint32_t>(info.BaseAddress) + static_cast<uint32_t>(info.RegionSize);
        if (regionEnd <= at) return false;
        at = regionEnd;
    }
    return true;
}

class ProcessMemory final : public msvc::Memory {
public:
    bool read(uint32_t address, void* out, uint32_t size) const override {
        if (size == 0) return true;
        if (!readable(address, size)) return false;
        std::memcpy(out, reinterpret_cast<const void*>(address), size);
        return true;
    }
};
}  // namespace

void* castHostObject(void* object, const char* name, void* (*ownCast)(void* object)) {
    if (!object || !name) return nullptr;
    const ProcessMemory memory;
    const auto at = reinterpret_cast<uint32_t>(object);
    if (msvc::hasLocator(memory, at)) return reinterpret_cast<void*>(msvc::findBase(memory, at, name));
    if (msvc::hasItaniumTypeInfo(memory, at)) return ownCast(object);
    return nullptr;
}

}  // namespace dm::platform
#endif
