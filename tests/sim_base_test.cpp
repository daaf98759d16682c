// The test host's simulated base station: its own codec, fragments, input
// pump and answers, driven with hand-built output fragments.
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "sim/input_pump.h"
#include "sim/sim_base.h"
#include "sim/sim_zt.h"

namespace zt = sim::zt;
using namespace std::chrono_literals;
using dm::Clock;
using dm::Millis;

namespace {

// Parses tokens split by white space, so the expected bytes in the tests can be written as "10 06
// 00". Reading stops at the first token that is not hex, and whatever follows it is dropped
// without an error. A token above FF keeps its low byte.
zt::Bytes hex(const std::string& text) {
    std::istringstream in(text);
    zt::Bytes out;
    unsigned v;
    while (in >> std::hex >> v) out.push_back(static_cast<uint8_t>(v));
    return out;
}

// Route and kind default to the root and KindType1, so a test names them just where they matter.
// The elements stay unencoded here; zt::encode or encoded() turns them into bytes later.
zt::Packet packet(uint8_t type, std::vector<zt::Element> elements, zt::Route route = zt::kRoot,
                  uint8_t kind = zt::KindType1) {
    zt::Packet p;
    p.kind = kind;
    p.type = type;
    p.route = route;
    p.elements = std::move(elements);
    return p;
}

// Gives the payload alone, with no header, address or type, to compare with what decode() hands
// back.
zt::Bytes encoded(const std::vector<zt::Element>& elements) {
    zt::Bytes out;
    for (const auto& e : elements) e.appendTo(out);
    return out;
}

// Writes a packet the way the plug-in's transport does: full-length output reports.
void writeRequest(sim::TestDevice& device, const zt::Bytes& bytes) {
    IReport* report = device.attributes->createReport(HID_REPORT_OUTPUT);
    uint8_t id = 0;
    // The report id is looked up from the usage, not assumed, so this works for a device made with
    // another id. The ASSERT macros in this function leave just the helper; the calling test runs
    // on and fails at its next check.
    ASSERT_EQ(report->findReportId(0xFFA2, 0xBE, &id), 0);
    // The fragments are padded to the device's own output length, because the base counts a
    // shorter report as a fragment error.
    for (auto& f : zt::fragment(bytes, id, device.hid->caps.outputReportLength))
        ASSERT_EQ(report->writeReport(f.data(), static_cast<uint32_t>(f.size())), 0);
    report->release();
}

void writeRequest(sim::TestDevice& device, const zt::Packet& p) { writeRequest(device, zt::encode(p)); }

// Sends the reports exactly as given, with no cutting or padding, and ignores the results of the
// writes, unlike writeRequest. It serves the tests that need malformed or oddly ordered output.
void writeReports(sim::TestDevice& device, const std::vector<zt::Bytes>& reports) {
    IReport* report = device.attributes->createReport(HID_REPORT_OUTPUT);
    for (const auto& r : reports) report->writeReport(r.data(), static_cast<uint32_t>(r.size()));
    report->release();
}

// The host's side of the input reports: joins them with the sim's own reassembler.
class Collector {
public:
    // One joined packet, with the thread that delivered its last fragment and the time it was
    // complete. The tests use the thread to show that answers come from elsewhere, and the time to
    // check delays.
    struct Received {
        zt::Bytes bytes;  // joined chunks, fill included
        std::thread::id thread;
        Clock::time_point at;
        // The joined bytes still carry the zero fill of the last report; decode() goes by the
        // length in the header and leaves the fill out. The result is empty when the bytes are no
        // valid packet.
        std::optional<zt::Decoded> decoded() const { return zt::decode(bytes); }
    };

    // The returned function keeps a pointer to this collector, so the collector must outlive
    // whatever calls it.
    sim::InputPump::Sink sink() {
        return [this](const uint8_t* r, uint32_t n) { add(r, n); };
    }

    // Waits for at least n packets and returns false if they do not come in time. It cannot show
    // that no more will follow; a test that needs an exact count waits for the base to go idle
    // first.
    bool waitPackets(size_t n, Millis timeout = 5000ms) {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, timeout, [&] { return packets_.size() >= n; });
    }
    // Returns a copy taken under the lock, so a test can look through it while the pump thread
    // goes on adding.
    std::vector<Received> packets() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return packets_;
    }
    std::vector<zt::Bytes> reports() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return reports_;
    }
    size_t errors() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return errors_;
    }

private:
    // Runs on the pump's thread while the test thread reads the results, hence the lock over the
    // whole body. The raw report is stored before joining, so a report the joiner refuses still
    // shows up in reports().
    void add(const uint8_t* r, uint32_t n) {
        std::lock_guard<std::mutex> lock(mutex_);
        reports_.emplace_back(r, r + n);
        auto status = joiner_.add(r, n);
        if (status == zt::Reassembler::Status::Error) ++errors_;
        if (status == zt::Reassembler::Status::Complete) {
            // The joined bytes are copied out at once, because the same joiner is used for the
            // next packet.
            packets_.push_back({joiner_.packet(), std::this_thread::get_id(), Clock::now()});
            cv_.notify_all();
        }
    }

    // Guards the joiner, both lists and the error count. It is mutable so that the const readers
    // can lock it.
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    zt::Reassembler joiner_;
    std::vector<zt::Bytes> reports_;
    std::vector<Received> packets_;
    size_t errors_ = 0;
};

// The packet bytes a reply starts with (the rest is fill).
zt::Bytes head(const zt::Bytes& bytes, size_t n) { return zt::Bytes(bytes.begin(), bytes.begin() + std::min(n, bytes.size())); }

// The collector outlives the base, whose pump may still be delivering to it.
struct Attached {
    Collector in;
    // Members are destroyed in reverse order: the base goes first, then the device it was built
    // on, then the collector. Changing the order of the declarations would leave the base with a
    // dead device or sink.
    std::shared_ptr<sim::TestDevice> device = sim::makeZtDevice();
    sim::SimBase base{*device};
    // Connecting comes last, in the body, when the collector and the base are both fully built.
    Attached() { base.connect(in.sink()); }
};

}  // namespace

// ---- codec ----

struct WireCase {
    const char* name;
    zt::Packet packet;
    const char* bytes;
};
// GoogleTest finds this by the parameter's type and prints the case name in failures instead of a
// dump of the object's bytes. The other case types below have one for the same reason.
void PrintTo(const WireCase& c, std::ostream* os) { *os << c.name; }

class SimZtWire : public testing::TestWithParam<WireCase> {};

