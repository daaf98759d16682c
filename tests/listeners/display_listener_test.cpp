// The display listener end to end: GetDeviceListener with the display name on
// a simulated base, the host's display data on the wire, the display's text
// confirmed by the talk button, dialed keys shared by the listeners of one
// device, and the reduced call control.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "event_records.h"
#include "frame/exports.h"
#include "frame/lifetime.h"
#include "hostcommand_interfaces.h"
#include "listener_test_support.h"
#include "listeners/dialed_keys.h"
#include "listeners/display_listener.h"
#include "sim/device/display_peer.h"
#include "sim/rigs/incoming_call.h"
#include "sim/rigs/listener_road.h"
#include "sim/host/recording_log.h"

namespace display_listener_test {

namespace {

using namespace listener_test;
using Bytes = std::vector<uint8_t>;

// Builds a type 0x0F report from the display: nine header bytes, one value byte, then the text in
// two-byte units. A total of 0 or more replaces the true size, which lets a test announce a length
// that does not match the data.
Bytes displayText(uint8_t value, const std::u16string& text, int total = -1) {
    Bytes data{value};
    for (char16_t c : text) {
        data.push_back(uint8_t(c));
        data.push_back(uint8_t(c >> 8));
    }
    const int t = total >= 0 ? total : int(data.size());
    // The same number goes into both length fields, message total and share of this report, so a
    // false total is false in both.
    Bytes r{sim::kPipeReportId, 0xFF, 1, 0x0F, 1, uint8_t(t), uint8_t(t >> 8), uint8_t(t), uint8_t(t >> 8)};
    r.insert(r.end(), data.begin(), data.end());
    // Pads short reports and also cuts long ones: 40 units would need 9 + 1 + 80 = 90 bytes, and
    // only the first 64 remain.
    r.resize(64, 0);
    return r;
}

// Opens a simulated base with a display listener for each test and registers one recording
// callback on it. Tests either send input through the base or call the handlers directly through
// object().
class DisplayListenerRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents, &GetDeviceListener, kDisplayName));
        display = dynamic_cast<IDisplayDeviceListener*>(road.listenerObject);
        ASSERT_NE(display, nullptr);
        ASSERT_EQ(road.listener->regCbDeviceListener(&host), 0);
    }
    // Members are destroyed in reverse order, so host goes before road. Waiting for pending input
    // and closing here keeps the callback alive until the listener has finished with it.
    void TearDown() override {
        road.waitIdle();
        road.close();
    }
    // The event handlers are reached through the concrete class, so tests that play the events
    // object use this and not the interface pointer.
    BaseDisplayDeviceListener2& object() { return *dynamic_cast<BaseDisplayDeviceListener2*>(road.listenerObject); }
    // Copies the text to a u16string so that it can be compared with u"" literals.
    std::u16string confirmed() {
        const DMString text = display->displayListenerSlot8();
        return std::u16string(text.begin(), text.end());
    }

    sim::RecordingLog log;
    sim::ListenerRoad road;
    RecordingListenerCallback host;
    IDisplayDeviceListener* display = nullptr;
};

TEST_F(DisplayListenerRoad, QueryFindsTheDisplayInterface) {
    void* out = nullptr;
    EXPECT_TRUE(road.listener->getInterfaceQuery()->queryDisplayDeviceListener(&out));
    // The listener has several base classes, so the address must be that of the display interface
    // itself. Returning the start of the object could compare unequal and give the caller a wrong
    // vtable.
    EXPECT_EQ(out, static_cast<void*>(display));
    EXPECT_FALSE(road.listener->getInterfaceQuery()->queryLarkspurListener(&out));
    // Host command and events object account for two, as MissingHostObjectsGiveNull shows, and the
    // listener adds the third.
    EXPECT_EQ(dm::liveWrapperCount(), 3);
}

