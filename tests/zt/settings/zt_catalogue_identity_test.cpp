// Identity, diagnostics, usage dates and user storage of the settings
// catalogue, through the simulated base: (accessor, argument, what the base
// answers) -> (status, request bytes, output); the Morel lines, the indirect
// event record's bytes and setData's hand-over apart.
#include <cstring>

#include "catalogue_cases.h"
#include "support/events_test_support.h"
#include "zt/session/device_settings.h"

namespace zt_catalogue_identity_test {

using namespace cattest;
namespace szt = sim::zt;

namespace {

using ZC = IZTCommands;

// "status length:buffer" of a 16-byte buffer at 0xEE.
Call guid(uint32_t length, bool withBuffer = true) {
    return [=](ZT& zt) {
        uint8_t buffer[16];
        // The 0xEE fill makes untouched bytes visible. A failed read must show sixteen EE, and a
        // two-byte answer must show 01 02 followed by fourteen EE.
        std::memset(buffer, 0xEE, sizeof buffer);
        // The length goes in as the room offered and comes back as the bytes copied. The captured
        // value is const inside the lambda, so the call needs a local copy it can write to. On a
        // refusal the rows expect the old number back, such as 8 for a buffer offered as eight
        // bytes.
        uint32_t n = length;
        int s = static_cast<ZC&>(zt).getMorelGUID(withBuffer ? buffer : nullptr, &n);
        // The whole buffer is printed, not just the first n bytes, so a write past the reported
        // length would show up in the output.
        return Outcome{s, show(n) + ":" + toHex(std::vector<uint8_t>(buffer, buffer + 16))};
    };
}
// The length is passed apart from the vector so that a row can make the two disagree: {1, 2} with
// length 0 must send an empty list, and a null pointer with length 4 must be refused with 3 before
// a request is made. The bytes are captured by value because the rows outlive the expression that
// builds them.
Call setGuid(std::vector<uint8_t> bytes, uint32_t length, bool withBytes = true) {
    return [=](ZT& zt) {
        return Outcome{static_cast<ZC&>(zt).setMorelGUID(withBytes ? bytes.data() : nullptr, length), ""};
    };
}
Call tombstone() {
    return [](ZT& zt) {
        // One EE byte stands for old content. A successful read must replace it, not append to it,
        // so the row expects 09 08 07 without a leading EE, and an exception must leave EE alone.
        std::vector<uint8_t> kept{0xEE};
        int s = static_cast<ZC&>(zt).getTombstone(kept);
        return Outcome{s, toHex(kept)};
    };
}
using DateGetter = int (ZC::*)(uint16_t*, uint16_t*, uint32_t*);
using DateSetter = int (ZC::*)(uint16_t, uint16_t, uint32_t);
// Serves the three date getters through a member pointer. Each output starts at 77, so an answer
// that lacks its third value has to show 77,77,77: the getter may not hand out the first two
// values and then fail.
Call date(DateGetter f) {
    return [=](ZT& zt) {
        uint16_t a = 77, b = 77;
        uint32_t c = 77;
        int s = (static_cast<ZC&>(zt).*f)(&a, &b, &c);
        return Outcome{s, show(a, b, c)};
    };
}
// The three values go out big-endian in argument order. For 2021, 7, 86400 that is 07 E5, 00 07
// and 00 01 51 80, eight bytes after the identifier.
Call setDate(DateSetter f, uint16_t a, uint16_t b, uint32_t c) {
    return [=](ZT& zt) { return Outcome{(static_cast<ZC&>(zt).*f)(a, b, c), ""}; };
}
// Same scheme as guid with an eight-byte buffer. Rows must not pass a length above 8, since the
// callee may fill as many bytes as it is told there is room for.
Call storage(uint32_t length, bool withBuffer = true) {
    return [=](ZT& zt) {
        uint8_t buffer[8];
        std::memset(buffer, 0xEE, sizeof buffer);
        uint32_t n = length;
        int s = static_cast<ZC&>(zt).getUserDefinedStorage(withBuffer ? buffer : nullptr, &n);
        return Outcome{s, show(n) + ":" + toHex(std::vector<uint8_t>(buffer, buffer + 8))};
    };
}
// Here an empty write is refused, unlike in setGuid: both a zero length and a null pointer give 3
// and no request.
Call setStorage(std::vector<uint8_t> bytes, uint32_t length, bool withBytes = true) {
    return [=](ZT& zt) {
        return Outcome{static_cast<ZC&>(zt).setUserDefinedStorage(withBytes ? bytes.data() : nullptr, length), ""};
    };
}

// The zero in fifth place matters to two kinds of test: the copy rows show that it and the bytes
// behind it are delivered, and the log test shows that the text ends in front of it.
std::vector<szt::Element> sixteen() {
    return {szt::bytes({'G', 'U', 'I', 'D', 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})};
}
// In a request the low twelve bits of the first two bytes count the bytes that follow, here 6. The
// sixth byte is 02 in the reads and 05 in the writes of this table, and the identifier follows it,
// high byte first.
const char* kGetGuid = "10 06 00 00 00 02 0A 1E";
const char* kAllEE = "EE EE EE EE EE EE EE EE EE EE EE EE EE EE EE EE";

// The columns are test name, call, scripted answer, expected status, expected requests and
// expected output. An empty request list means the call must be refused before anything is sent. A
// null buffer is caught that early, whereas a short one is noticed once the answer has arrived, so
// Guid_LengthEightOfSixteenIsTwo still expects its request. Both give 2.
const CatalogueCase kIdentity[] = {
    {"USBPID_Value", slotGet<ZC, uint16_t>(35), setting(0x0A02, {szt::u16(0xFEDC)}), 0, {"10 06 00 00 00 02 0A 02"},
     "65244"},
    {"USBPIDX_Exception", xget(&ZT::getUSBPIDX), failSetting(0x0A02), 1, {"10 06 00 00 00 02 0A 02"}, "77"},
    {"USBPIDX_NotCarried", xget(&ZT::getUSBPIDX), setting(0x0A02, {}), 1, {"10 06 00 00 00 02 0A 02"}, "77"},
    {"Guid_LengthEightOfSixteenIsTwo", guid(8), setting(0x0A1E, sixteen()), 2, {kGetGuid}, std::string("8:") + kAllEE},
    {"Guid_SixteenCopied", guid(16), setting(0x0A1E, sixteen()), 0, {kGetGuid},
     "16:47 55 49 44 00 05 06 07 08 09 0A 0B 0C 0D 0E 0F"},
    {"Guid_LongerBufferKeepsTheRest", guid(16), setting(0x0A1E, {szt::bytes({1, 2})}), 0, {kGetGuid},
     "2:01 02 EE EE EE EE EE EE EE EE EE EE EE EE EE EE"},
    {"Guid_NullBufferSendsNothing", guid(16, false), setting(0x0A1E, sixteen()), 2, {}, std::string("16:") + kAllEE},
    {"Guid_Exception", guid(16), failSetting(0x0A1E), 1, {kGetGuid}, std::string("16:") + kAllEE},
    {"Guid_ListNotCarried", guid(16), setting(0x0A1E, {}), 1, {kGetGuid}, std::string("16:") + kAllEE},
    {"SetGuid_LengthZeroSendsAnEmptyList", setGuid({1, 2}, 0), commandOk(0x0A1E), 0,
     {"10 08 00 00 00 05 0A 1E 00 00"}, ""},
    {"SetGuid_NoBytesNoLengthIsEmpty", setGuid({}, 0, false), commandOk(0x0A1E), 0, {"10 08 00 00 00 05 0A 1E 00 00"},
     ""},
    {"SetGuid_Bytes", setGuid({0xA1, 0xB2, 0xC3}, 3), commandOk(0x0A1E), 0,
     {"10 0B 00 00 00 05 0A 1E 00 03 A1 B2 C3"}, ""},
    {"SetGuid_NullBytesWithLengthIsThree", setGuid({}, 4, false), commandOk(0x0A1E), 3, {}, ""},
    {"Tombstone_ReplacesTheVector", tombstone(), setting(0x0A38, {szt::bytes({9, 8, 7})}), 0,
     {"10 06 00 00 00 02 0A 38"}, "09 08 07"},
    {"Tombstone_ExceptionKeepsIt", tombstone(), failSetting(0x0A38), 1, {"10 06 00 00 00 02 0A 38"}, "EE"},
    {"ClearTombstone", zc([](ZC& z) { return z.clearTombstone(); }), commandOk(0x0A3A), 0, {"10 06 00 00 00 05 0A 3A"},
     ""},
    {"TestInterface_On", slotSet<ZC, bool>(33, true), commandOk(0x1000), 0, {"10 07 00 00 00 05 10 00 01"}, ""},
    {"FirstDateUsed", date(&ZC::getFirstDateUsed), setting(0x0A07, {szt::u16(2021), szt::u16(7), szt::u32(86400)}), 0,
     {"10 06 00 00 00 02 0A 07"}, "2021,7,86400"},
    {"FirstDateUsed_ThirdNotCarried", date(&ZC::getFirstDateUsed), setting(0x0A07, {szt::u16(2021), szt::u16(7)}), 1,
     {"10 06 00 00 00 02 0A 07"}, "77,77,77"},
    {"SetFirstDateUsed", setDate(&ZC::setFirstDateUsed, 2021, 7, 86400), commandOk(0x0A07), 0,
     {"10 0E 00 00 00 05 0A 07 07 E5 00 07 00 01 51 80"}, ""},
    {"LastDateUsed", date(&ZC::getLastDateUsed), setting(0x0A09, {szt::u16(1), szt::u16(0xFFFF), szt::u32(0xFFFFFFFF)}),
     0, {"10 06 00 00 00 02 0A 09"}, "1,65535,4294967295"},
    {"LastDateUsed_Exception", date(&ZC::getLastDateUsed), failSetting(0x0A09), 1, {"10 06 00 00 00 02 0A 09"},
     "77,77,77"},
    {"SetLastDateUsed", setDate(&ZC::setLastDateUsed, 0, 1, 2), commandOk(0x0A09), 0,
     {"10 0E 00 00 00 05 0A 09 00 00 00 01 00 00 00 02"}, ""},
    {"LastDateConnected", date(&ZC::getLastDateConnected), setting(0x0A0B, {szt::u16(3), szt::u16(4), szt::u32(5)}), 0,
     {"10 06 00 00 00 02 0A 0B"}, "3,4,5"},
    {"SetLastDateConnected", setDate(&ZC::setLastDateConnected, 0x0102, 0x0304, 0x05060708), commandOk(0x0A0B), 0,
     {"10 0E 00 00 00 05 0A 0B 01 02 03 04 05 06 07 08"}, ""},
    {"Storage_Copied", storage(8), setting(0x0A0F, {szt::bytes({1, 2, 3, 4})}), 0, {"10 06 00 00 00 02 0A 0F"},
     "4:01 02 03 04 EE EE EE EE"},
    {"Storage_LengthSmallerIsTwo", storage(3), setting(0x0A0F, {szt::bytes({1, 2, 3, 4})}), 2,
     {"10 06 00 00 00 02 0A 0F"}, "3:EE EE EE EE EE EE EE EE"},
    {"Storage_NullBufferIsTwo", storage(8, false), setting(0x0A0F, {szt::bytes({1})}), 2, {},
     "8:EE EE EE EE EE EE EE EE"},
    {"Storage_Exception", storage(8), failSetting(0x0A0F), 1, {"10 06 00 00 00 02 0A 0F"},
     "8:EE EE EE EE EE EE EE EE"},
    {"SetStorage_Bytes", setStorage({0xAA, 0xBB}, 2), commandOk(0x0A0F), 0, {"10 0A 00 00 00 05 0A 0F 00 02 AA BB"},
     ""},
    {"SetStorage_LengthZeroIsThree", setStorage({0xAA}, 0), commandOk(0x0A0F), 3, {}, ""},
    {"SetStorage_NullBytesIsThree", setStorage({}, 2, false), commandOk(0x0A0F), 3, {}, ""},
    {"SetStorage_CommandException", setStorage({1}, 1), failCommand(0x0A0F), 1, {"10 09 00 00 00 05 0A 0F 00 01 01"},
     ""},
};
class CatalogueIdentityRows : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
TEST_P(CatalogueIdentityRows, StatusWireAndOutput) { run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(CatalogueIdentity, CatalogueIdentityRows, ::testing::ValuesIn(kIdentity), caseName);

// --- the Morel lines -------------------------------------------------------------------

constexpr const char* kMorelFunction =
    "ZTDeviceSettings::getMorelGUIDX::<lambda_3aecf394b025d24243368e2e1b4f08f0>::operator ()";

class CatalogueIdentityMorelLines : public CatalogueTest {
protected:
    // Compares the full name of the lambda, so the entry line logged under plain getMorelGUIDX is
    // left out. The order of the log is kept, which lets the tests compare the whole vector and so
    // also catch a second line.
    std::vector<sim::LogLine> morelLines() const {
        std::vector<sim::LogLine> out;
        for (const auto& l : log.lines())
            if (l.function == kMorelFunction) out.push_back(l);
        return out;
    }
};

// The text stops at the first zero byte; the id is the host device's, also for a connected device.
TEST_F(CatalogueIdentityMorelLines, SuccessLogsTheTextUpToTheFirstZero) {
    rig.device->productId = 0x0ABC;
    rig.initWithMetadata();
    // The node can be scripted after the initialisation because its list of settings is handed
    // over with the target in md. The tests that use the root script it before initWithMetadata.
    rig.base.node({0x21, 0, 0, 0}).setSetting(0x0A1E, sixteen());
    DeviceMetadata md;
    md.settings = {0x0A1E};
    uint8_t buffer[16];
    uint32_t length = 16;
    ASSERT_EQ(rig.settings->getMorelGUIDX(buffer, &length, target(address({0x21, 0, 0, 0}), md)), 0);
    // Product id 0x0ABC is printed as abc, in lower case and without the leading zero. Of the
    // sixteen bytes just 47 55 49 44 reach the text.
    EXPECT_EQ(morelLines(), (std::vector<sim::LogLine>{
                                {4, "Successfully read Morel Serial Number for device with PID: abc. Morel Serial Number [GUID]",
                                 kMorelFunction, "<>"}}));
    EXPECT_EQ(log.countMatching(6, "entry", "ZTDeviceSettings::getMorelGUIDX"), 1u);
}

TEST_F(CatalogueIdentityMorelLines, FailureLogsTheStatusName) {
    rig.device->productId = 0x0ABC;
    // The scripted exception becomes status 1, which the line below spells as DM_RESULT_FAIL. The
    // line carries level 2 where the success line carries 4.
    rig.base.root().failSetting(0x0A1E);
    rig.initWithMetadata();
    uint8_t buffer[16];
    uint32_t length = 16;
    ASSERT_EQ(rig.settings->getMorelGUIDX(buffer, &length, nullptr), 1);
    EXPECT_EQ(morelLines(),
              (std::vector<sim::LogLine>{
                  {2, "Failed to read Morel Serial Number for device with PID: abc. Error code: DM_RESULT_FAIL",
                   kMorelFunction, "<>"}}));
}

// Status 2 is neither logged as a success nor as a failure. The length stays at the 8 passed in,
// so the caller isn't told that sixteen bytes were needed.
TEST_F(CatalogueIdentityMorelLines, TooSmallLogsNothing) {
    rig.base.root().setSetting(0x0A1E, sixteen());
    rig.initWithMetadata();
    uint8_t buffer[16];
    uint32_t length = 8;
    ASSERT_EQ(rig.settings->getMorelGUIDX(buffer, &length, nullptr), 2);
    EXPECT_EQ(length, 8u);
    EXPECT_TRUE(morelLines().empty());
}

// --- one request's worth --------------------------------------------------------------

using CatalogueIdentity = CatalogueTest;

// The limit follows from the twelve-bit length field: 6 bytes up to the identifier, 2 for the list
// length and 4087 of data make 4095, or 0xFFF. With 4088 the sum is 4096, which no longer fits,
// hence status 3.
TEST_F(CatalogueIdentity, GuidAndStorageLongestListGoesOutOneMoreIsRefused) {
    rig.base.root().setCommand(0x0A1E);
    rig.base.root().setCommand(0x0A0F);
    rig.initWithMetadata();
    std::vector<uint8_t> bytes(4088, 0x5A);
    ZC& zc = *rig.settings;
    EXPECT_EQ(zc.setMorelGUID(bytes.data(), 4088), 3);
    EXPECT_EQ(zc.setUserDefinedStorage(bytes.data(), 4088), 3);
    // A length far beyond the bytes is refused without reading them.
    EXPECT_EQ(zc.setMorelGUID(bytes.data(), UINT32_MAX), 3);
    // This has to come before the two accepted calls. It shows that the refusals sent nothing, and
    // it makes the count of two further down belong to the accepted calls alone.
    EXPECT_TRUE(requests().empty());
    ASSERT_EQ(zc.setMorelGUID(bytes.data(), 4087), 0);
    ASSERT_EQ(zc.setUserDefinedStorage(bytes.data(), 4087), 0);
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    // Twelve bytes in hex with single spaces take 35 characters: the header, the identifier, the
    // list length 0F F7 (4087) and the first two data bytes.
    EXPECT_EQ(sent[0].substr(0, 35), "1F FF 00 00 00 05 0A 1E 0F F7 5A 5A");
    EXPECT_EQ(sent[1].substr(0, 35), "1F FF 00 00 00 05 0A 0F 0F F7 5A 5A");
}

// --- the indirect event record ------------------------------------------------------------

IndirectEventSimulationRecord simulationRecord(uint16_t firstCount, uint16_t secondCount) {
    IndirectEventSimulationRecord r{};
    // The four bytes of each value differ, so the output tells which one was taken: 44, 88 and CC
    // are the low bytes.
    r.values[0] = 0x11223344;
    r.values[1] = 0x55667788;
    r.values[2] = 0x99AABBCC;
    r.bytes[0] = 0xD1;
    r.bytes[1] = 0xD2;
    for (uint16_t i = 0; i < 100; ++i) {
        // Entry 1 is 0x0201 and the last entry 0x6463, so all of them fit 16 bits. As the two
        // bytes of an entry differ, swapped byte order would show.
        r.firstList[i] = static_cast<uint16_t>(0x0100 * (i + 1) + i);  // high byte i + 1, low byte i
        // The high byte is A0 for the whole list and must not appear in the request, where an
        // entry is one byte wide.
        r.secondList[i] = static_cast<uint16_t>(0xA000 + i);
    }
    r.firstCount = firstCount;
    r.secondCount = secondCount;
    r.finalValue = 0xCAFEF00D;
    return r;
}

// Low bytes of the 32-bit values and of the second list; the counts and the
// first list little-endian; all 100 entries whatever the counts.
TEST_F(CatalogueIdentity, IndirectEventRecordGoesOutAsItsThreeHundredTenBytes) {
    rig.base.root().setCommand(0x1004);
    rig.initWithMetadata();
    const auto record = simulationRecord(2, 3);
    ASSERT_EQ(static_cast<ZC&>(*rig.settings).setIndirectEventSimulation(0xBEEF, &record), 0);
    // The length field is 0x140, or 320: 6 bytes up to the identifier, 2 for the argument BE EF, 2
    // for the record size 01 36 (310) and the 310 bytes themselves.
    std::vector<uint8_t> expected = {0x11, 0x40, 0, 0, 0, 0x05, 0x10, 0x04, 0xBE, 0xEF, 0x01, 0x36};
    // The low bytes of the three values, the two single bytes, then the first count of 2 as 02 00.
    for (uint8_t b : {0x44, 0x88, 0xCC, 0xD1, 0xD2, 0x02, 0x00}) expected.push_back(b);
    for (int i = 0; i < 100; ++i) {
        expected.push_back(static_cast<uint8_t>(i));
        expected.push_back(static_cast<uint8_t>(i + 1));
    }
    expected.push_back(0x03);
    expected.push_back(0x00);
    for (int i = 0; i < 100; ++i) expected.push_back(static_cast<uint8_t>(i));
    expected.push_back(0x0D);
    // Guards the expectation itself before it is compared: 7 bytes at the front, 200 for the first
    // list, 2 for the second count, 100 for the second list and 1 for the final value make 310.
    ASSERT_EQ(expected.size(), 12u + 310u);
    EXPECT_EQ(requests(), (std::vector<std::string>{toHex(expected)}));
}

TEST_F(CatalogueIdentity, IndirectEventCountAboveOneHundredIsRefused) {
    rig.base.root().setCommand(0x1004);
    rig.initWithMetadata();
    ZC& zc = *rig.settings;
    // Each count is tried at 101 with the other at 0, so a check that looked at one of them alone
    // would fail here. The accepted call with 100 and 100 below shows that the limit is inclusive.
    auto record = simulationRecord(101, 0);
    EXPECT_EQ(zc.setIndirectEventSimulation(1, &record), 3);
    record = simulationRecord(0, 101);
    EXPECT_EQ(zc.setIndirectEventSimulation(1, &record), 3);
    EXPECT_EQ(zc.setIndirectEventSimulation(1, nullptr), 3);
    EXPECT_TRUE(requests().empty());
    record = simulationRecord(100, 100);
    EXPECT_EQ(zc.setIndirectEventSimulation(1, &record), 0);
    EXPECT_EQ(requests().size(), 1u);
}

// --- setData --------------------------------------------------------------------------

// A host device that hands out no host command: 1, and nothing reaches the host as an exception.
TEST_F(CatalogueIdentity, SetDataWithoutAHostCommandFails) {
    rig.initWithMetadata();
    const uint8_t bytes[2] = {1, 0};
    IDeviceSettings& table = *rig.settings;
    EXPECT_EQ(table.setData(2, bytes, 2), 1);
    // Looks for the function name under which a caught exception would be logged, so the status of
    // 1 has to come from an ordinary check.
    for (const auto& l : log.lines()) EXPECT_NE(l.function, "DM_xcptnet") << l.message;
}

TEST_F(CatalogueIdentity, SetDataWithoutTheSettingsInterfaceFails) {
    events_test::ForeignHostCommand command;  // no interface query
    rig.device->hostCommand = &command;
    rig.initWithMetadata();
    IDeviceSettings& table = *rig.settings;
    // EXPECT rather than ASSERT, so that a failure here still reaches the line that clears the
    // pointer.
    EXPECT_EQ(table.setData(2, nullptr, 0), 1);
    // The command lives on this function's stack while the rig belongs to the fixture and is torn
    // down later. Without the reset the device would hold a dangling pointer during teardown.
    rig.device->hostCommand = nullptr;
}

}  // namespace

}  // namespace zt_catalogue_identity_test
