/*
 * Checks the plug-in's exported surface in the built library, and the reader that lists export
 * ordinals. The first tests load the library and call it through its symbols; on Windows the
 * ordinals are compared too. The last ones need no library: they feed the reader a small image
 * made in memory, whole and then damaged, and expect it to return just the entries that can still
 * be read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dm_types.h"
#include "support/pe_image.h"
#include "sim/host/recording_log.h"
#include "sim/host/plugin_loader.h"

namespace exports_test {

namespace {
using SetLoggerFn = int(DM_CDECL*)(LogCallback);
using CanUnloadFn = int(DM_CDECL*)();

struct ExportsPlugin : ::testing::Test {
    sim::PluginLibrary lib{DM_PLUGIN_PATH};
    SetLoggerFn setLogger = lib.symbol<SetLoggerFn>("SetLogger");
    CanUnloadFn canUnload = lib.symbol<CanUnloadFn>("CanUnload");
    void SetUp() override {
        // A library that did not load stops the test here, before the null function pointers could
        // be called.
        ASSERT_TRUE(lib.loaded()) << lib.error();
        ASSERT_NE(setLogger, nullptr);
        ASSERT_NE(canUnload, nullptr);
    }
};
}  // namespace

TEST_F(ExportsPlugin, SetLoggerAndCanUnloadWriteNoLinesAndAnswer) {
    sim::RecordingLog log(setLogger);
    EXPECT_EQ(canUnload(), 1);
    EXPECT_EQ(setLogger(nullptr), 0);
    EXPECT_EQ(setLogger(nullptr), 0);
    EXPECT_TRUE(log.lines().empty());
}

namespace {
// Only its address is of use: it gives SetLogger a real function without any output.
void DM_CDECL quietCallback(int, const char*, const char*, const char*) {}
}  // namespace

// 0 for any argument, a real callback as well as null.
TEST_F(ExportsPlugin, SetLoggerAnswersZeroForACallback) {
    EXPECT_EQ(setLogger(&quietCallback), 0);
    EXPECT_EQ(setLogger(&quietCallback), 0);
    // Ends on null so that the callback does not stay installed after the test.
    EXPECT_EQ(setLogger(nullptr), 0);
}

TEST(ExportsOfPlugin, OnlyTheEntryPointsAreExported) {
    EXPECT_EQ(sim::exportedNames(DM_PLUGIN_PATH),
              (std::vector<std::string>{"CanUnload", "GetDeviceEvents", "GetDeviceListener", "GetHostCommand",
                                        "SetLogger"}));
}

#if defined(_WIN32)
// The host may bind by ordinal: CanUnload 1, GetDeviceEvents 2, GetDeviceListener 3,
// GetHostCommand 4, SetLogger 5.
TEST(ExportsOfPlugin, OrdinalsAreTheHostsTable) {
    EXPECT_EQ(sim::exportedOrdinals(DM_PLUGIN_PATH),
              (std::map<std::string, unsigned>{
                  {"CanUnload", 1}, {"GetDeviceEvents", 2}, {"GetDeviceListener", 3}, {"GetHostCommand", 4}, {"SetLogger", 5}}));
}

TEST(ExportsOfPlugin, OrdinalFindsTheSameFunctionAsTheName) {
    sim::PluginLibrary lib{DM_PLUGIN_PATH};
    ASSERT_TRUE(lib.loaded()) << lib.error();
    // Comparing raw addresses shows that both ways of binding reach the same function, not merely
    // that both succeed.
    for (const auto& [name, ordinal] : sim::exportedOrdinals(DM_PLUGIN_PATH)) {
        // An ordinal travels in the low word of the name pointer.
        const char* byOrdinal = reinterpret_cast<const char*>(static_cast<uintptr_t>(ordinal));
        EXPECT_EQ(lib.raw(byOrdinal), lib.raw(name.c_str())) << name;
    }
}
#endif

namespace {
// A minimal PE32 image: one section at RVA 0x1000 (file offset 0x200) holding an
// export directory with five functions from ordinal 1 and two names.
std::vector<unsigned char> peImage() {
    pe_image::Image image(".edata", 0, 0x100);
    auto put32 = [&](size_t at, uint32_t v) { image.put32(at, v); };
    auto put16 = [&](size_t at, uint16_t v) { image.put16(at, v); };
    auto text = [&](size_t at, const char* t) { image.text(at, t); };
    put32(0x200 + 16, 1);         // ordinal base
    put32(0x200 + 20, 5);         // functions
    put32(0x200 + 24, 2);         // names
    // These three are RVAs of the function, name and name-ordinal tables. An RVA becomes a file
    // offset by subtracting 0x1000 and adding 0x200, so 0x1040 is the name table written at 0x240
    // below.
    put32(0x200 + 28, 0x1028);
    put32(0x200 + 32, 0x1040);
    put32(0x200 + 36, 0x1048);
    put32(0x240, 0x1050);
    put32(0x244, 0x1060);
    // Indexes into the function table, to which the ordinal base is added: 0 + 1 gives CanUnload
    // ordinal 1 and 4 + 1 gives SetLogger ordinal 5.
    put16(0x248, 0);
    put16(0x24A, 4);
    text(0x250, "CanUnload");
    text(0x260, "SetLogger");
    return image.f;
}
}  // namespace

TEST(ExportsPeReader, ReadsNamesWithOrdinals) {
    EXPECT_EQ(sim::peExportOrdinals(peImage()), (std::map<std::string, unsigned>{{"CanUnload", 1}, {"SetLogger", 5}}));
}

TEST(ExportsPeReader, CutOrCorruptImagesGiveOnlyWhatIsThere) {
    const auto full = peImage();
    const auto all = sim::peExportOrdinals(full);
    for (size_t size = 0; size < full.size(); ++size) {
        auto cut = std::vector<unsigned char>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
        // A cut image may lose entries but not gain or change any: at() throws for a name the full
        // image lacks, and the ordinal must match.
        for (const auto& entry : sim::peExportOrdinals(cut)) EXPECT_EQ(all.at(entry.first), entry.second) << size;
    }
    auto huge = full;
    huge[0x200 + 24] = huge[0x200 + 25] = huge[0x200 + 26] = huge[0x200 + 27] = 0xFF;  // 4G names
    // The count in the header must not be taken at its word; the two real names are still found
    // and nothing is added.
    EXPECT_EQ(sim::peExportOrdinals(huge), all);
    auto badOrdinal = full;
    badOrdinal[0x24A] = 9;  // beyond the five functions
    // One bad index costs only its own entry, and the name before it is kept.
    EXPECT_EQ(sim::peExportOrdinals(badOrdinal), (std::map<std::string, unsigned>{{"CanUnload", 1}}));
    auto unterminated = full;
    // Overwrites everything from the second name to the end of the image, so no terminating zero
    // is left and that name is dropped.
    std::memset(unterminated.data() + 0x260, 'x', unterminated.size() - 0x260);
    EXPECT_EQ(sim::peExportOrdinals(unterminated), (std::map<std::string, unsigned>{{"CanUnload", 1}}));
}

}  // namespace exports_test
