// Readers of device replies against replies that end before an element they
// read: the codec leaves such an element at its initial value, and no reader
// may take that for what the device said.
#include "support/zt_session_fixture.h"

namespace zt_carried_elements_test {

using namespace zttest;

namespace {

using szt::kHeadset;

// Answers the version request with the given elements, then the node's metadata.
void answerVersionWith(sim::Node& node, std::vector<szt::Element> elements) {
    node.setHandler([&node, elements](const sim::Request& r) -> std::optional<std::vector<szt::Packet>> {
        if (r.packet.type != szt::HostVersion) return std::nullopt;
        return std::vector<szt::Packet>{szt::Packet{szt::KindType1, szt::DeviceVersion, node.route(), elements},
                                        node.metadataPacket()};
    });
}

class CarriedElementsTest : public SessionTest {
protected:
    ZtRig rig;
};

TEST_F(CarriedElementsTest, RootVersionReplyWithoutHighestAgreesOnNothing) {
    answerVersionWith(rig.base.root(), {szt::u8(1)});
    int version = 99;
    EXPECT_EQ(rig.settings->ZTHostVersionNegotiation(&version, nullptr), 1);
    EXPECT_EQ(version, 99);
}

TEST_F(CarriedElementsTest, ConnectedVersionReplyWithoutVersionsAgreesOnNothing) {
    rig.initWithMetadata();
    answerVersionWith(rig.base.node(kHeadset), {});
    int version = 99;
    EXPECT_EQ(rig.settings->ZTHostVersionNegotiation(&version, address({0x21, 0, 0, 0})), 1);
    EXPECT_EQ(version, 99);
    // The node's own whole reply still agrees.
    rig.base.node(kHeadset).setHandler({});
    EXPECT_EQ(rig.settings->ZTHostVersionNegotiation(&version, address({0x21, 0, 0, 0})), 0);
    EXPECT_EQ(version, 2);
}

// Metadata and the inited mark outlive a rig: this test's device has a path no other had.
sim::ZtDeviceOptions freshPath() {
    static int next = 0;
    sim::ZtDeviceOptions o;
    o.path = "\\\\?\\hid#carried-metadata#" + std::to_string(++next);
    return o;
}

using CarriedElements = SessionTest;

TEST_F(CarriedElements, MetadataWithoutAllFourListsIsDropped) {
    ZtRig rig(freshPath());
    const std::vector<szt::Element> three{szt::u16s({0x0F16}), szt::u16s({0x0F16}), szt::u16s({})};
    rig.receive(szt::Packet{szt::KindType1, szt::Metadata, szt::kRoot, three});
    EXPECT_FALSE(dm::zt::controller()->isDeviceInited(rig.path()));
    EXPECT_FALSE(rig.settings->isCommandSupported(0x0F16));
    auto four = three;
    four.push_back(szt::bytes({}));
    rig.receive(szt::Packet{szt::KindType1, szt::Metadata, szt::kRoot, four});
    EXPECT_TRUE(dm::zt::controller()->isDeviceInited(rig.path()));
    EXPECT_TRUE(rig.settings->isCommandSupported(0x0F16));
}

TEST_F(CarriedElementsTest, ConnectionTechnologiesWithoutTheStatesList) {
    rig.base.root().setSetting(0x0C04, {szt::bytes({})});
    rig.initWithMetadata();
    std::vector<uint8_t> technologies{9}, states{9};
    EXPECT_EQ(rig.settings->getConnectionTechnologies(technologies, states, nullptr), 1);
    EXPECT_EQ(technologies, std::vector<uint8_t>{9});
    EXPECT_EQ(states, std::vector<uint8_t>{9});
    rig.base.root().setSetting(0x0C04, {szt::bytes({}), szt::bytes({})});
    EXPECT_EQ(rig.settings->getConnectionTechnologies(technologies, states, nullptr), 0);
    EXPECT_TRUE(technologies.empty());
}

// A reply without its identifier repeats no request's, not even identifier 0.
TEST_F(CarriedElementsTest, ReplyWithoutIdentifierMatchesNoRequest) {
    rig.base.root().setHandler([&](const sim::Request& r) -> std::optional<std::vector<szt::Packet>> {
        if (r.packet.type != szt::GetSetting) return std::nullopt;
        return std::vector<szt::Packet>{szt::Packet{szt::KindType1, szt::SettingSuccess, szt::kRoot, {}}};
    });
    rig.initWithMetadata();
    ZTPacket request = getSetting(0x0000);
    EXPECT_EQ(rig.settings->FileTransferResponseX(request, nullptr), 1);
    EXPECT_EQ(request.getType(), ZT_MSG_GET_SETTING);
}

// A tuning reply without its tag answers no request in particular, even one whose tag is 0.
TEST_F(CarriedElementsTest, TuningReplyWithoutItsTagIsPassedOver) {
    constexpr uint16_t kTuning = 0x0301;
    std::vector<szt::Element> reply{szt::u16(kTuning)};
    std::mutex mutex;
    rig.base.root().setCommand(kTuning);
    rig.base.root().setHandler([&](const sim::Request& r) -> std::optional<std::vector<szt::Packet>> {
        if (r.packet.type != szt::PerformCommand) return std::nullopt;
        std::lock_guard<std::mutex> lock(mutex);
        return std::vector<szt::Packet>{szt::Packet{szt::KindType1, szt::CommandSuccess, szt::kRoot, reply}};
    });
    rig.initWithMetadata();
    auto tuning = [&] {
        ZTPacket p = command(kTuning);
        p.addElement(ZTElement<std::vector<uint8_t>>::create({}));
        return p;
    };
    ZTPacket untagged = tuning();
    EXPECT_EQ(rig.settings->TuningRequest(untagged, 300), 1);
    EXPECT_EQ(untagged.carriedCount(), 2u);  // still the request
    {
        std::lock_guard<std::mutex> lock(mutex);
        reply.push_back(szt::bytes({}));
    }
    ZTPacket tagged = tuning();
    EXPECT_EQ(rig.settings->TuningRequest(tagged, 300), 0);
    EXPECT_EQ(tagged.getType(), ZT_MSG_COMMAND_SUCCESS);
}

}  // namespace

}  // namespace zt_carried_elements_test
