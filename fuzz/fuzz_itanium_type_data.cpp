// The reader of this toolchain's run-time type data over a memory image the
// input chooses: vtables, class type_infos of every kind, base arrays, names
// and virtual-base offsets in any state, cycles included. It may answer
// anything, but must never read outside the image, loop without end, or crash.
//
// Input: a 4-byte little-endian offset of the object in the image, one byte
// choosing the base name looked for, then the image itself, mapped at a fixed
// address with words of this machine's size; every other address is
// unreadable.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "fuzz_input.h"
#include "platform/itanium_type_data.h"

namespace {
constexpr uintptr_t kBase = 0x10000000;

using ImageMemory = fuzzin::ImageMemory<dm::platform::itanium::Memory, uintptr_t, size_t>;

constexpr std::string_view kNames[] = {"10IDeviceExt", "18IDeviceExtInternal", "14IDeviceBaseExt", "1A", "1B", ""};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzin::TypeDataCase input{};
    if (!fuzzin::typeDataCase(data, size, std::size(kNames), input)) return 0;
    const std::string_view name = kNames[input.name];
    const uint32_t offset = input.offset;
    const ImageMemory memory(kBase, input.image, input.size);
    const uintptr_t found = dm::platform::itanium::findBase(memory, kBase + offset, name);
    uintptr_t vtable = 0;
    // A base is only answered where its table pointer can be read.
    if (found != 0 && !memory.read(found, &vtable, sizeof vtable)) __builtin_trap();
    return 0;
}
