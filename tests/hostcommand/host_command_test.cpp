// The host-command object as the host sees it: construction and release, the
// interface query, versions, registration, and the ZT hand-over of data type 10.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include "support/blocker.h"
#include "support/wait.h"
#include <thread>

#include "frame/dllwrap.h"
#include "frame/lifetime.h"
#include "frame/timing.h"
#include "cached_report.h"
#include "hostcommand/host_command.h"
#include "sim/host/recording_log.h"
#include "sim/device/sim_base.h"
#include "sim/host/test_manager.h"
#include "sim/host/vendor_usages.h"
#include "support/slot_check.h"
#include "zt/session/controller.h"
#include "zt/wire/packet.h"
#include "zt/session/process_state.h"

namespace host_command_test {

using namespace sim;
using namespace std::chrono_literals;

namespace {
using HostCommand = DLLwrap<BaseHostCommand2>;

// The exchange limit is four steps of 100 ms, and a support query ends after two tries 1 ms apart,
// so tests against a device that gives no answer stay short. Fields not set here keep the values a
// default dm::Timing has.
dm::Timing shortTiming() {
    dm::Timing t;
    t.exchangeStep = 100ms;
    t.exchangeLimit = 400ms;
    t.negotiationStep = 100ms;
    t.supportQueryStep = 1ms;
    t.supportQueryTries = 2;
    return t;
}

// Tests drive one object at a time through command, which is owned by its reference and not by a
// smart pointer. TearDown releases it before the timing is reset, so the object's last calls still
// run under the short timing.
struct HostCommandTest : ::testing::Test {
    void SetUp() override { dm::test::setTiming(shortTiming()); }
    void TearDown() override {
        release();
        dm::test::resetTiming();
    }
    // The old object goes first, because replacing device destroys the one it was built on. The
    // attribute failure and the manager must be set before the constructor runs, as it already
    // uses both. The log is not cleared, so a test can check the lines of construction.
    BaseHostCommand2& make(std::vector<UsageDecl> usages, bool attributes = true) {
        release();
        device = std::make_unique<VendorDevice>(std::move(usages));
        device->device.failAttributes = !attributes;
        device->device.manager = &manager;
        command = new HostCommand(&device->device);
        return *command;
    }
    // Clearing the pointer makes a second call harmless: tests that release the object themselves
    // are followed by TearDown, which calls this again.
    void release() {
        if (command) command->Release();
        command = nullptr;
    }
    TestHid& host() { return *device->hid; }
    // The buffer starts as "x", so a call that leaves it alone gives "x" and one that writes an
    // empty text gives "". The capacity goes to getVersion unchanged, even 0 or negative; it must
    // not exceed the 64 characters of the buffer.
    std::string version(int kind, int capacity = 32, int* status = nullptr) {
        DMChar buffer[64] = {'x', 0};
        int s = command->getVersion(kind, buffer, capacity);
        if (status) *status = s;
        return narrow(buffer);
    }

    // Declared first and so destroyed last: trace lines written while the device goes away still
    // find the recorder.
    RecordingLog log;
    TestDeviceManager manager;
    std::unique_ptr<VendorDevice> device;
    BaseHostCommand2* command = nullptr;
};

// The usages of a wireless base.
std::vector<UsageDecl> wireless(std::vector<UsageDecl> more = {}) {
    // These three usages together make the object answer as a wireless base. Input usage 0x84
    // alone does not, as the host number test shows for kind 2.
    std::vector<UsageDecl> u{outValue(0x54), featureValue(0xA5), inButton(0xA0)};
    u.insert(u.end(), more.begin(), more.end());
    return u;
}
}  // namespace

// ---- Life cycle ----

TEST_F(HostCommandTest, ConstructionFillsTheCacheAndAsksTheManagerOnce) {
    // The second argument is the report id: two buttons share report 1, report 2 has one button
    // and report 3 has just a value. Cached reports exist per id, for ids that carry output
    // buttons.
    make({outButton(0x9E, 1), outButton(0xDC, 1), outButton(0xF2, 2), outValue(0x8F, 3)});
    dm::HidUsage& hid = command->hidUsage();
    EXPECT_NE(cachedReport(hid, 1), nullptr);
    EXPECT_NE(cachedReport(hid, 2), nullptr);
    EXPECT_EQ(cachedReport(hid, 3), nullptr) << "a value-only report has no cached report";
    ASSERT_EQ(manager.extCalls.size(), 1u);
    EXPECT_EQ(manager.extCalls[0], (std::pair<IDevice*, int>{&device->device, 0}));
    EXPECT_TRUE(log.containsInOrder({{6, "entry", "BaseHostCommand2::BaseHostCommand2", "<>"},
                                     {6, "entry", "BaseHostCommand2::initOutputReportBuffers", "<>"},
                                     {5, "exit ", "BaseHostCommand2::BaseHostCommand2", "<>"}}));
    // The count takes no object, so it would also show one that an earlier test had left alive.
    EXPECT_EQ(dm::liveWrapperCount(), 1);
}

TEST_F(HostCommandTest, ReleaseEndsTheObjectAndItsReports) {
    make({outButton(0x9E, 1)});
    ASSERT_EQ(command->getData(2), 0);  // a job for the worker
    release();
    // A job that had begun holds the object until it is over.
    EXPECT_TRUE(sim::eventually([] { return dm::canUnload(); }));
    // Read only after the wait above: Release may return while the worker's job still holds the
    // object, and the reports are freed when the object ends.
    EXPECT_EQ(host().liveReports, 0);
    EXPECT_EQ(dm::liveWrapperCount(), 0);
    auto lines = log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), (LogLine{5, "exit ", "BaseHostCommand2::Release", "<>"}));
}

