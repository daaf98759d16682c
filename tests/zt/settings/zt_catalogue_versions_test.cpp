// Base and headset identity, firmware, stack, bootloader, language and
// component versions through the simulated base: (accessor, arguments, what
// the base answers) -> (status, request bytes, outputs). Slot numbers are
// those of the object's interface tables.
#include <cstdio>
#include <cstring>

#include "catalogue_cases.h"
#include "zt/session/device_settings.h"
#include "zt/settings/version_text.h"

namespace zt_catalogue_versions_test {

using namespace cattest;
namespace szt = sim::zt;

namespace {

using ZC = IZTCommands;
using ZS = IZTSettings;

// Spaces go before every byte but the first, so the text matches the request strings in the
// tables, for example {0x41, 0x42} gives "41 42". The four-byte buffer is exactly enough for a
// space, two digits and the terminator.
std::string hexOf(const uint8_t* bytes, size_t n) {
    std::string out;
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", bytes[i]);
        out += b;
    }
    return out;
}

// A byte-list getter into a 12-byte buffer of 0xEE with the count given;
// shows the count and the buffer's first eight bytes.
using ListGetter = std::function<int(ZT&, uint8_t*, uint32_t*)>;
// The count goes in as the capacity and is shown as the getter left it, so a row can tell a count
// that was written from one that was kept. Bytes still reading EE were not touched: "4|41 42 31 32
// EE EE EE EE" means four bytes copied and the rest left alone. With nullBuffer the getter sees no
// buffer, but the local one is still printed.
Call listGet(ListGetter f, uint32_t count = 12, bool nullBuffer = false) {
    return [=](ZT& zt) {
        uint8_t buffer[12];
        std::memset(buffer, 0xEE, sizeof buffer);
        uint32_t n = count;
        int s = f(zt, nullBuffer ? nullptr : buffer, &n);
        return Outcome{s, std::to_string(n) + "|" + hexOf(buffer, 8)};
    };
}
// Adapts a getter that takes a target. The null target addresses the base itself, which is why the
// rows expect requests with the route bytes 00 00 00.
ListGetter xlist(int (ZT::*f)(uint8_t*, uint32_t*, ZTTarget)) {
    return [=](ZT& zt, uint8_t* b, uint32_t* n) { return (zt.*f)(b, n, nullptr); };
}
// Calls through a position in the table of interface I, so a method moved to another slot makes
// the row fail even if its name still works. The converted pointer selects that interface's table
// within the object. The number is known only at run time, so the compiler can't check that the
// slot has the signature written here; a wrong number calls some other method with these
// arguments.
template <class I>
ListGetter slotList(long n) {
    return [=](ZT& zt, uint8_t* b, uint32_t* c) {
        I* table = &zt;
        return (table->*slots::atIndex<int (I::*)(uint8_t*, uint32_t*)>(n))(b, c);
    };
}

// Byte-list setters: the bytes or a null pointer with a count.
using ListSetter = std::function<int(ZT&, const uint8_t*, uint32_t)>;
// UINT32_MAX stands for "no count given" and is replaced by the size of the bytes. A null row
// still lists bytes so that its count is not zero: {1} with null set passes a null pointer and the
// count 1, which keeps the refusal of null apart from the refusal of an empty list.
Call listSet(ListSetter f, std::vector<uint8_t> bytes, bool null = false, uint32_t count = UINT32_MAX) {
    return [=](ZT& zt) {
        const uint32_t n = count == UINT32_MAX ? static_cast<uint32_t>(bytes.size()) : count;
        return Outcome{f(zt, null ? nullptr : bytes.data(), n), ""};
    };
}
// This setter form takes its count by reference. It is bound to the lambda's own parameter n,
// which lives until the call returns.
ListSetter xsetList(int (ZT::*f)(const uint8_t*, const uint32_t&, ZTTarget)) {
    return [=](ZT& zt, const uint8_t* b, uint32_t n) { return (zt.*f)(b, n, nullptr); };
}
// For the setters that take the count by value and have no target argument.
ListSetter rootSetList(int (ZT::*f)(const uint8_t*, uint32_t)) {
    return [=](ZT& zt, const uint8_t* b, uint32_t n) { return (zt.*f)(b, n); };
}

template <class F>
Call outputs(F f) {
    return [=](ZT& zt) { return f(zt); };
}

// These getters return the text itself and no status, so the outcome's status is fixed at 0. A
// failed read can therefore be seen only as empty text, and the exception and not-listed rows
// expect 0 with "". The slot form also passes a kind, 2 here, which the request bytes in the rows
// don't carry.
Call firmwareVersion(bool viaSlot) {
    return [=](ZT& zt) {
        DMString text = viaSlot ? static_cast<ZS&>(zt).getFirmwareVersion(2) : zt.getFirmwareVersionX(nullptr);
        return Outcome{0, std::string(text.begin(), text.end())};
    };
}
// The outputs start at 77, a value no row answers with, so "77,77,77" after a failure shows that
// nothing was written, not even the values that did arrive.
Call stackVersion() {
    return [](ZT& zt) {
        uint8_t a = 77;
        uint16_t b = 77, c = 77;
        int s = static_cast<ZC&>(zt).getStackVersion(&a, &b, &c);
        return Outcome{s, show(a, b, c)};
    };
}
// Shows the 16-bit units of a six-unit buffer of 'x'.
Call deviceText(uint32_t size, bool viaSlot = true) {
    // The size is what the getter is told, while the real buffer stays at six units, so a row must
    // not pass more than 6. Units past the reported size are printed too, which would show a write
    // beyond it: 0078 is the untouched 'x'.
    return [=](ZT& zt) {
        DMChar buffer[6];
        for (auto& c : buffer) c = 'x';
        int s = viaSlot ? static_cast<ZC&>(zt).getDeviceText(buffer, size) : zt.getDeviceTextX(buffer, size, nullptr);
        std::string out;
        char b[8];
        for (DMChar c : buffer) {
            std::snprintf(b, sizeof b, out.empty() ? "%04X" : " %04X", static_cast<unsigned>(c));
            out += b;
        }
        return Outcome{s, out};
    };
}

// The length is given separately so that a zero inside the text survives: text("ab\0cd", 5)
// carries five characters, where a plain C string would end after two.
szt::Element text(const char* s, size_t n) { return szt::string(std::string(s, n)); }
// Measured with strlen, so it suits only text without inner zeros. Rows that need a zero byte list
// their bytes through szt::bytes.
szt::Element chars(const char* s) { return szt::bytes(szt::Bytes(s, s + std::strlen(s))); }

// Columns are name, call, what the base answers, status, requests sent and output shown. Here 1 is
// an exception or a reply with too few values, 2 a missing or too small buffer, 3 a refused
// argument of a setter and 5 an id the device does not list. A short buffer still costs a request,
// since the size is known only from the reply: AB12 into a count of 3 gives status 2, the count
// stays 3 and the buffer stays EE. A null buffer is refused before sending.
const CatalogueCase kBaseIdentity[] = {
    {"InkmarkSerial_Copied", listGet(slotList<ZC>(82)), setting(0x0A01, {chars("AB12")}), 0,
     {"10 06 00 00 00 02 0A 01"}, "4|41 42 31 32 EE EE EE EE"},
    {"InkmarkSerial_TooSmallKeepsCount", listGet(xlist(&ZT::getInkmarkSerialNumberX), 3),
     setting(0x0A01, {chars("AB12")}), 2, {"10 06 00 00 00 02 0A 01"}, "3|EE EE EE EE EE EE EE EE"},
    {"InkmarkSerial_NullBufferSendsNothing", listGet(xlist(&ZT::getInkmarkSerialNumberX), 12, true),
     setting(0x0A01, {chars("AB12")}), 2, {}, "12|EE EE EE EE EE EE EE EE"},
    {"InkmarkSerial_Exception", listGet(xlist(&ZT::getInkmarkSerialNumberX)), failSetting(0x0A01), 1,
     {"10 06 00 00 00 02 0A 01"}, "12|EE EE EE EE EE EE EE EE"},
    {"InkmarkSerial_NotListed", listGet(xlist(&ZT::getInkmarkSerialNumberX)), nothing(), 5, {},
     "12|EE EE EE EE EE EE EE EE"},
    {"InkmarkBuildCode_Copied", listGet(slotList<ZC>(84)), setting(0x0A03, {szt::bytes({9, 0, 8})}), 0,
     {"10 06 00 00 00 02 0A 03"}, "3|09 00 08 EE EE EE EE EE"},
    {"InkmarkSerial_Set", listSet(rootSetList(&ZT::setInkmarkSerialNumber), {'A', 'B'}), commandOk(0x0A01), 0,
     {"10 0A 00 00 00 05 0A 01 00 02 41 42"}, ""},
    {"InkmarkSerial_SetException", listSet(rootSetList(&ZT::setInkmarkSerialNumber), {1}), failCommand(0x0A01), 1,
     {"10 09 00 00 00 05 0A 01 00 01 01"}, ""},
    {"InkmarkSerial_SetNull", listSet(rootSetList(&ZT::setInkmarkSerialNumber), {1}, true), commandOk(0x0A01), 3,
     {}, ""},
    {"InkmarkSerial_SetEmpty", listSet(rootSetList(&ZT::setInkmarkSerialNumber), {}), commandOk(0x0A01), 3, {},
     ""},
    {"InkmarkBuildCode_Set", listSet(rootSetList(&ZT::setInkmarkBuildCode), {7, 8, 9}), commandOk(0x0A03), 0,
     {"10 0B 00 00 00 05 0A 03 00 03 07 08 09"}, ""},
    {"InkmarkBuildCode_SetEmpty", listSet(rootSetList(&ZT::setInkmarkBuildCode), {}), commandOk(0x0A03), 3, {},
     ""},
    {"FirmwareVersion_SecondValueInDecimal", firmwareVersion(false), setting(0x0A04, {szt::u16(5), szt::u16(300)}),
     0, {"10 06 00 00 00 02 0A 04"}, "300"},
    {"FirmwareVersion_SlotIgnoresKind", firmwareVersion(true), setting(0x0A04, {szt::u16(1), szt::u16(65535)}), 0,
     {"10 06 00 00 00 02 0A 04"}, "65535"},
    {"FirmwareVersion_ZeroIsZero", firmwareVersion(true), setting(0x0A04, {szt::u16(1), szt::u16(0)}), 0,
     {"10 06 00 00 00 02 0A 04"}, "0"},
    {"FirmwareVersion_ExceptionEmpty", firmwareVersion(true), failSetting(0x0A04), 0, {"10 06 00 00 00 02 0A 04"},
     ""},
    {"FirmwareVersion_SecondNotCarriedEmpty", firmwareVersion(true), setting(0x0A04, {szt::u16(5)}), 0,
     {"10 06 00 00 00 02 0A 04"}, ""},
    {"FirmwareVersion_NotListedEmpty", firmwareVersion(true), nothing(), 0, {}, ""},
    {"StackVersion_InOrder", stackVersion(), setting(0x0A1F, {szt::u8(1), szt::u16(0x0203), szt::u16(0xFFFF)}), 0,
     {"10 06 00 00 00 02 0A 1F"}, "1,515,65535"},
    {"StackVersion_ExceptionUntouched", stackVersion(), failSetting(0x0A1F), 1, {"10 06 00 00 00 02 0A 1F"},
     "77,77,77"},
    {"StackVersion_ThirdNotCarried", stackVersion(), setting(0x0A1F, {szt::u8(1), szt::u16(2)}), 1,
     {"10 06 00 00 00 02 0A 1F"}, "77,77,77"},
    // Size counts the terminator.
    {"DeviceText_FourCharsInFourTooSmall", deviceText(4), setting(0x0A36, {szt::string("abcd")}), 2,
     {"10 06 00 00 00 02 0A 36"}, "0078 0078 0078 0078 0078 0078"},
    {"DeviceText_ThreeCharsInFour", deviceText(4), setting(0x0A36, {szt::string("abc")}), 0,
     {"10 06 00 00 00 02 0A 36"}, "0061 0062 0063 0000 0078 0078"},
    {"DeviceText_HighBytesSignExtended", deviceText(6, false), setting(0x0A36, {text("\xE9\x7F\x80", 3)}), 0,
     {"10 06 00 00 00 02 0A 36"}, "FFE9 007F FF80 0000 0078 0078"},
    {"DeviceText_CopyEndsAtInnerZero", deviceText(6), setting(0x0A36, {text("ab\0cd", 5)}), 0,
     {"10 06 00 00 00 02 0A 36"}, "0061 0062 0000 0078 0078 0078"},
    {"DeviceText_WholeTextMustFit", deviceText(5), setting(0x0A36, {text("ab\0cd", 5)}), 2,
     {"10 06 00 00 00 02 0A 36"}, "0078 0078 0078 0078 0078 0078"},
    {"DeviceText_ZeroSize", deviceText(0), setting(0x0A36, {szt::string("")}), 2, {"10 06 00 00 00 02 0A 36"},
     "0078 0078 0078 0078 0078 0078"},
    {"DeviceText_Exception", deviceText(6), failSetting(0x0A36), 1, {"10 06 00 00 00 02 0A 36"},
     "0078 0078 0078 0078 0078 0078"},
};
// Separate fixtures give the tables separate suite names, so a row name such as InkmarkSerial_Set
// can appear in both identity tables. Within one table the names must differ, because googletest
// rejects duplicate parameter names.
class CatalogueVersionsBaseIdentity : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CatalogueVersionsBaseIdentity, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CatalogueVersions, CatalogueVersionsBaseIdentity, ::testing::ValuesIn(kBaseIdentity), caseName);

