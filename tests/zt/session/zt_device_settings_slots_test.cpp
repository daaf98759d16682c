// The device-settings object's tables, called by slot the way its users do.
#include "support/slot_check.h"
#include "support/zt_session_fixture.h"

namespace zt_device_settings_slots_test {

using namespace zttest;

using ZTDeviceSettingsSlots = SessionTest;

// Calls each interface of one settings object through its own table and checks a result, a log
// line or the base's records, so that a slot that moved shows as a wrong answer. The calls share
// one rig, and their order matters where the log or the records are cleared in between.
TEST_F(ZTDeviceSettingsSlots, CoreSlotsByIndexReachTheirBodies) {
    ZtRig rig;
    // Registered before the metadata goes out, since the object answers from the lists it received
    // then.
    rig.base.root().setSetting(0x0F16, {szt::u8(2)});
    rig.base.root().setCommand(0x0E04);
    rig.initWithMetadata();
    ZTDeviceSettings& s = *rig.settings;

    // The conversion selects the part of the object that holds this interface's table; slot
    // numbers count from that table's start.
    IZTSettings* settings = &s;
    EXPECT_EQ((settings->*slots::atIndex<int (IZTSettings::*)()>(1))(), 0);  // InitDevice: already inited
    (settings->*slots::atIndex<void (IZTSettings::*)(bool)>(3))(false);     // ZTEnable
    // Read through the process-wide controller, which shows that slot 3 reached the shared state.
    // The next call enables the path again, or the exchanges below would be refused.
    EXPECT_FALSE(dm::zt::controller()->isZTEnabled(rig.path()));
    (settings->*slots::atIndex<void (IZTSettings::*)(bool)>(3))(true);
    EXPECT_EQ((settings->*slots::atIndex<int (IZTSettings::*)(int, const uint8_t*, int)>(8))(12, nullptr, 0), 0);
    // The second byte, 0x04, equals the number of bytes that follow it.
    std::deque<uint8_t> close{0x10, 0x04, 0, 0, 0, 0x0B};
    EXPECT_EQ((settings->*slots::atIndex<int (IZTSettings::*)(int, std::deque<uint8_t>&)>(9))(11, close), 0);
    std::vector<uint8_t> codes, states;
    EXPECT_EQ((settings->*slots::atIndex<int (IZTSettings::*)(std::vector<uint8_t>&, std::vector<uint8_t>&, ZTTarget)>(
                  66))(codes, states, nullptr),
              5);
    ZTPacket read = getSetting(0x0F16);
    EXPECT_EQ(s.Response(read), 0);

    IZTMetadata* metadata = &s;
    // Slots 1 and 5 are asked about the command and 2 and 4 about the setting registered above.
    // Slots 3 and 6 get identifiers that were not registered, so they answer false.
    EXPECT_TRUE((metadata->*slots::atIndex<bool (IZTMetadata::*)(uint16_t)>(1))(0x0E04));
    EXPECT_TRUE((metadata->*slots::atIndex<bool (IZTMetadata::*)(uint16_t)>(2))(0x0F16));
    EXPECT_FALSE((metadata->*slots::atIndex<bool (IZTMetadata::*)(uint16_t)>(3))(0x0050));
    EXPECT_TRUE((metadata->*slots::atIndex<bool (IZTMetadata::*)(uint16_t)>(4))(0x0F16));
    EXPECT_TRUE((metadata->*slots::atIndex<bool (IZTMetadata::*)(uint16_t)>(5))(0x0E04));
    EXPECT_FALSE((metadata->*slots::atIndex<bool (IZTMetadata::*)(uint16_t)>(6))(0x1234));

    IZTRequest* request = &s;
    EXPECT_EQ((request->*slots::atIndex<int (IZTRequest::*)(ZTPacket)>(1))(command(0x0E04)), 0);
    log.clear();
    (request->*slots::atIndex<void (IZTRequest::*)()>(2))();
    EXPECT_EQ(log.countMatching(6, "Notify all that response is received.", "ZTDeviceSettings::responseIsReceived"), 1u);

    IZTResponse* response = &s;
    // A new request, because the packet of the earlier read was passed by reference and a
    // successful read overwrites it with the reply: type 2 becomes 3.
    ZTPacket again = getSetting(0x0F16);
    EXPECT_EQ((response->*slots::atIndex<int (IZTResponse::*)(ZTPacket&)>(1))(again), 0);
    EXPECT_EQ(again.getType(), 3);

    IDeviceCookie* cookie = &s;
    log.clear();
    EXPECT_EQ((cookie->*slots::atIndex<int (IDeviceCookie::*)(int, int, int)>(0))(1, 2, 3), 5);
    EXPECT_EQ((cookie->*slots::atIndex<int (IDeviceCookie::*)(int)>(1))(1), 5);
    EXPECT_EQ((cookie->*slots::atIndex<int (IDeviceCookie::*)()>(2))(), 5);
    // Three calls but two pairs of lines: slot 2 answers 5 without a trace, and the exact
    // comparison would show one.
    EXPECT_EQ(log.lines(), (std::vector<sim::LogLine>{{6, "entry", "ZTDeviceSettings::Add", "<>"},
                                                      {5, "exit ", "ZTDeviceSettings::Add", "<>"},
                                                      {6, "entry", "ZTDeviceSettings::Remove", "<>"},
                                                      {5, "exit ", "ZTDeviceSettings::Remove", "<>"}}));

    // Settings the base does not list, and the slots with a fixed answer, give
    // "not supported" and send nothing.
    rig.base.clearRecords();
    int value = 0;
    EXPECT_EQ((settings->*slots::atIndex<int (IZTSettings::*)(int*)>(10))(&value), 5);
    IDeviceSettings* deviceSettings = &s;
    EXPECT_EQ((deviceSettings->*slots::atIndex<int (IDeviceSettings::*)(int*)>(40))(&value), 5);
    IAdvanceSettings* advance = &s;
    EXPECT_EQ((advance->*slots::atIndex<int (IAdvanceSettings::*)(int)>(4))(0), 5);
    IHostCommandExt* ext = &s;
    EXPECT_EQ((ext->*slots::atIndex<int (IHostCommandExt::*)(int, char*, unsigned)>(18))(0, nullptr, 0), 5);
    // Holds for the four calls since clearRecords together, so none of them reached the base.
    EXPECT_TRUE(rig.base.requests().empty());
    // ResetFileSystem: one file-transfer packet, answered by the base's table.
    IZTCommands* commands = &s;
    EXPECT_EQ((commands->*slots::atIndex<int (IZTCommands::*)()>(108))(), 0);
    // Stops the case here when the count is wrong, because the next line indexes the record.
    ASSERT_EQ(rig.base.requests().size(), 1u);
    EXPECT_EQ(rig.base.requests()[0].packet.kind, szt::KindFileTransfer);
}

// The rig owns this instance. Neither release through two different tables nor slot 4 with flag 1
// may free it, although the same calls free a standalone one.
TEST_F(ZTDeviceSettingsSlots, ReleaseOfTheEmbeddedInstanceLeavesItToItsOwner) {
    ZtRig rig;
    IZTSettings* settings = rig.settings.get();
    (settings->*slots::atIndex<void (IZTSettings::*)()>(0))();
    IZTMetadata* metadata = rig.settings.get();
    metadata->Release();
    (settings->*slots::atIndex<void* (IZTSettings::*)(unsigned)>(4))(1u);
    // Still whole: the owner destroys it (AddressSanitizer watches the accesses).
    EXPECT_FALSE(rig.settings->getDevicePath().empty());
    // One more call into the object after the releases, made to touch it again and not just its
    // path.
    EXPECT_EQ(rig.settings->ExitDevice(), 1);
}

TEST_F(ZTDeviceSettingsSlots, ReleaseOfAStandaloneInstanceFreesIt) {
    auto device = sim::makeZtDevice();
    // The raw pointer belongs to the caller and is given back by Release or by slot 4 with flag 1,
    // never by delete here.
    ZTDeviceSettings* settings = ZTDeviceSettings::createStandalone(device.get());
    // The device counts live output reports; the instance holds one, so a count of zero later
    // proves that its destructor ran.
    EXPECT_EQ(device->hid->liveReports.load(), 1);
    IZTResponse* response = settings;
    // Release through a secondary interface must still free the whole object. The pointer is
    // dangling afterwards and must not be used.
    response->Release();
    EXPECT_EQ(device->hid->liveReports.load(), 0) << "the output report went with it";
    // The same device serves again, as its count is back at zero, and this time the instance goes
    // by way of slot 4.
    ZTDeviceSettings* other = ZTDeviceSettings::createStandalone(device.get());
    IZTSettings* table = other;
    (table->*slots::atIndex<void* (IZTSettings::*)(unsigned)>(4))(1u);
    EXPECT_EQ(device->hid->liveReports.load(), 0);
}

}  // namespace zt_device_settings_slots_test
