// The device file system through the simulated base: the file-transfer
// packets on the wire, whole files written into the base's file store and
// read back, transfers the base cuts or stops answering, and what one packet
// cannot carry.
#include <chrono>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "catalogue_cases.h"
#include "sim/device/file_store.h"
#include "zt/session/device_settings.h"

namespace zt_file_system_test {

using namespace cattest;
namespace szt = sim::zt;

namespace {

using ZC = IZTCommands;
using ZS = IZTSettings;

// Drives a ZTDeviceSettings object against a simulated base and checks both ends: the result and
// outputs the caller sees, and the packets or stored files the base ends up with. A test first
// arranges the base, by attaching the store, installing a reply handler or changing the timing,
// then calls rig.initWithMetadata() and issues operations. An open yields the handle that later
// writes, reads, queries and closes must pass back. Results follow one scheme: 0 for success, 1
// for a failed exchange, 3 for arguments refused before anything is sent. Outputs are preset,
// often to 77, so that a failed call that touched them would show.
class FileSystemTest : public SessionTest {
protected:
    // File-transfer packets the base took, as bytes.
    std::vector<std::string> transfers() const {
        // Filtering by kind keeps packets of other kinds out of the counts, so tests can compare
        // the whole list or expect it to be empty.
        std::vector<std::string> out;
        for (const auto& r : rig.base.requests())
            if (r.packet.kind == szt::KindFileTransfer) out.push_back(toHex(r.bytes));
        return out;
    }
    // The second term makes each run of 256 bytes differ from the one before, because i * 7 alone
    // repeats after 256. Index 0 gives 0 and index 256 gives 1792 + 1, which is 1 as a byte. A
    // block stored at an offset wrong by 256 is therefore noticed.
    std::vector<uint8_t> pattern(size_t n) const {
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
        return v;
    }
    // Lines of an operation (entry and exit) in the log.
    // The exchange's wait lines end in the wait's outcome.
    size_t waitLines() const {
        // The comparison adds 0 or 1 for each line. rfind with position 0 tests for a prefix, so
        // the outcome at the end of the message does not matter.
        size_t n = 0;
        for (const auto& l : log.lines())
            n += l.function == "ZTDeviceSettings::FileTransferResponseX" &&
                 l.message.rfind("Response back from timed wait.", 0) == 0;
        return n;
    }
    // One traced call gives 2: an entry line at level 6 and an exit line at level 5.
    size_t traceLines(const std::string& function) const {
        return log.countMatching(6, "entry", function) + log.countMatching(5, "exit ", function);
    }