using CatalogueVersions = CatalogueTest;

// Kept out of the table because deviceText passes a real buffer in its rows. The id is registered
// and the size of 8 is ample for "a", which leaves the null pointer as the reason for status 2.
TEST_F(CatalogueVersions, DeviceTextNullBufferSendsNothing) {
    rig.base.root().setSetting(0x0A36, {szt::string("a")});
    rig.initWithMetadata();
    EXPECT_EQ(rig.settings->getDeviceTextX(nullptr, 8, nullptr), 2);
    EXPECT_TRUE(requests().empty());
}

// --- headset identity ---------------------------------------------------------------

Call headsetProductId() {
    return [](ZT& zt) {
        // All four bytes are preset so that a write of just the low half would show. The reply
        // 0xFFFF must read 65535; with the upper half left in place it would read 2863333375.
        // Untouched, the value prints as 2863311530.
        uint32_t v = 0xAAAAAAAA;
        int s = static_cast<ZC&>(zt).getHeadsetProductId(&v);
        return Outcome{s, std::to_string(v)};
    };
}
// Runs the same read through the interface or through the method with a target. Four outputs
// preset to 77 show that a reply with three of the four values changes none of them.
Call setId(bool slot) {
    return [=](ZT& zt) {
        uint16_t a = 77, b = 77, c = 77, d = 77;
        int s = slot ? static_cast<ZC&>(zt).getSetID(&a, &b, &c, &d) : zt.getSetIDX(&a, &b, &c, &d, nullptr);
        return Outcome{s, show(a, b, c, d)};
    };
}