// The host releases the object while the worker's read has begun and has not
// reached the device yet (held in the log callback at its first trace line):
// Release returns at once, the read goes on against a whole object, and the
// object ends once the read is over.
TEST_F(HostCommandTest, ReleaseWhileTheWorkersReadHasBegun) {
    make({outButton(0x9E, 1)});
    // The log callback is a plain function pointer, so its lambda can capture nothing and reaches
    // the local blocker through statics.
    static sim::Blocker* held = nullptr;
    // The exchange in the callback turns this off at the first match, so just one read is held and
    // later entries of the same function pass through.
    static std::atomic<bool> armed;
    sim::Blocker blocker;
    held = &blocker;
    armed = true;
    dm::setLogCallback([](int, const char* message, const char* function, const char*) {
        if (std::string(message) == "entry" && std::string(function) == "ZTDeviceSettings::getFeatureLockX" &&
            armed.exchange(false))
            held->call()();
    });
    // Cleans up on an early return from a failed ASSERT too. It is declared after the blocker and
    // so is destroyed before it: the held thread is let go and finished, and the callback removed,
    // while the blocker that the callback points to still exists. On the normal path letGo is
    // called twice.
    struct LetGo {
        sim::Blocker& blocker;
        ~LetGo() {
            blocker.letGo();
            EXPECT_TRUE(sim::eventually([] { return dm::canUnload(); }));
            dm::setLogCallback(nullptr);
        }
    } letGo{blocker};
    // The 0 says only that the read was accepted. waitEntered then confirms that the worker has
    // reached the trace line, without which Release could come before the read had begun.
    ASSERT_EQ(command->getData(2), 0);
    ASSERT_TRUE(blocker.waitEntered());
    release();
    EXPECT_EQ(dm::liveWrapperCount(), 1);  // the read holds the object
    blocker.letGo();
    EXPECT_TRUE(sim::eventually([] { return dm::liveWrapperCount() == 0; }));
}

// A read queued behind the held one starts only after Release: it is dropped,
// as the host may have ended its device by then; the held one goes on.
TEST_F(HostCommandTest, AReadThatStartsAfterReleaseIsDropped) {
    make({outButton(0x9E, 1)});
    static sim::Blocker* held = nullptr;
    // Counts the reads that got as far as their first trace line. fetch_add returns the old value,
    // so only the first read, which sees 0, is held.
    static std::atomic<int> reads;
    sim::Blocker blocker;
    held = &blocker;
    reads = 0;
    dm::setLogCallback([](int, const char* message, const char* function, const char*) {
        if (std::string(message) == "entry" && std::string(function) == "ZTDeviceSettings::getFeatureLockX" &&
            reads.fetch_add(1) == 0)
            held->call()();
    });
    struct LetGo {
        sim::Blocker& blocker;
        ~LetGo() {
            blocker.letGo();
            EXPECT_TRUE(sim::eventually([] { return dm::canUnload(); }));
            dm::setLogCallback(nullptr);
        }
    } letGo{blocker};
    ASSERT_EQ(command->getData(2), 0);
    ASSERT_TRUE(blocker.waitEntered());
    ASSERT_EQ(command->getData(2), 0);  // queued behind the held read
    release();
    blocker.letGo();
    EXPECT_TRUE(sim::eventually([] { return dm::liveWrapperCount() == 0; }));
    // The count is read only once nothing is left running, since a late second read would
    // otherwise go unnoticed. One entry in all means that the queued read never started.
    EXPECT_TRUE(sim::eventually([] { return dm::canUnload(); }));
    EXPECT_EQ(reads.load(), 1);
}

