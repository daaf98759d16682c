// A host may release its objects of a device in any order and from any
// thread, also while another of its threads is inside a call: the host
// command before the events object, the events object while its input-report
// thread is inside setInputReport, the host command while a host thread waits
// inside an exchange, a listener while the events object's end still runs its
// worker's jobs, and the base's host command while a device behind the base
// is used. Each order runs in rounds on the real road (test host, simulated
// base), so the race is met under the sanitizers; after the last Release, and
// once every call in progress has ended, CanUnload answers 1.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "connected_interfaces.h"
#include "events/device_events.h"
#include "events_interfaces.h"
#include "frame/exports.h"
#include "frame/timing.h"
#include "hostcommand_interfaces.h"
#include "listener_interfaces.h"
#include "sim/host/recording_event_callback.h"
#include "sim/host/recording_log.h"
#include "sim/rigs/connected_road.h"
#include "sim/rigs/host_command_road.h"
#include "sim/rigs/listener_road.h"
#include "support/blocker.h"
#include "support/wait.h"
#include "zt_settings_interfaces.h"

namespace release_order_test {

namespace {

namespace szt = sim::zt;
using namespace std::chrono_literals;

constexpr int kRounds = 12;
constexpr uint16_t kTalk = 0xB7;     // the talk button: a vendor usage that needs no host command
constexpr uint16_t kBattery = 0x80;  // the battery level: its event fires on the events worker
constexpr uint16_t kVoipRing = 0x0F16;
constexpr uint16_t kConnectionTechnologies = 0x0C04;  // read by InitDevice
constexpr uint16_t kConnectivityPrompt = 0x0412;      // read through the ZT object's own interface
constexpr uint16_t kHeadsetState = 0x0200;  // a ZT event of the base
constexpr const char* kDropped = "ZT packet dropped: the host command is released";

sim::ZtDeviceOptions options() {
    sim::ZtDeviceOptions o;
    o.extraUsages = sim::eventInputUsages();
    return o;
}

// As a careful host does: the device stops handing the host command out, then it goes.
void releaseCommand(sim::HostCommandRoad& road) {
    road.device->hostCommand = nullptr;
    road.command->Release();
    road.command = nullptr;
    road.settings = nullptr;
}

// Its input thread may still be inside setInputReport.
void releaseEvents(sim::HostCommandRoad& road) {
    road.stopInput();
    road.events->Release();
    road.events = nullptr;
}

// A thread held by a blocker: a failed step must not leave it held or unjoined.
struct JoinAfterLettingGo {
    std::thread& thread;
    sim::Blocker& blocker;
    ~JoinAfterLettingGo() {
        blocker.letGo();
        if (thread.joinable()) thread.join();
    }
};

// CanUnload once every deferred end has run (they end on other threads).
bool unloadable() {
    return sim::eventually([] { return CanUnload() == 1; });
}

// A host subscriber that runs a step inside the first button call it gets.
struct InsideButton : IDeviceEventsCallback {
    std::function<void()> inside;
    std::atomic<bool> once{false};
    void onTalkButtonPressed(const ButtonEventRecord*) override {}
    void onButtonPressed(const ButtonEventRecord*) override {
        if (!once.exchange(true) && inside) inside();
    }
    void onMuteStateChanged(const ButtonEventRecord*) override {}
    void onAudioStateChanged(const ButtonEventRecord*) override {}
    void onFlashButtonPressed(const ButtonEventRecord*) override {}
    void onSmartButtonPressed(const ButtonEventRecord*) override {}
};

// The same for the battery event, which the events worker fires.
struct InsideBattery : IDeviceEventsExtCallback {
    std::function<void()> inside;
    std::atomic<bool> once{false};
    std::atomic<int> calls{0};
    void onBatteryLevelChanged(const int*) override {
        ++calls;
        if (!once.exchange(true) && inside) inside();
    }
    void onHeadsetStateChanged(const DeviceEventRecord*) override {}
};

// A host subscriber of a listener that runs a step inside the first call it gets.
struct InsideListener : IDeviceListenerCallback {
    std::function<void()> inside;
    std::atomic<bool> once{false};
    void call() {
        if (!once.exchange(true) && inside) inside();
    }
    void deviceListenerCallbackSlot0(const ListenerEventRecord*) override { call(); }
    void deviceListenerCallbackSlot1(const ListenerEventRecord*) override { call(); }
    void deviceListenerCallbackSlot2(const ListenerEventRecord*) override { call(); }
    void deviceListenerCallbackSlot3(const ListenerEventRecord*) override { call(); }
    void deviceListenerCallbackSlot4(const ListenerEventRecord*) override { call(); }
};

// Both listeners, by the name the host asks for.
struct ListenerCase {
    const char* name;
    const DMChar* hostName;
    const char* prefix;  // of the listener's traced names
};
const DMChar kDisplayName[] = DM_TEXT("BaseDisplayDeviceListener2");
const ListenerCase kListeners[] = {
    {"call control", nullptr, "BaseDeviceListener2::"},
    {"display", kDisplayName, "BaseDisplayDeviceListener2::"},
};

class ReleaseOrder : public ::testing::Test {
protected:
    void SetUp() override {
        dm::Timing fast;
        fast.exchangeStep = 40ms;
        fast.exchangeLimit = 120ms;
        fast.supportQueryStep = 5ms;
        fast.supportQueryTries = 2;
        dm::test::setTiming(fast);
    }
    void TearDown() override { dm::test::resetTiming(); }
    sim::RecordingLog log;  // outlives every thread of the plug-in
};

// The host command goes first while reports are on their way; then the
// events object still fires what needs no host command, and drops each ZT
// packet with one line instead of reaching the released object.
TEST_F(ReleaseOrder, HostCommandBeforeEventsObject) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        sim::HostCommandRoad road(options());
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        auto* events = dynamic_cast<IDeviceEvents*>(road.events);
        sim::RecordingEventCallback rec;
        rec.subscribe(*events);
        // Traffic that races the release: each round a little later.
        const auto lead = std::chrono::milliseconds(round % 4);
        road.base.sendEvent(kHeadsetState, {szt::boolean(true)}, szt::kRoot, lead);
        road.base.setInputUsage(kTalk, true, lead);
        road.base.sendEvent(kHeadsetState, {szt::boolean(false)}, szt::kRoot, lead);
        releaseCommand(road);
        ASSERT_TRUE(road.base.waitIdle());
        EXPECT_EQ(CanUnload(), 0);  // the events object lives

