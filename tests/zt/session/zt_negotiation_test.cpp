// Initialisation of a device's ZT link: version negotiation and its metadata.
#include "support/zt_session_fixture.h"
#include "support/case_names.h"

namespace zt_negotiation_test {

using namespace zttest;

namespace {

const char* kInitFn = "ZTDeviceSettings::InitDevice";
const char* kNegotiationFn = "ZTDeviceSettings::ZTHostVersionNegotiation";
// The request as sent to the root. The one sent to the headset, in the connected device test,
// differs only in its third byte, which is 0x21 there.
const szt::Bytes kVersionRequest{0x10, 0x07, 0, 0, 0, 0x01, 0x01, 0x02, 0x00};

struct TimingCase {
    const char* name;
    sim::MetadataTiming timing;
    int expected;
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }
class NegotiationMetadataTimingTest : public SessionTest, public ::testing::WithParamInterface<TimingCase> {};

}  // namespace

TEST_P(NegotiationMetadataTimingTest, InitDeviceResult) {
    ZtRig rig;
    rig.base.root().setMetadataTiming(GetParam().timing, 300ms);
    log.clear();
    // Back to back the metadata lands while the requester takes its lock back
    // after the version reply; it must count whenever it lands.
    const int rounds = GetParam().timing == sim::MetadataTiming::BackToBack ? 10 : 1;
    for (int i = 0; i < rounds; ++i) {
        if (i) {
            // Lets the base finish the previous round before the link is closed. The close has to
            // succeed, or the next InitDevice would return 0 through the already inited short cut
            // without negotiating.
            rig.base.waitIdle();
            ASSERT_EQ(rig.settings->ExitDevice(), 0);
        }
        EXPECT_EQ(rig.settings->InitDevice(), GetParam().expected) << "round " << i << "\n" << log.dump();
    }
    // Cases that expect 1 run a single round, so the message is due exactly once; the ten
    // back-to-back rounds must not log it at all.
    EXPECT_EQ(log.countMatching(2, "Init: Metadata not received.", kNegotiationFn),
              GetParam().expected == 1 ? 1u : 0u);
    ASSERT_FALSE(rig.base.requests().empty());
    EXPECT_EQ(rig.base.requests()[0].bytes, kVersionRequest);
    // In the late case InitDevice has already returned 1 by now. Waiting lets the delayed metadata
    // arrive before the inited flag is read.
    rig.base.waitIdle();
    // Metadata that came late still marks the device inited.
    EXPECT_EQ(dm::zt::controller()->isDeviceInited(rig.path()), GetParam().timing != sim::MetadataTiming::Never);
    EXPECT_FALSE(rig.settings->isDeviceWaiting());
}

INSTANTIATE_TEST_SUITE_P(NegotiationTimings, NegotiationMetadataTimingTest,
                         ::testing::Values(TimingCase{"AtOnce", sim::MetadataTiming::AtOnce, 0},
                                           TimingCase{"BackToBack", sim::MetadataTiming::BackToBack, 0},
                                           TimingCase{"Late", sim::MetadataTiming::Late, 1},
                                           TimingCase{"Never", sim::MetadataTiming::Never, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

using Negotiation = SessionTest;

// No version reply gives 6, whereas a version reply without metadata gives 1, so callers can tell
// at which stage the link failed.
TEST_F(Negotiation, BaseThatDoesNotAnswerTheVersionRequestGivesSix) {
    ZtRig rig;
    rig.base.root().ignoreVersionRequests();
    log.clear();
    EXPECT_EQ(rig.settings->InitDevice(), 6);
    EXPECT_EQ(log.countMatching(2, "Init: Protocol response not received. for root address ", kNegotiationFn), 1u);
    EXPECT_EQ(log.countMatching(4, "Init: ZT Device needs init.", kInitFn), 1u);
}

TEST_F(Negotiation, RootPacketOfAnotherTypeAtTheNotifiedWaitGivesSix) {
    ZtRig rig;
    sim::Node& root = rig.base.root();
    // Answers every request with a root event packet. It comes from the right address but is no
    // version reply, so it must end like silence, with 6.
    root.setHandler([&](const sim::Request&) { return std::vector<szt::Packet>{root.eventPacket(0x0A0F)}; });
    EXPECT_EQ(rig.settings->InitDevice(), 6);
}

namespace {
// The first pair is the range the base reports, the second what negotiation must yield: the
// version written to the output and the returned code.
struct VersionCase {
    uint8_t lowest, highest;
    int version, result;
};
std::string caseName(const VersionCase& c) {
    return "Lowest" + std::to_string(c.lowest) + "_Highest" + std::to_string(c.highest);
}
void PrintTo(const VersionCase& c, std::ostream* os) { *os << caseName(c); }
class NegotiationVersionRange : public SessionTest, public ::testing::WithParamInterface<VersionCase> {};
}  // namespace

TEST_P(NegotiationVersionRange, AgreedVersion) {
    ZtRig rig;
    rig.base.root().setVersion(GetParam().lowest, GetParam().highest);
    // Starts at 99, a value no case expects, so the -1 rows prove that the output is written on
    // failure too.
    int version = 99;
    EXPECT_EQ(rig.settings->ZTHostVersionNegotiation(&version, nullptr), GetParam().result);
    EXPECT_EQ(version, GetParam().version);
}

// The rows fit one rule: no agreement if lowest is above 2 or highest is below 1, otherwise the
// smaller of highest and 2. So 0 to 4 gives 2, and the inverted 2 to 1 still gives 1, while 2 to 0
// gives -1.
INSTANTIATE_TEST_SUITE_P(NegotiationRanges, NegotiationVersionRange,
                         ::testing::Values(VersionCase{3, 5, -1, 5}, VersionCase{1, 1, 1, 0}, VersionCase{0, 4, 2, 0},
                                           VersionCase{2, 0, -1, 5}, VersionCase{1, 2, 2, 0}, VersionCase{2, 2, 2, 0},
                                           VersionCase{2, 1, 1, 0}, VersionCase{3, 3, -1, 5}),
                         dmtest::byCaseName);

TEST_F(Negotiation, InitDeviceShortCuts) {
    ZtRig rig;
    rig.initWithMetadata();
    log.clear();
    EXPECT_EQ(rig.settings->InitDevice(), 0);
    EXPECT_EQ(log.countMatching(4, "Init: ZT Device already inited.", kInitFn), 1u);
    // Closes the link first, so the next InitDevice can't be answered by the already inited short
    // cut and the result 1 comes from being disabled.
    rig.settings->ExitDevice();
    rig.settings->ZTEnable(false);
    EXPECT_EQ(rig.settings->InitDevice(), 1);
    EXPECT_EQ(log.countMatching(4, "Init: ZT Device disabled.", kInitFn), 1u);
    // Neither short cut may send anything to the base.
    EXPECT_TRUE(rig.base.requests().empty());

    // Enabled again; a device without the ZT usage is not supported.
    rig.settings->ZTEnable(true);
    // An empty usage list makes a device without ZT. It is declared before the settings object
    // that is given its address, so it outlives it.
    sim::TestDevice plain(std::make_shared<sim::TestHid>(std::vector<sim::UsageDecl>{}), "\\\\?\\hid#plain");
    ZTDeviceSettings noZT(&plain);
    EXPECT_EQ(noZT.InitDevice(), 5);
    ZTPacket packet = getSetting(0x0F16);
    EXPECT_EQ(noZT.ResponseX(packet, nullptr), 5);
}

// A second close and a close while disabled both return 1; only the log line and its level tell
// them apart. Closing sends nothing to the base.
TEST_F(Negotiation, ExitDeviceTwiceAndWhileDisabled) {
    ZtRig rig;
    rig.initWithMetadata();
    log.clear();
    EXPECT_EQ(rig.settings->ExitDevice(), 0);
    EXPECT_EQ(rig.settings->ExitDevice(), 1);
    EXPECT_EQ(log.countMatching(3, "Closing a closed device", "ZTDeviceSettings::ExitDevice"), 1u);
    rig.settings->ZTEnable(false);
    EXPECT_EQ(rig.settings->ExitDevice(), 1);
    EXPECT_EQ(log.countMatching(4, "Exit: ZT Device disabled.", "ZTDeviceSettings::ExitDevice"), 1u);
    EXPECT_TRUE(rig.base.requests().empty());
}

// InitDevice isn't called here: ResponseX has to negotiate by itself before it sends its own
// packet, giving exactly two requests in that order.
TEST_F(Negotiation, FirstExchangeNegotiatesThenSends) {
    ZtRig rig;
    rig.base.root().setSetting(0x0F16, {szt::u8(1)});
    ZTPacket packet = getSetting(0x0F16);
    EXPECT_EQ(rig.settings->ResponseX(packet, nullptr), 0);
    auto requests = rig.base.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].bytes, kVersionRequest);
    // The request ends with the setting id, high byte first: 0x0F16 becomes 0F 16.
    EXPECT_EQ(requests[1].bytes, (szt::Bytes{0x10, 0x06, 0, 0, 0, 0x02, 0x0F, 0x16}));
}

TEST_F(Negotiation, RootMetadataWithoutAnyDeviceManagerMarksTheDeviceInited) {
    // No host device offered a manager: the controller exists all the same.
    ZtRig rig;
    ASSERT_EQ(rig.device->manager, nullptr);
    ASSERT_NE(dm::zt::existingController(), nullptr);
    // The base sends this unasked, with no InitDevice before it, so receiving root metadata is
    // enough to mark the device inited.
    rig.base.sendMetadata();
    rig.base.waitIdle();
    EXPECT_TRUE(dm::zt::controller()->isDeviceInited(rig.path()));
}

namespace {
using szt::kHeadset;
}

TEST_F(Negotiation, ConnectedDeviceNegotiation) {
    // Every request is answered at once, so the waits only bound a failure: the
    // real ones keep a loaded machine from running the short ones out.
    dm::test::resetTiming();
    ZtRig rig;
    rig.initWithMetadata();
    // Makes the headset's replies carry a shifted source address. Negotiation must still match
    // them to the address it was asked for, 21 00 00 00.
    rig.base.node(kHeadset).setShiftedSource(true);
    int version = 0;
    EXPECT_EQ(rig.settings->ZTHostVersionNegotiation(&version, address({0x21, 0, 0, 0})), 0);
    EXPECT_EQ(version, 2);
    auto requests = rig.base.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].bytes, (szt::Bytes{0x10, 0x07, 0x21, 0, 0, 0x01, 0x01, 0x02, 0x00}));
}