// The third and fourth bytes of a request, with the two after them, hold route and message type,
// then come the id and the values, high byte first. The length in the second byte counts what
// follows it: four set ids of two bytes plus 4 and 2 make 14, or 0E. Lists carry a two-byte count
// in front of their bytes. An empty Morel list is sent as "00 00" with status 0, while the two
// Inkmark setters refuse an empty list with 3 and send nothing, so the setters can't share one
// check.
const CatalogueCase kHeadsetIdentity[] = {
    {"ProductId_Set", zc([](ZC& z) { return z.setHeadsetProductId(0x1234); }), commandOk(0x0A13), 0,
     {"10 08 00 00 00 05 0A 13 12 34"}, ""},
    {"ProductId_ZeroExtended", headsetProductId(), setting(0x0A13, {szt::u16(0xFFFF)}), 0,
     {"10 06 00 00 00 02 0A 13"}, "65535"},
    {"ProductId_ExceptionUntouched", headsetProductId(), failSetting(0x0A13), 1, {"10 06 00 00 00 02 0A 13"},
     "2863311530"},
    {"Morel_Copied", listGet(slotList<ZC>(38), 6), setting(0x0A15, {szt::bytes({1, 2, 3, 4, 5, 6})}), 0,
     {"10 06 00 00 00 02 0A 15"}, "6|01 02 03 04 05 06 EE EE"},
    {"Morel_SlotOneSixteenIsTheSame", listGet(slotList<ZC>(116), 6), setting(0x0A15, {szt::bytes({1, 2, 3, 4, 5, 6})}),
     0, {"10 06 00 00 00 02 0A 15"}, "6|01 02 03 04 05 06 EE EE"},
    {"Morel_FiveForSixTooSmall", listGet(xlist(&ZT::getHeadsetMorelSerialNumberX), 5),
     setting(0x0A15, {szt::bytes({1, 2, 3, 4, 5, 6})}), 2, {"10 06 00 00 00 02 0A 15"}, "5|EE EE EE EE EE EE EE EE"},
    {"Morel_EmptyList", listGet(xlist(&ZT::getHeadsetMorelSerialNumberX), 5), setting(0x0A15, {szt::bytes({})}), 0,
     {"10 06 00 00 00 02 0A 15"}, "0|EE EE EE EE EE EE EE EE"},
    {"Morel_SetEmptySendsEmptyList", listSet(xsetList(&ZT::setHeadsetMorelSerialNumberX), {}), commandOk(0x0A15), 0,
     {"10 08 00 00 00 05 0A 15 00 00"}, ""},
    {"Morel_SetNullWithCount", listSet(xsetList(&ZT::setHeadsetMorelSerialNumberX), {1, 2}, true),
     commandOk(0x0A15), 3, {}, ""},
    {"Morel_SetSlotByValue", listSet(rootSetList(&ZT::setHeadsetMorelSerialNumber), {0x30, 0x31}), commandOk(0x0A15),
     0, {"10 0A 00 00 00 05 0A 15 00 02 30 31"}, ""},
    {"InkmarkSerial_Set", listSet(xsetList(&ZT::setHeadsetInkmarkSerialNumberX), {1, 2}), commandOk(0x0A17), 0,
     {"10 0A 00 00 00 05 0A 17 00 02 01 02"}, ""},
    {"InkmarkSerial_SetEmptyRefused", listSet(xsetList(&ZT::setHeadsetInkmarkSerialNumberX), {}), commandOk(0x0A17),
     3, {}, ""},
    {"InkmarkSerial_SetNullRefused", listSet(xsetList(&ZT::setHeadsetInkmarkSerialNumberX), {1}, true),
     commandOk(0x0A17), 3, {}, ""},
    {"InkmarkSerial_Get", listGet(slotList<ZC>(118)), setting(0x0A17, {chars("AB12")}), 0,
     {"10 06 00 00 00 02 0A 17"}, "4|41 42 31 32 EE EE EE EE"},
    {"InkmarkBuildCode_Set", listSet(xsetList(&ZT::setHeadsetInkmarkBuildCodeX), {5}), commandOk(0x0A19), 0,
     {"10 09 00 00 00 05 0A 19 00 01 05"}, ""},
    {"InkmarkBuildCode_SetEmptyRefused", listSet(xsetList(&ZT::setHeadsetInkmarkBuildCodeX), {}), commandOk(0x0A19),
     3, {}, ""},
    {"InkmarkBuildCode_Get", listGet(slotList<ZC>(120)), setting(0x0A19, {szt::bytes({0xFF})}), 0,
     {"10 06 00 00 00 02 0A 19"}, "1|FF EE EE EE EE EE EE EE"},
    {"SetId_SetSixteenBitsEach", zc([](ZC& z) { return z.setSetID(1, 2, 3, 0xFFFF); }), commandOk(0x0A1D), 0,
     {"10 0E 00 00 00 05 0A 1D 00 01 00 02 00 03 FF FF"}, ""},
    {"SetId_GetInOrder", setId(true), setting(0x0A1D, {szt::u16(1), szt::u16(2), szt::u16(3), szt::u16(0xFFFF)}), 0,
     {"10 06 00 00 00 02 0A 1D"}, "1,2,3,65535"},
    {"SetId_FourthNotCarried", setId(false), setting(0x0A1D, {szt::u16(1), szt::u16(2), szt::u16(3)}), 1,
     {"10 06 00 00 00 02 0A 1D"}, "77,77,77,77"},
    {"SetId_Exception", setId(false), failSetting(0x0A1D), 1, {"10 06 00 00 00 02 0A 1D"}, "77,77,77,77"},
    {"SetIdWriteMode_Set", slotSet<ZC, bool>(123, true), commandOk(0x0A21), 0, {"10 07 00 00 00 05 0A 21 01"}, ""},
    {"SetIdWriteMode_Get", slotGet<ZC, bool>(124, false), setting(0x0A21, {szt::boolean(true)}), 0,
     {"10 06 00 00 00 02 0A 21"}, "true"},
    {"SetIdWriteMode_NotListed", xget(&ZT::getSetIDWriteModeX), nothing(), 5, {}, "true"},
};
class CatalogueVersionsHeadsetIdentity : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CatalogueVersionsHeadsetIdentity, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CatalogueVersions, CatalogueVersionsHeadsetIdentity, ::testing::ValuesIn(kHeadsetIdentity), caseName);

