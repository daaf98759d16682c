// The process state's test seam: built into the tests' library only, so the
// shipped library holds no way to forget the devices it has met.
#include "zt/session/controller.h"
#include "zt/session/process_state.h"

namespace dm::zt::test {
void forgetDevices() {
    ProcessState& s = state();
    {
        // The next controller is made anew and registers with the next
        // manager that turns up, as at the first load.
        std::lock_guard<std::mutex> lock(s.ztControllerInstanceMutex);
        s.ztControllerInstance.reset();
    }
    {
        std::lock_guard<std::mutex> lock(s.metadataMutex);
        s.deviceMetadataByPath.clear();
    }
    {
        std::lock_guard<std::mutex> lock(s.receivedPacketsMutex);
        s.rootPacketsByPath.clear();
        s.rootStoresByPath.clear();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(s.waitingDevicesMutex);
        s.waitingDevices.clear();
    }
    {
        // The connected-device code installs them again with its next device.
        std::lock_guard<std::mutex> lock(s.connectedHooksMutex);
        s.connectedHooks = ConnectedDeviceHooks{};
    }
    std::lock_guard<OperationMutex> lock(s.deviceOperationMutex);
    s.matchedResponsePacket = ZTPacket{};
    // The paths' response signals stay: their references are valid until unload.
}
}  // namespace dm::zt::test