        rec.clear();
        log.clear();
        road.base.setInputUsage(kTalk, false);
        road.base.setInputUsage(kTalk, true);
        road.base.sendEvent(kHeadsetState, {szt::boolean(true)});
        ASSERT_TRUE(road.base.waitIdle());
        EXPECT_EQ(rec.slots(), (std::vector<std::string>{"onTalkButtonPressed", "onButtonPressed"}));
        EXPECT_EQ(log.countMatching(3, kDropped, "BaseDeviceEvents2::setInputReport"), 1u) << log.dump();

        rec.unsubscribe(*events);
        road.close();
        EXPECT_TRUE(unloadable());
    }
}

// The host's removal thread releases the events object while its input
// thread is inside setInputReport (held there in a subscriber): Release
// returns at once, the call finishes on a live object, and the object ends
// when it leaves; CanUnload says 0 until then.
TEST_F(ReleaseOrder, EventsObjectWhileInsideSetInputReport) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        sim::HostCommandRoad road(options());
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        auto* events = dynamic_cast<IDeviceEvents*>(road.events);
        sim::Blocker blocker;
        InsideButton inside;
        // Round 0 holds the call until Release has returned; the others let it
        // run on at once, Release meeting it wherever it has got to.
        const bool hold = round == 0;
        inside.inside = hold ? blocker.call() : [&blocker] { blocker.call()(); };
        if (!hold) blocker.letGo();
        ASSERT_EQ(events->regCbDeviceEvents(&inside), 0);
        road.base.setInputUsage(kTalk, true);
        road.base.sendEvent(kHeadsetState, {szt::boolean(true)});
        ASSERT_TRUE(blocker.waitEntered());
        if (!hold) std::this_thread::sleep_for(std::chrono::microseconds(50 * round));
        releaseEvents(road);
        if (hold) {
            EXPECT_EQ(CanUnload(), 0);  // the call in progress keeps it
            blocker.letGo();
        }
        ASSERT_TRUE(road.base.waitIdle());
        road.close();
        EXPECT_TRUE(unloadable());
    }
}