    sim::FileStore store;  // outlives the base's handler
    ZtRig rig;
};

// --- the packets --------------------------------------------------------------------

struct WireCase {
    const char* name;
    // Gets the settings object and returns the operation's result. The lambdas cast to the
    // interface whose method they exercise.
    std::function<int(ZTDeviceSettings&)> call;
    // Upper-case hex separated by blanks. The low 12 bits of the first two bytes give the length
    // of what follows them: "30 0A" announces 10 bytes, which for a close are four of address and
    // type, two of operation code and four of handle. A changed field width must change this
    // length too.
    std::string wire;
};
// GoogleTest finds this by overload when it prints a parameter, so a failing case is shown by name
// instead of as a dump of the struct's bytes.
inline void PrintTo(const WireCase& c, std::ostream* os) { *os << c.name; }

const uint8_t kTwo[] = {0xAA, 0xBB};
const uint8_t kOne[] = {0x09};

// The base's own table answers every operation but 9 with its success code.
const WireCase kWire[] = {
    {"OpenForRead", [](ZT& z) { uint32_t h = 0; return static_cast<ZC&>(z).OpenFileForRead("ab", 1, 2, &h); },
     "30 14 00 00 00 01 00 00 00 02 00 61 00 62 00 00 00 01 00 00 00 02"},
    {"OpenForWrite_EmptyName",
     [](ZT& z) { uint32_t h = 0; return static_cast<ZC&>(z).OpenFileForWrite("", 3, 4, &h); },
     "30 10 00 00 00 01 00 01 00 00 00 00 00 03 00 00 00 04"},
    {"Close", [](ZT& z) { return static_cast<ZC&>(z).CloseFile(0x11223344); }, "30 0A 00 00 00 01 00 02 11 22 33 44"},
    {"CloseWithCRC", [](ZT& z) { return static_cast<ZC&>(z).CloseFileWithCRC(1, 0xDEADBEEF); },
     "30 0E 00 00 00 01 00 0A 00 00 00 01 DE AD BE EF"},
    {"ReadNextBlock", [](ZT& z) { return static_cast<ZC&>(z).ReadNextBlock(5); }, "30 0A 00 00 00 01 00 05 00 00 00 05"},
    {"WriteNextBlock", [](ZT& z) { return static_cast<ZC&>(z).WriteNextBlock(5, 7, kTwo, 2); },
     "30 14 00 00 00 01 00 06 00 00 00 05 00 00 00 07 00 00 00 02 AA BB"},
    {"WriteNextBlock_CountZero", [](ZT& z) { return static_cast<ZC&>(z).WriteNextBlock(5, 7, nullptr, 0); },
     "30 12 00 00 00 01 00 06 00 00 00 05 00 00 00 07 00 00 00 00"},
    {"WriteNextBlockNoAck", [](ZT& z) { return static_cast<ZC&>(z).WriteNextBlockNoAck(5, 0, kOne, 1); },
     "30 13 00 00 00 01 00 09 00 00 00 05 00 00 00 00 00 00 00 01 09"},
    {"QueryValue", [](ZT& z) { uint32_t v = 0; return static_cast<ZC&>(z).queryFileValueX(5, &v); },
     "30 0A 00 00 00 01 00 07 00 00 00 05"},
    {"ResetFileSystem", [](ZT& z) { return static_cast<ZC&>(z).ResetFileSystem(); }, "30 06 00 00 00 01 00 08"},
    // The Quib mode (type 0) sends no name, whatever the argument holds.
    {"QuibOpenForWrite",
     [](ZT& z) { uint32_t h = 0; return static_cast<ZS&>(z).OpenQuibFileForWrite("ignored", 1, 2, &h); },
     "30 0E 00 00 00 00 00 01 00 00 00 01 00 00 00 02"},
    {"QuibOpenForRead",
     [](ZT& z) { uint32_t h = 0; return static_cast<ZS&>(z).OpenQuibFileForRead(nullptr, 1, 2, &h); },
     "30 0E 00 00 00 00 00 00 00 00 00 01 00 00 00 02"},
    {"QuibClose", [](ZT& z) { return static_cast<ZS&>(z).CloseQuibFile(5); }, "30 0A 00 00 00 00 00 02 00 00 00 05"},
    {"QuibWriteNextBlock", [](ZT& z) { return static_cast<ZS&>(z).WriteNextQuibBlock(5, 0, kOne, 1); },
     "30 13 00 00 00 00 00 06 00 00 00 05 00 00 00 00 00 00 00 01 09"},
};

class FileSystemWire : public FileSystemTest, public ::testing::WithParamInterface<WireCase> {};
// Comparing the entire list, not just its first entry, also catches an operation that sends
// nothing or sends twice. The unacknowledged write must return 0 although no reply comes for it.
TEST_P(FileSystemWire, OnePacketAndSuccess) {
    rig.initWithMetadata();
    EXPECT_EQ(GetParam().call(*rig.settings), 0);
    EXPECT_EQ(transfers(), (std::vector<std::string>{GetParam().wire}));
}
// The case name becomes part of the test name, so names in the table must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(FileSystemFiles, FileSystemWire, ::testing::ValuesIn(kWire),
                         [](const ::testing::TestParamInfo<WireCase>& info) { return std::string(info.param.name); });

// --- whole files -----------------------------------------------------------------------

TEST_F(FileSystemTest, WholeFileWrittenAndReadBack) {
    store.attach(rig.base.root());
    // Sets how the 10000 bytes are split on reading: 4000, 4000 and 2000, hence three successful
    // reads below and a fourth that fails.
    store.setReadBlock(4000);
    rig.initWithMetadata();
    auto& zc = static_cast<ZC&>(*rig.settings);
    // Needs three blocks: 4077 + 4077 + 1846 = 10000, written at offsets 0, 4077 and 8154.
    const auto data = pattern(10000);
    uint32_t handle = 0;
    ASSERT_EQ(zc.OpenFileForWrite("fw/app.bin", 10000, 0, &handle), 0);
    EXPECT_NE(handle, 0u);
    // Blocks of the largest size a packet carries; the middle one without acknowledgement.
    ASSERT_EQ(zc.WriteNextBlock(handle, 0, data.data(), 4077), 0);
    // No reply confirms this block, so the 0 does not prove that it arrived. The CRC close and the
    // comparison of the stored file do.
    ASSERT_EQ(zc.WriteNextBlockNoAck(handle, 4077, data.data() + 4077, 4077), 0);
    ASSERT_EQ(zc.WriteNextBlock(handle, 8154, data.data() + 8154, 1846), 0);
    ASSERT_EQ(zc.CloseFileWithCRC(handle, sim::FileStore::crc32(data)), 0);
    EXPECT_EQ(store.file("fw/app.bin"), data);

    uint32_t reading = 0;
    ASSERT_EQ(zc.OpenFileForRead("fw/app.bin", 0, 0, &reading), 0);
    uint32_t crc = 0;
    // For a file open for reading the store answers the query with the CRC of its content.
    ASSERT_EQ(zc.queryFileValueX(reading, &crc), 0);
    EXPECT_EQ(crc, sim::FileStore::crc32(data));
    for (int block = 0; block < 3; ++block) EXPECT_EQ(zc.ReadNextBlock(reading), 0) << block;
    EXPECT_EQ(zc.ReadNextBlock(reading), 1) << "past the end";
    EXPECT_EQ(zc.CloseFile(reading), 0);
    // Both handles must be gone: the writing one through the CRC close, the reading one through
    // the plain close.
    EXPECT_EQ(store.openHandles(), 0u);
}

// Same path as a named file but through the Quib operations, which reach a single unnamed file
// that the store keeps apart from the named ones. The name given to the open has no effect.
TEST_F(FileSystemTest, QuibFileWrittenWithoutName) {
    store.attach(rig.base.root());
    rig.initWithMetadata();
    auto& zs = static_cast<ZS&>(*rig.settings);
    const auto data = pattern(300);
    uint32_t handle = 0;
    ASSERT_EQ(zs.OpenQuibFileForWrite("not sent", 300, 0, &handle), 0);
    ASSERT_EQ(zs.WriteNextQuibBlock(handle, 0, data.data(), 200), 0);
    ASSERT_EQ(zs.WriteNextQuibBlock(handle, 200, data.data() + 200, 100), 0);
    ASSERT_EQ(zs.CloseQuibFile(handle), 0);
    EXPECT_EQ(store.quibFile(), data);
    uint32_t reading = 0;
    EXPECT_EQ(zs.OpenQuibFileForRead(nullptr, 0, 0, &reading), 0);
    // The first handle is already closed, yet its number must not be handed out again for the next
    // open.
    EXPECT_NE(reading, handle);
}

TEST_F(FileSystemTest, ErrorRepliesFailAndLeaveTheOutputs) {
    store.attach(rig.base.root());
    // Present from the start so that the reset at the end has something to remove.
    store.put("old", {1, 2, 3});
    rig.initWithMetadata();
    auto& zc = static_cast<ZC&>(*rig.settings);
    uint32_t handle = 77;
    EXPECT_EQ(zc.OpenFileForRead("missing", 0, 0, &handle), 1);
    EXPECT_EQ(handle, 77u);
    // No open in this test returned this handle, so the base answers with an error.
    EXPECT_EQ(zc.CloseFile(0xBAD), 1);
    uint32_t value = 77;
    EXPECT_EQ(zc.queryFileValueX(0xBAD, &value), 1);
    EXPECT_EQ(value, 77u);
    // A wrong CRC: the base drops the file.
    ASSERT_EQ(zc.OpenFileForWrite("new", 0, 0, &handle), 0);
    ASSERT_EQ(zc.WriteNextBlock(handle, 0, kTwo, 2), 0);
    // Flipping the lowest bit guarantees a CRC different from the right one, whatever the right
    // one is.
    EXPECT_EQ(zc.CloseFileWithCRC(handle, sim::FileStore::crc32(kTwo, 2) ^ 1), 1);
    EXPECT_FALSE(store.file("new"));
    // Reset: the success code alone.
    EXPECT_EQ(zc.ResetFileSystem(), 0);
    EXPECT_FALSE(store.file("old"));
    // One received line for each packet sent, error replies included. This equality holds because
    // all seven calls here wait for a reply; adding an unacknowledged write would upset it.
    EXPECT_EQ(log.countMatching(4, "Received some kind of file transfer packet.",
                                "ZTDeviceSettings::FileTransferResponseX"),
              transfers().size());
}

// --- replies -----------------------------------------------------------------------------

// Answers every file transfer with one packet built from the request.
void answerWith(sim::Node& node, std::function<szt::Packet(const sim::Request&)> make) {
    node.setHandler([make](const sim::Request& r) -> std::optional<std::vector<szt::Packet>> {
        if (r.packet.kind != szt::KindFileTransfer) return std::nullopt;
        return std::vector<szt::Packet>{make(r)};
    });
}
// The defaults build a file-transfer reply. Passing another kind lets a test answer a file
// operation with a setting packet.
szt::Packet fileReply(uint8_t type, std::vector<szt::Element> elements, uint8_t kind = szt::KindFileTransfer) {
    szt::Packet p;
    p.kind = kind;
    p.type = type;
    p.elements = std::move(elements);
    return p;
}

// Replies are not matched by operation: any success code ends the wait.
TEST_F(FileSystemTest, SuccessOfAnotherOperationGivesItsValue) {
    // The open sends operation 0, whose own success code would be 0x8000; 0x8002 is the one for a
    // close, operation 2. The number behind it is still taken as the handle.
    answerWith(rig.base.root(), [](const sim::Request&) { return fileReply(1, {szt::u16(0x8002), szt::u32(0x55)}); });
    rig.initWithMetadata();
    uint32_t handle = 0;
    EXPECT_EQ(rig.settings->OpenFileForReadX("a", 0, 0, &handle, nullptr), 0);
    EXPECT_EQ(handle, 0x55u);
}

// A reply without the value it should carry is a failed read.
TEST_F(FileSystemTest, SuccessWithoutItsValueFails) {
    // The code is right for an open but no handle follows. The same reply satisfies the close
    // below, which looks at the code alone.
    answerWith(rig.base.root(), [](const sim::Request&) { return fileReply(1, {szt::u16(0x8000)}); });
    rig.initWithMetadata();
    uint32_t handle = 77;
    EXPECT_EQ(rig.settings->OpenFileForReadX("a", 0, 0, &handle, nullptr), 1);
    EXPECT_EQ(handle, 77u);
    EXPECT_EQ(rig.settings->CloseFileX(1, nullptr), 0) << "close reads nothing";
}

// The reply to operation 7 carries two numbers after its code. Returning the first would give 1
// instead of 0xCAFE. The missing trace concerns only the query itself: the response function below
// it still logs one entry and one exit.
TEST_F(FileSystemTest, QueryTakesTheSecondValueAndIsNotTraced) {
    answerWith(rig.base.root(),
               [](const sim::Request&) { return fileReply(1, {szt::u16(0x8007), szt::u32(1), szt::u32(0xCAFE)}); });
    rig.initWithMetadata();
    uint32_t value = 0;
    EXPECT_EQ(static_cast<ZC&>(*rig.settings).queryFileValueX(3, &value), 0);
    EXPECT_EQ(value, 0xCAFEu);
    EXPECT_EQ(traceLines("ZTDeviceSettings::queryFileValueX"), 0u);
    EXPECT_EQ(traceLines("ZTDeviceSettings::FileTransferResponseX"), 2u);
}

// Setting success and exception packets with the operation code end the wait too.
TEST_F(FileSystemTest, SettingRepliesWithTheOperationCode) {
    bool fail = false;
    // Captures the flag by reference, so setting it between the two calls switches the reply from
    // success to exception. The packet repeats the request's own operation code, 2 for a close,
    // without the 0x8000 of a file-transfer success.
    answerWith(rig.base.root(), [&](const sim::Request& r) {
        return fileReply(fail ? szt::SettingException : szt::SettingSuccess, {szt::u16(*r.id())}, szt::KindType1);
    });
    rig.initWithMetadata();
    EXPECT_EQ(rig.settings->CloseFileX(1, nullptr), 0);
    fail = true;
    EXPECT_EQ(rig.settings->CloseFileX(1, nullptr), 1);
}

// A disabled device gives 1, the result of a failed exchange, not the 3 of bad arguments. The
// unacknowledged write fails as well, though it would not have waited for a reply.
TEST_F(FileSystemTest, DisabledDeviceFailsAtOnceWithoutSending) {
    rig.initWithMetadata();
    rig.settings->ZTEnable(false);
    uint32_t handle = 77;
    EXPECT_EQ(rig.settings->OpenFileForWriteX("a", 0, 0, &handle, nullptr), 1);
    EXPECT_EQ(rig.settings->WriteNextBlockNoAckX(1, 0, kOne, 1, nullptr), 1);
    EXPECT_EQ(handle, 77u);
    EXPECT_TRUE(transfers().empty());
}

// --- cut transfers and silent bases ---------------------------------------------------

TEST_F(FileSystemTest, TransferCutByTheBase) {
    store.attach(rig.base.root());
    // The first block ends at 4000, below the cut, and succeeds. The second would reach 8000 and
    // crosses it, so the base refuses it, drops the partial file and closes the handle.
    store.cutAt(5000);
    rig.initWithMetadata();
    auto& zc = static_cast<ZC&>(*rig.settings);
    const auto data = pattern(8000);
    uint32_t handle = 0;
    ASSERT_EQ(zc.OpenFileForWrite("big", 8000, 0, &handle), 0);
    ASSERT_EQ(zc.WriteNextBlock(handle, 0, data.data(), 4000), 0);
    EXPECT_EQ(zc.WriteNextBlock(handle, 4000, data.data() + 4000, 4000), 1);
    EXPECT_EQ(zc.CloseFile(handle), 1) << "the base closed the handle";
    EXPECT_FALSE(store.file("big"));
    EXPECT_EQ(store.openHandles(), 0u);
}

// A reply cut short by a byte lacks its handle: a failed read, the output untouched.
TEST_F(FileSystemTest, ReplyCutShortFails) {
    store.attach(rig.base.root());
    rig.initWithMetadata();
    // Limited to operation 1, the open for writing, and to one reply, so the second open shows
    // that the failure leaves nothing behind that spoils the next exchange.
    rig.base.root().injectFault(sim::FaultPlan(sim::Fault::Truncated).forId(0x0001).times(1));
    uint32_t handle = 77;
    EXPECT_EQ(rig.settings->OpenFileForWriteX("a", 0, 0, &handle, nullptr), 1);
    EXPECT_EQ(handle, 77u);
    EXPECT_EQ(rig.settings->OpenFileForWriteX("a", 0, 0, &handle, nullptr), 0) << "the next reply is whole";
}

TEST_F(FileSystemTest, BaseThatStopsAnswering) {
    store.attach(rig.base.root());
    rig.initWithMetadata();
    auto& zc = static_cast<ZC&>(*rig.settings);
    uint32_t handle = 0;
    ASSERT_EQ(zc.OpenFileForWrite("f", 0, 0, &handle), 0);
    ASSERT_EQ(zc.WriteNextBlock(handle, 0, kTwo, 2), 0);
    // Injected only after an open and a write were answered, so the silence begins in the middle
    // of a transfer with a valid handle.
    rig.base.root().injectFault(sim::Fault::NoAnswer);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(zc.WriteNextBlock(handle, 2, kTwo, 2), 1);
    // A lower bound only: the call must use up its limit before it gives up, and not fail early.
    EXPECT_GE(std::chrono::steady_clock::now() - start, dm::timing().fileTransferLimit);
    EXPECT_EQ(zc.CloseFile(handle), 1);
    // The open, two writes and the close. A retry after the silence would make it more.
    EXPECT_EQ(transfers().size(), 4u) << "nothing is sent twice";
    EXPECT_GE(waitLines(), 2u);
}

// A packet that is no reply wakes the wait; what is left of the limit is all
// it waits for then.
TEST_F(FileSystemTest, WakeUpWithoutReplyKeepsTheLimit) {
    auto t = shortTiming();
    // Long enough for an event at 700 ms to fall clearly inside the wait. It has to be set before
    // the call that is timed.
    t.fileTransferLimit = std::chrono::milliseconds(1000);
    dm::test::setTiming(t);
    rig.initWithMetadata();
    rig.base.root().injectFault(sim::Fault::NoAnswer);
    // Scheduled before the request goes out, so it arrives while the reset is waiting. That leaves
    // about 300 ms of the limit.
    rig.base.sendEvent(0x0A0F, {}, szt::kRoot, std::chrono::milliseconds(700));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(rig.settings->ResetFileSystemX(nullptr), 1);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(1000));
    // Starting the limit afresh at the event would end near 700 + 1000 = 1700 ms. The bound lies
    // below that and still leaves 600 ms for a slow machine.
    EXPECT_LT(took, std::chrono::milliseconds(1600)) << "a second whole wait after the wake-up";
    // One wait ended by the event and one that ran out.
    EXPECT_EQ(waitLines(), 2u);
}

