/*
 * Drives DataExchange through getData and setData, whose first argument is a numeric type that
 * picks the path. Some types become 64-byte frames on a simulated HID pipe, type 2 goes to the
 * feature-lock callbacks of a ZtDataPort, and type 10 hands its bytes to setZTData. The fixture
 * records what arrives on each path, so a test checks both the returned status and that nothing
 * leaked onto another path. Posted jobs are only queued; a test has to run them itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <stdexcept>

#include "hostcommand/data_exchange.h"
#include "sim/device/hid_pipe_peer.h"
#include "sim/host/recording_log.h"
#include "sim/host/vendor_usages.h"

namespace data_exchange_test {

using namespace sim;
using dm::DataExchange;

namespace {
constexpr uint8_t kDataOut = 0x05;
constexpr uint8_t kDataIn = 0x06;

// Frames are compared byte for byte at their full 64 bytes, so an expected frame needs the same
// zero tail: a head of 06 11 becomes those two bytes and 62 zeros.
Bytes dataReport(Bytes head) {
    head.resize(64, 0);
    return head;
}

// Member order matters here. The pipe takes hid, and data, declared last, takes the pipe and the
// port, so both exist before it. The constructor body runs after data is built, which means the
// usages are attached to an already wired DataExchange.
struct DataExchangeTest : ::testing::Test {
    DataExchangeTest() {
        std::vector<UsageDecl> usages = hidPipe(kDataOut, kDataIn);
        usages.push_back(featureButton(0xCE));
        device = std::make_unique<VendorDevice>(usages);
        hid.attach(device->attributes());
        peer = std::make_unique<HidPipePeer>(*device->hid, kDataOut, kDataIn);
    }
    // The lambdas capture only the fixture, so a test can change mask, maskStatus or throwInJob
    // after construction and the next call sees it.
    dm::ZtDataPort port() {
        dm::ZtDataPort p;
        // The count is two-way: on entry it is the room in the list, on return the number of ids
        // put there. The entry value is recorded so that tests can check the room offered.
        p.getFeatureLock = [this](uint16_t* list, unsigned* count) {
            lockReads.push_back(*count);
            if (throwInJob) throw std::runtime_error("device gone");
            list[0] = 0x0F12;
            *count = 1;
            return 0;
        };
        p.getFeatureLockMask = [this](uint16_t* list, unsigned* count) {
            maskCountsIn.push_back(*count);
            // On a failing status the list and the count stay as the caller passed them.
            if (maskStatus != 0) return maskStatus;
            std::copy(mask.begin(), mask.end(), list);
            *count = claimedMaskCount ? claimedMaskCount : static_cast<unsigned>(mask.size());
            return 0;
        };
        p.setFeatureLock = [this](const uint16_t* list, unsigned count) {
            lockWrites.emplace_back(list, list + count);
            return 0;
        };
        p.setZTData = [this](int direction, const uint8_t* bytes, int length) {
            ztData.push_back({direction, Bytes(bytes, bytes + length)});
            return ztStatus;
        };
        // Holding the job back instead of running it lets a test tell work done during the call
        // from work done later.
        p.post = [this](std::function<void()> job) { jobs.push_back(std::move(job)); };
        return p;
    }

    RecordingLog log;
    std::unique_ptr<VendorDevice> device;
    dm::HidUsage hid;
    std::vector<std::pair<const uint8_t*, int>> guidWrites;
    dm::HidPipe pipe{hid, [this](const uint8_t* b, int n) {
                         guidWrites.push_back({b, n});
                         return 0;
                     }};
    std::unique_ptr<HidPipePeer> peer;

    std::vector<uint16_t> mask{0x0101, 0x0202, 0x0303};
    int maskStatus = 0;
    unsigned claimedMaskCount = 0;  // 0: the mask's own size
    std::vector<unsigned> maskCountsIn;
    int ztStatus = 0;
    bool throwInJob = false;
    std::vector<unsigned> lockReads;
    std::vector<std::vector<uint16_t>> lockWrites;
    std::vector<std::pair<int, Bytes>> ztData;
    std::vector<std::function<void()>> jobs;
    DataExchange data{pipe, port()};
};
}  // namespace

TEST_F(DataExchangeTest, GetDataTypes) {
    EXPECT_EQ(data.getData(1), 0);
    EXPECT_EQ(peer->frames(), (std::vector<Bytes>{dataReport({kDataIn, 0x11})}));
    // Type 2 is left out because it answers 0 and posts a job; the types listed here answer 1 and
    // add no frame.
    for (int type : {0, 3, 4, 5, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(data.getData(type), 1) << type;
    EXPECT_EQ(peer->frames().size(), 1u);
    EXPECT_TRUE(log.containsInOrder({{6, "entry", "BaseHostCommand2::getData", "<>"},
                                     {6, "entry", "BaseHostCommand2::getPassword", "<>"}}));
}

TEST_F(DataExchangeTest, FeatureLockReadIsPostedAndAnswersAtOnce) {
    EXPECT_EQ(data.getData(2), 0);
    EXPECT_TRUE(lockReads.empty()) << "nothing is read on the caller's thread";
    ASSERT_EQ(jobs.size(), 1u);
    jobs[0]();
    // 128 is the list size offered to the device, not the number of ids read.
    EXPECT_EQ(lockReads, (std::vector<unsigned>{128}));
}

TEST_F(DataExchangeTest, FeatureLockJobKeepsItsExceptions) {
    throwInJob = true;
    ASSERT_EQ(data.getData(2), 0);
    ASSERT_EQ(jobs.size(), 1u);
    // By now the caller already has its 0, so an exception leaving the job would reach whatever
    // thread runs it.
    EXPECT_NO_THROW(jobs[0]());
}

TEST_F(DataExchangeTest, FeatureLockKeepsTheMaskedIdsInTheCallersOrder) {
    // The host's list at an odd address: ids need not be aligned.
    Bytes raw(1 + 8);
    // With the mask 0101, 0202, 0303, the id 0909 is dropped and the rest stay in order. The
    // repeated 0303 survives, as the list is filtered but not sorted or made unique.
    uint16_t ids[] = {0x0303, 0x0909, 0x0101, 0x0303};
    std::memcpy(raw.data() + 1, ids, sizeof ids);
    EXPECT_EQ(data.setData(2, raw.data() + 1, 8), 0);
    // Three bytes hold one whole id, so 0303 is written and the third byte is ignored.
    EXPECT_EQ(data.setData(2, raw.data() + 1, 3), 0) << "an odd byte is no id";
    uint16_t unknown[] = {0x0404};
    // A list that the mask empties still succeeds and is written as an empty list.
    EXPECT_EQ(data.setData(2, unknown, 2), 0);
    EXPECT_EQ(lockWrites, (std::vector<std::vector<uint16_t>>{{0x0303, 0x0101, 0x0303}, {0x0303}, {}}));
    // The mask's own status 2 does not come through: the caller gets 1, and no lock is written
    // without a mask.
    maskStatus = 2;
    EXPECT_EQ(data.setData(2, ids, 8), 1);
    EXPECT_EQ(lockWrites.size(), 3u);
}

// The mask is read into 128 ids; a count the device claims beyond that is cut
// to the ids that are there.
TEST_F(DataExchangeTest, FeatureLockMaskIsCutAt128) {
    mask.clear();
    for (uint16_t i = 0; i < 128; ++i) mask.push_back(static_cast<uint16_t>(0x1000 + i));
    claimedMaskCount = 4000;
    // 107F is the last of the 128 mask ids and 1080 the first past them. 0000 would match if
    // cleared slots beyond the real ids were searched.
    const uint16_t ids[] = {0x107F, 0x0000, 0x1080, 0x1000};
    EXPECT_EQ(data.setData(2, ids, sizeof ids), 0);
    EXPECT_EQ(maskCountsIn, (std::vector<unsigned>{128}));
    EXPECT_EQ(lockWrites, (std::vector<std::vector<uint16_t>>{{0x107F, 0x1000}}));
}

TEST_F(DataExchangeTest, FeatureLockBeyondTheZtFormatIsRefused) {
    // 2044 ids are 4088 bytes and are refused with 3; one id fewer, 4086 bytes, passes. The mask
    // holds 0101, so filtering does not shorten the list.
    std::vector<uint16_t> ids(2044, 0x0101);
    EXPECT_EQ(data.setData(2, ids.data(), static_cast<int>(ids.size() * 2)), 3);
    ids.pop_back();
    EXPECT_EQ(data.setData(2, ids.data(), static_cast<int>(ids.size() * 2)), 0);
    ASSERT_EQ(lockWrites.size(), 1u);
    EXPECT_EQ(lockWrites[0].size(), 2043u);
}

TEST_F(DataExchangeTest, PipeTypes) {
    Bytes five{1, 2, 3, 4, 5};
    EXPECT_EQ(data.setData(1, five.data(), 5), 0);
    EXPECT_EQ(data.setData(3, five.data(), 5), 0);
    EXPECT_EQ(data.setData(9, five.data(), 5), 0);
    EXPECT_EQ(data.setData(7, five.data(), 5), 0);
    EXPECT_EQ(data.setData(8, five.data(), 5), 0);
    // Type 1 adds 06 10 and the length, type 9 adds 05, type 7 adds 05 53 and type 8 adds 05 51.
    // Type 3 adds nothing, so the caller's first byte leads the frame.
    EXPECT_EQ(peer->frames(), (std::vector<Bytes>{dataReport({kDataIn, 0x10, 5, 1, 2, 3, 4, 5}), dataReport({1, 2, 3, 4, 5}),
                                                  dataReport({kDataOut, 1, 2, 3, 4, 5}), dataReport({kDataOut, 0x53, 1, 2, 3, 4, 5}),
                                                  dataReport({kDataOut, 0x51, 1, 2, 3, 4, 5})}));
    Bytes read{kDataIn, 4};
    EXPECT_EQ(data.setData(4, read.data(), 2), 0);
    EXPECT_EQ(eventsOf(*device->hid, ReportEvent::ReadRaw).size(), 1u);
}

TEST_F(DataExchangeTest, SerialNumberLengthsThroughSetData) {
    Bytes serial(17, 0x31);
    // 17 bytes are one over the limit of 16 and answer 1, while an empty serial number has its own
    // answer, 2.
    EXPECT_EQ(data.setData(8, serial.data(), 17), 1);
    EXPECT_EQ(data.setData(8, serial.data(), 0), 2);
    EXPECT_TRUE(peer->frames().empty());
}

TEST_F(DataExchangeTest, UnusedTypesFail) {
    Bytes one{1};
    for (int type : {0, 5, 6, 11, -1}) EXPECT_EQ(data.setData(type, one.data(), 1), 1) << type;
    EXPECT_TRUE(peer->frames().empty());
    EXPECT_TRUE(ztData.empty());
}

TEST_F(DataExchangeTest, ZtReplyIsHandedOnUnchanged) {
    Bytes packet{0x10, 0x06, 0x00, 0x00, 0x00, 0x03, 0x0F, 0x16};
    ztStatus = 0;
    EXPECT_EQ(data.setData(10, packet.data(), static_cast<int>(packet.size())), 0);
    // The callback's status becomes the answer as it is, and a short packet of 3 bytes is passed
    // on without a length check.
    ztStatus = 1;
    EXPECT_EQ(data.setData(10, packet.data(), 3), 1);
    EXPECT_EQ(ztData, (std::vector<std::pair<int, Bytes>>{{10, packet}, {10, Bytes(packet.begin(), packet.begin() + 3)}}));
    EXPECT_TRUE(peer->frames().empty());
}

// A negative length or missing bytes stop before any frame, read or hand-over.
TEST_F(DataExchangeTest, NegativeLengthIsIllegal) {
    Bytes some(8, 0x11);
    // Types 4, 7 and 8 are missing from this loop because they give a negative length answers or
    // log lines of their own. A null buffer with a positive length answers 3 for them too.
    for (int type : {1, 2, 3, 9, 10, 5}) {
        EXPECT_EQ(data.setData(type, some.data(), -2), 3) << type;
        EXPECT_EQ(data.setData(type, nullptr, 4), 3) << type;
    }
    for (int type : {4, 7, 8}) EXPECT_EQ(data.setData(type, nullptr, 4), 3) << type;
    EXPECT_TRUE(peer->frames().empty());
    EXPECT_TRUE(ztData.empty());
    EXPECT_TRUE(lockWrites.empty());
    EXPECT_TRUE(eventsOf(*device->hid, ReportEvent::ReadRaw).empty());
    for (const auto& l : log.lines()) EXPECT_NE(l.level, 2) << sim::toString(l);
}

TEST_F(DataExchangeTest, SerialNumberAndRawReadKeepTheirAnswersToANegativeLength) {
    Bytes some(8, 0x11);
    EXPECT_EQ(data.setData(8, some.data(), -2), 1);
    EXPECT_EQ(data.setData(7, some.data(), -2), 1);
    // Two lines, one from type 8 and one from type 7: both run through setSerialNumber, where -2
    // is reported as too large.
    EXPECT_EQ(log.countMatching(2, "Buffer too large for serial number. Max allowed is 16",
                                "BaseHostCommand2::setSerialNumber"),
              2u);
    EXPECT_EQ(data.setData(4, some.data(), -2), 3);
    EXPECT_EQ(log.countMatching(2, "Data buffer length not provided: -2", "BaseHostCommand2::readRawData"), 1u);
    EXPECT_TRUE(peer->frames().empty());
}

TEST_F(DataExchangeTest, EmptyBuffersAreNotIllegal) {
    // Null is refused only together with a nonzero length. Here an all-zero frame still goes out.
    EXPECT_EQ(data.setData(3, nullptr, 0), 0);
    EXPECT_EQ(peer->frames(), (std::vector<Bytes>{dataReport({})}));
    EXPECT_EQ(data.setData(8, nullptr, 0), 2);
}

}  // namespace data_exchange_test