TEST_F(HostCommandTest, WithoutAttributes) {
    // The device does declare 0x9E and 0xBE, but without attributes the object cannot find the
    // report id of a usage. setRing therefore ends with 4 and one log line, and nothing reaches
    // the device.
    make({outButton(0x9E, 1), outValue(0xBE)}, false);
    EXPECT_EQ(command->setRing(true), 4);
    EXPECT_EQ(log.countMatching(2, "DeviceAttributes are not initialized", "BaseHostCommand2::getReportIdForOutputUsage"),
              1u);
    EXPECT_FALSE(command->isZTSupported());
    EXPECT_EQ(command->InitDevice(), 5);
    EXPECT_TRUE(host().events().empty());
    // Starts at 9 to show that the failing call still writes its out value: status 1, state 0.
    int state = 9;
    EXPECT_EQ(command->getDeviceMuteState(&state), 1);
    EXPECT_EQ(state, 0);
}

TEST_F(HostCommandTest, RingGoesThroughTheCachedReport) {
    make({outButton(0x9E, 1), outButton(0xDC, 1)});
    EXPECT_EQ(command->setRing(true), 0);
    EXPECT_EQ(command->setVOIPCallActive(true), 0);
    EXPECT_EQ(command->setRing(false), 0);
    auto sent = sentReports(host());
    ASSERT_EQ(sent.size(), 3u);
    // The bytes are the report id, ring (0x9E) and call (0xDC). The second send still carries the
    // ring from the first, and the third clears the ring and keeps the call, because all three
    // edit one cached report. A fresh report for each send would drop the other button's state.
    EXPECT_EQ(Bytes(sent[1].begin(), sent[1].begin() + 3), (Bytes{1, 1, 1}));
    EXPECT_EQ(Bytes(sent[2].begin(), sent[2].begin() + 3), (Bytes{1, 0, 1}));
    EXPECT_TRUE(command->checkCallActive());
}

// ---- Interface query ----

TEST_F(HostCommandTest, QueryCastsToEachInterface) {
    make({});
    // Each interface base has its own address inside the object, so the query must hand out
    // properly converted pointers. The static_cast comparisons below fail if one is passed on as
    // the address of another base.
    IHostCommand* hc = command;
    IHostCommandQuery* query = hc->getInterfaceQuery();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(hc->getInterfaceQuery(), query);

    IDeviceSettings* settings = nullptr;
    EXPECT_TRUE(query->queryDeviceSettings(&settings));
    EXPECT_EQ(settings, static_cast<IDeviceSettings*>(command));
    IHostCommand* back = nullptr;
    EXPECT_TRUE(query->queryHostCommand(&back));
    EXPECT_EQ(back, hc);
    IATDCommand* atd = nullptr;
    EXPECT_TRUE(query->queryATDCommand(&atd));
    EXPECT_EQ(atd, static_cast<IATDCommand*>(command));
    IAdvanceSettingsExt* ext = nullptr;
    EXPECT_TRUE(query->queryAdvanceSettingsExt(&ext));
    EXPECT_EQ(ext, static_cast<IAdvanceSettingsExt*>(command));
    IZTCommandInternal* zt = nullptr;
    EXPECT_TRUE(query->queryZTCommandInternal(&zt));
    EXPECT_EQ(zt, static_cast<IZTCommandInternal*>(command));

    // The pointers start non-null to prove that a refused query writes null rather than leaving
    // the caller's value in place.
    IAudioSense* audio = reinterpret_cast<IAudioSense*>(1);
    IMarsilCommand* marsil = reinterpret_cast<IMarsilCommand*>(1);
    IExtendedVersion* extended = reinterpret_cast<IExtendedVersion*>(1);
    EXPECT_FALSE(query->queryAudioSense(&audio));
    EXPECT_FALSE(query->queryMarsilCommand(&marsil));
    EXPECT_FALSE(query->queryExtendedVersion(&extended));
    EXPECT_EQ(audio, nullptr);
    EXPECT_EQ(marsil, nullptr);
    EXPECT_EQ(extended, nullptr);
    EXPECT_FALSE(query->queryDeviceSettings(nullptr)) << "no out pointer, nothing to hand out";
}