// --- bootloader, language and component versions -------------------------------------

Call bootloader(long slot) {
    // The slot is a parameter because 126 and 127 are both expected to send the same request and
    // give the same two values. The method type must match both slots.
    return [=](ZT& zt) {
        uint16_t a = 77, b = 77;
        ZC* table = &zt;
        int s = (table->*slots::atIndex<int (ZC::*)(uint16_t*, uint16_t*)>(slot))(&a, &b);
        return Outcome{s, show(a, b)};
    };
}
// One reply of text is split into two numbers. The 77s show that a reply which is too short leaves
// both outputs alone, even when its first four bytes would have been readable.
Call languageVersion() {
    return [](ZT& zt) {
        uint16_t a = 77, b = 77;
        int s = zt.getLanguageVersionX(&a, &b, nullptr);
        return Outcome{s, show(a, b)};
    };
}
// The number is both input and output: it is sent after the id, which makes the request one byte
// longer (07 instead of 06), and is then overwritten by the number in the reply. Asking for 4 and
// being answered 9 shows "9,1,2". On failure it must still be 4, so it is shown along with the two
// versions.
Call component(uint8_t number) {
    return [=](ZT& zt) {
        uint8_t c = number;
        uint16_t a = 77, b = 77;
        int s = static_cast<ZC&>(zt).getComponentVersion(&c, &a, &b);
        return Outcome{s, show(c, a, b)};
    };
}

