/*
 * Checks how a controller registers with a device manager, which two facts it keeps for each
 * device path (inited, enabled), and how host callbacks change them. Most cases build a controller
 * of their own and drive it directly; the table of transitions runs a list of steps on a fresh
 * controller and then reads both facts. One case makes the calls through vtable slots and compares
 * the trace lines. The last two look at the process-wide controller and state, so they depend on
 * what ran before them in the same process.
 */
#include <gtest/gtest.h>

#include <functional>

#include "sim/host/recording_log.h"
#include "sim/host/test_device.h"
#include "sim/host/test_manager.h"
#include "support/slot_check.h"
#include "zt/session/controller.h"
#include "zt/session/process_state.h"

namespace zt_controller_test {

namespace {

using sim::wide;

// A device manager that records registrations.
using RecordingManager = sim::TestDeviceManager;

// A host device whose slot 0 runs a callback, the way a host may call back in.
struct CallbackDevice : sim::TestDevice {
    // May stay empty; the base body runs after it either way and supplies the result.
    std::function<void()> onSlot0;
    int deviceSlot0() override {
        if (onSlot0) onSlot0();
        return sim::TestDevice::deviceSlot0();
    }
};

// With the escapes resolved the text starts with two backslashes, a question mark and one more
// backslash. The steps below share this one path, so their effects meet in the same entry.
const DMString kPath = wide("\\\\?\\hid#vid_047f&pid_c001#7");

}  // namespace

TEST(ZTController, RegistersWithItsManagerOnce) {
    RecordingManager manager;
    ZTController controller(&manager);
    // The constructor has registered already, so attaching the same manager again must add no
    // second entry.
    controller.attachManager(&manager);
    RecordingManager other;
    // A manager that comes later neither replaces the first nor hears of the controller.
    controller.attachManager(&other);
    ASSERT_EQ(manager.registered.size(), 1u);
    EXPECT_EQ(manager.registered[0], &controller);
    EXPECT_TRUE(other.registered.empty());
}

TEST(ZTController, WithoutManagerRegistersWithTheFirstThatAppears) {
    ZTController controller(nullptr);
    EXPECT_EQ(controller.manager(), nullptr);
    RecordingManager manager;
    // A controller built with null keeps the place open, and this call both stores the manager and
    // registers with it.
    controller.attachManager(&manager);
    ASSERT_EQ(manager.registered.size(), 1u);
    EXPECT_EQ(controller.manager(), &manager);
}

// These defaults are also what a forgotten path reads as, which is how RemovedForgetsBoth in the
// table below can tell that the entry is gone.
TEST(ZTController, UnseenPathIsEnabledAndNotInited) {
    ZTController controller(nullptr);
    EXPECT_TRUE(controller.isZTEnabled(kPath));
    EXPECT_FALSE(controller.isDeviceInited(kPath));
}

// One path through a sequence of operations, and what it reads afterwards.
struct Transition {
    const char* name;
    // Run in order on one controller. Each step is handed the device too, though just the added
    // step uses it.
    std::vector<std::function<void(ZTController&, IDevice*)>> steps;
    bool inited;
    bool enabled;
};
// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// raw bytes.
void PrintTo(const Transition& t, std::ostream* os) { *os << t.name; }

class ZTControllerTransitions : public ::testing::TestWithParam<Transition> {};

TEST_P(ZTControllerTransitions, EndState) {
    // Built anew for each row, so no row sees the paths of another.
    ZTController controller(nullptr);
    sim::TestDevice device;
    for (auto& step : GetParam().steps) step(controller, &device);
    EXPECT_EQ(controller.isDeviceInited(kPath), GetParam().inited);
    EXPECT_EQ(controller.isZTEnabled(kPath), GetParam().enabled);
}

namespace {
auto inited = [](ZTController& c, IDevice*) { c.onDeviceInit(kPath); };
auto closed = [](ZTController& c, IDevice*) { c.onDeviceClose(kPath); };
auto disable = [](ZTController& c, IDevice*) { c.disableZTCommunication(kPath); };
auto enable = [](ZTController& c, IDevice*) { c.enableZTCommunication(kPath); };
auto added = [](ZTController& c, IDevice* d) { c.onDeviceAdded(d, kPath.c_str()); };
// A valid path with a null device: the call must leave both facts as they were.
auto addedNull = [](ZTController& c, IDevice*) { c.onDeviceAdded(nullptr, kPath.c_str()); };
auto removed = [](ZTController& c, IDevice*) { c.onDeviceRemoved(kPath.c_str()); };
// Suspend and resume count as one step, since the row asks what is left after the pair.
auto suspendResume = [](ZTController& c, IDevice*) {
    c.onSystemSuspending();
    c.onSystemResuming();
};
}  // namespace

// Each row gives name, steps, inited, enabled. AddedClearsInited, for example: init sets inited,
// the arrival of the device clears it again, and enabled was never turned off, so the end is
// false, true.
const Transition kTransitions[] = {
    {"Init", {inited}, true, true},
    {"InitThenClose", {inited, closed}, false, true},
    {"DisableKeepsInited", {inited, disable}, true, false},
    {"DisableThenEnable", {disable, enable}, false, true},
    {"AddedReenables", {disable, added}, false, true},
    {"AddedClearsInited", {inited, added}, false, true},
    {"AddedWithNullDeviceChangesNothing", {inited, disable, addedNull}, true, false},
    {"RemovedForgetsBoth", {inited, disable, removed}, false, true},
    {"SuspendResumeChangeNothing", {inited, disable, suspendResume}, true, false},
};

// GoogleTest wants these names unique and made of letters, digits and underscores, so a row's name
// must not contain blanks.
INSTANTIATE_TEST_SUITE_P(ZTControllerStates, ZTControllerTransitions, ::testing::ValuesIn(kTransitions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZTController, PathsAreExactTexts) {
    ZTController controller(nullptr);
    controller.onDeviceInit(wide("\\\\?\\HID#A"));
    controller.disableZTCommunication(wide("\\\\?\\HID#A"));
    // The lower-case text is a different key and reads the defaults, although the upper-case one
    // is inited and disabled.
    EXPECT_FALSE(controller.isDeviceInited(wide("\\\\?\\hid#a")));
    EXPECT_TRUE(controller.isZTEnabled(wide("\\\\?\\hid#a")));
}

TEST(ZTController, HostCallbackMayReenterFromDeviceSlot0) {
    ZTController controller(nullptr);
    CallbackDevice device;
    // Starts false, so the later check fails both when the callback did not run and when it read a
    // disabled path.
    bool enabledSeen = false;
    // On a controller that called slot 0 under its own lock this deadlocks.
    device.onSlot0 = [&] { enabledSeen = controller.isZTEnabled(kPath); };
    controller.onDeviceAdded(&device, kPath.c_str());
    EXPECT_TRUE(enabledSeen);
    EXPECT_EQ(device.slot0Calls, 1);
}

TEST(ZTController, NullPathsAreIgnored) {
    ZTController controller(nullptr);
    sim::TestDevice device;
    controller.onDeviceInit(kPath);
    // With a null path the call must return before it touches the device, hence the zero slot 0
    // calls below.
    controller.onDeviceAdded(&device, nullptr);
    controller.onDeviceRemoved(nullptr);
    EXPECT_TRUE(controller.isDeviceInited(kPath));
    EXPECT_EQ(device.slot0Calls, 0);
}

TEST(ZTController, HostSlotsByIndexWithTraceLines) {
    sim::RecordingLog log;
    ZTController controller(nullptr);
    sim::TestDevice device;
    IDeviceManagerCallback* callback = &controller;
    // Inited first, so that the call through slot 0 has something to clear; the check after the
    // trace lines sees it gone.
    controller.onDeviceInit(kPath);
    log.clear();
    (callback->*slots::atIndex<void (IDeviceManagerCallback::*)(IDevice*, const DMChar*)>(0))(&device, kPath.c_str());
    (callback->*slots::atIndex<void (IDeviceManagerCallback::*)()>(2))();
    (callback->*slots::atIndex<void (IDeviceManagerCallback::*)()>(3))();
    EXPECT_EQ(log.lines(), (std::vector<sim::LogLine>{{6, "entry", "ZTController::onDeviceAdded", "<>"},
                                                      {5, "exit ", "ZTController::onDeviceAdded", "<>"},
                                                      {6, "entry", "ZTController::onSystemSuspending", "<>"},
                                                      {5, "exit ", "ZTController::onSystemSuspending", "<>"},
                                                      {6, "entry", "ZTController::onSystemResuming", "<>"},
                                                      {5, "exit ", "ZTController::onSystemResuming", "<>"}}));
    EXPECT_FALSE(controller.isDeviceInited(kPath));
    (callback->*slots::atIndex<void (IDeviceManagerCallback::*)(const DMChar*)>(1))(kPath.c_str());
    // Three entries come from slots 0, 2 and 3, one from the isDeviceInited check and one from
    // slot 1.
    EXPECT_EQ(log.count("entry"), 5u);  // onDeviceRemoved and isDeviceInited added theirs
}

TEST(ZTControllerInstance, MadeOnFirstNeedAndRegisteredWhenAManagerAppears) {
    // Asks without creating. It holds only while nothing earlier in this process has made the
    // shared controller.
    EXPECT_EQ(dm::zt::existingController(), nullptr);
    sim::TestDevice noManager;
    auto first = dm::zt::controllerFor(&noManager);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->manager(), nullptr);

    RecordingManager manager;
    sim::TestDevice device;
    device.manager = &manager;
    // The same object comes back, now registered: the manager is taken from the device on a later
    // call than the one that made the controller.
    auto second = dm::zt::controllerFor(&device);
    EXPECT_EQ(second, first);
    ASSERT_EQ(manager.registered.size(), 1u);
    EXPECT_EQ(manager.registered[0], first.get());

    RecordingManager later;
    sim::TestDevice another;
    another.manager = &later;
    // Called for its effect alone; the controller has a manager by now, so this device's manager
    // stays unregistered.
    dm::zt::controllerFor(&another);
    EXPECT_TRUE(later.registered.empty());
    EXPECT_EQ(dm::zt::controller(), first);
}

// Reads process-wide state, so a case that ran earlier in the same process and left an entry
// behind would make it fail.
TEST(ZTControllerProcessState, EmptyAtLoad) {
    auto& s = dm::zt::state();
    EXPECT_TRUE(s.deviceMetadataByPath.empty());
    EXPECT_TRUE(s.waitingDevices.empty());
    EXPECT_EQ(s.ztControllerInstance, nullptr);
    // Compared as a whole map, so an additional index fails as well as a changed identifier.
    EXPECT_EQ(s.serialNumberRequestIds, (std::map<int, uint16_t>{{0, 0x0A15}, {1, 0x0A17}, {2, 0x0A19}}));
}

}  // namespace zt_controller_test