TEST_F(DisplayListenerRoad, CallEntryWithCallerIdReachesTheDisplay) {
    sim::DisplayPeer peer(*road.road.device->hid);
    sim::IncomingCall entry;
    IDisplayCallEntry* entries[] = {&entry};
    EXPECT_EQ(display->SetMultiCallState(1, entries), 0);
    EXPECT_EQ(display->SetLocale(0x0407), 0);
    Bytes id;
    for (int i = 0; i < 16; ++i) id.push_back(uint8_t(0xC0 + i));
    // Takes head by value, so id can be reused for several expected bodies without being changed.
    auto with = [&](Bytes head, Bytes tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // Opening byte 1, the 16 id bytes, the value 0x0102 low byte first, and the closing byte 2.
    // The extra 1 put in front of it in the type 9 message is the call count.
    Bytes callRecord = with(with({1}, id), {0x02, 0x01, 0, 0, 2});
    EXPECT_EQ(peer.messages(),
              (std::vector<sim::DisplayMessage>{
                  {9, with({1}, callRecord)},
                  {10, with(with(id, {0x02, 0x01, 0, 0}), {'A', 0, 'l', 0, 'i', 0, 'c', 0, 'e', 0})},
                  {11, with(with(id, {0x02, 0x01, 0, 0}), {'T', 0, 'e', 0, 'a', 0, 'm', 0})},
                  {6, {0x07, 0x04}},
              }));
    const auto frames = peer.frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(Bytes(frames[3].begin(), frames[3].begin() + 11),
              (Bytes{sim::kPipeReportId, 0xFF, 0x01, 0x06, 0x01, 0x02, 0x00, 0x02, 0x00, 0x07, 0x04}));
    EXPECT_EQ(frames[3].size(), 64u);
}

TEST_F(DisplayListenerRoad, DisplayTextIsConfirmedByTheTalkButton) {
    road.road.base.sendInput(displayText(0x02, u"AB"));
    // Input is handled on another thread, so reading the listener before it is idle would race
    // with the report.
    ASSERT_TRUE(road.waitIdle());
    // The value can be read as soon as the report is in, but the text is held back until the talk
    // button confirms it.
    EXPECT_EQ(display->displayListenerSlot7(), 2);
    EXPECT_EQ(confirmed(), u"");
    // With a text pending, the press confirms it and the host sees base event 15 in place of the
    // button.
    road.pressTalk();
    ASSERT_TRUE(host.waitFor(1));
    ASSERT_TRUE(road.waitIdle());
    EXPECT_EQ(confirmed(), u"AB");
    // Nothing is pending any more, so the same key now comes through as button 7, and the text
    // confirmed before stays readable.
    road.pressTalk();
    ASSERT_TRUE(host.waitFor(2));
    EXPECT_EQ(host.codes(), (std::vector<Codes>{baseEvent(15), button(7)}));
    EXPECT_EQ(confirmed(), u"AB");
    EXPECT_EQ(host.all()[0].path(), object().devicePath());
}

TEST_F(DisplayListenerRoad, MuteIsWrittenAtOnceEveryTime) {
    EXPECT_EQ(road.listener->setMute(true), 0);
    EXPECT_EQ(road.listener->setMute(false), 0);
    // Read without waiting: the write has to be done by the time setMute returns. On the wire,
    // byte 1 is 2 for muted and 1 for unmuted.
    auto writes = road.muteWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0][1], 2);
    EXPECT_EQ(writes[1][1], 1);
}

TEST_F(DisplayListenerRoad, FixedAnswers) {
    auto* l = road.listener;
    // 77 and true are markers that show whether a getter wrote to its output. Even with the answer
    // 5, some do: the default line becomes 1, link state and audio location become 0, while the
    // quickraise flag is left alone.
    int value = 77;
    bool flag = true;
    EXPECT_EQ(l->getQuickraise(&flag), 5);
    EXPECT_TRUE(flag);
    EXPECT_EQ(l->setQuickraise(true), 5);
    EXPECT_EQ(l->getAudioMixerState(0), 5);
    EXPECT_EQ(l->setAudioMixerState(0), 5);
    EXPECT_EQ(l->getDefaultLine(&value), 5);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(l->setDefaultLine(2), 5);
    value = 77;
    EXPECT_EQ(l->getAudioLinkState(&value), 5);
    EXPECT_EQ(value, 0);
    value = 77;
    EXPECT_EQ(l->getAudioLocation(&value), 5);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(l->setInterfaceMixing(1, 2, true), 5);
    EXPECT_EQ(l->inCall(true), 0);
    // A null output is tolerated and gives the same answer, so the pointer has to be tested before
    // the 1 is stored.
    EXPECT_EQ(l->getDefaultLine(nullptr), 5);
}

