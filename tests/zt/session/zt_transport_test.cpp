// Fragmented sending and receipt of whole packets.
#include <condition_variable>
#include <future>
#include <thread>

#include "support/zt_session_fixture.h"
#include "support/case_names.h"

namespace zt_transport_test {

using namespace zttest;

namespace {

// Log lines from the body of setZTData carry this lambda name, and the log checks below compare
// against it, so renaming or restructuring that function breaks them.
const char* kDataFn = "ZTDeviceSettings::setZTData::<lambda_1e428986ec21e4178ae5c95bdf064391>::operator ()";

// Keeps the output reports in the order they were sent and skips other kinds of event, so an index
// in the result is a position on the wire.
std::vector<szt::Bytes> written(const sim::TestDevice& device) {
    std::vector<szt::Bytes> out;
    for (const auto& e : device.hid->events())
        if (e.kind == sim::ReportEvent::WriteReport) out.push_back(e.bytes);
    return out;
}

// A device and its settings object without the receiving rig, for tests that look at output. The
// settings object holds a raw pointer to the device, so the device is declared first and destroyed
// last.
struct Bare {
    explicit Bare(uint16_t outputLength = 64) {
        sim::ZtDeviceOptions o;
        o.outputLength = outputLength;
        device = sim::makeZtDevice(o);
        settings = std::make_unique<ZTDeviceSettings>(device.get());
    }
    std::shared_ptr<sim::TestDevice> device;
    std::unique_ptr<ZTDeviceSettings> settings;
};

// Counts from 1 so that short packets contain no zero and stand apart from the zero fill. The cast
// wraps: index 255 holds 0 and index 4096 holds 1.
szt::Bytes counting(size_t n) {
    szt::Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i + 1);
    return b;
}

struct FragmentCase {
    size_t length;
    size_t fragments;
};
std::string caseName(const FragmentCase& c) { return "Length" + std::to_string(c.length); }
void PrintTo(const FragmentCase& c, std::ostream* os) { *os << caseName(c); }
// SessionTest is already a gtest fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class TransportFragments : public SessionTest, public ::testing::WithParamInterface<FragmentCase> {};

}  // namespace

// Rebuilds the packet from the reports. For 62 bytes there are two reports with 122 payload bytes
// between them, so 60 zeros must follow the packet.
TEST_P(TransportFragments, CutIntoFullReports) {
    Bare bare(64);
    szt::Bytes packet = counting(GetParam().length);
    EXPECT_EQ(bare.settings->writeFragmentedReport(packet.data(), packet.size()), 0);
    auto reports = written(*bare.device);
    ASSERT_EQ(reports.size(), GetParam().fragments);
    szt::Bytes joined;
    for (size_t i = 0; i < reports.size(); ++i) {
        // Asserted, not just expected, because the lines below index the header and slice the
        // payload.
        ASSERT_EQ(reports[i].size(), 64u);
        EXPECT_EQ(reports[i][0], 0x09);
        EXPECT_EQ(reports[i][1], i + 1);
        EXPECT_EQ(reports[i][2], reports.size());
        joined.insert(joined.end(), reports[i].begin() + 3, reports[i].end());
    }
    // The packet, then zero fill to the end of the last report.
    szt::Bytes expected = packet;
    // 61 is the 64-byte report less its three header bytes.
    expected.resize(reports.size() * 61, 0);
    EXPECT_EQ(joined, expected);
}

// The lengths sit on either side of a full report: 61 fits one and 62 needs two. An empty packet
// still sends one report, and 4097 bytes need 68, since 67 reports hold 4087.
INSTANTIATE_TEST_SUITE_P(TransportLengths, TransportFragments,
                         ::testing::Values(FragmentCase{0, 1}, FragmentCase{1, 1}, FragmentCase{61, 1},
                                           FragmentCase{62, 2}, FragmentCase{122, 2}, FragmentCase{4097, 68}),
                         dmtest::byCaseName);

