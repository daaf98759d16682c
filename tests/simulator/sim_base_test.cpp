// The test host's simulated base station: its answers to hand-built output fragments.
#include <gtest/gtest.h>

#include "sim_base_support.h"

namespace sim_base_test {

using namespace simtest;

namespace {

// ---- the base station ----

TEST(SimBase, ZtDeviceDeclaresTheZtReportAndAPlainDeviceIsRefused) {
    // The two lengths differ from each other, so a base that mixed up input and output would be
    // caught below.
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
    // The braces matter: as a statement, sim::SimBase(plain) would be read as the declaration of a
    // new variable named plain, not as a construction from the device.
    EXPECT_THROW(sim::SimBase{plain}, std::invalid_argument);
}

TEST(SimBase, AnswersNegotiationWithVersionThenMetadataFromItsOwnThread) {
    Attached t;
    t.base.root().setSetting(0x0F16, {zt::u8(2)});
    t.base.root().setCommand(0x0F16);
    // Sets the announced lists outright, in the order commands, settings, events, then a byte
    // list. They need not match the tables: command 0x0001 is announced here although only 0x0F16
    // was set.
    t.base.root().setMetadata({{0x0001, 0x0F16}, {0x0F16}, {0x0050}, {7}});

    writeRequest(*t.device, packet(zt::HostVersion, {zt::u8(1), zt::u8(2), zt::u8(0)}));
    ASSERT_TRUE(t.in.waitPackets(2));
    auto got = t.in.packets();
    // Type 08 with the version 1, 2, giving the length 3 + 1 + 2 = 6. The rest of the report is
    // fill and is cut off.
    EXPECT_EQ(head(got[0].bytes, 8), hex("10 06 00 00 00 08 01 02"));
    // Delivery happens on the pump's thread, so a sink must not count on running on the thread
    // that wrote the request.
    EXPECT_NE(got[0].thread, std::this_thread::get_id());

    auto meta = got[1].decoded();
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->type, zt::Metadata);
    // Each read moves the reader on, so the four reads below must stay in the order in which the
    // lists are encoded.
    zt::Reader r(meta->payload);
    EXPECT_EQ(r.u16s(), (std::vector<uint16_t>{0x0001, 0x0F16}));  // commands
    EXPECT_EQ(r.u16s(), (std::vector<uint16_t>{0x0F16}));          // settings
    EXPECT_EQ(r.u16s(), (std::vector<uint16_t>{0x0050}));          // events
    EXPECT_EQ(r.bytes(), zt::Bytes{7});