// A host thread is inside an exchange (held in the base's write, or waiting
// for an answer that never comes or comes late) while another releases the
// host command, and in some rounds the events object too: the exchange ends
// at its limit with its failure, and only then does the object end.
TEST_F(ReleaseOrder, HostCommandWhileAnExchangeWaits) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        sim::Blocker blocker;
        sim::HostCommandRoad road(options());
        road.base.root().setSetting(kConnectionTechnologies, {szt::bytes({1}), szt::bytes({1})});
        road.base.root().setSetting(kVoipRing, {szt::u8(2)});
        road.base.root().setSetting(kConnectivityPrompt, {szt::u8(1)});
        const bool hold = round % 3 == 0;
        // Some rounds read through the ZT object the host command hands out,
        // which the host calls without the host command's own slots.
        const bool direct = round % 6 == 3;
        const bool silent = round % 3 == 1;
        if (hold) {
            road.base.root().setHandler([&blocker](const sim::Request& request) -> std::optional<std::vector<szt::Packet>> {
                if (request.id() != kVoipRing && request.id() != kConnectivityPrompt) return std::nullopt;
                blocker.call()();
                return std::vector<szt::Packet>{};  // no answer
            });
        } else if (silent) {
            road.base.root().injectFault(sim::FaultPlan(sim::Fault::NoAnswer).forId(kVoipRing));
        } else {
            road.base.root().injectFault(
                sim::FaultPlan(sim::Fault::Late).forId(kVoipRing).after(std::chrono::milliseconds(round)));
        }
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        ASSERT_EQ(road.command->InitDevice(), 0);  // the base's metadata lists the setting
        road.base.clearRecords();
        IDeviceSettings* settings = road.settings;
        IZTSettings* zt = dynamic_cast<IZTCommandInternal*>(road.command)->getZTDeviceSettings();
        ASSERT_NE(zt, nullptr);
        std::atomic<int> status{-1};
        std::thread reader([&] {
            int value = 0;
            status = direct ? zt->getConnectivityPromptMode(&value) : settings->getVOIPRing(&value);
        });
        const JoinAfterLettingGo join{reader, blocker};
        if (hold)
            ASSERT_TRUE(blocker.waitEntered());
        else
            ASSERT_TRUE(sim::eventually([&] { return !road.base.requests().empty(); }));
        releaseCommand(road);
        if (hold || round % 2) releaseEvents(road);  // the host tears the whole device down
        if (hold) {
            EXPECT_EQ(CanUnload(), 0);  // the reader is still inside
            blocker.letGo();
        }
        reader.join();
        if (hold || silent) {
            EXPECT_EQ(status.load(), 1);
        }
        road.close();
        EXPECT_TRUE(unloadable());
    }
}

// Release from inside a callback on the object's own thread: on the
// input-report thread, and on the events worker, which the object's end joins.
TEST_F(ReleaseOrder, EventsObjectFromItsOwnThreads) {
    struct Case {
        const char* name;
        uint16_t usage;
    };
    for (const Case& c : {Case{"input thread", kTalk}, Case{"events worker", kBattery}}) {
        SCOPED_TRACE(c.name);
        sim::HostCommandRoad road(options());
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        auto* events = dynamic_cast<IDeviceEvents*>(road.events);
        sim::Latch released(1);
        auto release = [&] {
            releaseEvents(road);
            released.count_down();
        };
        InsideButton button;
        InsideBattery battery;
        button.inside = release;
        battery.inside = release;
        ASSERT_EQ(events->regCbDeviceEvents(&button), 0);
        auto* ext = dynamic_cast<IDeviceEventsExt*>(road.events);
        ASSERT_NE(ext, nullptr);
        ASSERT_EQ(ext->regCbDeviceEventsExt(&battery), 0);
        road.base.setInputUsage(c.usage, true);
        EXPECT_TRUE(released.wait());
        ASSERT_TRUE(road.base.waitIdle());
        road.close();
        EXPECT_TRUE(unloadable());
    }
}

