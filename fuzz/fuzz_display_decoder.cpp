// Arbitrary display reports into the display decoder: reassembly must neither
// read out of bounds nor grow without limit, and every event it fires has at
// most four entries with terminated names.
//
// Input: a sequence of [length][that many report bytes]; the length is one
// byte, or 0xFF plus a second byte that adds to it (reports up to 510 bytes).
// The first input byte picks the report length the decoder is made with.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "events/display_decoder.h"

namespace {
struct Checker : IMOCEventsExtCallback {
    void mocEventsExtCallbackSlot0(const DisplayEvent* e) override {
        if (!e || e->entryCount < 0 || e->entryCount > 4) __builtin_trap();
        if (e->eventType < 1 || e->eventType > 3) __builtin_trap();
        for (int i = 0; i < e->entryCount; ++i)
            if (e->entries[i].callerName[127] != 0 || e->entries[i].friendlyName[127] != 0) __builtin_trap();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const int lengths[] = {0, 5, 9, 29, 30, 64, 65, 512};
    HidPipeDataDecode decoder(nullptr, lengths[data[0] % 8], 3);
    Checker checker;
    decoder.regCbMOCEventsExt(&checker);
    std::size_t at = 1;
    while (at < size) {
        std::size_t n = data[at++];
        if (n == 0xFF && at < size) n += data[at++];
        if (n > size - at) n = size - at;
        // An exact-size copy: any read past the report is an ASan error.
        std::vector<std::uint8_t> report(data + at, data + at + n);
        at += n;
        decoder.process(report.data(), report.size());
    }
    decoder.unregCbMOCEventsExt(&checker);
    return 0;
}
