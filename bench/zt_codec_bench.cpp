// Serialising and parsing of typical ZT packets, one core.
#include <benchmark/benchmark.h>

#include "zt/wire/packet.h"

namespace {

// Built without an address, unlike metadataPacket, and with a single element: the two-byte
// identifier being asked for.
ZTPacket getSettingRequest() {
    ZTPacket p;
    p.setType(ZT_MSG_GET_SETTING);
    p.addElement(ZTElement<std::uint16_t>::create(0x0F16));
    return p;
}

// The reply repeats the requested identifier as element 0 and carries the one-byte value 5 as
// element 1.
ZTPacket settingReply() {
    ZTPacket p;
    p.setType(ZT_MSG_SETTING_SUCCESS);
    p.addElement(ZTElement<std::uint16_t>::create(0x0F16));
    p.addElement(ZTElement<std::uint8_t>::create(5));
    return p;
}

// 40 identifiers: 16 commands, 16 settings, 8 events, and the device's bytes.
ZTPacket metadataPacket() {
    // Identifiers step by two from the first: ids(0x0A00, 8) gives 0x0A00, 0x0A02 and so on up to
    // 0x0A0E.
    auto ids = [](std::uint16_t first, int n) {
        std::vector<std::uint16_t> v;
        for (int i = 0; i < n; ++i) v.push_back(static_cast<std::uint16_t>(first + 2 * i));
        return v;
    };
    ZTPacket p(std::make_shared<ZTType1Address>(ZTBytes{0x21, 0, 0, 0}));
    p.setType(ZT_MSG_METADATA);
    p.addElement(ZTElement<std::vector<std::uint16_t>>::create(ids(0x0F00, 16)));
    p.addElement(ZTElement<std::vector<std::uint16_t>>::create(ids(0x0400, 16)));
    p.addElement(ZTElement<std::vector<std::uint16_t>>::create(ids(0x0A00, 8)));
    p.addElement(ZTElement<std::vector<std::uint8_t>>::create({1, 2, 3, 4}));
    return p;
}

std::vector<std::uint8_t> wireOf(const ZTPacket& p) {
    std::vector<std::uint8_t> out;
    serializePacket(p, out);
    return out;
}

// The packet is made once, before the loop, so only serialising and the life of the queue are
// timed. A new queue for each pass keeps bytes from piling up across iterations.
void serializeBench(benchmark::State& state, ZTPacket (*make)()) {
    const ZTPacket p = make();
    for (auto _ : state) {
        ZTByteQueue q;
        benchmark::DoNotOptimize(p.serialize(q));
        benchmark::DoNotOptimize(q.back());
    }
    state.SetItemsProcessed(state.iterations());
}

void parseBench(benchmark::State& state, ZTPacket (*make)()) {
    const auto wire = wireOf(make());
    for (auto _ : state) {
        // Filling the queue from the prepared bytes happens inside the loop, so the parse figure
        // includes that copy.
        ZTByteQueue q(wire.begin(), wire.end());
        ZTPacket p;
        benchmark::DoNotOptimize(p.deserialize(q));
        // Index 0 exists in all three packets, since each adds at least one element.
        benchmark::DoNotOptimize(p.getElement(0));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(wire.size()));
}

// What one exchange does with a packet: build, serialise, parse the bytes back.
void roundTripBench(benchmark::State& state, ZTPacket (*make)()) {
    // Here make() runs inside the loop, so building the packet counts too, which the other two
    // benchmarks leave out.
    for (auto _ : state) {
        ZTPacket out = make();
        ZTByteQueue q;
        out.serialize(q);
        ZTPacket in;
        benchmark::DoNotOptimize(in.deserialize(q));
        benchmark::DoNotOptimize(in.getElement(0));
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// The factory is passed as a function pointer, so each benchmark decides whether building is
// timed. All three run on the same three packets, which lets their rows be compared.
BENCHMARK_CAPTURE(serializeBench, get_setting_request, getSettingRequest);
BENCHMARK_CAPTURE(serializeBench, setting_reply, settingReply);
BENCHMARK_CAPTURE(serializeBench, metadata_40_ids, metadataPacket);
BENCHMARK_CAPTURE(parseBench, get_setting_request, getSettingRequest);
BENCHMARK_CAPTURE(parseBench, setting_reply, settingReply);
BENCHMARK_CAPTURE(parseBench, metadata_40_ids, metadataPacket);
BENCHMARK_CAPTURE(roundTripBench, get_setting_request, getSettingRequest);
BENCHMARK_CAPTURE(roundTripBench, setting_reply, settingReply);
BENCHMARK_CAPTURE(roundTripBench, metadata_40_ids, metadataPacket);
