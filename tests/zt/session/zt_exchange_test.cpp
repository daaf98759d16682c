// Request and reply exchanges through a simulated base station.
#include <functional>
#include <future>
#include <thread>

#include "frame/log.h"
#include "zt/session/input_thread.h"
#include "support/wait.h"
#include "support/zt_session_fixture.h"

namespace zt_exchange_test {

using namespace zttest;
using sim::Fault;
using sim::FaultPlan;

namespace {

// In the request bytes an identifier stands high byte first, so 0x0F16 shows as 0F 16.
constexpr uint16_t kSetting = 0x0F16;
constexpr uint16_t kCommand = 0x0E04;
constexpr uint16_t kTuning = 0x0301;
const char* kResponseFn = "ZTDeviceSettings::ResponseX";
const char* kRequestFn = "ZTDeviceSettings::RequestX";

// Counts the level 4 lines that an exchange writes after each wait. The last digit tells how the
// wait ended: "Response back from timed wait.1" was notified, ".0" ran out of time.
size_t waitLines(const sim::RecordingLog& log, bool command, bool notified) {
    std::string line = std::string(command ? "Request" : "Response") + " back from timed wait." + (notified ? "1" : "0");
    return log.countMatching(4, line, command ? kRequestFn : kResponseFn);
}

// One exchange and what must be seen of it: the result, the requests on the wire, the waits and an
// optional log line. The two functions act at different moments, and a fault meant for the
// exchange alone belongs in the second.
struct OutcomeCase {
    const char* name;
    bool command;
    std::function<void(sim::Node&)> arrange;  // before the base's metadata goes out
    std::function<void(ZtRig&)> then;           // after the device is inited
    int expected;
    size_t requestsSeen;     // by the base
    int timedOutWaits;       // -1: not counted
    const char* line;        // a further line of the exchange's own, or null
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

// Lists both the setting and the command, so that setting and command rows can share it.
void listed(sim::Node& n) {
    n.setSetting(kSetting, {szt::u8(2)});
    n.setCommand(kCommand);
}
void nothing(ZtRig&) {}
void disableZt(ZtRig& r) { r.settings->ZTEnable(false); }
// Used as a second step, after the init, so the writes fail for the exchange and not for the
// setup.
void failWrites(ZtRig& r) { r.device->hid->failSlot(35); }
// The plan is captured by value because the argument is gone by the time the row runs. A bare
// Fault in the table converts to a plan on the way in.
auto listedWith(FaultPlan plan) {
    return [plan](sim::Node& n) { listed(n), n.injectFault(plan); };
}

// Timeouts run every wait of the limit, 400 ms in steps of 100 ms.
const OutcomeCase kOutcomes[] = {
    {"SettingSuccess", false, listed, nothing, 0, 1, 0, nullptr},
    {"SettingException", false, [](sim::Node& n) { n.failSetting(kSetting); }, nothing, 1, 1, 0, nullptr},
    {"SettingNoAnswer", false, listedWith(Fault::NoAnswer), nothing, 1, 1, 4, nullptr},
    {"SettingWrongId", false, listedWith(Fault::WrongId), nothing, 1, 1, 4, nullptr},
    {"SettingLateWithinLimit", false, listedWith(FaultPlan(Fault::Late).after(150ms)), nothing, 0, 1, -1, nullptr},
    {"SettingAfterAnEvent", false, listedWith(Fault::EventBefore), nothing, 0, 1, 0, nullptr},
    {"SettingTwice", false, listedWith(Fault::Duplicate), nothing, 0, 1, 0, nullptr},
    {"SettingNotListed", false, [](sim::Node& n) { n.setSetting(kSetting, {szt::u8(2)}, false); }, nothing, 5, 0, 0,
     nullptr},
    {"SettingDisabled", false, listed, disableZt, 1, 0, 0, "Response: ZT Device disabled."},
    {"SettingSendFails", false, listed, failWrites, 1, 0, 0, "setData failed."},
    {"CommandSuccess", true, listed, nothing, 0, 1, 0, nullptr},
    {"CommandException", true, [](sim::Node& n) { n.failCommand(kCommand); }, nothing, 1, 1, 0, nullptr},
    {"CommandNoAnswer", true, listedWith(Fault::NoAnswer), nothing, 1, 1, 4, nullptr},
    {"CommandNotListed", true, [](sim::Node& n) { n.setCommand(kCommand, {}, false); }, nothing, 5, 0, 0, nullptr},
    {"CommandDisabled", true, listed, disableZt, 1, 0, 0, "Request: ZT Device disabled."},
    // The command exchange does not look at the send result: it waits its time.
    {"CommandSendFails", true, listed, failWrites, 1, 0, 4, nullptr},
};

class ExchangeOutcome : public SessionTest, public ::testing::WithParamInterface<OutcomeCase> {};

}  // namespace

// Runs one row: arrange the base, init, apply the second step, clear the log, exchange. After that
// it compares the result with the lines and the wire.
TEST_P(ExchangeOutcome, ResultLinesAndWire) {
    const OutcomeCase& c = GetParam();
    ZtRig rig;
    c.arrange(rig.base.root());
    rig.initWithMetadata();
    c.then(rig);
    // Drops the lines of the setup, so the counts below belong to this exchange.
    log.clear();

    ZTPacket packet = c.command ? command(kCommand) : getSetting(kSetting);
    int result = c.command ? rig.settings->RequestX(packet, nullptr) : rig.settings->ResponseX(packet, nullptr);
    // A second copy of a reply may still be on its way when the exchange returns; the records are
    // read once the base has finished.
    rig.base.waitIdle();

    EXPECT_EQ(result, c.expected) << log.dump();
    // Holds for each outcome, also for refusals and timeouts: an entry left in the waiting list
    // would keep collecting packets.
    EXPECT_FALSE(rig.settings->isDeviceWaiting());
    auto requests = rig.base.requests();
    ASSERT_EQ(requests.size(), c.requestsSeen);
    if (!requests.empty()) {
        // Read as 10 06, three address bytes, the type, then the identifier. The 06 counts the
        // bytes after it, and the type is 5 for a command and 2 for a get-setting.
        EXPECT_EQ(requests[0].bytes, c.command ? (szt::Bytes{0x10, 0x06, 0, 0, 0, 0x05, 0x0E, 0x04})
                                               : (szt::Bytes{0x10, 0x06, 0, 0, 0, 0x02, 0x0F, 0x16}));
    }
    // The late reply comes after 150 ms against steps of 100 ms, so its row leaves the number of
    // expired waits open.
    if (c.timedOutWaits >= 0) {
        EXPECT_EQ(waitLines(log, c.command, false), size_t(c.timedOutWaits)) << log.dump();
    }
    if (c.line) {
        EXPECT_EQ(log.count(c.line), 1u) << log.dump();
    }
    // An unsupported identifier, a disabled device and a failed setting send must return before
    // the first wait. CommandSendFails has no line in its row and is exempt, as it waits out four
    // steps.
    if (c.expected == 5 || c.line) {
        EXPECT_EQ(waitLines(log, c.command, true) + waitLines(log, c.command, false), 0u);
    }
    // Only a successful setting read overwrites the caller's packet. Element 0 is the identifier,
    // so the value 2 that was set on the base is element 1.
    if (c.expected == 0 && !c.command) {
        EXPECT_EQ(packet.getType(), 3);
        EXPECT_EQ(getElementValue<uint8_t>(packet.getElement(1)), 2);
    } else {
        EXPECT_EQ(packet.getType(), c.command ? 5 : 2) << "the caller's packet stays the request";
    }
    // The host's request bracket is closed whenever it was opened.
    EXPECT_EQ(rig.device->endRequests.load(), rig.device->beginRequests.load());
}

INSTANTIATE_TEST_SUITE_P(ExchangeOutcomes, ExchangeOutcome, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

using Exchange = SessionTest;

TEST_F(Exchange, RequestCopyKeepsTheCallersPacketAndTheReplyGoesToTheSharedSlot) {
    ZtRig rig;
    rig.base.root().setCommand(kCommand, {});
    rig.initWithMetadata();
    ZTPacket packet = command(kCommand);
    // The packet goes in by value here, so the reply of type 6 can be seen only in the
    // process-wide slot.
    EXPECT_EQ(rig.settings->Request(packet), 0);
    EXPECT_EQ(packet.getType(), 5);
    EXPECT_EQ(dm::zt::state().matchedResponsePacket.getType(), 6);
}

TEST_F(Exchange, APacketBeyondTheFormatIsRefusedBeforeAnythingHappens) {
    ZtRig rig;
    rig.base.root().setCommand(kCommand);
    rig.initWithMetadata();
    ZTPacket packet = command(kCommand);
    // The bare command counts 6 (the 10 06 above) and the data brings it to 4094; the remaining 2
    // belong to the array element itself.
    packet.addElement(ZTElement<std::vector<uint8_t>>::create(std::vector<uint8_t>(4088, 0x55)));  // L = 4096
    EXPECT_EQ(rig.settings->RequestX(packet, nullptr), 1);
    // Zero begun brackets show that the refusal comes before the host is told of a request.
    EXPECT_EQ(rig.device->beginRequests.load(), 0);
    EXPECT_EQ(waitLines(log, true, false) + waitLines(log, true, true), 0u);
    // Gives a report that was sent by mistake the time to be recorded.
    rig.base.waitIdle();
    EXPECT_TRUE(rig.base.requests().empty());
    EXPECT_TRUE(rig.base.outputReports().empty());
}

TEST_F(Exchange, ARepeatedReadDoesNotTakeTheEarlierReplyAgain) {
    ZtRig rig;
    sim::Node& root = rig.base.root();
    root.setSetting(kSetting, {szt::u8(2)});
    rig.initWithMetadata();
    ZTPacket first = getSetting(kSetting);
    // Must succeed, or there would be no earlier reply in the slot for the second read to mistake
    // for its own.
    ASSERT_EQ(rig.settings->ResponseX(first, nullptr), 0);

    // The second request is answered only by a notification that stores no root packet;
    // the earlier reply with the same identifier still sits in the root slot.
    root.setHandler([&](const sim::Request&) { return std::vector<szt::Packet>{root.metadataPacket()}; });
    ZTPacket second = getSetting(kSetting);
    EXPECT_EQ(rig.settings->ResponseX(second, nullptr), 1);
    // Type 2 means that the packet is still the request: the old reply was not copied into it.
    EXPECT_EQ(second.getType(), 2);
}

TEST_F(Exchange, AnEventRightBeforeTheReplyNeverLosesTheReply) {
    ZtRig rig;
    sim::Node& root = rig.base.root();
    root.setSetting(kSetting, {szt::u8(2)});
    // The plan has no count, so the event precedes the reply in each of the rounds.
    root.injectFault(Fault::EventBefore);
    rig.initWithMetadata();
    // Event and reply race with the waiting thread, so one pass proves little; the rounds give the
    // bad order a chance to occur.
    for (int i = 0; i < 20; ++i) {
        log.clear();
        ZTPacket packet = getSetting(kSetting);
        ASSERT_EQ(rig.settings->ResponseX(packet, nullptr), 0) << "round " << i << "\n" << log.dump();
        EXPECT_EQ(waitLines(log, false, false), 0u) << "no wait may run out with the reply stored";
    }
}

TEST_F(Exchange, AnExceptionInsideTheExchangeLeavesNoWaitingDeviceAndClosesTheBracket) {
    ZtRig rig;
    rig.base.root().setSetting(kSetting, {szt::u8(2)});
    rig.initWithMetadata();
    // A log callback that throws at the first wait line: the exchange unwinds
    // after the device entered the waiting list and the host's bracket opened.
    static std::atomic<bool> armed;
    armed = true;  // again in each run of a repeated case
    // The lambda captures nothing, which is why the flag it shares with the test is static.
    dm::setLogCallback([](int, const char* message, const char*, const char*) {
        // A prefix match, so it fires whether the wait was notified or ran out.
        if (armed && std::string(message).rfind("Response back from timed wait.", 0) == 0) {
            // Disarmed before the throw: lines logged while the exchange unwinds must not throw a
            // second time.
            armed = false;
            throw std::runtime_error("callback failed");
        }
    });
    ZTPacket packet = getSetting(kSetting);
    // The exception stays inside the exchange and comes out as the ordinary failure result.
    EXPECT_EQ(rig.settings->ResponseX(packet, nullptr), 1);
    dm::setLogCallback(nullptr);
    // Proves that the callback did throw; without it a failure for another reason would pass as
    // this case.
    EXPECT_FALSE(armed);
    EXPECT_FALSE(rig.settings->isDeviceWaiting());
    EXPECT_EQ(rig.device->beginRequests.load(), 1);
    EXPECT_EQ(rig.device->endRequests.load(), 1);
}

TEST_F(Exchange, HostBracketIsClosedOnlyWhenItOpened) {
    ZtRig rig;
    rig.base.root().setSetting(kSetting, {szt::u8(2)});
    rig.initWithMetadata();
    // The host now refuses to open the bracket. The exchange goes on and succeeds, but it must not
    // close what was never opened.
    rig.device->refuseRequests = true;
    ZTPacket packet = getSetting(kSetting);
    EXPECT_EQ(rig.settings->ResponseX(packet, nullptr), 0);
    EXPECT_EQ(rig.device->endRequests.load(), 0);
}

// A reply is delivered on the input-report thread, so an exchange that waited there would block
// the very thread it waits for. Each kind of exchange must return 1 before it sends.
TEST_F(Exchange, ExchangesOnTheInputReportThreadFailAtOnceWithoutSending) {
    ZtRig rig;
    rig.base.root().setSetting(kSetting, {szt::u8(2)});
    rig.base.root().setCommand(kCommand);
    {
        // Not inited yet: not even the negotiation may start here.
        dm::zt::InputReportThreadScope inputThread;
        EXPECT_EQ(rig.settings->InitDevice(), 1);
    }
    // Done outside the scope above, because the negotiation would be refused inside it.
    rig.initWithMetadata();
    // Marks the test's own thread as the input-report thread until the end of the case.
    dm::zt::InputReportThreadScope inputThread;
    ZTPacket packet = getSetting(kSetting);
    EXPECT_EQ(rig.settings->ResponseX(packet, nullptr), 1);
    EXPECT_EQ(rig.settings->RequestX(command(kCommand), nullptr), 1);
    ZTPacket tuning = command(kTuning);
    EXPECT_EQ(rig.settings->TuningRequest(tuning, 100), 1);
    EXPECT_EQ(rig.settings->FileTransferResponseX(packet, nullptr), 1);
    EXPECT_TRUE(rig.base.requests().empty());
}

TEST_F(Exchange, ACallbackOnTheReceivePathThatStartsAnExchangeIsRefused) {
    ZtRig rig;
    rig.base.root().setSetting(kSetting, {szt::u8(2)});
    rig.initWithMetadata();
    // A host callback fired by an event calls back in from the input-report thread.
    std::promise<int> inner;
    // Static for the same reason as any data of this callback: the lambda has no captures.
    static ZTDeviceSettings* settings = nullptr;
    static std::promise<int>* result = nullptr;
    settings = rig.settings.get();
    result = &inner;
    dm::setLogCallback([](int, const char* message, const char*, const char*) {
        if (result && std::string(message) == "Event received") {
            auto* r = result;
            // Cleared before the inner exchange, so a further "Event received" line does not come
            // in again. A second set_value on the promise would throw.
            result = nullptr;
            ZTPacket packet = getSetting(kSetting);
            r->set_value(settings->ResponseX(packet, nullptr));
        }
    });
    // The event is what makes the receive path log the line that the callback waits for.
    rig.base.sendEvent(0x0A0F);
    auto f = inner.get_future();
    EXPECT_EQ(f.get(), 1);
    // The receive path has to be done with the callback before it is taken away.
    rig.base.waitIdle();
    dm::setLogCallback(nullptr);
    EXPECT_TRUE(rig.base.requests().empty());
}

// ---- connected devices ----

namespace {
const std::vector<uint8_t> kHeadsetRoute{0x21, 0, 0, 0};
using szt::kHeadset;
// Lists for the headset what the exchanges ask of it. Support for a connected device is decided by
// this list and not by the base's own.
DeviceMetadata headsetMetadata() {
    DeviceMetadata m;
    m.settings = {kSetting};
    m.commands = {kCommand};
    return m;
}
}  // namespace

TEST_F(Exchange, ConnectedDeviceReplyFromTheShiftedRouteIsFound) {
    ZtRig rig;
    rig.initWithMetadata();
    sim::Node& headset = rig.base.node(kHeadset);
    headset.setSetting(kSetting, {szt::u8(3)});
    // The reply's source differs from the route of the request, so a search under the requested
    // address alone would miss it.
    headset.setShiftedSource(true);  // answers from 02 10 00 00
    ZTPacket packet = getSetting(kSetting, address(kHeadsetRoute));
    EXPECT_EQ(rig.settings->ResponseX(packet, target(address(kHeadsetRoute), headsetMetadata())), 0);
    EXPECT_EQ(getElementValue<uint8_t>(packet.getElement(1)), 3);
    ASSERT_EQ(rig.base.requests().size(), 1u);
    // The same layout as a request to the base, with the headset's route 21 00 00 where that one
    // has zeros.
    EXPECT_EQ(rig.base.requests()[0].bytes, (szt::Bytes{0x10, 0x06, 0x21, 0, 0, 0x02, 0x0F, 0x16}));
}

// The per-address store keeps the newest packets: a reply that comes after
// more stale packets than the store holds is still found.
TEST_F(Exchange, ConnectedReplyAfterAFullStoreOfStalePacketsIsFound) {
    ZtRig rig;
    rig.initWithMetadata();
    sim::Node& headset = rig.base.node(kHeadset);
    headset.setSetting(kSetting, {szt::u8(3)});
    rig.settings->addWaitingDevice();  // keeps what arrives meanwhile
    // These arrive from the headset before the request is sent, so its store is full of packets
    // that do not match when the reply comes.
    for (int i = 0; i < 40; ++i) rig.receive(szt::Packet{szt::KindType1, szt::Event, kHeadset, {szt::u16(0x0A0F)}});
    ZTPacket packet = getSetting(kSetting, address(kHeadsetRoute));
    EXPECT_EQ(rig.settings->ResponseX(packet, target(address(kHeadsetRoute), headsetMetadata())), 0);
    EXPECT_EQ(getElementValue<uint8_t>(packet.getElement(1)), 3);
    // Balances addWaitingDevice above; the exchange adds and removes an entry of its own.
    rig.settings->removeWaitingDevice();
}

TEST_F(Exchange, ConnectedDeviceSupportComesFromTheTargetsOwnMetadata) {
    ZtRig rig;
    rig.base.root().setCommand(kCommand);  // the base lists it, the headset does not
    rig.initWithMetadata();
    // An empty list makes the answer 5, although the base lists the same command for itself.
    DeviceMetadata none;
    EXPECT_EQ(rig.settings->RequestX(command(kCommand, address(kHeadsetRoute)), target(address(kHeadsetRoute), none)), 5);
    EXPECT_TRUE(rig.base.requests().empty());
}

TEST_F(Exchange, ConnectedDuplicateReplyIsKeptForTheNextExchange) {
    ZtRig rig;
    rig.initWithMetadata();
    sim::Node& headset = rig.base.node(kHeadset);
    headset.setSetting(kSetting, {szt::u8(3)});
    // Limited to one use, so the first reply alone is doubled.
    headset.injectFault(FaultPlan(Fault::Duplicate).times(1));
    auto t = target(address(kHeadsetRoute), headsetMetadata());
    // Another exchange of the device keeps it waiting, so the second copy is
    // kept even when it comes after the first exchange ended.
    rig.settings->addWaitingDevice();
    ZTPacket first = getSetting(kSetting, t->address);
    EXPECT_EQ(rig.settings->ResponseX(first, t), 0);
    // The second copy must be stored before the waiting entry goes, as packets are kept while the
    // device is waiting.
    rig.base.waitIdle();
    rig.settings->removeWaitingDevice();
    // From here the headset stays silent, so a success can come only from the stored copy.
    headset.injectFault(Fault::NoAnswer);
    ZTPacket second = getSetting(kSetting, t->address);
    EXPECT_EQ(rig.settings->ResponseX(second, t), 0) << "the second copy of the first reply";
    log.clear();
    // The copy was used up by the second read. With nothing stored and no answer this one runs
    // out.
    ZTPacket third = getSetting(kSetting, t->address);
    EXPECT_EQ(rig.settings->ResponseX(third, t), 1);
    EXPECT_GE(log.countMatching(2, "ResponseX: Response not received in receivedPacketForAddress So far...waiting",
                                kResponseFn),
              1u);
}

TEST_F(Exchange, ConnectedDeviceThatNeverAnsweredHasNoVector) {
    ZtRig rig;
    rig.initWithMetadata();
    log.clear();
    // Nothing was ever received from 0x23, so there is no store for that address at all, which is
    // logged differently from a store without a match.
    auto t = target(address({0x23, 0, 0, 0}), headsetMetadata());
    EXPECT_EQ(rig.settings->RequestX(command(kCommand, t->address), t), 1);
    // One line for each wait of the limit: 400 ms in steps of 100 ms makes four.
    EXPECT_EQ(log.countMatching(2, "RequestX: vector not found in receivedPacketForAddress", kRequestFn), 4u);
    EXPECT_EQ(waitLines(log, true, false), 4u);
}

namespace {
struct FileCase {
    const char* name;
    // The identifier that the simulated headset puts into its reply. Bit 15 decides: 0x8002 has it
    // and gives 0, 0x4002 does not and gives 1.
    uint16_t code;
    int expected;
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
class ExchangeFileTransferReply : public SessionTest, public ::testing::WithParamInterface<FileCase> {};
}  // namespace

TEST_P(ExchangeFileTransferReply, KindThreeReplyDecidesByBit15) {
    ZtRig rig;
    rig.initWithMetadata();
    sim::Node& headset = rig.base.node(kHeadset);
    const uint16_t code = GetParam().code;
    // Replaces the headset's usual answer with one file-transfer packet from its own route. The
    // code is copied into the handler, while the node is referred to and lives as long as the rig.
    headset.setHandler([&headset, code](const sim::Request&) {
        szt::Packet reply;
        reply.kind = szt::KindFileTransfer;
        reply.type = 0;
        reply.route = headset.route();
        reply.elements = {szt::u16(code)};
        return std::optional<std::vector<szt::Packet>>{{reply}};
    });
    log.clear();
    // The metadata is left empty, yet the exchange goes ahead: a file transfer is not checked
    // against the lists of settings and commands.
    auto t = target(address(kHeadsetRoute));
    ZTPacket packet(t->address);
    packet.setKind(3);
    packet.setType(0);
    packet.addElement(ZTElement<uint16_t>::create(0x0002));
    EXPECT_EQ(rig.settings->FileTransferResponseX(packet, t), GetParam().expected);
    EXPECT_EQ(packet.getKind(), 3);
    EXPECT_EQ(packet.identifier(), code) << "the reply replaces the request either way";
    EXPECT_EQ(log.countMatching(4, "Received some kind of file transfer packet.", "ZTDeviceSettings::FileTransferResponseX"),
              1u);
}

// A setting reply to a file-transfer request replaces the caller's packet
// whichever its type; an exception still answers 1.
TEST_F(Exchange, FileTransferSettingRepliesReplaceTheRequestEitherWay) {
    ZtRig rig;
    rig.base.root().setSetting(kSetting, {szt::u8(2)});
    rig.initWithMetadata();
    ZTPacket success = getSetting(kSetting);
    EXPECT_EQ(rig.settings->FileTransferResponseX(success, nullptr), 0);
    EXPECT_EQ(success.getType(), ZT_MSG_SETTING_SUCCESS);
    EXPECT_EQ(success.carriedValue<uint8_t>(1), 2);

    // Turns the same setting into one that answers with an exception, so the two halves differ in
    // the reply alone.
    rig.base.root().failSetting(kSetting, {szt::u16(0x1234)});
    ZTPacket failure = getSetting(kSetting);
    EXPECT_EQ(rig.settings->FileTransferResponseX(failure, nullptr), 1);
    EXPECT_EQ(failure.getType(), ZT_MSG_SETTING_EXCEPTION);
    // The caller can tell from the replaced packet which setting failed, even though the result is
    // 1.
    EXPECT_EQ(failure.identifier(), kSetting);
}

INSTANTIATE_TEST_SUITE_P(ExchangeCodes, ExchangeFileTransferReply,
                         ::testing::Values(FileCase{"DeviceReply", 0x8002, 0}, FileCase{"NotAReplyCode", 0x4002, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Exchange, FileTransferWithoutReplySendsOnceAndHonoursDisable) {
    ZtRig rig;
    rig.initWithMetadata();
    ZTPacket packet;
    packet.setKind(3);
    packet.addElement(ZTElement<uint16_t>::create(0x0004));
    EXPECT_EQ(rig.settings->FileTransferNoResponse(packet), 0);
    // Disabling comes after one successful send, so the single request counted at the end is the
    // first call's.
    rig.settings->ZTEnable(false);
    log.clear();
    EXPECT_EQ(rig.settings->FileTransferNoResponse(packet), 1);
    EXPECT_EQ(log.countMatching(4, "Response: ZT Device disabled.", "ZTDeviceSettings::FileTransferNoResponseX"), 1u);
    EXPECT_EQ(rig.base.requests().size(), 1u);
    // No reply is expected, so the call must leave no waiting entry behind.
    EXPECT_FALSE(rig.settings->isDeviceWaiting());
}

namespace {
// The tag is the leading bytes of the array in the reply, which are compared with those of the
// request.
struct TuningCase {
    const char* name;
    std::vector<uint8_t> replyTag;
    int expected;
};
void PrintTo(const TuningCase& c, std::ostream* os) { *os << c.name; }
class ExchangeTuning : public SessionTest, public ::testing::WithParamInterface<TuningCase> {};
}  // namespace

TEST_P(ExchangeTuning, ReplyTagDecides) {
    ZtRig rig;
    sim::Node& root = rig.base.root();
    // The base's answer to the command carries just the tag of the row.
    root.setCommand(kTuning, {szt::bytes(GetParam().replyTag)});
    rig.initWithMetadata();
    ZTPacket packet = command(kTuning);
    // The request's tag is 01 00. A reply with 01 00 matches, one that begins with FF matches any
    // request, also as a single byte, and 02 00 belongs to another request.
    packet.addElement(ZTElement<std::vector<uint8_t>>::create({0x01, 0x00, 0x55}));
    log.clear();
    EXPECT_EQ(rig.settings->TuningRequest(packet, 200), GetParam().expected) << log.dump();
    // The packet turns into the reply of type 6 on a match and stays the request of type 5
    // otherwise.
    EXPECT_EQ(packet.getType(), GetParam().expected == 0 ? 6 : 5);
    // One notified wait even for the foreign tag: that reply did arrive and woke the exchange, but
    // was not accepted.
    EXPECT_EQ(log.countMatching(4, "Request back from timed wait.1", "ZTDeviceSettings::TuningRequest"), 1u);
    // Unlike RequestX and ResponseX, a tuning request opens no bracket with the host.
    EXPECT_EQ(rig.device->beginRequests.load(), 0);
    EXPECT_FALSE(rig.settings->isDeviceWaiting());
}

INSTANTIATE_TEST_SUITE_P(ExchangeTags, ExchangeTuning,
                         ::testing::Values(TuningCase{"SameTag", {0x01, 0x00}, 0}, TuningCase{"AnyTag", {0xFF, 0x00}, 0},
                                           TuningCase{"OneByteAnyTag", {0xFF}, 0},
                                           TuningCase{"OtherTagIsPassedOver", {0x02, 0x00}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Exchange, TuningCommandTheBaseDoesNotListIsNotSupported) {
    ZtRig rig;
    rig.initWithMetadata();
    ZTPacket packet = command(kTuning);
    EXPECT_EQ(rig.settings->TuningRequest(packet, 100), 5);
    EXPECT_TRUE(rig.base.requests().empty());
}

TEST_F(Exchange, DevicesExchangingInParallelAllComplete) {
    constexpr int kDevices = 4;
    constexpr int kRounds = 10;
    std::vector<std::unique_ptr<ZtRig>> rigs;
    for (int i = 0; i < kDevices; ++i) {
        sim::ZtDeviceOptions o;
        // Each device needs a path of its own, because waiting and inited states are kept by path.
        o.path = "\\\\?\\hid#vid_047f&pid_0001#" + std::to_string(i);
        rigs.push_back(std::make_unique<ZtRig>(o));
        // The value is the device's index, so a reply that reached the wrong device would not be
        // counted as a good round.
        rigs.back()->base.root().setSetting(kSetting, {szt::u8(static_cast<uint8_t>(i))});
        rigs.back()->initWithMetadata();
    }
    // Lets the exchanges begin together, as threads started one by one might finish before the
    // next begins.
    sim::Latch start(kDevices);
    std::vector<std::future<int>> done;
    for (int i = 0; i < kDevices; ++i) {
        // The async policy is needed: a deferred task would run inside get(), one after the other,
        // and the latch would never see all four arrive.
        done.push_back(std::async(std::launch::async, [&, i] {
            EXPECT_TRUE(start.arrive_and_wait());
            int ok = 0;
            for (int round = 0; round < kRounds; ++round) {
                ZTPacket packet = getSetting(kSetting);
                // The result is tested first, since an unanswered packet is still the request and
                // has no element 1.
                if (rigs[i]->settings->ResponseX(packet, nullptr) == 0 && getElementValue<uint8_t>(packet.getElement(1)) == i)
                    ++ok;
            }
            return ok;
        }));
    }
    for (auto& f : done) EXPECT_EQ(f.get(), kRounds);
}

// ---- the send and the receive path ----

namespace {
const char* kDataFn = "ZTDeviceSettings::setZTData::<lambda_1e428986ec21e4178ae5c95bdf064391>::operator ()";

// One way of sending, each through a different method, so that the lock rule is checked for all
// four.
struct SendCase {
    const char* name;
    bool inited;  // false: the call negotiates first
    std::function<int(ZtRig&)> call;
};
void PrintTo(const SendCase& c, std::ostream* os) { *os << c.name; }

const SendCase kSendCases[] = {
    {"SettingRead", true,
     [](ZtRig& r) {
         ZTPacket p = getSetting(kSetting);
         return r.settings->ResponseX(p, nullptr);
     }},
    {"Command", true, [](ZtRig& r) { return r.settings->RequestX(command(kCommand), nullptr); }},
    {"Tuning", true,
     [](ZtRig& r) {
         ZTPacket p = command(kTuning);
         // The same tag as the base's reply in the test below, so the request is answered and not
         // passed over.
         p.addElement(ZTElement<std::vector<uint8_t>>::create({0xFF, 0x00}));
         return r.settings->TuningRequest(p, 1000);
     }},
    {"Negotiation", false, [](ZtRig& r) { return r.settings->InitDevice(); }},
};

class ExchangeSendHoldsNoReceiveLock : public SessionTest, public ::testing::WithParamInterface<SendCase> {};
}  // namespace

// The device answers while the request's report is still being written: the
// reply is filed on the input-report thread before the write returns, and the
// exchange takes it without a timed-out wait.
TEST_P(ExchangeSendHoldsNoReceiveLock, TheReplyIsFiledWhileTheSendIsStillRunning) {
    const SendCase& c = GetParam();
    sim::ZtDeviceOptions options;
    // A path that was inited before would skip the negotiation, and the Negotiation row would
    // write nothing.
    options.path = std::string("\\\\?\\hid#vid_047f&pid_0001#send-") + c.name;  // not inited by another test
    ZtRig rig(options);
    sim::Node& root = rig.base.root();
    root.setSetting(kSetting, {szt::u8(2)});
    root.setCommand(kCommand);
    root.setCommand(kTuning, {szt::bytes({0xFF, 0x00})});
    if (c.inited) rig.initWithMetadata();
    // Limits the check to the first report written; the negotiation may write more.
    std::atomic<bool> armed{true};
    std::atomic<bool> filedInsideWrite{false};
    // The setup has logged such lines too. Waiting for one more than this number makes sure that
    // the line seen is new.
    const size_t filedBefore = log.count("ZT Data Notified mutex.");
    auto base = rig.device->hid->onOutput;
    // Wraps the base's own hook and runs inside the write. If the sender held a lock that the
    // receive path needs, the awaited line could not come and the wait would give up after 1000
    // ms.
    rig.device->hid->onOutput = [&, base](HidReportType type, const szt::Bytes& report) {
        base(type, report);  // the base queues its answer
        // exchange returns the old value, so this branch is entered once, whatever is written
        // later.
        if (armed.exchange(false))
            filedInsideWrite = log.waitFor(4, "ZT Data Notified mutex.", kDataFn, filedBefore + 1, 1000ms);
    };
    EXPECT_EQ(c.call(rig), 0) << log.dump();
    EXPECT_FALSE(armed) << "nothing was written";
    EXPECT_TRUE(filedInsideWrite) << "the receive path waited for the sender\n" << log.dump();
    EXPECT_EQ(log.countMatching(4, "Response back from timed wait.0", kResponseFn) +
                  log.countMatching(4, "Request back from timed wait.0", kRequestFn) +
                  log.countMatching(4, "Request back from timed wait.0", "ZTDeviceSettings::TuningRequest"),
              0u);
    rig.base.waitIdle();
    // The wrapper refers to locals that are destroyed before the rig, so the old hook goes back
    // once the base is idle.
    rig.device->hid->onOutput = base;
}

INSTANTIATE_TEST_SUITE_P(ExchangeCalls, ExchangeSendHoldsNoReceiveLock, ::testing::ValuesIn(kSendCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A device's packets wake the threads that wait for that device, not those of another.
TEST_F(Exchange, APacketWakesOnlyTheWaitersOfItsOwnDevice) {
    sim::ZtDeviceOptions a, b;
    a.path = "\\\\?\\hid#vid_047f&pid_0001#a";
    b.path = "\\\\?\\hid#vid_047f&pid_0001#b";
    ZtRig first(a), second(b);
    first.initWithMetadata();
    second.initWithMetadata();
    auto& s = dm::zt::state();
    // A waiter on the first device's condition: woken by a notification or not.
    auto waitOnFirst = [&](ZtRig& sender) {
        sim::Latch waiting(1);
        std::future<bool> woken = std::async(std::launch::async, [&] {
            // Taken before the count goes down: the test cannot get the mutex for its event until
            // this thread gives it up by sleeping.
            std::unique_lock<dm::zt::ResponseMutex> response(s.responseMutex);
            waiting.count_down();
            return dm::zt::waitForResponse(dm::zt::responseReceivedFor(first.path()), response, 300ms);
        });
        EXPECT_TRUE(waiting.wait());
        // Filing takes responseMutex, so it comes after the waiter sleeps.
        sender.receive(szt::Packet{szt::KindType1, szt::Event, szt::kRoot, {szt::u16(0x0A0F)}});
        // True when a notification ended the wait, false when the 300 ms ran out.
        return woken.get();
    };
    // Both checks are needed: the first alone would also pass if no event ever woke anyone.
    EXPECT_FALSE(waitOnFirst(second)) << "the second device's event woke the first device's waiter";
    EXPECT_TRUE(waitOnFirst(first));
}

// The path's condition: a notification wakes every waiter of the path, and a
// wait that none ends lasts its whole limit.
TEST_F(Exchange, APathsNotificationWakesAllItsWaitersAndAnUnansweredWaitLastsItsLimit) {
    ZtRig rig;
    auto& s = dm::zt::state();
    // One condition for each path; the notification below goes through the settings object of the
    // same path.
    auto& signal = dm::zt::responseReceivedFor(rig.path());
    constexpr int kWaiters = 3;
    sim::Latch waiting(kWaiters);
    std::atomic<int> asleep{0};
    std::vector<std::future<bool>> woken;
    for (int i = 0; i < kWaiters; ++i) {
        woken.push_back(std::async(std::launch::async, [&] {
            std::unique_lock<dm::zt::ResponseMutex> response(s.responseMutex);
            waiting.count_down();
            // Raised with responseMutex held. At a count of 3 two waiters have let the mutex go
            // and the last may still hold it on its way to sleep, which is what the empty lock
            // below waits for.
            ++asleep;
            return dm::zt::waitForResponse(signal, response, 5000ms);
        }));
    }
    ASSERT_TRUE(waiting.wait());
    ASSERT_TRUE(sim::eventually([&] { return asleep.load() == kWaiters; }));
    // Each waiter let responseMutex go only inside its wait.
    { std::lock_guard<dm::zt::ResponseMutex> all(s.responseMutex); }
    // A single notification has to end all three waits, far inside their limit of five seconds.
    rig.settings->responseIsReceived();
    for (auto& w : woken) EXPECT_TRUE(w.get());

    std::unique_lock<dm::zt::ResponseMutex> response(s.responseMutex);
    const auto start = dm::Clock::now();
    EXPECT_FALSE(dm::zt::waitForResponse(signal, response, 60ms));
    EXPECT_GE(dm::Clock::now() - start, 60ms);
    // The form with a condition: one that stays false must not return early, and it must report
    // the timeout like the plain form.
    EXPECT_FALSE(dm::zt::waitForResponse(signal, response, 60ms, [] { return false; }));
    // Measured from the same start, so it covers both waits of 60 ms.
    EXPECT_GE(dm::Clock::now() - start, 120ms);
}

// ---- at the real timing ----

using ExchangeRealTiming = RealTimingTest;

// Runs without the shortened timing. One notified wait and none expired show that the reply itself
// ends the wait, not the end of a step.
TEST_F(ExchangeRealTiming, AReplyEndsTheFirstWaitAtOnce) {
    ZtRig rig;
    rig.base.root().setSetting(kSetting, {szt::u8(2)});
    rig.initWithMetadata();
    log.clear();
    ZTPacket packet = getSetting(kSetting);
    EXPECT_EQ(rig.settings->ResponseX(packet, nullptr), 0);
    EXPECT_EQ(waitLines(log, false, true), 1u);
    EXPECT_EQ(waitLines(log, false, false), 0u);
}

// Takes the whole real limit, so it is slow by design. Each expired step leaves one line, and the
// silent base makes all ten expire.
TEST_F(ExchangeRealTiming, NoAnswerRunsTenWaitsOfTheLimit) {
    ZtRig rig;
    rig.base.root().setSetting(kSetting, {szt::u8(2)});
    rig.base.root().injectFault(Fault::NoAnswer);
    rig.initWithMetadata();
    log.clear();
    ZTPacket packet = getSetting(kSetting);
    EXPECT_EQ(rig.settings->ResponseX(packet, nullptr), 1);
    EXPECT_EQ(waitLines(log, false, false), 10u);
    // The waiting entry is gone after the longest way out too.
    EXPECT_FALSE(rig.settings->isDeviceWaiting());
}

}  // namespace zt_exchange_test
