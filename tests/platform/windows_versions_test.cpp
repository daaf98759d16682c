// The DLL loads on Windows 5.x: its import table, read from the file, names
// none of the functions that arrived with Windows 6.0 and later; the tick
// count the threads runtime gets is the system's where it has one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "support/pe_image.h"
#include "sim/host/plugin_loader.h"

#if defined(_WIN32)
#include <windows.h>

#include "platform/platform_detail.h"
#endif

namespace windows_versions_test {

namespace {
// A minimal PE32 image: one section at RVA 0x1000 (file offset 0x200) holding
// an import directory for two DLLs, one function by name and one by ordinal.
std::vector<unsigned char> peImage() {
    pe_image::Image image(".idata", 1, 0x3C);
    auto put32 = [&](size_t at, uint32_t v) { image.put32(at, v); };
    auto put16 = [&](size_t at, uint16_t v) { image.put16(at, v); };
    auto text = [&](size_t at, const char* t) { image.text(at, t); };
    // Descriptors at 0x1000: KERNEL32.dll (lookup table 0x1080), WS2_32.dll
    // (no lookup table: the address table 0x10A0), then the empty one.
    put32(0x200 + 0, 0x1080);
    put32(0x200 + 12, 0x1060);
    put32(0x200 + 16, 0x1090);
    put32(0x200 + 20 + 12, 0x1070);
    put32(0x200 + 20 + 16, 0x10A0);
    text(0x260, "KERNEL32.dll");
    text(0x270, "WS2_32.dll");
    put32(0x280, 0x10C0);  // by name
    put32(0x284, 0x10D0);
    put32(0x2A0, 0x80000073);  // by ordinal 115
    put16(0x2C0, 7);
    text(0x2C2, "GetTickCount");
    put16(0x2D0, 9);
    text(0x2D2, "Sleep");
    return image.f;
}
}  // namespace

TEST(WindowsVersionsPeImportReader, ReadsFunctionsByNameAndOrdinal) {
    EXPECT_EQ(sim::peImports(peImage()),
              (std::map<std::string, std::vector<std::string>>{{"KERNEL32.dll", {"GetTickCount", "Sleep"}},
                                                                {"WS2_32.dll", {"#115"}}}));
    auto cut = peImage();
    cut.resize(0x2C8);  // the second name runs past the end of the file
    EXPECT_EQ(sim::peImports(cut)["KERNEL32.dll"], (std::vector<std::string>{}));
}

#if defined(_WIN32)
namespace {
// Functions of the system DLLs that Windows 5.x does not have.
const char* const kSixAndLater[] = {
    "GetTickCount64", "InitializeConditionVariable", "SleepConditionVariableCS", "SleepConditionVariableSRW",
    "WakeConditionVariable", "WakeAllConditionVariable", "InitializeSRWLock", "AcquireSRWLockExclusive",
    "AcquireSRWLockShared", "ReleaseSRWLockExclusive", "ReleaseSRWLockShared", "TryAcquireSRWLockExclusive",
    "TryAcquireSRWLockShared", "InitOnceExecuteOnce", "InitOnceBeginInitialize", "InitOnceComplete",
    "InitOnceInitialize", "InitializeCriticalSectionEx", "CreateEventExA", "CreateEventExW", "CreateMutexExA",
    "CreateMutexExW", "CreateSemaphoreExA", "CreateSemaphoreExW", "CreateWaitableTimerExW",
    "GetQueuedCompletionStatusEx", "CancelIoEx", "CancelSynchronousIo", "SetFileCompletionNotificationModes",
    "FlsAlloc", "FlsFree", "FlsGetValue", "FlsSetValue", "GetLocaleInfoEx", "LCIDToLocaleName",
    "LocaleNameToLCID", "GetUserDefaultLocaleName", "GetDateFormatEx", "GetTimeFormatEx", "CompareStringEx",
    "LCMapStringEx", "GetFileInformationByHandleEx", "SetThreadDescription", "GetThreadDescription",
    "CreateSymbolicLinkW", "GetFinalPathNameByHandleW", "QueryFullProcessImageNameW", "GetThreadId",
    "GetProcessIdOfThread", "GetCurrentProcessorNumber", "GetSystemTimePreciseAsFileTime", "GetErrorMode",
    "InitializeProcThreadAttributeList", "WSAPoll", "inet_pton", "inet_ntop", "InetPtonW", "InetNtopW"};
}  // namespace

TEST(WindowsVersions, TheDllImportsNothingWindowsFiveLacks) {
    const auto imports = sim::importedFunctions(DM_PLUGIN_PATH);
    ASSERT_FALSE(imports.empty());
    std::vector<std::string> found;
    for (const auto& [dll, names] : imports)
        for (const auto& name : names)
            if (std::find(std::begin(kSixAndLater), std::end(kSixAndLater), name) != std::end(kSixAndLater))
                found.push_back(dll + "!" + name);
    EXPECT_EQ(found, std::vector<std::string>{});
}

TEST(WindowsVersions, TickCountIsTheSystemsAndItsStandInCountsOn) {
    using TickCount64 = ULONGLONG(WINAPI*)();
    auto system = reinterpret_cast<TickCount64>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount64")));
    ASSERT_NE(system, nullptr);  // Wine has it
    const ULONGLONG before = system();
    const ULONGLONG ours = dm::platform::detail::tickCount64();
    EXPECT_GE(ours, before);
    EXPECT_LE(ours, system());

    // The stand-in for 5.x follows the 32-bit count and never goes back.
    uint64_t last = dm::platform::detail::tickCountFrom32Bits();
    const auto apart = static_cast<int32_t>(static_cast<uint32_t>(last) - GetTickCount());
    EXPECT_LE(apart < 0 ? -apart : apart, 50);
    for (int i = 0; i < 20; ++i) {
        Sleep(1);
        const uint64_t next = dm::platform::detail::tickCountFrom32Bits();
        EXPECT_GE(next, last);
        EXPECT_LT(next - last, 1000u);
        last = next;
    }
}
#endif

}  // namespace windows_versions_test
