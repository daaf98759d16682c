// DSP tuning and the DFU lock: the host's tuning packets handed to the ZT
// object unchanged (and the packets that empty the cached tuning-file
// version), the object's own packets and their answers, the tuning-file
// version read entry by entry, the DFU lock's output value; against a
// scripted stand-in for the ZT object, and end to end against the simulated
// base (a base that answers, and one that never does).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/exports.h"
#include "frame/timing.h"
#include "host_command_rig.h"
#include "sim/rigs/host_command_road.h"
#include "support/slot_check.h"
#include "support/zt_test_util.h"

namespace dsp_tuning_test {

using namespace sim;
namespace szt = sim::zt;
using Bytes = std::vector<uint8_t>;

namespace {

// Checks how the host-command object handles DSP tuning packets, the tuning-file version text and
// the DFU lock. The fixture connects a recorder to a map-driven tuning device: a test sets up
// answers, calls the object, then compares the status, the packets sent and the log lines. The
// version tests turn on one cached text, which a successful read fills and certain host packets
// empty, so that the next read asks the device again. The road tests repeat the main paths over a
// simulated base, where handlers and faults have to be in place before open().
constexpr const char* kSend = "BaseHostCommand2::sendDspTuningPayload";
constexpr const char* kVersion = "BaseHostCommand2::getTuningFileVersion";
constexpr const char* kDisconnected =
    "BaseHostCommand2::sendDspTuningPayload failed, probably device was disconnected or response timeout occurred";
constexpr const char* kInvalid = "BaseHostCommand2::sendDspTuningPayload failed, invalid response";

// A tuning device behind the stand-in: answers each packet by its identifier
// (first byte low); an identifier without an answer fails the exchange (1).
struct TuningDevice {
    // Keyed by the identifier read low byte first, so {0x0B, 0x00} looks up 0x000B. A
    // default-constructed device has no answers, and each exchange with it fails.
    std::map<uint16_t, Bytes> answers;
    std::map<unsigned, Bytes> entries;  // GetTuningFileEntries answers by entry index
    std::map<unsigned, int> entryStatus;
    // Filled before the answer is looked up, so failed exchanges count in packets.size() as well.
    std::vector<Bytes> packets;  // as sent, in order
    std::vector<uint32_t> timeouts;

    // Stands in for a whole exchange: records the packet, picks the answer by identifier and
    // copies it out. replyLength is the buffer's capacity on entry and the answer's size on
    // success; on failure it is left alone.
    int operator()(const uint8_t* data, uint32_t length, uint8_t* reply, uint32_t* replyLength, uint32_t timeout) {
        if (!data || length == 0) return 1;
        packets.emplace_back(data, data + length);
        timeouts.push_back(timeout);
        const uint16_t id = length > 1 ? static_cast<uint16_t>(data[0] | data[1] << 8) : data[0];
        Bytes answer;
        // Entry requests carry their index at bytes 2-3, low byte first: 0C 00 02 00 01 00 asks
        // for entry 2. A status set for that index wins over an answer stored for it.
        if (id == 0x000C && length >= 4) {
            const unsigned index = data[2] | data[3] << 8;
            if (entryStatus.count(index)) return entryStatus[index];
            if (!entries.count(index)) return 1;
            answer = entries[index];
        } else if (answers.count(id)) {
            answer = answers[id];
        } else {
            return 1;
        }
        // An answer that does not fit returns 2 with nothing copied; 129 bytes against a capacity
        // of 128 take this path.
        if (!reply || !replyLength || answer.size() > *replyLength) return 2;
        std::copy(answer.begin(), answer.end(), reply);
        *replyLength = static_cast<uint32_t>(answer.size());
        return 0;
    }
};

// An entry answer: the identifier, 6 bytes the object does not read, the version at 8-9.
Bytes entryAnswer(uint16_t version) {
    // Version 10 becomes 0x0A, 0x00 in the last two of ten bytes, so cutting the answer to nine
    // removes the version's high byte.
    return {0x0C, 0x00, 0, 0, 1, 0, 0, 0, static_cast<uint8_t>(version & 0xFF), static_cast<uint8_t>(version >> 8)};
}
Bytes countAnswer(uint16_t count) { return {0x0B, 0x00, static_cast<uint8_t>(count & 0xFF), static_cast<uint8_t>(count >> 8)}; }

// Joins the gtest fixture to the rig: SetUp builds an object with default usages, and a test that
// needs other usages calls make again.
struct DspTuning : ::testing::Test, HostCommandRig {
    void make(std::vector<UsageDecl> usages = {}, bool attributes = true) {
        HostCommandRig::make(std::move(usages), attributes);
        // Passed by reference so that answers changed after make are seen and the recorded packets
        // land in the fixture's own member; a copy would hide both.
        recorder->tuning = std::ref(tuning);
        dsp = command;
    }
    void SetUp() override { make(); }
    void TearDown() override { release(); }
    // A device with three entries whose versions are 2, 10 and 0.
    void threeEntries() {
        tuning.answers[0x0001] = {0x01, 0x00};
        tuning.answers[0x000B] = countAnswer(3);
        tuning.entries = {{0, entryAnswer(2)}, {1, entryAnswer(10)}, {2, entryAnswer(0)}};
    }
    // Reads the stored text directly. Going through getVersion would query the device when the
    // text is empty and so hide that it was cleared.
    std::string cached() { return narrow(command->identity().text(dm::IdentityText::TuningFile)); }
    void cache(const char* text) {
        WString t = wide(text);
        command->setTuningFileVersion(t.c_str());
    }
    int send(const Bytes& request, Bytes& answer) { return command->sendDspTuningPayload(request, answer); }