// A query object that was never given an owner must refuse and clear the out pointer, not convert
// a null owner into an interface address.
TEST(HostCommandQuery, WithoutOwnerEverySlotIsNull) {
    HostCommandQuery query;
    IDeviceSettings* settings = reinterpret_cast<IDeviceSettings*>(1);
    IHostCommand* host = reinterpret_cast<IHostCommand*>(1);
    EXPECT_FALSE(query.queryDeviceSettings(&settings));
    EXPECT_FALSE(query.queryHostCommand(&host));
    EXPECT_EQ(settings, nullptr);
    EXPECT_EQ(host, nullptr);
}

// ---- Slots by index ----

TEST_F(HostCommandTest, SlotsReachTheirBodiesByIndex) {
    // Calls go through the position in the virtual table, as a host built against these interfaces
    // makes them. Adding, removing or reordering a virtual method shifts the positions and breaks
    // such a host, even though calls by name still compile.
    make({featureButton(0xB5)});
    host().setDeviceValue(0xFFA2, 0xB5, 1);
    IHostCommand* hc = command;
    bool muted = false;
    EXPECT_EQ((hc->*slots::atIndex<int (IHostCommand::*)(bool*)>(4))(&muted), 0);
    EXPECT_TRUE(muted);
    DMChar buffer[8];
    EXPECT_EQ((hc->*slots::atIndex<int (IHostCommand::*)(int, DMChar*, int)>(6))(4, buffer, 8), 0);
    EXPECT_EQ(narrow(buffer), "0");

    IHostCommandDisposable* disposable = command;
    int state = 0;
    EXPECT_EQ((disposable->*slots::atIndex<int (IHostCommandDisposable::*)(int*)>(28))(&state), 0);
    EXPECT_EQ(state, 2);
    EXPECT_EQ((disposable->*slots::atIndex<int (IHostCommandDisposable::*)()>(5))(), 5)
        << "callAnswer, a device without ZT";

    IHostCommandInternal* internal = command;
    // Goes in as the room in the buffer, counted in characters; the text needs 2 of the 8, "0" and
    // its terminator.
    unsigned count = 8;
    EXPECT_EQ((internal->*slots::atIndex<int (IHostCommandInternal::*)(DMChar*, unsigned*)>(10))(buffer, &count), 0);
    EXPECT_EQ(narrow(buffer), "0");

    IDeviceSettings* settings = command;
    EXPECT_EQ((settings->*slots::atIndex<int (IDeviceSettings::*)(int, const void*, int)>(43))(5, nullptr, 0), 1);
    EXPECT_EQ((settings->*slots::atIndex<int (IDeviceSettings::*)(int*)>(22))(&state), 5)
        << "getMuteTone, neither the usage nor ZT";

    IATDCommand* atd = command;
    WString caller = wide("0123 Alice");
    command->setCallerId(caller.c_str());
    EXPECT_EQ(WString((atd->*slots::atIndex<const DMChar* (IATDCommand::*)()>(5))()), caller);
    EXPECT_EQ((atd->*slots::atIndex<int (IATDCommand::*)()>(0))(), 5);
}

TEST_F(HostCommandTest, PendingSlotsAnswerNotSupported) {
    // These calls answer 5 without touching the device, which the empty event list at the end
    // proves. The getters without a status answer false instead.
    make({featureButton(0xB5)});
    int value = 0;
    bool flag = true;
    DMChar text[4];
    EXPECT_EQ(command->getVOIPRing(&value), 5);
    EXPECT_EQ(command->getDialTone(&flag), 5);
    EXPECT_EQ(command->getAcousticsReporting(0, &flag), 5);
    EXPECT_EQ(command->Hook(true), 5);
    EXPECT_FALSE(command->getMOCHold());
    EXPECT_EQ(command->getHostDeviceProductId(&value), 5);
    EXPECT_EQ(command->getModelID(0, &value), 5);
    EXPECT_EQ(command->getBatteryLevel(&value), 5);
    EXPECT_FALSE(command->isConstant(0x9E));
    EXPECT_EQ(command->setDFULock(true), 5);
    EXPECT_EQ(command->getEqualizer(&value), 5);
    EXPECT_EQ(command->getMobileCallState(&value), 5);
    EXPECT_EQ(command->getProductName(text, 4), 5);
    // The null buffer is checked before support is, hence 2 and not 5.
    EXPECT_EQ(command->getProductName(nullptr, 4), 2);
    EXPECT_EQ(command->reservedHostCommand24(), 5);
    EXPECT_EQ(command->reservedHostCommandExt23(0), 5);
    EXPECT_EQ(command->sendVersionRequest(), 5);
    EXPECT_TRUE(host().events().empty());
}

