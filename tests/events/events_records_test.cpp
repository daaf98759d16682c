/*
 * Checks the plain event records and the readers that decode raw pipe reports, without any
 * callbacks or threads. The first half feeds text, names and lists of various lengths to the
 * record builders and looks at what is cut, dropped or zero-filled. It also covers two helpers
 * that query a simulated device, including their results when the device refuses. The second half
 * builds reports byte by byte with pipeReport, tolvane and putBE16, classifies them, then decodes
 * their fields at and just below the shortest accepted length. Tables drive the cases where a
 * length or count decides the outcome.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "events/record_builders.h"
#include "events/pipe_responses.h"
#include "sim/host/test_device.h"
#include "support/case_names.h"

namespace events_records_test {

using namespace dm::events;
using Bytes = std::vector<uint8_t>;

namespace {
DMString wideOf(const std::string& s) { return asciiToWide(s); }
DMString textOf(const DeviceEventRecord& r) { return DMString(r.text); }

// Reads the record as raw bytes, so padding counts as well as fields; offset is in bytes from the
// start of the record.
template <class Record>
bool allZeroFrom(const Record& r, size_t offset) {
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    for (size_t i = offset; i < sizeof r; ++i)
        if (p[i] != 0) return false;
    return true;
}
}  // namespace

TEST(RecordsDeviceEvent, TextIsCutTo255AndTerminated) {
    auto r = makeDeviceEventRecord(5, 3, wideOf(std::string(300, 'x')));
    EXPECT_EQ(r.kind, 5);
    EXPECT_EQ(r.value, 3);
    // 300 characters go in and 255 come out, leaving index 255 for the terminator.
    EXPECT_EQ(textOf(r), wideOf(std::string(255, 'x')));
    EXPECT_EQ(r.text[255], 0);
    EXPECT_EQ(r.name[0], 0);
    EXPECT_TRUE(allZeroFrom(r, 616));
}

TEST(RecordsDeviceEvent, NamedRecordCutsNameAndText) {
    auto r = makeNamedDeviceEventRecord(20, wideOf("path"), std::string(70, 'n'));
    // The name is cut rather than refused: of 70 characters, 63 stay and one place is left for the
    // terminator.
    EXPECT_EQ(std::string(r.name), std::string(63, 'n'));
    EXPECT_EQ(textOf(r), wideOf("path"));
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.kind, 20);
}

TEST(RecordsDeviceEvent, VolumeRecordCarriesTheLevel) {
    auto r = makeVolumeEventRecord(7);
    EXPECT_EQ(r.kind, 23);
    EXPECT_EQ(r.levelParam, 7);
    EXPECT_EQ(r.text[0], 0);
}

struct PresenceCase {
    size_t nameLength;
    // Expected strlen of the stored name. It equals nameLength up to 63 and is 0 from 64 on,
    // because a name that does not fit is left out whole instead of being cut.
    size_t copied;
};
std::string caseName(const PresenceCase& c) { return "name" + std::to_string(c.nameLength); }
// gtest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// PresenceCase.
void PrintTo(const PresenceCase& c, std::ostream* os) { *os << caseName(c); }
class RecordsMobilePresence : public ::testing::TestWithParam<PresenceCase> {};
TEST_P(RecordsMobilePresence, NameIsCopiedOnlyWhenItFits) {
    auto r = makeMobilePresenceRecord(3, std::string(GetParam().nameLength, 'a'));
    EXPECT_EQ(r.state, 3);
    EXPECT_EQ(std::strlen(r.name), GetParam().copied);
}
INSTANTIATE_TEST_SUITE_P(RecordsLengths, RecordsMobilePresence,
                         ::testing::Values(PresenceCase{0, 0}, PresenceCase{1, 1}, PresenceCase{63, 63},
                                           PresenceCase{64, 0}, PresenceCase{200, 0}),
                         dmtest::byCaseName);

TEST(RecordsBaseEvent, FeatureLockListFillsAtMost32Values) {
    std::vector<uint16_t> forty(40), three{0x11, 0x22, 0x33};
    for (size_t i = 0; i < forty.size(); ++i) forty[i] = static_cast<uint16_t>(0x100 + i);
    auto full = makeBaseEventRecordFromList(forty);
    EXPECT_EQ(full.count, 32);
    EXPECT_EQ(full.code, 1);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(full.values[i], 0x100 + i);
    auto few = makeBaseEventRecordFromList(three);
    // The count stays 32 for a list of three, so it does not tell how many values were supplied;
    // the unused places read as zero.
    EXPECT_EQ(few.count, 32);
    EXPECT_EQ(few.values[2], 0x33);
    for (int i = 3; i < 32; ++i) EXPECT_EQ(few.values[i], 0);
    // A list of the format's largest count stays inside the record.
    std::vector<uint16_t> huge(65535, 0xFFFF);
    EXPECT_EQ(makeBaseEventRecordFromList(huge).values[31], 0xFFFF);
}

TEST(RecordsDevicePathString, ReadsWithCapacity200AndEmptyOnRefusal) {
    sim::TestDevice device(nullptr, std::string(300, 'p'));
    auto text = getDevicePathString(&device);
    EXPECT_LE(text.size(), 199u);
    // The exact length is left open up to 199, so the content is compared with as many characters
    // as came back.
    EXPECT_EQ(text, wideOf(std::string(text.size(), 'p')));
    device.failPath = true;
    EXPECT_TRUE(getDevicePathString(&device).empty());
    EXPECT_TRUE(getDevicePathString(nullptr).empty());
}

TEST(RecordsInputReportObject, NullWithoutAttributesOrReport) {
    auto hid = std::make_shared<sim::TestHid>(std::vector<sim::UsageDecl>{});
    sim::TestDevice device(hid);
    IReport* report = createInputReport(&device);
    ASSERT_NE(report, nullptr);
    // The caller holds a reference to the created report and has to give it back.
    report->release();
    device.attributes->noReports = true;
    EXPECT_EQ(createInputReport(&device), nullptr);
    device.failAttributes = true;
    EXPECT_EQ(createInputReport(&device), nullptr);
}

// ---- HID-pipe responses ----

namespace {
// The length must be at least 1. The guards let a case stop before the command byte (length 1) or
// before the type byte (length 3).
Bytes pipeReport(uint8_t command, uint8_t type = 0, size_t length = 64) {
    Bytes r(length, 0);
    r[0] = 0x05;
    if (length > 1) r[1] = command;
    if (length > 3) r[3] = type;
    return r;
}
// Stores the identifier high byte first, so 0x0F05 with length 4 gives 05 DE 0F 05. The length
// must be at least 4.
Bytes tolvane(uint16_t id, size_t length) {
    Bytes r(length, 0);
    r[0] = 0x05, r[1] = 0xDE, r[2] = static_cast<uint8_t>(id >> 8), r[3] = static_cast<uint8_t>(id);
    return r;
}
void putBE16(Bytes& r, size_t at, uint16_t v) {
    r[at] = static_cast<uint8_t>(v >> 8);
    r[at + 1] = static_cast<uint8_t>(v);
}
}  // namespace

struct PipeCase {
    // Also becomes the suffix of the gtest case name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char* name;
    Bytes report;
    PipeResponse what;
    int dfuKind;
};
void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }
class RecordsPipeClassification : public ::testing::TestWithParam<PipeCase> {};
TEST_P(RecordsPipeClassification, Table) {
    const auto& c = GetParam();
    auto action = classifyPipeResponse(c.report.data(), c.report.size());
    EXPECT_EQ(action.what, c.what);
    EXPECT_EQ(action.dfuKind, c.dfuKind);
}
// The command is looked at before the type: type 15 gives HidPipeEvent under command 0x01 but
// Ignored under 0x11. Lengths sit at the edges: two bytes are enough for Dfu80, while command 0x01
// needs four to reach its type and 0xDE needs four to reach its identifier.
INSTANTIATE_TEST_SUITE_P(
    RecordsCases, RecordsPipeClassification,
    ::testing::Values(PipeCase{"Dfu1A", pipeReport(0x1A), PipeResponse::DfuWhole, 3},
                      PipeCase{"Dfu20", pipeReport(0x20), PipeResponse::DfuWhole, 2},
                      PipeCase{"Dfu5C", pipeReport(0x5C), PipeResponse::DfuWhole, 2},
                      PipeCase{"Dfu80", pipeReport(0x80, 0, 2), PipeResponse::DfuWhole, 2},
                      PipeCase{"Ignored11", pipeReport(0x11, 15), PipeResponse::Ignored, 0},
                      PipeCase{"Ignored5F", pipeReport(0x5F), PipeResponse::Ignored, 0},
                      PipeCase{"Tolvane", tolvane(0x0F05, 4), PipeResponse::Tolvane, 0},
                      PipeCase{"TolvaneWithoutId", pipeReport(0xDE, 0, 3), PipeResponse::Short, 0},
                      PipeCase{"Display9", pipeReport(0x01, 9), PipeResponse::DisplayData, 0},
                      PipeCase{"Display16", pipeReport(0x01, 16, 4), PipeResponse::DisplayData, 0},
                      PipeCase{"PipeEvent15", pipeReport(0x01, 15), PipeResponse::HidPipeEvent, 0},
                      PipeCase{"PipeEvent17", pipeReport(0x01, 17), PipeResponse::HidPipeEvent, 0},
                      PipeCase{"OtherType", pipeReport(0x01, 12), PipeResponse::Ignored, 0},
                      PipeCase{"NoTypeByte", pipeReport(0x01, 0, 3), PipeResponse::Short, 0},
                      PipeCase{"NoCommandByte", pipeReport(0x01, 0, 1), PipeResponse::Short, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordsTolvaneResponses, SerialNumberKinds) {
    EXPECT_EQ(serialNumberKindOf(0x0A15), 0);
    EXPECT_EQ(serialNumberKindOf(0x0A17), 1);
    EXPECT_EQ(serialNumberKindOf(0x0A19), 2);
    // A value between two known identifiers is refused, so the kinds are matched one by one and
    // not as a range.
    EXPECT_EQ(serialNumberKindOf(0x0A16), -1);
    EXPECT_EQ(tolvaneIdentifier(tolvane(0xBEEF, 4).data()), 0xBEEF);
}

TEST(RecordsTolvaneResponses, AcousticIncidentFieldsAndMinimum) {
    auto r = tolvane(0x0F05, 19);
    // The float fields are unsigned 16-bit values divided by 256: 0x0200 is 512 / 256 = 2.0, and
    // 0xFF00 gives 255.0, where a signed reading would give -1.0.
    putBE16(r, 5, 0x0200);  // 2.0
    putBE16(r, 7, 0xFFFF);  // read unsigned
    putBE16(r, 9, 3);
    r[11] = 0x01, r[12] = 0x02, r[13] = 0x03, r[14] = 0x04;
    putBE16(r, 15, 0x0080);  // 0.5
    putBE16(r, 17, 0xFF00);  // 255.0
    AALAcousticIncidentRecord rec{};
    ASSERT_TRUE(readAcousticIncident(r.data(), r.size(), rec));
    EXPECT_FLOAT_EQ(rec.first, 2.0f);
    EXPECT_EQ(rec.second, 0xFFFF);
    EXPECT_EQ(rec.activeLimiters, 3);
    EXPECT_EQ(rec.incidentDuration, 0x01020304u);
    EXPECT_FLOAT_EQ(rec.preLimiterSplEstimate, 0.5f);
    EXPECT_FLOAT_EQ(rec.gainReduction, 255.0f);
    AALAcousticIncidentRecord untouched{};
    untouched.second = 77;
    // The last field takes bytes 17 and 18, so 18 bytes are one too few. The reader must refuse
    // before writing anything, which the preset 77 shows.
    EXPECT_FALSE(readAcousticIncident(r.data(), 18, untouched));
    EXPECT_EQ(untouched.second, 77);
}

TEST(RecordsTolvaneResponses, TWAFieldsAndMinimum) {
    auto r = tolvane(0x0F0B, 19);
    r[5] = 0, r[6] = 0, r[7] = 1, r[8] = 0;  // 256
    // With the top bit set, this proves that the 32-bit field is read as unsigned.
    r[9] = 0x80, r[10] = 0, r[11] = 0, r[12] = 0;
    putBE16(r, 13, 0x0100);
    putBE16(r, 15, 0x0040);
    putBE16(r, 17, 0x8000);
    AALTWARecord rec{};
    ASSERT_TRUE(readTWAReport(r.data(), r.size(), rec));
    EXPECT_EQ(rec.first, 256u);
    EXPECT_EQ(rec.second, 0x80000000u);
    EXPECT_FLOAT_EQ(rec.third, 1.0f);
    EXPECT_FLOAT_EQ(rec.preLimiterLongTermSplEstimate, 0.25f);
    EXPECT_FLOAT_EQ(rec.longTermAverageSplEstimate, 128.0f);
    EXPECT_FALSE(readTWAReport(r.data(), 18, rec));
}

struct LinkCase {
    const char* name;
    uint16_t count;
    size_t length;
    LinkQualityRead result;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
class RecordsLinkQuality : public ::testing::TestWithParam<LinkCase> {};
TEST_P(RecordsLinkQuality, CountIsCheckedAgainst256AndTheReport) {
    const auto& c = GetParam();
    // The buffer holds at least 14 bytes so that the header writes below stay in bounds for the
    // 13-byte case; the reader is still given c.length.
    Bytes r = tolvane(0x0F50, std::max<size_t>(c.length, 14));
    r[5] = 0x42;
    putBE16(r, 6, 0x1234);
    // This field becomes a float without scaling, 65534.0, unlike the divided ones in the other
    // reports.
    putBE16(r, 8, 0xFFFE);
    putBE16(r, 10, 0x0102);
    putBE16(r, 12, c.count);
    for (size_t i = 14; i < r.size(); ++i) r[i] = static_cast<uint8_t>(i);
    LinkQualityRecord rec;
    // A non-zero fill tells an untouched record from a cleared one, and shows on success that the
    // places after the data were really zeroed.
    std::memset(&rec, 0xAB, sizeof rec);
    EXPECT_EQ(readLinkQuality(r.data(), c.length, rec), c.result);
    if (c.result != LinkQualityRead::Ok) {
        EXPECT_EQ(rec.first, 0xAB);  // untouched
        return;
    }
    EXPECT_EQ(rec.first, 0x42);
    EXPECT_EQ(rec.second, 0x1234);
    EXPECT_FLOAT_EQ(rec.value, 65534.0f);
    EXPECT_EQ(rec.third, 0x0102);
    EXPECT_EQ(rec.count, c.count);
    // Data starts at byte 14 and the pattern wraps at 256, so data[242] is expected to be 0 again.
    for (size_t i = 0; i < c.count; ++i) ASSERT_EQ(rec.data[i], static_cast<uint8_t>(14 + i));
    for (size_t i = c.count; i < 256; ++i) ASSERT_EQ(rec.data[i], 0);
    EXPECT_EQ(rec.reserved[0], 0);
}
// The data must end within the report: 14 + 50 = 64 fits, 14 + 60 = 74 does not. Count 257 would
// fit in 400 bytes (14 + 257 = 271) and is still refused, because the record holds 256.
INSTANTIATE_TEST_SUITE_P(
    RecordsCases, RecordsLinkQuality,
    ::testing::Values(LinkCase{"Full256", 256, 270, LinkQualityRead::Ok},
                      LinkCase{"Count257", 257, 400, LinkQualityRead::TooManyBytes},
                      LinkCase{"CountBeyondReport", 60, 64, LinkQualityRead::TooManyBytes},
                      LinkCase{"CountToReportEnd", 50, 64, LinkQualityRead::Ok},
                      LinkCase{"NoData", 0, 14, LinkQualityRead::Ok},
                      LinkCase{"NoCount", 0, 13, LinkQualityRead::Short}),
    [](const auto& info) { return std::string(info.param.name); });

// A report of 65 bytes keeps its true length but none of its bytes, not even the first 64, so
// length has to be checked before data is used.
TEST(RecordsHidPipeEvent, BytesOnlyUpTo64) {
    Bytes r(65, 0x5A);
    auto big = makeHIDPipeEventRecord(r.data(), r.size());
    EXPECT_EQ(big.length, 65u);
    EXPECT_EQ(big.kind, 1);
    for (uint8_t b : big.data) ASSERT_EQ(b, 0);
    auto fits = makeHIDPipeEventRecord(r.data(), 64);
    EXPECT_EQ(fits.length, 64u);
    for (uint8_t b : fits.data) ASSERT_EQ(b, 0x5A);
}

}  // namespace events_records_test
