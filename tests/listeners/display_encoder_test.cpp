// Display data from the host: message bodies, the cut into first and
// continuation reports, refusals, and the reports on the wire of a simulated base.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_device_settings.h"
#include "frame/exports.h"
#include "listeners/display_encoder.h"
#include "sim/device/display_peer.h"
#include "sim/rigs/host_command_road.h"
#include "sim/host/recording_log.h"

namespace display_encoder_test {

namespace {

using Bytes = std::vector<uint8_t>;

struct CallEntry : IDisplayCallEntry {
    // The names arrive as u"" literals and are copied unit by unit into DMString, so the entry
    // owns its text and the pointers from slots 9 and 11 stay valid as long as the entry lives.
    CallEntry(uint8_t seed, uint32_t value, std::u16string caller, std::u16string friendly)
        : seed(seed), value(value), caller(caller.begin(), caller.end()), friendly(friendly.begin(), friendly.end()) {}
    void callEntrySlot0() override { ++wrongSlots; }
    // Fills the 16 id bytes counting up from the seed: 0x10 gives 0x10 to 0x1F. callId() builds
    // the same run for the expected bodies, so the two must change together.
    const uint8_t* callEntrySlot1(uint8_t* id) override {
        for (int i = 0; i < 16; ++i) id[i] = uint8_t(seed + i);
        return id;
    }
    void callEntrySlot2() override { ++wrongSlots; }
    uint32_t callEntrySlot3() override { return value; }
    void callEntrySlot4() override { ++wrongSlots; }
    // This byte opens an entry's record in the call list and the 0x7A from slot 7 closes it. They
    // differ so that swapping the two slots would fail the comparison.
    uint8_t callEntrySlot5() override { return 0x5A; }
    void callEntrySlot6() override { ++wrongSlots; }
    uint8_t callEntrySlot7() override { return 0x7A; }
    void callEntrySlot8() override { ++wrongSlots; }
    // Set nullCaller after construction to have the encoder meet a null pointer, which is a
    // different case from an empty string.
    const DMChar* callEntrySlot9() override { return nullCaller ? nullptr : caller.c_str(); }
    void callEntrySlot10() override { ++wrongSlots; }
    const DMChar* callEntrySlot11() override { return friendly.c_str(); }

    uint8_t seed;
    uint32_t value;
    DMString caller, friendly;
    bool nullCaller = false;
    int wrongSlots = 0;
};

// Low byte first and no terminator, as the bodies carry text: u"Bo" becomes 42 00 6F 00.
Bytes utf16(const std::u16string& s) {
    Bytes b;
    for (char16_t c : s) {
        b.push_back(uint8_t(c));
        b.push_back(uint8_t(c >> 8));
    }
    return b;
}
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}
// The parentheses matter: Bytes{n, 0} would be a vector of two elements, not n zero bytes.
Bytes zeros(size_t n) { return Bytes(n, 0); }
Bytes callId(uint8_t seed) {
    Bytes b;
    for (int i = 0; i < 16; ++i) b.push_back(uint8_t(seed + i));
    return b;
}

// Members are built in declaration order, so the settings object exists before the encoder takes
// its address and is destroyed after it.
class DisplayEncoder : public ::testing::Test {
protected:
    sim::RecordingLog log;
    FakeDeviceSettings out;
    HidPipeDataEncode encoder{64, &out, 0x03};