// ---- Versions ----

TEST_F(HostCommandTest, HostNumberVersion) {
    make({inValue(0x84)});
    int status = -1;
    // The host number is printed in hexadecimal without leading zeros: 0x0215 gives "215". That
    // needs four characters with the terminator, so capacity 3 fails with 1 and capacity 4 is just
    // enough.
    device->device.versionNumber = 0x0215;
    EXPECT_EQ(version(1, 8, &status), "215");
    EXPECT_EQ(status, 0);
    version(1, 3, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(version(1, 4, &status), "215");
    EXPECT_EQ(status, 0);
    // Zero counts as no version: the text is empty, not "0", and the call still succeeds.
    device->device.versionNumber = 0;
    EXPECT_EQ(version(1, 8, &status), "");
    EXPECT_EQ(status, 0);
    device->device.versionNumber = 0xAB;
    EXPECT_EQ(version(2, 8, &status), "AB") << "corded: the host number even with input usage 0x84";
}

TEST_F(HostCommandTest, TextVersions) {
    make({});
    int status = -1;
    EXPECT_EQ(version(4, 2, &status), "0");
    EXPECT_EQ(status, 0);
    // A stored text that does not fit gives 2, while a host number that does not fit gives 1.
    // Callers can see both, so the two must not be merged.
    EXPECT_EQ(version(4, 1, &status), "x") << "the buffer stays as it was";
    EXPECT_EQ(status, 2);
    WString pic = wide("PIC7"), prompt = wide("VP 1.2");
    command->setPICVersion(pic.c_str());
    command->setVoicePromptVersion(prompt.c_str());
    EXPECT_EQ(version(6), "PIC7");
    EXPECT_EQ(version(7), "VP 1.2");
    // "PIC7" needs five characters with its terminator, one more than the capacity given here.
    version(6, 4, &status);
    EXPECT_EQ(status, 2);
    for (int kind : {0, 10, -1}) {
        EXPECT_EQ(version(kind, 8, &status), "x");
        EXPECT_EQ(status, 5) << kind;
    }
}

TEST_F(HostCommandTest, NoBufferOrNoRoom) {
    make({});
    // A missing buffer is 2 for the host number as well, although too little room for it is 1.
    EXPECT_EQ(command->getVersion(1, nullptr, 8), 2);
    EXPECT_EQ(command->getVersion(4, nullptr, 8), 2);
    int status = -1;
    device->device.versionNumber = 0x0215;
    EXPECT_EQ(version(1, 0, &status), "x");
    EXPECT_EQ(status, 1);
    // A negative capacity must count as no room; taken as an unsigned size it would look huge and
    // the text would be written.
    EXPECT_EQ(version(1, -5, &status), "x");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(version(4, 0, &status), "x");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(version(4, -5, &status), "x");
    EXPECT_EQ(status, 2);
}

TEST_F(HostCommandTest, WirelessBaseAndRemoteVersions) {
    // Three cases follow: with 0x84 and 0x85 the texts set by the host are used; without them kind
    // 2 falls back to the host number and kind 3 to "0"; without attributes kinds 3 and 8 give an
    // empty text and status 0.
    make(wireless({inValue(0x84), inValue(0x85)}));
    WString base = wide("B1.0"), remote = wide("R2.0");
    command->setBaseVersion(base.c_str());
    command->setRemoteVersion(remote.c_str());
    EXPECT_EQ(version(2), "B1.0");
    EXPECT_EQ(version(3), "R2.0");
    make(wireless());
    device->device.versionNumber = 0x31;
    int status = -1;
    EXPECT_EQ(version(2, 8, &status), "31") << "no ZT firmware version: the host number";
    EXPECT_EQ(version(3, 8, &status), "0");
    EXPECT_EQ(status, 0);
    make({}, false);
    EXPECT_EQ(version(3, 8, &status), "");
    EXPECT_EQ(version(8, 8, &status), "");
    EXPECT_EQ(status, 0);
}

// Kind 3 asks for a headset without call control, which reads the device type
// under the identity lock: no lock of getVersion may be held there.
TEST_F(HostCommandTest, KindThreeReachesTheDeviceTypeWithoutALockHeld) {
    make({inValue(0xB4, 3)});
    host().failSlot(38);  // no report buffer: the device type decides
    command->setDeviceType(3);
    // 0x42 comes back as "42": with device type 3, kind 3 is answered from the host number.
    device->device.versionNumber = 0x42;
    auto answer = std::async(std::launch::async, [&] { return version(3); });
    ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(answer.get(), "42");
}

// The host sets identity texts on one thread while another reads versions.
TEST_F(HostCommandTest, VersionTextsAreCopiedUnderTheLock) {
    make(wireless({inValue(0x84)}));
    const WString a = wide("base version text long enough to live on the heap, one");
    const WString b = wide("base version text long enough to live on the heap, two");
    // Both threads wait here for each other, so that the loops overlap instead of running one
    // after the other.
    sim::Latch start(2);
    std::thread writer([&] {
        EXPECT_TRUE(start.arrive_and_wait());
        for (int i = 0; i < 500; ++i) command->setBaseVersion((i % 2 ? a : b).c_str());
    });
    EXPECT_TRUE(start.arrive_and_wait());
    for (int i = 0; i < 500; ++i) {
        // The texts have 54 characters, so the helper's usual capacity of 32 would not do. An
        // empty text is allowed because the reader may come before the first set; anything else
        // but one of the two whole texts is a torn copy.
        std::string seen = version(2, 64);
        ASSERT_TRUE(seen.empty() || seen == narrow(a) || seen == narrow(b)) << seen;
    }
    writer.join();
}

TEST_F(HostCommandTest, FeatureValueVersionIsHexadecimal) {
    make({featureValue(0xC0)});
    host().setDeviceValue(0xFFA2, 0xC0, 0x1A);
    EXPECT_EQ(version(8), "1A");
    // The value is printed as 32 unsigned bits, so -1 takes eight digits and, with the terminator,
    // exactly the capacity of 9 used below.
    host().setDeviceValue(0xFFA2, 0xC0, -1);
    int status = -1;
    EXPECT_EQ(version(8, 9, &status), "FFFFFFFF");
    EXPECT_EQ(status, 0);
    // A failed read of the feature passes its own status, 6, on to the caller.
    host().failSlotWith(39, 6);
    version(8, 9, &status);
    EXPECT_EQ(status, 6);
}

TEST_F(HostCommandTest, TuningFileVersionIsTheHostsUntilTheDeviceCanBeRead) {
    make({});
    int status = -1;
    version(5, 8, &status);
    EXPECT_EQ(status, 5);
    WString tuning = wide("T3");
    command->setTuningFileVersion(tuning.c_str());
    EXPECT_EQ(version(5, 8, &status), "T3");
    EXPECT_EQ(status, 0);
}

// ---- Registration ----

TEST_F(HostCommandTest, AnyCommandIsStoredForTheExclusiveBit) {
    make({});
    // Bit 8 is the exclusive bit. 12 is 8 + 4 and keeps it set; 4 alone clears it, so each call
    // replaces the stored command rather than adding to it. The answer is 1 in all three cases.
    EXPECT_EQ(command->registerCommand(8), 1);
    EXPECT_TRUE(command->isExclusive());
    EXPECT_EQ(command->registerCommand(12), 1);
    EXPECT_TRUE(command->isExclusive());
    EXPECT_EQ(command->registerCommand(4), 1);
    EXPECT_FALSE(command->isExclusive());
}

TEST_F(HostCommandTest, SignOnWithoutTheUsageFillsTheCacheAndStops) {
    make({outButton(0x9E, 1), outButton(0xF2, 1), featureButton(0xCE), outValue(0x31)});
    // 0x9E and 0xF2 share report 1, so filling the cache again creates one report, not two. That
    // happens even though the sign-on itself fails with 5 for want of usage 0x8F.
    int created = host().createdReports;
    EXPECT_EQ(command->registerCommand(1), 5);
    EXPECT_EQ(host().createdReports, created + 1) << "a second record for the id";
    EXPECT_TRUE(sentReports(host()).empty()) << "no firmware-version request";
    EXPECT_TRUE(eventsOf(host(), ReportEvent::SetValue).empty()) << "no display pipe";
}

TEST_F(HostCommandTest, SignOnRunsDisplayPipeAndFirmwareVersionRequest) {
    make({outValue(0x8F, 3), outButton(0xF2, 1), featureButton(0xCE), featureButton(0xC9), outValue(0x31, 2)});
    // 13 is 8 + 4 + 1: the sign-on bit 1 takes effect along with the others. The sign-on value 1
    // must reach 0x8F before 2 is written to 0x31.
    EXPECT_EQ(command->registerCommand(13), 0);
    auto values = eventsOf(host(), ReportEvent::SetValue);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].usage, 0x8F);
    EXPECT_EQ(values[0].value, 1);
    EXPECT_EQ(values[1].usage, 0x31);
    EXPECT_EQ(values[1].value, 2);
    EXPECT_EQ(host().deviceValue(0xFFA2, 0xCE), 1);
    // The firmware-version request is a press and a release of 0xF2.
    std::vector<uint8_t> f2;
    for (auto& e : eventsOf(host(), ReportEvent::SetUsageInReport))
        if (e.usage == 0xF2) f2.push_back(static_cast<uint8_t>(e.value));
    EXPECT_EQ(f2, (std::vector<uint8_t>{1, 0}));
}