namespace {
struct RefusalCase {
    const char* name;
    uint16_t reportLength;
    size_t length;
    int expected;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
class TransportFragmentLimits : public SessionTest, public ::testing::WithParamInterface<RefusalCase> {};
}  // namespace

// The header takes three bytes, so a report of 3 or less has no room for payload. A report of 4
// carries one byte: 255 bytes make 255 fragments, and one more no longer fits the count byte. The
// 65536-byte packet would need just 65 fragments of 1021 bytes, so there it is the packet length
// that is refused.
TEST_P(TransportFragmentLimits, RefusedBeforeAnyWrite) {
    Bare bare(GetParam().reportLength);
    szt::Bytes packet(GetParam().length, 0xAB);
    EXPECT_EQ(bare.settings->writeFragmentedReport(packet.data(), packet.size()), GetParam().expected);
    // One case in the table is accepted and does write, so the empty check applies to the
    // refusals.
    if (GetParam().expected != 0) {
        EXPECT_TRUE(written(*bare.device).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(TransportLimits, TransportFragmentLimits,
                         ::testing::Values(RefusalCase{"NoRoomForPacketBytes", 3, 6, 1},
                                           RefusalCase{"ShorterThanTheHeader", 2, 0, 1},
                                           RefusalCase{"EmptyReport", 0, 0, 1},
                                           RefusalCase{"SmallestReport", 4, 255, 0},
                                           RefusalCase{"MoreThan255Fragments", 4, 256, 1},
                                           RefusalCase{"LongerThanSixteenBits", 1024, 65536, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

using Transport = SessionTest;

TEST_F(Transport, AFailedWriteStopsThePacket) {
    Bare bare(64);
    int writes = 0;
    // The hook runs while a report is being written, which lets the fault be set in the middle of
    // the packet. 200 bytes need four fragments (61 + 61 + 61 + 17); two are recorded and the rest
    // are not sent.
    bare.device->hid->onOutput = [&](HidReportType, const sim::Bytes&) {
        if (++writes == 2) bare.device->hid->failSlot(35);
    };
    szt::Bytes packet = counting(200);  // four fragments
    EXPECT_NE(bare.settings->writeFragmentedReport(packet.data(), packet.size()), 0);
    EXPECT_EQ(written(*bare.device).size(), 2u);
}

TEST_F(Transport, NothingIsWrittenWithoutTheZTReportOrAttributes) {
    // No usages are declared, so this device offers no report to send ZT data through.
    sim::TestDevice plain(std::make_shared<sim::TestHid>(std::vector<sim::UsageDecl>{}), "\\\\?\\hid#plain");
    ZTDeviceSettings noReport(&plain);
    szt::Bytes packet = counting(8);
    EXPECT_EQ(noReport.setZTData(11, packet.data(), 8), 1);
    Bare bare;
    // Set after the settings object exists, so the refusal shows that the attributes are needed at
    // the time of the send.
    bare.device->failAttributes = true;
    EXPECT_EQ(bare.settings->setZTData(11, packet.data(), 8), 1);
    EXPECT_TRUE(written(*bare.device).empty());
}

TEST_F(Transport, SendingLogsTheDescriptionAndWritesTheWireBytes) {
    Bare bare;
    // Lines logged while the device was being set up are removed, so the count of one below covers
    // this send alone.
    log.clear();
    // Byte 1 is the number of bytes after it, here 6. The last two are the identifier, high byte
    // first: 0x0F16 is the 3862 in the log line.
    std::deque<uint8_t> queue{0x10, 0x06, 0, 0, 0, 0x02, 0x0F, 0x16};
    EXPECT_EQ(bare.settings->sendPacket(11, queue), 0);
    auto reports = written(*bare.device);
    ASSERT_EQ(reports.size(), 1u);
    szt::Bytes expected{0x09, 1, 1, 0x10, 0x06, 0, 0, 0, 0x02, 0x0F, 0x16};
    // The packet is 8 bytes and the header 3, so 53 zeros fill the report.
    expected.resize(64, 0);
    EXPECT_EQ(reports[0], expected);
    EXPECT_EQ(log.countMatching(4, "ZTPacket sending. H->D: Get setting. ID = 3862", kDataFn), 1u);
}

namespace {
struct CloseCase {
    const char* name;
    std::vector<uint8_t> route;  // empty: no target
    szt::Bytes wire;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
class TransportCloseSession : public SessionTest, public ::testing::WithParamInterface<CloseCase> {};
}  // namespace

TEST_P(TransportCloseSession, WireBytesAndWaitingForTheSend) {
    Bare bare;
    bool waitingWhileSent = false;
    // The waiting state is sampled inside the write, because it is already over when
    // ZTCloseSession returns.
    bare.device->hid->onOutput = [&](HidReportType, const sim::Bytes&) {
        waitingWhileSent = bare.settings->isDeviceWaiting();
    };
    log.clear();
    // A null target addresses the base itself; with a route, its first byte shows up as the third
    // byte of the packet.
    ZTTarget t = GetParam().route.empty() ? nullptr : target(address(GetParam().route));
    EXPECT_EQ(bare.settings->ZTCloseSession(t), 0);
    auto reports = written(*bare.device);
    ASSERT_EQ(reports.size(), 1u);
    // Skips the fragment header and compares the six packet bytes, leaving out the zero fill after
    // them.
    EXPECT_EQ(szt::Bytes(reports[0].begin() + 3, reports[0].begin() + 9), GetParam().wire);
    EXPECT_TRUE(waitingWhileSent);
    EXPECT_FALSE(bare.settings->isDeviceWaiting());
    auto lines = log.lines();
    // The message must go on after the fixed text, so an address has to be printed, but its format
    // is left open.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const sim::LogLine& l) {
        return l.level == 4 && l.function == "ZTDeviceSettings::ZTCloseSession" &&
               l.message.rfind("Sending ZT Close session to address.", 0) == 0 &&
               l.message.size() > std::string("Sending ZT Close session to address.").size();
    })) << log.dump();
}

INSTANTIATE_TEST_SUITE_P(TransportTargets, TransportCloseSession,
                         ::testing::Values(CloseCase{"Base", {}, {0x10, 0x04, 0, 0, 0, 0x0B}},
                                           CloseCase{"Headset", {0x21, 0, 0, 0}, {0x10, 0x04, 0x21, 0, 0, 0x0B}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sends a three-fragment packet and, from inside its first write, starts a second sender on
// another thread. If sending were not serialized, the one-fragment packet would land between the
// fragments; it must come fourth.
TEST_F(Transport, OnePacketsFragmentsAreNeverInterleavedWithAnothers) {
    Bare bare(10);  // seven packet bytes per fragment
    std::mutex m;
    std::condition_variable cv;
    bool otherStarted = false, otherWrote = false;
    std::future<int> other;
    bare.device->hid->onOutput = [&](HidReportType, const sim::Bytes& report) {
        // Both threads enter this hook, so the flags are guarded. The waits below release the
        // mutex, without which the other thread could neither report its start nor record its
        // write.
        std::unique_lock<std::mutex> lock(m);
        if (report[2] == 1) {  // the close session: one fragment
            otherWrote = true;
            cv.notify_all();
            return;
        }
        // Fragments 2 and 3 must not start another sender: assigning over the future would first
        // block until the earlier task had finished.
        if (report[1] != 1) return;
        // In the middle of the first packet another thread sends; give it every chance.
        other = std::async(std::launch::async, [&] {
            {
                std::lock_guard<std::mutex> started(m);
                otherStarted = true;
            }
            cv.notify_all();
            return bare.settings->ZTCloseSession(nullptr);
        });
        // Waits for the thread to run first, so that the 200 ms are not spent on starting it.
        cv.wait(lock, [&] { return otherStarted; });
        // Expected to time out, since the other sender has to wait for the whole packet. An
        // unbounded wait here would deadlock.
        cv.wait_for(lock, 200ms, [&] { return otherWrote; });
    };
    szt::Bytes packet = counting(20);  // three fragments
    EXPECT_EQ(bare.settings->setZTData(11, packet.data(), static_cast<int>(packet.size())), 0);
    // Joins the other thread before its report is counted and before the locals that the hook
    // refers to go away.
    EXPECT_EQ(other.get(), 0);
    auto reports = written(*bare.device);
    ASSERT_EQ(reports.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(reports[i][2], 3) << "report " << i;
    EXPECT_EQ(reports[3][2], 1);
}

// ---- receiving ----

namespace {
szt::Packet from(szt::Route route, uint8_t type, std::vector<szt::Element> elements, uint8_t kind = szt::KindType1) {
    return {kind, type, route, std::move(elements)};
}
using szt::kHeadset;
// The headset route with a leading zero nibble: 02 10 moved left by one nibble is 21 00, the form
// under which packets are filed.
const szt::Route kHeadsetShifted{0x02, 0x10, 0, 0};
}  // namespace

TEST_F(Transport, RootPacketsOfADeviceThatDoesNotWait) {
    ZtRig rig;
    log.clear();
    EXPECT_EQ(rig.receive(from(szt::kRoot, szt::Event, {szt::u16(0x0A0F)})), 0);
    // A reference to the live map, so the later checks see what the second receive did to it.
    auto& root = dm::zt::state().rootPacketsByPath;
    ASSERT_EQ(root.count(rig.path()), 1u);
    EXPECT_EQ(root[rig.path()].getType(), 10);
    // A reply nobody waits for is dropped; the event stays.
    EXPECT_EQ(rig.receive(from(szt::kRoot, szt::SettingSuccess, {szt::u16(0x0F16), szt::u8(1)})), 0);
    EXPECT_EQ(root[rig.path()].getType(), 10);
    EXPECT_TRUE(log.containsInOrder({{4, "ZTPacket received. D->H: Event", kDataFn, "<>"},
                                     {4, "Event received", kDataFn, "<>"},
                                     {4, "ZT Data received in setZTData.", kDataFn, "<>"},
                                     {6, "Notify all that response is received.", "ZTDeviceSettings::responseIsReceived", "<>"},
                                     {4, "ZT Data Notified mutex.", kDataFn, "<>"}}))
        << log.dump();
}

// The device is marked as waiting so that the replies are kept. Both go to the same path, and
// element 1, after the identifier, shows that the second replaced the first.
TEST_F(Transport, OnlyTheLastRootPacketRemains) {
    ZtRig rig;
    rig.settings->addWaitingDevice();
    rig.receive(from(szt::kRoot, szt::SettingSuccess, {szt::u16(0x0F16), szt::u8(1)}));
    rig.receive(from(szt::kRoot, szt::SettingSuccess, {szt::u16(0x0F16), szt::u8(2)}));
    rig.settings->removeWaitingDevice();
    EXPECT_EQ(getElementValue<uint8_t>(dm::zt::state().rootPacketsByPath[rig.path()].getElement(1)), 2);
}

// The same headset arrives under both spellings of its route. Both packets count under 21 00, and
// none is filed under the bytes as received.
TEST_F(Transport, ConnectedPacketsAreFiledUnderTheShiftedRoute) {
    ZtRig rig;
    rig.receive(from(kHeadsetShifted, szt::Event, {szt::u16(0x0A0F)}));
    rig.receive(from(kHeadset, szt::Event, {szt::u16(0x0A0F)}));
    EXPECT_EQ(rig.settings->storedPacketCount(address({0x21, 0, 0, 0})), 2u);
    EXPECT_EQ(rig.settings->storedPacketCount(address({0x02, 0x10, 0, 0})), 0u);
}

TEST_F(Transport, UnclaimedConnectedPacketsAreCapped) {
    ZtRig rig;
    // The number sent must stay above the cap, or the test would no longer reach it.
    for (int i = 0; i < 40; ++i) rig.receive(from(kHeadset, szt::Event, {szt::u16(0x0A0F)}));
    EXPECT_EQ(rig.settings->storedPacketCount(address({0x21, 0, 0, 0})), ZTDeviceSettings::kMaxPacketsPerAddress);
}

TEST_F(Transport, RoutesADeviceMakesUpAreCapped) {
    ZtRig rig;
    // Gives a distinct route per index by spreading it over two nibbles: 0 gives 11 10, and 99
    // gives 1A 70. The leading nibble is never zero, so the routes are stored as written.
    auto route = [](int i) {
        return std::vector<uint8_t>{static_cast<uint8_t>(0x10 | (1 + i % 15)), static_cast<uint8_t>((1 + i / 15) << 4), 0, 0};
    };
    const int kRoutes = 100;
    for (int i = 0; i < kRoutes; ++i) {
        auto r = route(i);
        rig.receive(from({r[0], r[1], 0, 0}, szt::Event, {szt::u16(0x0A0F)}));
    }
    // The routes heard from longest ago made room for the newest.
    const int kept = static_cast<int>(ZTDeviceSettings::kMaxAddresses);
    for (int i = 0; i < kRoutes; ++i)
        EXPECT_EQ(rig.settings->storedPacketCount(address(route(i))), i >= kRoutes - kept ? 1u : 0u) << "route " << i;
}

TEST_F(Transport, AFileTransferPacketOfTypeNineIsNotMetadata) {
    ZtRig rig;
    rig.base.root().setSetting(0x0F16, {szt::u8(1)});
    rig.initWithMetadata();
    // Leaves the device uninitialised but its metadata in place, so either effect would show if
    // the packet were taken for metadata: the device becoming inited, or 0x0F16 no longer being
    // listed.
    rig.settings->ExitDevice();
    rig.receive(from(szt::kRoot, szt::Metadata, {szt::u16(0x8001)}, szt::KindFileTransfer));
    EXPECT_FALSE(dm::zt::controller()->isDeviceInited(rig.path()));
    EXPECT_TRUE(rig.settings->isSettingSupported(0x0F16));
}

namespace {
struct IgnoredCase {
    const char* name;
    int direction;
    std::optional<szt::Bytes> bytes;  // nullopt: a null pointer
    int length;
    int expected;
};
void PrintTo(const IgnoredCase& c, std::ostream* os) { *os << c.name; }
class TransportReceiveIgnores : public SessionTest, public ::testing::WithParamInterface<IgnoredCase> {};
}  // namespace

TEST_P(TransportReceiveIgnores, NothingStoredNothingSent) {
    ZtRig rig;
    // With the device waiting, a packet cannot be dropped merely because nobody expects a reply;
    // it has to be rejected for its own content.
    rig.settings->addWaitingDevice();
    const auto& c = GetParam();
    EXPECT_EQ(rig.settings->setZTData(c.direction, c.bytes ? c.bytes->data() : nullptr, c.length), c.expected);
    rig.settings->removeWaitingDevice();
    EXPECT_EQ(dm::zt::state().rootPacketsByPath.count(rig.path()), 0u);
    EXPECT_TRUE(dm::zt::state().deviceMetadataByPath.empty());
    EXPECT_TRUE(written(*rig.device).empty());
}

// Unusable packets are ignored with 0, while a null pointer or a negative length is an argument
// error and gives 3 in either direction. ShorterThanItsLength passes 4 bytes of a packet whose
// length byte promises 6 more after the first two.
INSTANTIATE_TEST_SUITE_P(
    TransportInputs, TransportReceiveIgnores,
    ::testing::Values(IgnoredCase{"OtherDirection", 12, szt::Bytes{0x10, 0x06, 0, 0, 0, 0x0A, 0x0A, 0x0F}, 8, 0},
                      IgnoredCase{"TypeFourteen", 10, szt::Bytes{0x10, 0x06, 0, 0, 0, 0x0E, 0x0A, 0x0F}, 8, 0},
                      IgnoredCase{"TypeFifteen", 10, szt::Bytes{0x10, 0x06, 0, 0, 0, 0x0F, 0x0A, 0x0F}, 8, 0},
                      IgnoredCase{"UnknownKind", 10, szt::Bytes{0x40, 0x00, 0x00}, 3, 0},
                      IgnoredCase{"TooShort", 10, szt::Bytes{0x10, 0x06}, 2, 0},
                      IgnoredCase{"ShorterThanItsLength", 10, szt::Bytes{0x10, 0x06, 0, 0, 0, 0x0A, 0x0A, 0x0F}, 4, 0},
                      IgnoredCase{"NullBytes", 10, std::nullopt, 8, 3},
                      IgnoredCase{"NegativeLength", 10, szt::Bytes{0x10}, -1, 3},
                      IgnoredCase{"NullBytesSend", 11, std::nullopt, 8, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace zt_transport_test