    // Decodes whatever has been written since dataWrites was last cleared. A test that wants only
    // its later messages has to clear the writes first.
    std::vector<sim::DisplayMessage> messages() const { return sim::decodeDisplayFrames(out.dataWrites); }
    // Checks that the encoder used no device setting but setData, and that even a short body goes
    // out padded to the full 64 bytes.
    void expectAllRawData() {
        for (const auto& c : out.calls) EXPECT_EQ(c, (FakeDeviceSettings::Call{"setData", 3}));
        for (const Bytes& w : out.dataWrites) EXPECT_EQ(w.size(), 64u);
    }
};

TEST_F(DisplayEncoder, LocaleIsOneReport) {
    EXPECT_EQ(encoder.SetLocale(0x0409), 0);
    ASSERT_EQ(out.dataWrites.size(), 1u);
    // Nine header bytes, two body bytes and 53 zeros make 64. The length 2 stands there twice,
    // first as the message total and then as the share held by this report. The locale follows low
    // byte first, 0x0409 as 09 04.
    EXPECT_EQ(out.dataWrites[0], cat({{0x03, 0xFF, 0x01, 0x06, 0x01, 0x02, 0x00, 0x02, 0x00, 0x09, 0x04}, zeros(53)}));
    expectAllRawData();
    EXPECT_EQ(log.countMatching(6, "entry", "HidPipeDataEncode::SetLocale"), 1u);
}

TEST_F(DisplayEncoder, HundredByteBodyTakesOneContinuation) {
    // A caller name of 40 characters: 16 + 4 + 80 = 100 body bytes.
    const std::u16string name(40, u'x');
    CallEntry entry{0x10, 0x11223344, name, u""};
    IDisplayCallEntry* entries[] = {&entry};
    EXPECT_EQ(encoder.SetMultiCallState(1, entries), 0);
    const Bytes body = cat({callId(0x10), {0x44, 0x33, 0x22, 0x11}, utf16(name)});
    ASSERT_EQ(out.dataWrites.size(), 4u);  // call list, caller name in two, friendly name
    // The header takes 9 of the 64 bytes, which leaves room for 55. The total field therefore says
    // 100 while the share field says 55.
    EXPECT_EQ(out.dataWrites[1], cat({{0x03, 0xFF, 0x01, 0x0A, 0x01, 100, 0x00, 55, 0x00}, Bytes(body.begin(), body.begin() + 55)}));
    // A continuation has only a 4-byte header, so it could hold 60 bytes. It carries the remaining
    // 45 and 15 zeros. Byte 2 is the running report number, here 2.
    EXPECT_EQ(out.dataWrites[2], cat({{0x03, 0xFF, 0x02, 0x10}, Bytes(body.begin() + 55, body.end()), zeros(15)}));
    expectAllRawData();
    EXPECT_EQ(entry.wrongSlots, 0);
}

TEST_F(DisplayEncoder, CallStateSendsTheListThenCallerThenFriendlyNames) {
    CallEntry a{0x00, 1, u"Anna", u"Work"}, b{0x80, 2, u"Bo", u""};
    IDisplayCallEntry* entries[] = {&a, &b};
    EXPECT_EQ(encoder.SetMultiCallState(2, entries), 0);
    // One record is 1 + 16 + 4 + 1 = 22 bytes, with the 32-bit value low byte first.
    const Bytes recordA = cat({{0x5A}, callId(0x00), {1, 0, 0, 0}, {0x7A}});
    const Bytes recordB = cat({{0x5A}, callId(0x80), {2, 0, 0, 0}, {0x7A}});
    // The names go out grouped by kind, not by call: both type 10 messages come before the first
    // type 11. The empty friendly name of b still gets its message, cut down to the 20 bytes of id
    // and value.
    EXPECT_EQ(messages(), (std::vector<sim::DisplayMessage>{
                              {9, cat({{2}, recordA, recordB})},
                              {10, cat({callId(0x00), {1, 0, 0, 0}, utf16(u"Anna")})},
                              {10, cat({callId(0x80), {2, 0, 0, 0}, utf16(u"Bo")})},
                              {11, cat({callId(0x00), {1, 0, 0, 0}, utf16(u"Work")})},
                              {11, cat({callId(0x80), {2, 0, 0, 0}})},
                          }));
    EXPECT_EQ(log.countMatching(6, "entry", "HidPipeDataEncode::SendCallerName"), 2u);
    EXPECT_EQ(log.countMatching(6, "entry", "HidPipeDataEncode::SendFriendlyName"), 2u);
}

TEST_F(DisplayEncoder, EmptyCallStateIsTheCountAlone) {
    // A null array is accepted here because a count of 0 means no entry is read. The same null
    // with a count of 1 is refused in HostArgumentsAreChecked.
    EXPECT_EQ(encoder.SetMultiCallState(0, nullptr), 0);
    EXPECT_EQ(messages(), (std::vector<sim::DisplayMessage>{{9, {0}}}));
}

TEST_F(DisplayEncoder, RefusedReportsStopTheCallState) {
    CallEntry a{0, 1, u"A", u"a"}, b{0, 2, u"B", u"b"};
    IDisplayCallEntry* entries[] = {&a, &b};
    // The fake answers writes from this list in order. The 4 meets the call list itself, and the
    // encoder must hand that same code back and send no names.
    out.dataResults = {4};
    EXPECT_EQ(encoder.SetMultiCallState(2, entries), 4);
    EXPECT_EQ(out.dataWrites.size(), 1u);

    out.dataWrites.clear();
    out.dataResults = {0, 1};  // the first caller name is refused
    EXPECT_EQ(encoder.SetMultiCallState(2, entries), 1);
    EXPECT_EQ(out.dataWrites.size(), 2u);
}

TEST_F(DisplayEncoder, RefusedFirstReportSendsNoContinuation) {
    out.dataResults = {5};
    // 1 + 120 = 121 body bytes would need three reports. After a refused first one the rest would
    // be continuations of a message that was not begun.
    EXPECT_EQ(encoder.SetSoftphoneName(1, DMString(60, u'n')), 5);
    EXPECT_EQ(out.dataWrites.size(), 1u);
    out.dataWrites.clear();
    out.dataResults = {0, 2};
    // The split is 55 + 60 + 60 + 26 = 201. The second report is refused with 2, so the last two
    // are not sent.
    EXPECT_EQ(encoder.SetSoftphoneName(1, DMString(100, u'n')), 2);  // 201 bytes: four reports
    EXPECT_EQ(out.dataWrites.size(), 2u);
}

TEST_F(DisplayEncoder, BodyOfExactlyTheFirstRoomNeedsNoContinuation) {
    // This is the edge of the first report: 55 bytes fill it to its last position, and an empty
    // continuation must not follow.
    EXPECT_EQ(encoder.SetSoftphoneName(7, DMString(27, u'n')), 0);  // 1 + 54 = 55 bytes
    ASSERT_EQ(out.dataWrites.size(), 1u);
    EXPECT_EQ(out.dataWrites[0][5], 55);
    EXPECT_EQ(out.dataWrites[0][7], 55);
    // The high byte of the last unit, which is 0, lands on the last byte of the report, and its
    // low byte sits just before it.
    EXPECT_EQ(out.dataWrites[0][63], 'n' >> 8);
    EXPECT_EQ(out.dataWrites[0][62], 'n');
    // One byte more than the room: 55 stay in the first report and a single 0xAB moves to the
    // second, padded with 59 zeros.
    auto split = HidPipeDataEncode::frames(3, 64, 14, Bytes(56, 0xAB));
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0][7], 55);
    EXPECT_EQ(split[1], cat({{3, 0xFF, 2, 0x10, 0xAB}, zeros(59)}));
}

