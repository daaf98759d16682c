// Headset tones, mute settings and the base commands of the settings
// catalogue, the DSP tuning command among them, through the simulated base:
// (accessor, argument, what the base answers) -> (status, request bytes, output).
#include "catalogue_cases.h"
#include "zt/device_settings.h"

using namespace cattest;
namespace szt = sim::zt;

namespace {

// --- the DSP tuning command ---------------------------------------------------------

// The reply buffer starts as 77s; the output shows the reply length, then the buffer's first bytes.
Call dsp(std::vector<uint8_t> payload, uint32_t capacity = 8, uint32_t timeoutMs = 200, bool nullReply = false) {
    return [=](ZT& zt) {
        std::vector<uint8_t> reply(8, 77);
        uint32_t length = capacity;
        int s =
            zt.setDspTuningCommand(payload.empty() ? nullptr : payload.data(), static_cast<uint32_t>(payload.size()),
                                   nullReply ? nullptr : reply.data(), &length, timeoutMs);
        return Outcome{s, std::to_string(length) + ":" + toHex(std::vector<uint8_t>(reply.begin(), reply.begin() + 4))};
    };
}
Arrange tuningReply(std::vector<uint8_t> bytes) {
    return [=](sim::Node& n) { n.setCommand(0x0301, {szt::bytes(bytes)}); };
}

const CatalogueCase kDspTuning[] = {
    // The reply repeats the tuning number (first byte low).
    {"EchoedTagCopied",
     dsp({0x12, 0x34, 0x56}),
     tuningReply({0x12, 0x34, 0xAA}),
     0,
     {"10 0B 00 00 00 05 03 01 00 03 12 34 56"},
     "3:12 34 AA 4D"},
    // FF 00 answers any tuning number.
    {"AnyTagAccepted",
     dsp({0x12, 0x34}),
     tuningReply({0xFF, 0x00, 0x01}),
     0,
     {"10 0A 00 00 00 05 03 01 00 02 12 34"},
     "3:FF 00 01 4D"},
    {"ReplyFillsBufferExactly",
     dsp({0x12, 0x34}, 2),
     tuningReply({0xFF, 0x00}),
     0,
     {"10 0A 00 00 00 05 03 01 00 02 12 34"},
     "2:FF 00 4D 4D"},
    // A 1-byte payload goes out; its tag is that byte, the high byte 0.
    {"OneBytePayloadSent",
     dsp({0x07}),
     tuningReply({0x07, 0x00}),
     0,
     {"10 09 00 00 00 05 03 01 00 01 07"},
     "2:07 00 4D 4D"},
    {"ReplyLongerThanBuffer",
     dsp({0x12, 0x34}, 2),
     tuningReply({0x12, 0x34, 0xAA}),
     2,
     {"10 0A 00 00 00 05 03 01 00 02 12 34"},
     "2:4D 4D 4D 4D"},
    {"NullReplyBuffer",
     dsp({0x12, 0x34}, 8, 200, true),
     tuningReply({0x12, 0x34}),
     2,
     {"10 0A 00 00 00 05 03 01 00 02 12 34"},
     "8:4D 4D 4D 4D"},
    // Another tuning number answers another request: the wait runs out.
    {"OtherTagTimesOut",
     dsp({0x12, 0x34}, 8, 150),
     tuningReply({0x34, 0x12}),
     1,
     {"10 0A 00 00 00 05 03 01 00 02 12 34"},
     "8:4D 4D 4D 4D"},
    {"CommandException",
     dsp({0x12, 0x34}),
     failCommand(0x0301),
     1,
     {"10 0A 00 00 00 05 03 01 00 02 12 34"},
     "8:4D 4D 4D 4D"},
    {"NotListed", dsp({0x12, 0x34}), nothing(), 5, {}, "8:4D 4D 4D 4D"},
    {"EmptyPayloadRefused", dsp({}), tuningReply({0xFF, 0x00}), 1, {}, "8:4D 4D 4D 4D"},
};
class DspTuning : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(DspTuning, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Catalogue, DspTuning, ::testing::ValuesIn(kDspTuning), caseName);

// A payload of pointer and length 0, and one the format cannot carry, are refused before anything is built.
TEST_F(CatalogueTest, DspTuningRefusesWhatOneRequestCannotCarry) {
    rig.base.root().setCommand(0x0301, {szt::bytes({0xFF, 0x00})});
    rig.initWithMetadata();
    uint8_t reply[8];
    uint32_t length = sizeof reply;
    const uint8_t one = 1;
    EXPECT_EQ(rig.settings->setDspTuningCommand(&one, 0, reply, &length, 200), 1);
    std::vector<uint8_t> payload(4088, 0x11);
    EXPECT_EQ(rig.settings->setDspTuningCommand(payload.data(), 4088, reply, &length, 200), 1);
    EXPECT_TRUE(requests().empty());
    payload.pop_back();
    EXPECT_EQ(rig.settings->setDspTuningCommand(payload.data(), 4087, reply, &length, 400), 0);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].substr(0, 32), "1F FF 00 00 00 05 03 01 0F F7 11");
    EXPECT_EQ(length, 2u);
}

}  // namespace
