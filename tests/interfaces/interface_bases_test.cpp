// Where each interface table of a host-facing object lies. A host built by
// another compiler reaches the k-th interface of an object by adding k pointers
// to the primary pointer (every base is an interface with no data), so the
// bases' order and their places are part of the contract.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "events_interfaces.h"
#include "support/events_test_support.h"
#include "frame/exports.h"
#include "frame/lifetime.h"
#include "hostcommand_interfaces.h"
#include "listener_interfaces.h"
#include "settings_interfaces.h"
#include "sim/host/recording_log.h"
#include "sim/host/vendor_usages.h"
#include "zt/session/device_settings.h"
#include "zt_settings_interfaces.h"
#include "frame/text.h"

namespace interface_bases_test {

namespace {

struct Place {
    const char* base;
    std::ptrdiff_t offset;  // bytes past the primary pointer; -1 when the cast fails
    bool operator==(const Place&) const = default;
};
void PrintTo(const Place& p, std::ostream* os) { *os << p.base << "@" << p.offset; }

template <class I, class Primary>
Place placeOf(const char* name, Primary* primary) {
    I* base = dynamic_cast<I*>(primary);
    if (!base) return {name, -1};
    return {name, reinterpret_cast<const char*>(base) - reinterpret_cast<const char*>(primary)};
}

// The places of the tables listed in the object's base order: the k-th is
// expected k pointers past the primary pointer.
void expectInBaseOrder(const std::vector<Place>& places) {
    for (size_t k = 0; k < places.size(); ++k)
        EXPECT_EQ(places[k], (Place{places[k].base, static_cast<std::ptrdiff_t>(k * sizeof(void*))})) << "base " << k;
}

#define PLACE(I) placeOf<I>(#I, primary)

TEST(InterfaceBases, HostCommandHasItsNineteenTablesInOrder) {
    sim::RecordingLog log;  // outlives the object's worker
    sim::VendorDevice device({});
    IHostCommandDisposable* primary = GetHostCommand(&device.device);
    ASSERT_NE(primary, nullptr);
    const std::vector<Place> places{
        PLACE(IHostCommandDisposable), PLACE(IHostCommand),         PLACE(IVOIPCall),
        PLACE(IHostCommandInternal),   PLACE(IHostCommandInternal2), PLACE(IZTCommandInternal),
        PLACE(IMOCCommand),            PLACE(IMOCCommandExt),        PLACE(IPeripheralDevice),
        PLACE(IDisplayDeviceCommand),  PLACE(IDeviceSettings),       PLACE(IAdvanceSettings),
        PLACE(IDeviceSettingsExt),     PLACE(IDeviceExtendedInfo),   PLACE(IHostCommandExt),
        PLACE(IDSPTuningCommand),      PLACE(IATDCommand),           PLACE(IHostCommandOption),
        PLACE(IAdvanceSettingsExt),
    };
    expectInBaseOrder(places);
    primary->Release();
    EXPECT_TRUE(dm::canUnload());
}

TEST(InterfaceBases, DeviceEventsHasItsTwelveTablesInOrder) {
    sim::TestDevice device(std::make_shared<sim::TestHid>(events_test::eventUsages()));
    sim::RecordingLog log;
    events_test::RecordingHostCommand host{&device};
    device.hostCommand = &host;
    IDeviceEventsDisposable* primary = GetDeviceEvents(&device);
    ASSERT_NE(primary, nullptr);
    const std::vector<Place> places{
        PLACE(IDeviceEventsDisposable), PLACE(IDeviceEvents),       PLACE(IDeviceEventsExt),
        PLACE(IBaseEvents),             PLACE(IMobilePresenceEvents), PLACE(IMOCEvents),
        PLACE(IHIDPipeEvents),          PLACE(IAudioSenseEvents),   PLACE(IAudioIntelligenceEvents),
        PLACE(IMOCEventsExt),           PLACE(IDFUEvents),          PLACE(ILinkQualityEvents),
    };
    expectInBaseOrder(places);
    primary->Release();
}

// The device-settings object the host reaches through IZTCommandInternal.
TEST(InterfaceBases, DeviceSettingsHasItsNineTablesInOrder) {
    sim::RecordingLog log;
    sim::VendorDevice device({});
    IHostCommandDisposable* command = GetHostCommand(&device.device);
    ASSERT_NE(command, nullptr);
    auto* internal = dynamic_cast<IZTCommandInternal*>(command);
    ASSERT_NE(internal, nullptr);
    IZTSettings* primary = internal->getZTDeviceSettings();
    ASSERT_NE(primary, nullptr);
    // The object's own, for its device: the same on every call, another for
    // another host-command object.
    EXPECT_EQ(internal->getZTDeviceSettings(), primary);
    auto* own = dynamic_cast<ZTDeviceSettings*>(primary);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getDevicePath(), asciiToWide(device.device.path));
    IHostCommandDisposable* other = GetHostCommand(&device.device);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(dynamic_cast<IZTCommandInternal*>(other)->getZTDeviceSettings(), primary);
    other->Release();
    const std::vector<Place> places{
        PLACE(IZTSettings),     PLACE(IZTMetadata),      PLACE(IZTRequest),
        PLACE(IZTResponse),     PLACE(IDeviceSettings),  PLACE(IAdvanceSettings),
        PLACE(IHostCommandExt), PLACE(IDeviceCookie),    PLACE(IZTCommands),
    };
    expectInBaseOrder(places);
    command->Release();
}

TEST(InterfaceBases, DeviceListenerHasItsEightTablesInOrder) {
    sim::RecordingLog log;
    sim::TestDevice device;
    IDeviceListenerDisposable* primary = GetDeviceListener(&device, nullptr);
    ASSERT_NE(primary, nullptr);
    const std::vector<Place> places{
        PLACE(IDeviceListenerDisposable),     PLACE(IDeviceListener),
        PLACE(IDeviceEventsCallback),         PLACE(IDeviceEventsExtCallback),
        PLACE(IBaseEventsCallback),           PLACE(IMobilePresenceEventsCallback),
        PLACE(IAudioIntelligenceEventsCallback), PLACE(ILarkspurListener),
    };
    expectInBaseOrder(places);
    primary->Release();
}

#undef PLACE

}  // namespace

}  // namespace interface_bases_test
