// The call-control listener's host operations: what it forwards to the host
// command, what it answers without one, its subscriptions on both sides and
// its query object.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "listener_test_support.h"
#include "listeners/device_listener.h"
#include "sim/host/recording_log.h"
#include "support/slot_check.h"

namespace device_listener_test {

using namespace listener_test;

namespace {

// One feature report usage, 0xC3, declared as a value and not as a button. It is what
// getDefaultLine looks for on the device before it asks the host command.
std::vector<sim::UsageDecl> lineUsage() {
    sim::UsageDecl line;
    line.usage = 0xC3;
    line.type = HID_REPORT_FEATURE;
    line.button = false;
    line.logicalMax = 3;
    return {line};
}

// Members are built in declaration order, and host takes the address of device, so device has to
// come first. Tests that need another host command set device.hostCommand before they build their
// listener.
class DeviceListenerTest : public ::testing::Test {
protected:
    sim::RecordingLog log;  // outlives the host command's worker
    sim::TestDevice device{std::make_shared<sim::TestHid>(lineUsage())};
    RecordingForwardedCommand host{&device};

    DeviceListenerTest() { device.hostCommand = &host; }
};

struct Forwarded {
    const char* name;
    // Returns the operation's status, or -1 when an output did not arrive as expected, so one
    // comparison covers both status and output.
    std::function<int(IDeviceListener&)> call;
    const char* expected;  // the call the host command gets
};

// Each lambda starts its output at a value other than the one it expects, for example 0 where the
// host command gives 2. An output that is never written therefore turns into -1 instead of
// passing. Some operations reach the host command under another name, such as inCall, which
// becomes setVOIPCallActive.
const std::vector<Forwarded>& forwardedSlots() {
    static const std::vector<Forwarded> rows = {
        {"ring", [](IDeviceListener& l) { return l.ring(true); }, "setRing(1)"},
        {"getAudioState", [](IDeviceListener& l) { int s = 0; int r = l.getAudioState(&s); return s == 2 ? r : -1; },
         "getAudioState()"},
        {"setAudioState", [](IDeviceListener& l) { return l.setAudioState(2); }, "setAudioState(2)"},
        {"getQuickraise", [](IDeviceListener& l) { bool on = false; int r = l.getQuickraise(&on); return on ? r : -1; },
         "getQuickraiseEnabled()"},
        {"setQuickraise", [](IDeviceListener& l) { return l.setQuickraise(true); }, "setQuickraiseEnabled(1)"},
        {"getDefaultLine", [](IDeviceListener& l) { int line = 0; int r = l.getDefaultLine(&line); return line == 2 ? r : -1; },
         "getPhoneLine()"},
        {"setDefaultLine", [](IDeviceListener& l) { return l.setDefaultLine(3); }, "setPhoneLine(3)"},
        {"inCall", [](IDeviceListener& l) { return l.inCall(true); }, "setVOIPCallActive(1)"},
        {"setActiveLink", [](IDeviceListener& l) { return l.setActiveLink(2, true); }, "setActiveLink(2,1)"},
        {"isLineActive", [](IDeviceListener& l) { bool a = false; int r = l.isLineActive(1, &a); return a ? r : -1; },
         "isLineActive(1)"},
        {"hold", [](IDeviceListener& l) { return l.hold(0, true); }, "hold(0,1)"},
        {"getHoldState", [](IDeviceListener& l) { bool h = false; int r = l.getHoldState(2, &h); return h ? r : -1; },
         "getHoldState(2)"},
        {"getAudioLinkState", [](IDeviceListener& l) { int s = 0; int r = l.getAudioLinkState(&s); return s == 2 ? r : -1; },
         "getAudioLinkState()"},
        {"getAudioLocation", [](IDeviceListener& l) { int s = 0; int r = l.getAudioLocation(&s); return s == 3 ? r : -1; },
         "getAudioLocation()"},
        {"setInterfaceMixing", [](IDeviceListener& l) { return l.setInterfaceMixing(1, 2, true); },
         "setInterfaceMixing(1,2,1)"},
    };
    return rows;
}
}  // namespace

// Every row expects 7, the status the recording host command answers with. No result code of the
// listener's own checked here is 7, so it can only have been passed through.
TEST_F(DeviceListenerTest, ForwardedOperationsPassArgumentsOutputsAndStatusUnchanged) {
    BaseDeviceListener2 listener(&device);
    for (const auto& row : forwardedSlots()) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so the comparison below demands exactly one call and no extra
        // ones.
        host.clearCalls();
        log.clear();
        EXPECT_EQ(row.call(listener), 7);
        EXPECT_EQ(host.calls(), std::vector<std::string>{row.expected});
        // Built from the row's name, which must therefore be spelled like the listener's method or
        // the trace check fails.
        const std::string traced = std::string("BaseDeviceListener2::") + row.name;
        EXPECT_TRUE(log.containsInOrder({{6, "entry", traced, "<>"}, {5, "exit ", traced, "<>"}})) << log.dump();
    }
}

