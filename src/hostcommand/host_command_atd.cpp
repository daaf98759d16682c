// Call control relayed to the mobile phone behind the base, and the option
// interface (registration steps, port count, busy state).
//
// The phone target is copied under its lock and the lock released before the
// exchange: the input-report thread takes the same lock for the call status a
// command's own answer produces, and connected-device creation takes it while
// holding the exchange lock.
#include <vector>

#include "zt/session/connected_address.h"
#include "connected_interfaces.h"
#include "frame/xcptnet.h"
#include "hostcommand/host_command.h"

namespace {

struct AddressRelease {
    void operator()(IConnectedDeviceAddress* a) const {
        if (a) a->Release();
    }
};
using AddressPtr = std::unique_ptr<IConnectedDeviceAddress, AddressRelease>;

constexpr size_t kPortListCapacity = 256;

}  // namespace

int BaseHostCommand2::atdCallAnswer() {
    const auto inCall = enterCall();
    return DM_xcptnet([&] { return forwardTarget().callAnswerX(mobilePhone_.get()); });
}

int BaseHostCommand2::atdCallEnd() {
    const auto inCall = enterCall();
    return DM_xcptnet([&] { return forwardTarget().callEndX(mobilePhone_.get()); });
}

int BaseHostCommand2::Redial() {
    const auto inCall = enterCall();
    return DM_xcptnet([&] { return forwardTarget().RedialX(mobilePhone_.get()); });
}

int BaseHostCommand2::MakeCall(const DMChar* number, int unused) {
    const auto inCall = enterCall();
    return DM_xcptnet(
        [&] { return forwardTarget().MakeCallX(number, static_cast<uint32_t>(unused), mobilePhone_.get()); });
}

int BaseHostCommand2::createATDAddress() {
    const auto inCall = enterCall();
    return DM_xcptnet([&] {
        const ZTTarget target = mobilePhone_.get();
        if (!target || !target->address) return int(DM_RESULT_NOT_SUPPORTED);
        IConnectedDevice* device = nullptr;
        if (int status = findUsbConnectedDevice(&device)) return status;
        if (!device) return 0;
        AddressPtr deviceAddress(device->getAddress());
        ZTConnectedDeviceAddress phone(target->address);
        if (!deviceAddress || !deviceAddress->contains(&phone)) return 0;
        IConnectedDeviceSettings* settings = nullptr;
        const int status = device->getDeviceSettings(&settings);
        if (status != 0 || !settings) return status;
        const int result = settings->getHeadsetCallStatus();
        settings->Release();
        return result;
    });
}

int BaseHostCommand2::runOption(int option, int /*unused*/) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] {
        switch (option) {
            case 1: return registerConnectedDevices();
            case 2: return unregisterConnectedDevices();
            default: return int(DM_RESULT_NOT_SUPPORTED);
        }
    });
}

int BaseHostCommand2::getOptionState(int option, int* state, int /*unused1*/, int /*unused2*/) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] {
        if (option != 1 && option != 3) return int(DM_RESULT_NOT_SUPPORTED);
        if (!state) return int(DM_RESULT_ILLEGAL_ARGUMENT);
        if (option == 1) {
            std::vector<uint8_t> ports(kPortListCapacity, 0);
            if (int status = connectionPorts(ports)) return status;
            *state = static_cast<int>(ports.size());
            return 0;
        }
        worker_.stop();  // for good: the object is on its way out
        *state = ztSettings_.isDeviceWaiting() || worker_.isBusy() ? 1 : 0;
        return 0;
    });
}
