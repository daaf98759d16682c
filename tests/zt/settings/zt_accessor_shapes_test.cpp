// The accessor frame's bodies on rows of every shape the catalogue uses,
// through the simulated base: presets, value rules, several fields, lists,
// texts and the limits of the ZT format.
#include <functional>

#include "zt/settings/accessor_frame.h"
#include "support/zt_session_fixture.h"
#include "support/zt_test_util.h"
#include "support/sim_requests.h"

namespace zt_accessor_shapes_test {

using namespace zttest;
using namespace zt::settings;

namespace {

constexpr uint16_t kId = 0x0F10;  // a u8 setting of the reply table
constexpr uint16_t kFlag = 0x0F0C;  // a bool setting
constexpr uint16_t kPair = 0x0F03;  // i16, u16
constexpr uint16_t kBytes = 0x0A0F;  // vector<u8>
constexpr uint16_t kWords = 0x0F12;  // vector<u16>
constexpr uint16_t kText = 0x0A00;  // string
constexpr uint16_t kTextCommand = 0x0E0C;
constexpr uint16_t kWithSelector = 0x0814;  // u8, u16

// Each packet comes back as one hex string, so a test can compare a whole exchange, order and
// count included, with a plain vector.
std::vector<std::string> requests(const ZtRig& rig) { return zttest::settingRequests(rig.base); }

class AccessorShapesTest : public SessionTest {
protected:
    // Configures the root node first and then brings the session up. An identifier that f leaves
    // out is answered with status 5, as the body trace test shows, so a test that expects a value,
    // a failed exchange or a refusal for another reason has to configure it here. The reply may
    // still be replaced later through rig.base.root().
    void arrange(const std::function<void(sim::Node&)>& f) {
        f(rig.base.root());
        rig.initWithMetadata();
    }
    // Declared ahead of the rig, so it is built first and destroyed last and is still alive while
    // the rig is torn down.
    sim::RecordingLog log;
    ZtRig rig;
};

// --- single values through a rule ---------------------------------------------

struct RuleCase {
    const char* name;
    Setting row;
    szt::Element reply;  // of setting kId or kFlag, by the row's id
    int expected;
    int value;  // output afterwards, from 77
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of RuleCase. A failure then shows the case name instead of a dump of the struct's bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// A refused value either fails with 1 or, under Outside::Keep, gives 0; both leave the output as
// it was. Presets decide what "as it was" means: in KeptSetWithZeroAfterExchange the 77 becomes 0
// after the exchange, then 1 is not in {0, 2, 3}, so 0 stays. With BeforeRequest and 5, the 2
// above the limit of 1 fails and 5 stays. Scaling is a division, not a shift: -300 / 256 gives -1,
// where an arithmetic shift would give -2.
const RuleCase kRuleCases[] = {
    {"UpToPasses", {.id = kId, .read = upTo(4)}, szt::u8(4), 0, 4},
    {"UpToFails", {.id = kId, .read = upTo(4)}, szt::u8(5), 1, 77},
    {"KeepOutsideIsStatusZeroUntouched", {.id = kId, .read = upTo(2, Outside::Keep)}, szt::u8(3), 0, 77},
    {"OneOfPasses", {.id = kId, .read = oneOf({1, 2})}, szt::u8(2), 0, 2},
    {"OneOfFails", {.id = kId, .read = oneOf({1, 2})}, szt::u8(0), 1, 77},
    {"KeptSetWithZeroAfterExchange",
     {.id = kId, .read = oneOf({0, 2, 3}, Outside::Keep), .preset = Preset::AfterExchange},
     szt::u8(1), 0, 0},
    {"MappingUseFallback", {.id = kId, .read = mapping({{1, 1}}, Outside::Use, 0)}, szt::u8(2), 0, 0},
    {"SwitchOn", {.id = kFlag, .kind = Kind::Bool, .read = switchRead}, szt::boolean(true), 0, 3},
    {"SwitchOff", {.id = kFlag, .kind = Kind::Bool, .read = switchRead}, szt::boolean(false), 0, 2},
    {"BoolKindReadsU8AsFalse", {.id = kId, .kind = Kind::Bool}, szt::u8(1), 0, 0},
    {"ByteReadsABoolElement", {.id = kFlag, .kind = Kind::Byte}, szt::boolean(true), 0, 1},
    {"ByteReadsAU8Element", {.id = kId, .kind = Kind::Byte}, szt::u8(9), 0, 9},
    {"ScaleDividesTowardZero", {.id = kPair, .kind = Kind::I16, .read = scaled(256)}, szt::i16(-300), 0, -1},
    {"PresetBeforeStaysOnFailedRange",
     {.id = kId, .read = upTo(1), .preset = Preset::BeforeRequest, .presetValue = 5},
     szt::u8(2), 1, 5},
};

class AccessorShapesRuleRead : public AccessorShapesTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(AccessorShapesRuleRead, StatusAndOutput) {
    const auto& c = GetParam();
    arrange([&](sim::Node& n) { n.setSetting(c.row.id, {c.reply}); });
    // No case writes 77, so finding it afterwards proves that the output was left alone.
    int value = 77;
    EXPECT_EQ(get(*rig.settings, c.row, &value), c.expected);
    EXPECT_EQ(value, c.value);
}
// The generated names become part of the test names, so they must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AccessorShapes, AccessorShapesRuleRead, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccessorShapesTest, PresetsAgainstAFailedExchange) {
    // The setting is listed but its exchange fails, which gives status 1 rather than the 5 of an
    // unlisted one.
    arrange([](sim::Node& n) { n.failSetting(kFlag); });
    // The preset is written once the exchange is over, whether or not it succeeded: 77 turns into
    // 2 although no reply arrived.
    const Setting after{.id = kFlag, .kind = Kind::Bool, .read = switchRead, .preset = Preset::AfterExchange,
                        .presetValue = 2};
    const Setting none{.id = kFlag, .kind = Kind::Bool};
    int value = 77;
    EXPECT_EQ(get(*rig.settings, after, &value), 1);
    EXPECT_EQ(value, 2);
    value = 77;
    EXPECT_EQ(get(*rig.settings, none, &value), 1);
    EXPECT_EQ(value, 77);
    // Starts as true so that the false written by the default preset can be seen.
    bool flag = true;
    const Setting before{.id = kFlag, .kind = Kind::Bool, .preset = Preset::BeforeRequest};
    EXPECT_EQ(get(*rig.settings, before, &flag), 1);
    EXPECT_FALSE(flag);
}

// --- setters through a rule --------------------------------------------------

struct WriteRuleCase {
    const char* name;
    Setting row;
    int64_t argument;
    int expected;
    const char* request;  // nullptr: nothing sent
};
void PrintTo(const WriteRuleCase& c, std::ostream* os) { *os << c.name; }

// The second byte of a request counts the bytes after it: 07 covers four address bytes, two of
// identifier and one of value. ScaledI16 sends -2 * 256 = -512, which is FE 00. switchWrite
// compares the whole argument, so 0x103 is not 3 and sends 00, whereas lowByteOf cuts 0x101 to 1
// before the mapping sees it; uncut, it would take the fallback 0.
const WriteRuleCase kWriteRules[] = {
    {"LowByteOfU8", {.id = kId}, 0x1FF, 0, "10 07 00 00 00 05 0F 10 FF"},
    {"OtherCommand", {.id = kId, .writeId = 0x0F0E}, 2, 0, "10 07 00 00 00 05 0F 0E 02"},
    {"SwitchThreeIsTrue", {.id = kFlag, .kind = Kind::Bool, .write = switchWrite}, 3, 0,
     "10 07 00 00 00 05 0F 0C 01"},
    {"SwitchOtherIsFalse", {.id = kFlag, .kind = Kind::Bool, .write = switchWrite}, 0x103, 0,
     "10 07 00 00 00 05 0F 0C 00"},
    {"LowByteRule", {.id = kId, .write = lowByteOf(mapping({{1, 1}}, Outside::Use, 0))}, 0x101, 0,
     "10 07 00 00 00 05 0F 10 01"},
    {"RefusedArgument", {.id = kId, .write = refusing({}, 0, 3)}, 0, 3, nullptr},
    {"ScaledI16", {.id = kId, .writeKind = Kind::I16, .write = scaled(256)}, -2, 0, "10 08 00 00 00 05 0F 10 FE 00"},
    {"I8", {.id = kId, .writeKind = Kind::I8}, 0xFF, 0, "10 07 00 00 00 05 0F 10 FF"},
    {"U32", {.id = kId, .writeKind = Kind::U32}, 3600, 0, "10 0A 00 00 00 05 0F 10 00 00 0E 10"},
    {"LineByte", {.id = kId, .kind = Kind::LineByte, .line = Line::Mobile}, 5, 0, "10 08 00 00 00 05 0F 10 02 05"},
};

class AccessorShapesRuleWrite : public AccessorShapesTest, public ::testing::WithParamInterface<WriteRuleCase> {};

TEST_P(AccessorShapesRuleWrite, StatusAndWire) {
    const auto& c = GetParam();
    // Registers the identifier that goes on the wire. For OtherCommand that is the row's writeId,
    // 0x0F0E, not its id.
    arrange([&](sim::Node& n) { n.setCommand(c.row.commandId()); });
    EXPECT_EQ(set(*rig.settings, c.row, c.argument), c.expected);
    EXPECT_EQ(requests(rig), c.request ? std::vector<std::string>{c.request} : std::vector<std::string>{});
}
INSTANTIATE_TEST_SUITE_P(AccessorShapes, AccessorShapesRuleWrite, ::testing::ValuesIn(kWriteRules),
                         [](const auto& info) { return std::string(info.param.name); });

// --- several fields ----------------------------------------------------------

TEST_F(AccessorShapesTest, FieldsAreReadAllOrNothing) {
    arrange([](sim::Node& n) { n.setSetting(kPair, {szt::i16(-384), szt::u16(30)}); });
    const Setting row{.id = kPair, .reply = {Field{Kind::I16, 256}, Field{Kind::U16}}};
    int16_t level = 0;
    uint16_t second = 0;
    EXPECT_EQ(getFields(*rig.settings, row, nullptr, {}, &level, &second), 0);
    EXPECT_EQ(level, -1);
    EXPECT_EQ(second, 30);
    // A reply that carries one field of two writes neither.
    rig.base.root().setSetting(kPair, {szt::i16(512)});
    // The one field present would scale to 512 / 256 = 2. The level staying at -1 shows that
    // fields are not stored as they are decoded, but after all of them have been found.
    EXPECT_EQ(getFields(*rig.settings, row, nullptr, {}, &level, &second), 1);
    EXPECT_EQ(level, -1);
    // The reply is still one field short, which alone would give 1. Getting 3 shows that the null
    // output takes precedence.
    EXPECT_EQ(getFields(*rig.settings, row, nullptr, {}, &level, static_cast<uint16_t*>(nullptr)), 3);
}

TEST_F(AccessorShapesTest, FieldsWithARequestValueFromALaterElement) {
    arrange([](sim::Node& n) { n.setSetting(kWithSelector, {szt::u8(7), szt::u16(0xBEEF)}); });
    // The reply holds 7 and then 0xBEEF; a replyFirst of 2 skips the 7 and starts at the second
    // value. The request field is sent as a u8 behind the identifier.
    const Setting row{.id = kWithSelector, .request = {Field{Kind::U8}}, .reply = {Field{Kind::U16}}, .replyFirst = 2};
    uint16_t state = 0;
    EXPECT_EQ(getFields(*rig.settings, row, nullptr, {3}, &state), 0);
    EXPECT_EQ(state, 0xBEEF);
    EXPECT_EQ(requests(rig), std::vector<std::string>{"10 07 00 00 00 02 08 14 03"});
}

TEST_F(AccessorShapesTest, FieldsAreSentInOrderScaledAndCut) {
    arrange([](sim::Node& n) { n.setCommand(kPair); });
    const Setting row{.id = kPair, .request = {Field{Kind::I16, 256}, Field{Kind::U16}}};
    // 85 * 256 = 0x5500, sent as 55 00, followed by 30 as 00 1E.
    EXPECT_EQ(setFields(*rig.settings, row, nullptr, {85, 30}), 0);
    // 200 * 256 = 0xC800 lies above the i16 range and is sent as its low 16 bits; 0x1FFFF is cut
    // to FF FF in the same way. Neither is refused.
    EXPECT_EQ(setFields(*rig.settings, row, nullptr, {200, 0x1FFFF}), 0);
    EXPECT_EQ(requests(rig), (std::vector<std::string>{"10 0A 00 00 00 05 0F 03 55 00 00 1E",
                                                       "10 0A 00 00 00 05 0F 03 C8 00 FF FF"}));
}

// --- lists and texts ---------------------------------------------------------

TEST_F(AccessorShapesTest, ListIntoAVectorOrABufferWithItsCount) {
    arrange([](sim::Node& n) {
        n.setSetting(kBytes, {szt::bytes({1, 2, 3})});
        n.setSetting(kWords, {szt::u16s({0x0102, 0xFFFF})});
    });
    // The old element must be gone afterwards: the list replaces the vector's content and is not
    // appended.
    std::vector<uint8_t> bytes{9};
    EXPECT_EQ(getList(*rig.settings, Setting{.id = kBytes, .kind = Kind::Bytes}, bytes), 0);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
    uint16_t words[2] = {0, 0};
    // A count of 1 is too small for the two values of the reply. The call answers 2 and leaves
    // both the count and the buffer as they were, so the needed size is not reported back.
    uint32_t count = 1;
    const Setting wordRow{.id = kWords, .kind = Kind::U16s};
    EXPECT_EQ(getList(*rig.settings, wordRow, words, &count, 2), 2);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(words[0], 0);
    count = 2;
    EXPECT_EQ(getList(*rig.settings, wordRow, words, &count, 3), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(words[1], 0xFFFF);
    EXPECT_EQ(getList(*rig.settings, wordRow, static_cast<uint16_t*>(nullptr), &count, 3), 3);
}

TEST_F(AccessorShapesTest, TextIsWidenedWithSignExtension) {
    arrange([](sim::Node& n) { n.setSetting(kText, {szt::string("A\xE9")}); });
    const Setting row{.id = kText, .kind = Kind::Text};
    DMChar buffer[3] = {7, 7, 7};
    // Two characters and the terminator need three units. With room for two nothing is copied, not
    // even the part that would fit.
    EXPECT_EQ(getText(*rig.settings, row, buffer, 2), 2);
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(getText(*rig.settings, row, buffer, 3), 0);
    EXPECT_EQ(buffer[0], u'A');
    // 0xE9 is taken as a signed byte, -23, and widened to 0xFFE9; an unsigned widening would give
    // 0x00E9.
    EXPECT_EQ(buffer[1], 0xFFE9);
    EXPECT_EQ(buffer[2], 0);
    // A null buffer answers like one that is too small, but before any request: the count below is
    // two for three calls.
    EXPECT_EQ(getText(*rig.settings, row, nullptr, 3), 2);
    EXPECT_EQ(requests(rig).size(), 2u);
}

// The header's 12 bits hold the address, the identifier and the data: 4087
// list bytes, 2043 values or characters at most.
TEST_F(AccessorShapesTest, HostDataBeyondTheFormatIsRefusedBeforeBuilding) {
    // All three commands are listed, so a refusal below comes from the size of the data and not
    // from a missing identifier.
    arrange([](sim::Node& n) {
        n.setCommand(kBytes);
        n.setCommand(kWords);
        n.setCommand(kTextCommand);
    });
    const Setting bytesRow{.id = kBytes, .kind = Kind::Bytes};
    const Setting wordsRow{.id = kWords, .kind = Kind::U16s};
    const Setting textRow{.id = kTextCommand, .kind = Kind::Text};
    // One element over each limit. Address, identifier and element count take 4 + 2 + 2 = 8 bytes,
    // so 4088 bytes make 4096 and 2044 two-byte values make 4096 too, one more than 12 bits can
    // hold.
    const std::vector<uint8_t> bytes(4088, 1);
    const std::vector<uint16_t> words(2044, 1);
    EXPECT_EQ(setList(*rig.settings, bytesRow, std::span<const uint8_t>(bytes)), 3);
    EXPECT_EQ(setList(*rig.settings, wordsRow, std::span<const uint16_t>(words)), 3);
    EXPECT_EQ(setText(*rig.settings, textRow, std::string(2044, 'x')), 3);
    EXPECT_TRUE(requests(rig).empty());
    EXPECT_EQ(setList(*rig.settings, bytesRow, std::span<const uint8_t>(bytes).first(4087)), 0);
    EXPECT_EQ(setList(*rig.settings, wordsRow, std::span<const uint16_t>(words).first(2043)), 0);
    EXPECT_EQ(setText(*rig.settings, textRow, std::string(2043, 'x')), 0);
    const auto sent = rig.base.requests();
    ASSERT_EQ(sent.size(), 3u);
    // Two header bytes come on top of the counted length: 8 + 4087 = 4095 here, and 8 + 2 * 2043 =
    // 4094 for the values and the text.
    EXPECT_EQ(sent[0].bytes.size(), 2u + 4095u);
    EXPECT_EQ(sent[1].bytes.size(), 2u + 4094u);
    EXPECT_EQ(sent[2].bytes.size(), 2u + 4094u);
}

// --- where the trace lines go ---------------------------------------------------

TEST_F(AccessorShapesTest, BodyTraceScopeSitsInsideTheNet) {
    // Nothing is configured, so the read ends with 5. The entry and exit lines must appear all the
    // same, under the row's bodyTrace name.
    arrange([](sim::Node&) {});
    const Setting row{.id = kId, .bodyTrace = "Test::body::<lambda_0123456789abcdef0123456789abcdef>::operator ()"};
    int value = 0;
    // Drops the lines logged while the session came up.
    log.clear();
    EXPECT_EQ(get(*rig.settings, row, &value), 5);
    EXPECT_TRUE(log.containsInOrder({{6, "entry", row.bodyTrace, "<>"}, {5, "exit ", row.bodyTrace, "<>"}}))
        << log.dump();
    EXPECT_EQ(command(*rig.settings, Setting{.id = 0x0E04}), 5);
}

}  // namespace

}  // namespace zt_accessor_shapes_test