// Checks both directions against fixed bytes, so an error made alike in encode() and decode()
// cannot cancel out.
TEST_P(SimZtWire, EncodesToTheFormatsBytesAndDecodesBack) {
    const auto& c = GetParam();
    const zt::Bytes wire = hex(c.bytes);
    EXPECT_EQ(zt::encode(c.packet), wire);

    auto d = zt::decode(wire);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind, c.packet.kind);
    EXPECT_EQ(d->type, c.packet.type);
    EXPECT_EQ(d->route, c.packet.route);
    // The length leaves out the two header bytes that hold kind and length. For "10 06 00 00 00 02
    // 0F 16", 8 bytes in all, it is 6.
    EXPECT_EQ(d->length, wire.size() - 2);
    EXPECT_EQ(d->payload, encoded(c.packet.elements));
}

// The high nibble of the first byte is the kind, and the twelve bits after it are the length.
// Kinds 1 and 3 then have four address bytes, with the type in the low nibble of the fourth: route
// 21 30 00 and type 0A give "21 30 00 0A". KindType2 has two bytes there, so the same event is two
// bytes shorter, with length 4 instead of 6.
INSTANTIATE_TEST_SUITE_P(
    Examples, SimZtWire,
    testing::Values(WireCase{"GetSettingVoipRing", packet(zt::GetSetting, {zt::u16(0x0F16)}), "10 06 00 00 00 02 0F 16"},
                    WireCase{"HostVersion", packet(zt::HostVersion, {zt::u8(1), zt::u8(2), zt::u8(0)}),
                             "10 07 00 00 00 01 01 02 00"},
                    WireCase{"CloseSessionToRoute", packet(zt::CloseSession, {}, {0x21, 0, 0, 0}), "10 04 21 00 00 0B"},
                    WireCase{"SettingSuccess", packet(zt::SettingSuccess, {zt::u16(0x0F16), zt::u8(5)}),
                             "10 07 00 00 00 03 0F 16 05"},
                    WireCase{"EventFromConnectedRoute", packet(zt::Event, {zt::u16(0x0A0F)}, {0x21, 0x30, 0, 0}),
                             "10 06 21 30 00 0A 0A 0F"},
                    WireCase{"FileTransferReset", packet(1, {zt::u16(0x0008)}, zt::kRoot, zt::KindFileTransfer),
                             "30 06 00 00 00 01 00 08"},
                    WireCase{"KindTwoEvent", packet(zt::Event, {zt::u16(0x0A0F)}, zt::kRoot, zt::KindType2),
                             "20 04 00 0A 0A 0F"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ElementCase {
    const char* name;
    zt::Element element;
    const char* bytes;
};
void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.name; }

class SimZtElement : public testing::TestWithParam<ElementCase> {};

TEST_P(SimZtElement, WritesBigEndianWithSizeToMatch) {
    zt::Bytes out;
    GetParam().element.appendTo(out);
    EXPECT_EQ(out, hex(GetParam().bytes));
    // size() and appendTo() must agree, since a size that differs from the bytes written would
    // make a length worked out from it wrong.
    EXPECT_EQ(GetParam().element.size(), out.size());
}

// Lists and strings start with a two-byte count of units, not of bytes: "AB" has count 2 and four
// bytes of text. A string takes two bytes for each character, and a character with its top bit set
// is sign-extended, so E9 becomes FF E9.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SimZtElement,
    testing::Values(ElementCase{"U32", zt::u32(0x01020304), "01 02 03 04"},
                    ElementCase{"U16List", zt::u16s({0x0102, 0x0304}), "00 02 01 02 03 04"},
                    ElementCase{"String", zt::string("AB"), "00 02 00 41 00 42"},
                    ElementCase{"StringHighCharacterSignExtended", zt::string("\xE9"), "00 01 FF E9"},
                    ElementCase{"NegativeI16", zt::i16(-2), "FF FE"},
                    ElementCase{"NegativeI8", zt::i8(-1), "FF"},
                    ElementCase{"BoolTrue", zt::boolean(true), "01"},
                    ElementCase{"ByteList", zt::bytes({0xAA}), "00 01 AA"},
                    ElementCase{"U64", zt::u64(0x0102030405060708ull), "01 02 03 04 05 06 07 08"}),
    [](const auto& info) { return std::string(info.param.name); });

// The reader drops the high byte of each unit, so the sign-extended FF E9 and the plain 00 E9 both
// give back the one character E9.
TEST(SimZtReader, ReadsStringsByTheLowByteOfEachUnit) {
    for (const char* wire : {"00 01 FF E9", "00 01 00 E9"}) {
        zt::Bytes b = hex(wire);
        EXPECT_EQ(zt::Reader(b).string(), std::string("\xE9")) << wire;
    }
    zt::Bytes long300;
    zt::string(std::string(300, 'x')).appendTo(long300);
    // 300 is 0x012C, so this length needs both count bytes; a reader that took just the low one
    // would see 44.
    EXPECT_EQ(head(long300, 2), hex("01 2C"));
    EXPECT_EQ(zt::Reader(long300).string(), std::string(300, 'x'));
}

// The count says 3 but two bytes follow. A byte list would need three and the two-byte lists six,
// so each read fails. The position must then stay before the count, which the next two u16 reads
// prove by returning 3 and 0xAABB.
TEST(SimZtReader, RefusesCountsBeyondTheBytesAndConsumesNothing) {
    zt::Bytes b = hex("00 03 AA BB");
    zt::Reader r(b);
    EXPECT_FALSE(r.bytes());
    EXPECT_FALSE(r.u16s());
    EXPECT_FALSE(r.string());
    EXPECT_EQ(r.u16(), 3);  // the count is still there
    EXPECT_EQ(r.u16(), 0xAABB);
    // Both values have been read and the input is used up, so even a single byte is refused.
    EXPECT_FALSE(r.u8());

    zt::Bytes one = hex("0F");
    EXPECT_FALSE(zt::Reader(one).u16());
    EXPECT_EQ(zt::Reader(one).u8(), 0x0F);
}

// In turn: an unknown kind 4; a header with nothing behind it; length 2 with one byte present;
// length 7 with six present; and length 3, which cannot hold the four address bytes of kind 1.
TEST(SimZtDecode, RefusesShortUnknownAndOverlongPackets) {
    for (const char* wire : {"40 00 00", "10 06", "20 02 07", "10 07 00 00 00 03 0F 16", "10 03 00 00 00", ""}) {
        EXPECT_FALSE(zt::decode(hex(wire))) << wire;
    }
}

TEST(SimZtDecode, IgnoresFillAfterTheLength) {
    auto d = zt::decode(hex("10 07 00 00 00 03 0F 16 05 00 00 00"));
    ASSERT_TRUE(d);
    // The length is 7: four address bytes and these three. The three zeros behind them are report
    // fill and must not reach the payload.
    EXPECT_EQ(d->payload, hex("0F 16 05"));
    EXPECT_EQ(d->firstU16(), 0x0F16);
    // The low nibble of the fourth address byte is the type, not route.
    auto t = zt::decode(hex("10 06 21 30 00 0A 0A 0F"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->route, (zt::Route{0x21, 0x30, 0, 0}));
}

TEST(SimZtEncode, RefusesPacketsBeyondTheFormat) {
    // 4 address bytes + 2 count bytes + n: L = 4095 is the most.
    EXPECT_EQ(zt::encode(packet(zt::Event, {zt::bytes(zt::Bytes(4089))})).size(), 4097u);
    // One byte more gives 4 + 2 + 4090 = 4096, which is 0x1000 and does not fit the twelve length
    // bits.
    EXPECT_THROW(zt::encode(packet(zt::Event, {zt::bytes(zt::Bytes(4090))})), std::length_error);
    zt::Bytes out;
    // This is a limit of the list itself, whatever packet it goes into: the two-byte count ends at
    // 65535.
    EXPECT_THROW(zt::bytes(zt::Bytes(65536)).appendTo(out), std::length_error);
}

// A route has seven nibbles, because the eighth place belongs to the type. Shifting 1 2 3 4 5 6 7
// gives 0 1 2 3 4 5 6: the last nibble falls off and the place of the type stays zero.
TEST(SimZtRoute, ShiftsRightOneNibble) {
    EXPECT_EQ(zt::shiftRight({0x21, 0, 0, 0}), (zt::Route{0x02, 0x10, 0, 0}));
    EXPECT_EQ(zt::shiftRight({0x12, 0x34, 0x56, 0x70}), (zt::Route{0x01, 0x23, 0x45, 0x60}));
}

// ---- fragments ----

TEST(SimZtFragment, CutsIntoFullReportsWithNumberAndCount) {
    auto one = zt::fragment(zt::Bytes(61, 0xAB), 9, 64);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(head(one[0], 3), hex("09 01 01"));

    auto two = zt::fragment(zt::Bytes(62, 0xAB), 9, 64);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(head(two[0], 3), hex("09 01 02"));
    zt::Bytes second = hex("09 02 02 AB");
    second.resize(64, 0);
    EXPECT_EQ(two[1], second);

    // An empty packet still makes one report, numbered 1 of 1, with nothing but fill behind the
    // prefix.
    auto empty = zt::fragment({}, 9, 64);
    ASSERT_EQ(empty.size(), 1u);
    zt::Bytes zeros = hex("09 01 01");
    zeros.resize(64, 0);
    EXPECT_EQ(empty[0], zeros);

    // With padding off, the last report ends at the last packet byte: three prefix bytes and the
    // one left over.
    auto unpadded = zt::fragment(zt::Bytes(62, 0xAB), 9, 64, false);
    EXPECT_EQ(unpadded[1], hex("09 02 02 AB"));
}

// A length of 3 is all prefix and has no room for data. With length 4 each report carries one
// byte, so 255 bytes make 255 fragments, the most a one-byte count can state, and 256 bytes are
// refused.
TEST(SimZtFragment, RefusesReportsWithoutRoomAndTooManyFragments) {
    EXPECT_THROW(zt::fragment(zt::Bytes(1), 9, 3), std::invalid_argument);
    EXPECT_EQ(zt::fragment(zt::Bytes(255), 9, 4).size(), 255u);
    EXPECT_THROW(zt::fragment(zt::Bytes(256), 9, 4), std::invalid_argument);
}

// The 150 bytes are cut into 61, 61 and 28. Each byte differs from its neighbours, so chunks
// joined in the wrong order would show.
TEST(SimZtReassembler, JoinsFragmentsInOrder) {
    zt::Bytes bytes(150);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
    auto reports = zt::fragment(bytes, 9, 64);
    ASSERT_EQ(reports.size(), 3u);
    zt::Reassembler r;
    EXPECT_EQ(r.add(reports[0]), zt::Reassembler::Status::Incomplete);
    EXPECT_EQ(r.add(reports[1]), zt::Reassembler::Status::Incomplete);
    EXPECT_EQ(r.add(reports[2]), zt::Reassembler::Status::Complete);
    EXPECT_EQ(head(r.packet(), 150), bytes);
    // The joiner cannot tell fill from data, so it hands back three whole chunks, 183 bytes, of
    // which the last 33 are fill. Dropping them is left to decode().
    EXPECT_EQ(r.packet().size(), 3u * 61);
}

// Reports to add in order. The last one must be refused; what the earlier ones return is not
// checked.
struct SequenceCase {
    const char* name;
    std::vector<const char*> reports;
};
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class SimZtReassemblerRefuses : public testing::TestWithParam<SequenceCase> {};

TEST_P(SimZtReassemblerRefuses, MalformedSequences) {
    zt::Reassembler r;
    zt::Reassembler::Status last = zt::Reassembler::Status::Incomplete;
    for (const char* report : GetParam().reports) last = r.add(hex(report));
    EXPECT_EQ(last, zt::Reassembler::Status::Error);
    // Whatever came before, a fresh packet still joins.
    EXPECT_EQ(r.add(hex("09 01 01 AA")), zt::Reassembler::Status::Complete);
    EXPECT_EQ(r.packet(), hex("AA"));
}

// Fragments are numbered from 1, must follow one another and must repeat the same count. "09 01"
// lacks the count byte, so it is refused before there is anything to compare.
INSTANTIATE_TEST_SUITE_P(
    Sequences, SimZtReassemblerRefuses,
    testing::Values(SequenceCase{"NoFirstFragment", {"09 02 02 AA"}},
                    SequenceCase{"Gap", {"09 01 03 AA", "09 03 03 BB"}},
                    SequenceCase{"CountChanges", {"09 01 03 AA", "09 02 02 BB"}},
                    SequenceCase{"ShortReport", {"09 01"}},
                    SequenceCase{"NumberZero", {"09 00 00 AA"}},
                    SequenceCase{"NumberAboveCount", {"09 03 02 AA"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A fragment numbered 1 starts a new packet even when another is half joined. That is not an Error
// status, since the new packet is good; the loss shows up in abandoned() alone.
TEST(SimZtReassembler, NewFirstFragmentAbandonsThePacketInProgress) {
    zt::Reassembler r;
    EXPECT_EQ(r.add(hex("09 01 02 AA")), zt::Reassembler::Status::Incomplete);
    EXPECT_EQ(r.add(hex("09 01 01 BB")), zt::Reassembler::Status::Complete);
    EXPECT_EQ(r.packet(), hex("BB"));
    EXPECT_EQ(r.abandoned(), 1u);
}

// ---- input pump ----

TEST(InputPump, DeliversInOrderOnItsOwnThread) {
    // What the sink uses is declared before the pump, so it is still there while the pump is being
    // destroyed.
    std::mutex m;
    std::vector<zt::Bytes> got;
    std::set<std::thread::id> threads;
    sim::InputPump pump([&](const uint8_t* r, uint32_t n) {
        std::lock_guard<std::mutex> lock(m);
        got.emplace_back(r, r + n);
        threads.insert(std::this_thread::get_id());
    });
    pump.push(hex("01"));
    // A group of two is pushed in one call, yet it reaches the sink as two reports and counts as
    // two in delivered().
    pump.push({hex("02"), hex("03 03")});
    pump.push(hex("04"));
    // Once the pump is idle the sink is no longer running, so the checks below read the results
    // without the lock.
    ASSERT_TRUE(pump.waitIdle());
    EXPECT_EQ(got, (std::vector<zt::Bytes>{hex("01"), hex("02"), hex("03 03"), hex("04")}));
    EXPECT_EQ(pump.delivered(), 4u);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

TEST(InputPump, DelayedReportsWaitTheirTurnAndAreOvertaken) {
    std::mutex m;
    std::vector<std::pair<uint8_t, Clock::time_point>> got;
    sim::InputPump pump([&](const uint8_t* r, uint32_t) {
        std::lock_guard<std::mutex> lock(m);
        got.emplace_back(r[0], Clock::now());
    });
    // Taken before the push, so the measured time includes the full delay and cannot come out
    // shorter because of a slow test thread.
    const auto start = Clock::now();
    // A delay holds back this report and not the queue behind it: 0B, pushed later without a
    // delay, is delivered first. waitIdle() waits for the delayed report too.
    pump.push(hex("0A"), 300ms);
    pump.push(hex("0B"));
    ASSERT_TRUE(pump.waitIdle());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, 0x0B);
    EXPECT_EQ(got[1].first, 0x0A);
    EXPECT_GE(got[1].second - start, 300ms);  // never early
}

// Forces the awkward moment instead of hoping for it. The sink stops inside the first report of
// the group until the test has pushed 04, so 04 is queued while 02 and 03 are still to come, and
// it must end up behind them.
TEST(InputPump, GroupIsNotSplitByALaterPush) {
    std::promise<void> started, pushed;
    auto pushedFuture = pushed.get_future().share();
    std::vector<uint8_t> got;  // written on the pump thread only until idle
    sim::InputPump pump([&](const uint8_t* r, uint32_t) {
        got.push_back(r[0]);
        // Just the first report takes part in the handshake. This branch must run once, because
        // setting the same promise a second time throws.
        if (r[0] == 1) {
            started.set_value();
            pushedFuture.wait();
        }
    });
    pump.push({hex("01"), hex("02"), hex("03")});
    // Without this wait, 04 could be pushed before the pump had begun the group, and the test
    // would not cover the case it is about.
    started.get_future().wait();
    pump.push(hex("04"));
    pushed.set_value();
    ASSERT_TRUE(pump.waitIdle());
    EXPECT_EQ(got, (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(InputPump, SurvivesAThrowingSinkAndDropsPendingReportsOnDestruction) {
    // Declared outside the block so that it can be read after the pump is gone. It is atomic
    // because the sink counts on the pump's thread.
    std::atomic<int> calls{0};
    {
        sim::InputPump pump([&](const uint8_t* r, uint32_t) {
            ++calls;
            if (r[0] == 1) throw std::runtime_error("sink");
        });
        pump.push(hex("01"));
        pump.push(hex("02"));
        ASSERT_TRUE(pump.waitIdle());
        // The exception is caught and counted on the pump's thread. Escaping from there, it would
        // end the whole process, and 02 would not be delivered.
        EXPECT_EQ(pump.sinkExceptions(), 1u);
        pump.push(hex("03"), std::chrono::hours(1));
        EXPECT_EQ(pump.pending(), 1u);
        // A report that is not yet due still counts as work, so the pump is not idle and the wait
        // runs out.
        EXPECT_FALSE(pump.waitIdle(10ms));
    }  // does not wait for the hour
    // 01 and 02 were delivered; 03 was dropped with the pump.
    EXPECT_EQ(calls.load(), 2);
}

// ---- the base station ----

TEST(SimBase, ZtDeviceDeclaresTheZtReportAndAPlainDeviceIsRefused) {
    // The id and the two lengths are all different, so a base that mixed up input and output
    // lengths would fail here.
    sim::ZtDeviceOptions options;
    options.reportId = 0x21;
    options.inputLength = 32;
    options.outputLength = 48;
    auto device = sim::makeZtDevice(options);
    EXPECT_TRUE(device->attributes->hasUsage(0xFFA2, 0xBE));
    EXPECT_TRUE(device->attributes->hasValueUsage(0xFFA2, 0xBE, HID_REPORT_OUTPUT));
    sim::SimBase base(*device);
    EXPECT_EQ(base.outputReportId(), 0x21);
    EXPECT_EQ(base.inputReportId(), 0x21);
    EXPECT_EQ(base.inputLength(), 32);
    EXPECT_EQ(base.outputLength(), 48);

    sim::TestDevice plain;
    EXPECT_THROW(sim::SimBase{plain}, std::invalid_argument);
}

TEST(SimBase, AnswersNegotiationWithVersionThenMetadataFromItsOwnThread) {
    Attached t;
    t.base.root().setSetting(0x0F16, {zt::u8(2)});
    t.base.root().setCommand(0x0F16);
    // The lists given here are sent as they are. 0x0001 appears among the commands though no such
    // command was set.
    t.base.root().setMetadata({{0x0001, 0x0F16}, {0x0F16}, {0x0050}, {7}});

    writeRequest(*t.device, packet(zt::HostVersion, {zt::u8(1), zt::u8(2), zt::u8(0)}));
    ASSERT_TRUE(t.in.waitPackets(2));
    auto got = t.in.packets();
    // Length 6 is four address bytes and the two version bytes. The version reply must come before
    // the metadata.
    EXPECT_EQ(head(got[0].bytes, 8), hex("10 06 00 00 00 08 01 02"));
    EXPECT_NE(got[0].thread, std::this_thread::get_id());

    auto meta = got[1].decoded();
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->type, zt::Metadata);
    // The metadata payload is four lists in a fixed order, with nothing to name them. The reader
    // has to take them in this order, and the last holds single bytes, not two-byte values.
    zt::Reader r(meta->payload);
    EXPECT_EQ(r.u16s(), (std::vector<uint16_t>{0x0001, 0x0F16}));  // commands
    EXPECT_EQ(r.u16s(), (std::vector<uint16_t>{0x0F16}));          // settings
    EXPECT_EQ(r.u16s(), (std::vector<uint16_t>{0x0050}));          // events
    EXPECT_EQ(r.bytes(), zt::Bytes{7});

    auto requests = t.base.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].bytes, hex("10 07 00 00 00 01 01 02 00"));
    // A version request carries no identifier. Its payload starts with 01 02, which must not be
    // taken for one.
    EXPECT_FALSE(requests[0].id());
    EXPECT_EQ(t.base.fragmentErrors(), 0u);
}

TEST(SimBase, ListedFlagKeepsTheMetadataInStepWithTheTables) {
    Attached t;
    auto& root = t.base.root();
    root.setSetting(0x0F16, {zt::u8(1)});
    // This first puts 0x0F02 on the list, so that the later setSetting() with false has something
    // to take off. The last call for an identifier decides whether it is listed.
    root.failSetting(0x0F02, {}, true);
    root.setCommand(0x0F16);
    root.setSetting(0x0F02, {zt::bytes({0, 1})}, false);  // answered, not listed
    auto m = root.metadata();
    EXPECT_EQ(m.settings, (std::vector<uint16_t>{0x0F16}));
    EXPECT_EQ(m.commands, (std::vector<uint16_t>{0x0F16}));
}

// The gap is measured from before the request, so it is a lower bound. The Never case returns
// before atLeast is used.
struct TimingCase {
    const char* name;
    sim::MetadataTiming timing;
    Millis atLeast;  // between the request and the metadata
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class SimBaseMetadataTiming : public testing::TestWithParam<TimingCase> {};

TEST_P(SimBaseMetadataTiming, MetadataFollowsTheVersionReplyAsConfigured) {
    Attached t;
    t.base.root().setMetadataTiming(GetParam().timing, 150ms);
    const auto start = Clock::now();
    writeRequest(*t.device, packet(zt::HostVersion, {zt::u8(1), zt::u8(2), zt::u8(0)}));
    // Idle means that late metadata has been delivered too. Waiting for a number of packets
    // instead could not show that Never sends just one.
    ASSERT_TRUE(t.base.waitIdle());
    auto got = t.in.packets();
    if (GetParam().timing == sim::MetadataTiming::Never) {
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].decoded()->type, zt::DeviceVersion);
        return;
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].decoded()->type, zt::DeviceVersion);
    EXPECT_EQ(got[1].decoded()->type, zt::Metadata);
    EXPECT_GE(got[1].at - start, GetParam().atLeast);
}

INSTANTIATE_TEST_SUITE_P(Timings, SimBaseMetadataTiming,
                         testing::Values(TimingCase{"AtOnce", sim::MetadataTiming::AtOnce, sim::kAtOnceGap},
                                         TimingCase{"BackToBack", sim::MetadataTiming::BackToBack, 0ms},
                                         TimingCase{"Late", sim::MetadataTiming::Late, 150ms},
                                         TimingCase{"Never", sim::MetadataTiming::Never, 0ms}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimBase, SilentOrChoosyVersionRepliesAsConfigured) {
    // Metadata hangs on the version reply: with the reply turned off, nothing at all is sent.
    Attached t;
    t.base.root().ignoreVersionRequests();
    writeRequest(*t.device, packet(zt::HostVersion, {zt::u8(1), zt::u8(2), zt::u8(0)}));
    ASSERT_TRUE(t.base.waitIdle());
    EXPECT_TRUE(t.in.packets().empty());  // no metadata either

    // Setting a version turns the replies back on. Metadata is then switched off, so that the
    // version reply is the one packet to expect.
    t.base.root().setVersion(3, 5);
    t.base.root().setMetadataTiming(sim::MetadataTiming::Never);
    writeRequest(*t.device, packet(zt::HostVersion, {zt::u8(1), zt::u8(2), zt::u8(0)}));
    ASSERT_TRUE(t.in.waitPackets(1));
    EXPECT_EQ(head(t.in.packets()[0].bytes, 8), hex("10 06 00 00 00 08 03 05"));
}

// The node is prepared by setUp, gets one request and must give exactly this reply. The reply is
// written without the fill that follows it in the report.
struct AnswerCase {
    const char* name;
    std::function<void(sim::Node&)> setUp;
    zt::Packet request;
    const char* reply;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class SimBaseAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(SimBaseAnswers, FromItsTables) {
    Attached t;
    GetParam().setUp(t.base.root());
    writeRequest(*t.device, GetParam().request);
    ASSERT_TRUE(t.in.waitPackets(1));
    // The first wait shows that an answer came; this one lets a wrong second answer arrive before
    // the packets are counted.
    ASSERT_TRUE(t.base.waitIdle());
    auto got = t.in.packets();
    ASSERT_EQ(got.size(), 1u);
    const zt::Bytes want = hex(GetParam().reply);
    EXPECT_EQ(head(got[0].bytes, want.size()), want);
    // head() cuts off whatever follows the expected bytes, so it would hide extra data. The length
    // in the header shows it.
    EXPECT_EQ(got[0].decoded()->length, want.size() - 2);  // nothing beyond the reply
    ASSERT_EQ(t.base.requests().size(), 1u);
    // The base records the request without the fill of the 64-byte report it came in.
    EXPECT_EQ(t.base.requests()[0].bytes, zt::encode(GetParam().request));
}

// A reply repeats the identifier of its request; type 3 or 4 answers a setting and 6 or 7 a
// command, for success and exception. The list {0, 1, 0} makes the length 4 + 2 + 2 + 3 = 11, or
// 0B. A setting the node does not know gets an exception, not silence. A file transfer open is
// answered without any set-up.
INSTANTIATE_TEST_SUITE_P(
    Requests, SimBaseAnswers,
    testing::Values(
        AnswerCase{"SettingSuccess", [](sim::Node& n) { n.setSetting(0x0F16, {zt::u8(2)}); },
                   packet(zt::GetSetting, {zt::u16(0x0F16)}), "10 07 00 00 00 03 0F 16 02"},
        AnswerCase{"LegacySettingList", [](sim::Node& n) { n.setSetting(0x0F02, {zt::bytes({0, 1, 0})}); },
                   packet(zt::GetSetting, {zt::u16(0x0F02)}), "10 0B 00 00 00 03 0F 02 00 03 00 01 00"},
        AnswerCase{"SettingException", [](sim::Node& n) { n.failSetting(0x0F16); },
                   packet(zt::GetSetting, {zt::u16(0x0F16)}), "10 06 00 00 00 04 0F 16"},
        AnswerCase{"UnknownSettingIsAnException", [](sim::Node&) {}, packet(zt::GetSetting, {zt::u16(0x1234)}),
                   "10 06 00 00 00 04 12 34"},
        AnswerCase{"CommandSuccess", [](sim::Node& n) { n.setCommand(0x0F16); },
                   packet(zt::PerformCommand, {zt::u16(0x0F16), zt::u8(1)}), "10 06 00 00 00 06 0F 16"},
        AnswerCase{"CommandSuccessWithElements", [](sim::Node& n) { n.setCommand(0x0F1A, {zt::u8(1), zt::u8(4)}); },
                   packet(zt::PerformCommand, {zt::u16(0x0F1A), zt::u8(1), zt::u8(4)}),
                   "10 08 00 00 00 06 0F 1A 01 04"},
        AnswerCase{"CommandException", [](sim::Node& n) { n.failCommand(0x0808, {zt::i64(-1)}); },
                   packet(zt::PerformCommand, {zt::u16(0x0808)}),
                   "10 0E 00 00 00 07 08 08 FF FF FF FF FF FF FF FF"},
        AnswerCase{"FileTransferOpen", [](sim::Node&) {},
                   packet(1, {zt::u16(0x0000), zt::string("a"), zt::u32(0), zt::u32(0)}, zt::kRoot,
                          zt::KindFileTransfer),
                   "30 0A 00 00 00 01 80 00 00 00 00 00"},
        AnswerCase{"FileTransferByHandler",
                   [](sim::Node& n) {
                       // A handler returns the packets to send, or nullopt for a request it does
                       // not take. Here its packet goes out in place of the built-in file transfer
                       // answer.
                       n.setHandler([](const sim::Request& r) -> std::optional<std::vector<zt::Packet>> {
                           if (r.packet.kind != zt::KindFileTransfer) return std::nullopt;
                           return std::vector<zt::Packet>{
                               packet(1, {zt::u16(0x4000), zt::u16(2)}, zt::kRoot, zt::KindFileTransfer)};
                       });
                   },
                   packet(1, {zt::u16(0x0000)}, zt::kRoot, zt::KindFileTransfer), "30 08 00 00 00 01 40 00 00 02"}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown setting on the root would get an exception, but a route with no node behind it gets
// silence. The requests are recorded all the same, which shows that they arrived and were
// understood.
TEST(SimBase, GivesNoAnswerToCloseSessionUnacknowledgedWritesAndAbsentRoutes) {
    Attached t;
    writeRequest(*t.device, packet(zt::CloseSession, {}));
    writeRequest(*t.device, packet(1, {zt::u16(0x0009), zt::u32(1), zt::u32(0), zt::u32(0)}, zt::kRoot,
                                   zt::KindFileTransfer));
    writeRequest(*t.device, packet(zt::GetSetting, {zt::u16(0x0F16)}, {0x23, 0, 0, 0}));
    ASSERT_TRUE(t.base.waitIdle());
    // Looks at raw reports instead of packets, so that even a stray fragment would be noticed.
    EXPECT_TRUE(t.in.reports().empty());
    auto requests = t.base.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].bytes, hex("10 04 00 00 00 0B"));
    EXPECT_EQ(requests[1].id(), 0x0009);
    EXPECT_EQ(requests[2].packet.route, (zt::Route{0x23, 0, 0, 0}));
}

TEST(SimBase, ConnectedNodeAnswersFromItsRouteInEitherForm) {
    Attached t;
    const zt::Route headset{0x21, 0, 0, 0};
    // Setting up a node for the route is what makes it answer; the test above shows the silence
    // without one.
    t.base.node(headset).setSetting(0x0F16, {zt::u8(1)});
    writeRequest(*t.device, packet(zt::GetSetting, {zt::u16(0x0F16)}, headset));
    ASSERT_TRUE(t.in.waitPackets(1));
    EXPECT_EQ(head(t.in.packets()[0].bytes, 9), hex("10 07 21 00 00 03 0F 16 01"));

    // The source route in the reply is now moved one nibble to the right, as in zt::shiftRight: 21
    // 00 00 becomes 02 10 00. The request still uses the unshifted route.
    t.base.node(headset).setShiftedSource(true);
    writeRequest(*t.device, packet(zt::GetSetting, {zt::u16(0x0F16)}, headset));
    ASSERT_TRUE(t.in.waitPackets(2));
    EXPECT_EQ(head(t.in.packets()[1].bytes, 9), hex("10 07 02 10 00 03 0F 16 01"));
}

TEST(SimBase, SendsEventsAndMetadataFromTheRootOrAConnectedRoute) {
    Attached t;
    t.base.node({0x21, 0x30, 0, 0}).setMetadata({{}, {0x0F16}, {}, {}});
    t.base.sendEvent(0x0200, {zt::boolean(true)});
    t.base.sendEvent(0x0A0F, {}, {0x21, 0x30, 0, 0});
    t.base.sendMetadata({0x21, 0x30, 0, 0});
    ASSERT_TRUE(t.in.waitPackets(3));
    auto got = t.in.packets();
    EXPECT_EQ(head(got[0].bytes, 9), hex("10 07 00 00 00 0A 02 00 01"));
    EXPECT_EQ(head(got[1].bytes, 8), hex("10 06 21 30 00 0A 0A 0F"));
    // Empty lists still take their two count bytes, so the length is 4 + 2 + 4 + 2 + 2 = 14, or
    // 0E.
    EXPECT_EQ(head(got[2].bytes, 15), hex("10 0E 21 30 00 09 00 00 00 01 0F 16 00 00 00"));
}

TEST(SimBase, SendsRawBytesAndReportsAsGiven) {
    Attached t;
    // These bytes are no valid packet, and they are sent regardless. They are still cut into
    // reports, so they get the prefix "09 01 01" and fill up to 64 bytes; sendReports() adds
    // neither.
    t.base.sendBytes(hex("40 00 00"));
    t.base.sendReports({hex("09 01")});
    ASSERT_TRUE(t.base.waitIdle());
    auto reports = t.in.reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(head(reports[0], 6), hex("09 01 01 40 00 00"));
    EXPECT_EQ(reports[0].size(), 64u);
    EXPECT_EQ(reports[1], hex("09 01"));
}

// ---- faults ----

struct FaultCase {
    const char* name;
    sim::FaultPlan plan;
    std::vector<zt::Element> value;  // of setting 0x0A1E
    std::function<void(const Collector&)> check;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class SimBaseFault : public testing::TestWithParam<FaultCase> {};

// The unspoiled answer when the setting holds the bytes 1, 2, 3. Its length is 4 + 2 + 2 + 3 = 11,
// or 0B, and with the two header bytes it is 13 bytes long, which is where the 13 in the cases
// below comes from.
const char* kGuidReply = "10 0B 00 00 00 03 0A 1E 00 03 01 02 03";

TEST_P(SimBaseFault, SpoilsTheAnswerAsClaimed) {
    Attached t;
    t.base.root().setSetting(0x0A1E, GetParam().value);
    t.base.root().injectFault(GetParam().plan);
    writeRequest(*t.device, packet(zt::GetSetting, {zt::u16(0x0A1E)}));
    // Several faults show as something missing, so the check must not run until nothing more can
    // come.
    ASSERT_TRUE(t.base.waitIdle());
    GetParam().check(t.in);
}

// Comparing the result with a list checks the number of packets along with their first n bytes.
std::vector<zt::Bytes> heads(const Collector& in, size_t n) {
    std::vector<zt::Bytes> out;
    for (const auto& p : in.packets()) out.push_back(head(p.bytes, n));
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SimBaseFault,
    testing::Values(
        FaultCase{"None", {}, {zt::bytes({1, 2, 3})},
                  [](const Collector& in) { EXPECT_EQ(heads(in, 13), std::vector<zt::Bytes>{hex(kGuidReply)}); }},
        FaultCase{"NoAnswer", sim::FaultPlan(sim::Fault::NoAnswer), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) { EXPECT_TRUE(in.reports().empty()); }},
        FaultCase{"WrongId", sim::FaultPlan(sim::Fault::WrongId), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      // The identifier comes back as 0x0A1F instead of 0x0A1E. The rest is intact,
                      // so the packet decodes well and a host can tell it is wrong by the
                      // identifier alone.
                      EXPECT_EQ(heads(in, 13), std::vector<zt::Bytes>{hex("10 0B 00 00 00 03 0A 1F 00 03 01 02 03")});
                  }},
        FaultCase{"Duplicate", sim::FaultPlan(sim::Fault::Duplicate), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      EXPECT_EQ(heads(in, 13), (std::vector<zt::Bytes>{hex(kGuidReply), hex(kGuidReply)}));
                  }},
        FaultCase{"EventBefore", sim::FaultPlan(sim::Fault::EventBefore), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      // The event is a packet of its own, so the answer behind it is unchanged.
                      auto got = in.packets();
                      ASSERT_EQ(got.size(), 2u);
                      EXPECT_EQ(head(got[0].bytes, 8), hex("10 06 00 00 00 0A 0A 0F"));
                      EXPECT_EQ(head(got[1].bytes, 13), hex(kGuidReply));
                  }},
        FaultCase{"EventAfter", sim::FaultPlan(sim::Fault::EventAfter), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      auto got = in.packets();
                      ASSERT_EQ(got.size(), 2u);
                      EXPECT_EQ(head(got[0].bytes, 13), hex(kGuidReply));
                      EXPECT_EQ(head(got[1].bytes, 8), hex("10 06 00 00 00 0A 0A 0F"));
                  }},
        FaultCase{"IncompleteFragments", sim::FaultPlan(sim::Fault::IncompleteFragments), {zt::bytes(zt::Bytes(100, 7))},
                  [](const Collector& in) {
                      auto reports = in.reports();
                      // 61 and 49 bytes fill two reports, yet the prefix announces three. The
                      // joiner keeps waiting, so this shows as a missing packet and not as an
                      // error.
                      ASSERT_EQ(reports.size(), 2u);  // 110 packet bytes in 61-byte chunks
                      EXPECT_EQ(head(reports[0], 3), hex("09 01 03"));
                      EXPECT_EQ(head(reports[1], 3), hex("09 02 03"));
                      EXPECT_TRUE(in.packets().empty());
                  }},
        FaultCase{"ShortReports", sim::FaultPlan(sim::Fault::ShortReports), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      // The report ends before the fragment count, so the joiner refuses it.
                      EXPECT_EQ(in.reports(), std::vector<zt::Bytes>{hex("09 01")});
                      EXPECT_TRUE(in.packets().empty());
                  }},
        FaultCase{"Truncated", sim::FaultPlan(sim::Fault::Truncated), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      // The last byte, 03, is cut off and the report is left without fill. With
                      // fill, a zero would take its place, the length would fit again and the
                      // packet would decode with a wrong value.
                      EXPECT_EQ(in.reports(), std::vector<zt::Bytes>{hex("09 01 01 10 0B 00 00 00 03 0A 1E 00 03 01 02")});
                      ASSERT_EQ(in.packets().size(), 1u);
                      EXPECT_FALSE(in.packets()[0].decoded());  // L is one byte beyond
                  }},
        FaultCase{"Garbage", sim::FaultPlan(sim::Fault::Garbage), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      ASSERT_EQ(in.packets().size(), 1u);
                      // The fragment itself is sound, so the packet joins; it is the unknown kind
                      // 0xF that makes decode() refuse it.
                      EXPECT_EQ(in.packets()[0].bytes[0] >> 4, 0xF);
                      EXPECT_FALSE(in.packets()[0].decoded());
                  }},
        FaultCase{"OversizedListCount", sim::FaultPlan(sim::Fault::OversizedCount), {zt::u8(4), zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      ASSERT_EQ(in.packets().size(), 1u);
                      // The list's count becomes FFFF while the packet's own length, 4 + 2 + 1 + 2
                      // + 3 = 12, stays right. The packet therefore decodes, and the damage
                      // appears when the list is read.
                      EXPECT_EQ(head(in.packets()[0].bytes, 14), hex("10 0C 00 00 00 03 0A 1E 04 FF FF 01 02 03"));
                      auto d = in.packets()[0].decoded();
                      ASSERT_TRUE(d);
                      // Starts at the count, behind the two identifier bytes and the single 04.
                      zt::Reader r(d->payload, 3);
                      EXPECT_FALSE(r.bytes());
                  }},
        FaultCase{"OversizedLength", sim::FaultPlan(sim::Fault::OversizedCount), {zt::u8(4)},
                  [](const Collector& in) {
                      ASSERT_EQ(in.packets().size(), 1u);
                      // This value has no list whose count could be spoiled, so the packet length
                      // is raised to its maximum instead, 0xFFF or 4095, far more than one report
                      // holds.
                      EXPECT_EQ(head(in.packets()[0].bytes, 9), hex("1F FF 00 00 00 03 0A 1E 04"));
                      EXPECT_FALSE(in.packets()[0].decoded());
                  }},
        FaultCase{"GarbageThenAnswer", sim::FaultPlan(sim::Fault::Garbage).thenAnswer(), {zt::bytes({1, 2, 3})},
                  [](const Collector& in) {
                      // With thenAnswer() the good answer follows the garbage, so a host can be
                      // tested for recovering from it.
                      auto got = in.packets();
                      ASSERT_EQ(got.size(), 2u);
                      EXPECT_FALSE(got[0].decoded());
                      EXPECT_EQ(head(got[1].bytes, 13), hex(kGuidReply));
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimBase, LateAnswerArrivesAfterItsDelayAndTheNextOneOvertakesIt) {
    Attached t;
    t.base.root().setSetting(0x0F16, {zt::u8(1)});
    t.base.root().setSetting(0x0F1A, {});
    // The fault is tied to 0x0F16, so the second request is answered at once. The delay holds back
    // that one answer and not the pump, which lets the later answer pass it.
    t.base.root().injectFault(sim::FaultPlan(sim::Fault::Late).forId(0x0F16).after(300ms));
    const auto start = Clock::now();
    writeRequest(*t.device, packet(zt::GetSetting, {zt::u16(0x0F16)}));
    writeRequest(*t.device, packet(zt::GetSetting, {zt::u16(0x0F1A)}));
    ASSERT_TRUE(t.in.waitPackets(2));
    auto got = t.in.packets();
    EXPECT_EQ(got[0].decoded()->firstU16(), 0x0F1A);
    EXPECT_EQ(got[1].decoded()->firstU16(), 0x0F16);
    EXPECT_GE(got[1].at - start, 300ms);
}

TEST(SimBase, FaultScopeLimitsItToAnIdentifierAndACount) {
    Attached t;
    t.base.root().setSetting(0x0F16, {zt::u8(1)});
    t.base.root().setSetting(0x0F1A, {});
    t.base.root().injectFault(sim::FaultPlan(sim::Fault::NoAnswer).forId(0x0F16).times(1));
    // 0x0F1A goes first to show that a request outside the scope is answered and does not use up
    // the single use. The first 0x0F16 spends it, and the second is answered normally.
    for (uint16_t id : {0x0F1A, 0x0F16, 0x0F16}) writeRequest(*t.device, packet(zt::GetSetting, {zt::u16(id)}));
    ASSERT_TRUE(t.base.waitIdle());
    auto got = t.in.packets();
    ASSERT_EQ(got.size(), 2u);  // the first 0x0F16 went unanswered
    EXPECT_EQ(got[0].decoded()->firstU16(), 0x0F1A);
    EXPECT_EQ(got[1].decoded()->firstU16(), 0x0F16);
}

TEST(SimBase, FaultsApplyToTheVersionReplyAndSilenceTheMetadata) {
    Attached t;
    t.base.root().injectFault(sim::Fault::NoAnswer);
    writeRequest(*t.device, packet(zt::HostVersion, {zt::u8(1), zt::u8(2), zt::u8(0)}));
    ASSERT_TRUE(t.base.waitIdle());
    // No metadata either, although its timing was left as it was: it does not go out when the
    // version reply is suppressed.
    EXPECT_TRUE(t.in.reports().empty());

    // The next request is answered, so the earlier NoAnswer is no longer in force. The event goes
    // ahead of the version reply, and the metadata still comes after it.
    t.base.root().injectFault(sim::Fault::EventBefore);
    t.base.root().setMetadataTiming(sim::MetadataTiming::BackToBack);
    writeRequest(*t.device, packet(zt::HostVersion, {zt::u8(1), zt::u8(2), zt::u8(0)}));
    ASSERT_TRUE(t.in.waitPackets(3));
    auto got = t.in.packets();
    EXPECT_EQ(got[0].decoded()->type, zt::Event);
    EXPECT_EQ(got[1].decoded()->type, zt::DeviceVersion);
    EXPECT_EQ(got[2].decoded()->type, zt::Metadata);
}

// ---- what the plug-in writes ----

TEST(SimBase, CountsMalformedOutputAndAnswersNothingFromIt) {
    Attached t;
    t.base.root().setSetting(0x0F16, {zt::u8(1)});
    // Pads to the full report length, so that the second and third reports are wrong just in the
    // way their comments say.
    auto full = [](const char* text) {
        zt::Bytes b = hex(text);
        b.resize(64, 0);
        return b;
    };
    writeReports(*t.device, {
                                hex("09 01 01 10 06 00 00 00 02 0F 16"),  // not the full report length
                                full("09 02 02 0F 16"),                   // no fragment 1
                                full("09 01 01 40 00 00"),                // complete, but kind 4
                            });
    ASSERT_TRUE(t.base.waitIdle());
    // The first two reports fail as fragments. The third joins well and fails in decoding, which
    // is counted apart. outputReports() holds all three, refused or not.
    EXPECT_EQ(t.base.fragmentErrors(), 2u);
    EXPECT_EQ(t.base.undecodable(), 1u);
    EXPECT_TRUE(t.base.requests().empty());
    EXPECT_TRUE(t.in.reports().empty());
    EXPECT_EQ(t.base.outputReports().size(), 3u);

    // Two packets interleaved on the one output report.
    auto a = zt::fragment(zt::encode(packet(zt::GetSetting, {zt::u16(0x0F16), zt::bytes(zt::Bytes(80))})), 9, 64);
    auto b = zt::fragment(zt::encode(packet(zt::GetSetting, {zt::u16(0x0F16)})), 9, 64);
    writeReports(*t.device, {a[0], b[0], a[1]});
    // The counters run on from the two errors above. They are read without waiting, so the test
    // relies on the base handling a report within the write itself; the pump thread is just for
    // what goes back.
    EXPECT_EQ(t.base.fragmentErrors(), 4u);  // a abandoned, a[1] without its fragment 1
    ASSERT_EQ(t.base.requests().size(), 1u);  // b alone got through
}

TEST(SimBase, PassesOtherReportsToTheHookBeforeIt) {
    sim::ZtDeviceOptions options;
    options.extraUsages.push_back({0xFFA2, 0x20, HID_REPORT_OUTPUT, 0x03});
    auto device = sim::makeZtDevice(options);
    std::vector<zt::Bytes> seen;
    // Must be set before the base is built: the base puts itself in front of the hook it finds
    // there and passes on the reports that are not its own.
    device->hid->onOutput = [&](HidReportType, const sim::Bytes& r) { seen.push_back(r); };
    {
        sim::SimBase base(*device);
        writeReports(*device, {hex("03 01")});
        writeRequest(*device, packet(zt::CloseSession, {}));
        // The CloseSession request went to the base and not to the hook.
        EXPECT_EQ(seen, std::vector<zt::Bytes>{hex("03 01")});
        EXPECT_EQ(base.requests().size(), 1u);
    }
    writeReports(*device, {hex("03 02")});  // the old hook is back
    EXPECT_EQ(seen.size(), 2u);
}