// ---- handlers, called as the events object calls them ----

TEST_F(DisplayListenerRoad, EventsBecomeListenerRecords) {
    auto& l = object();
    auto base = [&](int code) {
        BaseEventRecord r{};
        r.code = code;
        l.onBaseEventReceived(&r);
    };
    for (int code = -1; code <= 60; ++code)
        if (code != 26) base(code);
    for (int s = -1; s <= 5; ++s) {
        MobilePresenceRecord p{};
        p.state = s;
        l.onPresenceChanged(&p);
    }
    for (int kind = 0; kind <= 30; ++kind) {
        DeviceEventRecord d{};
        d.kind = kind;
        l.onHeadsetStateChanged(&d);
    }
    ButtonEventRecord b{};
    b.flag = true;
    l.onMuteStateChanged(&b);
    for (int v : {0, 1, 2, 3}) {
        b.value = v;
        l.onAudioStateChanged(&b);
    }
    // In order: five records from the base codes, seven from the presence states -1 to 5, two from
    // the 31 headset kinds, one for mute and four for audio. Presence state 4 gives -1 here, where
    // BaseDeviceListener2 gives 7. Codes without a record must stay silent, or the rows shift.
    EXPECT_EQ(host.codes(), (std::vector<Codes>{secondGroup(1), secondGroup(2), presence(4), presence(5),
                                                secondGroup(12), presence(-1), presence(0), presence(1),
                                                presence(3), presence(3), presence(-1), presence(-1), state(15),
                                                state(33), state(5), state(0), state(1), state(2), state(0)}));
}

TEST_F(DisplayListenerRoad, DisplayTextBounds) {
    auto& l = object();
    // length is what the record claims to hold and may be smaller than the bytes copied, so a test
    // can end a report at any point.
    auto pipe = [&](const Bytes& report, uint32_t length, int kind = 1) {
        HIDPipeEventRecord r{};
        r.length = length;
        std::copy(report.begin(), report.begin() + std::min<size_t>(report.size(), 64), r.data);
        r.kind = kind;
        l.onHIDPipeEvent(&r);
    };
    auto confirm = [&] {
        ButtonEventRecord b{};
        b.code = 7;
        l.onButtonPressed(&b);
    };
    pipe(displayText(3, u"XY"), 64, 2);  // another kind
    pipe(displayText(3, u"XY"), 9);      // no value byte
    // Both reports must be dropped before the value is stored: one has kind 2, the other ends
    // right after the nine header bytes.
    EXPECT_EQ(display->displayListenerSlot7(), 0);
    pipe(displayText(4, u"Q", 0), 64);   // total 0: value only
    EXPECT_EQ(display->displayListenerSlot7(), 4);
    // A total of 0x8000 leaves no text to confirm, so the following press is reported as a plain
    // button 7. It is the first row in the list at the end.
    pipe(displayText(5, u"Q", 0x8000), 64);
    confirm();
    EXPECT_EQ(confirmed(), u"");
    pipe(displayText(6, std::u16string(40, u'w'), 0x7FFF), 64);  // more than the record holds
    confirm();
    // The record limits the text, not the announced 0x7FFF: 64 - 9 - 1 = 54 bytes, or 27 units.
    EXPECT_EQ(confirmed(), std::u16string(27, u'w'));
    // 13 - 9 - 1 = 3 bytes of text, one whole unit and half of the next. The half is dropped.
    pipe(displayText(6, u"abc"), 13);  // the copy ends inside the second unit
    confirm();
    EXPECT_EQ(confirmed(), u"a");
    pipe(displayText(6, u"abc", 6), 64);  // (6 - 1) / 2 = 2 units
    confirm();
    EXPECT_EQ(confirmed(), u"ab");
    EXPECT_EQ(host.codes(), (std::vector<Codes>{button(7), baseEvent(15), baseEvent(15), baseEvent(15)}));
}