TEST_F(HostCommandTest, FailedFirmwareVersionPressIsNotSentAgain) {
    make({outValue(0x8F, 3), outButton(0xF2, 1), outButton(0x9E, 1)});
    // The send fails with 7, but the caller sees 5. The press had already been put into the cached
    // report that 0xF2 shares with the ring, so it has to be taken out again or the next ring
    // would send it along.
    host().failSlotWith(34, 7);
    EXPECT_EQ(command->getDeviceFirmwareVersion(), 5);
    host().failSlot(34, false);
    ASSERT_EQ(command->setRing(true), 0);
    auto sent = sentReports(host());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 3), (Bytes{1, 0, 1})) << "0xF2 released, ring on";
}

TEST_F(HostCommandTest, SignOffEmptiesTheCacheOnlyWhenItSucceeds) {
    make({outValue(0x8F, 3), outButton(0x9E, 1)});
    dm::HidUsage* hid = &command->hidUsage();
    EXPECT_EQ(command->registerCommand(32), 0);
    EXPECT_NE(cachedReport(*hid, 1), nullptr) << "32 signs off and keeps the cache";
    // 64 signs off and empties the cache. setRing then still returns 0 but sets no button, until a
    // sign-on with 1 fills the cache again.
    EXPECT_EQ(command->registerCommand(64), 0);
    EXPECT_EQ(cachedReport(*hid, 1), nullptr);
    auto rings = [&] { return eventsOf(host(), ReportEvent::SetUsageInReport).size(); };
    EXPECT_EQ(command->setRing(true), 0);
    EXPECT_EQ(rings(), 0u);
    EXPECT_EQ(command->registerCommand(1), 0);
    EXPECT_EQ(command->setRing(true), 0);
    EXPECT_EQ(rings(), 1u);
    auto values = eventsOf(host(), ReportEvent::SetValue);
    ASSERT_GE(values.size(), 2u);
    // These are the sign-offs by 32 and 64, each writing -1 to 0x8F; the sign-on wrote after them.
    EXPECT_EQ(values[0].value, -1);
    EXPECT_EQ(values[1].value, -1);

    make({outButton(0x9E, 1)});
    // make built a new object, so the pointer taken from the old one must be fetched again.
    hid = &command->hidUsage();
    EXPECT_EQ(command->registerCommand(2), 5);
    EXPECT_NE(cachedReport(*hid, 1), nullptr) << "a failed sign-off keeps the cache";
    EXPECT_EQ(command->registerCommand(16), 5);
}