// The host command and the events object go before the listener, while
// presses are on their way: the listener's forwarded calls answer 1 with one
// line each, and its own Release no longer reaches the events object.
TEST_F(ReleaseOrder, ListenerAfterHostCommandAndEventsObject) {
    for (const ListenerCase& c : kListeners) {
        for (int round = 0; round < kRounds / 2; ++round) {
            SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(round));
            sim::ListenerRoad lr;
            ASSERT_TRUE(lr.open(&GetHostCommand, &GetDeviceEvents, &GetDeviceListener, c.hostName));
            lr.pressTalk();
            releaseCommand(lr.road);
            if (round % 2) std::this_thread::sleep_for(std::chrono::microseconds(100 * round));
            lr.road.device->deviceEvents = nullptr;
            releaseEvents(lr.road);
            ASSERT_TRUE(lr.waitIdle());
            log.clear();
            bool muted = false;
            EXPECT_EQ(lr.listener->getMute(&muted), 1);
            EXPECT_EQ(log.countMatching(3, "The host command is released", std::string(c.prefix) + "getMute"), 1u)
                << log.dump();
            EXPECT_EQ(CanUnload(), 0);  // the listener lives
            lr.close();
            EXPECT_TRUE(unloadable());
        }
    }
}

// The host releases a listener from inside the listener's own callback, on
// the input-report thread: no deadlock, and the listener ends once the call
// has left it.
TEST_F(ReleaseOrder, ListenerFromInsideItsCallback) {
    for (const ListenerCase& c : kListeners) {
        SCOPED_TRACE(c.name);
        sim::ListenerRoad lr;
        ASSERT_TRUE(lr.open(&GetHostCommand, &GetDeviceEvents, &GetDeviceListener, c.hostName));
        sim::Latch released(1);
        InsideListener inside;
        IDeviceListenerDisposable* listener = lr.listenerObject;
        inside.inside = [&] {
            listener->Release();
            released.count_down();
        };
        ASSERT_EQ(lr.listener->regCbDeviceListener(&inside), 0);
        lr.pressTalk();
        ASSERT_TRUE(released.wait());
        lr.listenerObject = nullptr;
        lr.listener = nullptr;
        ASSERT_TRUE(lr.waitIdle());
        lr.close();
        EXPECT_TRUE(unloadable());
    }
}

// The events object's end waits for its worker (a battery event held in a
// host subscriber, a second one queued) while another host thread releases
// the device's listeners: they can no longer take their subscriptions back
// from an ending events object, so each ends only once that end has run. The
// held job goes on to the listener subscribed after the host's subscriber,
// which is alive; the queued job fires nothing, as the host has released the
// events object.
TEST_F(ReleaseOrder, ListenerWhileTheEventsObjectsEndRunsItsJobs) {
    for (const ListenerCase& c : kListeners) {
        for (int round = 0; round < kRounds / 2; ++round) {
            SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(round));
            sim::ListenerRoad lr;
            ASSERT_TRUE(lr.open(&GetHostCommand, &GetDeviceEvents, &GetDeviceListener, c.hostName));
            auto* ext = dynamic_cast<IDeviceEventsExt*>(lr.road.events);
            ASSERT_NE(ext, nullptr);
            const auto eventsLine = dynamic_cast<BaseDeviceEvents2&>(*lr.road.events).sharedLifeline();
            sim::Blocker blocker;
            // Subscribed after the road's listener, before the later one.
            InsideBattery battery;
            battery.inside = blocker.call();
            ASSERT_EQ(ext->regCbDeviceEventsExt(&battery), 0);
            IDeviceListenerDisposable* later = GetDeviceListener(lr.road.device.get(), c.hostName);
            ASSERT_NE(later, nullptr);
            lr.road.base.setInputUsage(kBattery, true);
            ASSERT_TRUE(blocker.waitEntered());
            lr.road.base.setInputUsage(kBattery, false);  // the second job waits behind the first
            ASSERT_TRUE(lr.waitIdle());
            std::thread remover([&] { releaseEvents(lr.road); });
            const JoinAfterLettingGo join{remover, blocker};
            // The end is decided at once (no call is inside) and waits for the worker.
            ASSERT_TRUE(sim::eventually([&] { return eventsLine->ending(); }));
            if (round % 2) std::this_thread::sleep_for(std::chrono::microseconds(200 * round));
            later->Release();
            lr.listenerObject->Release();
            lr.listenerObject = nullptr;
            lr.listener = nullptr;
            if (round == 0) {
                EXPECT_EQ(CanUnload(), 0);  // the listener's end waits for the events object's
            }
            blocker.letGo();
            remover.join();
            EXPECT_EQ(battery.calls.load(), 1);  // the held job's only
            lr.close();
            EXPECT_TRUE(unloadable());
        }
    }
}