TEST_F(DeviceListenerTest, GetMuteReadsTheHostCommand) {
    BaseDeviceListener2 listener(&device);
    // The host command says muted while the local starts false, so only a real read can satisfy
    // both checks.
    host.deviceMuted = true;
    host.recordGetMute = true;
    bool muted = false;
    EXPECT_EQ(listener.getMute(&muted), 7);
    EXPECT_TRUE(muted);
}

// Two kinds of exception end in two kinds of status. A DevMgrExc carries its own code, so 9 comes
// back as 9; any other standard exception, like the runtime_error from setRing, becomes 1. Neither
// reaches the caller.
TEST_F(DeviceListenerTest, AnExceptionFromTheHostCommandBecomesItsStatus) {
    struct FakeThrowingCommand : RecordingForwardedCommand {
        using RecordingForwardedCommand::RecordingForwardedCommand;
        int hold(int, bool) override { throw DevMgrExc("device gone", 9); }
        int setRing(bool) override { throw std::runtime_error("broken"); }
    } throwing{&device};
    // Replaces the fixture's host command before the listener is built. Being declared earlier,
    // the replacement also outlives the listener.
    device.hostCommand = &throwing;
    BaseDeviceListener2 listener(&device);
    EXPECT_EQ(listener.hold(1, true), 9);
    EXPECT_EQ(listener.ring(true), 1);
    EXPECT_EQ(log.countMatching(5, "DM exception 9: device gone", "DM_xcptnet"), 1u) << log.dump();
}

// The getter checks the device first: without the usage it answers 5, leaves the output alone and
// never calls the host command. That 5 differs from the 1 given when the host command lacks the
// interface.
TEST_F(DeviceListenerTest, DefaultLineNeedsTheFeatureValueUsage) {
    sim::TestDevice plain;  // no usage 0xC3
    RecordingForwardedCommand plainHost{&plain};
    plain.hostCommand = &plainHost;
    BaseDeviceListener2 listener(&plain);
    int line = -1;
    EXPECT_EQ(listener.getDefaultLine(&line), 5);
    EXPECT_EQ(line, -1);
    EXPECT_TRUE(plainHost.calls().empty());
    EXPECT_EQ(listener.setDefaultLine(1), 7);  // the setter asks no usage

    // Attributes that cannot be read count like a missing usage. A second listener is built after
    // the switch is set, so its whole life falls under the failure.
    plain.failAttributes = true;
    BaseDeviceListener2 withoutAttributes(&plain);
    EXPECT_EQ(withoutAttributes.getDefaultLine(&line), 5);
}

// Both mixer calls answer 5 whatever the argument, negative ones included, and without asking the
// host command. That is why they have no row in the forwarding table.
TEST_F(DeviceListenerTest, MixerStateIsNotSupported) {
    BaseDeviceListener2 listener(&device);
    for (int arg : {0, 1, -1, 12345}) {
        EXPECT_EQ(listener.getAudioMixerState(arg), 5);
        EXPECT_EQ(listener.setAudioMixerState(arg), 5);
    }
    EXPECT_TRUE(host.calls().empty());
}