// The language text is read as two slices of four bytes, and bytes after the eighth are ignored. "
// 1234567" splits into "  12" and "3456", giving 12 and 3456. "-001 +9x" splits into "-001", where
// -1 cut to 16 bits is 65535, and " +9x", which gives 9. A slice without digits is 0 and still a
// success, whereas fewer than eight bytes is a failure with status 1.
const CatalogueCase kVersions[] = {
    {"Bootloader_SetSixteenBitsEach", zc([](ZC& z) { return z.setBootloaderVersion(2, 0x8001); }),
     commandOk(0x0A23), 0, {"10 0A 00 00 00 05 0A 23 00 02 80 01"}, ""},
    {"Bootloader_GetSlot126", bootloader(126), setting(0x0A23, {szt::u16(3), szt::u16(17)}), 0,
     {"10 06 00 00 00 02 0A 23"}, "3,17"},
    {"Bootloader_GetSlot127", bootloader(127), setting(0x0A23, {szt::u16(3), szt::u16(17)}), 0,
     {"10 06 00 00 00 02 0A 23"}, "3,17"},
    {"Bootloader_SecondNotCarried", bootloader(126), setting(0x0A23, {szt::u16(3)}), 1, {"10 06 00 00 00 02 0A 23"},
     "77,77"},
    {"Bootloader_Exception", bootloader(127), failSetting(0x0A23), 1, {"10 06 00 00 00 02 0A 23"}, "77,77"},
    {"Language_TwoTextsAndRestIgnored", languageVersion(), setting(0x1202, {chars("0001020000XY")}), 0,
     {"10 06 00 00 00 02 12 02"}, "1,200"},
    {"Language_LeadingZeros", languageVersion(), setting(0x1202, {chars("01020007")}), 0, {"10 06 00 00 00 02 12 02"},
     "102,7"},
    {"Language_StopsAtNonDigitAndSpaces", languageVersion(), setting(0x1202, {chars("12AB    ")}), 0,
     {"10 06 00 00 00 02 12 02"}, "12,0"},
    // atoi would run on into the second text: each slice ends at its fourth byte.
    {"Language_NoRunIntoTheSecondText", languageVersion(), setting(0x1202, {chars("  1234567")}), 0,
     {"10 06 00 00 00 02 12 02"}, "12,3456"},
    {"Language_SignsCutToSixteenBits", languageVersion(), setting(0x1202, {chars("-001 +9x")}), 0,
     {"10 06 00 00 00 02 12 02"}, "65535,9"},
    {"Language_ZeroByteEndsTheNumber", languageVersion(), setting(0x1202, {szt::bytes({'4', 0, '5', '6', '7', 0, 0, 0})}),
     0, {"10 06 00 00 00 02 12 02"}, "4,7"},
    {"Language_SevenBytesFail", languageVersion(), setting(0x1202, {chars("0001020")}), 1, {"10 06 00 00 00 02 12 02"},
     "77,77"},
    {"Language_EmptyFails", languageVersion(), setting(0x1202, {szt::bytes({})}), 1, {"10 06 00 00 00 02 12 02"},
     "77,77"},
    {"Language_Exception", languageVersion(), failSetting(0x1202), 1, {"10 06 00 00 00 02 12 02"}, "77,77"},
    {"Component_NumberSentAndRepliesWritten", component(4), setting(0x0A27, {szt::u8(4), szt::u16(1), szt::u16(2)}), 0,
     {"10 07 00 00 00 02 0A 27 04"}, "4,1,2"},
    {"Component_ReplyNumberWrittenBack", component(4), setting(0x0A27, {szt::u8(9), szt::u16(1), szt::u16(2)}), 0,
     {"10 07 00 00 00 02 0A 27 04"}, "9,1,2"},
    {"Component_ExceptionKeepsNumber", component(4), failSetting(0x0A27), 1, {"10 07 00 00 00 02 0A 27 04"},
     "4,77,77"},
    {"Component_ThirdNotCarried", component(4), setting(0x0A27, {szt::u8(4), szt::u16(1)}), 1,
     {"10 07 00 00 00 02 0A 27 04"}, "4,77,77"},
};
class CatalogueVersionsRows : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CatalogueVersionsRows, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CatalogueVersions, CatalogueVersionsRows, ::testing::ValuesIn(kVersions), caseName);