    TuningDevice tuning;
    IDSPTuningCommand* dsp = nullptr;
};

// ---- The host's tuning packets ----

TEST_F(DspTuning, TheHostsPacketGoesToTheZtObjectUnchanged) {
    recorder->tuning = nullptr;
    const uint8_t packet[] = {0x21, 0x00, 0x05};
    uint8_t reply[16];
    uint32_t length = 16;
    for (int status : {0, 1, 2}) {
        recorder->result = status;
        recorder->calls.clear();
        EXPECT_EQ((dsp->*slots::atIndex<int (IDSPTuningCommand::*)(const uint8_t*, uint32_t, uint8_t*, uint32_t*,
                                                                    int)>(0))(packet, 3, reply, &length, 1234),
                  status);
        // Compares the addresses as well as the numbers, so forwarding a copy of the packet or a
        // buffer of the object's own would fail here.
        EXPECT_EQ(recorder->calls,
                  (std::vector<RecordedCall>{{"setDspTuningCommand",
                                              {pointerArg(packet), valueArg(3), pointerArg(reply), pointerArg(&length),
                                               valueArg(1234)}}}));
    }
    EXPECT_EQ(log.countMatching(6, "entry", "BaseHostCommand2::setDspTuningCommand"), 3u);
}

TEST_F(DspTuning, PacketsThatChangeTheTuningFilesEmptyTheCachedVersion) {
    recorder->tuning = nullptr;
    recorder->result = 1;  // emptied even when the exchange then fails
    uint8_t reply[8];
    uint32_t length = 8;
    // Each identifier goes out low byte first with a zero high byte, and the text is cached again
    // on each pass because the one before emptied it.
    for (uint8_t id : {9, 13, 14, 15}) {
        cache("1.2");
        const uint8_t packet[] = {id, 0x00};
        EXPECT_EQ(dsp->setDspTuningCommand(packet, 2, reply, &length, 100), 1);
        EXPECT_EQ(cached(), "") << int(id);
    }
    // Other identifiers, a one-byte packet, a high byte set, no data: the text stays.
    struct Kept {
        Bytes packet;
        // Kept apart from packet.size() so that a null pointer can be paired with a claimed length
        // of 2.
        uint32_t length;
    };
    // 0x0D is in the emptying set, but {0x0D, 0x01} reads as 0x010D (269), so both bytes must take
    // part in the comparison; with length 1 there is no full identifier to compare.
    for (const Kept& k : {Kept{{0x0B, 0x00}, 2}, Kept{{0x0D}, 1}, Kept{{0x0D, 0x01}, 2}, Kept{{0x08, 0x00}, 2},
                          Kept{{}, 2}}) {
        cache("1.2");
        dsp->setDspTuningCommand(k.packet.empty() ? nullptr : k.packet.data(), k.length, reply, &length, 100);
        EXPECT_EQ(cached(), "1.2") << k.packet.size();
    }
}

TEST_F(DspTuning, NegativeTimeoutIsRefusedWithNothingSent) {
    recorder->tuning = nullptr;
    const uint8_t packet[] = {0x21, 0x00};
    uint8_t reply[8];
    uint32_t length = 8;
    // The ZT side takes an unsigned timeout, where -1 would turn into 4294967295, about 49 days in
    // milliseconds.
    EXPECT_EQ(dsp->setDspTuningCommand(packet, 2, reply, &length, -1), 1);
    // Status 1 alone could also be a failed exchange; the empty call list shows that none took
    // place.
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(DspTuning, ExceptionOfTheZtObjectBecomesItsCode) {
    recorder->tuning = nullptr;
    recorder->throwCode = 4;
    const uint8_t packet[] = {0x21, 0x00};
    uint8_t reply[8];
    uint32_t length = 8;
    EXPECT_EQ(dsp->setDspTuningCommand(packet, 2, reply, &length, 100), 4);
}

// ---- The object's own packets ----

struct Answer {
    const char* name;
    int zt;        // the ZT object's status (0: the answer below comes back)
    Bytes answer;
    int status;
    const char* line;  // the level-2 line, or null for none
};
void PrintTo(const Answer& a, std::ostream* os) { *os << a.name; }

struct DspTuningAnswers : DspTuning, ::testing::WithParamInterface<Answer> {};

TEST_P(DspTuningAnswers, StatusAndLine) {
    const auto& a = GetParam();
    recorder->tuning = [&](const uint8_t*, uint32_t, uint8_t* reply, uint32_t* replyLength, uint32_t) {
        if (a.zt) return a.zt;
        std::copy(a.answer.begin(), a.answer.end(), reply);
        *replyLength = static_cast<uint32_t>(a.answer.size());
        return 0;
    };
    Bytes answer{0xEE};
    EXPECT_EQ(send({0x0B, 0x00}, answer), a.status);
    if (a.status == 0) {
        EXPECT_EQ(answer, a.answer);
    }
    // Written for failures and successes alike, with the identifier in decimal: 0x0B is 11.
    EXPECT_EQ(log.countMatching(5, "BaseHostCommand2::sendDspTuningPayload, commandID=11", kSend), 1u) << log.dump();
    if (a.line) {
        EXPECT_EQ(log.countMatching(2, a.line, kSend), 1u) << log.dump();
    }
    // Counting the level as a whole catches a second or unexpected line that the text match above
    // would miss.
    EXPECT_EQ(linesAtLevel(log, 2), a.line ? 1u : 0u) << log.dump();
}

// Numbers are read low byte first: in ErrorWideNumbers FF 00 marks an error, 34 12 is 0x1234 =
// 4660, FE FF is 65534 and the trailing 0x99 is ignored. An error answer needs six bytes, so
// ShortError with five is invalid. OtherIdentifier's 0C 01 is 0x010C = 268.
INSTANTIATE_TEST_SUITE_P(
    DspTuning, DspTuningAnswers,
    ::testing::Values(
        Answer{"Matching", 0, {0x0B, 0x00, 0x03, 0x00}, 0, nullptr},
        Answer{"MatchingTwoBytes", 0, {0x0B, 0x00}, 0, nullptr},
        Answer{"Error", 0, {0xFF, 0x00, 0x0B, 0x00, 0x05, 0x00}, 1,
               "BaseHostCommand2::sendDspTuningPayload failed, commandID=11 errorCode=5"},
        Answer{"ErrorWideNumbers", 0, {0xFF, 0x00, 0x34, 0x12, 0xFE, 0xFF, 0x99}, 1,
               "BaseHostCommand2::sendDspTuningPayload failed, commandID=4660 errorCode=65534"},
        // An error answer without its identifier and code is no answer.
        Answer{"ShortError", 0, {0xFF, 0x00, 0x0B, 0x00, 0x05}, 1, kInvalid},
        Answer{"BareError", 0, {0xFF, 0x00}, 1, kInvalid},
        Answer{"OneByte", 0, {0x0B}, 1, kInvalid},
        Answer{"Empty", 0, {}, 1, kInvalid},
        Answer{"OtherIdentifier", 0, {0x0C, 0x01, 0, 0}, 1,
               "BaseHostCommand2::sendDspTuningPayload failed, response do not match, commandID=268"},
        Answer{"Failed", 1, {}, 1, kDisconnected},
        Answer{"TooLong", 2, {}, 2, kDisconnected}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DspTuning, APacketWithoutItsIdentifierIsNotSent) {
    Bytes answer;
    EXPECT_EQ(send({0x0B}, answer), 3);
    EXPECT_EQ(send({}, answer), 3);
    EXPECT_TRUE(tuning.packets.empty());
}

TEST_F(DspTuning, OwnPacketsWaitTheTablesTimeAndOfferAFullAnswerBuffer) {
    uint32_t capacity = 0;
    uint32_t timeout = 0;
    recorder->tuning = [&](const uint8_t*, uint32_t, uint8_t*, uint32_t* replyLength, uint32_t t) {
        // On entry *replyLength holds the room offered; the 128 expected below is why a 129-byte
        // answer fails with 2 in another test.
        capacity = *replyLength;
        timeout = t;
        return 1;
    };
    Bytes answer;
    send({0x01, 0x00}, answer);
    EXPECT_EQ(capacity, 128u);
    EXPECT_EQ(timeout, 400u);
    dm::Timing t;
    t.tuningWait = dm::Millis{25};
    dm::test::setTiming(t);
    send({0x01, 0x00}, answer);
    // The override outlives the object and this fixture's TearDown does not undo it, so it is
    // reset before the last expectation.
    dm::test::resetTiming();
    EXPECT_EQ(timeout, 25u);
}

// ---- The tuning-file version ----

TEST_F(DspTuning, VersionsOfAllEntriesJoinedByDots) {
    threeEntries();
    DMString version = wide("old");
    EXPECT_EQ(command->getTuningFileVersion(version), 0);
    EXPECT_EQ(narrow(version), "2.10.0");
    // The order matters: Initialize, then the count, then one request per index from 0 upward,
    // each with the index at bytes 2-3 and 1 at bytes 4-5.
    EXPECT_EQ(tuning.packets, (std::vector<Bytes>{{0x01, 0x00},
                                                  {0x0B, 0x00},
                                                  {0x0C, 0x00, 0x00, 0x00, 0x01, 0x00},
                                                  {0x0C, 0x00, 0x01, 0x00, 0x01, 0x00},
                                                  {0x0C, 0x00, 0x02, 0x00, 0x01, 0x00}}));
    EXPECT_EQ(linesAtLevel(log, 2), 0u);
}

TEST_F(DspTuning, AFailedEntryIsSkipped) {
    threeEntries();
    tuning.entryStatus[1] = 1;
    DMString version;
    EXPECT_EQ(command->getTuningFileVersion(version), 0);
    // Skipping leaves no gap: 2, failed, 0 becomes 2.0 and not 2..0, and the status stays 0
    // because other entries were read.
    EXPECT_EQ(narrow(version), "2.0");
    EXPECT_EQ(log.countMatching(2, "BaseHostCommand2:getTuningFileVersion: TIPacketID_GetTuningFileEntries failed",
                                kVersion),
              1u);
}

// The version is at bytes 8-9: a shorter entry answer is a failed entry.
TEST_F(DspTuning, AShortEntryAnswerIsAFailedEntry) {
    threeEntries();
    // Nine bytes still hold byte 8 but not byte 9; the two bytes left of entry 2 are just the
    // matching identifier. Both exchanges succeed, so the length check is what rejects them.
    tuning.entries[0].resize(9);
    tuning.entries[2].resize(2);
    DMString version;
    EXPECT_EQ(command->getTuningFileVersion(version), 0);
    EXPECT_EQ(narrow(version), "10");
    EXPECT_EQ(log.count("BaseHostCommand2:getTuningFileVersion: TIPacketID_GetTuningFileEntries failed"), 2u);
}

TEST_F(DspTuning, NoEntryReadIsOneAndAnEmptyText) {
    threeEntries();
    for (unsigned i = 0; i < 3; ++i) tuning.entryStatus[i] = 1;
    DMString version = wide("old");
    EXPECT_EQ(command->getTuningFileVersion(version), 1);
    EXPECT_TRUE(version.empty());
}

TEST_F(DspTuning, UninitializedDirectory) {
    // Both extremes mean no directory, while 0xFFFE is still taken as a count and then capped.
    for (uint16_t count : {0x0000, 0xFFFF}) {
        log.clear();
        // Assigning in place keeps the recorder's reference valid while dropping the previous
        // pass's packets.
        tuning = {};
        tuning.answers[0x0001] = {0x01, 0x00};
        tuning.answers[0x000B] = countAnswer(count);
        DMString version = wide("old");
        EXPECT_EQ(command->getTuningFileVersion(version), 1) << count;
        EXPECT_TRUE(version.empty());
        EXPECT_EQ(tuning.packets.size(), 2u);
        EXPECT_EQ(log.countMatching(5, "BaseHostCommand2:getTuningFileVersion: directory is not initialized", kVersion),
                  1u);
    }
}

TEST_F(DspTuning, FailedInitializeOrCountEndsTheRead) {
    tuning.answers[0x000B] = countAnswer(3);  // no Initialize answer: 1
    DMString version;
    EXPECT_EQ(command->getTuningFileVersion(version), 1);
    EXPECT_EQ(tuning.packets.size(), 1u);
    EXPECT_EQ(log.countMatching(2, "DSPTuningDFU:init_tuning_interface: TIPacketID_Initialize failed", kVersion), 1u);
    // An answer too long for the buffer: the exchange's 2 comes back.
    tuning = {};
    tuning.answers[0x0001] = {0x01, 0x00};
    // 129 bytes exceed the 128 offered, so the device returns 2, and that status is passed on
    // instead of being flattened to 1.
    tuning.answers[0x000B] = Bytes(129, 0x0B);
    EXPECT_EQ(command->getTuningFileVersion(version), 2);
    EXPECT_EQ(tuning.packets.size(), 2u);
    EXPECT_EQ(log.countMatching(2, "BaseHostCommand2:getTuningFileVersion: TIPacketID_GetTuningFileEntryCount failed",
                                kVersion),
              1u);
}

// The count is at bytes 2-3: a count answer without them is a failed read, not a read past it.
TEST_F(DspTuning, AShortCountAnswerIsAFailedRead) {
    tuning.answers[0x0001] = {0x01, 0x00};
    // Both answers carry the right identifier and so pass the matching step; two and three bytes
    // are still short of the four that hold a count.
    for (Bytes answer : {Bytes{0x0B, 0x00}, Bytes{0x0B, 0x00, 0x03}}) {
        tuning.packets.clear();
        tuning.answers[0x000B] = answer;
        DMString version;
        EXPECT_EQ(command->getTuningFileVersion(version), 1) << answer.size();
        EXPECT_EQ(tuning.packets.size(), 2u);
    }
}

// A device that claims thousands of entries is read for the first 64 only.
TEST_F(DspTuning, EntryCountIsCapped) {
    tuning.answers[0x0001] = {0x01, 0x00};
    tuning.answers[0x000B] = countAnswer(0xFFFE);
    // Seventy entries can answer, so reading stops at 64 because of the cap and not because the
    // device runs out.
    for (unsigned i = 0; i < 70; ++i) tuning.entries[i] = entryAnswer(static_cast<uint16_t>(i));
    DMString version;
    EXPECT_EQ(command->getTuningFileVersion(version), 0);
    EXPECT_EQ(tuning.packets.size(), 2u + 64u);
    EXPECT_EQ(tuning.packets.back(), (Bytes{0x0C, 0x00, 63, 0x00, 0x01, 0x00}));
    const std::string text = narrow(version);
    EXPECT_EQ(text.substr(text.size() - 6), ".62.63");
}

// ---- getVersion's tuning-file kind ----

struct DspTuningVersion : DspTuning {
    // capacity is what getVersion is told, independent of the real 32 characters. The x fill makes
    // an untouched buffer come back as 31 x's, since the last place is the terminator.
    std::string version(int capacity, int* status) {
        DMChar buffer[32];
        std::fill(std::begin(buffer), std::end(buffer), DMChar('x'));
        buffer[31] = 0;
        *status = static_cast<IHostCommand&>(*command).getVersion(5, buffer, capacity);
        return narrow(WString(buffer));
    }
};

TEST_F(DspTuningVersion, ReadOnceFromTheDeviceThenKept) {
    threeEntries();
    int status = -1;
    EXPECT_EQ(version(16, &status), "2.10.0");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tuning.packets.size(), 5u);
    EXPECT_EQ(cached(), "2.10.0");
    EXPECT_EQ(version(16, &status), "2.10.0");
    EXPECT_EQ(tuning.packets.size(), 5u);  // no traffic the second time
}

TEST_F(DspTuningVersion, AFailedReadReturnsItsStatusAndCopiesNothing) {
    int status = -1;
    EXPECT_EQ(version(16, &status), std::string(31, 'x'));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(cached(), "");
}

TEST_F(DspTuningVersion, TooSmallABufferIsTwoButTheVersionIsKept) {
    threeEntries();
    int status = -1;
    // 2.10.0 has six characters and needs a seventh place for the terminator, so 6 is refused and
    // 7 is enough.
    EXPECT_EQ(version(6, &status), std::string(31, 'x'));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(cached(), "2.10.0");
    EXPECT_EQ(version(7, &status), "2.10.0");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tuning.packets.size(), 5u);
}

TEST_F(DspTuningVersion, AHostPacketThatChangesTheFilesMakesTheNextReadFresh) {
    threeEntries();
    int status = -1;
    version(16, &status);
    tuning.entries[1] = entryAnswer(11);
    const uint8_t packet[] = {14, 0x00};
    uint8_t reply[8];
    uint32_t length = 8;
    dsp->setDspTuningCommand(packet, 2, reply, &length, 100);  // unanswered: 1
    EXPECT_EQ(version(16, &status), "2.11.0");
    EXPECT_EQ(status, 0);
}

TEST_F(DspTuningVersion, TheHostsOwnTextNeedsNoDevice) {
    cache("7.7");
    int status = -1;
    EXPECT_EQ(version(16, &status), "7.7");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(tuning.packets.empty());
}

// ---- The DFU lock ----

TEST_F(DspTuning, DFULockWritesItsOutputValue) {
    make({outValue(0x77), outValue(0x78)});
    EXPECT_EQ((dsp->*slots::atIndex<int (IDSPTuningCommand::*)(bool)>(1))(true), 0);
    EXPECT_EQ(dsp->setDFULock(false), 0);
    std::vector<std::pair<uint16_t, int>> written;
    for (const auto& e : eventsOf(*device->hid, ReportEvent::SetValue)) written.emplace_back(e.usage, e.value);
    // true is written as 1 and false as 2, not 0; usage 0x78 is declared too but stays untouched.
    EXPECT_EQ(written, (std::vector<std::pair<uint16_t, int>>{{0x77, 1}, {0x77, 2}}));
    EXPECT_EQ(log.countMatching(6, "entry", "BaseHostCommand2::setDFULock"), 2u);
}

TEST_F(DspTuning, DFULockWithoutItsUsageOrAttributesIsFive) {
    make({outButton(0x77), featureValue(0x77)});  // not an output value
    EXPECT_EQ(dsp->setDFULock(true), 5);
    EXPECT_TRUE(sentReports(*device->hid).empty());
    // Rebuilt without attributes: the status is 5 again, but this cause is logged.
    make({}, false);
    EXPECT_EQ(dsp->setDFULock(true), 5);
    EXPECT_EQ(log.countMatching(2, "DeviceAttributes are not initialized",
                                "BaseHostCommand2::setDFULock::<lambda_ee2e635637d7a6ec39a167f8863ad4a6>::operator ()"),
              1u);
}

TEST_F(DspTuning, DFULockPassesTheHostsWriteStatus) {
    make({outValue(0x77)});
    device->hid->failSlotWith(34, 7);  // IReport::send
    EXPECT_EQ(dsp->setDFULock(true), 7);
}

// ---- End to end: the simulated base carries the packets in ZT command 0x0301 ----

// Answers tuning packets by their identifier (first byte low) with the bytes
// the map gives; an identifier it lacks goes unanswered.
void tuningAnswers(sim::Node& node, std::function<std::optional<Bytes>(const Bytes& packet)> answer) {
    node.setCommand(0x0301);  // listed in the metadata
    // std::nullopt declines requests for other commands, while an empty list accepts the request
    // and sends nothing. The node is captured by reference and must outlive the handler; answer is
    // copied.
    node.setHandler([&node, answer](const sim::Request& r) -> std::optional<std::vector<szt::Packet>> {
        if (r.packet.type != szt::PerformCommand || r.id() != 0x0301) return std::nullopt;
        szt::Reader reader(r.packet.payload);
        // Steps over the command identifier at the front of the payload; the length-prefixed
        // tuning packet follows it.
        reader.u16();
        const auto packet = reader.bytes();
        if (!packet) return std::vector<szt::Packet>{};
        const auto bytes = answer(*packet);
        if (!bytes) return std::vector<szt::Packet>{};
        return std::vector<szt::Packet>{
            szt::Packet{szt::KindType1, szt::CommandSuccess, node.route(), {szt::u16(0x0301), szt::bytes(*bytes)}}};
    });
}

struct DspTuningRoad : ::testing::Test {
    // Opens the road, initialises the device and fetches the tuning interface. It returns void
    // because gtest's ASSERT_ macros require that.
    void open() {
        road.base.root().setSetting(0x0C04, {szt::bytes({1}), szt::bytes({1})});
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        ASSERT_EQ(road.command->InitDevice(), 0);
        // Drops the traffic of opening and InitDevice so that wire() lists what the test itself
        // caused.
        road.base.clearRecords();
        dsp = dynamic_cast<IDSPTuningCommand*>(road.command);
        ASSERT_NE(dsp, nullptr);
    }
    std::vector<std::string> wire() const {
        std::vector<std::string> out;
        for (const auto& r : road.base.requests())
            if (r.packet.type == szt::PerformCommand) out.push_back(zttest::toHex(r.bytes));
        return out;
    }
    // Runs even after a failed assertion, so a shortened wait cannot leak into later tests.
    void TearDown() override { dm::test::resetTiming(); }

