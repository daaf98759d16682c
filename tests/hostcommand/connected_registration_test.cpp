// Connected devices handed to the host: one address per port of the base's
// connection status, to the test host's device extension.
#include <gtest/gtest.h>

#include <memory>

#include "zt/session/connected_address.h"
#include "frame/dllwrap.h"
#include "hostcommand/host_command.h"
#include "recording_device_settings.h"
#include "sim/host/recording_log.h"
#include "sim/host/test_device_ext.h"
#include "sim/host/test_manager.h"
#include "sim/host/vendor_usages.h"
#include "zt/wire/address.h"
#include "zt/session/connected_device_data.h"

namespace connected_registration_test {

using namespace sim;

namespace {

// Runs a real BaseHostCommand2 against recording fakes. The constructor hangs the extension on the
// manager and the manager on the device, then sends the command's settings calls to the recorder.
// A test sets the recorder's ports and result, calls the command, and reads what reached the
// extension as addresses. The later tests use the same object for the phone target of call control
// and, through a derived fixture, for finding a USB device behind the base.
struct ConnectedRegistration : ::testing::Test {
    ConnectedRegistration() : device({}), recorder(&device.device) {
        device.device.manager = &manager;
        manager.ext = &ext;
        command = new DLLwrap<BaseHostCommand2>(&device.device);
        command->setForwardTarget(&recorder);
    }
    // The body runs before any member is destroyed, so the command is released while the device,
    // recorder, extension and log it uses still exist.
    ~ConnectedRegistration() override { command->Release(); }

    // An address of another type, or one without a ZT address, gives the single byte 0xEE. That
    // equals no four-byte route, so the comparison fails instead of passing by accident.
    static ZTBytes route(IConnectedDeviceAddress* address) {
        auto* zt = dynamic_cast<ZTConnectedDeviceAddress*>(address);
        return zt && zt->ztAddress() ? zt->ztAddress()->getBytes() : ZTBytes{0xEE};
    }
    // Empty stands both for a missing parent and for an address of another type, so an expected
    // empty result needs a route check beside it.
    static ZTBytes parentRoute(IConnectedDeviceAddress* address) {
        auto* zt = dynamic_cast<ZTConnectedDeviceAddress*>(address);
        return zt && zt->parentAddress() ? zt->parentAddress()->getBytes() : ZTBytes{};
    }

    // Declared first and so destroyed last, because the command's worker thread may log at any
    // time.
    RecordingLog log;
    TestDeviceManager manager;
    TestDeviceExt ext;
    VendorDevice device;
    // Must stay below device, whose address its constructor takes.
    RecordingDeviceSettings recorder;
    BaseHostCommand2* command = nullptr;
};

}  // namespace

TEST_F(ConnectedRegistration, EachListedPortIsHandedToTheHost) {
    recorder.connectionPorts = {1, 2};
    EXPECT_EQ(command->registerConnectedDevices(), 0);
    const auto adds = ext.callsTo(TestDeviceExt::kAdd);
    ASSERT_EQ(adds.size(), 2u);
    // The port number is the high half of the route's first byte: port 1 gives 0x10, port 2 gives
    // 0x20.
    const ZTBytes routes[] = {{0x10, 0, 0, 0}, {0x20, 0, 0, 0}};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(adds[i].address);
        EXPECT_EQ(adds[i].flag, 1);
        EXPECT_EQ(adds[i].address->port, i + 1);
        EXPECT_EQ(adds[i].address->flag1, 1);
        EXPECT_EQ(adds[i].address->hostDevice, &device.device);
        EXPECT_EQ(route(adds[i].address->clone), routes[i]);
        // The parent is the base itself, whose route is all zeros.
        EXPECT_EQ(parentRoute(adds[i].address->clone), (ZTBytes{0, 0, 0, 0}));
    }
    // The host owns what it was handed.
    EXPECT_EQ(ext.ownedAddresses().size(), 2u);
    // One status read serves both ports.
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].operation, "getConnectionStatus");
}

TEST_F(ConnectedRegistration, AnEmptyListHandsNothing) {
    EXPECT_EQ(command->registerConnectedDevices(), 0);
    EXPECT_TRUE(ext.callsTo(TestDeviceExt::kAdd).empty());
}

// Port 0 would give the base's own route. It is passed over without failing the call, and port 3
// after it is still handed over as 0x30.
TEST_F(ConnectedRegistration, APortThatMakesNoRouteIsSkipped) {
    recorder.connectionPorts = {0, 3};
    EXPECT_EQ(command->registerConnectedDevices(), 0);
    const auto adds = ext.callsTo(TestDeviceExt::kAdd);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(route(adds[0].address->clone), (ZTBytes{0x30, 0, 0, 0}));
}

