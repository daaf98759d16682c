// The reader of the other compiler's run-time type data over a memory image
// the input chooses: locators, hierarchies, base descriptors, names and
// virtual-base tables in any state. It may answer anything, but must never
// read outside the image, loop without end, or crash.
//
// Input: a 4-byte little-endian offset of the object in the image, one byte
// choosing the base name looked for, then the image itself, mapped at a fixed
// 32-bit address; every other address is unreadable.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "fuzz_input.h"
#include "platform/msvc_type_data.h"

namespace {
constexpr uint32_t kBase = 0x00410000;

using ImageMemory = fuzzin::ImageMemory<dm::platform::msvc::Memory, uint32_t, uint32_t>;

constexpr std::string_view kNames[] = {"IDeviceExt", "IDeviceExtInternal", "IDeviceBaseExt", "IHostCommand",
                                       "IDeviceSettings", "A", ""};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzin::TypeDataCase input{};
    if (!fuzzin::typeDataCase(data, size, std::size(kNames), input)) return 0;
    const std::string_view name = kNames[input.name];
    const uint32_t offset = input.offset;
    const ImageMemory memory(kBase, input.image, input.size);
    const uint32_t object = kBase + offset;
    namespace msvc = dm::platform::msvc;
    if (msvc::hasLocator(memory, object)) {
        const uint32_t found = msvc::findBase(memory, object, name);
        if (found != 0) {
            uint32_t vtable = 0;
            // A base is only answered where its table pointer can be read.
            if (!memory.read(found, &vtable, 4)) __builtin_trap();
        }
    }
    return 0;
}