// The interfaces the host command lacks give the operation's cast-failure value.
TEST_F(DeviceListenerTest, ForeignHostCommandAnswersOnlyWhatItImplements) {
    ForeignHostCommand foreign;
    device.hostCommand = &foreign;
    BaseDeviceListener2 listener(&device);
    bool b = false;
    int i = 0;
    // 11 to 14 are the foreign command's own answers, one for each operation it does implement.
    // They differ from one another, so a call routed to the wrong one would show.
    EXPECT_EQ(listener.ring(true), 11);
    EXPECT_EQ(listener.getAudioState(&i), 12);
    EXPECT_EQ(listener.setAudioState(1), 13);
    EXPECT_EQ(listener.getMute(&b), 14);
    // From here on the cast to the needed interface fails, and the answer is the listener's own: 1
    // for most operations.
    EXPECT_EQ(listener.getQuickraise(&b), 1);
    EXPECT_EQ(listener.setQuickraise(true), 1);
    EXPECT_EQ(listener.getDefaultLine(&i), 1);  // the device has the usage
    EXPECT_EQ(listener.setDefaultLine(1), 1);
    // inCall is the exception among the cast failures: it answers 5, not 1.
    EXPECT_EQ(listener.inCall(true), 5);
    EXPECT_EQ(listener.setActiveLink(1, true), 1);
    EXPECT_EQ(listener.isLineActive(1, &b), 1);
    EXPECT_EQ(listener.hold(1, true), 1);
    EXPECT_EQ(listener.getHoldState(1, &b), 1);
    EXPECT_EQ(listener.getAudioLinkState(&i), 1);
    EXPECT_EQ(listener.getAudioLocation(&i), 1);
    EXPECT_EQ(listener.setInterfaceMixing(1, 2, true), 1);
    EXPECT_EQ(listener.setMute(true), 0);  // no IHostCommandExt: nothing written, still 0
}

// Without a host command there is nothing to call: 1, and the cast-failure values.
TEST_F(DeviceListenerTest, WithoutAHostCommandEveryOperationFails) {
    device.hostCommand = nullptr;
    BaseDeviceListener2 listener(&device);
    bool b = false;
    int i = 0;
    EXPECT_EQ(listener.ring(true), 1);
    EXPECT_EQ(listener.getAudioState(&i), 1);
    EXPECT_EQ(listener.setAudioState(1), 1);
    EXPECT_EQ(listener.getMute(&b), 1);
    // Here setMute fails with 1, unlike the case of a host command that merely lacks
    // IHostCommandExt, where it gives 0.
    EXPECT_EQ(listener.setMute(true), 1);
    EXPECT_EQ(listener.hold(1, true), 1);
    EXPECT_EQ(listener.inCall(true), 5);
    EXPECT_EQ(listener.getAudioMixerState(0), 5);
}

// A null device is a valid argument: the listener is still built, with an empty path, and its
// operations fail with 1 as they do without a host command.
TEST_F(DeviceListenerTest, NullDeviceGivesAListenerWithoutHostObjects) {
    BaseDeviceListener2 listener(nullptr);
    EXPECT_EQ(listener.ring(true), 1);
    EXPECT_EQ(listener.setMute(false), 1);
    EXPECT_TRUE(listener.devicePath().empty());
}

// The codes are 0 for done, 1 for a callback already in the list, 3 for null and 4 for removing
// one that is not there. The second registration of a is not stored: one removal takes it out, and
// the next gives 4.
TEST_F(DeviceListenerTest, SubscriptionResultsFollowTheListMapping) {
    BaseDeviceListener2 listener(&device);
    RecordingListenerCallback a, b;
    EXPECT_EQ(listener.regCbDeviceListener(nullptr), 3);
    EXPECT_EQ(listener.unregCbDeviceListener(nullptr), 3);
    EXPECT_EQ(listener.unregCbDeviceListener(&a), 4);
    EXPECT_EQ(listener.regCbDeviceListener(&a), 0);
    EXPECT_EQ(listener.regCbDeviceListener(&a), 1);
    EXPECT_EQ(listener.regCbDeviceListener(&b), 0);
    EXPECT_EQ(listener.unregCbDeviceListener(&a), 0);
    EXPECT_EQ(listener.unregCbDeviceListener(&a), 4);
    // Raises one state event. Only b is still subscribed, so a must stay empty while b gets the
    // single code 5.
    listener.larkspurListenerSlot0(true);
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(b.codes(), std::vector<Codes>{state(5)});
}