// Tests the parsing directly, with no base or request involved, for the inputs that the table rows
// don't reach.
TEST(CatalogueVersionsLanguageText, SlicesAreReadWithinTheirFourBytes) {
    using zt::settings::fourCharNumber;
    // Copies four characters without a terminator, so the parser has to stop by the span's length
    // and not by finding a zero. The literal passed in must have at least four characters.
    auto n = [](const char* s) {
        uint8_t b[4];
        std::memcpy(b, s, 4);
        return fourCharNumber(std::span<const uint8_t, 4>(b));
    };
    EXPECT_EQ(n("0102"), 102);
    EXPECT_EQ(n("9999"), 9999);
    // Tabs and line breaks are skipped in front of the number just as spaces are.
    EXPECT_EQ(n("\t\n 7"), 7);
    // One sign is accepted. The second one is not a digit, so the number ends before it starts and
    // the result is 0.
    EXPECT_EQ(n("+-12"), 0);
    // The negative value wraps to 16 bits: 65536 - 999 = 64537.
    EXPECT_EQ(n("-999"), static_cast<uint16_t>(-999));
    EXPECT_EQ(n("    "), 0);
    // Spaces are skipped only in front. After the first digit a space ends the number, so the 23
    // is not joined to the 1.
    EXPECT_EQ(n("1 23"), 1);
    // Seven bytes are one short of two full slices. The result is then no value at all, not a
    // first number with a missing second.
    EXPECT_FALSE(zt::settings::languageVersion(std::vector<uint8_t>(7, '1')).has_value());
}

// --- log lines of the identity getters --------------------------------------------

struct LogCase {
    // Becomes the last part of the test name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    int (ZT::*getter)(uint8_t*, uint32_t*, ZTTarget);
    // The id that is first given an answer and then made to fail for the same getter.
    uint16_t id;
    // Compared character for character with the function recorded in the log, and used to pick out
    // this getter's lines. A different spelling matches no line at all.
    const char* function;
    // Whole expected text, including the value read. The product id 0x0ABC appears as abc, in
    // lower-case hex without the leading zero, and the bytes appear as characters.
    const char* success;
    // Whole expected text after an exception, with the status written by name.
    const char* failure;
};
// googletest finds this by argument-dependent lookup and prints the name in its messages. Without
// it the struct would be dumped as raw bytes.
inline void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