    // Members are destroyed in reverse order, so log has to stay declared above road.
    RecordingLog log;  // outlives the road's threads
    HostCommandRoad road;
    IDSPTuningCommand* dsp = nullptr;
};

TEST_F(DspTuningRoad, TheHostsPacketAndItsAnswer) {
    tuningAnswers(road.base.root(), [](const Bytes& p) -> std::optional<Bytes> {
        return Bytes{p[0], p[1], 0xAB, 0xCD};
    });
    open();
    const uint8_t packet[] = {0x21, 0x00, 0x07};
    uint8_t reply[8] = {};
    uint32_t length = 8;
    EXPECT_EQ(dsp->setDspTuningCommand(packet, 3, reply, &length, 2000), 0);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(Bytes(reply, reply + 4), (Bytes{0x21, 0x00, 0xAB, 0xCD}));
    // The second byte counts what follows: 0x0B = 11 bytes. Further on, 03 01 is the command, 00
    // 03 the packet length high byte first, then comes the packet itself unchanged.
    EXPECT_EQ(wire(), std::vector<std::string>{"10 0B 00 00 00 05 03 01 00 03 21 00 07"});
}

// A base that never answers: the host's packet waits the host's own time, not
// the exchange limit, and the object's own packets the table's tuning wait.
TEST_F(DspTuningRoad, ABaseThatNeverAnswers) {
    road.base.root().setCommand(0x0301);
    // Limited to 0x0301 so that opening and InitDevice are still answered.
    road.base.root().injectFault(sim::FaultPlan(sim::Fault::NoAnswer).forId(0x0301));
    open();
    const uint8_t packet[] = {0x0B, 0x00};
    uint8_t reply[8] = {};
    uint32_t length = 8;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(dsp->setDspTuningCommand(packet, 2, reply, &length, 150), 1);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(150));
    // Finishing under the exchange limit shows that the host's 150 ms ended the wait.
    EXPECT_LT(waited, dm::timing().exchangeLimit);
    EXPECT_EQ(length, 8u);