// The recorder's 5 reaches the caller as 1. A port is listed all the same, so a command that
// ignored the status would show up as an add.
TEST_F(ConnectedRegistration, AFailedListReadIsReturned) {
    recorder.result = 5;
    recorder.connectionPorts = {1};
    EXPECT_EQ(command->registerConnectedDevices(), 1);
    EXPECT_TRUE(ext.callsTo(TestDeviceExt::kAdd).empty());
    // With the status good again, only the length can fail the call. An overlong list is refused
    // whole, not cut to the part that fits.
    recorder.result = 0;
    recorder.connectionPorts.assign(300, 1);  // more than the list holds
    EXPECT_EQ(command->registerConnectedDevices(), 1);
    EXPECT_TRUE(ext.callsTo(TestDeviceExt::kAdd).empty());
}

// The extension's 1 neither stops the loop nor shows in the result: the second port is still
// handed over.
TEST_F(ConnectedRegistration, TheHostsAnswerToAnAddIsIgnored) {
    ext.failSlot(TestDeviceExt::kAdd, 1);
    recorder.connectionPorts = {1, 2};
    EXPECT_EQ(command->registerConnectedDevices(), 0);
    EXPECT_EQ(ext.callsTo(TestDeviceExt::kAdd).size(), 2u);
}

// A missing extension is success for registering but 1 for unregistering, while a missing manager
// is 1 for both. The listed port makes sure there is something to hand over.
TEST_F(ConnectedRegistration, WithoutDeviceManagerOrExtension) {
    recorder.connectionPorts = {1};
    manager.ext = nullptr;
    EXPECT_EQ(command->registerConnectedDevices(), 0);  // skipped
    EXPECT_EQ(command->unregisterConnectedDevices(), 1);
    device.device.manager = nullptr;
    EXPECT_EQ(command->registerConnectedDevices(), 1);
    EXPECT_EQ(command->unregisterConnectedDevices(), 1);
    EXPECT_TRUE(ext.calls().empty());
}

// Unlike an add, the removal's status is passed on, here 4. A single request with the base's route
// covers its devices, so the ports are not read.
TEST_F(ConnectedRegistration, UnregisterAsksTheHostToDropTheBasesDevices) {
    ext.failSlot(TestDeviceExt::kRemove, 4);
    EXPECT_EQ(command->unregisterConnectedDevices(), 4);
    const auto removes = ext.callsTo(TestDeviceExt::kRemove);
    ASSERT_EQ(removes.size(), 1u);
    EXPECT_EQ(removes[0].flag, 1);
    ASSERT_TRUE(removes[0].address);
    EXPECT_EQ(removes[0].address->port, 0);
    EXPECT_EQ(removes[0].address->flag1, 0);
    EXPECT_EQ(route(removes[0].address->clone), (ZTBytes{0, 0, 0, 0}));
    // The route above already showed a ZT address, so empty here means there is no parent route.
    EXPECT_TRUE(parentRoute(removes[0].address->clone).empty());
    EXPECT_TRUE(recorder.calls.empty());
}

// ---- The mobile phone that call control addresses ----

namespace {
ZTTarget phoneAt(ZTBytes route) {
    auto data = std::make_shared<ZTConnectedDeviceData>();
    data->address = std::make_shared<ZTType1Address>(route);
    return data;
}
ZTAddressPtr addressOf(ZTBytes route) { return std::make_shared<ZTType1Address>(route); }
const char* const kMatchLine = "BaseHostCommand2::isMobileZTAddress";
}  // namespace

// The phone at 0x21 lies in branch 0x20. Clearing 0x30 leaves it, while clearing 0x20 or the root
// empties it.
TEST_F(ConnectedRegistration, ClearingTheRootOrTheBranchEmptiesThePhoneAnotherBranchKeepsIt) {
    EXPECT_EQ(command->setATDTarget(phoneAt({0x21, 0, 0, 0})), 0);
    EXPECT_EQ(command->clearATDTarget(addressOf({0x30, 0, 0, 0})), 0);
    EXPECT_TRUE(command->mobilePhone().get());
    EXPECT_EQ(command->clearATDTarget(addressOf({0x20, 0, 0, 0})), 0);
    EXPECT_FALSE(command->mobilePhone().get());

    // Set again because the step before emptied the phone, which would make the root case pass
    // without doing anything.
    command->setATDTarget(phoneAt({0x21, 0, 0, 0}));
    EXPECT_EQ(command->clearATDTarget(addressOf({0, 0, 0, 0})), 0);
    EXPECT_FALSE(command->mobilePhone().get());
    EXPECT_EQ(command->clearATDTarget(nullptr), 0);
}

TEST_F(ConnectedRegistration, AnEmptyTargetEmptiesThePhone) {
    command->setATDTarget(phoneAt({0x21, 0, 0, 0}));
    EXPECT_EQ(command->setATDTarget(nullptr), 0);
    EXPECT_FALSE(command->mobilePhone().get());
}