// The texts are compared exactly, so a change in wording must be made here too. They are not built
// from one pattern: the first row's failure text says "Serial Number" where its success text says
// "Inkmark Serial Number".
const LogCase kLogCases[] = {
    {"InkmarkSerialNumber", &ZT::getInkmarkSerialNumberX, 0x0A01,
     "ZTDeviceSettings::getInkmarkSerialNumberX::<lambda_bb31fb03d3663956bf26f0bec58457e3>::operator ()",
     "Successfully read Inkmark Serial Number for device with PID: abc. Inkmark Serial Number [AB12]",
     "Failed to read Serial Number for device with PID: abc. Error code: DM_RESULT_FAIL"},
    {"InkmarkBuildCode", &ZT::getInkmarkBuildCodeX, 0x0A03,
     "ZTDeviceSettings::getInkmarkBuildCodeX::<lambda_c16443aa44cb9efd53e15b211657f9fe>::operator ()",
     "Successfully read Inkmark Build Code for device with PID: abc. Inkmark Build Code [AB12]",
     "Failed to read Inkmark Build Code for device with PID: abc. Error code: DM_RESULT_FAIL"},
    {"HeadsetMorelSerialNumber", &ZT::getHeadsetMorelSerialNumberX, 0x0A15,
     "ZTDeviceSettings::getHeadsetMorelSerialNumberX::<lambda_ad68201053dd4ae198dd9c7d61c7d4ab>::operator ()",
     "Successfully read Headset Morel Serial Number for device with PID: abc. Headset Morel Serial Number [AB12]",
     "Failed to read Headset Morel Serial Number for device with PID: abc. Error code: DM_RESULT_FAIL"},
    {"HeadsetInkmarkSerialNumber", &ZT::getHeadsetInkmarkSerialNumberX, 0x0A17,
     "ZTDeviceSettings::getHeadsetInkmarkSerialNumberX::<lambda_ebe665d47493b372f9261e8d1206bd18>::operator ()",
     "Successfully read Headset Inkmark Serial Number for device with PID: abc. Headset Inkmark Serial Number [AB12]",
     "Failed to read Headset Inkmark Serial Number for device with PID: abc. Error code: DM_RESULT_FAIL"},
    {"HeadsetInkmarkBuildCode", &ZT::getHeadsetInkmarkBuildCodeX, 0x0A19,
     "ZTDeviceSettings::getHeadsetInkmarkBuildCodeX::<lambda_6a96bddcc7eccf6fd1bff3a9c8ddd463>::operator ()",
     "Successfully read Headset Inkmark Build Code for device with PID: abc. Headset Inkmark Build Code [AB12]",
     "Failed to read Headset Inkmark Build Code for device with PID: abc. Error code: DM_RESULT_FAIL"},
};

class CatalogueVersionsIdentityLogLines : public CatalogueTest, public ::testing::WithParamInterface<LogCase> {
protected:
    // Keeps the order of the log and drops lines from other functions, so whatever set-up logs
    // does not disturb the comparison.
    std::vector<sim::LogLine> linesOf(const char* function) const {
        std::vector<sim::LogLine> out;
        for (const auto& l : log.lines())
            if (l.function == function) out.push_back(l);
        return out;
    }
};

