// The GetHostCommand export: traced, counted until Release, null when the
// object cannot be built.
#include <gtest/gtest.h>

#include <stdexcept>

#include "frame/exports.h"
#include "frame/lifetime.h"
#include "hostcommand_interfaces.h"
#include "sim/host/recording_log.h"
#include "sim/host/plugin_loader.h"
#include "sim/host/vendor_usages.h"
#include "support/slot_check.h"

namespace host_command_export_test {

using sim::LogLine;

namespace {

// A host whose device object throws when asked for its attributes.
struct FakeThrowingDevice : sim::TestDevice {
    int getDeviceAttributes(IDeviceAttributes**) override { throw std::runtime_error("no attributes today"); }
};

}  // namespace

TEST(HostCommandExport, TracedOnceAndCountedUntilRelease) {
    sim::VendorDevice device({});
    sim::RecordingLog log;
    IHostCommandDisposable* a = GetHostCommand(&device.device);
    ASSERT_NE(a, nullptr);
    const auto lines = log.lines();
    EXPECT_EQ(lines.front(), (LogLine{6, "entry", "GetHostCommand", "<>"}));
    // The object's worker thread may log after the export returns, so the exit
    // is the export's own last line, not necessarily the log's.
    std::vector<LogLine> own;
    for (const LogLine& line : lines)
        if (line.function == "GetHostCommand") own.push_back(line);
    EXPECT_EQ(own, (std::vector<LogLine>{{6, "entry", "GetHostCommand", "<>"}, {5, "exit ", "GetHostCommand", "<>"}}))
        << log.dump();
    EXPECT_FALSE(dm::canUnload());

    // A new object each time; one release leaves the other counted.
    IHostCommandDisposable* b = GetHostCommand(&device.device);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    a->Release();
    EXPECT_FALSE(dm::canUnload());
    b->Release();
    EXPECT_TRUE(dm::canUnload());
}

TEST(HostCommandExport, ThrowingConstructionGivesNullTheNetsLineAndNoCount) {
    FakeThrowingDevice device;
    sim::RecordingLog log;
    EXPECT_EQ(GetHostCommand(&device), nullptr);
    EXPECT_TRUE(dm::canUnload());
    EXPECT_TRUE(log.containsInOrder({{6, "entry", "GetHostCommand", "<>"},
                                     {5, "std:: exception: no attributes today", "xcptnet", "<>"},
                                     {5, "exit ", "GetHostCommand", "<>"}}))
        << log.dump();
}

// The returned pointer is the primary interface: slot 0 releases the object.
TEST(HostCommandExport, SharedLibraryObjectReleasedBySlotZero) {
    using SetLoggerFn = int(DM_CDECL*)(LogCallback);
    using GetHostCommandFn = IHostCommandDisposable*(DM_CDECL*)(IDevice*);
    using CanUnloadFn = int(DM_CDECL*)();
    sim::PluginLibrary lib{DM_PLUGIN_PATH};
    ASSERT_TRUE(lib.loaded()) << lib.error();
    auto get = lib.symbol<GetHostCommandFn>("GetHostCommand");
    auto canUnload = lib.symbol<CanUnloadFn>("CanUnload");
    ASSERT_NE(get, nullptr);
    sim::RecordingLog log(lib.symbol<SetLoggerFn>("SetLogger"));
    sim::VendorDevice device({});
    IHostCommandDisposable* command = get(&device.device);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(canUnload(), 0);
    (command->*slots::atIndex<void (IHostCommandDisposable::*)()>(0))();
    EXPECT_EQ(canUnload(), 1);
    EXPECT_EQ(log.countMatching(5, "exit ", "GetHostCommand"), 1u);
    EXPECT_EQ(log.countMatching(6, "entry", "BaseHostCommand2::Release"), 1u);
}

}  // namespace host_command_export_test