TEST_F(DeviceListenerTest, QueryFindsTheLarkspurListenerButNoDisplayListener) {
    BaseDeviceListener2 listener(&device);
    IDeviceListenerQuery* query = listener.getInterfaceQuery();
    ASSERT_NE(query, nullptr);
    // Starts out non-null, pointing at itself, so the null expected after the failed display query
    // can only have been written by that query.
    void* out = &out;
    EXPECT_TRUE(query->queryLarkspurListener(&out));
    // The query returns an untyped pointer that the caller casts back, so it must be the address
    // of this very base. With several bases, that address can differ from the start of the object.
    EXPECT_EQ(out, static_cast<ILarkspurListener*>(&listener));
    EXPECT_FALSE(query->queryDisplayDeviceListener(&out));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(query->queryDeviceListener(&out));
    EXPECT_EQ(out, static_cast<IDeviceListener*>(&listener));
    // A null destination gives false even for interfaces the listener has, and nothing is written.
    EXPECT_FALSE(query->queryLarkspurListener(nullptr));
    EXPECT_FALSE(query->queryDeviceListener(nullptr));
}

// The listener keeps the whole path, but the record sent to callbacks has a fixed array. Of 300
// characters the first 255 are copied, and index 255 holds the terminator.
TEST_F(DeviceListenerTest, DevicePathIsCutToTheRecordsCapacity) {
    device.path = std::string(300, 'p');
    BaseDeviceListener2 listener(&device);
    EXPECT_EQ(listener.devicePath().size(), 300u);
    RecordingListenerCallback r;
    listener.regCbDeviceListener(&r);
    listener.larkspurListenerSlot1(true);
    ASSERT_EQ(r.size(), 1u);
    const auto got = r.all()[0];
    EXPECT_EQ(got.path(), DMString(255, u'p'));
    EXPECT_EQ(got.record.devicePath[255], 0);

    // A failed path read does not stop construction; the path is just empty. A read that throws is
    // different: the exception leaves the constructor.
    device.failPath = true;
    BaseDeviceListener2 noPath(&device);
    EXPECT_TRUE(noPath.devicePath().empty());
}

// A host that fills the whole buffer leaves no terminator: the path stops at the buffer's end.
TEST_F(DeviceListenerTest, UnterminatedDevicePathStopsAtTheBuffer) {
    struct FullPathDevice : sim::TestDevice {
        int getDevicePath(DMChar* buffer, int capacity) override {
            // Fills every element up to the capacity and still reports success, so the listener
            // cannot rely on finding a zero.
            for (int i = 0; i < capacity; ++i) buffer[i] = u'x';
            return 0;
        }
    } full;
    BaseDeviceListener2 listener(&full);
    // 1024 is the capacity the listener passes for its path, so every character of the buffer is
    // kept and none beyond it is read.
    EXPECT_EQ(listener.devicePath(), DMString(1024, u'x'));
}

// The host calls by position.
TEST_F(DeviceListenerTest, SlotsCalledByIndexReachTheListener) {
    BaseDeviceListener2 listener(&device);
    IDeviceListener* l = &listener;
    // The member pointer is made from an index alone, so its signature has to match the method in
    // that slot. An inserted or moved virtual method in IDeviceListener would shift these numbers
    // and break hosts that are already built.
    EXPECT_EQ((l->*slots::atIndex<int (IDeviceListener::*)(int, bool)>(15))(2, true), 7);
    EXPECT_EQ((l->*slots::atIndex<int (IDeviceListener::*)(int)>(8))(0), 5);
    EXPECT_EQ((l->*slots::atIndex<int (IDeviceListener::*)(int, int, bool)>(21))(0, 1, false), 7);
    RecordingListenerCallback r;
    // 0 also tells the two subscription slots apart: removing a callback that was never added
    // would give 4.
    EXPECT_EQ((l->*slots::atIndex<int (IDeviceListener::*)(IDeviceListenerCallback*)>(19))(&r), 0);
    // Only slots 15 and 21 reach the host command. The mixer and subscription calls are answered
    // by the listener itself, so they leave no entry.
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"hold(2,1)", "setInterfaceMixing(0,1,0)"}));
}