    auto requests = t.base.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The recorded request ends where its length says, 7 + 2 = 9 bytes, although it was written as
    // a full-length report.
    EXPECT_EQ(requests[0].bytes, hex("10 07 00 00 00 01 01 02 00"));
    // A version request carries no identifier, so id() is empty.
    EXPECT_FALSE(requests[0].id());
    EXPECT_EQ(t.base.fragmentErrors(), 0u);
}

TEST(SimBase, ListedFlagKeepsTheMetadataInStepWithTheTables) {
    Attached t;
    auto& root = t.base.root();
    root.setSetting(0x0F16, {zt::u8(1)});
    // Puts 0x0F02 on the settings list first, so that the later call with false has an entry to
    // take off again.
    root.failSetting(0x0F02, {}, true);
    root.setCommand(0x0F16);
    // The last call for an identifier decides both its answer and whether it is listed, so 0x0F02
    // disappears from the metadata here.
    root.setSetting(0x0F02, {zt::bytes({0, 1})}, false);  // answered, not listed
    auto m = root.metadata();
    EXPECT_EQ(m.settings, (std::vector<uint16_t>{0x0F16}));
    EXPECT_EQ(m.commands, (std::vector<uint16_t>{0x0F16}));
}

struct TimingCase {
    const char* name;
    sim::MetadataTiming timing;
    // Only a lower bound: a slow machine may deliver later without failing the test.
    Millis atLeast;  // between the request and the metadata
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class SimBaseMetadataTiming : public testing::TestWithParam<TimingCase> {};

TEST_P(SimBaseMetadataTiming, MetadataFollowsTheVersionReplyAsConfigured) {
    Attached t;
    // The 150 ms is handed over in every case, but only the Late case expects the metadata to be
    // held back that long.
    t.base.root().setMetadataTiming(GetParam().timing, 150ms);
    const auto start = Clock::now();
    writeRequest(*t.device, packet(zt::HostVersion, {zt::u8(1), zt::u8(2), zt::u8(0)}));
    // Idle includes metadata that is still waiting for its delay, so the exact packet counts below
    // hold for the late case and prove that nothing follows in the Never case.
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

INSTANTIATE_TEST_SUITE_P(SimBaseTimings, SimBaseMetadataTiming,
                         testing::Values(TimingCase{"AtOnce", sim::MetadataTiming::AtOnce, sim::kAtOnceGap},
                                         TimingCase{"BackToBack", sim::MetadataTiming::BackToBack, 0ms},
                                         TimingCase{"Late", sim::MetadataTiming::Late, 150ms},
                                         TimingCase{"Never", sim::MetadataTiming::Never, 0ms}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimBase, SilentOrChoosyVersionRepliesAsConfigured) {
    Attached t;
    t.base.root().ignoreVersionRequests();
    writeRequest(*t.device, packet(zt::HostVersion, {zt::u8(1), zt::u8(2), zt::u8(0)}));
    ASSERT_TRUE(t.base.waitIdle());
    EXPECT_TRUE(t.in.packets().empty());  // no metadata either

    // Setting a version makes the base answer version requests again after it was told to ignore
    // them.
    t.base.root().setVersion(3, 5);
    t.base.root().setMetadataTiming(sim::MetadataTiming::Never);
    writeRequest(*t.device, packet(zt::HostVersion, {zt::u8(1), zt::u8(2), zt::u8(0)}));
    ASSERT_TRUE(t.in.waitPackets(1));
    // Index 0 is this reply because the ignored request left nothing in the collector, which keeps
    // everything since the test began.
    EXPECT_EQ(head(t.in.packets()[0].bytes, 8), hex("10 06 00 00 00 08 03 05"));
}

struct AnswerCase {
    const char* name;
    // Fills the root node's tables before the request is written; an empty function leaves the
    // base with its default answers.
    std::function<void(sim::Node&)> setUp;
    zt::Packet request;
    // The entire reply in hex without fill. Its size is used as well, to work out the length the
    // packet must declare.
    const char* reply;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class SimBaseAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(SimBaseAnswers, FromItsTables) {
    Attached t;
    GetParam().setUp(t.base.root());
    writeRequest(*t.device, GetParam().request);
    ASSERT_TRUE(t.in.waitPackets(1));
    // The first wait ends as soon as one packet is there; this one gives an unwanted second packet
    // time to arrive before the count is checked.
    ASSERT_TRUE(t.base.waitIdle());
    auto got = t.in.packets();
    ASSERT_EQ(got.size(), 1u);
    const zt::Bytes want = hex(GetParam().reply);
    EXPECT_EQ(head(got[0].bytes, want.size()), want);
    // The length leaves out the first two bytes, so a 9-byte reply declares 7. Comparing the start
    // alone would miss extra elements behind it, because they would pass for fill.
    EXPECT_EQ(got[0].decoded()->length, want.size() - 2);  // nothing beyond the reply
    ASSERT_EQ(t.base.requests().size(), 1u);
    EXPECT_EQ(t.base.requests()[0].bytes, zt::encode(GetParam().request));
}

INSTANTIATE_TEST_SUITE_P(
    SimBaseRequests, SimBaseAnswers,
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
                       // The packet returned for a file transfer is sent as the whole reply: type
                       // 1 with two 16-bit values gives the length 3 + 1 + 2 + 2 = 8.
                       n.setHandler([](const sim::Request& r) -> std::optional<std::vector<zt::Packet>> {
                           if (r.packet.kind != zt::KindFileTransfer) return std::nullopt;
                           return std::vector<zt::Packet>{
                               packet(1, {zt::u16(0x4000), zt::u16(2)}, zt::kRoot, zt::KindFileTransfer)};
                       });
                   },
                   packet(1, {zt::u16(0x0000)}, zt::kRoot, zt::KindFileTransfer), "30 08 00 00 00 01 40 00 00 02"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimBase, GivesNoAnswerToCloseSessionUnacknowledgedWritesAndAbsentRoutes) {
    Attached t;
    writeRequest(*t.device, packet(zt::CloseSession, {}));
    writeRequest(*t.device, packet(1, {zt::u16(0x0009), zt::u32(1), zt::u32(0), zt::u32(0)}, zt::kRoot,
                                   zt::KindFileTransfer));
    // No node was set up for route 0x23, so the base records this request but stays silent, even
    // for a setting lookup that the root would answer with an exception.
    writeRequest(*t.device, packet(zt::GetSetting, {zt::u16(0x0F16)}, {0x23, 0, 0, 0}));
    ASSERT_TRUE(t.base.waitIdle());
    EXPECT_TRUE(t.in.reports().empty());
    auto requests = t.base.requests();
    // All three are recorded in the order written, although none of them is answered.
    ASSERT_EQ(requests.size(), 3u);
    // A session close has no elements: the length 4 covers just the three route bytes and the type
    // 0B.
    EXPECT_EQ(requests[0].bytes, hex("10 04 00 00 00 0B"));
    EXPECT_EQ(requests[1].id(), 0x0009);
    EXPECT_EQ(requests[2].packet.route, (zt::Route{0x23, 0, 0, 0}));
}

TEST(SimBase, ConnectedNodeAnswersFromItsRouteInEitherForm) {
    Attached t;
    const zt::Route headset{0x21, 0, 0, 0};
    // Setting something on a route is all it takes for the base to answer there.
    t.base.node(headset).setSetting(0x0F16, {zt::u8(1)});
    writeRequest(*t.device, packet(zt::GetSetting, {zt::u16(0x0F16)}, headset));
    ASSERT_TRUE(t.in.waitPackets(1));
    EXPECT_EQ(head(t.in.packets()[0].bytes, 9), hex("10 07 21 00 00 03 0F 16 01"));

    // Changes only how the reply states its source; the request below still uses the plain route.
    t.base.node(headset).setShiftedSource(true);
    writeRequest(*t.device, packet(zt::GetSetting, {zt::u16(0x0F16)}, headset));
    // The collector still holds the first reply, so the second one makes the total 2.
    ASSERT_TRUE(t.in.waitPackets(2));
    // The route bytes 21 00 00 come out moved right by one nibble, as 02 10 00. The rest of the
    // packet is the same as before.
    EXPECT_EQ(head(t.in.packets()[1].bytes, 9), hex("10 07 02 10 00 03 0F 16 01"));
}

TEST(SimBase, SendsEventsAndMetadataFromTheRootOrAConnectedRoute) {
    Attached t;
    // Four lists, of which only the settings hold an entry, so the encoded metadata shows an empty
    // list before it and after it.
    t.base.node({0x21, 0x30, 0, 0}).setMetadata({{}, {0x0F16}, {}, {}});
    // Without a route the event comes from the root, so its route bytes are zero.
    t.base.sendEvent(0x0200, {zt::boolean(true)});
    t.base.sendEvent(0x0A0F, {}, {0x21, 0x30, 0, 0});
    t.base.sendMetadata({0x21, 0x30, 0, 0});
    ASSERT_TRUE(t.in.waitPackets(3));
    auto got = t.in.packets();
    EXPECT_EQ(head(got[0].bytes, 9), hex("10 07 00 00 00 0A 02 00 01"));
    EXPECT_EQ(head(got[1].bytes, 8), hex("10 06 21 30 00 0A 0A 0F"));
    // The length 0x0E = 14 is made up of 4 bytes of route and type, 2 for the empty commands, 4
    // for one setting, 2 for the empty events and 2 for the empty byte list. The packet is thus 16
    // bytes long, and the comparison stops one byte short of its end.
    EXPECT_EQ(head(got[2].bytes, 15), hex("10 0E 21 30 00 09 00 00 00 01 0F 16 00 00 00"));
}

TEST(SimBase, SendsRawBytesAndReportsAsGiven) {
    Attached t;
    // These bytes are no valid packet, yet they are still split into fragments and filled up to
    // the report length of 64. sendReports adds neither a header nor fill, so its two bytes arrive
    // as they are.
    t.base.sendBytes(hex("40 00 00"));
    t.base.sendReports({hex("09 01")});
    ASSERT_TRUE(t.base.waitIdle());
    auto reports = t.in.reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(head(reports[0], 6), hex("09 01 01 40 00 00"));
    EXPECT_EQ(reports[0].size(), 64u);
    EXPECT_EQ(reports[1], hex("09 01"));
}

// ---- what the plug-in writes ----

TEST(SimBase, CountsMalformedOutputAndAnswersNothingFromIt) {
    Attached t;
    t.base.root().setSetting(0x0F16, {zt::u8(1)});
    // Pads to the full 64 bytes, so that a report built with it is rejected for the flaw noted
    // beside it and not for its size.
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
    // The short report and the fragment without a beginning count here. The third report joins
    // without error and fails only in decoding, so it has a counter of its own.
    EXPECT_EQ(t.base.fragmentErrors(), 2u);
    EXPECT_EQ(t.base.undecodable(), 1u);
    EXPECT_TRUE(t.base.requests().empty());
    EXPECT_TRUE(t.in.reports().empty());
    // Raw output reports are kept even when nothing could be made of them.
    EXPECT_EQ(t.base.outputReports().size(), 3u);

    // Two packets interleaved on the one output report.
    auto a = zt::fragment(zt::encode(packet(zt::GetSetting, {zt::u16(0x0F16), zt::bytes(zt::Bytes(80))})), 9, 64);
    // This packet is 8 bytes and fits in one fragment, while the one before it has 8 + 2 + 80 = 90
    // bytes and needs two chunks, 61 + 29.
    auto b = zt::fragment(zt::encode(packet(zt::GetSetting, {zt::u16(0x0F16)})), 9, 64);
    // The second report is a fragment 1 and so ends the unfinished first packet, then completes
    // its own. The last report then has nothing to continue. That makes two more errors on top of
    // the earlier two. The checks below do not wait, so they rely on the base having counted
    // before writeReport returns.
    writeReports(*t.device, {a[0], b[0], a[1]});
    EXPECT_EQ(t.base.fragmentErrors(), 4u);  // a abandoned, a[1] without its fragment 1
    ASSERT_EQ(t.base.requests().size(), 1u);  // b alone got through
}

TEST(SimBase, PassesOtherReportsToTheHookBeforeIt) {
    sim::ZtDeviceOptions options;
    // Adds a second output report with id 03, which is not the one the base listens to.
    options.extraUsages.push_back({0xFFA2, 0x20, HID_REPORT_OUTPUT, 0x03});
    auto device = sim::makeZtDevice(options);
    std::vector<zt::Bytes> seen;
    // Has to be installed before the base is constructed, because the base takes over onOutput,
    // passes foreign reports on to the hook it found and puts that hook back when it is destroyed.
    device->hid->onOutput = [&](HidReportType, const sim::Bytes& r) { seen.push_back(r); };
    {
        sim::SimBase base(*device);
        writeReports(*device, {hex("03 01")});
        writeRequest(*device, packet(zt::CloseSession, {}));
        // The session close written just before is missing here: the base keeps reports of its own
        // id to itself and forwards only the others.
        EXPECT_EQ(seen, std::vector<zt::Bytes>{hex("03 01")});
        EXPECT_EQ(base.requests().size(), 1u);
    }
    writeReports(*device, {hex("03 02")});  // the old hook is back
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace

}  // namespace sim_base_test
