// Display messages from the device: first reports, continuations, sequence
// gaps, the three message kinds, and reports that lie about their lengths.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "event_records.h"
#include "events/display_decoder.h"
#include "frame/exports.h"
#include "sim/device/display_peer.h"
#include "sim/host/recording_event_callback.h"
#include "sim/rigs/host_command_road.h"
#include "sim/host/recording_log.h"

namespace display_decoder_test {

namespace {

using Bytes = std::vector<uint8_t>;

// Builds the 22 bytes of one call: a first byte, 16 id bytes counting up from the seed, the value
// with its low byte first, and a last byte. The value 0x01020304 becomes 04 03 02 01.
Bytes callRecord(uint8_t first, uint8_t idSeed, uint32_t value, uint8_t last) {
    Bytes r{first};
    for (int i = 0; i < 16; ++i) r.push_back(uint8_t(idSeed + i));
    for (int i = 0; i < 4; ++i) r.push_back(uint8_t(value >> (8 * i)));
    r.push_back(last);
    return r;
}

// The count byte and the number of records are separate on purpose of the length tests:
// callList(4, 1) claims four calls and carries one, in 1 + 22 = 23 bytes.
Bytes callList(int count, int records) {
    Bytes body{uint8_t(count)};
    for (int i = 0; i < records; ++i) {
        Bytes r = callRecord(uint8_t(0xA0 + i), uint8_t(0x10 * i), 0x01020304u + uint32_t(i), uint8_t(0xB0 + i));
        body.insert(body.end(), r.begin(), r.end());
    }
    return body;
}

// 20 fixed bytes, then two bytes per character, low byte first, with no terminator: a name of n
// characters takes 20 + 2n bytes.
Bytes nameMessage(uint8_t idSeed, uint32_t value, const std::u16string& name) {
    Bytes body;
    for (int i = 0; i < 16; ++i) body.push_back(uint8_t(idSeed + i));
    for (int i = 0; i < 4; ++i) body.push_back(uint8_t(value >> (8 * i)));
    for (char16_t c : name) {
        body.push_back(uint8_t(c));
        body.push_back(uint8_t(c >> 8));
    }
    return body;
}

// Repeats every 26 characters. A continuation carries 30, so a lost or doubled one shifts the
// letters and shows up in a comparison.
std::u16string letters(size_t n) {
    std::u16string s;
    for (size_t i = 0; i < n; ++i) s.push_back(char16_t(u'A' + i % 26));
    return s;
}

// Mirrors the seeds of callList for record i. Both names must be empty, as a call record carries
// none.
void expectCallEntry(const DisplayEntry& e, int i) {
    EXPECT_EQ(e.firstByte, 0xA0 + i);
    EXPECT_EQ(e.lastByte, 0xB0 + i);
    EXPECT_EQ(e.value, 0x01020304u + uint32_t(i));
    for (int k = 0; k < 16; ++k) EXPECT_EQ(e.callId[k], uint8_t(0x10 * i + k));
    EXPECT_EQ(e.callerName[0], 0);
    EXPECT_EQ(e.friendlyName[0], 0);
}

// Stops at the terminator or after 128 characters, so a field that lacks its terminator is not
// read past its end.
std::u16string textOf(const DMChar* field) {
    std::u16string s;
    for (int i = 0; i < 128 && field[i]; ++i) s.push_back(field[i]);
    return s;
}

// ---- the decoder on its own, with reports of any length ----

struct RecordingMocCallback : IMOCEventsExtCallback {
    void mocEventsExtCallbackSlot0(const DisplayEvent* e) override {
        // Copied because the event belongs to the caller, and stored before the throw, so a
        // throwing subscriber still shows what reached it.
        events.push_back(*e);
        if (throwing) throw std::runtime_error("subscriber");
    }
    std::vector<DisplayEvent> events;
    bool throwing = false;
};

class DisplayDecoder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(decoder.regCbMOCEventsExt(&rec), 0); }
    void TearDown() override { decoder.unregCbMOCEventsExt(&rec); }
    void feed(const std::vector<Bytes>& reports) {
        for (const Bytes& r : reports) decoder.process(r.data(), r.size());
    }
    void feed(const Bytes& report) { decoder.process(report.data(), report.size()); }