namespace {
// Records which callback interfaces are subscribed, with the pointers given.
struct RecordingListenerEvents : IDeviceEvents, IDeviceEventsExt, IBaseEvents, IMobilePresenceEvents, IAudioIntelligenceEvents {
    // Null on purpose for these tests: the listener subscribes to the extra interfaces without
    // needing the query object.
    IDeviceEventsQuery* getInterfaceQuery() override { return nullptr; }
    int regCbDeviceEvents(IDeviceEventsCallback* c) override { return note("reg events", c); }
    int unregCbDeviceEvents(IDeviceEventsCallback* c) override { return note("unreg events", c); }
    int setInputReport(const uint8_t*, uint32_t) override { return 0; }
    int regCbDeviceEventsExt(IDeviceEventsExtCallback* c) override { return note("reg ext", c); }
    int unregCbDeviceEventsExt(IDeviceEventsExtCallback* c) override { return note("unreg ext", c); }
    int regCbBaseEvents(IBaseEventsCallback* c) override { return note("reg base", c); }
    int unregCbBaseEvents(IBaseEventsCallback* c) override { return note("unreg base", c); }
    int regCbMobilePresenceEvents(IMobilePresenceEventsCallback* c) override { return note("reg presence", c); }
    int unregCbMobilePresenceEvents(IMobilePresenceEventsCallback* c) override { return note("unreg presence", c); }
    int regCbAudioIntelligenceEvents(IAudioIntelligenceEventsCallback* c) override { return note("reg ai", c); }
    int unregCbAudioIntelligenceEvents(IAudioIntelligenceEventsCallback* c) override { return note("unreg ai", c); }
    // Keeps the name and the pointer at the same index of two lists. The pointer is stored untyped
    // but unadjusted, so it still identifies which base of the listener was passed.
    int note(const char* what, const void* callback) {
        calls.push_back(what);
        pointers.push_back(callback);
        return 1;  // results are ignored
    }
    std::vector<std::string> calls;
    std::vector<const void*> pointers;
};
struct PlainEvents : IDeviceEvents {
    IDeviceEventsQuery* getInterfaceQuery() override { return nullptr; }
    // Counts the call, then yields 0 through the comma operator. This type has only the basic
    // event interface, so the casts to the others fail.
    int regCbDeviceEvents(IDeviceEventsCallback*) override { return ++regs, 0; }
    int unregCbDeviceEvents(IDeviceEventsCallback*) override { return ++unregs, 0; }
    int setInputReport(const uint8_t*, uint32_t) override { return 0; }
    int regs = 0, unregs = 0;
};
}  // namespace

TEST_F(DeviceListenerTest, SubscribesToFourEventListsAndCancelsThemWhenDestroyed) {
    RecordingListenerEvents events;
    device.deviceEvents = &events;
    // On the heap because Release destroys the object, and the cancelling is expected from that
    // destruction.
    auto* listener = new BaseDeviceListener2(&device);
    // The events object also offers audio intelligence events, but "reg ai" is absent: the
    // listener does not subscribe to those here.
    EXPECT_EQ(events.calls, (std::vector<std::string>{"reg events", "reg ext", "reg base", "reg presence"}));
    // Each list must receive the listener's matching base, not one shared address, because the
    // events object calls back through that interface's own table.
    EXPECT_EQ(events.pointers, (std::vector<const void*>{static_cast<IDeviceEventsCallback*>(listener),
                                                         static_cast<IDeviceEventsExtCallback*>(listener),
                                                         static_cast<IBaseEventsCallback*>(listener),
                                                         static_cast<IMobilePresenceEventsCallback*>(listener)}));
    events.calls.clear();
    listener->Release();
    // Cancelled in the order they were made. A subscription left behind would have the events
    // object call into a destroyed listener.
    EXPECT_EQ(events.calls, (std::vector<std::string>{"unreg events", "unreg ext", "unreg base", "unreg presence"}));

    PlainEvents plain;
    device.deviceEvents = &plain;
    BaseDeviceListener2 other(&device);
    // Missing optional interfaces do not stop the basic subscription. plain is declared before
    // other, so it is still alive when other cancels at the end of the test.
    EXPECT_EQ(plain.regs, 1);
}

}  // namespace device_listener_test