// Reads twice through one object, first with an answer and then with an exception, and expects
// exactly one line for each in that order.
TEST_P(CatalogueVersionsIdentityLogLines, SuccessThenFailure) {
    const LogCase& c = GetParam();
    // The log texts show this id, so it has to match the "PID: abc" in the table.
    rig.device->productId = 0x0ABC;
    rig.base.root().setSetting(c.id, {chars("AB12")});
    rig.initWithMetadata();
    uint8_t buffer[8];
    uint32_t count = sizeof buffer;
    ASSERT_EQ((rig.settings.get()->*c.getter)(buffer, &count, nullptr), 0);
    // Replaces the answer after initialisation. The id therefore stays listed, and the second read
    // fails with 1 from the base's exception, not with 5.
    rig.base.root().failSetting(c.id);
    // The first read left 4 here, the length of AB12. Resetting it gives the second read the full
    // capacity again.
    count = sizeof buffer;
    ASSERT_EQ((rig.settings.get()->*c.getter)(buffer, &count, nullptr), 1);
    EXPECT_EQ(linesOf(c.function),
              (std::vector<sim::LogLine>{{4, c.success, c.function, "<>"}, {2, c.failure, c.function, "<>"}}))
        << log.dump();
}
INSTANTIATE_TEST_SUITE_P(CatalogueVersions, CatalogueVersionsIdentityLogLines, ::testing::ValuesIn(kLogCases),
                         [](const ::testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// --- a connected headset -----------------------------------------------------------

// Reads go to the headset and log the host device's product id; the byte-list
// writes go to the base whatever the target.
TEST_F(CatalogueVersions, HeadsetReadsAddressTheTargetWritesTheBase) {
    rig.device->productId = 0x0ABC;
    // The three write commands are set up on the base and not on the headset, since that is where
    // the writes must arrive.
    rig.base.root().setCommand(0x0A15);
    rig.base.root().setCommand(0x0A17);
    rig.base.root().setCommand(0x0A19);
    rig.initWithMetadata();
    // The first route byte, 0x21, is what tells the headset's requests from the base's in the
    // expected bytes below.
    const szt::Route headset{0x21, 0, 0, 0};
    rig.base.node(headset).setSetting(0x0A17, {chars("HS1")});
    rig.base.node(headset).setSetting(0x0A23, {szt::u16(4), szt::u16(5)});
    DeviceMetadata md;
    // Lists just the two ids that are read from the headset. The Morel and build code ids are left
    // out, yet their writes below succeed, because they go to the base despite the target.
    md.settings = {0x0A17, 0x0A23};
    auto t = target(address({0x21, 0, 0, 0}), md);
    uint8_t buffer[8];
    uint32_t count = sizeof buffer;
    EXPECT_EQ(rig.settings->getHeadsetInkmarkSerialNumberX(buffer, &count, t), 0);
    EXPECT_EQ(count, 3u);
    uint16_t a = 0, b = 0;
    EXPECT_EQ(rig.settings->getBootloaderVersionX(&a, &b, t), 0);
    EXPECT_EQ(show(a, b), "4,5");
    const uint8_t serial[] = {7};
    // A named variable, as these setters take the count by reference to const uint32_t.
    const uint32_t one = 1;
    EXPECT_EQ(rig.settings->setHeadsetMorelSerialNumberX(serial, one, t), 0);
    EXPECT_EQ(rig.settings->setHeadsetInkmarkSerialNumberX(serial, one, t), 0);
    EXPECT_EQ(rig.settings->setHeadsetInkmarkBuildCodeX(serial, one, t), 0);
    // The two reads carry 21 in the third byte and the three writes carry 00 there, although the
    // same target was passed to all five calls. The comparison also fixes the order and rules out
    // further requests.
    EXPECT_EQ(requests(), (std::vector<std::string>{"10 06 21 00 00 02 0A 17", "10 06 21 00 00 02 0A 23",
                                                    "10 09 00 00 00 05 0A 15 00 01 07",
                                                    "10 09 00 00 00 05 0A 17 00 01 07",
                                                    "10 09 00 00 00 05 0A 19 00 01 07"}));
    // The text still shows abc, the id of the device set at the top, though the serial number HS1
    // came from the headset. The count of one also rules out a repeated line.
    EXPECT_EQ(log.countMatching(
                  4, "Successfully read Headset Inkmark Serial Number for device with PID: abc. Headset Inkmark Serial "
                     "Number [HS1]",
                  "ZTDeviceSettings::getHeadsetInkmarkSerialNumberX::<lambda_ebe665d47493b372f9261e8d1206bd18>::"
                  "operator ()"),
              1u);
}

// --- what one request can carry ------------------------------------------------------

// A list of 4087 bytes fills the 12-bit length exactly; one more is refused
// before anything is built.
TEST_F(CatalogueVersions, ByteListWritesBeyondOneRequestAreRefused) {
    // With commands registered for all five ids, a refusal below must come from the length and not
    // from an id the base doesn't know.
    for (uint16_t id : {0x0A01, 0x0A03, 0x0A15, 0x0A17, 0x0A19}) rig.base.root().setCommand(id);
    rig.initWithMetadata();
    // One vector serves both sizes: 4088 bytes for the refused calls, and its first 4087 for those
    // that fit.
    std::vector<uint8_t> bytes(4088, 0x5A);
    uint32_t over = 4088, fits = 4087;
    EXPECT_EQ(rig.settings->setInkmarkSerialNumber(bytes.data(), over), 3);
    EXPECT_EQ(rig.settings->setInkmarkBuildCode(bytes.data(), over), 3);
    EXPECT_EQ(rig.settings->setHeadsetMorelSerialNumberX(bytes.data(), over, nullptr), 3);
    EXPECT_EQ(rig.settings->setHeadsetInkmarkSerialNumberX(bytes.data(), over, nullptr), 3);
    EXPECT_EQ(rig.settings->setHeadsetInkmarkBuildCodeX(bytes.data(), over, nullptr), 3);
    // Status 3 alone would not show that nothing went out, so the request list is checked before
    // the calls that fit add to it.
    EXPECT_TRUE(rig.base.requests().empty());
    // The longest list that fits is tried once through a setter without a target and once through
    // one with a target.
    EXPECT_EQ(rig.settings->setInkmarkSerialNumber(bytes.data(), fits), 0);
    EXPECT_EQ(rig.settings->setHeadsetMorelSerialNumberX(bytes.data(), fits, nullptr), 0);
    const auto sent = rig.base.requests();
    ASSERT_EQ(sent.size(), 2u);
    // The length field counts 4 bytes of route and type, 2 of id, 2 of list count and 4087 of
    // data, which is 4095 or 0xFFF, the most 12 bits can hold. The 2 bytes in front that hold the
    // length are not counted in it.
    for (const auto& r : sent) EXPECT_EQ(r.bytes.size(), 2u + 4095u);
}

}  // namespace

}  // namespace zt_catalogue_versions_test
