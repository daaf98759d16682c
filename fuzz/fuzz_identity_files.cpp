// What a device answers to the identity, version and file-system accessors:
// byte lists into host buffers of every capacity, device texts into 16-bit
// buffers, version numbers, the language-version texts and file-transfer
// replies of any code and length. No copy may leave the caller's buffer, a
// status of 0 must leave a count within the capacity and a terminated text,
// and each language-version slice must read as atoi reads its four bytes
// made into a terminated text.
//
// Input: up to 6 operations, each one byte choosing the accessor and the
// reply's form, one byte of capacity, then a 16-bit length and that many
// payload bytes after the identifier (a file-transfer reply: the whole
// payload). The device gives the reply while the request is written, so the
// zero-time exchanges find it at once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_zt_device.h"
#include "zt/session/device_settings.h"
#include "zt/settings/version_text.h"

namespace {

using fuzzin::Input;

// Each operation is a whole exchange: six keep an input cheap however long
// libFuzzer lets it grow.
constexpr int kMaxOperations = 6;
constexpr uint16_t kIds[] = {0x0A01, 0x0A03, 0x0A04, 0x0A15, 0x0A17, 0x0A19, 0x0A1D, 0x0A1F,
                             0x0A23, 0x0A27, 0x0A36, 0x1202};

DeviceMetadata listedMetadata() {
    DeviceMetadata m;
    m.settings.insert(std::begin(kIds), std::end(kIds));
    return m;
}

// A reply from the base: header, root address with the type, payload.
void reply(std::vector<uint8_t>& answer, uint8_t kind, uint8_t type, const std::vector<uint8_t>& payload) {
    const size_t length = std::min<size_t>(4 + payload.size(), 4095);
    answer = {static_cast<uint8_t>(kind << 4 | length >> 8), static_cast<uint8_t>(length), 0, 0, 0, type};
    answer.insert(answer.end(), payload.begin(), payload.begin() + (length - 4));
}

fuzzin::ZtDevice& device() {
    static fuzzin::ZtDevice d(listedMetadata());
    return d;
}

// atoi on the slice made into a terminated text, cut to 16 bits.
uint16_t reference(const uint8_t* slice) {
    char text[5] = {};
    std::memcpy(text, slice, 4);
    return static_cast<uint16_t>(std::atoi(text));
}

void checkLanguageText(const uint8_t* bytes, size_t size) {
    const auto version = zt::settings::languageVersion(std::span<const uint8_t>(bytes, size));
    if (size < 8) {
        if (version) __builtin_trap();
        return;
    }
    if (!version || version->first != reference(bytes) || version->second != reference(bytes + 4)) __builtin_trap();
}

void byteList(ZTDeviceSettings& s, int which, uint32_t capacity) {
    std::vector<uint8_t> buffer(capacity);
    uint32_t count = capacity;
    uint8_t none = 0;
    uint8_t* at = capacity ? buffer.data() : &none;  // a valid place with room for nothing
    int status = 0;
    switch (which % 3) {
        case 0: status = s.getInkmarkSerialNumberX(at, &count, nullptr); break;
        case 1: status = s.getHeadsetMorelSerialNumberX(at, &count, nullptr); break;
        default: status = s.getHeadsetInkmarkBuildCodeX(at, &count, nullptr); break;
    }
    if (status == 0 ? count > capacity : count != capacity) __builtin_trap();
}

void deviceText(ZTDeviceSettings& s, uint32_t capacity) {
    std::vector<DMChar> buffer(capacity + 1, DMChar{0x7777});
    const int status = s.getDeviceTextX(buffer.data(), capacity, nullptr);
    if (buffer[capacity] != 0x7777) __builtin_trap();
    if (status == 0 && std::find(buffer.begin(), buffer.begin() + capacity, DMChar{0}) == buffer.begin() + capacity)
        __builtin_trap();
}

void versions(ZTDeviceSettings& s, int which) {
    uint16_t a = 0, b = 0, c = 0, d = 0;
    uint8_t component = 3;
    switch (which % 6) {
        case 0: s.getFirmwareVersionX(nullptr); break;
        case 1: s.getStackVersionX(&component, &a, &b, nullptr); break;
        case 2: s.getBootloaderVersionX(&a, &b, nullptr); break;
        case 3: s.getLanguageVersionX(&a, &b, nullptr); break;
        case 4: s.getComponentVersionX(&component, &a, &b, nullptr); break;
        default: s.getSetIDX(&a, &b, &c, &d, nullptr); break;
    }
}

void files(ZTDeviceSettings& s, int which) {
    uint32_t value = 0;
    const uint8_t block[3] = {1, 2, 3};
    switch (which % 4) {
        case 0: s.OpenFileForReadX("f", 0, 0, &value, nullptr); break;
        case 1: s.queryFileValueX(1, &value, nullptr); break;
        case 2: s.WriteNextBlockX(1, 0, block, 3, nullptr); break;
        default: s.OpenQuibFileForWriteX(nullptr, 0, 0, &value, nullptr); break;
    }
}

// The identifier each accessor asks for, to repeat in a setting reply.
uint16_t idOf(int accessor, int which) {
    static constexpr uint16_t kLists[] = {0x0A01, 0x0A15, 0x0A19};
    static constexpr uint16_t kVersions[] = {0x0A04, 0x0A1F, 0x0A23, 0x1202, 0x0A27, 0x0A1D};
    switch (accessor) {
        case 0: return kLists[which % 3];
        case 1: return 0x0A36;
        case 2: return kVersions[which % 6];
        default: return 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzin::ZtDevice& d = device();
    ZTDeviceSettings& s = d.begin();
    Input in(data, size);
    for (int ops = 0; ops < kMaxOperations && !in.empty(); ++ops) {
        const uint8_t op = in.byte();
        const uint32_t capacity = in.byte() % 48;
        auto [bytes, length] = in.take(in.word());
        const int accessor = op % 4;
        const int which = op >> 2;
        std::vector<uint8_t> payload;
        if (accessor == 3) {
            // A file-transfer reply, or a setting reply with the operation code.
            payload.assign(bytes, bytes + length);
            reply(d.answer, op & 0x80 ? 1 : 3, op & 0x80 ? 3 : 1, payload);
            files(s, which);
            continue;
        }
        const uint16_t id = idOf(accessor, which);
        payload = {static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)};
        payload.insert(payload.end(), bytes, bytes + length);
        reply(d.answer, 1, op & 0x80 ? 4 : 3, payload);
        switch (accessor) {
            case 0: byteList(s, which, capacity); break;
            case 1: deviceText(s, capacity); break;
            default:
                versions(s, which);
                checkLanguageText(bytes, length);
                break;
        }
    }
    d.end();
    return 0;
}
