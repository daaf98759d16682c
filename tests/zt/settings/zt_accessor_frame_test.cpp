// The accessor frame of the settings catalogue, on the VOIP ring and tone
// control accessors, through the simulated base.
#include <functional>
#include <optional>

#include "frame/xcptnet.h"
#include "support/slot_check.h"
#include "zt/settings/accessor_frame.h"
#include "support/zt_session_fixture.h"
#include "support/zt_test_util.h"
#include "support/sim_requests.h"

namespace zt_accessor_frame_test {

using namespace zttest;
using sim::Fault;

namespace {

constexpr uint16_t kRing = 0x0F16;
// The older identifier for the ring. Its value is a list with a byte per line, where kRing carries
// a single byte, so the two need different replies in the cases below.
constexpr uint16_t kRingLegacy = 0x0F02;
constexpr uint16_t kToneControl = 0x0F1A;
// Lies outside the ranges accepted here (up to 3 and up to 6), so an output still holding it was
// not written by the call.
constexpr int kUntouched = 77;

// Requests the base took after the negotiation.
std::vector<std::string> settingRequests(const ZtRig& rig) { return zttest::settingRequests(rig.base); }

struct AccessorCase {
    const char* name;
    // Runs on the base's root node before the metadata is set up, so what it registers decides
    // which identifiers count as supported.
    std::function<void(sim::Node&)> arrange;
    int expected;
    int value;                          // the output afterwards
    // An empty list means that the call was refused before anything went out.
    std::vector<std::string> requests;  // the wire bytes of what the base took
};
void PrintTo(const AccessorCase& c, std::ostream* os) { *os << c.name; }

class AccessorFrameTest : public SessionTest {
protected:
    // Arranges the base's answers, then marks the device inited with its metadata.
    void arrange(const std::function<void(sim::Node&)>& f) {
        // The order matters: the node has to hold its settings and commands before the metadata is
        // taken, or the accessors would find them unlisted and answer 5.
        f(rig.base.root());
        rig.initWithMetadata();
    }
    sim::RecordingLog log;  // outlives the rig's input thread
    ZtRig rig;
};

// --- getVOIPRingX ---------------------------------------------------------

const char* kGetRing = "10 06 00 00 00 02 0F 16";
// Byte 1 counts what follows it: three route bytes, 02 for reading a setting, and the identifier
// with its high byte first, six in all.
const char* kGetRingLegacy = "10 06 00 00 00 02 0F 02";

// The outcomes fall into three groups: 0 with a value from 0 to 3, 1 for a read that was sent but
// gave no usable value, and 5 with no request when neither identifier is listed. The output is
// written in the first group alone. In a legacy list the VOIP byte is at index 1, so {0, 2, 1}
// reads as 2.
const AccessorCase kRingReads[] = {
    {"NewSetting", [](sim::Node& n) { n.setSetting(kRing, {szt::u8(2)}); }, 0, 2, {kGetRing}},
    {"HighestValue", [](sim::Node& n) { n.setSetting(kRing, {szt::u8(3)}); }, 0, 3, {kGetRing}},
    {"ValueAboveRange", [](sim::Node& n) { n.setSetting(kRing, {szt::u8(4)}); }, 1, kUntouched, {kGetRing}},
    {"PrefersNewOverLegacy",
     [](sim::Node& n) {
         // The two answers differ, so the value 1 shows which one was used, and the single request
         // shows that the legacy identifier was not read as well.
         n.setSetting(kRing, {szt::u8(1)});
         n.setSetting(kRingLegacy, {szt::bytes({0, 3, 0})});
     },
     0, 1, {kGetRing}},
    {"LegacyByteOfVoip", [](sim::Node& n) { n.setSetting(kRingLegacy, {szt::bytes({0, 2, 1})}); }, 0, 2,
     {kGetRingLegacy}},
    {"LegacyAboveRange", [](sim::Node& n) { n.setSetting(kRingLegacy, {szt::bytes({0, 9, 1})}); }, 1, kUntouched,
     {kGetRingLegacy}},
    // A list without a byte for the VOIP line is a failed read, not a read past its end.
    {"LegacyListTooShort", [](sim::Node& n) { n.setSetting(kRingLegacy, {szt::bytes({2})}); }, 1, kUntouched,
     {kGetRingLegacy}},
    {"LegacyListEmpty", [](sim::Node& n) { n.setSetting(kRingLegacy, {szt::bytes({})}); }, 1, kUntouched,
     {kGetRingLegacy}},
    // A reply that ends after its identifier carries no value: the codec's fill is not one.
    {"IdentifierOnlyReply", [](sim::Node& n) { n.setSetting(kRing, {}); }, 1, kUntouched, {kGetRing}},
    {"LegacyIdentifierOnlyReply", [](sim::Node& n) { n.setSetting(kRingLegacy, {}); }, 1, kUntouched,
     {kGetRingLegacy}},
    {"NeitherListed", [](sim::Node& n) { n.setSetting(0x0F17, {szt::u8(1)}); }, 5, kUntouched, {}},
    // Every failed exchange reads as 1.
    {"SettingException", [](sim::Node& n) { n.failSetting(kRing); }, 1, kUntouched, {kGetRing}},
    {"NoAnswer",
     [](sim::Node& n) {
         // The setting is listed so that the support check passes and the failure comes from the
         // missing answer.
         n.setSetting(kRing, {szt::u8(2)});
         n.injectFault(Fault::NoAnswer);
     },
     1, kUntouched, {kGetRing}},
};

class AccessorFrameRingRead : public AccessorFrameTest, public ::testing::WithParamInterface<AccessorCase> {};

TEST_P(AccessorFrameRingRead, ResultValueAndWire) {
    const auto& c = GetParam();
    arrange(c.arrange);
    int value = kUntouched;
    EXPECT_EQ(rig.settings->getVOIPRingX(&value, nullptr), c.expected);
    EXPECT_EQ(value, c.value);
    // Comparing the whole request list also catches a retry or an extra read that leaves the
    // result unchanged.
    EXPECT_EQ(settingRequests(rig), c.requests);
}
INSTANTIATE_TEST_SUITE_P(AccessorFrame, AccessorFrameRingRead, ::testing::ValuesIn(kRingReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccessorFrameTest, RingReadShortFormIsTheBaseRead) {
    arrange([](sim::Node& n) { n.setSetting(kRing, {szt::u8(2)}); });
    int x = 0, shortForm = 0;
    EXPECT_EQ(rig.settings->getVOIPRingX(&x, nullptr), 0);
    EXPECT_EQ(rig.settings->getVOIPRing(&shortForm), 0);
    EXPECT_EQ(x, shortForm);
    // Two identical requests: the second read goes to the base again and is not served from the
    // first.
    EXPECT_EQ(settingRequests(rig), (std::vector<std::string>{kGetRing, kGetRing}));
}

// The host-command object reaches the accessors through the object's
// IDeviceSettings table: slots 0, 1, 6 and 7.
TEST_F(AccessorFrameTest, DeviceSettingsSlotsReachTheAccessors) {
    arrange([](sim::Node& n) {
        n.setSetting(kRing, {szt::u8(1)});
        n.setCommand(kRing);
        // Listed but without a value, so the read through slot 6 gets as far as a request and then
        // returns 1.
        n.setSetting(kToneControl, {});
        n.setCommand(kToneControl);
    });
    // The conversion selects the table of this base class; slot numbers taken on the full object
    // would refer to a different layout.
    IDeviceSettings* table = rig.settings.get();
    int value = kUntouched;
    EXPECT_EQ((table->*slots::atIndex<int (IDeviceSettings::*)(int*)>(0))(&value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ((table->*slots::atIndex<int (IDeviceSettings::*)(int)>(1))(3), 0);
    EXPECT_EQ((table->*slots::atIndex<int (IDeviceSettings::*)(int*)>(6))(&value), 1);
    EXPECT_EQ((table->*slots::atIndex<int (IDeviceSettings::*)(int)>(7))(2), 0);
    // The ring write carries the bare value 03. The tone control write carries the line byte 01
    // before its value 02, which is why its length byte is 08 and not 07.
    EXPECT_EQ(settingRequests(rig), (std::vector<std::string>{kGetRing, "10 07 00 00 00 05 0F 16 03",
                                                              "10 06 00 00 00 02 0F 1A",
                                                              "10 08 00 00 00 05 0F 1A 01 02"}));
}

TEST_F(AccessorFrameTest, RingReadTracedOnceWithNoLineOfItsOwn) {
    arrange([](sim::Node& n) { n.setSetting(kRing, {szt::u8(2)}); });
    log.clear();
    int value = 0;
    ASSERT_EQ(rig.settings->getVOIPRingX(&value, nullptr), 0);
    const char* fn = "ZTDeviceSettings::getVOIPRingX";
    EXPECT_EQ(log.countMatching(6, "entry", fn), 1u);
    EXPECT_EQ(log.countMatching(5, "exit ", fn), 1u);
    // The counts above would miss an additional message from the accessor, so its lines are
    // checked one by one. The blank at the end of the exit text is part of the message.
    for (const auto& line : log.lines())
        if (line.function == fn) {
            EXPECT_TRUE(line.message == "entry" || line.message == "exit ") << line.message;
        }
}

// Before the base has reported metadata the support check cannot find the
// setting: 5 without initialising. The root-only getter lets the exchange
// initialise and passes its code on.
TEST_F(AccessorFrameTest, UninitialisedBaseRingReadAnswers5ToneControlPassesInitCode) {
    rig.base.root().setSetting(kRing, {szt::u8(2)});
    // The negotiation cannot finish without a version answer, so an attempt to initialise ends in
    // an error code.
    rig.base.root().ignoreVersionRequests();
    int value = kUntouched;
    EXPECT_EQ(rig.settings->getVOIPRingX(&value, nullptr), 5);
    // Checked between the two calls, because the second one does try to initialise the device. No
    // request at this point means that the 5 came from local data.
    EXPECT_EQ(rig.base.requests().size(), 0u);
    EXPECT_EQ(rig.settings->getVOIPToneControl(&value), 6);
    EXPECT_EQ(value, kUntouched);
}

TEST_F(AccessorFrameTest, NullOutputIsRefusedWithoutSending) {
    // Both settings are supported and answerable, so the 3 can come from nothing but the null
    // output.
    arrange([](sim::Node& n) {
        n.setSetting(kRing, {szt::u8(2)});
        n.setSetting(kToneControl, {szt::bytes({0, 1})});
    });
    EXPECT_EQ(rig.settings->getVOIPRingX(nullptr, nullptr), 3);
    EXPECT_EQ(rig.settings->getVOIPToneControl(nullptr), 3);
    EXPECT_TRUE(settingRequests(rig).empty());
}

// --- connected-device targets ----------------------------------------------

using szt::kHeadset;

TEST_F(AccessorFrameTest, TargetIsAddressedAndAnsweredByItsOwnLists) {
    // The base lists neither identifier; a check against its lists instead of the target's would
    // give 5.
    arrange([](sim::Node&) {});
    rig.base.node(kHeadset).setSetting(kRingLegacy, {szt::bytes({0, 3, 0})});
    rig.base.node(kHeadset).setCommand(kRingLegacy);
    DeviceMetadata md;
    // Only the legacy identifier is listed, so both calls have to choose it for this target.
    md.settings = {kRingLegacy};
    md.commands = {kRingLegacy};
    auto t = target(address({0x21, 0, 0, 0}), md);

    int value = kUntouched;
    EXPECT_EQ(rig.settings->getVOIPRingX(&value, t), 0);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(rig.settings->setVOIPRingX(2, t), 0);
    // Byte 2 is 21, the first byte of the target's route. The write sends line byte 01 and then
    // the value 02.
    EXPECT_EQ(settingRequests(rig),
              (std::vector<std::string>{"10 06 21 00 00 02 0F 02", "10 08 21 00 00 05 0F 02 01 02"}));
}

TEST_F(AccessorFrameTest, TargetListingNeitherGetsNothingSent) {
    arrange([](sim::Node& n) {
        n.setSetting(kRing, {szt::u8(2)});
        n.setCommand(kRing);
    });
    // A target without metadata supports nothing, and the base's own support for the ring must not
    // stand in for it.
    auto t = target(address({0x21, 0, 0, 0}));
    int value = kUntouched;
    EXPECT_EQ(rig.settings->getVOIPRingX(&value, t), 5);
    EXPECT_EQ(rig.settings->setVOIPRingX(1, t), 5);
    EXPECT_TRUE(settingRequests(rig).empty());
}

// The traced method logs its exit line before it lets go of its target.
TEST_F(AccessorFrameTest, ExitLineComesBeforeTheTargetIsReleased) {
    arrange([](sim::Node&) {});
    log.clear();
    {
        // The deleter writes a log line, which makes the moment of release visible among the
        // accessor's own lines.
        ZTTarget t(new ZTConnectedDeviceData, [](ZTConnectedDeviceData* p) {
            dm::logLine(4, "target released", "test");
            delete p;
        });
        t->address = address({0x21, 0, 0, 0});
        int value = 0;
        // The only reference is moved into the call. A copy would keep the target alive until the
        // block ends, and the order checked below would then hold no matter what the accessor
        // does.
        rig.settings->getVOIPRingX(&value, std::move(t));
    }
    EXPECT_TRUE(log.containsInOrder({{5, "exit ", "ZTDeviceSettings::getVOIPRingX", "<>"},
                                     {4, "target released", "test", "<>"}}))
        << log.dump();
}

// An address whose bytes cannot be read: the packet's construction throws in the body.
class FakeThrowingAddress final : public ZTAddress {
public:
    int serialize(ZTByteQueue&) const override { return 1; }
    int deserialize(ZTByteQueue&) override { return 1; }
    int size() const override { return 4; }
    void assignBytes(const ZTBytes&) override {}
    // The code 9 is what the accessors are expected to return. The other members answer normally,
    // so the failure comes from reading the route.
    ZTBytes getBytes() const override { throw DevMgrExc("no route", 9); }
    // Clones are of the same class, so an address copied on the way to the packet throws too.
    std::shared_ptr<ZTAddress> clone() const override { return std::make_shared<FakeThrowingAddress>(); }
    bool equals(const ZTAddress&) const override { return false; }
    bool matches(const ZTAddress&) const override { return false; }
};

TEST_F(AccessorFrameTest, ExceptionInABodyGivesItsCodeAndTheNetLine) {
    arrange([](sim::Node&) {});
    DeviceMetadata md;
    // Both lists hold the ring identifier; otherwise the support check would answer 5 before a
    // packet is built.
    md.settings = {kRing};
    md.commands = {kRing};
    auto t = target(std::make_shared<FakeThrowingAddress>(), md);
    log.clear();
    int value = kUntouched;
    EXPECT_EQ(rig.settings->getVOIPRingX(&value, t), 9);
    EXPECT_EQ(rig.settings->setVOIPRingX(1, t), 9);
    EXPECT_EQ(value, kUntouched);
    // One line for the read and one for the write.
    EXPECT_EQ(log.countMatching(5, "DM exception 9: no route", "DM_xcptnet"), 2u);
    // The exit line appears even though the body threw, so the exception is handled inside the
    // traced call.
    EXPECT_EQ(log.countMatching(5, "exit ", "ZTDeviceSettings::getVOIPRingX"), 1u);
    EXPECT_EQ(log.countMatching(5, "exit ", "ZTDeviceSettings::setVOIPRingX"), 1u);
}

// --- setVOIPRingX ----------------------------------------------------------

struct WriteCase {
    const char* name;
    std::function<void(sim::Node&)> arrange;
    // Wider than the single byte that is sent, so the cases can show what happens to the upper
    // bits.
    int value;
    int expected;
    std::vector<std::string> requests;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// Writes follow the same choice of identifier as reads, but look at the command list. The value is
// not checked: 0x1FF goes out as FF. A legacy write puts the line, 01 for VOIP, before the value.
// A refused or unanswered command gives 1, and an unlisted one gives 5 without a request.
const WriteCase kRingWrites[] = {
    {"NewCommand", [](sim::Node& n) { n.setCommand(kRing); }, 2, 0, {"10 07 00 00 00 05 0F 16 02"}},
    // No range limit: the low byte goes out.
    {"LowByteOnly", [](sim::Node& n) { n.setCommand(kRing); }, 0x1FF, 0, {"10 07 00 00 00 05 0F 16 FF"}},
    {"LegacyWithVoipLineByte", [](sim::Node& n) { n.setCommand(kRingLegacy); }, 3, 0,
     {"10 08 00 00 00 05 0F 02 01 03"}},
    {"PrefersNewOverLegacy",
     [](sim::Node& n) {
         // With both commands listed, the request must carry 0F 16 and the short form without a
         // line byte.
         n.setCommand(kRing);
         n.setCommand(kRingLegacy);
     },
     1, 0, {"10 07 00 00 00 05 0F 16 01"}},
    {"NeitherListed", [](sim::Node& n) { n.setCommand(0x0F17); }, 1, 5, {}},
    {"CommandException", [](sim::Node& n) { n.failCommand(kRing); }, 1, 1, {"10 07 00 00 00 05 0F 16 01"}},
    {"NoAnswer",
     [](sim::Node& n) {
         n.setCommand(kRing);
         n.injectFault(Fault::NoAnswer);
     },
     1, 1, {"10 07 00 00 00 05 0F 16 01"}},
};

class AccessorFrameRingWrite : public AccessorFrameTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(AccessorFrameRingWrite, ResultAndWire) {
    const auto& c = GetParam();
    arrange(c.arrange);
    EXPECT_EQ(rig.settings->setVOIPRingX(c.value, nullptr), c.expected);
    EXPECT_EQ(settingRequests(rig), c.requests);
}
INSTANTIATE_TEST_SUITE_P(AccessorFrame, AccessorFrameRingWrite, ::testing::ValuesIn(kRingWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// --- tone control (root only) ---------------------------------------------

// The built-in reply layout of 0x0F1A has no element after the identifier:
// the list is read from the bytes that follow it, and a reply without them is
// a failed read.
TEST_F(AccessorFrameTest, ToneControlReadsTheListAfterTheIdentifier) {
    // The value is the byte at index 1 of the list, hence 4.
    arrange([](sim::Node& n) { n.setSetting(kToneControl, {szt::bytes({0, 4, 0})}); });
    int value = kUntouched;
    EXPECT_EQ(rig.settings->getVOIPToneControl(&value), 0);
    EXPECT_EQ(value, 4);
    // Replaces the answer after initialisation. The identifier stays listed, so the second read is
    // sent and fails on its empty reply.
    rig.base.root().setSetting(kToneControl, {});
    EXPECT_EQ(rig.settings->getVOIPToneControl(&value), 1);
    // The output keeps the 4 from the first read, since a failed read does not write it.
    EXPECT_EQ(value, 4);
    EXPECT_EQ(settingRequests(rig), (std::vector<std::string>{"10 06 00 00 00 02 0F 1A", "10 06 00 00 00 02 0F 1A"}));
}

// Bytes after the layout count only within the packet's own length: report
// fill after it is not a value.
TEST(AccessorFrameReplyBytes, UnreadBytesEndWithThePacket) {
    // The length byte 06 ends the packet after 8 bytes, so the four zeros behind the identifier
    // lie outside it. Taken as a value they would read as a valid 0.
    auto alone = parsePacket(hex("10 06 00 00 00 03 0F 1A 00 00 00 00"));
    ASSERT_TRUE(alone);
    EXPECT_TRUE(alone->unreadBytes().empty());
    EXPECT_EQ(zt::settings::readValue(*alone, 1, zt::settings::Kind::U8), std::nullopt);
    // 0B ends the packet after 13 bytes, two short of the buffer. The five bytes after the
    // identifier are a two-byte count, 00 03, and the list 05 06 07, whose index 0 is the PSTN
    // byte 5.
    auto withList = parsePacket(hex("10 0B 00 00 00 03 0F 1A 00 03 05 06 07 00 00"));
    ASSERT_TRUE(withList);
    EXPECT_EQ(toHex(withList->unreadBytes()), "00 03 05 06 07");
    EXPECT_EQ(zt::settings::readValue(*withList, 1, zt::settings::Kind::LineByte, zt::settings::Line::Pstn), 5);
    // A list cut by the packet's end is no list.
    auto cut = parsePacket(hex("10 0A 00 00 00 03 0F 1A 00 03 05 06 07 00"));
    ASSERT_TRUE(cut);
    // 0A leaves four bytes after the identifier: a count of 3 but just 05 and 06. The PSTN byte is
    // present, yet the list as a whole is refused, and the 07 behind the end is not borrowed.
    EXPECT_EQ(zt::settings::readValue(*cut, 1, zt::settings::Kind::LineByte, zt::settings::Line::Pstn), std::nullopt);
}

TEST_F(AccessorFrameTest, ToneControlReadPassesTheExchangeCodeOn) {
    arrange([](sim::Node& n) { n.failSetting(kToneControl); });
    int value = kUntouched;
    EXPECT_EQ(rig.settings->getVOIPToneControl(&value), 1);
    // With false as the last argument the setting is no longer listed once the metadata is set up
    // again, so the next read gives 5 instead of 1.
    rig.base.root().setSetting(kToneControl, {}, false);
    // Needed because the support check uses the metadata already held, not the node's present
    // state.
    rig.initWithMetadata();
    EXPECT_EQ(rig.settings->getVOIPToneControl(&value), 5);
    EXPECT_EQ(value, kUntouched);
}

TEST_F(AccessorFrameTest, ToneControlWriteSendsLineAndValue) {
    arrange([](sim::Node& n) { n.setCommand(kToneControl); });
    // Only the low byte of 0x105 is sent, after the line byte: 01 05.
    EXPECT_EQ(rig.settings->setVOIPToneControl(0x105), 0);
    // The command now fails, and its code 1 reaches the caller although the request itself went
    // out.
    rig.base.root().failCommand(kToneControl);
    EXPECT_EQ(rig.settings->setVOIPToneControl(6), 1);
    EXPECT_EQ(settingRequests(rig),
              (std::vector<std::string>{"10 08 00 00 00 05 0F 1A 01 05", "10 08 00 00 00 05 0F 1A 01 06"}));
}

// The root-only read body on a setting whose reply does carry a byte list.
struct RootListCase {
    const char* name;
    szt::Bytes list;
    int expected;
    int value;
};
void PrintTo(const RootListCase& c, std::ostream* os) { *os << c.name; }

// The row accepts values up to 6, so 6 and 7 mark the edge. {5} has a byte at index 0 and none at
// index 1, so it gives no value for VOIP.
const RootListCase kRootLists[] = {
    {"ByteOfVoip", {0, 6, 0}, 0, 6},
    {"AboveRange", {0, 7, 0}, 1, kUntouched},
    {"NoByteForVoip", {5}, 1, kUntouched},
};

class AccessorFrameRootListRead : public AccessorFrameTest, public ::testing::WithParamInterface<RootListCase> {};

TEST_P(AccessorFrameRootListRead, ByteAtTheLineIndex) {
    const auto& c = GetParam();
    arrange([&](sim::Node& n) { n.setSetting(kRingLegacy, {szt::bytes(c.list)}); });
    // The legacy ring identifier stands in here because its reply carries a list as an element. No
    // line is named in the row, and the reads land on index 1, the VOIP byte.
    constexpr zt::settings::Setting row{
        .id = kRingLegacy, .kind = zt::settings::Kind::LineByte, .read = zt::settings::upTo(6), .baseOnly = true};
    int value = kUntouched;
    // The root-only form takes no target argument.
    EXPECT_EQ(zt::settings::get(*rig.settings, row, &value), c.expected);
    EXPECT_EQ(value, c.value);
}
INSTANTIATE_TEST_SUITE_P(AccessorFrame, AccessorFrameRootListRead, ::testing::ValuesIn(kRootLists),
                         [](const auto& info) { return std::string(info.param.name); });

// --- plain X accessors -------------------------------------------------------

TEST_F(AccessorFrameTest, PlainAccessorsLeaveTheSupportCheckToTheExchange) {
    arrange([](sim::Node& n) {
        n.setSetting(0x0F17, {szt::u8(2)});
        n.setCommand(0x0F17);
    });
    constexpr zt::settings::Setting row{.id = 0x0F17, .read = zt::settings::upTo(2)};
    // Left out of the node's lists, so reading and writing it both give 5, and neither appears
    // among the requests below.
    constexpr zt::settings::Setting unlisted{.id = 0x0F15};
    int value = kUntouched;
    EXPECT_EQ(zt::settings::get(*rig.settings, unlisted, &value, nullptr), 5);
    EXPECT_EQ(zt::settings::set(*rig.settings, unlisted, 1, nullptr), 5);
    EXPECT_EQ(value, kUntouched);
    EXPECT_EQ(zt::settings::get(*rig.settings, row, &value, nullptr), 0);
    EXPECT_EQ(value, 2);
    // 0x301 is sent as 01: the row's upper limit of 2 applies to reads and does not stop a write.
    EXPECT_EQ(zt::settings::set(*rig.settings, row, 0x301, nullptr), 0);
    EXPECT_EQ(settingRequests(rig),
              (std::vector<std::string>{"10 06 00 00 00 02 0F 17", "10 07 00 00 00 05 0F 17 01"}));
}

// --- reading replies ---------------------------------------------------------

struct ReadCase {
    const char* name;
    std::vector<ZTElementPtr> elements;  // after the identifier
    zt::settings::Kind kind;
    // Empty when the reply has no usable value, which is different from a value of 0.
    std::optional<int64_t> value;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

using Wire = zt::settings::Kind;
// The two kinds treat a wrong element differently: a bool read as U8 gives 0, while a U8 where a
// list belongs gives no value. {9, 8} is the shortest list that reaches the VOIP byte at index 1.
const ReadCase kReads[] = {
    {"U8", {ZTElement<uint8_t>::create(200)}, Wire::U8, 200},
    {"U8Missing", {}, Wire::U8, std::nullopt},
    // Another kind reads as 0.
    {"U8FromBool", {ZTElement<bool>::create(true)}, Wire::U8, 0},
    {"LineByte", {ZTElement<std::vector<uint8_t>>::create({9, 8, 7})}, Wire::LineByte, 8},
    {"LineByteExactLength", {ZTElement<std::vector<uint8_t>>::create({9, 8})}, Wire::LineByte, 8},
    {"LineByteShortList", {ZTElement<std::vector<uint8_t>>::create({9})}, Wire::LineByte, std::nullopt},
    {"LineByteMissing", {}, Wire::LineByte, std::nullopt},
    {"LineByteFromU8", {ZTElement<uint8_t>::create(1)}, Wire::LineByte, std::nullopt},
};

class AccessorFrameReplyRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(AccessorFrameReplyRead, ElementOneAtTheVoipLine) {
    ZTPacket reply;
    // The identifier takes index 0, so the elements of the case start at index 1, the one that is
    // read. The packet is built in memory, with no wire bytes behind it.
    reply.addElement(ZTElement<uint16_t>::create(kRing));
    for (const auto& e : GetParam().elements) reply.addElement(e);
    EXPECT_EQ(zt::settings::readValue(reply, 1, GetParam().kind, zt::settings::Line::Voip), GetParam().value);
}
INSTANTIATE_TEST_SUITE_P(AccessorFrame, AccessorFrameReplyRead, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

// Parsed replies: an element the bytes ended before is missing, whatever fill the codec left.
TEST(AccessorFrameReplyReadParsed, ElementNotCarriedIsMissing) {
    // The length byte 06 is used up by the route, the type and the identifier, so element 1 was
    // never received.
    auto identifierOnly = parsePacket(hex("10 06 00 00 00 03 0F 16"));
    auto withValue = parsePacket(hex("10 07 00 00 00 03 0F 16 02"));
    // The list announces 3 bytes and the packet ends after one. The PSTN line needs just that
    // first byte, and the read is still refused because the list is incomplete.
    auto listCut = parsePacket(hex("10 09 00 00 00 03 0F 02 00 03 00"));
    ASSERT_TRUE(identifierOnly && withValue && listCut);
    using zt::settings::Line;
    EXPECT_EQ(zt::settings::readValue(*identifierOnly, 1, Wire::U8, Line::Voip), std::nullopt);
    EXPECT_EQ(zt::settings::readValue(*withValue, 1, Wire::U8, Line::Voip), 2);
    EXPECT_EQ(zt::settings::readValue(*listCut, 1, Wire::LineByte, Line::Pstn), std::nullopt);
}

}  // namespace

// A base that was set up, then dropped its link and no longer answers: the
// exchange's own code (the negotiation's 6) reads as a failed read, on the
// legacy identifier as well as on the new one.
TEST_F(AccessorFrameTest, SilentBaseReadsAsAFailedReadOnEitherIdentifier) {
    for (uint16_t listed : {kRing, kRingLegacy}) {
        // A new rig for each identifier, so the lists and the dropped link of the first round do
        // not carry over into the second.
        ZtRig fresh;
        // The answer has to match the identifier: a single byte for the new one, a list with the
        // VOIP byte in the middle for the legacy one. Both would read as 2 if the base answered.
        fresh.base.root().setSetting(listed, {listed == kRing ? szt::u8(2) : szt::bytes({0, 2, 0})});
        fresh.initWithMetadata();
        // Comes after the metadata is in place; silencing the base earlier would leave the
        // accessor without lists, and it would answer 5 instead of reaching the exchange.
        fresh.base.root().ignoreVersionRequests();
        fresh.base.root().injectFault(Fault::NoAnswer);
        // Ends the initialised state, so the next read has to negotiate again and runs into the
        // silence. The metadata survives this, which lets the support check pass.
        fresh.settings->ExitDevice();
        int value = kUntouched;
        EXPECT_EQ(fresh.settings->getVOIPRingX(&value, nullptr), 1) << std::hex << listed;
        EXPECT_EQ(value, kUntouched);
    }
}

// The legacy identifier carries every line in one list: the PSTN ring is byte
// 0 and the mobile ring byte 2, and a write names its line in the first byte.
struct LineCase {
    const char* name;
    // Holds both the line's own identifier and the shared legacy one, so a single row drives the
    // read and the write.
    zt::settings::Setting row;
    int read;                    // the value read from the list {1, 2, 3}
    const char* write;           // the wire bytes of a write of 3
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// The list {1, 2, 3} has a different value at each index: PSTN reads 1 from index 0 and mobile
// reads 3 from index 2. The writes differ in the line byte, 00 against 02, before the same value
// 03.
const LineCase kLines[] = {
    {"Pstn", {.id = 0x0F17, .line = zt::settings::Line::Pstn, .read = zt::settings::upTo(3), .legacyId = kRingLegacy},
     1, "10 08 00 00 00 05 0F 02 00 03"},
    {"Mobile",
     {.id = 0x0F15, .line = zt::settings::Line::Mobile, .read = zt::settings::upTo(3), .legacyId = kRingLegacy}, 3,
     "10 08 00 00 00 05 0F 02 02 03"},
};

class AccessorFrameLegacyLine : public AccessorFrameTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(AccessorFrameLegacyLine, ReadsAndWritesItsOwnLineByte) {
    const auto& c = GetParam();
    // Only the legacy identifier is registered, so the row's own one is unlisted and both calls
    // have to fall back.
    arrange([](sim::Node& n) {
        n.setSetting(kRingLegacy, {szt::bytes({1, 2, 3})});
        n.setCommand(kRingLegacy);
    });
    int value = kUntouched;
    EXPECT_EQ(zt::settings::getWithLegacy(*rig.settings, c.row, &value, nullptr), 0);
    EXPECT_EQ(value, c.read);
    EXPECT_EQ(zt::settings::setWithLegacy(*rig.settings, c.row, 3, nullptr), 0);
    // The read request is the same for either line, since the whole list is fetched and the byte
    // is picked afterwards; the line shows on the wire in the write alone.
    EXPECT_EQ(settingRequests(rig), (std::vector<std::string>{kGetRingLegacy, c.write}));
}
INSTANTIATE_TEST_SUITE_P(AccessorFrame, AccessorFrameLegacyLine, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace zt_accessor_frame_test