// ---- Audio and mute through the object ----

TEST_F(HostCommandTest, AudioStateAndMute) {
    make({});
    int state = 0;
    // The state is remembered even though the device cannot take it: the set answers 5, yet the
    // get returns 1.
    EXPECT_EQ(command->setAudioState(1), 5);
    EXPECT_EQ(command->getAudioState(&state), 0);
    EXPECT_EQ(state, 1);
    make(wireless({featureValue(0xB5), outValue(0xB5)}));
    // Reading and writing use different numbers: 3 in the feature reads as muted, while unmuting
    // writes 1 to the output usage.
    host().setDeviceValue(0xFFA2, 0xB5, 3);
    EXPECT_TRUE(command->getMuteState());
    command->setMuteState(0);
    auto values = eventsOf(host(), ReportEvent::SetValue);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].value, 1);
    EXPECT_EQ(command->setAudioState(2), 0);
}

// ---- Data exchange and the ZT layer ----

struct HostCommandZt : HostCommandTest {
    // Plays the host's part: input reports from the simulated base are joined into packets, and
    // each complete packet is handed to the object as data type 10. The base is connected after
    // the object is built, since the callback uses command.
    void start(std::vector<UsageDecl> extra = {}) {
        ZtDeviceOptions options;
        options.extraUsages = std::move(extra);
        ztDevice = makeZtDevice(options);
        ztDevice->manager = &manager;
        base = std::make_unique<SimBase>(*ztDevice);
        command = new HostCommand(ztDevice.get());
        base->connect([this](const uint8_t* report, uint32_t length) {
            // Reports with another id carry no part of a packet and would spoil the joining.
            if (length == 0 || report[0] != base->inputReportId()) return;
            if (joiner.add(report, length) != zt::Reassembler::Status::Complete) return;
            const auto& packet = joiner.packet();
            command->setData(10, packet.data(), static_cast<int>(packet.size()));
        });
    }
    // The order matters. Pending replies are dropped, the callback is cut off and the base comes
    // to rest before the object is released, because the callback calls into it. The base itself
    // goes last, as the object may still send while it is released.
    void TearDown() override {
        if (base) {
            base->pump().clear();
            base->connect({});
            base->waitIdle();
        }
        HostCommandTest::TearDown();
        base.reset();
    }
    // These tests use this device and leave the base fixture's device null, so host() must not be
    // called in them.
    std::shared_ptr<TestDevice> ztDevice;
    std::unique_ptr<SimBase> base;
    zt::Reassembler joiner;
};