TEST_F(ConnectedRegistration, MobileAddressComparison) {
    log.clear();
    EXPECT_FALSE(command->isMobileZTAddress(addressOf({0x10, 0, 0, 0})));
    // Only this call's lines count: the object's worker thread may log at any time.
    for (const auto& line : log.lines()) EXPECT_NE(line.function, kMatchLine) << line.message;
    // The log is not cleared between the two comparisons. Each count stays 1 because the lines end
    // in different digits, 1 for a match and 0 for none.
    command->setATDTarget(phoneAt({0x10, 0, 0, 0}));
    EXPECT_TRUE(command->isMobileZTAddress(addressOf({0x10, 0, 0, 0})));
    EXPECT_EQ(log.countMatching(4, "isMobileZTAddress: m_mobilePhoneAddress val Match 1", kMatchLine), 1u);
    EXPECT_FALSE(command->isMobileZTAddress(addressOf({0x20, 0, 0, 0})));
    EXPECT_EQ(log.countMatching(4, "isMobileZTAddress: m_mobilePhoneAddress val Match 0", kMatchLine), 1u);
}

// ---- A device behind the base attached through USB ----

namespace {
struct ConnectedRegistrationUsbLookup : ConnectedRegistration {
    ConnectedRegistrationUsbLookup() { device.device.hostCommand = command; }
    // Runs before the base fixture's destructor. Both devices are members of this class and die
    // before ext, so they must leave its list here, and the device's pointer to the command is
    // reset before the command is released.
    ~ConnectedRegistrationUsbLookup() override {
        ext.removeDevice(&usbHeadset);
        ext.removeDevice(&phone);
        device.device.hostCommand = nullptr;
    }
    TestConnectedDevice usbHeadset;  // slot 13 answers true
    TestConnectedDevice phone;
};
}  // namespace

// The phone is added first, so the search has to pass over a device that does not qualify.
TEST_F(ConnectedRegistrationUsbLookup, TheHostsListIsAskedFirstWithoutTraffic) {
    phone.mobilePhone = true;
    ext.addDevice(&phone);
    ext.addDevice(&usbHeadset);
    IConnectedDevice* found = nullptr;
    EXPECT_EQ(command->findUsbConnectedDevice(&found), 0);
    EXPECT_EQ(found, &usbHeadset);
    EXPECT_TRUE(recorder.calls.empty());
}

// The host's list holds only a phone, so the search goes on to the base's ports. No ports gives 6,
// and a failed port read gives 5.
TEST_F(ConnectedRegistrationUsbLookup, ABaseWithoutPortsGivesSix) {
    phone.mobilePhone = true;
    ext.addDevice(&phone);
    IConnectedDevice* found = nullptr;
    EXPECT_EQ(command->findUsbConnectedDevice(&found), 6);
    recorder.result = 1;
    EXPECT_EQ(command->findUsbConnectedDevice(&found), 5);
}

TEST_F(ConnectedRegistrationUsbLookup, EachPortIsLookedUpByItsRoute) {
    // Listed in descending order to show that the lookups follow the list: 0x20 is asked before
    // 0x10.
    recorder.connectionPorts = {2, 1};
    phone.mobilePhone = true;
    std::vector<ZTBytes> asked;
    ext.onFind = [&](IConnectedDeviceAddress* address, IConnectedDevice** out) {
        asked.push_back(route(address));
        EXPECT_EQ(address->getAddressFlag1(), 1);
        // The port stays 0 and only the route tells the ports apart, whereas registration fills in
        // both.
        EXPECT_EQ(address->getPort(), 0);
        *out = asked.size() == 1 ? static_cast<IConnectedDevice*>(&phone) : &usbHeadset;
        return 0;
    };
    IConnectedDevice* found = nullptr;
    EXPECT_EQ(command->findUsbConnectedDevice(&found), 0);
    EXPECT_EQ(found, &usbHeadset);
    EXPECT_EQ(asked, (std::vector<ZTBytes>{{0x20, 0, 0, 0}, {0x10, 0, 0, 0}}));
}

TEST_F(ConnectedRegistrationUsbLookup, AFailedLookupEndsTheSearch) {
    recorder.connectionPorts = {1, 2};
    int finds = 0;
    // Counts the call and answers 4. The caller gets 5, and port 2 is not tried.
    ext.onFind = [&](IConnectedDeviceAddress*, IConnectedDevice**) { return ++finds, 4; };
    IConnectedDevice* found = nullptr;
    EXPECT_EQ(command->findUsbConnectedDevice(&found), 5);
    EXPECT_EQ(finds, 1);
}

TEST_F(ConnectedRegistrationUsbLookup, TheHeadsetSerialNumberComesFromTheUsbDevice) {
    ext.addDevice(&usbHeadset);  // its serial-number read answers 1
    char buffer[16] = {};
    IHostCommandExt* hostExt = command;
    EXPECT_EQ(hostExt->getSerialNumber(2, buffer, 16), 1);
    EXPECT_EQ(log.count("Failed to read Serial Number for device with PID: 1. Error code: DM_RESULT_FAIL"), 1u);
    for (const auto& line : log.lines())
        if (line.level < 5) {
            EXPECT_NE(line.function, "BaseHostCommand2::getHeadsetSerialNumber") << line.message;
        }
    EXPECT_TRUE(recorder.calls.empty());  // no ZT read of the headset
}

}  // namespace connected_registration_test