TEST_F(Negotiation, ConnectedDeviceThatNeverAnswersGivesFiveAfterSevenChecks) {
    ZtRig rig;
    rig.initWithMetadata();
    rig.base.node(kHeadset).ignoreVersionRequests();
    log.clear();
    int version = 0;
    EXPECT_EQ(rig.settings->ZTHostVersionNegotiation(&version, address({0x21, 0, 0, 0})), 5);
    // A failed check logs one of two texts, depending on whether an entry for the address exists
    // yet. The split between them may vary, so only the sum is fixed at seven.
    EXPECT_EQ(log.countMatching(2, "Init: Protocol response vector not found in receivedPacketForAddress", kNegotiationFn) +
                  log.countMatching(2, "Init: Protocol response not received in receivedPacketForAddress ", kNegotiationFn),
              7u);
    // Giving up must also clear the waiting state.
    EXPECT_FALSE(rig.settings->isDeviceWaiting());
}

// The agreement is the base's: no common version is -1 and 5, before any
// wait for metadata.
TEST_F(Negotiation, ConnectedDeviceWithNoCommonVersionGivesFive) {
    dm::test::resetTiming();
    ZtRig rig;
    rig.initWithMetadata();
    rig.base.node(kHeadset).setVersion(3, 5);
    log.clear();
    // Starts at 0 so that the -1 below is seen to be written by the call.
    int version = 0;
    EXPECT_EQ(rig.settings->ZTHostVersionNegotiation(&version, address({0x21, 0, 0, 0})), 5);
    EXPECT_EQ(version, -1);
    EXPECT_EQ(log.countMatching(2, "Init: Metadata not received.", kNegotiationFn), 0u);
    EXPECT_FALSE(rig.settings->isDeviceWaiting());
}