// ---- the devices behind a base ----

constexpr uint8_t kHeadsetPort = 1;
const szt::Route kHeadsetRoute = sim::ConnectedRoad::routeOf(kHeadsetPort);
constexpr uint16_t kProductName2 = 0x0A18;  // read first; 0x0A00 when it fails
constexpr uint16_t kFeatureLockMask = 0x0F14;
constexpr uint16_t kFeatureLock = 0x0F12;
constexpr uint16_t kNodeBattery = 0x0A1C;  // a node's battery event, fired on the events worker
constexpr const char* kReleased = "The host command is released";
constexpr const char* kLookup = "ZTConnectedDeviceAddress::getHostCommand";
constexpr const char* kInvalid = " Invalid BaseHostCommand2";

// A base with a headset behind it whose device the host has made. A careless
// host's device goes on handing out the base's released host command.
class ReleaseOrderConnected : public ::testing::Test {
protected:
    void SetUp() override {
        // Once the base's host command is released its replies are dropped:
        // a call in flight ends at its limit.
        dm::Timing t;
        t.exchangeLimit = 300ms;
        t.metadataWait = 3000ms;
        dm::test::setTiming(t);
    }
    void TearDown() override { dm::test::resetTiming(); }

    // The headset connected, and its settings as the host holds them.
    bool connect(sim::ConnectedRoad& rig) {
        sim::Node& node = rig.headset(kHeadsetPort, 0xAC01, "Headset");
        node.setSetting(kProductName2, {szt::string("Headset 2")});
        node.setSetting(kVoipRing, {szt::u8(2)});
        node.setSetting(kFeatureLockMask, {szt::u16s({0x0F02})});
        node.setCommand(kFeatureLock);
        if (!rig.open(&GetHostCommand, &GetDeviceEvents)) return false;
        device = rig.connect(kHeadsetPort);
        return device && device->getDeviceSettings(&settings) == 0 && settings;
    }
    static void releaseBaseCommand(sim::HostCommandRoad& road, bool careless) {
        if (!careless) road.device->hostCommand = nullptr;
        road.command->Release();
        road.command = nullptr;
        road.settings = nullptr;
    }
    static size_t requestsTo(const sim::ConnectedRoad& rig) {
        size_t n = 0;
        for (const auto& r : rig.road.base.requests()) n += r.packet.route == kHeadsetRoute;
        return n;
    }
    // The settings go back, then the rig closes: the events object, then the
    // devices the host keeps.
    void close(sim::ConnectedRoad& rig) {
        if (settings) settings->Release();
        settings = nullptr;
        device = nullptr;
        rig.close();
    }

    sim::RecordingLog log;  // outlives every thread of the plug-in
    IConnectedDevice* device = nullptr;
    IConnectedDeviceSettings* settings = nullptr;
};