// --- what one packet carries ------------------------------------------------------------

TEST_F(FileSystemTest, NamesAndBlocksBeyondOnePacketAreRefused) {
    store.attach(rig.base.root());
    rig.initWithMetadata();
    auto& zc = static_cast<ZC&>(*rig.settings);
    uint32_t handle = 77;
    // An open needs 16 bytes besides the name, and each character takes two. 2039 characters give
    // 16 + 4078 = 4094; 2040 give 4096, one more than the 4095 a 12-bit length can express.
    const std::string longest(2039, 'n'), over(2040, 'n');
    // A block write needs 18 bytes besides its data, so 4077 gives exactly 4095 and 4078 is one
    // too many.
    const std::vector<uint8_t> block(4078, 0x42);
    EXPECT_EQ(zc.OpenFileForWrite(over.c_str(), 0, 0, &handle), 3);
    EXPECT_EQ(zc.OpenFileForRead(over.c_str(), 0, 0, &handle), 3);
    EXPECT_EQ(zc.WriteNextBlock(1, 0, block.data(), 4078), 3);
    EXPECT_EQ(zc.WriteNextBlockNoAck(1, 0, block.data(), 4078), 3);
    EXPECT_EQ(static_cast<ZS&>(*rig.settings).WriteNextQuibBlock(1, 0, block.data(), 4078), 3);
    // Adding 18 to this count in 32 bits wraps round to 17, which would pass a check made on the
    // sum. The refusal must also come before any copying, as the buffer holds only 4078 bytes.
    EXPECT_EQ(zc.WriteNextBlock(1, 0, block.data(), UINT32_MAX), 3);
    EXPECT_EQ(handle, 77u);
    EXPECT_TRUE(transfers().empty());

    ASSERT_EQ(zc.OpenFileForWrite(longest.c_str(), 0, 0, &handle), 0);
    EXPECT_EQ(zc.WriteNextBlock(handle, 0, block.data(), 4077), 0);
    // Taken without the filter by kind, so the count of two also shows that the base recorded
    // nothing else.
    const auto sent = rig.base.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes.size(), 2u + 4094u) << "2039 characters take 4078 bytes";
    EXPECT_EQ(sent[1].bytes.size(), 2u + 4095u) << "the whole 12-bit length";
    EXPECT_EQ(store.openHandles(), 1u);
}