TEST_F(HostCommandZt, SignOnInitialisesTheZtLayerAndRepliesCompleteRequests) {
    start({outValue(0x8F, 3)});
    base->root().setSetting(0x0F16, {zt::u8(2)});
    EXPECT_TRUE(command->isZTSupported());
    ASSERT_EQ(command->registerCommand(1), 0);
    ASSERT_TRUE(dm::zt::controller()->isDeviceInited(command->ztDeviceSettings().getDevicePath())) << log.dump();

    // A request waits on the host thread; its reply comes back through setData(10).
    ZTPacket request(nullptr);
    // A request of type 2 names the setting in its first element. The reply replaces it in the
    // same packet: the type becomes 3 and element 1 holds the value, the 2 stored above.
    request.setType(2);
    request.addElement(ZTElement<uint16_t>::create(0x0F16));
    ASSERT_EQ(command->ztDeviceSettings().ResponseX(request, nullptr), 0) << log.dump();
    EXPECT_EQ(request.getType(), 3);
    EXPECT_EQ(getElementValue<uint8_t>(request.getElement(1)), 2);
    EXPECT_GE(log.countMatching(6, "entry", "BaseHostCommand2::setData"), 2u);
}

TEST_F(HostCommandZt, SignOffClosesTheZtLayer) {
    start({outValue(0x8F, 3)});
    ASSERT_EQ(command->registerCommand(1), 0);
    // A copy, so that the same path can be looked up after the sign-off has closed the layer.
    const DMString path = command->ztDeviceSettings().getDevicePath();
    ASSERT_TRUE(dm::zt::controller()->isDeviceInited(path));
    EXPECT_EQ(command->registerCommand(2), 0);
    EXPECT_FALSE(dm::zt::controller()->isDeviceInited(path));
}

TEST_F(HostCommandZt, ForwardedZtDataSlotSendsThePacket) {
    start();
    const uint8_t close[] = {0x10, 0x04, 0x00, 0x00, 0x00, 0x0B};
    // Drops what was recorded so far, so the single output report counted below is the six-byte
    // packet.
    base->clearRecords();
    EXPECT_EQ(command->setZTData(11, close, sizeof close), 0);
    ASSERT_EQ(base->outputReports().size(), 1u);
}

TEST_F(HostCommandZt, SignOnWithoutTheSignOnUsageLeavesTheZtLayerAlone) {
    start();
    // The missing usage ends the sign-on with 5 before the ZT layer is opened, although this
    // device supports ZT.
    EXPECT_EQ(command->registerCommand(1), 5);
    EXPECT_TRUE(base->requests().empty());
    EXPECT_FALSE(dm::zt::controller()->isDeviceInited(command->ztDeviceSettings().getDevicePath()));
}

TEST_F(HostCommandTest, InitDeviceWithoutTheZtReportIsNotSupported) {
    make({outValue(0x8F, 3), outButton(0x9E, 1)});
    EXPECT_FALSE(command->isZTSupported());
    EXPECT_EQ(command->InitDevice(), 5);
    EXPECT_TRUE(eventsOf(host(), ReportEvent::WriteReport).empty());
    // The refusal comes from the host-command object itself: the ZT settings are not even entered,
    // so no report is written.
    EXPECT_EQ(log.countMatching(6, "entry", "ZTDeviceSettings::InitDevice"), 0u);
}

}  // namespace host_command_test