// The base's host command goes first; the headset's device, its settings and
// the base's events object are still held and used: each call answers as
// without a host command and sends nothing, and everything ends once the host
// releases the rest, the settings before or after the device.
TEST_F(ReleaseOrderConnected, BaseHostCommandBeforeTheDevicesObjects) {
    for (int round = 0; round < 4; ++round) {
        const bool careless = round % 2;
        const bool settingsFirst = round / 2;
        SCOPED_TRACE(std::string(careless ? "careless" : "careful") + (settingsFirst ? ", settings first" : ""));
        sim::ConnectedRoad rig("release-order");
        ASSERT_TRUE(connect(rig)) << log.dump();
        // Nothing is inside the base's host command: it ends in its Release.
        ASSERT_TRUE(rig.road.base.waitIdle());
        ASSERT_TRUE(rig.host->waitIdle());
        releaseBaseCommand(rig.road, careless);
        rig.road.base.clearRecords();
        log.clear();
        DMChar text[64] = {};
        EXPECT_EQ(device->getProductName(text, 64), 1);
        EXPECT_EQ(device->getFirmwareVersion(3, text, 64), 1);
        uint16_t model = 0;
        EXPECT_EQ(device->getModelID(&model), 1);
        int ring = -1;
        EXPECT_EQ(settings->getVOIPRing(&ring), 1);
        EXPECT_EQ(ring, -1);
        uint16_t ids[] = {0x0F02};
        EXPECT_EQ(settings->setData(2, ids, 2), 1);
        EXPECT_EQ(requestsTo(rig), 0u);
        // Gone, not ending: as without a host command.
        EXPECT_EQ(log.countMatching(2, kInvalid, kLookup), 5u) << log.dump();
        EXPECT_EQ(CanUnload(), 0);
        if (settingsFirst) {
            settings->Release();
            settings = nullptr;
        }
        close(rig);
        EXPECT_TRUE(unloadable());
    }
}

// A call of the headset is inside an exchange of the base (held in the base's
// write, or racing the release) when another host thread releases the base's
// host command: the call goes on with the base alive through every step it
// takes and ends at the exchange's limit; the base's host command ends after
// it. A call that starts meanwhile through a careless host answers 1 with one
// line and sends nothing.
TEST_F(ReleaseOrderConnected, BaseHostCommandWhileTheDevicesCallIsInFlight) {
    struct Case {
        const char* name;
        uint16_t firstId;  // the request of the call's first exchange
        std::function<int(IConnectedDevice&, IConnectedDeviceSettings&)> call;
    };
    const Case cases[] = {
        // Two reads: the second name when the first fails.
        {"product name", kProductName2,
         [](IConnectedDevice& d, IConnectedDeviceSettings&) {
             DMChar name[64] = {};
             return d.getProductName(name, 64);
         }},
        {"setting read", kVoipRing,
         [](IConnectedDevice&, IConnectedDeviceSettings& s) {
             int ring = 0;
             return s.getVOIPRing(&ring);
         }},
        // The mask read, then the write.
        {"feature-lock write", kFeatureLockMask,
         [](IConnectedDevice&, IConnectedDeviceSettings& s) {
             uint16_t ids[] = {0x0F02};
             return s.setData(2, ids, 2);
         }},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 4; ++round) {
            const bool hold = round != 2;
            const bool careless = round % 2;
            SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(round));
            sim::ConnectedRoad rig("release-order");
            ASSERT_TRUE(connect(rig)) << log.dump();
            sim::Blocker blocker;
            sim::Node& node = rig.road.base.node(kHeadsetRoute);
            if (hold) {
                node.setHandler([&blocker, id = c.firstId](const sim::Request& r) -> std::optional<std::vector<szt::Packet>> {
                    if (r.id() != id) return std::nullopt;
                    blocker.call()();
                    return std::vector<szt::Packet>{};  // no answer
                });
            } else {
                node.injectFault(sim::FaultPlan(sim::Fault::Late).forId(c.firstId).after(std::chrono::milliseconds(10 * round)));
            }
            rig.road.base.clearRecords();
            std::atomic<int> status{-1};
            IConnectedDevice* d = device;
            IConnectedDeviceSettings* s = settings;
            std::thread caller([&] { status = c.call(*d, *s); });
            const JoinAfterLettingGo join{caller, blocker};
            if (hold)
                ASSERT_TRUE(blocker.waitEntered());
            else
                ASSERT_TRUE(sim::eventually([&] { return requestsTo(rig) > 0; }));
            releaseBaseCommand(rig.road, careless);
            if (hold) {
                log.clear();
                const size_t sent = requestsTo(rig);
                int ring = -1;
                EXPECT_EQ(settings->getVOIPRing(&ring), 1);
                EXPECT_EQ(requestsTo(rig), sent);
                if (careless) {
                    EXPECT_EQ(log.countMatching(3, kReleased, kLookup), 1u) << log.dump();
                } else {
                    EXPECT_EQ(log.countMatching(2, kInvalid, kLookup), 1u) << log.dump();
                }
                EXPECT_EQ(CanUnload(), 0);
                blocker.letGo();
            }
            caller.join();
            if (hold) {
                EXPECT_EQ(status.load(), 1);
            }
            close(rig);
            EXPECT_TRUE(unloadable());
        }
    }
}

