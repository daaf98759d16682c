// Whatever parses serialises to canonical bytes (true length, complete
// elements of the layout the parser chose), and canonical bytes come back
// from a parse and a serialise unchanged.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zt/wire/packet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZTByteQueue queue(data, data + size);
    ZTPacket first;
    if (first.deserialize(queue) != 0) return 0;
    std::vector<std::uint8_t> canonical;
    if (!serializePacket(first, canonical)) {
        // Refused only for what is never sent: a kind-2 packet, or one over 4095 bytes.
        if (dynamic_cast<const ZTType2Address*>(first.getAddress().get())) return 0;
        if (first.size() + 1 > kZTMaxPacketLength) return 0;
        __builtin_trap();
    }
    const std::size_t length = (std::size_t(canonical[0] & 0x0F) << 8) | canonical[1];
    if (length + 2 != canonical.size()) __builtin_trap();

    ZTByteQueue again(canonical.begin(), canonical.end());
    ZTPacket second;
    if (second.deserialize(again) != 0) __builtin_trap();
    if (!again.empty()) __builtin_trap();  // every canonical byte is read
    if (second.getKind() != first.getKind() || second.getType() != first.getType() ||
        second.elementCount() != first.elementCount() || !second.getAddress()->equals(*first.getAddress()) ||
        second.describe() != first.describe())
        __builtin_trap();
    std::vector<std::uint8_t> twice;
    if (!serializePacket(second, twice) || twice != canonical) __builtin_trap();
    return 0;
}
