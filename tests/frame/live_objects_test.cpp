// The library's own objects coming back from the host are recognised by the
// registry of live objects, through any of their interfaces; anything else is
// foreign and never read, so a malformed object gives the failure, not a fault.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "zt/session/connected_address.h"
#include "events/device_events.h"
#include "support/events_test_support.h"
#include "frame/exports.h"
#include "frame/lifetime.h"
#include "frame/live_objects.h"
#include "hostcommand/host_command.h"
#include "sim/host/recording_log.h"
#include "sim/host/vendor_usages.h"

#if defined(_WIN32)
#include "support/msvc_image.h"
#endif

namespace live_objects_test {

namespace {
// Words that no compiler laid out: a table pointer into nothing.
struct Garbage {
    uintptr_t words[4] = {0xDEADBEE0, 0x11111111, 0x22222222, 0x33333333};
    template <class I>
    I* as() {
        return reinterpret_cast<I*>(words);
    }
};
}  // namespace

TEST(LiveObjects, OwnHostCommandIsFoundThroughEachInterfaceWhileItLives) {
    sim::VendorDevice device({});
    auto* command = new BaseHostCommand2(&device.device);
    EXPECT_EQ(dm::ownObject<BaseHostCommand2>(static_cast<IHostCommand*>(command)), command);
    EXPECT_EQ(dm::ownObject<BaseHostCommand2>(static_cast<IDeviceSettings*>(command)), command);
    EXPECT_EQ(dm::ownObject<BaseHostCommand2>(static_cast<IHostCommandDisposable*>(command)), command);
    // Another kind's registry entries do not answer for it.
    EXPECT_EQ(dm::ownObject<BaseDeviceEvents2>(reinterpret_cast<IDeviceEvents*>(static_cast<IHostCommand*>(command))),
              nullptr);
    EXPECT_EQ((dm::interfaceOf<IHostCommandExt, BaseHostCommand2>(static_cast<IHostCommand*>(command))),
              static_cast<IHostCommandExt*>(command));
    IHostCommand* gone = command;
    command->Release();
    EXPECT_EQ(dm::ownObject<BaseHostCommand2>(gone), nullptr);
}

TEST(LiveObjects, MalformedPointersAreNeverRead) {
    Garbage garbage;
    EXPECT_EQ(dm::ownObject<BaseHostCommand2>(garbage.as<IHostCommand>()), nullptr);
    EXPECT_EQ(dm::ownObject<BaseDeviceEvents2>(garbage.as<IDeviceEvents>()), nullptr);
    EXPECT_EQ(dm::ownObject<BaseHostCommand2>(static_cast<IHostCommand*>(nullptr)), nullptr);

    ZTConnectedDeviceAddress own(std::make_shared<ZTType1Address>(ZTBytes{0x10, 0, 0, 0}));
    EXPECT_FALSE(own.isEqual(garbage.as<IConnectedDeviceAddress>()));
    EXPECT_FALSE(own.contains(garbage.as<IConnectedDeviceAddress>()));
    ZTConnectedDeviceAddress same(std::make_shared<ZTType1Address>(ZTBytes{0x10, 0, 0, 0}));
    EXPECT_TRUE(own.isEqual(&same));
    // A copy is an object of its own.
    ZTConnectedDeviceAddress copy(same);
    EXPECT_EQ(dm::ownObject<ZTConnectedDeviceAddress>(static_cast<IConnectedDeviceAddress*>(&copy)), &copy);
}

namespace {
void expectForeignHostCommandFails(IHostCommand* foreign) {
    sim::TestDevice device(std::make_shared<sim::TestHid>(events_test::eventUsages()));
    device.hostCommand = foreign;
    sim::RecordingLog log;
    EXPECT_EQ(GetDeviceEvents(&device), nullptr);
    EXPECT_EQ(log.countMatching(5, "std:: exception: Getting host command failed!", "xcptnet"), 1u) << log.dump();
    EXPECT_TRUE(dm::canUnload());
}
}  // namespace

// What the host's device hands back as its host command must be one of ours:
// a malformed object gives the events object's failure and no fault.
TEST(LiveObjects, EventsObjectRefusesAMalformedHostCommand) {
    Garbage garbage;
    expectForeignHostCommandFails(garbage.as<IHostCommand>());
}

#if defined(_WIN32)
// An object of the other compiler, whose type data even names our class, is
// still not one of ours.
TEST(LiveObjects, EventsObjectRefusesTheOtherCompilersHostCommand) {
    msvc_image::Image m;
    uint32_t self = m.typeDescriptor(".?AVBaseHostCommand2@@");
    uint32_t host = m.typeDescriptor(".?AUIHostCommand@@");
    uint32_t chd = m.hierarchy({m.baseDescriptor(self, 1, 0), m.baseDescriptor(host, 0, 0)});
    uint32_t object = m.words({m.vtable(m.locator(0, self, chd), 8)});
    expectForeignHostCommandFails(reinterpret_cast<IHostCommand*>(object));
}
#endif

}  // namespace live_objects_test