    // The 64 is the report length and the 3 the report id, the first byte of each report fed here.
    // A first report has 9 header bytes and a continuation 4, which leaves 55 and 60 for data.
    HidPipeDataDecode decoder{nullptr, 64, 3};
    RecordingMocCallback rec;
};

TEST_F(DisplayDecoder, TwoCallRecordsInOneReport) {
    Bytes body = callList(2, 2);
    // One count byte and two records of 22.
    ASSERT_EQ(body.size(), 45u);
    feed(sim::displayFrames(3, 9, body));
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].eventType, 1);
    ASSERT_EQ(rec.events[0].entryCount, 2);
    expectCallEntry(rec.events[0].entries[0], 0);
    expectCallEntry(rec.events[0].entries[1], 1);
}

// An event has room for four calls, so the last two are left out. The first 55 bytes end inside
// the third record, which starts at byte 45, so that one also proves the joining of reports.
TEST_F(DisplayDecoder, SixCallRecordsOverThreeReportsDeliverFour) {
    auto reports = sim::displayFrames(3, 9, callList(6, 6));
    ASSERT_EQ(reports.size(), 3u);  // 133 bytes: 55 + 60 + 18
    feed(reports);
    ASSERT_EQ(rec.events.size(), 1u);
    ASSERT_EQ(rec.events[0].entryCount, 4);
    for (int i = 0; i < 4; ++i) expectCallEntry(rec.events[0].entries[i], i);
}

TEST_F(DisplayDecoder, SequenceGapDropsTheMessageAndTheNextOneArrives) {
    sim::DisplayFrameOptions gap;
    // Numbers for the continuations: the first report carries 1, so 2 is expected next and then 3;
    // the 4 breaks the order.
    gap.sequence = {2, 4};
    auto broken = sim::displayFrames(3, 9, callList(6, 6), gap);
    feed(broken);
    EXPECT_TRUE(rec.events.empty());
    feed(broken.back());  // a late continuation of the lost message
    EXPECT_TRUE(rec.events.empty());
    // A new first report starts afresh, whatever was lost before it.
    feed(sim::displayFrames(3, 9, callList(3, 3)));
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].entryCount, 3);
}

TEST_F(DisplayDecoder, SequenceNumbersWrapAtEightBits) {
    // 300 continuations: ..., 254, 255, 0, 1, ... is in order.
    Bytes body = callList(2, 2);
    // Padding makes the message exactly one full first report and 300 full continuations. The
    // count byte still says 2, so the filler adds no calls.
    body.resize(55 + 300 * 60, 0xEE);
    auto reports = sim::displayFrames(3, 9, body);
    ASSERT_EQ(reports.size(), 301u);
    // The report at index 0 has number 1, so the one at index 255 would have 256, which is 0 in a
    // byte.
    ASSERT_EQ(reports[255][2], 0);
    feed(reports);
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].entryCount, 2);
}

TEST_F(DisplayDecoder, FriendlyNameOverContinuations) {
    // The name is split as 55 + 60 + 60 + 45 bytes.
    const std::u16string name = letters(100);  // 220 bytes with the record: four reports
    auto reports = sim::displayFrames(3, 11, nameMessage(0x40, 0xCAFE0001u, name));
    ASSERT_EQ(reports.size(), 4u);
    feed(reports);
    ASSERT_EQ(rec.events.size(), 1u);
    const DisplayEvent& e = rec.events[0];
    EXPECT_EQ(e.eventType, 3);
    EXPECT_EQ(e.entryCount, 1);
    EXPECT_EQ(textOf(e.entries[0].friendlyName), name);
    EXPECT_EQ(e.entries[0].callerName[0], 0);
    EXPECT_EQ(e.entries[0].value, 0xCAFE0001u);
    EXPECT_EQ(e.entries[0].callId[0], 0x40);
    EXPECT_EQ(e.entries[0].callId[15], 0x4F);
    EXPECT_EQ(e.entries[0].firstByte, 0);
}

