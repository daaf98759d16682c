// Any byte string parses into a packet or fails cleanly; whatever parses can
// be read through every accessor the session code uses.
#include <cstddef>
#include <cstdint>

#include "zt/wire/packet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZTByteQueue queue(data, data + size);
    ZTPacket packet;
    const int result = packet.deserialize(queue);
    if (queue.size() > size) __builtin_trap();
    if (result != 0) return 0;
    // Elements never outgrow the bytes: a record or element takes at least one byte,
    // apart from a fixed number of defaults (20 schema kinds, four metadata lists).
    if (packet.elementCount() > size + 24) __builtin_trap();
    (void)packet.describe();
    (void)packet.size();
    (void)packet.getAddress()->addressHash();
    for (std::size_t i = 0; i <= packet.elementCount(); ++i) {
        const ZTElementPtr e = packet.getElement(i);
        if ((e == nullptr) != (i == packet.elementCount())) __builtin_trap();
        (void)getElementValue<std::uint16_t>(e);
        (void)getElementValue<std::string>(e).size();
        (void)getElementValue<std::vector<std::uint8_t>>(e).size();
        (void)getElementValue<std::vector<std::uint16_t>>(e).size();
    }
    ZTByteQueue out;
    packet.serialize(out);
    return 0;
}
