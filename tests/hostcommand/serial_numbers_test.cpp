// Serial numbers and build codes end to end: the host asks the host-command
// object, the ZT read of the headset answers 5 (the simulated base's metadata
// does not list the setting, as on firmware that lacks it), the object asks
// over the HID pipe, and the simulated base answers with an input report on
// its input-report thread that reaches the object through the events object's
// setInputReport.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "frame/exports.h"
#include "frame/timing.h"
#include "hostcommand/host_command.h"
#include "sim/rigs/host_command_road.h"
#include "sim/host/recording_log.h"
#include "sim/host/vendor_usages.h"

namespace serial_numbers_test {

using namespace sim;
using namespace std::chrono_literals;

namespace {

// Report ids of the two directions: a request's first byte is 0x05 and an answer's first byte is
// 0x06.
constexpr uint8_t kPipeOut = 0x05;
constexpr uint8_t kPipeIn = 0x06;
constexpr const char* kPipeFunction = "BaseHostCommand2::getSerialNumberThroughHidPipe";
constexpr const char* kSerialLambda =
    "BaseHostCommand2::getSerialNumber::<lambda_5979918fdb6157ca83f52b5c00b3d08a>::operator ()";
// The tests count log lines by these texts together with the function name, so a change of wording
// in the command object has to be repeated here.
const char* const kWaiting = "Serial number request sent through HID pipe. Waiting for response from device...";
const char* const kReceived = "Serial number received successfully through HID pipe.";
const char* const kTimedOut =
    "Serial number request through HID pipe failed. Device did not respond with a valid serial number within "
    "timeout period.";

// No terminator is added, so text("SHORT") is 5 bytes and the longer answers below are exactly 16.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The serial-number request frame of a ZT setting id, as the device's output report.
Bytes requestFrame(uint8_t high, uint8_t low) {
    // requestFrame(0x0A, 0x17) gives 05 DE 0A 17 followed by 60 zeros. The tests compare whole
    // frames, so the zero padding and the length of 64 are checked too.
    Bytes frame{kPipeOut, 0xDE, high, low};
    frame.resize(64, 0);
    return frame;
}

ZtDeviceOptions pipeDevice(bool withFeature81 = true) {
    ZtDeviceOptions options;
    options.extraUsages = hidPipe(kPipeOut, kPipeIn);
    if (withFeature81) options.extraUsages.push_back(featureValue(0x81));
    return options;
}

// The constructor gives each of the three setting ids its own text before SetUp opens the road, so
// a read that asks for the wrong id shows up as a wrong string.
struct SerialNumbersRoad : ::testing::Test {
    explicit SerialNumbersRoad(bool withFeature81 = true) : road(pipeDevice(withFeature81)) {
        peer = &road.base.enableHidPipe(kPipeOut, kPipeIn);
        peer->setSerialNumber(0x0A15, text("MOREL-0123456789"));
        peer->setSerialNumber(0x0A17, text("INKMARK-SERIAL-1"));
        peer->setSerialNumber(0x0A19, text("BUILD-CODE-00042"));
    }
    void SetUp() override {
        // A fresh Timing leaves every other delay at its default. It is set before the road opens,
        // so the command object starts with it.
        dm::Timing t;
        t.serialNumberWait = 1000ms;  // roomy: the answer normally comes at once
        dm::test::setTiming(t);
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        command = dynamic_cast<BaseHostCommand2*>(road.command);
        ASSERT_NE(command, nullptr);
        IHostCommandQuery* query = dynamic_cast<IHostCommand*>(road.command)->getInterfaceQuery();
        ASSERT_TRUE(query->queryDeviceExtendedInfo(&info));
        ASSERT_TRUE(query->queryHostCommandExt(&ext));
    }
    void TearDown() override {
        // The timing lives outside the fixture, so it has to be put back here, or a 30 ms wait
        // from one test would carry over into the next.
        road.close();
        dm::test::resetTiming();
    }
    // Called inside a test, after the road is open. It replaces the whole Timing, so the roomy
    // wait from SetUp no longer holds.
    void shortWait(dm::Millis wait) {
        dm::Timing t;
        t.serialNumberWait = wait;
        dm::test::setTiming(t);
    }
    std::vector<Bytes> frames() const { return peer->frames(); }
    // Takes n raw bytes, zeros included, so an untouched buffer equals std::string(16, '\0') and
    // not an empty string.
    std::string bytesOf(const uint8_t* b, size_t n = 16) const { return std::string(b, b + n); }

