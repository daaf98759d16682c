// The device decorator: each getter asks the host on every call, hands back the
// host's object, and throws the plug-in's exception with code 1 and its own
// text when the host refuses; behind the net the host sees 1.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frame/device_decorator.h"
#include "frame/xcptnet.h"
#include "sim/host/recording_log.h"
#include "sim/host/test_device.h"

namespace device_decorator_test {

namespace {

// One row per getter. The lambda turns each return type into a plain address so that the same
// tests can compare them all, and `name` also selects the expected object and names the test.
struct Getter {
    const char* name;
    std::function<const void*(const DeviceDecorator&)> get;
    const char* refusal;
};
// GoogleTest finds this by argument lookup and prints the getter's name in failures instead of the
// struct's bytes.
void PrintTo(const Getter& g, std::ostream* os) { *os << g.name; }

const Getter kGetters[] = {
    {"HostCommand", [](const DeviceDecorator& d) -> const void* { return d.getHostCommand(); },
     "Failed to get Host Command"},
    {"DeviceAttributes", [](const DeviceDecorator& d) -> const void* { return d.getDeviceAttributes(); },
     "Failed to get Device Attributes"},
    {"DeviceEvents", [](const DeviceDecorator& d) -> const void* { return d.getDeviceEvents(); },
     "Failed to get Device Events"},
};

// Stand-ins the decorator only hands on, never calls.
int commandObject, eventsObject;

class DeviceDecoratorGetter : public ::testing::TestWithParam<Getter> {
protected:
    DeviceDecoratorGetter() {
        // Only the addresses of the two ints matter. A call through these pointers would be
        // undefined, so the tests just compare them.
        device.hostCommand = reinterpret_cast<IHostCommand*>(&commandObject);
        device.deviceEvents = reinterpret_cast<IDeviceEvents*>(&eventsObject);
    }
    const void* expected() {
        const std::string name = GetParam().name;
        if (name == "HostCommand") return &commandObject;
        if (name == "DeviceEvents") return &eventsObject;
        return device.attributes.get();
    }
    // The attributes object belongs to the device and stays alive, so its refusal is a flag,
    // whereas the other two are refused by a null pointer.
    void refuse() {
        device.hostCommand = nullptr;
        device.deviceEvents = nullptr;
        device.failAttributes = true;
    }

    sim::TestDevice device{std::make_shared<sim::TestHid>(std::vector<sim::UsageDecl>{})};
};

TEST_P(DeviceDecoratorGetter, HandsBackTheHostsObjectAskingAnewEachTime) {
    DeviceDecorator decorator(&device);
    EXPECT_EQ(GetParam().get(decorator), expected());
    // The same decorator must throw now; a cached pointer from the first call would make it
    // succeed.
    refuse();  // nothing is kept from the first answer
    EXPECT_THROW(GetParam().get(decorator), DevMgrExc);
}

TEST_P(DeviceDecoratorGetter, RefusalThrowsCodeOneWithItsText) {
    refuse();
    DeviceDecorator decorator(&device);
    try {
        GetParam().get(decorator);
        // Without this line a getter that returned normally would let the test pass.
        ADD_FAILURE() << "no exception";
    } catch (const DevMgrExc& e) {
        EXPECT_EQ(e.code, 1);
        EXPECT_STREQ(e.what(), GetParam().refusal);
    }
    // A decorator with no device at all ends in the same exception type.
    DeviceDecorator none(nullptr);
    EXPECT_THROW(GetParam().get(none), DevMgrExc);
}

TEST_P(DeviceDecoratorGetter, BehindTheNetTheHostSeesOne) {
    refuse();
    sim::RecordingLog log;
    DeviceDecorator decorator(&device);
    // The lambda itself can return only 0 or 2, so a 1 shows that the net caught the exception and
    // turned its code into the result.
    EXPECT_EQ(DM_xcptnet([&] { return GetParam().get(decorator) ? 0 : 2; }), 1);
    EXPECT_EQ(log.lines(), (std::vector<sim::LogLine>{
                               {5, std::string("DM exception 1: ") + GetParam().refusal, "DM_xcptnet", "<>"}}));
}

INSTANTIATE_TEST_SUITE_P(DeviceDecorator, DeviceDecoratorGetter, ::testing::ValuesIn(kGetters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace device_decorator_test
