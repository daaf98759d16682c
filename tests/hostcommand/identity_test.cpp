/*
 * Pins how HostIdentity keeps the texts and codes a host sets and reads back, and when it reports
 * a VOIP call to the device. The text slots share one parameterized suite that reaches each getter
 * and setter through member pointers; the other values have tests of their own. Each test starts
 * with a fresh identity built on a HidUsage with no device attached, so a test that expects an
 * output report must attach one first. A log recorder in the fixture captures the trace and error
 * lines that some tests compare.
 */
#include <gtest/gtest.h>

#include <functional>
#include "support/wait.h"
#include <thread>

#include "hostcommand/identity.h"
#include "sim/host/recording_log.h"
#include "sim/host/vendor_usages.h"

namespace identity_test {

using namespace sim;
using dm::HidUsage;
using dm::HostIdentity;

namespace {
using Getter = int (HostIdentity::*)(DMChar*, unsigned*);
using Setter = void (HostIdentity::*)(const DMChar*);

// One text with its accessor pair; initial is what the getter gives before anything was set, which
// is "0" for some texts and empty for others.
struct TextSlot {
    const char* name;
    Getter get;
    Setter set;
    const char* initial;
};
void PrintTo(const TextSlot& t, std::ostream* os) { *os << t.name; }

// The names serve twice, as test name suffixes and as part of the traced function names, so
// renaming a row breaks TracedUnderItsQualifiedName.
const TextSlot kTexts[] = {
    {"Base", &HostIdentity::getBaseVersion, &HostIdentity::setBaseVersion, ""},
    {"Remote", &HostIdentity::getRemoteVersion, &HostIdentity::setRemoteVersion, "0"},
    {"PIC", &HostIdentity::getPICVersion, &HostIdentity::setPICVersion, ""},
    {"BTFW", &HostIdentity::getBTFWVersion, &HostIdentity::setBTFWVersion, "0"},
    {"VoicePromptLanguage", &HostIdentity::getVoicePromptLanguage, &HostIdentity::setVoicePromptLanguage, ""},
    {"VoicePromptVersion", &HostIdentity::getVoicePromptVersion, &HostIdentity::setVoicePromptVersion, ""},
};

// Member order matters: identity is built from hid and so must follow it, and log comes first so
// that it is there before both.
struct IdentityTest : ::testing::Test {
    RecordingLog log;
    HidUsage hid;
    HostIdentity identity{hid};
};

class IdentityTextTest : public IdentityTest, public ::testing::WithParamInterface<TextSlot> {};
}  // namespace

// The count goes in as the buffer's capacity in characters and comes back as the length with the
// terminator: 8 becomes 2 for "0" and 1 for an empty text.
TEST_P(IdentityTextTest, FreshValueAndCount) {
    // Filled with x so that an empty initial text passes only if the getter really writes a
    // terminator.
    DMChar buffer[8] = {'x', 'x', 'x'};
    unsigned count = 8;
    EXPECT_EQ((identity.*GetParam().get)(buffer, &count), 0);
    EXPECT_EQ(narrow(buffer), GetParam().initial);
    EXPECT_EQ(count, std::string(GetParam().initial).size() + 1);
}

// "1.2.3" takes five characters and a terminator, so a count of 5 is refused with 3 and a count of
// 6 is just enough. A refusal changes neither the count nor the buffer.
TEST_P(IdentityTextTest, TooSmallOrMissingBufferIsIllegalAndLeavesTheCount) {
    WString text = wide("1.2.3");
    (identity.*GetParam().set)(text.c_str());
    DMChar buffer[8] = {'x', 0};
    unsigned count = 5;
    EXPECT_EQ((identity.*GetParam().get)(buffer, &count), 3);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(buffer[0], 'x');
    count = 6;
    EXPECT_EQ((identity.*GetParam().get)(buffer, &count), 0);
    EXPECT_EQ(narrow(buffer), "1.2.3");
    EXPECT_EQ(count, 6u);
    EXPECT_EQ((identity.*GetParam().get)(nullptr, &count), 3);
    EXPECT_EQ((identity.*GetParam().get)(buffer, nullptr), 3);
}

// A null text is ignored and does not clear the slot: "7" is still there afterwards.
TEST_P(IdentityTextTest, NullTextKeepsThePreviousOne) {
    WString text = wide("7");
    (identity.*GetParam().set)(text.c_str());
    (identity.*GetParam().set)(nullptr);
    DMChar buffer[4];
    unsigned count = 4;
    ASSERT_EQ((identity.*GetParam().get)(buffer, &count), 0);
    EXPECT_EQ(narrow(buffer), "7");
}

// Calls on HostIdentity are traced under BaseHostCommand2. The names are rebuilt from the row:
// "Base" becomes getBaseVersion, while the voice prompt rows already hold the full ending.
TEST_P(IdentityTextTest, TracedUnderItsQualifiedName) {
    DMChar buffer[4];
    unsigned count = 4;
    (identity.*GetParam().get)(buffer, &count);
    (identity.*GetParam().set)(nullptr);
    std::string name = GetParam().name;
    std::string getter = "BaseHostCommand2::get" + name, setter = "BaseHostCommand2::set" + name;
    if (name == "Base" || name == "Remote" || name == "PIC" || name == "BTFW") {
        getter += "Version";
        setter += "Version";
    }
    // The whole log is compared, so one more line from a getter or setter fails this test. Entry
    // is logged at level 6 and exit at level 5, for the null text as well.
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{6, "entry", getter, "<>"},
                                                 {5, "exit ", getter, "<>"},
                                                 {6, "entry", setter, "<>"},
                                                 {5, "exit ", setter, "<>"}}));
}