// A null is refused only where it matters. A null name is accepted by the Quib open, which does
// not send it, and null data is accepted with a count of 0; both are in the packet table above.
TEST_F(FileSystemTest, NullArgumentsAreRefusedWithoutSending) {
    rig.initWithMetadata();
    auto& zc = static_cast<ZC&>(*rig.settings);
    uint32_t handle = 0;
    EXPECT_EQ(zc.OpenFileForRead(nullptr, 0, 0, &handle), 3);
    EXPECT_EQ(zc.OpenFileForWrite("a", 0, 0, nullptr), 3);
    EXPECT_EQ(static_cast<ZS&>(*rig.settings).OpenQuibFileForWrite("a", 0, 0, nullptr), 3);
    EXPECT_EQ(zc.WriteNextBlock(1, 0, nullptr, 1), 3);
    EXPECT_EQ(zc.WriteNextBlockNoAck(1, 0, nullptr, 1), 3);
    EXPECT_EQ(zc.queryFileValueX(1, nullptr), 3);
    EXPECT_TRUE(transfers().empty());
}

// --- a connected device -------------------------------------------------------------------

TEST_F(FileSystemTest, ConnectedDeviceKeepsItsOwnFiles) {
    const szt::Route headset{0x21, 0, 0, 0};
    // The store hangs on the connected device's node and not on the root, so the file can appear
    // in it only if the packets are routed there.
    store.attach(rig.base.node(headset));
    rig.initWithMetadata();
    // The methods ending in X take the target as their last argument; the other tests pass null
    // there and reach the root.
    auto t = target(address({0x21, 0, 0, 0}));
    uint32_t handle = 0;
    ASSERT_EQ(rig.settings->OpenFileForWriteX("hs", 0, 0, &handle, t), 0);
    ASSERT_EQ(rig.settings->WriteNextBlockNoAckX(handle, 0, kTwo, 2, t), 0);
    ASSERT_EQ(rig.settings->CloseFileX(handle, t), 0);
    EXPECT_EQ(store.file("hs"), (std::vector<uint8_t>{0xAA, 0xBB}));
    const auto sent = transfers();
    ASSERT_EQ(sent.size(), 3u);
    // Skips the two length bytes, six characters with their blanks, and takes the next four bytes:
    // the address and the type 01 of the named-file mode. The unacknowledged write must be
    // addressed like the others.
    for (const auto& s : sent) EXPECT_EQ(s.substr(6, 11), "21 00 00 01") << s;
}

}  // namespace

}  // namespace zt_file_system_test
