// Windows side of the host cast: the process's memory, checked page by page.
#if defined(_WIN32)
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "platform/host_cast.h"
#include "platform/itanium_type_data.h"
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

bool readChecked(uint32_t address, void* out, uint32_t size) {
    if (size == 0) return true;
    if (!readable(address, size)) return false;
    std::memcpy(out, reinterpret_cast<const void*>(address), size);
    return true;
}

// The process's memory for either reader: the other compiler's data and
// that of a host built with this toolchain.
class ProcessMemory final : public msvc::Memory {
public:
    bool read(uint32_t address, void* out, uint32_t size) const override { return readChecked(address, out, size); }
};
class ItaniumProcessMemory final : public itanium::Memory {
public:
    bool read(uintptr_t address, void* out, size_t size) const override {
        return readChecked(static_cast<uint32_t>(address), out, static_cast<uint32_t>(size));
    }
};
}  // namespace

void* castHostObject(void* object, const char* name) {
    if (!object || !name) return nullptr;
    const auto at = reinterpret_cast<uint32_t>(object);
    if (const ProcessMemory memory; msvc::hasLocator(memory, at))
        return reinterpret_cast<void*>(msvc::findBase(memory, at, name));
    const ItaniumProcessMemory memory;
    return reinterpret_cast<void*>(itanium::findBase(memory, at, itanium::mangledName(name)));
}

}  // namespace dm::platform
#endif