TEST_F(DisplayEncoder, ContinuationSequenceWrapsAtEightBits) {
    // 55 bytes fill the first report and 300 * 60 fill the continuations exactly, hence 301
    // reports. The report at index i carries the number i + 1 cut to 8 bits, so index 255 shows 0
    // and counting goes on at 1, without skipping the zero.
    auto reports = HidPipeDataEncode::frames(3, 64, 9, Bytes(55 + 300 * 60, 1));
    ASSERT_EQ(reports.size(), 301u);
    EXPECT_EQ(reports[254][2], 255);
    EXPECT_EQ(reports[255][2], 0);
    EXPECT_EQ(reports[256][2], 1);
}

TEST_F(DisplayEncoder, SmallBodies) {
    DisplayDateTime t{2024, 3, 7, 9, 5, 1};
    EXPECT_EQ(encoder.SetDateTime(&t), 0);
    // Values wider than their field lose the high bits instead of being refused: 0x101 goes out as
    // 01, -1 as FF, 0x1FF as FF, 0x102 as 02, and the locale 0x12345 as 45 23.
    EXPECT_EQ(encoder.SetPresence(0x101, -1), 0);
    EXPECT_EQ(encoder.SetDefaultSoftphone(0x1FF), 0);
    EXPECT_EQ(encoder.SetSoftphoneName(0x102, DMString()), 0);
    EXPECT_EQ(encoder.SetLocale(0x12345), 0);
    EXPECT_EQ(messages(), (std::vector<sim::DisplayMessage>{
                              {7, utf16(u"20240307090501")},
                              {8, {0x01, 0xFF}},
                              {13, {0xFF}},
                              {14, {0x02}},
                              {6, {0x45, 0x23}},
                          }));
    // The padding sets a minimum width and does not cut. 12345, 200, 01, 00, 00, 59 run together
    // into 16 digits instead of the usual 14, and no range check is made on the fields.
    DisplayDateTime far{12345, 200, 1, 0, 0, 59};
    out.dataWrites.clear();
    EXPECT_EQ(encoder.SetDateTime(&far), 0);
    EXPECT_EQ(messages()[0].body, utf16(u"1234520001000059"));
}