    // Members are destroyed in reverse order, so this has to stay declared above road.
    RecordingLog log;  // outlives the road's threads
    HostCommandRoad road;
    HidPipePeer* peer = nullptr;
    BaseHostCommand2* command = nullptr;
    IDeviceExtendedInfo* info = nullptr;
    IHostCommandExt* ext = nullptr;
};

// TEST_F builds its fixture without arguments, so leaving out feature 0x81 needs a type of its
// own.
struct SerialNumbersRoadWithout81 : SerialNumbersRoad {
    SerialNumbersRoadWithout81() : SerialNumbersRoad(false) {}
};

// Which read, its ZT setting id in the request, and the answer.
struct PipeRead {
    // Also used as the suffix of the test name, so it must be unique and hold only characters
    // gtest accepts there.
    const char* name;
    // A plain function pointer: the lambdas in the table capture nothing and get the fixture as an
    // argument, because it does not exist yet when the table is built.
    int (*read)(SerialNumbersRoad&, uint8_t*, unsigned*);
    uint8_t high, low;
    const char* answer;
};

// gtest finds this by argument lookup and prints the name for a parameter instead of its raw
// bytes.
void PrintTo(const PipeRead& r, std::ostream* os) { *os << r.name; }

const PipeRead kPipeReads[] = {
    {"HeadsetInkmarkSerialNumber", [](SerialNumbersRoad& f, uint8_t* b, unsigned* n) { return f.info->getProductSerialNumber(2, b, n); },
     0x0A, 0x17, "INKMARK-SERIAL-1"},
    {"HeadsetInkmarkBuildCode", [](SerialNumbersRoad& f, uint8_t* b, unsigned* n) { return f.info->getProductBuildCode(2, b, n); },
     0x0A, 0x19, "BUILD-CODE-00042"},
    {"HeadsetMorelSerialNumber",
     [](SerialNumbersRoad& f, uint8_t* b, unsigned* n) { return f.command->getHeadsetMorelSerialNumber(b, n); }, 0x0A, 0x15,
     "MOREL-0123456789"},
};

struct SerialNumbersPipeReadRoad : SerialNumbersRoad, ::testing::WithParamInterface<PipeRead> {};

}  // namespace

TEST_P(SerialNumbersPipeReadRoad, AnswersFromTheBaseAndKeepsTheAnswer) {
    const PipeRead& r = GetParam();
    uint8_t buffer[20] = {};
    // Larger than needed on purpose: 20 goes in and 16 must come out, which shows that the call
    // writes back the length of the answer.
    unsigned size = 20;
    ASSERT_EQ(r.read(*this, buffer, &size), 0);
    EXPECT_EQ(bytesOf(buffer), r.answer);
    EXPECT_EQ(size, 16u);
    // Comparing the whole list checks both the setting id and that exactly one request went out.
    EXPECT_EQ(frames(), (std::vector<Bytes>{requestFrame(r.high, r.low)}));
    EXPECT_EQ(log.countMatching(4, kWaiting, kPipeFunction), 1u);
    EXPECT_EQ(log.countMatching(4, kReceived, kPipeFunction), 1u);

    // Kept: the next read asks the device nothing.
    uint8_t again[16] = {};
    // Exactly 16 is the smallest size accepted; the next test shows 15 refused.
    unsigned againSize = 16;
    ASSERT_EQ(r.read(*this, again, &againSize), 0);
    EXPECT_EQ(bytesOf(again), r.answer);
    EXPECT_EQ(frames().size(), 1u);
}

TEST_P(SerialNumbersPipeReadRoad, BufferBelowSixteenBytesIsRefusedBeforeAnyRequest) {
    const PipeRead& r = GetParam();
    uint8_t buffer[16] = {};
    unsigned size = 15;
    EXPECT_EQ(r.read(*this, buffer, &size), 2);
    EXPECT_EQ(r.read(*this, nullptr, &size), 2);
    // With a size of 16 the null buffer is the only thing wrong, so the last call tests that check
    // apart from the size check.
    unsigned whole = 16;
    EXPECT_EQ(r.read(*this, buffer, nullptr), 2);
    EXPECT_EQ(r.read(*this, nullptr, &whole), 2);
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(bytesOf(buffer), std::string(16, '\0'));
}

INSTANTIATE_TEST_SUITE_P(SerialNumbersHeadsetReads, SerialNumbersPipeReadRoad, ::testing::ValuesIn(kPipeReads),
                         [](const auto& info) { return std::string(info.param.name); });

// Kind 1 passes on the ZT status 5 and stops there, while kind 2 would go on to the pipe. Kinds 0
// and 3 give 1 from the reads and the setters alike.
TEST_F(SerialNumbersRoad, BaseReadsAnswerTheZtStatusWithoutThePipe) {
    uint8_t buffer[16] = {};
    unsigned size = 16;
    EXPECT_EQ(info->getProductSerialNumber(1, buffer, &size), 5);
    EXPECT_EQ(info->getProductBuildCode(1, buffer, &size), 5);
    EXPECT_EQ(info->getProductSerialNumber(3, buffer, &size), 1);
    EXPECT_EQ(info->getProductBuildCode(0, buffer, &size), 1);
    EXPECT_EQ(info->setProductSerialNumber(0, buffer, 16), 1);
    EXPECT_EQ(info->setProductBuildCode(3, buffer, 16), 1);
    EXPECT_TRUE(frames().empty());
}

TEST_F(SerialNumbersRoad, NoAnswerWithinTheWaitGivesSixAndALateAnswerIsKept) {
    shortWait(60ms);
    // The read gives up at 60 ms and the answer comes at about 300 ms, so the first call cannot
    // see it.
    road.base.setHidPipeDelay(300ms);
    uint8_t buffer[16] = {};
    unsigned size = 16;
    EXPECT_EQ(info->getProductSerialNumber(2, buffer, &size), 6);
    EXPECT_EQ(log.countMatching(4, kTimedOut, kPipeFunction), 1u);
    EXPECT_EQ(bytesOf(buffer), std::string(16, '\0'));

    // The answer still arrives and marks the kind received.
    ASSERT_TRUE(road.base.waitIdle());
    // The pipe is idle by now, so the late answer has been stored and this read returns it at
    // once. The frame count of 1 below shows that no second request was sent.
    EXPECT_EQ(info->getProductSerialNumber(2, buffer, &size), 0);
    EXPECT_EQ(bytesOf(buffer), "INKMARK-SERIAL-1");
    EXPECT_EQ(frames().size(), 1u);
}

// The answer comes about 100 ms into a wait of 400 ms, so the read has to wake on the answer and
// not only find one already there.
TEST_F(SerialNumbersRoad, AnAnswerInsideTheWaitIsTaken) {
    shortWait(400ms);
    road.base.setHidPipeDelay(100ms);
    uint8_t buffer[16] = {};
    unsigned size = 16;
    EXPECT_EQ(info->getProductBuildCode(2, buffer, &size), 0);
    EXPECT_EQ(bytesOf(buffer), "BUILD-CODE-00042");
}

// A timeout stores nothing, so the second call starts over and the same frame appears twice.
TEST_F(SerialNumbersRoad, ABaseThatNeverAnswersGetsANewRequestEachTime) {
    shortWait(30ms);
    peer->setSilent(true);
    uint8_t buffer[16] = {};
    unsigned size = 16;
    EXPECT_EQ(command->getHeadsetMorelSerialNumber(buffer, &size), 6);
    EXPECT_EQ(command->getHeadsetMorelSerialNumber(buffer, &size), 6);
    EXPECT_EQ(frames(), (std::vector<Bytes>{requestFrame(0x0A, 0x15), requestFrame(0x0A, 0x15)}));
}

TEST_F(SerialNumbersRoad, AnswersForOtherKindsOrWithoutDataChangeNothing) {
    const uint8_t data[16] = {'x'};
    // Kind 7 and a null pointer must both be ignored. Had either marked this serial number as
    // received, the read below would return 0 without sending a frame.
    command->persistSerialNumber(7, data);
    command->persistSerialNumber(1, nullptr);
    shortWait(30ms);
    // With the peer silent, only a value stored by the calls above could satisfy the read, so 6
    // shows that nothing was kept.
    peer->setSilent(true);
    uint8_t buffer[16] = {};
    unsigned size = 16;
    EXPECT_EQ(info->getProductSerialNumber(2, buffer, &size), 6);
    EXPECT_EQ(frames().size(), 1u);
}

TEST_F(SerialNumbersRoad, TwoHostThreadsBothSeeTheOneAnswer) {
    // The delay gives both threads time to be waiting together before the answer comes.
    road.base.setHidPipeDelay(100ms);
    uint8_t first[16] = {}, second[16] = {};
    int firstStatus = -1, secondStatus = -1;
    std::thread other([&] {
        unsigned n = 16;
        secondStatus = info->getProductSerialNumber(2, second, &n);
    });
    unsigned n = 16;
    firstStatus = info->getProductSerialNumber(2, first, &n);
    // secondStatus and second are written by the other thread, so they may be read only after the
    // join.
    other.join();
    EXPECT_EQ(firstStatus, 0);
    EXPECT_EQ(secondStatus, 0);
    EXPECT_EQ(bytesOf(first), "INKMARK-SERIAL-1");
    EXPECT_EQ(bytesOf(second), "INKMARK-SERIAL-1");
}

// Same read as in the pipe tests, but without usage 0x81 the ZT status 5 is returned to the caller
// and no frame is sent.
TEST_F(SerialNumbersRoadWithout81, WithoutFeatureUsage81NothingIsRequested) {
    uint8_t buffer[16] = {};
    unsigned size = 16;
    EXPECT_EQ(info->getProductSerialNumber(2, buffer, &size), 5);
    EXPECT_TRUE(frames().empty());
}

// ---- The host's serial-number slot ----

TEST_F(SerialNumbersRoad, HeadsetSerialNumberSlotLogsTheSixteenBytesAsText) {
    char buffer[16];  // exactly 16: no room for a terminator
    ASSERT_EQ(ext->getSerialNumber(2, buffer, 16), 0);
    // The length is passed explicitly because the buffer has no terminator to stop at.
    EXPECT_EQ(std::string(buffer, 16), "MOREL-0123456789");
    // One read logs twice: the inner headset read with the word "headset", then the outer lambda
    // without it.
    EXPECT_EQ(log.countMatching(4, "Successfully read headset Serial Number for device with PID: 1. Serial Number [MOREL-0123456789]",
                                "BaseHostCommand2::getHeadsetSerialNumber"),
              1u);
    EXPECT_EQ(log.countMatching(4, "Successfully read Serial Number for device with PID: 1. Serial Number [MOREL-0123456789]",
                                kSerialLambda),
              1u);
}

TEST_F(SerialNumbersRoad, SerialNumberTextStopsAtTheFirstZero) {
    peer->setSerialNumber(0x0A15, text("SHORT"));
    char buffer[32];
    // Filled with a visible letter, so text that ran on past the answer would show up inside the
    // brackets of the log line.
    std::fill(std::begin(buffer), std::end(buffer), 'Z');
    ASSERT_EQ(ext->getSerialNumber(2, buffer, 32), 0);
    EXPECT_EQ(log.countMatching(4, "Successfully read Serial Number for device with PID: 1. Serial Number [SHORT]",
                                kSerialLambda),
              1u);
}

TEST_F(SerialNumbersRoad, SerialNumberSlotRefusals) {
    char buffer[16] = {};
    EXPECT_EQ(ext->getSerialNumber(1, nullptr, 16), 3);
    // This must run before the calls below, which do log under this function name.
    for (const auto& line : log.lines()) EXPECT_NE(line.function, kSerialLambda) << line.message;  // nothing logged

    // One byte short gives 2 and two log lines: first the reason, then the general failure line
    // with the name of the code.
    EXPECT_EQ(ext->getSerialNumber(1, buffer, 15), 2);
    EXPECT_EQ(log.countMatching(2, "Buffer too small for serial number", kSerialLambda), 1u);
    EXPECT_EQ(log.countMatching(2, "Failed to read Serial Number for device with PID: 1. Error code: DM_RESULT_BUFFER_TOO_SMALL",
                                kSerialLambda),
              1u);

    // An unknown kind gives 5, with its reason logged at level 3 and the failure line at level 2.
    EXPECT_EQ(ext->getSerialNumber(3, buffer, 16), 5);
    EXPECT_EQ(log.countMatching(3, "Invalid device type sent", kSerialLambda), 1u);
    EXPECT_EQ(log.countMatching(2, "Failed to read Serial Number for device with PID: 1. Error code: DM_RESULT_NOT_SUPPORTED",
                                kSerialLambda),
              1u);

    // Kind 1 reads the base's Morel GUID over ZT, which the simulated base does
    // not list; nothing goes through the pipe.
    EXPECT_EQ(ext->getSerialNumber(1, buffer, 16), 5);
    EXPECT_TRUE(frames().empty());
    // Kind 0 reports success although nothing is sent.
    EXPECT_EQ(ext->sendSerialNumberReq(0), 0);
    EXPECT_TRUE(frames().empty());
}

// ---- The simulated base's end of the pipe ----

TEST(SerialNumbersSimBasePipe, AnswersComeThroughThePumpAndRawFramesGetAnAnswer) {
    // No command object takes part here: the test writes output reports itself and collects what
    // the base sends back.
    ZtDeviceOptions options = pipeDevice();
    auto device = makeZtDevice(options);
    SimBase base(*device);
    HidPipePeer& pipe = base.enableHidPipe(kPipeOut, kPipeIn);
    pipe.setSerialNumber(0x0A17, text("0123456789ABCDEF"));
    // The callback runs on another thread, so both vectors are guarded by this mutex.
    std::mutex mutex;
    std::vector<Bytes> reports;
    std::vector<std::thread::id> threads;
    base.connect([&](const uint8_t* r, uint32_t n) {
        std::lock_guard<std::mutex> lock(mutex);
        reports.emplace_back(r, r + n);
        threads.push_back(std::this_thread::get_id());
    });
    IReport* report = device->attributes->createReport(HID_REPORT_OUTPUT);
    ASSERT_NE(report, nullptr);
    const Bytes request = requestFrame(0x0A, 0x17);
    // The second byte is 0x42 and not 0xDE, so this frame is not a serial-number request.
    Bytes raw{kPipeOut, 0x42, 0x07, 0x0F, 0x99};
    raw.resize(64, 0);
    ASSERT_EQ(report->writeRaw(request.data(), static_cast<uint32_t>(request.size())), 0);
    ASSERT_EQ(report->writeRaw(raw.data(), static_cast<uint32_t>(raw.size())), 0);
    report->release();
    ASSERT_TRUE(base.waitIdle());
    // Detaches the callback, which holds references to locals of this test. The wait before it
    // makes sure both answers have come in first.
    base.connect({});

    // The text starts at offset 5, after 06 DE 0A 17 00, and zeros fill the rest up to the input
    // report length.
    Bytes serialAnswer{kPipeIn, 0xDE, 0x0A, 0x17, 0};
    const Bytes serial = text("0123456789ABCDEF");
    serialAnswer.insert(serialAnswer.end(), serial.begin(), serial.end());
    serialAnswer.resize(device->hid->caps.inputReportLength, 0);
    Bytes rawAnswer = raw;
    // A raw frame comes back with only its report id changed: 05 42 07 0F 99 becomes 06 42 07 0F
    // 99.
    rawAnswer[0] = kPipeIn;
    rawAnswer.resize(device->hid->caps.inputReportLength, 0);
    std::lock_guard<std::mutex> lock(mutex);
    // The order counts too: answers arrive in the order the requests were written.
    EXPECT_EQ(reports, (std::vector<Bytes>{serialAnswer, rawAnswer}));
    for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());  // the pump's thread, not the writer's
}

}  // namespace serial_numbers_test
