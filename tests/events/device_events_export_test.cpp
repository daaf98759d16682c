/*
 * Exercises GetDeviceEvents, the factory of the events object, from creation to release: by plain
 * calls, by slot index and through the loaded shared library. Each test first puts a host command
 * on a test device, as the factory depends on it: with RecordingHostCommand construction succeeds,
 * with ForeignHostCommand it ends in null. The recorded log shows the order of the trace lines,
 * and the wrapper count shows whether an object still holds the library.
 */
#include <gtest/gtest.h>

#include "support/events_test_support.h"
#include "frame/exports.h"
#include "frame/lifetime.h"
#include "sim/host/recording_log.h"
#include "sim/host/plugin_loader.h"
#include "support/slot_check.h"

namespace device_events_export_test {

using namespace events_test;
using sim::LogLine;

TEST(DeviceEventsExport, TracedOnceAndCountedUntilRelease) {
    sim::TestDevice device(std::make_shared<sim::TestHid>(eventUsages()));
    sim::RecordingLog log;  // outlives the host command's worker
    RecordingHostCommand host{&device};
    device.hostCommand = &host;
    // Drops what the setup logged, so the counts of exactly one below belong to this call.
    log.clear();
    IDeviceEventsDisposable* a = GetDeviceEvents(&device);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(log.countMatching(6, "entry", "GetDeviceEvents"), 1u);
    EXPECT_EQ(log.countMatching(5, "exit ", "GetDeviceEvents"), 1u);
    // The constructor's lines lie between the entry and the exit of the factory, so the object is
    // built inside the traced call.
    EXPECT_TRUE(log.containsInOrder({{6, "entry", "GetDeviceEvents", "<>"},
                                     {6, "entry", "BaseDeviceEvents2::BaseDeviceEvents2", "<>"},
                                     {5, "exit ", "BaseDeviceEvents2::BaseDeviceEvents2", "<>"},
                                     {5, "exit ", "GetDeviceEvents", "<>"}}))
        << log.dump();
    EXPECT_NE(dm::liveWrapperCount(), 0);

    IDeviceEventsDisposable* b = GetDeviceEvents(&device);
    ASSERT_NE(b, nullptr);
    // Each call builds an object of its own, so each needs its own Release; the count stays above
    // zero until the second one.
    EXPECT_NE(a, b);
    a->Release();
    EXPECT_NE(dm::liveWrapperCount(), 0);
    log.clear();
    b->Release();
    EXPECT_EQ(dm::liveWrapperCount(), 0);
    EXPECT_TRUE(log.containsInOrder({{6, "entry", "BaseDeviceEvents2::Release", "<>"},
                                     {6, "entry", "BaseDeviceEvents2::~BaseDeviceEvents2", "<>"},
                                     {5, "exit ", "BaseDeviceEvents2::Release", "<>"}}))
        << log.dump();
}

// The returned pointer is the primary interface, called by index as the host
// calls it: the next table (IDeviceEvents) lies one pointer further, slot 0
// releases and counts out, slot 5 is the deleting destructor, which destroys
// without counting out.
TEST(DeviceEventsExport, PrimaryInterfaceSlotsByIndex) {
    sim::TestDevice device(std::make_shared<sim::TestHid>(eventUsages()));
    sim::RecordingLog log;
    RecordingHostCommand host{&device};
    device.hostCommand = &host;
    IDeviceEventsDisposable* e = GetDeviceEvents(&device);
    ASSERT_NE(e, nullptr);
    // An interface without data takes one table pointer, 8 bytes in a 64-bit build. The next line
    // compares this sum with the compiler's own cast before anything is called through it.
    auto* events = reinterpret_cast<IDeviceEvents*>(reinterpret_cast<char*>(e) + sizeof(void*));
    ASSERT_EQ(events, dynamic_cast<IDeviceEvents*>(e));
    const uint8_t dfu[] = {kDfuId, 0x00};
    EXPECT_EQ((events->*slots::atIndex<int (IDeviceEvents::*)(const uint8_t*, uint32_t)>(3))(dfu, sizeof dfu), 0);
    // A null report of length 0 is refused with status 3, while the two-byte report above is taken
    // with 0.
    EXPECT_EQ((events->*slots::atIndex<int (IDeviceEvents::*)(const uint8_t*, uint32_t)>(3))(nullptr, 0), 3);

    const int before = dm::liveWrapperCount();
    log.clear();
    (e->*slots::atIndex<void (IDeviceEventsDisposable::*)()>(0))();
    EXPECT_EQ(dm::liveWrapperCount(), before - 1);
    EXPECT_TRUE(log.containsInOrder({{6, "entry", "BaseDeviceEvents2::Release", "<>"},
                                     {6, "entry", "BaseDeviceEvents2::~BaseDeviceEvents2", "<>"},
                                     {5, "exit ", "BaseDeviceEvents2::Release", "<>"}}))
        << log.dump();

    IDeviceEventsDisposable* f = GetDeviceEvents(&device);
    ASSERT_NE(f, nullptr);
    log.clear();
    (f->*slots::atIndex<void* (IDeviceEventsDisposable::*)(unsigned)>(5))(1u);
    EXPECT_EQ(log.countMatching(6, "entry", "BaseDeviceEvents2::~BaseDeviceEvents2"), 1u) << log.dump();
    EXPECT_EQ(log.countMatching(6, "entry", "BaseDeviceEvents2::Release"), 0u);
    // The release above brought the count to one below before and the creation of f raised it
    // again, so equality means that the destructor took nothing off.
    EXPECT_EQ(dm::liveWrapperCount(), before);  // destroyed, still counted
    dm::countWrapperOut();
    EXPECT_EQ(dm::liveWrapperCount(), 0);
}

TEST(DeviceEventsExport, FailingConstructionGivesNullAndCountsNothing) {
    sim::TestDevice device(std::make_shared<sim::TestHid>(eventUsages()));
    ForeignHostCommand foreign;
    device.hostCommand = &foreign;
    sim::RecordingLog log;
    EXPECT_EQ(GetDeviceEvents(&device), nullptr);
    EXPECT_EQ(GetDeviceEvents(nullptr), nullptr);
    EXPECT_TRUE(dm::canUnload());  // the started worker is joined too
    // One line for each of the two calls: a null device fails with the same message as a foreign
    // host command.
    EXPECT_EQ(log.countMatching(5, "std:: exception: Getting host command failed!", "xcptnet"), 2u) << log.dump();
    // The exit line is written on the failure path too, so entries and exits stay paired.
    EXPECT_EQ(log.countMatching(5, "exit ", "GetDeviceEvents"), 2u);
}

// Through the shared library a host can only reach the failure path until the
// library hands out its own host commands.
TEST(DeviceEventsExport, SharedLibraryAnswersNullForAForeignHostCommand) {
    using SetLoggerFn = int(DM_CDECL*)(LogCallback);
    using GetDeviceEventsFn = IDeviceEventsDisposable*(DM_CDECL*)(IDevice*);
    using CanUnloadFn = int(DM_CDECL*)();
    // Declared first, so the library is unloaded only after the log and the device are gone.
    sim::PluginLibrary lib{DM_PLUGIN_PATH};
    ASSERT_TRUE(lib.loaded()) << lib.error();
    auto get = lib.symbol<GetDeviceEventsFn>("GetDeviceEvents");
    ASSERT_NE(get, nullptr);
    // The loaded library has its own logger, apart from the code linked into this test, so the log
    // must be hooked up through the library's SetLogger.
    sim::RecordingLog log(lib.symbol<SetLoggerFn>("SetLogger"));
    sim::TestDevice device(std::make_shared<sim::TestHid>(eventUsages()));
    ForeignHostCommand foreign;
    device.hostCommand = &foreign;
    EXPECT_EQ(get(&device), nullptr);
    EXPECT_EQ(lib.symbol<CanUnloadFn>("CanUnload")(), 1);
    EXPECT_TRUE(log.containsInOrder({{6, "entry", "GetDeviceEvents", "<>"},
                                     {5, "std:: exception: Getting host command failed!", "xcptnet", "<>"},
                                     {5, "exit ", "GetDeviceEvents", "<>"}}))
        << log.dump();
}

}  // namespace device_events_export_test