struct FormatCase {
    const char* name;
    int locale;
    std::u16string text;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in
// failures, not the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// Not derived from DisplayEncoder, so the test body sets up its own log, settings and encoder.
class DisplayEncoderDateTimeFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DisplayEncoderDateTimeFormat, LocaleTextsJoinedBySpace) {
#if defined(_WIN32)
    // The real locale calls answer there, and Wine's German short date differs
    // from the texts pinned here; US English is the same everywhere.
    if (GetParam().locale != 0x0409) GTEST_SKIP() << "pinned to the Linux locale table";
#endif
    sim::RecordingLog log;
    FakeDeviceSettings out;
    HidPipeDataEncode encoder{64, &out, 0x03};
    EXPECT_EQ(encoder.SetDateTimeFormat(GetParam().locale), 0);
    auto m = sim::decodeDisplayFrames(out.dataWrites);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].type, 12);
    EXPECT_EQ(m[0].body, utf16(GetParam().text));
}

// For the unknown locale both the date and the time text are empty, which leaves only the joining
// space, and the call still returns 0. The case names become part of the test names, so they must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(DisplayEncoderLocales, DisplayEncoderDateTimeFormat,
                         ::testing::Values(FormatCase{"EnUs", 0x0409, u"M/d/yyyy h:mm:ss tt"},
                                           FormatCase{"DeDe", 0x0407, u"dd.MM.yyyy HH:mm:ss"},
                                           FormatCase{"EnGb", 0x0809, u"dd/MM/yyyy HH:mm:ss"},
                                           FormatCase{"Unknown", 0x7FFF0, u" "}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayEncoder, HostArgumentsAreChecked) {
    CallEntry a{0, 1, u"A", u"a"};
    IDisplayCallEntry* withNull[] = {&a, nullptr};
    // Repeating one pointer is enough, since the encoder accepts duplicate entries. The array has
    // 256 elements, one more than the count byte can express.
    std::vector<IDisplayCallEntry*> many(256, &a);
    EXPECT_EQ(encoder.SetDateTime(nullptr), 3);
    EXPECT_EQ(encoder.SetMultiCallState(-1, withNull), 3);
    EXPECT_EQ(encoder.SetMultiCallState(256, many.data()), 3);
    EXPECT_EQ(encoder.SetMultiCallState(1, nullptr), 3);
    // The first entry is valid and the second is null. The whole list has to be checked before the
    // first write, or a partial call state would go out; the empty dataWrites below confirms it.
    EXPECT_EQ(encoder.SetMultiCallState(2, withNull), 3);
    EXPECT_TRUE(out.dataWrites.empty());
    EXPECT_EQ(encoder.SetMultiCallState(255, many.data()), 0);  // the largest count
    // The count byte plus 255 records of 22 bytes gives 5611 bytes.
    EXPECT_EQ(messages()[0].body.size(), 1u + 255 * 22);
}