TEST_F(DisplayDecoder, FriendlyNameWithAGapIsDropped) {
    sim::DisplayFrameOptions gap;
    // Only the last of the three continuations is out of order, yet no shortened name may be
    // delivered.
    gap.sequence = {2, 3, 5};
    feed(sim::displayFrames(3, 11, nameMessage(0x40, 1, letters(100)), gap));
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(DisplayDecoder, CallerNameInOneReport) {
    feed(sim::displayFrames(3, 10, nameMessage(0x20, 7, u"Anna")));
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].eventType, 2);
    EXPECT_EQ(textOf(rec.events[0].entries[0].callerName), u"Anna");
    EXPECT_EQ(rec.events[0].entries[0].friendlyName[0], 0);
    EXPECT_EQ(rec.events[0].entries[0].value, 7u);
}

// 40 letters make 100 bytes, more than the 55 of a first report. Type 10 is not joined over
// reports, unlike type 11 in the tests above.
TEST_F(DisplayDecoder, CallerNameLongerThanOneReportIsNeverDelivered) {
    auto reports = sim::displayFrames(3, 10, nameMessage(0x20, 7, letters(40)));
    ASSERT_EQ(reports.size(), 2u);
    feed(reports);
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(DisplayDecoder, OtherMessageTypesAreIgnored) {
    // 8 and 12 are the direct neighbours of the accepted types 9 to 11.
    for (uint8_t type : {0, 8, 12, 15, 17}) feed(sim::displayFrames(3, type, callList(1, 1)));
    EXPECT_TRUE(rec.events.empty());
}

TEST(DisplayDecoderNames, LongNameIsCutTo127Characters) {
    HidPipeDataDecode decoder{nullptr, 512, 3};
    RecordingMocCallback rec;
    decoder.regCbMOCEventsExt(&rec);
    sim::DisplayFrameOptions wide;
    // The name makes 420 bytes and a caller name has to arrive in one report, hence the longer
    // reports. The field holds 128 characters, of which the last is the terminator.
    wide.reportLength = 512;
    auto reports = sim::displayFrames(3, 10, nameMessage(1, 2, letters(200)), wide);
    ASSERT_EQ(reports.size(), 1u);
    decoder.process(reports[0].data(), reports[0].size());
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(textOf(rec.events[0].entries[0].callerName), letters(127));
    EXPECT_EQ(rec.events[0].entries[0].callerName[127], 0);
    decoder.unregCbMOCEventsExt(&rec);
}

// Lengths and counts that ask for more than arrived.
struct LyingCase {
    const char* name;
    Bytes report;
    int events;   // fired
    int entries;  // of the event
    std::u16string text;  // caller name of a type-10 event
};
void PrintTo(const LyingCase& c, std::ostream* os) { *os << c.name; }

// Writes a first report whose two lengths, total and here, are taken as given and not checked
// against data, so a case can claim what it likes. Both go low byte first: 0x8000 becomes 00 80,
// which is negative as a signed 16-bit number.
Bytes first(uint8_t type, int total, int here, Bytes data) {
    Bytes r{3, 0xFF, 1, type, 1, uint8_t(total), uint8_t(total >> 8), uint8_t(here), uint8_t(here >> 8)};
    r.insert(r.end(), data.begin(), data.end());
    return r;
}

// The extra bytes leave half a character at the end: "Bo" makes 24 bytes, and one more gives 25.
Bytes withName(const char16_t* name, size_t extraOddBytes = 0) {
    Bytes b = nameMessage(0, 0, name);
    b.resize(b.size() + extraOddBytes, 0x41);
    return b;
}

class DisplayDecoderLies : public ::testing::TestWithParam<LyingCase> {};

TEST_P(DisplayDecoderLies, ReadsOnlyWhatArrived) {
    HidPipeDataDecode decoder{nullptr, 64, 3};
    RecordingMocCallback rec;
    decoder.regCbMOCEventsExt(&rec);
    const Bytes& r = GetParam().report;
    // An exact-size heap copy: a read past it is caught by the sanitizers.
    std::vector<uint8_t> copy(r);
    decoder.process(copy.data(), copy.size());
    ASSERT_EQ(int(rec.events.size()), GetParam().events);
    if (!rec.events.empty()) {
        EXPECT_EQ(rec.events[0].entryCount, GetParam().entries);
        // Also checked for an event with no entries, whose first entry must then hold an empty
        // name and not leftover data.
        EXPECT_EQ(textOf(rec.events[0].entries[0].callerName), GetParam().text);
    }
    decoder.unregCbMOCEventsExt(&rec);
}

// Call lists go by the whole records that arrived: a count of 4 with one record gives one entry,
// with none an event without entries, and a negative total does not matter. Names need their full
// 20-byte record, so 19 bytes fire nothing. A name total beyond the report is cut to what came,
// and a negative one leaves the text empty.
INSTANTIATE_TEST_SUITE_P(
    DisplayDecoderReports, DisplayDecoderLies,
    ::testing::Values(
        LyingCase{"CallListShorterThanItsHeader", Bytes{3, 0xFF, 1, 9, 1, 0, 0, 0}, 0, 0, u""},
        LyingCase{"CallListCountWithoutRecords", first(9, 89, 89, {4}), 1, 0, u""},
        LyingCase{"CallListCountBeyondTheRecords", first(9, 23, 23, callList(4, 1)), 1, 1, u""},
        LyingCase{"CallListNegativeTotal", first(9, 0x8000, 0, callList(3, 2)), 1, 2, u""},
        LyingCase{"CallerNameShorterThanItsRecord", first(10, 20, 20, Bytes(19, 0)), 0, 0, u""},
        LyingCase{"CallerNameTotalBeyondTheReport", first(10, 1000, 1000, withName(u"Bo")), 1, 1, u"Bo"},
        LyingCase{"CallerNameNegativeTotal", first(10, 0x8000, 0x8000, withName(u"Bo")), 1, 1, u""},
        LyingCase{"CallerNameOddLastByteIgnored", first(10, 25, 25, withName(u"Bo", 1)), 1, 1, u"Bo"},
        LyingCase{"FriendlyNameShorterThanItsRecord", first(11, 20, 20, Bytes(19, 0)), 0, 0, u""},
        LyingCase{"ContinuationWithoutData", Bytes{3, 0xFF, 2, 0x10}, 0, 0, u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayDecoder, EndlessContinuationsAreCapped) {
    // The total is a 16-bit number and a continuation carries 60 bytes: 65535 / 60 is 1092, and
    // one more covers the remainder.
    EXPECT_EQ(decoder.reportCap(), 65535u / 60 + 1);
    // Claims 32767 bytes, far more than will follow, so the message stays open while the small
    // continuations pour in.
    feed(first(9, 0x7FFF, 55, callList(2, 2)));
    const Bytes tiny{3, 0xFF, 2, 0x10, 0};  // one data byte each, all out of sequence
    for (size_t i = 0; i < decoder.reportCap() + 100; ++i) feed(tiny);
    EXPECT_TRUE(rec.events.empty());
    // After the flood the decoder must still take an ordinary message.
    feed(sim::displayFrames(3, 9, callList(1, 1)));
    ASSERT_EQ(rec.events.size(), 1u);
}

TEST_F(DisplayDecoder, ThrowingSubscriberDoesNotStopTheDecoder) {
    rec.throwing = true;
    feed(sim::displayFrames(3, 9, callList(1, 1)));
    feed(sim::displayFrames(3, 10, nameMessage(0, 0, u"X")));
    // Both messages reach the subscriber, although it threw on the first.
    EXPECT_EQ(rec.events.size(), 2u);
}

// Statuses: 3 for a null callback, 1 for one already registered, as SetUp did with rec, 4 for
// removing one that is not registered, and 0 for success.
TEST_F(DisplayDecoder, SubscriptionStatuses) {
    RecordingMocCallback other;
    EXPECT_EQ(decoder.regCbMOCEventsExt(nullptr), 3);
    EXPECT_EQ(decoder.regCbMOCEventsExt(&rec), 1);
    EXPECT_EQ(decoder.unregCbMOCEventsExt(&other), 4);
    EXPECT_EQ(decoder.regCbMOCEventsExt(&other), 0);
    EXPECT_EQ(decoder.unregCbMOCEventsExt(&other), 0);
}

// ---- through the events object, from the simulated base ----

class DisplayDecoderRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        IMOCEventsExt* ext = nullptr;
        // Takes the way a host takes: from the events object to its query interface, and from
        // there to the display events.
        ASSERT_TRUE(dynamic_cast<IDeviceEvents*>(road.events)->getInterfaceQuery()->queryMOCEventsExt(&ext));
        ASSERT_NE(ext, nullptr);
        ext_ = ext;
        ASSERT_EQ(ext_->regCbMOCEventsExt(&rec), 0);
    }
    void TearDown() override {
        // Waits for the reports still under way before unsubscribing. ext_ is borrowed from the
        // events object, so it is used before the road closes.
        road.base.waitIdle();
        ext_->unregCbMOCEventsExt(&rec);
        road.close();
    }
    // Declared before the road, so it is destroyed after it and can still take lines logged while
    // the road goes down.
    sim::RecordingLog log;
    // Static because the initialiser of road calls it while the fixture is still being built.
    static sim::ZtDeviceOptions options() {
        sim::ZtDeviceOptions o;
        o.extraUsages = sim::eventInputUsages();
        return o;
    }
    sim::HostCommandRoad road{options()};
    sim::RecordingEventCallback rec;
    IMOCEventsExt* ext_ = nullptr;
};

TEST_F(DisplayDecoderRoad, CallListAndNamesArriveOnTheInputThread) {
    auto list = sim::displayFrames(sim::kPipeReportId, 9, callList(6, 6));
    auto name = sim::displayFrames(sim::kPipeReportId, 11, nameMessage(0x30, 9, letters(60)));
    // Three reports each: 133 bytes of calls, and 140 bytes of name as 55 + 60 + 25.
    ASSERT_EQ(list.size() + name.size(), 6u);
    road.base.sendReports(list);
    road.base.sendReports(name);
    // The events are fired on another thread, so the test has to wait for both before it reads
    // them.
    ASSERT_TRUE(rec.waitFor(2));
    auto fired = rec.all();
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].slot, "mocEventsExtCallbackSlot0");
    auto calls = fired[0].as<DisplayEvent>();
    EXPECT_EQ(calls.eventType, 1);
    EXPECT_EQ(calls.entryCount, 4);
    expectCallEntry(calls.entries[3], 3);
    auto friendly = fired[1].as<DisplayEvent>();
    EXPECT_EQ(friendly.eventType, 3);
    EXPECT_EQ(textOf(friendly.entries[0].friendlyName), letters(60));
    // Traced once per report and not once per message, so the continuations count too.
    EXPECT_EQ(log.countMatching(6, "entry", "BaseDeviceEvents2::ProcessMOCDisplayData"), 6u);
}

}  // namespace

}  // namespace display_decoder_test