INSTANTIATE_TEST_SUITE_P(IdentityTexts, IdentityTextTest, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// The 1000 characters are cut on storing, to one less than kHostTextCapacity.
TEST_F(IdentityTest, UnterminatedHostTextIsCut) {
    WString text(1000, 'a');  // a host text far beyond any version text
    identity.setBaseVersion(text.c_str());
    EXPECT_EQ(identity.text(dm::IdentityText::Base).size(), dm::kHostTextCapacity - 1);
}

// The clear count works as a generation number. A reader takes it before it fetches the version
// and passes it to the store, which drops the text if a clear has come in between.
TEST_F(IdentityTest, VersionGetterCopiesAndTuningCache) {
    WString text = wide("PIC 12");
    identity.setPICVersion(text.c_str());
    EXPECT_EQ(narrow(identity.text(dm::IdentityText::PIC)), "PIC 12");
    EXPECT_EQ(narrow(identity.text(dm::IdentityText::Remote)), "0");
    EXPECT_TRUE(identity.text(dm::IdentityText::TuningFile).empty());
    identity.storeTuningFileVersion(wide("3.1"), identity.tuningFileClears());
    EXPECT_EQ(narrow(identity.text(dm::IdentityText::TuningFile)), "3.1");
    // A version read across a clear of the host's is stale: not stored.
    const uint64_t before = identity.tuningFileClears();
    identity.clearTuningFileVersion();
    EXPECT_TRUE(identity.text(dm::IdentityText::TuningFile).empty());
    identity.storeTuningFileVersion(wide("3.2"), before);
    EXPECT_TRUE(identity.text(dm::IdentityText::TuningFile).empty());
    WString host = wide("4.0");
    // The host's own value needs no clear count and is taken at once, even after a clear.
    identity.setTuningFileVersion(host.c_str());
    EXPECT_EQ(narrow(identity.text(dm::IdentityText::TuningFile)), "4.0");
}

// Bit three has the value 8, so 12 (8 + 4) is exclusive and 16 is not; -1 has all bits set and
// counts as exclusive.
TEST_F(IdentityTest, ExclusiveIsBitThreeOfTheRegisteredCommand) {
    for (auto [command, exclusive] : std::vector<std::pair<int, bool>>{
             {0, false}, {1, false}, {8, true}, {12, true}, {16, false}, {-1, true}, {7, false}}) {
        identity.setRegisteredCommand(command);
        EXPECT_EQ(identity.isExclusive(), exclusive) << command;
    }
}

// 255 stands for no key. A successful read consumes the cached key, so 5 is followed by 255, while
// a null pointer is refused with 3 and consumes nothing.
TEST_F(IdentityTest, DialedKeyIsHandedOutOnce) {
    int key = 0;
    EXPECT_EQ(identity.retrieveDialedKey(&key), 0);
    EXPECT_EQ(key, 255);
    identity.cacheDialedKey(5);
    EXPECT_EQ(identity.retrieveDialedKey(&key), 0);
    EXPECT_EQ(key, 5);
    EXPECT_EQ(identity.retrieveDialedKey(&key), 0);
    EXPECT_EQ(key, 255);
    identity.cacheDialedKey(6);
    EXPECT_EQ(identity.retrieveDialedKey(nullptr), 3);
    EXPECT_EQ(identity.retrieveDialedKey(&key), 0);
    EXPECT_EQ(key, 6) << "a refused call keeps the key";
}

TEST_F(IdentityTest, DeviceTypeAndFeatureValue) {
    // Starts at 9 to show that the getter really writes the initial 0.
    int type = 9;
    EXPECT_EQ(identity.getDeviceType(&type), 0);
    EXPECT_EQ(type, 0);
    identity.setDeviceType(3);
    identity.setFeatureSupported(0x55);
    EXPECT_EQ(identity.getDeviceType(&type), 0);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(identity.getFeatureSupported(), 0x55);
    EXPECT_EQ(identity.getDeviceType(nullptr), 3);
}

// ---- Caller identity ----

// The text handed out stays as it was when the host sets a new caller
// identity; only the next request replaces it.
TEST_F(IdentityTest, HandedOutCallerTextSurvivesANewCaller) {
    WString first = wide("Alice 0123456789 with a name long enough to leave the small-string buffer");
    identity.setCallerId(first.c_str());
    const DMChar* text = identity.atdText();
    // The wide text is a temporary that ends with this statement, so the identity has to keep a
    // copy of its own.
    identity.setCallerId(wide("Bob, likewise long enough to need storage of its own on the heap").c_str());
    // A null caller is ignored here too: the next request still gives Bob.
    identity.setCallerId(nullptr);
    // Must be compared before atdText is called again, because that call replaces the text behind
    // this pointer.
    EXPECT_EQ(WString(text), first);
    EXPECT_EQ(narrow(identity.atdText()), "Bob, likewise long enough to need storage of its own on the heap");
}

// The reader may see no text yet or either of the two texts, but never a mix. Only one thread asks
// for the text, since each request replaces what the previous one handed out.
TEST_F(IdentityTest, CallerSetOnOneThreadWhileAnotherReads) {
    // Holds both threads until the other has arrived, so that the two loops overlap.
    sim::Latch start(2);
    std::thread writer([&] {
        EXPECT_TRUE(start.arrive_and_wait());
        for (int i = 0; i < 2000; ++i)
            identity.setCallerId(wide(i % 2 ? "a caller text that is long enough to allocate" : "short").c_str());
    });
    EXPECT_TRUE(start.arrive_and_wait());
    for (int i = 0; i < 2000; ++i) {
        std::string seen = narrow(identity.atdText());
        ASSERT_TRUE(seen.empty() || seen == "short" || seen == "a caller text that is long enough to allocate") << seen;
    }
    writer.join();
}

// ---- VOIP call ----

TEST_F(IdentityTest, VoipCallWithoutAttributesOrUsage) {
    // Missing attributes answer 1 and are logged; a device that declares some other usage answers
    // 5. Neither attempt sets the call flag.
    EXPECT_EQ(identity.setVOIPCallActive(true), 1);
    EXPECT_EQ(log.countMatching(2, "DeviceAttributes are not initialized",
                                "BaseHostCommand2::setVOIPCallActive::<lambda_8ed9bc2ede4e91be09016c6ec4a303a6>::operator ()"),
              1u);
    VendorDevice device({outButton(0x9E, 1)});
    hid.attach(device.attributes());
    EXPECT_EQ(identity.setVOIPCallActive(true), 5);
    EXPECT_FALSE(identity.checkCallActive());
}

TEST_F(IdentityTest, VoipCallFlagFollowsOnlySuccessfulWrites) {
    VendorDevice device({outButton(0xDC, 2)});
    hid.attach(device.attributes());
    hid.initOutputReportBuffers();
    EXPECT_EQ(identity.setVOIPCallActive(true), 0);
    EXPECT_TRUE(identity.checkCallActive());
    // From here the write fails with 7. The flag must stay true, as the device was never told that
    // the call ended, and the status comes back unchanged.
    device.hid->failSlotWith(34, 7);
    EXPECT_EQ(identity.setVOIPCallActive(false), 7);
    EXPECT_TRUE(identity.checkCallActive());
    auto sent = sentReports(*device.hid);
    // Only the first write counts as sent: report id 2, then 1 for an active call.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 2);
    EXPECT_EQ(sent[0][1], 1);
    hid.cleanupOutputReportUsages();
}

}  // namespace identity_test