TEST_F(DisplayEncoder, NullCallerNameIsEmptyAndOverlongNamesAreRefused) {
    CallEntry a{0, 1, u"", u"f"};
    a.nullCaller = true;
    IDisplayCallEntry* entries[] = {&a};
    EXPECT_EQ(encoder.SetMultiCallState(1, entries), 0);
    // A null name adds no text, so the body ends after id and value, the same as for an empty
    // name.
    EXPECT_EQ(messages()[1], (sim::DisplayMessage{10, cat({callId(0), {1, 0, 0, 0}})}));

    // 20 + 2 * 40000 bytes would not fit the 16-bit total.
    CallEntry big{0, 1, std::u16string(40000, u'z'), u"f"};
    IDisplayCallEntry* bigEntries[] = {&big};
    out.dataWrites.clear();
    // The size is checked per message: 80020 bytes exceed 65535, but by then the call list has
    // already been sent. A caller that gets 3 here cannot assume that nothing reached the display.
    EXPECT_EQ(encoder.SetMultiCallState(1, bigEntries), 3);
    EXPECT_EQ(out.dataWrites.size(), 1u);  // the call list only
    out.dataWrites.clear();
    // 1 + 2 * 0x8000 = 65537 is just over the limit. With a single message the refusal comes
    // before any write.
    EXPECT_EQ(encoder.SetSoftphoneName(1, DMString(0x8000, u'z')), 3);
    EXPECT_TRUE(out.dataWrites.empty());
}

TEST(DisplayEncoderWithoutRoom, ShortReportOrNoOutputFails) {
    FakeDeviceSettings out;
    // 8 is one byte short of the first header. The failure is 1, unlike the 3 given for bad
    // arguments.
    for (int length : {0, 4, 8}) {
        HidPipeDataEncode encoder{length, &out, 3};
        EXPECT_EQ(encoder.SetLocale(0x0409), 1) << length;
    }
    HidPipeDataEncode none{64, nullptr, 3};
    EXPECT_EQ(none.SetLocale(0x0409), 1);
    EXPECT_EQ(none.SetMultiCallState(0, nullptr), 1);
    EXPECT_TRUE(out.dataWrites.empty());
    HidPipeDataEncode tight{9, &out, 3};  // a first report holds no data; continuations 5
    // With 9 bytes the first report is header only and announces a share of 0. Both body bytes
    // travel in the continuation, which has 9 - 4 = 5 bytes of room.
    EXPECT_EQ(tight.SetPresence(1, 2), 0);
    EXPECT_EQ(sim::decodeDisplayFrames(out.dataWrites), (std::vector<sim::DisplayMessage>{{8, {1, 2}}}));
}

// ---- on the wire, through the host command's setData ----

TEST(DisplayEncoderRoad, ReportsReachTheBaseAsRawOutput) {
    sim::RecordingLog log;
    sim::ZtDeviceOptions o;
    o.extraUsages = sim::eventInputUsages();
    sim::HostCommandRoad road{o};
    ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
    sim::DisplayPeer display(*road.device->hid);
    // Same encoder as above, but its output is now the host command's own settings object, so the
    // reports cross the real setData path to the simulated device.
    HidPipeDataEncode encoder{64, road.settings, sim::kPipeReportId};
    CallEntry a{0x20, 0xABCD, u"Caller One", u"Friend"};
    IDisplayCallEntry* entries[] = {&a};
    EXPECT_EQ(encoder.SetMultiCallState(1, entries), 0);
    auto m = display.messages();
    ASSERT_EQ(m.size(), 3u);
    // Index 1 is the caller name, after the call list at index 0. The value 0xABCD arrives as CD
    // AB 00 00.
    EXPECT_EQ(m[1], (sim::DisplayMessage{10, cat({callId(0x20), {0xCD, 0xAB, 0, 0}, utf16(u"Caller One")})}));
    for (const Bytes& f : display.frames()) EXPECT_EQ(f[0], sim::kPipeReportId);
    road.close();
}

}  // namespace

}  // namespace display_encoder_test