TEST_F(Negotiation, ConnectedDeviceWithoutMetadataGivesOne) {
    ZtRig rig;
    rig.initWithMetadata();
    rig.base.node(kHeadset).setMetadataTiming(sim::MetadataTiming::Never);
    int version = 0;
    EXPECT_EQ(rig.settings->ZTHostVersionNegotiation(&version, address({0x21, 0, 0, 0})), 1);
    // The agreed version is stored before the wait for metadata, so it is 2 even though the call
    // fails with 1. Callers have to check the result, not just the version.
    EXPECT_EQ(version, 2);
}

using NegotiationRealTiming = RealTimingTest;

TEST_F(NegotiationRealTiming, NegotiationWithMetadataAtOnceAndNever) {
    ZtRig rig;
    EXPECT_EQ(rig.settings->InitDevice(), 0);
    rig.base.waitIdle();
    // Without this close the second InitDevice would take the already inited short cut and return
    // 0 instead of waiting for metadata that doesn't come.
    rig.settings->ExitDevice();
    rig.base.root().setMetadataTiming(sim::MetadataTiming::Never);
    EXPECT_EQ(rig.settings->InitDevice(), 1);
}

namespace {
// A device whose input report leaves no room after the fragment header, or
// that gives no capabilities, could never have a reply joined.
struct InputRoomCase {
    const char* name;
    uint16_t inputLength;
    bool noCaps;
    int expected;
};
void PrintTo(const InputRoomCase& c, std::ostream* os) { *os << c.name; }
class NegotiationInputRoom : public SessionTest, public ::testing::WithParamInterface<InputRoomCase> {};
}  // namespace