    dm::Timing t;
    t.tuningWait = dm::Millis{60};
    dm::test::setTiming(t);
    start = std::chrono::steady_clock::now();
    DMString version;
    EXPECT_EQ(dynamic_cast<BaseHostCommand2*>(road.command)->getTuningFileVersion(version), 1);
    waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(60));
    EXPECT_LT(waited, dm::Millis{2000});
    EXPECT_EQ(log.count("DSPTuningDFU:init_tuning_interface: TIPacketID_Initialize failed"), 1u);
    // One line and not two: the host's packet does not go through sendDspTuningPayload, which
    // writes it.
    EXPECT_EQ(log.count(kDisconnected), 1u);
    EXPECT_EQ(wire().size(), 2u);  // the host's packet and Initialize, nothing after it
}

// getVersion's tuning-file kind over the base: five packets, one version text.
TEST_F(DspTuningRoad, TuningFileVersionOfTheDevice) {
    tuningAnswers(road.base.root(), [](const Bytes& p) -> std::optional<Bytes> {
        const uint16_t id = static_cast<uint16_t>(p[0] | p[1] << 8);
        if (id == 0x0001) return Bytes{0x01, 0x00};
        if (id == 0x000B) return countAnswer(3);
        if (id == 0x000C && p.size() >= 4) {
            const uint16_t versions[] = {2, 10, 0};
            if (p[2] < 3) return entryAnswer(versions[p[2]]);
        }
        return std::nullopt;
    });
    open();
    auto* command = dynamic_cast<IHostCommand*>(road.command);
    ASSERT_NE(command, nullptr);
    DMChar text[16] = {};
    EXPECT_EQ(command->getVersion(5, text, 16), 0);
    EXPECT_EQ(narrow(WString(text)), "2.10.0");
    // A two-byte packet gives a length byte of 0x0A (10) and a six-byte one 0x0E (14), eight more
    // than the packet in both cases. Numbers inside the tuning packet stay low byte first, while
    // the command and length around it are high byte first.
    EXPECT_EQ(wire(), (std::vector<std::string>{"10 0A 00 00 00 05 03 01 00 02 01 00",
                                                "10 0A 00 00 00 05 03 01 00 02 0B 00",
                                                "10 0E 00 00 00 05 03 01 00 06 0C 00 00 00 01 00",
                                                "10 0E 00 00 00 05 03 01 00 06 0C 00 01 00 01 00",
                                                "10 0E 00 00 00 05 03 01 00 06 0C 00 02 00 01 00"}));
}

}  // namespace

}  // namespace dsp_tuning_test
