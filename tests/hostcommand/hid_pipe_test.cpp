/*
 * Drives a HidPipe against a simulated vendor device and checks, byte by byte, the output reports
 * that passwords, serial numbers and raw data turn into. The fixture attaches one HidUsage to the
 * device, the pipe writes through it, and a peer on the device side collects the frames and
 * answers read requests. A test calls make or makePipe before it expects traffic; one that skips
 * both runs the pipe without device attributes. Refused input is checked by its status code, the
 * limit in the log line and an empty frame list. Serial numbers can also leave through the pipe's
 * callback, recorded in guidWrites.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>

#include "frame/xcptnet.h"
#include "hostcommand/hid_pipe.h"
#include "sim/device/hid_pipe_peer.h"
#include "sim/host/recording_log.h"
#include "sim/host/vendor_usages.h"

namespace hid_pipe_test {

using namespace sim;
using dm::HidPipe;
using dm::HidUsage;

namespace {
constexpr uint8_t kOut = 0x05;
constexpr uint8_t kIn = 0x06;

// Counts up from first, so a lost, doubled or shifted byte shows in a comparison. The bytes wrap
// after 255.
Bytes sequence(size_t n, uint8_t first = 1) {
    Bytes b(n);
    std::iota(b.begin(), b.end(), first);
    return b;
}

// An output report of the device's length: the given head, zero after it.
Bytes report(Bytes head, size_t length = 64) {
    head.resize(length, 0);
    return head;
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct HidPipeTest : ::testing::Test {
    // Can be called again within a test to swap the device under the same pipe. The old peer goes
    // first because it was built on the old device's hid, which the next line destroys. The new
    // peer starts with no frames, so frames() then covers just the traffic since this call.
    void make(std::vector<UsageDecl> usages, uint16_t outputLength = 64) {
        peer.reset();
        device = std::make_unique<VendorDevice>(std::move(usages), 64, outputLength);
        hid.attach(device->attributes());
        peer = std::make_unique<HidPipePeer>(*device->hid, kOut, kIn);
    }
    // Puts the pipe usages first and the extra ones after them. An outputLength below 64 leaves
    // less room behind the frame header, which the short-report tests use.
    void makePipe(std::vector<UsageDecl> more = {}, uint16_t outputLength = 64) {
        std::vector<UsageDecl> usages = hidPipe(kOut, kIn);
        usages.insert(usages.end(), more.begin(), more.end());
        make(usages, outputLength);
    }
    // Gives an empty list when make was not called and there is no peer to ask.
    std::vector<Bytes> frames() const { return peer ? peer->frames() : std::vector<Bytes>{}; }

    RecordingLog log;
    std::unique_ptr<VendorDevice> device;
    HidUsage hid;
    // Keeps the caller's pointer and not the bytes, so a test must compare it while its own buffer
    // is still alive.
    std::vector<std::pair<const uint8_t*, int>> guidWrites;
    // Stands in for the write of the GUID and reports success with 0; the call is only recorded.
    HidPipe pipe{hid, [this](const uint8_t* b, int n) {
                     guidWrites.push_back({b, n});
                     return 0;
                 }};
    // Declared after device so that it is destroyed first, as it was built on the device's hid.
    std::unique_ptr<HidPipePeer> peer;
};
}  // namespace

// ---- Passwords ----

TEST_F(HidPipeTest, PasswordOfTheLargestSizeIsOneFrame) {
    makePipe();
    Bytes password = sequence(61);
    EXPECT_EQ(pipe.setPassword(password.data(), 61), 0);
    // Three bytes precede the password: id, 0x10 and its length. With a 64-byte report that leaves
    // 64 - 3 = 61, so this frame is full and has no zero fill.
    EXPECT_EQ(frames(), (std::vector<Bytes>{concat({kIn, 0x10, 61}, password)}));
    EXPECT_EQ(peer->password(), password);
}

TEST_F(HidPipeTest, PasswordTooLargeIsRefusedWithItsLimit) {
    makePipe();
    Bytes password = sequence(62);
    EXPECT_EQ(pipe.setPassword(password.data(), 62), 1);
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(log.countMatching(2, "Password buffer too large. Max allowed is 61", "BaseHostCommand2::setPassword"), 1u);
}

TEST_F(HidPipeTest, PasswordReadRequestAndTheDevicesAnswer) {
    makePipe();
    Bytes password{'1', '2', '3', '4'};
    ASSERT_EQ(pipe.setPassword(password.data(), 4), 0);
    EXPECT_EQ(pipe.getPassword(), 0);
    // The request reuses the input id as its first byte, although it travels in an output report.
    // The answer repeats id and 0x11, then gives the length 4 and the four characters.
    EXPECT_EQ(frames().back(), report({kIn, 0x11}));
    ASSERT_EQ(peer->answers().size(), 1u);
    EXPECT_EQ(peer->answers()[0], report({kIn, 0x11, 4, '1', '2', '3', '4'}));
}

TEST_F(HidPipeTest, PasswordFramesWithoutAnInputIdCarryZero) {
    // The missing input id does not stop either call: the first byte becomes 0 and the rest of the
    // frame keeps its layout.
    make({hidPipe(kOut, kIn)[0]});  // the pipe usage only in the output report
    Bytes password{7};
    EXPECT_EQ(pipe.getPassword(), 0);
    EXPECT_EQ(pipe.setPassword(password.data(), 1), 0);
    EXPECT_EQ(frames(), (std::vector<Bytes>{report({0, 0x11}), report({0, 0x10, 1, 7})}));
}

TEST_F(HidPipeTest, PasswordOnAShortReportIsRefused) {
    // One byte holds the id but not the 0x11 behind it.
    makePipe({}, 1);
    EXPECT_EQ(pipe.getPassword(), 1);
    EXPECT_TRUE(frames().empty());
}

// ---- Serial numbers ----

class HidPipeSerialRequestTest : public HidPipeTest, public ::testing::WithParamInterface<std::pair<int, uint16_t>> {};

TEST_P(HidPipeSerialRequestTest, RequestNamesTheSettingOfTheKindAndTheDeviceAnswers) {
    makePipe();
    auto [kind, setting] = GetParam();
    Bytes serial = sequence(16, 0x41);
    peer->setSerialNumber(setting, serial);
    EXPECT_EQ(pipe.requestSerialNumber(kind), 0);
    // The setting goes out high byte first: 0x0A15 becomes 0x0A, 0x15.
    EXPECT_EQ(frames(), (std::vector<Bytes>{report({kOut, 0xDE, uint8_t(setting >> 8), uint8_t(setting & 0xFF)})}));
    ASSERT_EQ(peer->answers().size(), 1u);
    // The answer repeats the setting, adds a zero byte and then the 16 serial bytes. That makes 5
    // + 16 = 21 bytes, and zeros up to 64.
    EXPECT_EQ(peer->answers()[0],
              report(concat({kIn, 0xDE, uint8_t(setting >> 8), uint8_t(setting & 0xFF), 0}, serial)));
}

INSTANTIATE_TEST_SUITE_P(HidPipeKinds, HidPipeSerialRequestTest,
                         ::testing::Values(std::pair{0, uint16_t(0x0A15)}, std::pair{1, uint16_t(0x0A17)},
                                           std::pair{2, uint16_t(0x0A19)}),
                         [](const auto& info) {
                             // Four hex digits and the terminator fit in 8 bytes. The result, such
                             // as Kind0_Setting0A15, uses only letters, digits and underscores,
                             // which GoogleTest requires of a parameter name.
                             char setting[8];
                             std::snprintf(setting, sizeof setting, "%04X", info.param.second);
                             return "Kind" + std::to_string(info.param.first) + "_Setting" + setting;
                         });

TEST_F(HidPipeTest, UnknownKindFailsInsideTheCallersNet) {
    makePipe();
    // Kinds 0 to 2 have a setting and 3 has none. The call is wrapped in DM_xcptnet, and 1 is what
    // comes out of the net.
    EXPECT_EQ(DM_xcptnet([&] { return pipe.requestSerialNumber(3); }), 1);
    EXPECT_TRUE(frames().empty());
}

TEST_F(HidPipeTest, RequestNeedsAnOutputIdAndFourBytes) {
    // Three ways to have no usable request: no pipe usage at all, a 3-byte report that cannot hold
    // id, 0xDE and the two setting bytes, and a pipe usage whose output id is 0.
    make({});
    EXPECT_EQ(pipe.requestSerialNumber(1), 1);
    makePipe({}, 3);
    EXPECT_EQ(pipe.requestSerialNumber(1), 1);
    make(hidPipe(0, kIn));
    EXPECT_EQ(pipe.requestSerialNumber(1), 1);
    EXPECT_TRUE(frames().empty());
}

TEST_F(HidPipeTest, SerialNumberLengthLimits) {
    makePipe({featureButton(0xCE)});
    Bytes serial = sequence(17);
    EXPECT_EQ(pipe.setSerialNumber(1, serial.data(), 17), 1);
    // A negative length is refused with the same status and the same "too large" line as 17, hence
    // the count of two below. Length 0 has its own status, 2, and its own line.
    EXPECT_EQ(pipe.setSerialNumber(1, serial.data(), -1), 1);
    EXPECT_EQ(log.countMatching(2, "Buffer too large for serial number. Max allowed is 16",
                                "BaseHostCommand2::setSerialNumber"),
              2u);
    EXPECT_EQ(pipe.setSerialNumber(1, serial.data(), 0), 2);
    EXPECT_EQ(log.countMatching(2, "Buffer too small for serial number", "BaseHostCommand2::setSerialNumber"), 1u);
    EXPECT_TRUE(frames().empty());
}

TEST_F(HidPipeTest, SerialNumberWritesOverThePipe) {
    // With the 0xCE usage present the number goes over the pipe; without it the callback or a
    // refusal takes over, as a later test shows.
    makePipe({featureButton(0xCE)});
    Bytes serial = sequence(16, 0x30);
    EXPECT_EQ(pipe.setSerialNumber(1, serial.data(), 16), 0);
    EXPECT_EQ(pipe.setSerialNumber(2, serial.data(), 3), 0);
    // The second byte depends on the kind: 0x51 for kind 1 and 0x53 for kind 2. No length byte is
    // sent, so after a 3-byte serial number the zero fill follows directly.
    EXPECT_EQ(frames(), (std::vector<Bytes>{report(concat({kOut, 0x51}, serial)), report({kOut, 0x53, 0x30, 0x31, 0x32})}));
    EXPECT_EQ(peer->serialNumber(0x0A17), serial);
    EXPECT_TRUE(guidWrites.empty());
}

TEST_F(HidPipeTest, SerialNumberOnAShortReportOrWithoutPipeId) {
    // Two header bytes leave 10 - 2 = 8 for the serial number, so 9 is refused though it is below
    // the general limit of 16.
    makePipe({featureButton(0xCE)}, 10);
    Bytes serial = sequence(9);
    EXPECT_EQ(pipe.setSerialNumber(1, serial.data(), 9), 2);
    EXPECT_EQ(pipe.setSerialNumber(1, serial.data(), 8), 0);
    // Now 0xCE is there but the pipe usage is not, which gives 5 rather than the length status 2.
    make({featureButton(0xCE)});
    EXPECT_EQ(pipe.setSerialNumber(1, serial.data(), 8), 5);
    EXPECT_EQ(frames().size(), 0u);
}

TEST_F(HidPipeTest, WithoutTheDisplayUsageKindOneGoesToTheGuidAndKindTwoIsUnsupported) {
    makePipe();
    Bytes serial = sequence(16);
    EXPECT_EQ(pipe.setSerialNumber(1, serial.data(), 16), 0);
    ASSERT_EQ(guidWrites.size(), 1u);
    // The callback gets the caller's own buffer, and no pipe frame is built.
    EXPECT_EQ(guidWrites[0].first, serial.data());
    EXPECT_EQ(guidWrites[0].second, 16);
    EXPECT_EQ(pipe.setSerialNumber(2, serial.data(), 16), 5);
    EXPECT_TRUE(frames().empty());
}

// ---- Raw data ----

TEST_F(HidPipeTest, RawDataIsTheWholeReport) {
    makePipe();
    Bytes data = sequence(64);
    EXPECT_EQ(pipe.writeRawData(data.data(), 64), 0);
    // A short write still sends a full report: the two bytes are followed by zeros. Raw data has
    // no header, so the caller's first byte is the report id.
    EXPECT_EQ(pipe.writeRawData(data.data(), 2), 0);
    EXPECT_EQ(frames(), (std::vector<Bytes>{data, report({1, 2})}));
    Bytes more = sequence(65);
    EXPECT_EQ(pipe.writeRawData(more.data(), 65), 1);
    EXPECT_EQ(log.countMatching(2, "DataBuffer too large: 64", "BaseHostCommand2::writeRawData"), 1u);
    EXPECT_EQ(frames().size(), 2u);
}

TEST_F(HidPipeTest, RawDataWithoutAttributes) {
    // Nothing is attached, so the output report size counts as 0. Both raw writes return 1, but
    // just one of them logs the limit, because a length of 0 does not exceed 0.
    Bytes data{1};
    EXPECT_EQ(pipe.writeRawData(data.data(), 0), 1);
    EXPECT_EQ(pipe.writeRawData(data.data(), 1), 1);
    EXPECT_EQ(log.countMatching(2, "DataBuffer too large: 0", "BaseHostCommand2::writeRawData"), 1u);
    EXPECT_EQ(pipe.setPassword(data.data(), 0), 1);
    // The limit is the report size less the 3 header bytes, 0 - 3 = -3. The comparison is signed,
    // so even an empty password is over it.
    EXPECT_EQ(log.countMatching(2, "Password buffer too large. Max allowed is -3", "BaseHostCommand2::setPassword"), 1u);
    EXPECT_EQ(pipe.writeRawHidPipeData(data.data(), 0), 2);
    EXPECT_EQ(pipe.getPassword(), 1);
    EXPECT_EQ(pipe.requestSerialNumber(0), 1);
}

TEST_F(HidPipeTest, RawPipeDataFollowsThePipeId) {
    makePipe();
    Bytes data = sequence(63);
    EXPECT_EQ(pipe.writeRawHidPipeData(data.data(), 63), 0);
    // The pipe puts its own output id in front, which leaves 64 - 1 = 63 bytes for the caller.
    EXPECT_EQ(frames(), (std::vector<Bytes>{concat({kOut}, data)}));
    Bytes more = sequence(64);
    EXPECT_EQ(pipe.writeRawHidPipeData(more.data(), 64), 2);
    EXPECT_EQ(log.countMatching(2, "Data buffer too large. Max allowed is 63", "BaseHostCommand2::writeRawHidPipeData"),
              1u);
    make(hidPipe(0, kIn));
    // An output id of 0 counts as no pipe, with the same status 2 as data that is too long.
    EXPECT_EQ(pipe.writeRawHidPipeData(data.data(), 3), 2);
    EXPECT_TRUE(frames().empty());
}

TEST_F(HidPipeTest, RawReadTakesIdAndCountFromTheCallersBytes) {
    makePipe();
    // The first byte names the report and the second says how many bytes to read. With one byte
    // the count is missing, which is an error; a count of 0 is logged yet returns 0. Neither
    // reaches the device.
    Bytes request{kIn};
    EXPECT_EQ(pipe.readRawData(request.data(), 1), 3);
    EXPECT_EQ(log.countMatching(2, "Data buffer length not provided: 1", "BaseHostCommand2::readRawData"), 1u);
    request = {kIn, 0};
    EXPECT_EQ(pipe.readRawData(request.data(), 2), 0);
    EXPECT_EQ(log.countMatching(2, "Invalid Buffer Length: 0", "BaseHostCommand2::readRawData"), 1u);
    EXPECT_TRUE(eventsOf(*device->hid, ReportEvent::ReadRaw).empty());

    Bytes seen;
    device->hid->onRead = [&](HidReportType) { return Bytes{kIn, 0xEE, 0xEE, 0xEE}; };
    request = {kIn, 3, 0x55};
    EXPECT_EQ(pipe.readRawData(request.data(), 3), 0);
    EXPECT_EQ(eventsOf(*device->hid, ReportEvent::ReadRaw).size(), 1u);
    EXPECT_EQ(request, (Bytes{kIn, 3, 0x55})) << "what was read is not copied back";
    // A failure of the host read comes back to the caller with its own status.
    device->hid->failSlotWith(42, 6);
    EXPECT_EQ(pipe.readRawData(request.data(), 3), 6);
}

// ---- Sign-on and display pipe ----

TEST_F(HidPipeTest, SignOnWritesTheExclusiveUsage) {
    make({outValue(0x8F, 2)});
    // On is written as 1 and off as -1, not as 0.
    EXPECT_EQ(pipe.initSignOnExclusive(true), 0);
    EXPECT_EQ(pipe.initSignOnExclusive(false), 0);
    auto values = eventsOf(*device->hid, ReportEvent::SetValue);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].usage, 0x8F);
    EXPECT_EQ(values[0].value, 1);
    EXPECT_EQ(values[1].value, -1);
    EXPECT_TRUE(log.containsInOrder({{6, "entry", "BaseHostCommand2::initSignOnExclusive", "<>"},
                                     {5, "sign on", "BaseHostCommand2::initSignOnExclusive", "<>"},
                                     {5, "sign off", "BaseHostCommand2::initSignOnExclusive", "<>"}}));
}

TEST_F(HidPipeTest, SignOnWithoutAttributesOrUsage) {
    // Missing attributes give 1 and a log line; attributes without the 0x8F usage give 5.
    EXPECT_EQ(pipe.initSignOnExclusive(true), 1);
    EXPECT_EQ(log.countMatching(2, "DeviceAttributes are not initialized", "BaseHostCommand2::initSignOnExclusive"), 1u);
    make({});
    EXPECT_EQ(pipe.initSignOnExclusive(true), 5);
}

TEST_F(HidPipeTest, DisplayPipeIsEnabledInOrder) {
    // The usages are declared in another order than the one expected below, so the sequence comes
    // from enableDisplayPipe: first the 0x31 value, then 0xC9, then 0xCE, with a feature report
    // sent after each of the last two.
    make({featureButton(0xCE), featureButton(0xC9), outValue(0x31)});
    pipe.enableDisplayPipe();
    auto events = device->hid->events();
    std::vector<std::pair<ReportEvent::Kind, uint16_t>> seen;
    for (auto& e : events)
        if (e.kind == ReportEvent::SetValue || e.kind == ReportEvent::SendFeature || e.kind == ReportEvent::SetUsage)
            seen.push_back({e.kind, e.usage});
    EXPECT_EQ(seen, (std::vector<std::pair<ReportEvent::Kind, uint16_t>>{{ReportEvent::SetValue, 0x31},
                                                                        {ReportEvent::SetUsage, 0xC9},
                                                                        {ReportEvent::SendFeature, 0},
                                                                        {ReportEvent::SetUsage, 0xCE},
                                                                        {ReportEvent::SendFeature, 0}}));
    EXPECT_EQ(device->hid->deviceValue(0xFFA2, 0xC9), 1);
    EXPECT_EQ(device->hid->deviceValue(0xFFA2, 0xCE), 1);
    bool on = false;
    EXPECT_EQ(pipe.getDisplayUsageCE(&on), 0);
    EXPECT_TRUE(on);
}

TEST_F(HidPipeTest, DisplayPipeStopsAtTheFirstFailure) {
    make({featureButton(0xCE), featureButton(0xC9)});  // no pipe-mode usage
    pipe.enableDisplayPipe();
    EXPECT_TRUE(eventsOf(*device->hid, ReportEvent::SendFeature).empty());
    // The first step's usage 0x31 is available here, yet not even that is written, so 0xCE is
    // looked for before the sequence begins.
    make({featureButton(0xC9), outValue(0x31)});  // no 0xCE: nothing at all
    pipe.enableDisplayPipe();
    EXPECT_TRUE(device->hid->events().empty());
}

TEST_F(HidPipeTest, DisplayCommandsWithoutAttributes) {
    bool on = true;
    EXPECT_EQ(pipe.setHIDPipeMode(2), 1);
    EXPECT_EQ(pipe.setDisplayUsageC9(true), 1);
    EXPECT_EQ(pipe.setDisplayUsageCE(true), 1);
    EXPECT_EQ(pipe.getDisplayUsageC9(&on), 1);
    EXPECT_EQ(pipe.getDisplayUsageCE(&on), 1);
    // The null check comes before the check for attributes, hence 3 and not 1. The failed reads
    // above leave the caller's flag untouched.
    EXPECT_EQ(pipe.getDisplayUsageCE(nullptr), 3);
    EXPECT_TRUE(on);
}

}  // namespace hid_pipe_test
