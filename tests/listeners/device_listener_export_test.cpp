// GetDeviceListener: its name switch, its trace lines and the count behind
// CanUnload, in process and through the shared library as a host loads it.
#include <gtest/gtest.h>

#include "events/device_events.h"

#include <string>
#include <vector>

#include "frame/exports.h"
#include "frame/lifetime.h"
#include "listener_test_support.h"
#include "listeners/listener_name.h"
#include "sim/host/recording_log.h"
#include "sim/host/plugin_loader.h"
#include "support/slot_check.h"

namespace device_listener_export_test {

using dm::listeners::ListenerKind;
using namespace listener_test;

namespace {
// Tells the kind by behaviour, not by class: the object counts as a display listener when its own
// query object hands one out. A null object or a failed cast gives false; `out` only gives the
// query somewhere to write.
bool isDisplayListener(IDeviceListenerDisposable* object) {
    auto* listener = dynamic_cast<IDeviceListener*>(object);
    void* out = nullptr;
    return listener && listener->getInterfaceQuery()->queryDisplayDeviceListener(&out);
}
}  // namespace

// Each near miss differs from the display name in one way: case, a trailing space, a missing last
// digit or another digit. All of them land on CallControl, so the match is exact and an unknown
// name is not an error.
TEST(DeviceListenerExportName, OnlyTheWholeDisplayNameChoosesTheDisplayListener) {
    struct Row {
        const char* name;
        ListenerKind kind;
    };
    const std::vector<Row> rows = {
        {"BaseDisplayDeviceListener2", ListenerKind::Display},
        {"basedisplaydevicelistener2", ListenerKind::CallControl},
        {"BaseDisplayDeviceListener2 ", ListenerKind::CallControl},
        {"BaseDisplayDeviceListener", ListenerKind::CallControl},
        {"BaseDisplayDeviceListener3", ListenerKind::CallControl},
        {"BaseDeviceListener2", ListenerKind::CallControl},
        {"", ListenerKind::CallControl},
    };
    for (const auto& row : rows) {
        const auto name = sim::wide(row.name);
        EXPECT_EQ(dm::listeners::listenerKind(name.c_str()), row.kind) << '"' << row.name << '"';
    }
    // Checked apart from the rows, whose names go through sim::wide first. Null is an accepted
    // name and picks the call-control kind.
    EXPECT_EQ(dm::listeners::listenerKind(nullptr), ListenerKind::CallControl);
}

TEST(DeviceListenerExport, EachNameGivesANewCountedListenerOfItsKind) {
    sim::RecordingLog log;
    sim::TestDevice device;
    RecordingForwardedCommand host{&device};
    device.hostCommand = &host;
    BaseDeviceEvents2 events(&device);  // the display listener needs the device's events
    device.deviceEvents = &events;
    const auto display = sim::wide("BaseDisplayDeviceListener2");
    const auto other = sim::wide("BaseDeviceListener2");
    std::vector<IDeviceListenerDisposable*> made;
    for (const DMChar* name : {display.c_str(), other.c_str(), static_cast<const DMChar*>(nullptr)}) {
        // Compares addresses, not text. The loop hands out the same pointer that display.c_str()
        // returns, and the string does not change in between.
        const bool wantDisplay = name == display.c_str();
        // Emptied each round, so the counts of one below speak of this call alone.
        log.clear();
        IDeviceListenerDisposable* l = GetDeviceListener(&device, name);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(isDisplayListener(l), wantDisplay);
        // The display listener's constructor is not traced.
        EXPECT_EQ(log.countMatching(6, "entry", "BaseDeviceListener2::BaseDeviceListener2"), wantDisplay ? 0u : 1u);
        EXPECT_TRUE(log.containsInOrder({{6, "entry", "GetDeviceListener", "<>"}, {5, "exit ", "GetDeviceListener", "<>"}}))
            << log.dump();
        EXPECT_EQ(log.countMatching(6, "entry", "GetDeviceListener"), 1u);
        EXPECT_EQ(log.countMatching(5, "exit ", "GetDeviceListener"), 1u);
        made.push_back(l);
    }
    EXPECT_NE(made[0], made[1]);
    // Each exported listener adds one to the count. The BaseDeviceEvents2 built directly on the
    // stack adds nothing, or this would not be exactly 3. Two releases bring it to 1, and the slot
    // call below to 0.
    EXPECT_EQ(dm::liveWrapperCount(), 3);
    made[0]->Release();
    made[1]->Release();
    EXPECT_EQ(dm::liveWrapperCount(), 1);
    // Slot 0 of the primary interface, by index, releases and counts out.
    (made[2]->*slots::atIndex<void (IDeviceListenerDisposable::*)()>(0))();
    EXPECT_EQ(dm::liveWrapperCount(), 0);
}

TEST(DeviceListenerExport, ThroughTheSharedLibrary) {
    using GetDeviceListenerFn = IDeviceListenerDisposable*(DM_CDECL*)(IDevice*, const DMChar*);
    using SetLoggerFn = int(DM_CDECL*)(LogCallback);
    using CanUnloadFn = int(DM_CDECL*)();
    // Declared first so it is destroyed last: the log holds a function taken from the library, and
    // the listener's code lives there too.
    sim::PluginLibrary lib{DM_PLUGIN_PATH};
    ASSERT_TRUE(lib.loaded()) << lib.error();
    auto get = lib.symbol<GetDeviceListenerFn>("GetDeviceListener");
    auto canUnload = lib.symbol<CanUnloadFn>("CanUnload");
    ASSERT_NE(get, nullptr);
    ASSERT_NE(canUnload, nullptr);
    // Attached through the library's own SetLogger export, so the lines checked at the end come
    // from inside the library.
    sim::RecordingLog log(lib.symbol<SetLoggerFn>("SetLogger"));
    sim::TestDevice device;  // no host command: the listener still comes
    const auto name = sim::wide("BaseDeviceListener2");
    IDeviceListenerDisposable* l = get(&device, name.c_str());
    ASSERT_NE(l, nullptr);
    // 0 while the listener lives, 1 once it is released: the host may unload the library only when
    // nothing it handed out remains.
    EXPECT_EQ(canUnload(), 0);
    auto* listener = dynamic_cast<IDeviceListener*>(l);
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->getAudioMixerState(0), 5);
    // With no host command ring fails with 1, while the mixer call above gives its fixed 5 either
    // way.
    EXPECT_EQ(listener->ring(true), 1);
    l->Release();
    EXPECT_EQ(canUnload(), 1);
    EXPECT_TRUE(log.containsInOrder({{6, "entry", "GetDeviceListener", "<>"}, {5, "exit ", "GetDeviceListener", "<>"}}))
        << log.dump();
}

namespace {
// A host device whose path read throws while the listener is being built.
struct FakeThrowingPathDevice : sim::TestDevice {
    // The listener reads the path in its constructor, so this throw leaves the object half built.
    int getDevicePath(DMChar*, int) override { throw std::runtime_error("path unavailable"); }
};
}  // namespace

// The exception must not cross the exported function: the caller sees only null, and the text goes
// to the log.
TEST(DeviceListenerExport, FailingConstructionGivesNullWithTheNetsLineAndCountsNothing) {
    sim::RecordingLog log;
    FakeThrowingPathDevice device;
    EXPECT_EQ(GetDeviceListener(&device, nullptr), nullptr);
    // A count left raised here would keep CanUnload at 0 for good, since there is no object for
    // the host to release.
    EXPECT_EQ(dm::liveWrapperCount(), 0);
    EXPECT_EQ(log.countMatching(5, "std:: exception: path unavailable", "xcptnet"), 1u) << log.dump();
    // The exit line is written on the failing path too, so entry and exit stay paired.
    EXPECT_EQ(log.countMatching(5, "exit ", "GetDeviceListener"), 1u) << log.dump();
}

}  // namespace device_listener_export_test