TEST_P(NegotiationInputRoom, InitRefusedAtOnceWithoutRoomForAFragment) {
    sim::ZtDeviceOptions options;
    // The length is an option of the simulated device and must be set before the rig is built from
    // it, while noCaps is switched on the finished device, before InitDevice reads it.
    options.inputLength = GetParam().inputLength;
    ZtRig rig(options);
    rig.device->attributes->noCaps = GetParam().noCaps;
    log.clear();
    EXPECT_EQ(rig.settings->InitDevice(), GetParam().expected);
    const bool refused = GetParam().expected == 1;
    EXPECT_EQ(log.countMatching(2, "Init: ZT input report too short for fragments.", kInitFn), refused ? 1u : 0u);
    // A refusal has to come before the version request, so the request list is empty exactly when
    // InitDevice refuses.
    EXPECT_EQ(rig.base.requests().empty(), refused);
    // An exchange meets the same refusal, without sending.
    if (refused) {
        ZTPacket packet = getSetting(0x0F16);
        EXPECT_EQ(rig.settings->ResponseX(packet, nullptr), 1);
        EXPECT_TRUE(rig.base.requests().empty());
    }
}

// The limit lies between 3 and 4: a report of 3 bytes holds just the fragment header, 4 leaves one
// byte for data and is enough. Missing capabilities are refused even with a length of 64.
INSTANTIATE_TEST_SUITE_P(NegotiationCaps, NegotiationInputRoom,
                         ::testing::Values(InputRoomCase{"NoCaps", 64, true, 1},
                                           InputRoomCase{"HeaderOnly", 3, false, 1},
                                           InputRoomCase{"Empty", 0, false, 1},
                                           InputRoomCase{"OneByteOfRoom", 4, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace zt_negotiation_test