TEST_F(DisplayListenerRoad, DialedKeysReachEveryDisplayListenerOfThePath) {
    // A second listener on the same device has the same path, and the dialed key is shared by
    // path.
    IDeviceListenerDisposable* second = GetDeviceListener(road.road.device.get(), kDisplayName);
    ASSERT_NE(second, nullptr);
    RecordingListenerCallback other;
    ASSERT_EQ(dynamic_cast<IDeviceListener*>(second)->regCbDeviceListener(&other), 0);
    auto* cache = dynamic_cast<IHostCommandInternal2*>(road.road.command);
    ASSERT_NE(cache, nullptr);
    BaseEventRecord key{};
    key.code = 26;

    cache->cacheDialedKey(5);
    // Only the first listener gets the event, yet both callbacks fire. The key has to be cached
    // beforehand, because the event itself does not carry it.
    object().onBaseEventReceived(&key);
    // Category 3, event code 14 and key 5, with -1 as the presence code of a record that is not
    // about presence.
    const Codes five{2, 3, 0, 0, 14, 5, 0, -1};
    EXPECT_EQ(host.codes(), std::vector<Codes>{five});
    EXPECT_EQ(other.codes(), std::vector<Codes>{five});
    object().onBaseEventReceived(&key);  // the cache went back to 255
    EXPECT_EQ(host.size(), 1u);

    // Release must also take the listener out of the key table. The later 9 then reaches host
    // alone, and other stays at one record.
    second->Release();
    cache->cacheDialedKey(9);
    object().onBaseEventReceived(&key);
    EXPECT_EQ(host.codes(), (std::vector<Codes>{five, {2, 3, 0, 0, 14, 9, 0, -1}}));
    EXPECT_EQ(other.size(), 1u);
}

TEST(DisplayListenerDialedKeyTable, StatusesAndEntriesThatOutliveTheirListeners) {
    struct Receiver : IDialedKeyReceiver {
        void onDialedKey(const int* key) override { keys.push_back(*key); }
        std::vector<int> keys;
    } a, b;
    // The table keeps its entries for the process: each run its own path.
    static int run = 0;
    // A fresh path for each run is needed under --gtest_repeat: an entry left by an earlier run
    // would turn the first status from 1 into 4.
    const DMString path = sim::wide("dialed-key-table-test-" + std::to_string(++run));
    EXPECT_EQ(dm::listeners::unregisterDialedKeyReceiver(path, &a), 1);  // no entry yet
    EXPECT_EQ(dm::listeners::registerDialedKeyReceiver(path, &a), 0);
    // Registering the same receiver twice is refused with 1 and does not add it again, so a single
    // unregister is enough to remove it.
    EXPECT_EQ(dm::listeners::registerDialedKeyReceiver(path, &a), 1);
    EXPECT_EQ(dm::listeners::registerDialedKeyReceiver(path, nullptr), 3);
    // 4 means the path is known but this receiver is not in it. The attempt leaves a registered,
    // which the next line relies on.
    EXPECT_EQ(dm::listeners::unregisterDialedKeyReceiver(path, &b), 4);
    EXPECT_EQ(dm::listeners::unregisterDialedKeyReceiver(path, &a), 0);
    EXPECT_EQ(dm::listeners::unregisterDialedKeyReceiver(path, &a), 4);  // the entry stays
}

// ---- construction ----

TEST(DisplayListenerConstruction, MissingHostObjectsGiveNull) {
    sim::RecordingLog log;
    sim::ListenerRoad road;
    // Opens only the inner road, so there is a host command and an events object but no listener,
    // unlike in the fixture.
    ASSERT_TRUE(road.road.open(&GetHostCommand, &GetDeviceEvents));
    // The device gives no events object: the constructor throws, the export answers null.
    EXPECT_EQ(GetDeviceListener(road.road.device.get(), kDisplayName), nullptr);
    // A constructor that throws must not leave a counted wrapper behind. The two still alive are
    // the host command and the events object.
    EXPECT_EQ(dm::liveWrapperCount(), 2);
    // With the events object in place, construction gets past the first obstacle, and the failing
    // attributes become the reason for the null.
    road.road.device->deviceEvents = dynamic_cast<IDeviceEvents*>(road.road.events);
    road.road.device->failAttributes = true;
    EXPECT_EQ(GetDeviceListener(road.road.device.get(), kDisplayName), nullptr);
    road.road.device->failAttributes = false;
    // The device is put back before the road closes, so it does not keep a pointer to the road's
    // events object.
    road.road.device->deviceEvents = nullptr;
    road.road.close();
}

}  // namespace

}  // namespace display_listener_test
