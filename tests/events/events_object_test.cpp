/*
 * Feeds raw input reports to a BaseDeviceEvents2 and checks the return value, the callbacks fired,
 * the replies handed to the host command and the log. Bytes enter through setInputReport, which
 * sorts them by report id; ZT fragments are collected into a packet first, while other reports are
 * handled at once. Callbacks end up in the recorder and replies in host.handedOn, so both can be
 * compared with the bytes sent. A host command must be set on the device before the events object
 * is constructed, and the object has to be released while the device and the host command still
 * exist.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <functional>
#include <stdexcept>

#include "events/device_events.h"
#include "zt/session/reassembly.h"
#include "support/events_test_support.h"
#include "frame/lifetime.h"
#include "sim/host/recording_log.h"
#include "zt/session/input_thread.h"

namespace events_object_test {

using namespace events_test;
using sim::LogLine;
namespace zt = sim::zt;

namespace {
constexpr const char* kSetInputReport = "BaseDeviceEvents2::setInputReport";
const LogLine kZTDataLine{5, "BaseDeviceEvents2::setInputReportZTData received", kSetInputReport, "<>"};

// The device needs hid and the host command needs the device, so the members are declared in that
// order. They are destroyed in reverse, after TearDown has released the events object.
struct EventsObject : ::testing::Test {
    std::shared_ptr<sim::TestHid> hid = std::make_shared<sim::TestHid>(eventUsages(), kInputLength);
    sim::TestDevice device{hid};
    sim::RecordingLog log;  // outlives the host command's worker
    RecordingHostCommand host{&device};
    sim::RecordingEventCallback sub;
    BaseDeviceEvents2* events = nullptr;

    void SetUp() override {
        // Must come before the construction below: the constructor asks the device for its host
        // command and throws without one.
        device.hostCommand = &host;
        // Created with new because its life ends through Release, not through a scope.
        events = new BaseDeviceEvents2(&device);
        subscribeAll(*events, sub);
        // Drops the lines of construction and subscription, so a count in a test covers just what
        // that test did.
        log.clear();
    }
    void TearDown() override {
        if (events) events->Release();
    }

    int input(const Bytes& r) { return events->setInputReport(r.data(), static_cast<uint32_t>(r.size())); }
    // Returns the result of the last report; results of earlier ones are dropped. Tests that care
    // about each fragment call input themselves.
    int inputAll(const std::vector<Bytes>& reports) {
        int result = 0;
        for (const auto& r : reports) result = input(r);
        return result;
    }
    size_t handedOn() {
        std::lock_guard<std::mutex> lock(host.mutex);
        return host.handedOn.size();
    }
    // Copies the bytes while the lock is held, so the caller can compare them without it. At least
    // one reply must have been handed on, since back() needs an element.
    Bytes lastHandedOn() {
        std::lock_guard<std::mutex> lock(host.mutex);
        return host.handedOn.back().bytes;
    }
};

// The result has exactly length bytes: a shorter head is filled with zeros and a longer one is
// cut. report({kDfuId, 0x00}, 2) stays at two bytes, while the default length gives a full report.
Bytes report(std::initializer_list<uint8_t> head, size_t length = kInputLength) {
    Bytes r(head);
    r.resize(std::max(length, r.size()), 0);
    r.resize(length);
    return r;
}

// Skips the three bytes in front of each payload: report id, fragment number and number of
// fragments. The fill of the last fragment stays in, because the object hands it on too.
Bytes joined(const std::vector<Bytes>& fragments) {
    Bytes all;
    for (const auto& f : fragments) all.insert(all.end(), f.begin() + 3, f.end());
    return all;
}

// Consecutive values, so a test can tell from a value where it stood: ids(0x0200, 40) runs from
// 0x0200 to 0x0227.
std::vector<uint16_t> ids(uint16_t first, size_t n) {
    std::vector<uint16_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint16_t>(first + i);
    return v;
}
}  // namespace

// ---- construction ----

TEST(EventsObjectConstruction, ForeignOrMissingHostCommandFails) {
    sim::TestDevice device(std::make_shared<sim::TestHid>(eventUsages()));
    ForeignHostCommand foreign;
    // Both pointers are cast to the interface so that the list has one element type. A foreign
    // object and a null pointer must fail in the same way.
    for (IHostCommand* hc : {static_cast<IHostCommand*>(&foreign), static_cast<IHostCommand*>(nullptr)}) {
        device.hostCommand = hc;
        sim::RecordingLog log;
        try {
            BaseDeviceEvents2 events(&device);
            // Reached only if the constructor did not throw, which would be the failure.
            ADD_FAILURE() << "constructed";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Getting host command failed!");
        }
        EXPECT_TRUE(log.containsInOrder({{6, "entry", "BaseDeviceEvents2::BaseDeviceEvents2", "<>"},
                                         {5, "exit on exception", "BaseDeviceEvents2::BaseDeviceEvents2", "<>"}}))
            << log.dump();
    }
    EXPECT_TRUE(dm::canUnload());  // the worker that had started is joined
}

TEST(EventsObjectConstruction, FirmwareReportIdPrefers84Over85) {
    struct Case {
        bool has84, has85;
        bool found;
        uint8_t id;
    };
    // With both usages present the id of 0x84 wins, with 0x85 alone its id 0x05 is taken, and with
    // neither the flag stays false.
    for (const Case c : {Case{true, true, true, kFirmwareId}, Case{false, true, true, 0x05}, Case{false, false, false, 0}}) {
        sim::TestDevice device(std::make_shared<sim::TestHid>(eventUsages(c.has84, c.has85)));
        RecordingHostCommand host{&device};
        device.hostCommand = &host;
        BaseDeviceEvents2 events(&device);
        const auto& r = events.reportIds();
        EXPECT_EQ(r.firmwareVersion, c.found);
        // The id has a meaning only when the flag is set, so the last row does not check it.
        if (c.found) {
            EXPECT_EQ(r.firmwareVersionId, c.id);
        }
        // These flags must not depend on which firmware usages exist, so they hold in all three
        // rows.
        EXPECT_TRUE(r.dfu && r.moc && r.ztData && r.hidPipe && r.hidPipeFirst);
        EXPECT_EQ(r.ztDataId, kZTId);
        EXPECT_EQ(r.hidPipeId, kPipeId);
        EXPECT_EQ(r.hidPipeFirstId, kPipeId);
    }
}

// Without attributes or an input report object no report is special: every
// report goes to the vendor-usage branch, which fails without a report object,
// and nothing is read unchecked.
TEST(EventsObjectConstruction, NoAttributesOrNoReportLeaveEveryFlagFalse) {
    // Variant 0 fails the attributes as a whole; variant 1 delivers attributes that give no report
    // object.
    for (int variant = 0; variant < 2; ++variant) {
        auto hid = std::make_shared<sim::TestHid>(eventUsages());
        sim::TestDevice device(hid);
        RecordingHostCommand host{&device};
        device.hostCommand = &host;
        if (variant == 0) device.failAttributes = true;
        if (variant == 1) device.attributes->noReports = true;
        BaseDeviceEvents2 events(&device);
        const auto& r = events.reportIds();
        EXPECT_FALSE(r.firmwareVersion || r.dfu || r.hidPipeFirst || r.moc || r.ztData || r.hidPipe);
        // With its flags set the object would hand this complete reply on. Here it must end with
        // status 1 and leave handedOn empty.
        auto fragment = ztReports(zt::SettingSuccess, {zt::u16(0x0F16), zt::u8(1)})[0];
        EXPECT_EQ(events.setInputReport(fragment.data(), static_cast<uint32_t>(fragment.size())), 1);
        EXPECT_TRUE(host.handedOn.empty());
    }
}

TEST(EventsObjectConstruction, InputReportObjectIsReleased) {
    auto hid = std::make_shared<sim::TestHid>(eventUsages());
    sim::TestDevice device(hid);
    sim::RecordingLog log;
    RecordingHostCommand host{&device};
    device.hostCommand = &host;
    // Taken after the set-up and before the construction, so the checks below measure the
    // constructor alone.
    const int created = hid->createdReports.load(), live = hid->liveReports.load();
    {
        BaseDeviceEvents2 events(&device);
        EXPECT_EQ(hid->createdReports.load(), created + 1);
        // Compared while the events object is still alive: the report object is needed for
        // construction and is given back by then, not in the destructor.
        EXPECT_EQ(hid->liveReports.load(), live);
    }
    // The inner scope has ended, so the destructor's line is in the log by now.
    EXPECT_EQ(log.countMatching(6, "entry", "BaseDeviceEvents2::InitReportIDs"), 1u);
    EXPECT_EQ(log.countMatching(6, "entry", "BaseDeviceEvents2::~BaseDeviceEvents2"), 1u);
}

// ---- register and unregister ----

struct RegisterCase {
    // Wraps one kind's register and unregister calls in functions of one signature, which lets a
    // single test run over kinds that have different callback types. When traced is false,
    // registering that kind must write no entry or exit line.
    const char* name;
    std::function<int(BaseDeviceEvents2&, sim::RecordingEventCallback*)> reg, unreg;
    bool traced;
};
void PrintTo(const RegisterCase& c, std::ostream* os) { *os << c.name; }

// Pastes Kind onto regCb and unregCb and also turns it into the case name, so BaseEvents calls
// regCbBaseEvents. The cast selects the matching base of the recorder and leaves a null pointer
// null, which the null checks rely on.
#define REGISTER_CASE(Kind, Callback, traced)                          \
    RegisterCase {                                                     \
        #Kind,                                                         \
            [](BaseDeviceEvents2& e, sim::RecordingEventCallback* s) { \
                return e.regCb##Kind(static_cast<Callback*>(s));       \
            },                                                         \
            [](BaseDeviceEvents2& e, sim::RecordingEventCallback* s) { \
                return e.unregCb##Kind(static_cast<Callback*>(s));     \
            },                                                         \
            traced                                                     \
    }

class EventsObjectRegistration : public EventsObject, public ::testing::WithParamInterface<RegisterCase> {
    // Replaces the fixture's SetUp and subscribes nobody, because the statuses below depend on
    // lists that start empty.
    void SetUp() override {
        device.hostCommand = &host;
        events = new BaseDeviceEvents2(&device);
        log.clear();
    }
};

// Walks one list through its states: 3 is a null callback, 4 one that is not subscribed, 1 one
// that already is, and 0 success. The order of the calls is part of the test, since each answer
// depends on the calls before it.
TEST_P(EventsObjectRegistration, StatusMappingAndTrace) {
    const auto& c = GetParam();
    sim::RecordingEventCallback a;
    EXPECT_EQ(c.reg(*events, nullptr), 3);
    EXPECT_EQ(c.unreg(*events, nullptr), 3);
    EXPECT_EQ(c.unreg(*events, &a), 4);
    EXPECT_EQ(c.reg(*events, &a), 0);
    EXPECT_EQ(c.reg(*events, &a), 1);
    EXPECT_EQ(c.unreg(*events, &a), 0);
    EXPECT_EQ(c.unreg(*events, &a), 4);
    EXPECT_EQ(c.reg(*events, &a), 0);  // revived
    const std::string fn = std::string("BaseDeviceEvents2::regCb") + c.name;
    // The register function is called four times: with null, for the first time, again as a
    // duplicate, and after unregistering. A traced kind logs each call, including those that are
    // refused.
    EXPECT_EQ(log.countMatching(6, "entry", fn), c.traced ? 4u : 0u) << log.dump();
    EXPECT_EQ(log.countMatching(5, "exit ", fn), c.traced ? 4u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EventsObjectEveryKind, EventsObjectRegistration,
    ::testing::Values(REGISTER_CASE(DeviceEvents, IDeviceEventsCallback, true),
                      REGISTER_CASE(DeviceEventsExt, IDeviceEventsExtCallback, true),
                      REGISTER_CASE(BaseEvents, IBaseEventsCallback, true),
                      REGISTER_CASE(MobilePresenceEvents, IMobilePresenceEventsCallback, true),
                      REGISTER_CASE(MOCEvents, IMOCEventsCallback, true),
                      REGISTER_CASE(HIDPipeEvents, IHIDPipeEventsCallback, true),
                      REGISTER_CASE(AudioSenseEvents, IAudioSenseEventsCallback, true),
                      REGISTER_CASE(AudioIntelligenceEvents, IAudioIntelligenceEventsCallback, true),
                      REGISTER_CASE(LinkQualityEvents, ILinkQualityEventsCallback, true),
                      REGISTER_CASE(DFUEvents, IDFUEventsCallback, false)),
    [](const auto& info) { return std::string(info.param.name); });

// This list belongs to the display decoder, and a device without usage 0x30 gets none. Both calls
// then answer 1, even unregistering, yet they still write their entry lines.
TEST_F(EventsObject, MOCEventsExtWithoutDisplayDecoderAnswersOne) {
    auto usages = eventUsages();
    usages.erase(std::remove_if(usages.begin(), usages.end(), [](const auto& u) { return u.usage == 0x30; }),
                 usages.end());
    auto pipeless = std::make_shared<sim::TestHid>(usages, kInputLength);
    sim::TestDevice other{pipeless};
    other.hostCommand = &host;
    auto* withoutPipe = new BaseDeviceEvents2(&other);
    sim::RecordingEventCallback a;
    EXPECT_EQ(withoutPipe->regCbMOCEventsExt(&a), 1);
    EXPECT_EQ(withoutPipe->unregCbMOCEventsExt(&a), 1);
    EXPECT_EQ(log.countMatching(6, "entry", "BaseDeviceEvents2::regCbMOCEventsExt"), 1u);
    EXPECT_EQ(log.countMatching(6, "entry", "BaseDeviceEvents2::unregCbMOCEventsExt"), 1u);
    withoutPipe->Release();
}

// With the decoder present the statuses match those of the other lists: 0 for success, 1 for a
// duplicate and 4 for a callback that is not subscribed.
TEST_F(EventsObject, MOCEventsExtGoesToTheDisplayDecoder) {
    sim::RecordingEventCallback a;
    EXPECT_EQ(events->regCbMOCEventsExt(&a), 0);
    EXPECT_EQ(events->regCbMOCEventsExt(&a), 1);
    EXPECT_EQ(events->unregCbMOCEventsExt(&a), 0);
    EXPECT_EQ(events->unregCbMOCEventsExt(&a), 4);
}

TEST_F(EventsObject, UnsubscribedCallbackIsNoLongerFired) {
    const auto dfu = report({kDfuId, 0x01});
    input(dfu);
    EXPECT_EQ(events->unregCbDFUEvents(&sub), 0);
    input(dfu);
    // Two identical reports leave one record, the one from before unregistering.
    EXPECT_EQ(sub.slots(), std::vector<std::string>{"dfuEventsCallbackSlot0"});
}

// ---- interface query ----

namespace {
// The slot writes the expected interface (over whatever the out pointer held) and answers whether it is not null.
template <class I>
void expectAnswer(IDeviceEventsQuery* q, bool (IDeviceEventsQuery::*slot)(I**), I* expected) {
    // Starts from a non-null value, so a slot that answers false without writing null is caught.
    I* out = reinterpret_cast<I*>(uintptr_t{0x1});
    EXPECT_EQ((q->*slot)(&out), expected != nullptr);
    EXPECT_EQ(out, expected);
    // A null out pointer is answered with false, even for an interface the object has.
    EXPECT_FALSE((q->*slot)(nullptr));
}
}  // namespace

TEST_F(EventsObject, QueryAnswersTheObjectsOwnInterfacesAndNoCallbacks) {
    using Q = IDeviceEventsQuery;
    IDeviceEventsQuery* q = events->getInterfaceQuery();
    // Repeated calls give the same query object.
    ASSERT_EQ(q, events->getInterfaceQuery());
    BaseDeviceEvents2* e = events;
    // The template argument makes e convert to the named base, which adjusts the address where
    // needed. The comparison therefore checks for the right base subobject, not merely for the
    // same object.
    expectAnswer<ILinkQualityEvents>(q, &Q::queryLinkQualityEvents, e);
    expectAnswer<ILinkQualityEventsCallback>(q, &Q::queryLinkQualityEventsCallback, nullptr);
    expectAnswer<IAudioIntelligenceEvents>(q, &Q::queryAudioIntelligenceEvents, e);
    expectAnswer<IAudioIntelligenceEventsCallback>(q, &Q::queryAudioIntelligenceEventsCallback, nullptr);
    expectAnswer<IAudioSenseEvents>(q, &Q::queryAudioSenseEvents, e);
    expectAnswer<IAudioSenseEventsCallback>(q, &Q::queryAudioSenseEventsCallback, nullptr);
    expectAnswer<IMOCEventsExt>(q, &Q::queryMOCEventsExt, e);
    expectAnswer<IMOCEventsExtCallback>(q, &Q::queryMOCEventsExtCallback, nullptr);
    expectAnswer<IMOCEvents>(q, &Q::queryMOCEvents, e);
    expectAnswer<IMOCEventsCallback>(q, &Q::queryMOCEventsCallback, nullptr);
    expectAnswer<IMobilePresenceEvents>(q, &Q::queryMobilePresenceEvents, e);
    expectAnswer<IHIDPipeEvents>(q, &Q::queryHIDPipeEvents, e);
    expectAnswer<IBaseEvents>(q, &Q::queryBaseEvents, e);
    expectAnswer<IDeviceEventsExt>(q, &Q::queryDeviceEventsExt, e);
    expectAnswer<IDeviceEvents>(q, &Q::queryDeviceEvents, e);
}

// ---- ZT reassembly and replies ----

TEST_F(EventsObject, ThreeFragmentReplyIsHandedOnOnceWithItsFillBytes) {
    // 150 bytes of content need three fragments here. Nothing is handed on after the first two,
    // and the third completes the packet.
    auto fragments = ztReports(zt::SettingSuccess, {zt::u16(0x0F16), zt::bytes(Bytes(150, 0x77))});
    ASSERT_EQ(fragments.size(), 3u);
    EXPECT_EQ(input(fragments[0]), 0);
    EXPECT_EQ(input(fragments[1]), 0);
    EXPECT_EQ(handedOn(), 0u);
    EXPECT_EQ(input(fragments[2]), 0);
    ASSERT_EQ(handedOn(), 1u);
    EXPECT_EQ(host.handedOn[0].type, 10);
    EXPECT_EQ(lastHandedOn(), joined(fragments));
    // The line is written for each fragment, not once for each packet.
    EXPECT_EQ(log.count(kZTDataLine.message), 3u);
    EXPECT_TRUE(log.containsInOrder({{6, "entry", kSetInputReport, "<>"}, kZTDataLine, {5, "exit ", kSetInputReport, "<>"}}));
}

TEST_F(EventsObject, SingleFragmentIsHandedOnAtOnce) {
    auto fragments = ztReports(zt::SettingSuccess, {zt::u16(0x0F16), zt::u8(2)});
    ASSERT_EQ(fragments.size(), 1u);
    EXPECT_EQ(input(fragments[0]), 0);
    ASSERT_EQ(handedOn(), 1u);
    // The size is the full payload of the report, fill included, not the length of the reply
    // inside it.
    EXPECT_EQ(lastHandedOn().size(), kInputLength - 3u);
}

TEST_F(EventsObject, ReplyIsHandedOnOnTheInputReportThread) {
    bool marked = false;
    // Read during the hand-over itself, because the mark holds only while setInputReport runs. The
    // check after the call shows that it has been taken back.
    host.onSetData = [&] { marked = dm::zt::onInputReportThread(); };
    inputAll(ztReports(zt::SettingSuccess, {zt::u16(0x0F16), zt::u8(2)}));
    EXPECT_TRUE(marked);
    EXPECT_FALSE(dm::zt::onInputReportThread());
}

// An unparsable packet stays until the next fragment 1 empties the buffer.
TEST_F(EventsObject, UnparsablePacketIsDroppedAndTheNextFirstFragmentStartsOver) {
    // Numbered 1 of 1, so it counts as complete and is parsed at once. The parse fails, but the
    // call still answers 0.
    Bytes garbage = report({kZTId, 1, 1, 0xF0, 0xFF});
    EXPECT_EQ(input(garbage), 0);
    EXPECT_EQ(handedOn(), 0u);
    auto good = ztReports(zt::SettingSuccess, {zt::u16(0x0F16), zt::u8(2)});
    EXPECT_EQ(input(good[0]), 0);
    ASSERT_EQ(handedOn(), 1u);
    EXPECT_EQ(lastHandedOn(), joined(good));
}

// Fragments 2 and 3 without a fragment 1 join what the buffer held.
TEST_F(EventsObject, FragmentsWithoutAFirstJoinTheMixture) {
    auto a = ztReports(zt::SettingSuccess, {zt::u16(0x0F16), zt::bytes(Bytes(100, 1))});
    ASSERT_EQ(a.size(), 2u);
    input(a[0]);
    // Its fragment 1 is never sent, so b's own header is missing from the buffer and a's header
    // decides when the packet is complete.
    auto b = ztReports(zt::SettingSuccess, {zt::u16(0x0F17), zt::bytes(Bytes(150, 2))});
    ASSERT_EQ(b.size(), 3u);
    input(b[1]);
    input(b[2]);
    // The mixture starts with a's header, whose length covers two fragments.
    ASSERT_EQ(handedOn(), 1u);
    EXPECT_EQ(lastHandedOn(), joined({a[0], b[1], b[2]}));
}

TEST_F(EventsObject, EventPacketIsNotHandedOnAndEmptiesTheBuffer) {
    // An event is complete and handled, but it answers no request, so the host command gets
    // nothing.
    EXPECT_EQ(inputAll(ztReports(zt::Event, {zt::u16(0x0E03), zt::boolean(true)})), 0);
    EXPECT_EQ(handedOn(), 0u);
    // A lone last fragment now finds an empty buffer and does not parse.
    auto reply = ztReports(zt::SettingSuccess, {zt::u16(0x0F16), zt::bytes(Bytes(80, 3))});
    input(reply[1]);
    EXPECT_EQ(handedOn(), 0u);
}

TEST_F(EventsObject, FeatureLockReplyFromTheRootIsAnnouncedBeforeHandingOn) {
    size_t announcedBefore = 0;
    // Counts the records at the moment of the hand-over. Finding 1 there proves that the
    // announcement came first, which a look after the call could not.
    host.onSetData = [&] { announcedBefore = sub.all().size(); };
    // Sends 40 values although the record keeps 32: the count is limited to 32 and the last value
    // kept is 0x021F. The reply handed on is not shortened.
    EXPECT_EQ(inputAll(ztReports(zt::SettingSuccess, {zt::u16(0x0F12), zt::u16s(ids(0x0200, 40))})), 0);
    EXPECT_EQ(announcedBefore, 1u);
    ASSERT_EQ(sub.slots(), std::vector<std::string>{"onBaseEventReceived"});
    auto r = sub.last().as<BaseEventRecord>();
    EXPECT_EQ(r.count, 32);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.values[0], 0x0200);
    EXPECT_EQ(r.values[31], 0x0200 + 31);
    EXPECT_EQ(handedOn(), 1u);
}

// An exception reply carries the same identifier but is no success, so subscribers hear nothing
// while the requester still gets it.
TEST_F(EventsObject, FeatureLockExceptionReplyIsNotAnnounced) {
    inputAll(ztReports(zt::SettingException, {zt::u16(0x0F12), zt::u16s(ids(1, 3))}));
    EXPECT_TRUE(sub.all().empty());
    EXPECT_EQ(handedOn(), 1u);
}

// A connected device's feature-lock reply while the host has no device
// manager: the announcement cannot be made, yet the reply reaches its requester.
TEST_F(EventsObject, FeatureLockReplyWithoutDeviceManagerIsStillHandedOn) {
    device.manager = nullptr;
    // The status 1 reports the failed announcement; it does not mean that the reply was lost.
    EXPECT_EQ(inputAll(ztReports(zt::SettingSuccess, {zt::u16(0x0F12), zt::u16s(ids(1, 3))}, kConnected)), 1);
    EXPECT_TRUE(sub.all().empty());
    EXPECT_EQ(handedOn(), 1u);
    // The buffer was emptied: a lone last fragment (which empties nothing
    // itself) is handed on alone.
    auto next = ztReports(zt::SettingSuccess, {zt::u16(0x0F16), zt::u8(1)});
    // Renumbers the single fragment as 2 of 2. It still completes a packet, but as it is not
    // number 1 it does not empty the buffer, so bytes left from before would show up in front of
    // it.
    next[0][1] = next[0][2] = 2;
    EXPECT_EQ(input(next[0]), 0);
    EXPECT_EQ(handedOn(), 2u);
    EXPECT_EQ(lastHandedOn(), joined(next));
}

// After a reply has been handed on, a lone last fragment starts from an empty
// buffer: the earlier reply is not parsed and handed on again.
TEST_F(EventsObject, LoneLastFragmentAfterACompletedReplyIsNotHandedOnAgain) {
    auto first = ztReports(zt::SettingSuccess, {zt::u16(0x0F16), zt::u8(1)});
    EXPECT_EQ(input(first[0]), 0);
    ASSERT_EQ(handedOn(), 1u);
    auto lone = ztReports(zt::SettingSuccess, {zt::u16(0x0F17), zt::u8(2)});
    // Fragment 2 of 2 completes a packet without clearing the buffer first. Had the first reply
    // stayed there, its header would be parsed again and the joined bytes would not match.
    lone[0][1] = lone[0][2] = 2;
    EXPECT_EQ(input(lone[0]), 0);
    ASSERT_EQ(handedOn(), 2u);
    EXPECT_EQ(lastHandedOn(), joined(lone));
}

// Checks the raw bytes at 98 to 113 as well as the named fields, so a shift in the record's layout
// is noticed.
TEST_F(EventsObject, GuidReplyCarriesItsSixteenBytesAtOffset98) {
    Bytes guid(16);
    for (int i = 0; i < 16; ++i) guid[i] = static_cast<uint8_t>(0xA0 + i);
    inputAll(ztReports(zt::SettingSuccess, {zt::u16(0x0A1E), zt::bytes(guid)}));
    ASSERT_EQ(sub.slots(), std::vector<std::string>{"onBaseEventReceived"});
    const Bytes raw = sub.last().bytes;
    EXPECT_EQ(Bytes(raw.begin() + 98, raw.begin() + 114), guid);
    auto r = sub.last().as<BaseEventRecord>();
    EXPECT_EQ(r.count, 16);
    EXPECT_EQ(r.code, 30);

    // One byte too many: the event still fires, but bytes 4 to 115 of the record stay zero instead
    // of holding the first sixteen. The reply is handed on as usual.
    inputAll(ztReports(zt::SettingSuccess, {zt::u16(0x0A1E), zt::bytes(Bytes(17, 0xEE))}));
    ASSERT_EQ(sub.size(), 2u);
    const Bytes longer = sub.last().bytes;
    EXPECT_EQ(Bytes(longer.begin() + 4, longer.begin() + 116), Bytes(112, 0));
    EXPECT_EQ(handedOn(), 2u);
}

// Replies that end after the identifier announce nothing, yet reach their requester.
TEST_F(EventsObject, FeatureLockAndGuidRepliesWithoutTheirListAnnounceNothing) {
    inputAll(ztReports(zt::SettingSuccess, {zt::u16(0x0F12)}));
    inputAll(ztReports(zt::SettingSuccess, {zt::u16(0x0A1E)}));
    EXPECT_TRUE(sub.all().empty());
    EXPECT_EQ(handedOn(), 2u);
}

TEST_F(EventsObject, ShortAndEmptyReportsAreIgnored) {
    for (uint8_t id : {kZTId, kDfuId, kMocId, kPipeId}) {
        const uint8_t two[] = {id, 1};
        // Two bytes are too few for the ZT, MOC and pipe reports. A DFU report is already valid
        // with two, so it is tried with one.
        EXPECT_EQ(events->setInputReport(two, id == kDfuId ? 1 : 2), 0);
    }
    const uint8_t one[] = {kZTId};
    EXPECT_EQ(events->setInputReport(one, 0), 0);
    EXPECT_TRUE(sub.all().empty());
    EXPECT_EQ(log.count(kZTDataLine.message), 0u);
    EXPECT_EQ(log.count("MOC report received"), 0u);
    EXPECT_EQ(log.count("HID pipe data report received"), 0u);
    // A null pointer is an error with status 3, unlike the short reports above, which are ignored
    // with 0.
    EXPECT_EQ(events->setInputReport(nullptr, 64), 3);
}

TEST_F(EventsObject, EndlessFragmentsLoseTheBufferAtTheCap) {
    // The total is 0, so neither fragment number 1 nor 2 equals it and the packet never completes.
    const Bytes first = report({kZTId, 1, 0});
    const Bytes more = report({kZTId, 2, 0});
    input(first);
    // The number of payloads that fit under the cap. The loop starts at 1 because the first
    // fragment already takes one place, and the next fragment after it goes over.
    const size_t fits = dm::events::ZTReassembly::capFor(kInputLength) / (kInputLength - 3);
    for (size_t i = 1; i < fits; ++i) input(more);
    EXPECT_EQ(input(more), 0);  // over the cap: emptied
    // The completing fragment that follows is dropped too, until a fragment 1.
    EXPECT_EQ(input(report({kZTId, 3, 3})), 0);
    EXPECT_EQ(handedOn(), 0u);
    auto next = ztReports(zt::SettingSuccess, {zt::u16(0x0F16), zt::u8(1)});
    input(next[0]);
    EXPECT_EQ(lastHandedOn(), joined(next));
}

// ---- the other special reports ----

TEST_F(EventsObject, FirmwareAndMocReportsAreAnnouncedInTheLog) {
    EXPECT_EQ(input(report({kFirmwareId, 0x12})), 0);
    // Three bytes are enough for a MOC report: id, usage and state.
    EXPECT_EQ(input(report({kMocId, 0x09, 0x00}, 3)), 0);
    EXPECT_EQ(log.countMatching(5, "Device FW Version report received", kSetInputReport), 1u);
    EXPECT_EQ(log.countMatching(5, "MOC report received", kSetInputReport), 1u);
}

// Byte one decides: 0xFF is swallowed, while 0x00 fires kind 1. The second report has two bytes,
// the shortest length that is accepted.
TEST_F(EventsObject, DfuReportFiresKindOneUnlessByteOneIsFF) {
    EXPECT_EQ(input(report({kDfuId, 0xFF})), 0);
    EXPECT_TRUE(sub.all().empty());
    EXPECT_EQ(input(report({kDfuId, 0x00}, 2)), 0);
    ASSERT_EQ(sub.slots(), std::vector<std::string>{"dfuEventsCallbackSlot0"});
    int kind;
    // Copied instead of cast, because a byte vector need not be laid out as an int.
    std::memcpy(&kind, sub.all()[0].bytes.data(), sizeof kind);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(sub.all()[0].bytes.size(), sizeof(int));  // no data
}

// An id without a special role is read through its usages. Here the set bit is the talk button,
// which fires its own slot before the general one.
TEST_F(EventsObject, ReportsOfOtherIdsGoToTheUsageBranch) {
    EXPECT_EQ(input(report({kUsageReportId, 0x01})), 0);  // 0xB7, talk
    EXPECT_EQ(sub.slots(), (std::vector<std::string>{"onTalkButtonPressed", "onButtonPressed"}));
    EXPECT_EQ(handedOn(), 0u);
}

// ---- HID-pipe responses ----

struct PipeFireCase {
    const char* name;
    Bytes report;
    std::vector<std::string> fired;
    // Zero skips the check of the DFU record.
    int dfuKind;  // when the DFU list fires: kind, and the whole report as data
};
void PrintTo(const PipeFireCase& c, std::ostream* os) { *os << c.name; }

class EventsObjectPipe : public EventsObject, public ::testing::WithParamInterface<PipeFireCase> {};

TEST_P(EventsObjectPipe, Table) {
    const auto& c = GetParam();
    EXPECT_EQ(input(c.report), 0);
    EXPECT_EQ(sub.slots(), c.fired);
    EXPECT_EQ(log.countMatching(5, "HID pipe data report received", kSetInputReport), 1u);
    if (c.dfuKind) {
        const Bytes rec = sub.all().at(0).bytes;
        int kind;
        std::memcpy(&kind, rec.data(), sizeof kind);
        EXPECT_EQ(kind, c.dfuKind);
        // The record is the kind as an int followed by the report from its first byte, id
        // included.
        EXPECT_EQ(Bytes(rec.begin() + sizeof(int), rec.end()), c.report);
    }
}

namespace {
// The id follows 0xDE high byte first: 0x0F05 becomes 0x0F, 0x05. The rest up to length is zero.
Bytes tolvaneReport(uint16_t id, size_t length) {
    return report({kPipeId, 0xDE, static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)}, length);
}
}  // namespace

// The byte after the id is the command and is judged first: 0x11 is ignored even with type 15
// behind it, while 0x01 goes on to the type. The rows with 19 and 18 bytes mark the limit at which
// an acoustic incident fires. The serial number rows fire no slot, whether short or long.
INSTANTIATE_TEST_SUITE_P(
    EventsObjectCases, EventsObjectPipe,
    ::testing::Values(PipeFireCase{"Command11Ignored", report({kPipeId, 0x11, 0, 15}), {}, 0},
                      PipeFireCase{"Command1AIsDfuKind3", report({kPipeId, 0x1A, 7, 8}, 20), {"dfuEventsCallbackSlot0"}, 3},
                      PipeFireCase{"Command5CIsDfuKind2", report({kPipeId, 0x5C}), {"dfuEventsCallbackSlot0"}, 2},
                      PipeFireCase{"Type15FiresPipeEvent", report({kPipeId, 0x01, 0, 15}), {"onHIDPipeEvent"}, 0},
                      PipeFireCase{"Type17FiresPipeEvent", report({kPipeId, 0x01, 0, 17}), {"onHIDPipeEvent"}, 0},
                      PipeFireCase{"Type9IsDisplayData", report({kPipeId, 0x01, 0, 9}), {}, 0},
                      PipeFireCase{"Type12Ignored", report({kPipeId, 0x01, 0, 12}), {}, 0},
                      PipeFireCase{"AcousticIncident", tolvaneReport(0x0F05, 19),
                                   {"onAALAcousticIncidentReportRecieved"}, 0},
                      PipeFireCase{"AcousticIncidentShort", tolvaneReport(0x0F05, 18), {}, 0},
                      PipeFireCase{"TWAReport", tolvaneReport(0x0F0B, 19), {"onAALTWAReportRecieved"}, 0},
                      PipeFireCase{"TWAReportShort", tolvaneReport(0x0F0B, 10), {}, 0},
                      PipeFireCase{"SerialNumberShort", tolvaneReport(0x0A15, 20), {}, 0},
                      PipeFireCase{"SerialNumber", tolvaneReport(0x0A17, 21), {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The record has room for 64 data bytes. A report of 65 is announced with its true length, but
// none of it is copied.
TEST_F(EventsObject, PipeEventOfA65ByteReportCarriesNoData) {
    Bytes r = report({kPipeId, 0x01, 0, 15}, 65);
    // Non-zero filling makes even a partial copy visible in the comparison with zeros.
    std::fill(r.begin() + 4, r.end(), 0x5A);
    input(r);
    ASSERT_EQ(sub.slots(), std::vector<std::string>{"onHIDPipeEvent"});
    auto rec = sub.last().as<HIDPipeEventRecord>();
    EXPECT_EQ(rec.length, 65u);
    EXPECT_EQ(rec.kind, 1);
    EXPECT_EQ(Bytes(rec.data, rec.data + 64), Bytes(64, 0));
}

TEST_F(EventsObject, LinkQualityCountIsCheckedAgainst256AndTheReport) {
    auto lq = [](uint16_t count, size_t length) {
        Bytes r = tolvaneReport(0x0F50, length);
        // The count stands at bytes 12 and 13, high byte first, and the data starts at 14. Each
        // data byte holds its own position, so a wrong starting offset shows.
        r[12] = static_cast<uint8_t>(count >> 8);
        r[13] = static_cast<uint8_t>(count);
        for (size_t i = 14; i < r.size(); ++i) r[i] = static_cast<uint8_t>(i);
        return r;
    };
    const LogLine tooMany{2, "Too many raw bytes received for Link Quality data.", kSetInputReport, "<>"};
    // Either limit alone is enough to refuse. 257 is above 256 although 300 bytes could hold it;
    // 256 is allowed, but a report of 64 bytes has only 50 after the header.
    EXPECT_EQ(input(lq(257, 300)), 0);
    EXPECT_EQ(input(lq(256, 64)), 0);  // announces more than the report holds
    EXPECT_TRUE(sub.all().empty());
    EXPECT_EQ(log.countMatching(tooMany.level, tooMany.message, tooMany.function), 2u);
    // The exact fit: 14 header bytes and 256 data bytes make 270. The last one is 269, which as a
    // byte is 13.
    EXPECT_EQ(input(lq(256, 270)), 0);
    ASSERT_EQ(sub.slots(), std::vector<std::string>{"linkQualityEventsCallbackSlot0"});
    auto rec = sub.last().as<LinkQualityRecord>();
    EXPECT_EQ(rec.count, 256);
    EXPECT_EQ(rec.data[255], static_cast<uint8_t>(14 + 255));
}

// An unknown id is logged at level 3 and still answered with 0, so it does not count as a failed
// report.
TEST_F(EventsObject, UnrecognizedTolvaneResponseIsAWarning) {
    EXPECT_EQ(input(tolvaneReport(0x1234, 8)), 0);
    EXPECT_EQ(log.countMatching(3, "Unrecognized Tolvane command response.", kSetInputReport), 1u);
    EXPECT_TRUE(sub.all().empty());
}

// ---- exceptions ----

TEST_F(EventsObject, SubscriberExceptionDoesNotReachTheHost) {
    // Makes the recorder throw from this slot. The list catches it, so the call still answers 0
    // and the reply goes on to the host command.
    sub.throwFrom = "onBaseEventReceived";
    EXPECT_EQ(inputAll(ztReports(zt::SettingSuccess, {zt::u16(0x0F12), zt::u16s(ids(1, 2))})), 0);
    EXPECT_EQ(handedOn(), 1u);
    // It was thrown, and ended at the list's fire wrapper.
    const std::string list = "detail::ObservableBase<struct IBaseEventsCallback,struct IBaseEventsCallback *>::";
    EXPECT_EQ(log.countMatching(5, "exit on exception", list + "fire"), 1u) << log.dump();
    EXPECT_EQ(log.countMatching(5, "exit on exception", list + "stable_fire"), 1u);
}

TEST_F(EventsObject, ExceptionInsideEndsTheCallWithOne) {
    // This exception comes from the hand-over, outside the lists' wrappers, so setInputReport
    // itself has to catch it and answers 1.
    host.onSetData = [] { throw std::runtime_error("boom"); };
    EXPECT_EQ(inputAll(ztReports(zt::SettingSuccess, {zt::u16(0x0F16), zt::u8(1)})), 1);
    EXPECT_TRUE(log.containsInOrder({{5, "exit on exception", kSetInputReport, "<>"},
                                     {5, "std:: exception: boom", "DM_xcptnet", "<>"}}))
        << log.dump();
    // The thread mark must be taken back on the exception path too, or later code on this thread
    // would pass for input handling.
    EXPECT_FALSE(dm::zt::onInputReportThread());
}

// The reassembly cap is counted in input reports: a device whose output
// reports are much shorter still gets a long reply through.
TEST(EventsObjectLengths, CapFollowsTheInputReportLength) {
    // A payload is the report length less three bytes: 61 for input but only 5 for output. A cap
    // of 255 output payloads would be 1275 bytes and would cut this reply off.
    constexpr uint16_t kInput = 64, kOutput = 8;
    auto hid = std::make_shared<sim::TestHid>(eventUsages(), kInput, kOutput);
    sim::TestDevice device{hid};
    sim::RecordingLog log;
    RecordingHostCommand host{&device};
    device.hostCommand = &host;
    auto* events = new BaseDeviceEvents2(&device);
    // 3000 bytes of list: beyond 255 fragments of an 8-byte report's payload.
    auto fragments = ztReports(zt::SettingSuccess, {zt::u16(0x0F16), zt::bytes(Bytes(3000, 0x5A))}, zt::kRoot, kInput);
    // Makes sure that the reply really is long; with few fragments the test would prove nothing
    // about the cap.
    ASSERT_GT(fragments.size(), 40u);
    for (const auto& f : fragments) EXPECT_EQ(events->setInputReport(f.data(), static_cast<uint32_t>(f.size())), 0);
    {
        std::lock_guard<std::mutex> lock(host.mutex);
        // Exactly one reply, so the buffer was neither emptied on the way nor handed on early.
        ASSERT_EQ(host.handedOn.size(), 1u);
        EXPECT_EQ(host.handedOn[0].bytes, joined(fragments));
    }
    events->Release();
}

}  // namespace events_object_test
