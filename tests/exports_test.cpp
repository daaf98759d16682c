/*
 * Loads the built plug-in from DM_PLUGIN_PATH and, through its exported C functions alone, checks
 * their answers, their silence in the log and the list of exported names.
 */
#include <gtest/gtest.h>

#include "dm_types.h"
#include "sim/log_recorder.h"
#include "sim/plugin_loader.h"

namespace {
using SetLoggerFn = int(DM_CDECL*)(LogCallback);
using CanUnloadFn = int(DM_CDECL*)();

struct Plugin : ::testing::Test {
    sim::PluginLibrary lib{DM_PLUGIN_PATH};
    SetLoggerFn setLogger = lib.symbol<SetLoggerFn>("SetLogger");
    CanUnloadFn canUnload = lib.symbol<CanUnloadFn>("CanUnload");
    // The symbols are looked up by the field initialisers before this runs, so a failed load is
    // reported here with the loader's text before a null pointer is called.
    void SetUp() override {
        ASSERT_TRUE(lib.loaded()) << lib.error();
        ASSERT_NE(setLogger, nullptr);
        ASSERT_NE(canUnload, nullptr);
    }
};
}  // namespace

TEST_F(Plugin, SetLoggerAndCanUnloadWriteNoLinesAndAnswer) {
    sim::LogRecorder log(setLogger);
    EXPECT_EQ(canUnload(), 1);
    EXPECT_EQ(setLogger(nullptr), 0);
    EXPECT_EQ(setLogger(nullptr), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST(PluginExports, OnlyTheEntryPointsAreExported) {
    auto names = sim::exportedNames(DM_PLUGIN_PATH);
#if defined(_WIN32)
    GTEST_SKIP() << "export table is checked by the Windows build";
#endif
    EXPECT_EQ(names, (std::vector<std::string>{"CanUnload", "GetDeviceEvents", "SetLogger"}));
}