// The host releases the base's host command from inside calls the headset's
// device makes into it: inside its removal (the host's removeConnectedDevice)
// and inside the headset's battery event (its callback, on the events
// worker), where it then reads a setting of the headset. No deadlock, the
// read answers 1 without a request, and everything ends.
TEST_F(ReleaseOrderConnected, BaseHostCommandFromInsideTheDevicesCallbacks) {
    struct InsideBatteryOf : IConnectedDeviceCallback {
        std::function<void()> inside;
        std::atomic<bool> once{false};
        void connectedDeviceCallbackSlot0() override {}
        void connectedDeviceCallbackSlot1() override {}
        void connectedDeviceCallbackSlot2(const DeviceEventRecord*) override {
            if (!once.exchange(true) && inside) inside();
        }
        void connectedDeviceCallbackSlot3(const BaseEventRecord*) override {}
        void connectedDeviceCallbackSlot4() override {}
        void connectedDeviceCallbackSlot5(const DeviceNotifyRecord*) override {}
    };
    for (int round = 0; round < 4; ++round) {
        const bool careless = round % 2;
        const bool inRemoval = round / 2 == 0;
        SCOPED_TRACE(std::string(inRemoval ? "removal" : "battery event") + (careless ? ", careless" : ""));
        sim::ConnectedRoad rig("release-order");
        ASSERT_TRUE(connect(rig)) << log.dump();
        log.clear();
        sim::Latch released(1);
        std::atomic<int> status{-1};
        std::atomic<size_t> sentBefore{0};
        auto release = [&] {
            sentBefore = requestsTo(rig);
            releaseBaseCommand(rig.road, careless);
            released.count_down();
        };
        InsideBatteryOf battery;
        if (inRemoval) {
            rig.host->onRemove = release;
            settings->Release();
            settings = nullptr;
            ASSERT_TRUE(rig.disconnect(kHeadsetPort));
            device = nullptr;
            EXPECT_TRUE(released.wait());
        } else {
            battery.inside = [&] {
                release();
                int ring = -1;
                status = settings->getVOIPRing(&ring);
            };
            ASSERT_EQ(device->regCbConnectedDevice(&battery), 0);
            rig.road.base.sendEvent(kNodeBattery, {szt::u8(3), szt::u8(5), szt::boolean(false), szt::u16(0)},
                                    kHeadsetRoute);
            ASSERT_TRUE(released.wait());
            ASSERT_TRUE(sim::eventually([&] { return status.load() != -1; }));
            EXPECT_EQ(status.load(), 1);
            EXPECT_EQ(requestsTo(rig), sentBefore.load());
            if (careless) {
                EXPECT_EQ(log.countMatching(3, kReleased, kLookup), 1u) << log.dump();
            }
        }
        ASSERT_TRUE(rig.road.base.waitIdle());
        rig.host->onRemove = nullptr;
        close(rig);
        EXPECT_TRUE(unloadable());
    }
}

}  // namespace

}  // namespace release_order_test
