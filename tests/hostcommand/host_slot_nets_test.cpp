// Host-facing slots whose bodies could throw (a lock, an allocation) end
// inside the exception net: the slot's failure value and the net's line,
// nothing unwinding into the host.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "hostcommand/host_command.h"
#include "sim/host/vendor_usages.h"
#include "support/zt_session_fixture.h"

namespace host_slot_nets_test {

namespace {

// One slot and what its caller must get when the body throws. Void slots are wrapped to return 0,
// so for them a failure value of 0 only shows that the call came back normally.
struct IdentitySlot {
    const char* name;
    std::function<int(BaseHostCommand2&)> call;  // the slot's answer (0 for void slots)
    int failure;
    const char* net;  // the net's function name
};
void PrintTo(const IdentitySlot& c, std::ostream* os) { *os << c.name; }

// Slots that answer a status and write through a pointer fail with 1 under DM_xcptnet; the others
// go through xcptnet and give 0.
const IdentitySlot kIdentitySlots[] = {
    {"setHeadsetID", [](BaseHostCommand2& c) { c.setHeadsetID(3); return 0; }, 0, "xcptnet"},
    {"getFeatureSupported", [](BaseHostCommand2& c) { return c.getFeatureSupported(); }, 0, "xcptnet"},
    {"setFeatureSupported", [](BaseHostCommand2& c) { c.setFeatureSupported(7); return 0; }, 0, "xcptnet"},
    {"setProductId", [](BaseHostCommand2& c) { c.setProductId(0x1234); return 0; }, 0, "xcptnet"},
    {"setVersionNumber", [](BaseHostCommand2& c) { c.setVersionNumber(12); return 0; }, 0, "xcptnet"},
    {"retrieveDialedKey", [](BaseHostCommand2& c) { int key = 0; return c.retrieveDialedKey(&key); }, 1, "DM_xcptnet"},
    {"getDeviceType", [](BaseHostCommand2& c) { int type = 0; return c.getDeviceType(&type); }, 1, "DM_xcptnet"},
    {"setDeviceType", [](BaseHostCommand2& c) { c.setDeviceType(3); return 0; }, 0, "xcptnet"},
};

class HostSlotNetsIdentity : public ::testing::TestWithParam<IdentitySlot> {};

// The setFeatureSupported row tries to store 7 and must still find 5 in the last check, so the
// exception has to come before the store.
TEST_P(HostSlotNetsIdentity, ExceptionEndsInTheNet) {
    const auto& c = GetParam();
    sim::VendorDevice device({});
    auto* command = new BaseHostCommand2(&device.device);
    command->setFeatureSupported(5);  // so that the getter's failure value differs from what it holds
    sim::RecordingLog log;
    // Armed for a single call: an identity slot called between here and the one under test would
    // take the exception in its place.
    dm::test::throwInNextIdentitySlot();
    // No row expects -1, so a call that never assigned its result cannot pass the comparison.
    int result = -1;
    EXPECT_NO_THROW(result = c.call(*command));
    EXPECT_EQ(result, c.failure);
    EXPECT_EQ(log.countMatching(5, "std:: exception: injected identity failure", c.net), 1u);
    // Only that call failed.
    EXPECT_EQ(command->getFeatureSupported(), 5);
    // The object was made with new but is given back through Release, while the device it was
    // built on is still in scope.
    command->Release();
}
INSTANTIATE_TEST_SUITE_P(HostSlotNetsHostCommand, HostSlotNetsIdentity, ::testing::ValuesIn(kIdentitySlots),
                         [](const auto& info) { return std::string(info.param.name); });

using zttest::SessionTest;

struct MetadataSlot {
    const char* name;
    bool (ZTDeviceSettings::*query)(uint16_t);
    uint16_t id;  // listed in the base's metadata
};
void PrintTo(const MetadataSlot& c, std::ostream* os) { *os << c.name; }

class HostSlotNetsMetadata : public SessionTest, public ::testing::WithParamInterface<MetadataSlot> {};

TEST_P(HostSlotNetsMetadata, ExceptionAnswersFalse) {
    sim::ZtRig rig;
    sim::Metadata md;
    // The ids of the table below must be listed here: 0x0F16 as both a command and a setting,
    // 0x0E03 as an event.
    md.commands = md.settings = {0x0F16};
    md.events = {0x0E03};
    rig.base.root().setMetadata(md);
    rig.initWithMetadata();
    ZTDeviceSettings& zt = *rig.settings;
    // A true answer here and again at the end ties the false one to the injected exception, not to
    // an id missing from the metadata.
    ASSERT_TRUE((zt.*GetParam().query)(GetParam().id));
    dm::test::throwInNextSupportQuery();
    // Starts as true so that only the slot's own answer can make it false.
    bool answer = true;
    EXPECT_NO_THROW(answer = (zt.*GetParam().query)(GetParam().id));
    EXPECT_FALSE(answer);
    EXPECT_EQ(log.countMatching(5, "std:: exception: injected support query failure", "xcptnet"), 1u);
    EXPECT_TRUE((zt.*GetParam().query)(GetParam().id));
}
INSTANTIATE_TEST_SUITE_P(HostSlotNetsZT, HostSlotNetsMetadata,
                         ::testing::Values(MetadataSlot{"isCommandSupported", &ZTDeviceSettings::isCommandSupported, 0x0F16},
                                           MetadataSlot{"isSettingSupported", &ZTDeviceSettings::isSettingSupported, 0x0F16},
                                           MetadataSlot{"isEventSupported", &ZTDeviceSettings::isEventSupported, 0x0E03}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace host_slot_nets_test
